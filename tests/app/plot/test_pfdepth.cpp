// The depth plot window and its scale dialog, driven offscreen over the
// standard-like fixture plots (a hook-load plot over bit depths and a tension
// profile), and once over the delivered example well after a real
// torque-and-drag run.

#include "../shell/modal.h"
#include "common/forms.h"
#include "common/messages.h"
#include "core/data/sysdirfixture.h"
#include "core/plot/depthstandard.h"
#include "data/hbqutils.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "plot/depthplot.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotpaper.h"
#include "plot/plotprinter.h"
#include "plot/plotstate.h"
#include "plot/tdfbitmap.h"
#include "plot/tdfcplscale.h"
#include "plot/tdfdplscale.h"
#include "plot/tpfdepth.h"
#include "scenario/tadengine.h"
#include "scenario/tadplan.h"
#include "scenario/tadplots.h"
#include "shell/context.h"
#include "testpaths.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// Pixels of a picture that are not white: ink.
int ink(const QImage& img) {
    int n = 0;
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xffffff) != 0xffffff)
                ++n;
    return n;
}

class DepthWindow : public test::SysdirFixture {
protected:
    void SetUp() override {
        SysdirFixture::SetUp();
        shell::context().wellname = QStringLiteral("WELL1");
        shell::context().scenname = QStringLiteral("SC1");
        setprinterlister([] { return QStringList(); }); // no printer: the virtual page
        installplotprinter();
        plot::resetplotlayer();
        plot::plotinitpage();
        plot::reset_plotstate();
        plot::set_bitdepth(0);
        test::standardscenario(200);
    }
    void TearDown() override {
        windows.clear();
        plot::plotsetcanvas(nullptr);
        plot::resetplotlayer();
        plot::reset_plotstate();
        plot::plotengine().graphcount = 0;
        setprinterlister(nullptr);
        shell::context() = shell::Context{};
        SysdirFixture::TearDown();
    }
    // A window opened the way callers open it: build, then show.
    Tpfdepth* open(const QString& code) {
        EXPECT_TRUE(plot::build_depthplot(code)) << messages.join('|').toStdString();
        windows.push_back(std::make_unique<Tpfdepth>());
        Tpfdepth* w = windows.back().get();
        w->show();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->ready(); }, 3000));
        settle(w);
        return w;
    }
    // Lets the window paint what is due.
    static void settle(Tpfdepth* w) {
        const int before = w->paperwidget()->pagesdrawn();
        w->paperwidget()->update();
        (void)QTest::qWaitFor([&] { return w->paperwidget()->pagesdrawn() > before; }, 3000);
    }
    static void choose(Tpfdepth* w, const QString& code) {
        const int item = w->cboplot->findText(data::padr(code, 10), Qt::MatchStartsWith);
        ASSERT_GE(item, 0) << code.toStdString();
        w->cboplot->setCurrentIndex(item);
        emit w->cboplot->activated(item);
        QTest::qWait(20);
        settle(w);
    }
    const data::Dataset* slotdata() { return &plot::plotengine().data(1); }

    std::vector<std::unique_ptr<Tpfdepth>> windows;
};

