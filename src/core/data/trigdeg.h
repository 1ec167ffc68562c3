#pragma once

// Trigonometry in degrees, one version for the whole program: the survey
// engine, the calculations and the helpers all call these, so an angle gives
// the same bits wherever it is used.
//
// Sine and cosine are exact where the true value is a double: 0 and +-1 at
// the quarter turns, +-0.5 at the multiples of 30 degrees that have it. The
// sine and cosine of 45 degrees are the same double, sqrt(1/2) rounded, and
// every other value is within a unit in the last place of the true one
// (within about 0.6: the reduction to 45 degrees is exact and the rest is
// double precision, both values from one evaluation).

namespace zelkor::data {

double dtr(double deg);
double rtd(double rad);
void sincosd(double deg, double& s, double& c); // both at once, as sind and cosd give them
double sind(double deg);
double cosd(double deg);
double tand(double deg); // 999999999.99 / -9999999999.99 where the cosine is 0
double asind(double x);  // 90 for x >= 1, 270 for x <= -1, else -90..90
double acosd(double x);  // 0..180, x clamped to [-1, 1]
double atand(double x);
double atan2d(double y, double x); // numerator first; above -180 up to 180

} // namespace zelkor::data
