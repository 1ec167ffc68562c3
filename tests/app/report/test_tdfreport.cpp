// The report window: the no-report page, print without preview, the four
// export buttons, and the hook-load report of the example well from its
// result window's print button.

#include "report/tdfreport.h"

#include "common/forms.h"
#include "common/messages.h"
#include "core/shell/shellfixture.h"
#include "plot/plotprinter.h"
#include "report/reportexport.h"
#include "shell/context.h"
#include "shell/mainform.h"

#include "app/shell/examplesession.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

using namespace zelkor;

namespace {

// Opens the report window the way the program does: the report code and options go into
// shell::context(), the window is shown, and the outcome is read from its pages, the recorded
// messages and the files in the scenario folder. The first two tests use a code without a report,
// and the last one runs the whole program on the example well. An empty printer list is in force
// while a NoPrinter object lives, so printing ends the same way on every machine, and its
// destructor puts the normal list back even when an assertion leaves the test early.
struct NoPrinter {
    NoPrinter() {
        app::setprinterlister([] { return QStringList(); });
    }
    ~NoPrinter() { app::setprinterlister(nullptr); }
};

// Counts the pixels darker than mid-grey, as a sign that something was drawn in an area without
// fixing its exact look. The area is cut to the image first, so no pixel outside is read, and one
// wholly outside counts 0.
int darkpixels(const QImage& img, QRect area) {
    int n = 0;
    area = area.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST(ReportWindow, PreviewsTheNoReportPageAndExportsItsFourFiles) {
    QTemporaryDir tmp;
    shell::Context& ctx = shell::context();
    const QString savedScen = ctx.scendir();
    // scendir() gives a reference into the global context, so the folder is redirected here and
    // put back at the end. The closing slash matters because file names are simply appended to it.
    ctx.scendir() = tmp.path() + "/";
    ctx.xreport = "xyz";
    ctx.xflag = false;
    app::MessageRecorder messages;
    NoPrinter noprinter;

    app::Tdfreport w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Report Preview - No Report available for this table");
    EXPECT_TRUE(w.frp.portrait());
    EXPECT_EQ(w.frp.pagecount(), 1);
    EXPECT_TRUE(w.isVisible());
    // The title is drawn near the top of the page, the footer at its foot.
    const QImage page = w.paper->grab().toImage();
    ASSERT_FALSE(page.isNull());
    // Positions are given in page units and multiplied by this factor: at 1.5, the title band from
    // 200 to 600 across starts at pixel 300 and is 600 wide. The footer band is measured up from
    // the page's lower edge.
    const double s = w.paper->pixelsperunit();
    EXPECT_GT(darkpixels(page, QRect(int(200 * s), int(40 * s), int(400 * s), int(30 * s))), 30);
    EXPECT_GT(darkpixels(page, QRect(int(300 * s), page.height() - int(80 * s), int(200 * s), int(40 * s))), 5);

    for (const char* b : {"btnpdf", "btnrtf", "btncsv", "btntxt"})
        w.findChild<QToolButton*>(b)->click();
    for (const char* ext : {"pdf", "rtf", "csv", "txt"}) {
        const QString file = tmp.path() + "/xyz_report." + ext;
        EXPECT_TRUE(QFileInfo::exists(file)) << ext;
        EXPECT_TRUE(messages.messages.contains("Report saved to " + file)) << ext;
    }

    // An existing file is replaced only when the user says so.
    {
        const QString pdf = tmp.path() + "/xyz_report.pdf";
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Four known bytes stand in for the user's own file: a size of 4 after No proves it was
        // left alone, and a larger one after Yes proves it was replaced.
        f.write("mine");
        f.close();
        messages.messages.clear();
        messages.setAnswer(QMessageBox::No);
        w.findChild<QToolButton*>("btnpdf")->click();
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].endsWith("This file exists. Replace it?"));
        EXPECT_EQ(QFileInfo(pdf).size(), 4);
        messages.setAnswer(QMessageBox::Yes);
        w.findChild<QToolButton*>("btnpdf")->click();
        EXPECT_GT(QFileInfo(pdf).size(), 4);
    }

    // Print without a printer: says so and offers the PDF; No writes nothing more.
    messages.messages.clear();
    // With the file removed, its presence afterwards tells whether the print step saved a PDF, and
    // no question about replacing it can come between.
    QFile::remove(tmp.path() + "/xyz_report.pdf");
    messages.setAnswer(QMessageBox::No);
    w.btnprint->click();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith("No printer is installed"));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/xyz_report.pdf"));
    // Yes saves the PDF export.
    messages.setAnswer(QMessageBox::Yes);
    w.btnprint->click();
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/xyz_report.pdf"));

    // Esc closes the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    ctx.scendir() = savedScen;
}

