#include "common/forms.h"
#include "pathplan/pathplanhooks.h"
#include "pathplan/tdfpathplots.h"
#include "pathplan/tpfpathplan.h"

namespace zelkor::app {

PathplanHooks& pathplanhooks() {
    static PathplanHooks hooks;
    return hooks;
}

// The path-planning windows shown by name.
void registerPathplanForms() {
    registerForm(QStringLiteral("pfpathplan"), [](QWidget* parent) { return new Tpfpathplan(parent); });
    // A new dialog at every opening; the choices it keeps live with the session, not the instance.
    registerForm(QStringLiteral("dfpathplots"), [](QWidget* parent) { return new Tdfpathplots(parent); });
}

} // namespace zelkor::app
