// The table side of the path creation run: its inputs read from the global
// tables and files, its outcome written back.

#include "wellbore/pathsampling.h"

#include "data/dataset.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "wellbore/pathtable.h"

namespace zelkor::wellbore {

namespace {

const QString kPcsect = QStringLiteral("pcsect");
const QString kPath = QStringLiteral("path");

// Without a scenario profile interval a new section still gets a usable one.
constexpr double kFallbackCalcInt = 10.0;

// Builds one section from the record under the cursor. Numbers and flags fall back when the field
// is absent or null, text only when it is absent, so a definition with fewer columns still loads.
// The three LAST flags default to true, the figures to 0, and the text fields to what PathSection
// starts with.
PathSection readsection(const data::Dataset& ds) {
    PathSection s;
    auto f = [&](const char* name, double fallback) {
        const data::Field* field = ds.findField(QString::fromLatin1(name));
        return field && !field->isNull() ? field->asFloat() : fallback;
    };
    auto t = [&](const char* name, const QString& fallback) {
        const data::Field* field = ds.findField(QString::fromLatin1(name));
        return field ? field->asString() : fallback;
    };
    auto b = [&](const char* name, bool fallback) {
        const data::Field* field = ds.findField(QString::fromLatin1(name));
        return field && !field->isNull() ? field->asBoolean() : fallback;
    };
    s.top = f("TOP", 0.0);
    s.bottom = f("BOTTOM", 0.0);
    s.source = t("SOURCE", s.source);
    s.sample = t("SAMPLE", s.sample);
    s.calcint = f("CALCINT", 0.0);
    s.calctype = t("CALCTYPE", s.calctype);
    s.extlen = f("EXTLEN", 0.0);
    s.tranlen = f("TRANLEN", 0.0);
    s.lastinc = b("LASTINC", true);
    s.lastazi = b("LASTAZI", true);
    s.lastdl = b("LASTDL", true);
    s.inc = f("INC", 0.0);
    s.azi = f("AZI", 0.0);
    s.dogleg = f("DOGLEG", 0.0);
    s.tortmeth = t("TORTMETH", s.tortmeth);
    s.sdinc = f("SDINC", 0.0);
    s.sdazi = f("SDAZI", 0.0);
    s.bpinc = f("BPINC", 0.0);
    s.bpazi = f("BPAZI", 0.0);
    const data::Field* seed = ds.findField(QStringLiteral("SEED"));
    s.seed = seed ? seed->asInteger() : 0;
    return s;
}

// Loads a path file into a private dataset with the layout of "path", which planpath and actpath
// share, so the tables in memory stay as they are. The DEPTH index goes on before readstations,
// which returns stations in the dataset's visible order. On an error the stations keep what the
// caller passed in.
Status readsource(const QString& table, PathStations& stations) {
    data::MessageCapture capture;
    data::Dataset ds(table);
    if (!data::definetable(ds, kPath))
        return capture.fold(
            Status::error(data::translatetext(QStringLiteral("Field definition not found for ")) + kPath));
    if (Status st = data::loadscen(ds, table); !st)
        return capture.fold(st);
    ds.setIndexFieldNames(QStringLiteral("DEPTH"));
    stations = readstations(ds);
    return Status::success();
}

Status savestations(const QString& name, const PathStations& stations) {
    data::Dataset ds(name);
    if (!data::definetable(ds, kPath))
        return Status::error(data::translatetext(QStringLiteral("Field definition not found for ")) + kPath);
    fillpathdataset(ds, stations);
    return data::savescen(ds, name);
}

} // namespace

// Replaces the rows in two passes: appendstations creates them with depth, inclination and
// azimuth, then writestations fills in the computed columns. The second pass pairs rows and
// stations by position, so under a depth index the stations must come in depth order. If one of
// the three surveyed fields is missing, the dataset is left empty.
void fillpathdataset(data::Dataset& ds, const PathStations& stations) {
    if (!ds.active())
        ds.createDataSet();
    ds.emptyDataSet();
    if (!appendstations(ds, stations))
        return;
    writestations(ds, stations);
    ds.first();
}

// The interval comes from the scenario only when it is above zero: a tcalcint of 30 gives 30,
// while 0 or a negative value gives 10.
double defaultcalcint() {
    const data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    if (scen && scen->active() && !scen->isEmpty() && scen->findField(QStringLiteral("tcalcint"))) {
        const double v = scen->asFloat(QStringLiteral("tcalcint"));
        if (v > 0.0)
            return v;
    }
    return kFallbackCalcInt;
}

Status readpathruninputs(PathRunInputs& in, double vsectAzimuth) {
    in = PathRunInputs{};
    // The azimuth is a by-value parameter, so it survives the reset of the inputs even when the
    // caller passes the one stored in them.
    in.vsectAzimuth = vsectAzimuth;
    in.report.depthFactor = data::units().lnfac();
    in.report.depthLabel = data::units().lnlab();
    in.newSeed = clockseeds();

    data::Dataset& sections = data::table(kPcsect);
    if (!sections.active())
        return Status::error(data::translatetext(QStringLiteral("Field definition not found for ")) + kPcsect);
    // The position of a section in the list is its record number in TOP order less one.
    // savepathrun finds the records for the seeds by the same rule, so the two orders must stay
    // the same.
    data::IndexGuard order(sections, QStringLiteral("TOP"));
    // The walk runs to the end of the table; the bookmark brings the shared cursor back to the row
    // it was on.
    const data::Dataset::Bookmark here = sections.bookmark();
    bool planned = false, actual = false;
    for (sections.first(); !sections.eof(); sections.next()) {
        in.sections.push_back(readsection(sections));
        // Case is ignored, so "p" counts as "P". Noting the sources here means a plan or actual
        // path file is read only when some section draws on it.
        const QString source = in.sections.back().source.toUpper();
        planned = planned || source == u"P";
        actual = actual || source == u"A";
    }
    sections.gotoBookmark(here);
    if (planned)
        if (Status st = readsource(QStringLiteral("planpath"), in.planpath); !st)
            return st;
    if (actual)
        if (Status st = readsource(QStringLiteral("actpath"), in.actpath); !st)
            return st;
    return Status::success();
}

// Saves are independent: a failed one does not stop those after it, and the first failure is what
// the caller gets. Optional tables are written whenever the result holds them, even after a run
// that failed; the path itself needs a successful run.
Status savepathrun(const PathRunResult& result, bool succeeded, const PathRunReport& report) {
    data::MessageCapture capture;
    Status first;
    auto keep = [&](const Status& st) {
        if (first && !st)
            first = st;
    };

    // Drawn seeds go into the sections, so the same path can be made again.
    if (!result.seeds.empty()) {
        data::Dataset& sections = data::table(kPcsect);
        data::IndexGuard order(sections, QStringLiteral("TOP"));
        for (const auto& [index, seed] : result.seeds) {
            // Index 0 is record 1. When the cursor does not arrive at the requested record, as
            // with a table that has become shorter, the seed is dropped instead of landing in
            // another section.
            sections.setRecNo(index + 1);
            if (sections.recNo() != index + 1)
                continue;
            data::editrecord(sections);
            sections.setValue(QStringLiteral("SEED"), seed);
            data::postrecord(sections);
        }
        keep(data::savescen(sections, kPcsect));
    }
    if (result.sect1)
        keep(savestations(QStringLiteral("sect1"), *result.sect1));
    if (result.interp)
        keep(savestations(QStringLiteral("interp"), *result.interp));
    if (result.trans)
        keep(savestations(QStringLiteral("trans"), *result.trans));

    if (succeeded) {
        report.say(data::translatetext(QStringLiteral("Saving path to file")));
        const Status saved = savestations(kPath, result.path);
        keep(saved);
        // The table in memory is reloaded only from a file that was just written; after a failed
        // save it keeps its present rows.
        if (saved) {
            report.say(data::translatetext(QStringLiteral("Loading path to table")));
            data::Dataset& path = data::table(kPath);
            keep(data::loadscen(path, kPath));
        }
    }
    return capture.fold(first);
}

} // namespace zelkor::wellbore
