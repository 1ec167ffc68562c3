#include "common/busy.h"

#include "common/messages.h"
#include "data/dataset.h"
#include "data/sink.h"

#include <QElapsedTimer>
#include <QGuiApplication>

namespace zelkor::app {

namespace {
bool& busyFlag() {
    static bool busy = false;
    return busy;
}
} // namespace

LoadingGuard::LoadingGuard(bool* loading, data::Dataset* controls, const QList<QWidget*>& disabled, QWidget* shown)
    : loading_(loading), controls_(controls), shown_(shown) {
    if (loading_) {
        was_ = *loading_;
        *loading_ = true;
    }
    if (controls_)
        controls_->disableControls();
    for (QWidget* w : disabled) {
        disabled_.emplace_back(w, !w->testAttribute(Qt::WA_ForceDisabled));
        w->setEnabled(false);
    }
    if (shown_) {
        wasShown_ = !shown_->isHidden();
        shown_->setVisible(true);
    }
}

LoadingGuard::~LoadingGuard() {
    if (shown_)
        shown_->setVisible(wasShown_);
    for (const auto& [w, wasEnabled] : disabled_)
        if (w)
            w->setEnabled(wasEnabled);
    if (controls_)
        controls_->enableControls();
    if (loading_)
        *loading_ = was_;
}

HourglassCursor::HourglassCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}
HourglassCursor::~HourglassCursor() {
    QGuiApplication::restoreOverrideCursor();
}

bool isbusy() {
    return busyFlag();
}

BusyGuard::BusyGuard() : acquired_(!busyFlag()) {
    if (!acquired_)
        return;
    busyFlag() = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyGuard::~BusyGuard() {
    if (!acquired_)
        return;
    QGuiApplication::restoreOverrideCursor();
    busyFlag() = false;
}

bool refusebusy() {
    if (!busyFlag())
        return false;
    showmessage(data::translatetext(QStringLiteral("Please wait until the operation in progress has finished")));
    return true;
}

void processmessages() {
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.elapsed() < 100)
        return;
    QCoreApplication::processEvents();
    sinceLast.start();
}

} // namespace zelkor::app
