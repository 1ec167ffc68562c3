// Fuzz target: the WITSML log reader must accept or refuse any bytes without
// crashing or hanging, and a refused file must leave the tables it would have
// replaced as they were.

#include "logs/witsmllog.h"

#include <cstddef>
#include <cstdint>

namespace {

const char kEarlier[] = "<logs><log><nameWell>W</nameWell><logCurveInfo><mnemonic>DEPT</mnemonic>"
                        "<typeLogData>double</typeLogData></logCurveInfo>"
                        "<logData><mnemonicList>DEPT</mnemonicList><data>1</data><data>2</data></logData></log></logs>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor::logs;
    WitsmlLog log;
    if (!readWitsmlBytes(QByteArray(kEarlier), QStringLiteral("earlier.xml"), log).ok())
        __builtin_trap();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const zelkor::Status s = readWitsmlBytes(bytes, QStringLiteral("fuzz.xml"), log);
    if (!s.ok()) {
        if (s.message().isEmpty() || log.data.recordCount() != 2 || log.curves.recordCount() != 1 ||
            log.hdr.recordCount() != 1)
            __builtin_trap();
        return 0;
    }
    // Whatever loads is one consistent log: every data field has its curve,
    // and no count exceeds the rows.
    if (log.data.fieldCount() < 1 || log.data.fieldCount() > kWitsmlMaxCurves)
        __builtin_trap();
    int numbered = 0;
    for (log.curves.first(); !log.curves.eof(); log.curves.next()) {
        const int column = log.curves.asInteger("column");
        if (column > 0)
            ++numbered;
        if (column > log.data.fieldCount() || log.curves.asInteger("count") > log.data.recordCount())
            __builtin_trap();
    }
    if (numbered != log.data.fieldCount())
        __builtin_trap();
    return 0;
}
