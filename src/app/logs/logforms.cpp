#include "common/forms.h"

#include "logs/logdialogs.h"
#include "logs/tdflplwiz.h"
#include "logs/tpflog.h"
#include "logs/ttflogdef.h"
#include "logs/ttflogdet.h"
#include <QPointer>

namespace zelkor::app {

// The log windows and the look-ups they share.
void registerLogForms() {
    registerForm(QStringLiteral("tflogdef"), [](QWidget* parent) { return new Ttflogdef(parent); });
    registerForm(QStringLiteral("tflogtemp"), [](QWidget* parent) { return new Ttflogtemp(parent); });
    // A new data window at every opening; the registry closes the open one first.
    registerForm(QStringLiteral("tflogdet"), [](QWidget* parent) { return new Ttflogdet(parent); });
    registerForm(QStringLiteral("dflulogtab"), [](QWidget* parent) { return &sharedDialog<Tdflulogtab>(parent); });
    registerForm(QStringLiteral("dflplwiz"), [](QWidget* parent) { return new Tdflplwiz(parent); });
    // One log plot window for the program: the plot engine holds one log plot.
    registerForm(QStringLiteral("pflog"), [](QWidget* parent) {
        static QPointer<Tpflog> window;
        if (!window)
            window = new Tpflog(parent);
        else if (window->isVisible())
            window->startshow(); // already open: it shows the plot built last
        return window.data();
    });
    registerForm(QStringLiteral("dflulogtmp"), [](QWidget* parent) { return &sharedDialog<Tdflulogtmp>(parent); });
}

} // namespace zelkor::app
