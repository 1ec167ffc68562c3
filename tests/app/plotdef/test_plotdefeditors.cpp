// The depth, path and cross plot definition editors, driven offscreen: posts
// with their defaults and checks, deletes with their cascades, the unit and
// data-source lists, and Plot.

#include "../common/editorfixture.h"
#include "common/forms.h"
#include "core/plot/depthstandard.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "plot/hbqplot.h"
#include "plot/pathwriters.h"
#include "plot/plotprinter.h"
#include "plot/plotstate.h"
#include "plotdef/lookups.h"
#include "plotdef/ttfcplhdr.h"
#include "plotdef/ttfdplhdr.h"
#include "plotdef/ttfpplhdr.h"
#include "shell/context.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::app;
using data::Dataset;

namespace {

// Opens the depth, path and cross editors as real widgets, types into their named fields and
// presses their actions. Results are checked in up to three places: the widgets, the in-memory
// tables that data::table() returns, and the .zkv files of the scenario folder read back. Those
// tables and shell::context() are global and shared with the editor, so a test seeds rows and sets
// the wanted plot code first and opens the window after. The look-up tests at the end use the
// context both ways: it carries the question into a modal dialog and the answer out.
class PlotDefEditors : public test::EditorFixture {
protected:
    // This override replaces the fixture's own SetUp, so the base one is called by hand, and
    // first: the forms and the plot definition tables are set up on top of what it prepares.
    void SetUp() override {
        EditorFixture::SetUp();
        registerAllForms();
        data::loadplotdefs();
    }
    // The unique_ptr owns the window, so delete-on-close is switched off; otherwise a close()
    // would let Qt delete it as well. It is shown before it is returned because Qt reports a child
    // such as the edit panel as not visible while its window is hidden.
    template <class W> std::unique_ptr<W> open() {
        auto w = std::make_unique<W>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Sends key presses rather than calling setText, so the field reacts as it does to a user:
    // setText emits no textEdited. Selecting all first makes the new text replace the old. An
    // empty text presses no key and leaves the old one in place. A missing field ends only this
    // helper; the calling test runs on with the failure recorded.
    static void type(QWidget* root, const char* name, const QString& text) {
        auto* e = root->findChild<QLineEdit*>(name);
        ASSERT_TRUE(e) << name;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // The rows of a table file: plot/graph keys, sorted.
    QStringList keysInFile(const QString& table) {
        // Reads the saved file, not the table in memory, so a change that was never written out
        // shows up as a difference.
        auto ds = readFile(scen + table + ".zkv");
        QStringList keys;
        // A header table has no graph field and gives keys like "PLAN"; the graph and detail
        // tables give "PLAN/1".
        const bool graph = ds->findField("graph");
        for (ds->first(); !ds->eof(); ds->next())
            keys << ds->asString("plot") + (graph ? "/" + ds->asString("graph") : QString());
        // Sorting makes the comparison independent of row order in the file. The order is by
        // character, and "/" comes before "2", so "PLAN/1" stands before "PLAN2/1" in the expected
        // lists.
        keys.sort();
        return keys;
    }
    static void row(const QString& table, const QVariantMap& values) { test::standardrow(table, values); }
};

TEST_F(PlotDefEditors, DepthHeaderPostedWithCodeAndTitleGetsTheDefaults) {
    auto w = open<Ttfdplhdr>();
    EXPECT_EQ(w->objectName(), "tfdplhdr");
    EXPECT_EQ(w->windowTitle(), "Depth Plots");
    PlotDefPane* h = w->headers();
    h->startInsert();
    ASSERT_TRUE(h->editPanel()->isVisible());
    type(w.get(), "editplot", "hl1");
    type(w.get(), "edittitle", "Hook load");
    h->postRow();
    // Leaving edit state is the sign that the post was accepted; a refused post keeps the row in
    // edit, as the duplicate further down shows.
    EXPECT_FALSE(w->headerSet().editing());
    EXPECT_FALSE(h->editPanel()->isVisible());

    auto file = readFile(scen + "dplhdr.zkv");
    ASSERT_EQ(file->recordCount(), 1);
    file->first();
    // The code was typed as "hl1" and is stored in capitals, which is also the form the duplicate
    // check below meets.
    EXPECT_EQ(file->asString("plot"), "HL1");
    // No scale was typed, so all three fields hold -999, the value the editor shows and stores as
    // it stands instead of converting it to the plot's unit.
    for (const char* f : {"dmin", "dmax", "dinc"})
        EXPECT_DOUBLE_EQ(file->asFloat(f), -999.0) << f;
    EXPECT_EQ(file->asString("fonttype"), "Arial");
    EXPECT_EQ(file->asInteger("fontsize"), 14);
    EXPECT_EQ(file->asString("orient"), "P");
    EXPECT_EQ(file->asString("legpos"), "B");
    EXPECT_EQ(file->asInteger("legrows"), 5);
    // The code is typed only while inserting.
    h->startEdit();
    EXPECT_TRUE(w->findChild<QLineEdit*>("editplot")->isReadOnly());
    h->cancelRow();

    // A second header with the same code is refused with every problem at once.
    h->startInsert();
    // Only the code is typed, so two rules are broken together: the code is taken and the title is
    // empty. Both must be in the one message, along with the hint on how to leave the edit.
    type(w.get(), "editplot", "HL1");
    h->postRow();
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_TRUE(shown().back().contains("Plot code already exists"));
    EXPECT_TRUE(shown().back().contains("Title must be entered"));
    EXPECT_TRUE(shown().back().contains("Cancel edit by pressing ESC"));
    EXPECT_TRUE(w->headerSet().editing());
    // The refused row is still being edited and has to be cancelled before the font step; the file
    // must still hold the one header.
    h->cancelRow();
    EXPECT_EQ(readFile(scen + "dplhdr.zkv")->recordCount(), 1);

    // The font button's choice: name, size and the style letters in order.
    QFont f("Liberation Mono", 11);
    f.setItalic(true);
    f.setBold(true);
    f.setStrikeOut(true);
    // Nothing is being edited at this point: applying a font opens the edit by itself, and the
    // choice reaches the file only with postRow.
    w->applyHeaderFont(f);
    ASSERT_TRUE(w->headerSet().editing());
    EXPECT_EQ(w->headerFont().family(), "Liberation Mono");
    h->postRow();
    auto again = readFile(scen + "dplhdr.zkv");
    again->first();
    EXPECT_EQ(again->asString("fonttype"), "Liberation Mono");
    EXPECT_EQ(again->asInteger("fontsize"), 11);
    // The styles were set as italic, bold, strike-out, but the letters are stored in a fixed
    // order, so the result does not depend on the order of the calls.
    EXPECT_EQ(again->asString("fontstyle"), "BIS");
}

TEST_F(PlotDefEditors, DepthScalesShowInThePlotUnitAndAutomaticStaysAutomatic) {
    data::applywellunits(QStringLiteral("2")); // metres
    // The lower limit is -999.05 on purpose: a value that close to -999 must still be shown as
    // "-999" and not be scaled.
    row("dplhdr", {{"plot", "P1"}, {"title", "t"}, {"fonttype", "Arial"}, {"dmin", -999.05}, {"dmax", 10000.0}});
    row("dplgph",
        {{"plot", "P1"}, {"graph", 1}, {"unittype", 2}, {"vtitle", "Load"}, {"vmin", -999.0}, {"vmax", 1000.0}});
    auto w = open<Ttfdplhdr>();
    const double lnscl = data::units().lnscl();
    // With a factor of 1 the checks below would pass even if nothing were converted.
    ASSERT_NE(lnscl, 1.0);
    PlotDefPane* h = w->headers();
    const int cmin = h->model()->columnOfField("dmin"), cmax = h->model()->columnOfField("dmax");
    EXPECT_EQ(h->model()->index(0, cmin).data().toString(), "-999");
    // The stored value is multiplied by the factor and shown with two decimals: at 0.3048 metres
    // to the foot, 10000 reads "3048.00".
    EXPECT_EQ(h->model()->index(0, cmax).data().toString(), QString::number(10000 * lnscl, 'f', 2));
    // Typing a display value stores it divided by the plot scale factor; "-999" is kept.
    h->startEdit();
    // The way back divides: at a factor of 0.3048, a typed 3000 is stored as about 9842.52. The
    // same division would turn -999 into about -3277.56, so that value has to be left out of it.
    type(w.get(), "editdmax", "3000");
    type(w.get(), "editdmin", "-999");
    h->postRow();
    data::Dataset& hdr = data::table("dplhdr");
    hdr.first();
    EXPECT_NEAR(hdr.asFloat("dmax"), 3000 / lnscl, 1e-9);
    EXPECT_DOUBLE_EQ(hdr.asFloat("dmin"), -999.0);

    PlotDefPane* g = w->graphs();
    // A graph's value scale follows its own unittype, here 2, for factor, decimals and label
    // alike, and not the depth factor used for the header.
    const double wscl = data::unitscale(2);
    EXPECT_EQ(g->model()->index(0, g->model()->columnOfField("vmax")).data().toString(),
              QString::number(1000 * wscl, 'f', data::unitdecimals(2)));
    EXPECT_EQ(g->unitLabel("vmax")->text(), data::unitlabel(2));
}

// A scale shown in the plot's unit is read whole, in the edit panel and in
// the grid: text after a number is refused with its message and the stored
// scale stays; a size with a fraction reads as its value.
TEST_F(PlotDefEditors, ScalesTypedInTheirUnitAreReadWholeOrRefused) {
    row("dplhdr", {{"plot", "P1"}, {"title", "t"}, {"fonttype", "Arial"}, {"dmin", 0.0}, {"dmax", 10000.0}});
    row("dplgph", {{"plot", "P1"}, {"graph", 1}, {"unittype", 2}, {"vtitle", "Load"}, {"vmin", 0.0}, {"vmax", 900.0}});
    auto w = open<Ttfdplhdr>();
    PlotDefPane* h = w->headers();
    data::Dataset& hdr = data::table("dplhdr");
    h->startEdit();
    type(w.get(), "editdmax", "12x.5");
    // The message list grows through a test, so it is emptied before a step whose messages are
    // compared as a whole; the comparison then also proves that there was just one.
    shown().clear();
    h->postRow();
    EXPECT_EQ(shown(), QStringList{"'12x.5' is not a valid floating point value"});
    hdr.first();
    // Neither the leading 12 nor a zero may be taken from the bad text: the stored limit is still
    // 10000.
    EXPECT_DOUBLE_EQ(hdr.asFloat("dmax"), 10000.0);

    PlotDefPane* g = w->graphs();
    DatasetModel* m = g->model();
    data::Dataset& gph = data::table("dplgph");
    // Three ways to fail: a letter after a valid fraction, a unit after a number, and no number at
    // all. setData answers false for each.
    for (const char* text : {"9 5/8x", "900 lbf", "abc"}) {
        shown().clear();
        EXPECT_FALSE(m->setData(m->index(0, m->columnOfField("vmax")), QString::fromLatin1(text), Qt::EditRole));
        EXPECT_EQ(shown(), QStringList{QStringLiteral("'%1' is not a valid floating point value").arg(text)});
    }
    // "8-1/2" is eight and a half, so 8.5 divided by the unit's factor is what gets stored. The
    // grid edit only changes the open row; postRow completes it.
    EXPECT_TRUE(m->setData(m->index(0, m->columnOfField("vmax")), "8-1/2", Qt::EditRole));
    g->postRow();
    gph.first();
    EXPECT_NEAR(gph.asFloat("vmax"), 8.5 / data::unitscale(2), 1e-9);
}

TEST_F(PlotDefEditors, DepthGraphRulesListsAndOverlay) {
    // The log table and its field are entered before the window opens, because the data-source
    // list is read straight after opening. The name has twelve characters, to show that long names
    // survive.
    Dataset& tabs = data::table("logtab");
    tabs.append();
    tabs.setValue("table", "GAMMADEPTH12");
    tabs.setValue("desc", "Gamma ray");
    tabs.post();
    row("logfld", {{"table", "GAMMADEPTH12"}, {"no", 1.0}, {"field", "DEPTH"}});
    row("dplhdr", {{"plot", "P1"}, {"title", "t"}, {"fonttype", "Arial"}});
    auto w = open<Ttfdplhdr>();
    PlotDefPane* g = w->graphs();
    auto* source = w->findChild<QComboBox*>("cbtable");
    auto* unit = w->findChild<QComboBox*>("cbunittype");
    ASSERT_TRUE(source && unit);
    // A log table follows the built-in sources, so it is the last entry: its name, the LOG mark,
    // then its description.
    EXPECT_EQ(source->itemText(source->count() - 1), "GAMMADEPTH12 - LOG Gamma ray");
    EXPECT_EQ(unit->itemText(0), "-4 - No units, 4 dec pl");

    // A new graph: unit -4 is offered but refused.
    g->startInsert();
    unit->setFocus();
    QTest::keyClick(unit, Qt::Key_F3);
    EXPECT_TRUE(unit->view()->isVisible());
    // An open popup takes the keyboard first, so it is hidden again before typing. The check after
    // it makes sure that opening the list did not end the edit.
    unit->hidePopup();
    ASSERT_TRUE(g->editPanel()->isVisible());
    EXPECT_TRUE(w->findChild<QLineEdit*>("editgraph")->isEnabled());
    type(w.get(), "editgraph", "1");
    type(w.get(), "editvtitle", "Gamma");
    source->setCurrentIndex(source->count() - 1);
    // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the signal
    // is sent by hand each time a list entry is chosen.
    emit source->activated(source->count() - 1);
    unit->setCurrentIndex(0);
    emit unit->activated(0);
    g->postRow();
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_TRUE(shown().back().contains("Unittype must be >= -3"));
    // The unit list starts at -4, so the unit is the index less 4: index 0 is -4, which is
    // refused, and index 4 is unit 0.
    unit->setCurrentIndex(4); // 0 - No units as integer
    emit unit->activated(4);
    g->postRow();
    ASSERT_FALSE(w->graphSet().editing());
    auto file = readFile(scen + "dplgph.zkv");
    ASSERT_EQ(file->recordCount(), 1);
    file->first();
    EXPECT_EQ(file->asString("plot"), "P1");
    EXPECT_EQ(file->asString("table"), "GAMMADEPTH12"); // the whole name
    // Neither flag was entered anywhere above: the editor set both itself while the graph was
    // made.
    EXPECT_TRUE(file->asBoolean("log"));
    EXPECT_TRUE(file->asBoolean("user"));
    // The graph number is part of the key, so it is open for typing only during an insert.
    EXPECT_FALSE(w->findChild<QLineEdit*>("editgraph")->isEnabled());

    // An overlay on itself is refused; on an earlier graph it loses title, grid and scales.
    g->startInsert();
    type(w.get(), "editgraph", "2");
    // The overlaid graph must have a lower number than the graph itself: 2 on 2 is refused, 1 on 2
    // is accepted. The refused row stays in edit, so only this field has to be typed again.
    type(w.get(), "editoverlay", "2");
    type(w.get(), "editvtitle", "Second");
    type(w.get(), "editvmin", "5");
    g->postRow();
    EXPECT_TRUE(shown().back().contains("Overlaid graph must be < current graph"));
    type(w.get(), "editoverlay", "1");
    g->postRow();
    ASSERT_FALSE(w->graphSet().editing());
    Dataset& gph = data::table("dplgph");
    // The title "Second" and the limit 5 were typed and accepted as input, yet the posted row
    // holds an empty title and -999: the post clears them because the graph is an overlay.
    ASSERT_TRUE(gph.locate("graph", 2));
    EXPECT_EQ(gph.asString("vtitle"), "");
    EXPECT_FALSE(gph.asBoolean("grid"));
    EXPECT_DOUBLE_EQ(gph.asFloat("vmin"), -999.0);
}

TEST_F(PlotDefEditors, DeletingAHeaderEmptiesItFromEveryTableAndFile) {
    // One code is the beginning of the other, so a delete that matched only the first letters of
    // PLAN would take PLAN2 with it. Each plot gets two graphs, and each graph one row in all five
    // detail tables.
    for (const char* code : {"PLAN", "PLAN2"}) {
        row("dplhdr", {{"plot", code}, {"title", "t"}, {"fonttype", "Arial"}});
        for (int graph : {1, 2}) {
            row("dplgph", {{"plot", code}, {"graph", graph}, {"vtitle", "v"}});
            for (const char* t : {"dplcrv", "dplnot", "dpllin", "dplpnt", "dplshd"})
                row(t, {{"plot", code}, {"graph", graph}, {"no", 1}});
        }
    }
    // The deletes are judged by what is left in the files, so the files must hold every row
    // beforehand.
    ASSERT_TRUE(data::saveplotdefs());
    // The editor opens on the header named in the context, so this has to be set before open().
    shell::context().plot = "PLAN";
    auto w = open<Ttfdplhdr>();
    ASSERT_EQ(w->headerCode(), "PLAN");
    EXPECT_EQ(w->graphSet().recordCount(), 2);

    // Graph 2 first: its details go, graph 1's and the other plot's stay.
    w->graphSet().last();
    w->graphs()->deleteRow();
    EXPECT_EQ(keysInFile("dplgph"), QStringList({"PLAN/1", "PLAN2/1", "PLAN2/2"}));
    for (const char* t : {"dplcrv", "dplnot", "dpllin", "dplpnt", "dplshd"})
        EXPECT_EQ(keysInFile(t), QStringList({"PLAN/1", "PLAN2/1", "PLAN2/2"})) << t;

    w->headers()->deleteRow();
    EXPECT_EQ(keysInFile("dplhdr"), QStringList{"PLAN2"});
    for (const char* t : {"dplgph", "dplcrv", "dplnot", "dpllin", "dplpnt", "dplshd"})
        EXPECT_EQ(keysInFile(t), QStringList({"PLAN2/1", "PLAN2/2"})) << t;
    // The editor moves on to the remaining header, and the graph list follows it to that plot's
    // two graphs.
    EXPECT_EQ(w->headerCode(), "PLAN2");
    EXPECT_EQ(w->graphSet().recordCount(), 2);
}

TEST_F(PlotDefEditors, PlotOpensTheDepthPlotWindowOnTheHeader) {
    // An empty printer list replaces the machine's own, so the outcome does not depend on what is
    // installed where the test runs.
    setprinterlister([] { return QStringList(); });
    installplotprinter();
    // The plot layer keeps its page and state globally, so they are reset before the plot and
    // again at the end, to leave nothing for the tests that follow.
    plot::resetplotlayer();
    plot::plotinitpage();
    plot::reset_plotstate();
    test::standardscenario(50);
    auto w = open<Ttfdplhdr>();
    ASSERT_TRUE(w->headerSet().locate("plot", "DFSUHL"));
    w->plotClick();
    EXPECT_EQ(shell::context().plot, "DFSUHL");
    EXPECT_EQ(w->headerCode(), "DFSUHL");
    QWidget* pf = nullptr;
    // plotClick does not hand back the window it opens, so it is looked up among the top-level
    // widgets by name, and it must be visible to count.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "pfdepth" && t->isVisible())
            pf = t;
    ASSERT_TRUE(pf) << shown().join("|").toStdString();
    pf->close();
    delete pf;
    plot::plotsetcanvas(nullptr);
    plot::resetplotlayer();
    plot::reset_plotstate();
    setprinterlister(nullptr);
}

TEST_F(PlotDefEditors, PathEditorClampsEdgesAndFollowsTheGraphType) {
    data::applywellunits(QString());
    auto w = open<Ttfpplhdr>();
    EXPECT_EQ(w->windowTitle(), "Path Plots");
    PlotDefPane* h = w->headers();
    h->startInsert();
    type(w.get(), "editplot", "plan");
    type(w.get(), "edittitle", "Plan view");
    // A size of 0 is refused as not above zero, and the row stays in edit, so the corrected 12 can
    // be typed straight into the same field.
    type(w.get(), "editfontsize", "0");
    h->postRow();
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_TRUE(shown().back().contains("Font size must be > 0"));
    type(w.get(), "editfontsize", "12");
    h->postRow();
    ASSERT_FALSE(w->headerSet().editing());
    EXPECT_TRUE(h->editPanel()->isVisible()); // the path header panel stays open
    EXPECT_EQ(keysInFile("pplhdr"), QStringList{"PLAN"});

    PlotDefPane* g = w->graphs();
    g->startInsert();
    type(w.get(), "editgraph", "1");
    // The axis help changes as soon as the type is typed, before any post, and a small letter is
    // enough.
    type(w.get(), "edittype", "p");
    EXPECT_TRUE(w->findChild<QLabel*>("labxline")->text().startsWith("X-axis values are East distance"));
    type(w.get(), "edittype", "a");
    EXPECT_EQ(w->findChild<QLabel*>("labxline")->text(), "X-axis values are Angles in Degrees ");
    type(w.get(), "edittype", "t");
    type(w.get(), "editxtitle", "TVD");
    // All four edges are typed out of range to show that the limits differ: left and right may go
    // one percent beyond the page and end at -1 and 101, while bottom and top stop at 0 and 100.
    type(w.get(), "editleftpc", "-5");
    type(w.get(), "editrightpc", "120");
    type(w.get(), "editbotpc", "-5");
    type(w.get(), "edittoppc", "120");
    g->postRow();
    ASSERT_FALSE(w->graphSet().editing()) << shown().join("|").toStdString();
    Dataset& gph = data::table("pplgph");
    ASSERT_TRUE(gph.locate("plot", "PLAN"));
    EXPECT_DOUBLE_EQ(gph.asFloat("leftpc"), -1.0);
    EXPECT_DOUBLE_EQ(gph.asFloat("rightpc"), 101.0);
    EXPECT_DOUBLE_EQ(gph.asFloat("botpc"), 0.0);
    EXPECT_DOUBLE_EQ(gph.asFloat("toppc"), 100.0);
    EXPECT_EQ(gph.asString("type"), "T");

    // A 3D graph needs no X title.
    g->startInsert();
    type(w.get(), "editgraph", "2");
    type(w.get(), "edittype", "3");
    g->postRow();
    EXPECT_FALSE(w->graphSet().editing()) << shown().join("|").toStdString();
    EXPECT_EQ(keysInFile("pplgph"), QStringList({"PLAN/1", "PLAN/2"}));
    // Posting headers and graphs leaves the context alone; only Plot puts the code there. The path
    // editor uses pplot, separate from the plot that the depth and cross editors use.
    EXPECT_EQ(shell::context().pplot, "");
    w->plotClick();
    EXPECT_EQ(shell::context().pplot, "PLAN");
}

TEST_F(PlotDefEditors, PathPlotOpensThePathPlotWindow) {
    setprinterlister([] { return QStringList(); });
    installplotprinter();
    plot::resetplotlayer();
    plot::plotinitpage();
    plot::reset_plotstate();
    // Eleven points on a straight slant, from zero down to depth 10000 with tvd 9000, north 1000
    // and east 2000, give the plot a path to draw.
    for (int i = 0; i <= 10; ++i)
        row("path", {{"depth", i * 1000.0}, {"tvd", i * 900.0}, {"north", i * 100.0}, {"east", i * 200.0}});
    // The definition is made, saved and named in the context before the editor opens, since the
    // editor must find it as its current header.
    plot::make_pathplot("PLAN", "P", "desc", "Plan view", "", "East", "North", "", "Calc", "C", 12, 2, "P");
    ASSERT_TRUE(data::saveplotdefs());
    shell::context().pplot = "PLAN";
    auto w = open<Ttfpplhdr>();
    ASSERT_EQ(w->headerCode(), "PLAN");
    w->plotClick();
    QWidget* pf = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "pfpath" && t->isVisible())
            pf = t;
    ASSERT_TRUE(pf) << shown().join("|").toStdString();
    pf->close();
    delete pf;
    plot::plotsetcanvas(nullptr);
    plot::resetplotlayer();
    plot::reset_plotstate();
    setprinterlister(nullptr);
}

TEST_F(PlotDefEditors, CrossEditorConvertsEachAxisByItsOwnUnit) {
    // Each digit chooses the option for one unit category in turn: 2 for length gives metres, 4
    // for force gives kilo-pounds.
    data::applywellunits(QStringLiteral("24")); // metres and kilo-pounds
    row("cplhdr", {{"plot", "AWOB"}, {"title", "t"}, {"fonttype", "Arial"}});
    row("cplhdr", {{"plot", "OTHER"}, {"title", "t"}, {"fonttype", "Arial"}});
    row("cplgph", {{"plot", "OTHER"}, {"graph", 1}, {"xtitle", "x"}, {"ytitle", "y"}});
    ASSERT_TRUE(data::saveplotdefs());
    shell::context().plot = "AWOB";
    auto w = open<Ttfcplhdr>();
    ASSERT_EQ(w->headerCode(), "AWOB");
    auto* source = w->findChild<QComboBox*>("cbtable");
    ASSERT_TRUE(source);
    // The list pads the table name with blanks to line up the descriptions; the stored name
    // further down is plain "DFWOB".
    EXPECT_TRUE(source->itemText(0).startsWith("DFWOB        - Drag risk on FF, Apparent WOB"));

    PlotDefPane* g = w->graphs();
    g->startInsert();
    type(w.get(), "editgraph", "1");
    source->setCurrentIndex(0);
    emit source->activated(0);
    auto* xunit = w->findChild<QComboBox*>("cbxunit");
    auto* yunit = w->findChild<QComboBox*>("cbyunit");
    // The two axes get different categories, again index less 4: 5 is unit 1 and 6 is unit 2.
    // Their labels must change at once, before the post.
    xunit->setCurrentIndex(5); // 1 - length/depth
    emit xunit->activated(5);
    yunit->setCurrentIndex(6); // 2 - Force/Weight
    emit yunit->activated(6);
    EXPECT_EQ(g->unitLabel("xmax")->text(), data::unitlabel(1));
    EXPECT_EQ(g->unitLabel("ymax")->text(), data::unitlabel(2));
    type(w.get(), "editxtitle", "Actual");
    type(w.get(), "editytitle", "Apparent");
    type(w.get(), "editxmax", "100");
    type(w.get(), "editymax", "100");
    g->postRow();
    ASSERT_FALSE(w->graphSet().editing()) << shown().join("|").toStdString();
    Dataset& gph = data::table("cplgph");
    ASSERT_TRUE(gph.locate("plot", "AWOB"));
    EXPECT_EQ(gph.asString("table"), "DFWOB");
    EXPECT_NEAR(gph.asFloat("xmax"), 100 / data::unitscale(1), 1e-9);
    EXPECT_NEAR(gph.asFloat("ymax"), 100 / data::unitscale(2), 1e-9);
    // Both axes were given the same 100, so only differing factors make the two checks above able
    // to notice an axis converted with the other one's unit.
    EXPECT_NE(data::unitscale(1), data::unitscale(2));
    EXPECT_DOUBLE_EQ(gph.asFloat("xmin"), -999.0);
    // The other plot's graphs are left as they were.
    w->close();
    EXPECT_EQ(keysInFile("cplgph"), QStringList({"AWOB/1", "OTHER/1"}));
}

// --- Look-ups -------------------------------------------------------------------

class PlotLookups : public PlotDefEditors {
protected:
    // Runs the dialog modally and presses a button once it shows.
    static int press(PlotLookup& dlg, const char* button, int row = -1) {
        // run() blocks until the dialog closes, so the press is queued beforehand and fires inside
        // the dialog's own event loop. A row above 0 is selected first; the default of -1 keeps
        // the row the dialog opened on. "close" shuts the window itself instead of pressing a
        // button.
        QTimer::singleShot(0, &dlg, [&dlg, button, row] {
            if (row > 0)
                dlg.rows().setRecNo(row);
            if (QString(button) == "close")
                dlg.close();
            else
                dlg.findChild<QPushButton*>(button)->click();
        });
        return dlg.run();
    }
};

TEST_F(PlotLookups, CurveLookupAnswersTheNumberAndLeavesTheTableAsItWas) {
    for (int no = 1; no <= 5; ++no)
        row("dplcrv", {{"plot", "DFSUHL"}, {"graph", 2}, {"no", no}, {"legend", QString("Curve %1").arg(no)}});
    // Two decoys, one on another graph of the same plot and one on a plot whose code merely starts
    // the same. Neither may appear among the five curves.
    row("dplcrv", {{"plot", "DFSUHL"}, {"graph", 1}, {"no", 9}});
    row("dplcrv", {{"plot", "DFSUHL2"}, {"graph", 2}, {"no", 7}});
    Dataset& crv = data::table("dplcrv");
    // The caller's filter and index are on the shared curve table while the look-up uses it, and
    // must be found unchanged after both dialogs runs.
    ASSERT_TRUE(crv.setFilter("graph=2").ok());
    crv.setFiltered(true);

    shell::Context& ctx = shell::context();
    // The question goes in through the context: plot code, which may be in small letters, then
    // graph number and the curve now in use. prepare() fills the list without showing the dialog,
    // so it can be inspected first.
    ctx.xstring = "dfsuhl";
    ctx.xno = 2;
    ctx.xint = 3;
    Tdflucurve dlg;
    dlg.prepare();
    EXPECT_EQ(dlg.rows().recordCount(), 5);
    EXPECT_EQ(dlg.rows().asInteger("no"), 3); // opens on the caller's curve
    press(dlg, "OKBtn", 5);
    EXPECT_EQ(ctx.xint, 5);
    ctx.xint = 3;
    // The row is moved to curve 1 before Cancel, so an unchanged 3 proves that moving alone does
    // not answer.
    press(dlg, "CancelBtn", 1);
    EXPECT_EQ(ctx.xint, 3);
    EXPECT_EQ(crv.filter(), "graph=2");
    EXPECT_TRUE(crv.filtered());
    EXPECT_EQ(crv.indexFieldNames(), "plot;graph;no");

    // A graph without lines: an empty list answers 0.
    ctx.xno = 3;
    Tdfluline lines;
    press(lines, "OKBtn");
    EXPECT_EQ(lines.windowTitle(), "Lookup line number for shading");
    EXPECT_EQ(ctx.xint, 0);
}

TEST_F(PlotLookups, FieldLookupListsTheFloatFieldsOfAUnitCategory) {
    shell::Context& ctx = shell::context();
    Dataset& fields = data::table("fields");
    // Reads the field table by row number. A field that is not there gives -99, which matches
    // neither expected category and stops the test.
    auto unitOf = [&](const QString& table, const QString& field) {
        for (int r = 1; r <= fields.recordCount(); ++r)
            if (fields.valueAt(r, fields.fieldIndex("table")).toString().trimmed() == table &&
                fields.valueAt(r, fields.fieldIndex("field")).toString().trimmed().toUpper() == field)
                return fields.valueAt(r, fields.fieldIndex("unittype")).toInt();
        return -99;
    };
    ASSERT_EQ(unitOf("hole", "DIAM"), 6);
    ASSERT_EQ(unitOf("hole", "DEPTH"), 1);
    Tdflufield dlg;
    auto listed = [&] {
        QStringList l;
        for (int r = 1; r <= dlg.rows().recordCount(); ++r)
            l << dlg.rows().valueAt(r, 0).toString().trimmed().toUpper();
        return l;
    };
    ctx.xstring = "HOLE";
    ctx.xint = 6;
    // With the flag set only fields of category 6 are listed, which leaves DIAM. With it off,
    // DEPTH of category 1 comes too, ahead of DIAM.
    ctx.xflag = true;
    ctx.xcode = "diam";
    dlg.prepare();
    EXPECT_EQ(listed(), QStringList{"DIAM"});
    ctx.xflag = false;
    ctx.xcode = "nosuchfield";
    dlg.prepare();
    EXPECT_EQ(listed(), QStringList({"DEPTH", "DIAM"})); // by category, then definition order
    EXPECT_EQ(dlg.rows().recNo(), 2);                    // not listed: the last one
    press(dlg, "OKBtn", 1);
    EXPECT_EQ(ctx.xcode, "DEPTH");
    press(dlg, "close");
    // Closing this dialog empties the answer, whereas Cancel in the curve look-up keeps the old
    // one.
    EXPECT_EQ(ctx.xcode, "");
    EXPECT_FALSE(fields.filtered());
    EXPECT_EQ(fields.indexFieldNames(), "table;no");
}

TEST_F(PlotLookups, LogLookupListsTheLogTablesFieldsAlphabetically) {
    // All rows share the number 1 and are entered in reverse, so only sorting by name can give the
    // expected order. The LOG2 row must stay out of the list.
    for (const char* f : {"GR", "DEPTH", "ABC"})
        row("logfld", {{"table", "LOG1"}, {"no", 1.0}, {"field", f}});
    row("logfld", {{"table", "LOG2"}, {"no", 1.0}, {"field", "XX"}});
    shell::Context& ctx = shell::context();
    ctx.xstring = "log1";
    ctx.xcode = "GR";
    Tdflulog dlg;
    dlg.prepare();
    QStringList l;
    for (int r = 1; r <= dlg.rows().recordCount(); ++r)
        l << dlg.rows().valueAt(r, 0).toString();
    EXPECT_EQ(l, QStringList({"ABC", "DEPTH", "GR"}));
    press(dlg, "close");
    EXPECT_EQ(ctx.xcode, "");
    // The same dialog can be run again after it was closed; row 3 of the sorted list is GR.
    press(dlg, "OKBtn", 3);
    EXPECT_EQ(ctx.xcode, "GR");
}

} // namespace
