#include "pathplan/tpfpathplan.h"

#include "app/pathplan/planfixture.h"
#include "common/forms.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"
#include "pathplan/planrun.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class PathPlanning : public test::PlanningFixture {
protected:
    void SetUp() override {
        test::PlanningFixture::SetUp();
        // A scenario 1000 ft north and 500 ft east of the well's origin, KB 80 ft above sea level.
        scenario({{"north", 1000.0}, {"east", 500.0}, {"tvd", 80.0}, {"plandir", 0.0}});
    }
    void TearDown() override {
        delete w.data();
        test::EditorFixture::TearDown();
    }

    Tpfpathplan* open() {
        w = qobject_cast<Tpfpathplan*>(createForm("pfpathplan"));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    QLineEdit* box(const char* name) { return w->findChild<QLineEdit*>(name); }
    QLineEdit* box(const QString& name) { return w->findChild<QLineEdit*>(name); }
    void type(const char* name, const QString& text) {
        QLineEdit* e = box(name);
        ASSERT_TRUE(e) << name;
        e->setText(text);
    }
    void click(const char* name) {
        auto* b = w->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        b->click();
    }
    QString current() { return w->currentPage()->objectName(); }
    QTableWidget* grid() { return w->findChild<QTableWidget*>("gridpath"); }
    // The grid's text of a column (by title) in a row.
    QString cell(int row, const QString& title) {
        for (int c = 0; c < grid()->columnCount(); ++c)
            if (grid()->horizontalHeaderItem(c)->text() == title)
                return grid()->item(row, c)->text();
        return "?";
    }
    std::vector<pathplan::PlanStation> planFile() {
        auto ds = readFile(scen + "planpath.zkv");
        return pathplan::readplanpath(*ds);
    }
    static const pathplan::PlanStation* find(const std::vector<pathplan::PlanStation>& p, const QString& remark) {
        for (const auto& s : p)
            if (s.remark == remark)
                return &s;
        return nullptr;
    }
    // A station of a plan that dies with the statement would be read freed.
    static const pathplan::PlanStation* find(std::vector<pathplan::PlanStation>&&, const QString&) = delete;
    void shot(const char* name) {
        const QByteArray dir = qgetenv("ZELKOR_SHOT_DIR");
        if (!dir.isEmpty())
            w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name)));
    }

    QPointer<Tpfpathplan> w;
};

TEST_F(PathPlanning, VerticalWellWithBlankIntervalAndThePathAlreadyDefinedQuestion) {
    open();
    EXPECT_EQ(current(), "tsstart");
    click("rbvert");
    EXPECT_EQ(current(), "tsvert");
    EXPECT_EQ(box("editvertn")->text(), "0");
    shot("pathplan_vert.png");
    type("editvertz", "1000");
    type("Editint", "");
    ASSERT_TRUE(w->btncalcClick());
    // 300 ft stations when the interval is blank and the unit is the foot.
    auto p = planFile();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].remark, "Surface");
    EXPECT_DOUBLE_EQ(p[1].depth, 300.0);
    EXPECT_EQ(p[1].remark, "Vert point");
    EXPECT_EQ(p[4].remark, "TD");
    EXPECT_DOUBLE_EQ(p[4].tvd, 1000.0);
    EXPECT_EQ(grid()->rowCount(), 5);
    w->findChild<QCheckBox*>("chkkey")->setChecked(true);
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(cell(1, "Key Point"), "Yes");

    // A path exists: No keeps the Start page, Yes goes on.
    w->btnbackClick();
    recorder->setAnswer(QMessageBox::No);
    click("rb2dbh");
    EXPECT_EQ(current(), "tsstart");
    EXPECT_TRUE(shown().last().startsWith("Path already defined"));
    recorder->setAnswer(QMessageBox::Yes);
    click("rb2dbh");
    EXPECT_EQ(current(), "ts2d");
}

