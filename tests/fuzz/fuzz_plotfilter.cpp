// Fuzz target: the filters a plot code becomes. Whatever the code (wildcards,
// quotes, blanks, any character), the filter of a plot and of one of its
// graphs parses and selects the rows of exactly that code, never another
// plot's rows that an emptied list would then delete.

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "plotdef/plotdefs.h"
#include "plotdef/plotdetails.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor;
    using data::Dataset;
    using data::FieldType;
    if (size < 1)
        return 0;
    const int graph = int(data[0] % 4);
    const QString code = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).left(20);
    // The codes are stored in upper case, cut to the field after upper-casing
    // (which can lengthen them: "ΐ" is three characters in upper case) and
    // without trailing blanks.
    const QString c = data::rtrim(data::rtrim(code).toUpper().left(plotdef::kPlotCodeSize));

    Dataset ds(QStringLiteral("fuzz"));
    ds.addField("plot", FieldType::String, plotdef::kPlotCodeSize);
    ds.addField("graph", FieldType::Integer);
    ds.createDataSet();
    const QString others[] = {
        c, c + u'X', c.left(c.size() - 1), c + u'*', c + u'\'', QStringLiteral("A"), QStringLiteral("AB"), QString()};
    for (const QString& o : others)
        for (int g = 0; g < 3; ++g) {
            const int row = ds.appendRaw();
            ds.setCell(row, 0, o);
            ds.setCell(row, 1, g);
        }
    ds.invalidateOrder();
    for (const bool detail : {false, true}) {
        const QString filter = detail ? plotdef::detailfilter(c, graph) : plotdef::plotfilter(c);
        if (!ds.setFilter(filter).ok())
            __builtin_trap(); // every code makes a filter
        ds.setFiltered(true);
        int selected = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            ++selected;
            if (ds.asString(QStringLiteral("plot")) != c || (detail && ds.asInteger(QStringLiteral("graph")) != graph))
                __builtin_trap(); // another plot's row
        }
        ds.setFiltered(false);
        int expected = 0;
        for (int row = 0; row < ds.physicalCount(); ++row)
            if (ds.cellString(row, 0) == c && (!detail || ds.cell(row, 1).toInt() == graph))
                ++expected;
        if (selected != expected)
            __builtin_trap(); // a row of the code left out
    }
    return 0;
}
