#include "common/forms.h"
#include "pathplan/tdfpathplots.h"

namespace zelkor::app {

// The path-planning windows shown by name.
void registerPathplanForms() {
    // A new dialog at every opening; the choices it keeps live with the session, not the instance.
    registerForm(QStringLiteral("dfpathplots"), [](QWidget* parent) { return new Tdfpathplots(parent); });
}

} // namespace zelkor::app
