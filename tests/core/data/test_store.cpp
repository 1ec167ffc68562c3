#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/zkvfile.h"

#include "core/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zelkor;
using namespace zelkor::data;

namespace {

// A start-up directory with definition files for a few tables, made by the test.
// rows: table, no, field, type, size, default
struct DefRow {
    const char* table;
    double no;
    const char* field;
    const char* type;
    int size;
    const char* def;
};

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sys = dir.path() + "/";
        messages.clear();
        uiSink().message = [this](const QString& m) { messages << m; };
        writeDefinitions(
            {
                {"wells", 1, "code", "S", 10, ""},
                {"wells", 2, "name", "W", 20, ""},
                {"wells", 3, "depth", "F", 0, ""},
                {"wells", 4, "active", "B", 0, "T"},
                {"wells", 5, "count", "I", 0, ""},
                {"wells", 6, "remark", "S", 10, "none"},
                // Rows out of order: fields are created by their number.
                {"path", 3, "azi", "F", 0, ""},
                {"path", 1, "depth", "F", 0, ""},
                {"path", 2, "inc", "F", 0, ""},
                {"drprof", 1, "depth", "F", 0, ""},
                {"drprof", 2, "hl1", "F", 0, ""},
                {"sssurf", 1, "depth", "F", 0, ""},
                {"sssurf", 2, "surge1", "F", 0, ""},
                {"hyprof", 1, "depth", "F", 0, ""},
                {"hyprof", 2, "ecd1", "F", 0, ""},
                {"dfwob", 1, "depth", "F", 0, ""},
                {"dfwob", 2, "actwob", "F", 0, ""},
                {"ffprof", 1, "depth", "F", 0, ""},
                {"ffprof", 2, "ff", "F", 0, ""},
            },
            {{"path", "depth"}, {"wells", "code"}});
        createdatasets();
        getdirectories({sys, sys + "well/", sys + "well/sc/", sys + "well/sc/backup/", "P"});
        initfields();
        initindexes();
        inittables();
        messages.clear();
    }
    void TearDown() override { uiSink().message = nullptr; }

    void writeDefinitions(const std::vector<DefRow>& rows, const std::vector<std::pair<QString, QString>>& idx) {
        Dataset f("fields");
        f.addField("table", FieldType::String, 8);
        f.addField("no", FieldType::Float);
        f.addField("field", FieldType::String, 10);
        f.addField("type", FieldType::String, 1);
        f.addField("size", FieldType::Integer);
        f.addField("default", FieldType::String, 50);
        f.addField("unittype", FieldType::Integer);
        f.createDataSet();
        for (const DefRow& r : rows) {
            f.append();
            f.setValue("table", r.table);
            f.setValue("no", r.no);
            f.setValue("field", r.field);
            f.setValue("type", r.type);
            if (r.size)
                f.setValue("size", r.size);
            f.setValue("default", r.def);
            f.post();
        }
        ASSERT_TRUE(f.saveToFile(sys + "fields.zkv").ok());
        Dataset i("indexes");
        i.addField("table", FieldType::String, 8);
        i.addField("no", FieldType::Float);
        i.addField("fieldnames", FieldType::String, 60);
        i.createDataSet();
        for (auto& [t, n] : idx) {
            i.append();
            i.setValue("table", t);
            i.setValue("no", 1);
            i.setValue("fieldnames", n);
            i.post();
        }
        // A second index row of the same table is ignored.
        i.append();
        i.setValue("table", "path");
        i.setValue("no", 2);
        i.setValue("fieldnames", "inc");
        i.post();
        ASSERT_TRUE(i.saveToFile(sys + "indexes.zkv").ok());
        Dataset t("tables");
        t.addField("table", FieldType::String, 8);
        t.createDataSet();
        ASSERT_TRUE(t.saveToFile(sys + "tables.zkv").ok());
    }

    // Writes a table file in a structure of the test's choosing.
    void writeFile(const QString& path, const std::vector<FieldDef>& defs,
                   const std::vector<std::vector<QVariant>>& rows) {
        Dataset d("x");
        for (const FieldDef& fd : defs)
            d.addField(fd);
        d.createDataSet();
        for (const auto& r : rows) {
            d.append();
            for (size_t c = 0; c < r.size(); ++c)
                d.field(int(c)).setValue(r[c]);
            d.post();
        }
        ASSERT_TRUE(d.saveToFile(path).ok());
    }

    QTemporaryDir dir;
    QString sys;
    QStringList messages;
};

