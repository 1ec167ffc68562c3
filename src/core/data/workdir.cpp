/*
 * Brings a working data directory up to date from a delivered one while keeping rows the user
 * added. refreshworkdir copies files the working copy lacks, then treats existing top-level tables
 * by kind: definition tables and tables with a "user" column are rebuilt by merge, while wells.zkv
 * gains rows through addDeliveredWells. Which wells are new is worked out before the first copy,
 * as copying would change the answer. A failure on one file does not stop the others.
 */
#include "data/workdir.h"

#include "data/dataset.h"
#include "data/zkvfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace zelkor::data {

namespace {

const QStringList kDefinitionTables = {QStringLiteral("fields.zkv"), QStringLiteral("indexes.zkv"),
                                       QStringLiteral("tables.zkv")};

// Appends to `out` (in its structure) the row `row` of `from`, field by name.
void appendRow(Dataset& out, const Dataset& from, int row) {
    // Rows count from 1 and fields from 0. A field that `from` lacks is skipped and keeps what
    // append gave it.
    out.append();
    for (int f = 0; f < out.fieldCount(); ++f) {
        const int src = from.fieldIndex(out.field(f).name());
        if (src >= 0)
            out.field(f).setValue(from.valueAt(row, src));
    }
    out.post();
}

// The delivered rows, then the working rows `keep` accepts, in the delivered structure.
template <class Keep> Status merge(const QString& deliveredFile, const QString& workFile, Keep keep, bool& changed) {
    Dataset delivered, work;
    if (Status st = readPacket(deliveredFile, delivered); !st)
        return st;
    if (Status st = readPacket(workFile, work); !st)
        return st;
    Dataset out;
    // A column found just in the working file is dropped, even for kept rows. `keep` has to refuse
    // rows that came with an earlier delivery, or each refresh would add them again beside the
    // fresh ones.
    for (const FieldDef& d : delivered.fieldDefs())
        out.addField(d);
    out.open();
    for (int r = 1; r <= delivered.recordCount(); ++r)
        appendRow(out, delivered, r);
    for (int r = 1; r <= work.recordCount(); ++r)
        if (keep(work, r))
            appendRow(out, work, r);
    // Comparing the serialised forms avoids rewriting an unchanged file and keeps it out of the
    // updated list.
    if (packetBytes(out) == packetBytes(work)) {
        changed = false;
        return Status::success();
    }
    changed = true;
    return writePacket(out, workFile);
}

QSet<QString> tableNames(const QString& file) {
    Dataset ds;
    QSet<QString> names;
    if (!readPacket(file, ds))
        return names;
    const int c = ds.fieldIndex(QStringLiteral("table"));
    // Testing c in the loop condition makes a file without a "table" column yield an empty set.
    // The trimming and lower case must match the filter in refreshworkdir.
    for (int r = 1; c >= 0 && r <= ds.recordCount(); ++r)
        names.insert(ds.valueAt(r, c).toString().trimmed().toLower());
    return names;
}

bool truthy(const QVariant& v) {
    return v.isValid() && !v.isNull() && v.toBool();
}

// The rows of the delivered well list whose directories the working copy did not have.
Status addDeliveredWells(const QString& deliveredFile, const QString& workFile, const QSet<QString>& newDirs,
                         bool& changed) {
    changed = false;
    // A well the user took off the list while its directory remained is not in newDirs, so it does
    // not come back.
    if (newDirs.isEmpty())
        return Status::success();
    Dataset delivered, work;
    if (Status st = readPacket(deliveredFile, delivered); !st)
        return st;
    if (Status st = readPacket(workFile, work); !st)
        return st;
    const int dc = delivered.fieldIndex(QStringLiteral("directory"));
    const int cc = delivered.fieldIndex(QStringLiteral("code"));
    const int wc = work.fieldIndex(QStringLiteral("code"));
    if (dc < 0 || cc < 0 || wc < 0)
        return Status::success();
    for (int r = 1; r <= delivered.recordCount(); ++r) {
        QString dir = delivered.valueAt(r, dc).toString().trimmed();
        // The prefix is nine characters long. cleanPath then drops a trailing slash, so
        // "<system>/demo/" becomes "demo" and can match a directory name.
        if (dir.startsWith(QLatin1String("<system>/"), Qt::CaseInsensitive))
            dir = dir.mid(9);
        if (!newDirs.contains(QDir::cleanPath(dir)))
            continue;
        const QString code = delivered.valueAt(r, cc).toString().trimmed();
        bool listed = false;
        // recordCount is read again for each delivered row, so rows appended earlier in this loop
        // are compared too and a code delivered twice is added once.
        for (int w = 1; w <= work.recordCount() && !listed; ++w)
            listed = work.valueAt(w, wc).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0;
        if (!listed) {
            appendRow(work, delivered, r);
            changed = true;
        }
    }
    return changed ? writePacket(work, workFile) : Status::success();
}

} // namespace

