/*
 * Works on the rows of a string table and its component library: it checks and completes a row,
 * keeps running lengths, removes repeats and carries components between the two. Strength limits
 * take a path of their own: strengthinputs turns a row's shown sizes into stored units,
 * strengthlimits looks up the grade and calculates, and shownLimit brings the results back to
 * display units. pickedClassLimits uses that path after a pick from the library, followstrength
 * after an edit. Most field access goes through helpers that tolerate a missing field, so rows
 * with different layouts can be combined.
 */
#include "wellbore/stringrows.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/units.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace zelkor::wellbore {

using data::Dataset;
using data::translatetext;

namespace {

const QString kGt0 = QStringLiteral(" > 0");

// A missing field reads as 0, so for the checks that demand a positive value it counts as not
// filled in.
double num(const Dataset& row, const char* field) {
    const data::Field* f = row.findField(QLatin1String(field));
    return f ? f->asFloat() : 0;
}

QString text(const Dataset& row, const char* field) {
    const data::Field* f = row.findField(QLatin1String(field));
    return f ? f->asString() : QString();
}

// A field the row does not have is skipped without notice, which lets the same code serve tables
// with different columns.
void set(Dataset& row, const char* field, const QVariant& v) {
    if (data::Field* f = row.findField(QLatin1String(field)))
        f->setValue(v);
}

// Copies fields of the same name from one row to another (display copies
// both: values move as they stand).
void copyFields(const Dataset& from, Dataset& to, std::initializer_list<const char*> fields) {
    for (const char* name : fields) {
        const data::Field* src = from.findField(QLatin1String(name));
        data::Field* dst = to.findField(QLatin1String(name));
        if (src && dst)
            dst->setValue(src->value());
    }
}

void copyAs(const Dataset& from, const char* src, Dataset& to, const char* dst) {
    const data::Field* s = from.findField(QLatin1String(src));
    data::Field* d = to.findField(QLatin1String(dst));
    if (s && d)
        d->setValue(s->value());
}

} // namespace

// This is a substring test, not a comparison with the entries one by one: "HOLE" also lies within
// "HOLE OPENER". Case counts, outer spaces do not. The empty type is excluded because any string
// contains the empty string.
bool typeWithin(const QString& type, const QString& list) {
    const QString t = type.trimmed();
    return !t.isEmpty() && list.contains(t);
}

// Gathers all the problems instead of stopping at the first, and an empty list means the row
// passed. It also changes the row: a blank description becomes empty, null wall thickness and tool
// joint percentages get defaults, and a WLINE has its pipe figures zeroed. Callers must therefore
// expect writes even when problems come back.
QStringList checkStringRow(Dataset& row) {
    QStringList problems;
    auto must = [&](const char* what) { problems << translatetext(QLatin1String(what)) + kGt0; };
    const QString type = text(row, "TYPE").trimmed();

    if (num(row, "SEQ") <= 0)
        must("Seq must be");
    else if (num(row, "SEQ") > INT_MAX) // renumbering and the engines count sections in 32 bits
        problems << translatetext(QStringLiteral("Seq must be from 1 to")) + QStringLiteral(" %1").arg(INT_MAX);
    if (type.isEmpty())
        problems << translatetext(QStringLiteral("Entre item type"));
    // A WLINE or a BIT is not held to an inside diameter or wall thickness here.
    if (!typeWithin(type, QStringLiteral("WLINE,BIT"))) {
        if (num(row, "PID") <= 0)
            must("Pipe ID must be");
        if (num(row, "TJID") <= 0)
            must("Tool Joint ID must be");
        if (num(row, "WALLTHK") < 1)
            must("Wall thickness must be");
    }
    if (num(row, "AIRWT") <= 0)
        must("Air Weight must be");
    if (num(row, "LENGTH") <= 0)
        must("Length must be");

    // A description made only of spaces is stored as empty; one that is already empty is not
    // written again.
    if (data::isblank(text(row, "DESC")) && !text(row, "DESC").isEmpty())
        set(row, "DESC", QString());
    if (row.fieldByName(QStringLiteral("WALLTHK")).isNull())
        set(row, "WALLTHK", 100);
    for (const char* pc : {"TJIDPC", "TJODPC"})
        if (row.fieldByName(QLatin1String(pc)).isNull())
            set(row, pc, 0.0);

    if (type != u"WLINE") {
        if (num(row, "TJOD") <= 0)
            must("Tool joint OD must be");
        // Sizes are compared with each other as shown. Both are in the same unit, so no conversion
        // is needed.
        if (num(row, "POD") <= num(row, "PID"))
            problems << QStringLiteral("Pipe OD must be > Pipe ID");
        if (num(row, "TJOD") <= num(row, "TJID"))
            problems << QStringLiteral("Tool Joint OD must be > Tooljoint ID");
        if (type == u"BIT" && (num(row, "TJODPC") > 0 || num(row, "TJIDPC") > 0))
            problems << translatetext(QStringLiteral("Tool joint percentages must be 0 for BIT"));
    } else {
        // Clears what the row may still hold from a former type, so no old tool joint, bore or
        // strength figure stays with a WLINE.
        for (const char* f : {"TJOD", "TJID", "PID", "TJODPC", "TJIDPC", "TRQMU", "COLLAPSE", "BURST", "TUBTRQ"})
            set(row, f, 0.0);
    }
    if (typeWithin(type, QStringLiteral("BIT,H/OPEN,HOLE OPENER")) && num(row, "JSA") == 0)
        problems << translatetext(QStringLiteral("JSA must be")) + kGt0 + translatetext(QStringLiteral(" for ") + type);
    return problems;
}

