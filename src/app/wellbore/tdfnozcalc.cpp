/*
 * Turns up to ten pairs of nozzle quantity and diameter into one flow area and one text. The
 * constructor builds the pairs of boxes; on OK their raw texts go to wellbore::nozzletotal
 * together with the current factor, decimals and label for nozzle diameters. The result leaves
 * through the shell context, so a caller reads xsingle and xstring after an OK result. Cancel
 * writes neither of them.
 */
#include "wellbore/tdfnozcalc.h"

#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/modalresult.h"

#include "data/sink.h"
#include "data/units.h"
#include "shell/context.h"
#include "wellbore/calculators.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

Tdfnozcalc::Tdfnozcalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfnozcalc"));
    setWindowTitle(QStringLiteral("Nozzle calculation"));
    auto* lay = new QVBoxLayout(this);
    auto* note = new QLabel(
        QStringLiteral("Enter quantity and size of nozzles to determine Total Flow Area and description."), this);
    note->setWordWrap(true);
    lay->addWidget(note);
    labnoz_ = new QLabel(QStringLiteral("Nozzle diameters in"), this);
    labnoz_->setObjectName(QStringLiteral("labnoz"));
    lay->addWidget(labnoz_);

    auto* grid = new QGridLayout;
    for (int side = 0; side < 2; ++side) {
        grid->addWidget(new QLabel(QStringLiteral("Quantity"), this), 0, side * 2);
        grid->addWidget(new QLabel(QStringLiteral("Nozzle diam"), this), 0, side * 2 + 1);
    }
    // Pairs run down the left block and then down the right one, below the captions in row 0. For
    // i = 7, side is 1 and row is 3, so editqty8 and editdiam8 sit in grid columns 2 and 3 of the
    // third row of boxes.
    for (int i = 0; i < 10; ++i) {
        auto* q = new QLineEdit(this);
        q->setObjectName(QStringLiteral("editqty%1").arg(i + 1));
        q->setMaximumWidth(60);
        auto* d = new QLineEdit(this);
        d->setObjectName(QStringLiteral("editdiam%1").arg(i + 1));
        d->setMaximumWidth(70);
        const int side = i / 5, row = i % 5 + 1;
        grid->addWidget(q, row, side * 2);
        grid->addWidget(d, row, side * 2 + 1);
        qty_ << q;
        diam_ << d;
    }
    lay->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* ok = rowButton(buttons, this, "OKBtn", "OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Tdfnozcalc::OKBtnClick);
    connect(rowButton(buttons, this, "CancelBtn", "Cancel"), &QPushButton::clicked, this,
            [this] { done(int(ModalResult::Cancel)); });
    connect(rowButton(buttons, this, "btnreset", "&Reset"), &QPushButton::clicked, this, &Tdfnozcalc::btnresetClick);
    connect(rowButton(buttons, this, "btnhelp", "&Help"), &QPushButton::clicked, this,
            [] { showhelp(QStringLiteral("nozcalc")); });
    lay->addLayout(buttons);
}

void Tdfnozcalc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Set on each show because the dialog outlives one use, and a unit label read in the
    // constructor would go stale when the units change.
    labnoz_->setText(data::translatetext(QStringLiteral("Nozzle diameters in")) + ' ' + data::units().ndlab());
}

void Tdfnozcalc::btnresetClick() {
    for (QLineEdit* e : qty_ + diam_)
        e->clear();
}

void Tdfnozcalc::OKBtnClick() {
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < qty_.size(); ++i)
        rows.append({qty_[i]->text(), diam_[i]->text()});
    const auto& u = data::units();
    const wellbore::NozzleTotal t = wellbore::nozzletotal(rows, u.ndfac(), u.nddec(), u.ndlab());
    shell::Context& ctx = shell::context();
    // An empty description keeps the text already in xstring, while xsingle is overwritten on each
    // OK.
    if (!t.description.isEmpty())
        ctx.xstring = t.description;
    ctx.xsingle = float(t.area);
    done(int(ModalResult::Ok));
}

Tdfnozcalc& dfnozcalc(QWidget* parent) {
    // A parent widget is replaced by its top-level window; without a parent the active window
    // serves.
    return sharedDialog<Tdfnozcalc>(parent ? parent->window() : QApplication::activeWindow());
}

} // namespace zelkor::app
