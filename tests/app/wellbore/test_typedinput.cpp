// Numbers as engineers type them into the input editors of the delivered
// example well, met through the menus: sizes as tallies print them, integers
// past 32 bits, depths the engines cannot take, a depth another row already
// shows; and what an editor writes back when it closes, in oilfield and
// metric units.

#include "common/messages.h"
#include "common/tableeditor.h"
#include "data/dataset.h"
#include "data/displaycopy.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "scenario/tfmscenario.h"
#include "shell/context.h"
#include "shell/mainform.h"
#include "shell/tdfunits.h"
#include "wellbore/ttfstring.h"
#include "wellbore/tubecalcs.h"

#include "app/shell/examplesession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

using namespace zelkor;

namespace {

class TypedInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(s.open()); }
    void TearDown() override {
        if (s.window())
            s.main().menuitem("micloseall")->trigger();
    }

    // File > Units: metric. The dialog is answered once it is the modal
    // window (closing the open windows first may run events before it shows).
    void metric() {
        auto* poll = new QTimer;
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(poll, &QTimer::timeout, [poll, clock] {
            auto* d = qobject_cast<app::Tdfunits*>(QApplication::activeModalWidget());
            if (!d && clock->elapsed() < 10000)
                return;
            poll->stop();
            poll->deleteLater();
            if (!d) {
                ADD_FAILURE() << "the units dialog never showed";
                return;
            }
            d->btnmetricClick();
            d->OKBtnClick();
        });
        poll->start(10);
        s.main().menuitem("miunits")->trigger();
        ASSERT_EQ(data::units().lnlab(), "m");
        ASSERT_EQ(data::units().difac(), 25.4);
    }
    app::TableEditor* editor(const char* form) {
        auto* ed = s.main().findChild<app::TableEditor*>(QLatin1String(form));
        EXPECT_TRUE(ed) << form;
        return ed;
    }
    app::TableEditor* fromMenu(const char* item, const char* form) {
        s.main().menuitem(QLatin1String(item))->trigger();
        return editor(form);
    }
    QLineEdit* box(app::TableEditor* ed, const char* field) {
        auto* e = qobject_cast<QLineEdit*>(ed->panelControl(QLatin1String(field)));
        EXPECT_TRUE(e) << field;
        return e;
    }
    void type(app::TableEditor* ed, const char* field, const QString& text) {
        if (QLineEdit* e = box(ed, field)) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, text);
        }
    }
    // A new row typed into the panel (F10, the boxes, F12): true when stored.
    bool addRow(app::TableEditor* ed, std::initializer_list<std::pair<const char*, QString>> fields) {
        QTest::keyClick(ed->grid(), Qt::Key_F10);
        QWidget* last = ed->grid();
        for (const auto& [f, t] : fields) {
            type(ed, f, t);
            last = box(ed, f);
        }
        QTest::keyClick(last, Qt::Key_F12);
        return !ed->table1().editing();
    }
    void cancelRow(app::TableEditor* ed) {
        click(ed, "btnefclose");
        EXPECT_FALSE(ed->table1().editing());
    }
    void click(QWidget* w, const char* name) {
        auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }
    std::unique_ptr<data::Dataset> file(const char* table) {
        auto ds = std::make_unique<data::Dataset>(QString::fromLatin1(table));
        data::definetable(*ds, QString::fromLatin1(table));
        EXPECT_TRUE(data::loadfrom(*ds, QString::fromLatin1(table), s.scendir()).ok()) << table;
        ds->first();
        return ds;
    }
    // Rows written into a scenario table in stored units, in memory and in its file.
    void storeRows(const char* table, const QList<QVariantMap>& rows) {
        data::Dataset& ds = data::table(QLatin1String(table));
        ds.emptyDataSet();
        for (const QVariantMap& r : rows) {
            ds.append();
            for (auto it = r.begin(); it != r.end(); ++it)
                ds.setValue(it.key(), it.value());
            ds.post();
        }
        ASSERT_TRUE(data::savescen(ds, QLatin1String(table)).ok());
    }
    QStringList messages() { return s.messages().messages; }

    test::ExampleSession s;
};

double rowValue(data::Dataset& ds, const char* key, double at, const char* field) {
    for (ds.first(); !ds.eof(); ds.next())
        if (std::fabs(ds.asFloat(QLatin1String(key)) - at) < 1e-6)
            return ds.asFloat(QLatin1String(field));
    return NAN;
}

} // namespace

