/*
 * Edits the friction factor profile in the table editor, with its own handling of keys, closing
 * and double-click in place of some of the base class's. Quick add replaces the whole profile with
 * rows worked out from the scenario's casing depth and one default factor. It first posts the
 * pending row and collects its input, and only then empties the table.
 */
#include "wellbore/ttfffprof.h"

#include "common/busy.h"
#include "common/inputbox.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "wellbore/inputchecks.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace zelkor::app {

using data::translatetext;

namespace {

constexpr int kDepthUnit = 1;

QString depthText(const RowValue& row) {
    const QVariant v = row(QStringLiteral("DEPTH"));
    return v.isNull() ? QString() : data::ltrim(data::floattext(v, 8, 2));
}

// A friction factor with up to three decimals, trailing zeros dropped.
DatasetColumn factorColumn(const char* field, const char* caption) {
    // Held as a `QString` so that the lambda owns its copy of the field name for as long as the
    // column exists.
    const QString f = QLatin1String(field);
    DatasetColumn c{f, QLatin1String(caption)};
    c.text = [f](const RowValue& row) {
        const QVariant v = row(f);
        return v.isNull() ? QString() : data::ltrim(data::floattrim(v, 6, 3));
    };
    return c;
}

TableEditorConfig ffprofConfig() {
    TableEditorConfig c = editorconfig("tfffprof", "ffprof", "Friction Factor profile", "ffp");
    c.helpCode = QStringLiteral("ffprof");
    DatasetColumn depth{QStringLiteral("DEPTH"), QStringLiteral("Depth (Top)")};
    depth.text = depthText;
    c.columns = {depth,
                 factorColumn("PUFF", "Pick Up FF"),
                 factorColumn("SOFF", "Slack Off FF"),
                 factorColumn("TQFF", "Torque FF"),
                 {QStringLiteral("DESC"), QStringLiteral("Description")},
                 {QStringLiteral("CALC"), QStringLiteral("Drag Risk")}};
    c.panel = {panelField("DEPTH", "Depth (Top)", 0, "editdepth"),
               panelField("PUFF", "Pick Up FF"),
               panelField("SOFF", "Slack Off FF"),
               panelField("TQFF", "Torque FF"),
               panelField("DESC", "Description"),
               panelField("CALC", "Replace in drag risk")};
    return c;
}

} // namespace

// The base constructor has already made its connections, so this one removes those it wants to
// replace before adding its own; otherwise both handlers would run.
Ttfffprof::Ttfffprof(QWidget* parent) : TableEditor(ffprofConfig(), parent) {
    searchBox()->hide();
    if (auto* goTo = findChild<QLabel*>(QStringLiteral("labgoto")))
        goTo->hide();
    auto* quick = addButton(QStringLiteral("btnquick"), QStringLiteral("&Quick add"));
    connect(quick, &QPushButton::clicked, this, &Ttfffprof::btnquickClick);
    // "X" only hides the panel here: a pending change stays pending.
    if (auto* x = findChild<QAbstractButton*>(QStringLiteral("btnefclose"))) {
        disconnect(x, nullptr, this, nullptr);
        connect(x, &QAbstractButton::clicked, this, &TableEditor::hidePanel);
    }
    // A double-click opens the panel on the current row without editing it.
    disconnect(grid(), &QAbstractItemView::doubleClicked, this, nullptr);
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { panelShown(false); });
}

// Keys listed here never reach the base handler, even where nothing is done; only the default
// branch passes them on. `inPanel` separates keys that act on the grid row from those pressed in
// the panel.
bool Ttfffprof::handleKey(QKeyEvent* k, bool inPanel) {
    switch (k->key()) {
    case Qt::Key_F1:
        if (inPanel)
            help();
        return inPanel;
    case Qt::Key_F2:
        if (inPanel)
            return false;
        startEdit();
        return true;
    case Qt::Key_F3:
    case Qt::Key_F5:
        return false;
    case Qt::Key_F6:
    case Qt::Key_F12:
        if (inPanel)
            return false;
        // Deletes only outside the panel, so F6 pressed in an edit box cannot remove the row. F12
        // shares the branch but does nothing.
        if (k->key() == Qt::Key_F6)
            deleteRow();
        return true;
    case Qt::Key_F10:
        // Opens the panel on the current row.
        panelShown(false);
        return true;
    case Qt::Key_F11:
        return true;
    case Qt::Key_Escape:
        // Works in two steps: the first Escape hides an open panel, the next closes the window.
        if (editPanel()->isVisible())
            hidePanel();
        else
            close();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return false;
    default:
        return TableEditor::handleKey(k, inPanel);
    }
}

void Ttfffprof::btnquickClick() {
    postRow();
    // A row still in edit state after `postRow` was not posted, so quick add stops before it could
    // discard that row.
    if (table1_.editing() || !table1_.active())
        return;
    double casing = 0;
    QString mudType;
    if (data::Dataset* sc = data::store().find(QStringLiteral("scenario")); sc && sc->active() && !sc->isEmpty()) {
        // Converted to display units, the same units in which the depths are written to the rows
        // below.
        casing = sc->asFloat(QStringLiteral("casing")) * data::unitfactor(kDepthUnit);
        mudType = sc->asString(QStringLiteral("mudtype"));
    }
    // Zero also covers a scenario that is absent, inactive or empty, as `casing` then keeps its
    // initial value.
    if (casing == 0) {
        showmessage(translatetext(QStringLiteral("Quick add only works when casing depth is defined in the Scenario")));
        return;
    }
    // The mud type sets the proposed factor, shown with one decimal; the user can overwrite it.
    QString answer = data::ltrim(data::floattext(wellbore::quickAddFactor(mudType), 3, 1));
    if (!inputquery(translatetext(QStringLiteral("Default FF")),
                    translatetext(QStringLiteral("Enter default FF for quick add, or 0 to cancel")), answer, this))
        return;
    // Blank, like 0, cancels; an answer that does not read whole is refused.
    double factor = 0;
    // The order matters: a blank answer leaves quietly before it is parsed, a failed parse is
    // reported, and only a number that was read is compared with 0. Negative numbers cancel too.
    if (data::isblank(answer) ||
        showfailure(data::typedvalue(answer, 0, translatetext(QStringLiteral("Default FF")), factor)) || factor <= 0)
        return;
    // The new profile reaches the table file at the next post or on close.
    const LoadingGuard loading = loadingScope();
    runGuarded([&] {
        // Every way of cancelling lies above this line, so the old rows are lost only once a
        // usable factor is known.
        table1_.emptyDataSet();
        for (const wellbore::FrictionRow& r : wellbore::quickAddRows(casing, factor)) {
            table1_.append();
            table1_.setValue(QStringLiteral("DEPTH"), r.depth);
            // The single default goes into all three factors; the user can then adjust them row by
            // row.
            for (const char* f : {"SOFF", "PUFF", "TQFF"})
                table1_.setValue(QLatin1String(f), r.factor);
            table1_.setValue(QStringLiteral("DESC"), translatetext(r.desc));
            table1_.setValue(QStringLiteral("CALC"), r.calc);
            table1_.post();
        }
        // Appending leaves the last row current, so this goes back to the top of the new profile.
        table1_.first();
    });
}

} // namespace zelkor::app
