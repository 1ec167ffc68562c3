/*
 * Runs the tortuosity wizard from entering sections to the finished path, its review page and its
 * plots. The fixture stores a scenario and a plan path that the wizard reads on opening, so both
 * must exist before open() is called. Sections are edited in table1 and reach pcsect.zkv when the
 * path is created or the wizard closes with changes; the created path goes to path.zkv and is
 * shown in table2. Tests act through the wizard's buttons and keys, then compare the tables in
 * memory with the files. Refused input has to leave those files as they were.
 */
#include "wellbore/tdftortwiz.h"

#include "app/common/editorfixture.h"
#include "common/datasetnavigator.h"
#include "common/forms.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/pathwriters.h"
#include "plot/tpfpath.h"
#include "wellbore/pathimport.h"
#include "wellbore/ttfpath.h"

#include "modal.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class TortWizard : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        data::setunits(QString(30, u'1'));
        registerAllForms();
        data::Dataset& sc = data::table("scenario");
        // Emptying the table first leaves exactly one scenario record. The wizard takes its
        // defaults from it: 3000 as bottom depth, 100 as calculation interval and 45 as section
        // direction.
        sc.emptyDataSet();
        sc.append();
        sc.setValue("depth", 3000.0);
        sc.setValue("tcalcint", 100.0);
        sc.setValue("plandir", 45.0);
        sc.post();
        // A build from vertical at 500 ft at 3 deg/100 ft.
        std::vector<wellbore::SurveyStation> plan;
        // Both ends are included, which gives 3000 / 100 + 1 = 31 stations. The inclination is 0
        // down to 500 ft and reaches (3000 - 500) * 0.03 = 75 degrees at the bottom.
        for (double d = 0; d <= 3000; d += 100) {
            wellbore::SurveyStation s;
            s.depth = d;
            s.inc = d <= 500 ? 0 : (d - 500) * 0.03;
            s.azi = 45;
            plan.push_back(s);
        }
        ASSERT_TRUE(wellbore::writepathfile("planpath", plan));
    }
    void TearDown() override {
        // The pointer is a QPointer, so it is null if the wizard has already been destroyed and
        // the delete then does nothing. The wizard has to go before the base fixture is torn down.
        delete w.data();
        test::EditorFixture::TearDown();
    }

    // Goes through the form registry, so registerAllForms() must have run. If the name yields
    // another class, w stays null and the child helpers cannot be used.
    Tdftortwiz* open() {
        w = qobject_cast<Tdftortwiz*>(createForm("dftortwiz"));
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    template <class T = QAbstractButton> T* child(const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_TRUE(c) << name;
        return c;
    }
    // A radio button reacts only on its indicator and label, and the centre of a wide one can miss
    // both. Clicking 6 pixels from the left edge hits the indicator and works for push buttons
    // too.
    void click(const char* name) {
        auto* b = child(name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void type(const char* box, const QString& text) {
        auto* e = child<QLineEdit>(box);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(child<QWidget>("DBGrid1"), k, m); }
    void insertSection() { child<DatasetNavigator>("DBNavigator1")->press(DatasetNavigator::Insert); }

    QPointer<Tdftortwiz> w;
};

} // namespace

TEST_F(TortWizard, NewSectionsFollowOnAndPresetsFillTheRandomMethod) {
    open();
    EXPECT_EQ(child<QLineEdit>("editbot")->text(), "3000");
    EXPECT_EQ(child<QLineEdit>("editplandir")->text(), "45");
    EXPECT_TRUE(child("btndogleg")->isEnabled());

    // With no section yet, a new one starts at 0 and runs to the bottom depth of the whole path.
    insertSection();
    data::Dataset& t = w->table1();
    ASSERT_EQ(t.state(), data::DatasetState::Insert);
    EXPECT_EQ(t.asFloat("TOP"), 0);
    EXPECT_EQ(t.asFloat("BOTTOM"), 3000);
    EXPECT_EQ(t.asFloat("CALCINT"), 100);
    EXPECT_EQ(t.asString("SOURCE"), "A");
    EXPECT_TRUE(child<QRadioButton>("rbinterp")->isChecked());
    // The section is cut short at 1000 so that the next one has somewhere to start; F12 posts the
    // record.
    type("editBOTTOM", "1000");
    key(Qt::Key_F12);
    ASSERT_EQ(t.state(), data::DatasetState::Browse);
    EXPECT_TRUE(w->changed());

    // The new top is the bottom of the section before it, 1000.
    insertSection();
    EXPECT_EQ(t.asFloat("TOP"), 1000);
    click("rbplan");
    click("rbrand");
    click("rbcurve");
    // The preset fills both deviations with 0.75 and both BP fields with 15, so nothing is typed
    // for the random method.
    click("btnmed");
    key(Qt::Key_F12);
    EXPECT_EQ(t.asString("SOURCE"), "P");
    EXPECT_EQ(t.asString("TORTMETH"), "R");
    EXPECT_EQ(t.asString("CALCTYPE"), "C");
    EXPECT_EQ(t.asFloat("SDINC"), 0.75);
    EXPECT_EQ(t.asFloat("SDAZI"), 0.75);
    EXPECT_EQ(t.asFloat("BPINC"), 15);
    EXPECT_EQ(t.asFloat("BPAZI"), 15);

    // Moving to a section without pre-calculation shows it, whatever was shown before.
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(t.asFloat("TOP"), 0);
    EXPECT_TRUE(child<QRadioButton>("rbnocalc")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("rbnotort")->isChecked());

    // Esc hides the panel, then does nothing; the wizard stays open.
    key(Qt::Key_Escape);
    EXPECT_FALSE(child<QWidget>("pnledit")->isVisible());
    key(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());

    // Closing is what stores the sections here, since the path was never created; the file is read
    // only afterwards.
    w->close();
    auto file = readFile(scen + "pcsect.zkv");
    EXPECT_EQ(file->recordCount(), 2);
}

TEST_F(TortWizard, BrowsingOnlyDoesNotRewriteTheSections) {
    open();
    // Nothing was inserted or edited, so closing must not create the file.
    w->close();
    EXPECT_FALSE(QFileInfo::exists(scen + "pcsect.zkv"));
}

TEST_F(TortWizard, CreatePathBuildsThePathAndShowsItForReview) {
    open();
    insertSection();
    click("rbplan");
    click("rbrand");
    click("btngood");
    key(Qt::Key_F12);
    // One section from 0 to 3000 at an interval of 100 gives 31 stations, the count expected both
    // on the review page and in the file.
    click("btncreate");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(child<QTabWidget>("pagewiz")->currentIndex(), 1);
    EXPECT_EQ(w->table2().recordCount(), 31);
    EXPECT_EQ(readFile(scen + "path.zkv")->recordCount(), 31);
    EXPECT_TRUE(QFileInfo::exists(scen + "sect1.zkv"));
    // The seed drawn is shown with the section and kept in its file.
    EXPECT_NE(w->table1().asInteger("SEED"), 0);
    EXPECT_EQ(readFile(scen + "pcsect.zkv")->asInteger("SEED"), w->table1().asInteger("SEED"));

    // "Calculate" on the review page runs the survey calculations on the path shown.
    bool calculated = false;
    // The handler is set before the call because btncalcClick() blocks while the modal dialog is
    // open. It notes which dialog appeared and accepts it with the direction it already shows.
    test::whenModal([&](QWidget* dlg) {
        calculated = dlg->objectName() == "dfdogleg";
        QTest::mouseClick(dlg->findChild<QPushButton*>("btnok"), Qt::LeftButton);
    });
    w->btncalcClick();
    EXPECT_TRUE(calculated);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(w->table2().recordCount(), 31);
}

TEST_F(TortWizard, AFailedRunSaysWhyAndKeepsThePath) {
    wellbore::SurveyStation kept;
    kept.depth = 123;
    ASSERT_TRUE(wellbore::writepathfile("path", {kept}));
    const QByteArray before = test::readAll(scen + "path.zkv");
    open();
    insertSection();
    click("rbplan");
    // An interval of 0 can be posted with the section; it is refused only when the path is
    // created.
    type("editCALCINT", "0");
    key(Qt::Key_F12);
    click("btncreate");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], "Section with top =     0.00 has invalid Calculation Interval     0.00");
    EXPECT_EQ(child<QTabWidget>("pagewiz")->currentIndex(), 0);
    EXPECT_EQ(test::readAll(scen + "path.zkv"), before);
    // The one record is the station stored before the wizard opened, so the failed run left the
    // table in memory alone as well as the file.
    EXPECT_EQ(w->table2().recordCount(), 1);
}

