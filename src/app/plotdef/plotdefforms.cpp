#include "common/forms.h"
#include "plotdef/detaileditor.h"
#include "plotdef/lookups.h"
#include "plotdef/ttfcplhdr.h"
#include "plotdef/ttfdplcrv.h"
#include "plotdef/ttfdplhdr.h"
#include "plotdef/ttfdpllin.h"
#include "plotdef/ttfdplnot.h"
#include "plotdef/ttfdplshd.h"
#include "plotdef/ttfpplhdr.h"

namespace zelkor::app {

// The plot definition editors, each opened from the Graphics menu.
void registerPlotDefForms() {
    registerForm(QStringLiteral("tfdplhdr"), [](QWidget* parent) { return new Ttfdplhdr(parent); });
    registerForm(QStringLiteral("tfpplhdr"), [](QWidget* parent) { return new Ttfpplhdr(parent); });
    registerForm(QStringLiteral("tfcplhdr"), [](QWidget* parent) { return new Ttfcplhdr(parent); });
    // The detail editors: a new window at every opening (opendetaileditor
    // closes or brings forward the one of the same kind first); the plot
    // windows open them through the forms' detail opener.
    setdetailopener(opendetaileditor);
    registerForm(QStringLiteral("tfdplcrv"), [](QWidget* parent) { return new Ttfdplcrv(parent); });
    registerForm(QStringLiteral("tfpplcrv"), [](QWidget* parent) { return new Ttfpplcrv(parent); });
    registerForm(QStringLiteral("tfcplcrv"), [](QWidget* parent) { return new Ttfcplcrv(parent); });
    registerForm(QStringLiteral("tfdplshd"), [](QWidget* parent) { return new Ttfdplshd(parent); });
    registerForm(QStringLiteral("tfdpllin"), [](QWidget* parent) { return new Ttfdpllin(parent); });
    registerForm(QStringLiteral("tfcpllin"), [](QWidget* parent) { return new Ttfcpllin(parent); });
    registerForm(QStringLiteral("tfdplnot"), [](QWidget* parent) { return new Ttfdplnot(parent); });
    registerForm(QStringLiteral("tfcplnot"), [](QWidget* parent) { return new Ttfcplnot(parent); });
    // The look-up dialogs: each the one kept instance.
    registerForm(QStringLiteral("dflucurve"), [](QWidget* parent) { return &dflucurve(parent); });
    registerForm(QStringLiteral("dfluline"), [](QWidget* parent) { return &dfluline(parent); });
    registerForm(QStringLiteral("dflufield"), [](QWidget* parent) { return &dflufield(parent); });
    registerForm(QStringLiteral("dflulog"), [](QWidget* parent) { return &dflulog(parent); });
}

} // namespace zelkor::app
