// The delivered example well, tried as a new user would: the program started
// on a copy of the delivered data, the example well chosen, Scenario >
// Calculations opened, and the torque-and-drag calculation run with the
// drag and reaming risk on friction factor ticked.

#include "scenario/tfmscenario.h"

#include "calc/tfawob.h"
#include "calc/tfresult.h"
#include "data/hbqutils.h"
#include "data/units.h"

#include "common/forms.h"
#include "common/messages.h"
#include "core/shell/shellfixture.h"
#include "data/dataset.h"
#include "data/store.h"
#include "plot/depthplot.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotoutput.h"
#include "plot/plotstate.h"
#include "scenario/plottexts.h"
#include "shell/context.h"
#include "shell/mainform.h"

#include "app/shell/examplesession.h"
#include "core/testutil.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <gtest/gtest.h>

using namespace zelkor;

namespace {

std::unique_ptr<data::Dataset> tableIn(const QString& dir, const char* table) {
    auto ds = std::make_unique<data::Dataset>(QString::fromLatin1(table));
    data::definetable(*ds, QString::fromLatin1(table));
    EXPECT_TRUE(data::loadfrom(*ds, QString::fromLatin1(table), dir).ok()) << table;
    ds->setIndexFieldNames(QStringLiteral("depth"));
    ds->first();
    return ds;
}

} // namespace

