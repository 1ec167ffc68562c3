/*
 * Fills a library table from a text file, guided by the rows of the "fields" and "tables" tables
 * instead of code for each target. importtab checks the settings, lets readtabfile fill a local
 * work table, saves that, and then reloads the global table from what was saved. A failure or a
 * stop before the save touches neither the saved rows nor those in memory. Column settings are
 * paired with fields by position, so whoever fills them in must use the order importfields gives.
 */
#include "measured/tabimport.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"

#include <algorithm>

namespace zelkor::measured {

using data::Dataset;
using data::translatetext;

namespace {

// The cell is trimmed and case is ignored, so "MDTAD   " matches "mdtad"; text itself has to come
// without padding.
bool same(const QVariant& v, const QString& text) {
    return data::alltrim(data::vartotext(v)).compare(text, Qt::CaseInsensitive) == 0;
}

} // namespace

// The order counts: checktabimport walks the list from the top, so it decides which unfilled unit
// is reported first. Built once, on the first call.
const QList<TabUnitList>& tabunitlists() {
    auto u = [](int cat, const char* caption, int metric, int oilfield, const char* missing) {
        return TabUnitList{cat, QLatin1String(caption), metric, oilfield, QLatin1String(missing)};
    };
    static const QList<TabUnitList> lists = {
        u(1, "Depth", 2, 1, "Select depth units"),
        u(2, "Weight", 5, 4, "Select weight units"),
        u(3, "Mud Weightt", 2, 1, "Select mud wt units"),
        u(4, "Air Weight", 2, 1, "Select Air wt units"),
        u(5, "Torque", 4, 3, "Select torque units"),
        u(6, "Diameter", 2, 1, "Select diameter units"),
        u(14, "Nozzle area", 2, 1, "Select Nozzle Area units"),
        u(8, "Dogleg", 2, 1, "Select Dogleg units"),
        u(20, "String Velocity", 2, 1, "Select Trip Speed units"),
        u(17, "ROP", 2, 1, "Select ROP units"),
        u(11, "Flow rate", 2, 1, "Select Flow Rate units"),
        u(12, "Pressure", 2, 1, "Select Pressure units"),
        u(18, "Volume", 3, 1, "Select Volume units"),
        u(19, "Side Force", 5, 4, "Select Side Force units"),
        u(21, "Displacement rate", 2, 1, "Select Displacement rate units"),
        u(25, "Flow Velocity", 2, 1, "Select Flow Velocity units"),
        u(26, "Pitch", 3, 1, "Select Pitch units"),
        u(28, "MSE/DSE", 2, 1, "Select MSE/DSE units"),
        u(29, "Yield Point", 2, 1, "Select Yield Point units"),
    };
    return lists;
}

// A field's place in the returned list is its index into TabImportSettings::columns, so another
// order would put file columns into the wrong fields. An inactive "fields" table or an unknown
// name gives an empty list, which checktabimport reports as no table selected.
QList<TabField> importfields(const QString& table) {
    QList<TabField> out;
    const Dataset& fields = data::table(QStringLiteral("fields"));
    if (!fields.active())
        return out;
    const int cT = fields.fieldIndex("table"), cNo = fields.fieldIndex("no"), cF = fields.fieldIndex("field"),
              cD = fields.fieldIndex("desc"), cY = fields.fieldIndex("type"), cU = fields.fieldIndex("unittype");
    for (int r = 1; r <= fields.recordCount(); ++r) {
        if (!same(fields.valueAt(r, cT), table))
            continue;
        TabField f;
        f.no = data::vartoint(fields.valueAt(r, cNo));
        f.field = data::alltrim(data::vartotext(fields.valueAt(r, cF)));
        f.desc = data::vartotext(fields.valueAt(r, cD));
        f.type = data::alltrim(data::vartotext(fields.valueAt(r, cY))).toUpper();
        f.unittype = data::vartoint(fields.valueAt(r, cU));
        out << f;
    }
    // Stable, so fields with equal numbers keep the order of their definition rows and the pairing
    // with the columns does not change between calls.
    std::stable_sort(out.begin(), out.end(), [](const TabField& a, const TabField& b) { return a.no < b.no; });
    return out;
}

QStringList importabletables(int level) {
    QStringList out;
    const Dataset& tables = data::table(QStringLiteral("tables"));
    if (!tables.active())
        return out;
    const int cT = tables.fieldIndex("table"), cL = tables.fieldIndex("level"), cY = tables.fieldIndex("type"),
              cD = tables.fieldIndex("desc");
    for (int r = 1; r <= tables.recordCount(); ++r) {
        if (data::vartoint(tables.valueAt(r, cL)) != level || !same(tables.valueAt(r, cY), QStringLiteral("i")))
            continue;
        const QString name = data::alltrim(data::vartotext(tables.valueAt(r, cT))).toLower();
        // Only tables the program keeps in memory and can fill.
        if (name.isEmpty() || !data::store().find(name) || importfields(name).isEmpty())
            continue;
        // The name comes first in the text, so sorting the finished texts below sorts by table
        // name.
        out << data::padr(name, 8) + QStringLiteral(" - ") + data::vartotext(tables.valueAt(r, cD));
    }
    out.sort();
    return out;
}

// A unit is needed as soon as a field of the table uses its category, even if that field has no
// column. A unit not chosen has no entry in factors, reads as 0 and is refused; category 14 is
// then reported as "unit14". Messages stay untranslated, and importtab translates them.
SettingsProblem checktabimport(const TabImportSettings& s) {
    const QList<TabField> fields = importfields(s.table);
    if (fields.isEmpty())
        return {Status::error(QStringLiteral("Select a table")), QStringLiteral("table")};
    for (const TabUnitList& u : tabunitlists()) {
        bool used = false;
        for (const TabField& f : fields)
            used = used || f.unittype == u.cat;
        if (used && s.factors.value(u.cat, 0.0) <= 0.0)
            return {Status::error(u.missing), QStringLiteral("unit%1").arg(u.cat)};
    }
    return {Status::success(), QString()};
}

ImportCounts importtab(const QString& fileName, const TabImportSettings& s, const LineProgress& progress) {
    ImportCounts r;
    if (const SettingsProblem p = checktabimport(s); !p.status) {
        r.status = Status::error(translatetext(p.status.message()));
        return r;
    }
    const QList<TabField> fields = importfields(s.table);
    Dataset work(s.table);
    if (!data::definetable(work, s.table)) {
        r.status = Status::error(QStringLiteral("No definition for table ") + s.table);
        return r;
    }
    work.createDataSet();
    r = readtabfile(fileName, s, fields, work, progress);
    if (!r.status)
        return r;
    // A file of blank lines, or one that ends before firstLine, reads without an error, so the
    // empty result is caught here.
    if (r.rows == 0) {
        r.status = Status::error(
            translatetext(QStringLiteral("The file gave no data to import; the table was left as it was.")));
        return r;
    }
    // The save comes before the global table is touched, so when it fails the rows in memory are
    // still the old ones. A failed reload is returned as an error although the save is done.
    if (r.status = data::savesys(work, s.table); !r.status)
        return r;
    Dataset& global = data::table(s.table);
    r.status = data::loadsys(global, s.table);
    return r;
}

// A row is appended before its values are read, so a line that fails leaves a partly filled row in
// work. The row count is then 0, and work must be dropped, as importtab does.
ImportCounts readtabfile(const QString& fileName, const TabImportSettings& s, const QList<TabField>& fields,
                         Dataset& work, const LineProgress& progress) {
    ImportCounts r;
    struct Col {
        int field;
        ImportColumn col;
        char kind; // 'F' real, 'I' integer, 'T' date-time, else text
        double factor;
    };
    std::vector<Col> cols;
    for (int k = 0; k < fields.size(); ++k) {
        const ImportColumn c = s.columns.value(k);
        const int f = work.fieldIndex(fields[k].field);
        if (c.start <= 0 || f < 0)
            continue;
        const QString t = fields[k].type;
        // A letter that is not named here is read as a real number.
        const char kind = t == u"I"                                                                      ? 'I'
                          : t == u"T"                                                                    ? 'T'
                          : (t == u"S" || t == u"W" || t == u"B" || t == u"D" || t == u"H" || t == u"M") ? 'S'
                                                                                                         : 'F';
        // Without a unit category or a factor the value is divided by 1; a factor of 0 or less is
        // replaced by 1 too, which rules out a division by zero.
        const double factor = fields[k].unittype > 0 ? s.factors.value(fields[k].unittype, 1.0) : 1.0;
        cols.push_back({f, c, kind, factor > 0 ? factor : 1.0});
    }
    readimportlines(fileName, s.firstLine, progress, r, [&](int lineNo, const QString& line) {
        if (data::alltrim(line).isEmpty())
            return true;
        const int p = work.appendRaw();
        for (const Col& c : cols) {
            const QString v = wellbore::fieldtext(line, s.layout, c.col);
            const bool missing = isnullvalue(v, s.nulls);
            double read = 0;
            NumberRead how = NumberRead::Empty;
            if (c.kind == 'F' || c.kind == 'I') {
                how = readnumbervalue(v, s.nulls, c.kind == 'I', read);
                if (how == NumberRead::Unreadable) {
                    r.status = Status::error(notanumbermessage(lineNo, work.field(c.field).name(), v));
                    return false;
                }
            }
            switch (c.kind) {
            case 'F':
                // An empty value writes nothing. A missing one is stored as -999 undivided: with a
                // factor of 2 the marker would become -499.5 and pass for a reading.
                if (how != NumberRead::Empty)
                    work.setCell(p, c.field, how == NumberRead::Missing ? read : read / c.factor);
                break;
            case 'I':
                if (how != NumberRead::Empty)
                    work.setCell(p, c.field, int(read));
                break;
            case 'T':
                break;
            default:
                work.setCellOrNull(p, c.field, missing ? QStringLiteral("-999") : v);
                break;
            }
        }
        ++r.added;
        return true;
    });
    work.invalidateOrder();
    r.rows = r.status ? work.physicalCount() : 0;
    return r;
}

} // namespace zelkor::measured
