#include "data/hbqutils.h"
#include "data/parallel.h"
#include "data/sink.h"
#include "plot/depthrows.h"
#include "plot/hbqplot.h"
#include "plot/logplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "shell/context.h"
#include "shell/session.h"

#include <QDate>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelkor::plot {

namespace {

constexpr double kMissing = -999;
constexpr Rgb kSilver = 0xC0C0C0;
constexpr Rgb kGridGrey = 0xA0A0A4; // RGB A4A0A0 in 0x00BBGGRR

// Page geometry of the page being drawn.
struct LogPage {
    double left = 1.0, width = 0, bottom = 0, height = 0, top = 0, ref = 0, legendband = 0;
    bool legendtop = true;
    double ymin = 0, ymax = 0, yscale = 0;
    int frequency = 1;
};
LogPage& page() {
    static LogPage pg;
    return pg;
}

double ypos(double v) {
    const LogPage& g = page();
    return g.bottom - (g.ymax - v) * g.yscale;
}

detail::DefRow headerrow(const QString& code) {
    data::Dataset* ds = data::store().find(QStringLiteral("lplhdr"));
    if (!ds || !ds->active())
        return {};
    const int fp = ds->fieldIndex(QStringLiteral("plot"));
    for (int r = 0; fp >= 0 && r < ds->physicalCount(); ++r)
        if (data::rtrim(ds->cellString(r, fp)) == code)
            return {ds, r};
    return {};
}

// A loop step for count lines over a range: the step itself while the loop
// stays within kMaxTicks lines, else none (the lines are left out).
bool usablestep(double step, double range) {
    return step > 0 && std::isfinite(step) && range / step <= kMaxTicks;
}

// The time of day and the date of a time axis value.
QString hhnn(double days) {
    return logdatetime(days).toString(QStringLiteral("HH:mm"));
}
QString yymmdd(double days) {
    return logdatetime(days).toString(QStringLiteral("yy-MM-dd"));
}

// The device pixel row of an axis value on the page being drawn:
// plotypix(ypos(y)) with the page and the layer read once, as a million
// records make a million rows to find.
struct PixelRows {
    double ppi, bottom, ymax, yscale;
    int yoffset;
    PixelRows() {
        const LogPage& g = page();
        const PlotLayer& layer = plotlayer();
        ppi = layer.pageppi;
        bottom = g.bottom;
        ymax = g.ymax;
        yscale = g.yscale;
        yoffset = layer.yoffset;
    }
    int operator()(double y) const {
        // Halves to even as nearbyint rounds, without its library call: adding
        // and taking away 1.5 x 2^52 leaves no fraction to a value below 2^51.
        const double v = ppi * (bottom - (ymax - y) * yscale);
        const double r = std::fabs(v) < 0x1p51 ? (v + 0x1.8p52) - 0x1.8p52 : std::nearbyint(v);
        return int(r) + yoffset;
    }
};

// A record as the walk reads it: its axis value and its value.
struct LogPoint {
    double y, x;
};

// Keeps of one run of records on one pixel row the first, the one with the
// smallest value, the one with the largest and the last, in record order.
struct RunPick {
    int first = -1, lo = -1, hi = -1, last = -1;
    double low = 0, high = 0; // the values of lo and hi
    void add(int k, double x) {
        if (first < 0) {
            first = lo = hi = last = k;
            low = high = x;
            return;
        }
        if (x < low) {
            low = x;
            lo = k;
        }
        if (x > high) {
            high = x;
            hi = k;
        }
        last = k;
    }
    void flush(const std::vector<double>& axis, const std::vector<double>& values, std::vector<LogPoint>& out) {
        if (first < 0)
            return;
        int pick[4] = {first, lo, hi, last};
        std::sort(pick, pick + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || pick[k] != pick[k - 1])
                out.push_back({axis[size_t(pick[k])], values[size_t(pick[k])]});
        first = -1;
    }
};

// Of each run of consecutive records (nulls left out: they draw nothing)
// whose axis value falls on one device pixel row: the first, the one with the
// smallest value, the one with the largest and the last, in record order.
std::vector<LogPoint> pixelruns(const std::vector<int>& visit, const std::vector<double>& axis,
                                const std::vector<double>& values) {
    std::vector<LogPoint> out;
    out.reserve(std::min<size_t>(visit.size(), 4096));
    const PixelRows pixelrow;
    int row = 0;
    RunPick run;
    for (const int k : visit) {
        const double y = axis[size_t(k)], x = values[size_t(k)];
        if (y == kMissing || x == kMissing)
            continue;
        const int r = pixelrow(y);
        if (run.first >= 0 && r != row)
            run.flush(axis, values, out);
        row = r;
        run.add(k, x);
    }
    run.flush(axis, values, out);
    return out;
}

// The pixel rows of one table's axis on the page being drawn, found once for
// all its curves: the records [from, end) a curve walk may visit (from the
// one before the page to the first at or below its bottom), cut into spans
// whose records (those with an axis value) share one pixel row. The axis is
// ordered, so the rows only grow (or only fall): records of one row are
// never apart, and a curve's runs on one row are its records in one span.
struct AxisRuns {
    int end = 0;
    std::vector<int> starts; // first record of each span; a span ends where the next starts
};

AxisRuns axisruns(const std::vector<double>& axis, int from, double ymax) {
    AxisRuns runs;
    const int count = int(axis.size());
    int k = from;
    while (k < count && axis[size_t(k)] < ymax)
        ++k;
    runs.end = k < count ? k + 1 : count;
    const PixelRows pixelrow;
    int row = 0;
    for (int r = from; r < runs.end; ++r) {
        const double y = axis[size_t(r)];
        if (y == kMissing)
            continue;
        const int p = pixelrow(y);
        if (runs.starts.empty() || p != row)
            runs.starts.push_back(r);
        row = p;
    }
    return runs;
}

// The smallest and largest value drawn (value and axis not missing) of the
// records [b, e); false when the span holds a value that is not a number
// (whose place among the others only a walk in record order tells).
bool spanlimits(const double* x, const double* y, int b, int e, double& lowest, double& highest) {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    lowest = kNone;
    highest = -kNone;
    bool numbers = true;
    int k = b;
#if defined(__SSE2__)
    const __m128d missing = _mm_set1_pd(kMissing), none = _mm_set1_pd(kNone), nonelow = _mm_set1_pd(-kNone);
    __m128d lo = none, hi = nonelow, nan = _mm_setzero_pd();
    for (; k + 2 <= e; k += 2) {
        const __m128d v = _mm_loadu_pd(x + k), a = _mm_loadu_pd(y + k);
        const __m128d drawn = _mm_and_pd(_mm_cmpneq_pd(v, missing), _mm_cmpneq_pd(a, missing));
        nan = _mm_or_pd(nan, _mm_cmpunord_pd(v, v));
        lo = _mm_min_pd(lo, _mm_or_pd(_mm_and_pd(drawn, v), _mm_andnot_pd(drawn, none)));
        hi = _mm_max_pd(hi, _mm_or_pd(_mm_and_pd(drawn, v), _mm_andnot_pd(drawn, nonelow)));
    }
    double l[2], h[2];
    _mm_storeu_pd(l, lo);
    _mm_storeu_pd(h, hi);
    lowest = std::min(l[0], l[1]);
    highest = std::max(h[0], h[1]);
    numbers = _mm_movemask_pd(nan) == 0;
#endif
    for (; k < e; ++k) {
        if (x[k] == kMissing || y[k] == kMissing)
            continue;
        numbers = numbers && !std::isnan(x[k]);
        lowest = std::min(lowest, x[k]);
        highest = std::max(highest, x[k]);
    }
    return numbers;
}

// pixelruns over the records [start, runs.end) of a line curve, the spans
// of its axis found before.
std::vector<LogPoint> spanruns(const AxisRuns& runs, int start, const std::vector<double>& axis,
                               const std::vector<double>& values) {
    std::vector<LogPoint> out;
    const std::vector<int>& starts = runs.starts;
    auto at = std::upper_bound(starts.begin(), starts.end(), start);
    if (at != starts.begin())
        --at;
    const double* x = values.data();
    const double* y = axis.data();
    const auto drawn = [&](int k) { return x[k] != kMissing && y[k] != kMissing; };
    for (auto s = at; s != starts.end(); ++s) {
        const int b = std::max(*s, start);
        const int e = s + 1 != starts.end() ? *(s + 1) : runs.end;
        RunPick run;
        double lowest, highest;
        if (!spanlimits(x, y, b, e, lowest, highest)) {
            for (int k = b; k < e; ++k)
                if (drawn(k))
                    run.add(k, x[k]);
        } else if (lowest <= highest) {
            // The first record drawn, the first with the smallest and the
            // first with the largest value, the last drawn.
            int k = b;
            while (!drawn(k))
                ++k;
            run.add(k, x[k]);
            while (!(x[k] == lowest && drawn(k)))
                ++k;
            run.lo = k;
            k = run.first;
            while (!(x[k] == highest && drawn(k)))
                ++k;
            run.hi = k;
            k = e - 1;
            while (!drawn(k))
                --k;
            run.last = k;
        }
        run.flush(axis, values, out);
    }
    return out;
}

// Where the walk of a curve starts: the record before the page of a paged
// plot, else the first; moved on past records without a value or with an
// axis value below 0 (or none), then one back. `from` is told where the
// walk of any curve of the table may start.
int walkstart(const LogPlot& p, const LogCurve& c, int* from = nullptr) {
    const std::vector<double>& axis = c.series->axis;
    const std::vector<double>& values = c.values;
    const int count = c.count();
    int i = 0;
    if (p.multi && p.pagelength > 0) {
        i = int(std::lower_bound(axis.begin(), axis.end(), p.pagestart) - axis.begin());
        if (i >= count)
            i = count - 1;
        if (i > 0)
            --i;
    }
    if (from)
        *from = std::max(i - 1, 0);
    while (i < count && (axis[size_t(i)] < 0 || axis[size_t(i)] == kMissing || values[size_t(i)] == kMissing))
        ++i;
    if (i > 0)
        --i;
    return i;
}

} // namespace

