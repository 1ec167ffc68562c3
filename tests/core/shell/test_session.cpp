#include "core/shell/shellfixture.h"
#include "testpaths.h"

#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/session.h"
#include "shell/wellunits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelkor;
using shell::context;
using shell::panel;
using test::ShellFixture;

namespace {

QString wellsfield(const QString& sysdir, const QString& code, const char* field) {
    data::Dataset wells(QStringLiteral("wells"));
    data::definetable(wells, QStringLiteral("wells"));
    data::loadfrom(wells, QStringLiteral("wells"), sysdir);
    wells.setIndexFieldNames("code");
    return wells.findKey({code}) ? wells.asString(field).trimmed() : QStringLiteral("<no row>");
}

} // namespace

TEST(SessionStartup, MissingRequiredFileNamesItAndWritesNothing) {
    const struct {
        const char* missing;
        const char* firstLine;
    } cases[] = {
        {"control.zkv", "Control.zkv does not exist in the start up directory"},
        {"tables.zkv", "Data definition files do not exist in the start up directory"},
        {"fields.zkv", "Data definition files do not exist in the start up directory"},
        {"indexes.zkv", "Data definition files do not exist in the start up directory"},
    };
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + '/';
        for (const QString& f : shell::requiredfiles())
            if (f != QLatin1String(c.missing))
                QFile::copy(QStringLiteral(ZELKOR_SYSDIR_BUILD "/") + f, dir + f);
        const QStringList before = test::filesunder(dir);

        const Status st = shell::checkstartupdir(dir);
        ASSERT_FALSE(st.ok()) << c.missing;
        const QStringList parts = st.message().split(QStringLiteral("\n\n"));
        ASSERT_EQ(parts.size(), 4) << st.message().toStdString();
        EXPECT_EQ(parts[0], QString::fromLatin1(c.firstLine) + " : " + dir);
        EXPECT_EQ(parts[1], "You may have moved your ZELKOR.EXE file to the desk top or different directory");
        EXPECT_EQ(parts[3], "ZELKOR will now shut down");
        EXPECT_EQ(test::filesunder(dir), before);
    }
    EXPECT_TRUE(shell::checkstartupdir(QStringLiteral(ZELKOR_SYSDIR_BUILD "/")).ok());
}

TEST(SessionStartup, ShortDateFormatFollowsTheLocalesOrderOfDayAndMonth) {
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"yyyy-MM-dd", "m/d/yy"}, {"M/d/yyyy", "m/d/yy"}, {"dd.MM.yyyy", "d/m/yy"},
        {"d/MM/yyyy", "d/m/yy"},  {"d yyyy", "m/d/yy"},   {"yyyy", "d/m/yy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::shortdateformatfor(c.locale), c.expected) << c.locale;
}

TEST(SessionStartup, IdentityAndDirectory) {
    EXPECT_EQ(shell::startupdir("/data/zelkor"), "/data/zelkor/");
    EXPECT_EQ(shell::startupdir("/data/zelkor/"), "/data/zelkor/");
    EXPECT_TRUE(shell::maincaption().startsWith("Zelkor 1"));
    EXPECT_TRUE(shell::maincaption().endsWith("69q"));
}

TEST(SessionScenarioEntry, CodePaddedToTwentyThenKind) {
    EXPECT_EQ(shell::scenentry("S1", "A"), "S1" + QString(18, ' ') + " - Analysis");
    EXPECT_EQ(shell::scenentry("S1", "P"), "S1" + QString(18, ' ') + " - Planning");
    EXPECT_EQ(shell::scenentry("S1", ""), "S1" + QString(18, ' ') + " - Planning");
    EXPECT_EQ(shell::entrycode(shell::scenentry("BASE CASE", "A")), "BASE CASE");
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        w1dir = fx.path("wells/w1");
        // The register may hold the directory with trailing blanks.
        fx.addwell("W1", "First well", fx.path("wells/w1").chopped(1) + "   ", "S2",
                   {{"S1", "A", "Analysis one"}, {"S2", "P", "Plan two"}}, "2222222222");
        fx.addwell("W2", "Empty well", fx.path("wells/w2"), "", {});
        context().appdir() = fx.sysdir();
        context().sysdir() = fx.sysdir();
        shell::installWellUnitsSaver();
    }
    void start(const QString& lastwell) {
        fx.setlastwell(lastwell);
        shell::startsession();
    }
    ShellFixture fx;
    QString w1dir;
};

TEST_F(SessionTest, StartupReopensLastWellAndItsLastScenario) {
    start("W1");
    const shell::Context& c = context();
    EXPECT_EQ(c.wellname, "W1");
    EXPECT_EQ(c.welldir(), w1dir);
    EXPECT_EQ(c.scenname, "S2");
    EXPECT_EQ(c.scendir(), w1dir + "S2/");
    EXPECT_EQ(c.bakdir(), w1dir + "S2/backup/");
    EXPECT_TRUE(QFileInfo(c.bakdir()).isDir());
    // The scenario's tables and the missing result files were written.
    for (const char* f : {"scenario.zkv", "string.zkv", "dfsurf.zkv", "dplhdr.zkv"})
        EXPECT_TRUE(QFileInfo::exists(c.scendir() + f)) << f;
    EXPECT_EQ(data::store().dirs.scen, c.scendir());
    EXPECT_EQ(panel().wells, QStringList({"W1", "W2"}));
    EXPECT_EQ(panel().wellIndex, 0);
    EXPECT_EQ(panel().labwell, "First well");
    EXPECT_EQ(panel().scenIndex, 1);
    EXPECT_EQ(panel().labscen, "Plan two");
    EXPECT_EQ(data::getunits(), "2222222222");
    EXPECT_EQ(c.dirfmt, "<system>/<code>");
}

