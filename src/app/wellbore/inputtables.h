#pragma once

// The small scenario input tables edited in the plain table editor: the
// annulus, surge, swab and fill mud tables, the WOB, overpull and reaming
// intervals, the pipe fill layers and the mud programme. Each is one entry of
// a table of settings (caption, notes, columns, panel, codes, row check).

#include "common/tableeditor.h"

namespace zelkor::app {

// The tables, in the order the scenario window lists their buttons.
QStringList inputTables();
// The editor's settings of one of them; form name "tf" + the table.
TableEditorConfig inputTableConfig(const QString& table);

void registerInputTableForms();

} // namespace zelkor::app
