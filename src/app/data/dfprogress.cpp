#include "data/dfprogress.h"

#include "data/sink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace zelkor::app {

Tdfprogress::Tdfprogress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("dfprogress"));
    setWindowTitle(data::translatetext(QStringLiteral("Copying large table")));
    QFont f = font();
    f.setBold(true);
    setFont(f);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar { background-color: red; text-align: center; }"
                                               "QProgressBar::chunk { background-color: lime; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &Tdfprogress::Timer1Timer);
    setFixedSize(320, 60);
}

void Tdfprogress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void Tdfprogress::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void Tdfprogress::FormShow() {
    ProgressBar1->setMaximum(std::max(copytotal, 1));
    ProgressBar1->setValue(std::min(copydone, ProgressBar1->maximum()));
    setWindowTitle(data::translatetext(QStringLiteral("Copying ")) + QString::number(copytotal) +
                   data::translatetext(QStringLiteral(" records")));
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    Timer1->start();
}

void Tdfprogress::Timer1Timer() {
    ProgressBar1->setValue(std::min(copydone, ProgressBar1->maximum()));
}

void Tdfprogress::FormClose() {
    Timer1->stop();
}

namespace {

struct ProgressState {
    std::unique_ptr<Tdfprogress> window;
    QElapsedTimer sinceEvents;
};

ProgressState& state() {
    static ProgressState s;
    return s;
}

// At most ten rounds of event handling a second keep the window alive without
// slowing the copy.
void handleEvents() {
    ProgressState& s = state();
    if (s.sinceEvents.isValid() && s.sinceEvents.elapsed() < 100)
        return;
    s.sinceEvents.restart();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void installProgressSink() {
    data::UiSink& sink = data::uiSink();
    sink.progressBegin = [](const QString&, int total) {
        ProgressState& s = state();
        s.window = std::make_unique<Tdfprogress>();
        s.window->copytotal = total;
        s.window->copydone = 0;
        s.window->show();
        s.sinceEvents.invalidate();
        handleEvents();
    };
    sink.progressStep = [](int done) {
        ProgressState& s = state();
        if (!s.window)
            return;
        s.window->copydone = done;
        handleEvents();
    };
    sink.progressEnd = [] {
        // Freed without closing, as the copy ends.
        state().window.reset();
    };
}

} // namespace zelkor::app
