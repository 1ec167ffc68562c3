#include "data/displaycopy.h"
#include "testpaths.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/tablesets.h"
#include "data/typedinput.h"
#include "data/units.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <map>

using namespace zelkor;
using namespace zelkor::data;

namespace {

// Definitions written by the test: one table with a field of every kind the
// copies treat differently, and a result definition.
struct DefRow {
    const char* table;
    const char* field;
    const char* type;
    int size;
    int unittype;
    const char* def;
};

const DefRow kDefs[] = {
    {"dctest", "code", "W", 10, 0, ""}, {"dctest", "depth", "F", 0, 1, ""}, {"dctest", "force", "F", 0, 2, ""},
    {"dctest", "temp", "F", 0, 23, ""}, {"dctest", "side", "F", 0, 19, ""}, {"dctest", "rough", "F", 0, 0, ""},
    {"dctest", "pos", "F", 0, -2, ""},  {"dctest", "flag", "B", 0, 0, "T"}, {"dctest", "count", "I", 0, 0, ""},
    {"drprof", "depth", "F", 0, 1, ""}, {"drprof", "tqu1", "F", 0, 5, ""},
};

QString unitsWith(std::initializer_list<std::pair<int, int>> opts) {
    QString s(30, '1');
    for (auto [cat, opt] : opts)
        s[cat - 1] = QChar('0' + opt);
    return s;
}

class DisplayCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sys = dir.path() + "/";
        Dataset f("fields");
        f.addField("table", FieldType::String, 8);
        f.addField("no", FieldType::Float);
        f.addField("field", FieldType::String, 10);
        f.addField("type", FieldType::String, 1);
        f.addField("size", FieldType::Integer);
        f.addField("default", FieldType::String, 50);
        f.addField("unittype", FieldType::Integer);
        f.createDataSet();
        int no = 0;
        for (const DefRow& r : kDefs) {
            f.append();
            f.setValue("table", r.table);
            f.setValue("no", ++no);
            f.setValue("field", r.field);
            f.setValue("type", r.type);
            f.setValue("size", r.size);
            f.setValue("default", r.def);
            f.setValue("unittype", r.unittype);
            f.post();
        }
        ASSERT_TRUE(f.saveToFile(sys + "fields.zkv").ok());
        for (const char* name : {"indexes", "tables"}) {
            Dataset d(name);
            d.addField("table", FieldType::String, 8);
            d.addField("no", FieldType::Float);
            d.addField("fieldnames", FieldType::String, 60);
            d.createDataSet();
            ASSERT_TRUE(d.saveToFile(sys + name + ".zkv").ok());
        }
        uiSink().message = [this](const QString& m) { messages << m; };
        createdatasets();
        getdirectories({sys, sys, sys, sys, "P"});
        initfields();
        initindexes();
        inittables();
        ASSERT_TRUE(definetable(stored, "dctest"));
        ASSERT_TRUE(definetable(display, "dctest"));
        setunits(unitsWith({{1, 2}, {2, 4}, {19, 2}, {23, 2}})); // m, k lbs, per 30 m, deg C
        messages.clear();
    }
    void TearDown() override {
        uiSink() = UiSink{};
        initunits();
        QLocale::setDefault(QLocale::c());
    }

    void addStored(const QVariantList& values) {
        stored.append();
        for (int i = 0; i < values.size(); ++i)
            stored.field(i).setValue(values[i]);
        stored.post();
    }

    QTemporaryDir dir;
    QString sys;
    QStringList messages;
    Dataset stored{"dctest"}, display{"dctest"};
};

