#pragma once

// Drives a modal dialog that a click is about to open: the action runs once the
// dialog is up (polled, given up after two seconds so a test never hangs).

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace zelkor::test {

inline void whenModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
        QWidget* dlg = QApplication::activeModalWidget();
        if (!dlg && ++*tries < 200)
            return;
        timer->stop();
        timer->deleteLater();
        if (dlg)
            action(dlg);
    });
    timer->start(10);
}

} // namespace zelkor::test
