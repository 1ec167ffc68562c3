#pragma once

// The planned path a planning solver builds: stations added or replaced by
// depth, curves and straight sections filled at the interpolation interval,
// the path cut back to a depth, and every derived column recomputed by
// minimum curvature once the solver is done. A solver delivers depth,
// inclination and azimuth (plus a remark and the key-point mark); positions,
// doglegs and the rest always come from `dogleg`.

#include "data/status.h"
#include "wellbore/surveycalcs.h"

#include <QString>
#include <vector>

namespace zelkor::pathplan {

// More stations than this in one section means the interval or the section is
// absurd; a fill stops there rather than exhaust memory.
inline constexpr long kMaxSectionStations = 1000000;

struct PlanStation : wellbore::SurveyStation {
    QString remark;
    bool keypnt = false;
};

// A point a solver means its path to pass: the station at measured depth md,
// once re-surveyed, must lie at north, east and tvd. A solver names its key
// points in path order, so a section of negative length shows as an aim
// above the one before it.
struct PlanAim {
    QString remark;
    double md = 0.0, north = 0.0, east = 0.0, tvd = 0.0;
};

// How near a re-surveyed aim must lie to its point, feet.
inline constexpr double kAimTolerance = 0.1;

class PlanPath {
public:
    // The interpolation interval of addcrv and addline, feet; above 0.
    explicit PlanPath(double planint = 100.0) : planint_(planint > 0.0 ? planint : 100.0) {}

    // Adds a station, or overwrites the one at exactly the same depth, keeping
    // depth order. The azimuth is brought into [0, 360).
    void plpadd(const QString& remark, bool keypnt, double depth, double inc, double azi, double tvd, double east,
                double north);
    // Adds a station after every one at the same depth instead of
    // overwriting it: two key points at one depth (a TD with no length
    // beyond its target) both stay, the later one second.
    void plpaddafter(const QString& remark, bool keypnt, double depth, double inc, double azi, double tvd,
                     double east, double north);
    // Intermediate stations of the minimum-curvature curve from station 1 to
    // station 2, at every multiple of the interval strictly inside it.
    void addcrv(const QString& remark, bool keypnt, double md1, double inc1, double azi1, double tvd1, double east1,
                double north1, double md2, double inc2, double azi2, double tvd2, double east2, double north2);
    // Intermediate stations of a straight section from md0 to md1.
    void addline(const QString& remark, bool keypnt, double md0, double md1, double inc, double azi, double tvd0,
                 double east0, double north0);
    // Removes every station, and every aim, from depth - 0.01 down.
    void pathclrfrom(double depth);
    // Cuts the path back to the start of a section and writes its start
    // station. A start at the end of the path keeps that station's remark and
    // key-point mark (and the aim there), so continuing a path never loses
    // the key point it ended on; any other start is a key point named
    // `remark`.
    void beginsection(const QString& remark, double md0, double inc0, double azi0, double tvd0, double east0,
                      double north0);

    const std::vector<PlanStation>& stations() const { return stations_; }
    std::vector<PlanStation>& stations() { return stations_; }
    double planint() const { return planint_; }
    bool empty() const { return stations_.empty(); }

    // Adds an aim after the ones already named.
    void aim(const QString& remark, double md, double north, double east, double tvd) {
        aims_.push_back({remark, md, north, east, tvd});
    }
    const std::vector<PlanAim>& aims() const { return aims_; }

private:
    std::vector<PlanStation> stations_;
    std::vector<PlanAim> aims_;
    double planint_;
};

// Recomputes the derived columns of every station in its order (tvd, north,
// east after the first, dogleg, cumdogleg, reach, actdir in [0, 360), vsect,
// unwrapped, toolface). A first station at the surface gets every position
// column 0; a station with no horizontal offset takes the vertical-section
// azimuth as its direction.
Status dogleg(std::vector<PlanStation>& path, double vsazi);

// Where a section that starts at MD md0 in the direction inc0 / azi0 lies
// once the path is recomputed: the stations the section keeps (those more
// than 0.01 above md0) and the start station, re-surveyed by minimum
// curvature. A start with no station above it is the path's first station: at
// the surface when shallower than the tie-in depth, else a tie-in at the
// position given. tvd, east and north come in as given and go out as the
// path will have them, so a section built from them (from a start typed,
// rounded for display or interpolated between stations) lands where it aims.
void startonpath(const PlanPath& path, double md0, double inc0, double azi0, double& tvd, double& east,
                 double& north);

// The check a solver's path passes before it may be written: every station
// finite with an inclination within [0, 180], the aims in depth order, and
// each aim met by the stations re-surveyed by minimum curvature (a copy; the
// path is not changed). The message names the first point that fails.
Status checklanding(const PlanPath& path);

} // namespace zelkor::pathplan
