#include "common/forms.h"

namespace zelkor::app {

void registerWellboreForms();

// Each area's windows, registered by name. Add one line per area.
void registerAllForms() {
    registerWellboreForms();
}

} // namespace zelkor::app