TEST(ExampleWell, OpensAndCalculatesTorqueAndDragFromTheScenarioWindow) {
    test::ExampleSession session;
    const QString sys = session.sysdir();
    app::MessageRecorder& messages = session.messages();
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    EXPECT_EQ(shell::context().scendir(), sys + "EXAMPLE/PLAN1/");

    QAction* calc = w->menuitem("midcalculations");
    ASSERT_TRUE(calc && calc->isEnabled());
    calc->trigger();
    auto* scen = w->findChild<app::Tfmscenario*>("fmscenario");
    ASSERT_TRUE(scen);
    EXPECT_EQ(scen->findChild<QLineEdit*>("editdepth")->text(), "12000");
    EXPECT_EQ(scen->pages()->currentWidget()->objectName(), "tstad");

    scen->findChild<QPushButton*>("btnnone")->click();
    for (const char* box : {"chkdf", "chkrf"}) {
        auto* c = scen->findChild<QCheckBox*>(box);
        ASSERT_TRUE(c) << box;
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
        EXPECT_TRUE(c->isChecked()) << box;
    }
    scen->findChild<QPushButton*>("btntadcalc")->click();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    EXPECT_EQ(scen->pages()->currentWidget()->objectName(), "tsplots");

    const QString dir = sys + "EXAMPLE/PLAN1/";
    for (const char* t : {"dfsurf", "dfprof", "rfsurf", "rfprof", "dfwob", "rfwob"})
        EXPECT_GT(tableIn(dir, t)->recordCount(), 1) << t;
    EXPECT_EQ(tableIn(dir, "dwsurf")->recordCount(), 0); // not ticked
    // Surface rows from 0 to TD; at TD picking up takes more than slacking off.
    auto surf = tableIn(dir, "dfsurf");
    EXPECT_DOUBLE_EQ(surf->asFloat("depth"), 0);
    surf->last();
    EXPECT_DOUBLE_EQ(surf->asFloat("depth"), 12000);
    EXPECT_GT(surf->asFloat("puw1"), surf->asFloat("sow1"));
    EXPECT_GT(surf->asFloat("puw5"), surf->asFloat("puw1")); // more friction, more pick-up
    EXPECT_GT(surf->asFloat("sow1"), surf->asFloat("sow5")); // and less slack-off
    EXPECT_TRUE(QFileInfo::exists(dir + "tadprofile.txt"));

    // The standard plots of the two computed kinds and the two apparent-WOB
    // cross plots, saved with the scenario.
    EXPECT_EQ(scen->lastplots().size(), 30);
    EXPECT_TRUE(scen->lastplots().contains("DFAWOB"));
    EXPECT_TRUE(scen->lastplots().contains("RFAWOB"));
    EXPECT_FALSE(QDir(dir).entryList({"cplhdr*"}).isEmpty());
    EXPECT_TRUE(scen->lastplots().contains("DFSUHL"));
    EXPECT_FALSE(scen->lastplots().contains("DWSUHL"));
    EXPECT_FALSE(QDir(dir).entryList({"dplhdr*"}).isEmpty());

    // The Plots page: "DF" is selected; the hook-load button builds the plot.
    auto* hookload = scen->findChild<QPushButton*>("btntadSUHL");
    ASSERT_TRUE(hookload);
    hookload->click();
    messages.messages.clear(); // the plot window may not be part of this build
    ASSERT_EQ(plot::current_plotcode(), "DFSUHL");
    plot::plotinitpage();
    const QImage image = plot::renderpicture([] { plot::draw_depthplot("DFSUHL"); }, 100);
    ASSERT_FALSE(image.isNull());
    const QString out = qEnvironmentVariable("ZELKOR_PLOT_OUT", dir);
    EXPECT_TRUE(plot::savepicture(image, out + "/example-hookload.png", "png"));
    // Coloured curve ink inside the graph frame: the five friction factors' pick-up
    // (colour 12) and slack-off (colour 9) curves at least.
    const plot::PlotFrame& f = plot::plotframe();
    int coloured = 0;
    for (int y = int(1.05 * 100); y < int((f.areay - 0.05) * 100); y += 2)
        for (int x = int(f.areax * 100) + 2; x < int((f.areax + f.areawidth) * 100) - 2; x += 2) {
            const QColor c = image.pixelColor(x, y);
            coloured += c.saturation() > 80;
        }
    EXPECT_GT(coloured, 300);
    EXPECT_GE(plot::plotengine().graphcount, 1);
    // Its notes box: the example's codes "GB FWO", the varied friction factor by the legend.
    data::Dataset& notes = data::table("dplnot");
    ASSERT_TRUE(notes.findKey({"DFSUHL", 1, 1}));
    EXPECT_EQ(notes.asString("text").split('\r'),
              (QStringList{"Casing depth: 7000ft", "Block Weights (lbs) P/U: 35000  S/O: 35000  ROB: 35000", "",
                           "Friction Factors: Top Depth (ft) P/U  S/O Trq", "        0.00  0.20  0.20  0.20",
                           " 7000.00  As per legend", "WOB as per interval plot", "Overpull: 50000lbs", ""}));

    // The Plots page's path plot buttons show the example's standard path plots.
    for (const char* name : {"btnplan", "btn3d", "btnvertsect", "btncomposite"}) {
        auto* b = scen->findChild<QPushButton*>(name);
        ASSERT_TRUE(b) << name;
        b->click();
        EXPECT_TRUE(messages.messages.isEmpty()) << name << messages.messages.join('|').toStdString();
        EXPECT_EQ(plot::current_plotcode(), QString(name).mid(3).toUpper());
        QWidget* pathwindow = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "pfpath" && t->isVisible())
                pathwindow = t;
        ASSERT_TRUE(pathwindow) << name;
        pathwindow->close();
    }
    if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty())
        scen->grab().save(QString::fromLocal8Bit(out) + "/plotspage.png");

    // A profile plot shows the profile at the plot's bit depth, recalculated there.
    plot::set_bitdepth(8000);
    ASSERT_TRUE(plot::build_depthplot("DFPRTN"));
    data::Dataset& prof = data::table("dfprof");
    ASSERT_GT(prof.recordCount(), 1);
    prof.last();
    EXPECT_NEAR(prof.asFloat("depth"), 8000, 1);
    plot::set_bitdepth(0);

    // Another kind without plots disables the buttons on the change of selection.
    auto* rgtad = scen->findChild<QWidget*>("rgtad");
    ASSERT_TRUE(rgtad);
    auto radios = rgtad->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 8);
    radios[1]->click(); // DW: not computed
    EXPECT_FALSE(hookload->isEnabled());
    radios[0]->click();
    EXPECT_TRUE(hookload->isEnabled());
    // Hydraulics, all kinds; then swab/surge, all kinds in both directions.
    messages.messages.clear();
    scen->findChild<QPushButton*>("btnhydall")->click();
    scen->findChild<QPushButton*>("btnhydcalc")->click();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    EXPECT_EQ(scen->pages()->currentWidget()->objectName(), "tsplots");
    for (const char* t : {"hfsurf", "hmsurf", "hssurf", "hrsurf", "hcsurf"}) {
        auto hyd = tableIn(dir, t);
        ASSERT_GT(hyd->recordCount(), 100) << t;
        hyd->last();
        EXPECT_DOUBLE_EQ(hyd->asFloat("depth"), 12000) << t;
        EXPECT_GT(hyd->asFloat("ecd1"), 10.5) << t; // circulating above the mud weight
    }
    EXPECT_EQ(tableIn(dir, "hfprof")->recordCount() > 10, true);

    scen->pages()->setCurrentIndex(0);
    scen->findChild<QPushButton*>("btnsasall")->click();
    scen->findChild<QPushButton*>("btnsascalc")->click();
    EXPECT_EQ(scen->pages()->currentWidget()->objectName(), "tsplots");
    EXPECT_TRUE(scen->runsurge() && scen->runswab());
    for (const char* t : {"uvsurf", "umsurf", "uhsurf", "wvsurf", "wmsurf", "whsurf"})
        EXPECT_GT(tableIn(dir, t)->recordCount(), 100) << t;
    auto surge = tableIn(dir, "uvsurf");
    auto swab = tableIn(dir, "wvsurf");
    surge->last();
    swab->last();
    // At TD the mud programme's 11.2 ppg is in the hole: surge above it, swab below.
    EXPECT_GT(surge->asFloat("ecd1"), 11.2);
    EXPECT_LT(swab->asFloat("ecd1"), 11.2);

    // Their notes take the casing depth and mud from the items torque-and-drag
    // notes share; the quantity each kind varies reads "as per legend".
    for (const auto& [code, legend] :
         {std::pair{"HFSUEC", "Flow rate as per legend"}, std::pair{"SVSUEC", "String Velocity as per legend"}}) {
        ASSERT_TRUE(notes.findKey({code, 1, 1})) << code;
        const QStringList lines = notes.asString("text").split('\r');
        EXPECT_TRUE(lines.value(0).startsWith("Rheological Model : ")) << code;
        EXPECT_EQ(lines.value(1), "Casing depth: 7000ft") << code;
        EXPECT_TRUE(lines.contains("Base Mud Weight: 10.5ppg")) << code;
        EXPECT_TRUE(lines.contains(legend)) << code;
    }

    // The ECD plots of both runs build and draw from their tables.
    for (const char* code : {"HFSUEC", "SVSUEC", "HFPREC"}) {
        ASSERT_TRUE(plot::build_depthplot(code)) << code;
        plot::plotinitpage();
        const QImage page = plot::renderpicture([code] { plot::draw_depthplot(code); }, 100);
        EXPECT_FALSE(page.isNull()) << code;
        if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty())
            page.save(QString::fromLocal8Bit(out) + "/" + code + ".png");
    }

    // The hidden BHA button: the model at TD, reported on the progress line.
    auto* bha = scen->findChild<QPushButton*>("btnbhacalc");
    ASSERT_TRUE(bha);
    EXPECT_FALSE(bha->isVisible());
    bha->click();
    EXPECT_EQ(scen->findChild<QLabel*>("labcalc")->text(), "Completed - Success");
    EXPECT_TRUE(QFileInfo::exists(dir + "bhaprofile.txt"));

    EXPECT_TRUE(w->close());
    w.reset();
}

