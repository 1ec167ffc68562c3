// The log plot wizard, the log plot window (paging, filter, picture), the
// title and scaling dialog, and the plot selection window.

#include "logs/tdflplscale.h"
#include "logs/tdflplwiz.h"
#include "logs/tpflog.h"
#include "plot/plotpaper.h"
#include "plot/twfdpl.h"

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "core/logs/logfixture.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logplotdefs.h"
#include "plot/hbqplot.h"
#include "plot/logplot.h"
#include "plot/plotoutput.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// Fixture for the windows that work on the one shared plot::logplot(). A test normally fills a
// log, lets the wizard create the plot rows, builds the plot from them and only then opens a
// window, since the windows show what was last built.
class LogPlotWindows : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        data::setunits(QString());
        // A blank plot and plot layer keep tracks, curves, filter and page position of an earlier
        // test out of this one.
        plot::logplot() = plot::LogPlot{};
        plot::resetplotlayer();
        plot::setprinterpagesource(nullptr);
        registerAllForms();
    }
    void TearDown() override {
        // The release comes first, while the plot still holds its curves' log handles; blanking
        // the plot before that would lose them.
        plot::release_logplot();
        plot::logplot() = plot::LogPlot{};
        plot::resetplotlayer();
        data::initunits();
        EditorFixture::TearDown();
    }
    // GR TR02 over 36 hours, a record every half hour.
    static void grlog() {
        std::vector<std::array<double, 3>> rows;
        // Both ends are included, so there are 73 records from hour 0 to hour 36, with depth
        // rising from 1000 to 1360. GAMMA swings between 10 and 70, so a filter at 40 keeps some
        // records and drops others.
        for (int i = 0; i <= 72; ++i)
            rows.push_back({i * 0.5, 1000.0 + i * 5, 40 + 30 * std::sin(i * 0.2)});
        test::writeGrLog(rows);
    }
    // Returns the field of the first header row with this code, or an invalid QVariant when there
    // is none.
    static QVariant hdr(const QString& code, const char* field) {
        data::Dataset& ds = data::table("lplhdr");
        for (int r = 0; r < ds.physicalCount(); ++r)
            if (data::rtrim(ds.cellString(r, ds.fieldIndex("plot"))) == code)
                return ds.cell(r, ds.fieldIndex(field));
        return {};
    }
    // Writes the cell directly, without the edit and post that the editor goes through. A plot
    // already built does not follow the change, so the tests call build_logplot() after it. An
    // unknown code changes nothing.
    static void sethdr(const QString& code, const char* field, const QVariant& v) {
        data::Dataset& ds = data::table("lplhdr");
        for (int r = 0; r < ds.physicalCount(); ++r)
            if (data::rtrim(ds.cellString(r, ds.fieldIndex("plot"))) == code)
                ds.setCell(r, ds.fieldIndex(field), v);
    }
    // The wizard run on GR TR02 with GAMMA and DEPTH in two tracks (time based).
    void wizardplot(bool visitTracks) {
        shell::context().xcode = "GR TR02";
        // xcode passes the log table in and xstring brings the plot code out. Clearing xstring
        // first makes the check at the end prove that this run set it.
        shell::context().xstring.clear();
        Tdflplwiz w;
        w.show();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(w.rbtime->isChecked());
        EXPECT_EQ(w.editname->text(), "GR TR02");
        ASSERT_EQ(w.lstavail->count(), 2); // DEPTH and GAMMA; TIME is the axis
        w.lstavail->item(0)->setSelected(true);
        // Moves the one selected entry, starts a new track and then moves the rest, so the list
        // holds DEPTH, the separator and GAMMA: three lines for two curves.
        w.moveselected(true);
        w.newtrackClick();
        w.moveall(true);
        ASSERT_EQ(w.lstsel->count(), 3);
        // Both ways through the wizard are needed: without a visit to the track page the edges are
        // worked out from the curve list, and with one they come from the grid.
        if (visitTracks) {
            w.setpage(2);
            ASSERT_EQ(w.grdtracks->rowCount(), 2);
            // Side by side from the start, before "Equal Widths" is pressed.
            const auto edge = [&](int row, int col) { return data::texttofloat(w.grdtracks->item(row, col)->text()); };
            EXPECT_DOUBLE_EQ(edge(0, 1), 0);
            EXPECT_LT(edge(0, 2), edge(1, 1));
            EXPECT_DOUBLE_EQ(edge(1, 2), 100);
            w.equalwidthsClick();
        }
        w.createplotClick();
        EXPECT_EQ(shell::context().xstring, "GR TR02");
    }
};

