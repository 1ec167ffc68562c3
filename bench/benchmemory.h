#pragma once
// The process's memory as the kernel counts it, for the load benchmarks.

#include <QFile>

#include <cstring>

namespace zelkor::bench {

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 when unknown.
inline long procStatusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').front().toLong();
    return 0;
}

// Starts the peak resident set ("VmHWM:") again from the current one.
inline void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace zelkor::bench
