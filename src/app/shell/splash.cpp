#include "shell/splash.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "shell/session.h"
#include "shell/titlelines.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace zelkor::app {

namespace {
bool& fsplash() {
    static bool f = false;
    return f;
}
} // namespace

Tsplash::Tsplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("splash"));
    fsplash() = true;
    setFixedSize(820, 470);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    setPalette(pal);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imglogo"));
    logo->setPixmap(zelkorlogo(300));
    logo->setGeometry(10, 20, 300, 300);
    addtitlelines(this, QPoint(330, 20), 26);

    labver_ = new QLabel(this);
    labver_->setObjectName(QStringLiteral("labver"));
    labver_->setGeometry(20, 340, 380, 22);
    labdev_ = new QLabel(this);
    labdev_->setObjectName(QStringLiteral("labdev"));
    labdev_->setGeometry(420, 340, 380, 22);
    labstatus_ = new QLabel(this);
    labstatus_->setObjectName(QStringLiteral("labstatus"));
    labstatus_->setGeometry(20, 400, 780, 40);
    labstatus_->setFrameShape(QFrame::Panel);
    labstatus_->setFrameShadow(QFrame::Sunken);

    data::UiSink& sink = data::uiSink();
    previousSink_ = sink.status;
    sink.status = [this](const QString& text) { setstatus(text); };
}

Tsplash::~Tsplash() {
    data::uiSink().status = previousSink_;
    fsplash() = false;
}

bool Tsplash::exists() {
    return fsplash();
}

QString Tsplash::status() const {
    return labstatus_->text();
}

void Tsplash::showEvent(QShowEvent* e) {
    labver_->setText(data::translatetext(QStringLiteral("Version")) + ' ' + shell::appversion());
    labdev_->setText(data::translatetext(QStringLiteral("Developed")) + ' ' +
                     data::formatshortdate(data::ymdtodate(QString::fromLatin1(shell::kDevdate))));
    if (QScreen* s = screen())
        move(s->geometry().center() - rect().center());
    QWidget::showEvent(e);
}

void Tsplash::setstatus(const QString& text) {
    labstatus_->setText(text);
    // The start-up runs on this thread: the line shows only if events get through.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace zelkor::app
