#include "common/forms.h"
#include "scenario/tfmscenario.h"

namespace zelkor::app {

// The scenario windows shown by name.
void registerScenarioForms() {
    registerForm(QStringLiteral("fmscenario"), [](QWidget* parent) { return new Tfmscenario(parent); });
}

} // namespace zelkor::app