TEST_F(DisplayCopy, ValuesConvertByUnitTypeAndRoundToTheDisplayDecimals) {
    struct Case {
        int unitType;
        double stored;
        QString shown;
        double back;
    } cases[] = {
        {1, 12.3456, "3.76", 3.76 / 0.3048},                            // metres, 2 decimals: a round trip rounds
        {1, -999, "-999", -999},                                        // missing, in every unit
        {1, 123456789012.5, "37629629291.01", 37629629291.01 / 0.3048}, // every integer digit kept
        {2, 12345.6, "12.346", 12346.0},                                // k lbs
        {23, 212, "100.000", 100 / (5.0 / 9) + 32},                     // absolute temperature with its offset
        {0, 0.0123456789, "0.012346", 0.012346},                        // no unit: six decimals, trailing zeros dropped
        {0, 0.25, "0.25", 0.25},
        {-2, 1.23456, "1.23", 1.23}, // no unit, two decimals
        {-4, 2.5, "2.5000", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitType);
        EXPECT_EQ(showvalue(c.stored, c.unitType), c.shown);
        EXPECT_NEAR(storevalue(c.shown, c.unitType), c.back, 1e-9 * std::max(1.0, std::fabs(c.back)));
    }
    // Side force per length: force factor x side-force length factor, with the force decimals.
    EXPECT_EQ(showvalue(1000.0, 19), "0.984");
    EXPECT_NEAR(storevalue("0.984", 19), 0.984 / (0.001 * 30 / (100 * 0.3048)), 1e-9);
    // A null number shows as 0 with the display decimals.
    EXPECT_EQ(showvalue(QVariant(), 1), "0.00");
}

TEST_F(DisplayCopy, ShowStoreRoundTripConvertsEveryFloatField) {
    addStored({"A", 12.3456, 12345.6, 212.0, 1000.0, 0.0123456789, 1.23456, QVariant(), 7});
    addStored({"B", -999.0, -999.0, -999.0, -999.0, -999.0, -999.0, true, QVariant()});
    ASSERT_TRUE(showtable(stored, display, "dctest").ok());
    ASSERT_EQ(display.recordCount(), 2);
    display.first();
    EXPECT_DOUBLE_EQ(display.asFloat("depth"), 3.76);
    EXPECT_DOUBLE_EQ(display.asFloat("force"), 12.346);
    EXPECT_DOUBLE_EQ(display.asFloat("temp"), 100.0);
    EXPECT_DOUBLE_EQ(display.asFloat("side"), 0.984);
    EXPECT_DOUBLE_EQ(display.asFloat("rough"), 0.012346);
    EXPECT_DOUBLE_EQ(display.asFloat("pos"), 1.23);
    EXPECT_FALSE(display.fieldByName("flag").isNull()); // a null Boolean shows as false
    EXPECT_FALSE(display.asBoolean("flag"));
    EXPECT_EQ(display.asInteger("count"), 7);
    display.next();
    for (const char* f : {"depth", "force", "temp", "side", "rough", "pos"})
        EXPECT_EQ(display.asFloat(f), -999.0) << f;
    EXPECT_TRUE(display.fieldByName("count").isNull());

    // Changed values are converted back; values shown and not changed keep
    // their stored digits.
    display.first();
    display.edit();
    display.setValue("force", 12.5);
    display.setValue("temp", 100.5);
    display.post();
    ASSERT_TRUE(storetable(stored, display, "dctest").ok());
    ASSERT_EQ(stored.recordCount(), 2);
    stored.first();
    EXPECT_EQ(stored.asFloat("depth"), 12.3456);
    EXPECT_NEAR(stored.asFloat("force"), 12500.0, 1e-9);
    EXPECT_NEAR(stored.asFloat("temp"), 212.9, 1e-4); // the option's factor has seven digits
    EXPECT_EQ(stored.asFloat("side"), 1000.0);
    EXPECT_EQ(stored.asFloat("rough"), 0.0123456789);
    EXPECT_EQ(stored.asFloat("pos"), 1.23456);
    EXPECT_EQ(stored.asString("code"), "A");
    stored.next();
    for (const char* f : {"depth", "force", "temp", "side", "rough", "pos"})
        EXPECT_EQ(stored.asFloat(f), -999.0) << f;
    EXPECT_TRUE(messages.isEmpty());
}

