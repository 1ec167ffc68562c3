// The drill string editor's rules, the calculators' arithmetic and the
// delivered string libraries.

#include "wellbore/calculators.h"
#include "wellbore/stringrows.h"

#include "core/data/sysdirfixture.h"
#include "data/store.h"
#include "data/tablesets.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor;
using namespace zelkor::wellbore;
using data::Dataset;

namespace {

// Builds its tables in memory from the named definitions, so a test can hold several independent
// copies of the same table. Only the tests that call loadlibraries() work on the shared tables.
class StringRows : public test::SysdirFixture {
protected:
    // A display copy of a definition with its rows given as field/value maps.
    static void make(Dataset& ds, const QString& def, const QList<QVariantMap>& rows = {}) {
        // The definition supplies the fields, so it has to come before the first append. A failed
        // ASSERT returns from this helper only.
        ASSERT_TRUE(data::definetable(ds, def));
        for (const QVariantMap& r : rows) {
            ds.append();
            // QVariantMap iterates in key order, so fields are set alphabetically and not in the
            // order they are written in the test. Fields a row leaves out are never set.
            for (auto it = r.begin(); it != r.end(); ++it)
                ds.setValue(it.key(), it.value());
            ds.post();
        }
    }
    // A string row in insert state with the editor's new-row values.
    static void newRow(Dataset& ds) {
        // The row is not posted here: the tests go on setting fields and hand it to the check or
        // the pick while it is still being edited.
        ds.append();
        const QVariantMap v{{"SEQ", 1},     {"LENGTH", 99999}, {"MATERIAL", "STEEL"}, {"TJMAT", "STEEL"},
                            {"PID", 0},     {"TJODPC", 3},     {"TJIDPC", 5},         {"ROUGH", 1.0},
                            {"CLASS", "N"}, {"WALLTHK", 100},  {"AGSPOS", 0}};
        for (auto it = v.begin(); it != v.end(); ++it)
            ds.setValue(it.key(), it.value());
    }
};

} // namespace

TEST_F(StringRows, RowCheckListsEveryProblemInOrder) {
    Dataset s;
    make(s, "string");
    newRow(s);
    // The whole list is compared, so both the order and the exact wording are fixed by this test.
    // OD and ID are both 0 here, and since equal is not greater, the two OD comparisons are
    // reported along with the missing values.
    EXPECT_EQ(checkStringRow(s), QStringList({"Entre item type", "Pipe ID must be > 0", "Tool Joint ID must be > 0",
                                              "Air Weight must be > 0", "Tool joint OD must be > 0",
                                              "Pipe OD must be > Pipe ID", "Tool Joint OD must be > Tooljoint ID"}));

    // A bit: no bore checks, tool joint percentages must be 0, a JSA is required.
    s.setValue("TYPE", "BIT");
    s.setValue("POD", 12.25);
    s.setValue("TJOD", 8);
    s.setValue("AIRWT", 200);
    // The percentages 3 and 5 come from newRow(), so a bit fails until they are set to 0. Pipe ID
    // and tool joint ID are still 0 and no longer reported.
    EXPECT_EQ(checkStringRow(s), QStringList({"Tool joint percentages must be 0 for BIT", "JSA must be > 0 for BIT"}));
    s.setValue("TJODPC", 0);
    s.setValue("TJIDPC", 0);
    EXPECT_EQ(checkStringRow(s), QStringList({"JSA must be > 0 for BIT"}));
    s.setValue("JSA", 20);
    EXPECT_TRUE(checkStringRow(s).isEmpty());

    // "IT" is found within "WLINE,BIT": no bore checks for it.
    s.setValue("TYPE", "IT");
    // The rule that percentages must be 0 holds for BIT but not for IT, so 3 passes.
    s.setValue("TJODPC", 3);
    EXPECT_TRUE(checkStringRow(s).isEmpty());
}

