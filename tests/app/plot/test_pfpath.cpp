/*
 * Drives the path plot window and the path scale dialog through their own widgets, then checks the
 * boxes, the plot layer's view and the tables written to disk. The fixture supplies a slanted
 * path, two standard plots and a single scenario record, from which the window fills its 3-D boxes
 * and to which Save writes them back. A plot has to be built before the window is shown on it, so
 * the window tests go through open(). Plot, scenario and graph tables are shared state that
 * windows and tests both read.
 */
#include "../shell/modal.h"
#include "common/messages.h"
#include "core/plot/pathfixture.h"
#include "data/units.h"
#include "plot/plotpaper.h"
#include "plot/tdfpplscale.h"
#include "plot/tpfpath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class PathWindow : public test::PathPlotFixture {
protected:
    void SetUp() override {
        test::PathPlotFixture::SetUp();
        plot::plotsetcanvas(nullptr);
        setpath(slanted(50));
        standard("3D", "3");
        standard("PLAN", "P");
        data::Dataset& scen = data::table("scenario");
        // Emptied first, so that the record appended here is the only one and its values are those
        // the tests expect in the boxes, such as 30 in editrot and a step of 5.
        scen.emptyDataSet();
        scen.append();
        scen.setValue("rotfact", 30.0);
        scen.setValue("elevfact", 0.5);
        scen.setValue("step", 5.0);
        scen.setValue("pause", 100);
        scen.post();
    }
    // A window opened on a built plot, first page drawn.
    void open(Tpfpath& w, const QString& code) {
        // The plot is built first because the window shows what is already built. A failed ASSERT
        // leaves only this helper; the calling test still runs on.
        ASSERT_TRUE(plot::build_pathplot(code));
        w.resize(1000, 700);
        w.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.ready(); }, 3000));
        // The count is taken before repaint(), which paints at once on a visible widget, so the
        // next line must already see a higher number.
        const int pages = w.paperwidget()->pagesdrawn();
        w.paperwidget()->repaint();
        ASSERT_GT(w.paperwidget()->pagesdrawn(), pages);
    }
    // Saturation runs from 0 to 255 and is 0 for white, black and grey, so paper, frame and black
    // text do not count. Each comparison adds 0 or 1.
    static int colouredpixels(const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y).saturation() > 150;
        return n;
    }
};

TEST_F(PathWindow, ShowsThe3DPlotWithItsRotationPanelAndTurnsIt) {
    Tpfpath w;
    open(w, "3D");
    EXPECT_EQ(w.plotcode(), "3D");
    EXPECT_EQ(w.windowTitle(), "Path Plot code - 3D");
    EXPECT_TRUE(w.pnlrot->isVisible());
    EXPECT_TRUE(w.btncurve->isVisibleTo(&w));
    EXPECT_EQ(w.editrot->text(), "30"); // from the scenario record
    EXPECT_GT(colouredpixels(w.paperwidget()->grab().toImage()), 50);

    // Inc and Dec wrap around the circle.
    const struct {
        const char* rot;
        bool dec;
        const char* want;
    } steps[] = {{"355", false, "0"}, {"0", true, "355"}, {"720", false, "365"}};
    // With the step of 5 from the scenario record, 355 + 5 = 360 becomes 0 and 0 - 5 = -5 becomes
    // 355. One circle at most is taken off: 720 + 5 = 725 becomes 365, not 5.
    for (const auto& s : steps) {
        w.editrot->setText(s.rot);
        QTest::mouseClick(s.dec ? w.btndec : w.btninc, Qt::LeftButton);
        EXPECT_EQ(w.editrot->text(), s.want) << s.rot;
    }
    EXPECT_FLOAT_EQ(plot::pathplot().view.rot3d, 365);
    // An elevation typed too large is used as 1.
    w.editelev->setText("1.5");
    // The limit is applied on plotting and shows in both places: the box is rewritten to 1 and the
    // view gets the same value.
    QTest::mouseClick(w.btnplot, Qt::LeftButton);
    EXPECT_EQ(w.editelev->text(), "1");
    EXPECT_FLOAT_EQ(plot::pathplot().view.elev3d, 1);

    // Choosing the plan plot hides the panel.
    auto* combo = w.findChild<QComboBox*>("cboplot");
    // Two entries, for the two standard plots made in SetUp. The entry is found by its beginning,
    // so its text may go on after the code.
    ASSERT_EQ(combo->count(), 2);
    combo->setCurrentIndex(combo->findText("PLAN", Qt::MatchStartsWith));
    QTest::mouseClick(w.btnplot, Qt::LeftButton);
    EXPECT_EQ(w.plotcode(), "PLAN");
    EXPECT_FALSE(w.pnlrot->isVisible());
}

