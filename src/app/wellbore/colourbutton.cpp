/*
 * Lets the user set a panel's colour-number field from the standard colour picker. The number
 * travels through the shared context: pickColour puts the row's colour in `xint`, runs the picker
 * and writes what `xint` then holds into the row.
 */
#include "wellbore/colourbutton.h"

#include "common/datasetmodel.h"
#include "common/tableeditor.h"
#include "data/sink.h"
#include "shell/context.h"
#include "shell/tlfstdcol.h"

#include <QGridLayout>
#include <QPushButton>

namespace zelkor::app {

// The click handler keeps the `field` pointer itself, so pass a string literal or something else
// that outlives the button.
QPushButton* addColourButton(TableEditor* editor, const char* field) {
    auto* b = new QPushButton(data::translatetext(QStringLiteral("Colour")), editor->editPanel());
    b->setObjectName(QStringLiteral("btncolour"));
    b->setFocusPolicy(Qt::NoFocus);
    QGridLayout* g = editor->panelLayout();
    if (QWidget* control = editor->panelControl(QLatin1String(field))) {
        int row = 0, col = 0, rs = 0, cs = 0;
        g->getItemPosition(g->indexOf(control), &row, &col, &rs, &cs);
        g->addWidget(b, row, 3);
    }
    QObject::connect(b, &QPushButton::clicked, editor, [editor, field] { pickColour(editor, field); });
    return b;
}

void pickColour(TableEditor* editor, const char* field) {
    data::Dataset& t = editor->table1();
    if (!t.active())
        return;
    const QString name = QLatin1String(field);
    // Brings a number just typed in the panel into the row, so that the picker opens on it.
    editor->binder()->writeAll();
    shell::Context& ctx = shell::context();
    // An empty table that is not in edit has no row to read, so the picker starts from 0.
    ctx.xint = t.isEmpty() && !t.editing() ? 0 : t.asInteger(name);
    // Colours above the standard ones are RGB values: the picker offers them.
    ctx.xflag = true;
    lfstdcol()->exec();
    const int colour = ctx.xint;
    runGuarded([&] {
        t.editIfNeeded();
        t.setValue(name, colour);
    });
}

} // namespace zelkor::app
