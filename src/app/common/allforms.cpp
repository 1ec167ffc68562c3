#include "common/forms.h"
#include "shell/editorforms.h"

namespace zelkor::app {

// Each area's windows, registered by name. Add one line per area.
void registerAllForms() {
    registerEditorForms();
}

} // namespace zelkor::app
