/*
 * Keeps user-defined log tables in step between their logfld field rows, their files in the
 * scenario directory and a pool of open datasets. A dataset is first given its fields, then filled
 * from its file through a load buffer, copied to a display set, stored back and finally saved. The
 * pooled calls do the same by handle: a user opens an entry, works through it and releases it once
 * for each open. The calls that touch a file check the table name first.
 */
#include "data/logpool.h"

#include "data/datasetcolumn.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace zelkor::data {

namespace {

constexpr int kPoolGrowth = 10;
constexpr int kDefaultNameLength = 12;

Status fail(const QString& text) {
    showmessage(text);
    return Status::error(text);
}

Status missingLogDefinition(const QString& table) {
    return fail(translatetext(QStringLiteral("Log Field definition not found for ")) + table);
}

// The longest name the registry holds (its TABLE field).
int maxNameLength() {
    if (Dataset* reg = store().find(QStringLiteral("logtab")))
        if (const Field* f = reg->findField(QStringLiteral("table")); f && f->size() > 0)
            return f->size();
    return kDefaultNameLength;
}

Status checkName(const QString& table) {
    Status st = checklogname(table);
    if (!st)
        showmessage(st.message());
    return st;
}

bool logRows(const QString& upper, std::vector<FieldRow>& rows) {
    Dataset* logfld = store().find(QStringLiteral("logfld"));
    return logfld && definitionrows(*logfld, upper, rows);
}

bool blankName(const QString& name) {
    return data::isblank(QVariant(name));
}

bool validHandle(int handle) {
    return handle >= 1 && handle <= logpool().logpoolsize;
}

// The range test must come first: the name lookup would index outside the list for a handle such
// as 0.
bool taken(int handle) {
    return validHandle(handle) && !blankName(logpool().logpoolnames[handle - 1]);
}

// Resets the entry but keeps its Dataset object, so a pointer from logpoolset still points at a
// live dataset. The cleared name is what marks the entry free. Nothing is saved here: changed rows
// must go to the file beforehand.
void freeEntry(int handle) {
    LogPool& p = logpool();
    Dataset& ds = *p.logpoolsets[size_t(handle - 1)];
    ds.close();
    ds.clearFields();
    ds.setIndexFieldNames(QString());
    p.logpoolnames[handle - 1].clear();
    p.logpoolcounts[size_t(handle - 1)] = 0;
}

// The three lists and logpoolsize grow in step, one index per entry. Datasets are held by pointer,
// so they stay where they are when the vector reallocates. An n at or below the present size adds
// nothing.
void addEntries(int n) {
    LogPool& p = logpool();
    while (p.logpoolsize < n) {
        p.logpoolsets.push_back(std::make_unique<Dataset>());
        p.logpoolnames << QString();
        p.logpoolcounts.push_back(0);
        ++p.logpoolsize;
    }
}

} // namespace

bool standardtablename(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n.isEmpty())
        return false;
    // Files of the scenario directory that are no table of the definitions.
    static const QStringList kScenarioFiles{"interp", "trans", "witscrv", "witshdr", "sect1"};
    // These names count as standard even when the tables catalogue is not open.
    if (kScenarioFiles.contains(n) || isresulttable(n))
        return true;
    Dataset* tables = store().find(QStringLiteral("tables"));
    if (!tables || !tables->active())
        return false;
    const int c = tables->fieldIndex(QStringLiteral("table"));
    if (c < 0)
        return false;
    const QString def = deftablename(n);
    for (int r = 1; r <= tables->recordCount(); ++r) {
        const QString t = tables->valueAt(r, c).toString().trimmed().toLower();
        if (t == n || t == def)
            return true;
    }
    return false;
}

Status checklogname(const QString& table) {
    const auto bad = [&](const char* why) {
        return Status::error(translatetext(QStringLiteral("Not a valid log table name: ")) + table + u'\n' +
                             translatetext(QString::fromLatin1(why)));
    };
    if (table.trimmed().isEmpty())
        return Status::error(translatetext(QStringLiteral("Log table name not entered")));
    if (table.size() > maxNameLength())
        return bad("A log table name has at most 12 characters");
    // Letters, digits, blanks and a few marks: nothing that could reach
    // outside the scenario directory or make a name another system cannot read.
    static const QString kMarks = QStringLiteral(" _-.+#()");
    // isLetterOrNumber also accepts accented letters, so the code limit of 128 is tested with it.
    for (QChar c : table)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || kMarks.contains(c))))
            return bad("Use letters, digits, blanks and _ - . + # ( ) only");
    if (table.startsWith(u'.') || table.contains(QLatin1String("..")))
        return bad("A log table name must not start with a dot or hold two dots");
    if (standardtablename(table))
        return bad("Standard table with same name already exists");
    return Status::success();
}

QString logtablefilename(const QString& table) {
    return table.toLower() + QStringLiteral(".zkv");
}

