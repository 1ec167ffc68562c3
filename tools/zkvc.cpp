// zkvc: compiles the readable source of the delivered data into table files.
//
//   zkvc <source dir> <output dir>
//
// <source>/defs/<name>.tsv     one table definition each -> fields.zkv, indexes.zkv, tables.zkv
// <source>/tables/<name>.tsv   delivered rows of one table  -> <name>.zkv (fields from its definition)
// <source>/tables/<dir>/.../<name>.tsv                       -> <dir>/.../<name>.zkv (the example well)
// <source>/help/<code>.html    one help page each           -> help.zkv
//                              ("title: " and "parent: " lines, a "---" line, then the page text)
//
// Any fault in the source stops the build with the file and line, so a typo in a
// definition never reaches a user as a missing field.

#include "data/dataset.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <map>

using namespace zelkor;
using namespace zelkor::data;

namespace {

// Shared by the whole run and raised only in fail. main reads it between phases to decide whether
// the next one may start, and at the end to choose exit code 1 or 0.
int errors = 0;

// Reports and counts a fault but neither throws nor exits, so one run can list many faults. A
// caller that cannot go on must return or continue by itself after calling it.
void fail(const QString& where, const QString& what) {
    std::fprintf(stderr, "%s: error: %s\n", qPrintable(where), qPrintable(what));
    ++errors;
}

// Turns \t into a tab and \n into a line feed; any other escaped character stands for itself, so a
// doubled backslash gives one. A lone backslash at the very end has nothing to escape and is kept.
QString unescape(const QString& cell) {
    if (!cell.contains('\\'))
        return cell;
    QString out;
    for (int i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            // Stepping over the escaped character here keeps it from being read again: in a\\tb
            // the second backslash is used up by the first, so the t after it stays a plain
            // letter.
            QChar c = cell[++i];
            out += c == 't' ? QChar('\t') : c == 'n' ? QChar('\n') : c;
        } else {
            out += cell[i];
        }
    }
    return out;
}

// One source line with its number counted from 1, kept together so that a fault found later can
// still name its line.
struct Line {
    int no;
    QString text;
};

// Returns every line, blank ones and comments included, so the numbers agree with the file and
// each caller does its own skipping. An unreadable file is counted as a fault and gives an empty
// list, which callers handle like an empty file.
std::vector<Line> readLines(const QString& path) {
    std::vector<Line> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(path, "cannot read");
        return out;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    int no = 0;
    while (!in.atEnd()) {
        QString l = in.readLine();
        ++no;
        if (l.endsWith('\r'))
            l.chop(1);
        out.push_back({no, l});
    }
    return out;
}

// One field line of a definition. A size of 0 means none was given, and where holds "path:line"
// for messages.
struct FieldRow {
    QString field, type, def, desc;
    int size = 0, unittype = 0;
    QString where;
};

// One definition file in parsed form. A table with sameAs set has no usable fields until
// writeDefinitions copies them in; level stays 2 when there is no #level line.
struct TableDef {
    QString name, desc, alias, type, index, sameAs;
    int level = 2;
    std::vector<FieldRow> fields;
    QString file;
};

// The accepted type letters, matched after the cell has been turned to upper case.
const QString kLetters = QStringLiteral("SWBDTHMIF");

