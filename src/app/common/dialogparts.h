#pragma once

// Small pieces shared by the dialogs: the register dialogs, the format and
// printer dialogs.

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>

#include <functional>

namespace zelkor::app {

// A line edit whose letters are upper-cased as they are typed.
QLineEdit* upperEdit(QWidget* parent, const char* name, int maxLength);
// OK (running ok), Cancel and Help (showhelp with helpCode) in a row.
QHBoxLayout* okCancelHelp(QDialog* d, const QString& helpCode, std::function<void()> ok);
// F1 anywhere in the window shows its help page.
void helpOnF1(QWidget* w, const QString& helpCode);

} // namespace zelkor::app
