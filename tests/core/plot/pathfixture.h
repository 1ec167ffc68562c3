#pragma once

// A scenario with a well path in memory, path plot definitions written by the
// standard writers, and the drawing layer on the virtual page (screen mode,
// 96 pixels per inch) with a recording canvas whose texts have a fixed size.

#include "../data/sysdirfixture.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/hbqplot.h"
#include "plot/pathplot.h"
#include "plot/pathwriters.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "plotfixture.h"
#include "shell/context.h"

#include <cmath>
#include <vector>

namespace zelkor::test {

struct Station {
    double depth, tvd, north, east;
};

class PathPlotFixture : public SysdirFixture {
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
        plot::set_3dview(false, 0, 0.5);
    }
    void TearDown() override {
        data::uiSink().question = nullptr;
        plot::plotsetcanvas(nullptr);
        plot::resetplotlayer();
        plot::reset_plotstate();
        plot::set_3dview(false, 0, 0.5);
        shell::context() = shell::Context{};
        SysdirFixture::TearDown();
    }

    // Fills a path table from stations; reach, unwrapped length, inclination,
    // azimuth and dogleg are worked out from the straight segments between them.
    static void setpath(const std::vector<Station>& st, const QString& table = QStringLiteral("path")) {
        data::Dataset& ds = data::table(table);
        ds.emptyDataSet();
        double unwrapped = 0;
        for (size_t i = 0; i < st.size(); ++i) {
            const Station& s = st[i];
            double inc = 0, azi = 0;
            if (i > 0) {
                const Station& p = st[i - 1];
                const double dn = s.north - p.north, de = s.east - p.east, dt = s.tvd - p.tvd;
                const double h = std::hypot(dn, de);
                inc = std::atan2(h, dt) * 180 / M_PI;
                azi = h > 0 ? std::fmod(std::atan2(de, dn) * 180 / M_PI + 360, 360) : 0;
                unwrapped += h;
            }
            ds.append();
            ds.setValue("depth", s.depth);
            ds.setValue("tvd", s.tvd);
            ds.setValue("north", s.north);
            ds.setValue("east", s.east);
            ds.setValue("reach", std::hypot(s.north, s.east));
            ds.setValue("unwrapped", unwrapped);
            ds.setValue("vsect", s.east);
            ds.setValue("inc", inc);
            ds.setValue("azi", azi);
            ds.setValue("dogleg", i % 2 ? 2.0 : 1.0);
            ds.setValue("cumdogleg", double(i));
            ds.post();
        }
    }
    // Vertical to 1000 ft, then straight to 1000 ft north, 3000 ft east at 4000 ft TVD.
    static std::vector<Station> slanted(int steps = 10) {
        std::vector<Station> st{{0, 0, 0, 0}, {1000, 1000, 0, 0}};
        const double len = std::sqrt(1000.0 * 1000 + 3000.0 * 3000 + 3000.0 * 3000);
        for (int i = 1; i <= steps; ++i) {
            const double k = double(i) / steps;
            st.push_back({1000 + k * len, 1000 + k * 3000, k * 1000, k * 3000});
        }
        return st;
    }
    // A one-graph standard plot of the calculation path.
    static void standard(const QString& code, const QString& type, const QString& xfield = QString(),
                         const QString& legend = QStringLiteral("Calc")) {
        plot::make_pathplot(code, type, "desc", "Title", "", "X title", "Y", xfield, legend, "C", 12, 2, "P");
    }
    static data::Dataset& gph() { return data::table(QStringLiteral("pplgph")); }
    // The value of a field of graph g of the plot.
    static double gvalue(const QString& code, int g, const char* field) {
        data::Dataset& d = gph();
        d.setIndexFieldNames(QStringLiteral("plot;graph"));
        if (!d.findKey({code, g}))
            return -12345;
        return d.fieldByName(QString::fromLatin1(field)).asFloat();
    }
    static const plot::PathGraph& slot(int n) { return plot::pathplot().graphs[size_t(n)]; }
    std::vector<plot::RecordingCanvas::RecordedCall> calls(const char* name) const { return rec.callsOf(name); }

    FixedTextCanvas rec;
};

} // namespace zelkor::test
