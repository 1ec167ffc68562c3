#pragma once

// Combo boxes of the plot-definition editors: fill, line and marker styles as
// "n - name" items, and the result catalogue.

#include "common/datasetmodel.h"

class QComboBox;
class QFont;

namespace zelkor::data {
class Dataset;
}

namespace zelkor::app {

void fillbrushstyles(QComboBox* combo); // 0 to 7
void fillpenstyles(QComboBox* combo);   // 0 to 4
// Symbols first to 15; the list stays empty when first is above 15.
void fillsymbols(QComboBox* combo, int first);
// A number field bound to a combo of "n - name" items: the item of the field's
// number is shown (none when no item has it) and the number of the chosen item
// is written (DataBinder::setFieldFormat).
FieldFormat numbereditemformat(QComboBox* combo);
// The 49 catalogue rows; addresulttables keeps the present items unless clear.
void fillresulttables(QComboBox* combo);
// A plot title font from its fields as typed: font name, size (ignored below 1)
// and style letters "B", "I", "U", "S".
QFont fontoffields(const QString& type, const QString& sizeText, const QString& style);
// The style letters of a font: "B", "I", "U", "S" in that order.
QString fontstyleletters(const QFont& font);
// The row (put into edit) takes the font's name, size (14 when it has none) and
// style letters in the order B, I, U, S, into fonttype, fontsize, fontstyle.
void storefont(data::Dataset& row, const QFont& font);
void addresulttables(QComboBox* combo, bool clear);

} // namespace zelkor::app
