#include "data/store.h"

#include "data/datasetcolumn.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/resultmarks.h"
#include "data/sink.h"
#include "data/tablecatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zelkor::data {

namespace {

const char* const kSystem[] = {"loadbuf", "tables", "indexes", "fields"};
const char* const kLibrary[] = {"help",   "grades", "matlib",   "holecomp", "strcomp",  "strlib", "strtyp",
                                "imphdr", "impdet", "lithdr",   "litdet",   "lcthdr",   "lctstp", "wexhdr",
                                "wexdet", "cemlib", "language", "trmenu",   "trsource", "trcap",  "trtext"};
const char* const kWell[] = {"wells", "wellhdr", "scenlist"};
const char* const kInputs[] = {"scenario", "hole",    "path",     "planpath", "actpath",  "pcsect",
                               "ffprof",   "string",  "annwts",   "fillwts",  "mudprog",  "wobint",
                               "oplint",   "reamint", "rockmech", "anncirc",  "fillcirc", "ssmde",
                               "srgcol",   "swbcol",  "swbfill",  "geology",  "casing"};
const char* const kResultKinds[] = {"df", "dw", "do", "dl", "rf", "rw", "ro", "rr", "rs", "hf",
                                    "hm", "hs", "hr", "hc", "uv", "um", "uh", "wv", "wm", "wh"};
const char* const kMeasured[] = {"mdtad", "mdhyd", "mdsas"};
const char* const kPlotDefs[] = {"dplhdr", "dplgph", "dplcrv", "dpllin",      "dplpnt", "dplnot", "dplshd",
                                 "pplhdr", "pplgph", "pplcrv", "pplreserved", "cplhdr", "cplgph", "cplcrv",
                                 "cpllin", "cplnot", "lplhdr", "lplgph",      "lpltrk", "lplcrv"};
const char* const kLogRegistries[] = {"lgttab", "lgtfld", "logtab", "logfld", "calstp"};

template <size_t N> QStringList list(const char* const (&names)[N]) {
    QStringList l;
    for (const char* n : names)
        l << QString::fromLatin1(n);
    return l;
}

QStringList resultNames() {
    QStringList l;
    for (const char* k : kResultKinds) {
        l << QString::fromLatin1(k) + "surf";
        l << QString::fromLatin1(k) + "prof";
    }
    l << "dfwob"
      << "rfwob";
    return l;
}

class ControlsGuard {
public:
    explicit ControlsGuard(Dataset& ds) : ds_(ds) { ds.disableControls(); }
    ~ControlsGuard() { ds_.enableControls(); }

private:
    Dataset& ds_;
};

// Positions the definition table on the first row of a table; false when it has none.
bool findDefinition(Dataset& fields, const QString& table) {
    if (!fields.active() || !fields.findField("table"))
        return false;
    if (fields.indexFieldNames().compare(QLatin1String("table;no"), Qt::CaseInsensitive) != 0)
        fields.setIndexFieldNames(fields.findField("no") ? QStringLiteral("table;no") : QStringLiteral("table"));
    return fields.findKey({table});
}

void reportMissingDefinition(const QString& table) {
    showmessage(translatetext(QStringLiteral("Field definition not found for ")) + table);
}

} // namespace

// ---------------------------------------------------------------------------
// The catalogue

Store::Store() = default;

Store& store() {
    static Store s;
    return s;
}

void Store::add(const QString& name) {
    if (tables_.count(name))
        return;
    tables_[name] = std::make_unique<Dataset>(name);
    order_ << name;
}

Dataset& Store::operator[](const QString& name) {
    Dataset* d = find(name);
    if (!d)
        throw DatasetError(QStringLiteral("No table named %1").arg(name));
    return *d;
}

Dataset* Store::find(const QString& name) {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second.get();
}

QStringList Store::systemTables() const {
    return list(kSystem);
}
QStringList Store::libraryTables() const {
    return list(kLibrary);
}
QStringList Store::wellTables() const {
    return list(kWell);
}
QStringList Store::resultTables() const {
    return resultNames();
}
QStringList Store::scenarioTables() const {
    return list(kInputs) + resultNames() + list(kMeasured) + list(kPlotDefs) + list(kLogRegistries);
}

