#pragma once

// The "Colour" button beside a colour-number field of an editor's panel: it
// opens the colour picker on the row's colour and writes the choice back.

class QPushButton;

namespace zelkor::app {

class TableEditor;

// Adds the button `btncolour` to the right of the field's row in the panel.
QPushButton* addColourButton(TableEditor* editor, const char* field);
// The picker on the current row's colour; the row takes the colour chosen.
void pickColour(TableEditor* editor, const char* field);

} // namespace zelkor::app
