// Fuzz target: codes that become directory names, and the directory formats
// the well register builds. An accepted code never leads outside its parent;
// a format the dialog builds reads back to the same text.

#include "shell/wellregister.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor::shell;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    if (checkfilecode(text, 20).ok()) {
        const QString path = QDir::cleanPath(QStringLiteral("/base/") + text.trimmed());
        if (!path.startsWith(QLatin1String("/base/")) || path.indexOf(u'/', 6) >= 0)
            __builtin_trap(); // outside the parent, or a folder deeper
    }

    WellNames well{text, text, text, text, text};
    QString directory;
    if (getdefdir(QStringLiteral("/wells/<code>"), QStringLiteral("/app"), well, directory).ok() &&
        !directory.isEmpty() && !QDir::cleanPath(directory).startsWith(QLatin1String("/wells/")))
        __builtin_trap();

    // The dialog's round trip: what it builds, it reads back unchanged.
    QString built;
    if (builddirfmt(parsedirfmt(text), built).ok()) {
        QString again;
        if (!builddirfmt(parsedirfmt(built), again).ok() || again != built)
            __builtin_trap();
    }
    return 0;
}