QString definitionname(const QString& table) {
    if (table == QLatin1String("planpath") || table == QLatin1String("actpath"))
        return QStringLiteral("path");
    if (table == QLatin1String("lgttab"))
        return QStringLiteral("logtab");
    if (table == QLatin1String("lgtfld"))
        return QStringLiteral("logfld");
    return resultdefname(table);
}

void createdatasets() {
    Store& s = store();
    splashmsg(translatetext(QStringLiteral("Creating system datasets")));
    for (const QString& n : s.systemTables())
        s.add(n);
    splashmsg(translatetext(QStringLiteral("Creating library datasets")));
    for (const QString& n : s.libraryTables())
        s.add(n);
    splashmsg(translatetext(QStringLiteral("Creating well datasets")));
    for (const QString& n : s.wellTables())
        s.add(n);
    splashmsg(translatetext(QStringLiteral("Creating scenario datasets")));
    for (const QString& n : s.scenarioTables())
        s.add(n);
    initlogpool(10);
    s.created = true;
}

namespace {

void initDefinitionTable(const QString& name, const std::vector<FieldDef>& columns, const QString& index) {
    Dataset& ds = table(name);
    ds.clearFields();
    for (const FieldDef& f : columns)
        ds.addField(f);
    ds.createDataSet();
    const QString path = tablefile(store().dirs.sys, name);
    Status st = ds.loadFromFile(path);
    if (!st) {
        showmessage(st.message());
        ds.clearFields();
        for (const FieldDef& f : columns)
            ds.addField(f);
        ds.createDataSet();
    }
    try {
        ds.setIndexFieldNames(index);
    } catch (const DatasetError& e) {
        showmessage(QStringLiteral("%1: %2").arg(path, e.message()));
    }
}

FieldDef col(const char* name, FieldType t, int size = 0) {
    return FieldDef{QString::fromLatin1(name), t, size, {}};
}

} // namespace

void initfields() {
    initDefinitionTable(
        "fields",
        {col("table", FieldType::String, 8), col("no", FieldType::Float), col("field", FieldType::String, 10),
         col("type", FieldType::String, 1), col("size", FieldType::Integer), col("default", FieldType::String, 50),
         col("match", FieldType::Boolean), col("unittype", FieldType::Integer), col("null", FieldType::Float),
         col("version", FieldType::Float), col("desc", FieldType::String, 30)},
        "table;no");
}

void initindexes() {
    initDefinitionTable("indexes",
                        {col("table", FieldType::String, 8), col("no", FieldType::Float),
                         col("tag", FieldType::Integer), col("index", FieldType::String, 8),
                         col("fieldnames", FieldType::String, 100), col("expression", FieldType::String, 60)},
                        "table;no");
}

void inittables() {
    initDefinitionTable("tables",
                        {col("table", FieldType::String, 8), col("desc", FieldType::String, 30),
                         col("alias", FieldType::String, 8), col("level", FieldType::Integer),
                         col("tag", FieldType::Boolean), col("type", FieldType::String, 1),
                         col("version", FieldType::Float)},
                        "table");
}

void initdatasets() {
    if (!store().created)
        createdatasets();
    Store& s = store();
    splashmsg(translatetext(QStringLiteral("Initialising System Datasets")));
    initfields();
    initindexes();
    inittables();
    splashmsg(translatetext(QStringLiteral("Initialising Library Datasets")));
    for (const QString& n : s.libraryTables())
        definetable(s[n], n);
    splashmsg(translatetext(QStringLiteral("Initialising Well Datasets")));
    for (const QString& n : s.wellTables())
        definetable(s[n], n);
    splashmsg(translatetext(QStringLiteral("Initialising Scenario Datasets")));
    for (const QString& n : s.scenarioTables())
        if (n != QLatin1String("pplreserved"))
            definetable(s[n], definitionname(n));
}