// After a torque-and-drag run, in metric units: the drag surface window shows
// hookloads, and the drag profile window recomputes at another bit depth and
// saves the profile.
TEST(ExampleWell, ShowsAndRecalculatesTorqueAndDragResultsInMetricUnits) {
    test::ExampleSession session;
    const QString sys = session.sysdir();
    app::MessageRecorder& messages = session.messages();
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    auto* scen = test::runfromscenario(*w, {"chkdf"}, "btntadcalc");
    ASSERT_TRUE(scen);
    ASSERT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();

    // Metres and daN.
    const QString unitsBefore = data::getunits();
    data::setunitoption(1, 2);
    data::setunitoption(2, 3);
    data::setunits(data::getunits());
    const QString dir = sys + "EXAMPLE/PLAN1/";
    auto stored = tableIn(dir, "dfsurf");
    stored->last();
    const double puw1 = stored->asFloat("puw1");
    const double pubw = data::table("scenario").asFloat("pubw");

    QAction* surfItem = w->menuitem("mitadsurf");
    ASSERT_TRUE(surfItem && surfItem->isEnabled());
    surfItem->trigger();
    auto* surf = w->findChild<app::ResultWindow*>("tfdrsurf");
    ASSERT_TRUE(surf);
    EXPECT_EQ(surf->windowTitle(), "Calculated details for Drag Risk at Surface");
    EXPECT_TRUE(surf->kindButton(0)->isChecked());
    EXPECT_TRUE(surf->riskLabel()->text().startsWith("Risk index for FF :"));
    surf->table1().last();
    EXPECT_EQ(surf->table1().asString("depth"), "3657.6");
    // Hookload = tension + pick-up block weight, in daN.
    const double shownPu = data::texttofloat(surf->panelText("PUW1"));
    EXPECT_NEAR(shownPu, (puw1 + pubw) * 0.44482216152605, 1.0);
    if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty()) {
        surf->resize(1400, 900);
        surf->showPanel();
        surf->grab().save(QString::fromLocal8Bit(out) + "/tfdrsurf.png");
    }
    surf->hookloadBox()->click();
    EXPECT_NEAR(data::texttofloat(surf->panelText("PUW1")), puw1 * 0.44482216152605, 1.0);

    // The drag profile at another bit depth.
    // The scenario window's Plots page opens the same windows.
    scen->findChild<QPushButton*>("btntfdrprof")->click();
    auto* prof = w->findChild<app::ResultWindow*>("tfdrprof");
    ASSERT_TRUE(prof);
    EXPECT_EQ(prof->depthEdit()->text(), "3657.60"); // the profile on show, at TD in metres
    const int rowsAtTd = prof->table1().recordCount();
    prof->depthEdit()->setText("2000");
    prof->findChild<QPushButton*>("btnrecalc")->click();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    EXPECT_LT(prof->table1().recordCount(), rowsAtTd);
    prof->table1().last();
    EXPECT_NEAR(prof->table1().asFloat("depth"), 2000, 0.01);
    auto saved = tableIn(dir, "dfprof");
    saved->last();
    EXPECT_NEAR(saved->asFloat("depth"), 2000 / 0.3048, 0.01); // stored in feet
    // "TD" and "Csg" write their depths and recompute there.
    prof->findChild<QPushButton*>("btncsg")->click();
    EXPECT_EQ(prof->depthEdit()->text(), data::floattrim(7000 * 0.3048, 8, 2).trimmed());
    saved = tableIn(dir, "dfprof");
    saved->last();
    EXPECT_NEAR(saved->asFloat("depth"), 7000, 0.05);

    data::setunits(unitsBefore);
    EXPECT_TRUE(w->close());
    w.reset();
}

