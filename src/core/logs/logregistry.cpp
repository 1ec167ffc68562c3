/*
 * Maintains the register of log tables: it checks a new table's name and description, finds table
 * files that could still be registered, turns a file's columns into field rows, copies field rows
 * between tables, and derives descriptions and new names from the letters in a log name. The
 * routines hold no state of their own and work on the datasets passed in. Table names are matched
 * trimmed and in upper case, both when looking for a registered name and when collecting a table's
 * field rows. Registering a file loads it first, so the two registry datasets are touched only
 * once its columns are known.
 */
#include "logs/logregistry.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace zelkor::logs {

using data::Dataset;
using data::FieldType;

namespace {

// Marks a noise limit or change value that is not set. The sampling in logsample.cpp reads a limit
// of -999 as open, so the two constants have to stay equal.
constexpr double kNone = -999.0;

// Scans by physical row through a const dataset, so the caller's current record does not move. An
// inactive registry, or one without a TABLE column, counts as not holding the name.
bool hasName(const Dataset& registry, const QString& name) {
    const int c = registry.fieldIndex(QStringLiteral("table"));
    if (c < 0 || !registry.active())
        return false;
    const QString want = name.trimmed().toUpper();
    for (int r = 0; r < registry.physicalCount(); ++r)
        if (registry.cellString(r, c).trimmed().toUpper() == want)
            return true;
    return false;
}

// The physical rows of fields whose TABLE is table, in NO order.
std::vector<int> fieldRows(const Dataset& fields, const QString& table) {
    std::vector<int> rows;
    const int cT = fields.fieldIndex(QStringLiteral("table")), cN = fields.fieldIndex(QStringLiteral("no"));
    if (cT < 0 || !fields.active())
        return rows;
    const QString want = table.trimmed().toUpper();
    for (int r = 0; r < fields.physicalCount(); ++r)
        if (fields.cellString(r, cT).trimmed().toUpper() == want)
            rows.push_back(r);
    // The sort is stable, so rows with the same NO stay in physical order; without a NO column the
    // physical order is the result.
    if (cN >= 0)
        std::stable_sort(rows.begin(), rows.end(),
                         [&](int a, int b) { return fields.cellFloat(a, cN) < fields.cellFloat(b, cN); });
    return rows;
}

} // namespace

// Collects the problems instead of stopping at the first; an empty list means none was found. The
// name clashes are tested only when inserting, because an existing record would otherwise find
// itself in the registry. A blank name skips those tests and gives just the "not entered" text for
// the name.
QStringList logtableproblems(const Dataset& registry, const QString& name, const QString& desc, bool inserting,
                             bool isTemplate) {
    QStringList problems;
    const bool blankName = data::novalue(QVariant(name));
    if (!isTemplate && inserting && !blankName && data::standardtablename(name))
        problems << QStringLiteral("Standard table with same name already exists");
    if (inserting && !blankName && hasName(registry, name))
        problems << (isTemplate ? QStringLiteral("lgt table with same name already exists")
                                : QStringLiteral("Log table with same name already exists"));
    if (blankName)
        problems << (isTemplate ? QStringLiteral("lgt table name not entered")
                                : QStringLiteral("Log table name not entered"));
    if (data::novalue(QVariant(desc)))
        problems << (isTemplate ? QStringLiteral("lgt description not entered")
                                : QStringLiteral("Log description not entered"));
    // The name becomes a file name: one that cannot is refused before anything is written.
    if (!isTemplate && inserting && !blankName && problems.isEmpty())
        if (Status st = data::checklogname(name.trimmed()); !st)
            problems << st.message();
    return problems;
}

double newfieldno(double remembered, bool atEnd) {
    if (atEnd)
        return remembered + 1;
    // Rounding to one decimal keeps repeated steps of 0.1 from gathering binary error: 3 gives
    // 3.1, and 2.9 gives 3. A number between two whole ones lets a field be placed between
    // existing rows without renumbering them.
    if (remembered > 0)
        return std::round((remembered + 0.1) * 10.0) / 10.0;
    return 1;
}