QStringList names(const Dataset& ds) {
    return ds.fieldNames();
}

} // namespace

TEST_F(StoreFixture, DefinetableAppliesTheResultRule) {
    struct Case {
        const char* table;
        QStringList fields;
    } cases[] = {
        {"dfprof", {"depth", "hl1"}},   {"whsurf", {"depth", "surge1"}}, {"hcprof", {"depth", "ecd1"}},
        {"dfwob", {"depth", "actwob"}}, {"ffprof", {"depth", "ff"}},     {"path", {"depth", "inc", "azi"}},
    };
    for (const Case& c : cases) {
        Dataset ds;
        EXPECT_TRUE(definetable(ds, c.table)) << c.table;
        EXPECT_EQ(names(ds), c.fields) << c.table;
        EXPECT_TRUE(ds.active());
    }
    Dataset p;
    definetable(p, "path");
    EXPECT_EQ(p.indexFieldNames(), "depth");
    EXPECT_TRUE(messages.isEmpty());

    Dataset none;
    EXPECT_FALSE(definetable(none, "rockmech"));
    EXPECT_FALSE(none.active());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Field definition not found for rockmech");
}

TEST_F(StoreFixture, SharedDefinitionsGiveIdenticalStructuresAndSeparateFiles) {
    Dataset& pp = table("planpath");
    Dataset& ap = table("actpath");
    definetable(pp, definitionname("planpath"));
    definetable(ap, definitionname("actpath"));
    QDir().mkpath(store().dirs.scen);
    ASSERT_TRUE(loadscen(pp, "planpath").ok());
    ASSERT_TRUE(loadscen(ap, "actpath").ok());
    pp.append();
    pp.setValue("depth", 100.0);
    pp.post();
    ASSERT_TRUE(savescen(pp, "planpath").ok());
    ASSERT_TRUE(loadscen(ap, "actpath").ok());
    EXPECT_EQ(names(pp), names(ap));
    EXPECT_EQ(ap.recordCount(), 0);
    EXPECT_TRUE(QFile::exists(store().dirs.scen + "planpath.zkv"));
    EXPECT_TRUE(QFile::exists(store().dirs.scen + "actpath.zkv"));
}

TEST_F(StoreFixture, LegacyXmlIsReadAndAZkvWrittenBesideIt) {
    Dataset& w = table("wells");
    definetable(w, "wells");
    writeFile(sys + "wells.xml",
              {{"code", FieldType::String, 10, {}},
               {"name", FieldType::WideString, 20, {}},
               {"depth", FieldType::Float, 0, {}},
               {"active", FieldType::Boolean, 0, {}},
               {"count", FieldType::Integer, 0, {}},
               {"remark", FieldType::String, 10, {}}},
              {{"W1", "One", 10.5, false, 3, "r"}});
    ASSERT_TRUE(loadsys(w, "wells").ok());
    EXPECT_EQ(w.recordCount(), 1);
    EXPECT_TRUE(QFile::exists(sys + "wells.zkv"));
    EXPECT_TRUE(QFile::exists(sys + "wells.xml"));
    // The next load reads the new file.
    QFile::remove(sys + "wells.xml");
    ASSERT_TRUE(loadsys(w, "wells").ok());
    EXPECT_EQ(w.asString("code"), "W1");
}

TEST_F(StoreFixture, MissingFilesAndLoadfrom) {
    Dataset& w = table("wells");
    definetable(w, "wells");
    ASSERT_TRUE(loadsys(w, "wells").ok());
    EXPECT_TRUE(QFile::exists(sys + "wells.zkv")); // an empty table is written at once

    const QString other = dir.path() + "/other";
    QDir().mkpath(other);
    ASSERT_TRUE(loadfrom(w, "wells", other).ok());
    EXPECT_FALSE(QFile::exists(other + "/wells.zkv")); // nothing written elsewhere
    writeFile(other + "/wells.zkv", {{"code", FieldType::String, 10, {}}}, {{"X"}});
    ASSERT_TRUE(loadfrom(w, "wells", other).ok()); // without the trailing slash
    EXPECT_EQ(w.recordCount(), 1);
    EXPECT_EQ(w.asString("code"), "X");
}

