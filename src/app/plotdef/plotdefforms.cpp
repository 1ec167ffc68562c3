#include "common/forms.h"
#include "plotdef/lookups.h"
#include "plotdef/ttfcplhdr.h"
#include "plotdef/ttfdplhdr.h"
#include "plotdef/ttfpplhdr.h"

namespace zelkor::app {

// The plot definition editors, each opened from the Graphics menu.
void registerPlotDefForms() {
    registerForm(QStringLiteral("tfdplhdr"), [](QWidget* parent) { return new Ttfdplhdr(parent); });
    registerForm(QStringLiteral("tfpplhdr"), [](QWidget* parent) { return new Ttfpplhdr(parent); });
    registerForm(QStringLiteral("tfcplhdr"), [](QWidget* parent) { return new Ttfcplhdr(parent); });
    // The look-up dialogs: each the one kept instance.
    registerForm(QStringLiteral("dflucurve"), [](QWidget* parent) { return &dflucurve(parent); });
    registerForm(QStringLiteral("dfluline"), [](QWidget* parent) { return &dfluline(parent); });
    registerForm(QStringLiteral("dflufield"), [](QWidget* parent) { return &dflufield(parent); });
    registerForm(QStringLiteral("dflulog"), [](QWidget* parent) { return &dflulog(parent); });
}

} // namespace zelkor::app
