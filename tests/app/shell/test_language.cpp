/*
 * Tests language setup and translation at two levels: in a running main window, and with the
 * editors and the language dialog built on their own. The first group works from the Translate
 * menu, where a scripted dialog defines the language, typed rows or an edited help record supply
 * the translations, and the check box switches the open windows between the two texts. The second
 * group fills the shared tables directly and checks filtering, ordering, posting and saving in one
 * editor or dialog at a time. Language mode, the translation flag and the translator hooks are
 * global, so the first group resets them after each test.
 */
#include "app/common/editorfixture.h"
#include "core/shell/shellfixture.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/editorforms.h"
#include "shell/mainform.h"
#include "shell/tdfhelp.h"
#include "shell/tdflanguage.h"
#include "shell/translate.h"
#include "shell/translationeditors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;
using shell::context;

namespace {

// Replaces the whole content of a line edit through key events. The Backspace is needed for an
// empty text: keyClicks then sends nothing, and the old content would stay selected but unchanged.
// A failed ASSERT leaves only this helper, and the calling test runs on.
void type(QWidget* root, const char* name, const QString& text) {
    auto* e = root->findChild<QLineEdit*>(name);
    ASSERT_TRUE(e) << name;
    e->setFocus();
    e->selectAll();
    if (e->hasSelectedText())
        QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// Language setup and translation typed in the editors, in the running program.
class LanguageSetup : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        app::registerEditorForms();
        fx.setlastwell("");
    }
    // These settings are global and outlive the fixture, so a language defined by one test would
    // otherwise still be in force in the next. The main window is a local of the test body and is
    // already destroyed when this runs.
    void TearDown() override {
        app::setDialogDriver("dflanguage", {});
        shell::languagemode() = {};
        context().ftrans = false;
        data::uiSink().translate = nullptr;
        data::setUnitTranslator(nullptr);
    }
    // The window is shown because the tests ask isVisible() of its child widgets, which is false
    // as long as the window itself is hidden. The caller owns it.
    std::unique_ptr<app::Tmfmain> open() {
        auto w = std::make_unique<app::Tmfmain>(fx.sysdir());
        w->show();
        return w;
    }
    // Help > Translate > Language, answered by filling the dialog.
    void definelanguage(app::Tmfmain& w, const QString& english, const QString& own, bool cancel = false) {
        // The driver must be in place before the menu item is triggered, since it is what answers
        // the dialog. It refers to the arguments of this call, so it is meant for the trigger
        // below only; a later call replaces it and TearDown removes it.
        app::setDialogDriver("dflanguage", [&](QDialog* d) {
            type(d, "editlanguage", english);
            type(d, "editaltlang", own);
            d->findChild<QPushButton*>(cancel ? "CancelBtn" : "OKBtn")->click();
        });
        w.menuitem("milanguage")->trigger();
    }

    test::ShellFixture fx;
    app::MessageRecorder messages;
};

TEST_F(LanguageSetup, ALanguageDefinedAndTranslationsTypedChangeTheOpenWindows) {
    // Opening for writing creates the file, and the temporary QFile closes it again at once,
    // leaving it empty.
    QFile(fx.sysdir() + "zelkor.dpr").open(QIODevice::WriteOnly); // developers may add rows by hand
    auto w = open();
    // Before any language: the Translate menu offers the setup dialog alone.
    ASSERT_TRUE(w->menuitem("mnutranslate")->isVisible());
    EXPECT_FALSE(w->menuitem("mitext")->isVisible());

    // A cancelled dialog must leave no trace, neither in the language mode nor on disk.
    definelanguage(*w, "French", "Francais", true);
    EXPECT_FALSE(shell::languagemode().flang);
    EXPECT_FALSE(QFile::exists(fx.sysdir() + "language.zkv"));

    // Defining a language and translating are separate states: OK sets flang and brings up the
    // check box, while ftrans stays off until that box is clicked.
    definelanguage(*w, "French", "Francais");
    EXPECT_TRUE(shell::languagemode().flang);
    EXPECT_FALSE(context().ftrans);
    EXPECT_TRUE(QFile::exists(fx.sysdir() + "language.zkv"));
    EXPECT_EQ(w->findChild<QLabel*>("lablang")->text(), "Francais (French)");
    auto* chk = w->findChild<QCheckBox*>("chktranslate");
    ASSERT_TRUE(chk->isVisible());
    ASSERT_TRUE(w->menuitem("mitext")->isVisible());

    // Text translation: a new row typed in the edit panel.
    w->menuitem("mitext")->trigger();
    auto* ed = w->findChild<app::Ttftrtext*>("tftrtext");
    ASSERT_TRUE(ed);
    QTest::keyClick(ed->grid(), Qt::Key_F10);
    ASSERT_TRUE(ed->editPanel()->isVisible());
    type(ed->editPanel(), "editoriginal", "Current Well");
    type(ed->editPanel(), "edittranslate", "Puits actuel");
    QTest::keyClick(ed->panelControl("translate"), Qt::Key_F12);
    EXPECT_FALSE(ed->table1().editing());
    // Read into a fresh dataset from disk, so the check proves that posting the row wrote the file
    // and did not just change the table in memory.
    data::Dataset saved;
    ASSERT_TRUE(saved.loadFromFile(fx.sysdir() + "trtext.zkv").ok());
    ASSERT_TRUE(saved.locate("original", "Current Well"));
    EXPECT_EQ(saved.asString("translate"), "Puits actuel");

    chk->click();
    EXPECT_TRUE(context().ftrans);
    EXPECT_EQ(w->findChild<QPushButton*>("btnwell")->text(), "Puits actuel");
    chk->click();
    EXPECT_FALSE(context().ftrans);
    EXPECT_EQ(w->findChild<QPushButton*>("btnwell")->text(), "Current Well");
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
}

