/*
 * Puts the calculators of the calculation area into the window registry, each under a fixed name
 * with a lambda that makes a new window for the parent it is given. The last two calls hand over
 * to functions that register further windows of the area.
 */
#include "calc/tdfbhacalc.h"
#include "calc/tfawob.h"
#include "calc/tdfbithyd.h"
#include "calc/tdfexpcalc.h"
#include "calc/tdfsurfhyd.h"
#include "calc/tfresult.h"
#include "calc/tpfrheo.h"
#include "common/forms.h"

namespace zelkor::app {

// The calculators of the calculation area, shown by name.
void registerCalcForms() {
    registerForm(QStringLiteral("dfbhacalc"), [](QWidget* parent) { return new Tdfbhacalc(parent); });
    registerForm(QStringLiteral("dfexpcalc"), [](QWidget* parent) { return new Tdfexpcalc(parent); });
    registerForm(QStringLiteral("dfbithyd"), [](QWidget* parent) { return new Tdfbithyd(parent); });
    registerForm(QStringLiteral("dfsurfhyd"), [](QWidget* parent) { return new Tdfsurfhyd(parent); });
    registerForm(QStringLiteral("pfrheo"), [](QWidget* parent) { return new Tpfrheo(parent); });
    registerResultForms();
    registerWobForms();
}

} // namespace zelkor::app
