#include "shell/taboutbox.h"

#include "common/appicon.h"
#include "common/modalresult.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "shell/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zelkor::app {

using data::translatetext;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutbox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* lay = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(appicon().pixmap(96, 96));
    lay->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    auto label = [&](const char* name, int row) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        lay->addWidget(l, row, 1);
        return l;
    };
    labsystem_ = label("Labsystem", 0);
    QFont big = labsystem_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    labsystem_->setFont(big);
    labversion_ = label("labversion", 1);
    labdeveloped_ = label("labdeveloped", 2);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addStretch(1);
    lay->addLayout(row, 3, 0, 1, 2);
    lay->setColumnMinimumWidth(1, 220);
    connect(ok, &QPushButton::clicked, this, [this] { done(int(ModalResult::Ok)); });
}

void TAboutBox::showEvent(QShowEvent* e) {
    labsystem_->setText(QString::fromLatin1(shell::kAppcode));
    labversion_->setText(translatetext(QStringLiteral("Version")) + ' ' + shell::appversion());
    labdeveloped_->setText(translatetext(QStringLiteral("Developed")) + ' ' +
                           data::formatshortdate(data::ymdtodate(QString::fromLatin1(shell::kDevdate))));
    if (QWidget* main = parentWidget())
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(e);
}

} // namespace zelkor::app