TEST_F(PathWindow, AnimationTicksFromTheTimerAndSavesOnlyWhenStopped) {
    Tpfpath w;
    open(w, "3D");
    // Written now so that the file exists and has a time to compare with; a tick that saved the
    // graphs would change it.
    data::savescen(gph(), "pplgph");
    const QDateTime saved = QFileInfo(scen + "pplgph.zkv").lastModified();
    w.editrot->setText("0");
    w.editpause->setText("20");
    QTest::mouseClick(w.btnstart, Qt::LeftButton);
    EXPECT_TRUE(w.animating());
    EXPECT_EQ(w.btnstart->text(), "&Animation - Stop");
    // From 0 in steps of 5, reaching 15 takes three ticks. The macro keeps the event loop running
    // while it waits, without which the timer could not fire.
    QTRY_VERIFY_WITH_TIMEOUT(data::texttofloat(w.editrot->text()) >= 15, 3000);
    EXPECT_EQ(QFileInfo(scen + "pplgph.zkv").lastModified(), saved);
    QTest::mouseClick(w.btnstart, Qt::LeftButton);
    EXPECT_FALSE(w.animating());
    EXPECT_FALSE(w.Timer2->isActive());
    EXPECT_EQ(w.btnstart->text(), "&Animation - Start");

    // A pause of 0: the button says Stop, but nothing ticks.
    w.editpause->setText("0");
    QTest::mouseClick(w.btnstart, Qt::LeftButton);
    EXPECT_EQ(w.btnstart->text(), "&Animation - Stop");
    EXPECT_FALSE(w.Timer2->isActive());
    // Closing stops the animation.
    w.editpause->setText("50");
    // The pause of 0 left the button on Stop, so the first click only ends that state. The second
    // one starts the timer with the pause of 50.
    QTest::mouseClick(w.btnstart, Qt::LeftButton); // stop
    QTest::mouseClick(w.btnstart, Qt::LeftButton); // start again
    EXPECT_TRUE(w.Timer2->isActive());
    // The window is closed but not destroyed, so its timer and button can still be read
    // afterwards.
    w.close();
    EXPECT_FALSE(w.Timer2->isActive());
    EXPECT_EQ(w.btnstart->text(), "&Animation - Start");
}

TEST_F(PathWindow, SaveKeepsTheSettingsInTheScenarioRecord) {
    Tpfpath w;
    open(w, "3D");
    w.editrot->setText("45");
    w.editelev->setText("0.3");
    w.editstep->setText("10");
    w.editpause->setText("250");
    QTest::mouseClick(w.bbsave, Qt::LeftButton);
    // A separate dataset loaded from disk proves that the values reached the file and not just the
    // shared table.
    data::Dataset onfile;
    ASSERT_TRUE(onfile.loadFromFile(scen + "scenario.zkv"));
    onfile.first();
    EXPECT_DOUBLE_EQ(onfile.asFloat("rotfact"), 45);
    EXPECT_DOUBLE_EQ(onfile.asFloat("elevfact"), 0.3);
    EXPECT_DOUBLE_EQ(onfile.asFloat("step"), 10);
    EXPECT_EQ(onfile.asInteger("pause"), 250);
    // A second window fills its boxes from the saved record: 45 and 250 instead of the 30 and 100
    // set in SetUp.
    Tpfpath again;
    open(again, "3D");
    EXPECT_EQ(again.editrot->text(), "45");
    EXPECT_EQ(again.editpause->text(), "250");
}

// The 3-D boxes are read whole where the window acts on them: a step, the
// animation and saving refuse a box that does not read, naming it, and turn,
// start or write nothing; drawing takes such text as an empty box.
TEST_F(PathWindow, ViewBoxesThatDoNotReadWholeStopStepAnimationAndSave) {
    MessageRecorder recorder;
    Tpfpath w;
    open(w, "3D");
    ASSERT_TRUE(data::savescen(data::table("scenario"), "scenario"));
    QFile f(scen + "scenario.zkv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are kept, so a refused save can be told from one that rewrote the record with
    // other values.
    const QByteArray record = f.readAll();
    f.close();
    const struct {
        QLineEdit* box;
        const char* text;
        QString message;
    } cases[] = {{w.editrot, "30x", "'30x' is not a valid floating point value for Rot Angle"},
                 {w.editelev, "0.5.1", "'0.5.1' is not a valid floating point value for Elev fact"},
                 {w.editstep, "5 deg", "'5 deg' is not a valid floating point value for Step"},
                 {w.editpause, "100ms", "'100ms' is not a valid integer value for Pause"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString kept = c.box->text();
        // The angle is set before the bad text, because in the first case both go into the same
        // box and the bad text has to win.
        w.editrot->setText("30");
        c.box->setText(QString::fromLatin1(c.text));
        recorder.messages.clear();
        QTest::mouseClick(w.btninc, Qt::LeftButton);
        QTest::mouseClick(w.btnstart, Qt::LeftButton);
        QTest::mouseClick(w.bbsave, Qt::LeftButton);
        // One message for each of the three clicks, step, start and save, and each names the one
        // box that is wrong.
        EXPECT_EQ(recorder.messages, (QStringList{c.message, c.message, c.message}));
        EXPECT_EQ(w.editrot->text(), c.box == w.editrot ? QString::fromLatin1(c.text) : "30"); // not turned
        EXPECT_FALSE(w.animating());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), record);
        f.close();
        // The good text goes back so that the next case has a single bad box.
        c.box->setText(kept);
    }
    // Drawing does not ask: a rotation still being typed draws as 0, not as 30.
    w.editrot->setText("30x");
    QTest::mouseClick(w.btnplot, Qt::LeftButton);
    EXPECT_FLOAT_EQ(plot::pathplot().view.rot3d, 0);
    // The three are those of the last case, as the recorder is cleared at the start of each.
    EXPECT_EQ(recorder.messages.size(), 3); // drawing added none
}

