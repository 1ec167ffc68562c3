/*
 * Drives the cross-plot window and its scale dialog over one small plot, checking what they show,
 * what they refuse and what they write. The fixture fills the shared data tables and saves them,
 * then each test calls build_crossplot before it opens a window or dialog. The tests and the
 * dialog work on the same in-memory tables, so a row posted by one is seen by the other. Whether
 * something was really saved is judged from the scenario's files instead.
 */
#include "../shell/modal.h"
#include "common/messages.h"
#include "core/data/sysdirfixture.h"
#include "data/store.h"
#include "plot/crossplot.h"
#include "plot/crosswriters.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotpaper.h"
#include "plot/plotstate.h"
#include "plot/tdfcplscale.h"
#include "plot/tpfcross.h"
#include "shell/context.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// Gives each test the plot AWOB with one graph and one curve. The shell context and the plot state
// outlive a test, so they are reset on both sides of it; otherwise a plot left by one test could
// reach the next.
class CrossWindow : public test::SysdirFixture {
protected:
    void SetUp() override {
        test::SysdirFixture::SetUp();
        shell::context().wellname = "WELL1";
        shell::context().scenname = "SC1";
        plot::resetplotlayer();
        plot::setprinterpagesource(nullptr);
        plot::plotinitpage();
        plot::reset_plotstate();
        plot::make_crossplot("AWOB", "d", "Apparent WOB", "sub", "dfwob", "Actual WOB", "Apparent WOB", 2, 2, "P");
        plot::add_crosscurve("AWOB", 1, 1, "actwob", "appwob1", "Case 1", false, 2, 0, 3);
        data::Dataset& ds = data::table("dfwob");
        // Eleven points on a straight line: actual runs from 0 to 50000 while apparent runs from 0
        // to 40000, so i = 5 gives 25000 against 20000. The depth is the same in each row.
        for (int i = 0; i <= 10; ++i) {
            ds.append();
            ds.setValue("depth", 5000.0);
            ds.setValue("actwob", i * 5000.0);
            ds.setValue("appwob1", i * 4000.0);
            ds.post();
        }
        ASSERT_TRUE(data::savescen(ds, "dfwob"));
        ASSERT_TRUE(plot::savecplots());
    }
    void TearDown() override {
        plot::resetplotlayer();
        plot::reset_plotstate();
        shell::context() = shell::Context{};
        test::SysdirFixture::TearDown();
    }
};

TEST_F(CrossWindow, ShowsTheBuiltPlotAndDrawsItOnThePaper) {
    ASSERT_TRUE(plot::build_crossplot("AWOB"));
    Tpfcross w;
    w.resize(900, 700);
    w.show();
    // Painting happens in the event loop after show(), so the test waits for a drawn page before
    // it reads the window or grabs the paper.
    QTRY_VERIFY_WITH_TIMEOUT(w.paper()->pagesdrawn() > 0, 3000);
    EXPECT_EQ(w.plotcode(), "AWOB");
    EXPECT_EQ(w.windowTitle(), "Cross Plot code - AWOB");
    auto* combo = w.findChild<QComboBox*>("cboplot");
    ASSERT_EQ(combo->count(), 1);
    // The code is padded to 10 characters before the dash: AWOB takes 6 spaces, and one more
    // belongs to the separator.
    EXPECT_TRUE(combo->currentText().startsWith("AWOB       - Apparent WOB"));
    const QImage img = w.paper()->grab().toImage();
    // The coloured curve is on the paper.
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // White, black and grey have saturation 0, so page, text and axes in those colours do
            // not count. Any strong hue counts, not just red.
            const QColor c = img.pixelColor(x, y);
            red += c.saturation() > 150;
        }
    EXPECT_GT(red, 20);
    img.save(scen + "window.png");

    // Width fit: the paper is 20 pixels narrower than the view.
    QTest::mouseClick(w.findChild<QPushButton*>("btnfitwidth"), Qt::LeftButton);
    auto* view = w.findChild<QWidget*>("prscroll");
    EXPECT_NEAR(w.paper()->width(),
                static_cast<QWidget*>(view->findChild<QWidget*>("qt_scrollarea_viewport"))->width() - 20, 2);
}