// Reads the characters after the first blank by position: order, kind, then run. In "GR TR02" the
// blank is at 2, so T gives Time, R gives Raw and the two characters from 5 on give "Run 02". A
// name without a blank is returned unchanged.
QString logdescription(const QString& name) {
    const qsizetype blank = name.indexOf(u' ');
    if (blank < 0)
        return name;
    QString d = name.left(blank + 1);
    // Gives a null character past the end, so a short name such as "GR T" matches none of the
    // later letters instead of reading out of range.
    const auto at = [&](qsizetype i) { return i < name.size() ? name[i].toUpper() : QChar(); };
    const QChar order = at(blank + 1), kind = at(blank + 2), run = at(blank + 3);
    if (order == u'T')
        d += QStringLiteral("Time ");
    else if (order == u'D')
        d += QStringLiteral("Depth ");
    if (kind == u'R')
        d += QStringLiteral("Raw ");
    else if (kind == u'F')
        d += QStringLiteral("Filtered ");
    else if (kind == u'S')
        d += QStringLiteral("Sampled ");
    if (run == u'C')
        d += QStringLiteral("Composite");
    const QString digits = name.mid(blank + 3, 2);
    if (data::isnumber(digits))
        d += QStringLiteral("Run ") + digits;
    return d.trimmed();
}

QStringList logfilecandidates(const QString& scendir, const Dataset& logtab) {
    QStringList out;
    if (scendir.isEmpty())
        return out;
    const QDir dir(scendir);
    const QStringList files = dir.entryList({QStringLiteral("*.zkv")}, QDir::Files, QDir::Unsorted);
    static const QString kExcluded = QStringLiteral("interp,trans,witscrv,witshdr,sect1");
    for (const QString& file : files) {
        // Lower case comes before the suffix is cut, so a file ending in ".ZKV" is cut as well.
        QString name = file.toLower();
        name = name.left(name.indexOf(QLatin1String(".zkv")));
        if (data::novalue(QVariant(name)) || data::standardtablename(name) || kExcluded.contains(name))
            continue;
        const QString upper = name.toUpper();
        // The second test matters where file names are case sensitive: two files that differ only
        // in case would otherwise give the same upper-case entry twice.
        if (hasName(logtab, upper) || out.contains(upper))
            continue;
        out << upper;
    }
    return out;
}

QString logtypeletter(FieldType type) {
    switch (type) {
    case FieldType::String:
        return QStringLiteral("S");
    case FieldType::WideString:
        return QStringLiteral("W");
    case FieldType::Integer:
        return QStringLiteral("I");
    case FieldType::Boolean:
        return QStringLiteral("B");
    case FieldType::Date:
        return QStringLiteral("D");
    case FieldType::DateTime:
        return QStringLiteral("T");
    case FieldType::Time:
        return QStringLiteral("H");
    // Our one memo kind is the wide memo a log table's "M" field is written
    // as: it registers as "M", so its text survives the next opening.
    case FieldType::Memo:
        return QStringLiteral("M");
    case FieldType::Float:
        return QStringLiteral("F");
    // A kind without a letter gets "?", so one such column does not stop the registration of the
    // whole file.
    default:
        return QStringLiteral("?");
    }
}

