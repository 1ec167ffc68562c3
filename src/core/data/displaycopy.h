#pragma once

// Display copies. Editors never edit a global table directly: they copy it (or
// the rows a filter selects) into a private dataset of the same definition, in
// which every number is in the user's display unit, rounded to that unit's
// decimals, and write it back in stored units after an edit. The plain copies
// without conversion serve plot-definition editors and dialogs.
//
// Every routine takes its field list from the definition of table, so both
// datasets must hold every field of that definition; their other fields are
// left alone. An unknown definition or a missing field is returned as a failed
// status (the calling window shows it); nothing is copied then.
//
// A float field converts by its unit type: 1 to 30 by the category in force
// (19, side force per length, by the force factor times the side-force length
// factor, with the force decimals; absolute temperature with its offset);
// a negative unit type -n has no unit and keeps n decimals; no unit type keeps
// up to 6 decimals. -999 marks a missing value and is never converted.
// Numbers always use "." as the decimal point.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>

#include <vector>

namespace zelkor::data {

// The text a stored value shows as in a display copy ("-999" stays "-999"):
// rounded half away from zero to the display decimals, every integer digit
// kept; without a unit type trailing zeros are dropped. A null value shows as 0.
QString showvalue(const QVariant& stored, int unitType);
// The number a stored float shows as: converted and rounded to the display
// decimals (-999 stays -999).
double shownumber(double stored, int unitType);
// shownumber for many values of one unit type, its unit looked up once:
// the same numbers, value for value.
class ShowNumbers {
public:
    explicit ShowNumbers(int unitType);
    double operator()(double stored) const;

private:
    double offset_, factor_;
    int decimals_;
};
// The decimals a unit type shows; -1: up to six, trailing zeros dropped.
int showdecimals(int unitType);
// The stored value of a display text: "-999" is -999, other text is read as
// typed numbers are read (unreadable text gives 0) and divided by the factor.
double storevalue(const QString& displayText, int unitType);

// Display := every row of stored in display units (the result rule picks the
// definition of a result table). Stored's filter is switched off and stays so.
// More than 2000 rows are copied under the progress window. A null number
// shows as 0 and a null Boolean as false, unless keepNulls: then both stay
// null (a record whose empty fields mean "not set", such as the scenario's).
Status showtable(Dataset& stored, Dataset& display, const QString& table, bool keepNulls = false);
// The same for the named fields only (case aside; names the definition does
// not hold are passed over): the rows are all there, the other fields stay
// null. For a reader that uses a few fields of a wide table, such as a plot.
Status showfields(Dataset& stored, Dataset& display, const QString& table, const QStringList& fields);
// Display := the rows of stored that match filter, in display units.
Status showsubset(Dataset& stored, Dataset& display, const QString& table, const QString& filter);
// Stored := every row of display (as its filter stands), in stored units; a
// null number becomes 0 unless keepNulls.
Status storetable(Dataset& stored, Dataset& display, const QString& table, bool keepNulls = false);
// The rows of stored that match filter are replaced by every row of display.
Status storesubset(Dataset& stored, Dataset& display, const QString& table, const QString& filter);
// Display's current row in stored units appended to stored, or written over
// stored's current row (appended when stored is empty).
Status storerecord(Dataset& stored, Dataset& display, const QString& table, bool append);
// Src's current row appended to dst or written over dst's current row, unconverted.
Status copyrecord(Dataset& src, Dataset& dst, const QString& table, bool append);
// Dst := the rows of src that match filter, unconverted.
Status copysubset(Dataset& src, Dataset& dst, const QString& table, const QString& filter);
// The rows of dst that match filter are replaced by every row of src, unconverted.
Status replacesubset(Dataset& dst, Dataset& src, const QString& table, const QString& filter);
// As replacesubset, tolerating fields missing from src (they get their
// definition defaults) or from dst (skipped); true when either structure
// differs from the definition. Dst stays filtered by filter. An unknown table
// is retried under its catalogue definition name.
bool replacesubsetdef(Dataset& src, Dataset& dst, const QString& table, const QString& filter);
// Reads stored from the scenario directory when it has no rows, then showtable.
Status showresult(Dataset& stored, Dataset& display, const QString& table);

// --- Building blocks, shared with the log tables -------------------------------

// One definition row of a table, as the copy routines read it.
struct FieldRow {
    QString field;
    QString type; // the type letter, upper case
    int size = 0;
    int unittype = 0;
    QString defaultText;
};
// The rows of table in a definition table (fields or logfld, whose columns are
// table, no, field, type, size, unittype and default) in `no` order. The
// definition table's index is given back as it was. False when there are none.
bool definitionrows(Dataset& defs, const QString& table, std::vector<FieldRow>& rows);

enum class CopyKind {
    Plain, // every field as it stands
    Show,  // floats to display units
    Store, // floats to stored units
};
struct CopyOptions {
    CopyKind kind = CopyKind::Plain;
    bool boolAsValue = false; // a null Boolean becomes false (whole-table display copies)
    bool progress = false;    // more than 2000 rows go through the progress window
    bool keepNulls = false;   // null numbers and Booleans stay null (no 0, no false)
    bool valueByValue = false; // every value through the general copy, never a whole column (tests)
};
// Appends every visible row of src to dst by the definition rows; a field
// missing from either dataset fails before anything is copied.
Status copyrows(Dataset& src, Dataset& dst, const std::vector<FieldRow>& rows, const CopyOptions& options,
                const QString& table);
// Deletes the rows of ds that filter shows and switches the filter off again
// (keep: leaves it on). A bad filter changes nothing.
Status deletefiltered(Dataset& ds, const QString& filter, bool keep = false);

} // namespace zelkor::data