// The help window follows the translation switch: a page with an alternate
// text shows it, and switching back shows the English text again.
TEST_F(LanguageSetup, TheOpenHelpPageFollowsTheTranslationSwitch) {
    auto w = open();
    definelanguage(*w, "French", "Francais");
    data::Dataset& help = data::table("help");
    // The index is set first because findKey looks its value up in the index field, here the page
    // code.
    help.setIndexFieldNames("code");
    ASSERT_TRUE(help.findKey({"PATHPLOTS"})) << "the delivered page";
    help.edit();
    help.setValue("translate", "<h2>Traces du puits</h2>Cree un jeu de traces standard.");
    help.post();

    w->showhelp("pathplots");
    auto* page = w->findChild<app::Tdfhelp*>("dfhelp");
    ASSERT_TRUE(page && page->isVisible());
    EXPECT_TRUE(page->browser()->toPlainText().contains("Creates a standard set of path plot definitions"));
    // Optional picture of the page, saved only when the environment variable names a directory.
    if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty()) {
        page->resize(760, 620);
        page->grab().save(QString::fromLocal8Bit(out) + "/help_pathplots.png");
    }
    auto* chk = w->findChild<QCheckBox*>("chktranslate");
    chk->click();
    // Plain text drops the tags and puts a newline between the heading and the paragraph, hence
    // the exact two-line string.
    EXPECT_EQ(page->browser()->toPlainText(), "Traces du puits\nCree un jeu de traces standard.");
    chk->click();
    EXPECT_TRUE(page->browser()->toPlainText().contains("Creates a standard set of path plot definitions"));
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
}

TEST_F(LanguageSetup, AClearedLanguageNameDefinesNoLanguage) {
    QFile(fx.sysdir() + "translator.txt").open(QIODevice::WriteOnly);
    auto w = open();
    // A language is defined first, so that the empty names below have something to clear.
    definelanguage(*w, "German", "Deutsch");
    EXPECT_TRUE(shell::languagemode().flang);
    definelanguage(*w, "", "");
    EXPECT_FALSE(shell::languagemode().flang);
    EXPECT_FALSE(w->findChild<QCheckBox*>("chktranslate")->isVisible());
    EXPECT_FALSE(w->menuitem("mitext")->isVisible());
}

// The editors on their own.
class TranslationEditors : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        for (const char* t : {"trtext", "trmenu", "language"})
            ASSERT_TRUE(data::definetable(data::table(t), t));
    }
    // Replaces the table's content. Values are matched to fields by position, so a row may be
    // shorter than the field list but must not be longer.
    static void rows(const char* table, const QList<QStringList>& values) {
        data::Dataset& ds = data::table(table);
        ds.emptyDataSet();
        for (const QStringList& v : values) {
            ds.append();
            const QStringList fields = QString(table) == u"trmenu" ? QStringList{"menu", "original", "translate"}
                                                                   : QStringList{"original", "translate"};
            for (int i = 0; i < v.size(); ++i)
                ds.setValue(fields[i], v[i]);
            ds.post();
        }
    }
    // Reads one field from each row in the dataset's present order; record numbers start at 1.
    static QStringList column(data::Dataset& ds, const char* field) {
        QStringList l;
        for (int r = 1; r <= ds.recordCount(); ++r)
            l << ds.valueAt(r, ds.fieldIndex(field)).toString();
        return l;
    }
};

