#pragma once

// Numbers as a user types them into a field: read whole, sizes in inches and
// a fraction recognised, and brought to the unit the field shows.

#include "data/status.h"

#include <QString>

namespace zelkor::data {

// A number typed into a field, read whole: text after the number ("12 ft",
// "9-5/8x") is no number, never one cut short. Blank text is no number either.
// Sizes are read as texttofloat reads them: 9-5/8, 9-58, 13-316 and 9 5/8.
struct TypedNumber {
    double value = 0;    // 0 when not read
    bool read = false;   // the whole text is one number
    bool inches = false; // written as whole inches and a fraction (a size)
};
TypedNumber readtypednumber(const QString& s);

// The display value of a number typed into a field of the unit type, or the
// message naming the field by label. The whole text must read as a number.
// A size typed as inches and a fraction ("8-1/2", "9 5/8") is in inches: a
// field whose unit measures in inches takes it converted to the unit shown
// (8-1/2 is 215.90 mm); a field of another unit refuses it; a field without a
// unit takes it as typed.
Status typedvalue(const QString& text, int unitType, const QString& label, double& shown);

// A whole number typed into a field: the text must read as one number, which
// is rounded and must lie within 32 bits; otherwise the message names the
// field by label.
Status typedinteger(const QString& text, const QString& label, int& value);

// The unit type the definitions give a field of a table (a result or path
// table by its definition's name); 0 when none is known.
int fieldunittype(const QString& table, const QString& field);

} // namespace zelkor::data
