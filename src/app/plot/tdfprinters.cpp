/*
 * Lets the user pick the printer for plots from a list that is refilled at every show. The
 * constructor only lays out the widgets; showEvent reads the installed printers and the current
 * plot printer, and OKBtnClick hands the selected name back through setplotprintername. The list
 * is therefore empty until the dialog has been shown.
 */
#include "plot/tdfprinters.h"

#include "common/dialogparts.h"
#include "common/forms.h"
#include "data/sink.h"
#include "plot/hbqplot.h"
#include "plot/plotprinter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

Tdfprinters::Tdfprinters(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfprinters"));
    setMinimumWidth(420);
    setWindowTitle(translatetext(QStringLiteral("Graphics printer selection")));
    auto* lay = new QVBoxLayout(this);
    auto* lab1 =
        new QLabel(translatetext(QStringLiteral(
                       "This option will change the printer being used by this program for PLOT output only.")),
                   this);
    lab1->setObjectName(QStringLiteral("Label1"));
    lab1->setWordWrap(true);
    lay->addWidget(lab1);
    auto* lab2 = new QLabel(translatetext(QStringLiteral("Printer")), this);
    lab2->setObjectName(QStringLiteral("Label2"));
    lay->addWidget(lab2);
    cboprinters_ = new QComboBox(this);
    cboprinters_->setObjectName(QStringLiteral("cboprinters"));
    cboprinters_->setMinimumWidth(320);
    lab2->setBuddy(cboprinters_);
    lay->addWidget(cboprinters_);
    labnone_ = new QLabel(this);
    labnone_->setObjectName(QStringLiteral("labnone"));
    labnone_->setWordWrap(true);
    lay->addWidget(labnone_);
    auto* lab3 = new QLabel(
        translatetext(QStringLiteral(
            "Reports will be still printed on the Windows default printer which is not affected by this option.")),
        this);
    lab3->setObjectName(QStringLiteral("Label3"));
    lab3->setWordWrap(true);
    lay->addWidget(lab3);
    lay->addLayout(okCancelHelp(this, QStringLiteral("printers"), [this] { OKBtnClick(); }));
}

void Tdfprinters::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The dialog object is kept between uses, so the entries of the previous show must go first or
    // they would appear twice.
    cboprinters_->clear();
    const QStringList printers = installedprinters();
    cboprinters_->addItems(printers);
    // indexOf gives -1 when the plot printer is not among the installed ones; then no entry is
    // selected.
    cboprinters_->setCurrentIndex(int(printers.indexOf(plotprintername())));
    cboprinters_->setEnabled(!printers.isEmpty());
    if (printers.isEmpty()) {
        const plot::PrinterPage page = plot::virtualpage(0);
        labnone_->setText(translatetext(QStringLiteral("No printer is installed: plots use the paper size ")) +
                          page.paper.name() + translatetext(QStringLiteral(" at 600 dpi and print to PDF files.")));
    }
    labnone_->setVisible(printers.isEmpty());
    // The note comes and goes with the printers: make room for it.
    layout()->activate();
    // The size only grows: a dialog the user made larger stays so, and one too low for the note
    // gets the height it needs.
    resize(size().expandedTo(sizeHint()));
}

void Tdfprinters::OKBtnClick() {
    // The index is -1 with an empty list or no match, and an empty name must not replace the
    // stored one.
    if (cboprinters_->currentIndex() >= 0)
        setplotprintername(cboprinters_->currentText());
    accept();
}

Tdfprinters& dfprinters(QWidget* parent) {
    // A parent that is a child widget is replaced by its top-level window; without a parent the
    // active window is used, which may be null.
    return sharedDialog<Tdfprinters>(parent ? parent->window() : QApplication::activeWindow());
}

} // namespace zelkor::app
