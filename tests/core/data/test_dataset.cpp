#include "data/dataset.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor;
using namespace zelkor::data;

namespace {

void makeDepths(Dataset& ds) {
    ds.clearFields();
    ds.addField("depth", FieldType::Float);
    ds.addField("name", FieldType::String, 5);
    ds.addField("n", FieldType::Integer);
    ds.createDataSet();
}

void add(Dataset& ds, double depth, const QString& name, int n = 0) {
    ds.append();
    ds.setValue("DEPTH", depth); // field names ignore case
    ds.setValue("name", name);
    ds.setValue("n", n);
    ds.post();
}

QList<double> depths(Dataset& ds) {
    QList<double> out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.asFloat("depth");
    return out;
}

} // namespace

TEST(Dataset, IndexOrdersRowsAndKeepsInsertionOrderForEqualKeys) {
    Dataset ds("t");
    makeDepths(ds);
    ds.setIndexFieldNames("depth");
    add(ds, 300, "c", 1);
    add(ds, 100, "a", 2);
    add(ds, 200, "b", 3);
    add(ds, 100, "a2", 4);
    EXPECT_EQ(depths(ds), (QList<double>{100, 100, 200, 300}));
    ds.first();
    EXPECT_EQ(ds.asInteger("n"), 2);
    ds.next();
    EXPECT_EQ(ds.asInteger("n"), 4);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.recordCount(), 4);
    // The cursor follows a row whose key changes.
    ds.edit();
    ds.setValue("depth", 1000);
    ds.post();
    EXPECT_EQ(ds.recNo(), 4);
}

TEST(Dataset, FindKeyAndFindNearest) {
    Dataset ds("t");
    makeDepths(ds);
    ds.setIndexFieldNames("name;depth");
    add(ds, 5, "b", 1);
    add(ds, 1, "a", 2);
    add(ds, 3, "b", 3);
    EXPECT_TRUE(ds.findKey({"b"}));
    EXPECT_EQ(ds.asInteger("n"), 3);
    EXPECT_TRUE(ds.findKey({"b", 5}));
    EXPECT_EQ(ds.asInteger("n"), 1);
    EXPECT_FALSE(ds.findKey({"c"}));
    ds.findNearest({"ab"});
    EXPECT_EQ(ds.asString("name"), "b");
    ds.findNearest({"z"});
    EXPECT_EQ(ds.recNo(), 3);
}

TEST(Dataset, StatesAndEvents) {
    Dataset ds("t");
    makeDepths(ds);
    EXPECT_THROW(ds.setValue("depth", 1.0), DatasetError); // browsing
    // Edit on an empty table starts an insert.
    ds.edit();
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    ds.setValue("depth", 7.0);
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);

    // A before-event's silent abort cancels the operation and leaves the row.
    int afterPosts = 0;
    ds.beforePost = [](Dataset& d) {
        if (d.asFloat("depth") < 0)
            throw Abort();
    };
    ds.afterPost = [&](Dataset&) { ++afterPosts; };
    ds.edit();
    ds.setValue("depth", -1.0);
    EXPECT_THROW(ds.post(), Abort);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ds.cancel();
    EXPECT_EQ(ds.asFloat("depth"), 7.0);
    EXPECT_EQ(afterPosts, 0);

    // An abort while the new row is set up leaves no half-made row to be posted later.
    ds.onNewRecord = [](Dataset&) { throw Abort(); };
    EXPECT_THROW(ds.append(), Abort);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    ds.onNewRecord = nullptr;
    ds.first();
    EXPECT_EQ(ds.recordCount(), 1);

    ds.beforeDelete = [](Dataset&) { throw Abort(); };
    EXPECT_THROW(ds.deleteRecord(), Abort);
    EXPECT_EQ(ds.recordCount(), 1);
    ds.beforeDelete = nullptr;
    ds.deleteRecord();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_THROW(ds.deleteRecord(), DatasetError);
}

