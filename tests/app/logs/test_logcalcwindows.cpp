#include "logs/tdflogcalc.h"
#include "logs/tdflogsamp.h"
#include "logs/ttflogdet.h"

#include "app/common/editorfixture.h"
#include "app/shell/modal.h"
#include "common/datasetmodel.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "core/logs/logfixture.h"
#include "data/logpool.h"
#include "data/units.h"
#include "logs/logdata.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::data;

namespace {

// Saves a picture of a window when ZELKOR_SHOT_DIR is set.
void shot(QWidget* w, const QString& name) {
    if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty())
        w->grab().save(QString::fromLocal8Bit(out) + "/" + name + ".png");
}

QStringList stepRows(app::Tdflogcalc* d) {
    QStringList l;
    for (const logs::CalcStep& s : d->steps())
        l << QStringLiteral("%1 %2 %3 %4").arg(s.no).arg(s.function, s.par1, s.par2);
    return l;
}

class LogCalcWindows : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        setunits(QString());
        app::registerAllForms();
        // DRILL: DEPTH, TRQ, RPM, DIAM, ROP, WOB, PI, and ZERO holding 0.
        test::addLogTable("DRILL", "Drilling");
        const char* names[] = {"DEPTH", "TRQ", "RPM", "DIAM", "ROP", "WOB", "PI", "ZERO"};
        for (int i = 0; i < 8; ++i)
            test::addLogField("DRILL", i + 1, names[i], "F", i == 0 ? 1 : -2);
        Dataset ds;
        ASSERT_TRUE(definelogtable(ds, "DRILL"));
        for (int r = 0; r < 3; ++r) {
            ds.append();
            const double v[] = {1000.0 + r * 10, 10, 100, 2 - r * 3.0, 50, 20, 3.14159, 0};
            for (int i = 0; i < 8; ++i)
                ds.setValue(names[i], v[i]);
            ds.post();
        }
        ASSERT_TRUE(savelogtable(ds, "DRILL").ok());
    }
    void TearDown() override {
        for (QPointer<QWidget> w : opened)
            if (w) {
                w->close();
                delete w.data();
            }
        app::setInputAnswerer(nullptr);
        initunits();
        EditorFixture::TearDown();
    }
    app::Ttflogdet* openData(const QString& table) {
        shell::context().xcode = table;
        auto* w = qobject_cast<app::Ttflogdet*>(app::createForm("tflogdet"));
        opened << w;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    std::vector<double> values(const QString& table, const QString& field) {
        Dataset ds;
        EXPECT_TRUE(definelogtable(ds, table));
        EXPECT_TRUE(loadlogtable(ds, table).ok());
        std::vector<double> out;
        for (int r = 1; r <= ds.recordCount(); ++r)
            out.push_back(ds.valueAt(r, ds.fieldIndex(field)).toDouble());
        return out;
    }
    QList<QPointer<QWidget>> opened;
};

TEST_F(LogCalcWindows, CalculationFromTheDataWindowScansEditsAndWritesTheCurve) {
    auto* w = openData("DRILL");
    ASSERT_TRUE(w);
    bool ran = false;
    test::whenModal<app::Tdflogcalc>([&](app::Tdflogcalc* d) {
        ASSERT_TRUE(d);
        ran = true;
        EXPECT_EQ(d->tableName(), "DRILL");
        d->edtcurve->setText("MSE");
        d->scanFormula();
        EXPECT_EQ(stepRows(d), (QStringList{"1 MUL 480 TRQ", "2 MUL #1 RPM", "3 PWR DIAM 2", "4 MUL #3 ROP",
                                            "5 MUL 4 WOB", "6 MUL PI #3", "7 DIV #2 #4", "8 DIV #5 #6",
                                            "9 ADD #7 #8"}));
        EXPECT_EQ(d->grid->datasetModel()->rowCount(), 9);
        d->resize(760, 900);
        shot(d, "dflogcalc");

        // Insert before step 2, then delete it again: the references follow.
        d->rbbefore->setChecked(true);
        d->stepList().setRecNo(2);
        d->insertStep();
        EXPECT_TRUE(d->panel->isVisible());
        d->cbfunction->setCurrentIndex(2);
        d->edtpar1->setText("zero");
        d->edtpar2->setText("#7");
        EXPECT_FALSE(d->postStep()); // #7 is not before step 2
        ASSERT_FALSE(shown().isEmpty());
        EXPECT_TRUE(shown().last().startsWith("Parameter 2 is a step >= current step")) << shown().last().toStdString();
        d->edtpar2->setText("1");
        shot(d, "dflogcalc-panel");
        ASSERT_TRUE(d->postStep());
        EXPECT_EQ(stepRows(d).mid(0, 4), (QStringList{"1 MUL 480 TRQ", "2 MUL ZERO 1", "3 MUL #1 RPM", "4 PWR DIAM 2"}));
        EXPECT_EQ(stepRows(d).last(), "10 ADD #8 #9");
        d->stepList().setRecNo(2);
        d->deleteStep();
        EXPECT_EQ(stepRows(d).last(), "9 ADD #7 #8");
        EXPECT_TRUE(d->validate());

        shown().clear();
        d->calculate(); // the recorder answers OK to "Field does not exist"
        EXPECT_TRUE(shown().first().startsWith("Field does not exist: MSE")) << shown().join('|').toStdString();
        EXPECT_EQ(shown().last(), "Calculation completed");
        EXPECT_TRUE(d->structureChanged());
        d->reject();
    });
    w->findChild<QPushButton*>("btncalc")->click();
    ASSERT_TRUE(ran);
    // The data window shows the new curve.
    EXPECT_GE(w->model()->columnOfField("MSE"), 0);
    const std::vector<double> mse = values("DRILL", "MSE");
    // Row 1: 480*10*100/(4*50) + 4*20/(pi*4); row 3: DIAM^2 of a negative DIAM is 0, so both divisions give 0.
    EXPECT_NEAR(mse[0], 480.0 * 10 * 100 / (4 * 50) + 80 / (3.14159 * 4), 1e-9);
    EXPECT_EQ(mse[2], 0.0);
}

