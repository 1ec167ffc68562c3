#pragma once

// The file layout radio buttons ("Positional", "Tab separated", "Csv") that
// every text import dialog shows.

#include "wellbore/pathimport.h"

class QAbstractButton;

namespace zelkor::app {

// The layout checked: tab, csv, else positional.
wellbore::ImportLayout checkedlayout(const QAbstractButton* tab, const QAbstractButton* csv);
// Checks the button of layout (a file's first line guessed, a format loaded).
void checklayout(wellbore::ImportLayout layout, QAbstractButton* tab, QAbstractButton* csv, QAbstractButton* pos);

} // namespace zelkor::app
