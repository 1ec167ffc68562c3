// Every standard plot of the delivered example well, drawn after the
// torque-and-drag, hydraulics and swab/surge runs of the scenario window: the
// depth plots those runs write, the two apparent-WOB cross plots and the eight
// path plots. No text on a page may print over another.
//
// Set ZELKOR_SHOT_DIR to a folder to keep a picture of every page for a look.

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
#include "app/plot/recordedpage.h"
#include "scenario/tfmscenario.h"
#include "shell/context.h"
#include "shell/mainform.h"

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

// The texts of a page that print over one another, as "code: 'a' / 'b'".
QStringList overprinted(const QString& code, const std::function<void()>& draw) {
    const plot::RecordingCanvas rec = test::recordpage(draw);
    QStringList out;
    for (const auto& [a, b] : rec.overlappingtexts())
        out << code + ": '" + rec.ops[a].text + "' / '" + rec.ops[b].text + "'";
    if (const QByteArray dir = qgetenv("ZELKOR_SHOT_DIR"); !dir.isEmpty()) {
        plot::plotinitpage();
        plot::renderpicture(draw, 100).save(QString::fromLocal8Bit(dir) + "/" + code + ".png");
    }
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

TEST(ReadablePlots, NoTextOverprintsAnotherOnTheExampleWellsStandardPlots) {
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
    w->menuitem("midcalculations")->trigger();
    auto* scen = w->findChild<app::Tfmscenario*>("fmscenario");
    ASSERT_TRUE(scen);
    scen->findChild<QPushButton*>("btnall")->click();
    scen->findChild<QPushButton*>("btntadcalc")->click();
    scen->pages()->setCurrentIndex(0);
    scen->findChild<QPushButton*>("btnhydall")->click();
    scen->findChild<QPushButton*>("btnhydcalc")->click();
    scen->pages()->setCurrentIndex(0);
    scen->findChild<QPushButton*>("btnsasall")->click();
    scen->findChild<QPushButton*>("btnsascalc")->click();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();

    QStringList faults;
    const QStringList depth = plotcodes("dplhdr");
    EXPECT_GT(depth.size(), 150);
    for (const QString& code : depth) {
        if (!plot::build_depthplot(code)) {
            faults << code + ": does not build";
            continue;
        }
        faults << overprinted(code, [code] { plot::draw_depthplot(code); });
    }
    const QStringList cross = plotcodes("cplhdr");
    EXPECT_TRUE(cross.contains("DFAWOB") && cross.contains("RFAWOB")) << cross.join(' ').toStdString();
    for (const QString& code : cross) {
        if (!plot::build_crossplot(code)) {
            faults << code + ": does not build";
            continue;
        }
        faults << overprinted(code, [code] { plot::draw_crossplot(code); });
    }
    for (const char* c : pathplan::kStdPathPlots) {
        const QString code = QString::fromLatin1(c);
        if (!plot::build_pathplot(code, false)) {
            faults << code + ": does not build";
            continue;
        }
        faults << overprinted(code, [code] { plot::draw_pathplot(code); });
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();

    plot::resetplotlayer();
    plot::reset_plotstate();
    EXPECT_TRUE(w->close());
    w.reset();
}

} // namespace