bool logtablefields(const QString& table, std::vector<FieldDef>& out) {
    out.clear();
    std::vector<FieldRow> rows;
    if (!logRows(table.toUpper(), rows))
        return false;
    QSet<QString> seen;
    for (const FieldRow& r : rows) {
        // Names that differ only in case count as one field; the first row wins.
        if (r.field.isEmpty() || seen.contains(r.field.toLower()))
            continue;
        seen.insert(r.field.toLower());
        const FieldType type = fieldTypeFromLetter(r.type, true);
        out.push_back({r.field, type, type == FieldType::WideString || type == FieldType::String ? r.size : 0, {}});
    }
    return true;
}

bool definelogtable(Dataset& ds, const QString& table) {
    // The old fields and index go before the lookups, so a false result leaves ds closed and
    // without fields.
    if (ds.active())
        ds.close();
    ds.clearFields();
    ds.setIndexFieldNames(QString());
    std::vector<FieldDef> defs;
    if (!logtablefields(table, defs)) {
        missingLogDefinition(table.toUpper());
        return false;
    }
    if (!checkName(table))
        return false;
    for (const FieldDef& d : defs)
        ds.addField(d);
    ds.createDataSet();
    // An empty file is written only when none exists, so defining a table again does not replace
    // saved rows. A failed write is shown by savelogtable and does not alter the result.
    const QString dir = store().dirs.scen;
    if (!dir.isEmpty() && !QFileInfo::exists(tablefile(dir, table.toLower())))
        savelogtable(ds, table);
    return true;
}

// No open scenario and no file yet both give success, with ds left empty. The rows go through the
// loadbuf table, so ds keeps its own defined structure whatever fields the file holds.
Status loadlogtable(Dataset& ds, const QString& table) {
    if (ds.active())
        ds.emptyDataSet();
    // The name becomes a path: it is checked before anything is read or a copy kept beside it.
    if (Status named = checkName(table); !named)
        return named;
    const QString dir = store().dirs.scen;
    if (dir.isEmpty())
        return Status::success();
    const QString path = tablefile(dir, table.toLower());
    if (!QFileInfo::exists(path))
        return Status::success();
    Dataset& buffer = data::table(QStringLiteral("loadbuf"));
    Status st = buffer.loadFromFile(path);
    if (!st) {
        // Kept aside before anything may write over it.
        const QString copy = path + QStringLiteral(".damaged");
        // QFile::copy does not overwrite, so an older damaged copy has to go first.
        QFile::remove(copy);
        const bool kept = QFileInfo(path).isFile() && QFile::copy(path, copy);
        showmessage(st.message() +
                    (kept ? QStringLiteral("\nA copy of the file was kept as %1").arg(copy) : QString()));
        return st;
    }
    // After a change of structure ds is written back at once; a failed write becomes the result
    // although the rows are loaded.
    if (loadlogrecords(buffer, ds, table))
        st = savelogtable(ds, table);
    buffer.close();
    return st;
}

bool loadlogrecords(Dataset& buffer, Dataset& ds, const QString& table) {
    const QString upper = table.toUpper();
    std::vector<FieldRow> rows;
    if (!logRows(upper, rows) && !logRows(deftablename(upper), rows)) {
        showmessage(translatetext(QStringLiteral("Field definition not found for ")) + upper);
        return false;
    }
    if (!ds.active())
        return false;
    bool changed = false;
    std::vector<CopyPlanField> plan;
    for (const FieldRow& r : rows) {
        const int d = ds.fieldIndex(r.field);
        // A defined field that ds lacks has no target: it is left out of the plan but still counts
        // as a change.
        if (d < 0) {
            changed = true;
            continue;
        }
        const int s = buffer.active() ? buffer.fieldIndex(r.field) : -1;
        QVariant fallback;
        if (s < 0) {
            changed = true;
            if (r.type == QLatin1String("B"))
                fallback = true;
            else if (r.type == QLatin1String("F") || r.type == QLatin1String("I"))
                fallback = 0;
            else
                fallback = QString();
        }
        plan.push_back({d, s, fallback});
    }
    if (copyplanned(buffer, ds, plan, true))
        changed = true;
    return changed;
}

namespace {

// The definition rows of a log table whose stored and display datasets both
// hold every defined field; otherwise the message and nothing is copied.
Status logCopyRows(Dataset& stored, Dataset& display, const QString& table, std::vector<FieldRow>& rows) {
    if (!logRows(table.toUpper(), rows))
        return missingLogDefinition(table.toUpper());
    // Both callers run these checks before they empty a dataset, so a failed check loses no rows.
    if (!stored.active() || !display.active())
        return fail(QStringLiteral("The log table %1 has no fields").arg(table));
    for (const FieldRow& r : rows)
        if (stored.fieldIndex(r.field) < 0 || display.fieldIndex(r.field) < 0)
            return fail(QStringLiteral("Field %1 not found in the log table %2").arg(r.field, table));
    return Status::success();
}

} // namespace

