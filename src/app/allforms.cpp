// The registry of every window of the program: the top of src/app, the one
// place that reaches every area.

#include "common/forms.h"
#include "shell/editorforms.h"

namespace zelkor::app {

void registerWellboreForms();
void registerPlotForms();
void registerCalcForms();
void registerScenarioForms();
void registerLogForms();
void registerPlotDefForms();
void registerReportForms();
void registerWitsmlForms();
void registerMeasuredForms();
void registerPathplanForms();

// Each area's windows, registered by name. Add one line per area.
void registerAllForms() {
    registerEditorForms();
    registerWellboreForms();
    registerPlotForms();
    registerCalcForms();
    registerScenarioForms();
    registerLogForms();
    registerPlotDefForms();
    registerReportForms();
    registerWitsmlForms();
    registerMeasuredForms();
    registerPathplanForms();
}

} // namespace zelkor::app
