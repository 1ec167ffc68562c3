// The result-table windows as a user meets them: what print and preview send
// to the report window, the keys of the bit-depth box, the editable copy of
// the swab/surge surface window, and the hookload and torque additions of the
// torque-and-drag surface window.

#include "calc/tfresult.h"

#include "app/common/editorfixture.h"
#include "common/datasetnavigator.h"
#include "common/forms.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// Records what the windows ask the main window for.
struct RecordingHost : FormHost {
    QStringList reports; // "code xcode xflag"
    QWidget* showform(const QString&) override { return nullptr; }
    QWidget* showdetailform(const QString&) override { return nullptr; }
    void closeform(const QString&) override {}
    void closeallforms() override {}
    void showreport(const QString& code) override {
        const shell::Context& c = shell::context();
        reports << code + ' ' + c.xcode + ' ' + (c.xflag ? "print" : "preview");
    }
    void showhelp(const QString&) override {}
};

class ResultWindows : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        data::setunits(QString(30, u'1'));
        registerResultForms();
        setFormHost(&host);
        data::Dataset& s = data::table("scenario");
        s.emptyDataSet();
        s.append();
        for (const auto& [f, v] : {std::pair{"depth", 3000.0},
                                   {"casing", 1200.0},
                                   {"pubw", 35000.0},
                                   {"sobw", 30000.0},
                                   {"robbw", 32000.0},
                                   {"bittrq", 1000.0},
                                   {"inittrq", 500.0}})
            s.setValue(f, v);
        s.post();
    }
    void TearDown() override {
        delete w.data();
        setFormHost(nullptr);
        test::EditorFixture::TearDown();
    }
    // One row in a result table, so that showing its kind computes nothing.
    static void oneRow(const char* table, std::initializer_list<std::pair<const char*, double>> values = {}) {
        data::Dataset& t = data::table(table);
        t.emptyDataSet();
        t.append();
        t.setValue("depth", 1234.0);
        for (const auto& [f, v] : values)
            t.setValue(f, v);
        t.post();
    }
    ResultWindow* open(const char* form) {
        delete w.data();
        w = qobject_cast<ResultWindow*>(createForm(form));
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    RecordingHost host;
    QPointer<ResultWindow> w;
};

} // namespace

TEST_F(ResultWindows, PrintAndPreviewSendTheirReportAndKind) {
    for (const char* t : {"hfprof", "hrprof", "hfsurf", "hcsurf", "uvprof", "wvprof", "uhprof", "uvsurf"})
        oneRow(t);
    struct Case {
        const char* form;
        int kind;
        const char* print; // what F7 sends; empty: nothing
    } const cases[] = {
        {"tfhyprof", 0, "hyp hf print"},
        {"tfhyprof", 2, ""}, // hr has no report
        {"tfhysurf", 4, "hys hc print"},
        {"tfssprof", 3, "ssp wv print"},
        {"tfssprof", 4, ""},              // uh has no report
        {"tfsssurf", 0, "sss old print"}, // the kind is not passed
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open(c.form)) << c.form;
        w->selectKind(c.kind);
        shell::context().xcode = "old";
        host.reports.clear();
        QTest::keyClick(w->grid(), Qt::Key_F7);
        QTest::keyClick(w->grid(), Qt::Key_F8);
        QStringList want;
        if (*c.print)
            want << c.print << QString(c.print).replace("print", "preview");
        EXPECT_EQ(host.reports, want) << c.form << " " << c.kind;
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
}

TEST_F(ResultWindows, EnterInTheBitDepthBoxRecalculatesOnlyTheDragProfile) {
    oneRow("hfprof");
    oneRow("uvprof");
    oneRow("dfprof");
    for (const char* form : {"tfhyprof", "tfssprof", "tfdrprof"}) {
        ASSERT_TRUE(open(form));
        shown().clear();
        w->depthEdit()->setText("2000");
        QTest::keyClick(w->depthEdit(), Qt::Key_Return);
        const bool recalculated = !shown().isEmpty() || data::table(w->kindTable()).asFloat("depth") != 1234.0;
        EXPECT_EQ(recalculated, QString(form) == "tfdrprof") << form;
    }
}

TEST_F(ResultWindows, SwabSurgeSurfaceCopyIsEditedButNeverWrittenBack) {
    oneRow("uvsurf", {{"pann1", 250.0}});
    ASSERT_TRUE(open("tfsssurf"));
    EXPECT_FALSE(w->navigator()->button(DatasetNavigator::Insert)->isHidden());
    QTest::keyClick(w->grid(), Qt::Key_F10);
    ASSERT_TRUE(w->table1().editing());
    auto* pann = w->editPanel()->findChild<QLineEdit*>("editpann1");
    ASSERT_TRUE(pann);
    EXPECT_FALSE(pann->isReadOnly());
    pann->setFocus();
    QTest::keyClicks(pann, "300");
    QTest::keyClick(pann, Qt::Key_F12);
    EXPECT_FALSE(w->table1().editing());
    EXPECT_EQ(w->table1().recordCount(), 2);
    EXPECT_EQ(data::table("uvsurf").recordCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(scen + "uvsurf.zkv"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
}

TEST_F(ResultWindows, DragSurfaceAddsBlockWeightsAndTorque) {
    oneRow("dfsurf", {{"puw1", 200000.0},
                      {"sow1", 150000.0},
                      {"row1", 170000.0},
                      {"rdw1", 160000.0},
                      {"sinlim", 100000.0},
                      {"hellim", 140000.0},
                      {"obt1", 5000.0},
                      {"tqd1", 6000.0}});
    ASSERT_TRUE(open("tfdrsurf"));
    // Hookloads on, torque additions off, as the window opens; then with the
    // torques; then tensions only. The buckling limits move with slack-off.
    struct Step {
        bool hookloads, torque;
        const char *puw, *sow, *rdw, *sinlim, *hellim, *obt, *tqd;
    } const steps[] = {
        {true, false, "235000", "180000", "192000", "130000", "170000", "5000", "6000"},
        {true, true, "235000", "180000", "192000", "130000", "170000", "6500", "7500"},
        {false, true, "200000", "150000", "160000", "100000", "140000", "6500", "7500"},
    };
    for (const Step& s : steps) {
        if (w->hookloadBox()->isChecked() != s.hookloads)
            w->hookloadBox()->click();
        if (w->torqueBox()->isChecked() != s.torque)
            w->torqueBox()->click();
        const QStringList got{w->panelText("PUW1"),   w->panelText("SOW1"),   w->panelText("RDW1"),
                              w->panelText("SINLIM"), w->panelText("HELLIM"), w->panelText("OBT1"),
                              w->panelText("TQD1")};
        EXPECT_EQ(got, (QStringList{s.puw, s.sow, s.rdw, s.sinlim, s.hellim, s.obt, s.tqd})) << s.hookloads << s.torque;
    }
}
