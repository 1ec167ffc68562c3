#pragma once

// Runs f on the modal dialog once its exec() has started, so a test can drive
// a dialog that blocks in exec(). A dialog the test fails to close is closed
// after a while, so a failing test never hangs.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zelkor::test {

template <class Dialog = QWidget> void whenModal(std::function<void(Dialog*)> f) {
    QTimer::singleShot(0, [f] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        f(qobject_cast<Dialog*>(modal.data()));
        QTimer::singleShot(10000, [modal] {
            if (modal && modal->isVisible())
                modal->close();
        });
    });
}

} // namespace zelkor::test
