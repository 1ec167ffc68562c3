#include "shell/wellunits.h"

#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"

namespace zelkor::shell {

Status storewellunits(const QString& unitsString) {
    data::Dataset& wells = data::table(QStringLiteral("wells"));
    const QString well = context().wellname.trimmed();
    // Editing an empty table would start a new, nameless well row.
    const bool found =
        wells.active() && (well.isEmpty() ? !wells.isEmpty() : wells.locate(QStringLiteral("code"), well));
    if (!found) {
        const Status st =
            Status::error(data::translatetext(QStringLiteral("There is no current well to store the units with")));
        data::showmessage(st.message());
        return st;
    }
    data::editrecord(wells);
    wells.setValue(QStringLiteral("units"), unitsString);
    data::postrecord(wells);
    return data::savesys(wells, QStringLiteral("wells"));
}

void installWellUnitsSaver() {
    data::setUnitsSaver(storewellunits);
}

} // namespace zelkor::shell