// Shown and stored again any number of times, a table keeps every value it
// was not changed in, in any row order; a value typed over keeps what was
// typed; a new row is converted; a value typed to what it already showed keeps
// its digits. Both copy paths (whole columns and value by value) agree.
TEST_F(DisplayCopy, StoringACopyKeepsTheStoredDigitsOfUnchangedValues) {
    std::vector<double> depths;
    uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 134775813u + 1;
        depths.push_back(i * 31.0 + (seed >> 8) / double(1u << 24) * 30.0); // digits far past the display's
        addStored({QString::number(i), depths.back(), depths.back() * 7.0, 150.0 + i / 7.0});
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(showtable(stored, display, "dctest").ok());
        display.setIndexFieldNames("force"); // another order than the stored one
        display.setRecNo(10);
        display.edit();
        display.setValue("force", 99.0); // typed over
        display.post();
        display.setRecNo(20);
        display.edit();
        display.setValue("depth", display.asFloat("depth")); // typed as it showed
        display.post();
        display.append();
        display.setValue("code", "new");
        display.setValue("depth", 2844.80);
        display.post();
        ASSERT_TRUE(storetable(stored, display, "dctest").ok());
        ASSERT_EQ(stored.recordCount(), 301 + round);
        int typedOver = 0, added = 0;
        for (stored.first(); !stored.eof(); stored.next()) {
            const QString code = stored.asString("code");
            if (code == "new") {
                ++added;
                EXPECT_DOUBLE_EQ(stored.asFloat("depth"), 2844.80 / 0.3048);
                continue;
            }
            const int i = code.toInt();
            EXPECT_EQ(stored.asFloat("depth"), depths[size_t(i)]) << i;
            if (std::fabs(stored.asFloat("force") - 99000.0) < 1e-6)
                ++typedOver;
            else
                EXPECT_EQ(stored.asFloat("force"), depths[size_t(i)] * 7.0) << i;
            EXPECT_EQ(stored.asFloat("temp"), 150.0 + i / 7.0) << i;
        }
        EXPECT_EQ(typedOver, round + 1);
        EXPECT_EQ(added, round + 1);
    }
}

