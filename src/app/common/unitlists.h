#pragma once

// Unit lists of dialogs. A list's category is named by the last two letters of
// its object name ("lbln" depth, "cbwt" force ...), the only link between a
// control and its category. Lists may be QListWidget or QComboBox.

class QWidget;

namespace zelkor::app {

// Fills the list with the translated labels of its category's options and
// selects the option in force; an unknown code gives the one item "No units".
void fillunitcombo(QWidget* list);
// Takes the list's selected option into the units string in force (not applied
// until the string is saved).
void unitcombochange(const QWidget* list);
// Fills an import unit list with "n - label" items of category cat, after
// "0 - None" when withNone; nothing is selected.
void fillunitlist(QWidget* list, int cat, bool withNone);
// The option number of the chosen "n - label" item; 0 when none is chosen.
int unitlistoption(const QWidget* list);

} // namespace zelkor::app
