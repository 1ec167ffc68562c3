#include "common/forms.h"
#include "pathplan/pathplanhooks.h"
#include "pathplan/tpfpathplan.h"

namespace zelkor::app {

PathplanHooks& pathplanhooks() {
    static PathplanHooks hooks;
    return hooks;
}

// The standard path plots dialog and the window's preview, tortuosity page
// and standard plot check (planextras.cpp).
void registerPathplanExtras();

// The path-planning windows shown by name.
void registerPathplanForms() {
    registerForm(QStringLiteral("pfpathplan"), [](QWidget* parent) { return new Tpfpathplan(parent); });
    registerPathplanExtras();
}

} // namespace zelkor::app
