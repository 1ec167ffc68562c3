#pragma once

// Computed curves of a log table: DEPTH interpolated in time from a
// reference log's TIME and DEPTH, and TVD interpolated along a well path by
// minimum curvature with the survey engine. The curve functions are pure (plain
// values in, values out, -999 for missing); the table functions read the
// registry and files on the UI thread, add the field definition when the
// table lacks it, and write the table's file.

#include "data/status.h"
#include "wellbore/pathcalcs.h"

#include <QString>

#include <cmath>
#include <limits>
#include <vector>

namespace zelkor::logs {

// A value that is not there (an empty cell): NaN in the inputs below.
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct TimeDepth {
    double time = 0.0;
    double depth = 0.0;
};

// The depth at each time, interpolated linearly between the reference records
// around it (the reference is taken in time order; its depths may rise or
// fall). Times before the first reference time, after the last, or missing
// (NaN) give -999; a time several reference records share stands for the
// last of them, so equal times never divide by zero. A reference whose times are
// all equal (or empty) gives "Reference times not different" and leaves depths
// unchanged.
Status depthfromtime(std::vector<TimeDepth> reference, const std::vector<double>& times, std::vector<double>& depths);

// The true vertical depth at each measured depth along the stations (taken in
// depth order): the survey engine's interpolation in the interval holding the
// depth, so a station's own depth gives its TVD. Depths below 0, before the
// first station, beyond the last or missing (NaN) give -999.
std::vector<double> tvdfrompath(std::vector<wellbore::SurveyPoint> stations, const std::vector<double>& depths);

// --- Table runs (the "OK" of "Add depth curve" and the "Process" of the TVD dialog) --

// The checks before a depth-curve run, in order: reference TIME, reference
// DEPTH, current TIME. addField: the current log lacks DEPTH, which the run adds.
Status checkdepthcurve(const QString& table, const QString& reference, bool& addField);
// Fills DEPTH of table from reference (adding the field's definition when it
// lacks one) and writes the table's file. "Reference times not different"
// changes no value.
Status adddepthcurve(const QString& table, const QString& reference);

// The stations of a path table of the scenario ("path", "planpath", "actpath")
// in depth order; empty values read as 0.
std::vector<wellbore::SurveyPoint> pathstations(const QString& pathTable);
// The checks before a TVD run: the path has stations, the log has DEPTH.
// addField: the log lacks TVD, which the run adds.
Status checktvdcurve(const QString& table, const QString& pathTable, bool& addField);
// Fills TVD of table from the path (adding the field's definition when it
// lacks one) and writes the table's file. notice: "Reference path data does
// not cover log interval" when no log depth lies on the path.
Status addtvdcurve(const QString& table, const QString& pathTable, QString* notice = nullptr);

} // namespace zelkor::logs
