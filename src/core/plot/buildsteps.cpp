/*
 * Gives the plot builders a scoped wait cursor, a failure exit that shows its message, and the
 * current well's title block, which goes into the shared PlotEngine for the drawing code to print.
 */
#include "plot/buildsteps.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/depthrows.h"
#include "plot/plotstate.h"
#include "shell/context.h"

#include <QCursor>
#include <QGuiApplication>

namespace zelkor::plot::detail {

// on_ records whether a GUI application was there, so the destructor pops a cursor from Qt's
// override stack only when this object pushed one.
WaitCursor::WaitCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (on_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    if (on_)
        QGuiApplication::restoreOverrideCursor();
}

bool fail(const QString& message) {
    data::showmessage(message);
    return false;
}

void readtitleblock(PlotEngine& e) {
    e.name.clear();
    e.field.clear();
    e.operatorname.clear();
    e.location.clear();
    e.analyst.clear();
    data::Dataset* wells = data::store().find(QStringLiteral("wells"));
    if (!wells || !wells->active())
        return;
    const int fc = wells->fieldIndex(QStringLiteral("code"));
    const QString well = data::rtrim(shell::context().wellname);
    // Without a code column fc is -1 and no row is read, which leaves the fields blank.
    for (int r = 0; fc >= 0 && r < wells->physicalCount(); ++r) {
        if (data::rtrim(wells->cellString(r, fc)) != well)
            continue;
        const DefRow w{wells, r};
        e.name = w.s("name");
        e.field = w.s("field");
        e.operatorname = w.s("operator");
        e.location = w.s("location");
        e.analyst = w.s("analyst");
        return;
    }
}

} // namespace zelkor::plot::detail
