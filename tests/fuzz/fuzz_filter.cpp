// Fuzz target: filter expressions are parsed, never run; any text is refused
// with a message or evaluated over the rows without crashing.

#include "data/dataset.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor::data;
    static Dataset* ds = [] {
        auto* d = new Dataset("fuzz");
        d->addField("depth", FieldType::Float);
        d->addField("code", FieldType::String, 10);
        d->addField("no", FieldType::Integer);
        d->addField("flag", FieldType::Boolean);
        d->addField("day", FieldType::Date);
        d->createDataSet();
        for (int i = 0; i < 5; ++i) {
            d->append();
            d->setValue("depth", i * 10.5);
            d->setValue("code", QStringLiteral("C'%1").arg(i));
            d->setValue("no", i);
            d->setValue("flag", i % 2 == 0);
            d->post();
        }
        return d;
    }();
    QString expr = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (ds->setFilter(expr).ok()) {
        ds->setFiltered(true);
        for (ds->first(); !ds->eof(); ds->next()) {
        }
        ds->setFiltered(false);
    }
    ds->setFilter(QString());
    return 0;
}