// Running totals in SEQ order: lengths 30, 500 and 90 give 30, 530 and 620. Call it after a change
// to a length or to the sequence, since a total depends on the rows before it.
void cumulativeLengths(Dataset& rows) {
    data::IndexGuard order(rows, QStringLiteral("SEQ"));
    // The cap is a stored length: in metres it is 30479.70, not 99999 m.
    const double top = data::shownumber(kStringTop, 1);
    double total = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        // The cap applies to the running total itself, so once it is reached the rows that follow
        // show the cap too, as long as no length is negative.
        total = std::min(total + rows.asFloat(QStringLiteral("LENGTH")), top);
        // Only rows whose total differs are edited, which spares the others a needless post. A
        // null is tested separately so that it is replaced even when the total is 0.
        if (rows.fieldByName(QStringLiteral("CUMLEN")).isNull() || rows.asFloat(QStringLiteral("CUMLEN")) != total) {
            rows.edit();
            rows.setValue(QStringLiteral("CUMLEN"), total);
            rows.post();
        }
    }
}

// The remaining wall in percent that a class stands for: " p " gives 80. Other classes, "%" among
// them, have no fixed figure and keep the current one.
int classWallThickness(const QString& cls, int current) {
    const QString c = cls.trimmed().toUpper();
    if (c == u"N")
        return 100;
    if (c == u"P")
        return 80;
    if (c == u"2")
        return 70;
    return current;
}

// Compares a row with the last one kept, so repeats are found only next to each other in SEQ
// order. SEQ, length and description must all match, the length as text. Two equal rows with SEQ 1
// followed by one with SEQ 2 give one deletion.
int removeDuplicateRows(Dataset& rows) {
    data::IndexGuard order(rows, QStringLiteral("SEQ"));
    if (rows.isEmpty())
        return 0;
    rows.last();
    const int lastSeq = rows.asInteger(QStringLiteral("SEQ"));
    rows.first();
    auto key = [&] {
        return std::tuple(rows.asInteger(QStringLiteral("SEQ")), rows.asString(QStringLiteral("LENGTH")),
                          rows.asString(QStringLiteral("DESC")));
    };
    auto kept = key();
    rows.next();
    int deleted = 0;
    while (!rows.eof()) {
        if (key() == kept) {
            // The next row moves up under the cursor, so there is no step forward after a
            // deletion.
            rows.deleteRecord();
            ++deleted;
            // After the last row is deleted the cursor falls back to the kept row, which would
            // match its own key and be deleted as well.
            if (std::get<0>(kept) == lastSeq)
                break;
        } else {
            kept = key();
            rows.next();
        }
    }
    return deleted;
}