// Fills t from one file. Faults go through fail and parsing carries on with the next check, so the
// caller learns of them from the error count and not from the return value.
bool parseDef(const QString& path, TableDef& t) {
    t.file = path;
    t.name = QFileInfo(path).completeBaseName();
    if (t.name.size() > 8 || t.name != t.name.toLower())
        fail(path, "a definition name is lower case and at most 8 characters");
    // The key must follow the # directly and end in a colon. "# note: x" has a space and so passes
    // as a comment, while "#note: x" matches and is refused as an unknown directive.
    static const QRegularExpression directive(QStringLiteral("^#([a-z-]+):\\s*(.*)$"));
    for (const Line& l : readLines(path)) {
        const QString where = QStringLiteral("%1:%2").arg(path).arg(l.no);
        if (l.text.trimmed().isEmpty())
            continue;
        if (l.text.startsWith('#')) {
            auto m = directive.match(l.text);
            if (!m.hasMatch())
                continue; // a comment
            QString key = m.captured(1), val = m.captured(2).trimmed();
            if (key == "desc")
                t.desc = val;
            else if (key == "level")
                t.level = val.toInt();
            else if (key == "type")
                t.type = val;
            else if (key == "alias")
                t.alias = val;
            else if (key == "index")
                t.index = val;
            else if (key == "same-as")
                t.sameAs = val;
            else
                fail(where, "unknown directive #" + key);
            continue;
        }
        QStringList c = l.text.split('\t');
        // Padding to six cells lets the code below index c[0] to c[4] freely when trailing columns
        // are left out.
        while (c.size() < 6)
            c << QString();
        FieldRow r;
        r.where = where;
        r.field = c[0].trimmed();
        r.type = c[1].trimmed().toUpper();
        bool ok = true;
        r.size = c[2].trimmed().isEmpty() ? 0 : c[2].trimmed().toInt(&ok);
        if (!ok)
            fail(where, "size is not a number: " + c[2]);
        r.def = unescape(c[3]);
        r.unittype = c[4].trimmed().isEmpty() ? 0 : c[4].trimmed().toInt(&ok);
        if (!ok)
            fail(where, "unit type is not a number: " + c[4]);
        // Tabs inside the description split it into further cells, so everything from the sixth
        // cell on is joined again with spaces.
        r.desc = unescape(c.mid(5).join(' ').trimmed());
        if (r.field.isEmpty() || r.field.size() > 10)
            fail(where, "a field name has 1 to 10 characters: " + r.field);
        // The length test has to come with the lookup, because contains() is true for an empty
        // string and would let a missing type through.
        if (r.type.size() != 1 || !kLetters.contains(r.type))
            fail(where, "unknown type letter: " + r.type);
        if ((r.type == "S" || r.type == "W") && r.size <= 0)
            fail(where, "a text field needs a size: " + r.field);
        if (r.unittype < -9 || r.unittype > 30)
            fail(where, "unit type out of range: " + QString::number(r.unittype));
        if (r.def.size() > 50)
            fail(where, "a default has at most 50 characters");
        // An overlong description is cut, not refused, to fit the 30 characters of the desc column
        // in writeDefinitions. The name and default limits, by contrast, are faults.
        if (r.desc.size() > 30)
            r.desc.truncate(30);
        // Names are compared without regard to case, so "Code" and "CODE" in one table count as
        // the same field.
        for (const FieldRow& o : t.fields)
            if (o.field.compare(r.field, Qt::CaseInsensitive) == 0)
                fail(where, "field defined twice: " + r.field);
        t.fields.push_back(r);
    }
    if (t.fields.size() > 350)
        fail(path, "a table holds at most 350 fields");
    return true;
}

// Works in two passes: first it fills in the #same-as tables, then it writes one fields row per
// field, at most one indexes row per table and one tables row per table. It changes defs, and main
// calls it only when parsing found no fault.
Status writeDefinitions(std::vector<TableDef>& defs, const QString& out) {
    // The pointers lead into defs, so defs must not grow or be reordered while this map is in use.
    std::map<QString, TableDef*> byName;
    for (TableDef& t : defs)
        byName[t.name] = &t;
    for (TableDef& t : defs) {
        if (t.sameAs.isEmpty())
            continue;
        auto it = byName.find(t.sameAs);
        // Only one step of #same-as is allowed. If a copied b and b copied c, the result would
        // depend on whether b had been filled before a; sameAs is never cleared, so such a chain,
        // or a table naming itself, is refused in any order.
        if (it == byName.end() || !it->second->sameAs.isEmpty()) {
            fail(t.file, "#same-as names no plain definition: " + t.sameAs);
            continue;
        }
        if (!t.fields.empty())
            fail(t.file, "#same-as takes no field lines");
        // Only the fields are copied, and the index where the table gives none of its own.
        // Description, alias, level and type stay those of the copying table.
        t.fields = it->second->fields;
        if (t.index.isEmpty())
            t.index = it->second->index;
    }

    // The column widths here go with the limits checked in parseDef: 8 for a table name, 10 for a
    // field name, 50 for a default. Change them together.
    Dataset fields("fields"), indexes("indexes"), tables("tables");
    fields.addField("table", FieldType::String, 8);
    fields.addField("no", FieldType::Float);
    fields.addField("field", FieldType::String, 10);
    fields.addField("type", FieldType::String, 1);
    fields.addField("size", FieldType::Integer);
    fields.addField("default", FieldType::String, 50);
    fields.addField("match", FieldType::Boolean);
    fields.addField("unittype", FieldType::Integer);
    fields.addField("null", FieldType::Float);
    fields.addField("version", FieldType::Float);
    fields.addField("desc", FieldType::String, 30);
    fields.createDataSet();
    indexes.addField("table", FieldType::String, 8);
    indexes.addField("no", FieldType::Float);
    indexes.addField("tag", FieldType::Integer);
    indexes.addField("index", FieldType::String, 8);
    indexes.addField("fieldnames", FieldType::String, 100);
    indexes.addField("expression", FieldType::String, 60);
    indexes.createDataSet();
    tables.addField("table", FieldType::String, 8);
    tables.addField("desc", FieldType::String, 30);
    tables.addField("alias", FieldType::String, 8);
    tables.addField("level", FieldType::Integer);
    tables.addField("tag", FieldType::Boolean);
    tables.addField("type", FieldType::String, 1);
    tables.addField("version", FieldType::Float);
    tables.createDataSet();

    for (const TableDef& t : defs) {
        int no = 0;
        for (const FieldRow& r : t.fields) {
            fields.append();
            fields.setValue("table", t.name);
            // Numbers start at 1 in each table and follow the order of the lines in the
            // definition, so three fields get 1, 2 and 3.
            fields.setValue("no", ++no);
            fields.setValue("field", r.field);
            fields.setValue("type", r.type);
            if (r.size > 0)
                fields.setValue("size", r.size);
            fields.setValue("default", r.def);
            fields.setValue("match", false);
            fields.setValue("unittype", r.unittype);
            fields.setValue("version", 1.0);
            fields.setValue("desc", r.desc);
            fields.post();
        }
        if (!t.index.isEmpty()) {
            // An index is a list of field names split by semicolons, and each part must be a field
            // of this table. A trailing semicolon leaves an empty part, which matches no field and
            // is refused.
            for (const QString& part : t.index.split(';')) {
                bool found = false;
                for (const FieldRow& r : t.fields)
                    found = found || r.field.compare(part.trimmed(), Qt::CaseInsensitive) == 0;
                if (!found)
                    fail(t.file, "index field not in the table: " + part);
            }
            indexes.append();
            indexes.setValue("table", t.name);
            indexes.setValue("no", 1);
            indexes.setValue("tag", 0);
            // Each table has at most one index, named after the table itself; the whole semicolon
            // list goes into fieldnames as one string.
            indexes.setValue("index", t.name);
            indexes.setValue("fieldnames", t.index);
            indexes.post();
        }
        tables.append();
        tables.setValue("table", t.name);
        tables.setValue("desc", t.desc.left(30));
        tables.setValue("alias", t.alias.left(8));
        tables.setValue("level", t.level);
        tables.setValue("tag", false);
        tables.setValue("type", t.type.left(1));
        tables.setValue("version", 1.0);
        tables.post();
    }
    // The first file that fails to save ends the loop, so those after it are not written.
    for (Dataset* d : {&fields, &indexes, &tables}) {
        Status s = d->saveToFile(out + "/" + d->name() + ".zkv");
        if (!s)
            return s;
    }
    return Status::success();
}

