#include "shell/tdfscansource.h"

namespace zelkor::app {

Tdfscansource::Tdfscansource(QWidget* parent) : Tdfdual(parent) {
    setObjectName(QStringLiteral("dfscansource"));
    setWindowTitle(QStringLiteral("Scan source code"));
}

int Tdfscansource::showlimit() const {
    // The mailbox's limit is not read here: nothing else sets this one.
    return duallimit == 0 ? 99999 : duallimit;
}

} // namespace zelkor::app
