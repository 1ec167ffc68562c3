#include "wellbore/inputchecks.h"

#include "data/dataset.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/units.h"

namespace zelkor::wellbore {

using data::Dataset;

namespace {

constexpr int kDepthUnit = 1;

// Blank is what the user sees: no visible character in the field's text, so a
// 0 is a value and an empty field is not.
bool blank(const Dataset& row, const char* field) {
    return data::isblank(row.value(QLatin1String(field)));
}

} // namespace

QStringList holeProblems(Dataset& row) {
    QStringList p;
    if (row.asFloat(QStringLiteral("DEPTH")) < 0)
        p << QStringLiteral("Top Depth must be >= 0");
    if (row.asFloat(QStringLiteral("DIAM")) <= 0)
        p << QStringLiteral("Diameter must be > 0");
    data::Field& desc = row.fieldByName(QStringLiteral("DESC"));
    if (!desc.isNull() && data::isblank(desc.value()))
        desc.clear();
    return p;
}

bool depthTaken(const Dataset& stored, const QString& field, double displayDepth) {
    const int f = stored.fieldIndex(field);
    if (f < 0 || !stored.active())
        return false;
    // Compared as the user sees them, at the display decimals: two rows the
    // grid shows at one depth are one depth, whatever digits lie beyond.
    const data::ShowNumbers show(kDepthUnit);
    const double typed = show(data::fromDisplay(kDepthUnit, displayDepth));
    for (int r = 1; r <= stored.recordCount(); ++r) {
        const QVariant v = stored.valueAt(r, f);
        if (!v.isNull() && show(v.toDouble()) == typed)
            return true;
    }
    return false;
}

bool depthRepeated(const Dataset& row, const QString& field, bool inserting, const Dataset& stored) {
    const int f = row.fieldIndex(field);
    if (f < 0 || row.fieldByName(field).isNull())
        return false;
    const double typed = row.fieldByName(field).asFloat();
    // An edit that leaves the row at the depth it showed repeats nothing; one
    // that moves it onto another row's depth makes the same duplicate a new row would.
    if (!inserting && row.recNo() > 0) {
        const QVariant before = row.valueAt(row.recNo(), f);
        const data::ShowNumbers show(kDepthUnit);
        if (!before.isNull() &&
            show(data::fromDisplay(kDepthUnit, before.toDouble())) == show(data::fromDisplay(kDepthUnit, typed)))
            return false;
    }
    return depthTaken(stored, field, typed);
}

QStringList geologyProblems(Dataset& row, bool inserting, const Dataset& stored) {
    QStringList p;
    if (blank(row, "TOP"))
        p << QStringLiteral("Enter top depth");
    if (blank(row, "BOT"))
        p << QStringLiteral("Enter bottom depth");
    if (blank(row, "DESC"))
        p << QStringLiteral("Enter description");
    if (row.asFloat(QStringLiteral("TOP")) > row.asFloat(QStringLiteral("BOT")))
        p << QStringLiteral("Top depth > bottom depth");
    // A blank justification is not one of the three: the plot needs one.
    const QString just = row.asString(QStringLiteral("VJUST")).trimmed();
    if (just.isEmpty() || !QStringLiteral("TCB").contains(just))
        p << QStringLiteral("Enter vertical justifaction as one of T, C or B");
    if (!blank(row, "TOP") && depthRepeated(row, QStringLiteral("TOP"), inserting, stored))
        p << QStringLiteral("Item with same top already exists");
    return p;
}

QStringList intervalProblems(const Dataset& row, bool inserting, const Dataset& stored) {
    QStringList p;
    if (depthRepeated(row, QStringLiteral("DEPTH"), inserting, stored))
        p << QStringLiteral("Item with same depth already exists");
    return p;
}

QStringList reamingProblems(const Dataset& row, bool inserting, const Dataset& stored) {
    QStringList p;
    if (blank(row, "DEPTH"))
        p << QStringLiteral("Enter depth");
    if (row.asBoolean(QStringLiteral("REAMING"))) {
        if (row.asInteger(QStringLiteral("RPM")) <= 0)
            p << QStringLiteral("RPM must be entered when reaming is true");
        if (row.asFloat(QStringLiteral("ROP")) <= 0)
            p << QStringLiteral("ROP must be entered when reaming is true");
    }
    p << intervalProblems(row, inserting, stored);
    return p;
}

QStringList fillProblems(const Dataset& row) {
    QStringList p;
    if (blank(row, "LENGTH"))
        p << QStringLiteral("Enter length");
    if (blank(row, "FILLWT"))
        p << QStringLiteral("Enter fill wt");
    return p;
}

double quickAddFactor(const QString& mudType) {
    if (mudType == u"W")
        return 0.1;
    if (mudType == u"C")
        return 0.3;
    return 0.2;
}

std::array<FrictionRow, 2> quickAddRows(double casingDepth, double factor) {
    return {
        {{0.0, factor, QStringLiteral("Cased hole"), false}, {casingDepth, factor, QStringLiteral("Open hole"), true}}};
}

double circulatingFactor(double effective, double base, double current) {
    return base > 0 ? effective / base : current;
}

} // namespace zelkor::wellbore
