#pragma once

// Small pieces shared by the dialogs: the register dialogs, the format and
// printer dialogs.

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>

#include <functional>
#include <initializer_list>

class QAbstractItemView;
class QBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zelkor::app {

// A line edit whose letters are upper-cased as they are typed; maxLength 0
// sets no limit.
QLineEdit* upperEdit(QWidget* parent, const char* name, int maxLength);
// A push button with its caption translated and its object name.
QPushButton* dialogButton(QWidget* parent, const char* name, const char* caption);
// A push button with its object name and its caption as written, added to row.
QPushButton* rowButton(QBoxLayout* row, QWidget* parent, const char* name, const char* caption);
// A number box: right-aligned, at most maxWidth pixels wide; a read-only one
// takes no focus.
QLineEdit* numberBox(QWidget* parent, const QString& name, int maxWidth, bool readOnly = false);
// The number typed in a plain box, read whole as a table's field reads it:
// "9 5/8" is 9.625, while "12x.5", "12 ft" and letters are no number. A size
// typed as inches and a fraction is brought to the unit type's unit shown (0:
// taken as typed). Blank text reads as blank. Otherwise the field's message,
// naming label, is shown, the box takes the focus, value is left alone and
// false is returned.
bool boxnumber(QLineEdit* box, const QString& label, double& value, int unitType = 0, double blank = 0.0);
// The same for a whole number within 32 bits.
bool boxinteger(QLineEdit* box, const QString& label, int& value, int blank = 0);
// The same for a cell of a table widget typed in like a box: a refused cell
// becomes the current one and the table takes the focus.
bool cellinteger(QTableWidget* grid, int row, int column, const QString& label, int& value, int blank = 0);
// A label whose text wraps.
QLabel* wrappedNote(QWidget* parent, const QString& text);
// The row along a dialog's foot: the status label (object name "lblstatus")
// taking the room left, then the buttons in the order given. Returns the label.
QLabel* statusRow(QBoxLayout* layout, QWidget* parent, std::initializer_list<QWidget*> buttons);
// OK (running ok), Cancel and Help (showhelp with helpCode) in a row.
QHBoxLayout* okCancelHelp(QDialog* d, const QString& helpCode, std::function<void()> ok);
// The foot of a look-up: OK (object name "OKBtn", the default) and Cancel
// ("CancelBtn"), captions as written, at the right of a row added to layout.
// OK and a double click in grid run pick and close the dialog with Ok;
// Cancel runs cancel.
void lookupButtons(QDialog* d, QBoxLayout* layout, QAbstractItemView* grid, std::function<void()> pick,
                   std::function<void()> cancel);
// F1 anywhere in the window shows its help page.
void helpOnF1(QWidget* w, const QString& helpCode);

} // namespace zelkor::app
