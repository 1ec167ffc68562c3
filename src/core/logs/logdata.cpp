/*
 * Reads, shows, filters, searches and writes log tables while the dataset itself stays in stored
 * units. The logfld registry gives each column a unit type, logfields puts those rows in order,
 * and logunittypes turns them into a list by field index that filtering and searching take as
 * input. Display conversion happens on single values as they are read, so the stored cells are not
 * altered by it. savefilteredlog ties the parts together: it filters a copy through
 * applylogfilter, saves that copy as a new table and then registers it in logtab and logfld.
 */
#include "logs/logdata.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"

#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace zelkor::logs {

using data::Dataset;
using data::FieldType;

namespace {

constexpr double kMissing = -999.0;

QString timeText(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

// to_chars writes the shortest digits that read back as the same double, with a point as decimal
// mark whatever the locale, so 0.1 gives "0.1". That form fits well within 64 characters, which is
// why the error code is not looked at.
void appendNumber(std::string& out, double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendText(std::string& out, const QString& s) {
    // The text file is written in the single-byte code page.
    out += s.toLatin1().toStdString();
}

// The text of the last date written: a raw log has many rows a day, so a
// day's text is made once per export.
struct DateText {
    // text belongs to date; an empty text means that no date has been written yet.
    QDate date;
    std::string text;
};

// The display text of an export value.
void appendValue(std::string& out, const Dataset& ds, int phys, int field, FieldType type, int unitType,
                 DateText& last) {
    // A null cell adds nothing, but exportlog still writes the tab after it, so later columns keep
    // their place.
    if (ds.cellIsNull(phys, field))
        return;
    switch (type) {
    case FieldType::Float: {
        const double v = ds.cellFloat(phys, field);
        // -999 marks a missing value and must bypass the unit conversion, which could turn it into
        // an ordinary looking number.
        appendNumber(out, v == kMissing ? kMissing : data::shownumber(v, unitType));
        return;
    }
    case FieldType::Integer:
        appendNumber(out, ds.cellFloat(phys, field));
        return;
    case FieldType::Boolean:
        out += ds.cell(phys, field).toBool() ? "True" : "False";
        return;
    case FieldType::DateTime: {
        const QDateTime d = ds.cell(phys, field).toDateTime();
        // The test for empty text covers a first date that is invalid: it equals the default date
        // in last, so comparing dates alone would take the text as already made.
        if (d.date() != last.date || last.text.empty()) {
            last.date = d.date();
            last.text = data::formatshortdate(last.date).toStdString();
        }
        out += last.text;
        const QTime t = d.time();
        // Only an exact midnight drops the time; half a second past midnight still writes "
        // 00:00:00". The buffer holds the space, eight characters of time and the terminator, ten
        // in all.
        if (t != QTime(0, 0)) {
            char buf[10];
            std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", t.hour(), t.minute(), t.second());
            out += buf;
        }
        return;
    }
    case FieldType::Date:
        appendText(out, data::formatshortdate(ds.cell(phys, field).toDate()));
        return;
    case FieldType::Time:
        appendText(out, ds.cell(phys, field).toTime().toString(QStringLiteral("hh:mm:ss")));
        return;
    default:
        appendText(out, ds.cellString(phys, field));
        return;
    }
}

} // namespace

// The fields must be defined from the registry before the rows can be loaded into them, so a table
// without a definition stops here and its file is not read.
Status openlogtable(Dataset& ds, const QString& table) {
    if (!data::definelogtable(ds, table))
        return Status::error(data::translatetext(QStringLiteral("Log table not found: ")) + table);
    return data::loadlogtable(ds, table);
}

Dataset* newlogfield(const QString& table, const QString& field, int unittype) {
    Dataset* logfld = data::store().find(QStringLiteral("logfld"));
    if (!logfld || !logfld->active())
        return nullptr;
    double top = 0.0;
    const int cT = logfld->fieldIndex("TABLE"), cN = logfld->fieldIndex("NO");
    // The highest NO is taken over physical rows, so the current filter and order of logfld play
    // no part. Starting from 0 gives a table without fields the number 1; a highest NO of 3.5
    // gives floor(3.5) + 1 = 4.
    for (int r = 0; r < logfld->physicalCount(); ++r)
        if (logfld->cellString(r, cT).trimmed().compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            top = std::max(top, logfld->cellFloat(r, cN));
    logfld->append();
    logfld->setValue("TABLE", table);
    logfld->setValue("NO", std::floor(top) + 1);
    logfld->setValue("FIELD", field);
    logfld->setValue("TYPE", "F");
    logfld->setValue("UNITTYPE", unittype);
    return logfld;
}

std::vector<LogField> logfields(const QString& table) {
    std::vector<LogField> out;
    Dataset* logfld = data::store().find(QStringLiteral("logfld"));
    if (!logfld || !logfld->active())
        return out;
    const int cT = logfld->fieldIndex("table"), cN = logfld->fieldIndex("no"), cF = logfld->fieldIndex("field"),
              cY = logfld->fieldIndex("type"), cU = logfld->fieldIndex("unittype"), cD = logfld->fieldIndex("unitdesc");
    if (cT < 0 || cF < 0)
        return out;
    const QString want = table.trimmed().toUpper();
    std::vector<std::pair<double, LogField>> rows;
    for (int r = 0; r < logfld->physicalCount(); ++r) {
        if (logfld->cellString(r, cT).trimmed().toUpper() != want)
            continue;
        LogField f;
        f.field = logfld->cellString(r, cF).trimmed();
        f.type = cY >= 0 ? logfld->cellString(r, cY).trimmed().toUpper() : QStringLiteral("F");
        f.unittype = cU >= 0 ? int(logfld->cellFloat(r, cU)) : 0;
        f.unitdesc = cD >= 0 ? logfld->cellString(r, cD).trimmed() : QString();
        rows.emplace_back(cN >= 0 ? logfld->cellFloat(r, cN) : 0.0, f);
    }
    // The sort is stable, so rows with equal NO keep their registry order; without a NO column
    // every key is 0 and the whole list stays as stored.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& r : rows)
        out.push_back(r.second);
    return out;
}

std::vector<int> logunittypes(const Dataset& ds, const QString& table) {
    // The list has one entry per field of ds, starting at 0. Registry rows that name a field ds
    // lacks are skipped, and if a field is registered twice the row later in NO order decides.
    std::vector<int> units(size_t(ds.fieldCount()), 0);
    for (const LogField& f : logfields(table))
        if (const int i = ds.fieldIndex(f.field); i >= 0)
            units[size_t(i)] = f.unittype;
    return units;
}

QVariant logdisplayvalue(const QVariant& stored, FieldType type, int unitType) {
    if (type != FieldType::Float || stored.isNull())
        return stored;
    const double v = stored.toDouble();
    // The missing mark is compared in stored units, before conversion, so it shows as -999 under
    // any unit type.
    return v == kMissing ? kMissing : data::shownumber(v, unitType);
}

// Unlike the export, a date-time here keeps its time part at midnight, and a null of any type is
// an empty text.
QString logcelltext(const QVariant& stored, FieldType type, int unitType) {
    if (stored.isNull())
        return QString();
    switch (type) {
    case FieldType::Float:
        return data::showvalue(stored, unitType);
    case FieldType::DateTime:
        return timeText(stored.toDateTime());
    case FieldType::Date:
        return data::formatshortdate(stored.toDate());
    case FieldType::Time:
        return stored.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::Boolean:
        return stored.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return stored.toString();
    }
}

// Commas count as thousands separators and are removed before conversion: "1,234.5" is read as
// 1234.5, and "12,5" as 125, not 12.5.
double logstorednumber(const QString& text, int unitType) {
    QString t = text.trimmed();
    t.remove(u',');
    return data::storevalue(t, unitType);
}

Status applylogfilter(Dataset& ds, const std::vector<int>& unitTypes, const QString& expr) {
    if (data::isblank(QVariant(expr)))
        return Status::success();
    std::vector<FieldType> types;
    for (const auto& d : ds.fieldDefs())
        types.push_back(d.type);
    // The units and types are captured by value because ds holds on to these functions after this
    // call has returned; references to the locals would dangle. A field beyond the end of the unit
    // list counts as unit type 0.
    const auto unitOf = [units = unitTypes](int f) {
        return f >= 0 && size_t(f) < units.size() ? units[size_t(f)] : 0;
    };
    // Both functions must give the same number for the same float, or a row could pass or fail
    // depending on which one the dataset uses. They are set before the expression so that it is
    // applied to display values.
    ds.setFilterValue(
        [unitOf, types](int f, const QVariant& v) { return logdisplayvalue(v, types[size_t(f)], unitOf(f)); },
        // A column at once: the floats as logdisplayvalue shows them, the unit read once.
        [unitOf, types](int f, std::span<double> values) {
            if (types[size_t(f)] != FieldType::Float)
                return;
            const data::ShowNumbers shown(unitOf(f));
            for (double& v : values)
                v = shown(v);
        });
    // Filtering is switched on only after the expression has been accepted; a failure returns
    // before that step.
    if (Status st = ds.setFilter(expr); !st)
        return st;
    ds.setFiltered(true);
    return Status::success();
}

void cancellogfilter(Dataset& ds) {
    ds.setFiltered(false);
}

bool searchlog(Dataset& ds, const std::vector<int>& unitTypes, const QString& text) {
    const QString order = ds.indexFieldNames();
    if (order.isEmpty() || text.isEmpty() || ds.isEmpty())
        return false;
    // Only the first field of the order is searched: for "DEPTH;TIME" that is DEPTH. Every return
    // of false comes before findNearest, so a failed search leaves the current row where it was.
    const int f = ds.fieldIndex(order.split(u';').front().trimmed());
    if (f < 0)
        return false;
    QVariant key;
    const FieldType type = ds.fieldDefs()[size_t(f)].type;
    // The name is tested before the type, so an order that starts with "time", in any letter case,
    // reads the text as a time stamp whatever type the field has.
    if (order.toLower().startsWith(QLatin1String("time"))) {
        key = data::stamptodatetime(text);
    } else if (type == FieldType::Float) {
        if (!data::isnumber(text))
            return false;
        // The rows are ordered by stored values, so the typed display number is converted back to
        // stored units before the comparison.
        key = logstorednumber(text, size_t(f) < unitTypes.size() ? unitTypes[size_t(f)] : 0);
    } else if (type == FieldType::Integer) {
        if (!data::isnumber(text))
            return false;
        key = data::texttoint(text);
    } else if (type == FieldType::Date || type == FieldType::DateTime) {
        key = data::stamptodatetime(text);
        if (type == FieldType::Date)
            key = key.toDateTime().date();
    } else {
        key = text;
    }
    ds.findNearest({key});
    return true;
}

Status exportlog(const Dataset& ds, const std::vector<ExportField>& fields, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only in commit, so returning
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::error(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
    std::string out;
    out.reserve(1 << 20);
    for (const ExportField& f : fields) {
        appendText(out, data::rtrim(f.name));
        out += '\t';
    }
    out += "\r\n";
    for (const ExportField& f : fields) {
        appendText(out, f.unit);
        out += '\t';
    }
    out += "\r\n";
    // The types are looked up once per column instead of once per cell. Each ExportField must hold
    // a valid field index by now; its default of -1 would index outside the definitions.
    std::vector<FieldType> types;
    for (const ExportField& f : fields)
        types.push_back(ds.fieldDefs()[size_t(f.field)].type);
    const int rows = ds.recordCount();
    DateText lastDate;
    // Records count from 1 and follow the filter and order of ds; physicalRow turns each into the
    // stored row that the cell functions expect.
    for (int rec = 1; rec <= rows; ++rec) {
        const int phys = ds.physicalRow(rec);
        for (size_t i = 0; i < fields.size(); ++i) {
            appendValue(out, ds, phys, fields[i].field, types[i], fields[i].unittype, lastDate);
            out += '\t';
        }
        out += "\r\n";
        // The text goes out in blocks of about 1 MiB, so memory use does not grow with the number
        // of rows. The results of write need no check here, because QSaveFile remembers a write
        // error and commit then fails.
        if (out.size() > (1u << 20)) {
            file.write(out.data(), qint64(out.size()));
            out.clear();
        }
    }
    file.write(out.data(), qint64(out.size()));
    if (!file.commit())
        return Status::error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return Status::success();
}

Status savefilteredlog(const Dataset& source, const QString& table, const QString& newName, const QString& desc,
                       const QString& filter) {
    if (Status named = data::checklogname(newName); !named)
        return named;
    Dataset& logtab = data::table(QStringLiteral("logtab"));
    Dataset& logfld = data::table(QStringLiteral("logfld"));

    // The filtering and deleting below work on this copy, so source keeps its rows, filter and
    // order.
    Dataset work(QStringLiteral("filtered"));
    work.copyFrom(source);
    // The filter is negated so that the rows to discard become the visible ones, which
    // deleteVisible then removes. The parentheses make "not" cover the whole text: "A > 5 or B <
    // 2" becomes "not (A > 5 or B < 2)", where without them only the first comparison would be
    // negated.
    if (!data::isblank(QVariant(filter))) {
        // What fails the filter goes; the filter compares what the window shows.
        if (Status st = applylogfilter(work, logunittypes(work, table), QStringLiteral("not (") + filter + u')'); !st)
            return st;
        work.deleteVisible();
        work.setFiltered(false);
    }
    // The data file is written before the registry is touched, so a failure here leaves logtab and
    // logfld unchanged.
    if (Status st = data::savelogtable(work, newName); !st)
        return st;

    // The filter comes off before the lookup, so a row for newName that it was hiding is found and
    // not added a second time.
    logtab.setFiltered(false);
    if (!logtab.locate(QStringLiteral("table"), newName)) {
        logtab.append();
        logtab.setValue(QStringLiteral("table"), newName);
        logtab.setValue(QStringLiteral("desc"), desc);
        logtab.post();
    }
    // The new table's fields are those of the table, under its name.
    Dataset copy(QStringLiteral("logfld"));
    if (!data::definetable(copy, QStringLiteral("logfld")))
        return Status::error(QStringLiteral("Field definition not found for logfld"));
    const QString own = QStringLiteral("table=") + Dataset::quoted(table.toUpper());
    if (Status st = data::copysubset(logfld, copy, QStringLiteral("logfld"), own); !st)
        return st;
    logfld.setFiltered(false);
    const int cT = copy.fieldIndex(QStringLiteral("table"));
    for (int r = 0; r < copy.physicalCount(); ++r)
        copy.setCell(r, cT, newName);
    // The loop changed the table name in every row, so an order built on the old names no longer
    // holds and must be made again before the rows are used.
    copy.invalidateOrder();
    if (Status st = data::replacesubset(logfld, copy, QStringLiteral("logfld"),
                                        QStringLiteral("table=") + Dataset::quoted(newName));
        !st)
        return st;
    logfld.setFiltered(false);
    if (Status st = data::savescen(logtab, QStringLiteral("logtab")); !st)
        return st;
    return data::savescen(logfld, QStringLiteral("logfld"));
}

} // namespace zelkor::logs