// A seeded sweep of editing sessions: random tables in which many rows show
// the same value with different stored digits, shown in a random order (all
// of it, or a subset), with rows deleted, inserted and appended and values
// typed (to another row's shown value, to their own, to a new one), stored
// once or twice without showing again. A value that shows what its own row's
// stored value shows keeps those digits, every other value is what was typed,
// and no value moves to another row.
TEST_F(DisplayCopy, EditingSessionsKeepEveryRowsOwnDigits) {
    constexpr int kFields = 3;
    const char* fields[kFields] = {"depth", "force", "rough"};
    const int unitTypes[kFields] = {1, 2, 0};
    const double factors[kFields] = {0.3048, 0.001, 1.0};
    const double halfSteps[kFields] = {0.009, 0.0009, 1e-7}; // less than a display step either side
    const double shownBases[] = {100.0, 100.01, 250.5, -999.0};
    struct Row {
        std::array<double, kFields> stored; // NaN: not stored yet
        std::array<double, kFields> shown;  // what the copy holds
        std::array<bool, kFields> typed{};  // stored is the conversion of what was typed
    };
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        Lcg32 rnd(seed);
        stored.setFiltered(false);
        stored.emptyDataSet();
        std::map<QString, Row> rows; // by code
        const bool subset = rnd.below(3) == 0;
        for (int i = 0, n = 1 + rnd.below(25); i < n; ++i) {
            const QString code = QString(rnd.below(2) ? "A" : "B") + QString::number(i);
            Row r;
            for (int k = 0; k < kFields; ++k) {
                const double base = shownBases[rnd.below(k == 0 ? 4 : 3)];
                r.stored[size_t(k)] =
                    base == -999.0 ? base : (base + (rnd.uniform() - 0.5) * halfSteps[k]) / factors[k];
                r.shown[size_t(k)] = shownumber(r.stored[size_t(k)], unitTypes[k]);
            }
            addStored({code, r.stored[0], r.stored[1], QVariant(), QVariant(), r.stored[2]});
            rows[code] = r;
        }
        const QString filter = "code = " + Dataset::quotedPrefix("A");
        ASSERT_TRUE(
            (subset ? showsubset(stored, display, "dctest", filter) : showtable(stored, display, "dctest")).ok());
        const char* orders[] = {"", "depth", "force", "code", "rough;code"};
        display.setIndexFieldNames(orders[rnd.below(5)]);
        int added = 0;
        for (int round = 1 + rnd.below(2); round > 0; --round) {
            for (int op = rnd.below(8); op > 0; --op) {
                const int count = display.recordCount(), what = rnd.below(4);
                if (count > 0)
                    display.setRecNo(1 + rnd.below(count));
                if (what == 0 && count > 0) {
                    rows.erase(display.asString("code"));
                    display.deleteRecord();
                    continue;
                }
                const bool isNew = what == 1 || count == 0;
                QString code = display.asString("code");
                if (isNew) {
                    code = QString("A-new%1").arg(++added);
                    what == 2 ? display.append() : display.insert();
                    display.setValue("code", code);
                    rows[code].stored.fill(std::nan(""));
                } else {
                    display.edit();
                }
                for (int k = 0; k < kFields; ++k)
                    if (isNew || rnd.below(2)) {
                        const double typed = shownBases[rnd.below(3)];
                        display.setValue(fields[k], typed);
                        rows[code].shown[size_t(k)] = typed;
                    }
                display.post();
            }
            ASSERT_TRUE(
                (subset ? storesubset(stored, display, "dctest", filter) : storetable(stored, display, "dctest")).ok());
            for (auto& [code, r] : rows)
                for (int k = 0; k < kFields && (!subset || code.startsWith('A')); ++k) {
                    double& v = r.stored[size_t(k)];
                    const double typed = r.shown[size_t(k)];
                    if (std::isnan(v) || shownumber(v, unitTypes[k]) != typed) {
                        v = storevalue(QString::number(typed, 'f', 6), unitTypes[k]);
                        r.typed[size_t(k)] = true;
                    }
                }
            ASSERT_EQ(stored.recordCount(), int(rows.size()));
            for (stored.first(); !stored.eof(); stored.next()) {
                const QString code = stored.asString("code");
                ASSERT_TRUE(rows.count(code)) << code.toStdString();
                const Row& r = rows[code];
                for (size_t k = 0; k < kFields; ++k) {
                    // A conversion may differ in its last bit from storevalue's; a kept value may not.
                    const double tolerance = r.typed[k] ? 1e-12 * std::fabs(r.stored[k]) : 0;
                    EXPECT_NEAR(stored.asFloat(fields[k]), r.stored[k], tolerance)
                        << code.toStdString() << " " << fields[k];
                }
            }
        }
    }
}

// A size typed as inches and a fraction is inches in a field measured in
// inches, whatever unit it shows; elsewhere with a unit it is refused; without
// a unit it is taken as typed. Text that is not one number is refused.
TEST_F(DisplayCopy, TypedSizesAreInchesConvertedToTheUnitShown) {
    struct Case {
        const char* units; // the depth and diameter options: 1 ft and in, 2 m and mm
        const char* text;
        int unitType;
        bool ok;
        double shown;
    } cases[] = {
        {"22", "8-1/2", 6, true, 215.9},      {"22", "9 5/8", 6, true, 244.475}, {"22", "12-14", 6, true, 311.15},
        {"22", "215.9", 6, true, 215.9},      {"11", "9 5/8", 6, true, 9.625},   {"11", "8-1/2", 6, true, 8.5},
        {"22", "8-1/2", 1, false, 0},         {"11", "8-1/2", 1, false, 0},      {"22", "8-1/2", 0, true, 8.5},
        {"22", "12-5", 1, true, 12.5},        {"22", "9 5/8x", 6, false, 0},     {"22", "12 ft", 1, false, 0},
        {"22", "1,500.25", 1, true, 1500.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.text);
        setunits(unitsWith({{1, c.units[0] - '0'}, {6, c.units[1] - '0'}}));
        double shown = -1;
        const Status st = typedvalue(c.text, c.unitType, "Diameter", shown);
        EXPECT_EQ(st.ok(), c.ok) << st.message().toStdString();
        if (c.ok)
            EXPECT_NEAR(shown, c.shown, 1e-9);
        else
            EXPECT_TRUE(st.message().contains(c.text)) << st.message().toStdString();
    }
}