TEST_F(TranslationEditors, MissingOnlyHidesARowOnceTranslatedAndKeepsThePlace) {
    rows("trtext", {{"Apple", "Pomme"}, {"Banana", ""}, {"Cherry", ""}, {"Date", ""}});
    app::Ttftrtext ed;
    ed.show();
    ed.missingonly()->click();
    EXPECT_EQ(column(ed.table1(), "original"), QStringList({"Banana", "Cherry", "Date"}));
    // Record 2 of the filtered rows is Cherry. Once translated it drops out, and record 2 is then
    // Date, so the place is kept by number.
    ed.table1().setRecNo(2);
    ed.startEdit();
    type(ed.editPanel(), "edittranslate", "Cerise");
    ed.postRow();
    EXPECT_EQ(column(ed.table1(), "original"), QStringList({"Banana", "Date"}));
    EXPECT_EQ(ed.table1().recNo(), 2);
    // The whole table is stored, the hidden rows as well.
    EXPECT_EQ(column(data::table("trtext"), "translate"), QStringList({"Pomme", "", "Cerise", ""}));
    ed.missingonly()->click();
    EXPECT_EQ(ed.table1().recordCount(), 4);
}

TEST_F(TranslationEditors, ColumnTitlesOrderTheRowsAndF10NeedsDeveloperMode) {
    rows("trmenu", {{"miexit", "E&xit", "Quitter"}, {"mabout", "&About", "A propos"}, {"mfile", "&File", "Dossier"}});
    app::Ttftrmenu ed;
    ed.show();
    // The header's signal is emitted directly in place of a mouse click; sections 0 and 2 are the
    // menu and translate columns.
    emit ed.grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(ed.table1(), "menu"), QStringList({"mabout", "mfile", "miexit"}));
    emit ed.grid()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(column(ed.table1(), "translate"), QStringList({"A propos", "Dossier", "Quitter"}));
    QTest::keyClick(ed.grid(), Qt::Key_F10);
    EXPECT_FALSE(ed.table1().editing());
    EXPECT_FALSE(ed.editPanel()->isVisible());
    // A row inserted by hand has no menu name and cannot be posted.
    context().developer = true;
    QTest::keyClick(ed.grid(), Qt::Key_F10);
    ASSERT_TRUE(ed.table1().editing());
    // The refused post leaves the row in edit mode with a message, and cancelling it brings the
    // table back to its three rows.
    ed.postRow();
    EXPECT_TRUE(ed.table1().editing());
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_TRUE(shown().last().startsWith("Enter menu name\n"));
    ed.cancelRow();
    EXPECT_EQ(data::table("trmenu").recordCount(), 3);
}

TEST_F(TranslationEditors, DuplicateTranslationsAreSavedTogether) {
    rows("trtext", {{"Close", "Fermer"}, {"Depth", "Profondeur"}, {"Exit", "Fermer"}, {"Name", ""}, {"Title", ""}});
    app::Ttftrtext ed;
    ed.show();
    ASSERT_TRUE(ed.duplicates().ok());
    auto dup = readFile(sys + "forms/dup.zkv");
    // Close and Exit share "Fermer". Name and Title share an empty translation, which does not
    // count as a duplicate.
    EXPECT_EQ(column(*dup, "original"), QStringList({"Close", "Exit"}));
    // An untranslated row now comes first, although Close was the first row filled in.
    EXPECT_EQ(column(ed.table1(), "translate").first(), "");
}

TEST_F(TranslationEditors, TheLanguageDialogStartsARecordWithTranslationOff) {
    data::table("language").emptyDataSet();
    app::Tdflanguage d;
    d.show();
    // Showing the dialog on an empty table starts a record; Cancel has to take it away again and
    // write no file.
    ASSERT_EQ(d.table1().recordCount(), 1);
    EXPECT_FALSE(d.table1().asBoolean("translate"));
    EXPECT_TRUE(d.findChild<QPushButton*>("OKBtn")->isEnabled());
    d.findChild<QPushButton*>("CancelBtn")->click();
    EXPECT_EQ(data::table("language").recordCount(), 0);
    EXPECT_FALSE(QFile::exists(sys + "language.zkv"));
}

} // namespace
