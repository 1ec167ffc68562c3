#include "shell/tdfflash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include <climits>
#include <cmath>

namespace zelkor::app {

namespace {

constexpr int kMinWidth = 250;
constexpr int kMinHeight = 50;

// The wait in milliseconds: a negative wait closes at once, one that is no
// number waits the usual two seconds, and a huge one is held to what a timer takes.
int waitMs(float wait) {
    if (!std::isfinite(wait))
        return 2000;
    return int(std::lround(std::clamp(double(wait) * 1000.0, 0.0, double(INT_MAX))));
}

} // namespace

Tdfflash::Tdfflash(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("dfflash"));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel1"));
    msglist = new QListWidget(panel);
    msglist->setObjectName(QStringLiteral("msglist"));
    msglist->setFrameShape(QFrame::NoFrame);
    msglist->setFont(f);
    msglist->setUniformItemSizes(true);
    msglist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msglist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msglist->setFocusPolicy(Qt::StrongFocus);
    msglist->installEventFilter(this);
    labline = new QLabel(this);
    labline->setObjectName(QStringLiteral("labline"));
    labline->setFont(f);
    labline->hide();

    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &QDialog::accept);
}

int Tdfflash::itemHeight() const {
    return QFontMetrics(msglist->font()).height();
}

void Tdfflash::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void Tdfflash::FormShow() {
    const int ih = itemHeight();
    msglist->clear();
    // Two empty items lie above the visible area (the list is placed two items
    // higher than the window), so the first line does not sit on the edge.
    for (int i = 0; i < 2; ++i)
        msglist->addItem(QString());
    int widest = 0;
    int lines = 0;
    for (const QString& line : msg.split(u';')) {
        labline->setText(line);
        widest = std::max(widest, labline->sizeHint().width());
        msglist->addItem(line);
        ++lines;
    }
    for (int i = 0; i < msglist->count(); ++i)
        msglist->item(i)->setSizeHint(QSize(0, ih));

    const int h = std::max(lines * ih + 10, kMinHeight);
    const int w = std::max(widest + 15, kMinWidth);
    setFixedSize(w, h);
    panel->setGeometry(0, 0, w, h);
    msglist->setGeometry(0, 5 - 2 * ih, w + 30, h + 30);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    msglist->setFocus();
    timer->start(waitMs(wait));
}

void Tdfflash::closeEvent(QCloseEvent* event) {
    timer->stop();
    QDialog::closeEvent(event);
}

void Tdfflash::keyPressEvent(QKeyEvent* event) {
    event->accept();
    timer->stop();
    accept();
}

bool Tdfflash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == msglist && event->type() == QEvent::KeyPress) {
        timer->stop();
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void flashtimed(const QString& msg, float wait) {
    Tdfflash window;
    window.msg = msg;
    window.wait = wait;
    window.exec();
}

void flash(const QString& msg) {
    flashtimed(msg, 2.0f);
}

} // namespace zelkor::app