void draw_logplot(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    LogPlot& p = logplot();
    if (p.code != code || plotengine().plotcode != code)
        if (!build_logplot(code))
            return;
    const detail::DefRow h = headerrow(code);

    // 1., 2. Page.
    plotbegin(nullptr);
    const double W = plotpagewidth(), H = plotpageheight();
    plotpenmode(pmCopy);
    LogPage& g = page();
    g.left = 1.0;
    g.width = W - 1.0 - 0.5;
    plotpencolour(0);
    plotfont(QStringLiteral("Arial"), 8);
    g.frequency = std::max(1, h.i("frequency"));

    // 3. Title font and band.
    const QString face = h.s("fonttype").trimmed().isEmpty() ? QStringLiteral("Arial") : h.s("fonttype").trimmed();
    const int size = h.i("fontsize") < 1 ? 14 : h.i("fontsize");
    const double ah = plotfont(face, size);
    plotfontcolour(h.i("fcolour"));
    plotfontstyle(h.s("fontstyle"));
    const double T = 0.25 + ah + 0.2;

    // 4. Frames of the page area and the title band.
    plotpenwidth(2);
    plotframerect(0, g.left, 0.25, g.left + g.width, H - 0.25);
    plotframerect(0, g.left, 0.25, g.left + g.width, T);

    // 5. Legend band and plot area.
    g.legendtop = h.s("legpos").trimmed().toUpper() == QLatin1String("T");
    g.legendband = 0.2 + 0.2 * p.maxcurves;
    if (g.legendtop) {
        g.bottom = H - 0.25;
        g.height = g.bottom - T - g.legendband;
        g.top = g.bottom - g.height;
        g.ref = g.top;
    } else {
        g.bottom = H - 0.25 - g.legendband;
        g.height = g.bottom - T;
        g.top = g.bottom - g.height;
        g.ref = g.bottom;
    }

    // 6. Title.
    plottextcentre(h.s("title"), g.left + g.width / 2, 0.26);
    const double titleheight = plottextheight(QStringLiteral("A"));

    // 7. Footer.
    plotfont(QStringLiteral("Arial"), 8);
    plotfontcolour(0);
    plotfontstyle(QString());
    const shell::Context& ctx = shell::context();
    plottext(code + QStringLiteral(" - ") + ctx.wellname, g.left, H - 0.2);
    plottextcentre(QString::fromLatin1(shell::kAppcode) + QLatin1Char(' ') + shell::appversion(), g.left + g.width / 2,
                   H - 0.2);
    plottextright(data::formatshortdate(QDate::currentDate()) + QStringLiteral(" - ") + p.analyst, g.left + g.width,
                  H - 0.2);

    // 8. The page of a paged plot (a page length of 0 or less shows the whole range).
    g.ymin = p.ymin;
    g.ymax = p.ymax;
    if (p.multi && p.pagelength > 0) {
        g.ymin = p.pagestart;
        g.ymax = p.pagestart + p.pagelength;
    }
    g.yscale = g.ymax > g.ymin ? g.height / (g.ymax - g.ymin) : 0;

    // 9. Well line.
    const double wy = 0.27 + titleheight;
    const double q = g.width / 4;
    // Each item keeps to its quarter of the line: a long name is shortened
    // with a mark rather than printed over the next item.
    const QString items[] = {data::translatetext(QStringLiteral("Well: ")) + p.name,
                             data::translatetext(QStringLiteral("Field: ")) + p.field,
                             data::translatetext(QStringLiteral("Operator: ")) + p.operatorname,
                             data::translatetext(QStringLiteral("Location: ")) + p.location};
    for (int i = 0; i < 4; ++i)
        plottext(plotshorttext(items[i], q - 0.06), g.left + 0.02 + i * q, wy);

    // 10. Axis.
    plotfont(QStringLiteral("Arial"), 8);
    plotfontcolour(0);
    const double th = plottextheight(QStringLiteral("0"));
    plotpencolour(0);
    plotlinestyle(0);
    plotline(g.left, g.bottom, g.left, g.top);
    plotpenwidth(1);

    const double range = g.ymax - g.ymin;
    const auto tick = [&](double y) { plotline(g.left - 0.05, y, g.left, y); };
    if (p.timeplot) {
        // 11. Times, with the date where a day starts.
        const double step = p.yinc / 24;
        double previous = 0;
        const auto label = [&](double t, bool date) {
            const double y = ypos(t);
            if (date) {
                plotfontsize(6);
                plottextright(yymmdd(t), g.left - 0.1, y - 1.5 * th);
                plotfontsize(8);
            }
            plottextright(hhnn(t), g.left - 0.1, y - th / 2);
            tick(y);
        };
        if (usablestep(step, range))
            for (double t = g.ymin; t < g.ymax - 1e-9; t += step) {
                label(t, std::floor(t + 0.01) > std::floor(previous + 0.01));
                previous = t;
            }
        label(g.ymax, true);
    } else {
        // 12. Depths.
        const int dec = logdepthdecimals(p.yinc);
        const auto label = [&](double d) {
            const double y = ypos(d);
            plottextright(data::ltrim(data::floattext(d, 12, dec)) + p.unitlabel, g.left - 0.1, y - th / 2);
            tick(y);
        };
        if (usablestep(p.yinc, range))
            for (double d = g.ymin; d < g.ymax - 1e-9; d += p.yinc)
                label(d);
        label(g.ymax);
    }

    // 13. Tracks: grid, frame and legend box.
    plotfontcolour(0);
    plotpencolour(0);
    const double ystep = p.timeplot ? p.yinc / 24 : p.yinc;
    for (int n = 1; n <= p.trackcount; ++n) {
        const LogTrack& t = p.tracks[size_t(n)];
        if (t.track < 1)
            continue;
        const double tl = g.left + t.left * g.width;
        const double tw = (t.right - t.left) * g.width;
        const double tr = tl + tw;
        if (t.grid) {
            plotpenrgb(kSilver);
            plotpenstyle(psDot);
            plotpenwidth(1);
            if (p.ytick > 0 && usablestep(ystep / p.ytick, range))
                for (double y = g.ymin; y < g.ymax - 1e-9; y += ystep / p.ytick)
                    plotline(tl, ypos(y), tr, ypos(y));
            if (t.xinc >= 1 && t.xtick >= 1 && t.xinc * t.xtick <= kMaxTicks && tw > 0) {
                const double s = tw / t.xinc / t.xtick;
                for (double x = tl + s; x <= tr + 1e-9; x += s)
                    plotline(x, g.bottom, x, g.top);
            }
            plotpenrgb(kGridGrey);
            plotpenstyle(psSolid);
            if (usablestep(ystep, range))
                for (double y = g.ymin; y < g.ymax - 1e-9; y += ystep)
                    plotline(tl, ypos(y), tr, ypos(y));
            plotline(tl, ypos(g.ymax), tr, ypos(g.ymax));
            if (t.xinc > 0 && t.xinc <= kMaxTicks && tw > 0) {
                const double s = tw / t.xinc;
                for (double x = tl + s; x < tr - 1e-9; x += s)
                    plotline(x, g.bottom, x, g.top);
            }
        }
        plotpenwidth(2);
        plotpenstyle(psSolid);
        plotframerect(0, tl, g.bottom, tr, g.top);
        if (g.legendtop)
            plotframerect(0, tl, g.ref, tr, g.ref - g.legendband);
        else
            plotframerect(0, tl, g.ref, tr, g.ref + g.legendband);
        plotpenwidth(1);
    }

    // 14. Curves.
    draw_logcurves(code);
    plotend();
}

