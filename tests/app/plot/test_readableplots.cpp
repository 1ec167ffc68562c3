// Every standard plot of the delivered example well, drawn after the
// torque-and-drag, hydraulics and swab/surge runs of the scenario window: the
// depth plots those runs write, the two apparent-WOB cross plots and the eight
// path plots, in oilfield units and again after File > Units > Default Metric
// units and new runs. No text on a page may print over another or stand beyond
// the page's edge, and no text of a path plot, nor a curve's end label on a
// depth plot, may have a drawn line through its letters.
//
// Set ZELKOR_SHOT_DIR to a folder to keep a picture of every page for a look
// (in its subfolders "ft" and "m"), at ZELKOR_SHOT_DPI dots per inch (100
// unless set).

#include "common/forms.h"
#include "testpaths.h"
#include "common/messages.h"
#include "core/shell/shellfixture.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "pathplan/stdpathplots.h"
#include "plot/crossplot.h"
#include "plot/depthplot.h"
#include "plot/hbqplot.h"
#include "plot/pathplot.h"
#include "plot/plotoutput.h"
#include "plot/plotstate.h"
#include "plot/textcheck.h"
#include "app/plot/recordedpage.h"
#include "scenario/tfmscenario.h"
#include "shell/context.h"
#include "shell/mainform.h"

#include "app/shell/examplesession.h"
#include "data/units.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <gtest/gtest.h>

#include <functional>

using namespace zelkor;