TEST_F(StringRows, WirelineRowsLoseTheirTubeFieldsAndRowsAreTidied) {
    Dataset s;
    make(s, "string");
    newRow(s);
    // Every tube value is given a figure other than 0 so that the loop below can tell a field that
    // was reset from one that was never filled.
    const QVariantMap v{{"TYPE", "WLINE"}, {"POD", 0.5},      {"AIRWT", 0.4},    {"TJOD", 1},
                        {"TJID", 0.5},     {"TRQMU", 100},    {"COLLAPSE", 900}, {"BURST", 800},
                        {"TUBTRQ", 50},    {"TUBTENS", 9000}, {"DESC", "   "}};
    for (auto it = v.begin(); it != v.end(); ++it)
        s.setValue(it.key(), it.value());
    s.fieldByName("WALLTHK").clear();
    s.fieldByName("TJIDPC").clear();
    // The check also edits the row: for a wireline it zeroes the tube and tool joint fields, puts
    // 100 into an empty wall thickness and cuts a blank description to nothing. Callers must
    // expect changed values after it.
    EXPECT_TRUE(checkStringRow(s).isEmpty());
    for (const char* f : {"TJOD", "TJID", "PID", "TJODPC", "TJIDPC", "TRQMU", "COLLAPSE", "BURST", "TUBTRQ"})
        EXPECT_EQ(s.asFloat(f), 0.0) << f;
    // Tension is the one strength limit among those set here that a wireline keeps.
    EXPECT_EQ(s.asFloat("TUBTENS"), 9000.0);
    EXPECT_EQ(s.asInteger("WALLTHK"), 100);
    EXPECT_EQ(s.asString("DESC"), "");
}

TEST_F(StringRows, CumulativeLengthsAreCappedAtTheTopAndDuplicatesGoOnlyWhenAdjacent) {
    Dataset s;
    // The rows are stored out of SEQ order on purpose: the sums have to follow SEQ, not the order
    // of entry.
    make(s, "string",
         {{{"SEQ", 3}, {"LENGTH", 99999}, {"DESC", "DP"}},
          {{"SEQ", 1}, {"LENGTH", 30}, {"DESC", "Bit"}},
          {{"SEQ", 2}, {"LENGTH", 500}, {"DESC", "DC"}}});
    cumulativeLengths(s);
    s.setIndexFieldNames("SEQ");
    QList<double> cum;
    for (s.first(); !s.eof(); s.next())
        cum << s.asFloat("CUMLEN");
    // 30, then 30 + 500 = 530, then 530 + 99999 = 100529, which is cut to 99999.
    EXPECT_EQ(cum, QList<double>({30, 530, 99999}));

    Dataset d;
    make(d, "string",
         {{{"SEQ", 1}, {"LENGTH", 30}, {"DESC", "Bit"}},
          {{"SEQ", 1}, {"LENGTH", 30}, {"DESC", "Bit"}}, // adjacent duplicate: goes
          {{"SEQ", 2}, {"LENGTH", 500}, {"DESC", "DC"}},
          {{"SEQ", 2}, {"LENGTH", 600}, {"DESC", "DC"}}, // other length: stays
          {{"SEQ", 3}, {"LENGTH", 99999}, {"DESC", "DP"}},
          {{"SEQ", 3}, {"LENGTH", 99999}, {"DESC", "DP"}}}); // last row duplicate: goes, removal stops
    // One row goes from the SEQ 1 pair and one from the SEQ 3 pair. The two SEQ 2 rows share
    // number and description, yet their lengths differ, so both stay and 4 of 6 remain.
    EXPECT_EQ(removeDuplicateRows(d), 2);
    EXPECT_EQ(d.recordCount(), 4);
}

TEST_F(StringRows, ClassesGiveWallThicknesses) {
    EXPECT_EQ(classWallThickness("N", 55), 100);
    EXPECT_EQ(classWallThickness("P", 55), 80);
    EXPECT_EQ(classWallThickness("2", 55), 70);
    // For % the wall passed in is used as it is, and an empty class behaves the same here,
    // although strengthlimits() refuses an empty class.
    EXPECT_EQ(classWallThickness("%", 55), 55);
    EXPECT_EQ(classWallThickness("", 55), 55);
}

