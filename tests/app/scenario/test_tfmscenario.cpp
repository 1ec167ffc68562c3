// The scenario window driven as a user drives it: the record copy with its
// creation defaults, the checks on save and close, the radio buttons, the
// small tools, the calculate buttons and a planning run on a recording engine.

#include "scenario/tfmscenario.h"

#include "app/common/editorfixture.h"
#include "app/shell/modal.h"
#include "common/binding.h"
#include "common/busy.h"
#include "common/forms.h"
#include "data/displaycopy.h"
#include "data/store.h"
#include "data/units.h"
#include "scenario/tadengine.h"
#include "shell/session.h"
#include "shell/tdfdual.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// Writes the surface depths of every bit depth and one profile row.
class FakeEngine : public scenario::TadEngine {
public:
    std::vector<double> depths;
    void initsurf(int rows) override { depths.assign(size_t(rows), 0); }
    Status load() override { return {}; }
    void setseries() override {}
    void ffseries(bool) override {}
    void wobseries(bool) override {}
    void opullseries(bool) override {}
    void rpmropseries(bool, bool, bool) override {}
    void setrpmrop(double, double) override {}
    void setwob(double) override {}
    void setopull(double) override {}
    void setwobs(const std::array<double, 5>&) override {}
    void setopulls(const std::array<double, 5>&) override {}
    Status calc(int row, double depth) override {
        depths.at(size_t(row)) = depth;
        return {};
    }
    void writeprof(data::Dataset& out) override {
        out.emptyDataSet();
        out.append();
        out.setValue("depth", depths.empty() ? 0.0 : depths.back());
        out.post();
    }
    void writesurf(data::Dataset& out, int last) override {
        out.emptyDataSet();
        for (int r = 0; r <= last; ++r) {
            out.append();
            out.setValue("depth", depths[size_t(r)]);
            out.post();
        }
    }
    Status wobstart(bool, double depth, data::Dataset& out) override {
        out.emptyDataSet();
        depth_ = depth;
        return wobrow(0, out);
    }
    Status wobrow(double wob, data::Dataset& out) override {
        out.append();
        out.setValue("depth", depth_);
        out.setValue("actwob", wob);
        out.post();
        return {};
    }

private:
    double depth_ = 0;
};

class ScenarioWindow : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        data::setunits(QString(30, u'1'));
        registerAllForms();
        shell::panel().labscen = "Planning run for the test well";
    }
    void TearDown() override {
        delete w.data();
        scenario::settadenginemaker(nullptr);
        shell::panel() = shell::Panel();
        test::EditorFixture::TearDown();
    }

    Tfmscenario* open() {
        w = qobject_cast<Tfmscenario*>(createForm("fmscenario"));
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // One friction-factor interval, taking the five risk cases or not.
    static void storeFrictionRow(bool takesCases) {
        data::Dataset& ff = data::table("ffprof");
        ff.emptyDataSet();
        ff.append();
        ff.setValue("depth", 0.0);
        ff.setValue("puff", 0.25);
        ff.setValue("soff", 0.3);
        ff.setValue("tqff", 0.25);
        ff.setValue("calc", takesCases);
        ff.post();
    }

    // A stored record that passes the checks (stored units).
    void storeValidRecord() {
        storeFrictionRow(true);
        data::Dataset& s = data::table("scenario");
        s.emptyDataSet();
        s.append();
        s.setValue("desc", "Valid");
        s.setValue("type", "P");
        s.setValue("operation", "DR");
        s.setValue("depth", 3000.0);
        s.setValue("casing", 1200.0);
        s.setValue("mudwt", 10.0);
        s.setValue("jointlen", 30.0);
        s.setValue("tcalcint", 10.0);
        s.setValue("trpint", 500.0);
        s.setValue("ffmin", 0.15);
        s.setValue("ffinc", 0.05);
        s.setValue("deftab", "D");
        s.post();
    }

    QLineEdit* edit(const char* field) {
        auto* e = w->findChild<QLineEdit*>(QStringLiteral("edit") + field);
        EXPECT_TRUE(e) << field;
        return e;
    }
    void type(const char* field, const QString& text) {
        QLineEdit* e = edit(field);
        if (!e)
            return;
        e->setFocus();
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }
    void click(const char* name) {
        auto* b = w->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        if (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        else
            b->click();
    }
    bool checked(const char* name) {
        auto* b = w->findChild<QAbstractButton*>(name);
        return b && b->isChecked();
    }
    QString page() { return w->pages()->currentWidget()->objectName(); }
    QString value(const char* field) { return w->table1().asString(field); }

    QPointer<Tfmscenario> w;
};

} // namespace