TEST_F(StoreFixture, MigrationFillsDefaultsCutsTextsAndKeepsNulls) {
    Dataset& w = table("wells");
    definetable(w, "wells");
    // An older file: no "active", "count" or "remark"; "code" was 20 long; an extra field.
    writeFile(sys + "wells.zkv",
              {{"code", FieldType::String, 20, {}},
               {"name", FieldType::WideString, 20, {}},
               {"depth", FieldType::Float, 0, {}},
               {"gone", FieldType::Float, 0, {}}},
              {{"ABCDEFGHIJKLMNOP", "n", QVariant(), 1.0}});
    ASSERT_TRUE(loadsys(w, "wells").ok());
    EXPECT_EQ(w.asString("code"), "ABCDEFGHIJ");
    EXPECT_TRUE(w.fieldByName("depth").isNull());
    EXPECT_EQ(w.asBoolean("active"), true); // default "T"
    EXPECT_FALSE(w.fieldByName("count").isNull());
    EXPECT_EQ(w.asInteger("count"), 0); // a blank numeric default is 0
    EXPECT_EQ(w.asString("remark"), "none");
    // The file was written again in the current structure.
    Dataset back;
    ASSERT_TRUE(back.loadFromFile(sys + "wells.zkv").ok());
    EXPECT_EQ(names(back), names(w));
    EXPECT_EQ(back.fieldByName("code").size(), 10);

    // Only an extra field: dropped in memory, the file is left as it is.
    writeFile(sys + "wells.zkv",
              {{"code", FieldType::String, 10, {}},
               {"name", FieldType::WideString, 20, {}},
               {"depth", FieldType::Float, 0, {}},
               {"active", FieldType::Boolean, 0, {}},
               {"count", FieldType::Integer, 0, {}},
               {"remark", FieldType::String, 10, {}},
               {"extra", FieldType::Float, 0, {}}},
              {{"A", "n", 1.0, true, 1, "r", 5.0}});
    const QByteArray before = test::readAll(sys + "wells.zkv");
    ASSERT_TRUE(loadsys(w, "wells").ok());
    EXPECT_EQ(w.findField("extra"), nullptr);
    EXPECT_EQ(test::readAll(sys + "wells.zkv"), before);

    // A length difference without rows is no change.
    writeFile(sys + "wells.zkv",
              {{"code", FieldType::String, 20, {}},
               {"name", FieldType::WideString, 20, {}},
               {"depth", FieldType::Float, 0, {}},
               {"active", FieldType::Boolean, 0, {}},
               {"count", FieldType::Integer, 0, {}},
               {"remark", FieldType::String, 10, {}}},
              {});
    const QByteArray empty = test::readAll(sys + "wells.zkv");
    ASSERT_TRUE(loadsys(w, "wells").ok());
    EXPECT_EQ(test::readAll(sys + "wells.zkv"), empty);
}

TEST_F(StoreFixture, ATypeChangeCarriesValuesThatStillRead) {
    Dataset& w = table("wells");
    definetable(w, "wells");
    writeFile(sys + "wells.zkv", {{"code", FieldType::String, 10, {}}, {"count", FieldType::Float, 0, {}}},
              {{"A", 7.0}});
    ASSERT_TRUE(loadsys(w, "wells").ok());
    EXPECT_EQ(w.asInteger("count"), 7);
}

TEST_F(StoreFixture, ADamagedFileIsReportedKeptAndNeverOverwritten) {
    Dataset& w = table("wells");
    definetable(w, "wells");
    test::writeAll(sys + "wells.zkv", "<DATAPACKET><METADATA><FIELDS>truncated");
    Status s = loadsys(w, "wells");
    EXPECT_FALSE(s.ok());
    // The failure names the file and its kept copy; the caller shows it, the store does not.
    EXPECT_TRUE(s.message().contains("wells.zkv")) << s.message().toStdString();
    EXPECT_TRUE(s.message().endsWith("\nA copy of the file was kept as " + sys + "wells.zkv.damaged"))
        << s.message().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(test::readAll(sys + "wells.zkv"), QByteArray("<DATAPACKET><METADATA><FIELDS>truncated"));
    EXPECT_EQ(test::readAll(sys + "wells.zkv.damaged"), QByteArray("<DATAPACKET><METADATA><FIELDS>truncated"));
    EXPECT_EQ(w.recordCount(), 0);
}

TEST_F(StoreFixture, ATableFileThatIsAFifoIsRefusedWithoutWaitingAndNotReplaced) {
    Dataset& w = table("wells");
    definetable(w, "wells");
    ASSERT_EQ(::mkfifo(QFile::encodeName(sys + "wells.zkv").constData(), 0600), 0);
    // Neither the load nor the copy kept of a damaged file waits for a writer.
    const Status loaded = loadsys(w, "wells");
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.message().contains("not a regular file")) << loaded.message().toStdString();
    EXPECT_FALSE(loaded.message().contains("A copy of the file was kept"));
    EXPECT_FALSE(savesys(w, "wells").ok());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_FALSE(QFileInfo(sys + "wells.zkv").isFile());
}

