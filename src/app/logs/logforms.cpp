#include "common/forms.h"
#include "logs/logdialogs.h"
#include "logs/tdfimportlog.h"
#include "logs/ttflogdef.h"
#include "logs/ttflogdet.h"

namespace zelkor::app {

// The log windows and the look-ups they share.
void registerLogForms() {
    registerForm(QStringLiteral("tflogdef"), [](QWidget* parent) { return new Ttflogdef(parent); });
    registerForm(QStringLiteral("tflogtemp"), [](QWidget* parent) { return new Ttflogtemp(parent); });
    // A new data window at every opening; the registry closes the open one first.
    registerForm(QStringLiteral("tflogdet"), [](QWidget* parent) { return new Ttflogdet(parent); });
    // The import is made afresh for each table; its boxes remember what was typed.
    registerForm(QStringLiteral("dfimportlog"), [](QWidget* parent) { return new Tdfimportlog(parent); });
    registerForm(QStringLiteral("dflulogtab"), [](QWidget* parent) { return &sharedDialog<Tdflulogtab>(parent); });
    registerForm(QStringLiteral("dflulogtmp"), [](QWidget* parent) { return &sharedDialog<Tdflulogtmp>(parent); });
}

} // namespace zelkor::app