// Builds the dataset from the table's definition, maps the header cells to its fields, then
// appends one record per line. The definitions must already be loaded, which main does before the
// first call.
void compileRows(const QString& path, const QString& outDir) {
    const QString out = outDir;
    QDir().mkpath(out);
    const QString name = QFileInfo(path).completeBaseName();
    Dataset ds(name);
    QStringList messages;
    // Messages sent while the two names are tried are collected here and not shown; a failure of
    // both is reported below. The lambda refers to a local list, so the sink must be cleared
    // before this function returns.
    uiSink().message = [&](const QString& m) { messages << m; };
    bool defined = definetable(ds, definitionname(name)) || definetable(ds, deftablename(name));
    uiSink().message = nullptr;
    if (!defined) {
        fail(path, "no definition for table " + name);
        return;
    }
    // Holds the dataset field index for each source column. An unknown column is kept as a
    // negative entry so that later cells still line up with their columns.
    std::vector<int> cols;
    bool header = true;
    for (const Line& l : readLines(path)) {
        const QString where = QStringLiteral("%1:%2").arg(path).arg(l.no);
        // A line made only of tabs counts as blank too, so it adds no record.
        if (l.text.startsWith('#') || l.text.trimmed().isEmpty())
            continue;
        QStringList c = l.text.split('\t');
        if (header) {
            for (const QString& h : c) {
                int f = ds.fieldIndex(h.trimmed());
                if (f < 0)
                    fail(where, QStringLiteral("%1 has no field %2").arg(name, h.trimmed()));
                cols.push_back(f);
            }
            header = false;
            continue;
        }
        // Surplus cells are a fault, but a shorter row is accepted and its missing columns are
        // simply not set.
        if (c.size() > int(cols.size()))
            fail(where, QStringLiteral("%1 cells for %2 columns").arg(c.size()).arg(cols.size()));
        ds.append();
        for (int i = 0; i < c.size() && i < int(cols.size()); ++i) {
            if (cols[size_t(i)] < 0 || c[i].isEmpty())
                continue;
            // Unescaping comes after the split, so a \t in a cell does not start a new column. It
            // also comes before the length check: a\tb counts as three characters, not four.
            QString v = unescape(c[i]);
            Field& f = ds.field(cols[size_t(i)]);
            if ((f.type() == FieldType::String || f.type() == FieldType::WideString) && v.size() > f.size())
                fail(where, QStringLiteral("%1 is longer than its %2 characters").arg(f.name()).arg(f.size()));
            // A value the field refuses is thrown as an exception; catching it per cell adds the
            // file and line and lets the remaining cells be checked.
            try {
                f.setAsString(v);
            } catch (const DatasetError& e) {
                fail(where, e.message());
            }
        }
        ds.post();
    }
    Status s = ds.saveToFile(out + "/" + name + ".zkv");
    if (!s)
        fail(path, s.message());
}

