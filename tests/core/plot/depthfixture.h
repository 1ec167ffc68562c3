#pragma once

// A scenario with depth plot definitions written row by row, result tables
// saved as files, and the drawing layer on the virtual page (screen mode,
// 96 pixels per inch) with a recording canvas whose texts have a fixed size.

#include "../data/sysdirfixture.h"
#include "data/store.h"
#include "plot/depthplot.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "plotfixture.h"
#include "shell/context.h"

#include <QVariantMap>

#include <vector>

namespace zelkor::test {

class DepthPlotFixture : public SysdirFixture {
protected:
    void SetUp() override {
        SysdirFixture::SetUp();
        shell::context().wellname = QStringLiteral("WELL1");
        shell::context().scenname = QStringLiteral("SC1");
        plot::resetplotlayer();
        plot::setprinterpagesource(nullptr);
        plot::plotinitpage();
        plot::plotlayer().screenppi = 96;
        plot::plotsetcanvas(&rec);
        plot::plotsetscreenscale(96, 1.0);
        plot::reset_plotstate();
        plot::set_bitdepth(0);
    }
    void TearDown() override {
        plot::plotsetcanvas(nullptr);
        plot::resetplotlayer();
        plot::reset_plotstate();
        plot::plotengine().graphcount = 0;
        shell::context() = shell::Context{};
        SysdirFixture::TearDown();
    }

    // Appends one row to a global table.
    static void addrow(const QString& table, const QVariantMap& values) {
        data::Dataset& ds = data::table(table);
        ds.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ds.setValue(it.key(), it.value());
        ds.post();
    }
    void header(const QString& code, const QVariantMap& extra = {}) {
        QVariantMap v{{"plot", code},   {"title", "Title"}, {"subtitle", "Sub"}, {"dmin", -999.0}, {"dmax", -999.0},
                      {"dinc", -999.0}, {"legpos", "B"},    {"legrows", 5},      {"user", false}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v[it.key()] = it.value();
        addrow("dplhdr", v);
    }
    void graph(const QString& code, int g, const QString& table, const QVariantMap& extra = {}) {
        QVariantMap v{{"plot", code},   {"graph", g},     {"table", table}, {"vmin", -999.0},
                      {"vmax", -999.0}, {"vinc", -999.0}, {"leftpc", 0.0},  {"rightpc", 100.0},
                      {"grid", true},   {"unittype", 0},  {"overlay", 0},   {"user", false}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v[it.key()] = it.value();
        addrow("dplgph", v);
    }
    void curve(const QString& code, int g, int no, const QString& field, const QVariantMap& extra = {}) {
        QVariantMap v{{"plot", code},    {"graph", g},    {"no", no},          {"field", field},
                      {"visible", true}, {"colour", 1},   {"thick", 2},        {"style", 0},
                      {"symbol", 0},     {"sdepth", 0.0}, {"edepth", 99999.0}, {"user", false}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v[it.key()] = it.value();
        addrow("dplcrv", v);
    }
    // Rows (depth, value of field) in a result table, saved as its file.
    void results(const QString& table, const QString& field, const std::vector<std::pair<double, double>>& rows) {
        data::Dataset& ds = data::table(table);
        for (const auto& [d, v] : rows) {
            ds.append();
            ds.setValue(QStringLiteral("depth"), d);
            ds.setValue(field, v);
            ds.post();
        }
        data::savescen(ds, table);
    }
    void emptyfile(const QString& table) { data::savescen(data::table(table), table); }

    // Draws the page and keeps its geometry; the recording starts empty afterwards.
    void drawpage(const QString& code) {
        plot::plotsetcanvas(&rec);
        plot::draw_depthplot(code);
        rec.clear();
    }
    // Makes graph slot n the current frame, as the drawers do.
    static void frameof(int n) {
        plot::PlotFrame& f = plot::plotframe();
        const plot::GraphSlot& s = plot::plotengine().slot(n);
        f.framex = f.areax + s.left * f.areawidth;
        f.framewidth = (s.right - s.left) * f.areawidth;
        f.frameright = f.framex + f.framewidth;
        f.curxmin = s.vmin;
        f.curxmax = s.vmax;
        f.curxscale = f.framewidth / (s.vmax - s.vmin);
    }
    std::vector<plot::RecordingCanvas::RecordedCall> calls(const char* name) const { return rec.callsOf(name); }

    FixedTextCanvas rec;
};

} // namespace zelkor::test
