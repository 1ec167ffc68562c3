#include "data/tablesets.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/zkvfile.h"

#include <QDir>
#include <QFileInfo>

namespace zelkor::data {

namespace {

const char* const kLibraries[] = {"help",   "grades", "matlib", "holecomp", "strcomp", "strlib",
                                  "strtyp", "imphdr", "impdet", "lithdr",   "litdet",  "lcthdr",
                                  "lctstp", "lgttab", "lgtfld", "wexhdr",   "wexdet",  "cemlib"};
const char* const kLanguage[] = {"language", "trtext", "trmenu", "trcap", "trsource"};
// Reaming results (rf, rw, ro, rr, rs) are not among them: their files come
// with their first load or save.
const char* const kResultFiles[] = {"dfsurf", "dwsurf", "dosurf", "dlsurf", "dfprof", "dwprof", "doprof", "dlprof",
                                    "dfwob",  "rfwob",  "hfsurf", "hmsurf", "hssurf", "hcsurf", "hrsurf", "hfprof",
                                    "hmprof", "hsprof", "hcprof", "hrprof", "uvsurf", "umsurf", "uhsurf", "uvprof",
                                    "umprof", "uhprof", "wvsurf", "wmsurf", "whsurf", "wvprof", "wmprof", "whprof"};
const char* const kInputs[] = {"hole",   "path",    "planpath", "actpath", "pcsect",   "ffprof",  "string",
                               "annwts", "fillwts", "mudprog",  "wobint",  "oplint",   "reamint", "geology",
                               "casing", "mdtad",   "mdhyd",    "mdsas",   "rockmech", "anncirc", "fillcirc",
                               "ssmde",  "srgcol",  "swbcol",   "swbfill", "logtab",   "logfld",  "calstp"};
const char* const kPlotDefs[] = {"dplcrv", "dplgph", "dplhdr", "dpllin", "dplnot", "dplpnt", "dplshd",
                                 "pplcrv", "pplgph", "pplhdr", "cplcrv", "cplgph", "cplhdr", "cpllin",
                                 "cplnot", "lplcrv", "lplgph", "lpltrk", "lplhdr"};

const char* const kBrushStyles[] = {"Solid", "Clear",      "Diagonal",   "Rev diag",
                                    "Cross", "Diag cross", "Horizontal", "Vertical"};
const char* const kPenStyles[] = {"Solid", "Dotted", "DashDot", "DashDotDot", "Dash"};
const char* const kSymbols[] = {"Line",
                                "Cross`+",
                                "Cross X",
                                "Star *",
                                "Circle",
                                "Square",
                                "Diamond",
                                "Triangle point down",
                                "Triangle point up",
                                "Hourglass",
                                "Filled Circle",
                                "Filled Square",
                                "Filled Diamond",
                                "Filled Triangle point down",
                                "Filled Triangle point up",
                                "Filled Hourglass"};

template <size_t N> QStringList names(const char* const (&list)[N]) {
    QStringList l;
    for (const char* n : list)
        l << QString::fromLatin1(n);
    return l;
}

template <size_t N> QStringList numberedItems(const char* const (&list)[N], int first) {
    QStringList items;
    for (int i = std::max(first, 0); i < int(N); ++i)
        items << QString::number(i) + QStringLiteral(" - ") + translatetext(QString::fromLatin1(list[i]));
    return items;
}

// Loads each table under its own name, carrying on past a failure: each one
// is shown here, once (a damaged file is named with its kept copy); the result
// is the first failure.
Status loadEach(const QStringList& tables, Status (*load)(Dataset&, const QString&)) {
    Status first;
    for (const QString& n : tables) {
        Status st = load(table(n), n);
        if (reportfailure(st) && first)
            first = st;
    }
    return first;
}

// An empty file of a table in its own structure, whatever it holds in memory.
Status writeEmptyFile(const QString& name, const QString& dir) {
    Dataset empty(name);
    const Dataset& global = table(name);
    if (global.fieldCount() > 0) {
        for (const FieldDef& f : global.fieldDefs())
            empty.addField(f);
    } else if (!definetable(empty, name)) {
        return Status::error(translatetext(QStringLiteral("Field definition not found for ")) + name);
    }
    empty.createDataSet();
    return saveto(empty, name, dir);
}

void emptyIfActive(Dataset& ds) {
    if (ds.active())
        ds.emptyDataSet();
}

} // namespace

QStringList scenarioresultfiles() {
    return names(kResultFiles);
}
QStringList scenarioinputtables() {
    return names(kInputs);
}
QStringList plotdeftables() {
    return names(kPlotDefs);
}

Status loadlibraries() {
    return loadEach(names(kLibraries), loadsys);
}

Status loadlanguage() {
    return loadEach(names(kLanguage), loadsys);
}

Status loadscenario() {
    const QString dir = store().dirs.scen;
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        // No scenario selected (or its directory is gone): the tables of the
        // last one must not stay visible, and nothing may be written elsewhere.
        for (const QString& n : store().scenarioTables())
            emptyIfActive(table(n));
        if (dir.isEmpty())
            return Status::success();
        return Status::error(translatetext(QStringLiteral("Scenario directory not found: ")) + dir);
    }
    // Saves that a kill cut short left their temporary files here.
    removestaletemps(dir);
    Status first;
    for (const QString& n : scenarioresultfiles()) {
        if (QFileInfo::exists(tablefile(dir, n)))
            continue;
        Status st = writeEmptyFile(n, dir);
        if (reportfailure(st) && first)
            first = st;
    }
    Status st = loadscen(table("scenario"), QStringLiteral("scenario"));
    if (reportfailure(st) && first)
        first = st;
    trimscenario();
    st = loadEach(scenarioinputtables(), loadscen);
    return first ? st : first;
}

