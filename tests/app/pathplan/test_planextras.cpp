#include "pathplan/tpfpathplan.h"

#include "app/pathplan/planfixture.h"
#include "app/wellbore/modal.h"
#include "common/forms.h"
#include "data/store.h"
#include "data/units.h"
#include "pathplan/planpreview.h"
#include "pathplan/stdpathplots.h"
#include "pathplan/tortpage.h"
#include "plot/pathplot.h"
#include "plot/plotpaper.h"
#include "wellbore/pathimport.h"
#include "wellbore/pathtable.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class PlanningExtras : public test::PlanningFixture {
protected:
    void SetUp() override {
        test::PlanningFixture::SetUp();
        scenario({{"depth", 3000.0}, {"plandir", 45.0}, {"rotfact", 10.0}, {"elevfact", 0.5}, {"tcalcint", 100.0}});
        // A build from vertical at 500 ft at 3 deg/100 ft to 3000 ft.
        std::vector<wellbore::SurveyStation> plan;
        for (double d = 0; d <= 3000; d += 100) {
            wellbore::SurveyStation s;
            s.depth = d;
            s.inc = d <= 500 ? 0 : (d - 500) * 0.03;
            s.azi = 45;
            plan.push_back(s);
        }
        ASSERT_TRUE(wellbore::writepathfile("planpath", plan));
        ASSERT_TRUE(wellbore::calculatepathfile("planpath", {}));
    }
    void TearDown() override {
        delete w.data();
        test::EditorFixture::TearDown();
    }
    Tpfpathplan* open() {
        w = qobject_cast<Tpfpathplan*>(createForm("pfpathplan"));
        w->resize(1300, 800);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    static int headers() {
        int n = 0;
        data::Dataset& h = data::table("pplhdr");
        for (h.first(); !h.eof(); h.next())
            for (const char* c : pathplan::kStdPathPlots)
                n += h.asString("plot") == QLatin1String(c);
        return n;
    }
    void shot(const char* name) {
        const QByteArray dir = qgetenv("ZELKOR_SHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name)));
        }
    }

    QPointer<Tpfpathplan> w;
};

TEST_F(PlanningExtras, ShowingRegeneratesDeletedStandardPlotsAndDrawsThePreview) {
    open();
    EXPECT_EQ(headers(), 8);
    auto* preview = w->findChild<PlanPreview*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->editrot->text(), "10");
    QTRY_VERIFY_WITH_TIMEOUT(preview->paperwidget()->pagesdrawn() > 0, 3000);
    EXPECT_EQ(w->plotcode, "COMPOSITE");
    shot("pfpathplan_preview.png");
    w->close();

    // A standard plot deleted: the next showing writes all eight again.
    data::Dataset& h = data::table("pplhdr");
    for (h.first(); !h.eof(); h.next())
        if (h.asString("plot") == "DOGLEG") {
            h.deleteRecord();
            break;
        }
    ASSERT_EQ(headers(), 7);
    w->show();
    EXPECT_EQ(headers(), 8);
}

TEST_F(PlanningExtras, TortuosityPageStartsWithAGoodSectionAndARunRefreshesPathAndPlot) {
    open();
    w->findChild<QRadioButton*>("rbtort")->click();
    ASSERT_TRUE(w->btnnextClick());
    auto* page = w->findChild<TortPage*>();
    ASSERT_TRUE(page);
    data::Dataset& tort = page->tort();
    ASSERT_EQ(tort.recordCount(), 1);
    tort.first();
    EXPECT_DOUBLE_EQ(tort.asFloat("BOTTOM"), 3000);
    EXPECT_DOUBLE_EQ(tort.asFloat("SDINC"), 0.5);
    EXPECT_DOUBLE_EQ(tort.asFloat("BPAZI"), 20);
    EXPECT_EQ(tort.asString("TORTMETH"), "R");
    EXPECT_EQ(tort.asInteger("SEED"), 0);
    EXPECT_GT(tort.asFloat("CALCINT"), 0);
    // The plots now show the calculation path beside the planned one.
    EXPECT_FALSE(pathplan::stdpathplots_missing({"PLAN", "3D"}, "PC"));

    auto* preview = w->findChild<PlanPreview*>();
    const int pages = preview->paperwidget()->pagesdrawn();
    w->btncalcClick();
    EXPECT_EQ(page->labstatus->text(), "Completed");
    EXPECT_EQ(data::table("path").recordCount(), 31);
    EXPECT_TRUE(QFileInfo::exists(scen + "pcsteps.zkv"));
    tort.first();
    EXPECT_NE(tort.asInteger("SEED"), 0); // the seed drawn is shown
    // The table shows the calculation path, the preview was drawn again.
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbpath")->isChecked());
    EXPECT_EQ(w->path().recordCount(), 31);
    preview->paperwidget()->repaint();
    EXPECT_GT(preview->paperwidget()->pagesdrawn(), pages);
    // The graphs scale themselves to the new path: the vertical section's axis reaches
    // it (automatic ends snap to a round value, which may fall a little inside the data).
    double reach = 0;
    data::Dataset& calc = data::table("path");
    for (calc.first(); !calc.eof(); calc.next())
        reach = std::max(reach, calc.asFloat("VSECT"));
    ASSERT_GT(reach, 500);
    const plot::PathPlot& built = plot::pathplot();
    bool found = false;
    for (int n = 1; n <= built.count; ++n)
        if (built.graphs[size_t(n)].type == "T") {
            found = true;
            EXPECT_GE(built.graphs[size_t(n)].xmax, 0.95 * reach);
        }
    EXPECT_TRUE(found);
    shot("pfpathplan_tort.png");
}

} // namespace

// With no sections the page's first one ends at the path's last station as it
// is stored, not as the grid rounds it.
TEST_F(PlanningExtras, FirstTortuositySectionEndsAtTheStoredDepth) {
    std::vector<wellbore::SurveyStation> plan(2);
    plan[1].depth = 2999.9985;
    ASSERT_TRUE(wellbore::writepathfile("planpath", plan));
    ASSERT_TRUE(wellbore::calculatepathfile("planpath", {}));
    open();
    w->findChild<QRadioButton*>("rbtort")->click();
    ASSERT_TRUE(w->btnnextClick());
    data::Dataset& tort = w->findChild<TortPage*>()->tort();
    ASSERT_EQ(tort.recordCount(), 1);
    tort.first();
    EXPECT_NEAR(tort.asFloat("BOTTOM"), 2999.9985, 1e-9);
}

// "&Scale" narrows the window to 350 pixels while the scale dialog is up and
// gives it its width back when the dialog is closed.
TEST_F(PlanningExtras, ScaleNarrowsTheWindowWhileItsDialogIsUp) {
    open();
    w->showplot();
    auto* scale = w->findChild<QPushButton*>("btnscale");
    ASSERT_TRUE(scale);
    const int width = w->width();
    ASSERT_GT(width, 350);
    int during = -1;
    bool closed = false;
    test::whenModal([&](QWidget* dlg) {
        during = w->width();
        auto* cancel = dlg->findChild<QPushButton*>("CancelBtn");
        ASSERT_TRUE(cancel);
        cancel->click();
        closed = true;
    });
    scale->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(during, 350);
    EXPECT_EQ(w->width(), width);
}
