#pragma once

// Lets pending window events run from inside a long loop, at most ten times a
// second, so that a progress label is drawn without the loop spending its time
// on repaints.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zelkor::app {

class EventPump {
public:
    EventPump() { timer_.start(); }
    // Runs pending events when the last run is at least 100 ms ago (and on the first call).
    void pump() {
        if (first_ || timer_.elapsed() >= kIntervalMs) {
            first_ = false;
            timer_.restart();
            QCoreApplication::processEvents();
        }
    }
    bool due() const { return first_ || timer_.elapsed() >= kIntervalMs; }

private:
    static constexpr qint64 kIntervalMs = 100;
    QElapsedTimer timer_;
    bool first_ = true;
};

} // namespace zelkor::app
