#pragma once

// The arithmetic of the junk slot area and nozzle calculators. Stored units:
// diameters in inches, areas in square inches; nozzle diameters are typed in
// the display unit of the nozzle-diameter category (stored: 32nds of an inch).

#include <QList>
#include <QPair>
#include <QString>

namespace zelkor::wellbore {

enum class JsaMethod { None, Blades, AnnulusPercent, HolePercent, Actual };

struct JsaInput {
    JsaMethod method = JsaMethod::None;
    int blades = 0;
    double bladeDiam = 0, width = 0, body = 0; // inches
    double annulusFraction = 0, holeFraction = 0;
    double actual = 0; // square inches, for JsaMethod::Actual
};

struct JsaOutcome {
    QString message; // the first problem, translated; empty when computed
    QString focus;   // "blades", "diam", "width", "body", "ann" or "hole"
    double jsa = 0, holeArea = 0, annulusArea = 0;
    bool ok() const { return message.isEmpty(); }
};

// The flow area between the blades and the hole. The blade method counts each
// blade as a rectangle of its width and half the diameter difference; a
// negative result (blades wider than the annulus) is returned as it is.
JsaOutcome jsacalc(const JsaInput& in);

struct NozzleTotal {
    double area = 0;     // square inches
    QString description; // "3x12,2x14 <unit>"; empty when no nozzle counts
};
// Rows of (quantity text, diameter text); a quantity is cut at its point.
NozzleTotal nozzletotal(const QList<QPair<QString, QString>>& rows, double ndfac, int nddec, const QString& ndlab);

} // namespace zelkor::wellbore
