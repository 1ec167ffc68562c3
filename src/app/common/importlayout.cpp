#include "common/importlayout.h"

#include <QAbstractButton>

namespace zelkor::app {

using wellbore::ImportLayout;

ImportLayout checkedlayout(const QAbstractButton* tab, const QAbstractButton* csv) {
    if (tab->isChecked())
        return ImportLayout::Tabbed;
    if (csv->isChecked())
        return ImportLayout::Csv;
    return ImportLayout::Positional;
}

void checklayout(ImportLayout layout, QAbstractButton* tab, QAbstractButton* csv, QAbstractButton* pos) {
    switch (layout) {
    case ImportLayout::Tabbed:
        tab->setChecked(true);
        break;
    case ImportLayout::Csv:
        csv->setChecked(true);
        break;
    case ImportLayout::Positional:
        pos->setChecked(true);
        break;
    }
}

} // namespace zelkor::app
