// Log plots: building from lplhdr/lpltrk/lplcrv over pooled log tables, the
// automatic scales written back, the record filter, paging and the page drawing.

#include "../logs/logfixture.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "logs/logplotdefs.h"
#include "plot/hbqplot.h"
#include "plot/logplot.h"
#include "plot/plotoutput.h"
#include "plot/plotstate.h"
#include "plotfixture.h"
#include "shell/context.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QVariantMap>

#include <map>

using namespace zelkor;
using namespace zelkor::plot;

namespace {

class LogPlotTest : public test::LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        logplot() = LogPlot{};
        shell::context().wellname = QStringLiteral("WELL1");
        resetplotlayer();
        setprinterpagesource(nullptr);
        plotinitpage();
        plotlayer().screenppi = 96;
        plotsetcanvas(&rec);
        plotsetscreenscale(96, 1.0);
    }
    void TearDown() override {
        release_logplot();
        logplot() = LogPlot{};
        plotsetcanvas(nullptr);
        resetplotlayer();
        shell::context() = shell::Context{};
        LogFixture::TearDown();
    }
    static void addrow(const QString& table, const QVariantMap& values) {
        data::Dataset& ds = data::table(table);
        ds.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ds.setValue(it.key(), it.value());
        ds.post();
    }
    static void header(const QString& code, const QVariantMap& extra = {}) {
        QVariantMap v{{"plot", code},   {"title", "Log title"}, {"timeplot", true},    {"ymin", "-999"},
                      {"ymax", "-999"}, {"yinc", -999.0},       {"ytick", 5},          {"multi", false},
                      {"ypage", 0.0},   {"frequency", 1},       {"fonttype", "Arial"}, {"fontsize", 14},
                      {"orient", "P"},  {"legpos", "T"}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v[it.key()] = it.value();
        addrow("lplhdr", v);
    }
    static void track(const QString& code, int n, double l, double r, int xinc = 5, bool grid = true) {
        addrow("lpltrk", {{"plot", code},
                          {"track", n},
                          {"leftpc", l},
                          {"rightpc", r},
                          {"xinc", xinc},
                          {"xtick", 5},
                          {"grid", grid},
                          {"log", false}});
    }
    static void curve(const QString& code, int trk, int no, const QString& table, const QString& field,
                      const QVariantMap& extra = {}) {
        QVariantMap v{{"plot", code},    {"track", trk},   {"no", no},        {"table", table}, {"field", field},
                      {"legend", field}, {"xmin", -999.0}, {"xmax", -999.0},  {"symbol", 0},    {"colour", 1},
                      {"thick", 1},      {"style", 0},     {"visible", true}, {"unittype", 0},  {"unitdesc", ""}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v[it.key()] = it.value();
        addrow("lplcrv", v);
    }
    static QVariant cell(const QString& table, const QString& code, const char* field, int track = 0, int no = 0) {
        data::Dataset& ds = data::table(table);
        for (int r = 0; r < ds.physicalCount(); ++r) {
            if (data::rtrim(ds.cell(r, ds.fieldIndex("plot")).toString()) != code)
                continue;
            if (track > 0 && ds.cell(r, ds.fieldIndex("track")).toInt() != track)
                continue;
            if (no > 0 && ds.cell(r, ds.fieldIndex("no")).toInt() != no)
                continue;
            return ds.cell(r, ds.fieldIndex(field));
        }
        return {};
    }
    // GR TR02: gamma rising from 3.2 to 47.9 over 9 hours from 2024-05-09 00:00.
    void grlog() {
        std::vector<std::array<double, 3>> rows;
        for (int i = 0; i <= 9; ++i)
            rows.push_back({double(i), 1000.0 + 10 * i, 3.2 + (47.9 - 3.2) * i / 9});
        makeGr(rows);
    }
    test::FixedTextCanvas rec;
};

TEST_F(LogPlotTest, AutomaticScalesAreComputedWrittenBackAndSaved) {
    grlog();
    header("LP1");
    track("LP1", 1, 0, 100, 5);
    curve("LP1", 1, 1, "gr tr02", "gamma"); // lower case: found in upper case
    ASSERT_TRUE(build_logplot("LP1")) << messages.join("\n").toStdString();
    const LogPlot& p = logplot();
    ASSERT_EQ(p.curvecount, 1);
    EXPECT_FLOAT_EQ(p.curves[1].xmin, 0);
    EXPECT_FLOAT_EQ(p.curves[1].xmax, 50);
    EXPECT_DOUBLE_EQ(cell("lplcrv", "LP1", "xmin").toDouble(), 0);
    EXPECT_DOUBLE_EQ(cell("lplcrv", "LP1", "xmax").toDouble(), 50);
    // 9 hours: increment 0.5 h; the range is already on whole increments.
    EXPECT_DOUBLE_EQ(p.yinc, 0.5);
    EXPECT_EQ(cell("lplhdr", "LP1", "ymin").toString(), "2024-05-09 00:00:00");
    EXPECT_EQ(cell("lplhdr", "LP1", "ymax").toString(), "2024-05-09 09:00:00");
    EXPECT_DOUBLE_EQ(cell("lplhdr", "LP1", "yinc").toDouble(), 0.5);
    EXPECT_EQ(shell::context().plot, "LP1");
    EXPECT_EQ(plotengine().plotcode, "LP1");
    EXPECT_EQ(plotengine().state, -1);
    // Saved: a fresh load of the files holds the computed scales.
    data::Dataset crv;
    ASSERT_TRUE(data::definetable(crv, "lplcrv"));
    ASSERT_TRUE(crv.loadFromFile(scen + "lplcrv.zkv").ok());
    crv.first();
    EXPECT_DOUBLE_EQ(crv.fieldByName("xmax").asFloat(), 50);
    EXPECT_TRUE(QFileInfo::exists(scen + "lplhdr.zkv"));
}

// On a portrait page a long well name is shortened with a mark, never
// printed over the field that follows it on the line.
TEST_F(LogPlotTest, TheWellLineKeepsEachItemToItsRoom) {
    data::Dataset& wells = data::table("wells");
    wells.append();
    wells.setValue("code", "WELL1");
    wells.setValue("name", "Example directional well with a long name");
    wells.setValue("field", "North field");
    wells.setValue("operator", "Operator Ltd");
    wells.setValue("location", "Block 7");
    wells.post();
    grlog();
    header("LP1", {{"orient", "P"}});
    track("LP1", 1, 0, 100, 5);
    curve("LP1", 1, 1, "gr tr02", "gamma");
    ASSERT_TRUE(build_logplot("LP1")) << messages.join("\n").toStdString();
    plot::RecordingCanvas real; // text sizes from the font
    plotsetcanvas(&real);
    draw_logplot("LP1");
    QStringList faults, line;
    for (const auto& [a, b] : real.overlappingtexts())
        faults << "'" + real.ops[a].text + "' / '" + real.ops[b].text + "'";
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (const auto& op : real.opsOf(RecordingCanvas::Kind::Text))
        if (op.text.startsWith("Well: ") || op.text.startsWith("Field: "))
            line << op.text;
    ASSERT_EQ(line.size(), 2);
    EXPECT_TRUE(line[0].startsWith("Well: Example") && line[0].endsWith(QChar(0x2026))) << line[0].toStdString();
    EXPECT_EQ(line[1], "Field: North field");
}

TEST_F(LogPlotTest, GivenScalesAreNeitherRoundedNorWrittenBack) {
    grlog();
    header("LP1", {{"ymin", "2024-05-09 01:00"}, {"ymax", "2024-05-09 07:00"}, {"yinc", 2.5}});
    track("LP1", 1, 0, 100, 5);
    curve("LP1", 1, 1, "GR TR02", "GAMMA", {{"xmin", 10.0}, {"xmax", 40.0}});
    ASSERT_TRUE(build_logplot("LP1")) << messages.join("\n").toStdString();
    const LogPlot& p = logplot();
    EXPECT_DOUBLE_EQ(p.yinc, 2); // 2.5 reads as 2
    EXPECT_NEAR(p.ymin, logdays(QDateTime(QDate(2024, 5, 9), QTime(1, 0), Qt::UTC)), 1e-9);
    EXPECT_FLOAT_EQ(p.curves[1].xmin, 10);
    EXPECT_EQ(cell("lplhdr", "LP1", "ymin").toString(), "2024-05-09 01:00");
    EXPECT_FALSE(QFileInfo::exists(scen + "lplhdr.zkv"));
    EXPECT_FALSE(QFileInfo::exists(scen + "lplcrv.zkv"));
}

TEST_F(LogPlotTest, IncrementsAndScaleRules) {
    struct {
        double in, out;
    } yincs[] = {{2.6, 3}, {2.5, 2}, {3.5, 4}, {0, 1}, {0.4, 1}, {-999, -999}, {-999.05, -999}, {-5, -999}};
    for (const auto& c : yincs)
        EXPECT_DOUBLE_EQ(logyinc(c.in), c.out) << c.in;
    struct {
        float lo, hi;
        int div;
        float xmin, xmax;
    } xs[] = {{3.2f, 47.9f, 5, 0, 50},
              {-12, 13, 5, -10, 15},
              {0, 0.03f, 3, 0, 0.06f},
              {3.2f, 47.9f, 0, 0, 50},
              {3.2f, 47.9f, -2, 0, 50}};
    for (const auto& c : xs) {
        float lo = c.lo, hi = c.hi;
        logxscale(lo, hi, c.div);
        EXPECT_FLOAT_EQ(lo, c.xmin) << c.lo << " " << c.div;
        EXPECT_FLOAT_EQ(hi, c.xmax) << c.hi << " " << c.div;
    }
    EXPECT_EQ(logdepthdecimals(0.5), 1);
    EXPECT_EQ(logdepthdecimals(0.25), 2);
    EXPECT_EQ(logdepthdecimals(10), 0);
}

TEST_F(LogPlotTest, EmptyDepthPlotTakesTheDefaultRange) {
    // The algorithm's increment over 0..100 is 10 (the range in fewer than 20 parts).
    header("LP2", {{"timeplot", false}});
    track("LP2", 1, 0, 100);
    ASSERT_TRUE(build_logplot("LP2")) << messages.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(logplot().ymin, 0);
    EXPECT_DOUBLE_EQ(logplot().ymax, 100);
    EXPECT_DOUBLE_EQ(logplot().yinc, 10);
    EXPECT_EQ(cell("lplhdr", "LP2", "ymax").toString(), "  100.00");
}

TEST_F(LogPlotTest, AutomaticDepthScaleSpansOnlyRecordsWithADepth) {
    // Three records before the first depth, then 1000 to 1090 ft.
    std::vector<std::array<double, 3>> rows;
    for (int i = 0; i < 13; ++i)
        rows.push_back({double(i), i < 3 ? -999 : 1000.0 + 10 * (i - 3), 20.0 + i});
    makeGr(rows);
    header("LP3", {{"timeplot", false}});
    track("LP3", 1, 0, 100, 5);
    curve("LP3", 1, 1, "GR TR02", "GAMMA");
    ASSERT_TRUE(build_logplot("LP3")) << messages.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(logplot().ymin, 1000);
    EXPECT_DOUBLE_EQ(logplot().ymax, 1090);
}

// A depth log fixed at 1500-2500 ft by 100 on a metric page is 457.2-762 m by
// 30.48: the same stretch of hole, rounded out to 25 m steps, 450-775 m.
TEST_F(LogPlotTest, FixedDepthRangeIsTheSameStretchOfHoleInMetres) {
    grlog();
    header("LP4", {{"timeplot", false}, {"ymin", "1500"}, {"ymax", "2500"}, {"yinc", 100.0}});
    track("LP4", 1, 0, 100, 5);
    curve("LP4", 1, 1, "GR TR02", "GAMMA", {{"xmin", 0.0}, {"xmax", 50.0}});
    data::setunits("2" + QString(29, u'1'));
    ASSERT_TRUE(build_logplot("LP4")) << messages.join("\n").toStdString();
    EXPECT_NEAR(logplot().ymin, 450, 1e-6);
    EXPECT_NEAR(logplot().ymax, 775, 1e-6);
    EXPECT_NEAR(logplot().yinc, 25, 1e-6);
    EXPECT_EQ(cell("lplhdr", "LP4", "ymin").toString(), "1500"); // the definition keeps its numbers
    data::initunits();
}

TEST_F(LogPlotTest, DefinitionFaultsAreReportedOnce) {
    grlog();
    struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"NONE", "Log Plot definition not found for NONE"},   {"T21", "Maximum of 20 tracks are allowed per plot"},
        {"C21", "Maximum of 20 curves are allowed per plot"}, {"NOTAB", "Log table XX does not exist for curve  1"},
        {"NOFLD", "Field NOPE does not exist for curve  2"},  {"NOAX", "Field DEPTH does not exist Table GR TR02"}};
    header("T21");
    for (int t = 1; t <= 21; ++t)
        track("T21", t, 0, 100);
    header("C21");
    track("C21", 1, 0, 100);
    for (int c = 1; c <= 21; ++c)
        curve("C21", 1, c, "GR TR02", "GAMMA");
    header("NOTAB");
    track("NOTAB", 1, 0, 100);
    curve("NOTAB", 1, 1, "XX", "GAMMA");
    header("NOFLD");
    track("NOFLD", 1, 0, 100);
    curve("NOFLD", 1, 2, "GR TR02", "NOPE");
    header("NOAX", {{"timeplot", false}});
    track("NOAX", 1, 0, 100);
    data::Dataset& lf = data::table("logfld");
    for (lf.first(); !lf.eof(); lf.next())
        if (lf.fieldByName("FIELD").asString() == "DEPTH")
            lf.deleteRecord();
    curve("NOAX", 1, 1, "GR TR02", "GAMMA");
    for (const auto& c : cases) {
        messages.clear();
        EXPECT_FALSE(build_logplot(c.code)) << c.code;
        ASSERT_EQ(messages.size(), 1) << c.code;
        EXPECT_EQ(messages[0], c.message);
    }
    // Every handle the failed builds took is given back by the next build.
    release_logplot();
    const int handle = data::openlogpool("GR TR02");
    EXPECT_EQ(data::logpoolcount(handle), 1);
    data::releaselogpool(handle);
}