TEST_F(ScenarioWindow, NewScenarioShowsCreationDefaultsAndSaveListsWhatIsMissing) {
    data::table("scenario").emptyDataSet();
    ASSERT_TRUE(open());
    EXPECT_EQ(edit("desc")->text(), "Planning run for the test well");
    EXPECT_TRUE(checked("rbp"));
    EXPECT_TRUE(checked("rbdr"));
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbto")->isVisibleTo(w));
    EXPECT_EQ(edit("tcalcint")->text(), "10");
    EXPECT_DOUBLE_EQ(w->table1().asFloat("sgcut"), 21.667);
    EXPECT_EQ(page(), "tsdef");
    // Every field of the page layout found its definition.
    EXPECT_TRUE(w->binder()->control("wobdepth"));
    EXPECT_EQ(w->binder()->controls("trpint").size(), 3);

    click("btnpost");
    ASSERT_EQ(shown().size(), 1);
    const QString m = shown().first();
    for (const char* t : {"Hole Depth must be entered", "Casing depth must be entered", "Joint length must be entered",
                          "Mud wt must be"})
        EXPECT_TRUE(m.contains(t)) << t;
    EXPECT_FALSE(m.contains("Description"));
    EXPECT_FALSE(m.contains("Operation"));
    EXPECT_FALSE(QFileInfo::exists(scen + "scenario.zkv"));

    // The page's key ("Red fields and data sets for Red buttons are compulsary",
    // "Blue fields/data are optional.", "Green Buttons ...") is what it shows.
    auto colour = [&](const char* name, QPalette::ColorRole role) {
        QWidget* c = w->findChild<QWidget*>(name);
        return c ? c->palette().color(role) : QColor();
    };
    const QColor red(192, 0, 0), blue(0, 0, 192), green(0, 128, 0);
    for (const char* lab : {"labdesc", "labdepth", "labcasing", "labjointlen", "labmudwt"})
        EXPECT_EQ(colour(lab, QPalette::WindowText), red) << lab;
    for (const char* b : {"btnpath", "btnstring", "btnhole"})
        EXPECT_EQ(colour(b, QPalette::ButtonText), red) << b;
    EXPECT_EQ(colour("labspheight", QPalette::WindowText), blue);
    EXPECT_EQ(colour("btnfillwt", QPalette::ButtonText), blue);
    EXPECT_EQ(colour("btnmudprog", QPalette::ButtonText), green); // beside "mudprog"'s check box
}

TEST_F(ScenarioWindow, ValidSaveWritesStoredUnits) {
    data::setunits("2" + QString(29, u'1')); // depths in metres
    storeValidRecord();
    ASSERT_TRUE(open());
    EXPECT_EQ(page(), "tstad"); // deftab "D" with the four values set
    type("depth", "1000");
    type("mudwt", "11");
    auto* memo = w->findChild<QPlainTextEdit*>("memotaduser");
    ASSERT_TRUE(memo);
    w->pages()->setCurrentIndex(1);
    memo->setFocus();
    QTest::keyClicks(memo, "Reamed the shoe");
    click("btnpost");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    auto file = readFile(scen + "scenario.zkv");
    file->first();
    EXPECT_NEAR(file->asFloat("depth"), 1000 / 0.3048, 1e-6);
    EXPECT_DOUBLE_EQ(file->asFloat("mudwt"), 11);
    EXPECT_NEAR(file->asFloat("casing"), 1200, 0.2); // shown rounded to the metre unit's decimals
    EXPECT_EQ(file->asString("taduser"), "Reamed the shoe");
}