// The help pages: one file a page, named by its code. The page text keeps its
// line breaks (a line feed each, as the help editor stores them); each is
// shown as one.
void compileHelp(const QString& dir, const QString& out) {
    Dataset ds(QStringLiteral("help"));
    if (!definetable(ds, QStringLiteral("help"))) {
        fail(dir, "no definition for table help");
        return;
    }
    // Taken once, so all pages of a run carry the same date even when it passes midnight. The
    // output therefore differs from one day to the next.
    const QDate today = QDate::currentDate();
    for (const QString& f : QDir(dir).entryList({"*.html"}, QDir::Files, QDir::Name)) {
        const QString path = dir + "/" + f;
        QString title, parent, text;
        bool body = false;
        for (const Line& l : readLines(path)) {
            // Tested first so that once the body has begun, a line such as "---" or "title: " is
            // ordinary page text.
            if (body) {
                // The separator is added only when there is text already, so blank lines at the
                // start vanish while inner ones stay: "", "A", "", "B" becomes A, two line feeds,
                // B.
                text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + l.text;
            } else if (l.text.startsWith(QLatin1String("title: "))) {
                title = l.text.mid(7).trimmed();
            } else if (l.text.startsWith(QLatin1String("parent: "))) {
                parent = l.text.mid(8).trimmed().toUpper();
            } else if (l.text.trimmed() == QLatin1String("---")) {
                body = true;
            } else if (!l.text.trimmed().isEmpty()) {
                fail(QStringLiteral("%1:%2").arg(path).arg(l.no), "expected title:, parent: or ---");
            }
        }
        // Drops the line feeds left by blank lines at the end of the page.
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (title.size() > ds.fieldByName("title").size())
            fail(path, "title is longer than its field");
        ds.append();
        // The code comes from the file name and is put in upper case just like the parent above,
        // so a parent line matches its page whatever case either was written in.
        ds.setValue("code", QFileInfo(f).completeBaseName().toUpper());
        ds.setValue("title", title);
        ds.setValue("parent", parent);
        ds.setValue("content", text);
        ds.setValue("contdate", today);
        ds.post();
    }
    if (Status s = ds.saveToFile(out + "/help.zkv"); !s)
        fail(dir, s.message());
}

} // namespace

// Runs in phases: parse all definitions, write them, load them back, then compile rows and help.
// Each gate on errors keeps a later phase from building on faulty definitions. Exit codes are 2
// for wrong usage, 1 for faults and 0 for success.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zkvc <source dir> <output dir>\n");
        return 2;
    }
    const QString src = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    std::vector<TableDef> defs;
    QDir defDir(src + "/defs");
    // Sorting by name fixes the order of the rows in the definition files, whatever order the file
    // system lists them in.
    for (const QString& f : defDir.entryList({"*.tsv"}, QDir::Files, QDir::Name)) {
        TableDef t;
        parseDef(defDir.filePath(f), t);
        defs.push_back(std::move(t));
    }
    if (errors == 0) {
        Status s = writeDefinitions(defs, out);
        if (!s)
            fail(out, s.message());
    }
    if (errors == 0) {
        // The sys directory is pointed at the output, where writeDefinitions has just put its
        // three files, before the init calls. Keep this order, since compileRows and compileHelp
        // take their fields from these definitions.
        createdatasets();
        store().dirs.sys = withSlash(out);
        initfields();
        initindexes();
        inittables();
        // Sub-directories keep their place under the output (a well and its scenarios).
        const QDir rowDir(src + "/tables");
        QDirIterator it(rowDir.path(), {"*.tsv"}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order, so sorting makes the tables compile, and their faults
        // appear, in the same order each run.
        files.sort();
        // The path below tables is carried over: tables/w/a.tsv has the relative folder "w" and
        // goes to <out>/w, while a file directly in tables has "." and lands in <out> itself.
        for (const QString& f : files)
            compileRows(f, out + "/" + QFileInfo(rowDir.relativeFilePath(f)).path());
        // The help directory is optional; without it no help.zkv is written and that is no fault.
        if (QFileInfo(src + "/help").isDir())
            compileHelp(src + "/help", out);
    }
    if (errors > 0) {
        std::fprintf(stderr, "zkvc: %d error(s)\n", errors);
        return 1;
    }
    return 0;
}
