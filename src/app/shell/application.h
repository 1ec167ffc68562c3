#pragma once

// The application object. Every event reaches its handler through notify(), so
// that is where the silent abort and any other exception of a handler stop:
// nothing is ever thrown through Qt's own code.

#include <QApplication>

#include <functional>

namespace zelkor::app {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs one event handler. The silent abort ends it quietly; a dataset fault or
// any other exception is shown in a message. Returns the handler's result, or
// false when it threw.
bool guardevent(const std::function<bool()>& handler);

} // namespace zelkor::app