WorkdirRefresh refreshworkdir(const QString& deliveredDir, const QString& workDir) {
    WorkdirRefresh result;
    const QDir from(QFileInfo(deliveredDir).absoluteFilePath()), to(QFileInfo(workDir).absoluteFilePath());
    if (!from.exists()) {
        result.status = Status::error(QStringLiteral("Delivered data not found: ") + deliveredDir);
        return result;
    }
    if (!QDir().mkpath(workDir)) {
        result.status = Status::error(QStringLiteral("Unable to create new directory : ") + workDir);
        return result;
    }

    // Top-level directories (wells) the working copy does not have yet.
    QSet<QString> newDirs;
    // Must run before the copying below, which creates these directories and would make new wells
    // look known.
    for (const QString& d : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!to.exists(d))
            newDirs.insert(d);

    QStringList delivered;
    QDirIterator it(from.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        delivered << from.relativeFilePath(it.next());
    delivered.sort();

    // A union over the three files: a table named in one of them counts as delivered in all three.
    QSet<QString> definedTables;
    for (const QString& def : kDefinitionTables)
        definedTables += tableNames(from.filePath(def));

    // Keeps the first failure, since result.status is no longer a success after it; later ones are
    // not recorded.
    auto fail = [&](const QString& rel, const Status& st) {
        if (result.status)
            result.status = Status::error(rel + QStringLiteral(": ") + st.message());
    };
    for (const QString& rel : delivered) {
        const QString src = from.filePath(rel), dst = to.filePath(rel);
        if (!QFileInfo::exists(dst)) {
            QDir().mkpath(QFileInfo(dst).absolutePath());
            if (QFile::copy(src, dst))
                result.copied << rel;
            else
                fail(rel, Status::error(QStringLiteral("cannot be copied")));
            continue;
        }
        if (rel.contains(u'/') || !rel.endsWith(QLatin1String(".zkv")))
            continue; // a well's own tables and delivered files are the user's once copied
        bool changed = false;
        Status st = Status::success();
        if (kDefinitionTables.contains(rel)) {
            st = merge(
                src, dst,
                [&](const Dataset& work, int r) {
                    // Rows for tables the delivery does not define are kept as the user's own; a
                    // working file without the column keeps none.
                    const int c = work.fieldIndex(QStringLiteral("table"));
                    return c >= 0 && !definedTables.contains(work.valueAt(r, c).toString().trimmed().toLower());
                },
                changed);
        } else if (rel == u"wells.zkv") {
            st = addDeliveredWells(src, dst, newDirs, changed);
        } else {
            // Other tables are merged if the delivered one has a "user" column; without it the
            // working file stays as it is.
            Dataset probe;
            if (readPacket(src, probe) && probe.fieldIndex(QStringLiteral("user")) >= 0)
                st = merge(
                    src, dst,
                    [](const Dataset& work, int r) {
                        const int c = work.fieldIndex(QStringLiteral("user"));
                        return c >= 0 && truthy(work.valueAt(r, c));
                    },
                    changed);
        }
        // The status is tested first because merge sets changed before it writes, so a failed
        // write is not listed as updated.
        if (!st)
            fail(rel, st);
        else if (changed)
            result.updated << rel;
    }
    return result;
}

} // namespace zelkor::data
