#include "wellbore/pathtable.h"

#include "data/sink.h"

#include "data/dataset.h"
#include "data/store.h"
#include "wellbore/pathimport.h"

namespace zelkor::wellbore {

namespace {

struct PathFields {
    int depth, inc, azi, dogleg, cumdogleg, tvd, north, east, reach, unwrapped, actdir, vsect, toolface;

    explicit PathFields(const data::Dataset& ds)
        : depth(ds.fieldIndex(QStringLiteral("DEPTH"))), inc(ds.fieldIndex(QStringLiteral("INC"))),
          azi(ds.fieldIndex(QStringLiteral("AZI"))), dogleg(ds.fieldIndex(QStringLiteral("DOGLEG"))),
          cumdogleg(ds.fieldIndex(QStringLiteral("CUMDOGLEG"))), tvd(ds.fieldIndex(QStringLiteral("TVD"))),
          north(ds.fieldIndex(QStringLiteral("NORTH"))), east(ds.fieldIndex(QStringLiteral("EAST"))),
          reach(ds.fieldIndex(QStringLiteral("REACH"))), unwrapped(ds.fieldIndex(QStringLiteral("UNWRAPPED"))),
          actdir(ds.fieldIndex(QStringLiteral("ACTDIR"))), vsect(ds.fieldIndex(QStringLiteral("VSECT"))),
          toolface(ds.fieldIndex(QStringLiteral("TOOLFACE"))) {}

    bool complete() const {
        for (int f : {depth, inc, azi, dogleg, cumdogleg, tvd, north, east, reach, unwrapped, actdir, vsect, toolface})
            if (f < 0)
                return false;
        return true;
    }
};

double cellOr0(const data::Dataset& ds, int row, int field) {
    return field < 0 ? 0.0 : ds.cellFloat(row, field);
}

} // namespace

int removeduplicatestations(data::Dataset& ds, const std::function<void()>& afterDelete) {
    ds.first();
    if (ds.eof())
        return 0;
    const QString depthField = QStringLiteral("DEPTH"), incField = QStringLiteral("INC"),
                  aziField = QStringLiteral("AZI");
    double depth = ds.asFloat(depthField);
    double inc = ds.asFloat(incField);
    double azi = ds.asFloat(aziField);
    int removed = 0;
    ds.next();
    while (!ds.eof()) {
        const double d = ds.asFloat(depthField);
        const double i = ds.asFloat(incField);
        const double a = ds.asFloat(aziField);
        if (d == depth && i == inc && a == azi) {
            // Deleting the last row leaves the cursor on the row before it.
            const bool last = ds.recNo() == ds.recordCount();
            ds.deleteRecord();
            ++removed;
            if (afterDelete)
                afterDelete();
            if (last)
                break;
            continue;
        }
        depth = d;
        inc = i;
        azi = a;
        ds.next();
    }
    return removed;
}

std::vector<SurveyStation> readstations(const data::Dataset& ds) {
    const PathFields f(ds);
    std::vector<SurveyStation> stations;
    const int count = ds.active() ? ds.recordCount() : 0;
    stations.reserve(size_t(count));
    for (int recNo = 1; recNo <= count; ++recNo) {
        const int row = ds.physicalRow(recNo);
        SurveyStation s;
        s.depth = cellOr0(ds, row, f.depth);
        s.inc = cellOr0(ds, row, f.inc);
        s.azi = cellOr0(ds, row, f.azi);
        s.dogleg = cellOr0(ds, row, f.dogleg);
        s.cumdogleg = cellOr0(ds, row, f.cumdogleg);
        s.tvd = cellOr0(ds, row, f.tvd);
        s.north = cellOr0(ds, row, f.north);
        s.east = cellOr0(ds, row, f.east);
        s.reach = cellOr0(ds, row, f.reach);
        s.unwrapped = cellOr0(ds, row, f.unwrapped);
        s.actdir = cellOr0(ds, row, f.actdir);
        s.vsect = cellOr0(ds, row, f.vsect);
        s.toolface = cellOr0(ds, row, f.toolface);
        stations.push_back(s);
    }
    return stations;
}

void writestations(data::Dataset& ds, const std::vector<SurveyStation>& stations) {
    const PathFields f(ds);
    if (!f.complete())
        return;
    const int count = std::min(ds.recordCount(), int(stations.size()));
    // Rows first, values after: the visible order is by depth, which these writes keep.
    std::vector<int> rows(static_cast<size_t>(count));
    for (int recNo = 1; recNo <= count; ++recNo)
        rows[size_t(recNo - 1)] = ds.physicalRow(recNo);
    for (int i = 0; i < count; ++i) {
        const SurveyStation& s = stations[size_t(i)];
        const int row = rows[size_t(i)];
        ds.setCell(row, f.dogleg, s.dogleg);
        ds.setCell(row, f.cumdogleg, s.cumdogleg);
        ds.setCell(row, f.tvd, s.tvd);
        ds.setCell(row, f.north, s.north);
        ds.setCell(row, f.east, s.east);
        ds.setCell(row, f.reach, s.reach);
        ds.setCell(row, f.unwrapped, s.unwrapped);
        ds.setCell(row, f.actdir, s.actdir);
        ds.setCell(row, f.vsect, s.vsect);
        ds.setCell(row, f.toolface, s.toolface);
    }
    ds.invalidateOrder();
}

Status calculatepathfile(const QString& table, const SurveyCalcOptions& options) {
    if (!ispathtable(table))
        return Status::error(data::translatetext(QStringLiteral("Invalid path type")));
    if (data::store().dirs.scen.isEmpty())
        return Status::error(data::translatetext(QStringLiteral("No scenario is open; nothing was calculated.")));
    data::MessageCapture capture;
    data::Dataset ds(table);
    if (!data::definetable(ds, QStringLiteral("path")))
        return capture.fold(
            Status::error(data::translatetext(QStringLiteral("Field definition not found for ")) + "path"));
    if (!PathFields(ds).complete())
        return Status::error(
            data::translatetext(QStringLiteral("The path definition lacks one of its survey columns")));
    if (Status st = data::loadscen(ds, table); !st)
        return capture.fold(st);
    std::vector<SurveyStation> stations = readstations(ds);
    if (Status st = calculateSurvey(stations, options); !st)
        return st;
    writestations(ds, stations);
    return capture.fold(data::savescen(ds, table));
}

Status saveplandir(double azimuth) {
    data::Dataset* scenario = data::store().find(QStringLiteral("scenario"));
    if (!scenario || !scenario->active() || !scenario->findField(QStringLiteral("plandir")))
        return Status::error(data::translatetext(QStringLiteral("Field definition not found for ")) + "scenario");
    if (data::store().dirs.scen.isEmpty())
        return Status::error(
            data::translatetext(QStringLiteral("No scenario is open; the vertical section azimuth was not saved.")));
    data::editrecord(*scenario);
    scenario->setValue(QStringLiteral("plandir"), azimuth);
    data::postrecord(*scenario);
    return data::savescen(*scenario, QStringLiteral("scenario"));
}

} // namespace zelkor::wellbore
