// Fuzz target: the table file reader must refuse or accept any bytes without
// crashing, hanging or leaving a dataset half replaced.

#include "data/dataset.h"
#include "data/zkvfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor::data;
    Dataset ds("fuzz");
    ds.addField("KEEP", FieldType::Float);
    ds.createDataSet();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    zelkor::Status s = readPacketBytes(bytes, "fuzz.zkv", ds);
    if (!s.ok()) {
        if (ds.fieldCount() != 1)
            __builtin_trap(); // a failed read must leave the dataset as it was
        return 0;
    }
    // Whatever was read writes back and reads again to the same shape.
    QByteArray again = packetBytes(ds);
    Dataset back("fuzz");
    if (!readPacketBytes(again, "again.zkv", back).ok() || back.recordCount() != ds.recordCount() ||
        back.fieldCount() != ds.fieldCount())
        __builtin_trap();
    return 0;
}
