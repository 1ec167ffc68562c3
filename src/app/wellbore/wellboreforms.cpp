#include "common/forms.h"

namespace zelkor::app {

// The wellbore windows shown by name.
void registerWellboreForms() {}

} // namespace zelkor::app