// Joins the conditions that are filled in: a minimum OD of 5 and a minimum weight of 19.5 give
// "(pod>=5) and (nomaw>=19.5)". Blank texts and minimums of zero or less add nothing, so a filter
// with no entries gives an empty text. Typed words go through the quoting functions, never
// straight into the expression.
QString componentFilterText(const ComponentFilter& f) {
    QStringList parts;
    if (f.typeOnly && !data::isblank(f.type))
        parts << QStringLiteral("(type=") + Dataset::quoted(f.type.trimmed()) + ')';
    // Fifteen significant digits keep the typed value; the default of six would round a longer
    // number and shift the limit.
    if (const double od = data::texttofloat(f.minOd); od > 0)
        parts << QStringLiteral("(pod>=") + QString::number(od, 'g', 15) + ')';
    if (const double aw = data::texttofloat(f.minAirWeight); aw > 0)
        parts << QStringLiteral("(nomaw>=") + QString::number(aw, 'g', 15) + ')';
    if (!data::isblank(f.gradePrefix))
        parts << QStringLiteral("(grade=") + Dataset::quotedPrefix(f.gradePrefix.trimmed()) + ')';
    if (!data::isblank(f.connectionPrefix))
        parts << QStringLiteral("(connect=") + Dataset::quotedPrefix(f.connectionPrefix.trimmed()) + ')';
    return parts.join(QStringLiteral(" and "));
}

// Returns true when the library item is an HCA. Its values then go into the HCA fields of the row,
// and the row's own pipe data and type stay untouched. Any other type overwrites the pipe data and
// returns false.
bool pickComponent(Dataset& lib, Dataset& row) {
    const QString type = lib.asString(QStringLiteral("TYPE")).trimmed();
    if (type == u"HCA") {
        static const std::pair<const char*, const char*> hca[] = {
            {"AIRWT", "HCAAIRWT"},   {"POD", "HCAPOD"},         {"TJOD", "HCATJOD"},     {"PID", "HCAPID"},
            {"TJID", "HCATJID"},     {"DESC", "HCADESC"},       {"TJODPC", "HCATJODPC"}, {"TJIDPC", "HCATJIDPC"},
            {"BLDLEN", "HCABLDLEN"}, {"BLDDIAM", "HCABLDDIAM"}, {"JSA", "HCAJSA"},       {"PRESS", "HCAPRESS"},
            {"EFA", "HCAEFA"},
        };
        for (const auto& [src, dst] : hca)
            copyAs(lib, src, row, dst);
        if (lib.asInteger(QStringLiteral("WALLTHK")) > 0)
            copyAs(lib, "WALLTHK", row, "HCAWALLTHK");
        return true;
    }
    copyFields(lib, row, {"ITLEN", "AIRWT", "POD", "TJOD", "PID", "TJID", "DESC", "MATERIAL", "TJMAT"});
    // A library item without a positive wall thickness leaves the row's figure alone instead of
    // clearing it.
    if (lib.asInteger(QStringLiteral("WALLTHK")) > 0)
        copyFields(lib, row, {"WALLTHK"});
    copyFields(lib, row, {"TJODPC", "TJIDPC", "TRQMU"});
    set(row, "ROUGH", 1.0);
    copyFields(lib, row, {"TYPE", "BLDLEN", "BLDDIAM", "JSA", "PRESS", "EFA"});
    set(row, "AGSPOS", 1);
    copyFields(lib, row,
               {"HCAIMP", "BLADEFLAG", "GRADE", "TUBTRQ", "TUBTENS", "BURST", "COLLAPSE", "NOMAW", "CONNECT", "TENSSTR",
                "BLDOFF", "MAKE", "MODEL", "STKLEN", "PUMPAREA"});
    // Must follow the copying above: for a WLINE, TENSSTR replaces the TUBTENS that was just
    // copied. The library's CLASS is not copied; five types get a fixed one and the others keep
    // the row's, which is why pickedClassLimits may find two different classes.
    if (type == u"WLINE")
        copyAs(lib, "TENSSTR", row, "TUBTENS");
    else if (type == u"COIL" || type == u"DRILL PIPE")
        set(row, "CLASS", QStringLiteral("P"));
    else if (type == u"CASING" || type == u"TUBING" || type == u"SCREEN")
        set(row, "CLASS", QStringLiteral("N"));
    return false;
}