TEST_F(LogPlotTest, TrackZeroTakesASlotButNoCurvesAndIsNotDrawn) {
    grlog();
    header("LP1");
    track("LP1", 0, 0, 50);
    track("LP1", 1, 50, 100);
    curve("LP1", 0, 1, "GR TR02", "GAMMA");
    curve("LP1", 1, 2, "GR TR02", "GAMMA");
    ASSERT_TRUE(build_logplot("LP1")) << messages.join("\n").toStdString();
    EXPECT_EQ(logplot().trackcount, 2);
    EXPECT_EQ(logplot().tracks[1].track, -1);
    ASSERT_EQ(logplot().curvecount, 1);
    EXPECT_EQ(logplot().curves[1].trackslot, 2);
    rec.clear();
    draw_logplot("LP1");
    // Frames: page, title band, then one track and its legend box.
    EXPECT_EQ(rec.callsOf("plotframerect").size(), 4u);
}

TEST_F(LogPlotTest, RecordFilterAppliesToItsTableOnlyAndPoolHandlesAreReleased) {
    grlog();
    test::addLogTable("GR TR03", "copy");
    test::addLogField("GR TR03", 1, "TIME", "T", 0);
    test::addLogField("GR TR03", 2, "GAMMA", "F", -1, "API");
    {
        data::Dataset ds;
        ASSERT_TRUE(data::definelogtable(ds, "GR TR03"));
        for (int i = 0; i < 5; ++i) {
            ds.append();
            ds.setValue("TIME", QDateTime(QDate(2024, 5, 9), QTime(i, 0), Qt::UTC));
            ds.setValue("GAMMA", 20.0 + i);
            ds.post();
        }
        ASSERT_TRUE(data::savelogtable(ds, "GR TR03").ok());
    }
    header("LP1");
    track("LP1", 1, 0, 50);
    track("LP1", 2, 50, 100);
    curve("LP1", 1, 1, "GR TR02", "GAMMA");
    curve("LP1", 1, 2, "GR TR02", "DEPTH");
    curve("LP1", 2, 3, "GR TR03", "GAMMA");
    set_logfilter(true, "GR TR02", "GAMMA > 20 and DEPTH < 1080");
    ASSERT_TRUE(build_logplot("LP1")) << messages.join("\n").toStdString();
    const LogPlot& p = logplot();
    EXPECT_EQ(p.curves[1].count(), 4); // rows 4 to 7: gamma above 20 at depths 1040 to 1070
    EXPECT_EQ(p.curves[2].count(), p.curves[1].count());
    EXPECT_EQ(p.curves[3].count(), 5); // other table: unfiltered
    EXPECT_EQ(p.maxcurves, 2);
    EXPECT_EQ(p.curves[2].order, 2);
    const int h1 = p.curves[1].loghandle, h3 = p.curves[3].loghandle;
    EXPECT_EQ(data::logpoolcount(h1), 2);
    // A rebuild holds its own handles and gives the earlier ones back.
    set_logfilter(false, QString(), QString());
    ASSERT_TRUE(build_logplot("LP1"));
    EXPECT_EQ(p.curves[1].count(), 10);
    EXPECT_EQ(data::logpoolcount(h1), 2);
    release_logplot();
    EXPECT_EQ(data::logpoolcount(h1), 0);
    EXPECT_EQ(data::logpoolcount(h3), 0);
    // A filter the parser refuses is reported before it is applied.
    EXPECT_FALSE(checklogfilter("GR TR02", "GAMMA >").ok());
    EXPECT_FALSE(checklogfilter("GR TR02", "NOFIELD > 1").ok());
    EXPECT_TRUE(checklogfilter("GR TR02", "GAMMA > 1").ok());
}