TEST(Dataset, InsertGoesBeforeTheCurrentRowWithoutIndex) {
    Dataset ds("t");
    makeDepths(ds);
    add(ds, 1, "a");
    add(ds, 3, "c");
    ds.first();
    ds.next();
    ds.insert();
    ds.setValue("depth", 2.0);
    ds.post();
    EXPECT_EQ(depths(ds), (QList<double>{1, 2, 3}));
}

TEST(Dataset, InsertWhileAppendingGoesBeforeThePostedRow) {
    Dataset ds("t");
    makeDepths(ds);
    add(ds, 1, "a");
    add(ds, 2, "b");
    ds.first();
    ds.append();
    ds.setValue("depth", 4.0);
    ds.insert(); // posts the appended row, then inserts before it
    ds.setValue("depth", 3.0);
    ds.post();
    EXPECT_EQ(depths(ds), (QList<double>{1, 2, 3, 4}));
}

TEST(Dataset, ValuesNullsAndSizes) {
    Dataset ds("t");
    makeDepths(ds);
    ds.append();
    ds.setValue("name", "toolongtext");
    ds.post();
    EXPECT_EQ(ds.asString("name"), "toolo"); // cut to the field's size
    EXPECT_TRUE(ds.fieldByName("depth").isNull());
    EXPECT_EQ(ds.asFloat("depth"), 0.0);
    EXPECT_EQ(ds.asString("depth"), "");
    EXPECT_EQ(ds.findField("nope"), nullptr);
    EXPECT_THROW(ds.fieldByName("nope"), DatasetError);
    ds.edit();
    ds.fieldByName("depth").setAsString("12.5");
    ds.post();
    EXPECT_EQ(ds.asFloat("depth"), 12.5);
    ds.edit();
    EXPECT_THROW(ds.fieldByName("depth").setAsString("abc"), DatasetError);
    ds.cancel();
}