void trimscenario() {
    Dataset& sc = table("scenario");
    if (!sc.active() || !sc.findField("depth"))
        return;
    postrecord(sc);
    sc.setIndexFieldNames(QStringLiteral("depth"));
    bool deleted = false;
    while (sc.recordCount() > 1) {
        sc.first();
        if (vartofloat(sc.value("depth")) > 0)
            break;
        sc.deleteRecord();
        deleted = true;
    }
    sc.first();
    if (deleted)
        reportfailure(savescen(sc, QStringLiteral("scenario")));
}

Status loadplotdefs() {
    return loadEach(plotdeftables(), loadscen);
}

Status saveplotdefs() {
    QStringList failed;
    for (const QString& n : plotdeftables())
        if (Status st = savescen(table(n), n); !st)
            failed << st.message();
    return failed.isEmpty() ? Status::success() : Status::error(failed.join(u'\n'));
}

void clearresults() {
    for (const QString& n : store().resultTables())
        emptyIfActive(table(n));
}

Dataset* librarydataset(const QString& name) {
    return name == QLatin1String("strlib") ? &table(QStringLiteral("strlib")) : nullptr;
}

Status importtable(Dataset& ds, Dataset& display, const QString& name, const QString& defTable, const QString& dir) {
    const QString from = withSlash(dir);
    if (!QFileInfo::exists(tablefile(from, name)) && !QFileInfo::exists(tablefile(from, name, ".xml"))) {
        return Status::error(translatetext(QStringLiteral("Table file not found: ")) + tablefile(from, name));
    }
    // Read into a copy of the structure first: a file that cannot be read must
    // not leave the current scenario's table (and then its file) empty.
    Dataset copy(ds.name());
    for (const FieldDef& f : ds.fieldDefs())
        copy.addField(f);
    copy.createDataSet();
    Status st = loadfrom(copy, name, from);
    if (!st)
        return st;
    if (ds.active())
        postrecord(ds);
    const QString index = ds.indexFieldNames();
    ds.takeFrom(copy);
    if (!index.isEmpty())
        ds.setIndexFieldNames(index);
    ds.first();
    st = savescen(ds, name);
    if (!st)
        return st;
    return showtable(ds, display, defTable);
}

Status importscenvalue(const QString& field, const QString& dir) {
    Dataset& sc = table("scenario");
    Field* target = sc.findField(field);
    if (!target) {
        return Status::error(
            data::translatetext(QStringLiteral("Field %1 not found in the scenario table")).arg(field));
    }
    Dataset other(QStringLiteral("scenario"));
    if (!definetable(other, QStringLiteral("scenario")))
        return Status::error(translatetext(QStringLiteral("Field definition not found for ")) + "scenario");
    Status st = loadfrom(other, QStringLiteral("scenario"), withSlash(dir));
    if (!st)
        return st; // the current value stays
    QVariant value;
    if (other.recordCount() > 0) {
        other.first();
        if (const Field* f = other.findField(field))
            value = f->value();
    }
    editrecord(sc);
    try {
        target->setValue(value);
    } catch (const DatasetError&) {
        target->setAsString(value.toString());
    }
    postrecord(sc);
    return Status::success();
}

QStringList brushstyleitems() {
    return numberedItems(kBrushStyles, 0);
}
QStringList penstyleitems() {
    return numberedItems(kPenStyles, 0);
}
QStringList symbolitems(int first) {
    return numberedItems(kSymbols, first);
}

QStringList resulttableitems() {
    QStringList items;
    for (const CatalogEntry& e : tablecatalog())
        items << e.text.left(15) + translatetext(e.text.mid(15, 40));
    return items;
}

} // namespace zelkor::data
