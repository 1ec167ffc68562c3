/*
 * Checks the About box, the function key list and the file viewer. The first two are opened
 * through the main window's menu; the viewer is a member of the fixture, which passes it a file
 * name in context().xcode and shows it again for each file. The About box is answered by a dialog
 * driver registered under its name before the menu action is triggered. The date format and the
 * drivers are global, so TearDown puts them back.
 */
#include "core/shell/shellfixture.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "shell/context.h"
#include "shell/editorforms.h"
#include "shell/mainform.h"
#include "shell/session.h"
#include "shell/taboutbox.h"
#include "shell/tfileview.h"
#include "shell/tiffk.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;
using shell::context;

namespace {

class SmallWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests open and close top-level windows, and closing the last one would otherwise ask the
        // application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        app::registerEditorForms();
        fx.setlastwell("");
        savedFormat = data::shortdateformat();
        data::setshortdateformat("d/m/yy");
    }
    void TearDown() override {
        // The driver captures locals of the test body by reference, so it must not stay registered
        // once the test is over.
        app::setDialogDriver("aboutbox", {});
        data::setshortdateformat(savedFormat);
    }
    std::unique_ptr<app::Tmfmain> open() {
        auto w = std::make_unique<app::Tmfmain>(fx.sysdir());
        w->show();
        return w;
    }
    // The file is closed as f goes out of scope, so its content is on disk before the viewer opens
    // it by the returned path.
    QString write(const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }
    // Returns the viewer's lines for a file. A test may call this several times, and show() on a
    // window that is already visible would not load the new file, hence the hide first.
    QStringList shown(const QString& file) {
        context().xcode = file;
        view.hide(); // the file is read as the window is shown
        view.show();
        QStringList l;
        for (int i = 0; i < view.list()->count(); ++i)
            l << view.list()->item(i)->text();
        return l;
    }

    // Declared first, so it is built before the viewer and destroyed after it.
    test::ShellFixture fx;
    app::MessageRecorder messages;
    QString savedFormat;
    QTemporaryDir dir;
    app::Tfileview view;
};

TEST_F(SmallWindows, HelpAboutShowsSystemVersionAndDevelopmentDate) {
    auto w = open();
    QStringList labels;
    app::setDialogDriver("aboutbox", [&](QDialog* d) {
        for (const char* name : {"Labsystem", "labversion", "labdeveloped"})
            labels << d->findChild<QLabel*>(name)->text();
        EXPECT_EQ(d->windowTitle(), "About");
        d->findChild<QPushButton*>("OKButton")->click();
    });
    w->menuitem("miabout")->trigger();
    // The date reads 9/5/24 because SetUp chose the format d/m/yy.
    EXPECT_EQ(labels, QStringList({"ZELKOR", "Version " + shell::appversion(), "Developed 9/5/24"}));
    EXPECT_TRUE(shell::appversion().endsWith("69q"));
}

TEST_F(SmallWindows, HelpFunctionKeysShowsTheKeyListWithoutBlocking) {
    auto w = open();
    // No dialog driver is set: the trigger returns by itself and the window is still open
    // afterwards.
    w->menuitem("mifkeys")->trigger();
    auto* keys = w->findChild<app::Tiffk*>("iffk");
    ASSERT_TRUE(keys);
    EXPECT_TRUE(keys->isVisible());
    EXPECT_EQ(keys->windowTitle(), "Function key usage");
    const QList<QLabel*> lines = keys->findChildren<QLabel*>();
    // Stops the test here on a wrong count, as first() and last() must not be called on an empty
    // list.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.first()->text(), "ESC - Cancel/Close");
    EXPECT_EQ(lines.last()->text(), "F12 - Save record");
}

TEST_F(SmallWindows, FileViewerWarnsOfAMissingFileInRed) {
    const QStringList lines = shown(dir.filePath("nosuch.txt"));
    EXPECT_EQ(lines, QStringList({"", "", "", "*******   Warning  - File does not exist ******"}));
    EXPECT_EQ(view.list()->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(view.windowTitle(), dir.filePath("nosuch.txt"));
}

TEST_F(SmallWindows, FileViewerShowsTheLinesWithoutAnEmptyLastOne) {
    // Just the trailing empty line is dropped and the carriage returns go too; in the second file
    // the empty line between a and b is kept.
    EXPECT_EQ(shown(write("two.txt", "first line\r\n\r\n")), QStringList({"first line"}));
    EXPECT_EQ(view.list()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(shown(write("three.txt", "a\n\nb")), QStringList({"a", "", "b"}));
}

TEST_F(SmallWindows, FileViewerScrollsSidewaysByKeysWithinTheEnds) {
    shown(write("wide.txt", QByteArray(400, 'x') + "\n" + QByteArray(10, 'y') + "\n"));
    EXPECT_EQ(view.longestline(), 400);
    view.resize(400, 300);
    // Lets the resize and layout take effect so that the scroll bar has its new range.
    QApplication::processEvents();
    QScrollBar* bar = view.scrollbox()->horizontalScrollBar();
    // The steps below reach 99, so a smaller range would clamp them and hide the step sizes: 9 for
    // Right, then 90 more with Ctrl.
    ASSERT_GT(bar->maximum(), 100);
    QTest::keyClick(view.list(), Qt::Key_Right);
    EXPECT_EQ(bar->value(), 9);
    QTest::keyClick(view.list(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 99);
    QTest::keyClick(view.list(), Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(view.list(), Qt::Key_Right);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(view.list(), Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(view.list(), Qt::Key_Left);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(view.list(), Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}

} // namespace