// A code ending in a star is a code like any other: the quoting helper selects
// it alone, and only the prefix form selects the codes that start with it.
TEST(Dataset, QuotedCodesSelectExactlyThemselves) {
    Dataset ds("t");
    makeDepths(ds);
    const QStringList names{"A", "AB", "A*", "A**", "A*B", "*", "x'*"};
    for (int i = 0; i < names.size(); ++i)
        add(ds, i, names[i]);
    auto selected = [&](const QString& expr) {
        EXPECT_TRUE(ds.setFilter(expr).ok()) << expr.toStdString();
        ds.setFiltered(true);
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.asString("name");
        ds.setFiltered(false);
        return out;
    };
    for (const QString& n : names) {
        EXPECT_EQ(selected("name = " + Dataset::quoted(n)), QStringList{n}) << n.toStdString();
        EXPECT_EQ(selected("name <> " + Dataset::quoted(n)).size(), names.size() - 1) << n.toStdString();
    }
    struct Case {
        QString expr;
        QStringList want;
    } cases[] = {
        {"name = " + Dataset::quotedPrefix("A*"), {"A*", "A**", "A*B"}},
        {"name = " + Dataset::quotedPrefix("A"), {"A", "AB", "A*", "A**", "A*B"}},
        {"name = " + Dataset::quotedPrefix(""), names},
        {"name = " + Dataset::quotedPrefix("x'"), {"x'*"}},
        // Written by hand: a single star before the closing quote is a prefix,
        // a doubled star is a star of the text.
        {"name = 'A*'", {"A", "AB", "A*", "A**", "A*B"}},
        {"name = 'A**'", {"A*"}},
        {"name = 'A***'", {"A*", "A**", "A*B"}},
        {"name = 'A*B'", {"A*B"}},
        {"name = '*'", names},
        {"name = '**'", {"*"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selected(c.expr), c.want) << c.expr.toStdString();
}

TEST(Dataset, FilterExpressions) {
    Dataset ds("t");
    makeDepths(ds);
    add(ds, 100, "ab", 1);
    add(ds, 200, "abc", 2);
    add(ds, 300, "x'y", 3);
    add(ds, 400, "b", 4);
    struct Case {
        const char* expr;
        QList<double> want;
    } cases[] = {
        {"depth > 150", {200, 300, 400}},
        {"depth >= 200 and depth <= 300", {200, 300}},
        {"name = 'ab*'", {100, 200}},
        {"not (name = 'ab*') or n = 1", {100, 300, 400}},
        {"name = 'x''y'", {300}},
        {"NAME <> 'b' and (n < 2 or n > 2)", {100, 300}},
        // A field alone is true when it holds true (1): Boolean flags.
        {"n or depth > 350", {100, 400}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ds.setFilter(c.expr).ok()) << c.expr;
        ds.setFiltered(true);
        EXPECT_EQ(depths(ds), c.want) << c.expr;
        EXPECT_EQ(ds.recordCount(), c.want.size()) << c.expr;
    }
    // The quoting helper keeps a quote in a value from ending the string.
    ASSERT_TRUE(ds.setFilter("name = " + Dataset::quoted("x'y")).ok());
    EXPECT_EQ(depths(ds), QList<double>{300});
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);

    for (const char* bad : {"depth >", "name = 'open", "nofield = 1", "depth = 1; drop", "((depth = 1)", ""}) {
        Status s = ds.setFilter(bad);
        if (QString(bad).isEmpty())
            EXPECT_TRUE(s.ok());
        else
            EXPECT_FALSE(s.ok()) << bad;
    }
}

// A filter of numbers reads whole columns; one that also reads a
// FilterValue row by row is the reference it must agree with on every row:
// nulls, a NaN, whole numbers, Booleans, fields compared with fields.
TEST(Dataset, NumberFiltersOnColumnsSelectWhatTheRowByRowFilterSelects) {
    const auto build = [](Dataset& ds) {
        ds.addField("depth", FieldType::Float);
        ds.addField("n", FieldType::Integer);
        ds.addField("flag", FieldType::Boolean);
        ds.addField("other", FieldType::Float);
        ds.addField("name", FieldType::String, 8);
        ds.createDataSet();
        for (int r = 0; r < 60; ++r) {
            const int p = ds.appendRaw();
            if (r % 7 != 3)
                ds.setCell(p, 0, r % 11 == 5 ? std::nan("") : r * 2.5 - 20);
            if (r % 5 != 1)
                ds.setCell(p, 1, r % 9 - 4);
            if (r % 6 != 2)
                ds.setCell(p, 2, r % 4 == 0);
            if (r % 8 != 0)
                ds.setCell(p, 3, 50.0 - r);
            ds.setCell(p, 4, QStringLiteral("r%1").arg(r));
        }
        ds.invalidateOrder();
    };
    Dataset columns("c"), rows("r");
    build(columns);
    build(rows);
    rows.setFilterValue([](int, const QVariant& v) { return v; });
    const auto visible = [](Dataset& ds) {
        QList<int> out;
        for (int r = 1; r <= ds.recordCount(); ++r)
            out << ds.physicalRow(r);
        return out;
    };
    for (const char* expr :
         {"depth > 30", "depth = 25", "depth <> 25", "depth < 0 or depth >= 100", "not (depth <= 40)", "-5 < depth",
          "n = 0", "n <> 0 and n > -3", "flag", "not flag", "flag = 0", "flag <> 1 or n >= 3", "depth > other",
          "depth = other", "other <> depth", "n < other and (flag or depth < 10)",
          // Text and mixed comparisons are left to the row-by-row reading.
          "name = 'r1*'", "name > 'r3' and depth > 0"}) {
        for (Dataset* ds : {&columns, &rows}) {
            ASSERT_TRUE(ds->setFilter(expr).ok()) << expr;
            ds->setFiltered(true);
        }
        const QList<int> want = visible(rows);
        EXPECT_EQ(visible(columns), want) << expr;
        EXPECT_FALSE(want.isEmpty()) << expr;
    }
}

TEST(Dataset, WideTablesAreDefinedFieldByFieldAndTheFirstOfANameWins) {
    // Adding a field must not rebuild the whole name index: 100,000 fields
    // would otherwise take minutes.
    Dataset ds("t");
    for (int i = 0; i < 100000; ++i)
        ds.addField(QStringLiteral("F%1").arg(i), FieldType::Float);
    ds.addField("f7", FieldType::Integer);
    EXPECT_EQ(ds.fieldIndex("F99999"), 99999);
    EXPECT_EQ(ds.fieldIndex("F7"), 7);
    EXPECT_EQ(ds.fieldCount(), 100001);
}

TEST(Dataset, LongAndOrChainsFilterWithoutExhaustingTheStack) {
    Dataset ds("t");
    makeDepths(ds);
    add(ds, 100, "a", 1);
    add(ds, 200, "b", 2);
    // 200,000 terms: a chain nested once per term would overflow the stack when
    // evaluated or destroyed.
    for (bool isOr : {true, false}) {
        QString expr = "depth = 100";
        for (int i = 0; i < 200000; ++i)
            expr += isOr ? QStringLiteral(" or n > 5") : QStringLiteral(" and n < 5");
        ASSERT_TRUE(ds.setFilter(expr).ok()) << isOr;
        ds.setFiltered(true);
        EXPECT_EQ(depths(ds), QList<double>{100}) << isOr;
        ds.setFiltered(false);
    }
    ASSERT_TRUE(ds.setFilter("n = 2 or depth = 100 and n = 2 or not (n = 1)").ok());
    ds.setFiltered(true);
    EXPECT_EQ(depths(ds), QList<double>{200});
    ds.setFiltered(false);
    ds.setFilter(QString());
}

// A refused filter of any length gives a message of a line or two: its start,
// not its 200,000 characters.
TEST(Dataset, RefusedFiltersShowTheStartOfTheirText) {
    Dataset ds("t");
    makeDepths(ds);
    const QString deep = QString(100000, u'(') + "depth = 1" + QString(100000, u')');
    const QString longWord = "depth = '" + QString(200000, u'x');
    const QString longField = QString(200000, u'f') + " = 1";
    const QString longTail = "depth = 1 " + QString(200000, u'z');
    for (const QString& bad : {deep, longWord, longField, longTail}) {
        const Status s = ds.setFilter(bad);
        ASSERT_FALSE(s.ok());
        EXPECT_LT(s.message().size(), 400) << s.message().left(100).toStdString();
    }
    EXPECT_TRUE(ds.setFilter(deep).message().startsWith("Filter nested too deeply: (((("));
}

TEST(Dataset, FilteringWhileEditingPostsTheEditedRowToItself) {
    Dataset ds("t");
    makeDepths(ds);
    for (int i = 1; i <= 3; ++i)
        add(ds, i, "r");
    for (int byText = 0; byText < 2; ++byText) {
        ds.setFiltered(false);
        ds.setFilter(QString());
        ds.last();
        ds.edit();
        ds.setValue("name", byText ? "t" : "f");
        if (byText) {
            ds.setFiltered(true);
            ASSERT_TRUE(ds.setFilter("depth < 2").ok());
        } else {
            ASSERT_TRUE(ds.setFilter("depth < 2").ok());
            ds.setFiltered(true);
        }
        EXPECT_EQ(ds.recordCount(), 1); // a grid reads the new order at once
        ds.postIfNeeded();
        ds.setFiltered(false);
        EXPECT_EQ(depths(ds), (QList<double>{1, 2, 3})) << byText;
        ds.first();
        EXPECT_EQ(ds.asString("name"), "r") << byText;
        ds.last();
        EXPECT_EQ(ds.asString("name"), byText ? "t" : "f") << byText;
    }
}

TEST(Dataset, BookmarksSurviveOtherRowsDeletion) {
    Dataset ds("t");
    makeDepths(ds);
    for (int i = 1; i <= 5; ++i)
        add(ds, i, "r");
    ds.setRecNo(4);
    auto b = ds.bookmark();
    ds.first();
    ds.deleteRecord();
    EXPECT_TRUE(ds.gotoBookmark(b));
    EXPECT_EQ(ds.asFloat("depth"), 4.0);
    EXPECT_EQ(ds.recNo(), 3);
}

TEST(Dataset, DeleteMovesToTheNextRowAndEmptyDataSetClears) {
    Dataset ds("t");
    makeDepths(ds);
    for (int i = 1; i <= 3; ++i)
        add(ds, i, "r");
    ds.setRecNo(2);
    ds.deleteRecord();
    EXPECT_EQ(ds.asFloat("depth"), 3.0);
    ds.last();
    ds.deleteRecord();
    EXPECT_EQ(ds.asFloat("depth"), 1.0);
    ds.emptyDataSet();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_TRUE(ds.eof());
}

TEST(Dataset, ObserversHearOneResetAfterEnableControls) {
    struct Counter : DatasetObserver {
        int resets = 0;
        void datasetReset() override { ++resets; }
    } obs;
    Dataset ds("t");
    makeDepths(ds);
    ds.addObserver(&obs);
    ds.disableControls();
    for (int i = 0; i < 10; ++i)
        add(ds, i, "r");
    EXPECT_EQ(obs.resets, 0);
    ds.enableControls();
    EXPECT_EQ(obs.resets, 1);
    ds.removeObserver(&obs);
}

// Either end of an observer link may go first; a window's own table is often
// destroyed before the grid that follows it. Under the address sanitizer a
// call through a dangling end fails these.
TEST(Dataset, ObserverLinksSurviveEitherEndGoingFirst) {
    struct Follower : DatasetObserver {
        using DatasetObserver::observe;
        int resets = 0;
        int ended = 0;
        std::function<void()> onReset;
        void datasetReset() override {
            ++resets;
            if (onReset)
                onReset();
        }
        void datasetDestroyed(Dataset&) override { ++ended; }
    };
    {
        // The dataset goes first: the follower learns of it and lets go.
        Follower f;
        {
            auto ds = std::make_unique<Dataset>("t");
            makeDepths(*ds);
            f.observe(ds.get());
            Dataset other("u");
            other.addObserver(&f);
            ASSERT_EQ(f.observed(), ds.get());
        }
        EXPECT_EQ(f.observed(), nullptr);
        EXPECT_EQ(f.ended, 2);
        f.observe(nullptr); // nothing left to leave
    }
    {
        // The follower goes first: the dataset no longer calls it.
        Dataset ds("t");
        makeDepths(ds);
        auto f = std::make_unique<Follower>();
        f->observe(&ds);
        f.reset();
        add(ds, 1, "r");
        ds.emptyDataSet();
    }
    {
        // One observer deletes another while a change is told: the deleted
        // one is not told, the survivor is; observing another dataset leaves the first.
        Dataset ds("t"), next("u");
        makeDepths(ds);
        Follower first;
        auto second = std::make_unique<Follower>();
        first.observe(&ds);
        second->observe(&ds);
        first.onReset = [&] { second.reset(); };
        ds.emptyDataSet();
        EXPECT_EQ(first.resets, 1);
        EXPECT_EQ(second, nullptr);
        first.onReset = nullptr;
        first.observe(&next);
        ds.emptyDataSet();
        EXPECT_EQ(first.resets, 1);
        EXPECT_EQ(first.observed(), &next);
    }
}

TEST(Dataset, DeleteVisibleRemovesTheFilteredRowsOnly) {
    Dataset ds("t");
    makeDepths(ds);
    for (int i = 1; i <= 6; ++i)
        add(ds, i, i % 2 ? "odd" : "even", i);
    ASSERT_TRUE(ds.setFilter("name = 'odd'").ok());
    ds.setFiltered(true);
    ds.deleteVisible();
    EXPECT_EQ(ds.recordCount(), 0);
    ds.setFiltered(false);
    EXPECT_EQ(depths(ds), (QList<double>{2, 4, 6}));
    // Bookmarks of the rows kept still lead to them.
    ds.last();
    auto b = ds.bookmark();
    ds.first();
    EXPECT_TRUE(ds.gotoBookmark(b));
    EXPECT_EQ(ds.asInteger("n"), 6);
}
