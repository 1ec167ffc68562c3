// The five cases of the drag risk on friction factor, as the example well
// shows them after a run from the scenario window: the plot's legend, the
// surface result window's risk line and its report's headings name the
// factors each case really ran on. With an interval marked "Replace in drag
// risk" that is the scenario's series; with none marked, all five cases run on
// the profile's own factors and every text says so.

#include "calc/tfresult.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/dataset.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/crossplot.h"
#include "plot/depthplot.h"
#include "plot/hbqplot.h"
#include "plot/plotcanvas.h"
#include "plot/plotframe.h"
#include "plot/plotoutput.h"
#include "plot/plotprinter.h"
#include "plot/plotstate.h"
#include "report/reportexport.h"
#include "report/tdfreport.h"
#include "shell/mainform.h"

#include "app/plot/recordedpage.h"
#include "app/shell/examplesession.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

using namespace zelkor;

namespace {

struct Case {
    const char* name;
    bool marked;         // the open-hole interval keeps "Replace in drag risk"
    QStringList legends; // texts the hook-load plot must show
    QStringList absent;  // texts it must not show
    QString risk;        // the surface window's risk line
    QStringList heads;   // depth column, then the five pick-up columns' last caption line
    QString awob;        // the first case's legend on the apparent-WOB cross plot
};

std::vector<Case> cases() {
    return {
        {"marked",
         true,
         {"0.15 P/U Hook Load", "0.35 P/U Hook Load", "0.25 S/O Hook Load"},
         {"Profile FF"},
         "Risk index for FF :   1 = 0.15   2 = 0.2   3 = 0.25   4 = 0.3   5 = 0.35",
         {"FF ->", "0.15", "0.2", "0.25", "0.3", "0.35"},
         "FF= 0.15"},
        {"unmarked",
         false,
         {"0.2/0.25 P/U Hook Load", "0.2/0.25 S/O Hook Load"},
         {"0.15 P/U Hook Load", "0.35 P/U Hook Load", "0.15", "0.35"},
         "Risk index for FF :   1 to 5 = Profile FF 0.2/0.25 (no interval is marked \"Replace in drag risk\")",
         {"Profile FF ->", "0.2/0.25", "0.2/0.25", "0.2/0.25", "0.2/0.25", "0.2/0.25"},
         "Profile FF 0.2/0.25"},
    };
}

struct NoPrinter {
    NoPrinter() {
        app::setprinterlister([] { return QStringList(); });
    }
    ~NoPrinter() { app::setprinterlister(nullptr); }
};

// Every text drawn on the page of a depth plot, and the pairs printed over
// one another.
QStringList drawntexts(const QString& code, QStringList& overprinted) {
    const plot::RecordingCanvas rec = test::recordpage([&] { plot::draw_depthplot(code); });
    QStringList out;
    for (const auto& op : rec.opsOf(plot::RecordingCanvas::Kind::Text))
        out << op.text.trimmed();
    for (const auto& [a, b] : rec.overlappingtexts())
        overprinted << rec.ops[a].text + " / " + rec.ops[b].text;
    return out;
}

void unmarkfrictionfactors() {
    data::Dataset& ff = data::table("ffprof");
    ff.setFiltered(false);
    for (ff.first(); !ff.eof(); ff.next()) {
        ff.edit();
        ff.setValue("calc", false);
        ff.post();
    }
    ASSERT_TRUE(data::savescen(ff, "ffprof").ok());
}

} // namespace

