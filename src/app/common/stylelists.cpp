#include "common/stylelists.h"

#include "data/hbqutils.h"
#include "data/tablesets.h"

#include <QComboBox>
#include <QPointer>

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
FieldFormat numbereditemformat(QComboBox* combo) {
    const QPointer<QComboBox> list(combo);
    return {[list](const QVariant& v, const RowValue&) {
                if (!list || v.isNull())
                    return QString();
                const int n = data::vartoint(v);
                for (int i = 0; i < list->count(); ++i)
                    if (data::texttoint(list->itemText(i).left(2)) == n)
                        return list->itemText(i);
                return QString();
            },
            [](const QString& text, const RowValue&) -> QVariant { return data::texttoint(text.left(2)); }};
}

void fillresulttables(QComboBox* combo) {
    addresulttables(combo, true);
}
void addresulttables(QComboBox* combo, bool clear) {
    fill(combo, data::resulttableitems(), clear);
}

} // namespace zelkor::app