TEST_F(DepthWindow, OpensOnTheBuiltPlotListsThePlotsAndDraws) {
    Tpfdepth* w = open("DFSUHL");
    EXPECT_EQ(w->windowTitle(), "Depth Plot code - DFSUHL");
    EXPECT_EQ(w->objectName(), "pfdepth");
    ASSERT_EQ(w->cboplot->count(), 2);
    EXPECT_EQ(w->cboplot->currentText(), "DFSUHL     - Hook load and torque at surface");
    EXPECT_EQ(w->Editpdep->text(), "10000.00");
    EXPECT_TRUE(w->pnlbuttons->isVisible());
    EXPECT_FALSE(w->pnlprof->isVisible()); // surface loads: no profile to recalculate
    // The curve button opens the curve editor only where that window is registered
    // (tests earlier in the same process may have registered every window).
    EXPECT_EQ(w->btncurve->isEnabled(), formRegistered(QStringLiteral("tfdplcrv")));
    EXPECT_GT(ink(w->paperwidget()->grab().toImage()), 2000);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(DepthWindow, WithNothingBuiltStaysBlankWithAnEmptyList) {
    plot::reset_plotstate();
    windows.push_back(std::make_unique<Tpfdepth>());
    Tpfdepth* w = windows.back().get();
    w->show();
    QTest::qWait(250);
    EXPECT_FALSE(w->ready());
    EXPECT_EQ(w->cboplot->count(), 1);
    EXPECT_EQ(w->windowTitle(), "Depth plot");
    EXPECT_FALSE(w->pnlbuttons->isVisible());
}

TEST_F(DepthWindow, ChoosingAPlotRebuildsChoosingTheSameOnlyRedraws) {
    Tpfdepth* w = open("DFSUHL");
    const data::Dataset* built = slotdata();
    choose(w, "DFSUHL"); // the plot shown
    EXPECT_EQ(slotdata(), built);
    choose(w, "DFPRTN");
    EXPECT_EQ(w->plotcode(), "DFPRTN");
    EXPECT_EQ(plot::current_plotcode(), "DFPRTN");
    EXPECT_NE(slotdata(), built);
    EXPECT_TRUE(w->pnlprof->isVisible()); // a profile plot
    // Width, Height and Draw Plot of the same plot redraw without a build.
    built = slotdata();
    w->btnfitwidthClick();
    w->btnfitheightClick();
    w->btnplotClick();
    EXPECT_EQ(slotdata(), built);
}

TEST_F(DepthWindow, AnUnknownCodeTypedIsReportedOnceAndLeftUndrawn) {
    Tpfdepth* w = open("DFSUHL");
    messages.clear();
    w->cboplot->setEditText("NOSUCH");
    EXPECT_TRUE(messages.isEmpty()); // typing alone builds nothing
    QTest::keyClick(w->cboplot->lineEdit(), Qt::Key_Return);
    QTest::qWait(20);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("NOSUCH"));
    EXPECT_TRUE(w->buildfailed());
    for (int i = 0; i < 3; ++i)
        settle(w);
    EXPECT_EQ(messages.size(), 1); // paints do not repeat the report
    EXPECT_EQ(ink(w->paperwidget()->grab().toImage()), 0);
    // Choosing a plot again draws it.
    choose(w, "DFSUHL");
    EXPECT_FALSE(w->buildfailed());
    EXPECT_GT(ink(w->paperwidget()->grab().toImage()), 2000);
}

TEST_F(DepthWindow, WidthAndHeightFitThePaperToTheScrollBox) {
    Tpfdepth* w = open("DFPRTN");
    const plot::PrinterPage& page = plot::plotlayer().page;
    const double ratio = double(page.width) / page.height;
    const QSize view = w->prscroll->viewport()->size();
    EXPECT_EQ(w->fitmode(), 1);
    EXPECT_EQ(w->paperwidget()->height(), view.height());
    EXPECT_EQ(w->paperwidget()->width(), int(view.height() * ratio));
    w->btnfitwidthClick();
    EXPECT_EQ(w->fitmode(), 0);
    const QSize view2 = w->prscroll->viewport()->size();
    EXPECT_EQ(w->paperwidget()->width(), view2.width() - 20);
    EXPECT_EQ(w->paperwidget()->height(), int((view2.width() - 20) / ratio));
    // Resizing by hand leaves the paper alone until the next fit.
    const QSize paper = w->paperwidget()->size();
    w->resize(w->width() - 100, w->height() - 50);
    QTest::qWait(20);
    EXPECT_EQ(w->paperwidget()->size(), paper);
}

TEST_F(DepthWindow, EachWindowKeepsItsOwnPlot) {
    Tpfdepth* a = open("DFSUHL");
    Tpfdepth* b = open("DFSUHL");
    choose(b, "DFPRTN");
    EXPECT_EQ(b->plotcode(), "DFPRTN");
    EXPECT_EQ(a->plotcode(), "DFSUHL");
    // A's next paint builds its own plot again and draws it.
    settle(a);
    EXPECT_EQ(plot::current_plotcode(), "DFSUHL");
    EXPECT_GT(ink(a->paperwidget()->grab().toImage()), 2000);
    EXPECT_EQ(a->windowTitle(), "Depth Plot code - DFSUHL");
}

