#include "common/stylelists.h"

#include "data/tablesets.h"

#include <QComboBox>

namespace zelkor::app {

namespace {

void fill(QComboBox* combo, const QStringList& items, bool clear) {
    if (!combo)
        return;
    if (clear)
        combo->clear();
    combo->addItems(items);
}

} // namespace

void fillbrushstyles(QComboBox* combo) {
    fill(combo, data::brushstyleitems(), true);
}
void fillpenstyles(QComboBox* combo) {
    fill(combo, data::penstyleitems(), true);
}
void fillsymbols(QComboBox* combo, int first) {
    fill(combo, data::symbolitems(first), true);
}
void fillresulttables(QComboBox* combo) {
    addresulttables(combo, true);
}
void addresulttables(QComboBox* combo, bool clear) {
    fill(combo, data::resulttableitems(), clear);
}

} // namespace zelkor::app
