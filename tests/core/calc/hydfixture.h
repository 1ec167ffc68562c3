#pragma once

// A small vertical well for the hydraulics engine, built as plain values: 8.5 in
// hole to 10000 ft under 9-5/8 in casing to 5000 ft, a bit, collars and drill
// pipe, 10 ppg Herschel-Bulkley mud, flows 300 to 700 gpm.

#include "calc/hydinputs.h"

namespace zelkor::test {

inline calc::RowValues hydComponent(const QString& type, double length, double pod, double pid) {
    calc::RowValues r;
    r.set("type", type).set("desc", type).set("length", length).set("pod", pod).set("pid", pid);
    r.set("tjod", pod).set("tjid", pid).set("tjodpc", 0).set("tjidpc", 0).set("rough", 1);
    return r;
}

inline calc::HydInputs hydWell() {
    calc::HydInputs in;
    calc::RowValues& s = in.scen;
    s.set("mudwt", 10).set("rpm600", 60).set("rpm300", 40).set("rpm200", 32).set("rpm100", 24);
    s.set("rpm6", 8).set("rpm3", 7).set("hmodel", "H").set("yldstr", 0).set("jndc", 0.98);
    s.set("depth", 10000).set("casing", 5000).set("viewpt", 0).set("hcalcint", 100);
    s.set("flow", 500).set("flowmin", 300).set("flowinc", 100).set("rop", 60).set("cdiam", 0.25);
    s.set("sgcut", 21.67);
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        s.set("mw" + n, 2 * (k - 3)).set("rheo" + n, 10 * (k - 3)).set("hs" + n, 8.5 + 0.25 * (k - 1));
        s.set("rop" + n, 30 * k).set("cdiam" + n, 0.1 * k).set("dapc" + n, 0);
    }
    in.hole = {{0, 8.835, false}, {5000, 8.5, true}};
    calc::RowValues bit = hydComponent("BIT", 1, 8.5, 0);
    bit.set("efa", 0.75).set("jsa", 10).set("seq", 1);
    calc::RowValues dc = hydComponent("DC", 600, 6.5, 2.8125);
    dc.set("seq", 2);
    calc::RowValues dp = hydComponent("DP", 20000, 5.0, 4.276);
    dp.set("tjod", 6.625).set("tjid", 3.25).set("tjodpc", 5).set("tjidpc", 5).set("seq", 3);
    in.string = {bit, dc, dp};
    in.path = {{0, 0, 0, 0, 0, 0}, {10000, 0, 0, 10000, 0, 0}};
    return in;
}

} // namespace zelkor::test
