/*
 * Drives the plan preview as a user would, by typing into its boxes and clicking its buttons, and
 * checks the view, the paper and the scenario record that result. The fixture fills the path
 * tables, writes the standard plots and sets up one scenario record before the widget is built.
 * Tests and widget share one plot code string: a plot button changes it for the test to read, and
 * a test may set it to choose what is drawn next.
 */
#include "pathplan/planpreview.h"

#include "common/messages.h"
#include "core/plot/pathfixture.h"
#include "pathplan/stdpathplots.h"
#include "plot/plotpaper.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class Preview : public test::PathPlotFixture {
protected:
    void SetUp() override {
        test::PathPlotFixture::SetUp();
        plot::plotsetcanvas(nullptr);
        setpath(slanted(20), "planpath");
        setpath(slanted(20), "path");
        pathplan::StdPathPlotOptions o;
        o.rows[0].letter = "P";
        o.rows[1].letter = o.rows[2].letter = "N";
        ASSERT_TRUE(pathplan::write_stdpathplots(o));
        data::Dataset& sc = data::table("scenario");
        sc.emptyDataSet();
        sc.append();
        // loadview() takes its starting angle from this field, so 30 here must come back as the
        // text "30" in editrot.
        sc.setValue("rotfact", 30.0);
        sc.setValue("elevfact", 0.5);
        sc.post();
        host.resize(1100, 700);
        auto* lay = new QVBoxLayout(&host);
        preview = new PlanPreview(code, &host);
        lay->addWidget(preview);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void TearDown() override {
        // Deleted by hand while host still exists: a child that is deleted leaves its parent's
        // list, so host does not delete it a second time.
        delete preview;
        test::PathPlotFixture::TearDown();
    }
    // Draws and waits for the page on the paper.
    void draw() {
        // repaint() paints at once instead of waiting for the event loop, so the count must have
        // risen by the time it returns. A failed ASSERT leaves only this helper; the calling test
        // runs on.
        const int pages = preview->paperwidget()->pagesdrawn();
        preview->btnplotClick();
        preview->paperwidget()->repaint();
        ASSERT_GT(preview->paperwidget()->pagesdrawn(), pages);
    }
    // Samples every second pixel in both directions, so a count of 50 stands for roughly 200
    // pixels of the image. Black, white and grey have saturation 0 and never count, which leaves
    // strongly coloured lines and fills.
    static int colouredpixels(const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                n += img.pixelColor(x, y).saturation() > 150;
        return n;
    }

    // Must outlive preview, which goes on reading and writing it after construction.
    QString code;
    QWidget host;
    PlanPreview* preview = nullptr;
};