Status showlogtable(Dataset& stored, Dataset& display, const QString& table) {
    std::vector<FieldRow> rows;
    if (Status st = logCopyRows(stored, display, table, rows); !st)
        return st;
    // A filter could hide rows from the copy, so it is taken off both sets first; nothing here
    // turns it on again.
    stored.setFiltered(false);
    display.setFiltered(false);
    display.emptyDataSet();
    CopyOptions options;
    options.kind = CopyKind::Show;
    return copyrows(stored, display, rows, options, table);
}

Status storelogtable(Dataset& stored, Dataset& display, const QString& table) {
    std::vector<FieldRow> rows;
    if (Status st = logCopyRows(stored, display, table, rows); !st)
        return st;
    // A row still being edited is posted first, otherwise its changes could be missing from the
    // copy.
    postrecord(display);
    stored.emptyDataSet();
    CopyOptions options;
    options.kind = CopyKind::Store;
    return copyrows(display, stored, rows, options, table);
}

Status savelogtable(Dataset& ds, const QString& table) {
    Status st = checkName(table);
    if (!st)
        return st;
    const QString dir = store().dirs.scen;
    if (dir.isEmpty())
        return fail(translatetext(QStringLiteral("No scenario is open to save the log table ")) + table);
    // A closed dataset is refused before the file is touched, so an existing file keeps its rows.
    if (!ds.active())
        return fail(QStringLiteral("Cannot save %1: the table has no definition").arg(table));
    st = ds.saveToFile(withSlash(dir) + logtablefilename(table));
    if (!st)
        showmessage(st.message());
    return st;
}

// ---------------------------------------------------------------------------
// The pool

LogPool& logpool() {
    static LogPool p;
    return p;
}

void initlogpool(int n) {
    // Names and counts are dropped, so handles from before no longer refer to their tables.
    // Pointers from logpoolset stay usable, as the datasets move to retired with their contents. A
    // negative n gives an empty pool.
    LogPool& p = logpool();
    for (auto& ds : p.logpoolsets)
        p.retired.push_back(std::move(ds));
    p.logpoolsets.clear();
    p.logpoolnames.clear();
    p.logpoolcounts.clear();
    p.logpoolsize = 0;
    addEntries(std::max(n, 0));
}

void growlogpool(int n) {
    addEntries(n);
}

int openlogpool(const QString& table) {
    LogPool& p = logpool();
    for (int i = 0; i < p.logpoolsize; ++i) {
        // Free entries have empty names, so without the second test an empty table name would
        // match one.
        if (p.logpoolnames[i] == table && !blankName(table)) {
            ++p.logpoolcounts[size_t(i)];
            return i + 1;
        }
    }
    int entry = -1;
    for (int i = 0; i < p.logpoolsize && entry < 0; ++i)
        if (blankName(p.logpoolnames[i]))
            entry = i;
    if (entry < 0) {
        // The new index is the old size, read before growing: a full pool of 20 takes index 20,
        // grows to 30 and returns handle 21.
        entry = p.logpoolsize;
        growlogpool(p.logpoolsize + kPoolGrowth);
    }
    // Taken even when the definition fails: the caller releases it as usual.
    definelogtable(*p.logpoolsets[size_t(entry)], table);
    p.logpoolnames[entry] = table;
    p.logpoolcounts[size_t(entry)] = 1;
    return entry + 1;
}

void releaselogpool(int handle) {
    if (!taken(handle))
        return;
    // Two opens of one table make the count 2: the first release leaves 1, the second reaches 0
    // and frees the entry.
    if (--logpool().logpoolcounts[size_t(handle - 1)] < 1)
        freeEntry(handle);
}

// Other holders of the handle are not told, and a later openlogpool may give the same handle to
// another table.
void freelogpool(int handle) {
    if (taken(handle))
        freeEntry(handle);
}

Dataset* logpoolset(int handle) {
    return validHandle(handle) ? logpool().logpoolsets[size_t(handle - 1)].get() : nullptr;
}

QString logpoolname(int handle) {
    return validHandle(handle) ? logpool().logpoolnames[handle - 1] : QString();
}

int logpoolcount(int handle) {
    return validHandle(handle) ? logpool().logpoolcounts[size_t(handle - 1)] : 0;
}

// Like the other pooled calls, does nothing and reports success for a handle not in use. That test
// also makes the dereference below valid.
Status loadpooled(int handle) {
    if (!taken(handle))
        return Status::success();
    return loadlogtable(*logpoolset(handle), logpoolname(handle));
}

Status showpooled(int handle, Dataset& display) {
    if (!taken(handle))
        return Status::success();
    return showlogtable(*logpoolset(handle), display, logpoolname(handle));
}

Status storepooled(int handle, Dataset& display) {
    if (!taken(handle))
        return Status::success();
    return storelogtable(*logpoolset(handle), display, logpoolname(handle));
}

// storepooled changes only the pooled dataset, so this must follow it, before the last release
// frees the entry.
Status savepooled(int handle) {
    if (!taken(handle))
        return Status::success();
    return savelogtable(*logpoolset(handle), logpoolname(handle));
}

} // namespace zelkor::data
