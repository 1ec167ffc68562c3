#include "core/shell/languagefixture.h"

#include "common/messages.h"
#include "data/sink.h"
#include "shell/translate.h"
#include "shell/translateform.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace zelkor;
using test::LanguageStore;

namespace {

template <class W> W* named(QWidget* parent, const char* name, W* w) {
    w->setParent(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A window with one control of every kind translated.
struct DemoWindow {
    DemoWindow() {
        window.setObjectName("tfdemo");
        window.setWindowTitle("Demo window");
        depth = named(&window, "labdepth", new QLabel("Depth:"));
        well = named(&window, "labwell", new QLabel("Depth"));
        line = named(&window, "line1s", new QLabel("Depth"));
        fresh = named(&window, "labfresh", new QLabel("Brand new caption"));
        close = named(&window, "btnclose", new QPushButton("&Close"));
        check = named(&window, "chkshow", new QCheckBox("Show"));
        group = named(&window, "rgmode", new QGroupBox("?Mode"));
        auto* buttons = new QButtonGroup(group);
        fast = named(group, "rbfast", new QRadioButton("Fast"));
        buttons->addButton(fast);
        pages = named(&window, "pages", new QTabWidget);
        pages->addTab(new QWidget, "Depth");
        grid = named(&window, "grid", new QTableWidget(1, 2));
        grid->setHorizontalHeaderLabels({"Depth", "Fast"});
        copy = new QAction("Copy", &window);
        copy->setObjectName("actcopy");
    }
    QDialog window;
    QLabel *depth, *well, *line, *fresh;
    QPushButton* close;
    QCheckBox* check;
    QGroupBox* group;
    QRadioButton* fast;
    QTabWidget* pages;
    QTableWidget* grid;
    QAction* copy;
};

class TranslateForm : public ::testing::Test {
protected:
    void SetUp() override {
        store.language("German", true, {"Planung"});
        store.text("trtext", "Demo window", "Demo-Fenster");
        store.text("trtext", "Depth", "Tiefe");
        store.text("trtext", "&Close", "&Schliessen");
        store.text("trtext", "Show", "Zeigen");
        store.text("trtext", "Fast", "Schnell");
        store.text("trtext", "Copy", "Kopieren");
        store.text("trtext", "Mode", "Modus");
        store.text("trsource", "Well saved", "Bohrung gespeichert");
        store.startUp();
    }
    LanguageStore store;
};

} // namespace

TEST_F(TranslateForm, CaptionsAndMessagesComeOutTranslatedAndSwitchingOffRestoresEnglish) {
    DemoWindow w;
    app::translateform(&w.window);
    EXPECT_EQ(w.window.windowTitle(), "Demo-Fenster");
    EXPECT_EQ(w.depth->text(), "Tiefe:");
    EXPECT_EQ(w.close->text(), "&Schliessen");
    EXPECT_EQ(w.check->text(), "Zeigen");
    EXPECT_EQ(w.fast->text(), "Schnell");
    EXPECT_EQ(w.group->title(), "?Mode"); // a caption beginning with "?" is kept
    EXPECT_EQ(w.pages->tabText(0), "Tiefe");
    EXPECT_EQ(w.grid->horizontalHeaderItem(0)->text(), "Tiefe");
    EXPECT_EQ(w.copy->text(), "Copy") << "only the main window's menu is translated";
    // The current well and the title lines are never touched here.
    EXPECT_EQ(w.well->text(), "Depth");
    EXPECT_EQ(w.line->text(), "Depth");
    // Collection happens while translation is off.
    EXPECT_FALSE(LanguageStore::originals("trtext").contains("Brand new caption"));

    {
        // The fixed part is translated where the text is composed; the box
        // shows the text as it comes, so the whole message is never collected.
        app::MessageRecorder recorder;
        app::showmessage(data::translatetext("Well saved") + " /wells/W1");
        app::showmessage("Not in the tables");
        EXPECT_EQ(recorder.messages, (QStringList{"Bohrung gespeichert /wells/W1", "Not in the tables"}));
    }
    EXPECT_FALSE(LanguageStore::originals("trsource").contains("Well saved /wells/W1"));
    EXPECT_FALSE(LanguageStore::originals("trsource").contains("Not in the tables"));

    ASSERT_TRUE(shell::switchtranslation(false).ok());
    app::translateform(&w.window);
    EXPECT_EQ(w.window.windowTitle(), "Demo window");
    EXPECT_EQ(w.depth->text(), "Depth:");
    EXPECT_EQ(w.close->text(), "&Close");
    EXPECT_EQ(w.check->text(), "Show");
    EXPECT_EQ(w.fast->text(), "Fast");
    EXPECT_EQ(w.pages->tabText(0), "Depth");
    EXPECT_EQ(w.grid->horizontalHeaderItem(0)->text(), "Depth");
    EXPECT_EQ(w.copy->text(), "Copy");
    // Texts not in the tables are collected for the translator and saved.
    EXPECT_TRUE(LanguageStore::originals("trtext").contains("Brand new caption"));
    EXPECT_TRUE(store.originalsOnDisk("trtext").contains("Brand new caption"));
    EXPECT_FALSE(LanguageStore::originals("trtext").contains("?Mode"));
}

// Captions a window built through translatetext (already translated) are
// never collected as English originals and go back to English when the
// switch goes off; plain group boxes keep their titles either way.
TEST_F(TranslateForm, CaptionsBuiltTranslatedGoBackAndAreNotCollected) {
    QDialog window;
    window.setObjectName("tfbuilt");
    window.setWindowTitle(data::translatetext("Well saved"));
    auto* label = named(&window, "labsaved", new QLabel(data::translatetext("Well saved")));
    auto* box = named(&window, "gbdepth", new QGroupBox("Depth"));
    ASSERT_EQ(window.windowTitle(), "Bohrung gespeichert");
    app::translateform(&window);
    EXPECT_EQ(window.windowTitle(), "Bohrung gespeichert");
    EXPECT_EQ(box->title(), "Depth");
    EXPECT_FALSE(LanguageStore::originals("trtext").contains("Bohrung gespeichert"));

    ASSERT_TRUE(shell::switchtranslation(false).ok());
    app::translateform(&window);
    EXPECT_EQ(window.windowTitle(), "Well saved");
    EXPECT_EQ(label->text(), "Well saved");
    EXPECT_EQ(box->title(), "Depth");
    for (const char* table : {"trtext", "trcap"})
        EXPECT_FALSE(LanguageStore::originals(table).contains("Bohrung gespeichert")) << table;
}

TEST_F(TranslateForm, NoLanguageLeavesTheWindowAlone) {
    store.language("", true);
    store.startUp();
    DemoWindow w;
    const int before = int(LanguageStore::originals("trtext").size());
    app::translateform(&w.window);
    EXPECT_EQ(w.window.windowTitle(), "Demo window");
    EXPECT_EQ(w.depth->text(), "Depth:");
    EXPECT_EQ(LanguageStore::originals("trtext").size(), before);
}

TEST_F(TranslateForm, MainMenuByItemNamesAndTitleLines) {
    store.menu("mifile", "&File", "&Datei");
    store.menu("miexit", "E&xit", "");
    store.startUp();
    QMainWindow main;
    main.setObjectName("mfmain");
    QMenu* file = main.menuBar()->addMenu("&File");
    file->setObjectName("mifile");
    QAction* exitItem = file->addAction("E&xit");
    exitItem->setObjectName("miexit");
    QAction* hidden = file->addAction("Hidden");
    hidden->setObjectName("mihidden");
    hidden->setVisible(false);
    QAction* help = file->addAction("Help files");
    help->setObjectName("mihelpfiles");
    auto* line1 = named(&main, "line1s", new QLabel("Planning"));

    app::translatemenus(&main);
    EXPECT_EQ(file->title(), "&Datei");
    EXPECT_EQ(exitItem->text(), "E&xit"); // empty translation keeps the caption
    EXPECT_EQ(line1->text(), "Planung");

    ASSERT_TRUE(shell::switchtranslation(false).ok());
    app::translatemenus(&main);
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(line1->text(), "Planning");
    const QStringList menus = LanguageStore::originals("trmenu");
    EXPECT_TRUE(menus.contains("Help files"));
    EXPECT_FALSE(menus.contains("Hidden")); // invisible items are neither translated nor collected
}

TEST_F(TranslateForm, LongLivedDialogsTranslateOnlyWhenTheSwitchChanged) {
    DemoWindow w;
    app::TranslationMemo memo;
    memo.translateIfChanged(&w.window);
    EXPECT_EQ(w.depth->text(), "Tiefe:");
    w.depth->setText("Depth:"); // as if the window had set its text again
    memo.translateIfChanged(&w.window);
    EXPECT_EQ(w.depth->text(), "Depth:");
    ASSERT_TRUE(shell::switchtranslation(false).ok());
    w.depth->setText("Tiefe:");
    memo.translateIfChanged(&w.window);
    EXPECT_EQ(w.depth->text(), "Depth:");
}

TEST_F(TranslateForm, WindowsAreTranslatedWhenTheyAreShown) {
    app::FormTranslator translator;
    qApp->installEventFilter(&translator);
    DemoWindow w;
    w.window.show();
    EXPECT_EQ(w.window.windowTitle(), "Demo-Fenster");
    EXPECT_EQ(w.depth->text(), "Tiefe:");
    w.window.hide();
    qApp->removeEventFilter(&translator);
}
