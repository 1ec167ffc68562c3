#include "core/shell/languagefixture.h"

#include "data/sink.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <gtest/gtest.h>

using namespace zelkor;
using test::LanguageStore;

namespace {

class Translate : public ::testing::Test {
protected:
    void SetUp() override {
        data::uiSink().message = [this](const QString& m) { messages << m; };
    }
    void TearDown() override { data::uiSink().message = nullptr; }
    LanguageStore store;
    QStringList messages;
};

} // namespace

TEST(CaptionCore, SplitsPrefixCoreAndSuffix) {
    struct Case {
        const char* caption;
        const char* prefix;
        const char* core;
        const char* suffix;
    } cases[] = {
        {"&File...", "", "&File", "..."},
        {"(m)", "", "(m)", ""}, // "(" does not lead, ")" does not trail
        {"3D path:", "3D ", "path", ":"},
        {"Depth (ft):", "", "Depth (ft)", ":"},
        {"3D", "3D", "", ""},
        {"...", "..", ".", ""}, // the core keeps one character
        {"  Torque  ", "  ", "Torque", "  "},
        {"[x]", "", "[x]", ""}, // "[" never leads, "]" never trails
    };
    for (const Case& c : cases) {
        const shell::CaptionParts p = shell::splitcaption(QString::fromLatin1(c.caption));
        EXPECT_EQ(p.prefix, c.prefix) << c.caption;
        EXPECT_EQ(p.core, c.core) << c.caption;
        EXPECT_EQ(p.suffix, c.suffix) << c.caption;
    }
}

TEST_F(Translate, WithoutLanguageNothingChangesAndNothingIsCollected) {
    store.text("trtext", "Depth", "Tiefe");
    store.startUp(); // no language record
    EXPECT_FALSE(shell::languagemode().flang);
    EXPECT_EQ(data::translatetext("Depth"), "Depth");
    EXPECT_EQ(shell::translatetext("Unknown"), "Unknown");
    shell::begintranslation("tfdemo");
    EXPECT_EQ(shell::translatecaption("Depth"), "Depth");
    EXPECT_EQ(shell::translatecaption("Never seen"), "Never seen");
    EXPECT_EQ(shell::translateformcaption("Demo window"), "Demo window");
    shell::endtranslation();
    EXPECT_EQ(LanguageStore::originals("trtext"), QStringList{"Depth"});
    EXPECT_TRUE(LanguageStore::originals("trsource").isEmpty());

    // A record naming no language defines none either.
    store.language("  ", true);
    store.startUp();
    EXPECT_FALSE(shell::languagemode().flang);
    EXPECT_FALSE(shell::context().ftrans);
}

TEST_F(Translate, TextFromCodeIsTranslatedDeferredOrCollected) {
    store.language("German", true);
    store.text("trsource", "Well saved", "Bohrung gespeichert");
    store.text("trsource", "Not yet", "");
    store.text("trsource", "As short text", "As short text");
    store.text("trtext", "As short text", "Wie Kurztext");
    store.startUp();
    ASSERT_TRUE(shell::languagemode().flang);
    ASSERT_TRUE(shell::context().ftrans);

    // The data store's texts pass through the same function.
    EXPECT_EQ(data::translatetext("Well saved"), "Bohrung gespeichert");
    EXPECT_EQ(data::translatetext("Not yet"), "Not yet");
    EXPECT_EQ(data::translatetext("As short text"), "Wie Kurztext");

    // Unknown texts are collected once, with an empty translation, in memory.
    EXPECT_EQ(data::translatetext("Brand new"), "Brand new");
    EXPECT_EQ(data::translatetext("Brand new"), "Brand new");
    EXPECT_EQ(LanguageStore::originals("trsource").count("Brand new"), 1);
    EXPECT_FALSE(store.originalsOnDisk("trsource").contains("Brand new"));
    // A text too long for the table would be cut and then never found again.
    const QString longText(300, u'x');
    EXPECT_EQ(data::translatetext(longText), longText);
    EXPECT_FALSE(LanguageStore::originals("trsource").contains(longText.left(250)));

    // Switched off: English, and nothing is collected.
    ASSERT_TRUE(shell::switchtranslation(false).ok());
    EXPECT_EQ(data::translatetext("Well saved"), "Well saved");
    data::translatetext("Other new");
    EXPECT_FALSE(LanguageStore::originals("trsource").contains("Other new"));
    // The switch is written to the language record on disk.
    data::loadsys(data::table("language"), "language");
    EXPECT_FALSE(data::table("language").asBoolean("translate"));
}

TEST_F(Translate, CaptionsAreLookedUpByTheirCore) {
    store.language("German", true);
    store.text("trtext", "Depth", "Tiefe");
    store.text("trtext", "&File", "&Datei");
    store.text("trtext", "Empty", "");
    store.text("trtext", "?Help", "?Hilfe");
    store.text("trtext", "X", "Y");
    store.text("trcap", "Depth", "Tiefe (lang)");
    store.text("trcap", "Calculated torque and drag along the string", "Berechnetes Drehmoment");
    store.startUp();

    shell::begintranslation("tfdemo");
    // trcap before trtext; prefix and suffix are put back around the result.
    EXPECT_EQ(shell::translatecaption("Depth:"), "Tiefe (lang):");
    EXPECT_EQ(shell::translatecaption("&File..."), "&Datei...");
    EXPECT_EQ(shell::translatecaption("Calculated torque and drag along the string"), "Berechnetes Drehmoment");
    // "(ft)" belongs to the core, so "Depth" alone does not translate it.
    EXPECT_EQ(shell::translatecaption("Depth (ft):"), "Depth (ft):");
    EXPECT_EQ(shell::translatecaption("Empty"), "Empty");
    EXPECT_EQ(shell::translatecaption("?Help"), "?Help");
    EXPECT_EQ(shell::translatecaption("X"), "X"); // one character while translating
    // Items (columns, tabs, radio items) use the short texts only.
    EXPECT_EQ(shell::translateitem(" Depth:"), " Tiefe:");
    // While translating, unknown captions are not collected.
    EXPECT_EQ(shell::translatecaption(QString(60, u'c')), QString(60, u'c'));
    shell::endtranslation();
    EXPECT_FALSE(LanguageStore::originals("trtext").contains("Depth (ft)"));
    EXPECT_FALSE(LanguageStore::originals("trcap").contains(QString(60, u'c')));
}

