// Log plots: a plot of 4 tracks x 3 curves (12 curves) over a time log of
// 1,000,000 rows (5 s apart, about 58 days), built and drawn as one page on a
// screen-sized picture. The log table is held in the log pool as the log data
// window or an earlier drawing leaves it; the cold case (the table read from
// its file, as the user first opens the plot) is measured apart.

#include "data/logpool.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/hbqplot.h"
#include "plot/logplot.h"
#include "plot/plotstate.h"
#include "shell/context.h"

#include "benchcpu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zelkor;

namespace {

constexpr int kRows = 1000000;
constexpr int kCurves = 12;

struct BigTimeLog {
    QTemporaryDir tmp;
    int handle = 0;
    BigTimeLog() {
        const QString sys = tmp.path() + "/", well = sys + "WELL1/", scen = well + "SC1/";
        QDirIterator it(QStringLiteral(ZELKOR_SYSDIR_BUILD), QDir::Files);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile::copy(f, sys + QFileInfo(f).fileName());
        }
        QDir().mkpath(scen);
        data::getdirectories({sys, well, scen, scen + "backup/", "P"});
        data::initdatasets();
        data::initunits();
        shell::context().wellname = "WELL1";
        data::Dataset& logtab = data::table("logtab");
        logtab.append();
        logtab.setValue("TABLE", "MWD TR01");
        logtab.setValue("DESC", "Time log");
        logtab.post();
        data::Dataset& logfld = data::table("logfld");
        const auto field = [&](double no, const QString& name, const char* type, int unit) {
            logfld.append();
            logfld.setValue("TABLE", "MWD TR01");
            logfld.setValue("NO", no);
            logfld.setValue("FIELD", name);
            logfld.setValue("TYPE", type);
            logfld.setValue("UNITTYPE", unit);
            logfld.post();
        };
        field(1, "TIME", "T", 0);
        field(2, "DEPTH", "F", 1);
        for (int c = 0; c < kCurves; ++c)
            field(3 + c, QStringLiteral("C%1").arg(c + 1), "F", c % 3 == 0 ? 0 : -2);
        data::Dataset def;
        data::definelogtable(def, "MWD TR01");
        handle = data::openlogpool("MWD TR01");
        data::Dataset& ds = *data::logpoolset(handle);
        ds.copyFrom(def);
        ds.reserve(kRows);
        const QDateTime t0(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        for (int r = 0; r < kRows; ++r) {
            const int p = ds.appendRaw();
            ds.setCell(p, 0, t0.addSecs(qint64(r) * 5));
            ds.setCell(p, 1, 1000.0 + r * 0.01);
            for (int c = 0; c < kCurves; ++c)
                ds.setCell(p, 2 + c, 50 + 40 * std::sin(r * 0.001 * (c + 1)) + (r % 7) * 0.125);
        }
        ds.invalidateOrder();
        data::savelogtable(ds, "MWD TR01");

        const auto row = [](const QString& table, const QVariantMap& values) {
            data::Dataset& t = data::table(table);
            t.append();
            for (auto i = values.cbegin(); i != values.cend(); ++i)
                t.setValue(i.key(), i.value());
            t.post();
        };
        for (const QString& code : {QStringLiteral("BIG"), QStringLiteral("PAGED")}) {
            row("lplhdr", {{"plot", code},
                           {"title", "One million rows"},
                           {"timeplot", true},
                           {"ymin", "-999"},
                           {"ymax", "-999"},
                           {"yinc", -999.0},
                           {"ytick", 5},
                           {"multi", code == "PAGED"},
                           {"ypage", 12.0},
                           {"frequency", 1},
                           {"fonttype", "Arial"},
                           {"fontsize", 14},
                           {"orient", "P"},
                           {"legpos", "T"}});
            for (int t = 1; t <= 4; ++t) {
                row("lpltrk", {{"plot", code},
                               {"track", t},
                               {"leftpc", (t - 1) * 25.0},
                               {"rightpc", t * 25.0 - 1},
                               {"xinc", 5},
                               {"xtick", 5},
                               {"grid", true}});
                for (int k = 0; k < 3; ++k) {
                    const int no = (t - 1) * 3 + k + 1;
                    row("lplcrv", {{"plot", code},
                                   {"track", t},
                                   {"no", no},
                                   {"table", "MWD TR01"},
                                   {"field", QStringLiteral("C%1").arg(no)},
                                   {"legend", QStringLiteral("Curve %1").arg(no)},
                                   {"xmin", -999.0},
                                   {"xmax", -999.0},
                                   {"symbol", 0},
                                   {"colour", no},
                                   {"thick", 1},
                                   {"style", 0},
                                   {"visible", true},
                                   {"unittype", 0}});
                }
            }
        }
        plot::setprinterpagesource(nullptr);
        plot::plotinitpage();
    }
};

BigTimeLog& biglog() {
    static BigTimeLog b;
    return b;
}

struct Screen {
    QImage image;
    QPainter painter;
    plot::PainterCanvas canvas;
    Screen()
        : image(int(plot::plotpagewidth() * 96), int(plot::plotpageheight() * 96), QImage::Format_RGB32),
          painter(&image), canvas(&painter) {
        plot::plotsetprinting(false);
        plot::plotsetcanvas(&canvas);
        plot::plotsetscreenscale(image.height(), plot::plotpageheight());
    }
    ~Screen() { plot::plotsetcanvas(nullptr); }
};

// Build and draw the whole log on one page. The curves' values are copied
// and their pixel rows found on every core: the process CPU is counted too.
void buildAndDrawWholeLog(benchmark::State& state) {
    biglog();
    Screen screen;
    bench::ProcessCpu cpu(state);
    for (auto _ : state) {
        plot::build_logplot("BIG");
        plot::draw_logplot("BIG");
    }
}

// Build and draw one 12-hour page of the paged plot.
void buildAndDrawPage(benchmark::State& state) {
    biglog();
    Screen screen;
    plot::build_logplot("PAGED");
    plot::set_logstart(plot::logplot().ymin + 10); // ten days in
    bench::ProcessCpu cpu(state);
    for (auto _ : state) {
        plot::build_logplot("PAGED");
        plot::draw_logplot("PAGED");
    }
}

// The whole log on one page as the user first opens it: the table read from
// its file (nobody holds it in the pool), the plot built and drawn. The file
// is read on every core: the process CPU is counted too.
void coldBuildAndDraw(benchmark::State& state) {
    biglog();
    Screen screen;
    bench::ProcessCpu cpu(state);
    for (auto _ : state) {
        plot::release_logplot();
        data::releaselogpool(biglog().handle);
        plot::build_logplot("BIG");
        plot::draw_logplot("BIG");
        cpu.pause();
        state.PauseTiming();
        biglog().handle = data::openlogpool("MWD TR01");
        state.ResumeTiming();
        cpu.resume();
    }
}

} // namespace

BENCHMARK(buildAndDrawWholeLog)->Unit(benchmark::kMillisecond);
BENCHMARK(buildAndDrawPage)->Unit(benchmark::kMillisecond);
BENCHMARK(coldBuildAndDraw)->Unit(benchmark::kMillisecond)->Iterations(3);