// The bottom depth is read whole as a section is inserted, the direction as
// the path is created: a box that does not read stops before anything is
// inserted, stored or run.
TEST_F(TortWizard, BoxesThatDoNotReadWholeStopTheInsertAndTheRun) {
    wellbore::SurveyStation kept;
    kept.depth = 123;
    ASSERT_TRUE(wellbore::writepathfile("path", {kept}));
    const QByteArray path = test::readAll(scen + "path.zkv");
    open();
    data::Dataset& t = w->table1();
    // The last case is a readable number, but one written as a fraction is taken as a size in
    // inches and is refused for a depth in feet.
    const struct {
        const char* text;
        QString message;
    } bottoms[] = {{"3000x", "'3000x' is not a valid floating point value for Bottom depth for whole path"},
                   {"12 ft", "'12 ft' is not a valid floating point value for Bottom depth for whole path"},
                   {"9 5/8", "'9 5/8' is a size in inches: type Bottom depth for whole path in ft"}};
    for (const auto& c : bottoms) {
        SCOPED_TRACE(c.text);
        type("editbot", c.text);
        shown().clear();
        insertSection();
        EXPECT_EQ(shown().join('|').toStdString(), c.message.toStdString());
        EXPECT_EQ(t.state(), data::DatasetState::Browse);
        EXPECT_EQ(t.recordCount(), 0);
    }
    // A good depth now goes through, and it is the typed 2500, not the scenario's 3000, that
    // becomes the section's bottom.
    type("editbot", "2500");
    shown().clear();
    insertSection();
    ASSERT_EQ(t.state(), data::DatasetState::Insert);
    EXPECT_EQ(t.asFloat("BOTTOM"), 2500);
    // A valid section is posted first, so only the direction can stop the runs that follow.
    click("rbplan");
    key(Qt::Key_F12);

    for (const char* text : {"45x", "45 deg", "4,5.0.1"}) {
        SCOPED_TRACE(text);
        type("editplandir", text);
        shown().clear();
        click("btncreate");
        EXPECT_EQ(shown(), QStringList{QStringLiteral("'%1' is not a valid floating point value for Vertical section "
                                                      "direction")
                                           .arg(QString::fromLatin1(text))});
        EXPECT_EQ(child<QTabWidget>("pagewiz")->currentIndex(), 0);
        EXPECT_EQ(test::readAll(scen + "path.zkv"), path);
        EXPECT_FALSE(QFileInfo::exists(scen + "pcsect.zkv")) << "the sections are not stored either";
    }
    // The section posted before the refused runs is still in the table, so correcting the
    // direction is enough for the run to succeed.
    type("editplandir", "45");
    shown().clear();
    click("btncreate");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(child<QTabWidget>("pagewiz")->currentIndex(), 1);
}

