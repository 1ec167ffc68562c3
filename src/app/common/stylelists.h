#pragma once

// Combo boxes of the plot-definition editors: fill, line and marker styles as
// "n - name" items, and the result catalogue.

class QComboBox;

namespace zelkor::app {

void fillbrushstyles(QComboBox* combo); // 0 to 7
void fillpenstyles(QComboBox* combo);   // 0 to 4
// Symbols first to 15; the list stays empty when first is above 15.
void fillsymbols(QComboBox* combo, int first);
// The 49 catalogue rows; addresulttables keeps the present items unless clear.
void fillresulttables(QComboBox* combo);
void addresulttables(QComboBox* combo, bool clear);

} // namespace zelkor::app
