// The example well, tried as a new user would: the path editor opened from
// the main menu, Path Planning, a build-and-hold planned to a target typed
// below sea level, the window closed, and the planned path found in the path
// editor and in its file with the target where it was typed.

#include "pathplan/tpfpathplan.h"

#include "common/forms.h"
#include "common/messages.h"
#include "core/shell/shellfixture.h"
#include "data/dataset.h"
#include "data/store.h"
#include "pathplan/planrun.h"
#include "shell/context.h"
#include "shell/mainform.h"
#include "wellbore/ttfpath.h"

#include "app/wellbore/modal.h"

#include "app/shell/examplesession.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <gtest/gtest.h>

using namespace zelkor;

namespace {

// The path editor, opened from the main menu of a session on the example well.
app::Ttfpath* openPathEditor(test::ExampleSession& session) {
    EXPECT_TRUE(session.open());
    auto& w = session.window();
    QAction* pathItem = w ? w->menuitem("mipath") : nullptr;
    EXPECT_TRUE(pathItem && pathItem->isEnabled());
    if (!pathItem)
        return nullptr;
    pathItem->trigger();
    return w->findChild<app::Ttfpath*>("tfpath");
}

} // namespace

TEST(PlanningExampleWell, BuildAndHoldBelowSeaLevelFromThePathEditor) {
    app::Tpfpathplan::forgetTyped();
    test::ExampleSession session(QMessageBox::Yes);
    const QString sys = session.sysdir();
    app::MessageRecorder& messages = session.messages();
    auto* editor = openPathEditor(session);
    auto& w = session.window();
    ASSERT_TRUE(editor);
    auto* planning = editor->findChild<QPushButton*>("btnplanning");
    ASSERT_TRUE(planning && planning->isEnabled());

    bool planned = false;
    QString shot;
    test::whenModal([&](QWidget* dlg) {
        auto* p = qobject_cast<app::Tpfpathplan*>(dlg);
        ASSERT_TRUE(p);
        auto box = [p](const char* n) { return p->findChild<QLineEdit*>(n); };
        auto radio = [p](const char* n) { return p->findChild<QRadioButton*>(n); };
        // KB 82 ft above sea level; depths typed below sea level.
        box("edittvdref")->setText("82");
        radio("rbss")->click();
        radio("rb2dbh")->click(); // the example's planned path exists: Yes replaces it
        ASSERT_EQ(p->currentPage()->objectName(), "ts2d");
        radio("rb2dinc1")->click();
        box("edit2dkick1")->setText("918");
        box("edit2dbuild1")->setText("2.5");
        box("edit2dtargn")->setText("3000");
        box("edit2dtarge")->setText("4000");
        box("edit2dtargz")->setText("8918");
        box("edit2doff")->setText("1000");
        p->findChild<QPushButton*>("btncalc")->click();
        planned = p->findChild<QTableWidget*>("gridpath")->rowCount() > 10;
        p->findChild<QPushButton*>("btnexit")->click();
    });
    planning->click();
    EXPECT_TRUE(planned) << messages.messages.join('|').toStdString();

    // The path editor shows the planned path now.
    EXPECT_TRUE(editor->findChild<QRadioButton*>("rbplanpath")->isChecked());
    data::Dataset& shown = data::table("planpath");
    bool target = false;
    for (shown.first(); !shown.eof(); shown.next())
        if (shown.asString("REMARK") == "Target") {
            target = true;
            EXPECT_NEAR(shown.asFloat("TVD"), 9000.0, 0.01);
            EXPECT_NEAR(shown.asFloat("NORTH"), 3000.0, 0.01);
            EXPECT_NEAR(shown.asFloat("EAST"), 4000.0, 0.01);
        }
    EXPECT_TRUE(target);

    data::Dataset file;
    ASSERT_TRUE(file.loadFromFile(sys + "EXAMPLE/PLAN1/planpath.zkv").ok());
    const auto stations = pathplan::readplanpath(file);
    const auto it = std::find_if(stations.begin(), stations.end(), [](const auto& s) { return s.remark == "Target"; });
    ASSERT_NE(it, stations.end());
    EXPECT_NEAR(it->tvd, 9000.0, 0.01);
    EXPECT_NEAR(it->north, 3000.0, 0.01);
    EXPECT_NEAR(it->east, 4000.0, 0.01);
    const auto kop =
        std::find_if(stations.begin(), stations.end(), [](const auto& s) { return s.remark == "Kick off 1"; });
    ASSERT_NE(kop, stations.end());
    EXPECT_NEAR(kop->depth, 1000.0, 0.01);
    EXPECT_DOUBLE_EQ(stations.front().depth, 0.0);
    w->closeallforms();
}

