#include "shell/wellunits.h"

#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"

namespace zelkor::shell {

namespace {
bool& choosingapart() {
    static bool on = false;
    return on;
}
} // namespace

Status storewellunits(const QString& unitsString) {
    if (choosingapart())
        return Status::success();
    data::Dataset& wells = data::table(QStringLiteral("wells"));
    const QString well = context().wellname.trimmed();
    // Editing an empty table would start a new, nameless well row.
    const bool found =
        wells.active() && (well.isEmpty() ? !wells.isEmpty() : wells.locate(QStringLiteral("code"), well));
    if (!found) {
        return Status::error(data::translatetext(QStringLiteral("There is no current well to store the units with")));
    }
    data::editrecord(wells);
    wells.setValue(QStringLiteral("units"), unitsString);
    data::postrecord(wells);
    return data::savesys(wells, QStringLiteral("wells"));
}

void installWellUnitsSaver() {
    data::setUnitsSaver(storewellunits);
}

QString chooseunitsapart(const std::function<void()>& chooser) {
    const QString before = data::getunits();
    choosingapart() = true;
    struct Restore {
        QString units;
        ~Restore() {
            choosingapart() = false;
            data::units().unitsstr = units;
            data::setunits(units);
        }
    } restore{before};
    chooser();
    return data::getunits();
}

} // namespace zelkor::shell
