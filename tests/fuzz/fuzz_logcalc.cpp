// Fuzz target: log calculation formulas and step lists from the input. Any
// formula is refused with a message or reduced to steps that compile and run
// over a small table; every result is a value the output field can hold or
// missing (-999).

#include "logs/logcalc.h"

#include <QStringList>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor;
    using namespace zelkor::logs;
    using data::FieldType;
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(u'\n');
    const FieldTest isField = [](const QString& n) { return n == u"A" || n == u"B" || n == u"DEPTH" || n == u"PI"; };

    CalcSteps steps;
    const Status scanned = scanformula(parts[0], steps, true);
    if (!scanned.ok() && scanned.message().isEmpty())
        __builtin_trap(); // a refusal says why
    // A second formula adds to the steps of the first, "#" references allowed.
    if (parts.size() > 1)
        (void)scanformula(parts[1], steps, false);
    // Step list editing on what the scan made: numbers from the input.
    if (flags & 0x01 && !steps.empty()) {
        insertstep(steps, int(flags >> 4), {0, QStringLiteral("ADD"), QStringLiteral("#1"), QStringLiteral("A")});
        (void)deletestep(steps, int(flags >> 5) + 1);
    }
    for (const CalcStep& s : steps)
        (void)steppostproblems(s, s.no, isField);
    (void)validatesteps(steps, isField);

    CompiledCalc c;
    if (!compilelogcalc(steps, isField, c).ok())
        return 0;
    data::Dataset ds(QStringLiteral("fuzz"));
    ds.addField("DEPTH", FieldType::Float);
    ds.addField("A", FieldType::Float);
    ds.addField("B", FieldType::Float);
    ds.addField("PI", FieldType::Float);
    const bool integer = flags & 0x02;
    ds.addField("OUT", integer ? FieldType::Integer : FieldType::Float);
    ds.createDataSet();
    const double values[][4] = {
        {1000, 2, 3, 3.14159}, {2000, -999, 0, 0}, {3000, 1e300, -1e300, 1e-300}, {4000, -2.5, 4e9, 81.2}};
    for (const auto& v : values) {
        const int row = ds.appendRaw();
        for (int f = 0; f < 4; ++f)
            ds.setCell(row, f, v[f]);
    }
    int rows = 0;
    if (!runlogcalc(ds, {}, c, 4, 0, QString(), &rows).ok() || rows != ds.physicalCount())
        __builtin_trap();
    for (int row = 0; row < ds.physicalCount(); ++row) {
        if (integer) {
            const qint64 v = ds.cell(row, 4).toLongLong();
            if (v < INT_MIN || v > INT_MAX)
                __builtin_trap();
        } else if (!std::isfinite(ds.cellFloat(row, 4))) {
            __builtin_trap(); // no value a curve cannot hold
        }
    }
    return 0;
}
