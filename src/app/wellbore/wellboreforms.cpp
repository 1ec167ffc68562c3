#include "common/forms.h"
#include "wellbore/inputtables.h"
#include "wellbore/ttfcasing.h"
#include "wellbore/ttfcircprofile.h"
#include "wellbore/ttfffprof.h"
#include "wellbore/ttfgeology.h"
#include "wellbore/ttfhole.h"
#include "wellbore/ttfpath.h"
#include "wellbore/ttfstring.h"

namespace zelkor::app {

// The wellbore windows shown by name.
void registerWellboreForms() {
    registerForm(QStringLiteral("tfpath"), [](QWidget* parent) { return new Ttfpath(parent); });
    registerForm(QStringLiteral("tfstring"), [](QWidget* parent) { return new Ttfstring(parent); });
    registerForm(QStringLiteral("tfhole"), [](QWidget* parent) { return new Ttfhole(parent); });
    registerForm(QStringLiteral("tfffprof"), [](QWidget* parent) { return new Ttfffprof(parent); });
    registerForm(QStringLiteral("tfcasing"), [](QWidget* parent) { return new Ttfcasing(parent); });
    registerForm(QStringLiteral("tfgeology"), [](QWidget* parent) { return new Ttfgeology(parent); });
    registerInputTableForms();
    registerCirculatingForms();
}

} // namespace zelkor::app