namespace {

// A strength limit of a row: its field, its result and its unit category's
// factor and decimals.
struct Limit {
    const char* field;
    double TubeStrength::*value;
    // Stored as member functions and not as numbers, because limits() builds its list once; the
    // factor and decimals then follow the units in force at the time of the call.
    double (data::UnitSystem::*fac)() const;
    int (data::UnitSystem::*dec)() const;
    double factor() const { return (data::units().*fac)(); }
    int decimals() const { return (data::units().*dec)(); }
};

const std::array<Limit, 4>& limits() {
    using U = data::UnitSystem;
    static const std::array<Limit, 4> l = {{{"COLLAPSE", &TubeStrength::collapse, &U::prfac, &U::prdec},
                                            {"BURST", &TubeStrength::burst, &U::prfac, &U::prdec},
                                            {"TUBTRQ", &TubeStrength::torsion, &U::tqfac, &U::tqdec},
                                            {"TUBTENS", &TubeStrength::tension, &U::wtfac, &U::wtdec}}};
    return l;
}

// A limit in display units at its display decimals; -999 when none.
double shownLimit(double stored, const Limit& l) {
    // A negative result means there is no limit. It gets the marker unconverted, so that no unit
    // factor can change it.
    if (stored < 0)
        return -999.0;
    // Rounds after converting: a stored 1234.56 with factor 1 and one decimal gives 1234.6.
    const double p = std::pow(10.0, l.decimals());
    return std::round(stored * l.factor() * p) / p;
}

} // namespace

// Replaces limits that belong to the library item's class when the row has another one. No
// recalculation and an empty message together mean there was nothing to do: the classes agree, or
// the item has no positive limit.
PickedLimits pickedClassLimits(const Dataset& lib, Dataset& row, Dataset& grades) {
    PickedLimits out;
    auto classOf = [](const Dataset& ds) {
        const QString c = ds.asString(QStringLiteral("CLASS")).trimmed().toUpper();
        // An empty class counts as N on both sides, so a blank and an N are no difference.
        return c.isEmpty() ? QStringLiteral("N") : c;
    };
    const QString libClass = classOf(lib);
    const QString cls = classOf(row);
    if (cls == libClass)
        return out;
    if (std::none_of(limits().begin(), limits().end(),
                     [&](const Limit& l) { return lib.asFloat(QLatin1String(l.field)) > 0; }))
        return out; // no limits to carry over (stabilisers, motors ...)

    // The wall goes into the row before strengthinputs reads it; otherwise the limits would be
    // calculated from the thickness of the former class. For class P the row gets 80.
    const int wall = classWallThickness(cls, row.asInteger(QStringLiteral("WALLTHK")));
    set(row, "WALLTHK", wall);
    StrengthRequest req = strengthinputs(row);
    // strengthinputs takes the class as it stands in the row, and strengthlimits refuses a blank
    // one. The class settled above, with N for blank, is used in its place.
    req.cls = cls;
    const StrengthOutcome o = strengthlimits(req, grades);
    // The row keeps the library's limits in this case, so the message names both classes, followed
    // by the reason if the calculation gave one.
    if (!o.calculated) {
        out.message = translatetext(QStringLiteral("The library's strength limits are for class %1; those of class %2 "
                                                   "could not be calculated. Check the limits before use."))
                          .arg(libClass, cls);
        if (!o.message.isEmpty())
            out.message += QStringLiteral("\n") + o.message;
        return out;
    }
    // All four limits are overwritten, so none of the library's class is left among them; those
    // without a result show -999.
    for (const Limit& l : limits())
        set(row, l.field, shownLimit(o.limits.*l.value, l));
    out.recalculated = true;
    return out;
}

