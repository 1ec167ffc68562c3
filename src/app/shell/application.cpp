#include "shell/application.h"

#include "common/forms.h"

#include "common/messages.h"
#include "data/status.h"

#include <QDebug>

#include <exception>

namespace zelkor::app {

namespace {

// A fault met while its message box is up must not open a second box for
// every event that box handles.
void report(const QString& text) {
    static bool reporting = false;
    if (reporting) {
        qWarning().noquote() << text;
        return;
    }
    reporting = true;
    try {
        showmessage(text);
    } catch (...) {
        qWarning().noquote() << text;
    }
    reporting = false;
}

} // namespace

bool guardevent(const std::function<bool()>& handler) {
    try {
        return handler();
    } catch (const Abort&) {
    } catch (const DatasetError& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Unexpected error"));
    }
    return false;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Every window and dialog as it opens: buttons of windows the program
    // does not have yet are off.
    if (event->type() == QEvent::Show && receiver->isWidgetType()) {
        auto* w = static_cast<QWidget*>(receiver);
        if (w->isWindow() || w->inherits("QMdiSubWindow"))
            disableunavailable(w);
    }
    return guardevent([&] { return QApplication::notify(receiver, event); });
}

} // namespace zelkor::app