TEST_F(StringRows, ComponentFilterQuotesWhatWasTyped) {
    ComponentFilter f;
    f.type = "DRILL PIPE";
    f.minOd = "5";
    f.gradePrefix = "S";
    // typeOnly is not set before this call, so the type clause shows that it starts out true. The
    // grade is typed as a prefix and gets its * here.
    EXPECT_EQ(componentFilterText(f), "(type='DRILL PIPE') and (pod>=5) and (grade='S*')");
    f.typeOnly = false;
    f.minOd = "0";
    f.minAirWeight = "abc";
    f.gradePrefix = "";
    // A zero, a text that is not a number and an empty prefix each add no clause. The type is
    // still filled in but left out because typeOnly is off, so the filter text is empty.
    EXPECT_EQ(componentFilterText(f), "");
    // A quote typed into a prefix stays inside its string.
    f.connectionPrefix = "NC'5";
    EXPECT_EQ(componentFilterText(f), "(connect='NC''5*')");
    Dataset lib;
    make(lib, "strlib",
         {{{"TYPE", "DRILL PIPE"}, {"CONNECT", "NC'50"}}, {{"TYPE", "DRILL PIPE"}, {"CONNECT", "NC50"}}});
    // Runs the text through the real filter: the doubled quote must be read back as one quote, so
    // NC'50 matches and NC50 does not. The filter takes effect with setFiltered(), and
    // recordCount() then counts only matching rows.
    ASSERT_TRUE(lib.setFilter(componentFilterText(f)).ok());
    lib.setFiltered(true);
    EXPECT_EQ(lib.recordCount(), 1);
}

TEST_F(StringRows, PickingCopiesAComponentIntoTheRowOrItsHoleCleaningAid) {
    Dataset lib, s;
    // TENSSTR and TUBTENS differ in the tubing and wireline rows so that the test can see which
    // one was copied.
    make(lib, "strlib",
         {{{"TYPE", "TUBING"}, {"POD", 3.5}, {"PID", 2.992}, {"WALLTHK", 90}, {"TENSSTR", 5}, {"TUBTENS", 7}},
          {{"TYPE", "DRILL PIPE"}, {"POD", 5}, {"WALLTHK", 0}},
          {{"TYPE", "WLINE"}, {"POD", 0.5}, {"TENSSTR", 12000}, {"TUBTENS", 3}},
          {{"TYPE", "HCA"}, {"POD", 5.5}, {"DESC", "Cleaner"}, {"WALLTHK", 95}}});
    make(s, "string");
    newRow(s);
    // A value other than the library's 90, so that the copy is visible.
    s.setValue("WALLTHK", 70);
    ASSERT_TRUE(lib.locate("TYPE", "TUBING"));
    // The result tells where the component went: false for the string section itself, true for the
    // row's hole cleaning aid.
    EXPECT_FALSE(pickComponent(lib, s));
    EXPECT_EQ(s.asString("CLASS"), "N");
    EXPECT_EQ(s.asInteger("WALLTHK"), 90);
    EXPECT_EQ(s.asFloat("TUBTENS"), 7.0);
    EXPECT_EQ(s.asInteger("AGSPOS"), 1);
    ASSERT_TRUE(lib.locate("TYPE", "DRILL PIPE"));
    pickComponent(lib, s);
    // Drill pipe is picked as class P, although the row held N and the library row names no class.
    EXPECT_EQ(s.asString("CLASS"), "P");
    EXPECT_EQ(s.asInteger("WALLTHK"), 90); // the library's 0 keeps the row's own
    ASSERT_TRUE(lib.locate("TYPE", "WLINE"));
    pickComponent(lib, s);
    // A wireline takes its tension from TENSSTR, where the tubing above took TUBTENS.
    EXPECT_EQ(s.asFloat("TUBTENS"), 12000.0);
    ASSERT_TRUE(lib.locate("TYPE", "HCA"));
    EXPECT_TRUE(pickComponent(lib, s));
    EXPECT_EQ(s.asFloat("HCAPOD"), 5.5);
    EXPECT_EQ(s.asString("HCADESC"), "Cleaner");
    EXPECT_EQ(s.asInteger("HCAWALLTHK"), 95);
    // 0.5 is left from the wireline pick; the aid's 5.5 went to HCAPOD.
    EXPECT_EQ(s.asFloat("POD"), 0.5); // the section itself is untouched

    const int before = lib.recordCount();
    appendHcaComponent(lib, s);
    // The last argument becomes the new component's type, by which it is found below. Added
    // components carry the USER mark, which the delivered ones must not have.
    appendComponent(lib, s, "MYWIRE");
    EXPECT_EQ(lib.recordCount(), before + 2);
    EXPECT_TRUE(lib.locate("TYPE", "MYWIRE"));
    EXPECT_TRUE(lib.asBoolean("USER"));
    EXPECT_EQ(lib.asFloat("POD"), 0.5);
}

