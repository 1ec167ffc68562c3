/*
 * Sets up the table editor for the `casing` table: one function fills the configuration that the
 * base class builds the window from, and the constructor then adjusts the finished controls.
 */
#include "wellbore/ttfcasing.h"

#include "data/sink.h"
#include "wellbore/colourbutton.h"

#include <QPushButton>

namespace zelkor::app {

namespace {

TableEditorConfig casingConfig() {
    TableEditorConfig c = editorconfig("tfcasing", "casing", "Casing Scheme", "csg");
    c.helpCode = QStringLiteral("casing");
    c.copyTitle = QStringLiteral("Casing scheme definition");
    c.copyButton = true;
    c.columns = {{QStringLiteral("BOT"), QStringLiteral("Shoe depth")},
                 {QStringLiteral("TOP"), QStringLiteral("Top depth")},
                 {QStringLiteral("DESC"), QStringLiteral("Description")},
                 {QStringLiteral("POD"), QStringLiteral("Casing OD")},
                 {QStringLiteral("PID"), QStringLiteral("Casing ID")},
                 {QStringLiteral("COLOUR"), QStringLiteral("Colour"), 6},
                 {QStringLiteral("VISIBLE"), QStringLiteral("Visible")}};
    // Same fields in the same order as the grid columns, with a longer caption for VISIBLE.
    c.panel = {panelField("BOT", "Shoe depth"),
               panelField("TOP", "Top depth"),
               panelField("DESC", "Description"),
               panelField("POD", "Casing OD"),
               panelField("PID", "Casing ID"),
               panelField("COLOUR", "Colour"),
               panelField("VISIBLE", "Visible on diam track")};
    return c;
}

} // namespace

Ttfcasing::Ttfcasing(QWidget* parent) : TableEditor(casingConfig(), parent) {
    // The button is looked up by object name once the base constructor has run; if none is found,
    // the caption step is skipped.
    if (auto* copy = findChild<QPushButton*>(QStringLiteral("btncopy")))
        copy->setText(data::translatetext(QStringLiteral("&Copy")));
    // Takes the field name used in the panel list above, so the two must stay the same.
    addColourButton(this, "COLOUR");
}

} // namespace zelkor::app
