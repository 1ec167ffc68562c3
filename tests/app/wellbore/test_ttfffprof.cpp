/*
 * Drives the friction factor window with simulated clicks and typing, then checks the grid text,
 * the messages and the stored ffprof table. Quick-add depends on the scenario record as well as on
 * the profile, so its tests fill that record before clicking. Edits live in the window's own table
 * first, and the file is compared after the window closes or a row is posted. The prompt is
 * answered by a scripted input object, which also records the preset offered each time.
 */
#include "wellbore/ttfffprof.h"

#include "inputfixture.h"

using namespace zelkor;
using namespace zelkor::app;

namespace {

// Rows are compared as the grid displays them, so a change in the number of decimals fails these
// tests just as a wrong value does.
class FrictionEditor : public test::InputEditorFixture {
protected:
    // Leaves exactly one scenario record in memory. Emptying first lets a test call this again to
    // change the mud type while a window is already open.
    void scenario(double casing, const QString& mudType) {
        data::Dataset& sc = data::table("scenario");
        sc.emptyDataSet();
        sc.append();
        sc.setValue("casing", casing);
        sc.setValue("mudtype", mudType);
        sc.post();
    }
    QString cell(int row, int col) { return w->model()->data(w->model()->index(row, col)).toString(); }
};

// The offered factor follows the mud type: "W" gives 0.1, "C" gives 0.3 and an empty type gives
// 0.2.
TEST_F(FrictionEditor, QuickAddOffersAFactorByMudTypeAndWritesTwoRowsOnClose) {
    storeRows("ffprof", {{{"DEPTH", 100.0}, {"SOFF", 0.4}}});
    scenario(9000, "W");
    auto* f = open<Ttfffprof>("tfffprof");
    ASSERT_TRUE(f);
    const QByteArray before = test::readAll(scen + "ffprof.zkv");

    // Cancel and 0 do nothing.
    input->setAnswer(std::nullopt);
    // Both refusals still open the prompt, which is why two presets are recorded while the single
    // stored row survives.
    f->btnquickClick();
    input->setAnswer("0");
    f->btnquickClick();
    EXPECT_EQ(input->presets, (QStringList{"0.1", "0.1"}));
    EXPECT_EQ(f->table1().recordCount(), 1);

    // An accepted factor replaces the old row at 100 with two rows, one at 0 and one at the casing
    // depth of 9000. The cased and open hole captions correspond to the CALC values false and true
    // checked in the file below.
    input->setAnswer("0.1");
    f->btnquickClick();
    ASSERT_EQ(f->table1().recordCount(), 2);
    EXPECT_EQ(cell(0, 0), "0.00");
    EXPECT_EQ(cell(0, 4), "Cased hole");
    EXPECT_EQ(cell(1, 0), "9000.00");
    EXPECT_EQ(cell(1, 1), "0.1");
    EXPECT_EQ(cell(1, 4), "Open hole");
    // The file keeps the old profile until the window commits.
    EXPECT_EQ(test::readAll(scen + "ffprof.zkv"), before);
    w->close();
    EXPECT_EQ(fileColumn("ffprof", "DEPTH"), (std::vector<QVariant>{0.0, 9000.0}));
    EXPECT_EQ(fileColumn("ffprof", "TQFF"), (std::vector<QVariant>{0.1, 0.1}));
    EXPECT_EQ(fileColumn("ffprof", "CALC"), (std::vector<QVariant>{false, true}));

    // Three prompts have been recorded so far, so mid(3) picks out the two that follow. The second
    // one reuses the open window after the record changed, which shows that the mud type is read
    // at each click and not once at opening.
    scenario(9000, "C");
    open<Ttfffprof>("tfffprof")->btnquickClick();
    scenario(9000, "");
    qobject_cast<Ttfffprof*>(w.data())->btnquickClick();
    EXPECT_EQ(input->presets.mid(3), (QStringList{"0.3", "0.2"}));
}

// The quick-add factor is read whole: an answer with text after the number is
// refused with its caption and the profile stays as it was.
TEST_F(FrictionEditor, QuickAddRefusesAFactorThatDoesNotReadWhole) {
    storeRows("ffprof", {{{"DEPTH", 100.0}, {"SOFF", 0.4}}});
    scenario(9000, "W");
    auto* f = open<Ttfffprof>("tfffprof");
    ASSERT_TRUE(f);
    // The first two answers begin with a readable 0.2 and the third has no number at all; each
    // must give the same refusal.
    for (const char* answer : {"0.2x", "0.2 ff", "abc"}) {
        SCOPED_TRACE(answer);
        shown().clear();
        input->setAnswer(QString::fromLatin1(answer));
        f->btnquickClick();
        EXPECT_EQ(shown(), QStringList{QStringLiteral("'%1' is not a valid floating point value for Default FF")
                                           .arg(QString::fromLatin1(answer))});
        ASSERT_EQ(f->table1().recordCount(), 1);
        EXPECT_EQ(cell(0, 0), "100.00");
    }
    shown().clear();
    input->setAnswer("");
    f->btnquickClick();
    EXPECT_TRUE(shown().isEmpty()) << "a blank answer cancels, as 0 does";
    EXPECT_EQ(f->table1().recordCount(), 1);
}

// The edit panel lists the factors in the grid's order: pick-up, slack-off, torque.
TEST_F(FrictionEditor, ThePanelListsTheFactorsInTheGridsOrder) {
    storeRows("ffprof", {{{"DEPTH", 100.0}, {"SOFF", 0.4}, {"PUFF", 0.3}, {"TQFF", 0.2}}});
    auto* f = open<Ttfffprof>("tfffprof");
    ASSERT_TRUE(f);
    f->showPanel();
    QStringList grid, panel;
    // Column 0 holds the depth, so the factors sit in columns 1 to 3.
    for (int c = 1; c <= 3; ++c)
        grid << f->model()->columns()[c].field.toUpper();
    std::vector<std::pair<int, QString>> rows;
    for (const char* field : {"PUFF", "SOFF", "TQFF"}) {
        QWidget* e = f->panelControl(QLatin1String(field));
        ASSERT_TRUE(e) << field;
        // Mapping each control's corner to the window gives heights that can be compared even if
        // the controls have different parents. Sorting the pairs then orders the fields from top
        // to bottom.
        rows.emplace_back(e->mapTo(f, QPoint(0, 0)).y(), QLatin1String(field));
    }
    std::sort(rows.begin(), rows.end());
    for (const auto& r : rows)
        panel << r.second;
    EXPECT_EQ(grid, (QStringList{"PUFF", "SOFF", "TQFF"}));
    EXPECT_EQ(panel, grid);
}

// A casing depth of 0 counts as undefined. The refusal comes before the prompt, so no preset is
// recorded.
TEST_F(FrictionEditor, QuickAddNeedsTheCasingDepth) {
    scenario(0, "W");
    open<Ttfffprof>("tfffprof")->btnquickClick();
    EXPECT_EQ(shown(), QStringList{"Quick add only works when casing depth is defined in the Scenario"});
    EXPECT_TRUE(input->presets.isEmpty());
}

// Factors are shown with their decimals, trailing zeros dropped, and keep
// them through later posts.
TEST_F(FrictionEditor, FactorsKeepTheirDecimalsThroughPosts) {
    storeRows("ffprof", {{{"DEPTH", 1500.5}, {"SOFF", 0.125}, {"PUFF", 0.25}, {"TQFF", 0.3}}});
    auto* f = open<Ttfffprof>("tfffprof");
    EXPECT_EQ(cell(0, 0), "1500.50");
    EXPECT_EQ(cell(0, 1), "0.25");
    EXPECT_EQ(cell(0, 2), "0.125");
    // Each pass posts a deeper row, at 2000, 2001 and 2002, so front() in the checks below remains
    // the row at 1500.5.
    for (int i = 0; i < 3; ++i) {
        f->navigator()->press(DatasetNavigator::Insert);
        type("DEPTH", QString::number(2000 + i));
        type("SOFF", "0.2");
        f->navigator()->press(DatasetNavigator::Post);
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(fileColumn("ffprof", "SOFF").front(), 0.125);
    EXPECT_EQ(fileColumn("ffprof", "PUFF").front(), 0.25);
    EXPECT_EQ(fileColumn("ffprof", "DEPTH").size(), 4u);
}

// F10 opens the panel on the current row and "X" only hides it.
TEST_F(FrictionEditor, PanelOpensOnTheCurrentRowAndXKeepsTheChange) {
    storeRows("ffprof", {{{"DEPTH", 0.0}, {"SOFF", 0.2}}});
    auto* f = open<Ttfffprof>("tfffprof");
    QTest::keyClick(f->grid(), Qt::Key_F10);
    EXPECT_TRUE(f->editPanel()->isVisible());
    // Opening the panel does not start an edit; the row changes state only when something is
    // typed.
    EXPECT_EQ(f->table1().state(), data::DatasetState::Browse);
    EXPECT_TRUE(box("DEPTH")->hasFocus());
    type("SOFF", "0.35");
    press("btnefclose");
    EXPECT_FALSE(f->editPanel()->isVisible());
    // Nothing posts the typed 0.35 explicitly, so closing the window has to store it.
    w->close();
    EXPECT_EQ(fileColumn("ffprof", "SOFF"), (std::vector<QVariant>{0.35}));
}

} // namespace
