/*
 * Shared arithmetic for the engine walks: it sizes the profile step, builds the survey path a walk
 * follows, turns percentage series into factors and checks what a string row holds. The functions
 * keep no state and do not depend on one another, so they can be called in any order. Only the
 * junk-slot check can refuse its input; the centraliser share falls back to 0 and a path without
 * stations stays empty.
 */
#include "calc/enginewalk.h"
#include "calc/inputchecks.h"

#include "data/trigdeg.h"
#include "shell/translate.h"

#include <algorithm>

namespace zelkor::calc {

namespace {

QString tr(const char* text) {
    return shell::translatetext(QString::fromUtf8(text));
}

// Capacity a node array would have: 100, growing by 100.
int nodeCapacity(std::size_t n) {
    // Rounds up to whole hundreds with at least one block: 0 and 100 nodes give 100, 101 gives
    // 200.
    return 100 * std::max<int>(1, int((n + 99) / 100));
}

} // namespace

double nodestep(double first, double depth, std::size_t holes, std::size_t strings) {
    const int caps = nodeCapacity(holes) + nodeCapacity(strings);
    return growstep(first, depth, 2.0 + caps, 2000.0);
}

void loadenginepath(std::vector<wellbore::SurveyPoint>& path, const std::vector<SurveyStation>& stations, double depth,
                    PathExtension order) {
    path.clear();
    path.reserve(stations.size() + 2);
    if (stations.empty())
        return;
    if (stations.front().depth > 0.0)
        path.push_back({0, 0, 0, 0, 0, 0});
    for (const SurveyStation& p : stations)
        path.push_back({p.depth, p.inc, p.azi, p.tvd, p.north, p.east});
    const wellbore::SurveyPoint last = path.back();
    // The negated test also stops here for a depth that is not a number.
    if (!(depth > last.md))
        return;
    const double d = depth - last.md;
    const double si = data::sind(last.inc);
    const double ca = data::cosd(last.azi), sa = data::sind(last.azi);
    // The order of the factors can change the last bit of a floating-point product, so the two
    // forms below must not be merged.
    const bool directionFirst = order == PathExtension::DirectionFirst;
    path.push_back({depth, last.inc, last.azi, last.tvd + data::cosd(last.inc) * d,
                    last.north + (directionFirst ? ca * si * d : d * si * ca),
                    last.east + (directionFirst ? sa * si * d : d * si * sa)});
}

MudFactors mudfactors(const std::array<double, 5>& mwSeries, const std::array<double, 5>& rheoSeries) {
    MudFactors f;
    for (std::size_t k = 0; k < f.mw.size(); ++k) {
        // A change of 10 percent gives 1.1, one of -5 percent 0.95.
        f.mw[k] = 1.0 + mwSeries[k] / 100.0;
        f.rheo[k] = 1.0 + rheoSeries[k] / 100.0;
    }
    return f;
}

double centraliserfraction(QChar mode, int qty, double clen, double length, double itemLength) {
    if (mode == QLatin1Char('T'))
        return length > 0.0 ? qty * clen / length : 0.0;
    if (mode == QLatin1Char('J'))
        return qty * itemLength > 0.0 ? clen / (qty * itemLength) : 0.0;
    if (mode == QLatin1Char('C'))
        return itemLength > 0.0 ? qty * clen / itemLength : 0.0;
    return 0.0;
}

Status checkjunkslots(bool bit, double jsa, double bladeFraction, const QString& name) {
    if (!bit && jsa <= 0.0 && bladeFraction > 0.0)
        return Status::error(tr("JSA not defined for bladed section ") + name);
    if (!bit && jsa > 0.0 && bladeFraction <= 0.0)
        return Status::error(tr("JSA defined for non bladed section ") + name);
    if (bit && jsa == 0.0)
        return Status::error(tr("Bit requires JSA to be entered in String definition"));
    return Status::success();
}

} // namespace zelkor::calc
