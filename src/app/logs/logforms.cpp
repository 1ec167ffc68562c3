#include "common/forms.h"

#include "logs/logdialogs.h"
#include "logs/tdfimportlog.h"
#include "logs/tdflogcalc.h"
#include "logs/tdflogsamp.h"
#include "logs/tdflplwiz.h"
#include "logs/tpflog.h"
#include "logs/ttflogdef.h"
#include "logs/ttflogdet.h"
#include "logs/ttflogimpfmt.h"
#include "logs/ttflplhdr.h"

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
    registerForm(QStringLiteral("tflogimpfmt"), [](QWidget* parent) { return new Ttflogimpfmt(parent); });
    registerForm(QStringLiteral("tflplhdr"), [](QWidget* parent) { return new Ttflplhdr(parent); });
    registerForm(QStringLiteral("dflplwiz"), [](QWidget* parent) { return new Tdflplwiz(parent); });
    // One log plot window for the program: the plot engine holds one log plot.
    registerForm(QStringLiteral("pflog"), [](QWidget* parent) {
        Tpflog& window = sharedDialog<Tpflog>(parent);
        if (window.isVisible())
            window.startshow(); // already open: it shows the plot built last
        return &window;
    });
    registerForm(QStringLiteral("dflulogtmp"), [](QWidget* parent) { return &sharedDialog<Tdflulogtmp>(parent); });
    // The dialogs the data window shows modally and deletes afterwards.
    registerForm(QStringLiteral("dflogcalc"), [](QWidget* parent) { return new Tdflogcalc(parent); });
    registerForm(QStringLiteral("dflogsamp"), [](QWidget* parent) { return new Tdflogsamp(parent); });
    registerForm(QStringLiteral("dftimedepth"), [](QWidget* parent) { return new Tdftimedepth(parent); });
    registerForm(QStringLiteral("dflogtvd"), [](QWidget* parent) { return new Tdflogtvd(parent); });
    registerForm(QStringLiteral("dflulct"), [](QWidget* parent) { return &sharedDialog<Tdflulct>(parent); });
    registerForm(QStringLiteral("tflogcalctemp"), [](QWidget* parent) { return new Ttflogcalctemp(parent); });
}

} // namespace zelkor::app
