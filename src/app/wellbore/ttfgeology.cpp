/*
 * Sets up the table editor for the geology intervals of a scenario and gives each new row its
 * starting values. The configuration function hands the grid columns, the panel fields and the row
 * check to the base class. Before an insert the table's hook notes where the last interval ends,
 * and rowInserted then writes that depth and the label defaults into the new row. Both steps stand
 * aside while loading() is true.
 */
#include "wellbore/ttfgeology.h"

#include "data/sink.h"
#include "data/store.h"
#include "wellbore/colourbutton.h"
#include "wellbore/inputchecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelkor::app {

namespace {

TableEditorConfig geologyConfig() {
    TableEditorConfig c = editorconfig("tfgeology", "geology", "Geology", "geo");
    c.helpCode = QStringLiteral("geology");
    c.copyTitle = QStringLiteral("Geology definition");
    c.copyButton = true;
    c.columns = {{QStringLiteral("TOP"), QStringLiteral("Top depth")},
                 {QStringLiteral("BOT"), QStringLiteral("Bottom depth")},
                 {QStringLiteral("DESC"), QStringLiteral("Description")},
                 {QStringLiteral("COLOUR"), QStringLiteral("Colour"), 6},
                 {QStringLiteral("VJUST"), QStringLiteral("Vert just"), 4, false, true},
                 {QStringLiteral("OFFSET"), QStringLiteral("Offset"), 6}};
    auto field = [](const char* name, const char* caption, int unitType = -1) {
        PanelField p = panelField(name, caption);
        p.unitType = unitType;
        return p;
    };
    PanelField just = field("VJUST", "Vertical justification", 0);
    just.upperCase = true;
    just.width = 2;
    c.panel = {field("TOP", "Top depth"),
               field("BOT", "Bottom depth"),
               field("DESC", "Description"),
               field("COLOUR", "Colour", 0),
               just,
               field("OFFSET", "Text Offset from line")};
    // The check gets the whole geology table as well as the row, so a row can be judged against
    // the other intervals.
    c.rowCheck = [](data::Dataset& row, bool inserting) {
        return wellbore::geologyProblems(row, inserting, data::table(QStringLiteral("geology")));
    };
    return c;
}

} // namespace

Ttfgeology::Ttfgeology(QWidget* parent) : TableEditor(geologyConfig(), parent) {
    if (auto* copy = findChild<QPushButton*>(QStringLiteral("btncopy")))
        copy->setText(data::translatetext(QStringLiteral("&Copy")));
    addColourButton(this, "COLOUR");
    if (QWidget* just = panelControl(QStringLiteral("VJUST")))
        just->setToolTip(data::translatetext(QStringLiteral("Top/Centre/Bottom")));
    table1_.beforeInsert = [this](data::Dataset& t) {
        if (loading())
            return;
        // Rows count from 1, so recordCount() is the last row. The depth is read before the insert
        // because the new row would change the count. After an interval from 500 to 1200 the next
        // one starts at 1200, and in an empty table at 0.
        lastBottom_ = t.isEmpty() ? 0.0 : t.valueAt(t.recordCount(), t.fieldIndex(QStringLiteral("BOT"))).toDouble();
    };
}

void Ttfgeology::afterFill() {
    // The offset is a share of the plot's width, not a quantity with a unit.
    if (QLabel* unit = unitLabel(QStringLiteral("OFFSET")))
        unit->setText(data::translatetext(QStringLiteral(" as % of X axis")));
}

void Ttfgeology::rowInserted() {
    if (loading())
        return;
    table1_.setValue(QStringLiteral("TOP"), lastBottom_);
    table1_.setValue(QStringLiteral("VJUST"), QStringLiteral("C"));
    table1_.setValue(QStringLiteral("OFFSET"), 1.0);
}

} // namespace zelkor::app
