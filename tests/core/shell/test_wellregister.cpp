#include "shell/wellregister.h"

#include "core/data/sysdirfixture.h"
#include "data/store.h"
#include "shell/session.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::shell;

namespace {

TEST(WellRegister, CodesThatNameDirectoriesAreChecked) {
    struct Case {
        const char* code;
        bool ok;
    };
    const Case cases[] = {{"W1", true},       {"NORTH-7A", true}, {"", false},           {"   ", false},
                          {"A/B", false},     {"A\\B", false},    {"..", false},         {"A..B", false},
                          {".HIDDEN", false}, {"TAB\tX", false},  {"ABCDEFGHIJK", false}};
    for (const Case& c : cases)
        EXPECT_EQ(checkfilecode(QString::fromLatin1(c.code), 10, "Well code").ok(), c.ok) << c.code;
    EXPECT_TRUE(checkfilecode("A/B", 10, "Well code").message().contains("Well code"));
}

TEST(WellRegister, DefaultDirectoryFromTheFormat) {
    const WellNames w{"W12", "Alpha 1", "North", "", "Op"};
    struct Case {
        const char* fmt;
        const char* want;
    };
    const Case cases[] = {
        {"<system>/<code>", "/opt/prog/W12"},
        {"<system>\\Wells\\<field>\\<code>", "/opt/prog/Wells/North/W12"}, // legacy separators
        {"/data/Wells/<CODE>", "/data/Wells/W12"},
        {"<system>/<location>/<code>", ""}, // a blank token proposes nothing
        {"nobackslash", ""},
        {"", "/opt/prog/W12"},
    };
    for (const Case& c : cases) {
        QString dir = "unchanged";
        ASSERT_TRUE(getdefdir(QString::fromLatin1(c.fmt), "/opt/prog/", w, dir).ok()) << c.fmt;
        EXPECT_EQ(dir, QString::fromLatin1(c.want)) << c.fmt;
    }
    // A token value that cannot be a folder name is refused, never joined into a path.
    QString dir;
    Status st = getdefdir("<system>/<field>/<code>", "/opt/prog/", {"W1", "", "../etc", "", ""}, dir);
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(dir.isEmpty());
}

TEST(WellRegister, DirectoryFormatDialogReadsAndBuildsFormats) {
    DirFormat f = parsedirfmt("<system>/<code>");
    EXPECT_TRUE(f.system);
    EXPECT_EQ(f.levels[0], "<code>");
    EXPECT_TRUE(f.levels[1].isEmpty());

    // A user parent with two folders: the root and the first folder are the parent.
    f = parsedirfmt("/data/Wells/<field>/<code>");
    EXPECT_FALSE(f.system);
    EXPECT_EQ(f.parent, "/data");
    EXPECT_EQ(f.levels[0], "Wells");
    EXPECT_EQ(f.levels[1], "<field>");
    EXPECT_EQ(f.levels[2], "<code>");
    QString out;
    ASSERT_TRUE(builddirfmt(f, out).ok());
    EXPECT_EQ(out, "/data/Wells/<field>/<code>");

    // Whatever the dialog builds reads back to the same choices and builds the same text.
    for (const char* fmt : {"/<code>", "/data/<code>", "/data/Wells/<field>/<code>", "C:/<code>", "C:/data/<name>",
                            "<system>/<code>", "<system>/Wells/<operator>/<location>/<field>/<code>"}) {
        QString again;
        ASSERT_TRUE(builddirfmt(parsedirfmt(fmt), again).ok()) << fmt;
        EXPECT_EQ(again, fmt);
    }

    DirFormat bad;
    bad.system = false;
    EXPECT_EQ(builddirfmt(bad, out).message(), "Enter parent directory or select System");
    bad.system = true;
    bad.levels[0].clear();
    EXPECT_EQ(builddirfmt(bad, out).message(), "Enter level 1 subdirectory name or select from choices");
    EXPECT_EQ(out, "/data/Wells/<field>/<code>"); // unchanged by a refusal
}

class WellFiles : public test::SysdirFixture {};

TEST_F(WellFiles, HeaderIsWrittenAndAWellIsRegisteredFromIt) {
    data::Dataset& wells = data::table("wells");
    wells.emptyDataSet();
    wells.append();
    wells.setValue("code", "W7");
    wells.setValue("name", "Seven");
    wells.setValue("lasttype", "A");
    wells.setValue("directory", "/elsewhere");
    wells.post();

    const QString dir = sys + "W7";
    ASSERT_TRUE(createwelldir(dir).ok());
    ASSERT_TRUE(save_whd(wells, dir).ok());
    data::Dataset hdr;
    ASSERT_TRUE(hdr.loadFromFile(dir + "/wellhdr.zkv").ok());
    ASSERT_EQ(hdr.recordCount(), 1);
    EXPECT_EQ(hdr.asString("CODE"), "W7");
    EXPECT_EQ(hdr.findField("DIRECTORY"), nullptr);

    data::Dataset whd;
    QString chosen;
    EXPECT_FALSE(readwellheader(dir + "/scenario.zkv", whd, chosen).ok());
    ASSERT_TRUE(readwellheader(dir + "/wellhdr.zkv", whd, chosen).ok());
    EXPECT_EQ(chosen, dir + "/");
    whd.edit();
    whd.setValue("name", "Seven renamed");
    ASSERT_TRUE(registerwell(whd, chosen).ok());

    // The existing row is overwritten: new directory and name, its type kept.
    data::Dataset saved;
    ASSERT_TRUE(saved.loadFromFile(sys + "wells.zkv").ok());
    ASSERT_EQ(saved.recordCount(), 1);
    // Under the start-up directory: registered relative to it.
    EXPECT_EQ(saved.asString("DIRECTORY"), "<system>/W7");
    EXPECT_EQ(welldirectory(saved.asString("DIRECTORY")), dir + "/");
    EXPECT_EQ(saved.asString("NAME"), "Seven renamed");
    EXPECT_EQ(saved.asString("LASTTYPE"), "A");
}

} // namespace
