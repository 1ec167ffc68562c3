// Fuzz target: the fast table reader and the document reader must agree. Every
// input the fast reader takes gives the same dataset as the document reader;
// every other input is left to the document reader whole.

#include "data/dataset.h"
#include "data/zkvfile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double && std::isnan(a.toDouble()) &&
        std::isnan(b.toDouble()))
        return true;
    return a == b && a.isNull() == b.isNull() && a.typeId() == b.typeId();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor::data;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Small pieces and two threads, so piece edges fall everywhere.
    bool fast = false;
    PacketReadOptions fastOptions;
    fastOptions.threads = 2;
    fastOptions.pieceBytes = size % 61 + 1;
    fastOptions.tookFastPath = &fast;
    Dataset viaFast("fuzz");
    const zelkor::Status fs = readPacketBytes(bytes, "fuzz.zkv", viaFast, fastOptions);

    PacketReadOptions documentOptions;
    documentOptions.documentOnly = true;
    Dataset viaDocument("fuzz");
    const zelkor::Status ds = readPacketBytes(bytes, "fuzz.zkv", viaDocument, documentOptions);

    if (fs.ok() != ds.ok() || (!fs.ok() && fs.message() != ds.message()))
        __builtin_trap(); // one answer whichever reader read it
    if (fast && !fs.ok())
        __builtin_trap(); // the fast reader never fails a file itself
    if (!fs.ok())
        return 0;
    if (viaFast.fieldCount() != viaDocument.fieldCount() || viaFast.physicalCount() != viaDocument.physicalCount())
        __builtin_trap();
    for (int f = 0; f < viaFast.fieldCount(); ++f) {
        const FieldDef& a = viaFast.fieldDefs()[size_t(f)];
        const FieldDef& b = viaDocument.fieldDefs()[size_t(f)];
        if (a.name != b.name || a.type != b.type || a.size != b.size || a.packetType != b.packetType)
            __builtin_trap();
        for (int r = 0; r < viaFast.physicalCount(); ++r)
            if (!sameValue(viaFast.cell(r, f), viaDocument.cell(r, f)))
                __builtin_trap();
    }
    return 0;
}
