/*
 * Covers the help system in two groups: the help window opened from the main window, and the
 * editor that changes, exports and imports help pages. Both work on the shared "help" table, where
 * a page is found by its upper-case code, and context().helpcode holds the page last asked for.
 * File choice and the import dialog are answered by hooks set before the button is clicked, while
 * messages are recorded and not shown. Tests write to the table directly to set up pages and read
 * it back to see what was stored.
 */
#include "app/common/editorfixture.h"
#include "core/shell/shellfixture.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/editorforms.h"
#include "shell/help.h"
#include "shell/mainform.h"
#include "shell/tdfhelp.h"
#include "shell/tdfimphelp.h"
#include "shell/ttfhelp.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace zelkor;
using shell::context;

namespace {

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        app::registerEditorForms();
        fx.setlastwell("");
    }
    std::unique_ptr<app::Tmfmain> open() {
        auto w = std::make_unique<app::Tmfmain>(fx.sysdir());
        w->show();
        return w;
    }
    // Looks the window up among the main window's children, so the pointer is good only as long as
    // w lives. The result is null if no help has been opened yet.
    static app::Tdfhelp* helpwindow(app::Tmfmain& w) { return w.findChild<app::Tdfhelp*>("dfhelp"); }
    // A page of our own in the help table.
    static void putpage(const QString& code, const QString& content) {
        data::Dataset& help = data::table("help");
        help.append();
        help.setValue("code", code);
        help.setValue("title", code.toLower());
        help.setValue("content", content);
        help.post();
    }

    test::ShellFixture fx;
    app::MessageRecorder messages;
};

TEST_F(HelpWindow, F1InTheMainWindowShowsTheMainPage) {
    auto w = open();
    QTest::keyClick(w.get(), Qt::Key_F1);
    app::Tdfhelp* help = helpwindow(*w);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(context().helpcode, "main");
    EXPECT_EQ(help->windowTitle(), "Help for Zelkor main window");
    EXPECT_TRUE(help->browser()->toPlainText().contains("Current Well"));
    // Only a defined language or developer mode shows the navigation buttons.
    EXPECT_FALSE(help->findChild<QPushButton*>("btnmain")->isVisible());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(HelpWindow, LinksOpenPagesByCodeAndAMissingPageSaysSo) {
    auto w = open();
    w->showhelp("main");
    app::Tdfhelp* help = helpwindow(*w);
    ASSERT_TRUE(help);
    // Stands in for a click on a link; the page code is the part after "about:".
    emit help->browser()->anchorClicked(QUrl("about:backup"));
    EXPECT_EQ(context().helpcode, "backup");
    EXPECT_EQ(help->windowTitle(), "Help for Back up scenario");
    // The page the link was followed from is remembered as the parent, in upper case, while
    // helpcode keeps the case it was asked in.
    EXPECT_EQ(help->parentcode(), "MAIN");

    // The tags must come out as visible text. Had the code been read as markup, toPlainText()
    // would have dropped them. The upper case shows that the code is folded before the lookup.
    w->showhelp("<b>nosuch</b>");
    EXPECT_EQ(help->windowTitle(), "Help missing");
    EXPECT_EQ(help->browser()->toPlainText().trimmed(), "No help available for code : <B>NOSUCH</B>");
}

TEST_F(HelpWindow, APageRunsNoScriptAndLoadsNothing) {
    auto w = open();
    putpage("RISKY", "Before<script>document.write('ran')</script><img src=\"http://example.com/x.png\">"
                     "<img src=\"file:///etc/hostname\">After");
    // The page is stored as RISKY and asked for in lower case, so it is found through the same
    // folding.
    w->showhelp("risky");
    app::Tdfhelp* help = helpwindow(*w);
    ASSERT_TRUE(help);
    const QString text = help->browser()->toPlainText();
    EXPECT_TRUE(text.startsWith("Before")) << text.toStdString();
    EXPECT_FALSE(text.contains("ran"));
    // Asks the browser for each image directly, because the page text alone would not show whether
    // a web address or a local file had been loaded.
    for (const char* url : {"http://example.com/x.png", "file:///etc/hostname"})
        EXPECT_FALSE(help->browser()->loadResource(QTextDocument::ImageResource, QUrl(url)).isValid()) << url;
}

} // namespace

namespace {

// Runs the editor on a help table holding just MAIN and WELLS, each with a known content such as
// "Page WELLS".
class HelpEditor : public test::EditorFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, before any table is touched. If one of the assertions below
        // fails, the test body is not run.
        EditorFixture::SetUp();
        app::registerEditorForms();
        ASSERT_TRUE(data::definetable(data::table("help"), "help"));
        ASSERT_TRUE(data::definetable(data::table("language"), "language"));
        data::Dataset& help = data::table("help");
        help.emptyDataSet();
        for (const char* code : {"MAIN", "WELLS"}) {
            help.append();
            help.setValue("code", code);
            help.setValue("content", QString("Page ") + code);
            help.post();
        }
        // Lower case on purpose: the editor has to find the WELLS row from it.
        context().helpcode = "wells";
    }
    void TearDown() override {
        // Both hooks are global, and a chooser may refer to a local of the test that set it, so
        // they are cleared before the base class tears down.
        app::Tdfimphelp::setfilechooser({});
        app::setDialogDriver("dfimphelp", {});
        EditorFixture::TearDown();
    }
};

