#include "shell/scenregister.h"

#include "core/data/sysdirfixture.h"
#include "data/store.h"
#include "shell/context.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::shell;
using data::Dataset;

namespace {

class ScenRegister : public test::SysdirFixture {
protected:
    void SetUp() override {
        SysdirFixture::SetUp();
        Context& c = context();
        shell::resetcontext();
        c.sysdir() = sys;
        c.welldir() = well;
        c.wellname = "WELL1";
        c.scenname = "SC1";
        c.scendir() = scen;
        Dataset& wells = data::table("wells");
        wells.emptyDataSet();
        wells.append();
        wells.setValue("code", "WELL1");
        wells.setValue("directory", well);
        wells.setValue("lastscen", "SC1");
        wells.post();
        ASSERT_TRUE(data::savesys(wells, "wells").ok());
        Dataset& list = data::table("scenlist");
        list.emptyDataSet();
        list.append();
        list.setValue("code", "SC1");
        list.setValue("type", "A");
        list.setValue("desc", "Base case");
        list.post();
        ASSERT_TRUE(data::saveto(list, "scenlist", well).ok());
    }
    void TearDown() override {
        shell::resetcontext();
        SysdirFixture::TearDown();
    }

    // A table file with one row of values in a directory.
    void writeTable(const QString& dir, const QString& table, const QVariantMap& values) {
        Dataset ds;
        ASSERT_TRUE(data::definetable(ds, data::definitionname(table))) << table.toStdString();
        ds.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            ds.setValue(it.key(), it.value());
        ds.post();
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(data::saveto(ds, table, dir).ok());
    }
    std::unique_ptr<Dataset> read(const QString& path) {
        auto ds = std::make_unique<Dataset>();
        EXPECT_TRUE(ds->loadFromFile(path).ok()) << path.toStdString();
        return ds;
    }
    QString lastscen() {
        auto w = read(sys + "wells.zkv");
        return w->asString("LASTSCEN");
    }
};

TEST_F(ScenRegister, NewEmptyScenarioGetsExactlyTheCreationDefaults) {
    ASSERT_TRUE(newscenario(" new1 ", "First plan", ScenarioSource::Empty).ok());
    EXPECT_TRUE(context().flag);
    auto rec = read(well + "NEW1/scenario.zkv");
    ASSERT_EQ(rec->recordCount(), 1);
    const QVariantMap want = {
        {"desc", "First plan"}, {"type", "P"},        {"sgcut", 21.667},    {"operation", "DR"}, {"tcalcint", 10.0},
        {"hcalcint", 100.0},    {"scalcint", 100.0},  {"trpint", 100.0},    {"mudprog", false},  {"fwprofile", false},
        {"awprofile", false},   {"fcprofile", false}, {"acprofile", false}, {"rollers", false},  {"central", false},
        {"reamint", false},     {"hca", false},       {"sfcalcint", false}, {"surge", false},    {"centff", false},
        {"rollff", false},      {"vmrotcorr", false}, {"tempcorr", false},  {"dtrpm", true},     {"dtrop", true},
        {"dtwob", true},        {"dthsi", true},      {"dteff", true},      {"dtbtq", true},     {"tadbox", false},
        {"tadbg", false},       {"hydbox", false},    {"hydbg", false},     {"sasbox", false},   {"sasbg", false},
        {"buflag", true},       {"hlflag", true},     {"pipefull", true},   {"hcream", false},   {"fcream", false},
        {"dapc", false},        {"rmoverlay", true},  {"rmshade", true},    {"elevfact", 0.5},   {"dtwidth", 0.5},
        {"jointlen", 90.0}};
    ASSERT_EQ(want.size(), 46);
    for (auto it = want.begin(); it != want.end(); ++it) {
        const data::Field* f = rec->findField(it.key());
        ASSERT_NE(f, nullptr) << it.key().toStdString();
        if (it.value().typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(f->asFloat(), it.value().toDouble()) << it.key().toStdString();
        else if (it.value().typeId() == QMetaType::Bool)
            EXPECT_EQ(f->value(), it.value()) << it.key().toStdString();
        else
            EXPECT_EQ(f->asString(), it.value().toString()) << it.key().toStdString();
    }
    // Nothing else is set.
    for (int i = 0; i < rec->fieldCount(); ++i)
        if (!want.contains(rec->field(i).name().toLower()) && !want.contains(rec->field(i).name())) {
            EXPECT_TRUE(rec->field(i).isNull()) << rec->field(i).name().toStdString();
        }

    auto list = read(well + "scenlist.zkv");
    list->setIndexFieldNames("CODE");
    ASSERT_TRUE(list->findKey({"NEW1"}));
    EXPECT_EQ(list->asString("DESC"), "First plan");
    EXPECT_EQ(lastscen(), "NEW1");
}

TEST_F(ScenRegister, CopyOfTheCurrentScenarioCopiesItsFiles) {
    writeTable(scen, "scenario", {{"desc", "Source"}, {"mudwt", 12.5}, {"type", "A"}});
    writeTable(scen, "string", {{"desc", "DP"}});
    writeTable(scen, "ffprof", {{"depth", 100.0}});
    writeTable(scen, "rockmech", {{"depth", 200.0}});
    writeTable(scen, "dfprof", {{"depth", 300.0}});
    writeTable(scen, "planpath", {{"depth", 400.0}});
    writeTable(scen, "logtab", {{"table", "log1"}});
    {
        Dataset log1;
        log1.addField("DEPTH", data::FieldType::Float);
        log1.createDataSet();
        ASSERT_TRUE(log1.saveToFile(scen + "log1.zkv").ok());
    }
    writeTable(well + "NEW2/", "string", {{"desc", "to be replaced"}});

    ASSERT_TRUE(newscenario("NEW2", "Copied", ScenarioSource::Current, scen).ok());
    const QString to = well + "NEW2/";
    for (const char* f : {"string", "ffprof", "rockmech", "dfprof", "planpath", "logtab", "log1"})
        EXPECT_TRUE(QFileInfo::exists(to + f + QString(".zkv"))) << f;
    EXPECT_EQ(read(to + "string.zkv")->asString("desc"), "DP");
    auto rec = read(to + "scenario.zkv");
    EXPECT_EQ(rec->asString("desc"), "Copied");
    EXPECT_DOUBLE_EQ(rec->asFloat("mudwt"), 12.5);
    EXPECT_TRUE(rec->findField("sgcut")->isNull()); // a copy keeps the source's values, no defaults
    auto list = read(well + "scenlist.zkv");
    list->setIndexFieldNames("CODE");
    ASSERT_TRUE(list->findKey({"NEW2"}));
    EXPECT_EQ(list->asString("TYPE"), "A"); // a copy of an analysis scenario is one
}

TEST_F(ScenRegister, LogTableNamesThatReachOutsideTheScenarioAreNotCopied) {
    // The source scenario lies elsewhere (as through a link); its register
    // names a file beside the target scenario's well header.
    const QString other = QDir(well).filePath("../OTHER/SCX/");
    writeTable(other, "logtab", {{"table", "../wellhdr"}});
    writeTable(other + "../", "wellhdr", {{"name", "intruder"}});
    writeTable(well, "wellhdr", {{"name", "mine"}});
    Status st = newscenario("NEW4", "x", ScenarioSource::Selected, other);
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains("../wellhdr")) << st.message().toStdString();
    EXPECT_EQ(read(well + "wellhdr.zkv")->asString("name"), "mine");
}

TEST_F(ScenRegister, FailedCopyIsReportedAndNothingIsListed) {
    writeTable(scen, "string", {{"desc", "DP"}});
    ASSERT_TRUE(QDir().mkpath(well + "NEW3/string.zkv")); // a directory where the file must go
    Status st = newscenario("NEW3", "x", ScenarioSource::Current, scen);
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains("string.zkv")) << st.message().toStdString();
    EXPECT_FALSE(context().flag);
    EXPECT_EQ(read(well + "scenlist.zkv")->recordCount(), 1);
    EXPECT_EQ(lastscen(), "SC1");
}

