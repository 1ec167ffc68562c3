/*
 * Places the value labels under a graph's frame and works out how scale values are written.
 * Placement measures whole layouts first and draws only once one is chosen, so rejected tries
 * leave nothing on the page or in the shared boxes.
 */
#include "plot/axislabels.h"

#include "plot/hbqplot.h"

#include <algorithm>
#include <cmath>

namespace zelkor::plot {

void placeaxislabels(const std::vector<AxisLabel>& labels, double lo, double hi, double gl, double gr, double bot,
                     std::vector<QRectF>& boxes, int size) {
    constexpr double gap = 0.05; // inches of air between two labels
    std::vector<AxisLabel> sorted = labels;
    std::stable_sort(sorted.begin(), sorted.end(), [](const AxisLabel& a, const AxisLabel& b) { return a.x < b.x; });
    struct Try {
        int size, rows;
    };
    // Size 8 gives one row at 8, 7, 6 and 5 points, then two rows at 5. A size below 5 starts at
    // 5.
    std::vector<Try> tries;
    for (int z = std::max(size, 5); z >= 5; --z)
        tries.push_back({z, 1});
    tries.push_back({5, 2});
    std::vector<QRectF> placed;
    for (const Try& t : tries) {
        plotfont(QStringLiteral("Arial"), t.size);
        const double h = plottextheight(QStringLiteral("0"));
        placed.clear();
        bool fits = true;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const AxisLabel& l = sorted[i];
            const double w = plottextwidth(l.text);
            const int row = int(i % std::size_t(t.rows));
            const double y = t.rows == 1 ? l.y : bot + 0.055 + row * h;
            double a = l.x - w / 2, b = l.x + w / 2;
            // With hi 8.0 and gr 7.9, a label 0.4 wide centred at 7.9 ends at 8.0, or at 7.9 when
            // it is the last.
            if (b > hi) {
                b = l.last ? std::min(hi, gr) : hi;
                a = b - w;
            }
            if (a < lo) {
                a = l.last ? std::max(lo, gl) : lo;
                b = a + w;
            }
            const QRectF r(a, y, w, h);
            const auto clash = [&](const QRectF& o) { return r.adjusted(-gap, 0, gap, 0).intersects(o); };
            if (a < lo - 1e-9 || b > hi + 1e-9 || std::any_of(placed.begin(), placed.end(), clash) ||
                std::any_of(boxes.begin(), boxes.end(), clash))
                fits = false;
            // Stored even after a clash, because drawing needs a rectangle for each label if the
            // final try fails too.
            placed.push_back(r);
        }
        if (fits)
            break;
    }
    // The last try is drawn even where it does not fit: a label too many is better than a value lost.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const QRectF& r = placed[i];
        plottextcentre(sorted[i].text, r.center().x(), r.top());
        boxes.push_back(r);
    }
    plotfont(QStringLiteral("Arial"), size);
}

namespace {

// The fewest decimals (at most six) that show v exactly, allowing for the
// rounding of a value worked out as lo + k x inc.
int neededdecimals(double v) {
    if (!std::isfinite(v))
        return 0;
    double scale = 1;
    for (int d = 0; d < 6; ++d, scale *= 10) {
        const double x = v * scale;
        if (std::abs(x - std::round(x)) <= 1e-9 * std::max(1.0, std::abs(x)))
            return d;
    }
    return 6;
}

} // namespace

// A gridline lo + k x inc needs no more decimals than lo and inc do; hi is included because it may
// lie off the steps.
int scaledecimals(double inc, double lo, double hi) {
    return std::max({neededdecimals(inc), neededdecimals(lo), neededdecimals(hi)});
}

QString scalelabel(double v, int decimals) {
    QString t = QString::number(v, 'f', std::clamp(decimals, 0, 6));
    // Zeros are cut only after a decimal point, or "100" would become "1".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // Rounding can leave a bare sign: -0.04 at one decimal becomes "-0.0", then "-0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

} // namespace zelkor::plot
