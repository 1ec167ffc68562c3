// The hydraulics and swab/surge standard plots: which plots a full run writes,
// their titles, tables, curves and overlays, and the plot-creation options.

#include "core/data/sysdirfixture.h"
#include "plot/depthwriters.h"
#include "scenario/hydnotes.h"
#include "scenario/hydplots.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::scenario;

namespace {

// Runs the standard plot builders against a scenario folder and checks the plot definitions they
// leave behind. Each plot test fills a set of inputs, calls a full run or adds a single plot, then
// reads the definition tables back by plot code, so it checks stored rows rather than a drawing.
// The table rows are flattened to sorted strings, which lets one comparison cover graph number,
// order number and content. The note texts are tested apart, without the fixture, because they are
// built from a record and flags alone.
class StdPlots : public test::SysdirFixture {
protected:
    // The expectations depend on these settings: hclean on with hcut off decides which curves
    // exist, and dapcsu on with dapcsw off gives the surge graph its DAPC curves but not the swab
    // graph. A test changes the returned copy for its own case.
    StdPlotInputs inputs(bool dapc) {
        StdPlotInputs in;
        for (auto [k, v] : std::initializer_list<std::pair<const char*, QVariant>>{{"desc", "Section"},
                                                                                   {"flowmin", 400},
                                                                                   {"flowinc", 50},
                                                                                   {"hclean", true},
                                                                                   {"hcut", false},
                                                                                   {"dapc", dapc},
                                                                                   {"viewpt", 9000},
                                                                                   {"speedmin", 30},
                                                                                   {"speedinc", 30},
                                                                                   {"dapcsw", false},
                                                                                   {"dapcsu", true},
                                                                                   {"hs1", 8.5}})
            in.rec.set(k, v);
        // The flags go by position, the first two being HF and HM. The swab and surge test sets
        // its own three.
        in.kinds = {true, true, true, true, true};
        return in;
    }
    // Rows of a definition table for one plot: (graph, no, field or table).
    static QStringList rows(const char* table, const QString& code, const char* field) {
        data::Dataset& ds = data::table(table);
        // A filter left on the shared table would hide rows from the scan.
        ds.setFiltered(false);
        QStringList l;
        for (ds.first(); !ds.eof(); ds.next())
            if (ds.asString("plot") == code)
                l << QStringLiteral("%1 %2 %3")
                         .arg(ds.asInteger("graph"))
                         .arg(ds.findField("no") ? ds.asInteger("no") : 0)
                         .arg(ds.asString(field));
        // The order is that of text, not of numbers: "1 11 ESD1" comes before "1 2 ECD2", and
        // expected lists must be written that way.
        l.sort();
        return l;
    }
    static QString header(const QString& code, const char* field) {
        data::Dataset& h = data::table("dplhdr");
        h.setFiltered(false);
        for (h.first(); !h.eof(); h.next())
            if (h.asString("plot") == code)
                return h.asString(field);
        // A marker rather than an empty string, so that a missing plot can't pass for one with a
        // blank field.
        return "<none>";
    }
};

TEST_F(StdPlots, HydraulicsRunWritesEveryPlotOfTheTickedKinds) {
    QStringList written;
    // The callback is handed the kind in lower case, hence "notes of hr" on HRSUSP below.
    ASSERT_TRUE(hydplots(
                    inputs(true), [](const QString& k) { return "notes of " + k; }, &written)
                    .ok());
    EXPECT_EQ(written.size(), 74);
    EXPECT_FALSE(written.contains("HFPRBU"));
    EXPECT_TRUE(written.contains("HMPRBU"));
    EXPECT_EQ(header("HFSUSP", "title"), "Hydraulics Risk on Flow - SPP at Surface");
    EXPECT_EQ(header("HFSUSP", "desc"), "Hydraulics Risk SPP at Surface");
    EXPECT_TRUE(QFileInfo::exists(scen + "dplhdr.zkv"));
    // Clean curves only (cuttings off), the ESD curve; HR has no clean curves.
    EXPECT_EQ(rows("dplcrv", "HFSUEC", "field"),
              (QStringList{"1 1 ECD1", "1 11 ESD1", "1 2 ECD2", "1 3 ECD3", "1 4 ECD4", "1 5 ECD5"}));
    EXPECT_EQ(rows("dplcrv", "HRSUEC", "field"), QStringList{"1 11 ESD1"});
    EXPECT_EQ(rows("dplcrv", "HMSUEC", "field").filter("ESD").size(), 5);
    // A plot left without curves says so in its frame, and why; one with curves does not.
    EXPECT_EQ(rows("dplnot", "HRSUSP", "text"),
              (QStringList{"1 1 notes of hr", "1 2 Nothing to draw:\rthis series has no clean curves\rand "
                                              "\"Cuttings corrected curves\" is off"}));
    EXPECT_EQ(rows("dplnot", "HFSUEC", "text"), QStringList{"1 1 notes of hf"});
    EXPECT_EQ(rows("dplgph", "HFSUEC", "table"), QStringList{"1 0 HFSURF"});
}

TEST_F(StdPlots, WithoutDapcNoDapcPressurePlot) {
    QStringList written;
    ASSERT_TRUE(hydplots(inputs(false), {}, &written).ok());
    // Five fewer than the 74 of the run with DAPC, for the five ticked kinds.
    EXPECT_EQ(written.size(), 69);
    EXPECT_FALSE(plot::dplot_exists("HFSUPC"));
}

TEST_F(StdPlots, HydraulicsOverlaysAndOptions) {
    StdPlotInputs in = inputs(false);
    in.analysis = true;
    in.rmoverlay = true;
    // Limits 0 and 2 are ticked and 1 is not, yet the curves expected on graph 3 are numbered 1
    // and 2: numbering follows the curves written, not the index of the limit.
    in.rock[0] = in.rock[2] = true;
    in.rmshade = true;
    ASSERT_TRUE(add_hydplot(in, "HFSUEC", "n", "BL", 98, 2, true, true, true));
    EXPECT_EQ(rows("dplgph", "HFSUEC", "table"), (QStringList{"1 0 HFSURF", "2 0 MDHYD", "3 0 ROCKMECH"}));
    // The anchored pattern keeps the rows of graph 3; the leading number is the graph.
    EXPECT_EQ(rows("dplcrv", "HFSUEC", "field").filter(QRegularExpression("^3 ")),
              (QStringList{"3 1 FGMIN", "3 2 PPMIN"}));
    EXPECT_EQ(rows("dplshd", "HFSUEC", "type"), (QStringList{"3 1 CR", "3 2 CR"}));
    // With the overlay and no limit ticked, the empty rock graph alone.
    in.rock.fill(false);
    ASSERT_TRUE(add_hydplot(in, "HFPREC", "n", "TR", 2, 98, true, true, true));
    EXPECT_EQ(rows("dplcrv", "HFPREC", "field").filter(QRegularExpression("^3 ")), QStringList{});
    EXPECT_EQ(rows("dplgph", "HFPREC", "table").size(), 3);

    // Keep existing: nothing changes; notes only: the notes box alone; scale
    // only: the scales back to automatic; a code it cannot decode: nothing.
    in.creation = PlotCreation::Keep;
    EXPECT_FALSE(add_hydplot(in, "HFSUEC", "new notes", "BL", 98, 2, false, false, true));
    EXPECT_EQ(rows("dplnot", "HFSUEC", "text"), QStringList{"1 1 n"});
    in.creation = PlotCreation::Notes;
    add_hydplot(in, "HFSUEC", "new notes", "BL", 98, 2, false, false, true);
    EXPECT_EQ(rows("dplnot", "HFSUEC", "text"), QStringList{"1 1 new notes"});
    // The three graphs from the first call are still there after the notes were replaced.
    EXPECT_EQ(rows("dplgph", "HFSUEC", "table").size(), 3);
    // Creation must be back to New here, or the refusals below could come from the creation option
    // instead of the code.
    in.creation = PlotCreation::New;
    // Each code is wrong in one half: HF is a known kind with an unknown ending, while HX is an
    // unknown kind with the ending that worked above.
    EXPECT_FALSE(add_hydplot(in, "HFSUZZ", "n", "BL", 98, 2, false, false, true));
    EXPECT_FALSE(add_hydplot(in, "HXSUEC", "n", "BL", 98, 2, false, false, true));
    EXPECT_FALSE(plot::dplot_exists("HFSUZZ"));
}

TEST_F(StdPlots, RockMechanicsCurvesAddedToAGraph) {
    StdPlotInputs in = inputs(false);
    ASSERT_TRUE(add_hydplot(in, "HFSUEC", "n", "BL", 98, 2, false, false, true));
    // The curves go on graph 1 and are numbered from 21, clear of the plot's own curves, which end
    // at 11.
    add_prrkm("HFSUEC", 1, 21);
    // The space after the digit class makes the pattern match 21 to 23 in full, so curve 2, "1 2
    // ECD2", is left out.
    EXPECT_EQ(rows("dplcrv", "HFSUEC", "field").filter(QRegularExpression("^1 2[123] ")),
              (QStringList{"1 21 FG", "1 22 CG", "1 23 PP"}));
    EXPECT_EQ(rows("dplcrv", "HFSUEC", "legend").filter(QRegularExpression("^1 2[123] ")),
              (QStringList{"1 21 Frac Grad", "1 22 Coll Grad", "1 23 Pore Press"}));
    EXPECT_EQ(rows("dplcrv", "HFSUEC", "colour").filter(QRegularExpression("^1 2[123] ")),
              (QStringList{"1 21 0", "1 22 33", "1 23 34"}));
}

TEST_F(StdPlots, SwabSurgeDirectionsShareAPlot) {
    StdPlotInputs in = inputs(false);
    in.kinds = {true, true, true, false, false};
    in.runsurge = in.runswab = true;
    QStringList written;
    ASSERT_TRUE(sasplots(in, {}, &written).ok());
    EXPECT_EQ(written.size(), 30);
    EXPECT_EQ(header("SVSUEC", "title"), "Surge and Swab Risk on String Velocity - ECD at Surface");
    // Swab takes graph 1 and surge graph 2, each with its own result table.
    EXPECT_EQ(rows("dplgph", "SVSUEC", "table"), (QStringList{"1 0 WVSURF", "2 0 UVSURF"}));
    const QStringList curves = rows("dplcrv", "SVSUEC", "field");
    EXPECT_EQ(curves.filter(QRegularExpression("^1 ")).size(), 5);
    EXPECT_TRUE(curves.contains("2 6 ESD1"));
    // DAPC for surge only: the surge curves on the surge graph, none on graph 1.
    EXPECT_EQ(rows("dplcrv", "SHSUDP", "field").filter(QRegularExpression("^1 ")), QStringList{});
    EXPECT_EQ(rows("dplcrv", "SHSUDP", "field").filter(QRegularExpression("^2 ")).size(), 5);

    // Swab only, analysis: ESD on graph 1 and the measured ECD on graph 3.
    in.runsurge = false;
    in.analysis = true;
    ASSERT_TRUE(add_sasplot(in, "SMSUEC", "n", "BL", 98, 2, false, false, true));
    // The measured graph stays number 3 although graph 2 is absent: graph numbers are fixed by
    // role and aren't closed up.
    EXPECT_EQ(rows("dplgph", "SMSUEC", "table"), (QStringList{"1 0 WMSURF", "3 0 MDSAS"}));
    EXPECT_EQ(rows("dplcrv", "SMSUEC", "field").filter("ESD").size(), 5);
    // Neither direction: nothing.
    in.runswab = false;
    // A plot code not used before in this test, with both directions now off.
    EXPECT_FALSE(add_sasplot(in, "SVSUPA", "n", "BL", 98, 2, false, false, true));
}

TEST(HydNotesText, AssembledFromTheCodes) {
    NoteRecord rec;
    rec.set("bytype", 2);
    rec.set("byflowpc", 12.5);
    rec.set("hmodel", "B");
    rec.set("hyduser", "Checked by A.");
    const NoteTables none;
    // A blank leaves an empty line, none after an empty item; unknown letters are ignored.
    const QString t = hyd_note("r zd b", rec, none, false, false, false, false);
    EXPECT_TRUE(
        t.startsWith("Rheological Model : Bingham Plastic\r\rBypass with Fixed % Flow of 12.5%\rEFA of bypass :"))
        << t.toStdString();
    // Three returns lie within the text matched above; the EFA line and one further line end with
    // the other two. A second empty line would make six.
    EXPECT_EQ(t.count('\r'), 5);
    EXPECT_TRUE(t.endsWith('\r'));
    // A blank at the very start does leave an empty line, unlike one after an item that gave no
    // text.
    EXPECT_EQ(hyd_note(" O U", rec, none, false, true, false, false), "\rROP as per legend\r\rChecked by A.\r");
    EXPECT_EQ(hyd_note("FM", rec, none, false, false, false, true),
              "Flow rate from Measured data\rMud properties from Measured data\r");
    EXPECT_EQ(sas_note("VO", rec, none, true, true, false),
              "String Velocity as per legend\rPipe Closed during Surge\r");
}

} // namespace
