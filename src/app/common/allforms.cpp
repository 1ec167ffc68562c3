#include "common/forms.h"

namespace zelkor::app {

// Each area's windows, registered by name. Add one line per area.
void registerAllForms() {}

} // namespace zelkor::app