TEST_F(Translate, SwitchedOffTranslationsGoBackAndNewTextsAreCollected) {
    store.language("German", false);
    store.text("trtext", "Depth", "Tiefe");
    store.text("trcap", "Calculated torque and drag along the string", "Berechnetes Drehmoment");
    store.startUp();
    ASSERT_TRUE(shell::languagemode().flang);
    ASSERT_FALSE(shell::context().ftrans);

    shell::begintranslation("tfdemo");
    shell::setcurrentcomp("labhint");
    EXPECT_EQ(shell::translatecaption("Tiefe:"), "Depth:");
    EXPECT_EQ(shell::translatecaption("Berechnetes Drehmoment"), "Calculated torque and drag along the string");
    EXPECT_EQ(shell::translateitem("Tiefe"), "Depth");
    // New captions: long ones into trcap with window and component, short into trtext.
    const QString longCaption = QString(60, u'c');
    EXPECT_EQ(shell::translatecaption(longCaption + ":"), longCaption + ":");
    EXPECT_EQ(shell::translatecaption("Pump rate"), "Pump rate");
    EXPECT_EQ(shell::translatecaption("Pump rate"), "Pump rate");
    EXPECT_EQ(shell::translateitem("Flow (gpm)"), "Flow (gpm)");
    // A column title too long for trtext is not collected (it would be cut).
    EXPECT_EQ(shell::translateitem(QString(70, u'z')), QString(70, u'z'));
    // The window caption collects only while translating.
    EXPECT_EQ(shell::translateformcaption("Demo window"), "Demo window");
    shell::endtranslation();

    EXPECT_EQ(LanguageStore::originals("trtext"), (QStringList{"Depth", "Pump rate", "Flow (gpm)"}));
    data::Dataset& caps = data::table("trcap");
    ASSERT_TRUE(caps.locate("original", longCaption));
    EXPECT_EQ(caps.asString("form"), "tfdemo");
    EXPECT_EQ(caps.asString("comp"), "labhint");
    EXPECT_EQ(caps.asString("translate"), "");
    // The pass wrote what it collected.
    EXPECT_TRUE(store.originalsOnDisk("trtext").contains("Pump rate"));
    EXPECT_TRUE(store.originalsOnDisk("trcap").contains(longCaption));

    // Window captions: collected while translating, long ones into trcap.
    ASSERT_TRUE(shell::switchtranslation(true).ok());
    shell::begintranslation("tfdemo");
    EXPECT_EQ(shell::translateformcaption("Demo window"), "Demo window");
    EXPECT_EQ(shell::translateformcaption(QString(55, u'w')), QString(55, u'w'));
    shell::endtranslation();
    EXPECT_TRUE(LanguageStore::originals("trtext").contains("Demo window"));
    ASSERT_TRUE(caps.locate("original", QString(55, u'w')));
    EXPECT_EQ(caps.asString("comp"), "form");
}

TEST_F(Translate, MenuItemsAndTitleLines) {
    store.language("German", true, {"Planung", "", "Berichte"});
    store.menu("mifile", "&File", "&Datei");
    store.menu("miexit", "E&xit", "");
    store.startUp();

    EXPECT_EQ(shell::translatemenuitem("mifile", "&File"), "&Datei");
    EXPECT_EQ(shell::translatemenuitem("miexit", "E&xit"), "E&xit"); // empty translation keeps the caption
    EXPECT_EQ(shell::translatemenuitem("minew", "&New"), "&New");
    EXPECT_FALSE(LanguageStore::originals("trmenu").contains("&New")); // collected only while off

    QString line = "kept";
    shell::titleline(1, line);
    EXPECT_EQ(line, "Planung");
    shell::titleline(2, line); // a blank translated line keeps the English one
    EXPECT_EQ(line, "Analysis and");

    ASSERT_TRUE(shell::switchtranslation(false).ok());
    EXPECT_EQ(shell::translatemenuitem("mifile", "&Datei"), "&File");
    EXPECT_EQ(shell::translatemenuitem("minew", "&New"), "&New");
    EXPECT_EQ(shell::translatemenuitem("", "&Unnamed"), "&Unnamed"); // no name, no record
    shell::endtranslatemenus();
    EXPECT_EQ(LanguageStore::originals("trmenu"), (QStringList{"&File", "E&xit", "&New"}));
    EXPECT_TRUE(store.originalsOnDisk("trmenu").contains("&New"));

    shell::titleline(1, line);
    EXPECT_EQ(line, "Planning");
    line = "as it was";
    shell::titleline(7, line);
    EXPECT_EQ(line, "as it was");
}