// --- Drawing ------------------------------------------------------------------------------

TEST_F(LogPlotTest, TimeAxisLabelsDatesAndLegendRows) {
    grlog();
    header("LP1", {{"ymin", "2024-05-08 22:00"}, {"ymax", "2024-05-09 06:00"}, {"yinc", 2.0}});
    track("LP1", 1, 0, 100, 5);
    curve("LP1", 1, 1, "GR TR02", "GAMMA");
    curve("LP1", 1, 2, "GR TR02", "DEPTH");
    curve("LP1", 1, 3, "GR TR02", "GAMMA", {{"symbol", 4}});
    ASSERT_TRUE(build_logplot("LP1")) << messages.join("\n").toStdString();
    rec.clear();
    draw_logplot("LP1");
    QStringList times, dates;
    std::vector<double> timey, datey;
    for (const auto& c : rec.callsOf("plottextright")) {
        if (c.call.text.contains(':') && c.call.text.size() == 5) {
            times << c.call.text;
            timey.push_back(c.call.args[1]);
        } else if (c.call.text.size() == 8 && c.call.text[2] == '-') {
            dates << c.call.text;
            datey.push_back(c.call.args[1]);
        }
    }
    EXPECT_EQ(times, QStringList({"22:00", "00:00", "02:00", "04:00", "06:00"}));
    EXPECT_EQ(dates, QStringList({"24-05-08", "24-05-09", "24-05-09"}));
    ASSERT_EQ(timey.size(), 5u);
    ASSERT_EQ(datey.size(), 3u);
    // Dates stand above their time labels: at 22:00, 00:00 and the end.
    EXPECT_LT(datey[0], timey[0]);
    EXPECT_LT(datey[1], timey[1]);
    EXPECT_GT(datey[1], timey[0]);
    EXPECT_LT(datey[2], timey[4]);
    EXPECT_GT(datey[2], timey[3]);

    // Legend rows of the three curves: 0.28, 0.51, 0.74 in above the plot top.
    std::vector<double> rows;
    for (const auto& c : rec.callsOf("plottextcentre"))
        if (c.call.text.startsWith("GAMMA") || c.call.text.startsWith("DEPTH"))
            rows.push_back(c.call.args[1]);
    ASSERT_EQ(rows.size(), 3u);
    const double top = rows[0] + 0.28;
    EXPECT_NEAR(top - rows[1], 0.51, 1e-9);
    EXPECT_NEAR(top - rows[2], 0.74, 1e-9);
    // The legend box spans 0.2 + 0.2 x 3 curves above the top.
    bool box = false;
    for (const auto& c : rec.callsOf("plotframerect"))
        box = box || (std::abs(c.call.args[2] - top) < 1e-9 && std::abs(c.call.args[4] - (top - 0.8)) < 1e-9);
    EXPECT_TRUE(box);
}