TEST_F(ScenarioWindow, RecordValuesCheckTheirButtons) {
    storeValidRecord();
    data::Dataset& s = data::table("scenario");
    s.edit();
    s.setValue("type", "D");
    s.setValue("operation", "TI");
    s.setValue("hmodel", "x");
    s.setValue("sorient", "P");
    s.setValue("horient", "L");
    s.setValue("tplot", "");
    s.setValue("dapc", true);
    s.post();
    ASSERT_TRUE(open());
    EXPECT_TRUE(checked("rbp"));
    EXPECT_EQ(value("operation"), "DR");
    EXPECT_TRUE(checked("rbdr"));
    EXPECT_TRUE(checked("rbhbh"));
    EXPECT_EQ(value("hmodel"), "H");
    EXPECT_TRUE(checked("rbsasport"));
    EXPECT_TRUE(checked("rbhydland"));
    for (const char* b : {"rbtadkeep", "rbtadscale", "rbtadnotes", "rbtadnew"})
        EXPECT_FALSE(checked(b)) << b;
    EXPECT_TRUE(checked("rbhdapc"));

    // Clicks write fixed letters, whatever the caption says.
    w->pages()->setCurrentIndex(2);
    click("rbhfixap");
    EXPECT_TRUE(w->table1().asBoolean("fixap"));
    EXPECT_FALSE(w->table1().asBoolean("dapc"));
    click("rbhshoe");
    EXPECT_EQ(value("targloc"), "S");
    EXPECT_TRUE(checked("rbsshoe")); // the Surge and Swab page shows the same field
    click("rba");
    EXPECT_EQ(value("type"), "A");
    ASSERT_EQ(shown().size(), 1) << shown().join('|').toStdString();
    EXPECT_TRUE(shown()[0].startsWith("When changing to Analysis"));
}

TEST_F(ScenarioWindow, ToolsComputeAndCopyValues) {
    storeValidRecord();
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(0);
    type("rpm600", "30");
    type("rpm300", "20");
    click("btnpvyp");
    EXPECT_DOUBLE_EQ(w->table1().asFloat("pv"), 10);
    EXPECT_DOUBLE_EQ(w->table1().asFloat("yp"), 10);
    type("pv", "10");
    type("yp", "10");
    click("btnr600");
    EXPECT_DOUBLE_EQ(w->table1().asFloat("rpm600"), 30);
    EXPECT_DOUBLE_EQ(w->table1().asFloat("rpm300"), 20);
    type("rpm300", "");
    click("btnpvyp");
    EXPECT_EQ(shown().value(0), "RPM 600 and 300 must be >0");

    w->pages()->setCurrentIndex(2);
    for (int i = 1; i <= 5; ++i)
        type(qPrintable(QString("mw%1").arg(i)), QString::number(i * 2));
    click("btneqmud");
    EXPECT_DOUBLE_EQ(w->table1().asFloat("rheo4"), 8);
    click("btnsame");
    EXPECT_DOUBLE_EQ(w->table1().asFloat("mw1"), 2);
    EXPECT_DOUBLE_EQ(w->table1().asFloat("mw5"), 0);
    click("btnhycurves");
    EXPECT_TRUE(w->table1().asBoolean("hycghi"));

    w->pages()->setCurrentIndex(1);
    click("btneqtd");
    EXPECT_DOUBLE_EQ(w->table1().asFloat("wobdepth"), 3000);
    w->table1().setValue("dacalc", false);
    w->table1().setValue("racalc", true);
    click("btnall");
    EXPECT_TRUE(w->table1().asBoolean("rscalc"));
    EXPECT_FALSE(w->table1().asBoolean("dacalc"));
    EXPECT_TRUE(w->table1().asBoolean("racalc"));
    EXPECT_TRUE(checked("chkdf"));
    click("btnnone");
    EXPECT_FALSE(checked("chkdf"));
}