TEST(ExampleWell, ApparentWobTablesComputeEditAndPlot) {
    test::ExampleSession session;
    const QString sys = session.sysdir();
    app::MessageRecorder& messages = session.messages();
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    const QString dir = sys + "EXAMPLE/PLAN1/";
    QFile::remove(dir + "dfwob.zkv");
    data::table("dfwob").emptyDataSet();

    // Opened on an empty table: computed at total depth.
    QAction* item = w->menuitem("midrappwob");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    auto* df = w->findChild<app::Ttfdfwob*>("tfdfwob");
    ASSERT_TRUE(df);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(dir + "dfwob.zkv"); }, 10000))
        << messages.messages.join('|').toStdString();
    EXPECT_EQ(df->findChild<QLineEdit*>("editwobdepth")->text(), "12000");
    EXPECT_GT(df->table1().recordCount(), 1);

    struct Case {
        const char* inc;
        const char* max;
        QList<double> wobs;
    };
    const Case cases[] = {{"5000", "20000", {0, 5000, 10000, 15000, 20000}},
                          {"5000", "22000", {0, 5000, 10000, 15000, 20000, 22000}},
                          {"30000", "20000", {0, 20000}}};
    for (const Case& c : cases) {
        df->findChild<QLineEdit*>("editwobinc")->setText(c.inc);
        df->findChild<QLineEdit*>("editwobmax")->setText(c.max);
        df->findChild<QLineEdit*>("editwobdepth")->setText("8000");
        ASSERT_TRUE(df->btncalcClick()) << messages.messages.join('|').toStdString();
        auto file = tableIn(dir, "dfwob");
        file->setIndexFieldNames("actwob");
        QList<double> wobs;
        for (file->first(); !file->eof(); file->next()) {
            wobs << file->asFloat("actwob");
            EXPECT_NEAR(file->asFloat("depth"), 8000, 1e-6);
        }
        EXPECT_EQ(wobs, c.wobs) << c.inc << " " << c.max;
    }
    // The settings went into the scenario record and its file.
    auto rec = tableIn(dir, "scenario");
    EXPECT_EQ(rec->asFloat("wobmax"), 20000);
    EXPECT_EQ(rec->asFloat("wobinc"), 30000);
    EXPECT_EQ(rec->asFloat("wobdepth"), 8000);
    // Heavier weight at the bit reads heavier at the surface in every case.
    df->table1().last();
    for (int i = 1; i <= 5; ++i)
        EXPECT_GT(df->table1().asFloat(QString("APPWOB%1").arg(i)), 0) << i;

    // Bad settings: a message, and nothing changes.
    messages.messages.clear();
    df->findChild<QLineEdit*>("editwobinc")->setText("0");
    EXPECT_FALSE(df->btncalcClick());
    EXPECT_EQ(messages.messages, QStringList{"Increment and Maximum WOB must both be>0"});
    EXPECT_EQ(tableIn(dir, "dfwob")->recordCount(), 2);
    messages.messages.clear();

    // A row added by the user reaches the file.
    df->startInsert();
    df->table1().setValue("DEPTH", 8000);
    df->table1().setValue("ACTWOB", 25000);
    df->postRow();
    EXPECT_EQ(tableIn(dir, "dfwob")->recordCount(), 3);

    // The cross plot: written by Calculate, shown by the plot button.
    ASSERT_TRUE(df->btnawobClick());
    EXPECT_TRUE(w->findChild<QWidget*>("pfcross"));
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();

    // The reaming twin carries the reaming note on its plot.
    w->menuitem("mirrappwob")->trigger();
    auto* rf = w->findChild<app::Ttfrfwob*>("tfrfwob");
    ASSERT_TRUE(rf);
    ASSERT_TRUE(rf->btntdClick()) << messages.messages.join('|').toStdString();
    data::Dataset& notes = data::table("cplnot");
    bool note = false;
    for (notes.first(); !notes.eof(); notes.next())
        note = note || (notes.asString("plot") == "RFAWOB" && notes.asString("text").startsWith("Reaming RPM: "));
    EXPECT_TRUE(note);
    if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty()) {
        df->resize(1300, 700);
        df->showPanel();
        df->grab().save(QString::fromLocal8Bit(out) + "/tfdfwob.png");
    }
    EXPECT_TRUE(w->close());
    w.reset();
}

