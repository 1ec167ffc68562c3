#include "common/forms.h"
#include "plot/tdfbitmap.h"
#include "plot/tdfcplscale.h"
#include "plot/tdfdplscale.h"
#include "plot/tdfpplscale.h"
#include "plot/tdfprinters.h"
#include "plot/tpfcross.h"
#include "plot/tpfdepth.h"
#include "plot/tpfpath.h"
#include "plot/twfdpl.h"

namespace zelkor::app {

// The plot dialogs shown by name (each is the one kept instance) and the plot windows.
void registerPlotForms() {
    registerForm(QStringLiteral("dfprinters"), [](QWidget* parent) { return &dfprinters(parent); });
    registerForm(QStringLiteral("dfbitmap"), [](QWidget* parent) { return &dfbitmap(parent); });
    registerForm(QStringLiteral("dfdplscale"), [](QWidget* parent) { return &dfdplscale(parent); });
    // A new depth plot window at every opening, on the plot built last.
    registerForm(QStringLiteral("pfdepth"), [](QWidget* parent) { return new Tpfdepth(parent); });
    registerForm(QStringLiteral("dfcplscale"), [](QWidget* parent) { return &dfcplscale(parent); });
    // Every opening makes a window of its own (as the depth plot window).
    registerForm(QStringLiteral("pfcross"), [](QWidget* parent) { return new Tpfcross(parent); });
    registerForm(QStringLiteral("dfpplscale"), [](QWidget* parent) { return &dfpplscale(parent); });
    // A new path plot window at every opening, on the path plot built last.
    registerForm(QStringLiteral("wfdpl"), [](QWidget* parent) { return new Twfdpl(parent); });
    registerForm(QStringLiteral("pfpath"), [](QWidget* parent) { return new Tpfpath(parent); });
}

} // namespace zelkor::app