TEST_F(LogPlotWindows, WizardEntriesTracksWidthsAndColours) {
    test::addLogTable("W1", "Wide");
    test::addLogField("W1", 1, "TIME", "T", 0);
    test::addLogField("W1", 2, "GAMMA", "F", -1, "API");
    test::addLogField("W1", 3, "NAME", "S", 0);
    // The table is found although its code is given in lower case. Of the three fields only GAMMA
    // is offered: TIME is the axis and NAME holds text.
    const QStringList e = logs::wizardentries("w1", "TIME");
    ASSERT_EQ(e.size(), 1);
    // An entry is one line of fixed columns: the name padded to 11, the unit type at 52 and the
    // unit text from 55 to the end at 65. Code that cuts entries apart depends on these positions.
    EXPECT_EQ(e[0].size(), 65);
    EXPECT_EQ(e[0].left(11), "GAMMA      ");
    EXPECT_EQ(e[0].mid(52, 2), "-1");
    EXPECT_EQ(e[0].mid(55).trimmed(), "API");

    const QString sep = logs::newtrackentry();
    // A is in the first track and the two separators after it lead on to the third, where B
    // stands. The empty second track is counted too.
    EXPECT_EQ(logs::wizardtrackcount({sep, "A", sep, sep, "B"}), 3); // a leading separator starts nothing
    std::vector<logs::WizardTrack> t;
    logs::fittracks(t, 3);
    // Three tracks with two gaps of 1 share 98%, or 32.667 each. The second starts at 33.667 and
    // the third at 67.333, and the edges are rounded to two decimals.
    logs::equalwidths(t, 1);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_DOUBLE_EQ(t[0].leftpc, 0);
    EXPECT_DOUBLE_EQ(t[0].rightpc, 32.67);
    EXPECT_DOUBLE_EQ(t[1].leftpc, 33.67);
    EXPECT_DOUBLE_EQ(t[1].rightpc, 66.33);
    EXPECT_DOUBLE_EQ(t[2].leftpc, 67.33);
    EXPECT_DOUBLE_EQ(t[2].rightpc, 100);
    // Fewer tracks drop the highest; kept ones keep their edges.
    logs::fittracks(t, 2);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_DOUBLE_EQ(t[1].rightpc, 66.33);

    // Twenty curves: colours 1..15 and 17..21; the curve fields without padding.
    logs::WizardPlot p;
    p.code = "C20";
    p.title = "Twenty";
    p.table = "W1";
    for (int i = 0; i < 20; ++i)
        p.selected << e[0];
    // Five curves fall in the first track and fifteen in the second. The colours checked below run
    // on across the separator and do not start again at 1.
    p.selected.insert(5, sep);
    ASSERT_TRUE(logs::createlogplot(p).ok());
    std::vector<int> colours;
    data::Dataset& crv = data::table("lplcrv");
    for (int r = 0; r < crv.physicalCount(); ++r) {
        colours.push_back(crv.cell(r, crv.fieldIndex("colour")).toInt());
        EXPECT_EQ(crv.cellString(r, crv.fieldIndex("field")), "GAMMA");
    }
    std::vector<int> want;
    for (int c = 1; c <= 21; ++c)
        if (c != 16)
            want.push_back(c);
    EXPECT_EQ(colours, want);
    // No track page: the track rows come from the curve list (two tracks side by side).
    std::vector<double> edges;
    data::Dataset& trk = data::table("lpltrk");
    for (int r = 0; r < trk.physicalCount(); ++r)
        if (data::rtrim(trk.cellString(r, trk.fieldIndex("plot"))) == "C20")
            for (const char* f : {"leftpc", "rightpc"})
                edges.push_back(trk.cellFloat(r, trk.fieldIndex(f)));
    // Two tracks with a gap of 1 get (100 - 1) / 2 = 49.5 each. These values are exact in binary,
    // so the vectors can be compared without a tolerance.
    EXPECT_EQ(edges, std::vector<double>({0, 49.5, 50.5, 100}));
    EXPECT_TRUE(QFileInfo::exists(scen + "lplcrv.zkv"));
    logs::WizardPlot longcode;
    longcode.code = "ELEVENCHARS";
    EXPECT_FALSE(logs::createlogplot(longcode).ok());
}