TEST_F(Preview, DrawsTheCompositeByDefaultAndTurnsThe3DView) {
    preview->loadview();
    EXPECT_EQ(preview->editrot->text(), "30");
    draw();
    EXPECT_EQ(code, "COMPOSITE");
    EXPECT_TRUE(preview->pnlrot->isVisible());
    EXPECT_GT(colouredpixels(preview->paperwidget()->grab().toImage()), 50);
    if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(out));
        host.grab().save(QString::fromLocal8Bit(out) + "/planpreview.png");
    }

    const struct {
        const char* rot;
        const char* step;
        bool dec;
        const char* want;
    } steps[] = {{"358", "5", false, "3"}, {"2", "5", true, "357"}, {"355", "5", false, "0"}, {"10", "2.5", false, "12.5"}};
    // The angle wraps into 0 up to but not including 360: 358 + 5 = 363 gives 3, 2 - 5 = -3 gives
    // 357, and 355 + 5 = 360 gives 0, not 360. The 2.5 step shows that fractions survive.
    for (const auto& s : steps) {
        preview->editrot->setText(s.rot);
        preview->editstep->setText(s.step);
        QTest::mouseClick(s.dec ? preview->btndec : preview->btninc, Qt::LeftButton);
        EXPECT_EQ(preview->editrot->text(), s.want) << s.rot;
    }
    EXPECT_FLOAT_EQ(plot::pathplot().view.rot3d, 12.5);

    // Elevation beyond the range is drawn limited and shown so; text draws as 0.
    preview->editelev->setText("1.5");
    QTest::mouseClick(preview->btnplot, Qt::LeftButton);
    EXPECT_EQ(preview->editelev->text(), "1");
    EXPECT_FLOAT_EQ(plot::pathplot().view.elev3d, 1);
    preview->editelev->setText("abc");
    QTest::mouseClick(preview->btnplot, Qt::LeftButton);
    EXPECT_FLOAT_EQ(plot::pathplot().view.elev3d, 0);

    // A plot without a 3-D graph hides the panel.
    QTest::mouseClick(preview->findChild<QPushButton*>("btnplan"), Qt::LeftButton);
    EXPECT_EQ(code, "PLAN");
    EXPECT_FALSE(preview->pnlrot->isVisible());

    // A view that does not read whole is not saved.
    const double rotfact = data::table("scenario").asFloat("rotfact");
    // Catches the messages so that their exact text can be compared. The elevation box still holds
    // "abc" from above and gets a valid number first, which leaves the angle as the one bad entry.
    app::MessageRecorder recorder;
    preview->editelev->setText("0.5");
    // Both texts begin with a good number, so a parser that stops at the first bad character would
    // read 45 and save it.
    for (const char* text : {"45x", "45 deg"}) {
        preview->editrot->setText(text);
        recorder.messages.clear();
        QTest::mouseClick(preview->bbsave, Qt::LeftButton);
        EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("'%1' is not a valid floating point value for Rot Angle")
                                           .arg(QLatin1String(text))});
        EXPECT_DOUBLE_EQ(data::table("scenario").asFloat("rotfact"), rotfact);
    }

    // The view goes into the scenario record.
    preview->editrot->setText("45");
    QTest::mouseClick(preview->bbsave, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(data::table("scenario").asFloat("rotfact"), 45);
}

TEST_F(Preview, AnimationTurnsFromTheTimerAndKeepsThePanel) {
    code = "3D";
    draw();
    preview->editrot->setText("0");
    preview->editpause->setText("20");
    QTest::mouseClick(preview->btnanimate, Qt::LeftButton);
    EXPECT_EQ(preview->btnanimate->text(), "&Animation - Stop");
    EXPECT_TRUE(preview->Timer2->isActive());
    EXPECT_EQ(preview->Timer2->interval(), 20);
    // The macro keeps the event loop running, without which the timer could not fire. It waits for
    // a lower bound because the number of ticks in a given time is not fixed.
    QTRY_VERIFY_WITH_TIMEOUT(data::texttofloat(preview->editrot->text()) >= 15, 3000);
    // While animating a plot without a 3-D graph leaves the panel as it was.
    code = "PLAN";
    // The same plot hid the panel in the test above, where no animation was running.
    preview->btnplotClick();
    EXPECT_TRUE(preview->pnlrot->isVisible());
    QTest::mouseClick(preview->btnanimate, Qt::LeftButton);
    EXPECT_FALSE(preview->Timer2->isActive());
    EXPECT_EQ(preview->btnanimate->text(), "&Animation - Start");
}

TEST_F(Preview, PaperKeepsThePageProportionsInItsPanel) {
    draw();
    const double a = preview->aspect();
    ASSERT_GT(a, 0);
    for (const QSize size : {QSize(1400, 500), QSize(500, 900)}) {
        host.resize(size);
        QTest::qWait(20);
        preview->layoutpaper();
        const QSize panel = preview->pnlpaper->size(), paper = preview->paperwidget()->size();
        // The aspect is width over height. With an aspect of 1.25, a panel of 1000 by 400 (2.5) is
        // filled in height and the paper is 500 wide; a panel of 400 by 800 (0.5) is filled in
        // width and the paper is 320 high. Fractions are cut off, not rounded.
        if (a <= double(panel.width()) / panel.height()) {
            EXPECT_EQ(paper.height(), panel.height());
            EXPECT_EQ(paper.width(), int(panel.height() * a));
        } else {
            EXPECT_EQ(paper.width(), panel.width());
            EXPECT_EQ(paper.height(), int(panel.width() / a));
        }
    }
}

} // namespace
