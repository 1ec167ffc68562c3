#pragma once

namespace zelkor::app {

// Registers the well and scenario registers, their dialogs and the import
// format dialogs under their form names.
void registerEditorForms();

} // namespace zelkor::app