TEST_F(ScenarioWindow, EffectFlowAreaSetsTheBypassArea) {
    storeValidRecord();
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(2);
    // Cancelled: the area stays empty.
    test::whenModal<QDialog>([](QDialog* d) {
        ASSERT_TRUE(d);
        d->findChild<QPushButton*>("CancelBtn")->click();
    });
    click("btnnozcalc");
    EXPECT_TRUE(w->table1().fieldByName("byefa").isNull());
    // Three 12/32 in nozzles: 3 x pi/4 x (12/32)^2 = 0.33134 sq in, shown to the unit's 3 decimals.
    test::whenModal<QDialog>([](QDialog* d) {
        ASSERT_TRUE(d);
        d->findChild<QLineEdit*>("editqty1")->setText("3");
        d->findChild<QLineEdit*>("editdiam1")->setText("12");
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    click("btnnozcalc");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_DOUBLE_EQ(w->table1().asFloat("byefa"), 0.331);
    EXPECT_EQ(edit("byefa")->text(), "0.331");
}

TEST_F(ScenarioWindow, FieldsLeftEmptyStayEmptyWhenSaved) {
    storeValidRecord();
    data::Dataset& s = data::table("scenario");
    QStringList empty;
    for (const data::FieldDef& d : s.fieldDefs())
        if (s.fieldByName(d.name).isNull())
            empty << d.name.toLower();
    ASSERT_TRUE(empty.contains("step"));
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(0);
    type("bitdiam", "8.5");
    click("btnpost");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    auto file = readFile(scen + "scenario.zkv");
    file->first();
    EXPECT_DOUBLE_EQ(file->asFloat("bitdiam"), 8.5);
    // What the user set, and the defaults the record check and the model
    // buttons fill in, are the only fields that took a value.
    QStringList filled;
    for (const QString& f : empty)
        if (!file->fieldByName(f).isNull())
            filled << f;
    EXPECT_EQ(filled, (QStringList{"mudtype", "bitdiam", "sobw", "pubw", "robbw", "bittrq", "inittrq", "fwprofile",
                                   "hmodel", "smodel"}));
    EXPECT_TRUE(file->fieldByName("step").isNull());
}

TEST_F(ScenarioWindow, FannReadingsShowTwoDecimalsAndCaseBoxesHoldSixDigits) {
    storeValidRecord();
    data::Dataset& s = data::table("scenario");
    s.edit();
    s.setValue("rpm600", 45.126);
    s.setValue("rpm3", 4.0);
    s.setValue("pv", 12.5);
    s.setValue("wob1", 100000.0);
    s.setValue("opull5", 250000.0);
    s.post();
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(0);
    EXPECT_EQ(edit("rpm600")->text(), "45.13");
    EXPECT_EQ(edit("rpm3")->text(), "4");
    EXPECT_EQ(edit("pv")->text(), "12.5");
    // Typed readings keep what was typed.
    type("rpm300", "30.126");
    click("btnpost");
    EXPECT_DOUBLE_EQ(data::table("scenario").asFloat("rpm300"), 30.126);

    w->pages()->setCurrentIndex(1);
    for (const char* f : {"wob1", "opull5"}) {
        QLineEdit* e = edit(f);
        ASSERT_TRUE(e);
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        const QRect text = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        EXPECT_EQ(e->text().size(), 6) << f;
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()) + 4, text.width()) << f;
    }
    if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty())
        w->grab().save(QString::fromLocal8Bit(out) + "/scenario-tad.png");
}

TEST_F(ScenarioWindow, CalculateChecksIntervalsFirst) {
    storeValidRecord();
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(0);
    type("tcalcint", "");
    type("trpint", "0");
    click("btntadcalc");
    ASSERT_EQ(shown().size(), 1);
    const QStringList lines = shown()[0].split('\n');
    EXPECT_EQ(lines.value(0), "Drag Risk Calculation interval must be entered");
    EXPECT_EQ(lines.value(1), "Surface Calculation interval must be > 0");
    EXPECT_EQ(page(), "tstad");

    shown().clear();
    type("scalcint", "-10");
    w->table1().setValue("sucalc", false);
    click("btnsascalc");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Calculation interval must be > 0"));
    EXPECT_TRUE(shown()[0].contains("Select one or both of Surge or Swab calculations to be run"));
    EXPECT_EQ(page(), "tssas");
}

TEST_F(ScenarioWindow, InvalidRecordKeepsTheWindowOpenAndTheStoredRecord) {
    storeValidRecord();
    ASSERT_TRUE(open());
    type("mudwt", "-1");
    EXPECT_FALSE(w->close());
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Mud wt must be > 0"));
    EXPECT_EQ(page(), "tsdef");
    EXPECT_TRUE(w->table1().editing());
    EXPECT_DOUBLE_EQ(data::table("scenario").asFloat("mudwt"), 10);
    // Changing page with the bad value brings the message back.
    shown().clear();
    w->pages()->setCurrentIndex(1);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(page(), "tsdef");
}

