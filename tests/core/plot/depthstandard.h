#pragma once

// A standard-like scenario for depth plots, written through the standard
// writers: a well (casing, hole, string, geology), torque-and-drag surface and
// profile results of `rows` rows each (saved as files), and two plots:
//   "DFSUHL"  hook load and torques at surface: five graphs of five case curves
//   "DFPRTN"  the tension profile at the bit depth with a shaded area, a limit
//             line, notes, the string diagram and the geology column.
// Needs the data store set up on a scenario directory (tests: SysdirFixture).

#include "data/store.h"
#include "data/units.h"
#include "plot/depthwriters.h"

#include <QStringList>
#include <QVariantMap>

#include <cmath>

namespace zelkor::test {

inline void standardrow(const QString& table, const QVariantMap& values) {
    data::Dataset& ds = data::table(table);
    ds.append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        ds.setValue(it.key(), it.value());
    ds.post();
}

inline void standardplots();

inline void standardscenario(int rows = 2000) {
    const double td = 10000;
    data::applywellunits(QString()); // the first option of every unit, with its labels
    standardrow("wells", {{"code", "WELL1"},
                          {"name", "Example 1"},
                          {"field", "North field"},
                          {"operator", "Operator Ltd"},
                          {"location", "Block 7"},
                          {"analyst", "A. Analyst"}});
    standardrow("scenario", {{"depth", td},
                             {"mudwt", 10.0},
                             {"tcalcint", 100.0},
                             {"jointlen", 30.0},
                             {"ffmin", 0.2},
                             {"ffinc", 0.05},
                             {"pubw", 40000.0},
                             {"sobw", 40000.0},
                             {"robbw", 40000.0},
                             {"bittrq", 2000.0},
                             {"inittrq", 500.0}});
    standardrow("casing", {{"top", 0.0},
                           {"bot", 1500.0},
                           {"pod", 20.0},
                           {"pid", 19.0},
                           {"visible", true},
                           {"colour", 16},
                           {"desc", "20 in"}});
    standardrow("casing", {{"top", 0.0},
                           {"bot", 6000.0},
                           {"pod", 13.375},
                           {"pid", 12.415},
                           {"visible", true},
                           {"colour", 9},
                           {"desc", "13 3/8 in"}});
    standardrow("hole", {{"depth", 0.0}, {"diam", 26.0}});
    standardrow("hole", {{"depth", 1500.0}, {"diam", 17.5}});
    standardrow("hole", {{"depth", 6000.0}, {"diam", 12.25}});
    // With a path and friction factors, so the profile recalculates at any bit depth.
    standardrow("string", {{"seq", 1},
                           {"type", "BIT"},
                           {"length", 1.0},
                           {"cumlen", 1.0},
                           {"pod", 12.25},
                           {"pid", 3.0},
                           {"tjod", 12.25},
                           {"tjid", 3.0},
                           {"airwt", 100.0}});
    standardrow("string", {{"seq", 2},
                           {"type", "DC"},
                           {"length", 399.0},
                           {"cumlen", 400.0},
                           {"pod", 8.0},
                           {"pid", 2.8},
                           {"tjod", 8.0},
                           {"tjid", 2.8},
                           {"airwt", 150.0},
                           {"material", "STEEL"},
                           {"tjmat", "STEEL"}});
    standardrow("string", {{"seq", 3},
                           {"type", "DP"},
                           {"length", 99999.0},
                           {"cumlen", td},
                           {"pod", 5.0},
                           {"pid", 4.276},
                           {"tjod", 6.625},
                           {"tjid", 3.25},
                           {"airwt", 21.9},
                           {"material", "STEEL"},
                           {"tjmat", "STEEL"}});
    standardrow("path", {{"depth", 0.0}});
    standardrow("path", {{"depth", 3000.0}});
    standardrow("path", {{"depth", 5000.0}, {"inc", 40.0}, {"azi", 30.0}});
    standardrow("path", {{"depth", td}, {"inc", 40.0}, {"azi", 30.0}});
    standardrow("ffprof", {{"depth", 0.0}, {"puff", 0.2}, {"soff", 0.2}, {"tqff", 0.2}, {"calc", true}});
    standardrow("geology",
                {{"top", 0.0}, {"bot", 2500.0}, {"desc", "Clay"}, {"colour", 5}, {"vjust", "C"}, {"offset", 1.0}});
    standardrow("geology",
                {{"top", 2500.0}, {"bot", 7000.0}, {"desc", "Chalk"}, {"colour", 3}, {"vjust", "C"}, {"offset", 1.0}});
    standardrow(
        "geology",
        {{"top", 7000.0}, {"bot", 10000.0}, {"desc", "Sandstone"}, {"colour", 12}, {"vjust", "C"}, {"offset", 1.0}});

    // Surface loads over bit depths 0 .. td, and the profile along the string at td.
    for (const char* table : {"dfsurf", "dfprof"}) {
        const bool prof = QLatin1String(table) == QLatin1String("dfprof");
        data::Dataset& ds = data::table(table);
        ds.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            const double d = td * r / (rows - 1);
            const double x = d / td;
            ds.append();
            ds.setValue("depth", d);
            for (int c = 1; c <= 5; ++c) {
                const QString n = QString::number(c);
                const double ff = 0.15 + 0.05 * c;
                const double w = prof ? 180000 * (1 - x) * (1 + ff * 0.3) : 180000 * x * (1 + ff * x * 0.5);
                ds.setValue("puw" + n, w);
                ds.setValue("sow" + n,
                            prof ? 150000 * (1 - x) * (1 - ff * 0.6) - 20000 : 180000 * x * (1 - ff * x * 0.9));
                ds.setValue("row" + n, prof ? 160000 * (1 - x) : 180000 * x);
                ds.setValue("obt" + n, 12000 * x * (0.5 + ff) * (prof ? (1 - x) : 1) + 300 * std::sin(d / 400));
                ds.setValue("tqu" + n, 14000 * x * (0.5 + ff) * (prof ? (1 - x) : 1));
                if (prof)
                    ds.setValue("pun" + n, 800 * ff * (1 + std::sin(d / 900)) * (d > 2500 ? 1 : 0.3));
            }
            if (prof)
                ds.setValue("sinlim", -30000 - 40000 * x);
        }
        data::savescen(ds, table);
    }
    standardplots();
}