// Diameters are shown in the user's unit and divided back to the stored one: with a factor of
// 25.4, 127 becomes 5. Wall thickness is a percentage and needs no conversion. The class is put in
// upper case here because strengthlimits compares it as given.
StrengthRequest strengthinputs(const Dataset& row) {
    const double difac = data::units().difac();
    StrengthRequest req;
    req.od = num(row, "POD") / difac;
    req.id = num(row, "PID") / difac;
    req.cls = text(row, "CLASS").trimmed().toUpper();
    req.wall = num(row, "WALLTHK");
    req.material = text(row, "MATERIAL");
    req.grade = text(row, "GRADE");
    return req;
}

// Expects the request taken from the row before the edit. The limits are calculated for both
// states, and only a limit that still matches the old result moves to the new one, so a figure
// entered by hand survives. If either state cannot be calculated, the row stays as it is.
bool followstrength(const StrengthRequest& before, Dataset& row, Dataset& grades) {
    const StrengthRequest now = strengthinputs(row);
    if (now == before)
        return false;
    const StrengthOutcome was = strengthlimits(before, grades);
    if (!was.calculated)
        return false;
    const StrengthOutcome is = strengthlimits(now, grades);
    if (!is.calculated)
        return false;
    bool changed = false;
    for (const Limit& l : limits()) {
        const data::Field* f = row.findField(QLatin1String(l.field));
        // An empty limit stays empty; there is no old figure to tell where it came from.
        if (!f || f->isNull())
            continue;
        // The limit as the calculation left it: shown at its decimals, or a
        // library value in whole stored units.
        const double factor = l.factor(), calculated = was.limits.*l.value;
        // Compared in stored units, with room for rounding to a whole stored unit, for half a step
        // of the last shown decimal, and for floating-point error. With factor 1, no decimals and
        // a calculated 9829.4 the tolerance is just over 1, so 9829 and 9830 count as calculated
        // and 9831 does not.
        const double tolerance = 0.5 + 0.5 * std::pow(10.0, -l.decimals()) / factor + 1e-9 * std::fabs(calculated);
        const bool fromCalculation = calculated < 0 ? f->asFloat() == -999.0
                                                    : std::fabs(f->asFloat() / factor - calculated) <= tolerance;
        if (!fromCalculation)
            continue;
        const double next = shownLimit(is.limits.*l.value, l);
        // Writes only a real difference, so the return value tells the caller whether the row
        // changed.
        if (next != f->asFloat()) {
            set(row, l.field, next);
            changed = true;
        }
    }
    return changed;
}

// The way back from pickComponent: saves a string row as a new library item flagged USER. The type
// comes from the caller and not from the row. CLASS is copied here, since pickedClassLimits needs
// to know which class the stored limits belong to.
void appendComponent(Dataset& lib, Dataset& row, const QString& type) {
    lib.append();
    set(lib, "USER", true);
    set(lib, "TYPE", type);
    copyFields(row, lib,
               {"DESC",   "ITLEN",   "AIRWT",   "NOMAW",    "POD",      "TJOD",      "TJODPC", "PID",     "TJID",
                "TJIDPC", "GRADE",   "CONNECT", "WALLTHK",  "MATERIAL", "TJMAT",     "TRQMU",  "TENSSTR", "CLASS",
                "EFA",    "TUBTENS", "TUBTRQ",  "COLLAPSE", "BURST",    "BLADEFLAG", "BLDLEN", "BLDDIAM", "BLDOFF",
                "JSA",    "PRESS",   "MAKE",    "MODEL",    "STKLEN",   "PUMPAREA",  "HCAIMP"});
    lib.post();
}

