#pragma once

// Translating a window's texts: every window passes itself to translateform
// when it is shown. Controls are found by object name; the look-ups and the
// collection of texts not yet translated are the core translation layer's
// (shell/translate.h). Nothing changes while no alternate language is defined.

#include <QObject>

class QAbstractItemView;
class QGroupBox;
class QObject;
class QTabWidget;
class QWidget;

namespace zelkor::app {

// The window title and the captions of the labels, buttons, check and radio
// boxes, radio groups, tab pages and grid column titles the window holds, in
// the direction of the translation switch (back to English when off; a caption
// the window built through translatetext goes back too). Plain group boxes,
// edit and combo boxes and menus are not translated.
void translateform(QWidget* form);
// One control by its kind, within the pass translateform runs.
void translatecomp(QObject* comp);
// The column titles of a grid.
void translategrid(QAbstractItemView* grid);
// The tab captions of a page control.
void translatepages(QTabWidget* pages);
// A radio group (a group box holding a button group): its caption, then the
// texts of its buttons.
void translateradiogroup(QGroupBox* group);
// The main window's menu items (by their object names, from `trmenu`) and its
// six title lines (labels "line1s", "line1g", "line1b" ... "line6b").
void translatemenus(QWidget* mainWindow);

// Long-lived dialogs translate themselves on show only when the translation
// switch changed since their last translation; they start as "translated off".
class TranslationMemo {
public:
    void clear() { last_ = false; }
    void translateIfChanged(QWidget* form);

private:
    bool last_ = false;
};

// Passes every window to translateform as it is shown, so each form is
// translated without code of its own: installed on the application by the
// main window. Windows that translate themselves (long-lived dialogs with a
// TranslationMemo) may be translated once more; the pass is idempotent.
class FormTranslator : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace zelkor::app
