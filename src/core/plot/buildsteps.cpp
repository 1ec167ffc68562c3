#include "plot/buildsteps.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/depthrows.h"
#include "plot/logplot.h"
#include "plot/plotstate.h"
#include "shell/context.h"

#include <QCursor>
#include <QGuiApplication>

namespace zelkor::plot::detail {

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

namespace {

void titleblock(QString& name, QString& field, QString& operatorname, QString& location, QString& analyst) {
    name.clear();
    field.clear();
    operatorname.clear();
    location.clear();
    analyst.clear();
    data::Dataset* wells = data::store().find(QStringLiteral("wells"));
    if (!wells || !wells->active())
        return;
    const int fc = wells->fieldIndex(QStringLiteral("code"));
    const QString well = data::rtrim(shell::context().wellname);
    for (int r = 0; fc >= 0 && r < wells->physicalCount(); ++r) {
        if (data::rtrim(wells->cellString(r, fc)) != well)
            continue;
        const DefRow w{wells, r};
        name = w.s("name");
        field = w.s("field");
        operatorname = w.s("operator");
        location = w.s("location");
        analyst = w.s("analyst");
        return;
    }
}

} // namespace

void readtitleblock(PlotEngine& e) {
    titleblock(e.name, e.field, e.operatorname, e.location, e.analyst);
}

void readtitleblock(LogPlot& p) {
    titleblock(p.name, p.field, p.operatorname, p.location, p.analyst);
}

} // namespace zelkor::plot::detail