// Works in a fixed order: check the name, load the file, add the logtab row if missing, drop the
// old logfld rows, then write one row per column. A table already in logtab keeps its row and
// description, while its field rows are rebuilt.
Status registerlogfile(const QString& scendir, const QString& name, Dataset& logtab, Dataset& logfld) {
    if (Status named = data::checklogname(name); !named)
        return named;
    const QString path = data::tablefile(scendir, name.toLower());
    Dataset file(QStringLiteral("logfile"));
    if (Status st = file.loadFromFile(path); !st) {
        // Kept aside before anything may write over it.
        const QString copy = path + QStringLiteral(".damaged");
        // QFile::copy does not overwrite, so an earlier copy has to go first or the new one would
        // fail.
        QFile::remove(copy);
        const bool kept = QFileInfo(path).isFile() && QFile::copy(path, copy);
        return Status::error(st.message() +
                             (kept ? QStringLiteral("\nA copy of the file was kept as %1").arg(copy) : QString()));
    }
    if (!hasName(logtab, name)) {
        logtab.append();
        logtab.setValue(QStringLiteral("table"), name);
        logtab.setValue(QStringLiteral("desc"), logdescription(name));
        logtab.post();
    }
    // The rows the name had go first: the file's columns are the fields now.
    if (Status st = data::deletefiltered(logfld, QStringLiteral("table=") + Dataset::quoted(name)); !st)
        return st;
    const auto& defs = file.fieldDefs();
    for (size_t i = 0; i < defs.size(); ++i) {
        const QString field = defs[i].name.toUpper();
        // The key columns get no sampling function, since they position the records and are not
        // averaged; other columns start with AVG.
        const bool key = field == QLatin1String("TIME") || field == QLatin1String("DEPTH");
        logfld.append();
        logfld.setValue(QStringLiteral("table"), name);
        // Numbers start at 1 and follow the column order, so the third column gets 3.
        logfld.setValue(QStringLiteral("no"), double(i + 1));
        logfld.setValue(QStringLiteral("field"), field);
        logfld.setValue(QStringLiteral("type"), logtypeletter(defs[i].type));
        logfld.setValue(QStringLiteral("size"), defs[i].size);
        logfld.setValue(QStringLiteral("desc"), data::propername(defs[i].name));
        logfld.setValue(QStringLiteral("unittype"), 0);
        logfld.setValue(QStringLiteral("unitdesc"), QString());
        logfld.setValue(QStringLiteral("function"), key ? QString() : QStringLiteral("AVG"));
        logfld.setValue(QStringLiteral("lonoise"), kNone);
        logfld.setValue(QStringLiteral("hinoise"), kNone);
        logfld.setValue(QStringLiteral("change"), kNone);
        logfld.post();
    }
    return Status::success();
}

int copylogfields(const Dataset& sourceFields, const QString& source, Dataset& fields, const QString& target,
                  double start) {
    // TABLE and NO are left out because each copied row gets the target name and a new number.
    static const char* const kCopied[] = {"field",    "type",     "size",   "desc",    "unittype",
                                          "unitdesc", "function", "change", "lonoise", "hinoise"};
    // The fraction is dropped and the number raised before use: a start of 4.7 gives 5, 6, 7 to
    // the copied rows. Rows with a blank FIELD are skipped before the increment, so they leave no
    // gap.
    double no = std::trunc(start);
    int copied = 0;
    const int cField = sourceFields.fieldIndex(QStringLiteral("field"));
    for (int r : fieldRows(sourceFields, source)) {
        if (cField < 0 || data::novalue(sourceFields.cell(r, cField)))
            continue;
        fields.append();
        fields.setValue(QStringLiteral("table"), target);
        fields.setValue(QStringLiteral("no"), ++no);
        for (const char* name : kCopied) {
            const int s = sourceFields.fieldIndex(QString::fromLatin1(name));
            // A column that either dataset lacks is passed over, so the two need not have
            // identical structures.
            if (s >= 0 && fields.findField(QString::fromLatin1(name)))
                fields.setValue(QString::fromLatin1(name), sourceFields.cell(r, s));
        }
        fields.post();
        ++copied;
    }
    return copied;
}

QString filteredlogname(const QString& name) {
    // Walks back over the trailing number characters; in "GR TR02" it stops at 5, and the R at 4
    // becomes F. A name with no R directly before them, such as "GR TRC", comes back unchanged.
    qsizetype start = name.size();
    while (start > 0 && data::isnumber(name.mid(start - 1, 1)))
        --start;
    if (start > 0 && name[start - 1].toUpper() == u'R')
        return name.left(start - 1) + u'F' + name.mid(start);
    return name;
}

QString plotfilteredlogname(const QString& name) {
    QString out = name;
    // The lower bound is held at 0 for names shorter than four characters. In "GR TRC" the loop
    // covers positions 2 to 5, so the R at 4 changes and the one at 1 stays.
    for (qsizetype i = std::max<qsizetype>(0, out.size() - 4); i < out.size(); ++i)
        if (out[i] == u'R')
            out[i] = u'F';
    return out;
}

} // namespace zelkor::logs