void draw_logcurves(const QString& /*code*/) {
    const LogPlot& p = logplot();
    const LogPage& g = page();
    // 7., 8. The records a line curve's walk keeps are found for every such
    // curve at once, each on its own core, from the pixel rows of its
    // table's axis (found once for the table's curves).
    std::vector<std::pair<const LogSeries*, AxisRuns>> spans;
    spans.reserve(kMaxLogCurves);
    struct Lookup {
        int curve, start;
        const AxisRuns* runs;
    };
    std::vector<Lookup> lookups;
    for (int n = 1; n <= p.curvecount && g.frequency == 1; ++n) {
        const LogCurve& c = p.curves[size_t(n)];
        if (c.symbol > 0 || c.count() == 0)
            continue;
        int from;
        const int i = walkstart(p, c, &from);
        auto s = std::find_if(spans.begin(), spans.end(), [&](const auto& e) { return e.first == c.series.get(); });
        if (s == spans.end())
            s = spans.insert(spans.end(), {c.series.get(), axisruns(c.series->axis, from, g.ymax)});
        if (i < s->second.end)
            lookups.push_back({n, i, &s->second});
    }
    std::array<std::vector<LogPoint>, kMaxLogCurves + 1> kept;
    std::array<bool, kMaxLogCurves + 1> found{};
    data::runPartsOrThrow(lookups.size(), data::partThreads(lookups.size()), [&](size_t k) {
        const Lookup& l = lookups[k];
        const LogCurve& c = p.curves[size_t(l.curve)];
        kept[size_t(l.curve)] = spanruns(*l.runs, l.start, c.series->axis, c.values);
    });
    for (const Lookup& l : lookups)
        found[size_t(l.curve)] = true;

    for (int n = 1; n <= p.curvecount; ++n) {
        const LogCurve& c = p.curves[size_t(n)];
        const LogTrack& t = p.tracks[size_t(c.trackslot)];
        const double tl = g.left + t.left * g.width;
        const double tw = (t.right - t.left) * g.width;
        const double tr = tl + tw;
        const double xmin = c.xmin, xmax = c.xmax;
        const double xscale = xmax != xmin ? tw / (xmax - xmin) : 0;
        const auto xpos = [&](double v) { return tl + (v - xmin) * xscale; };

        // 2. Pen.
        const int symbol = std::max(0, c.symbol);
        plotpencolour(c.colour);
        plotlinestyle(c.style);

        // 3.-5. Legend row.
        const double rowy = g.legendtop ? g.ref - 0.05 - c.order * 0.23 : g.ref + 0.05 + (c.order - 1) * 0.23;
        const double centre = tl + tw / 2;
        plotfont(QStringLiteral("Arial"), 8);
        plotfontcolour(0);
        int dec = 0;
        {
            const int div = t.xinc >= 1 ? t.xinc : 5;
            const double r = (xmax - xmin) / div;
            if (r > 0 && std::isfinite(r)) {
                const int d = int(std::trunc(std::log10(r)));
                dec = d > 0 ? 0 : -d;
            }
        }
        const QString legend = c.legend + QLatin1Char(' ') + data::rtrim(c.unitlabel);
        const QString lo = data::floattrim(xmin, 12, dec).trimmed(), hi = data::floattrim(xmax, 12, dec).trimmed();
        // The scale numbers stand at the ends of the legend's line. Where the
        // legend would run into them (a narrow track, a long name) they move
        // below it in a smaller font, either side of the sample; a legend wider
        // than its track shrinks and is cut at the track's edges.
        double samplel = tl + 0.25 * tw, sampler = tl + 0.75 * tw;
        constexpr double kAir = 0.03;
        if (centre - plottextwidth(legend) / 2 < tl + kAir + plottextwidth(lo) + kAir ||
            centre + plottextwidth(legend) / 2 > tr - kAir - plottextwidth(hi) - kAir) {
            for (int points = 7; points >= 5 && plottextwidth(legend) > tw - 2 * kAir; --points)
                plotfont(QStringLiteral("Arial"), points);
            const QString shown = plotfittext(legend, tw - 2 * kAir);
            const double below = rowy + plottextheight(shown);
            plottextcentre(shown, centre, rowy);
            plotfont(QStringLiteral("Arial"), 6);
            plottext(lo, tl + kAir, below);
            plottextright(hi, tr - kAir, below);
            samplel = std::max(samplel, tl + kAir + plottextwidth(lo) + kAir);
            sampler = std::min(sampler, tr - kAir - plottextwidth(hi) - kAir);
        } else {
            plottextcentre(legend, centre, rowy);
            plottext(lo, tl + kAir, rowy);
            plottextright(hi, tr - kAir, rowy);
        }
        plotpencolour(c.colour);
        plotlinestyle(c.style);
        if (symbol > 0)
            plotsymbol(centre - 0.02, rowy + 0.2, symbol, 2);
        else if (sampler > samplel)
            plotthickline(std::max(1, c.thick), samplel, rowy + 0.15, sampler, rowy + 0.15);
        plotpencolour(c.colour);
        plotlinestyle(c.style);

        // 6. Clip box.
        const double bx1 = tl, bx2 = tr, by1 = g.top, by2 = g.bottom;
        const int count = c.count();
        if (count == 0 || xscale == 0)
            continue;
        const std::vector<double>& axis = c.series->axis;
        const std::vector<double>& values = c.values;

        // 7. Position.
        int i = walkstart(p, c);

        // 8. Walk.
        double rx = 0, ry = 0;
        bool penup = symbol == 0;
        const int step = g.frequency;
        const auto outcode = [&](double x, double y) {
            int o = 0;
            if (x < bx1)
                o |= 1;
            else if (x > bx2)
                o |= 2;
            if (y < by1)
                o |= 4;
            else if (y > by2)
                o |= 8;
            return o;
        };
        const int thick = std::max(1, c.thick);
        // The records of the walk: every frequency-th from the start while the
        // last one read lies above the page bottom. A line curve keeps of each
        // run of records on one device pixel row the first, the leftmost, the
        // rightmost and the last: the same pixels as every record, so a long
        // log draws in time on the screen, a picture or paper alike.
        std::vector<LogPoint> walk;
        if (found[size_t(n)]) {
            walk = std::move(kept[size_t(n)]);
        } else {
            std::vector<int> visit;
            visit.reserve(size_t((count - i + step - 1) / std::max(step, 1)));
            for (double last = -999999; last < g.ymax && i < count; i += step) {
                last = axis[size_t(i)];
                visit.push_back(i);
            }
            if (symbol == 0) {
                walk = pixelruns(visit, axis, values);
            } else {
                walk.reserve(visit.size());
                for (const int k : visit)
                    walk.push_back({axis[size_t(k)], values[size_t(k)]});
            }
        }
        // A page of a paged log ends its curves without cutting them.
        EdgeMarks marks(bx1, bx2, by1, by2, !p.multi, !p.multi);
        for (const auto& [yv, xv] : walk) {
            if (yv != kMissing && xv != kMissing) {
                const double px = xpos(xv), py = ypos(yv);
                if (symbol == 0)
                    marks.point(px, py);
                if (!penup && (outcode(rx, ry) & outcode(px, py)) != 0)
                    penup = true;
                if (penup) {
                    rx = px;
                    ry = py;
                } else if (symbol > 0) {
                    // A marker outside its track is not drawn.
                    if (outcode(px, py) == 0)
                        plotsymbol(px, py, symbol, thick);
                } else if (std::abs(rx - px) + std::abs(ry - py) > 0.01) {
                    double x1 = rx, y1 = ry, x2 = px, y2 = py;
                    const auto clipx = [&](double& xa, double& ya, double xb, double yb) {
                        if (xa < bx1 && xb != xa) {
                            ya += (bx1 - xa) * (yb - ya) / (xb - xa);
                            xa = bx1;
                        } else if (xa > bx2 && xb != xa) {
                            ya += (bx2 - xa) * (yb - ya) / (xb - xa);
                            xa = bx2;
                        }
                    };
                    const auto clipy = [&](double& xa, double& ya, double xb, double yb) {
                        if (ya < by1 && yb != ya) {
                            xa += (by1 - ya) * (xb - xa) / (yb - ya);
                            ya = by1;
                        } else if (ya > by2 && yb != ya) {
                            xa += (by2 - ya) * (xb - xa) / (yb - ya);
                            ya = by2;
                        }
                    };
                    clipx(x1, y1, x2, y2);
                    clipx(x2, y2, x1, y1);
                    clipy(x1, y1, x2, y2);
                    clipy(x2, y2, x1, y1);
                    const auto inside = [&](double x) { return x >= bx1 - 0.0001 && x <= bx2 + 0.0001; };
                    if (inside(x1) && inside(x2)) {
                        plotthickline(thick, x1, y1, x2, y2);
                        marks.piece(rx, ry, px, py, x1, y1, x2, y2);
                        rx = px;
                        ry = py;
                    }
                }
                penup = false;
            }
        }
        if (symbol == 0)
            marks.finish();
    }
    plotlinestyle(0);
    plotpencolour(0);
}

} // namespace zelkor::plot
