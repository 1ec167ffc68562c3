#pragma once

// The check every accepted plan must pass: its stations re-surveyed by the
// program's own minimum curvature put each named point where it was aimed,
// within 0.1 ft. A solver that writes a wrong inclination or depth anywhere
// above a point moves the point, so this catches what the solver's own
// numbers cannot.

#include "pathplan/planpath.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zelkor::pathplan::test {

struct Aim {
    QString remark;
    double north, east, tvd;
};

inline void expectLandsOn(std::vector<PlanStation> stations, std::initializer_list<Aim> aims, double vsazi = 0.0) {
    ASSERT_TRUE(dogleg(stations, vsazi));
    for (const Aim& a : aims) {
        const PlanStation* hit = nullptr;
        for (const PlanStation& s : stations)
            if (s.remark == a.remark)
                hit = &s;
        ASSERT_NE(hit, nullptr) << a.remark.toStdString();
        EXPECT_NEAR(hit->north, a.north, 0.1) << a.remark.toStdString();
        EXPECT_NEAR(hit->east, a.east, 0.1) << a.remark.toStdString();
        EXPECT_NEAR(hit->tvd, a.tvd, 0.1) << a.remark.toStdString();
    }
}

// The points the solver aimed at hold: the plan passes the landing check
// with them, they name every point in `names`, and the same stations with
// the aim number `moved` (counted round) displaced by 0.2 ft are refused, so
// the check is live. An empty text when all holds.
inline std::string aimsHold(const PlanPath& path, std::initializer_list<QString> names, std::size_t moved = 0) {
    if (const Status st = checklanding(path); !st)
        return st.message().toStdString() + "; ";
    const std::vector<PlanAim>& aims = path.aims();
    for (const QString& n : names) {
        bool named = false;
        for (const PlanAim& a : aims)
            named = named || a.remark == n;
        if (!named)
            return "no aim at " + n.toStdString() + "; ";
    }
    PlanPath off(path.planint());
    off.stations() = path.stations();
    for (std::size_t i = 0; i < aims.size(); ++i) {
        const double d = i == moved % aims.size() ? 0.2 : 0.0;
        off.aim(aims[i].remark, aims[i].md, aims[i].north + d * 0.6, aims[i].east - d * 0.8, aims[i].tvd);
    }
    return checklanding(off) ? "an aim 0.2 ft off passes the check; " : std::string();
}

} // namespace zelkor::pathplan::test
