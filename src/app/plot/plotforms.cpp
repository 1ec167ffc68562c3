#include "common/forms.h"
#include "plot/tdfbitmap.h"
#include "plot/tdfprinters.h"

namespace zelkor::app {

// The plot dialogs shown by name; each is the one kept instance.
void registerPlotForms() {
    registerForm(QStringLiteral("dfprinters"), [](QWidget* parent) { return &dfprinters(parent); });
    registerForm(QStringLiteral("dfbitmap"), [](QWidget* parent) { return &dfbitmap(parent); });
}

} // namespace zelkor::app
