#pragma once

// The check every accepted plan must pass: its stations re-surveyed by the
// program's own minimum curvature put each named point where it was aimed,
// within 0.1 ft. A solver that writes a wrong inclination or depth anywhere
// above a point moves the point, so this catches what the solver's own
// numbers cannot.

#include "pathplan/planpath.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

} // namespace zelkor::pathplan::test
