#include "common/forms.h"
#include "wellbore/ttfpath.h"
#include "wellbore/ttfstring.h"

namespace zelkor::app {

// The wellbore windows shown by name.
void registerWellboreForms() {
    registerForm(QStringLiteral("tfpath"), [](QWidget* parent) { return new Ttfpath(parent); });
    registerForm(QStringLiteral("tfstring"), [](QWidget* parent) { return new Ttfstring(parent); });
}

} // namespace zelkor::app
