#pragma once

// What the five cases of a drag or reaming risk on friction factor really
// ran on. The intervals of the friction factor profile marked "Replace in drag
// risk" take case i's factor, ffmin + (i - 1) x ffinc; every other interval
// keeps its own pick-up, slack-off and torque factors. With no interval
// marked, the five cases all run on the profile's own factors and are one and
// the same case: legends, report headings and the result windows then name
// the profile's factors instead of a series that was never used.

#include "calc/calcinputs.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zelkor::calc {

struct FfCases {
    // No interval marked: every case used the profile's own factors.
    bool profile = false;
    // Five texts, one per case: the case's factor ("0.15"), or the profile's
    // factors from the top interval down ("0.2/0.25").
    QStringList values;
    // The value with what it is, for a legend: "0.15" as it stands, or
    // "Profile FF 0.2/0.25".
    QString named(int caseNo) const;
};

FfCases ffcases(const std::vector<FrictionRow>& ffprof, double ffmin, double ffinc);
// The same for the current scenario record and its friction factor profile.
FfCases ffcases();
// The rows of the current friction factor profile; none when it is not open.
std::vector<FrictionRow> readffprof();

// The profile's own factors as one text, from the top interval down:
// "0.2/0.25" when every interval has one factor for pick-up, slack-off and
// torque, else each of the three named ("P/U 0.2/0.25, S/O 0.2/0.3, Trq
// 0.2/0.25"). Neighbouring intervals with the same factors count once.
QString ffprofiletext(const std::vector<FrictionRow>& ffprof);

} // namespace zelkor::calc