// Delivered drill pipe holds new-pipe limits; picked as premium pipe (80 %
// wall) it must not keep them. Tension 0.7854 x (4.8552^2 - 4.276^2) x 105000,
// burst 0.8 x 2 x 105000 x 0.362 / 5, by hand.
TEST_F(StringRows, PickingAComponentOfAnotherClassCalculatesItsLimits) {
    ASSERT_TRUE(data::loadlibraries().ok());
    Dataset& lib = data::table("strlib");
    Dataset& grades = data::table("grades");
    Dataset s;
    make(s, "string");
    newRow(s);
    ASSERT_TRUE(lib.locate("DESC", "DP 5 in 19.50 lb/ft G-105 NC50 6-5/8 x 3-1/4"));
    // Pins the new-pipe figure, so that the lower one below can only come from the recalculation.
    ASSERT_EQ(lib.asFloat("TUBTENS"), 553833);
    pickComponent(lib, s);
    ASSERT_EQ(s.asString("CLASS"), "P");
    // Has to follow pickComponent(), which sets the row's class and copies the library's limits.
    // The library row must still be the current one, as its class is weighed against the row's.
    PickedLimits p = pickedClassLimits(lib, s, grades);
    EXPECT_TRUE(p.recalculated);
    EXPECT_TRUE(p.message.isEmpty());
    EXPECT_EQ(s.asInteger("WALLTHK"), 80);
    // The bore stays at 4.276 and the wall of 0.362 shrinks to 80 %, which gives the outer
    // diameter 4.276 + 2 x 0.8 x 0.362 = 4.8552 used above.
    EXPECT_EQ(s.asFloat("TUBTENS"), 436150);
    EXPECT_EQ(s.asFloat("BURST"), 12163);
    EXPECT_EQ(s.asFloat("TUBTRQ"), 45200);

    // Tubing picked as new pipe keeps the library's limits untouched.
    ASSERT_TRUE(lib.locate("TYPE", "TUBING"));
    // Read before the pick, as the figure that must come through unchanged.
    const double tubingTension = lib.asFloat("TUBTENS");
    pickComponent(lib, s);
    EXPECT_FALSE(pickedClassLimits(lib, s, grades).recalculated);
    EXPECT_EQ(s.asFloat("TUBTENS"), tubingTension);

    // Display units: tonnes at their three decimals; a grade the library does
    // not know keeps the limits and says so.
    Dataset metric;
    // The same pipe in millimetres: 127.0 is 5 in and 108.6104 is 4.276 in. The second row differs
    // by a grade missing from the library and by naming no class.
    make(metric, "strlib",
         {{{"TYPE", "DRILL PIPE"},
           {"POD", 127.0},
           {"PID", 108.6104},
           {"CLASS", "N"},
           {"GRADE", "G-105"},
           {"MATERIAL", "STEEL"},
           {"WALLTHK", 100},
           {"TUBTENS", 251.213}},
          {{"TYPE", "DRILL PIPE"},
           {"POD", 127.0},
           {"PID", 108.6104},
           {"GRADE", "Q-999"},
           {"MATERIAL", "STEEL"},
           {"WALLTHK", 100},
           {"TUBTENS", 251.213}}});
    // This setting outlives the test, so initunits() at the end has to put it back. Only EXPECT is
    // used in between, because a failing ASSERT would skip that reset.
    data::setunits("151112" + QString(24, u'1')); // tonnes, mm
    metric.first();
    pickComponent(metric, s);
    EXPECT_TRUE(pickedClassLimits(metric, s, grades).recalculated);
    // The same premium tension as above: 436150 lbf is 197.834 tonnes.
    EXPECT_DOUBLE_EQ(s.asFloat("TUBTENS"), 197.834);
    metric.next();
    pickComponent(metric, s);
    p = pickedClassLimits(metric, s, grades);
    EXPECT_FALSE(p.recalculated);
    EXPECT_TRUE(p.message.contains("class N")) << p.message.toStdString();
    EXPECT_TRUE(p.message.contains("Grade not defined or invalid"));
    // The library's figure stays although the row is now premium pipe, and the message names class
    // N so that the user knows which pipe the limit belongs to.
    EXPECT_EQ(s.asFloat("TUBTENS"), 251.213);
    data::initunits();
}