// A reader of a few fields (a plot) gets every row with those fields shown
// and the others left null.
TEST_F(DisplayCopy, ShowFieldsCopiesOnlyTheNamedFields) {
    addStored({"A", 12.3456, 12345.6, 212.0, 1000.0, 0.0123456789, 1.23456, QVariant(), 7});
    addStored({"B", -999.0, 5.0, 32.0, 1.0, 2.0, 3.0, true, 8});
    ASSERT_TRUE(showfields(stored, display, "dctest", {"DEPTH", "temp", "flag", "nosuchfield"}).ok());
    ASSERT_EQ(display.recordCount(), 2);
    display.first();
    EXPECT_DOUBLE_EQ(display.asFloat("depth"), 3.76);
    EXPECT_DOUBLE_EQ(display.asFloat("temp"), 100.0);
    EXPECT_FALSE(display.asBoolean("flag"));
    for (const char* f : {"code", "force", "side", "rough", "pos", "count"})
        EXPECT_TRUE(display.fieldByName(f).isNull()) << f;
    display.next();
    EXPECT_EQ(display.asFloat("depth"), -999.0);
    EXPECT_DOUBLE_EQ(display.asFloat("temp"), 0.0);
    EXPECT_TRUE(display.asBoolean("flag"));
    EXPECT_TRUE(display.fieldByName("count").isNull());
}

TEST_F(DisplayCopy, NumbersUseAPointInEveryLocale) {
    QLocale::setDefault(QLocale::German);
    addStored({"A", 12.3456, 1500.0, 0.0, 0.0, 0.5, 2.0});
    EXPECT_EQ(showvalue(12.3456, 1), "3.76");
    EXPECT_DOUBLE_EQ(storevalue("3.76", 1), 3.76 / 0.3048);
    ASSERT_TRUE(showtable(stored, display, "dctest").ok());
    EXPECT_DOUBLE_EQ(display.asFloat("depth"), 3.76);
    EXPECT_DOUBLE_EQ(display.asFloat("force"), 1.5);
    EXPECT_DOUBLE_EQ(display.asFloat("rough"), 0.5);
    display.edit();
    display.setValue("depth", 3.77);
    display.post();
    ASSERT_TRUE(storetable(stored, display, "dctest").ok());
    EXPECT_NEAR(stored.asFloat("depth"), 3.77 / 0.3048, 1e-9);
    EXPECT_DOUBLE_EQ(stored.asFloat("force"), 1500.0);
}

TEST_F(DisplayCopy, LargeCopiesReportProgressAboveTwoThousandRows) {
    QStringList begun;
    int lastStep = 0, ended = 0;
    uiSink().progressBegin = [&](const QString& caption, int total) {
        begun << caption;
        EXPECT_EQ(total, 2001);
    };
    uiSink().progressStep = [&](int done) { lastStep = done; };
    uiSink().progressEnd = [&] { ++ended; };
    for (int i = 0; i < 2000; ++i)
        addStored({"R", double(i)});
    ASSERT_TRUE(showtable(stored, display, "dctest").ok());
    EXPECT_TRUE(begun.isEmpty());
    addStored({"R", 1.0});
    ASSERT_TRUE(showtable(stored, display, "dctest").ok());
    EXPECT_EQ(begun, QStringList{"Copying 2001 records"});
    EXPECT_EQ(lastStep, 2001);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(display.recordCount(), 2001);
}