TEST_F(LogPlotTest, FrequencyThinsRecordsAndLinesAreClippedToTheTrack) {
    std::vector<std::array<double, 3>> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back({double(i), 1000.0 + i, double(i)});
    makeGr(rows);
    header("LP1", {{"ymin", "2024-05-09 00:00"}, {"ymax", "2024-05-09 12:00"}, {"yinc", 1.0}, {"frequency", 5}});
    track("LP1", 1, 0, 50, 5);
    curve("LP1", 1, 1, "GR TR02", "GAMMA", {{"symbol", 5}, {"xmin", 0.0}, {"xmax", 20.0}});
    ASSERT_TRUE(build_logplot("LP1"));
    rec.clear();
    draw_logplot("LP1");
    auto symbols = rec.callsOf("plotsymbol");
    ASSERT_EQ(symbols.size(), 4u); // the legend sample, then records 1, 6, 11
    const double tl = 1.0, tw = 0.5 * (plotpagewidth() - 1.5);
    EXPECT_NEAR(symbols[1].call.args[0], tl, 1e-9);
    EXPECT_NEAR(symbols[2].call.args[0], tl + 5 * tw / 20, 1e-9);
    EXPECT_NEAR(symbols[3].call.args[0], tl + 10 * tw / 20, 1e-9);

    // A line curve with the right part beyond the track: joined to the edge,
    // and the run of points all right of it draws nothing.
    data::Dataset& crv = data::table("lplcrv");
    crv.first();
    crv.edit();
    crv.setValue("symbol", 0);
    crv.setValue("xmax", 4.0);
    crv.post();
    data::Dataset& hdr = data::table("lplhdr");
    hdr.first();
    hdr.edit();
    hdr.setValue("frequency", 1);
    hdr.post();
    ASSERT_TRUE(build_logplot("LP1"));
    rec.clear();
    draw_logplot("LP1");
    const auto lines = rec.callsOf("plotthickline");
    ASSERT_EQ(lines.size(), 6u); // legend sample; 0-1, 1-2, 2-3, 3-4, 4-5 clipped at the edge
    EXPECT_NEAR(lines.back().call.args[3], tl + tw, 1e-9);
    for (const auto& l : lines) {
        EXPECT_LE(l.call.args[1], tl + tw + 1e-9);
        EXPECT_LE(l.call.args[3], tl + tw + 1e-9);
    }
}

