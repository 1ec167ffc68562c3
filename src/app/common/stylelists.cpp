#include "common/stylelists.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/tablesets.h"

#include <QComboBox>
#include <QFont>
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

QFont fontoffields(const QString& type, const QString& sizeText, const QString& style) {
    QFont f(type.trimmed());
    const int size = int(data::texttofloat(sizeText));
    if (size > 0)
        f.setPointSize(size);
    const QString letters = style.toUpper();
    f.setBold(letters.contains(QLatin1Char('B')));
    f.setItalic(letters.contains(QLatin1Char('I')));
    f.setUnderline(letters.contains(QLatin1Char('U')));
    f.setStrikeOut(letters.contains(QLatin1Char('S')));
    return f;
}

QString fontstyleletters(const QFont& font) {
    QString style;
    if (font.bold())
        style += QLatin1Char('B');
    if (font.italic())
        style += QLatin1Char('I');
    if (font.underline())
        style += QLatin1Char('U');
    if (font.strikeOut())
        style += QLatin1Char('S');
    return style;
}

void storefont(data::Dataset& row, const QFont& font) {
    row.editIfNeeded();
    row.setValue(QStringLiteral("fonttype"), font.family());
    row.setValue(QStringLiteral("fontsize"), font.pointSize() > 0 ? font.pointSize() : 14);
    row.setValue(QStringLiteral("fontstyle"), fontstyleletters(font));
}

} // namespace zelkor::app