TEST_F(DisplayCopy, SubsetsReplaceOnlyTheRowsTheFilterSelects) {
    addStored({"A", 100.0});
    addStored({"B", 200.0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    addStored({"A", 300.0});
    ASSERT_TRUE(showsubset(stored, display, "dctest", "code = 'A'").ok());
    EXPECT_FALSE(stored.filtered());
    ASSERT_EQ(display.recordCount(), 2);
    display.first();
    EXPECT_DOUBLE_EQ(display.asFloat("depth"), 30.48);
    EXPECT_TRUE(display.fieldByName("flag").isNull()); // a null Boolean stays null in a subset
    display.edit();
    display.setValue("depth", 60.96);
    display.post();

    ASSERT_TRUE(storesubset(stored, display, "dctest", "code = 'A'").ok());
    EXPECT_FALSE(stored.filtered());
    ASSERT_EQ(stored.recordCount(), 3);
    QList<double> depths;
    for (stored.first(); !stored.eof(); stored.next())
        depths << stored.asFloat("depth");
    ASSERT_EQ(depths.size(), 3);
    EXPECT_EQ(depths[0], 200.0);         // outside the subset
    EXPECT_NEAR(depths[1], 200.0, 1e-9); // typed
    EXPECT_EQ(depths[2], 300.0);         // shown and not changed: exactly as stored

    // A filter that matches nothing only appends.
    ASSERT_TRUE(storesubset(stored, display, "dctest", "code = 'Z'").ok());
    EXPECT_EQ(stored.recordCount(), 5);

    // A bad filter changes nothing and says why, in the status only.
    const Status bad = storesubset(stored, display, "dctest", "code = = 'A'");
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.message().isEmpty());
    EXPECT_EQ(stored.recordCount(), 5);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DisplayCopy, StoreRecordOverwritesOrAppends) {
    display.append();
    display.setValue("code", "N");
    display.setValue("depth", 30.48);
    display.post();
    ASSERT_TRUE(storerecord(stored, display, "dctest", false).ok()); // empty: appended
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_NEAR(stored.asFloat("depth"), 100.0, 1e-9);
    display.edit();
    display.setValue("depth", 60.96);
    display.post();
    ASSERT_TRUE(storerecord(stored, display, "dctest", false).ok());
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_NEAR(stored.asFloat("depth"), 200.0, 1e-9);
    ASSERT_TRUE(storerecord(stored, display, "dctest", true).ok());
    EXPECT_EQ(stored.recordCount(), 2);
}

TEST_F(DisplayCopy, PlainCopiesDoNotConvert) {
    addStored({"A", 12.3456, QVariant(), QVariant(), QVariant(), 0.1234567891});
    addStored({"B", 20.0});
    Dataset copy("dctest");
    ASSERT_TRUE(definetable(copy, "dctest"));
    ASSERT_TRUE(copysubset(stored, copy, "dctest", "code = 'A'").ok());
    ASSERT_EQ(copy.recordCount(), 1);
    EXPECT_DOUBLE_EQ(copy.asFloat("depth"), 12.3456);
    EXPECT_DOUBLE_EQ(copy.asFloat("rough"), 0.1234567891);
    EXPECT_TRUE(copy.fieldByName("force").isNull());

    stored.first();
    ASSERT_TRUE(copyrecord(stored, copy, "dctest", true).ok());
    EXPECT_EQ(copy.recordCount(), 2);

    ASSERT_TRUE(replacesubset(stored, copy, "dctest", "code = 'A'").ok());
    EXPECT_EQ(stored.recordCount(), 3); // B and the two copied rows
    EXPECT_FALSE(stored.filtered());
}

TEST_F(DisplayCopy, ReplaceSubsetDefFillsMissingFieldsWithDefaults) {
    Dataset src("short");
    src.addField("code", FieldType::WideString, 10);
    src.addField("depth", FieldType::Float);
    src.createDataSet();
    src.append();
    src.setValue("code", "A");
    src.setValue("depth", 5.0);
    src.post();
    addStored({"A", 1.0});
    addStored({"B", 2.0});
    EXPECT_TRUE(replacesubsetdef(src, stored, "dctest", "code = 'A'"));
    EXPECT_TRUE(stored.filtered()); // the destination stays filtered
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.asFloat("depth"), 5.0);
    EXPECT_TRUE(stored.asBoolean("flag"));   // default "T"
    EXPECT_EQ(stored.asFloat("force"), 0.0); // a blank number default is 0
    EXPECT_FALSE(stored.fieldByName("force").isNull());
    stored.setFiltered(false);
    EXPECT_EQ(stored.recordCount(), 2);

    Dataset full("dctest");
    ASSERT_TRUE(definetable(full, "dctest"));
    EXPECT_FALSE(replacesubsetdef(full, stored, "dctest", "code = 'A'"));
}

