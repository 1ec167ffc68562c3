#pragma once

// Log resampling: a reduced copy of a log table, one row per fixed interval of
// its TIME or DEPTH key. Each interval holds the records with
// start < key <= end; the first starts at the first key rounded down to a
// whole interval, the last ends at the last key. Each sampled field is reduced
// by its function (AVG, MIN, MAX, MED the median, ACT the value at the
// interval's end) over the values strictly inside its noise limits; missing
// values (-999) and empty ones are never sampled, and an interval without
// values gives -999. One pass over the records in key order.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>

#include <vector>

namespace zelkor::logs {

// Sampling functions by code.
enum SampleFunction { SampleAvg = 0, SampleMin = 1, SampleMax = 2, SampleMed = 3, SampleAct = 4 };
// The code of a function text: the position of the upper-case text in
// "AVG,MIN,MAX,MED,ACT"; -1 (not sampled) for anything else, empty included.
int samplefunction(const QString& text);

// The target name proposed for a source: the trailing characters isnumber
// accepts (digits, "+", "-", ".") among the last four skipped, and an "R"
// before them made "S" (RUN1R gives RUN1S, DATA gives DATA); empty when all
// of the last four pass.
QString sampletargetname(const QString& source);

// The settings of one field of the source, as logfld holds them.
struct SampleSetting {
    QString field;
    QString function; // "AVG" ... or empty
    double lonoise = -999.0; // -999: no limit
    double hinoise = -999.0;
};

struct SampleRun {
    QString key;           // "TIME" or "DEPTH"
    double interval = 0.0; // minutes for TIME, stored depth units for DEPTH
    std::vector<SampleSetting> settings;
};

struct SampleCounts {
    long long source = 0; // records inside an interval
    long long target = 0; // rows written
};

// Fills target (which must have source's fields, active, and is emptied
// first) with one row per interval. An interval of 0 or less gives "Sampling
// Interval must be defined"; a missing key field, or more than ten million
// intervals, a message; target is then left empty.
Status samplelog(const data::Dataset& source, const SampleRun& run, data::Dataset& target, SampleCounts* counts = nullptr);

// The value of rank k (from 0) among v[0..], by the selection routine of
// groups of five; v is rearranged by the group sorts of the outermost call.
double selectrank(std::vector<double>& v, int k);
// The message "Test median" shows.
QString testmediantext();

// The dialog's whole "OK" after its checks: the source's field settings
// written to logfld, the target registered when it is new (description desc),
// sampled and saved. exists: the target was registered before.
Status resamplelog(const QString& source, const QString& target, const SampleRun& run, const QString& desc,
                   SampleCounts* counts = nullptr);

} // namespace zelkor::logs
