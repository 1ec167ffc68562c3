/*
 * Checks how calculation inputs are gathered from the tables, how library rows are found, and how
 * a trace file is cut off at its limit. The snapshot test posts rows into the store first and then
 * reads them all in one call, so the rows must be in place before the read. The other tests build
 * their inputs or trace directly and use no tables.
 */
#include "calc/calcinputs.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"
#include "data/store.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::calc;

namespace {

class CalcInputsTest : public test::SysdirFixture {
protected:
    // Fields left out of the list are never set, which is how the snapshot test gets its nulls.
    static void addRow(const QString& table, std::initializer_list<std::pair<const char*, QVariant>> values) {
        data::Dataset& ds = data::table(table);
        ds.append();
        for (const auto& [name, v] : values)
            ds.setValue(QLatin1String(name), v);
        ds.post();
    }
};

TEST_F(CalcInputsTest, SnapshotsTablesInIndexOrderWithNullsAsZero) {
    addRow("scenario", {{"mudwt", 10.5}, {"depth", 12000.0}, {"rollers", true}, {"desc", "Base"}});
    // Entered deepest first, so finding depth 0 in the first hole row below proves the read
    // follows the index. The string rows are reversed by seq for the same reason.
    addRow("hole", {{"depth", 5000.0}, {"diam", 8.5}});
    addRow("hole", {{"depth", 0.0}, {"diam", 12.25}, {"calc", true}});
    addRow("ffprof", {{"depth", 0.0}, {"puff", 0.2}, {"soff", 0.25}, {"tqff", 0.3}, {"calc", true}});
    addRow("string", {{"seq", 2.0}, {"length", 9000.0}, {"pod", 5.0}, {"material", "STEEL"}, {"cmode", "T"}});
    addRow("string", {{"seq", 1.0}, {"length", 30.0}, {"type", "BIT"}, {"efa", 0.5}});
    addRow("annwts", {{"depth", 3000.0}, {"fillwt", 11.0}, {"rpm600", 60.0}});
    addRow("path", {{"depth", 1000.0}, {"inc", 10.0}, {"azi", 350.0}});

    const CalcInputs in = readCalcInputs();
    // The field was stored in lower case, so this also shows that names match regardless of case.
    EXPECT_DOUBLE_EQ(in.scen.num("MUDWT"), 10.5);
    EXPECT_TRUE(in.scen.flag("rollers"));
    EXPECT_FALSE(in.scen.flag("central"));
    EXPECT_EQ(in.scen.text("desc"), "Base");
    // An unknown field reads as zero instead of failing.
    EXPECT_DOUBLE_EQ(in.scen.num("nosuchfield"), 0.0);

    ASSERT_EQ(in.hole.size(), 2u);
    EXPECT_DOUBLE_EQ(in.hole[0].depth, 0.0); // index order, not entry order
    EXPECT_DOUBLE_EQ(in.hole[0].diam, 12.25);
    EXPECT_TRUE(in.hole[0].calc);
    EXPECT_FALSE(in.hole[1].calc);

    ASSERT_EQ(in.string.size(), 2u);
    EXPECT_EQ(in.string[0].type, "BIT"); // by sequence from the bit up
    EXPECT_DOUBLE_EQ(in.string[0].efa, 0.5);
    // The bit row never set pod, so this is the null read as zero.
    EXPECT_DOUBLE_EQ(in.string[0].pod, 0.0);
    EXPECT_EQ(in.string[1].cmode, "T");

    ASSERT_EQ(in.ffprof.size(), 1u);
    EXPECT_DOUBLE_EQ(in.ffprof[0].soff, 0.25);
    ASSERT_EQ(in.annwts.size(), 1u);
    EXPECT_DOUBLE_EQ(in.annwts[0].fann[0], 60.0);
    ASSERT_EQ(in.path.size(), 1u);
    EXPECT_DOUBLE_EQ(in.path[0].azi, 350.0);
    EXPECT_TRUE(in.fillwts.empty());
    EXPECT_EQ(in.trace.path("path.txt"), scen + "path.txt");
}

TEST_F(CalcInputsTest, LibraryLookUpsIgnoreTrailingBlanksAndCase) {
    CalcInputs in;
    in.matlib = {{"STEEL", 30e6, 65.5, 12e6}, {"ALUM", 10.5e6, 23.4, 3.9e6}};
    in.grades = {{"STEEL", "S135", 135000, 29e6}};
    // Stops the test before the next line would dereference a null pointer.
    ASSERT_NE(in.material("alum  "), nullptr);
    EXPECT_DOUBLE_EQ(in.material("alum  ")->density, 23.4);
    EXPECT_EQ(in.material("TITAN"), nullptr);
    ASSERT_NE(in.gradeOf("STEEL ", "s135"), nullptr);
    // A grade matches only together with its material: S135 is listed under STEEL alone.
    EXPECT_EQ(in.gradeOf("ALUM", "S135"), nullptr);
}

TEST(TraceFileTest, ReplacesTheFileAndStopsAtItsLimitWithANote) {
    QTemporaryDir tmp;
    const TraceDir dir(tmp.path());
    test::writeAll(dir.path("t.txt"), "old content that must go\n");
    {
        // The inner block destroys f before the file is read back.
        TraceFile f = dir.open("t.txt");
        // Each five-digit line takes 6 bytes with its newline, so two fill the limit of 12
        // exactly. The note comes on top of the limit and appears once; neither later line reaches
        // the file.
        f.setLimit(12, "Trace stopped");
        f.line("12345");
        f.line("67890");
        f.line("more than the limit");
        f.line("dropped");
        EXPECT_TRUE(f.limitReached());
    }
    EXPECT_EQ(test::readAll(dir.path("t.txt")), QByteArray("12345\n67890\nTrace stopped\n"));

    // A TraceDir without a path gives a file that is not open, and writing a line to it does not
    // open it.
    TraceFile off = TraceDir().open("t.txt");
    off.line("nothing");
    EXPECT_FALSE(off.isOpen());
}

} // namespace
