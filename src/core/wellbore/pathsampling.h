#pragma once

// Building a calculation path from source paths, section by section: the
// steps that put stations into the path being built (copy, interpolate,
// extend), the two that change their directions (random tortuosity and the
// transition back onto the source), and the run that chains them over the
// sections table `pcsect`.
//
// Everything here works on plain station vectors in depth order, in stored
// units (feet, degrees), and returns a Status whose text the caller shows.
// The wizard of the path editor and the planning window's tortuosity page
// both drive these functions; neither needs a window to test them.

#include "data/status.h"
#include "wellbore/surveycalcs.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zelkor::data {
class Lcg32;
class Dataset;
} // namespace zelkor::data

namespace zelkor::wellbore {

using PathStations = std::vector<SurveyStation>;

// One row of `pcsect` in stored units. Codes are kept as read; the run
// upper-cases them.
struct PathSection {
    double top = 0.0;
    double bottom = 0.0;
    QString source = QStringLiteral("A");   // P planned, A actual, E extend the path built so far
    QString sample = QStringLiteral("I");   // C copy, I interpolate, B both, S none
    double calcint = 0.0;                   // station spacing of interpolation and extension
    QString calctype = QStringLiteral("N"); // S straight, C curve, T transition, N none
    double extlen = 0.0;
    double tranlen = 0.0;
    bool lastinc = true;
    bool lastazi = true;
    bool lastdl = true;
    double inc = 0.0;
    double azi = 0.0;
    double dogleg = 0.0;                    // severity of a curve extension, deg/100 ft
    QString tortmeth = QStringLiteral("N"); // R random with bias, N none
    double sdinc = 1.0;                     // deg/100 ft
    double sdazi = 1.0;
    double bpinc = 10.0; // percent
    double bpazi = 10.0;
    std::int32_t seed = 0; // 0: a new seed is drawn by the run
};

// The quality presets of the wizard and the planning page.
struct TortPreset {
    const char* caption;
    double sdinc, sdazi, bpinc, bpazi;
};
inline constexpr TortPreset kTortPresets[] = {
    {"&Poor", 1.0, 1.0, 10.0, 10.0},
    {"&Medium", 0.75, 0.75, 15.0, 15.0},
    {"&Good", 0.5, 0.5, 20.0, 20.0},
};

// How a run tells depths in its messages and reports its progress.
struct PathRunReport {
    double depthFactor = 1.0; // stored depth -> display depth
    QString depthLabel;
    std::function<void(const QString&)> status; // a status line; may be empty

    // A depth as the messages write it: display units, width 8, 2 decimals.
    QString depthText(double storedDepth) const;
    // "text", a blank, the depth as depthText writes it and the depth label.
    void sayDepth(const char* text, double storedDepth) const;
    void say(const QString& text) const {
        if (status)
            status(text);
    }
};

// The state of one section while its steps run.
struct SectionStep {
    double top = 0.0;    // source depths for the sampling and extension steps,
    double bottom = 0.0; // shifted by the offset for tortuosity and transition
    double offset = 0.0; // added to every source depth written into the path
    double calcint = 0.0;
    QString calctype = QStringLiteral("N");
    double length = 0.0; // extension or transition length
    bool lastinc = true;
    bool lastazi = true;
    bool lastdl = true;
    double inc = 0.0; // direction and severity of an extension
    double azi = 0.0;
    double dogleg = 0.0;
    double sdinc = 1.0; // tortuosity: standard deviations in deg/100 ft,
    double sdazi = 1.0;
    double bpinc = 0.1; // and biases as fractions
    double bpazi = 0.1;
    // The last station of the path before the section was added, with its
    // computed position; hasEnd is false while the path was empty.
    SurveyStation endStation;
    bool hasEnd = false;
};

// More stations than this in one path are refused (a tiny interval over a long well).
inline constexpr std::size_t kMaxPathStations = 1'000'000;

// Writes a station at depth: a station at exactly that depth is overwritten
// (direction only), otherwise a new one is inserted in depth order.
void putstation(PathStations& path, double depth, double inc, double azi);

// Source stations from top to bottom (inclusive, bounds to 2 decimals) into trg at depth + offset.
Status copysect(const PathStations& src, PathStations& trg, const SectionStep& step, const PathRunReport& report);
// The source interpolated every calcint from top; the last source interval
// reaching the bottom is sampled to its end. Samples at or above the end of
// the path built before the section are skipped.
Status interpsect(const PathStations& src, PathStations& trg, const SectionStep& step, const PathRunReport& report);
// A straight (calctype "S") or curved extension of path below the section;
// takes the extension direction from the path when lastinc / lastazi are set
// (and keeps it in step).
Status extend(PathStations& path, SectionStep& step, const PathRunReport& report);
// Random tortuosity with bias over the section's stations (shifted depths).
void addtort(PathStations& trg, const SectionStep& step, data::Lcg32& random);
// Blends the section's stations from the end of the path before it back onto
// the source over step.length, then takes their directions from the blended
// positions. trg must hold computed positions. A length of 0 adds nothing.
Status transition(const PathStations& src, PathStations& trg, const SectionStep& step);
// Recomputes the path columns (the survey calculations, vertical section azimuth given).
Status dogleg(PathStations& trg, double vsectAzimuth, const PathRunReport& report);

// --- The run ------------------------------------------------------------------------

struct PathRunInputs {
    std::vector<PathSection> sections; // in top order
    PathStations planpath;             // the source files, in depth order
    PathStations actpath;
    double vsectAzimuth = 0.0;
    PathRunReport report;
    // A fresh non-zero seed for a random section whose seed is 0.
    std::function<std::int32_t()> newSeed;
};

struct PathRunResult {
    PathStations path;
    // Seeds drawn during the run: (section index, seed).
    std::vector<std::pair<int, std::int32_t>> seeds;
    // The last snapshot of each kind taken during the run.
    std::optional<PathStations> sect1, interp, trans;
};

// Builds the calculation path from the sections. On failure the result holds
// what was built before the failing section (and the seeds and snapshots
// taken so far); the message names the section.
Status createpath(const PathRunInputs& in, PathRunResult& out);

// A generator of new seeds started from the clock.
std::function<std::int32_t()> clockseeds();

// Reads the inputs of a run from the program's tables: the sections from the
// global `pcsect`, the source paths that the sections name from their files,
// units from the current unit set. A source file that cannot be read is
// refused.
Status readpathruninputs(PathRunInputs& in, double vsectAzimuth);

// Writes a run's outcome: the seeds drawn into the global `pcsect` (saved),
// the snapshots "sect1", "interp" and "trans", and - only when the run
// succeeded - the path as "path", read back into the global `path`. A failed
// run never touches `path`, in memory or on disk.
Status savepathrun(const PathRunResult& result, bool succeeded, const PathRunReport& report);

// The stations of a dataset defined as "path" written as its whole content.
void fillpathdataset(data::Dataset& ds, const PathStations& stations);

// The default interval for a new section, in stored units: the scenario's
// profile calculation interval, or 10 ft when it has none.
double defaultcalcint();

} // namespace zelkor::wellbore