// The texts of the standard plots (notes, legends with their case values,
// titles) as the definition tables hold them, row by row.
static QMap<QString, QString> plottexts() {
    QMap<QString, QString> out;
    const std::pair<const char*, std::vector<const char*>> tables[] = {{"dplhdr", {"title", "subtitle", "desc"}},
                                                                       {"dplgph", {"vtitle"}},
                                                                       {"dplcrv", {"legend", "labtext"}},
                                                                       {"dplnot", {"text"}},
                                                                       {"dpllin", {"legend"}},
                                                                       {"dplshd", {"legend"}}};
    for (const auto& [table, fields] : tables) {
        data::Dataset& d = data::table(table);
        for (int r = 0; r < d.physicalCount(); ++r) {
            QString key = QString::fromLatin1(table) + "|" + data::rtrim(d.cellString(r, d.fieldIndex("plot")));
            for (const char* k : {"graph", "no"})
                if (d.fieldIndex(k) >= 0)
                    key += "|" + d.cellString(r, d.fieldIndex(k));
            for (const char* f : fields)
                out[key + "|" + f] = d.cellString(r, d.fieldIndex(f));
        }
    }
    return out;
}

// Plots written in oilfield units and viewed after File > Units > Default
// Metric units, without a new run: their texts are those a metric run writes.
TEST(ExampleWell, PlotsWrittenInOilfieldUnitsShowMetricTextsWhenViewedInMetric) {
    test::ExampleSession session;
    app::MessageRecorder& messages = session.messages();
    const QString unitsBefore = data::getunits();
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    ASSERT_EQ(data::units().lnlab(), "ft");

    app::Tfmscenario* scen = nullptr;
    auto run = [&] {
        scen = test::runfromscenario(*w, {"chkdf"}, "btntadcalc");
        ASSERT_TRUE(scen);
        scen->pages()->setCurrentIndex(0);
        scen->findChild<QPushButton*>("btnhydall")->click();
        scen->findChild<QPushButton*>("btnhydcalc")->click();
        ASSERT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    };
    run();
    const QMap<QString, QString> oilfield = plottexts();
    QStringList codes;
    data::Dataset& hdr = data::table("dplhdr");
    for (int r = 0; r < hdr.physicalCount(); ++r)
        codes << data::rtrim(hdr.cellString(r, hdr.fieldIndex("plot")));
    ASSERT_GT(codes.size(), 20);

    // File > Units closes the windows first.
    ASSERT_TRUE(scen->close());
    QCoreApplication::processEvents();
    ASSERT_TRUE(test::choosemetric(*w));

    // Viewed from the Plots page: the hook-load plot's notes are in metres now.
    w->menuitem("midcalculations")->trigger();
    scen = w->findChild<app::Tfmscenario*>("fmscenario");
    ASSERT_TRUE(scen);
    for (QRadioButton* rb : scen->findChildren<QRadioButton*>())
        if (rb->property("kind").toString() == "DF")
            rb->setChecked(true);
    ASSERT_TRUE(scen->btnplotClick(0, QStringLiteral("SUHL")));
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    // Every other plot as its window would show it.
    for (const QString& code : codes) {
        Status saved;
        scenario::refreshplottexts(code, saved);
        EXPECT_TRUE(saved.ok()) << code.toStdString();
    }
    const QMap<QString, QString> viewed = plottexts();
    EXPECT_NE(viewed, oilfield);

    run(); // a new run in metric: the oracle
    const QMap<QString, QString> metric = plottexts();
    ASSERT_EQ(viewed.keys(), metric.keys());
    // The new run saved the scenario record as the metric page shows it, so its
    // values may differ from the stored ones in the last decimal shown (a case
    // value is a minimum plus four rounded increments: up to a few units).
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
    auto sameText = [](const QString& a, const QString& b) {
        QString skeletonA = a, skeletonB = b;
        skeletonA.replace(number, QStringLiteral("#"));
        skeletonB.replace(number, QStringLiteral("#"));
        if (skeletonA != skeletonB)
            return false;
        auto ia = number.globalMatch(a), ib = number.globalMatch(b);
        while (ia.hasNext() && ib.hasNext()) {
            const QRegularExpressionMatch ma = ia.next(), mb = ib.next();
            const double x = ma.captured().toDouble(), y = mb.captured().toDouble();
            const int decimals = std::max(ma.captured(1).size(), mb.captured(1).size()) - 1;
            if (std::abs(x - y) > 3.01 * std::pow(10.0, -std::max(0, decimals)))
                return false;
        }
        return true;
    };
    int differ = 0;
    for (auto it = metric.begin(); it != metric.end(); ++it) {
        EXPECT_TRUE(sameText(viewed.value(it.key()), it.value()))
            << it.key().toStdString() << ": " << viewed.value(it.key()).toStdString() << " | "
            << it.value().toStdString();
        differ += oilfield.value(it.key()) != it.value();
    }
    EXPECT_GT(differ, 50); // notes, case legends and titles changed with the units

    data::setunits(unitsBefore);
    EXPECT_TRUE(w->close());
    w.reset();
}

