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

#include "app/shell/examplesession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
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
// the same depth; so is a geology top. Neither insert is let in, and the
// files keep their rows as they were.
TEST_F(TypedInput, ANewRowAtADepthAnotherRowShowsIsRefusedInMetres) {
    storeRows("wobint", {{{"DEPTH", 0.0}, {"WOB", 10000.0}},
                         {{"DEPTH", 1000.0}, {"WOB", 15000.0}},
                         {{"DEPTH", 9333.33333}, {"WOB", 20000.0}}});
    storeRows("geology", {{{"TOP", 0.0}, {"BOT", 9333.33333}, {"DESC", "Clay"}, {"VJUST", "C"}},
                          {{"TOP", 9333.33333}, {"BOT", 12000.0}, {"DESC", "Sand"}, {"VJUST", "C"}}});
    metric();
    s.main().menuitem("midcalculations")->trigger();
    auto* scen = s.main().findChild<app::Tfmscenario*>();
    ASSERT_TRUE(scen);
    click(scen, "btnwobint");
    app::TableEditor* wob = editor("tfwobint");
    ASSERT_TRUE(wob);
    EXPECT_FALSE(addRow(wob, {{"DEPTH", "2844.80"}, {"WOB", "5"}}));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains("Item with same depth already exists"));
    cancelRow(wob);
    // A depth that shows differently is a new interval.
    EXPECT_TRUE(addRow(wob, {{"DEPTH", "2844.81"}, {"WOB", "5"}})) << messages().join('|').toStdString();
    click(wob, "btnexit");

    app::TableEditor* geo = fromMenu("Geology1", "tfgeology");
    ASSERT_TRUE(geo);
    const int before = int(s.messages().messages.size());
    EXPECT_FALSE(addRow(geo, {{"TOP", "2844.80"}, {"BOT", "3000"}, {"DESC", "Shale"}}));
    ASSERT_EQ(int(s.messages().messages.size()), before + 1);
    EXPECT_TRUE(messages().last().contains("Item with same top already exists"));
    cancelRow(geo);
    click(geo, "btnexit");

    auto w = file("wobint");
    w->setIndexFieldNames("DEPTH");
    ASSERT_EQ(w->recordCount(), 4);
    w->setRecNo(3);
    EXPECT_EQ(w->asFloat("DEPTH"), 9333.33333);
    EXPECT_EQ(w->asFloat("WOB"), 20000.0);
    w->next();
    EXPECT_NEAR(w->asFloat("DEPTH"), 2844.81 / 0.3048, 1e-9);
    auto g = file("geology");
    ASSERT_EQ(g->recordCount(), 2);
    g->setIndexFieldNames("TOP");
    g->last();
    EXPECT_EQ(g->asFloat("TOP"), 9333.33333);
}