// The two plots alone, over whatever dfsurf and dfprof hold (a real run's results too).
inline void standardplots() {
    using namespace plot;
    const QStringList cases{"FF 0.20", "FF 0.25", "FF 0.30", "FF 0.35", "FF 0.40"};
    make_depthplot("DFSUHL", "Hook load", "Hook load and torque at surface", "Five friction factors", "dfsurf",
                   "Hook load", 2, "L", false, 0);
    set_dplot_dtick("DFSUHL", 2);
    set_dgraph_vtick("DFSUHL", 1, 2);
    set_dgraph_extent("DFSUHL", 1, 0, 30);
    add_casecurves("DFSUHL", 1, 1, "puw", "PU", cases, true, false, 9, 0, 2, "C");
    add_casecurves("DFSUHL", 1, 6, "sow", "SO", cases, true, true, 9, 2, 2, "C");
    for (int no = 1; no <= 10; ++no)
        set_curveflag("DFSUHL", 1, no, "conv", true);
    add_depthgraph("DFSUHL", 2, "ROB hook load", "dfsurf", 2, 0, 30, 48);
    add_casecurves("DFSUHL", 2, 1, "row", "ROB", cases, true, true, 9, 0, 2, "C");
    add_depthgraph("DFSUHL", 3, "Off-bottom torque", "dfsurf", 5, 0, 48, 66);
    add_casecurves("DFSUHL", 3, 1, "obt", "OBT", cases, true, true, 9, 0, 2, "C");
    add_depthgraph("DFSUHL", 4, "Ream-up torque", "dfsurf", 5, 0, 66, 84);
    add_casecurves("DFSUHL", 4, 1, "tqu", "TQU", cases, true, true, 9, 0, 2, "C");
    add_depthgraph("DFSUHL", 5, "Ream-up hook load", "dfsurf", 2, 0, 84, 100);
    add_casecurves("DFSUHL", 5, 1, "puw", "RU", cases, true, true, 9, 0, 2, "S");
    add_depthnote_rel("DFSUHL", 1, 1, "Block weight\r\nincluded", "B", "R", 95, 97, true, false);

    make_depthplot("DFPRTN", "Tension profile", "Tension along the string", "At the bit depth", "dfprof", "Tension", 2,
                   "P", true, 1.0);
    set_dplot_geology("DFPRTN", true, "R", 3, 4);
    set_dgraph_extent("DFPRTN", 1, 0, 60);
    set_dgraph_vtick("DFPRTN", 1, 1);
    add_casecurves("DFPRTN", 1, 1, "puw", "PU", cases, true, false, 9, 0, 2, "C");
    add_depthcurve("DFPRTN", 1, 6, "sinlim", "Sinusoidal limit", true, 4, 4, 2);
    add_depthline("DFPRTN", 1, 1, 0, 1, 0, 0, true, true, false, false, 1, 1, 2, "Neutral point", false);
    add_depthshade("DFPRTN", 1, 1, "CR", 6, 1, 28, 0, "Buckling zone", false);
    add_depthnote_rel("DFPRTN", 1, 1, "Pick-up tension\r\nfive friction factors", "T", "R", 3, 97, true, false);
    add_depthnote("DFPRTN", 1, 2, "Shoe 13 3/8 in", "C", "L", 6000, 100000, false, false, false, true);
    add_depthgraph("DFPRTN", 2, "Side force", "dfprof", 19, 0, 60, 100);
    add_casecurves("DFPRTN", 2, 1, "pun", "SF", cases, true, false, 9, 0, 2, "C");
    for (int no = 1; no <= 5; ++no)
        set_curveflag("DFPRTN", 2, no, "stepped", true);
    add_depthshade("DFPRTN", 2, 1, "CR", 5, 1, 27, 3, "Highest side force", false);
    set_curvelabel("DFPRTN", 1, 5, "FF 0.40", "S", "L", "T", 13, 0.05, -0.05);
    for (const char* t : {"dplhdr", "dplgph", "dplcrv", "dpllin", "dplnot", "dplshd"})
        data::savescen(data::table(t), t);
}

} // namespace zelkor::test