TEST_F(ScenarioWindow, ActivationKeepsEditsAndTakesValuesSavedElsewhere) {
    storeValidRecord();
    ASSERT_TRUE(open());
    type("bitdiam", "8.5");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    EXPECT_EQ(edit("bitdiam")->text(), "8.5");
    click("btnpost");
    // The survey calculations save a new direction into the stored record.
    data::Dataset& s = data::table("scenario");
    s.edit();
    s.setValue("plandir", 45.0);
    s.post();
    QApplication::sendEvent(w, &activate);
    EXPECT_DOUBLE_EQ(w->table1().asFloat("plandir"), 45);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ScenarioWindow, TorqueAndDragRunWritesTheTickedKindsAndShowsPlots) {
    storeValidRecord();
    data::Dataset& s = data::table("scenario");
    s.edit();
    s.setValue("dtwidth", 0.5);
    s.post();
    scenario::settadenginemaker([] { return std::make_unique<FakeEngine>(); });
    storeFrictionRow(true);
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(1);
    // A width typed but not saved: the plots use the saved one, as the
    // hydraulics and swab/surge plots do.
    type("dtwidth", "2");
    click("chkdf");
    click("chkrf");
    click("chkda");
    type("wobmax", "20");
    type("wobinc", "5");
    click("btneqtd");
    click("btntadcalc");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(page(), "tsplots");
    EXPECT_EQ(w->lastresults(), (QStringList{"dfprof", "dfsurf", "rfprof", "rfsurf", "dfwob"}));
    for (const char* t : {"dfprof", "dfsurf", "rfprof", "rfsurf", "dfwob", "scenario"})
        EXPECT_TRUE(QFileInfo::exists(scen + t + ".zkv")) << t;
    EXPECT_EQ(readFile(scen + "dfsurf.zkv")->recordCount(), 8);
    EXPECT_EQ(readFile(scen + "dfwob.zkv")->recordCount(), 5);
    // The progress line showed the run and is cleared when it ends.
    EXPECT_TRUE(w->findChild<QLabel*>("labcalc")->text().isEmpty());
    EXPECT_TRUE(readFile(scen + "scenario.zkv")->fieldByName("dfcalc").asBoolean());
    EXPECT_DOUBLE_EQ(readFile(scen + "scenario.zkv")->fieldByName("dtwidth").asFloat(), 2);
    data::Dataset& hdr = data::table("dplhdr");
    ASSERT_TRUE(hdr.findKey({"DFSUHL"}));
    EXPECT_DOUBLE_EQ(hdr.asFloat("dtwidth"), 0.5);
}

TEST_F(ScenarioWindow, BusyRunAndAnalysisChoice) {
    storeValidRecord();
    auto* engines = new int(0);
    scenario::settadenginemaker([engines] {
        ++*engines;
        return std::make_unique<FakeEngine>();
    });
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(1);
    click("chkdf");
    {
        // While a long operation runs no second run starts and the window stays open.
        BusyGuard busy;
        click("btntadcalc");
        EXPECT_FALSE(w->close());
        EXPECT_EQ(*engines, 0);
        EXPECT_EQ(shown().size(), 2);
    }
    shown().clear();
    // Analysis with measured data overlaid on planning curves: the planning run.
    click("rba");
    click("rbtadov");
    shown().clear();
    click("btntadcalc");
    EXPECT_EQ(*engines, 1);
    EXPECT_FALSE(w->hindcast());
    EXPECT_EQ(page(), "tsplots");
    // Its plots are analysis plots: the hook load carries the measured hook
    // loads and the friction factors from measured data have their plot.
    EXPECT_TRUE(w->lastplots().contains("DFMDFF"));
    QStringList measured;
    data::Dataset& crv = data::table("dplcrv");
    crv.setFiltered(false);
    for (crv.first(); !crv.eof(); crv.next())
        if (crv.asString("plot") == "DFSUHL" && crv.asInteger("graph") == 2)
            measured << crv.asString("field");
    EXPECT_EQ(measured, (QStringList{"PUHL", "ROHL", "SOHL"}));
    // Hindcast from measured data is the analysis run; without measured rows it
    // forecasts from the surface to TD.
    w->pages()->setCurrentIndex(1);
    click("rbtadhc");
    shown().clear();
    click("btntadcalc");
    EXPECT_EQ(*engines, 2);
    EXPECT_TRUE(w->hindcast());
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(page(), "tsplots");
    EXPECT_TRUE(w->lastresults().contains("dfsurf"));
    delete engines;
}