// Every box a run reads is read whole before the scenario or the planned path
// changes: one that does not read is refused with the caption beside it.
TEST_F(PathPlanning, BoxesThatDoNotReadWholeStopTheRun) {
    open();
    click("rb2dbh");
    ASSERT_EQ(current(), "ts2d");
    const double plandir = data::table("scenario").asFloat("plandir");
    const QByteArray plan = test::readAll(scen + "planpath.zkv");
    const struct {
        const char* box;
        const char* text;
        const char* caption;
    } cases[] = {{"edit2dkick1", "300x", "Kick off point (MD)"},
                 {"edit2dbuild1", "3 deg", "Initial build rate"},
                 {"edit2dtargz", "4000 ft", "TVD"},
                 {"edit2dtarge", "1,500.0.1", "East"},
                 {"Editint", "100x", "Interpolation interval"},
                 {"editplandir", "45x.5", "Vertical section"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const QString good = box(c.box)->text();
        type(c.box, c.text);
        shown().clear();
        EXPECT_FALSE(w->btncalcClick());
        EXPECT_EQ(shown().join('|').toStdString(), QStringLiteral("'%1' is not a valid floating point value for %2")
                                                       .arg(QLatin1String(c.text), QLatin1String(c.caption))
                                                       .toStdString());
        EXPECT_EQ(test::readAll(scen + "planpath.zkv"), plan);
        EXPECT_EQ(data::table("scenario").asFloat("plandir"), plandir);
        type(c.box, good);
    }
    shown().clear();
    type("editplandir", "9 5/8"); // read whole: 9.625
    ASSERT_TRUE(w->btncalcClick()) << shown().join('|').toStdString();
    EXPECT_NE(test::readAll(scen + "planpath.zkv"), plan);
}

// Typed under the sea-level reference with absolute coordinates: stored once
// converted, shown converted back, and the solved boxes agree.
TEST_F(PathPlanning, BuildAndHoldTypedAbsoluteBelowSeaLevel) {
    open();
    click("rbabs");
    click("rbss");
    EXPECT_EQ(w->findChild<QLabel*>("labreldep")->text(), "Depths are RSS");
    click("rb2dbh");
    EXPECT_EQ(box("edit2dsurfn")->text(), "1000.00");
    EXPECT_EQ(box("edit2dsurfe")->text(), "500.00");
    click("rb2dinc1");
    type("edit2dkick1", "420"); // MD 500 below the KB
    type("edit2dbuild1", "3");
    type("edit2dtargn", "1000"); // straight east of the surface
    type("edit2dtarge", "2500"); // 2000 east
    type("edit2dtargz", "3920"); // TVD 4000 below the KB
    type("edit2doff", "500");
    shot("pathplan_2d.png");
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    auto p = planFile();
    const auto* t = find(p, "Target");
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->tvd, 4000.0, 0.01);
    EXPECT_NEAR(t->north, 0.0, 0.01);
    EXPECT_NEAR(t->east, 2000.0, 0.01);
    const auto* k = find(p, "Kick off 1");
    ASSERT_TRUE(k);
    EXPECT_NEAR(k->depth, 500.0, 0.01);
    // The grid shows positions as they were typed.
    bool seen = false;
    for (int r = 0; r < grid()->rowCount(); ++r)
        if (cell(r, "Description") == "Target") {
            seen = true;
            EXPECT_EQ(cell(r, "TVD"), "3920.00");
            EXPECT_EQ(cell(r, "North"), "1000.00");
            EXPECT_EQ(cell(r, "East"), "2500.00");
        }
    EXPECT_TRUE(seen);
    EXPECT_EQ(box("edit2dtargz")->text(), "3920.00");
    w->showgrid();
    shot("pathplan_grid.png");

    // Back to KB: the same station shows 80 ft deeper.
    click("rbkb");
    for (int r = 0; r < grid()->rowCount(); ++r) {
        if (cell(r, "Description") == "Target") {
            EXPECT_EQ(cell(r, "TVD"), "4000.00");
        }
    }
}