namespace {

// The fields of the definition def, in its order; false when it has none.
bool fieldsOf(const QString& def, bool wideStrings, std::vector<FieldDef>& out) {
    out.clear();
    Dataset& fields = table("fields");
    if (!findDefinition(fields, def))
        return false;
    const int fTable = fields.fieldIndex("table"), fField = fields.fieldIndex("field"),
              fType = fields.fieldIndex("type"), fSize = fields.fieldIndex("size");
    if (fField < 0 || fType < 0)
        return false;
    QSet<QString> seen;
    for (int r = fields.recNo(); r <= fields.recordCount(); ++r) {
        if (fields.valueAt(r, fTable).toString() != def)
            break;
        const QString name = fields.valueAt(r, fField).toString();
        if (seen.contains(name.toLower()))
            continue; // a repeated definition row adds nothing
        seen.insert(name.toLower());
        const FieldType type = fieldTypeFromLetter(fields.valueAt(r, fType).toString(), wideStrings);
        const int size = fSize >= 0 ? fields.valueAt(r, fSize).toInt() : 0;
        out.push_back({name, type, (type == FieldType::String || type == FieldType::WideString) ? size : 0, {}});
    }
    return true;
}

} // namespace

bool definitionfields(const QString& tableName, std::vector<FieldDef>& out) {
    return fieldsOf(definitionname(tableName), false, out) || fieldsOf(deftablename(tableName), false, out);
}