namespace {

// The text of a field in the row of a plot definition table with this plot
// code and (for graph and curve rows) graph and curve number.
QString plotText(const char* table, const char* code, int graph, int no, const char* field) {
    data::Dataset& d = data::table(QLatin1String(table));
    const int fPlot = d.fieldIndex("plot"), fGraph = d.fieldIndex("graph"), fNo = d.fieldIndex("no");
    const int fText = d.fieldIndex(field);
    for (int r = 0; r < d.physicalCount(); ++r)
        if (d.cell(r, fPlot).toString().trimmed() == QLatin1String(code) &&
            (graph == 0 || d.cell(r, fGraph).toInt() == graph) && (no == 0 || d.cell(r, fNo).toInt() == no))
            return d.cell(r, fText).toString();
    return "?";
}

} // namespace

// A 2D plan due east from a scenario whose section plane was 45 degrees: the
// sections are computed along 90, and so every title and box that names the
// plane says 90, in the planning window and in the path editor once the
// planning window is closed, and the scenario file keeps it.
TEST(PlanningExampleWell, TwoDimensionalRunMovesEveryTitleToItsPlane) {
    app::Tpfpathplan::forgetTyped();
    test::ExampleSession session(QMessageBox::Yes);
    const QString sys = session.sysdir();
    app::MessageRecorder& messages = session.messages();
    auto* editor = openPathEditor(session);
    auto& w = session.window();
    ASSERT_TRUE(editor);
    auto* plane = editor->findChild<QLineEdit*>("editplandir");
    ASSERT_TRUE(plane && plane->isEnabled());
    plane->selectAll();
    QTest::keyClicks(plane, "45");
    QTest::keyClick(plane, Qt::Key_Return);
    ASSERT_EQ(data::table("scenario").asFloat("plandir"), 45.0);

    QStringList seen;
    test::whenModal([&](QWidget* dlg) {
        auto* p = qobject_cast<app::Tpfpathplan*>(dlg);
        ASSERT_TRUE(p);
        auto box = [p](const char* n) { return p->findChild<QLineEdit*>(n); };
        seen << box("editplandir")->text();
        p->findChild<QRadioButton*>("rb2dbh")->click();
        p->findChild<QRadioButton*>("rb2dinc1")->click();
        p->findChild<QRadioButton*>("rb2dcoord")->click();
        box("edit2dkick1")->setText("1000");
        box("edit2dbuild1")->setText("2.5");
        box("edit2dtargn")->setText("0");
        box("edit2dtarge")->setText("1500");
        box("edit2dtargz")->setText("5000");
        box("edit2doff")->setText("500");
        p->findChild<QPushButton*>("btncalc")->click();
        seen << box("editplandir")->text() << plotText("pplhdr", "VERTSECT", 0, 0, "title")
             << plotText("pplgph", "COMPOSITE", 3, 0, "xtitle") << plotText("pplcrv", "ALLREACH", 1, 1, "legend");
        if (const QByteArray dir = qgetenv("ZELKOR_SHOT_DIR"); !dir.isEmpty())
            p->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("plane_after_2d_run.png"));
        p->findChild<QPushButton*>("btnexit")->click();
    });
    editor->findChild<QPushButton*>("btnplanning")->click();
    EXPECT_EQ(seen, QStringList({"45", "90", "Vertical Section at 90 degrees", "Vertical Section (90degrees)",
                                 "Vertical Section (90)"}))
        << messages.messages.join('|').toStdString();
    EXPECT_EQ(plane->text(), "90");

    data::Dataset file;
    ASSERT_TRUE(file.loadFromFile(sys + "EXAMPLE/PLAN1/scenario.zkv").ok());
    file.first();
    EXPECT_EQ(file.asFloat("plandir"), 90.0);
    w->closeallforms();
}