TEST_F(PathPlanning, AFailedRunLeavesThePlannedPathAsItWas) {
    open();
    click("rbvert");
    type("editvertz", "2000");
    ASSERT_TRUE(w->btncalcClick());
    const QByteArray before = [&] {
        QFile f(scen + "planpath.zkv");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    w->btnbackClick();
    recorder->setAnswer(QMessageBox::Yes);
    click("rb2dbh");
    click("rb2dinc1");
    type("edit2dkick1", "5000"); // kick-off below the target
    type("edit2dtargz", "3000");
    EXPECT_FALSE(w->btncalcClick());
    EXPECT_FALSE(shown().isEmpty());
    QFile f(scen + "planpath.zkv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(data::table("planpath").recordCount(), 21);
    EXPECT_EQ(grid()->rowCount(), 21);

    // A blank input is named and the run stops.
    type("edit2dtargz", "");
    shown().clear();
    EXPECT_EQ(current(), "ts2d");
    EXPECT_FALSE(w->btncalcClick());
    EXPECT_EQ(shown().value(0), "No value entered for Target TVD") << shown().join("|").toStdString();
}

// A 2D run plans in the plane of its target: the scenario keeps that azimuth
// as its vertical section and the Start page shows it, so the next run (which
// posts the box) computes the section along the same plane. Solved rates and
// angles show three decimals, the grid's severity two.
TEST_F(PathPlanning, TwoDimensionalRunKeepsItsPlaneAndShowsThreeDecimals) {
    open();
    EXPECT_EQ(box("editplandir")->text(), "0");
    click("rb2dbh");
    click("rb2dinc1");
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    EXPECT_EQ(data::table("scenario").asFloat("plandir"), 90.0);
    EXPECT_EQ(box("editplandir")->text(), "90");
    EXPECT_EQ(box("edit2dinc1")->text(), "24.546");
    EXPECT_EQ(box("edit2dbuild1")->text(), "3.000");
    EXPECT_EQ(box("edit2dkick1")->text(), "300.00");
    int curve = 0;
    for (int r = 0; r < grid()->rowCount(); ++r) {
        if (cell(r, "Description") == "Curve 1") {
            EXPECT_EQ(cell(r, "DogLeg"), "3.00");
            ++curve;
        }
        if (cell(r, "Description") == "Tangent 1") {
            EXPECT_EQ(cell(r, "DogLeg"), "0.00");
        }
    }
    EXPECT_GT(curve, 2);

    // Again, as the boxes now stand: the same plane, the same section.
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    EXPECT_EQ(data::table("scenario").asFloat("plandir"), 90.0);
    const auto plan = planFile();
    const auto* t = find(plan, "Target");
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->vsect, 1500.0, 0.1);
    EXPECT_EQ(box("edit2dinc1")->text(), "24.546");
}

// S shapes the solver cannot plan are refused with their reason; nothing is
// written.
TEST_F(PathPlanning, SShapeRefusalsNameTheirReason) {
    open();
    struct Case {
        const char* calculated;
        const char* finalAngle;
        const char* message;
    };
    const Case cases[] = {
        {"rb2dinc1", "25",
         "Unable to calculate hold angle - Every hold angle that reaches the target needs a first hold of negative "
         "length"},
        {"rb2dtarget", "10",
         "Unable to calculate target - The target of an S shaped path cannot be calculated; calculate another "
         "quantity"},
    };
    auto planFileBytes = [&] {
        QFile f(scen + "planpath.zkv");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = planFileBytes();
    for (const Case& c : cases) {
        click("rb2dbd");
        click(c.calculated);
        type("edit2dinc1", "30");
        type("edit2dinc2", c.finalAngle);
        type("edit2dazi", "90"); // asked for once the target is to be calculated
        shown().clear();
        EXPECT_FALSE(w->btncalcClick()) << c.calculated;
        EXPECT_EQ(shown().value(0), c.message);
        EXPECT_EQ(planFileBytes(), before);
        EXPECT_EQ(data::table("scenario").asFloat("plandir"), 0.0);
        w->btnbackClick();
    }
}

// The recalculation page: reachable only through its hidden button; its
// grids hold nothing; "Rerun  step" does nothing and "&Extend path" goes on to
// the manual page.
TEST_F(PathPlanning, RecalculationPageHoldsItsGridsAndExtendGoesToTheManualPage) {
    open();
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbrecalc")->isVisible());
    auto* steps = w->findChild<QPushButton*>("btnsteps");
    ASSERT_TRUE(steps);
    EXPECT_FALSE(steps->isVisible());
    steps->click();
    EXPECT_EQ(current(), "tsrecalc");
    EXPECT_TRUE(w->findChild<QPushButton*>("btncalc")->isVisible());
    EXPECT_FALSE(w->findChild<QPushButton*>("btnnext")->isVisible());
    QStringList labels;
    for (QLabel* l : w->page("tsrecalc")->findChildren<QLabel*>())
        labels << l->text();
    for (const char* text :
         {"Steps for original path", "Steps for current planning", "Values do not include N, E or KB offsets"})
        EXPECT_TRUE(labels.contains(text)) << text;
    const std::pair<const char*, QStringList> grids[] = {{"DBGrid2", {"Step", "Type"}},
                                                         {"DBGrid3", {"Parameter", "Value"}},
                                                         {"DBGrid4", {"Step", "Type"}},
                                                         {"DBGrid5", {"Parameter", "Value"}}};
    for (const auto& [name, titles] : grids) {
        auto* g = w->page("tsrecalc")->findChild<QTableWidget*>(name);
        ASSERT_TRUE(g) << name;
        EXPECT_EQ(g->rowCount(), 0);
        ASSERT_EQ(g->columnCount(), 2);
        EXPECT_EQ(g->horizontalHeaderItem(0)->text(), titles[0]);
        EXPECT_EQ(g->horizontalHeaderItem(1)->text(), titles[1]);
    }
    EXPECT_EQ(w->findChild<QPushButton*>("btnrerun")->text(), "Rerun  step");
    click("btnrerun");
    EXPECT_EQ(current(), "tsrecalc");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(w->findChild<QPushButton*>("btnextend")->text(), "&Extend path");
    click("btnextend");
    EXPECT_EQ(current(), "ts3dman");
}

TEST_F(PathPlanning, Automatic3dRunSavesAndFillsTheGrid) {
    open();
    click("rb3da");
    EXPECT_EQ(current(), "ts3dauto");
    shot("pathplan_3dauto.png");
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    auto p = planFile();
    ASSERT_GT(p.size(), 10u);
    EXPECT_GT(grid()->rowCount(), 10);
    EXPECT_FALSE(box("edit3dainc1")->text().isEmpty());
    const auto& td = p.back();
    EXPECT_NEAR(td.north, 1000.0, 0.5);
    EXPECT_NEAR(td.east, 6000.0, 0.5);
    EXPECT_NEAR(td.tvd, 2500.0, 0.5);
}

// Sections chain through "End of current path"; a side track from an MD
// replaces everything below it.
TEST_F(PathPlanning, SectionsChainAndASideTrackReplacesTheRest) {
    open();
    click("rb3dn");
    EXPECT_EQ(current(), "ts3dman");
    EXPECT_TRUE(w->findChild<QRadioButton*>("rb3dsurf")->isChecked());
    EXPECT_EQ(box("Edit3dstartm")->text(), "0.00");
    auto* pc = w->findChild<QTabWidget*>("pc3d");
    pc->setCurrentWidget(w->page("tssingle"));
    type("edit3dsnorth", "0");
    type("edit3dseast", "1000");
    type("edit3dstvd", "3000");
    type("edit3dskick", "1000");
    shot("pathplan_single.png");
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    EXPECT_TRUE(w->findChild<QRadioButton*>("rb3dend")->isChecked());
    auto first = planFile();
    ASSERT_TRUE(find(first, "Target 3"));
    EXPECT_DOUBLE_EQ(first.front().depth, 0.0);
    const double end1 = first.back().depth;
    EXPECT_EQ(box("Edit3dstartm")->text(), QString::number(end1, 'f', 2));

    // A double turn continues from the end.
    pc->setCurrentWidget(w->page("tsdouble"));
    type("edit3ddnorth1", "0");
    type("edit3ddeast1", "5000");
    type("edit3ddtvd1", "4500");
    type("edit3ddnorth2", "500");
    type("edit3ddeast2", "7000");
    type("edit3ddtvd2", "5000");
    shot("pathplan_double.png");
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    auto second = planFile();
    // The new section starts where the last one ended.
    QStringList remarks;
    for (const auto& s : second)
        if (s.keypnt)
            remarks << s.remark + "@" + QString::number(s.depth);
    ASSERT_TRUE(find(second, "Kick off 4a")) << remarks.join(" ").toStdString();
    EXPECT_NEAR(find(second, "Kick off 4a")->depth, end1, 0.01);
    ASSERT_TRUE(find(second, "Target 4"));
    EXPECT_GT(second.back().depth, end1);

    // Side track at MD 2000 (typed, start values calculated on MD).
    click("rb3dmd");
    type("Edit3dstartm", "2000");
    ASSERT_TRUE(w->btnstartClick());
    EXPECT_EQ(box("Edit3dstartm")->text(), "2000.00");
    pc->setCurrentWidget(w->page("tssingle"));
    type("edit3dsnorth", "-1000");
    type("edit3dseast", "1500");
    type("edit3dstvd", "3500");
    type("edit3dsseq", "5");
    type("edit3dskick", "0");
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    auto third = planFile();
    EXPECT_FALSE(find(third, "Target 4"));
    ASSERT_TRUE(find(third, "Target 5"));
    for (const auto& s : third) {
        if (s.depth > 2000.0 + 0.01) {
            EXPECT_TRUE(s.remark.contains("5")) << s.remark.toStdString();
        }
    }
}

// Straight and constant-toolface sections, a target MD typed below sea level.
TEST_F(PathPlanning, TangentAndCurveSectionsChain) {
    open();
    click("rbss"); // KB 80 ft above sea level
    click("rb3dn");
    auto* pc = w->findChild<QTabWidget*>("pc3d");
    pc->setCurrentWidget(w->page("tstang"));
    type("edit3dtdist", "920"); // MD 1000 below the KB
    click("rbtargmd");
    type("edit3dtdesc", "Casing point");
    shot("pathplan_tangent.png");
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    auto p = planFile();
    ASSERT_TRUE(find(p, "Casing point"));
    EXPECT_NEAR(find(p, "Casing point")->depth, 1000.0, 0.01);
    EXPECT_EQ(box("Edit3dstartm")->text(), "920.00");

    pc->setCurrentWidget(w->page("tstoolface"));
    type("edit3dtfangle", "45");
    type("edit3dtfbuild", "3");
    type("edit3dtfdist", "30");
    click("rb3dtfinc");
    shot("pathplan_curve.png");
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    p = planFile();
    EXPECT_NEAR(p.back().inc, 30.0, 0.05);
    EXPECT_GT(p.back().depth, 1000.0);
    // The curve starts on the end station.
    ASSERT_TRUE(find(p, "Start turn 2"));
    EXPECT_NEAR(find(p, "Start turn 2")->depth, 1000.0, 0.01);
    EXPECT_TRUE(w->findChild<QRadioButton*>("rb3dend")->isChecked());
}

// The multiple-target page: hidden from the Start page, its sample targets
// cleared, a chain planned through the rows up to the last target chosen.
TEST_F(PathPlanning, MultipleTargetsChainThroughTheRowsAndMarkALegGivenUp) {
    open();
    auto* multi = w->findChild<QRadioButton*>("rbmulti");
    ASSERT_TRUE(multi);
    EXPECT_TRUE(multi->isHidden());
    for (const char* col : {"Editmtnorth", "Editmteast", "Editmttvd"})
        for (int k = 1; k <= 8; ++k)
            EXPECT_TRUE(w->findChild<QLineEdit*>(QLatin1String(col) + QString::number(k))->text().isEmpty());
    EXPECT_EQ(box("Editmtbuild1")->text(), "3");
    EXPECT_EQ(box("editmtkick2")->text(), "=");
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbmt2")->isChecked());

    click("rbss"); // targets typed below sea level, stored below the KB
    multi->setChecked(true);
    ASSERT_TRUE(w->btnnextClick());
    EXPECT_EQ(current(), "tsmulti");
    // Rows 1 to 3 planned, row 4 filled but past the last target; rows 2 and 3
    // take the hold and rate of row 1.
    const char* rows[4][3] = {
        {"0", "500", "1420"}, {"100", "800", "3920"}, {"500", "1000", "5920"}, {"2000", "1000", "7920"}};
    for (int k = 0; k < 4; ++k) {
        const QString n = QString::number(k + 1);
        box(("Editmtnorth" + n))->setText(rows[k][0]);
        box(("Editmteast" + n))->setText(rows[k][1]);
        box(("Editmttvd" + n))->setText(rows[k][2]);
    }
    click("rbmt3");
    shot("pathplan_multi.png");
    ASSERT_TRUE(w->btncalcClick()) << shown().join("|").toStdString();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(w->findChild<QRadioButton*>("rb3dskick")->isChecked());
    auto p = planFile();
    EXPECT_FALSE(find(p, "Target4"));
    const double want[3][3] = {{0, 500, 1500}, {100, 800, 4000}, {500, 1000, 6000}};
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k + 1);
        SCOPED_TRACE(n.toStdString());
        const auto* t = find(p, "Target" + n);
        ASSERT_TRUE(t);
        EXPECT_NEAR(t->north, want[k][0], 0.5);
        EXPECT_NEAR(t->east, want[k][1], 0.5);
        EXPECT_NEAR(t->tvd, want[k][2], 0.5);
        EXPECT_EQ(box(("editmtact" + n))->text(), "3");
        EXPECT_EQ(box(("editmtinc" + n))->text(), data::ltrim(data::floattrim(t->inc, 6, 2)));
        EXPECT_EQ(box(("editmtazi" + n))->text(), data::ltrim(data::floattrim(t->azi, 6, 2)));
        // Each leg holds 200 ft along its start direction before it turns.
        const auto* kick = find(p, "Kick off" + n);
        ASSERT_TRUE(kick);
        const double start = k == 0 ? 0.0 : find(p, "Target" + QString::number(k))->depth;
        EXPECT_NEAR(kick->depth - start, 200.0, 0.01);
    }
    EXPECT_TRUE(box("editmtact4")->text().isEmpty());
    EXPECT_TRUE(box("editmtinc4")->text().isEmpty());
    const int planned = grid()->rowCount();
    EXPECT_EQ(planned, int(p.size()));

    // A second target just past the first cannot be reached at any rate up to
    // the limit: its row says so, the later rows stay empty and the planned
    // path stays as it was, without a message.
    box("Editmtnorth2")->setText("0");
    box("Editmteast2")->setText("520");
    box("Editmttvd2")->setText("1425");
    EXPECT_FALSE(w->btncalcClick());
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(box("editmtinc1")->text().isEmpty(), false);
    EXPECT_EQ(box("editmtinc2")->text(), "Error");
    EXPECT_EQ(box("editmtazi2")->text(), "Error");
    EXPECT_EQ(box("editmtact2")->text(), "10");
    EXPECT_TRUE(box("editmtact3")->text().isEmpty());
    EXPECT_EQ(planFile().size(), p.size());
    EXPECT_EQ(grid()->rowCount(), planned);
}