TEST_F(DepthWindow, PictureToFileAndClipboard) {
    Tpfdepth* w = open("DFSUHL");
    for (const char* type : {"png", "jpg", "bmp"}) {
        test::whenModal<Tdfbitmap>([type](Tdfbitmap* d) {
            ASSERT_NE(d, nullptr);
            (QString(type) == "png" ? d->rbpng : QString(type) == "jpg" ? d->rbjpg : d->rbbmp)->click();
            EXPECT_TRUE(d->editfile->text().endsWith(QStringLiteral("/SC1/DFSUHL.") + type))
                << d->editfile->text().toStdString();
            d->editdpi->setText("40");
            d->OKBtnClick();
        });
        w->btnbitmapClick();
        const QString file = scen + "DFSUHL." + type;
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QString(type) == "jpg" ? QByteArray("jpeg") : QByteArray(type))
            << file.toStdString();
        const QImage img = reader.read();
        EXPECT_EQ(img.width(), int(plot::plotpagewidth() * 40));
        EXPECT_GT(ink(img), 500);
    }
    test::whenModal<Tdfbitmap>([](Tdfbitmap* d) {
        d->rbclip->click();
        d->editdpi->setText("30");
        d->OKBtnClick();
    });
    w->btnbitmapClick();
    EXPECT_GT(ink(QGuiApplication::clipboard()->image()), 300);
    // Cancel writes nothing; the screen output is back.
    QFile::remove(scen + "DFSUHL.png");
    test::whenModal<Tdfbitmap>([](Tdfbitmap* d) { d->CancelBtnClick(); });
    w->btnbitmapClick();
    EXPECT_FALSE(QFile::exists(scen + "DFSUHL.png"));
    EXPECT_FALSE(plot::plotisprinting());
    EXPECT_FALSE(plot::plotlayer().bitmapmode);
}

TEST_F(DepthWindow, PrintWithoutAPrinterOffersAPdfInsteadOfAPreview) {
    Tpfdepth* w = open("DFPRTN");
    bool preview = false;
    test::whenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
        preview = d != nullptr;
        if (d)
            d->reject();
    });
    // No printer: the question of every plot window, no preview; No saves nothing.
    {
        MessageRecorder messages(QMessageBox::No);
        w->bbprintClick();
        QCoreApplication::processEvents(); // the watch above sees no dialog
        EXPECT_FALSE(preview);
        EXPECT_TRUE(messages.messages.contains("No printer is installed. Save the plot as a PDF file instead?"))
            << messages.messages.join('|').toStdString();
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(scen + "print.pdf");
    w->printon(printer);
    EXPECT_GT(QFileInfo(scen + "print.pdf").size(), 5000);
    EXPECT_FALSE(plot::plotisprinting());
}

// Printing to a file proposes the plot's name in the scenario directory: the
// PDF offered without a printer, the preview's PDF printer, and "Print to
// File" of the print dialog (which would propose the home directory).
TEST_F(DepthWindow, PrintToFileProposesTheScenarioDirectory) {
    Tpfdepth* w = open("DFPRTN");
    const QString proposed = shell::context().scendir() + "DFPRTN.pdf";
    ASSERT_FALSE(shell::context().scendir().isEmpty());
    QString offered;
    test::whenModal<QFileDialog>([&](QFileDialog* d) {
        if (!d)
            return;
        offered = d->selectedFiles().value(0);
        d->reject();
    });
    {
        MessageRecorder messages(QMessageBox::Yes);
        w->bbprintClick();
    }
    EXPECT_EQ(offered, proposed);
    QString previewFile;
    test::whenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
        if (!d)
            return;
        previewFile = d->printer()->outputFileName();
        d->reject();
    });
    previewplot(
        w, [] { plot::draw_depthplot("DFPRTN"); }, "DFPRTN");
    EXPECT_EQ(previewFile, proposed);

    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, w);
    proposeprintfile(dialog, printfileproposal("DFPRTN"));
    dialog.show();
    QCoreApplication::processEvents();
    auto* box = dialog.findChild<QLineEdit*>("filename");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QDir::toNativeSeparators(proposed));
    dialog.reject();
    // A name that could leave the directory is not used.
    EXPECT_EQ(printfileproposal("../DFPRTN"), shell::context().scendir() + "print.pdf");
}

