#include "wellbore/calculators.h"

#include "data/hbqutils.h"
#include "data/sink.h"

#include <algorithm>
#include <cmath>

namespace zelkor::wellbore {

using data::translatetext;

namespace {
constexpr double kQuarterPi = 0.785398163397448;
}

JsaOutcome jsacalc(const JsaInput& in) {
    JsaOutcome out;
    auto refuse = [&](const char* message, const char* focus) {
        out.message = translatetext(QLatin1String(message));
        out.focus = QLatin1String(focus);
        return out;
    };
    const double D = in.bladeDiam, d = in.body;
    if (!(D > 0))
        return refuse("Enter diameter of blade", "diam");
    if (!(d > 0) && in.method != JsaMethod::HolePercent)
        return refuse("Enter diameter of body", "body");
    if (D < d)
        return refuse("Diameter of body must be less than blade diameter", "body");
    if (in.method == JsaMethod::Blades) {
        if (in.blades < 1)
            return refuse("Enter number of blades", "blades");
        if (!(in.width > 0))
            return refuse("Enter width of blades", "width");
    }
    if (in.method == JsaMethod::AnnulusPercent && !(in.annulusFraction > 0))
        return refuse("Enter % of annulus area", "ann");
    if (in.method == JsaMethod::HolePercent && !(in.holeFraction > 0))
        return refuse("Enter % of hole area", "hole");

    out.holeArea = D * D * kQuarterPi;
    out.annulusArea = (D * D - d * d) * kQuarterPi;
    switch (in.method) {
    case JsaMethod::HolePercent:
        out.jsa = out.holeArea * in.holeFraction;
        break;
    case JsaMethod::AnnulusPercent:
        out.jsa = out.annulusArea * in.annulusFraction;
        break;
    case JsaMethod::Blades:
        out.jsa = out.annulusArea - in.blades * in.width * (D - d) / 2;
        break;
    case JsaMethod::Actual:
        out.jsa = in.actual;
        break;
    case JsaMethod::None:
        return refuse("Select a calculation method", "");
    }
    return out;
}

namespace {
// The decimals a size was typed with, so a description never shows a rounded
// size (9.525 mm nozzles read "9.525", not "10"); at most six.
int typedDecimals(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(u'.');
    if (point < 0)
        return 0;
    int n = 0;
    for (qsizetype i = point + 1; i < t.size() && t[i].isDigit(); ++i)
        ++n;
    return std::min(n, 6);
}
} // namespace

NozzleTotal nozzletotal(const QList<QPair<QString, QString>>& rows, double ndfac, int nddec, const QString& ndlab) {
    NozzleTotal out;
    QString desc;
    for (const auto& [qtyText, diamText] : rows) {
        const int q = data::texttoint(qtyText);
        const double s = data::texttofloat(diamText);
        const double dn = ndfac != 0 ? s / ndfac / 32 : 0;
        const double area = q * M_PI * dn * dn / 4;
        if (area > 0) {
            out.area += area;
            desc += ',' + data::ltrim(data::inttext(q, 4)) + 'x' +
                    data::ltrim(data::floattext(s, 8, std::max(nddec, typedDecimals(diamText))));
        }
    }
    if (!data::isblank(desc))
        out.description = desc.mid(1, 99) + ' ' + ndlab;
    return out;
}

} // namespace zelkor::wellbore