TEST_F(LogPlotWindows, WizardPlotIsShownPagedPrintedAndSavedAsPicture) {
    grlog();
    wizardplot(false);
    EXPECT_TRUE(plot::build_logplot("GR TR02")) << shown().join("\n").toStdString();
    EXPECT_EQ(plot::logplot().trackcount, 2);
    EXPECT_EQ(plot::logplot().curvecount, 2);
    // Paged by 12 hours.
    sethdr("GR TR02", "multi", true);
    sethdr("GR TR02", "ypage", 12.0);
    // The paging fields were changed in the table after the first build, so the plot is built
    // again to take them in.
    ASSERT_TRUE(plot::build_logplot("GR TR02"));
    auto* w = qobject_cast<Tpflog*>(showform("pflog"));
    if (!w) { // no main window in the tests: the form itself
        w = qobject_cast<Tpflog*>(createForm("pflog"));
        ASSERT_TRUE(w);
        w->resize(1100, 800);
        w->show();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->ready(); }, 3000));
    EXPECT_EQ(w->plotcode(), "GR TR02");
    EXPECT_TRUE(w->pnlmulti->isVisible());
    EXPECT_EQ(w->edittop->text(), "2024-05-09 00:00:00");
    EXPECT_EQ(w->editscroll->text(), "12.00");
    w->pageclick(true);
    EXPECT_EQ(w->edittop->text(), "2024-05-09 12:00:00");
    // The page start is counted in days, so a tolerance of 1e-9 is less than a tenth of a
    // millisecond.
    EXPECT_NEAR(plot::logplot().pagestart, plot::logdays(QDateTime(QDate(2024, 5, 9), QTime(12, 0), Qt::UTC)), 1e-9);
    w->pageclick(false);
    EXPECT_EQ(w->edittop->text(), "2024-05-09 00:00:00");
    w->pageclick(true);
    // repaint() draws at once, whereas update() would only queue the drawing, and the page count
    // is read on the next line.
    w->paperwidget()->repaint();
    EXPECT_GT(w->paperwidget()->pagesdrawn(), 0);
    EXPECT_EQ(w->cbotable->count(), 1);

    // A filter the parser refuses is reported and not applied.
    w->memcond->setPlainText("GAMMA >");
    w->applyfilterClick();
    EXPECT_FALSE(shown().isEmpty());
    EXPECT_FALSE(plot::logplot().filteron);
    w->memcond->setPlainText("GAMMA > 40");
    w->applyfilterClick();
    EXPECT_TRUE(plot::logplot().filteron);
    // 73 is the number of records grlog() writes, so anything below it means that the filter
    // removed some.
    EXPECT_LT(plot::logplot().curves[1].count(), 73);

    // PDF and PNG of the page.
    const QString pdf = scen + "page.pdf", png = scen + "page.png";
    ASSERT_TRUE(plot::renderpdf([] { plot::draw_logplot("GR TR02"); }, pdf).ok());
    const QImage page = plot::renderpicture([] { plot::draw_logplot("GR TR02"); }, 96);
    ASSERT_TRUE(plot::savepicture(page, png, "png").ok());
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    int coloured = 0;
    // Looks at every second pixel in both directions, a quarter of the page. White, black and grey
    // have no saturation, so paper, frame and plain text are not counted and only coloured drawing
    // is.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            coloured += img.pixelColor(x, y).saturation() > 120;
    EXPECT_GT(coloured, 50);
    // Runs only when the variable names a directory; an ordinary test run writes no pictures or
    // sample log there.
    if (const QString dir = qEnvironmentVariable("ZELKOR_SHOT_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        w->grab().save(dir + "/pflog.png");
        img.save(dir + "/logplot_page.png");
        // A three-day time log (a record a minute) for trying the program by hand.
        const char* fields[] = {"ROP", "WOB", "HKLD", "SPP", "GAMMA"};
        test::addLogTable("MWD TR01", "MWD Time Raw Run 01");
        test::addLogField("MWD TR01", 1, "TIME", "T", 0);
        test::addLogField("MWD TR01", 2, "DEPTH", "F", 1);
        for (int f = 0; f < 5; ++f)
            test::addLogField("MWD TR01", 3 + f, fields[f], "F", -1);
        data::Dataset big;
        ASSERT_TRUE(data::definelogtable(big, "MWD TR01"));
        const QDateTime t0(QDate(2024, 5, 8), QTime(6, 0), Qt::UTC);
        // 3 * 24 * 60 = 4320 records, the last one a minute before the three days are full. The
        // dataset is local, so these rows do not enter the log used by the rest of the test.
        for (int m = 0; m < 3 * 24 * 60; ++m) {
            const int r = big.appendRaw();
            big.setCell(r, 0, t0.addSecs(m * 60));
            big.setCell(r, 1, 2000.0 + m * 0.35);
            // Each field gets its own level, from 50 to 90, and its own wave speed, so the curves
            // can be told apart. The term with m % 5 adds a small sawtooth of up to 2.8.
            for (int f = 0; f < 5; ++f)
                big.setCell(r, 2 + f, 50 + 10 * f + 20 * std::sin(m * 0.003 * (f + 1)) + (m % 5) * 0.7);
        }
        // The rows were added raw, so the order the dataset holds is dropped before it is saved.
        big.invalidateOrder();
        ASSERT_TRUE(big.saveToFile(dir + "/mwd tr01.zkv").ok());
    }
    // "Save Filtered Log" proposes its own name; Cancel saves nothing.
    QStringList presets;
    // An empty optional stands for Cancel. The answerer refers to the local list, so it is removed
    // again right after the click.
    app::setInputAnswerer([&](const QString&, const QString& prompt, const QString& preset) {
        presets << prompt + ": " + preset;
        return std::optional<QString>();
    });
    w->savefilteredClick();
    app::setInputAnswerer({});
    EXPECT_EQ(presets, QStringList{"Name of filtered log table: GR TF02"});
    EXPECT_FALSE(data::table("logtab").locate("TABLE", "GR TF02"));
    w->close();
    // Closing gives the tables back to the pool.
    EXPECT_EQ(plot::logplot().curves[1].loghandle, -1);
    // The form was not created on the stack, and its last use is above, so the test deletes it
    // itself.
    delete w;
}

