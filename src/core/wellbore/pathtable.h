#pragma once

// The survey calculations applied to a path table: the stations of `path`,
// `planpath` or `actpath` read from the table's file in the scenario
// directory, walked by calculateSurvey, and every computed column written
// back into that file. The table in memory is not touched; the window that
// shows it reads the file afresh afterwards.

#include "data/status.h"
#include "wellbore/surveycalcs.h"

#include <QString>

#include <functional>
#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::wellbore {

// The stations of a dataset defined as "path", in the order of its index
// (depth), with the computed columns as stored; an empty value reads as 0.
std::vector<SurveyStation> readstations(const data::Dataset& ds);
// Appends a row for each station with its depth, inclination and azimuth;
// false, with nothing appended, when the dataset lacks one of those fields.
bool appendstations(data::Dataset& ds, const std::vector<SurveyStation>& stations);
// Writes the computed columns of the stations back into the rows they were
// read from (same order); depth, inclination, azimuth, key point, interpolated
// and remark are left as they are.
void writestations(data::Dataset& ds, const std::vector<SurveyStation>& stations);

// Deletes every station whose depth, inclination and azimuth equal those of
// the station before it in the dataset's order, keeping the first of each run.
// afterDelete runs after each deletion (a window lets its events through
// there). Returns the number of stations deleted; the cursor is left on the
// last row looked at.
int removeduplicatestations(data::Dataset& ds, const std::function<void()>& afterDelete = {});

// Loads the table's file, recomputes it and saves it. A file that cannot be
// read, stations that cannot be calculated or a failed save leave the file as
// it was. A missing file is an empty table and is saved empty. Every problem,
// the data store's included, comes back in the status; nothing is shown.
Status calculatepathfile(const QString& table, const SurveyCalcOptions& options);

// Writes the vertical-section azimuth into the scenario record (`plandir`)
// and saves the scenario record.
Status saveplandir(double azimuth);

} // namespace zelkor::wellbore