TEST_F(DepthWindow, RecalcTdAndCsgSetTheBitDepthInStoredUnits) {
    Tpfdepth* w = open("DFPRTN");
    w->Editpdep->setText("4000");
    QTest::keyClick(w->Editpdep, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(w->bitdepth(), 4000);
    EXPECT_DOUBLE_EQ(plot::bitdepth(), 4000);
    EXPECT_EQ(w->Editpdep->selectedText(), "4000");
    w->btntdClick();
    EXPECT_EQ(w->Editpdep->text(), "10000");
    EXPECT_DOUBLE_EQ(w->bitdepth(), 10000);
    w->btncsgClick(); // the scenario has no casing depth
    EXPECT_EQ(w->Editpdep->text(), "0");
    EXPECT_DOUBLE_EQ(w->bitdepth(), 0);
    // Metres: the box shows metres, the bit depth stays in feet.
    data::setunits(QStringLiteral("2"));
    const double lnfac = data::units().lnfac();
    ASSERT_NEAR(lnfac, 0.3048, 1e-4);
    w->btntdClick();
    EXPECT_EQ(w->Editpdep->text(), data::alltrim(data::floattrim(10000 * lnfac, 8, 2)));
    EXPECT_NEAR(w->bitdepth(), 10000, 0.02);
    choose(w, "DFSUHL"); // another plot: built at the total depth in feet
    EXPECT_NEAR(plot::bitdepth(), 10000, 1e-9);
}

TEST_F(DepthWindow, MovieStepsPausesAndStops) {
    Tpfdepth* w = open("DFPRTN");
    w->editsdep->setText("2000");
    w->editinc->setText("3000");
    w->btnmovieClick();
    EXPECT_TRUE(w->movierunning());
    EXPECT_EQ(w->btnmovie->text(), "Stop");
    EXPECT_TRUE(w->btnpause->isVisible());
    EXPECT_EQ(w->Editpdep->text(), "2000"); // the first step at once
    w->btnpauseClick();
    EXPECT_EQ(w->btnpause->text(), "Resume");
    w->moviestep();
    EXPECT_EQ(w->Editpdep->text(), "2000"); // paused: no step
    w->btnpauseClick();
    EXPECT_EQ(w->btnpause->text(), "Pause");
    w->moviestep();
    EXPECT_EQ(w->Editpdep->text(), "5000");
    w->moviestep();
    EXPECT_EQ(w->Editpdep->text(), "8000");
    w->moviestep(); // 11000 is past TD: the last step is at TD
    EXPECT_EQ(w->Editpdep->text(), "10000");
    EXPECT_FALSE(w->movierunning());
    EXPECT_EQ(w->btnmovie->text(), "Start");
    EXPECT_FALSE(w->btnpause->isVisible());

    // A start not below TD: once, at TD.
    w->editsdep->setText("12000");
    w->btnmovieClick();
    EXPECT_FALSE(w->movierunning());
    EXPECT_EQ(w->Editpdep->text(), "10000");

    // An increment of 0 runs until Stop; Stop keeps the last depth stepped to.
    w->editsdep->setText("3000");
    w->editinc->setText("0");
    w->btnmovieClick();
    for (int i = 0; i < 3; ++i)
        w->moviestep();
    EXPECT_TRUE(w->movierunning());
    w->btnmovieClick();
    EXPECT_FALSE(w->movierunning());
    EXPECT_FALSE(w->movietimer()->isActive());
    EXPECT_EQ(w->Editpdep->text(), "3000");

    // Closing the window stops a running movie.
    w->btnmovieClick();
    EXPECT_TRUE(w->movietimer()->isActive());
    w->close();
    EXPECT_FALSE(w->movierunning());
    EXPECT_FALSE(w->movietimer()->isActive());
}

TEST(DepthScaleText, DisplayAndEntryOfScaleValues) {
    data::initunits();
    EXPECT_EQ(Tdfdplscale::depthtext(-999.05), "-999");
    EXPECT_EQ(Tdfdplscale::depthtext(500), "500.00");
    EXPECT_DOUBLE_EQ(Tdfdplscale::depthvalue("  -999 "), -999);
    EXPECT_DOUBLE_EQ(Tdfdplscale::depthvalue("12.345"), 12.35);
    EXPECT_DOUBLE_EQ(Tdfdplscale::depthvalue("-999.0"), -999.0); // a number, divided by a factor of 1
    EXPECT_EQ(Tdfdplscale::xtext(-998.95, 2), "-999");
    EXPECT_DOUBLE_EQ(Tdfdplscale::xvalue("-999", 2), -999);
    EXPECT_DOUBLE_EQ(Tdfdplscale::xvalue("abc", 2), 0); // unreadable reads as 0

    // In deg C a temperature limit shows and reads back with its offset, as
    // the plot draws it (32-212 deg F is 0-100 deg C); an increment of 18 deg F
    // is one of 10 deg C.
    data::setunits("2" + QString(21, u'1') + "2" + QString(7, u'1'));
    EXPECT_EQ(Tdfdplscale::xtext(32, 23, true), "0.00");
    EXPECT_EQ(Tdfdplscale::xtext(212, 23, true), "100.00");
    EXPECT_EQ(Tdfdplscale::xtext(18, 23), "10.00");
    EXPECT_NEAR(Tdfdplscale::xvalue("100", 23, true), 212, 1e-9);
    EXPECT_NEAR(Tdfdplscale::xvalue("10", 23), 18, 1e-9);
    EXPECT_EQ(Tdfdplscale::xtext(-999, 23, true), "-999"); // automatic stays automatic
    // The cross plot's dialog alike: its limits as the plot converts them.
    EXPECT_EQ(Tdfcplscale::scaletext(212, 23), "100.00");
    EXPECT_NEAR(Tdfcplscale::scalevalue("0", 23), 32, 1e-9);
    data::initunits();
}

TEST_F(DepthWindow, ScaleEditsSavesAndRebuildsOrCancels) {
    Tpfdepth* w = open("DFSUHL");
    // Cancel after editing graphs and moving between them changes nothing.
    const auto rowsof = [](const char* t, const char* a, const char* b) {
        data::Dataset& ds = data::table(t);
        QStringList rows;
        for (ds.first(); !ds.eof(); ds.next())
            rows << data::vartotext(ds.value("plot")) + data::vartotext(ds.value(a)) + data::vartotext(ds.value(b));
        return rows;
    };
    const QStringList hdr = rowsof("dplhdr", "title", "dmax"), gph = rowsof("dplgph", "vmin", "vmax");
    const data::Dataset* built = slotdata();
    test::whenModal<Tdfdplscale>([](Tdfdplscale* d) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->code(), "DFSUHL");
        d->btnprevgph->click(); // on the first: stays
        EXPECT_EQ(d->gph().recNo(), 1);
        d->edtvmin->setText("7");
        d->edtvmin->setModified(true);
        d->btnnextgph->click();
        EXPECT_EQ(d->gph().recNo(), 2);
        for (int i = 0; i < 6; ++i)
            d->btnnextgph->click();
        EXPECT_EQ(d->gph().recNo(), 5); // on the last: stays
        d->btnddefClick();
        d->CancelBtnClick();
    });
    w->btnscaleClick();
    EXPECT_EQ(rowsof("dplhdr", "title", "dmax"), hdr);
    EXPECT_EQ(rowsof("dplgph", "vmin", "vmax"), gph);
    EXPECT_NE(slotdata(), built); // rebuilt all the same

    // OK writes the header and graphs back, saves them, and the plot shows them.
    test::whenModal<Tdfdplscale>([](Tdfdplscale* d) {
        auto* title = d->findChild<QLineEdit*>("edttitle");
        title->setFocus();
        title->setText("Hook loads at surface");
        title->setModified(true);
        emit title->textEdited(title->text());
        d->edtdmax->setText("8000");
        d->edtdmax->setModified(true);
        d->edtvmax->setText("400");
        d->edtvmax->setModified(true);
        d->rblandscape->click();
        d->OKBtnClick();
    });
    w->btnscaleClick();
    data::Dataset saved(QStringLiteral("dplhdr"));
    ASSERT_TRUE(data::definetable(saved, "dplhdr"));
    ASSERT_TRUE(data::loadfrom(saved, "dplhdr", scen).ok());
    bool found = false;
    for (saved.first(); !saved.eof(); saved.next())
        if (data::vartotext(saved.value("plot")) == "DFSUHL") {
            found = true;
            EXPECT_EQ(data::vartotext(saved.value("title")), "Hook loads at surface");
            EXPECT_DOUBLE_EQ(saved.asFloat("dmax"), 8000);
            EXPECT_EQ(data::vartotext(saved.value("orient")), "L");
        }
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(plot::plotengine().dmax, 8000);
    data::Dataset& g = data::table("dplgph");
    for (g.first(); !g.eof(); g.next()) {
        if (data::vartotext(g.value("plot")) == "DFSUHL" && data::vartoint(g.value("graph")) == 1) {
            EXPECT_DOUBLE_EQ(g.asFloat("vmax"), 400 / data::units().scale(2));
        }
    }
    EXPECT_TRUE(plot::plotengine().landscape);
    EXPECT_EQ(w->fitmode(), 1);
    EXPECT_GT(w->paperwidget()->width(), w->paperwidget()->height()); // a landscape page
}