TEST_F(ScenarioWindow, PlotButtonsNameTheCodeTheyDidNotFind) {
    storeValidRecord();
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(4);
    ASSERT_EQ(page(), "tsplots");
    auto press = [&](const char* button) {
        shown().clear();
        auto* b = w->findChild<QPushButton*>(button);
        EXPECT_TRUE(b && b->isEnabled()) << button;
        if (b)
            b->click();
        return shown().join('|');
    };
    // Before any choice every button is enabled and the first kinds are selected.
    EXPECT_EQ(press("btntadPRWR"), "Plot code DFPRWR not found");
    EXPECT_EQ(press("btnhydSUES"), "Plot code HFSUES not found"); // "SUES -ECD at prev Shoe"
    EXPECT_EQ(press("btnsasPREC"), "Plot code SVPREC not found");
    // Choosing a kind without plots disables its depth-plot buttons; the cross
    // plot buttons take their code from their own name, whatever the kind.
    auto radios = w->findChild<QWidget*>("rgtad")->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 8);
    radios[5]->click(); // RO
    EXPECT_FALSE(w->findChild<QPushButton*>("btntadPRWR")->isEnabled());
    EXPECT_EQ(press("btnrfawob"), "Cross Plot code RFAWOB not found");
    EXPECT_EQ(press("btndfawob"), "Cross Plot code DFAWOB not found");
}

TEST_F(ScenarioWindow, PathButtonReloadsAfterTheSurveyDialogSaved) {
    storeValidRecord();
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(0);
    click("btnpath");
    EXPECT_FALSE(shell::context().xflag);
    // The survey dialog of the path editor writes the direction and raises the flag.
    data::Dataset& s = data::table("scenario");
    s.edit();
    s.setValue("plandir", 30.0);
    s.post();
    shell::context().xflag = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->table1().asFloat("plandir") == 30.0; }, 3000));
    EXPECT_FALSE(shell::context().xflag);
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "tfpath")
            delete t;
}

// The surface pipe dialog's Save is an edit of the scenario: shown in the
// window, saved with the scenario, dropped by Cancel.
TEST_F(ScenarioWindow, SurfacePipeSaveIsAnEditOfTheScenario) {
    storeValidRecord();
    ASSERT_TRUE(open());
    auto fileValue = [&](const char* field) {
        auto file = readFile(scen + "scenario.zkv");
        file->first();
        return file->asFloat(field);
    };
    auto saveInDialog = [](const QString& length) {
        test::whenModal<QDialog>([length](QDialog* d) {
            ASSERT_TRUE(d);
            auto* len = d->findChild<QLineEdit*>("editsurlen");
            ASSERT_TRUE(len);
            len->setText(length);
            d->findChild<QPushButton*>("btnsave")->click();
            d->findChild<QPushButton*>("btnexit")->click();
        });
    };
    saveInDialog("75");
    click("btnsurfhyd");
    EXPECT_EQ(w->table1().asFloat("surlen"), 75.0);
    EXPECT_NE(fileValue("surlen"), 75.0);
    EXPECT_NE(data::table("scenario").asFloat("surlen"), 75.0);
    click("btncancel");
    EXPECT_NE(w->table1().asFloat("surlen"), 75.0);

    saveInDialog("80");
    click("btnsurfhyd");
    click("btnpost");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(fileValue("surlen"), 80.0);
    EXPECT_EQ(data::table("scenario").asFloat("surlen"), 80.0);
}