bool definetable(Dataset& ds, const QString& tableName, bool wideStrings) {
    const QString def = resultdefname(tableName);
    ds.clearFields();
    std::vector<FieldDef> defs;
    if (!fieldsOf(def, wideStrings, defs)) {
        reportMissingDefinition(def);
        return false;
    }
    for (const FieldDef& d : defs)
        ds.addField(d);
    ds.createDataSet();
    Dataset& indexes = table("indexes");
    if (indexes.active() && indexes.findField("fieldnames") && findDefinition(indexes, def)) {
        QString names = indexes.asString("fieldnames");
        try {
            ds.setIndexFieldNames(names);
        } catch (const DatasetError& e) {
            showmessage(e.message());
            ds.setIndexFieldNames(QString());
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Directories and file names

QString withSlash(const QString& dir) {
    if (dir.isEmpty() || dir.endsWith('/'))
        return dir;
    return dir + '/';
}

void getdirectories(const Directories& d) {
    Directories& s = store().dirs;
    s.sys = withSlash(d.sys);
    s.well = withSlash(d.well);
    s.scen = withSlash(d.scen);
    s.bak = withSlash(d.bak);
    s.scentype = d.scentype;
}

void setdatadir(const QString& dir) {
    store().dirs.scen = withSlash(dir);
}

QString tablefile(const QString& dir, const QString& name, const QString& ext) {
    const QString exact = withSlash(dir) + name + ext;
    if (QFileInfo::exists(exact))
        return exact;
    // Files written elsewhere may differ in case only.
    QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QString want = (name + ext).toLower();
    for (const QString& f : d.entryList(QDir::Files))
        if (f.toLower() == want)
            return withSlash(dir) + f;
    return exact;
}

// ---------------------------------------------------------------------------
// Copying rows by a definition

namespace {

enum class CopyResult { Same, Changed, NoDefinition };

CopyResult copyRecords(Dataset& buffer, Dataset& ds, const QString& tableName) {
    Dataset& fields = table("fields");
    QString def = resultdefname(tableName);
    if (!findDefinition(fields, def)) {
        def = deftablename(tableName);
        if (!findDefinition(fields, def)) {
            reportMissingDefinition(tableName);
            return CopyResult::NoDefinition;
        }
    }
    if (!ds.active())
        return CopyResult::NoDefinition;
    const int fTable = fields.fieldIndex("table"), fField = fields.fieldIndex("field"),
              fType = fields.fieldIndex("type"), fDefault = fields.fieldIndex("default");
    bool changed = false;
    std::vector<CopyPlanField> plan;
    for (int r = fields.recNo(); r <= fields.recordCount(); ++r) {
        if (fields.valueAt(r, fTable).toString() != def)
            break;
        const QString name = fields.valueAt(r, fField).toString();
        CopyPlanField p{ds.fieldIndex(name), buffer.active() ? buffer.fieldIndex(name) : -1, {}};
        if (p.dst < 0) {
            changed = true;
            continue;
        }
        if (p.src < 0) {
            changed = true;
            const QString letter = fType >= 0 ? fields.valueAt(r, fType).toString() : QStringLiteral("F");
            // Read as the field's type by copyplanned.
            p.defaultValue =
                definitiondefault(letter, fDefault >= 0 ? fields.valueAt(r, fDefault).toString() : QString());
        }
        plan.push_back(p);
    }

    if (copyplanned(buffer, ds, plan))
        changed = true;
    return changed ? CopyResult::Changed : CopyResult::Same;
}

// Copies a file that cannot be read to "<file>.damaged" before anything may
// overwrite it; the failure names the copy.
Status keepDamagedCopy(const QString& path, const Status& st) {
    const QString copy = path + QStringLiteral(".damaged");
    QFile::remove(copy);
    // Only a regular file is copied: a FIFO or a device would never end.
    bool kept = QFileInfo(path).isFile() && QFile::copy(path, copy);
    return Status::error(st.message() +
                         (kept ? QStringLiteral("\nA copy of the file was kept as %1").arg(copy) : QString()));
}

Status saveIn(Dataset& ds, const QString& dir, const QString& name) {
    if (!ds.active())
        return Status::error(
            data::translatetext(QStringLiteral("Cannot save %1: the table has no definition")).arg(name));
    if (Status st = checkresultvalues(ds, name); !st)
        return st;
    const QString path = withSlash(dir) + name + QStringLiteral(".zkv");
    return ds.saveToFile(path);
}

// Loads name from dir into ds; writeBack decides whether a converted, legacy
// or missing file is written (home directories) or not (another scenario's).
Status loadIn(Dataset& ds, const QString& dir, const QString& name, bool home) {
    if (!ds.active() && ds.fieldCount() > 0)
        ds.open();
    if (ds.active())
        ds.emptyDataSet();
    Dataset& buf = table("loadbuf");
    const QString zkv = tablefile(dir, name, QStringLiteral(".zkv"));
    const QString xml = tablefile(dir, name, QStringLiteral(".xml"));
    Status result;
    if (QFileInfo::exists(zkv)) {
        Status st = buf.loadFromFile(zkv);
        if (!st)
            return keepDamagedCopy(zkv, st);
        if (copyRecords(buf, ds, name) == CopyResult::Changed)
            result = saveIn(ds, dir, name);
    } else if (QFileInfo::exists(xml)) {
        Status st = buf.loadFromFile(xml);
        if (!st)
            return keepDamagedCopy(xml, st);
        // A legacy table whose definition is missing is not shadowed by an empty file.
        if (copyRecords(buf, ds, name) != CopyResult::NoDefinition)
            result = saveIn(ds, dir, name);
    } else if (home && ds.active()) {
        result = saveIn(ds, dir, name);
    } else if (!ds.active() && home) {
        reportMissingDefinition(name);
    }
    buf.close();
    return result;
}

} // namespace

QString definitiondefault(const QString& typeLetter, const QString& defaultText) {
    const QString letter = typeLetter.trimmed().toUpper();
    if (letter == QLatin1String("B"))
        return defaultText.trimmed().startsWith(u'T', Qt::CaseInsensitive) ? QStringLiteral("true")
                                                                           : QStringLiteral("false");
    if ((letter == QLatin1String("F") || letter == QLatin1String("I")) && isblank(defaultText))
        return QStringLiteral("0");
    return defaultText;
}

bool copyplanned(Dataset& buffer, Dataset& ds, const std::vector<CopyPlanField>& plan, bool take) {
    bool changed = false;
    ds.emptyDataSet();
    const int rows = buffer.active() ? buffer.recordCount() : 0;
    std::vector<int> src(static_cast<size_t>(rows));
    bool identity = rows == (buffer.active() ? buffer.physicalCount() : 0);
    for (int i = 0; i < rows; ++i) {
        src[size_t(i)] = buffer.physicalRow(i + 1);
        identity = identity && src[size_t(i)] == i;
    }
    const auto sameKind = [&](const CopyPlanField& p) {
        if (p.src < 0)
            return false;
        const Dataset::Column &to = ds.column(p.dst), &from = buffer.column(p.src);
        const bool sized = to.type == FieldType::String || to.type == FieldType::WideString;
        return from.type == to.type && (!sized || from.size == to.size);
    };
    // Whole columns the buffer gives up: moved in before the others are sized,
    // so a table of a million rows is neither copied nor filled twice.
    std::vector<bool> moved(plan.size(), false);
    if (take && identity) {
        std::vector<int> uses(size_t(buffer.fieldCount()), 0);
        for (const CopyPlanField& p : plan)
            if (p.src >= 0)
                ++uses[size_t(p.src)];
        for (size_t i = 0; i < plan.size(); ++i) {
            const CopyPlanField& p = plan[i];
            if (!sameKind(p) || uses[size_t(p.src)] != 1)
                continue;
            Dataset::Column& to = ds.column(p.dst);
            Dataset::Column& from = buffer.column(p.src);
            const FieldType t = to.type;
            const int sz = to.size;
            to = std::move(from);
            to.type = t;
            to.size = sz;
            moved[i] = true;
        }
    }
    ds.setPhysicalCount(rows);

    for (size_t i = 0; i < plan.size(); ++i) {
        const CopyPlanField& p = plan[i];
        if (moved[i])
            continue;
        Dataset::Column& to = ds.column(p.dst);
        if (p.src < 0) {
            Dataset::Column one;
            one.type = to.type;
            one.size = to.size;
            one.resize(1);
            one.setOrNull(0, p.defaultValue);
            const QVariant v = one.get(0);
            for (int r = 0; r < rows; ++r)
                to.set(size_t(r), v);
            continue;
        }
        const Dataset::Column& from = buffer.column(p.src);
        if (sameKind(p)) {
            if (identity) {
                // A table of a million rows copies as whole columns.
                const FieldType t = to.type;
                const int sz = to.size;
                to = from;
                to.type = t;
                to.size = sz;
            } else {
                for (int r = 0; r < rows; ++r)
                    to.set(size_t(r), from.get(size_t(src[size_t(r)])));
            }
            continue;
        }
        // A changed length or type: the values are carried over as text where
        // they read as the new type (a longer text is cut), and the file is rewritten.
        if (rows > 0)
            changed = true;
        for (int r = 0; r < rows; ++r) {
            QVariant v = from.get(size_t(src[size_t(r)]));
            if (!v.isNull() && !isTextType(from.type) && isTextType(to.type)) {
                if (from.type == FieldType::Float)
                    v = formatFloat(v.toDouble());
                else if (from.type == FieldType::Date)
                    v = v.toDate().toString(Qt::ISODate);
            }
            to.setOrNull(size_t(r), v);
        }
    }
    if (std::find(moved.begin(), moved.end(), true) != moved.end())
        buffer.setPhysicalCount(0); // its columns are gone: no rows left to read
    ds.invalidateOrder();
    ds.first();
    return changed;
}

bool loadrecords(Dataset& buffer, Dataset& ds, const QString& tableName) {
    return copyRecords(buffer, ds, tableName) == CopyResult::Changed;
}

Status checkstructure(const std::vector<FieldDef>& held, const std::vector<FieldDef>& expected,
                      const QString& tableName, const QString& file) {
    const auto kind = [](const FieldDef& d) {
        const bool sized = d.type == FieldType::String || d.type == FieldType::WideString;
        return QString(letterFromFieldType(d.type)) + (sized ? QStringLiteral(" %1").arg(d.size) : QString());
    };
    std::map<QString, const FieldDef*> wanted;
    for (const FieldDef& d : expected)
        wanted.emplace(d.name.toLower(), &d);
    QStringList unknown, lacking, differing;
    QSet<QString> seen;
    for (const FieldDef& d : held) {
        const auto it = wanted.find(d.name.toLower());
        if (it == wanted.end()) {
            unknown << d.name;
            continue;
        }
        seen.insert(it->first);
        const FieldDef& w = *it->second;
        if (kind(d) != kind(w))
            differing << translatetext(QStringLiteral("%1 (%2 here, %3 in the table)")).arg(w.name, kind(d), kind(w));
    }
    for (const FieldDef& d : expected)
        if (!seen.contains(d.name.toLower()))
            lacking << d.name;
    QStringList why;
    if (!unknown.isEmpty())
        why << translatetext(QStringLiteral("it has fields that %1 does not have:")).arg(tableName) + u' ' +
                   unknown.join(QStringLiteral(", "));
    if (!lacking.isEmpty())
        why << translatetext(QStringLiteral("it lacks the fields of %1:")).arg(tableName) + u' ' +
                   lacking.join(QStringLiteral(", "));
    if (!differing.isEmpty())
        why << translatetext(QStringLiteral("its fields differ in kind or size:")) + u' ' +
                   differing.join(QStringLiteral(", "));
    if (why.isEmpty())
        return Status::success();
    return Status::error(translatetext(QStringLiteral("%1 is not a copy of the table %2: %3"))
                             .arg(file, tableName, why.join(QStringLiteral("; "))));
}

Status loadsys(Dataset& ds, const QString& name) {
    return loadIn(ds, store().dirs.sys, name, true);
}
Status loadwell(Dataset& ds, const QString& name) {
    return loadIn(ds, store().dirs.well, name, true);
}
Status loadscen(Dataset& ds, const QString& name) {
    return loadIn(ds, store().dirs.scen, name, true);
}
Status loadfrom(Dataset& ds, const QString& name, const QString& dir) {
    // A converted or legacy table is written back into that directory; a missing one is not created.
    if (!ds.active() && ds.fieldCount() > 0)
        ds.open();
    if (ds.active())
        ds.emptyDataSet();
    const QString d = withSlash(dir);
    if (!QFileInfo::exists(tablefile(d, name)) && !QFileInfo::exists(tablefile(d, name, QStringLiteral(".xml"))))
        return Status::success();
    return loadIn(ds, d, name, false);
}

Status savesys(Dataset& ds, const QString& name) {
    return saveIn(ds, store().dirs.sys, name);
}
Status savewell(Dataset& ds, const QString& name) {
    return saveIn(ds, store().dirs.well, name);
}
Status savescen(Dataset& ds, const QString& name) {
    return saveIn(ds, store().dirs.scen, name);
}
Status saveto(Dataset& ds, const QString& name, const QString& dir) {
    return saveIn(ds, dir, name);
}

Status checkresultvalues(const Dataset& ds, const QString& name) {
    if (!isresulttable(name) || !ds.active())
        return Status::success();
    const std::vector<FieldDef>& defs = ds.fieldDefs();
    for (int f = 0; f < int(defs.size()); ++f) {
        if (defs[size_t(f)].type != FieldType::Float)
            continue;
        for (int row = 0, n = ds.physicalCount(); row < n; ++row) {
            if (!ds.cellIsNull(row, f) && !std::isfinite(ds.cellFloat(row, f)))
                return Status::error(
                    data::translatetext(QStringLiteral("The calculation gave a value that is not a number: table %1, "
                                                       "row %2, field %3"))
                        .arg(name)
                        .arg(row + 1)
                        .arg(defs[size_t(f)].name.toUpper()));
        }
    }
    return Status::success();
}

// ---------------------------------------------------------------------------
// Dataset helpers

bool isediting(const Dataset& ds) {
    return ds.editing();
}
void editrecord(Dataset& ds) {
    if (!ds.editing())
        ds.edit();
}
void postrecord(Dataset& ds) {
    if (ds.editing())
        ds.post();
}

namespace {

// Writes 1..n into field in the order of field, ties in their present order.
void numberInOrder(Dataset& ds, const QString& field) {
    ds.fieldByName(field); // an unknown field stops here, before anything changes
    postrecord(ds);
    IndexGuard idx(ds, field);
    std::vector<Dataset::Bookmark> rows;
    for (ds.first(); !ds.eof(); ds.next())
        rows.push_back(ds.bookmark());
    int k = 0;
    for (Dataset::Bookmark b : rows) {
        if (!ds.gotoBookmark(b))
            continue;
        ds.edit();
        ds.setValue(field, ++k);
        ds.post();
    }
}

} // namespace

void resequence(Dataset& ds, const QString& field) {
    numberInOrder(ds, field);
}

void renumberfield(Dataset& ds, const QString& field) {
    ds.fieldByName(field);
    ControlsGuard controls(ds);
    numberInOrder(ds, field);
}

void deletematching(const QVariant& key, Dataset& ds) {
    deletematchingkeys({key}, ds);
}

void deletematchingkeys(const QVariantList& keys, Dataset& ds) {
    if (!ds.active() || ds.indexFieldNames().isEmpty())
        return;
    int guard = ds.recordCount() + 1;
    while (guard-- > 0 && ds.findKey(keys))
        ds.deleteRecord();
}

} // namespace zelkor::data