TEST_F(CrossWindow, ScaleDialogShowsPlotScaleUnitsAndStopsAtGraphTwenty) {
    ASSERT_TRUE(plot::build_crossplot("AWOB"));
    // Added after the build, which therefore succeeded with one graph. Graphs 2 to 25 bring the
    // plot to 25, past the 20 that a build accepts.
    for (int g = 2; g <= 25; ++g)
        plot::add_crosscurve("AWOB", g, 1, "actwob", "appwob1", "", false, 1, 0, 1);
    data::Dataset& gph = data::table("cplgph");
    for (int g = 2; g <= 25; ++g) {
        gph.append();
        gph.setValue("plot", "AWOB");
        gph.setValue("graph", g);
        gph.setValue("table", "");
        // Graph 2 alone gets X unit 5, so the unit label must change on the first step forward and
        // proves that it follows the graph shown.
        gph.setValue("xunit", g == 2 ? 5 : 2);
        gph.setValue("yunit", 2);
        gph.post();
    }
    ASSERT_TRUE(gph.findKey({"AWOB", 1}));
    gph.edit();
    // Set before prepare(), so the dialog has a fixed maximum to show and the automatic button
    // later has something to replace.
    gph.setValue("xmax", 50000.0);
    gph.post();
    Tdfcplscale d;
    d.prepare();
    EXPECT_EQ(d.graphcount(), 25);
    auto* xmax = d.findChild<QLineEdit*>("edtxmax");
    EXPECT_EQ(xmax->text(), Tdfcplscale::scaletext(50000, 2));
    EXPECT_EQ(d.findChild<QLineEdit*>("edtxmin")->text(), Tdfcplscale::scaletext(0, 2));
    EXPECT_EQ(d.findChild<QLabel*>("labxun")->text(), data::unitlabel(2));
    auto* next = d.findChild<QPushButton*>("btnnextgph");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(d.findChild<QLabel*>("labxun")->text(), data::unitlabel(5));
    // With the click above this makes 31 steps, more than the 25 graphs. The index counts from 0,
    // so stopping at 19 means graph 20, although graphcount() still reports 25.
    for (int i = 0; i < 30; ++i)
        QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(d.graphshown(), 19);
    EXPECT_EQ(d.findChild<QLineEdit*>("edtgraph")->text(), "20");

    // Back to graph 1, automatic X, OK: written in stored units and saved.
    for (int i = 0; i < 30; ++i)
        QTest::mouseClick(d.findChild<QPushButton*>("btnprevgph"), Qt::LeftButton);
    d.findChild<QLineEdit*>("edttitle")->setText("New title");
    QTest::mouseClick(d.findChild<QPushButton*>("btnxauto"), Qt::LeftButton);
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    // Loaded into a separate dataset, so the title is proved to be in the file and not only in the
    // shared table.
    data::Dataset onfile;
    ASSERT_TRUE(onfile.loadFromFile(scen + "cplhdr.zkv"));
    onfile.first();
    EXPECT_EQ(onfile.asString("title"), "New title");
    ASSERT_TRUE(gph.findKey({"AWOB", 1}));
    // -999 stands for an automatic limit; it replaces the 50000 posted before the dialog opened.
    EXPECT_EQ(gph.asFloat("xmax"), -999);
    // Closing rebuilt the plot, which refuses 25 graphs.
    EXPECT_EQ(messages.last(), "Maximum of 20 graphs are allowed per plot");
}