TEST_F(TortWizard, OpenedFromThePathEditorWhichShowsTheNewPath) {
    auto* editor = qobject_cast<Ttfpath*>(createForm("tfpath"));
    ASSERT_TRUE(editor);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    bool ran = false;
    // The wizard is opened by the editor and not by open(), so w is not set and the handler works
    // on the dialog it is handed. The click on btntort returns only after the wizard closes, which
    // is why the handler must close it and why the results can be checked straight after.
    test::whenModal([&](QWidget* dlg) {
        auto* wiz = qobject_cast<Tdftortwiz*>(dlg);
        ran = wiz != nullptr;
        if (!wiz)
            return;
        wiz->findChild<DatasetNavigator*>("DBNavigator1")->press(DatasetNavigator::Insert);
        QTest::mouseClick(wiz->findChild<QRadioButton*>("rbplan"), Qt::LeftButton, {}, QPoint(6, 6));
        wiz->btncreateClick();
        wiz->close();
    });
    QTest::mouseClick(editor->findChild<QPushButton*>("btntort"), Qt::LeftButton);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    // The editor's own table has to hold the 31 new stations without being reopened.
    EXPECT_EQ(editor->table1().recordCount(), 31);
    delete editor;
}

TEST_F(TortWizard, F6DeletesASectionWhichCloseSaves) {
    // The sections are put in the shared table before the wizard opens, covering 0 to 1000 and
    // 1000 to 2000.
    data::Dataset& stored = data::table("pcsect");
    for (double top : {0.0, 1000.0}) {
        stored.append();
        stored.setValue("TOP", top);
        stored.setValue("BOTTOM", top + 1000);
        stored.post();
    }
    open();
    ASSERT_EQ(w->table1().recordCount(), 2);
    // Ctrl+PageDown moves to the last section, so F6 removes the one with top 1000 and the one
    // with top 0 must remain.
    key(Qt::Key_PageDown, Qt::ControlModifier);
    key(Qt::Key_F6);
    EXPECT_EQ(w->table1().recordCount(), 1);
    w->close();
    auto file = readFile(scen + "pcsect.zkv");
    ASSERT_EQ(file->recordCount(), 1);
    EXPECT_EQ(file->asFloat("TOP"), 0);
}

TEST_F(TortWizard, PlotButtonsOpenThePathPlotInPlanMode) {
    open();
    insertSection();
    click("rbplan");
    click("rbrand");
    click("btngood");
    key(Qt::Key_F12);
    click("btncreate");
    ASSERT_EQ(child<QTabWidget>("pagewiz")->currentIndex(), 1);
    // Only the 3D plot gets a definition, so its button can open a plot while the reach button
    // further down has none to use.
    plot::make_pathplot("3D", "3", "3D Plot", "3D Plot", "", "", "TVD", "", "Calc", "C", 12, 2, "L");
    click("btn3d");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    // The plot window is looked up as a child of the wizard, so it is found only if the wizard is
    // its parent.
    auto* plotwindow = w->findChild<Tpfpath*>("pfpath");
    ASSERT_NE(plotwindow, nullptr);
    EXPECT_TRUE(plotwindow->isVisible());
    EXPECT_TRUE(plotwindow->planmode());
    EXPECT_FALSE(plotwindow->btncurve->isVisibleTo(plotwindow));
    plotwindow->close();
    shell::context().flag = false;
    // A plot never generated is reported by the builder.
    click("btnreach");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown().front(), "Path Plot definition not found for REACH");
}