TEST_F(LogCalcWindows, MissingFieldsStopTheRunAndTemplatesWarnOnUnits) {
    auto* d = new app::Tdflogcalc;
    opened << d;
    d->open("DRILL", QString());
    d->edtcurve->setText("OUT");
    d->edtformula->setText("TRQ*NOPE");
    d->scanFormula();
    const QByteArray before = test::readAll(scen + "drill.zkv");
    shown().clear();
    d->calculate();
    EXPECT_EQ(shown().last(), "Step   1 Parameter 2 - Missing field: NOPE");
    EXPECT_EQ(test::readAll(scen + "drill.zkv"), before);
    EXPECT_EQ(logs::logfields("DRILL").size(), 8u);

    // Saved in metres, loaded in feet.
    setunits("2");
    d->edtformula->setText("TRQ*0.3048");
    d->scanFormula();
    d->saveTemplate("metric", "Metric");
    EXPECT_TRUE(table("lcthdr").locate("CODE", "METRIC"));
    setunits("1");
    shown().clear();
    d->setSteps({});
    d->edtcurve->clear();
    d->loadTemplate("METRIC");
    EXPECT_EQ(d->edtcurve->text(), "OUT");
    EXPECT_EQ(stepRows(d), QStringList{"1 MUL TRQ 0.3048"});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().last().contains("WARNING: Current units do not match template units"));
    EXPECT_TRUE(shown().last().contains(unitcatname(1) + ":  ft v m")) << shown().last().toStdString();
    d->loadTemplate("NONE");
    EXPECT_EQ(shown().last(), "Calculation Template NONE not found");

    // The editor lists it, refuses new and deleted steps silently.
    auto* e = qobject_cast<app::Ttflogcalctemp*>(app::createForm("tflogcalctemp"));
    ASSERT_TRUE(e);
    opened << e;
    e->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
    ASSERT_TRUE(e->headers().locate("CODE", "METRIC"));
    EXPECT_EQ(e->stepsOf().recordCount(), 1);
    const int n = shown().size();
    app::runGuarded([&] { e->stepsOf().append(); });
    EXPECT_NE(e->stepsOf().state(), DatasetState::Insert);
    app::runGuarded([&] { e->stepsOf().deleteRecord(); });
    EXPECT_EQ(e->stepsOf().recordCount(), 1);
    EXPECT_EQ(shown().size(), n);
    e->resize(1000, 420);
    shot(e, "tflogcalctemp");
}