// Every number box of the graph is read whole before anything is kept: a box
// that does not read is named, the dialog stays on its graph and nothing is
// written; a size with a fraction reads as its value.
TEST_F(CrossWindow, ScaleDialogReadsEveryNumberWholeOrSaysWhichBox) {
    MessageRecorder recorder;
    ASSERT_TRUE(plot::build_crossplot("AWOB"));
    // A second graph gives the Next button somewhere to go, so staying on the first one can only
    // come from a refusal.
    plot::add_crosscurve("AWOB", 2, 1, "actwob", "appwob1", "", false, 1, 0, 1);
    data::Dataset& gph = data::table("cplgph");
    gph.append();
    gph.setValue("plot", "AWOB");
    gph.setValue("graph", 2);
    gph.setValue("xunit", 2);
    gph.setValue("yunit", 2);
    gph.post();
    // Both tables are saved first, so the files match memory and any later write of changed data
    // shows up as a difference in bytes.
    ASSERT_TRUE(data::savescen(gph, "cplgph"));
    ASSERT_TRUE(data::savescen(data::table("cplhdr"), "cplhdr"));
    const auto bytes = [this](const char* name) {
        QFile f(scen + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray hdr = bytes("cplhdr.zkv"), graphs = bytes("cplgph.zkv");
    const struct {
        const char* box;
        const char* text;
        const char* label;
        // Selects the wording of the expected message: "integer" when true, "floating point" when
        // false.
        bool whole;
        bool graph = true; // the graph's own box (else the plot's: read at OK only)
    } cases[] = {
        {"edtxmin", "12x.5", "X Axis Minimum", false},    {"edtymax", "12 ft", "Y Axis Maximum", false},
        {"edtyinc", "9 5/8x", "Y Axis Increment", false}, {"edtleftpc", "abc", "Graph Left", false},
        {"edttoppc", "1.5.1", "Graph Top", false},        {"edtoverlay", "1x", "Overlay on graph", true},
        {"edtxtick", "1x", "Gridlines/Increment", true},  {"edtlegrows", "2 rows", "Rows for legend", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // A new dialog for each case, so text refused in one box cannot cause the message expected
        // for another.
        Tdfcplscale d;
        d.prepare();
        auto* box = d.findChild<QLineEdit*>(c.box);
        box->selectAll();
        // Keystrokes replace the selected text and emit textEdited as a user's typing would, which
        // setText does not.
        QTest::keyClicks(box, QString::fromLatin1(c.text));
        recorder.messages.clear();
        QTest::mouseClick(d.findChild<QPushButton*>("btnnextgph"), Qt::LeftButton);
        // A bad graph box holds the dialog at index 0. The legend rows belong to the plot, so Next
        // ignores them and moves on to index 1.
        EXPECT_EQ(d.graphshown(), c.graph ? 0 : 1) << "stays on the graph";
        QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        const QString message =
            QStringLiteral("'%1' is not a valid %2 value for %3")
                .arg(QString::fromLatin1(c.text), c.whole ? "integer" : "floating point", QString::fromLatin1(c.label));
        // A graph box is refused twice, once by Next and once by OK; "2 rows" in the legend box is
        // refused by OK only, giving one message.
        EXPECT_EQ(recorder.messages, (c.graph ? QStringList{message, message} : QStringList{message}));
        EXPECT_EQ(bytes("cplhdr.zkv"), hdr);
        EXPECT_EQ(bytes("cplgph.zkv"), graphs);
        d.reject();
    }
    // Good values go through, a fraction as its value.
    Tdfcplscale d;
    d.prepare();
    d.findChild<QLineEdit*>("edtxmax")->setText("8-1/2");
    d.findChild<QLineEdit*>("edtleftpc")->setText("9 5/8");
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    // The dialog may have moved the shared table's current row, so graph 1 is looked up again.
    ASSERT_TRUE(gph.findKey({"AWOB", 1}));
    // The limit is kept in stored units, so 8-1/2 is compared with the converted 8.5. The left
    // position has no unit conversion: 9 5/8 is stored as 9 + 0.625 = 9.625.
    EXPECT_DOUBLE_EQ(gph.asFloat("xmax"), Tdfcplscale::scalevalue("8.5", 2));
    EXPECT_DOUBLE_EQ(gph.asFloat("leftpc"), 9.625);
}

} // namespace