TEST_F(StringRows, StrengthLimitsNeedAGradeOfTheRowsMaterial) {
    Dataset grades;
    make(grades, "grades",
         {{{"CODE", "X95"}, {"MATERIAL", "STEEL"}, {"MINYIELD", 95000}},
          {{"CODE", "TI1"}, {"MATERIAL", "TITAN"}, {"MINYIELD", 120000}},
          {{"CODE", "Z0"}, {"MATERIAL", "STEEL"}}});
    // The grade is typed in lower case and still has to find X95.
    StrengthRequest r{5, 4.276, "P", 80, "STEEL", "x95"};
    StrengthOutcome o = strengthlimits(r, grades);
    ASSERT_TRUE(o.calculated) << o.message.toStdString();
    TubeStrength direct;
    // Same sizes, yield and wall straight into the tube formula: strengthlimits() may look up the
    // yield but must not alter the result.
    pipestrength(direct, 5, 4.276, 95000, 80, 0);
    EXPECT_DOUBLE_EQ(o.limits.collapse, direct.collapse);
    EXPECT_DOUBLE_EQ(o.limits.tension, direct.tension);

    // One refused request with its message and the field the editor should return to; focus is
    // empty when no single field is to blame.
    struct Refusal {
        StrengthRequest req;
        const char* message;
        const char* focus;
    };
    // The order of the checks shows in the first row: an OD of 0 is also below the ID of 4, yet
    // the missing OD is what gets reported. In the third row OD equals ID, and that is refused
    // too.
    const Refusal refusals[] = {
        {{0, 4, "N", 100, "STEEL", "X95"}, "Pipe OD not defined or invalid", "POD"},
        {{5, 0, "N", 100, "STEEL", "X95"}, "Pipe ID not defined or invalid for item not type WLINE", "PID"},
        {{5, 5, "N", 100, "STEEL", "X95"}, "Pipe OD less than ID", "POD"},
        {{5, 4, "N", 100, "STEEL", " "}, "Grade not defined", "GRADE"},
        {{5, 4, "N", 100, "STEEL", "TI1"}, "Grade not defined or invalid", "GRADE"}, // another material's grade
        {{5, 4, "N", 100, "STEEL", "Z0"}, "Minimum yield not defined for grade Z0", ""},
        {{5, 4, "X", 100, "STEEL", "X95"}, "Class must be one of N, P, 2 or %", "CLASS"},
        {{5, 4, "", 100, "STEEL", "X95"}, "Class must be one of N, P, 2 or %", "CLASS"},
    };
    for (const Refusal& f : refusals) {
        o = strengthlimits(f.req, grades);
        EXPECT_FALSE(o.calculated);
        EXPECT_EQ(o.message, f.message);
        EXPECT_EQ(o.focus, f.focus);
    }
    // A wall of 1 % or less, or above 100 %, calculates nothing and says nothing.
    for (double wall : {0.0, 1.0, 101.0}) {
        // Class % takes the wall as typed, so these values reach the range check. Callers must
        // test calculated, since an empty message does not mean success.
        o = strengthlimits({5, 4, "%", wall, "STEEL", "X95"}, grades);
        EXPECT_FALSE(o.calculated);
        EXPECT_TRUE(o.message.isEmpty());
    }
    // A letter followed by thousands of psi: 95 gives 95000. A code that starts with digits yields
    // 0, meaning no yield could be read.
    EXPECT_EQ(gradeYieldFromCode("X95"), 95000);
    EXPECT_EQ(gradeYieldFromCode("E75"), 75000);
    EXPECT_EQ(gradeYieldFromCode("13CR"), 0);
}