TEST_F(LogPlotWindows, WizardTrackPageAndScaleDialogEditsAreSaved) {
    grlog();
    wizardplot(true);
    data::Dataset& trk = data::table("lpltrk");
    ASSERT_EQ(trk.physicalCount(), 2);
    EXPECT_DOUBLE_EQ(trk.cellFloat(0, trk.fieldIndex("rightpc")), 49.5);
    EXPECT_DOUBLE_EQ(trk.cellFloat(1, trk.fieldIndex("leftpc")), 50.5);

    // A depth plot in metres: 200 ft shows as 60.96 m, and 300 m typed is 984.25 ft.
    data::setunits("2");
    // Turns the time plot into a depth plot, since only depths are scaled by the unit system; the
    // limits are stored in feet whatever unit is shown.
    sethdr("GR TR02", "timeplot", false);
    sethdr("GR TR02", "ymin", "200");
    sethdr("GR TR02", "ymax", "-999");
    ASSERT_TRUE(plot::build_logplot("GR TR02")) << shown().join("\n").toStdString();
    {
        Tdflplscale d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(d.editymin->text(), "60.96");
        EXPECT_EQ(d.labymin->text(), "m");
        d.editymin->setText("300");
        d.edittitle->setText("New title");
        // Steps from track 1 to track 2, so the increment typed next belongs to the second track.
        // The limit and title typed before the step must still be saved by OK.
        d.trackstep(1);
        EXPECT_EQ(d.edittrack->text(), "2");
        d.editxinc->setText("4");
        d.okClick();
    }
    EXPECT_EQ(hdr("GR TR02", "ymin").toString().trimmed(), "984.25");
    EXPECT_EQ(hdr("GR TR02", "title").toString(), "New title");
    EXPECT_EQ(trk.cell(1, trk.fieldIndex("xinc")).toInt(), 4);
    // Saved to the files.
    data::Dataset saved;
    // Loaded afresh from disk, so the check does not depend on the table in memory.
    ASSERT_TRUE(saved.loadFromFile(scen + "lpltrk.zkv").ok());
    saved.last();
    EXPECT_EQ(saved.fieldByName("xinc").asInteger(), 4);

    // Cancel writes nothing.
    {
        Tdflplscale d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.editxinc->setText("9");
        d.cancelClick();
    }
    // The dialog opened on the first track, so the 9 was typed there; its row must still hold 5.
    // The earlier OK changed only the second track.
    EXPECT_EQ(trk.cell(0, trk.fieldIndex("xinc")).toInt(), 5);
}

