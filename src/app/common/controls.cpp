#include "common/controls.h"

#include "data/hbqutils.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zelkor::app {

namespace {

bool isEditLike(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// The background for every colour group, so the colour shows whether the
// style paints a disabled control from the disabled group or not. A combo box
// without an edit field paints its face with the button role, so both are set.
void setBackground(QWidget* w, bool enabled) {
    const QPalette standard = QApplication::palette(w);
    QPalette pal = w->palette();
    const bool combo = qobject_cast<QComboBox*>(w) != nullptr;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor disabledColour = data::utilColor(data::disabledcolour);
        pal.setColor(group, QPalette::Base, enabled ? standard.color(group, QPalette::Base) : disabledColour);
        if (combo)
            pal.setColor(group, QPalette::Button, enabled ? standard.color(group, QPalette::Button) : disabledColour);
    }
    w->setPalette(pal);
}

} // namespace

void enablecontrol(QWidget* control, bool enabled) {
    if (!control)
        return;
    if (isEditLike(control))
        setBackground(control, enabled);
    control->setEnabled(enabled);
}

void enableedit(QLineEdit* edit, bool enabled) {
    enablecontrol(edit, enabled);
}

void enabledbedit(QLineEdit* edit, bool enabled) {
    enablecontrol(edit, enabled);
}

void enablecombo(QComboBox* combo, bool enabled) {
    enablecontrol(combo, enabled);
}

void enablecheck(QAbstractButton* check, bool enabled) {
    if (check)
        check->setEnabled(enabled);
}

void enabledbcheck(QAbstractButton* check, bool enabled) {
    enablecheck(check, enabled);
}

} // namespace zelkor::app