namespace {

// The texts of a page that print over one another, as "code: 'a' / 'b'", and
// with struck set those with a line through them, as "code: 'a' struck by a
// line through (x1,y1)-(x2,y2)".
// Only the texts of struckonly are checked for lines when it is not empty.
QStringList unreadable(const QString& code, const std::function<void()>& draw, bool struck = false,
                       const QStringList& struckonly = {}) {
    const plot::RecordingCanvas rec = test::recordpage(draw);
    QStringList out;
    for (const auto& [a, b] : rec.overlappingtexts())
        out << code + ": '" + rec.ops[a].text + "' / '" + rec.ops[b].text + "'";
    // Recorded at 100 pixels an inch.
    const QRectF page(0, 0, plot::plotpagewidth() * 100, plot::plotpageheight() * 100);
    for (const plot::RecordingCanvas::Op& op : rec.ops)
        if (op.kind == plot::RecordingCanvas::Kind::Text && !op.text.trimmed().isEmpty() &&
            !page.contains(op.outline.boundingRect()))
            out << code + ": '" + op.text + "' beyond the page's edge";
    for (const auto& [t, l] : struck ? plot::struckthroughtexts(rec) : std::vector<std::pair<std::size_t, std::size_t>>{}) {
        if (!struckonly.isEmpty() && !struckonly.contains(rec.ops[t].text))
            continue;
        const std::vector<QPoint>& p = rec.ops[l].pixels;
        out << code + ": '" + rec.ops[t].text + "' struck by a line through (" + QString::number(p.front().x()) + "," +
                   QString::number(p.front().y()) + ")-(" + QString::number(p.back().x()) + "," +
                   QString::number(p.back().y()) + ")";
    }
    if (const QByteArray dir = qgetenv("ZELKOR_SHOT_DIR"); !dir.isEmpty()) {
        const QString folder = QString::fromLocal8Bit(dir) + "/" + data::units().lnlab();
        QDir().mkpath(folder);
        plot::plotinitpage();
        const int dpi = qEnvironmentVariableIntValue("ZELKOR_SHOT_DPI");
        plot::renderpicture(draw, dpi > 0 ? dpi : 100).save(folder + "/" + code + ".png");
    }
    return out;
}

// The texts the visible curves of a depth plot print at their ends.
QStringList endlabels(const QString& code) {
    data::Dataset& d = data::table(QStringLiteral("dplcrv"));
    d.setFiltered(false);
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        if (data::rtrim(d.asString(QStringLiteral("plot"))) == code && d.asBoolean(QStringLiteral("visible")) &&
            !data::rtrim(d.asString(QStringLiteral("labpos"))).isEmpty())
            out << data::rtrim(d.asString(QStringLiteral("labtext"))).trimmed();
    out.removeAll(QString());
    return out;
}

QStringList plotcodes(const char* table) {
    data::Dataset& d = data::table(QString::fromLatin1(table));
    d.setFiltered(false);
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << data::rtrim(d.asString(QStringLiteral("plot")));
    out.removeDuplicates();
    return out;
}

// Runs torque and drag, hydraulics and swab/surge from the scenario window,
// every case ticked; false when a run gave a message.
bool calculate(app::Tmfmain& w, app::MessageRecorder& messages) {
    messages.messages.clear();
    w.menuitem("midcalculations")->trigger();
    auto* scen = w.findChild<app::Tfmscenario*>("fmscenario");
    if (!scen)
        return false;
    scen->findChild<QPushButton*>("btnall")->click();
    scen->findChild<QPushButton*>("btntadcalc")->click();
    scen->pages()->setCurrentIndex(0);
    scen->findChild<QPushButton*>("btnhydall")->click();
    scen->findChild<QPushButton*>("btnhydcalc")->click();
    scen->pages()->setCurrentIndex(0);
    scen->findChild<QPushButton*>("btnsasall")->click();
    scen->findChild<QPushButton*>("btnsascalc")->click();
    return messages.messages.isEmpty();
}

// Every standard page drawn: the unreadable texts of all of them.
QStringList unreadablepages() {
    QStringList faults;
    const QStringList depth = plotcodes("dplhdr");
    EXPECT_GT(depth.size(), 150);
    for (const QString& code : depth) {
        if (!plot::build_depthplot(code)) {
            faults << code + ": does not build";
            continue;
        }
        const QStringList labels = endlabels(code);
        faults << unreadable(code, [code] { plot::draw_depthplot(code); }, !labels.isEmpty(), labels);
    }
    const QStringList cross = plotcodes("cplhdr");
    EXPECT_TRUE(cross.contains("DFAWOB") && cross.contains("RFAWOB")) << cross.join(' ').toStdString();
    for (const QString& code : cross) {
        if (!plot::build_crossplot(code)) {
            faults << code + ": does not build";
            continue;
        }
        faults << unreadable(code, [code] { plot::draw_crossplot(code); });
    }
    for (const char* c : pathplan::kStdPathPlots) {
        const QString code = QString::fromLatin1(c);
        if (!plot::build_pathplot(code, false)) {
            faults << code + ": does not build";
            continue;
        }
        faults << unreadable(code, [code] { plot::draw_pathplot(code); }, true);
    }
    return faults;
}

TEST(ReadablePlots, NoTextIsOverprintedOrStruckThroughOnTheExampleWellsStandardPlotsInEitherUnits) {
    QApplication::setQuitOnLastWindowClosed(false);
    app::registerAllForms();
    QTemporaryDir tmp;
    const QString sys = tmp.path() + "/";
    QDirIterator it(QStringLiteral(ZELKOR_SYSDIR_BUILD "/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = sys + QDir(QStringLiteral(ZELKOR_SYSDIR_BUILD "/")).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(f, target);
    }
    test::ShellFixture::resetsession();
    app::MessageRecorder messages;
    auto w = std::make_unique<app::Tmfmain>(sys);
    ASSERT_TRUE(w->started());
    w->show();
    auto* wells = w->findChild<QComboBox*>("cbowell");
    const int at = wells->findText("EXAMPLE");
    ASSERT_GE(at, 0);
    wells->setCurrentIndex(at);
    emit wells->activated(at);
    ASSERT_TRUE(QTest::qWaitFor([] { return shell::context().scenname == "PLAN1"; }, 5000));
    const QString unitsBefore = data::getunits();
    EXPECT_TRUE(calculate(*w, messages)) << messages.messages.join('|').toStdString();
    const QStringList oilfield = unreadablepages();
    EXPECT_TRUE(oilfield.isEmpty()) << oilfield.size() << " faults in oilfield units:\n"
                                    << oilfield.join('\n').toStdString();

    // File > Units > Default Metric units (it closes the windows first), and the runs again.
    if (auto* scen = w->findChild<app::Tfmscenario*>("fmscenario"))
        scen->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(test::choosemetric(*w));
    EXPECT_TRUE(calculate(*w, messages)) << messages.messages.join('|').toStdString();
    const QStringList metric = unreadablepages();
    EXPECT_TRUE(metric.isEmpty()) << metric.size() << " faults in metric units:\n" << metric.join('\n').toStdString();

    data::setunits(unitsBefore);
    plot::resetplotlayer();
    plot::reset_plotstate();
    EXPECT_TRUE(w->close());
    w.reset();
}

} // namespace