TEST_F(LogPlotWindows, PlotSelectionPreselectsFromTheLastPlotAndEnablesExistingPlots) {
    data::Dataset& dpl = data::table("dplhdr");
    for (const char* code : {"HMSUEV", "HMPREC", "DFSUHL"}) {
        dpl.append();
        dpl.setValue("plot", code);
        dpl.setValue("title", code);
        dpl.post();
    }
    shell::context().plot = "HMSUEV";
    Twfdpl w;
    // The third choice is made before the window is shown, so that the "SH" below proves that
    // preselecting from the last plot left this group alone.
    w.rgsas->button(2)->setChecked(true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.calccode(Twfdpl::Hyd), "HM");
    EXPECT_EQ(w.calccode(Twfdpl::Tad), "DF"); // the first item: no "HM" case there
    EXPECT_EQ(w.calccode(Twfdpl::Sas), "SH"); // unchanged
    QStringList enabled;
    // Collects the codes of all enabled buttons over the three panels and sorts them, since the
    // panels need not be in alphabetical order. Exactly the three plots added above may appear.
    for (int p = 0; p < 3; ++p)
        for (QPushButton* b : w.panelbuttons[p])
            if (b->isEnabled())
                enabled << w.plotcode(b);
    enabled.sort();
    EXPECT_EQ(enabled, QStringList({"DFSUHL", "HMPREC", "HMSUEV"}));
    // The caption's first four letters, even with the blank in "SUES -ECD".
    QPushButton* sues = w.findChild<QPushButton*>("btn1sues");
    ASSERT_TRUE(sues);
    EXPECT_EQ(w.plotcode(sues), "HMSUES");
    // A missing cross plot names its code between the fixed texts.
    w.btncrossClick(w.findChild<QPushButton*>("btnrfawob"));
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_EQ(shown().last(), "Cross Plot code RFAWOB not found");
}

} // namespace