// The delivered example well after a torque-and-drag run: the hook-load plot
// and the tension profile recalculated at another bit depth.
TEST(DepthWindowExample, HookLoadAndProfileAfterARun) {
    QTemporaryDir tmp;
    const QString sys = tmp.path() + "/";
    QDirIterator it(QStringLiteral(ZELKOR_SYSDIR_BUILD), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = sys + QDir(QStringLiteral(ZELKOR_SYSDIR_BUILD)).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(f, target));
    }
    const QString scen = sys + "EXAMPLE/PLAN1/";
    QStringList shown;
    data::uiSink().message = [&](const QString& m) { shown << m; };
    data::getdirectories({sys, sys + "EXAMPLE/", scen, scen + "backup/", "P"});
    data::initdatasets();
    data::initunits();
    shell::context().wellname = "EXAMPLE";
    shell::context().scenname = "PLAN1";
    data::Dataset& wells = data::table("wells");
    if (wells.isEmpty()) {
        ASSERT_TRUE(data::loadsys(wells, "wells").ok());
    }
    ASSERT_TRUE(wells.locate("code", "EXAMPLE")); // the title block's row
    data::setunits(data::vartotext(wells.value("units")));
    ASSERT_TRUE(data::loadscenario());
    scenario::TadPlanInputs in = scenario::readtadplaninputs();
    in.kinds.fill(false);
    in.kinds[0] = true; // drag risk on friction factor
    in.dacalc = in.racalc = false;
    scenario::TadPlanHooks hooks;
    hooks.message = [&](const QString& m) { shown << m; };
    auto engine = scenario::maketadengine();
    ASSERT_TRUE(scenario::tadplan(*engine, in, hooks).ok);
    scenario::TadPlotOptions o = scenario::readtadplotoptions();
    o.kinds = in.kinds;
    Status saved;
    const QStringList written = scenario::tadplots(o, false, {}, saved);
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(written.contains("DFSUHL"));
    ASSERT_TRUE(written.contains("DFPRTN")) << written.join(' ').toStdString();
    setprinterlister([] { return QStringList(); });
    installplotprinter();
    plot::resetplotlayer();
    plot::plotinitpage();
    plot::set_bitdepth(0);
    ASSERT_TRUE(plot::build_depthplot("DFSUHL")) << shown.join('|').toStdString();

    auto w = std::make_unique<Tpfdepth>();
    w->resize(1200, 900);
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->ready(); }, 3000));
    w->btnfitwidthClick(); // the whole landscape page in view
    QTest::qWait(50);
    EXPECT_GT(ink(w->paperwidget()->grab().toImage()), 5000);
    // Set ZELKOR_PLOT_OUT to a folder to keep the window's picture for a look.
    const QString out = qEnvironmentVariable("ZELKOR_PLOT_OUT");
    if (!out.isEmpty())
        w->grab().save(data::withSlash(out) + "depthplot-window.png");

    // The tension profile at 6000 ft: the profile table ends at the bit.
    const int item = w->cboplot->findText("DFPRTN", Qt::MatchStartsWith);
    w->cboplot->setCurrentIndex(item);
    emit w->cboplot->activated(item);
    QTest::qWait(20);
    ASSERT_EQ(w->plotcode(), "DFPRTN");
    EXPECT_TRUE(w->pnlprof->isVisible());
    w->Editpdep->setText("6000");
    w->btnrecalcClick();
    data::Dataset& prof = data::table("dfprof");
    prof.last();
    EXPECT_NEAR(prof.asFloat("depth"), 6000, 1.0);
    QTest::qWait(50);
    if (!out.isEmpty())
        w->grab().save(data::withSlash(out) + "depthplot-profile.png");
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    w.reset();
    setprinterlister(nullptr);
    plot::resetplotlayer();
    plot::reset_plotstate();
    shell::context() = shell::Context{};
    data::uiSink().message = nullptr;
    data::getdirectories({});
}

} // namespace

