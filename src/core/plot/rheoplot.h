#pragma once

// The rheology plot: the viscometer (Fann) readings of a scenario as dial
// reading against rotor speed, with the Bingham plastic, power-law and
// Herschel-Bulkley fits, drawn in the pixels of a paint box.

#include "plot/plotcanvas.h"

#include <QPointF>
#include <QString>

#include <array>
#include <vector>

namespace zelkor::plot {

struct RheoPlotData {
    // Readings at 600, 300, 200, 100, 6 and 3 rpm.
    std::array<double, 6> readings{};
    std::vector<QPointF> points; // (rpm, reading) of the readings above 0, from 3 rpm up
    double pv = 0.0, yp = 0.0;   // Bingham plastic viscosity (cP) and yield point
    double tau0 = 0.0;           // Herschel-Bulkley yield stress, 2 r3 - r6
    double hbN = 0.0, hbK = 0.0; // Herschel-Bulkley flow index and consistency
    double plN = 0.0, plK = 0.0; // power law
    bool fits = false;           // r600 > r300 > 0 and tau0 < r300: the power-law and H-B fits exist
    double ymax = 10.0;          // a multiple of 10 above the largest reading
};

// Shear rate per rpm of the viscometer, 1/s.
inline constexpr double kRheoShearPerRpm = 5.11 / 3.0;

RheoPlotData rheoplotdata(double r600, double r300, double r200, double r100, double r6, double r3);
double rheohbstress(const RheoPlotData& d, double rpm);
double rheoplstress(const RheoPlotData& d, double rpm);
// "Rheology models 65/40/33/24/8/7": the entered readings from the highest speed down.
QString rheotitle(const RheoPlotData& d);

struct RheoPlotTexts {
    QString wellName, scenarioDesc;
    double ypFactor = 1.0; // display factor and label of the yield-point unit
    QString ypLabel;
};

// Draws the whole picture into a box of width w and height h pixels.
void drawrheoplot(PlotCanvas& canvas, const RheoPlotData& d, int w, int h, const RheoPlotTexts& texts);

} // namespace zelkor::plot
