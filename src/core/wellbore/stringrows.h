#pragma once

// The rules of the drill string editor that are more than showing a row: the
// row check, cumulative lengths, class to wall thickness, duplicate removal,
// the component library filter, picking a component into a row and saving a
// row back as a component, and the strength limits of a row's pipe.
//
// Rows are display copies of `string` and `strlib`; the string editor and the
// component library editor call these, and so do the tests.

#include "data/dataset.h"
#include "wellbore/tubecalcs.h"

#include <QString>
#include <QStringList>

namespace zelkor::wellbore {

// Type codes are tested by a text search, as the item types always were:
// "IT" is one of "WLINE,BIT".
bool typeWithin(const QString& type, const QString& list);

// The problems of a string row about to be stored (translated lines); tidies
// the row on the way (blank description, missing wall and tool joint
// percentages) and clears the tube fields of a wireline.
QStringList checkStringRow(data::Dataset& row);

// CUMLEN of every row in SEQ order: the running total of LENGTH, capped at
// 99999 ft shown in the display unit.
inline constexpr double kStringTop = 99999;
void cumulativeLengths(data::Dataset& rows);

// The wall thickness a class stands for: "N" 100, "P" 80, "2" 70; any other
// class keeps the current value.
int classWallThickness(const QString& cls, int current);

// Deletes rows whose SEQ, LENGTH text and DESC text equal the row before
// them in SEQ order; stops after deleting a duplicate of the last row.
// Returns the number deleted.
int removeDuplicateRows(data::Dataset& rows);

// The filter boxes of a component list.
struct ComponentFilter {
    bool typeOnly = true; // limit to the type below
    QString type;
    QString minOd, minAirWeight; // as typed, display units
    QString gradePrefix, connectionPrefix;
};
// The filter text ("" for none). Typed text reaches the filter only as a
// quoted string or a number read from it.
QString componentFilterText(const ComponentFilter& f);

// Copies the library's current row into the string row being edited (both
// display copies). A row of type "HCA" fills the hole-cleaning-aid fields;
// true then.
bool pickComponent(data::Dataset& lib, data::Dataset& row);
// Library limits (collapse, burst, tension, torsion) hold for the class the
// library row gives; a blank class stands for new pipe "N". When the picked
// row's class differs (drill pipe is picked as premium "P"), the limits are
// calculated for the row's class and its wall thickness, in display units at
// their display decimals. A class whose limits cannot be calculated keeps the
// library's limits and says why, so the user checks them.
struct PickedLimits {
    bool recalculated = false;
    QString message; // translated; empty unless the limits could not be calculated
};
PickedLimits pickedClassLimits(const data::Dataset& lib, data::Dataset& row, data::Dataset& grades);
// Appends a user component of the given type to the library from the string
// row (the section), or the row's hole-cleaning aid as an "HCA" component.
void appendComponent(data::Dataset& lib, data::Dataset& row, const QString& type);
void appendHcaComponent(data::Dataset& lib, data::Dataset& row);

// The strength limits of a row's pipe, in stored units.
struct StrengthRequest {
    double od = 0, id = 0; // inches
    QString cls;
    double wall = 0; // percent
    QString material, grade;
    bool operator==(const StrengthRequest&) const = default;
};
// The strength inputs of a string row (a display copy) in stored units.
StrengthRequest strengthinputs(const data::Dataset& row);
struct StrengthOutcome {
    bool calculated = false;
    QString message; // the first failed check, translated; empty when silent
    QString focus;   // field whose box takes the focus, when any
    TubeStrength limits;
};
// Looks the grade up in the grade library (by material and code) and runs
// the tube strength at no tension.
StrengthOutcome strengthlimits(const StrengthRequest& req, data::Dataset& grades);
// Limits follow the inputs they were calculated from. Each of the row's four
// limits that equals the calculation for the inputs `before` (as a pick, the
// calculator button or an earlier change left it) is calculated again for the
// row's inputs now; a limit the user typed stays as typed. Nothing changes
// when either calculation cannot be made. True when a limit changed.
bool followstrength(const StrengthRequest& before, data::Dataset& row, data::Dataset& grades);
// The minimum yield (psi) of a grade code with none entered: the number in
// characters 2 to 6 of the code times 1000; 0 when there is none.
double gradeYieldFromCode(const QString& code);

} // namespace zelkor::wellbore
