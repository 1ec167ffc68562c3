#pragma once

// The row checks of the scenario input editors (hole profile, geology, WOB,
// overpull and reaming intervals, pipe fill layers), the friction-factor quick
// add and the factors of the circulating profiles. The editors' rows are
// display copies: depths are in display units and are brought to stored units
// before they are compared with the stored table.

#include <QString>
#include <QStringList>

#include <array>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::wellbore {

// The problems of a row, as untranslated lines; none: the row is stored.

// A hole interval: a top depth of 0 or more and a diameter above 0. A
// description of blanks only is emptied.
QStringList holeProblems(data::Dataset& row);

// A geology interval: top, bottom and description given, top not below the
// bottom, a justification of T, C or B (or none), and for a new row a top that
// no stored interval has (for an edited row: no move onto another row's top).
// `stored` is the geology table in stored units.
QStringList geologyProblems(data::Dataset& row, bool inserting, const data::Dataset& stored);

// True when a stored row shows the depth typed in display units: the two are
// compared as the grid shows them, at the display decimals. The field is
// looked up by name in both.
bool depthTaken(const data::Dataset& stored, const QString& field, double displayDepth);
// True when the depth of a new row, or the changed depth of an edited one
// (row: the display copy, at the row being posted), is one another row
// already shows.
bool depthRepeated(const data::Dataset& row, const QString& field, bool inserting, const data::Dataset& stored);

// A WOB or overpull interval: a new or edited row may not repeat a stored depth.
QStringList intervalProblems(const data::Dataset& row, bool inserting, const data::Dataset& stored);

// A reaming interval: a depth, and RPM and ROP above 0 when reaming; a new row
// may not repeat a stored depth.
QStringList reamingProblems(const data::Dataset& row, bool inserting, const data::Dataset& stored);

// A pipe fill layer: a length and a mud weight (0 counts as given).
QStringList fillProblems(const data::Dataset& row);

// The friction factor the quick add offers for the scenario's mud type:
// water-based 0.1, "C" 0.3, anything else 0.2.
double quickAddFactor(const QString& mudType);

// The two rows of a quick add: the cased hole from surface and the open hole
// from the casing depth (display units), every factor the same.
struct FrictionRow {
    double depth;
    double factor;
    QString desc;
    bool calc;
};
std::array<FrictionRow, 2> quickAddRows(double casingDepth, double factor);

// The factor for an effective value typed over a base value; the current
// factor when there is no base to divide by.
double circulatingFactor(double effective, double base, double current);

} // namespace zelkor::wellbore
