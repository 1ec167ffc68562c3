/*
 * Fits three flow models to six viscometer readings and paints them with the readings on one
 * canvas. rheoplotdata() does all the fitting first; drawrheoplot() then only maps its result to
 * pixels, asking the two stress functions for curve points. Fitting and plotting stay in dial
 * units, and the display factor for the yield-point unit is applied only to the printed numbers.
 */
#include "plot/rheoplot.h"

#include "data/hbqutils.h"
#include "shell/translate.h"

#include <cmath>

namespace zelkor::plot {

namespace {

QString tr(const char* text) {
    return shell::translatetext(QString::fromUtf8(text));
}

constexpr plot::Rgb kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr plot::Rgb kBlue = 0xFF0000, kGreen = 0x00FF00, kRed = 0x0000FF; // 0x00BBGGRR

// Rotor speeds of the readings, in the order they are held.
constexpr std::array<double, 6> kSpeeds = {600, 300, 200, 100, 6, 3};

// Maps rpm 0..600 and readings 0..ymax to pixels. y0 is the bottom edge, so a larger reading gives
// a smaller y. With w = 1000, x0 is 100 and pw 800, which puts 300 rpm at pixel 500.
struct Frame {
    double x0, y0, pw, ph, ymax;
    int x(double rpm) const { return int(std::lround(x0 + rpm / 600.0 * pw)); }
    int y(double v) const { return int(std::lround(y0 - v / ymax * ph)); }
};

// The speeds a fitted curve passes through after 0 rpm.
std::vector<double> curveSpeeds() {
    // Steps are finest at low speed, where a power curve bends most: by 1 up to 10 rpm, by 10 up
    // to 100, then by 50 from 200.
    std::vector<double> s;
    for (int r = 1; r <= 10; ++r)
        s.push_back(r);
    for (int r = 20; r <= 100; r += 10)
        s.push_back(r);
    for (int r = 200; r <= 600; r += 50)
        s.push_back(r);
    return s;
}

// A label in its model's colour on a white background.
void label(PlotCanvas& c, int x, int y, const QString& text, plot::Rgb colour) {
    // The brush and font colour stay changed after the call, so later drawing has to set its own.
    c.brush = {kWhite, plot::bsSolid};
    c.font.colour = colour;
    c.text(x, y, text);
}

} // namespace

RheoPlotData rheoplotdata(double r600, double r300, double r200, double r100, double r6, double r3) {
    RheoPlotData d;
    d.readings = {r600, r300, r200, r100, r6, r3};
    double largest = 0.0;
    // Runs from 3 rpm up to 600, so points.back() is the entered reading of the highest speed,
    // where the Bingham line starts. A reading of 0 or less counts as not entered.
    for (int i = 5; i >= 0; --i) {
        if (d.readings[i] > 0.0) {
            d.points.emplace_back(kSpeeds[i], d.readings[i]);
            largest = std::max(largest, d.readings[i]);
        }
    }
    // Strictly above the largest reading: 65 gives 70, and 70 gives 80. With no readings it is 10,
    // so Frame never divides by zero.
    d.ymax = (std::trunc(largest / 10.0) + 1.0) * 10.0;
    d.pv = r600 - r300;
    d.yp = 2.0 * r300 - r600;
    d.tau0 = 2.0 * r3 - r6;
    // These conditions keep both ratios below above 1 and their divisors positive, so the
    // logarithms are defined and the exponents positive.
    d.fits = r600 > r300 && r300 > 0.0 && d.tau0 < r300;
    if (d.fits) {
        // 3.32 is about 1 / log10(2), the doubling of speed from 300 to 600 rpm. Readings
        // 65/40/33/24/8/7 give tau0 = 6 and n = 3.32 * log10(59 / 34), about 0.79.
        d.hbN = 3.32 * std::log10((r600 - d.tau0) / (r300 - d.tau0));
        // 511 is the shear rate at 300 rpm, so the curve passes through the 300 reading.
        d.hbK = (r300 - d.tau0) / std::pow(511.0, d.hbN);
        d.plN = 3.32 * std::log10(r600 / r300);
        d.plK = r300 / std::pow(511.0, d.plN);
    }
    return d;
}

double rheohbstress(const RheoPlotData& d, double rpm) {
    // Without a fit hbK is 0 and this returns just tau0, so check fits first.
    return d.tau0 + d.hbK * std::pow(kRheoShearPerRpm * rpm, d.hbN);
}

double rheoplstress(const RheoPlotData& d, double rpm) {
    return d.plK * std::pow(kRheoShearPerRpm * rpm, d.plN);
}

QString rheotitle(const RheoPlotData& d) {
    QStringList parts;
    for (double r : d.readings)
        if (r > 0.0)
            parts << data::floattrim(r, 6, 2);
    return tr("Rheology models ") + parts.join(QLatin1Char('/'));
}

void drawrheoplot(PlotCanvas& c, const RheoPlotData& d, int w, int h, const RheoPlotTexts& texts) {
    const Frame f{0.1 * w, 0.9 * h, 0.8 * w, 0.8 * h, d.ymax};
    const int top = int(std::lround(f.y0 - f.ph));

    c.pen = {kBlack, plot::psClear, 1};
    c.brush = {kWhite, plot::bsSolid};
    c.rectangle(0, 0, w + 1, h + 1);

    c.pen = {kBlack, plot::psSolid, 2};
    c.brush = {kWhite, plot::bsClear};
    c.rectangle(f.x(0), top, f.x(600), f.y(0));

    c.font = plot::CanvasFont{};
    c.font.name = QStringLiteral("Arial");
    c.font.size = 12;
    const QString heading = tr("Fann readings on Y axis v Fann rpm on X Axis");
    const QString context = tr("Well: ") + texts.wellName + "   " + tr("Scenario: ") + texts.scenarioDesc;
    int th = c.textheight(heading);
    c.brush = {kWhite, plot::bsClear};
    const double centre = f.x0 + f.pw / 2.0;
    c.text(int(std::lround(centre - c.textwidth(heading) / 2.0)), int(std::lround(top - 2.5 * th)), heading);
    c.text(int(std::lround(centre - c.textwidth(context) / 2.0)), int(std::lround(top - 1.25 * th)), context);

    // Axes: ticks every 10 dial units and every 100 rpm.
    c.font.size = 10;
    c.pen = {kBlack, plot::psSolid, 1};
    const int tickX = int(std::lround(0.02 * f.pw)), tickY = int(std::lround(0.02 * f.ph));
    // ymax is a multiple of 10, so the last tick falls on the top edge of the frame.
    for (int v = 0; v <= int(d.ymax); v += 10) {
        const int y = f.y(v);
        c.line(f.x(0), y, f.x(0) - tickX, y);
        const QString t = data::intalign(v, 3);
        c.text(f.x(0) - tickX - c.textwidth(t), y - c.textheight(t) / 2, t);
    }
    for (int r = 0; r <= 600; r += 100) {
        const int x = f.x(r);
        c.line(x, f.y(0), x, f.y(0) + tickY);
        const QString t = data::intalign(r, 3);
        c.text(x - c.textwidth(t) / 2, f.y(0) + tickY, t);
    }

    // Measured again because the font is now smaller than the heading's.
    th = c.textheight(QStringLiteral("X"));
    const int left = f.x(0) + c.textwidth(QStringLiteral("XXXX"));
    label(c, left, top + th, rheotitle(d), kBlack);

    // Bingham plastic: a straight line from the highest reading to the yield point.
    label(c, left, int(std::lround(top + 2.5 * th)),
          tr("Bingham Plastic PV =") + data::floattext(d.pv, 6, 2) + "   " + tr("YP =") +
              data::floattext(d.yp * texts.ypFactor, 6, 2) + " " + texts.ypLabel,
          kBlue);
    c.pen = {kBlue, plot::psSolid, 1};
    if (!d.points.empty()) {
        const QPointF last = d.points.back();
        // When the 600 reading is entered, this line also meets the 300 reading, since yp + pv =
        // r300.
        c.line(f.x(last.x()), f.y(last.y()), f.x(0), f.y(d.yp));
    }

    const std::vector<double> speeds = curveSpeeds();
    auto curve = [&](plot::Rgb colour, double start, auto stress) {
        c.pen = {colour, plot::psSolid, 1};
        // 0 rpm is not among the speeds, so each curve gets its starting stress from the caller:
        // tau0 or 0.
        int px = f.x(0), py = f.y(start);
        for (double r : speeds) {
            const int nx = f.x(r), ny = f.y(stress(r));
            c.line(px, py, nx, ny);
            px = nx;
            py = ny;
        }
    };
    const QString unitN = " " + texts.ypLabel + "*sec^-n";
    if (d.fits) {
        label(c, left, top + 4 * th,
              tr("Herschel-Bulkley n =") + data::floattext(d.hbN, 7, 4) + "   " + tr("k =") +
                  data::floattext(d.hbK * texts.ypFactor, 7, 4) + unitN,
              kGreen);
        curve(kGreen, d.tau0, [&](double r) { return rheohbstress(d, r); });
        label(c, left, int(std::lround(top + 5.5 * th)),
              tr("Power Law n =") + data::floattext(d.plN, 7, 4) + "   " + tr("k =") +
                  data::floattext(d.plK * texts.ypFactor, 7, 4) + unitN,
              kRed);
        curve(kRed, 0.0, [&](double r) { return rheoplstress(d, r); });
    } else {
        // Without 600 > 300 > 0 and a yield stress below the 300 reading there is nothing to fit.
        label(c, left, top + 4 * th, tr("Herschel-Bulkley and Power Law: the readings do not allow a fit"), kBlack);
    }

    c.pen = {kBlack, plot::psSolid, 1};
    c.brush = {kBlack, plot::bsSolid};
    // Drawn last so that the curves and the white label backgrounds cannot cover the readings.
    for (const QPointF& p : d.points) {
        const int x = f.x(p.x()), y = f.y(p.y());
        c.ellipse(x - 3, y - 3, x + 4, y + 4);
    }
    c.brush = {kWhite, plot::bsSolid};
}

} // namespace zelkor::plot
