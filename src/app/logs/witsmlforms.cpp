#include "common/forms.h"
#include "logs/tdfwmllog.h"
#include "logs/ttfwexfmt.h"

namespace zelkor::app {

// The WITSML window and the editor of its export selections, shown by name.
void registerWitsmlForms() {
    registerForm(QStringLiteral("dfwmllog"), [](QWidget* parent) { return new Tdfwmllog(parent); });
    registerForm(QStringLiteral("tfwexfmt"), [](QWidget* parent) { return new Ttfwexfmt(parent); });
}

} // namespace zelkor::app