TEST(FrictionFactorCases, LegendsRiskLineAndReportNameTheFactorsEachCaseUsed) {
    const QString shots = qEnvironmentVariable("ZELKOR_SHOT_DIR");
    // Pictures to look at are taken in both unit systems; the checks hold in either.
    const QStringList systems = shots.isEmpty() ? QStringList{"oilfield"} : QStringList{"oilfield", "metric"};
    for (const QString& system : systems)
        for (Case c : cases()) {
            SCOPED_TRACE(c.name);
            test::ExampleSession session;
            NoPrinter noprinter;
            ASSERT_TRUE(session.open());
            auto& w = session.window();
            const QString unitsBefore = data::getunits();
            if (system == "metric") {
                data::setunitoption(1, 2); // metres
                data::setunitoption(2, 3); // daN
                data::setunits(data::getunits());
                c.name = c.marked ? "marked-metric" : "unmarked-metric";
            }
            if (!c.marked)
                unmarkfrictionfactors();
            auto* scen = test::runfromscenario(*w, {"chkdf"}, "btntadcalc");
            ASSERT_TRUE(scen);
            // Unmarked, the run asks first (answered OK) and says nothing else.
            EXPECT_EQ(session.messages().messages.size(), c.marked ? 0 : 1)
                << session.messages().messages.join('|').toStdString();
            session.messages().messages.clear();

            // What was computed: five cases, or one case five times.
            data::Dataset& surf = data::table("dfsurf");
            surf.last();
            if (c.marked)
                EXPECT_GT(surf.asFloat("puw5"), surf.asFloat("puw1") + 1000);
            else
                EXPECT_DOUBLE_EQ(surf.asFloat("puw5"), surf.asFloat("puw1"));

            // The hook-load plot from the Plots page.
            scen->findChild<QPushButton*>("btntadSUHL")->click();
            session.messages().messages.clear();
            ASSERT_EQ(plot::current_plotcode(), "DFSUHL");
            QStringList overprinted;
            const QStringList texts = drawntexts("DFSUHL", overprinted);
            for (const QString& t : c.legends)
                EXPECT_TRUE(texts.contains(t)) << t.toStdString() << " in " << texts.join('|').toStdString();
            for (const QString& t : c.absent)
                EXPECT_FALSE(texts.contains(t)) << t.toStdString();
            EXPECT_TRUE(overprinted.isEmpty()) << overprinted.join('|').toStdString();
            if (!shots.isEmpty()) {
                plot::plotinitpage();
                plot::renderpicture([] { plot::draw_depthplot("DFSUHL"); }, 100)
                    .save(shots + "/DFSUHL-" + c.name + ".png");
                plot::plotinitpage();
                plot::renderpicture([] { plot::draw_crossplot("DFAWOB"); }, 100)
                    .save(shots + "/DFAWOB-" + c.name + ".png");
            }

            data::Dataset& cross = data::table("cplcrv");
            cross.setFiltered(false);
            ASSERT_TRUE(cross.findKey({"DFAWOB", 1, 1}));
            EXPECT_EQ(cross.asString("legend"), c.awob);

            // The surface result window from the main menu, and its preview.
            w->menuitem("mitadsurf")->trigger();
            auto* result = w->findChild<app::ResultWindow*>("tfdrsurf");
            ASSERT_TRUE(result);
            EXPECT_EQ(result->riskLabel()->text(), c.risk);
            auto* view = result->findChild<QAbstractButton*>("btnview");
            ASSERT_TRUE(view && view->isEnabled());
            app::Tdfreport& report = app::sharedDialog<app::Tdfreport>();
            report.asktype = [](const report::TypeQuestion&) { return 1; };
            QStringList heads;
            QTimer::singleShot(0, [&] {
                for (const report::ReportColumn& col : report::reportcolumns(report.frp))
                    if (col.field == "depth" || col.field.startsWith("puw"))
                        heads << col.caption.value(col.caption.size() - 1).trimmed();
                if (!shots.isEmpty()) {
                    report::renderpage(report.frp, 0, 110).save(shots + "/drs-" + c.name + ".png");
                    result->resize(1400, 900);
                    result->grab().save(shots + "/tfdrsurf-" + c.name + ".png");
                }
                report.close();
            });
            view->click();
            EXPECT_EQ(heads, c.heads);
            EXPECT_TRUE(session.messages().messages.isEmpty()) << session.messages().messages.join('|').toStdString();
            result->findChild<QAbstractButton*>("btnexit")->click();
            w->close();
            data::setunits(unitsBefore);
        }
}