// The example well's standard plots with File > Units > Default Metric units:
// no curve leaves its graph, and no note or legend shows an oilfield unit
// beside a number.
TEST(ExampleWell, StandardPlotsInMetricHoldTheirDataAndShowMetricUnits) {
    test::ExampleSession session;
    const QString sys = session.sysdir();
    app::MessageRecorder& messages = session.messages();
    const QString unitsBefore = data::getunits();
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    ASSERT_TRUE(test::choosemetric(*w));

    auto* scen = test::runfromscenario(*w, {"chkdf"}, "btntadcalc");
    ASSERT_TRUE(scen);
    scen->pages()->setCurrentIndex(0);
    scen->findChild<QPushButton*>("btnhydall")->click();
    scen->findChild<QPushButton*>("btnhydcalc")->click();
    ASSERT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();

    // An oilfield unit written after a number, or as a bracketed unit label.
    static const QRegularExpression oilfield(
        QStringLiteral("(\\d\\s*(ft|lbs|ppg|gpm|psi|in|ft-lbs)\\b)|\\((ft|lbs|ppg|gpm|psi|inches|ft-lbs)\\)"));
    QStringList codes;
    data::Dataset& hdr = data::table("dplhdr");
    for (int r = 0; r < hdr.physicalCount(); ++r)
        codes << data::rtrim(hdr.cellString(r, hdr.fieldIndex("plot")));
    ASSERT_GT(codes.size(), 20);
    int checkedCurves = 0;
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        data::Dataset& notes = data::table("dplnot");
        for (int r = 0; r < notes.physicalCount(); ++r)
            if (data::rtrim(notes.cellString(r, notes.fieldIndex("plot"))) == code) {
                const QString text = notes.cellString(r, notes.fieldIndex("text"));
                EXPECT_FALSE(oilfield.match(text).hasMatch()) << text.toStdString();
            }
        data::Dataset& crv = data::table("dplcrv");
        for (int r = 0; r < crv.physicalCount(); ++r)
            if (data::rtrim(crv.cellString(r, crv.fieldIndex("plot"))) == code) {
                const QString legend = crv.cellString(r, crv.fieldIndex("legend"));
                EXPECT_FALSE(oilfield.match(legend).hasMatch()) << legend.toStdString();
            }
        if (!code.contains("SU") || code.startsWith("HFSUPC"))
            continue; // the surface plots run to TD; profiles and the rest are built by other tests
        ASSERT_TRUE(plot::build_depthplot(code)) << messages.messages.join('|').toStdString();
        plot::PlotEngine& e = plot::plotengine();
        for (int n = 1; n <= e.graphcount; ++n) {
            const plot::GraphSlot& g = e.slot(n);
            const data::Dataset& ds = e.data(n);
            const int fd = ds.fieldIndex("depth");
            for (int r = 0; r < crv.physicalCount(); ++r) {
                if (data::rtrim(crv.cellString(r, crv.fieldIndex("plot"))) != code ||
                    crv.cellFloat(r, crv.fieldIndex("graph")) != g.graph ||
                    !crv.cell(r, crv.fieldIndex("visible")).toBool())
                    continue;
                const QString field = crv.cellString(r, crv.fieldIndex("field")).trimmed();
                const int fv = ds.fieldIndex(field);
                if (fv < 0 || fd < 0)
                    continue;
                const double offset = crv.cell(r, crv.fieldIndex("conv")).toBool()
                                          ? plot::blockweight_offset(g.deftable, field.toUpper())
                                          : 0.0;
                ++checkedCurves;
                for (int k = 1; k <= ds.recordCount(); ++k) {
                    const int p = ds.physicalRow(k);
                    const double v = ds.cellFloat(p, fv), d = ds.cellFloat(p, fd);
                    if (ds.cellIsNull(p, fv) || v == -999 || d < e.dmin || d > e.dmax)
                        continue;
                    // Force graphs stop at -199,999 lbs on purpose: buckling limits run off that edge.
                    if (!(g.unittype == 2 && v + offset < -199999 * data::unitfactor(2))) {
                        EXPECT_GE(v + offset, g.vmin - 1e-6 * std::abs(g.vmin)) << field.toStdString() << " at " << d;
                    }
                    EXPECT_LE(v + offset, g.vmax + 1e-6 * std::abs(g.vmax)) << field.toStdString() << " at " << d;
                }
            }
        }
    }
    EXPECT_GT(checkedCurves, 50);

    data::setunits(unitsBefore);
    EXPECT_TRUE(w->close());
    w.reset();
}