// Each two-way choice of the method pages enables the boxes of the side
// clicked, disables the other side's and puts the cursor in the first box of
// the side clicked; clicking back turns it round again.
TEST_F(PathPlanning, TwoWayChoicesEnableTheirSideAndFocusItsFirstBox) {
    struct Side {
        const char* radio;
        std::vector<const char*> boxes;
    };
    const struct {
        const char* pathType;
        Side first, second;
    } choices[] = {
        {"rb2dbh", {"rb2dcoord", {"edit2dtargn", "edit2dtarge"}}, {"rb2ddirection", {"edit2ddepart", "edit2dazi"}}},
        {"rb2dbh", {"rb2doffset", {"edit2doff"}}, {"rb2ddepth", {"edit2dtdz"}}},
        {"rb3da",
         {"rb3datargcoord", {"edit3datargn", "edit3datarge"}},
         {"rb3daoffset", {"edit3dadepart", "edit3daazi"}}},
        {"rb3da",
         {"rb3dacoord", {"edit3datdn", "edit3datde", "edit3datdz"}},
         {"rb3dadirection", {"edit3dainc2", "edit3daazi2", "edit3daoff"}}},
        {"rb3dn",
         {"rb3ddtarg", {"edit3ddnorth2", "edit3ddeast2", "edit3ddtvd2"}},
         {"rb3dddir", {"edit3ddinc2", "edit3ddazi2"}}},
    };
    open();
    for (const auto& c : choices) {
        SCOPED_TRACE(c.second.radio);
        click(c.pathType);
        for (const Side* on : {&c.second, &c.first}) {
            const Side* off = on == &c.first ? &c.second : &c.first;
            click(on->radio);
            for (const char* b : on->boxes)
                EXPECT_TRUE(box(b)->isEnabled()) << b;
            for (const char* b : off->boxes)
                EXPECT_FALSE(box(b)->isEnabled()) << b;
            EXPECT_EQ(w->focusWidget(), box(on->boxes.front())) << on->radio;
        }
        click("btnback");
    }
    // The TVD-length box of the TD by direction goes with its side.
    click("rb3da");
    click("rb3dadirection");
    EXPECT_TRUE(w->findChild<QCheckBox*>("chk3datvd")->isEnabled());
    click("rb3dacoord");
    EXPECT_FALSE(w->findChild<QCheckBox*>("chk3datvd")->isEnabled());
}

TEST_F(PathPlanning, StartPageScreenshotAndNoChoice) {
    open();
    shot("pathplan_start.png");
    EXPECT_FALSE(w->btnnextClick());
    EXPECT_EQ(shown().value(0), "Select path type");
    // Tortuosity needs a planned path.
    click("rbtort");
    EXPECT_EQ(current(), "tsstart");
    EXPECT_EQ(shown().value(1), "Planned path must be created first");
}

} // namespace
