/*
 * Ties window names to factories, so that a wellbore window can be created from its name alone. A
 * factory takes the parent widget, passes it to the window's constructor and returns the new
 * window; nothing is constructed until the factory is called. The names are the lookup keys, so a
 * changed string also has to change wherever a window is asked for by that name.
 */
#include "common/forms.h"
#include "wellbore/inputtables.h"
#include "wellbore/tdftortwiz.h"
#include "wellbore/ttfcasing.h"
#include "wellbore/ttfcircprofile.h"
#include "wellbore/ttfffprof.h"
#include "wellbore/ttfgeology.h"
#include "wellbore/ttfhole.h"
#include "wellbore/ttflibraries.h"
#include "wellbore/ttfpath.h"
#include "wellbore/ttfstrcomp.h"
#include "wellbore/ttfstring.h"
#include "wellbore/ttfstrlib.h"

namespace zelkor::app {

// The wellbore windows shown by name.
void registerWellboreForms() {
    // The lambdas capture nothing, so a factory depends on no state of this function and can be
    // called after it has returned.
    registerForm(QStringLiteral("tfpath"), [](QWidget* parent) { return new Ttfpath(parent); });
    registerForm(QStringLiteral("dftortwiz"), [](QWidget* parent) { return new Tdftortwiz(parent); });
    registerForm(QStringLiteral("tfstring"), [](QWidget* parent) { return new Ttfstring(parent); });
    registerForm(QStringLiteral("tfstrlib"), [](QWidget* parent) { return new Ttfstrlib(parent); });
    registerForm(QStringLiteral("tfstrcomp"), [](QWidget* parent) { return new Ttfstrcomp(parent); });
    registerForm(QStringLiteral("tfholecomp"), [](QWidget* parent) { return new Ttfholecomp(parent); });
    registerForm(QStringLiteral("tfgrades"), [](QWidget* parent) { return new Ttfgrades(parent); });
    registerForm(QStringLiteral("tfmatlib"), [](QWidget* parent) { return new Ttfmatlib(parent); });
    registerForm(QStringLiteral("tfcemlib"), [](QWidget* parent) { return new Ttfcemlib(parent); });
    registerForm(QStringLiteral("tfhole"), [](QWidget* parent) { return new Ttfhole(parent); });
    registerForm(QStringLiteral("tfffprof"), [](QWidget* parent) { return new Ttfffprof(parent); });
    registerForm(QStringLiteral("tfcasing"), [](QWidget* parent) { return new Ttfcasing(parent); });
    registerForm(QStringLiteral("tfgeology"), [](QWidget* parent) { return new Ttfgeology(parent); });
    // The input-table and circulating windows are registered by functions of their own, called
    // here so that one call covers these groups too.
    registerInputTableForms();
    registerCirculatingForms();
}

} // namespace zelkor::app
