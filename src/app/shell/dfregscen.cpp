#include "shell/dfregscen.h"

#include "common/dialogparts.h"
#include "common/messages.h"
#include "data/sink.h"
#include "shell/context.h"
#include "shell/scenregister.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

Tdfregscen::Tdfregscen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfregscen"));
    setWindowTitle(translatetext(QStringLiteral("Register an Existing Scenario for current well")));
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(translatetext(QStringLiteral("Code")), this));
    code_ = upperEdit(this, "EditCODE", 20);
    row->addWidget(code_, 1);
    auto* reg = new QPushButton(QStringLiteral("?"), this);
    reg->setObjectName(QStringLiteral("btnreg"));
    row->addWidget(reg);
    lay->addLayout(row);
    lay->addLayout(okCancelHelp(this, QStringLiteral("regcen"), [this] { OKBtnClick(); }));
    helpOnF1(this, QStringLiteral("regcen"));
    connect(reg, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(
            this, QString(), shell::context().welldir() + QStringLiteral("scenario.zkv"), QStringLiteral("*.zkv"));
        if (!f.isEmpty())
            chooseFile(f);
    });
}

void Tdfregscen::chooseFile(const QString& file) {
    code_->setText(shell::scenariocodeof(shell::context().welldir(), file).toUpper());
}

void Tdfregscen::OKBtnClick() {
    Status st = shell::registerscenario(code_->text());
    if (!st) {
        showmessage(st.message());
        return;
    }
    accept();
}

} // namespace zelkor::app