// A scenario without path plot definitions (a new one) makes the standard
// ones when a path plot button is first pressed, rather than saying the
// definition is missing.
TEST(ExampleWell, APathPlotButtonMakesTheStandardPathPlotsWhenNoneAreDefined) {
    test::ExampleSession session;
    app::MessageRecorder& messages = session.messages();
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    for (const char* t : {"pplhdr", "pplgph", "pplcrv"})
        data::table(QString::fromLatin1(t)).emptyDataSet();
    QAction* calc = w->menuitem("midcalculations");
    ASSERT_TRUE(calc && calc->isEnabled());
    calc->trigger();
    auto* scen = w->findChild<app::Tfmscenario*>("fmscenario");
    ASSERT_TRUE(scen);
    auto* b = scen->findChild<QPushButton*>("btn3d");
    ASSERT_TRUE(b);
    b->click();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    EXPECT_EQ(plot::current_plotcode(), "3D");
    QWidget* pathwindow = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "pfpath" && t->isVisible())
            pathwindow = t;
    ASSERT_TRUE(pathwindow);
    pathwindow->close();
    EXPECT_GT(data::table("pplhdr").recordCount(), 0);
}

// The hydraulics and the swab/surge profile windows, opened from the Calculated
// data menu after their runs, show the depth their profile was computed at;
// Recalc refuses an empty or impossible depth with a message and writes nothing.
TEST(ExampleWell, ProfileWindowsOpenAtTheirDepthAndRefuseAnImpossibleOne) {
    test::ExampleSession session;
    app::MessageRecorder& messages = session.messages();
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    const QString dir = session.scendir();
    // The example ticks HF, and SV in both directions.
    ASSERT_TRUE(test::runfromscenario(*w, {}, "btnhydcalc"));
    ASSERT_TRUE(test::runfromscenario(*w, {}, "btnsascalc"));
    struct Case {
        const char *item, *form, *table;
    } const cases[] = {{"mihydprof", "tfhyprof", "hfprof"}, {"misasprof", "tfssprof", "uvprof"}};
    for (const Case& c : cases) {
        QAction* item = w->menuitem(c.item);
        ASSERT_TRUE(item && item->isEnabled()) << c.item;
        item->trigger();
        QPointer<app::ResultWindow> prof = w->findChild<app::ResultWindow*>(c.form);
        ASSERT_TRUE(prof) << c.form;
        EXPECT_EQ(prof->depthEdit()->text(), "12000.00") << c.form;
        const QString file = dir + c.table + ".zkv";
        const QByteArray before = test::readAll(file);
        ASSERT_FALSE(before.isEmpty()) << c.table;
        const int rows = prof->table1().recordCount();
        ASSERT_GT(rows, 100) << c.table;
        auto* recalc = prof->findChild<QPushButton*>("btnrecalc");
        ASSERT_TRUE(recalc);
        for (const char* typed : {"", "   ", "deep", "-100", "0", "12500"}) {
            messages.messages.clear();
            prof->depthEdit()->setText(typed);
            recalc->click();
            ASSERT_EQ(messages.messages.size(), 1) << c.form << " '" << typed << "'";
            EXPECT_TRUE(messages.messages[0].contains("profile depth")) << messages.messages[0].toStdString();
            EXPECT_EQ(test::readAll(file), before) << c.form << " '" << typed << "'";
            EXPECT_EQ(prof->table1().recordCount(), rows) << c.form << " '" << typed << "'";
        }
        // A depth with a thousands separator is a depth.
        messages.messages.clear();
        prof->depthEdit()->setText("10,000");
        recalc->click();
        EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
        EXPECT_NE(test::readAll(file), before) << c.table;
        QTest::keyClick(prof->grid(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return prof.isNull() || !prof->isVisible(); }, 2000)) << c.form;
    }
    EXPECT_TRUE(w->close());
    w.reset();
}
