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

namespace zelkor::app {

// A line edit whose letters are upper-cased as they are typed; maxLength 0
// sets no limit.
QLineEdit* upperEdit(QWidget* parent, const char* name, int maxLength);
// A push button with its caption translated and its object name.
QPushButton* dialogButton(QWidget* parent, const char* name, const char* caption);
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
