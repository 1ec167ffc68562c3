#include "shell/tiffk.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zelkor::app {

QStringList Tiffk::keylines() {
    return {QStringLiteral("ESC - Cancel/Close"),  QStringLiteral("F1 - Help"),
            QStringLiteral("F2 - Edit record"),    QStringLiteral("F5 - Go to"),
            QStringLiteral("F6 - Delete record"),  QStringLiteral("F7 - Print report"),
            QStringLiteral("F8 - View report"),    QStringLiteral("F10 - Add record"),
            QStringLiteral("F11 - Refresh table"), QStringLiteral("F12 - Save record")};
}

Tiffk::Tiffk(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("iffk"));
    setWindowTitle(QStringLiteral("Function key usage"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    auto* lay = new QVBoxLayout(this);
    lay->setSpacing(2);
    int n = 0;
    for (const QString& line : keylines()) {
        auto* l = new QLabel(line, this);
        l->setObjectName(QStringLiteral("Label%1").arg(++n));
        lay->addWidget(l);
    }
    adjustSize();
}

void Tiffk::showEvent(QShowEvent* e) {
    if (!placed_) {
        placed_ = true;
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const int screenWidth = s ? s->availableGeometry().width() : 1024;
        move(std::max(0, screenWidth - 30 - frameGeometry().width()), 70);
    }
    QWidget::showEvent(e);
}

} // namespace zelkor::app