// A long log has many records on each pixel row of the page. The line drawn
// through them must show what every record would: the leftmost and the
// rightmost point of each row (a point closer than 0.01 in to the one drawn
// before it is passed over), two curves of one table with their own gaps,
// records without a depth or a value left out.
TEST_F(LogPlotTest, LongLogLinesKeepTheExtremesOfEveryPixelRow) {
    std::vector<std::array<double, 3>> rows;
    for (int i = 0; i < 20000; ++i) {
        const double depth = i < 30 ? -999 : 1000 + i * 0.003;
        const double gamma = i % 9 == 4 ? -999 : (i * 7919 % 101) + (i % 2 ? 0.25 : 0);
        rows.push_back({i / 3600.0, depth, gamma});
    }
    makeGr(rows);
    header("LP1", {{"timeplot", false}, {"ymin", "1000"}, {"ymax", "1060"}, {"yinc", 10.0}});
    track("LP1", 1, 0, 49, 5);
    track("LP1", 2, 50, 100, 5);
    curve("LP1", 1, 1, "GR TR02", "GAMMA", {{"xmin", -10.0}, {"xmax", 110.0}});
    curve("LP1", 2, 2, "GR TR02", "DEPTH", {{"xmin", 990.0}, {"xmax", 1070.0}});

    struct Point {
        double x, y;
    };
    double top = 0; // of the records' markers
    // Of each track (by x), the points of every record as markers, then the
    // ends of the lines drawn.
    const auto draw = [&](int symbol) {
        data::Dataset& crv = data::table("lplcrv");
        for (int r = 0; r < crv.physicalCount(); ++r)
            crv.setCell(r, crv.fieldIndex("symbol"), symbol);
        EXPECT_TRUE(build_logplot("LP1"));
        rec.clear();
        draw_logplot("LP1");
        std::array<std::vector<Point>, 2> points;
        const double middle = 1.0 + 0.495 * (plotpagewidth() - 1.5);
        const auto add = [&](double x, double y) { points[x < middle ? 0 : 1].push_back({x, y}); };
        // The legend samples stand above the plot area.
        if (symbol > 0) {
            for (const auto& c : rec.callsOf("plotsymbol"))
                if (c.call.args[3] == 1) // the records' size, not the legend's
                    add(c.call.args[0], c.call.args[1]);
        } else {
            for (const auto& c : rec.callsOf("plotthickline"))
                if (c.call.args[2] >= top - 1e-9 && c.call.args[4] >= top - 1e-9) {
                    add(c.call.args[1], c.call.args[2]);
                    add(c.call.args[3], c.call.args[4]);
                }
        }
        return points;
    };
    const auto records = draw(1);
    top = std::min_element(records[0].begin(), records[0].end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
    const auto lines = draw(0);
    for (int t = 0; t < 2; ++t) {
        // The leftmost and rightmost record of each pixel row.
        std::map<int, std::pair<Point, Point>> extremes;
        for (const Point& p : records[size_t(t)]) {
            auto [it, added] = extremes.try_emplace(plotypix(p.y), p, p);
            if (p.x < it->second.first.x)
                it->second.first = p;
            if (p.x > it->second.second.x)
                it->second.second = p;
        }
        ASSERT_GT(extremes.size(), 500u) << t;
        EXPECT_GT(records[size_t(t)].size(), 10 * extremes.size()) << t;
        const auto drawn = [&](const Point& p) {
            for (const Point& q : lines[size_t(t)])
                if (std::abs(p.x - q.x) + std::abs(p.y - q.y) <= 0.01 + 1e-9)
                    return true;
            return false;
        };
        int missed = 0;
        for (const auto& [row, e] : extremes)
            missed += !drawn(e.first) + !drawn(e.second);
        EXPECT_EQ(missed, 0) << t;
        // Four points a row at the most: the first, the two extremes, the last.
        EXPECT_LE(lines[size_t(t)].size(), 2 * 4 * extremes.size() + 2) << t;
    }
}

TEST_F(LogPlotTest, PagedPlotShowsItsPageAndDepthLabels) {
    std::vector<std::array<double, 3>> rows;
    for (int i = 0; i < 48; ++i)
        rows.push_back({i * 0.5, 1000.0 + i * 0.5, 10.0 + i});
    makeGr(rows);
    header("LP1",
           {{"timeplot", false}, {"multi", true}, {"ypage", 5.0}, {"yinc", 1.0}, {"ymin", "1000"}, {"ymax", "1024"}});
    track("LP1", 1, 0, 100, 5);
    curve("LP1", 1, 1, "GR TR02", "GAMMA", {{"xmin", 0.0}, {"xmax", 100.0}});
    ASSERT_TRUE(build_logplot("LP1"));
    EXPECT_DOUBLE_EQ(logplot().pagelength, 5);
    set_logstart(1010);
    rec.clear();
    draw_logplot("LP1");
    QStringList labels;
    for (const auto& c : rec.callsOf("plottextright"))
        if (c.call.text.endsWith("ft"))
            labels << c.call.text;
    // An increment of 1 is not above 1: one decimal.
    EXPECT_EQ(labels, QStringList({"1010.0ft", "1011.0ft", "1012.0ft", "1013.0ft", "1014.0ft", "1015.0ft"}));
    // Only the page's records (and one either side, joined to the frame) are drawn.
    const auto lines = rec.callsOf("plotthickline");
    EXPECT_GE(lines.size(), 10u);
    EXPECT_LE(lines.size(), 13u);
}

// A drilling log laid out by the wizard (four tracks side by side): in a track
// of about an inch and a half the curve names run into the scale numbers of
// their own header row unless those move below them. Measured with the real
// font, no text of the page may print over another, and every scale number stays.
TEST_F(LogPlotTest, TrackHeadersAndScaleNumbersDoNotOverprint) {
    addTable("DL RUN1", "Drilling log run 1");
    const struct {
        const char *field, *desc, *unit;
        double scale;
    } fields[] = {{"DEPTH", "Measured depth", "", 0},           {"GAMMA", "Gamma ray", "API", 150},
                  {"ROP", "Rate of penetration", "ft/hr", 250}, {"WOB", "Weight on bit", "klbf", 40},
                  {"SPP", "Standpipe pressure", "psi", 4000},   {"TORQUE", "Surface torque", "kft.lbf", 25}};
    int no = 0;
    for (const auto& f : fields)
        addrow("logfld", {{"TABLE", "DL RUN1"},
                          {"NO", ++no},
                          {"FIELD", f.field},
                          {"DESC", f.desc},
                          {"TYPE", "F"},
                          {"SIZE", 0},
                          {"UNITTYPE", no == 1 ? 1 : -1},
                          {"UNITDESC", f.unit},
                          {"FUNCTION", "AVG"}});
    data::Dataset log;
    ASSERT_TRUE(data::definelogtable(log, "DL RUN1"));
    for (int r = 0; r <= 200; ++r) {
        log.append();
        for (const auto& f : fields)
            log.setValue(f.field, f.scale > 0 ? f.scale * (0.5 + 0.4 * std::sin(r / 7.0 + f.scale)) : 1000.0 + 10 * r);
        log.post();
    }
    ASSERT_TRUE(data::savelogtable(log, "DL RUN1").ok());

    const QStringList entries = logs::wizardentries("DL RUN1", "DEPTH");
    const auto entry = [&](const char* field) {
        return entries.filter(QRegularExpression("^" + QString(field) + " ")).value(0);
    };
    const QString sep = logs::newtrackentry();
    logs::WizardPlot p;
    p.code = "DL1";
    p.title = "Drilling log";
    p.table = "DL RUN1";
    p.timeplot = false;
    p.selected = {entry("GAMMA"), sep, entry("ROP"), entry("WOB"), sep, entry("SPP"), sep, entry("TORQUE")};
    ASSERT_TRUE(logs::createlogplot(p).ok());
    ASSERT_TRUE(build_logplot("DL1")) << messages.join("\n").toStdString();

    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "legend at the top" : "legend below");
        data::Dataset& hdr = data::table("lplhdr");
        hdr.first();
        hdr.edit();
        hdr.setValue("legpos", top ? "T" : "B");
        hdr.post();
        plot::RecordingCanvas real; // text sizes from the font
        plotsetcanvas(&real);
        draw_logplot("DL1");
        QStringList faults, texts;
        for (const auto& [a, b] : real.overlappingtexts())
            faults << "'" + real.ops[a].text + "' / '" + real.ops[b].text + "'";
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        // Set ZELKOR_PLOT_OUT to a folder to keep the pictures for a look.
        if (const QString out = qEnvironmentVariable("ZELKOR_PLOT_OUT"); !out.isEmpty()) {
            plotinitpage();
            renderpicture([] { draw_logplot("DL1"); }, 100).save(out + (top ? "/DL1-top.png" : "/DL1-below.png"));
            plotsetcanvas(&real);
        }
        for (const auto& op : real.opsOf(RecordingCanvas::Kind::Text))
            texts << op.text;
        for (int c = 1; c <= logplot().curvecount; ++c) {
            const LogCurve& crv = logplot().curves[size_t(c)];
            EXPECT_GE(texts.count(data::floattrim(crv.xmax, 12, 0).trimmed()), 1) << crv.legend.toStdString();
        }
    }
}

} // namespace
