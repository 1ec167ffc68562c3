#include "common/forms.h"
#include "pathplan/pathplanhooks.h"
#include "pathplan/tpfpathplan.h"

namespace zelkor::app {

PathplanHooks& pathplanhooks() {
    static PathplanHooks hooks;
    return hooks;
}

// The path-planning windows shown by name.
void registerPathplanForms() {
    registerForm(QStringLiteral("pfpathplan"), [](QWidget* parent) { return new Tpfpathplan(parent); });
}

} // namespace zelkor::app