TEST_F(DisplayCopy, UnknownTablesAndMissingFieldsCopyNothing) {
    addStored({"A", 1.0});
    display.append();
    display.setValue("code", "keep");
    display.post();
    const Status unknown = showtable(stored, display, "nosuch");
    EXPECT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.message(), "Field definition not found for nosuch");
    Dataset narrow("dctest");
    narrow.addField("code", FieldType::WideString, 10);
    narrow.createDataSet();
    narrow.append();
    narrow.setValue("code", "keep");
    narrow.post();
    const Status shown = showtable(stored, narrow, "dctest");
    const Status kept = storetable(stored, narrow, "dctest");
    EXPECT_FALSE(shown.ok());
    EXPECT_FALSE(kept.ok());
    EXPECT_TRUE(shown.message().startsWith("Field ")) << shown.message().toStdString();
    EXPECT_EQ(kept.message(), shown.message());
    EXPECT_TRUE(messages.isEmpty()) << "core returns its problems; the window shows them";
    EXPECT_EQ(narrow.recordCount(), 1);
    EXPECT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(display.asString("code"), "keep");
}

TEST_F(DisplayCopy, ResultTablesShowByTheirDefinitionAndReloadWhenEmpty) {
    Dataset& res = table("dfprof");
    ASSERT_TRUE(definetable(res, "dfprof"));
    res.append();
    res.setValue("depth", 1000.0);
    res.setValue("tqu1", 5000.0);
    res.post();
    ASSERT_TRUE(savescen(res, "dfprof").ok());
    res.emptyDataSet();
    Dataset shown;
    ASSERT_TRUE(definetable(shown, "drprof"));
    ASSERT_TRUE(showresult(res, shown, "dfprof").ok());
    ASSERT_EQ(shown.recordCount(), 1);
    EXPECT_DOUBLE_EQ(shown.asFloat("depth"), 304.8);

    // Rows in memory are shown as they are; the file is not read again.
    res.edit();
    res.setValue("depth", 2000.0);
    res.post();
    ASSERT_TRUE(showresult(res, shown, "dfprof").ok());
    EXPECT_DOUBLE_EQ(shown.asFloat("depth"), 609.6);
}

// Display copies move whole columns; the value-by-value copy is the reference.
// Both must agree bit for bit on every table of the delivered example well and
// on a log-like table with nulls and -999, in both directions, in two unit sets.
bool sameCells(const Dataset& a, const Dataset& b, QString& where) {
    if (a.physicalCount() != b.physicalCount() || a.fieldCount() != b.fieldCount()) {
        where = QStringLiteral("shape");
        return false;
    }
    for (int f = 0; f < a.fieldCount(); ++f)
        for (int r = 0; r < a.physicalCount(); ++r) {
            const bool an = a.cellIsNull(r, f), bn = b.cellIsNull(r, f);
            const QVariant av = a.cell(r, f), bv = b.cell(r, f);
            const bool same = an == bn && (an || (a.fieldDefs()[size_t(f)].type == FieldType::Float
                                                       ? std::bit_cast<quint64>(a.cellFloat(r, f)) ==
                                                             std::bit_cast<quint64>(b.cellFloat(r, f))
                                                       : av == bv));
            if (!same) {
                where = QStringLiteral("%1 row %2: %3 / %4")
                            .arg(a.fieldDefs()[size_t(f)].name)
                            .arg(r)
                            .arg(av.toString(), bv.toString());
                return false;
            }
        }
    return true;
}

void emptyLike(const Dataset& from, Dataset& ds) {
    ds.clearFields();
    for (const FieldDef& d : from.fieldDefs())
        ds.addField(d);
    ds.createDataSet();
}

