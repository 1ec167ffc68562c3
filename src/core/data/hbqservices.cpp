#include "data/hbqutils.h"

#include "data/sink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace zelkor::data {

// --- Services ----------------------------------------------------------------------------------

Status filecopy(const QString& source, const QString& dest) {
    if (QFileInfo(source).isDir())
        return Status::error(data::translatetext(QStringLiteral("Cannot copy %1: it is a directory")).arg(source));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Status::error(data::translatetext(QStringLiteral("Cannot read %1: %2")).arg(source, in.errorString()));
    // Written beside dest and renamed over it at the end: a failed copy leaves an
    // existing dest whole, and copying a file onto itself loses nothing.
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly))
        return Status::error(data::translatetext(QStringLiteral("Cannot write %1: %2")).arg(dest, out.errorString()));
    constexpr qint64 kBlock = 1 << 20;
    for (;;) {
        const QByteArray block = in.read(kBlock);
        if (block.isEmpty()) {
            if (in.error() != QFileDevice::NoError) {
                out.cancelWriting();
                return Status::error(
                    data::translatetext(QStringLiteral("Cannot read %1: %2")).arg(source, in.errorString()));
            }
            break;
        }
        if (out.write(block) != block.size()) {
            const QString why = out.errorString();
            out.cancelWriting();
            return Status::error(data::translatetext(QStringLiteral("Cannot write %1: %2")).arg(dest, why));
        }
    }
    if (!out.commit())
        return Status::error(data::translatetext(QStringLiteral("Cannot write %1: %2")).arg(dest, out.errorString()));
    return Status::success();
}

void waitsecs(double seconds) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!(seconds > 0)) {
        if (app)
            QCoreApplication::processEvents();
        return;
    }
    const double msWanted = std::ceil(seconds * 1000.0);
    const int ms = msWanted > double(INT_MAX) ? INT_MAX : int(msWanted);
    if (!app) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QCoreApplication::processEvents();
    // A nested loop sleeps until an event or the deadline comes, instead of
    // spinning on the clock.
    while (!deadline.hasExpired()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(std::max<qint64>(1, deadline.remainingTime())));
        loop.exec();
    }
}

} // namespace zelkor::data
