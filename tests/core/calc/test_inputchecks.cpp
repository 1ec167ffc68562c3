#include "calc/inputchecks.h"

#include "calc/hydcalcs.h"
#include "calc/sascalcs.h"
#include "calc/tadcalcs.h"
#include "hydfixture.h"
#include "sasfixture.h"
#include "tadfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace zelkor;
using namespace zelkor::calc;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The engines' loads, each on a well of its own that loads cleanly.
struct Engine {
    const char* name;
    std::function<CalcInputs()> well;
    std::function<Status(const CalcInputs&)> load;
};

CalcInputs tadWell() {
    TadInputs in = calc::test::baseInputs(10000.0);
    in.path = calc::test::straightPath(10000.0, 30.0, 45.0);
    return in;
}

const Engine kEngines[] = {
    {"torque and drag", tadWell, [](const CalcInputs& in) { TadState s; return tad_load(s, in); }},
    {"BHA", tadWell, [](const CalcInputs& in) { TadState s; return tad_bhaload(s, in); }},
    {"hydraulics", zelkor::test::hydWell, [](const CalcInputs& in) { HydState s; return hyd_load(s, in); }},
    {"surge", zelkor::test::sasWell, [](const CalcInputs& in) { SasState s; return sas_load(s, in, true); }},
};

// A damaged value and the words the refusal must carry.
struct Damage {
    const char* what;
    std::function<void(CalcInputs&)> apply;
    const char* message;
};

const Damage kDamages[] = {
    {"mud weight NaN", [](CalcInputs& in) { in.scen.set("mudwt", kNaN); }, "Table scenario, field MUDWT: nan is not a number"},
    {"calculation depth infinite", [](CalcInputs& in) { in.scen.set("depth", kInf); },
     "Table scenario, field DEPTH: inf is not a number"},
    {"calculation depth 1e14 ft", [](CalcInputs& in) { in.scen.set("depth", 1e14); },
     "Table scenario, field DEPTH: 1e+14 is out of range"},
    {"calculation step 1e300 ft", [](CalcInputs& in) { in.scen.set("hcalcint", 1e300); in.scen.set("tcalcint", 1e300); },
     "CALCINT: 1e+300 is out of range"},
    {"hole depth 1e308", [](CalcInputs& in) { in.hole.back().depth = 1e308; }, "field DEPTH: 1e+308 is out of range"},
    {"string length -1e308", [](CalcInputs& in) { in.string.front().length = -1e308; },
     "Table string, row 1, field LENGTH: -1e+308 must not be negative"},
    {"air weight NaN", [](CalcInputs& in) { in.string.back().airwt = kNaN; }, "field AIRWT: nan is not a number"},
    {"inclination NaN", [](CalcInputs& in) { in.path.back().inc = kNaN; }, "Table path, row 2, field INC: nan is not a number"},
    {"inclination 1e300", [](CalcInputs& in) { in.path.back().inc = 1e300; }, "Table path, row 2, field INC: 1e+300 is out of range"},
    {"friction factor infinite", [](CalcInputs& in) { in.ffprof = {{0.0, false, kInf, 0.2, 0.2}}; },
     "Table ffprof, row 1, field PUFF: inf is not a number"},
    {"annulus fluid reading NaN",
     [](CalcInputs& in) {
         AnnulusWeightRow r;
         r.fann[1] = kNaN;
         in.annwts = {r};
     },
     "Table annwts, row 1, field RPM300: nan is not a number"},
};

TEST(EngineInputChecks, EveryEngineRefusesDamagedInputsNamingTableRowAndField) {
    for (const Engine& e : kEngines) {
        ASSERT_TRUE(e.load(e.well()).ok()) << e.name << ": " << e.load(e.well()).message().toStdString();
        for (const Damage& d : kDamages) {
            CalcInputs in = e.well();
            d.apply(in);
            const Status st = e.load(in);
            ASSERT_FALSE(st.ok()) << e.name << ", " << d.what;
            EXPECT_TRUE(st.message().contains(QString::fromLatin1(d.message)))
                << e.name << ", " << d.what << ": " << st.message().toStdString();
        }
    }
}

TEST(EngineInputChecks, BitDepthsOutsideAWellAreRefusedByEveryCalculation) {
    const double depths[] = {kNaN, kInf, -kInf, 1e14, -1.0};
    TadState tad;
    ASSERT_TRUE(tad_load(tad, tadWell()).ok());
    tad_initsurf(tad, 1);
    TadState bha;
    ASSERT_TRUE(tad_bhaload(bha, tadWell()).ok());
    HydState hyd;
    ASSERT_TRUE(hyd_load(hyd, zelkor::test::hydWell()).ok());
    hyd_initsurf(hyd, 1);
    SasState sas;
    ASSERT_TRUE(sas_load(sas, zelkor::test::sasWell(), true).ok());
    sas_initsurf(sas, 1);
    for (double d : depths) {
        EXPECT_FALSE(tad_calc(tad, 0, d).ok()) << d;
        EXPECT_FALSE(tad_bhacalc(bha, d).ok()) << d;
        EXPECT_FALSE(hyd_calc(hyd, 0, false, d).ok()) << d;
        EXPECT_FALSE(sas_calc(sas, 0, true, false, d).ok()) << d;
    }
    EXPECT_EQ(checkbitdepth(-1.0).message(), "The bit depth must not be negative");
    EXPECT_TRUE(checkbitdepth(0.0).ok());
    EXPECT_TRUE(checkbitdepth(kMaxWellDepth).ok());
}

// The step the node walks take: the smallest multiple of the first step that
// keeps the points within the capacity, as adding the first step until the
// points fit gives it.
TEST(EngineInputChecks, GrowStepIsTheSmallestMultipleThatFits) {
    struct Case {
        double first, depth, fixed, max;
    };
    const Case cases[] = {{10, 10000, 202, 2000},  {10, 20000, 202, 2000}, {10, 17980, 202, 2000},
                          {10, 17990, 202, 2000},  {3.3, 45000, 402, 2000}, {25, 30000, 2, 2000},
                          {0, 20000, 202, 2000},   {-5, 20000, 202, 2000},  {100, 0, 202, 2000},
                          {7, 99999, 1902, 2000}};
    for (const Case& c : cases) {
        const double first = c.first > 0.0 ? c.first : 10.0;
        int m = 1;
        while (std::trunc(c.depth / (m * first)) + c.fixed > c.max)
            ++m;
        EXPECT_DOUBLE_EQ(growstep(c.first, c.depth, c.fixed, c.max), m * first)
            << c.first << " " << c.depth << " " << c.fixed;
    }
    // Depths and steps no loop of additions would finish with.
    const double huge = growstep(1e-300, 1e300, 202, 2000);
    EXPECT_LE(std::trunc(1e300 / huge) + 202, 2000);
    EXPECT_EQ(growstep(10, kInf, 202, 2000), 10);
    EXPECT_EQ(growstep(10, 5000, 2500, 2000), 5000); // capacities alone past the cap: one step
}

} // namespace