TEST_F(SessionTest, LastScenarioNoLongerListedOpensTheFirstAndStoresIt) {
    fx.addwell("W3", "Third", fx.path("wells/w3"), "GONE", {{"A1", "P", "a"}, {"A2", "P", "b"}});
    start("W3");
    EXPECT_EQ(context().scenname, "A1");
    EXPECT_EQ(wellsfield(fx.sysdir(), "W3", "lastscen"), "A1");
}

TEST_F(SessionTest, NoLastWellOpensNothingAndWritesNothingOutsideTheStartupDir) {
    start("");
    EXPECT_TRUE(context().wellname.isEmpty());
    EXPECT_TRUE(context().scendir().isEmpty());
    EXPECT_TRUE(panel().scenarios.isEmpty());
    EXPECT_EQ(test::filesunder(w1dir), QStringList({"scenlist.zkv", "wellhdr.zkv"}));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/wellhdr.zkv"));
}

TEST_F(SessionTest, WellWithoutScenariosClearsTheScenarioContext) {
    start("W1");
    data::Dataset& str = data::table("string");
    str.append();
    str.post();
    ASSERT_EQ(str.recordCount(), 1);
    const QStringList w1files = test::filesunder(w1dir);

    ASSERT_TRUE(shell::selectwell("W2"));
    EXPECT_EQ(context().wellname, "W2");
    EXPECT_TRUE(context().scendir().isEmpty());
    EXPECT_TRUE(context().bakdir().isEmpty());
    EXPECT_TRUE(data::store().dirs.scen.isEmpty());
    EXPECT_EQ(str.recordCount(), 0);
    EXPECT_TRUE(panel().labscen.isEmpty());
    // D7: nothing reached the other well's scenario.
    EXPECT_EQ(test::filesunder(w1dir), w1files);
}

TEST_F(SessionTest, UnknownWellOpensNothingAndTouchesNoOtherWellsRow) {
    start("W1");
    const QStringList w1files = test::filesunder(w1dir);
    ASSERT_TRUE(shell::selectwell("NOPE"));
    EXPECT_EQ(context().wellname, "NOPE");
    EXPECT_TRUE(context().welldir().isEmpty());
    EXPECT_TRUE(context().scendir().isEmpty());
    // The empty units string of an unknown well is not written over W1's.
    EXPECT_EQ(wellsfield(fx.sysdir(), "W1", "units"), "2222222222");
    EXPECT_EQ(test::filesunder(w1dir), w1files);
    ASSERT_TRUE(shell::writecontrol().ok());
    data::Dataset control("control");
    data::definetable(control, "control");
    data::loadfrom(control, "control", fx.sysdir());
    EXPECT_EQ(control.asString("last_well").trimmed(), "NOPE");
}

TEST_F(SessionTest, ScenarioSwitchClosesWindowsFirstAndEmptiesResults) {
    QStringList calls;
    shell::sessionhooks().closeallforms = [&] {
        calls << context().scenname;
        return true;
    };
    start("W1");
    data::Dataset& surf = data::table("dfsurf");
    surf.append();
    surf.post();
    calls.clear();

    ASSERT_TRUE(shell::selectscenario("S1"));
    // Windows are closed while the old scenario is still current.
    EXPECT_EQ(calls, QStringList({"S2"}));
    EXPECT_EQ(context().scenname, "S1");
    EXPECT_EQ(surf.recordCount(), 0);
    EXPECT_EQ(wellsfield(fx.sysdir(), "W1", "lastscen"), "S1");
    EXPECT_EQ(panel().scenIndex, 0);
    EXPECT_EQ(panel().labscen, "Analysis one");

    // A window that will not close keeps the scenario as it is.
    shell::sessionhooks().closeallforms = [] { return false; };
    EXPECT_FALSE(shell::selectscenario("S2"));
    EXPECT_EQ(context().scenname, "S1");
    EXPECT_FALSE(shell::selectwell("W2"));
    EXPECT_EQ(context().wellname, "W1");
}

TEST_F(SessionTest, ScenarioCodeThatLeavesTheWellDirectoryIsRefused) {
    fx.addwell("W4", "Bad", fx.path("wells/w4"), "../W1", {{"../W1", "P", "escape"}});
    start("W4");
    EXPECT_TRUE(context().scendir().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fx.path("wells/W1")));
}

TEST_F(SessionTest, ControlIsWrittenWithTheCurrentSettings) {
    start("W1");
    context().dirfmt = "<system>/wells/<code>";
    context().fontsel = true;
    context().fontsize = 11;
    shell::selectwell("W2");
    ASSERT_TRUE(shell::writecontrol().ok());
    data::Dataset control("control");
    data::definetable(control, "control");
    data::loadfrom(control, "control", fx.sysdir());
    EXPECT_EQ(control.asString("last_well").trimmed(), "W2");
    EXPECT_EQ(control.asString("dirfmt").trimmed(), "<system>/wells/<code>");
    EXPECT_TRUE(control.asBoolean("fontsel"));
    EXPECT_EQ(control.asInteger("fontsize"), 11);
}

TEST_F(SessionTest, UnitsOfTheWellAreStoredInRegisterAndHeader) {
    start("W1");
    data::units().unitsstr = "1111111111";
    shell::saveunitsofwell();
    EXPECT_EQ(wellsfield(fx.sysdir(), "W1", "units"), "1111111111");
    data::Dataset hdr("wellhdr");
    data::definetable(hdr, "wellhdr");
    data::loadfrom(hdr, "wellhdr", w1dir);
    EXPECT_EQ(hdr.asString("units").trimmed(), "1111111111");
}
