/*
 * Turns six global tables into one detached HydInputs value. readHydInputs looks each table up by
 * name: the scenario and string rows become RowValues maps, while hole, path and fluid rows go
 * into plain structs through column indexes found once per table. Hole rows and both fluid
 * profiles are then sorted by depth; string and path rows keep their table order. An inactive
 * table yields an empty result, and a column missing from a struct-based table reads as 0 or
 * false.
 */
#include "calc/hydinputs.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"

#include <algorithm>
#include <cmath>

namespace zelkor::calc {

RowValues RowValues::fromCurrent(const data::Dataset& ds) {
    RowValues r;
    for (int i = 0; i < ds.fieldCount(); ++i)
        r.values_.insert(ds.field(i).name().toLower(), ds.field(i).value());
    return r;
}

RowValues& RowValues::set(const QString& name, const QVariant& value) {
    values_.insert(name.toLower(), value);
    return *this;
}

// An absent name gives an invalid variant, so absent, null and unconvertible values (such as
// "abc") all read as 0. A caller that must tell absent from zero has to ask has() first.
double RowValues::num(const QString& name) const {
    const QVariant v = value(name);
    if (v.isNull() || !v.isValid())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int RowValues::integer(const QString& name) const {
    return int(std::lround(num(name)));
}

bool RowValues::flag(const QString& name) const {
    const QVariant v = value(name);
    if (v.isNull() || !v.isValid())
        return false;
    // Text that vartobool rejects by throwing a DatasetError counts as false, like null.
    try {
        return data::vartobool(v);
    } catch (const DatasetError&) {
        return false;
    }
}

QString RowValues::text(const QString& name) const {
    return data::vartotext(value(name));
}

namespace {

// Every visible row of a table in its current order, the cursor left where it was.
template <typename F> void eachRow(data::Dataset& ds, F&& f) {
    if (!ds.active())
        return;
    // Visible rows count from 1, and each is mapped to its physical row because cellFloat and cell
    // are addressed that way here.
    for (int r = 1; r <= ds.recordCount(); ++r) {
        const int phys = ds.physicalRow(r);
        f(ds, phys);
    }
}

std::vector<FluidProfileRow> readFluidProfile(const QString& name) {
    std::vector<FluidProfileRow> rows;
    data::Dataset& ds = data::table(name);
    const int fd = ds.fieldIndex("depth"), fm = ds.fieldIndex("mudwt"), f600 = ds.fieldIndex("rpm600"),
              f300 = ds.fieldIndex("rpm300"), f200 = ds.fieldIndex("rpm200"), f100 = ds.fieldIndex("rpm100"),
              f6 = ds.fieldIndex("rpm6"), f3 = ds.fieldIndex("rpm3");
    auto get = [&](int phys, int f) { return f < 0 ? 0.0 : ds.cellFloat(phys, f); };
    eachRow(ds, [&](data::Dataset&, int p) {
        // The values are positional and must follow the member order of FluidProfileRow.
        rows.push_back({get(p, fd), get(p, fm), get(p, f600), get(p, f300), get(p, f200), get(p, f100), get(p, f6),
                        get(p, f3)});
    });
    // A stable sort keeps rows of equal depth in their table order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.depth < b.depth; });
    return rows;
}

} // namespace

HydInputs readHydInputs() {
    HydInputs in;
    data::Dataset& scen = data::table("scenario");
    if (scen.active() && !scen.isEmpty())
        in.scen = RowValues::fromCurrent(scen);

    {
        data::Dataset& hole = data::table("hole");
        const int fd = hole.fieldIndex("depth"), fdi = hole.fieldIndex("diam"), fc = hole.fieldIndex("calc");
        eachRow(hole, [&](data::Dataset& ds, int p) {
            HoleRow r;
            r.depth = fd < 0 ? 0.0 : ds.cellFloat(p, fd);
            r.diam = fdi < 0 ? 0.0 : ds.cellFloat(p, fdi);
            // The column index is tested first, so a missing column never reaches the cell calls.
            r.calc = fc >= 0 && !ds.cellIsNull(p, fc) && ds.cell(p, fc).toBool();
            in.hole.push_back(r);
        });
        std::stable_sort(in.hole.begin(), in.hole.end(), [](const auto& a, const auto& b) { return a.depth < b.depth; });
    }
    {
        data::Dataset& str = data::table("string");
        const int n = str.active() ? str.recordCount() : 0;
        in.string.reserve(n);
        for (int r = 1; r <= n; ++r) {
            RowValues row;
            // valueAt takes the visible row r itself, unlike the physical rows that eachRow hands
            // out.
            for (int f = 0; f < str.fieldCount(); ++f)
                row.set(str.field(f).name(), str.valueAt(r, f));
            in.string.push_back(std::move(row));
        }
    }
    {
        data::Dataset& path = data::table("path");
        const int fd = path.fieldIndex("depth"), fi = path.fieldIndex("inc"), fa = path.fieldIndex("azi"),
                  ft = path.fieldIndex("tvd"), fn = path.fieldIndex("north"), fe = path.fieldIndex("east");
        auto get = [&](int phys, int f) { return f < 0 ? 0.0 : path.cellFloat(phys, f); };
        eachRow(path, [&](data::Dataset&, int p) {
            in.path.push_back({get(p, fd), get(p, fi), get(p, fa), get(p, ft), get(p, fn), get(p, fe)});
        });
    }
    in.anncirc = readFluidProfile("anncirc");
    in.fillcirc = readFluidProfile("fillcirc");
    return in;
}

} // namespace zelkor::calc
