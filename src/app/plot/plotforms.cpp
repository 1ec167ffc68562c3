#include "common/forms.h"
#include "plot/tdfbitmap.h"
#include "plot/tdfdplscale.h"
#include "plot/tdfprinters.h"
#include "plot/tpfdepth.h"

namespace zelkor::app {

// The plot dialogs shown by name (each is the one kept instance) and the plot windows.
void registerPlotForms() {
    registerForm(QStringLiteral("dfprinters"), [](QWidget* parent) { return &dfprinters(parent); });
    registerForm(QStringLiteral("dfbitmap"), [](QWidget* parent) { return &dfbitmap(parent); });
    registerForm(QStringLiteral("dfdplscale"), [](QWidget* parent) { return &dfdplscale(parent); });
    // A new depth plot window at every opening, on the plot built last.
    registerForm(QStringLiteral("pfdepth"), [](QWidget* parent) { return new Tpfdepth(parent); });
}

} // namespace zelkor::app