TEST_F(PathWindow, PlanModeHidesCurvesAndNarrowsAroundDialogs) {
    shell::context().flag = true;
    Tpfpath w;
    open(w, "PLAN");
    EXPECT_TRUE(w.planmode());
    EXPECT_FALSE(w.btncurve->isVisibleTo(&w));
    int during = 0;
    // Set up before the click, which does not return while the dialog is open. The width is
    // therefore read while the dialog shows, and reject() lets the click finish.
    test::whenModal<QDialog>([&](QDialog*) {
        during = w.width();
        if (auto* d = w.findChild<QDialog*>("dfprinters"))
            d->reject();
    });
    const int before = w.width();
    w.btnPrinterClick();
    EXPECT_EQ(during, w.narrowwidth());
    EXPECT_EQ(w.width(), before);
}

TEST_F(PathWindow, ScaleDialogShowsUnitsByGraphTypeAndReachesNineGraphs) {
    plot::make_pathplot("DL", "D", "d", "Doglegs", "", "Dogleg", "MD", "dogleg", "", "C", 1, 1, "P");
    // Graphs 2 to 12 join the one made above, twelve in all and more than the dialog steps
    // through. Graph 2 alone gets "A", and its x unit label is expected to be number 9 where graph
    // 1 has 8.
    for (int g = 2; g <= 12; ++g)
        plot::add_pathgraph("DL", g, g == 2 ? "A" : "T", "x", "MD");
    plot::set_pgraph_scale("DL", 1, 0, 10, 1, 0, 5000, 1000);
    ASSERT_TRUE(plot::build_pathplot("DL"));
    Tdfpplscale d;
    d.prepare();
    EXPECT_EQ(d.graphcount(), 12);
    EXPECT_EQ(d.findChild<QLabel*>("labxun")->text(), data::unitlabel(8));
    EXPECT_EQ(d.findChild<QLabel*>("labyun")->text(), data::unitlabel(1));
    EXPECT_EQ(d.findChild<QLineEdit*>("edtymax")->text(), "5000.00");
    auto* next = d.findChild<QPushButton*>("btnnextgph");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(d.findChild<QLabel*>("labxun")->text(), data::unitlabel(9));
    // More clicks than there are graphs: the dialog stops at 9 although graphcount() is 12, and
    // the surplus clicks change nothing.
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(d.findChild<QLineEdit*>("edtgraph")->text(), "9");

    // Back to graph 1: legend to the side, automatic Y, OK writes the rows and saves them.
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(d.findChild<QPushButton*>("btnprevgph"), Qt::LeftButton);
    d.findChild<QLineEdit*>("edttitle")->setText("Angles");
    // Typed in lower case, but expected as "S" in the graph's row below.
    d.findChild<QLineEdit*>("edtlegpos")->setText("s");
    QTest::mouseClick(d.findChild<QPushButton*>("btnyauto"), Qt::LeftButton);
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    data::Dataset onfile;
    ASSERT_TRUE(onfile.loadFromFile(scen + "pplhdr.zkv"));
    onfile.setIndexFieldNames("plot");
    ASSERT_TRUE(onfile.findKey({"DL"}));
    EXPECT_EQ(onfile.asString("title"), "Angles");
    // A missing row gives an empty string, so the check fails instead of reading whichever row is
    // current.
    EXPECT_EQ(gph().findKey({"DL", 1}) ? gph().asString("legpos") : QString(), "S");
    // Closing rebuilt the plot: the automatic Y range is settled again.
    EXPECT_GT(gvalue("DL", 1, "ymax"), 0);
}

} // namespace
