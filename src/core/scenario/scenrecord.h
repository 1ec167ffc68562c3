#pragma once

// The rules of the scenario record that its window applies: the values a new
// record starts with, the checks a record must pass before it is stored, the
// checks each calculate button makes, and the two rheology calculators.
// Everything works on a dataset row and returns texts (already translated),
// so the window and the tests share it.

#include "data/dataset.h"

#include <QString>
#include <QStringList>

namespace zelkor::scenario {

// Appends the one record of a scenario with the creation defaults (stored
// units) and posts it; desc is the scenario's description.
void appendcreationdefaults(data::Dataset& scenario, const QString& desc);

// The loading branch of the record check: a type other than "P" or "A" becomes
// "P" (a type "D" also sets the operation to "DR"). True when it changed a value.
bool mendloadedtype(data::Dataset& rec);

// Fills the defaults a stored record needs (block weights and torques 0, fill
// profile off, mud type "W") and returns the problems of the row being
// posted, each a translated text; empty when the record may be stored.
QStringList scenarioproblems(data::Dataset& rec);
// The whole message shown for problems.
QString scenarioproblemtext(const QStringList& problems);

// The input checks of the three calculate buttons, on the window's record
// (display units; an empty field is not zero).
QStringList tadcalcproblems(const data::Dataset& rec);
// True when the record runs a risk on friction factor (DF or RF) while no row
// of the friction-factor profile takes the five cases: every case would then
// compute the same factors. The question the window asks then.
bool ffcasesunused(const data::Dataset& rec, const data::Dataset& ffprof);
QString ffcasesunusedtext();
QStringList hydcalcproblems(const data::Dataset& rec);
QStringList sascalcproblems(const data::Dataset& rec);
// The message of a calculate button's problems (torque and drag words it a
// little differently from the other two).
QString calcproblemtext(const QStringList& problems, bool torqueAndDrag);

// PV and YP from the 600 and 300 rpm Fann readings, and back. Values in and
// out are as shown (display units); each value converts with the factor of its
// own field's unit type. False, with the message to show, when an input is
// not above 0.
struct Rheology {
    double pv = 0, yp = 0, r600 = 0, r300 = 0;
};
bool pvypfromfann(double r600, double r300, double pvFactor, double ypFactor, Rheology& out, QString& message);
bool fannfrompvyp(double pv, double yp, double pvFactor, double ypFactor, Rheology& out, QString& message);

} // namespace zelkor::scenario
