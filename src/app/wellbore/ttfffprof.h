#pragma once

// "Friction Factor profile": the friction factors by depth interval that the
// torque-and-drag calculations apply, in the table editor, with a quick add
// that builds a cased-hole and an open-hole interval split at the scenario's
// casing depth. An older member of the editor family: its panel opens on the
// current row and its "X" only hides the panel.

#include "common/tableeditor.h"

namespace zelkor::app {

class Ttfffprof : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfffprof(QWidget* parent = nullptr);

    void btnquickClick();

protected:
    bool handleKey(QKeyEvent* key, bool inPanel) override;
};

} // namespace zelkor::app
