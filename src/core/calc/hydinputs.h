#pragma once

// The tables the hydraulics engine reads, taken as plain values on the UI
// thread (readHydInputs) so that the engine itself never touches a global
// table: the scenario record, the hole, the string, the well path and the two
// circulating-fluid profiles.

#include "wellbore/pathcalcs.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::calc {

// One row of a table by field name (looked up without regard to case). Numbers
// read null as 0, as the engines' null-as-zero reader does.
class RowValues {
public:
    RowValues() = default;
    // Every field of the dataset's current row.
    static RowValues fromCurrent(const data::Dataset& ds);

    RowValues& set(const QString& name, const QVariant& value);
    bool has(const QString& name) const { return values_.contains(name.toLower()); }
    QVariant value(const QString& name) const { return values_.value(name.toLower()); }
    double num(const QString& name) const;
    int integer(const QString& name) const;
    bool flag(const QString& name) const;
    QString text(const QString& name) const;

private:
    QHash<QString, QVariant> values_;
};

struct HoleRow {
    double depth = 0.0; // top of the interval the row describes, ft
    double diam = 0.0;  // in
    bool calc = false;
};

// A row of `anncirc` or `fillcirc`: multipliers of the scenario mud from its depth down.
struct FluidProfileRow {
    double depth = 0.0;
    double mudwt = 0.0;
    double r600 = 0.0, r300 = 0.0, r200 = 0.0, r100 = 0.0, r6 = 0.0, r3 = 0.0;
};

struct HydInputs {
    RowValues scen;                      // the `scenario` record
    std::vector<HoleRow> hole;           // by depth
    std::vector<RowValues> string;       // from the bit upward, in table order
    std::vector<wellbore::SurveyPoint> path;
    std::vector<FluidProfileRow> anncirc;
    std::vector<FluidProfileRow> fillcirc;
};

// A snapshot of the current scenario's tables (data::store()).
HydInputs readHydInputs();

} // namespace zelkor::calc
