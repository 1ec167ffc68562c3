// What the five friction-factor cases ran on, as legends, report headings
// and result windows name it.

#include "calc/ffcases.h"

#include <gtest/gtest.h>

using namespace zelkor;
using calc::FrictionRow;

TEST(FfCases, SeriesWhenAnIntervalIsMarkedElseTheProfilesOwnFactors) {
    const FrictionRow cased{0, false, 0.2, 0.2, 0.2}, open{7000, true, 0.25, 0.25, 0.25};
    FrictionRow openUnmarked = open;
    openUnmarked.calc = false;
    const struct {
        const char* name;
        std::vector<FrictionRow> rows;
        double ffmin, ffinc;
        bool profile;
        const char* value; // every case's text when the profile's, else case 4's
        const char* named; // case 4 named for a legend
    } cases[] = {
        // Single precision as the engine holds it, shown without its float noise.
        {"one interval marked", {cased, open}, 0.15, 0.05, false, "0.3", "0.3"},
        {"cased and open hole", {cased, openUnmarked}, 0.15, 0.05, true, "0.2/0.25", "Profile FF 0.2/0.25"},
        {"rows out of depth order", {openUnmarked, cased}, 0.15, 0.05, true, "0.2/0.25", "Profile FF 0.2/0.25"},
        {"neighbours with one factor count once",
         {cased, {3000, false, 0.2, 0.2, 0.2}, openUnmarked, {9000, false, 0.2, 0.2, 0.2}},
         0.1,
         0.1,
         true,
         "0.2/0.25/0.2",
         "Profile FF 0.2/0.25/0.2"},
        {"pick-up, slack-off and torque differ",
         {cased, {7000, false, 0.25, 0.3, 0.255}},
         0.1,
         0.1,
         true,
         "P/U 0.2/0.25, S/O 0.2/0.3, Trq 0.2/0.255",
         "Profile FF P/U 0.2/0.25, S/O 0.2/0.3, Trq 0.2/0.255"},
        // Nothing runs on an empty profile; the scenario's series is all there is.
        {"no profile", {}, 0.1, 0.1, false, "0.4", "0.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const calc::FfCases ff = calc::ffcases(c.rows, c.ffmin, c.ffinc);
        EXPECT_EQ(ff.profile, c.profile);
        ASSERT_EQ(ff.values.size(), 5);
        if (c.profile)
            EXPECT_EQ(ff.values, QStringList(5, c.value));
        else
            EXPECT_EQ(ff.values[3], c.value);
        EXPECT_EQ(ff.named(4), c.named);
    }
    EXPECT_EQ(calc::ffcases({cased, open}, 0.15, 0.05).values, QStringList({"0.15", "0.2", "0.25", "0.3", "0.35"}));
}