namespace {

QString listed(const QListWidget* l) {
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t.join('|');
}

TEST_F(ScenarioWindow, NotesDialogAndCheckBoxesChooseTheNoteCodes) {
    storeValidRecord();
    data::Dataset& s = data::table("scenario");
    s.edit();
    s.setValue("tadnotes", "GC");
    s.post();
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(1);

    // The dialog lists the codes on the right (C is kept though it has no
    // entry) and the rest with the blank lines on the left; Process stores
    // the right list in order.
    int srcCount = 0;
    QString dst;
    test::whenModal<Tdfdual>([&](Tdfdual* d) {
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Select notes for Torque and Drag Plots");
        srcCount = d->SrcList->count();
        dst = listed(d->DstList);
        d->SrcList->setCurrentRow(0); // B - Block wts
        d->SrcList->item(0)->setSelected(true);
        d->IncludeBtnClick();
        d->SrcList->clearSelection();
        d->SrcList->item(d->SrcList->count() - 1)->setSelected(true); // a blank line
        d->IncludeBtnClick();
        d->DstList->clearSelection();
        d->DstList->item(0)->setSelected(true); // G to the end
        if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty())
            d->grab().save(QString::fromLocal8Bit(out) + "/tadnotes-dialog.png");
        d->btndownClick();
        d->btndownClick();
        d->btndownClick();
        d->OKBtnClick();
    });
    click("btntadnotes");
    EXPECT_EQ(srcCount, 16 + 17);
    EXPECT_EQ(dst, "G - casinG depth|C - Centralisers");
    EXPECT_EQ(value("tadnotes"), "CB G");
    EXPECT_EQ(edit("tadnotes")->text(), "CB G");
    if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty()) {
        w->resize(1300, 900);
        w->grab().save(QString::fromLocal8Bit(out) + "/tadnotes-tab.png");
    }

    // More entries than the field holds: refused with a message, the dialog
    // stays open, and cancelling keeps the codes.
    bool stillOpen = false;
    test::whenModal<Tdfdual>([&](Tdfdual* d) {
        d->IncAllBtnClick();
        d->OKBtnClick();
        stillOpen = d->isVisible();
        d->CancelBtnClick();
    });
    click("btntadnotes");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(shown(), QStringList{"Maximum of 30 items may be selected"});
    EXPECT_EQ(value("tadnotes"), "CB G");

    // Ticking a box adds its letter after a blank (the codes hold one);
    // unticking or ticking again adds nothing.
    w->pages()->setCurrentIndex(0);
    click("chkrollers");
    EXPECT_EQ(value("tadnotes"), "CB G R");
    click("chkrollers");
    click("chkrollers");
    EXPECT_EQ(value("tadnotes"), "CB G R");
    // A box sharing the fill-weight box's handler passes that box's state.
    w->pages()->setCurrentIndex(1);
    click("chkhlfjet");
    EXPECT_EQ(value("tadnotes"), "CB G R");
    click("chkfwprofile");
    EXPECT_EQ(value("tadnotes"), "CB G R P");
    // Typed codes are kept in capitals.
    type("tadnotes", "gw");
    EXPECT_EQ(edit("tadnotes")->text(), "GW");

    // The hydraulics dialog lists its own catalogue and saves into its own field.
    test::whenModal<Tdfdual>([&](Tdfdual* d) {
        EXPECT_EQ(d->windowTitle(), "Select notes for Hydraulics Plots");
        EXPECT_EQ(d->SrcList->count(), 15 + 15);
        d->SrcList->item(0)->setSelected(true); // R - Rheology model
        d->IncludeBtnClick();
        d->OKBtnClick();
    });
    w->pages()->setCurrentIndex(2);
    click("btnhydnotes");
    EXPECT_EQ(value("hydnotes"), "R");
}

} // namespace

// Every value box carries its unit, the plastic viscosity (no unit category,
// never converted) too.
TEST_F(ScenarioWindow, PlasticViscosityShowsItsUnit) {
    storeValidRecord();
    ASSERT_TRUE(open());
    auto* pv = w->findChild<QLabel*>(QStringLiteral("unitpv"));
    ASSERT_TRUE(pv);
    EXPECT_EQ(pv->text(), "cP");
    auto* yp = w->findChild<QLabel*>(QStringLiteral("unityp"));
    ASSERT_TRUE(yp);
    EXPECT_EQ(yp->text(), data::unitlabel(29));
}

// A drag risk on friction factor whose five cases would all use the
// profile's factors (no interval takes them) is told before the run; Cancel
// stops it, OK runs.
TEST_F(ScenarioWindow, ARiskWhoseFiveCasesWouldBeAlikeIsToldBeforeTheRun) {
    storeValidRecord();
    auto* engines = new int(0);
    scenario::settadenginemaker([engines] {
        ++*engines;
        return std::make_unique<FakeEngine>();
    });
    storeFrictionRow(false);
    ASSERT_TRUE(open());
    w->pages()->setCurrentIndex(1);
    click("chkdf");
    recorder->setAnswer(QMessageBox::Cancel);
    click("btntadcalc");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Replace in drag risk")) << shown()[0].toStdString();
    EXPECT_EQ(*engines, 0);
    recorder->setAnswer(QMessageBox::Ok);
    shown().clear();
    click("btntadcalc");
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(*engines, 1);
    // An interval that takes the cases: nothing to ask.
    storeFrictionRow(true);
    shown().clear();
    click("btntadcalc");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(*engines, 2);
    delete engines;
}