TEST(Calculators, JunkSlotAreaByItsFourMethods) {
    JsaInput in;
    in.method = JsaMethod::Blades;
    in.blades = 3;
    in.width = 2;
    in.bladeDiam = 12.25;
    in.body = 8;
    // Hole pi / 4 x 12.25^2 = 117.859, less the body pi / 4 x 8^2 = 50.265, leaves an annulus of
    // 67.593. Three blades 2 wide and (12.25 - 8) / 2 = 2.125 high take 12.75, leaving 54.843.
    JsaOutcome o = jsacalc(in);
    ASSERT_TRUE(o.ok());
    EXPECT_NEAR(o.holeArea, 117.859, 5e-4);
    EXPECT_NEAR(o.annulusArea, 67.593, 5e-4);
    EXPECT_NEAR(o.jsa, 54.843, 5e-4);
    EXPECT_NEAR(o.jsa / o.holeArea * 100, 46.53, 5e-3);
    EXPECT_NEAR(o.jsa / o.annulusArea * 100, 81.14, 5e-3);

    // The hole method needs no body: the annulus is then the whole hole.
    in.method = JsaMethod::HolePercent;
    in.body = 0;
    in.holeFraction = 0.25;
    o = jsacalc(in);
    ASSERT_TRUE(o.ok());
    EXPECT_DOUBLE_EQ(o.jsa, o.holeArea * 0.25);
    EXPECT_DOUBLE_EQ(o.annulusArea, o.holeArea);

    // Body as wide as the blades leaves no area; blades wider than the
    // annulus allows give a negative one, returned as it is.
    in.method = JsaMethod::Blades;
    in.body = 12.25;
    o = jsacalc(in);
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o.jsa, 0);
    in.body = 8;
    in.width = 20;
    // The blades now take 3 x 20 x 2.125 = 127.5 out of 67.593, about -59.9. It still counts as
    // ok, so callers have to handle a negative area themselves.
    o = jsacalc(in);
    ASSERT_TRUE(o.ok());
    EXPECT_LT(o.jsa, 0);

    struct Bad {
        JsaInput in;
        const char* focus;
    };
    // The values stand for method, blades, blade diameter, width and body, then the ones left at
    // 0. A body wider than the blades is refused, while the equal widths above pass with an area
    // of 0. Each percentage method also needs its own fraction.
    const Bad bad[] = {
        {{JsaMethod::Blades, 3, 0, 2, 8, 0, 0, 0}, "diam"},
        {{JsaMethod::Blades, 3, 12, 2, 0, 0, 0, 0}, "body"},
        {{JsaMethod::Blades, 3, 8, 2, 12, 0, 0, 0}, "body"},
        {{JsaMethod::Blades, 0, 12, 2, 8, 0, 0, 0}, "blades"},
        {{JsaMethod::Blades, 3, 12, 0, 8, 0, 0, 0}, "width"},
        {{JsaMethod::AnnulusPercent, 0, 12, 0, 8, 0, 0, 0}, "ann"},
        {{JsaMethod::HolePercent, 0, 12, 0, 8, 0, 0, 0}, "hole"},
        {{JsaMethod::None, 0, 12, 0, 8, 0, 0, 0}, ""},
    };
    for (const Bad& b : bad) {
        o = jsacalc(b.in);
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(o.focus, b.focus) << o.message.toStdString();
    }
}

TEST(Calculators, NozzlesAddUpAndDescribeThemselves) {
    // Pairs lacking a quantity or a size are skipped in both the text and the area. Sizes count in
    // 32nds of an inch: 3 x 0.11045 + 2 x 0.15033 gives 0.632.
    NozzleTotal t = nozzletotal({{"3", "12"}, {"2", "14"}, {"", "16"}, {"4", ""}}, 1, 0, "1/32 inch");
    EXPECT_EQ(t.description, "3x12,2x14 1/32 inch");
    EXPECT_NEAR(t.area, 3 * M_PI / 4 * std::pow(12 / 32.0, 2) + 2 * M_PI / 4 * std::pow(14 / 32.0, 2), 1e-12);
    // Quantities are cut at the point; millimetre diameters go back to 32nds.
    t = nozzletotal({{"2.9", "9.525"}}, 0.7938, 1, "mm");
    EXPECT_EQ(t.description, "2x9.525 mm"); // the size as typed, never rounded to the unit's decimals
    EXPECT_NEAR(t.area, 2 * M_PI / 4 * std::pow(9.525 / 0.7938 / 32, 2), 1e-12);
    t = nozzletotal({{"5", "9.525"}, {"1", "11"}}, 0.7938, 0, "mm");
    EXPECT_EQ(t.description, "5x9.525,1x11 mm");
    // With nothing to count, the unit is left out as well, so the description is empty and not a
    // lone "1/32 inch".
    t = nozzletotal({{"0", "12"}}, 1, 0, "1/32 inch");
    EXPECT_EQ(t.area, 0);
    EXPECT_TRUE(t.description.isEmpty());
}