TEST_F(ScenRegister, CodesThatCannotNameADirectoryOrAreTakenAreRefused) {
    for (const char* code : {"", "A/B", "..", "../UP", ".X", "SC1", "sc1"}) {
        Status st = newscenario(QString::fromLatin1(code), "x", ScenarioSource::Empty);
        EXPECT_FALSE(st.ok()) << code;
        EXPECT_FALSE(st.message().isEmpty());
    }
    EXPECT_EQ(newscenario("SC1", "x", ScenarioSource::Empty).message(), "Code selected already in use");
    EXPECT_FALSE(QFileInfo::exists(well + "A"));
    EXPECT_FALSE(QFileInfo::exists(sys + "UP"));
    EXPECT_EQ(QDir(well).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"SC1"});
    EXPECT_EQ(read(well + "scenlist.zkv")->recordCount(), 1);
}

TEST_F(ScenRegister, ExistingScenarioDirectoryIsRegisteredWithItsDescription) {
    EXPECT_EQ(registerscenario("OLD").message(), "Scenario data not found in directory : " + well + "OLD/");
    writeTable(well + "OLD/", "scenario", {{"desc", "Found again"}});
    EXPECT_EQ(scenariocodeof(well, well + "OLD/scenario.zkv"), "OLD");
    EXPECT_EQ(scenariocodeof(well, sys + "scenario.zkv"), "");
    ASSERT_TRUE(registerscenario("old").ok());
    EXPECT_TRUE(context().flag);
    auto list = read(well + "scenlist.zkv");
    list->setIndexFieldNames("CODE");
    ASSERT_TRUE(list->findKey({"OLD"}));
    EXPECT_EQ(list->asString("DESC"), "Found again");
    EXPECT_EQ(list->asString("TYPE"), "P");
    EXPECT_EQ(lastscen(), "OLD");

    // An analysis scenario is listed as one, so that it opens as one.
    writeTable(well + "ANA/", "scenario", {{"desc", "Hindcast"}, {"type", "A"}});
    ASSERT_TRUE(registerscenario("ana").ok());
    list = read(well + "scenlist.zkv");
    list->setIndexFieldNames("CODE");
    ASSERT_TRUE(list->findKey({"ANA"}));
    EXPECT_EQ(list->asString("TYPE"), "A");
}

TEST_F(ScenRegister, CopyDialogListsOtherScenarios) {
    ASSERT_TRUE(newscenario("P2", "Second", ScenarioSource::None).ok());
    Status read;
    const QStringList here = scenarioitems(well, true, read);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(here.size(), 1);
    EXPECT_EQ(here.front(), "P2                   - Planning - Second");
    // In another well a scenario of the current scenario's code is another scenario.
    const QStringList other = scenarioitems(well, false, read);
    ASSERT_EQ(other.size(), 2);
    EXPECT_TRUE(other.contains("SC1                  - Analysis - Base case"));
}

} // namespace