// "9 5/8" is how a casing tally prints a size: 9.625 in, never 9. Text after
// a number is refused with the field's name, and nothing is stored. In metric
// units a size typed as a fraction is still inches, shown in millimetres, and
// a fraction in a depth box is refused rather than taken as metres.
TEST_F(TypedInput, HoleSizesAreReadWholeAndFractionsAreInches) {
    app::TableEditor* hole = fromMenu("mihole", "tfhole");
    ASSERT_TRUE(hole);
    EXPECT_TRUE(addRow(hole, {{"DEPTH", "7777"}, {"DIAM", "9 5/8"}})) << messages().join('|').toStdString();
    EXPECT_FALSE(addRow(hole, {{"DEPTH", "7788"}, {"DIAM", "9 5/8x"}}));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains("'9 5/8x'")) << messages().last().toStdString();
    EXPECT_TRUE(messages().last().contains("Diameter")) << messages().last().toStdString();
    cancelRow(hole);
    click(hole, "btnexit");
    {
        auto f = file("hole");
        EXPECT_EQ(rowValue(*f, "DEPTH", 7777, "DIAM"), 9.625);
        EXPECT_TRUE(std::isnan(rowValue(*f, "DEPTH", 7788, "DIAM")));
    }

    metric();
    hole = fromMenu("mihole", "tfhole");
    ASSERT_TRUE(hole);
    EXPECT_TRUE(addRow(hole, {{"DEPTH", "2500"}, {"DIAM", "8-1/2"}})) << messages().join('|').toStdString();
    EXPECT_NEAR(rowValue(hole->table1(), "DEPTH", 2500, "DIAM"), 215.9, 1e-9);
    const int before = int(s.messages().messages.size());
    EXPECT_FALSE(addRow(hole, {{"DEPTH", "12-1/4"}, {"DIAM", "311.15"}}));
    ASSERT_EQ(int(s.messages().messages.size()), before + 1);
    EXPECT_TRUE(messages().last().contains("inches")) << messages().last().toStdString();
    cancelRow(hole);
    click(hole, "btnexit");
    auto f = file("hole");
    EXPECT_NEAR(rowValue(*f, "DEPTH", 2500 / 0.3048, "DIAM"), 8.5, 1e-12);
}

// An integer field refuses a number beyond 32 bits, and the sequence number
// of a string section one no count can reach: nothing wraps into another
// number. A new section's length is the stored 99999 ft shown in metres, and a
// length no well has is refused when the row is posted, in metres.
TEST_F(TypedInput, StringRowsRefuseNumbersOutOfRangeInTheUsersUnits) {
    metric();
    auto* ed = qobject_cast<app::Ttfstring*>(fromMenu("mistring", "tfstring"));
    ASSERT_TRUE(ed);
    const int rows = ed->table1().recordCount();
    struct Try {
        const char* field;
        const char* text;
        const char* says;
    } tries[] = {
        {"WALLTHK", "3000000000", "out of range"},
        {"WALLTHK", "1e10", "out of range"},
        {"SEQ", "3000000000", "2147483647"},
        {"SEQ", "1e10", "2147483647"},
        {"LENGTH", "99999", "30480.00 m"},
    };
    for (const Try& t : tries) {
        SCOPED_TRACE(t.text);
        click(ed, "nbInsert");
        ASSERT_EQ(ed->table1().state(), data::DatasetState::Insert);
        EXPECT_EQ(box(ed, "LENGTH")->text(), "30479.7"); // 99999 ft
        const int before = int(s.messages().messages.size());
        if (QLatin1String(t.field) == QLatin1String("WALLTHK"))
            type(ed, "CLASS", "%"); // a wall thickness of the user's own
        type(ed, t.field, t.text);
        click(ed, "nbPost");
        EXPECT_TRUE(ed->table1().editing());
        ASSERT_GT(int(s.messages().messages.size()), before);
        // The field's own message, or the row check's.
        const QString said = messages().mid(before).join('|');
        EXPECT_TRUE(said.contains(t.says)) << said.toStdString();
        cancelRow(ed);
    }
    EXPECT_EQ(ed->table1().recordCount(), rows);
    click(ed, "btnexit");
    EXPECT_EQ(file("string")->recordCount(), rows);
}