TEST_F(LogCalcWindows, SamplingDepthAndTvdDialogsFromTheDataWindow) {
    auto* w = openData("DRILL");
    ASSERT_TRUE(w);
    bool ran = false;
    test::whenModal<app::Tdflogsamp>([&](app::Tdflogsamp* d) {
        ASSERT_TRUE(d);
        ran = true;
        EXPECT_EQ(d->windowTitle(), "Sample log table DRILL");
        EXPECT_TRUE(d->rbdepth->isChecked());
        EXPECT_FALSE(d->rbtime->isEnabled());
        // A field's edit panel: a double click opens it, its boxes edit the
        // row, "Median" clears the function and "X" cancels the edit.
        Dataset& f = d->fieldList();
        ASSERT_TRUE(f.locate("FIELD", "ZERO"));
        EXPECT_FALSE(d->panel->isVisible());
        emit d->grid->doubleClicked(d->grid->model()->index(f.recNo() - 1, 1));
        ASSERT_TRUE(d->panel->isVisible());
        const QString function = f.asString("FUNCTION").trimmed();
        ASSERT_FALSE(function.isEmpty());
        d->rbfn[4]->click();
        EXPECT_TRUE(f.asString("FUNCTION").trimmed().isEmpty());
        d->panel->findChild<QPushButton*>("btnclose")->click();
        EXPECT_FALSE(d->panel->isVisible());
        EXPECT_EQ(f.asString("FUNCTION").trimmed(), function);
        emit d->grid->doubleClicked(d->grid->model()->index(f.recNo() - 1, 1));
        for (const char* box : {"editno", "editfield", "editdesc", "editchange", "editlonoise", "edithinoise"})
            EXPECT_TRUE(d->panel->findChild<QLineEdit*>(box)) << box;
        auto* change = d->panel->findChild<QLineEdit*>("editchange");
        ASSERT_TRUE(change);
        change->selectAll();
        QTest::keyClicks(change, "5");
        app::runGuarded([&] { f.post(); });
        EXPECT_EQ(f.asFloat("CHANGE"), 5);

        d->edttarget->setText("DRILL S");
        d->edtinterval->setText("0");
        EXPECT_FALSE(d->sample());
        EXPECT_EQ(shown().last(), "Sampling Interval must be defined");
        d->edtinterval->setText("10");
        app::InputRecorder input(QString("sampled drill"));
        ASSERT_TRUE(d->sample());
        EXPECT_TRUE(d->lblstatus->text().contains("Target records")) << d->lblstatus->text().toStdString();
        d->resize(900, 560);
        shot(d, "dflogsamp");
        d->reject();
    });
    w->findChild<QPushButton*>("btnsample")->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(values("DRILL S", "DEPTH"), (std::vector<double>{1010, 1020}));
    EXPECT_EQ(values("DRILL S", "DIAM"), (std::vector<double>{-1, -4})); // empty noise limits are no limits
    ASSERT_TRUE(table("logtab").locate("TABLE", "DRILL S"));
    EXPECT_EQ(table("logtab").asString("DESC"), "SAMPLED DRILL");
    // The critical change typed in the panel went with the field's definition.
    double change = 0;
    Dataset& logfld = table("logfld");
    for (logfld.first(); !logfld.eof(); logfld.next())
        if (logfld.asString("TABLE").trimmed() == "DRILL S" && logfld.asString("FIELD").trimmed() == "ZERO")
            change = logfld.asFloat("CHANGE");
    EXPECT_EQ(change, 5);

    // TVD from the calculation path: a vertical path to 1015 ft.
    Dataset& path = table("path");
    for (double md : {0.0, 1000.0, 1010.0, 1015.0}) {
        path.append();
        path.setValue("depth", md);
        path.setValue("tvd", md);
        path.post();
    }
    ran = false;
    test::whenModal<app::Tdflogtvd>([&](app::Tdflogtvd* d) {
        ASSERT_TRUE(d);
        ran = true;
        EXPECT_EQ(d->windowTitle(), "Add depth curve to Log table DRILL");
        EXPECT_TRUE(d->run());
        EXPECT_EQ(shown().last(), "Current log does not have a TVD field. One will be added");
        shot(d, "dflogtvd");
        d->reject();
    });
    w->findChild<QPushButton*>("btntvd")->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(values("DRILL", "TVD"), (std::vector<double>{1000, 1010, -999}));
    EXPECT_GE(w->model()->columnOfField("TVD"), 0);

    // The depth dialog refuses a log without TIME before it writes anything.
    ran = false;
    test::whenModal<app::Tdftimedepth>([&](app::Tdftimedepth* d) {
        ASSERT_TRUE(d);
        ran = true;
        d->edtref->setText("DRILL S");
        EXPECT_FALSE(d->run());
        EXPECT_EQ(shown().last(), "Reference log does not have a TIME field");
        shot(d, "dftimedepth");
        d->reject();
    });
    w->findChild<QPushButton*>("btntimedepth")->click();
    ASSERT_TRUE(ran);
}

} // namespace
