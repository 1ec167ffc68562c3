/*
 * Moves survey stations between path datasets and plain vectors, and runs the survey calculation
 * on a path file. One column list pairs dataset fields with station members, so reading, appending
 * and writing back agree on what goes where. calculatepathfile loads a file into a private
 * dataset, turns its rows into stations, computes them, and puts the results into the same rows
 * before saving. Rows and stations are matched by position, so the dataset's order must not change
 * between reading and writing.
 */
#include "wellbore/pathtable.h"

#include "data/sink.h"

#include "data/dataset.h"
#include "data/store.h"
#include "wellbore/pathimport.h"

#include <iterator>

namespace zelkor::wellbore {

namespace {

// Field positions looked up once per dataset, so the row loops need no search by name. A negative
// position means the dataset has no such column.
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

    // True when all the columns exist; writing needs this, while reading can do without some of
    // them.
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

// Each column of the table beside the station's value it holds: the three
// surveyed first, then those the survey calculation computes.
struct StationColumn {
    // Both sides are pointers to members: the first picks the position within a PathFields, the
    // second the value within a station. One loop over the list can then serve all columns.
    int PathFields::*field;
    double SurveyStation::*value;
};
constexpr StationColumn kStationColumns[] = {
    {&PathFields::depth, &SurveyStation::depth},
    {&PathFields::inc, &SurveyStation::inc},
    {&PathFields::azi, &SurveyStation::azi},
    {&PathFields::dogleg, &SurveyStation::dogleg},
    {&PathFields::cumdogleg, &SurveyStation::cumdogleg},
    {&PathFields::tvd, &SurveyStation::tvd},
    {&PathFields::north, &SurveyStation::north},
    {&PathFields::east, &SurveyStation::east},
    {&PathFields::reach, &SurveyStation::reach},
    {&PathFields::unwrapped, &SurveyStation::unwrapped},
    {&PathFields::actdir, &SurveyStation::actdir},
    {&PathFields::vsect, &SurveyStation::vsect},
    {&PathFields::toolface, &SurveyStation::toolface},
};
// Splits the list between two writers: appendstations takes the entries below this index,
// writestations those from it on. An entry moved across the border changes which of them writes
// it, so the order of the list matters.
constexpr std::size_t kSurveyedColumns = 3;

} // namespace

// Compares the row under the cursor with the last one kept, by exact equality of all three values.
// Depths 100, 100, 100, 200 with equal angles lose two rows, whereas 100 and 100.001 both stay.
// Only neighbours are compared, so the result depends on the dataset's order.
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
            // The cursor now stands on a row equal to the kept values, so another turn would
            // delete the station that is meant to remain.
            if (last)
                break;
            // The following row has moved up under the cursor; stepping on would leave it
            // unchecked.
            continue;
        }
        depth = d;
        inc = i;
        azi = a;
        ds.next();
    }
    return removed;
}

// Goes through the visible order but reads cells by physical row, so the cursor does not move. A
// dataset that is not active gives an empty list, and an absent column reads as 0 for the whole
// list.
std::vector<SurveyStation> readstations(const data::Dataset& ds) {
    const PathFields f(ds);
    std::vector<SurveyStation> stations;
    const int count = ds.active() ? ds.recordCount() : 0;
    stations.reserve(size_t(count));
    for (int recNo = 1; recNo <= count; ++recNo) {
        // Record numbers start at 1 and follow the current index; the physical row is where the
        // cells are stored.
        const int row = ds.physicalRow(recNo);
        SurveyStation s;
        for (const StationColumn& c : kStationColumns)
            s.*c.value = cellOr0(ds, row, f.*c.field);
        stations.push_back(s);
    }
    return stations;
}

// The fields are checked before the first row is added, so a refusal leaves no half-filled rows
// behind. Computed columns are not set here; they need a call to writestations afterwards.
bool appendstations(data::Dataset& ds, const std::vector<SurveyStation>& stations) {
    const PathFields f(ds);
    if (f.depth < 0 || f.inc < 0 || f.azi < 0)
        return false;
    ds.reserve(int(stations.size()));
    for (const SurveyStation& s : stations) {
        const int row = ds.appendRaw();
        for (std::size_t i = 0; i < kSurveyedColumns; ++i)
            ds.setCell(row, f.*kStationColumns[i].field, s.*kStationColumns[i].value);
    }
    // Raw appends bypass the index, so the visible order has to be worked out again before anyone
    // reads by record number.
    ds.invalidateOrder();
    return true;
}

// Does nothing at all when a column is missing, so a caller that needs to know must check
// complete() first, as calculatepathfile does.
void writestations(data::Dataset& ds, const std::vector<SurveyStation>& stations) {
    const PathFields f(ds);
    if (!f.complete())
        return;
    // The shorter side decides: five stations against four rows write four.
    const int count = std::min(ds.recordCount(), int(stations.size()));
    // Rows first, values after: the visible order is by depth, which these writes keep.
    std::vector<int> rows(static_cast<size_t>(count));
    for (int recNo = 1; recNo <= count; ++recNo)
        rows[size_t(recNo - 1)] = ds.physicalRow(recNo);
    for (int i = 0; i < count; ++i) {
        const SurveyStation& s = stations[size_t(i)];
        const int row = rows[size_t(i)];
        for (std::size_t c = kSurveyedColumns; c < std::size(kStationColumns); ++c)
            ds.setCell(row, f.*kStationColumns[c].field, s.*kStationColumns[c].value);
    }
    ds.invalidateOrder();
}

// The checks run from cheap to costly, and nothing is written until loading and calculation have
// both succeeded.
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
    // writestations would silently skip an incomplete definition, and the file would then be saved
    // with its old values and reported as a success.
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

// All refusals come before the edit, so the scenario record in memory is unchanged when there is
// no field to hold the azimuth or no directory to save to.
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
