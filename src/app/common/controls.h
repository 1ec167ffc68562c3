#pragma once

// Enabling and colouring input controls. Every editor that locks a field goes
// through these, so a disabled edit or combo box always shows the pale green of
// the standard colour table and an enabled one the window's own background.

class QWidget;
class QLineEdit;
class QComboBox;
class QAbstractButton;

namespace zelkor::app {

// Colours edit-like controls (line edits, text edits, combo boxes, spin boxes)
// and then sets the enabled state; any other control only gets enabled or not.
// A null control is ignored.
void enablecontrol(QWidget* control, bool enabled);

void enableedit(QLineEdit* edit, bool enabled);
// Data-aware edit boxes are line edits bound to a field; the same rule applies.
void enabledbedit(QLineEdit* edit, bool enabled);
void enablecombo(QComboBox* combo, bool enabled);
// Check boxes keep their colour.
void enablecheck(QAbstractButton* check, bool enabled);
void enabledbcheck(QAbstractButton* check, bool enabled);

} // namespace zelkor::app
