#pragma once

// Log tables for tests: registry rows, and the table GR TR02 (TIME, DEPTH in
// the depth category, GAMMA without units shown with one decimal, unit text
// API) with its file written.

#include "data/dataset.h"
#include "data/logpool.h"
#include "data/store.h"
#include "data/units.h"

#include "core/data/sysdirfixture.h"

#include <array>
#include <vector>

namespace zelkor::test {

inline void addLogTable(const QString& name, const QString& desc) {
    data::Dataset& t = data::table("logtab");
    t.append();
    t.setValue("TABLE", name);
    t.setValue("DESC", desc);
    t.post();
}

inline void addLogField(const QString& t, double no, const QString& f, const QString& type, int unit,
                        const QString& unitdesc = QString()) {
    data::Dataset& lf = data::table("logfld");
    lf.append();
    lf.setValue("TABLE", t);
    lf.setValue("NO", no);
    lf.setValue("FIELD", f);
    lf.setValue("TYPE", type);
    lf.setValue("SIZE", 0);
    lf.setValue("UNITTYPE", unit);
    lf.setValue("UNITDESC", unitdesc);
    lf.setValue("FUNCTION", "AVG");
    lf.post();
}

// GR TR02 registered, with rows of (hours after 2024-05-09 00:00, depth in stored units, gamma).
inline void writeGrLog(const std::vector<std::array<double, 3>>& rows) {
    addLogTable("GR TR02", "GR Time Raw Run 02");
    addLogField("GR TR02", 1, "TIME", "T", 0);
    addLogField("GR TR02", 2, "DEPTH", "F", 1);
    addLogField("GR TR02", 3, "GAMMA", "F", -1, "API");
    data::Dataset ds;
    ASSERT_TRUE(data::definelogtable(ds, "GR TR02"));
    const QDateTime t0(QDate(2024, 5, 9), QTime(0, 0), Qt::UTC);
    for (const auto& r : rows) {
        ds.append();
        ds.setValue("TIME", t0.addSecs(qint64(r[0] * 3600)));
        ds.setValue("DEPTH", r[1]);
        ds.setValue("GAMMA", r[2]);
        ds.post();
    }
    ASSERT_TRUE(data::savelogtable(ds, "GR TR02").ok());
}

class LogFixture : public SysdirFixture {
protected:
    void SetUp() override {
        SysdirFixture::SetUp();
        data::setunits(QString());
    }
    void TearDown() override {
        data::initunits();
        SysdirFixture::TearDown();
    }
    static void addTable(const QString& name, const QString& desc) { addLogTable(name, desc); }
    static void addField(const QString& t, double no, const QString& f, const QString& type, int unit,
                         const QString& unitdesc = QString()) {
        addLogField(t, no, f, type, unit, unitdesc);
    }
    static void makeGr(const std::vector<std::array<double, 3>>& rows) { writeGrLog(rows); }
};

} // namespace zelkor::test
