#include "core/shell/shellfixture.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/editorforms.h"
#include "shell/mainform.h"
#include "shell/tdfhelp.h"

#include <QApplication>
#include <QPushButton>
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
    emit help->browser()->anchorClicked(QUrl("about:backup"));
    EXPECT_EQ(context().helpcode, "backup");
    EXPECT_EQ(help->windowTitle(), "Help for Back up scenario");
    EXPECT_EQ(help->parentcode(), "MAIN");

    w->showhelp("<b>nosuch</b>");
    EXPECT_EQ(help->windowTitle(), "Help missing");
    EXPECT_EQ(help->browser()->toPlainText().trimmed(), "No help available for code : <B>NOSUCH</B>");
}

TEST_F(HelpWindow, APageRunsNoScriptAndLoadsNothing) {
    auto w = open();
    putpage("RISKY", "Before<script>document.write('ran')</script><img src=\"http://example.com/x.png\">"
                     "<img src=\"file:///etc/hostname\">After");
    w->showhelp("risky");
    app::Tdfhelp* help = helpwindow(*w);
    ASSERT_TRUE(help);
    const QString text = help->browser()->toPlainText();
    EXPECT_TRUE(text.startsWith("Before")) << text.toStdString();
    EXPECT_FALSE(text.contains("ran"));
    for (const char* url : {"http://example.com/x.png", "file:///etc/hostname"})
        EXPECT_FALSE(help->browser()->loadResource(QTextDocument::ImageResource, QUrl(url)).isValid()) << url;
}

} // namespace
