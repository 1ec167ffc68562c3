#pragma once

// The window shown while a display copy of more than 2000 rows runs. The data
// store reaches it through its progress hooks; the copy loop only counts, and
// the window's own timer moves the bar.

#include <QWidget>

class QProgressBar;
class QTimer;

namespace zelkor::app {

class Tdfprogress : public QWidget {
    Q_OBJECT
public:
    explicit Tdfprogress(QWidget* parent = nullptr);

    int copytotal = 0;
    int copydone = 0;

    QProgressBar* ProgressBar1;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void Timer1Timer();
    void FormClose();
};

// Connects the data store's progress hooks to a Tdfprogress window. The main
// window calls it at start-up. While a copy runs, pending events are handled
// at most ten times a second, user input excepted: nothing the user does can
// start a second copy into the tables being copied.
void installProgressSink();

} // namespace zelkor::app