TEST(ReportWindow, PrintsWithoutPreviewAndClosesItself) {
    shell::Context& ctx = shell::context();
    ctx.xreport = "xyz";
    // This flag asks for printing without preview: the window comes up minimised and prints while
    // being shown. With no printer that yields exactly one message, answered No here.
    ctx.xflag = true;
    app::MessageRecorder messages(QMessageBox::No);
    NoPrinter noprinter;
    app::Tdfreport w;
    w.show();
    EXPECT_TRUE(w.isMinimized());
    ASSERT_EQ(messages.messages.size(), 1); // the print step ran
    // The window closes itself only once the event loop runs, which qWaitFor does for up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 2000));
    ctx.xflag = false;
}

// The example well's hook loads: the torque-and-drag run from the scenario
// window, then the surface result window's Preview button.
TEST(ReportWindow, HookLoadReportOfTheExampleWellFromItsResultWindow) {
    test::ExampleSession session;
    const QString sys = session.sysdir();
    app::MessageRecorder& messages = session.messages();
    NoPrinter noprinter;
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    auto* scen = test::runfromscenario(*w, {"chkdf"}, "btntadcalc");
    ASSERT_TRUE(scen);
    ASSERT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();

    QWidget* result = app::showform("tfdrsurf");
    ASSERT_TRUE(result);
    auto* view = result->findChild<QAbstractButton*>("btnview");
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->isEnabled());

    // This is the same dialog object that the Preview button shows, so its type question can be
    // answered and its contents read from here. The answer 1 is the first option, Weight, which
    // also appears in the file name.
    app::Tdfreport& report = app::sharedDialog<app::Tdfreport>();
    report.asktype = [](const report::TypeQuestion& q) {
        EXPECT_TRUE(q.options.startsWith("&Weight;"));
        return 1;
    };
    // Each report type has its own file: "Weight" and "Rotating Weight" no
    // longer overwrite each other.
    const QString pdf = shell::context().scendir() + "drs_weight_report.pdf";
    bool seen = false;
    // The click further down does not return while the report is open, so the checks are queued
    // before it and run inside the report. They must end by closing it. The flag "seen" shows that
    // they ran at all.
    QTimer::singleShot(0, [&] {
        seen = report.isVisible();
        EXPECT_EQ(report.windowTitle(), "Report Preview - Drag Risk on Friction Factors: Surface Values - Hookloads");
        EXPECT_GT(report.frp.data().recordCount(), 10);
        EXPECT_GT(report.frp.pagecount(), 1);
        report.findChild<QToolButton*>("btnpdf")->click();
        // The pictures and the PDF copy are kept only when this variable names a folder; the
        // checks do not need them.
        const QString out = qEnvironmentVariable("ZELKOR_REPORT_OUT");
        if (!out.isEmpty()) {
            report::renderpage(report.frp, 0, 110).save(out + "/example-hookload-report.png");
            report.grab().save(out + "/report-window.png");
            QFile::copy(pdf, out + "/drs_weight_report.pdf");
        }
        report.close();
    });
    view->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(shell::context().xcode, "dfh");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The wording in the PDF is checked only where the pdftotext tool is found; elsewhere the
    // existence of the file has to do.
    if (!pdftotext.isEmpty()) {
        QProcess p;
        p.start(pdftotext, {"-layout", pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* caption : {"Drag Risk on Friction Factors: Surface Values - Hookloads", "Depth", "FF ->",
                                    "Pick", "Slack", "Rotate", "Well/Field", "Example directional well", "Page 1"})
            EXPECT_TRUE(text.contains(caption)) << caption;
    }

    // The example well's input tables and the libraries, each from its own code.
    messages.messages.clear();
    report.asktype = [](const report::TypeQuestion&) { return 1; };
    shell::context().xstring = "path";
    for (const char* code :
         {"grd", "hoc", "mat", "stc", "clb", "wel", "scl", "ffp", "hol", "mpr", "pth", "rmi", "str", "drp"}) {
        // Starts at -1 so that a report which never opened, and so never ran the queued checks,
        // fails the test on rows as surely as an empty one.
        int rows = -1;
        QTimer::singleShot(0, [&] {
            rows = report.frp.data().recordCount();
            const QImage page = report.paper->grab().toImage();
            EXPECT_GT(darkpixels(page, page.rect()), 500) << code;
            if (const QString out = qEnvironmentVariable("ZELKOR_REPORT_OUT"); !out.isEmpty())
                page.save(out + "/" + code + ".png");
            report.close();
        });
        // Set anew on every pass, because the context is shared and no report should start from
        // what the one before it left there.
        shell::context().xcode = "df";
        shell::context().xflag = false;
        app::showreport(code);
        EXPECT_GT(rows, 0) << code;
    }
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    w->close();
}
