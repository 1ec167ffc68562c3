#include "common/unitlists.h"

#include "data/units.h"

#include <QComboBox>
#include <QListWidget>

namespace zelkor::app {

namespace {

int categoryOf(const QWidget* list) {
    return data::unitcatno(list->objectName().right(2));
}

// Both kinds of list behave alike here; anything else is left alone.
void setItems(QWidget* list, const QStringList& items, int selected) {
    if (auto* lb = qobject_cast<QListWidget*>(list)) {
        lb->clear();
        lb->addItems(items);
        lb->setCurrentRow(selected);
    } else if (auto* cb = qobject_cast<QComboBox*>(list)) {
        cb->clear();
        cb->addItems(items);
        cb->setCurrentIndex(selected);
    }
}

int selectedIndex(const QWidget* list) {
    if (auto* lb = qobject_cast<const QListWidget*>(list))
        return lb->currentRow();
    if (auto* cb = qobject_cast<const QComboBox*>(list))
        return cb->currentIndex();
    return -1;
}

QString selectedText(const QWidget* list) {
    if (auto* lb = qobject_cast<const QListWidget*>(list))
        return lb->currentItem() ? lb->currentItem()->text() : QString();
    if (auto* cb = qobject_cast<const QComboBox*>(list))
        return cb->currentIndex() >= 0 ? cb->currentText() : QString();
    return {};
}

} // namespace

void fillunitcombo(QWidget* list) {
    if (!list)
        return;
    const int cat = categoryOf(list);
    const data::UnitCategory* c = data::unitcategory(cat);
    if (!c) {
        setItems(list, {data::translateUnitText(QStringLiteral("No units"))}, 0);
        return;
    }
    QStringList labels;
    for (int opt = 1; opt <= int(c->options.size()); ++opt)
        labels << data::optionlabel(cat, opt);
    setItems(list, labels, data::unitoption(cat) - 1);
}

void unitcombochange(const QWidget* list) {
    if (!list)
        return;
    data::setunitoption(categoryOf(list), selectedIndex(list) + 1);
}

void fillunitlist(QWidget* list, int cat, bool withNone) {
    if (!list)
        return;
    QStringList items;
    if (withNone)
        items << QStringLiteral("0 - ") + data::translateUnitText(QStringLiteral("None"));
    // The import dialogs offer no unit choice for angle, viscosity, nozzle
    // velocity and HSI: their values are read in the stored unit.
    const bool listed = cat != 9 && cat != 10 && cat != 15 && cat != 16;
    if (const data::UnitCategory* c = data::unitcategory(cat); c && listed)
        for (int opt = 1; opt <= int(c->options.size()); ++opt)
            items << QString::number(opt) + QStringLiteral(" - ") + data::optionlabel(cat, opt);
    setItems(list, items, -1);
}

int unitlistoption(const QWidget* list) {
    if (!list)
        return 0;
    const QString text = selectedText(list);
    bool ok = false;
    const int option = text.section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&ok);
    return ok ? option : 0;
}

} // namespace zelkor::app