namespace {
QString refusal(const QString& text, const QString& label) {
    return QStringLiteral("'%1' is not a valid floating point value for %2").arg(text, label);
}
QByteArray bytesof(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Numbers typed into the window's boxes and its scale dialog are read whole:
// text after a number is refused naming the box, and nothing is drawn, moved
// or written from it; a size written with a fraction reads as its value.
TEST_F(DepthWindow, TypedNumbersAreReadWholeOrRefusedNamingTheirBox) {
    MessageRecorder recorder;
    QStringList& messages = recorder.messages;
    Tpfdepth* w = open("DFPRTN");
    w->Editpdep->setText("4000");
    QTest::keyClick(w->Editpdep, Qt::Key_Return);
    ASSERT_DOUBLE_EQ(w->bitdepth(), 4000);
    messages.clear();
    w->Editpdep->setText("12x.5");
    QTest::keyClick(w->Editpdep, Qt::Key_Return);
    EXPECT_EQ(messages, QStringList{refusal("12x.5", "Profile depth")});
    EXPECT_DOUBLE_EQ(w->bitdepth(), 4000); // not 12
    w->Editpdep->setText("9 5/8");
    QTest::keyClick(w->Editpdep, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(w->bitdepth(), 9.625);

    const struct {
        QLineEdit* box;
        const char* label;
    } movie[] = {{w->editsdep, "Start depth"}, {w->editinc, "Increment"}};
    for (const auto& m : movie) {
        SCOPED_TRACE(m.label);
        messages.clear();
        w->editsdep->setText("2000");
        w->editinc->setText("3000");
        m.box->setText("12 ft");
        w->btnmovieClick();
        EXPECT_FALSE(w->movierunning());
        EXPECT_EQ(messages, QStringList{refusal("12 ft", m.label)});
        EXPECT_DOUBLE_EQ(w->bitdepth(), 9.625);
    }

    // The scale dialog: a refused box stops OK before anything is written.
    ASSERT_TRUE(data::savescen(data::table("dplhdr"), "dplhdr"));
    ASSERT_TRUE(data::savescen(data::table("dplgph"), "dplgph"));
    const QByteArray hdr = bytesof(scen + "dplhdr.zkv"), gph = bytesof(scen + "dplgph.zkv");
    ASSERT_FALSE(hdr.isEmpty());
    const struct {
        const char* box;
        const char* text;
        const char* label;
    } cases[] = {{"edtdmin", "12x.5", "Minimum Depth"},    {"edtdmax", "abc", "Maximum Depth"},
                 {"edtdinc", "500 ft", "Depth Increment"}, {"edtvmin", "12x.5", "X Axis Minimum"},
                 {"edtvmax", "1.5.1", "X Axis Maximum"},   {"edtvinc", "9 5/8x", "X Axis Increment"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        messages.clear();
        bool stayed = false;
        test::whenModal<Tdfdplscale>([&](Tdfdplscale* d) {
            ASSERT_NE(d, nullptr);
            auto* box = d->findChild<QLineEdit*>(c.box);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.text));
            d->OKBtnClick();
            stayed = d->isVisible();
            d->CancelBtnClick();
        });
        w->btnscaleClick();
        EXPECT_TRUE(stayed);
        EXPECT_EQ(messages.value(0), refusal(c.text, c.label));
        EXPECT_EQ(bytesof(scen + "dplhdr.zkv"), hdr);
        EXPECT_EQ(bytesof(scen + "dplgph.zkv"), gph);
    }
    // Good values then go through: a size with a fraction as its value.
    test::whenModal<Tdfdplscale>([&](Tdfdplscale* d) {
        d->edtdmax->setText("8000");
        d->edtdmax->setModified(true);
        d->edtvinc->setText("8-1/2");
        d->edtvinc->setModified(true);
        d->OKBtnClick();
    });
    w->btnscaleClick();
    data::Dataset& g = data::table("dplgph");
    for (g.first(); !g.eof(); g.next())
        if (data::vartotext(g.value("plot")) == "DFPRTN" && data::vartoint(g.value("graph")) == 1) {
            EXPECT_NEAR(g.asFloat("vinc") * data::unitscale(data::vartoint(g.value("unittype"))), 8.5, 1e-9);
        }
    EXPECT_DOUBLE_EQ(plot::plotengine().dmax, 8000);
}