// Copies src both ways and checks the column copy against the value-by-value one.
void expectSameCopies(Dataset& src, const std::vector<FieldRow>& rows, const QString& what) {
    for (CopyKind kind : {CopyKind::Show, CopyKind::Store, CopyKind::Plain})
        for (bool keepNulls : {false, true}) {
            Dataset byColumn("c"), byValue("v");
            emptyLike(src, byColumn);
            emptyLike(src, byValue);
            CopyOptions o;
            o.kind = kind;
            o.boolAsValue = kind == CopyKind::Show;
            o.keepNulls = keepNulls;
            ASSERT_TRUE(copyrows(src, byColumn, rows, o, what).ok());
            o.valueByValue = true;
            ASSERT_TRUE(copyrows(src, byValue, rows, o, what).ok());
            QString where;
            EXPECT_TRUE(sameCells(byColumn, byValue, where))
                << what.toStdString() << " kind " << int(kind) << " keepNulls " << keepNulls << ": "
                << where.toStdString();
        }
}

TEST(DisplayCopyColumns, ColumnCopiesMatchTheValueByValueCopyOnRealTables) {
    QTemporaryDir tmp;
    const QString sys = tmp.path() + "/", built = QStringLiteral(ZELKOR_SYSDIR_BUILD);
    QDirIterator it(built, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = sys + QDir(built).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(f, target));
    }
    const QString scen = sys + "EXAMPLE/PLAN1/";
    getdirectories({sys, sys + "EXAMPLE/", scen, scen + "backup/", "P"});
    initdatasets();
    initunits();
    ASSERT_TRUE(loadscenario().ok());

    // A log-like table: every kind of field, nulls and -999 among the numbers.
    Dataset log("log");
    const std::vector<FieldRow> logRows{{"TIME", "T", 0, 0, ""},  {"DEPTH", "F", 0, 1, ""}, {"GR", "F", 0, -2, ""},
                                        {"TEMP", "F", 0, 23, ""}, {"RAW", "F", 0, 0, ""},   {"N", "I", 0, 0, ""},
                                        {"OK", "B", 0, 0, ""},    {"NOTE", "W", 6, 0, ""},  {"DAY", "D", 0, 0, ""}};
    log.addField("TIME", FieldType::DateTime);
    for (const char* f : {"DEPTH", "GR", "TEMP", "RAW"})
        log.addField(f, FieldType::Float);
    log.addField("N", FieldType::Integer);
    log.addField("OK", FieldType::Boolean);
    log.addField("NOTE", FieldType::WideString, 10);
    log.addField("DAY", FieldType::Date);
    log.createDataSet();
    for (int r = 0; r < 3000; ++r) {
        const int p = log.appendRaw();
        log.setCell(p, 0, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(r * 7));
        if (r % 11 != 3)
            log.setCell(p, 1, r % 13 == 5 ? -999.0 : 1000 + r * 0.1234567);
        log.setCell(p, 2, 12.345 + r * 0.005); // ties of the last shown decimal
        if (r % 7 != 1)
            log.setCell(p, 3, 32 + r * 0.0185);
        log.setCell(p, 4, r / 3.0);
        if (r % 5 != 2)
            log.setCell(p, 5, r - 1500);
        if (r % 4 != 0)
            log.setCell(p, 6, r % 3 == 0);
        log.setCell(p, 7, QStringLiteral("n %1").arg(r));
        if (r % 6 != 0)
            log.setCell(p, 8, QDate(2024, 1, 1).addDays(r));
    }
    log.invalidateOrder();
    log.setIndexFieldNames("GR"); // rows copied in the visible order

    int tables = 0;
    for (const QString& units : {QString(), QString(30, u'2')}) {
        setunits(units);
        expectSameCopies(log, logRows, "log");
        for (const QString& name : store().names()) {
            Dataset& t = table(name);
            std::vector<FieldRow> rows;
            if (!t.active() || t.physicalCount() == 0 ||
                !definitionrows(table("fields"), resultdefname(name), rows))
                continue;
            bool present = true;
            for (const FieldRow& r : rows)
                present = present && t.fieldIndex(r.field) >= 0;
            if (!present)
                continue;
            ++tables;
            expectSameCopies(t, rows, name);
        }
    }
    EXPECT_GE(tables, 2 * 8); // in each unit set: the example well, its scenario and the libraries
    initunits();
    getdirectories({});
}

} // namespace