TEST_F(StoreFixture, ALegacyFileWithoutDefinitionIsNotShadowed) {
    Dataset& r = table("rockmech");
    writeFile(store().dirs.sys + "rockmech.xml", {{"depth", FieldType::Float, 0, {}}}, {{1.0}});
    loadsys(r, "rockmech");
    EXPECT_FALSE(QFile::exists(sys + "rockmech.zkv"));
    EXPECT_FALSE(messages.isEmpty());
}

TEST_F(StoreFixture, FileNamesDifferingInCaseAreAccepted) {
    Dataset& w = table("wells");
    definetable(w, "wells");
    writeFile(sys + "Wells.ZKV", {{"code", FieldType::String, 10, {}}}, {{"Q"}});
    ASSERT_TRUE(loadsys(w, "wells").ok());
    EXPECT_EQ(w.asString("code"), "Q");
}

TEST(DefinitionDefault, ByTypeLetter) {
    const struct {
        const char *letter, *text, *want;
    } cases[] = {
        {"F", "", "0"},     {"I", "  ", "0"},     {"f", "2.5", "2.5"}, {"B", "True", "true"},   {"b", " t", "true"},
        {"B", "", "false"}, {"B", "no", "false"}, {"S", "", ""},       {"S", "STEEL", "STEEL"}, {"D", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(definitiondefault(c.letter, c.text), QString::fromLatin1(c.want))
            << c.letter << " '" << c.text << "'";
}

TEST(TableCatalog, NamesAndDefinitions) {
    EXPECT_EQ(tablecatalog().size(), 49u);
    EXPECT_EQ(tablecatalog().front().text, "DFPROF       - Drag risk on FF, Profile");
    struct Case {
        const char* name;
        const char* def;
    } cases[] = {{"planpath", "path"}, {"actpath", "path"},  {"dfprof", "drprof"}, {"mdtad", "mdtad"},
                 {"hlfint", "hlfint"}, {"wobint", "wobint"}, {"string", "string"}, {"whsurf", "sssurf"}};
    for (const Case& c : cases)
        EXPECT_EQ(deftablename(c.name), c.def) << c.name;
    EXPECT_EQ(resultdefname("ffprof"), "ffprof");
    EXPECT_EQ(resultdefname("rssurf"), "drsurf");
    EXPECT_TRUE(isresulttable("hcprof"));
    EXPECT_FALSE(isresulttable("ffprof"));
}

TEST(DatasetHelpers, EditPostRenumberAndDelete) {
    Dataset ds("t");
    ds.addField("no", FieldType::Float);
    ds.addField("tag", FieldType::String, 5);
    ds.createDataSet();
    auto fill = [&](std::vector<double> v) {
        ds.emptyDataSet();
        char t = 'a';
        for (double x : v) {
            ds.append();
            ds.setValue("no", x);
            ds.setValue("tag", QString(QChar(t++)));
            ds.post();
        }
    };
    auto tags = [&] {
        QString s;
        ds.setIndexFieldNames("no");
        for (ds.first(); !ds.eof(); ds.next())
            s += ds.asString("tag") + ds.asString("no");
        ds.setIndexFieldNames("");
        return s;
    };
    fill({1, 2, 2, 5});
    renumberfield(ds, "no");
    EXPECT_EQ(tags(), "a1b2c3d4");
    fill({3, 1, 2});
    renumberfield(ds, "no");
    EXPECT_EQ(tags(), "b1c2a3");
    fill({10, 20, 30});
    resequence(ds, "no");
    EXPECT_EQ(tags(), "a1b2c3");
    fill({12.7, 3});
    renumberfield(ds, "no");
    EXPECT_EQ(tags(), "b1a2");
    EXPECT_THROW(resequence(ds, "nofield"), DatasetError);

    ds.append();
    editrecord(ds); // keeps the insert
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    ds.cancel();
    postrecord(ds); // browsing: nothing
    EXPECT_FALSE(isediting(ds));

    fill({1, 2, 2, 3, 2});
    ds.setIndexFieldNames("no");
    deletematching(2, ds);
    EXPECT_EQ(ds.recordCount(), 2);
    deletematchingkeys({9}, ds);
    EXPECT_EQ(ds.recordCount(), 2);
}