// The wizard's track grid and gap and the scale dialog's boxes are read
// whole: a cell or box that does not read is named and nothing is laid out
// or written from it.
TEST_F(LogPlotWindows, WizardAndScaleDialogRefuseNumbersThatDoNotRead) {
    grlog();
    wizardplot(false);
    data::Dataset& trk = data::table("lpltrk");
    // Takes a copy of the edges and increments of every track row as text, so that one comparison
    // shows whether anything was written.
    const auto tracks = [&] {
        QStringList rows;
        for (int r = 0; r < trk.physicalCount(); ++r)
            for (const char* f : {"leftpc", "rightpc", "xinc", "xtick"})
                rows << trk.cell(r, trk.fieldIndex(f)).toString();
        return rows;
    };
    const auto message = [](const char* text, const char* kind, const char* label) {
        return QStringLiteral("'%1' is not a valid %2 value for %3").arg(text, kind, label);
    };
    const QStringList kept = tracks();
    sethdr("GR TR02", "timeplot", false);
    ASSERT_TRUE(plot::build_logplot("GR TR02"));
    const QVariant ymin = hdr("GR TR02", "ymin"); // as the build left it
    const struct {
        // A pointer to member names the box before any dialog exists; each pass of the loop opens
        // a new dialog and applies it there, so no bad text carries over to the next case.
        QLineEdit* Tdflplscale::*box;
        const char* text;
        QString message;
    } boxes[] = {{&Tdflplscale::editymin, "12x.5", message("12x.5", "floating point", "Y axis Minimum")},
                 {&Tdflplscale::edityinc, "100 ft", message("100 ft", "floating point", "Y Axis Increment")},
                 {&Tdflplscale::editfreq, "2x", message("2x", "integer", "Plot frequency")},
                 {&Tdflplscale::editleft, "abc", message("abc", "floating point", "Graph Left")},
                 {&Tdflplscale::editxinc, "5 5/8x", message("5 5/8x", "integer", "No of Increments")}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.text);
        Tdflplscale d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        (d.*b.box)->setText(QString::fromLatin1(b.text));
        // Messages are collected over the whole test, so only those after this point are compared.
        // Comparing the full list also shows that OK reported one problem and no more.
        const int shownBefore = int(shown().size());
        d.okClick();
        EXPECT_EQ(shown().mid(shownBefore), QStringList{b.message});
        // A refused OK must leave the dialog open with the text still there to correct, and both
        // the header and the tracks as they were.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(hdr("GR TR02", "ymin"), ymin);
        EXPECT_EQ(tracks(), kept);
    }
    // Good values: a size with a fraction as its value.
    {
        Tdflplscale d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Fractions are read as sizes, so "2 1/2" is stored as 2.5; "5 5/8x" above was refused
        // with its trailing letter.
        d.editleft->setText("2 1/2");
        d.okClick();
    }
    EXPECT_DOUBLE_EQ(trk.cellFloat(0, trk.fieldIndex("leftpc")), 2.5);
    const QStringList saved = tracks();

    // The wizard: a track cell or the gap that does not read stops Equal Widths and Create Plot.
    shell::context().xcode = "GR TR02";
    Tdflplwiz w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.moveall(true);
    w.setpage(2);
    ASSERT_GE(w.grdtracks->rowCount(), 1);
    const QString right = w.grdtracks->item(0, 2)->text();
    const int at = int(shown().size());
    w.grdtracks->item(0, 2)->setText("50x");
    w.equalwidthsClick();
    EXPECT_EQ(w.grdtracks->item(0, 2)->text(), "50x"); // not laid out
    w.createplotClick();
    // The same message comes twice, once from Equal Widths and once from Create Plot, as both read
    // the grid before doing anything.
    EXPECT_EQ(shown().mid(at),
              (QStringList{message("50x", "floating point", "Right%"), message("50x", "floating point", "Right%")}));
    // The cell is put right first, so that the gap is the only thing left to complain about. Its
    // message is the third since the count was taken, hence at + 2.
    w.grdtracks->item(0, 2)->setText(right);
    w.editgap->setText("1 %");
    w.equalwidthsClick();
    EXPECT_EQ(shown().value(at + 2), message("1 %", "floating point", "Gap between tracks as % of width"));
    // The plot created at the start has the same code, so a Create Plot that went through would
    // have changed these rows.
    EXPECT_EQ(tracks(), saved); // no plot written over
    EXPECT_TRUE(w.isVisible());
}