TEST_F(HelpEditor, TagButtonsSurroundTheSelectionAndAChangedTextIsDated) {
    app::Ttfhelp ed;
    ed.show();
    EXPECT_EQ(ed.table1().asString("code"), "WELLS"); // opens on the page last asked for
    ed.startEdit();
    QPlainTextEdit* box = ed.englishbox();
    box->setPlainText("x abc y");
    QTextCursor cur = box->textCursor();
    // Positions 2 to 5 of "x abc y" cover "abc".
    cur.setPosition(2);
    cur.setPosition(5, QTextCursor::KeepAnchor);
    box->setTextCursor(cur);
    ed.findChild<QPushButton*>("btnbold")->click();
    EXPECT_EQ(box->toPlainText(), "x <b>abc</b> y");
    // The selection stays on the words and leaves out the new tags, so the next button works
    // inside them: the list tags end up between <b> and </b>.
    EXPECT_EQ(box->textCursor().selectedText(), "abc");
    ed.findChild<QPushButton*>("btndotlist")->click();
    EXPECT_EQ(box->toPlainText(), "x <b><ul><li>abc\n</ul></b> y");
    ed.postRow();
    data::Dataset& help = data::table("help");
    ASSERT_TRUE(help.findKey({"WELLS"}));
    EXPECT_EQ(help.asString("content"), "x <b><ul><li>abc\n</ul></b> y");
    // Changing the English text dates the content, while the translation was not touched and keeps
    // its empty date.
    EXPECT_EQ(help.value("contdate").toDate(), QDate::currentDate());
    EXPECT_TRUE(help.value("transdate").isNull());
    // Posting the row also writes the table to disk.
    EXPECT_TRUE(QFile::exists(sys + "help.zkv"));
}

TEST_F(HelpEditor, ExportedPagesImportElsewhereWithTheirReport) {
    app::Ttfhelp ed;
    ed.show();
    ed.findChild<QPushButton*>("btnexport")->click();
    ASSERT_EQ(shown().size(), 1);
    // The message has parts separated by blank lines, and the second part, index 1, is the path of
    // the exported file.
    const QString exported = shown().first().section("\n\n", 1, 1);
    EXPECT_TRUE(QFileInfo(exported).fileName().startsWith("update_help_")) << exported.toStdString();
    EXPECT_TRUE(shown().first().endsWith("and can be emailed to another user"));

    // Another user's help file lacks WELLS and holds an older MAIN.
    data::Dataset& help = data::table("help");
    ASSERT_TRUE(help.findKey({"WELLS"}));
    help.deleteRecord();
    ASSERT_TRUE(help.findKey({"MAIN"}));
    help.edit();
    help.setValue("content", "Mine");
    help.post();
    // The table was changed behind the editor's back, so the editor has to load its rows again.
    ed.fill();
    app::Tdfimphelp::setfilechooser([&](QWidget*) { return exported; });
    app::setDialogDriver("dfimphelp", [](QDialog* d) {
        // This choice takes only pages the table lacks: WELLS is added from the file, and MAIN
        // keeps "Mine" although the file holds another text.
        d->findChild<QRadioButton*>("rbmissing")->click();
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    ed.findChild<QPushButton*>("btnimport")->click();
    ASSERT_TRUE(help.findKey({"WELLS"}));
    EXPECT_EQ(help.asString("content"), "Page WELLS");
    ASSERT_TRUE(help.findKey({"MAIN"}));
    EXPECT_EQ(help.asString("content"), "Mine");
    EXPECT_EQ(ed.table1().recordCount(), 2);
    // The report lies beside the imported file under the same name, with the four characters of
    // ".zkv" replaced by ".txt".
    const QString report = exported.chopped(4) + ".txt";
    EXPECT_EQ(shown().last(), "Import report saved to " + report);
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("WELLS       New record added"));
    // The choice is kept for the next import.
    EXPECT_EQ(shell::helpimportchoices().pages, QChar('M'));
}

// The window is opened with show(), which does not block, so the test can press OK itself and look
// at the result straight away.
TEST_F(HelpEditor, ImportWithoutAZkvFileDoesNothingAndABadDateIsRefused) {
    app::Tdfimphelp::setfilechooser([](QWidget*) { return QString("notes.txt"); });
    app::Tdfimphelp d;
    d.show();
    d.OKBtnClick();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(shown().isEmpty());
    // Nothing in this test writes that file, and the one message is about the date, so the date is
    // checked before the file is missed.
    d.findChild<QLineEdit*>("editfile")->setText(sys + "update_help_x.zkv");
    d.findChild<QRadioButton*>("rbchanged")->click();
    // No order of day and month makes this a date, since there is no month 31.
    d.findChild<QLineEdit*>("editdate")->setText("31/31/24");
    d.OKBtnClick();
    EXPECT_EQ(shown(), QStringList({"Enter a valid date for changed pages"}));
    EXPECT_TRUE(d.isVisible());
}

} // namespace