// Stores the HCA half of a row as a library item of its own, mapping the HCA fields back to the
// plain names. The type HCA makes pickComponent send the item to the HCA fields again when it is
// picked later.
void appendHcaComponent(Dataset& lib, Dataset& row) {
    lib.append();
    set(lib, "USER", true);
    static const std::pair<const char*, const char*> hca[] = {
        {"HCAAIRWT", "AIRWT"},     {"HCAPOD", "POD"},       {"HCATJOD", "TJOD"},
        {"HCAPID", "PID"},         {"HCATJID", "TJID"},     {"HCADESC", "DESC"},
        {"HCAWALLTHK", "WALLTHK"}, {"HCATJODPC", "TJODPC"}, {"HCATJIDPC", "TJIDPC"},
    };
    for (const auto& [src, dst] : hca)
        copyAs(row, src, lib, dst);
    set(lib, "MATERIAL", QStringLiteral("STEEL"));
    set(lib, "TRQMU", 0.0);
    set(lib, "TYPE", QStringLiteral("HCA"));
    lib.post();
}

// Sizes are in stored units and the yield comes from the grades table. A refusal carries a message
// and the field to correct, and the checks run in order, so only the first problem is reported.
// Callers must look at calculated, because an outcome can also lack both a result and a message.
StrengthOutcome strengthlimits(const StrengthRequest& req, Dataset& grades) {
    StrengthOutcome out;
    auto refuse = [&](const QString& message, const char* focus) {
        out.message = message;
        out.focus = QLatin1String(focus);
        return out;
    };
    // Written as a negated comparison so that a value that is not a number is refused too; the
    // checks below follow the same pattern.
    if (!(req.od > 0))
        return refuse(translatetext(QStringLiteral("Pipe OD not defined or invalid")), "POD");
    if (!(req.id > 0))
        return refuse(translatetext(QStringLiteral("Pipe ID not defined or invalid for item not type WLINE")), "PID");
    if (!(req.id < req.od))
        return refuse(translatetext(QStringLiteral("Pipe OD less than ID")), "POD");
    const QString grade = req.grade.trimmed().toUpper();
    if (grade.isEmpty())
        return refuse(translatetext(QStringLiteral("Grade not defined")), "GRADE");

    // The grade of the row's material; codes are compared without padding.
    const QString material = req.material.trimmed().toUpper();
    double yield = 0;
    bool found = false;
    if (grades.active()) {
        const int cCode = grades.fieldIndex(QStringLiteral("CODE"));
        const int cMat = grades.fieldIndex(QStringLiteral("MATERIAL"));
        const int cYield = grades.fieldIndex(QStringLiteral("MINYIELD"));
        // Reads the cells by physical row, which leaves the cursor of the grades table in place.
        // Code and material must both match, because a code alone does not settle the material,
        // and the first match ends the search. A table that is not active or lacks a column ends
        // as a grade not found.
        for (int p = 0; cCode >= 0 && cMat >= 0 && cYield >= 0 && p < grades.physicalCount() && !found; ++p)
            if (grades.cellString(p, cCode).trimmed().toUpper() == grade &&
                grades.cellString(p, cMat).trimmed().toUpper() == material) {
                found = true;
                yield = grades.cellFloat(p, cYield);
            }
    }
    if (!found)
        return refuse(translatetext(QStringLiteral("Grade not defined or invalid")), "GRADE");
    if (!(yield > 0))
        return refuse(translatetext(QStringLiteral("Minimum yield not defined for grade ")) + grade, "");
    const QString cls = req.cls.trimmed();
    // The empty class is tested first, since the substring test would accept it. Lower case is not
    // accepted here.
    if (cls.isEmpty() || !QStringLiteral("NP2%").contains(cls))
        return refuse(translatetext(QStringLiteral("Class must be one of N, P, 2 or")) + QStringLiteral(" %"), "CLASS");
    // The wall is a percentage above 1 and up to 100. Outside that range there is no message, so
    // pickedClassLimits reports only its own text and followstrength leaves the row alone.
    if (!(req.wall > 1) || req.wall > 100)
        return out; // nothing to calculate, nothing to say
    pipestrength(out.limits, req.od, req.id, yield, req.wall, 0);
    out.calculated = true;
    return out;
}

// Skips the first character and reads up to five after it as thousands: "G105" gives 105000. A
// code without a positive number there gives 0, meaning that no yield could be derived.
double gradeYieldFromCode(const QString& code) {
    const int n = data::texttoint(code.mid(1, 5));
    return n > 0 ? n * 1000.0 : 0.0;
}

} // namespace zelkor::wellbore
