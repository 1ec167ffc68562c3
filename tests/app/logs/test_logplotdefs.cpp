// The log plot definition editor: header, track and curve rules, the cascade
// of deletions and the write-back to lplhdr / lpltrk / lplcrv.

#include "logs/ttflplhdr.h"

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "core/logs/logfixture.h"
#include "data/hbqutils.h"
#include "data/units.h"
#include "logs/logplotdefs.h"
#include "plot/logplot.h"
#include "plot/plotframe.h"

#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;
using data::Dataset;

namespace {

class LogPlotEditor : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        data::setunits(QString());
        registerAllForms();
    }
    void TearDown() override {
        plot::release_logplot();
        data::initunits();
        EditorFixture::TearDown();
    }
    static int rowsOf(const char* table, const QString& code, int track = 0) {
        Dataset& ds = data::table(table);
        int n = 0;
        for (int r = 0; r < ds.physicalCount(); ++r)
            if (data::rtrim(ds.cellString(r, ds.fieldIndex("plot"))) == code &&
                (track == 0 || ds.cell(r, ds.fieldIndex("track")).toInt() == track))
                ++n;
        return n;
    }
};

TEST_F(LogPlotEditor, RulesCascadesAndWriteBack) {
    test::writeGrLog({{0, 1000, 10}, {1, 1010, 20}, {2, 1020, 30}});
    logs::WizardPlot p;
    p.code = "LP1";
    p.title = "Log one";
    p.table = "GR TR02";
    const QString sep = logs::newtrackentry();
    const QStringList entries = logs::wizardentries("GR TR02", "TIME");
    p.selected = {entries[0], sep, entries[1], sep, entries[1]};
    ASSERT_TRUE(logs::createlogplot(p).ok());
    ASSERT_EQ(rowsOf("lpltrk", "LP1"), 3);
    shell::context().plot = "LP1";

    Ttflplhdr w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "Log Plots");
    EXPECT_EQ(w.headerCode(), "LP1");
    EXPECT_EQ(w.tracks()->table1().recordCount(), 3);
    EXPECT_EQ(w.curves()->table1().recordCount(), 3);

    // Track rules: 21 and 0 refused, equal edges refused; 20 posts.
    LogPlotPane* t = w.tracks();
    const struct {
        int track;
        double left, right;
        const char* problem;
    } cases[] = {{21, 0, 50, "Track no must be <= 20"},
                 {0, 0, 50, "Track no must be > 0"},
                 {20, 40, 40, "Left % must be less than Right %"}};
    for (const auto& c : cases) {
        shown().clear();
        t->startInsert();
        t->table1().setValue("track", c.track);
        t->table1().setValue("leftpc", c.left);
        t->table1().setValue("rightpc", c.right);
        t->postRow();
        ASSERT_FALSE(shown().isEmpty()) << c.problem;
        EXPECT_TRUE(shown().back().contains(c.problem)) << shown().back().toStdString();
        t->cancelRow();
    }
    shown().clear();
    t->startInsert();
    EXPECT_EQ(t->table1().asInteger("track"), 4); // the next number, left at the last right edge
    EXPECT_DOUBLE_EQ(t->table1().asFloat("leftpc"), 100);
    t->table1().setValue("track", 20);
    t->table1().setValue("leftpc", 40.0);
    t->postRow();
    ASSERT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_FALSE(t->table1().editing());
    EXPECT_EQ(rowsOf("lpltrk", "LP1"), 4);

    // Header corrections: any orientation but L is P; THICK below 1 becomes 1.
    LogPlotPane* h = w.headers();
    h->startEdit();
    h->table1().setValue("orient", "x");
    h->table1().setValue("legpos", "t");
    h->postRow();
    EXPECT_EQ(data::table("lplhdr").cellString(0, data::table("lplhdr").fieldIndex("orient")), "P");
    LogPlotPane* c = w.curves();
    c->table1().first();
    c->startEdit();
    c->table1().setValue("thick", 0);
    c->postRow();
    EXPECT_EQ(c->table1().asInteger("thick"), 1);

    // Deleting track 3 takes its curve, in the copy and the stored table.
    t->table1().first();
    ASSERT_TRUE(t->table1().locate("track", 3));
    t->deleteRow();
    EXPECT_EQ(rowsOf("lplcrv", "LP1", 3), 0);
    EXPECT_EQ(rowsOf("lplcrv", "LP1"), 2);
    EXPECT_EQ(w.curves()->table1().recordCount(), 2);
    auto file = readFile(scen + "lplcrv.zkv");
    EXPECT_EQ(file->recordCount(), 2);

    // Plot: builds and writes its automatic scales back, which the editor shows.
    w.plotClick();
    EXPECT_EQ(plot::current_plotcode(), "LP1");
    EXPECT_NE(data::rtrim(w.headers()->table1().asString("ymin")), "-999");

    // Deleting the plot leaves none of its rows.
    h->deleteRow();
    EXPECT_EQ(rowsOf("lpltrk", "LP1"), 0);
    EXPECT_EQ(rowsOf("lplcrv", "LP1"), 0);
    EXPECT_EQ(rowsOf("lplhdr", "LP1"), 0);
    EXPECT_EQ(readFile(scen + "lpltrk.zkv")->recordCount(), 0);
    w.close();
}

TEST_F(LogPlotEditor, VerticalValuesShowAndStore) {
    data::setunits("2"); // depths in metres: plot-scale factor 0.5
    const double s = data::units().lnscl();
    ASSERT_DOUBLE_EQ(s, 0.5);
    EXPECT_EQ(logs::ylimittext("-999.05", false, s), "-999");
    EXPECT_EQ(logs::ylimittext("-998.8", false, s), "-499.40");
    EXPECT_EQ(logs::ylimittext("200", false, s), "100.00");
    EXPECT_EQ(logs::ylimitstored("300", false, s).trimmed(), "600.00");
    EXPECT_EQ(logs::ylimitstored(" -999 ", false, s), "-999");
    EXPECT_EQ(logs::ylimittext("2024-05-09 13:45", true, s), "2024-05-09 13:45");
    EXPECT_EQ(logs::ylimitstored("2024-05-09 13:45", true, s), "2024-05-09 13:45");
    EXPECT_EQ(logs::yvaluetext(-999, false, s), "-999");
    EXPECT_EQ(logs::yvaluetext(12, true, s), "12");
    EXPECT_DOUBLE_EQ(logs::yvaluestored("50", false, s), 100);
}

} // namespace
