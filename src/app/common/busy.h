#pragma once

// Long operations run on the one user-interface thread and keep the windows
// alive by processing events. While one runs, nothing may start a second one,
// switch the well or scenario, or close the window that runs it: those commands
// ask isbusy() first and refuse.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::app {

// "Controls disabled while loading": for the guard's lifetime a window's
// loading flag is set (its row handlers then ignore the moves the loading
// makes) and a dataset sends its observers nothing, one reset at the end.
// Either may be null. The buttons and boxes in disabled are disabled, and
// shown (a progress bar) is shown, for the same lifetime. All are restored on
// every way out, an exception included; the flag and the widgets get back
// their earlier state, so brackets nest.
class LoadingGuard {
public:
    LoadingGuard(bool* loading, data::Dataset* controls, const QList<QWidget*>& disabled = {},
                 QWidget* shown = nullptr);
    ~LoadingGuard();
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    bool* loading_;
    bool was_ = false;
    data::Dataset* controls_;
    std::vector<std::pair<QPointer<QWidget>, bool>> disabled_; // widget, was enabled
    QPointer<QWidget> shown_;
    bool wasShown_ = false;
};

// The hourglass over a stretch of work, restored on every way out.
class HourglassCursor {
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;
};

// True while a long operation holds the busy guard.
bool isbusy();

// Holds the one busy flag for a long operation, with the hourglass. A guard
// made while another is held is not acquired: the caller must not start its
// work (refusebusy tells the user why).
class BusyGuard {
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    bool acquired() const { return acquired_; }
    explicit operator bool() const { return acquired_; }

private:
    bool acquired_;
};

// When a long operation runs, says so in a message and returns true; the
// caller then drops its command.
bool refusebusy();

// Lets the windows repaint and take input from inside a long loop, at most ten
// times a second however often it is called.
void processmessages();

} // namespace zelkor::app
