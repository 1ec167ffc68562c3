#include "shell/dfdirfmt.h"

#include "common/dialogparts.h"

#include "common/controls.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "shell/context.h"
#include "shell/wellregister.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {
const char* const kKindNames[] = {"user", "code", "name", "field", "location", "operator", "notused"};
const char* const kKindCaptions[] = {"User", "Code", "Well name", "Field", "Location", "Operator", "Not used"};
const char* const kTokens[] = {"", "<code>", "<name>", "<field>", "<location>", "<operator>", ""};
} // namespace

Tdfdirfmt::Tdfdirfmt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfdirfmt"));
    setWindowTitle(translatetext(QStringLiteral("Set format for well directory")));
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(translatetext(QStringLiteral("Parent")), this), 0, 0);
    editpar_ = new QLineEdit(this);
    editpar_->setObjectName(QStringLiteral("Editpar"));
    grid->addWidget(editpar_, 0, 1);
    parent_ = new QButtonGroup(this);
    auto* user0 = new QRadioButton(translatetext(QStringLiteral("User")), this);
    user0->setObjectName(QStringLiteral("rbuser0"));
    auto* system0 = new QRadioButton(translatetext(QStringLiteral("System (application directory)")), this);
    system0->setObjectName(QStringLiteral("rbsystem0"));
    parent_->addButton(user0, 0);
    parent_->addButton(system0, 1);
    grid->addWidget(user0, 0, 2);
    grid->addWidget(system0, 0, 3, 1, 4);
    connect(parent_, &QButtonGroup::idClicked, this, [this](int id) {
        enablecontrol(editpar_, id == 0);
        if (id == 0)
            editpar_->setFocus();
        else
            editpar_->setText(QStringLiteral("<system>"));
    });
    for (int level = 0; level < 5; ++level) {
        const int row = level + 1;
        grid->addWidget(new QLabel(translatetext(QStringLiteral("Level %1").arg(level + 1)), this), row, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(level + 1));
        edits_[size_t(level)] = e;
        grid->addWidget(e, row, 1);
        auto* g = new QButtonGroup(this);
        groups_[size_t(level)] = g;
        for (int kind = User; kind <= NotUsed; ++kind) {
            if (kind == NotUsed && level == 0)
                continue;
            auto* rb = new QRadioButton(translatetext(QString::fromLatin1(kKindCaptions[kind])), this);
            rb->setObjectName(QStringLiteral("rb") + QString::fromLatin1(kKindNames[kind]) +
                              QString::number(level + 1));
            g->addButton(rb, kind);
            grid->addWidget(rb, row, 2 + kind);
        }
        connect(g, &QButtonGroup::idClicked, this, [this, level](int kind) { choose(level, kind); });
    }
    lay->addLayout(grid);
    lay->addWidget(new QLabel(translatetext(QStringLiteral("The format may have up to 250 characters")), this));
    lay->addLayout(okCancelHelp(this, QStringLiteral("dirfmt"), [this] { OKBtnClick(); }));
    setdirfmt(shell::context().dirfmt);
}

// A level's button: "User" lets the user type; "Not used" empties the level
// and every level below it; a well value puts its token in the box.
void Tdfdirfmt::choose(int level, int kind) {
    QLineEdit* e = edits_[size_t(level)];
    groups_[size_t(level)]->button(kind)->setChecked(true);
    enablecontrol(e, kind == User);
    if (kind == User) {
        if (e->text().startsWith('<'))
            e->clear();
        e->setFocus();
    } else if (kind == NotUsed) {
        e->clear();
        if (level + 1 < 5)
            choose(level + 1, NotUsed);
    } else {
        e->setText(QString::fromLatin1(kTokens[kind]));
    }
}

void Tdfdirfmt::setdirfmt(const QString& dirfmt) {
    error_ = false;
    const shell::DirFormat f = shell::parsedirfmt(dirfmt);
    parent_->button(f.system ? 1 : 0)->setChecked(true);
    editpar_->setText(f.system ? QStringLiteral("<system>") : f.parent);
    enablecontrol(editpar_, !f.system);
    for (int level = 0; level < 5; ++level) {
        const QString v = f.levels[size_t(level)];
        int kind = User;
        for (int k = Code; k <= Operator; ++k)
            if (v == QLatin1String(kTokens[k]))
                kind = k;
        if (v.isEmpty() && level > 0)
            kind = NotUsed;
        choose(level, kind);
        if (kind == User)
            edits_[size_t(level)]->setText(v);
    }
}

void Tdfdirfmt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    setdirfmt(shell::context().dirfmt);
}

void Tdfdirfmt::OKBtnClick() {
    shell::DirFormat f;
    f.system = parent_->checkedId() == 1;
    f.parent = editpar_->text();
    for (int level = 0; level < 5; ++level)
        f.levels[size_t(level)] = edits_[size_t(level)]->text();
    QString fmt;
    Status st = shell::builddirfmt(f, fmt);
    error_ = !st;
    if (!st) {
        showmessage(st.message());
        (f.system || !f.parent.trimmed().isEmpty() ? edits_[0] : editpar_)->setFocus();
        return;
    }
    shell::context().dirfmt = fmt;
    accept();
}

void Tdfdirfmt::reject() {
    if (!error_)
        QDialog::reject();
}

void Tdfdirfmt::closeEvent(QCloseEvent* e) {
    if (error_)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

} // namespace zelkor::app
