#include "wellbore/ttfcasing.h"

#include "data/sink.h"
#include "wellbore/colourbutton.h"

#include <QPushButton>

namespace zelkor::app {

namespace {

TableEditorConfig casingConfig() {
    TableEditorConfig c;
    c.formName = QStringLiteral("tfcasing");
    c.table = QStringLiteral("casing");
    c.title = QStringLiteral("Casing Scheme");
    c.copyTitle = QStringLiteral("Casing scheme definition");
    c.reportCode = QStringLiteral("csg");
    c.helpCode = QStringLiteral("casing");
    c.copyButton = true;
    c.columns = {{QStringLiteral("BOT"), QStringLiteral("Shoe depth")},
                 {QStringLiteral("TOP"), QStringLiteral("Top depth")},
                 {QStringLiteral("DESC"), QStringLiteral("Description")},
                 {QStringLiteral("POD"), QStringLiteral("Casing OD")},
                 {QStringLiteral("PID"), QStringLiteral("Casing ID")},
                 {QStringLiteral("COLOUR"), QStringLiteral("Colour"), 6},
                 {QStringLiteral("VISIBLE"), QStringLiteral("Visible")}};
    auto field = [](const char* name, const char* caption) {
        PanelField p;
        p.field = QLatin1String(name);
        p.caption = QLatin1String(caption);
        return p;
    };
    c.panel = {field("BOT", "Shoe depth"),
               field("TOP", "Top depth"),
               field("DESC", "Description"),
               field("POD", "Casing OD"),
               field("PID", "Casing ID"),
               field("COLOUR", "Colour"),
               field("VISIBLE", "Visible on diam track")};
    return c;
}

} // namespace

Ttfcasing::Ttfcasing(QWidget* parent) : TableEditor(casingConfig(), parent) {
    if (auto* copy = findChild<QPushButton*>(QStringLiteral("btncopy")))
        copy->setText(data::translatetext(QStringLiteral("&Copy")));
    addColourButton(this, "COLOUR");
}

} // namespace zelkor::app