// Every delivered component names a type, grade and materials that exist, and
// its tube limits are the new-pipe limits of its grade.
TEST_F(StringRows, DeliveredComponentsAgreeWithTheirLibrariesAndTubeStrength) {
    ASSERT_TRUE(data::loadlibraries().ok());
    Dataset& lib = data::table("strlib");
    Dataset& types = data::table("strtyp");
    Dataset& grades = data::table("grades");
    Dataset& mats = data::table("matlib");
    ASSERT_GT(lib.recordCount(), 50);
    QStringList typeCodes;
    for (types.first(); !types.eof(); types.next())
        typeCodes << types.asString("type").trimmed();
    for (const char* code : {"BIT", "WLINE", "H/OPEN", "HOLE OPENER", "HCA", "COIL", "DRILL PIPE", "CASING", "TUBING",
                             "SCREEN", "DRILL COLLAR", "HWDP", "STABILISER", "MOTOR", "MWD", "JAR"})
        EXPECT_TRUE(typeCodes.contains(code)) << code;
    // Leaves the dataset standing on the match, and the loop below depends on that: the yield is
    // read from the grade row found here. Without a match the cursor has run past the last row.
    auto has = [](Dataset& ds, const QString& field, const QString& v, const QString& f2 = {}, const QString& v2 = {}) {
        for (ds.first(); !ds.eof(); ds.next())
            if (ds.asString(field).trimmed() == v && (f2.isEmpty() || ds.asString(f2).trimmed() == v2))
                return true;
        return false;
    };
    int checked = 0;
    // Record numbers start at 1. The lookups move the cursors of the other tables only, so lib
    // stays on its component for the whole pass.
    for (int r = 1; r <= lib.recordCount(); ++r) {
        lib.setRecNo(r);
        const QString desc = lib.asString("DESC");
        SCOPED_TRACE(desc.toStdString());
        EXPECT_FALSE(lib.asBoolean("USER"));
        EXPECT_TRUE(typeCodes.contains(lib.asString("TYPE").trimmed()));
        const QString mat = lib.asString("MATERIAL").trimmed();
        EXPECT_TRUE(has(mats, "CODE", mat));
        EXPECT_TRUE(has(mats, "CODE", lib.asString("TJMAT").trimmed()));
        const QString grade = lib.asString("GRADE").trimmed();
        // A component without a grade has no yield to calculate from, so only its codes are
        // checked.
        if (grade.isEmpty())
            continue;
        // Matches code and material together, as strengthlimits() also refuses a grade of another
        // material. It must run just before the yield is read, since it places the cursor.
        EXPECT_TRUE(has(grades, "CODE", grade, "MATERIAL", mat)) << grade.toStdString();
        const double yield = grades.asFloat("MINYIELD");
        TubeStrength t;
        ASSERT_TRUE(pipestrength(t, lib.asFloat("POD"), lib.asFloat("PID"), yield, 100, 0));
        // The tolerance of 1 leaves room for limits stored as whole numbers, such as 553833.
        EXPECT_NEAR(lib.asFloat("TUBTENS"), t.tension, 1);
        EXPECT_NEAR(lib.asFloat("TUBTRQ"), t.torsion, 1);
        EXPECT_NEAR(lib.asFloat("COLLAPSE"), t.collapse, 1);
        EXPECT_NEAR(lib.asFloat("BURST"), t.burst, 1);
        ++checked;
    }
    // Guards against an empty success: if the grades were blank, every component would be skipped
    // above and no limit compared.
    EXPECT_GT(checked, 40);
}