// Closing an editor writes back only what the user changed: a 2,000-station
// path shown in either unit system and closed without an edit keeps every
// stored digit; an edited station keeps the digits of the values not edited.
TEST_F(TypedInput, ClosingThePathEditorKeepsTheDigitsOfEveryValueNotEdited) {
    const char* kFields[] = {"DEPTH", "INC", "AZI", "DOGLEG", "TVD", "NORTH", "EAST", "VSECT"};
    QList<QVariantMap> stations;
    uint32_t seed = 2024;
    auto digits = [&seed] {
        seed = seed * 134775813u + 1;
        return (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 2000; ++i) {
        QVariantMap st;
        const double md = i == 0 ? 0.0 : i * 5.0 + digits() * 0.01;
        st["DEPTH"] = md;
        st["INC"] = std::min(90.0, i * 0.045) + digits() * 1e-4;
        st["AZI"] = 123.4 + digits() * 1e-4;
        st["DOGLEG"] = digits() * 3;
        st["TVD"] = md * 0.9 + digits() * 1e-3;
        st["NORTH"] = -md * 0.3 + digits() * 1e-3;
        st["EAST"] = md * 0.2 + digits() * 1e-3;
        st["VSECT"] = md * 0.35 + digits() * 1e-3;
        stations << st;
    }
    for (bool inMetric : {false, true}) {
        SCOPED_TRACE(inMetric ? "metric" : "oilfield");
        if (inMetric)
            metric();
        storeRows("path", stations);
        app::TableEditor* path = fromMenu("mipath", "tfpath");
        ASSERT_TRUE(path);
        ASSERT_EQ(path->table1().recordCount(), 2000);
        click(path, "btnexit");
        QTest::qWait(20);
        ASSERT_FALSE(s.main().findChild<app::TableEditor*>("tfpath"));
        auto f = file("path");
        f->setIndexFieldNames("DEPTH");
        ASSERT_EQ(f->recordCount(), 2000);
        int moved = 0;
        int i = 0;
        for (f->first(); !f->eof(); f->next(), ++i)
            for (const char* k : kFields)
                moved += f->asFloat(k) != stations[i][k].toDouble();
        EXPECT_EQ(moved, 0);
    }

    // One value typed over: it alone changes.
    app::TableEditor* path = fromMenu("mipath", "tfpath");
    ASSERT_TRUE(path);
    path->table1().setRecNo(1001);
    QTest::keyClick(path->grid(), Qt::Key_F2);
    type(path, "INC", "45.5");
    QTest::keyClick(box(path, "INC"), Qt::Key_F12);
    ASSERT_FALSE(path->table1().editing()) << messages().join('|').toStdString();
    click(path, "btnexit");
    auto f = file("path");
    f->setIndexFieldNames("DEPTH");
    f->setRecNo(1001);
    EXPECT_EQ(f->asFloat("INC"), 45.5);
    for (const char* k : {"DEPTH", "AZI", "TVD", "NORTH", "EAST"})
        EXPECT_EQ(f->asFloat(k), stations[1000][k].toDouble()) << k;
}

// Depths compared as the user sees them: in metres, a WOB interval stored at
// 9333.33333 ft shows as 2844.80 m, and a new interval typed at 2844.80 m is
// the same depth; so is an overpull or reaming interval, and a geology top.
// Neither insert is let in, nor an edit that moves another row onto that
// depth; the files keep their rows as they were. An edit that keeps its own
// depth is let in.
TEST_F(TypedInput, ANewRowAtADepthAnotherRowShowsIsRefusedInMetres) {
    struct Interval {
        const char* button;
        const char* form;
        const char* table;
        const char* field;
    } intervals[] = {
        {"btnwobint", "tfwobint", "wobint", "WOB"},
        {"btnoplint", "tfoplint", "oplint", "OPULL"},
        {"btnreamint", "tfreamint", "reamint", "ROP"},
    };
    for (const Interval& t : intervals)
        storeRows(t.table, {{{"DEPTH", 0.0}, {t.field, 10000.0}},
                            {{"DEPTH", 1000.0}, {t.field, 15000.0}},
                            {{"DEPTH", 9333.33333}, {t.field, 20000.0}}});
    storeRows("geology", {{{"TOP", 0.0}, {"BOT", 9333.33333}, {"DESC", "Clay"}, {"VJUST", "C"}},
                          {{"TOP", 9333.33333}, {"BOT", 12000.0}, {"DESC", "Sand"}, {"VJUST", "C"}}});
    metric();
    s.main().menuitem("midcalculations")->trigger();
    auto* scen = s.main().findChild<app::Tfmscenario*>();
    ASSERT_TRUE(scen);
    for (const Interval& t : intervals) {
        SCOPED_TRACE(t.table);
        click(scen, t.button);
        app::TableEditor* ed = editor(t.form);
        ASSERT_TRUE(ed);
        EXPECT_FALSE(addRow(ed, {{"DEPTH", "2844.80"}, {t.field, "5"}}));
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(messages().last().contains("Item with same depth already exists"));
        cancelRow(ed);
        // The row at 304.80 m moved onto 2844.80 m.
        const int before = int(s.messages().messages.size());
        ASSERT_TRUE(ed->table1().locate("DEPTH", 304.8));
        QTest::keyClick(ed->grid(), Qt::Key_F2);
        type(ed, "DEPTH", "2844.80");
        QTest::keyClick(box(ed, "DEPTH"), Qt::Key_F12);
        EXPECT_TRUE(ed->table1().editing());
        ASSERT_EQ(int(s.messages().messages.size()), before + 1);
        EXPECT_TRUE(messages().last().contains("Item with same depth already exists"));
        cancelRow(ed);
        // Its own depth typed again, and another value: stored.
        ASSERT_TRUE(ed->table1().locate("DEPTH", 2844.8));
        QTest::keyClick(ed->grid(), Qt::Key_F2);
        type(ed, "DEPTH", "2844.80");
        type(ed, t.field, "6");
        QTest::keyClick(box(ed, t.field), Qt::Key_F12);
        EXPECT_FALSE(ed->table1().editing()) << messages().join('|').toStdString();
        // A depth that shows differently is a new interval.
        EXPECT_TRUE(addRow(ed, {{"DEPTH", "2844.81"}, {t.field, "5"}})) << messages().join('|').toStdString();
        click(ed, "btnexit");

        auto w = file(t.table);
        w->setIndexFieldNames("DEPTH");
        ASSERT_EQ(w->recordCount(), 4);
        w->setRecNo(2);
        EXPECT_EQ(w->asFloat("DEPTH"), 1000.0);
        w->next();
        EXPECT_EQ(w->asFloat("DEPTH"), 9333.33333);
        EXPECT_NE(w->asFloat(t.field), 20000.0);
        w->next();
        EXPECT_NEAR(w->asFloat("DEPTH"), 2844.81 / 0.3048, 1e-9);
    }

    app::TableEditor* geo = fromMenu("Geology1", "tfgeology");
    ASSERT_TRUE(geo);
    int before = int(s.messages().messages.size());
    EXPECT_FALSE(addRow(geo, {{"TOP", "2844.80"}, {"BOT", "3000"}, {"DESC", "Shale"}}));
    ASSERT_EQ(int(s.messages().messages.size()), before + 1);
    EXPECT_TRUE(messages().last().contains("Item with same top already exists"));
    cancelRow(geo);
    before = int(s.messages().messages.size());
    ASSERT_TRUE(geo->table1().locate("TOP", 0.0));
    QTest::keyClick(geo->grid(), Qt::Key_F2);
    type(geo, "TOP", "2844.80");
    type(geo, "BOT", "2844.80");
    QTest::keyClick(box(geo, "BOT"), Qt::Key_F12);
    EXPECT_TRUE(geo->table1().editing());
    ASSERT_EQ(int(s.messages().messages.size()), before + 1);
    EXPECT_TRUE(messages().last().contains("Item with same top already exists"));
    cancelRow(geo);
    click(geo, "btnexit");

    auto g = file("geology");
    ASSERT_EQ(g->recordCount(), 2);
    g->setIndexFieldNames("TOP");
    EXPECT_EQ(g->asFloat("TOP"), 0.0);
    g->last();
    EXPECT_EQ(g->asFloat("TOP"), 9333.33333);
}

// Every editor that writes back through the shared store, met through its
// menu or button: rows whose values carry digits past the display, so that
// neighbouring rows show the same value; a row deleted (F6) in the middle of
// the grid, or a new row typed in between (posted, so the editor stores while
// its grid stays open), and the editor closed with Exit. Every other row keeps
// its own stored digits, in oilfield and metric units: none is written with a
// neighbour's.
TEST_F(TypedInput, EditorsKeepEachRowsOwnDigitsAfterRowsAreDeletedOrInserted) {
    struct Case {
        const char* table;
        const char* menu; // or the scenario window's button
        const char* form;
        const char* key;
        std::vector<std::pair<const char*, double>> values; // shown alike on every row
        std::vector<std::pair<const char*, QString>> typed; // a new row, with the key
    } cases[] = {
        {"hole", "mihole", "tfhole", "DEPTH", {{"DIAM", 8.5}}, {{"DIAM", "8.5"}}},
        {"path", "mipath", "tfpath", "DEPTH", {{"INC", 12.3}, {"AZI", 123.4}}, {{"INC", "12.3"}, {"AZI", "123.4"}}},
        {"wobint", "btnwobint", "tfwobint", "DEPTH", {{"WOB", 20000.0}}, {{"WOB", "20"}}},
        {"geology", "Geology1", "tfgeology", "TOP", {{"OFFSET", 5.0}}, {{"BOT", "1"}, {"DESC", "Shale"}}},
        {"mdtad", "mitadmd", "tfmdtad", "DEPTH", {{"PUHL", 150000.0}, {"SOHL", 120000.0}}, {{"PUHL", "150"}}},
    };
    uint32_t seed = 57;
    auto digits = [&seed] {
        seed = seed * 134775813u + 1;
        return (seed >> 8) / double(1u << 24);
    };
    for (bool inMetric : {false, true}) {
        if (inMetric)
            metric();
        for (const Case& c : cases)
            for (bool insert : {false, true}) {
                SCOPED_TRACE(std::string(c.table) + (inMetric ? " metric" : " oilfield") +
                             (insert ? " insert" : " delete"));
                QList<QVariantMap> rows;
                for (int i = 0; i < 40; ++i) {
                    QVariantMap r;
                    r[c.key] = i == 0 ? 0.0 : i * 100.0 + digits() * 1e-3;
                    for (const auto& [field, v] : c.values)
                        r[field] = v + digits() * 1e-7;
                    if (QLatin1String(c.table) == QLatin1String("geology")) {
                        r["BOT"] = i * 100.0 + 100;
                        r["DESC"] = "Clay";
                        r["VJUST"] = "C";
                    }
                    rows << r;
                }
                storeRows(c.table, rows);
                app::TableEditor* ed = nullptr;
                if (QLatin1String(c.menu).startsWith(QLatin1String("btn"))) {
                    s.main().menuitem("midcalculations")->trigger();
                    auto* scen = s.main().findChild<app::Tfmscenario*>();
                    ASSERT_TRUE(scen);
                    click(scen, c.menu);
                    ed = editor(c.form);
                } else {
                    ed = fromMenu(c.menu, c.form);
                }
                ASSERT_TRUE(ed);
                ASSERT_EQ(ed->table1().recordCount(), 40);
                int gone = -1;
                if (insert) {
                    ed->table1().setRecNo(11);
                    // Between the 20th and 21st rows, in the unit shown.
                    const QString at = QString::number(inMetric ? 1950 * 0.3048 : 1950.0, 'f', 2);
                    std::vector<std::pair<const char*, QString>> typed{{c.key, at}};
                    typed.insert(typed.end(), c.typed.begin(), c.typed.end());
                    if (QLatin1String(c.table) == QLatin1String("geology"))
                        typed[1].second = QString::number(inMetric ? 1960 * 0.3048 : 1960.0, 'f', 2);
                    QTest::keyClick(ed->grid(), Qt::Key_F10);
                    for (const auto& [f, t] : typed)
                        type(ed, f, t);
                    QTest::keyClick(box(ed, typed.back().first), Qt::Key_F12);
                    if (ed->table1().editing())
                        cancelRow(ed); // the path editor opens the next station
                    ASSERT_EQ(ed->table1().recordCount(), 41) << messages().join('|').toStdString();
                } else {
                    gone = 20;
                    ed->table1().setRecNo(gone + 1);
                    QTest::keyClick(ed->grid(), Qt::Key_F6);
                    ASSERT_EQ(ed->table1().recordCount(), 39);
                }
                click(ed, "btnexit");
                QTest::qWait(20);
                auto f = file(c.table);
                f->setIndexFieldNames(QLatin1String(c.key));
                ASSERT_EQ(f->recordCount(), insert ? 41 : 39);
                int moved = 0, i = 0;
                for (f->first(); !f->eof(); f->next()) {
                    if (insert && std::fabs(f->asFloat(QLatin1String(c.key)) - 1950) < 0.01)
                        continue;
                    if (i == gone)
                        ++i;
                    moved += f->asFloat(QLatin1String(c.key)) != rows[i][c.key].toDouble();
                    for (const auto& [field, v] : c.values)
                        moved += f->asFloat(QLatin1String(field)) != rows[i][field].toDouble();
                    ++i;
                }
                EXPECT_EQ(moved, 0);
            }
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// String editor from the menu: a new row picked from the library as class P
// ("DP 5 in 19.50 lb/ft G-105 NC50 6-5/8 x 3-1/4"), then one input the
// strength depends on changed before the post. The limits that came from the
// pick follow the changed input (class 2 gives 378,605 lbf, 10,643 psi,
// 6,552 psi and 39,166 ft-lbf); a limit the user typed stays. Sizes typed as
// a tally prints them are read whole in the pipe and tool joint boxes.
TEST_F(TypedInput, PickedStrengthLimitsFollowEveryInputTheyDependOn) {
    auto* ed = qobject_cast<app::Ttfstring*>(fromMenu("mistring", "tfstring"));
    ASSERT_TRUE(ed);
    auto* all = ed->findChild<QCheckBox*>("chkall"); // every component, whatever the row's type
    ASSERT_TRUE(all);
    if (!all->isChecked())
        all->click();
    const auto limits = [](data::Dataset& ds) {
        return std::vector<double>{std::round(ds.asFloat("TUBTENS")), std::round(ds.asFloat("BURST")),
                                   std::round(ds.asFloat("COLLAPSE")), std::round(ds.asFloat("TUBTRQ"))};
    };
    const auto strength = [](double od, double id, double yield, double wall) {
        wellbore::TubeStrength t;
        EXPECT_TRUE(wellbore::pipestrength(t, od, id, yield, wall, 0));
        return std::vector<double>{std::round(t.tension), std::round(t.burst), std::round(t.collapse),
                                   std::round(t.torsion)};
    };
    struct Change {
        std::vector<std::pair<const char*, const char*>> typed;
        std::vector<double> expected;
    } changes[] = {
        {{{"CLASS", "2"}}, {378605, 10643, 6552, 39166}},
        {{{"CLASS", "%"}, {"WALLTHK", "75"}}, strength(5, 4.276, 105000, 75)},
        {{{"GRADE", "S-135"}}, strength(5, 4.276, 135000, 80)},
        {{{"POD", "5 1/8"}}, strength(5.125, 4.276, 105000, 80)},
        {{{"PID", "4"}}, strength(5, 4, 105000, 80)},
        {{{"CLASS", "2"}, {"TUBTENS", "400000"}}, {400000, 10643, 6552, 39166}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.typed.front().first);
        click(ed, "nbInsert");
        ASSERT_EQ(ed->table1().state(), data::DatasetState::Insert);
        ASSERT_TRUE(ed->ustc().locate("DESC", "DP 5 in 19.50 lb/ft G-105 NC50 6-5/8 x 3-1/4"));
        ed->pick();
        EXPECT_EQ(limits(ed->table1()), (std::vector<double>{436150, 12163, 8765, 45200}));
        type(ed, "LENGTH", "100");
        for (const auto& [field, text] : c.typed)
            type(ed, field, text);
        click(ed, "nbPost");
        ASSERT_FALSE(ed->table1().editing()) << messages().join('|').toStdString();
        auto f = file("string");
        f->setIndexFieldNames("SEQ");
        f->last();
        EXPECT_EQ(limits(*f), c.expected);
    }
    // Pipe and tool joint outside diameters as a tally prints them.
    click(ed, "nbInsert");
    ASSERT_TRUE(ed->ustc().locate("DESC", "DP 5 in 19.50 lb/ft G-105 NC50 6-5/8 x 3-1/4"));
    ed->pick();
    type(ed, "LENGTH", "100");
    type(ed, "POD", "4 1/2");
    type(ed, "TJOD", "6 5/8");
    click(ed, "nbPost");
    ASSERT_FALSE(ed->table1().editing()) << messages().join('|').toStdString();
    auto f = file("string");
    f->setIndexFieldNames("SEQ");
    f->last();
    EXPECT_EQ(f->asFloat("POD"), 4.5);
    EXPECT_EQ(f->asFloat("TJOD"), 6.625);
    for (const char* field : {"POD", "TJOD"}) {
        SCOPED_TRACE(field);
        click(ed, "nbEdit");
        const int before = int(s.messages().messages.size());
        type(ed, field, "9 5/8x");
        click(ed, "nbPost");
        EXPECT_TRUE(ed->table1().editing());
        ASSERT_GT(int(s.messages().messages.size()), before);
        EXPECT_TRUE(messages().last().contains("'9 5/8x'")) << messages().last().toStdString();
        cancelRow(ed);
    }
    click(ed, "btnexit");
}
