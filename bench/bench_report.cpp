// Report speed: a torque-and-drag profile report of 2,000 rows (16 columns,
// about 40 landscape pages): laying it out and drawing its first page as the
// preview does, and writing the whole report as a PDF file.

#include "report/report.h"
#include "report/reportexport.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zelkor;

namespace {

// The layout of the profile report's first type over rows of made-up tensions.
void buildprofile(report::Report& r, int rows) {
    r.clear();
    data::Dataset& ds = r.data();
    ds.addField("depth", data::FieldType::Float);
    for (const char* g : {"puw", "sow", "row"})
        for (int i = 1; i <= 5; ++i)
            ds.addField(QString("%1%2").arg(g).arg(i), data::FieldType::Float);
    ds.createDataSet();
    ds.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const int phys = ds.appendRaw();
        ds.setCell(phys, 0, 6.0 * row);
        for (int f = 1; f < ds.fieldCount(); ++f)
            ds.setCell(phys, f, 250000.0 - 7.5 * row + 1000 * f);
    }
    r.set_margin(50);
    r.create_page("l");
    r.currenttop = r.add_titleband(100, "Drag Risk on Friction Factors: Profile Values - Tensions", 2, 1);
    r.add_masterband(r.currenttop, 1);
    r.add_field("Depth\rFF ->", "depth", 1, 60, "r");
    const char* first[] = {"Pick", "Slack", "Rotate"};
    for (int g = 0; g < 3; ++g)
        for (int i = 1; i <= 5; ++i)
            r.add_field(QString(i == 1 ? first[g] : "") + "\r0." + QString::number(i + 1),
                        QString("%1%2")
                            .arg(g == 0   ? "puw"
                                 : g == 1 ? "sow"
                                          : "row")
                            .arg(i),
                        2, 60, "r");
}

// What the preview does on show: lay the report out, draw page one on screen.
void previewFirstPage(benchmark::State& state) {
    report::Report r;
    buildprofile(r, int(state.range(0)));
    QImage screen(1123, 794, QImage::Format_RGB32);
    for (auto _ : state) {
        r.layout();
        QPainter p(&screen);
        r.drawpage(p, 0);
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["pages"] = r.pagecount();
}
BENCHMARK(previewFirstPage)->Arg(2000)->Unit(benchmark::kMillisecond);

void writePdf(benchmark::State& state) {
    report::Report r;
    buildprofile(r, int(state.range(0)));
    QTemporaryDir tmp;
    for (auto _ : state) {
        if (!report::writepdf(r, tmp.path() + "/drp_report.pdf"))
            state.SkipWithError("the PDF was not written");
    }
    state.counters["pages"] = r.pagecount();
}
BENCHMARK(writePdf)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
