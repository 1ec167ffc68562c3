#include "common/forms.h"
#include "plot/tdfbitmap.h"
#include "plot/tdfcplscale.h"
#include "plot/tdfprinters.h"
#include "plot/tpfcross.h"

namespace zelkor::app {

// The plot dialogs shown by name; each is the one kept instance.
void registerPlotForms() {
    registerForm(QStringLiteral("dfprinters"), [](QWidget* parent) { return &dfprinters(parent); });
    registerForm(QStringLiteral("dfbitmap"), [](QWidget* parent) { return &dfbitmap(parent); });
    registerForm(QStringLiteral("dfcplscale"), [](QWidget* parent) { return &dfcplscale(parent); });
    // Every opening makes a window of its own (as the depth plot window).
    registerForm(QStringLiteral("pfcross"), [](QWidget* parent) { return new Tpfcross(parent); });
}

} // namespace zelkor::app
