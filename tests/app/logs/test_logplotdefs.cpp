// The log plot definition editor: header, track and curve rules, the cascade
// of deletions and the write-back to lplhdr / lpltrk / lplcrv.

#include "logs/ttflplhdr.h"

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "core/logs/logfixture.h"
#include "data/hbqutils.h"
#include "data/units.h"
#include "logs/logplotdefs.h"
#include "plot/logplot.h"
#include "plot/plotframe.h"
#include "plotdef/detaileditor.h"
#include "plotdef/lookups.h"

#include <QComboBox>
#include <QHeaderView>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;
using data::Dataset;

namespace {

// Fixture for the editor tests, which share process-wide state: the pooled tables, the unit
// system, the plot code in the shell context and the log plot itself. Each test writes its own
// log, makes a plot through the wizard functions and then drives the real window.
class LogPlotEditor : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        data::setunits(QString());
        registerAllForms();
    }
    // A test may have built a plot through plotClick() or switched to metres, so the plot is
    // released and the units are set up again before the base fixture closes down.
    void TearDown() override {
        plot::release_logplot();
        data::initunits();
        EditorFixture::TearDown();
    }
    // Reads cells by row index rather than through the current record, so counting does not move
    // the table's cursor. Stored plot codes are trimmed on the right, so the code must be passed
    // without padding. Track 0 means any track, which clashes with no real one because the editor
    // refuses number 0.
    static int rowsOf(const char* table, const QString& code, int track = 0) {
        Dataset& ds = data::table(table);
        int n = 0;
        for (int r = 0; r < ds.physicalCount(); ++r)
            if (data::rtrim(ds.cellString(r, ds.fieldIndex("plot"))) == code &&
                (track == 0 || ds.cell(r, ds.fieldIndex("track")).toInt() == track))
                ++n;
        return n;
    }
};

// One long scenario in which each step starts from the rows the last one left: tracks 1 to 3, then
// 20 added, then 3 deleted, then the whole plot. Moving a step changes the counts expected after
// it.
TEST_F(LogPlotEditor, RulesCascadesAndWriteBack) {
    test::writeGrLog({{0, 1000, 10}, {1, 1010, 20}, {2, 1020, 30}});
    logs::WizardPlot p;
    p.code = "LP1";
    p.title = "Log one";
    p.table = "GR TR02";
    const QString sep = logs::newtrackentry();
    const QStringList entries = logs::wizardentries("GR TR02", "TIME");
    // Two separators between three entries give three tracks of one curve each, hence the two
    // counts of 3 below. The second entry is chosen twice, so the same field stands in two tracks.
    p.selected = {entries[0], sep, entries[1], sep, entries[1]};
    ASSERT_TRUE(logs::createlogplot(p).ok());
    ASSERT_EQ(rowsOf("lpltrk", "LP1"), 3);
    shell::context().plot = "LP1";

    Ttflplhdr w;
    // The window lives on the stack, so Qt must not delete it when it is closed at the end of the
    // test.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "Log Plots");
    EXPECT_EQ(w.headerCode(), "LP1");
    EXPECT_EQ(w.tracks()->table1().recordCount(), 3);
    EXPECT_EQ(w.curves()->table1().recordCount(), 3);

    // Track rules: 21 and 0 refused, equal edges refused; 20 posts.
    LogPlotPane* t = w.tracks();
    // Each case breaks a single rule: the first two have good edges with a bad number, and the
    // third has an allowed number with equal edges.
    const struct {
        int track;
        double left, right;
        const char* problem;
    } cases[] = {{21, 0, 50, "Track no must be <= 20"},
                 {0, 0, 50, "Track no must be > 0"},
                 {20, 40, 40, "Left % must be less than Right %"}};
    for (const auto& c : cases) {
        // Emptying the messages first makes back() the answer to this case and not to an earlier
        // one. A refused row stays open, so cancelRow() must drop it before the next insert.
        shown().clear();
        t->startInsert();
        t->table1().setValue("track", c.track);
        t->table1().setValue("leftpc", c.left);
        t->table1().setValue("rightpc", c.right);
        t->postRow();
        ASSERT_FALSE(shown().isEmpty()) << c.problem;
        EXPECT_TRUE(shown().back().contains(c.problem)) << shown().back().toStdString();
        t->cancelRow();
    }
    shown().clear();
    t->startInsert();
    EXPECT_EQ(t->table1().asInteger("track"), 4); // the next number, left at the last right edge
    EXPECT_DOUBLE_EQ(t->table1().asFloat("leftpc"), 100);
    // Replaces the proposed 4 with the highest number accepted. The left edge moves from 100 to 40
    // because it must be less than the right edge, which stays as the insert set it.
    t->table1().setValue("track", 20);
    t->table1().setValue("leftpc", 40.0);
    t->postRow();
    ASSERT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_FALSE(t->table1().editing());
    EXPECT_EQ(rowsOf("lpltrk", "LP1"), 4);

    // Header corrections: any orientation but L is P; THICK below 1 becomes 1.
    LogPlotPane* h = w.headers();
    h->startEdit();
    h->table1().setValue("orient", "x");
    h->table1().setValue("legpos", "t");
    h->postRow();
    // Read from lplhdr and not from the pane's dataset, so it shows that the corrected letter
    // reached the stored row.
    EXPECT_EQ(data::table("lplhdr").cellString(0, data::table("lplhdr").fieldIndex("orient")), "P");
    LogPlotPane* c = w.curves();
    c->table1().first();
    c->startEdit();
    c->table1().setValue("thick", 0);
    c->postRow();
    EXPECT_EQ(c->table1().asInteger("thick"), 1);

    // The curve grid's titles order the curves; other titles leave the order.
    const struct {
        const char* title;
        // The index expected after the click. The cases depend on their sequence: "Legend" does
        // not sort, so it expects the order that the "Colour" click just before it left behind.
        const char* order;
    } orders[] = {{"No", "plot;no;track"},
                  {"Track", "plot;track;field"},
                  {"Colour", "plot;track;colour"},
                  {"Legend", "plot;track;colour"},
                  {"Field", "plot;track;field"}};
    auto* titles = c->grid()->horizontalHeader();
    for (const auto& o : orders) {
        int section = -1;
        // Columns are found by the start of their title, so the test does not depend on column
        // positions. The loop runs to the end, so the last match would win.
        for (int i = 0; i < c->grid()->model()->columnCount(); ++i)
            if (c->grid()->model()->headerData(i, Qt::Horizontal).toString().startsWith(o.title))
                section = i;
        ASSERT_GE(section, 0) << o.title;
        // The click goes to the viewport, which is the widget that receives the header's mouse
        // events. It aims at the middle of the section, away from the resize edges: a section at
        // 120 that is 60 wide is hit at x = 150.
        QTest::mouseClick(
            titles->viewport(), Qt::LeftButton, {},
            QPoint(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2, titles->height() / 2));
        EXPECT_EQ(c->table1().indexFieldNames().toLower(), o.order) << o.title;
    }

    // Deleting track 3 takes its curve, in the copy and the stored table.
    t->table1().first();
    // deleteRow() works on the current record, so the test stops here if track 3 cannot be found
    // rather than delete another track.
    ASSERT_TRUE(t->table1().locate("track", 3));
    t->deleteRow();
    EXPECT_EQ(rowsOf("lplcrv", "LP1", 3), 0);
    // Three curves less the one in track 3 leaves two; track 20 was added without a curve. The
    // same count is checked in the pooled table, in the pane's copy and in the file read back from
    // disk.
    EXPECT_EQ(rowsOf("lplcrv", "LP1"), 2);
    EXPECT_EQ(w.curves()->table1().recordCount(), 2);
    auto file = readFile(scen + "lplcrv.zkv");
    EXPECT_EQ(file->recordCount(), 2);

    // Plot: builds and writes its automatic scales back, which the editor shows.
    w.plotClick();
    EXPECT_EQ(plot::current_plotcode(), "LP1");
    EXPECT_NE(data::rtrim(w.headers()->table1().asString("ymin")), "-999");

    // Deleting the plot leaves none of its rows.
    h->deleteRow();
    // The header is deleted while tracks 1, 2 and 20 and two curves still hang on it, so zero in
    // all three tables proves the cascade. The file is read as well, to show that the deletion was
    // saved.
    EXPECT_EQ(rowsOf("lpltrk", "LP1"), 0);
    EXPECT_EQ(rowsOf("lplcrv", "LP1"), 0);
    EXPECT_EQ(rowsOf("lplhdr", "LP1"), 0);
    EXPECT_EQ(readFile(scen + "lpltrk.zkv")->recordCount(), 0);
    w.close();
}

// Counts the pixels of exactly this colour. The mask drops the alpha byte, so 0xFFFF0000 and
// 0x00FF0000 count as the same red, while blended edge pixels do not match.
int inkOf(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Sets the description of a field in logfld, walking the records by their numbers from 1. Only the
// stored names are trimmed, so the arguments must carry no trailing blanks. The cursor ends on the
// last record, and nothing is reported when no record matches.
void describeField(const QString& table, const QString& field, const QString& desc) {
    Dataset& lf = data::table("logfld");
    for (int r = 1; r <= lf.recordCount(); ++r) {
        lf.setRecNo(r);
        if (data::rtrim(lf.asString("table")) == table && data::rtrim(lf.asString("field")) == field) {
            lf.edit();
            lf.setValue("DESC", desc);
            lf.post();
        }
    }
}

// The "Curve field" look-up answers with the field of that name (nullptr: Cancel),
// noting what the list offered.
void answerFieldLookup(const char* field, QStringList* offered = nullptr) {
    // The driver stays installed until the next call replaces it or the test clears it. It keeps
    // the pointer to the caller's list, so that list must live as long as the driver can run.
    setDialogDriver("dflulog", [field, offered](QDialog* d) {
        auto* lu = static_cast<PlotLookup*>(d);
        if (offered) {
            offered->clear();
            for (int r = 1; r <= lu->rows().recordCount(); ++r)
                *offered << lu->rows().valueAt(r, 0).toString().trimmed();
        }
        if (!field) {
            d->findChild<QPushButton*>("CancelBtn")->click();
            return;
        }
        // The row must be current before OK is clicked, as that is the one the look-up answers
        // with. A failed ASSERT leaves only this lambda and not the test.
        ASSERT_TRUE(lu->rows().locate("field", field));
        d->findChild<QPushButton*>("OKBtn")->click();
    });
}

TEST_F(LogPlotEditor, CurvePanelLooksUpFieldsShowsUnitsSymbolsAndSample) {
    test::writeGrLog({{0, 1000, 10}, {1, 1010, 20}});
    test::addLogField("GR TR02", 4, "HKLD", "F", 1);
    describeField("GR TR02", "GAMMA", "Gamma ray");
    describeField("GR TR02", "HKLD", "Hook load");
    logs::WizardPlot p;
    p.code = "LP1";
    p.title = "Log one";
    p.table = "GR TR02";
    p.selected = {logs::wizardentries("GR TR02", "TIME")[0]};
    ASSERT_TRUE(logs::createlogplot(p).ok());

    Ttflplhdr w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    LogPlotPane* c = w.curves();
    // This is the pane's own dataset, so values set on it below act on the panel's open row; the
    // stored table is looked at separately after the post.
    Dataset& crv = c->table1();
    ASSERT_EQ(crv.recordCount(), 1);
    EXPECT_EQ(w.currentTable(), "GR TR02");
    EXPECT_EQ(w.tableDesc()->text(), "GR Time Raw Run 02");
    ASSERT_EQ(w.symbolList()->count(), 16);
    EXPECT_TRUE(w.symbolList()->itemText(0).startsWith("0 - "));
    EXPECT_EQ(w.styleList()->count(), 5);

    // A new curve takes the current table; its field and unit come from the look-up.
    c->startInsert();
    ASSERT_TRUE(c->editPanel()->isVisible());
    EXPECT_EQ(data::rtrim(crv.asString("table")), "GR TR02");
    QStringList offered;
    // The answer has to be installed before the click, because the click opens the look-up and
    // returns only when it has been answered.
    answerFieldLookup("GAMMA", &offered);
    w.findChild<QPushButton*>("btnfield")->click();
    // Sorted by name: HKLD was added as field 4 but comes before TIME. TIME is offered here
    // although the wizard leaves it out as the axis.
    EXPECT_EQ(offered, QStringList({"DEPTH", "GAMMA", "HKLD", "TIME"}));
    EXPECT_EQ(data::rtrim(crv.asString("field")), "GAMMA");
    EXPECT_EQ(crv.asInteger("unittype"), -1);
    EXPECT_EQ(data::rtrim(crv.asString("unitdesc")), "API"); // a fixed unit keeps its text
    EXPECT_EQ(data::rtrim(crv.asString("legend")), "Gamma ray");
    EXPECT_EQ(w.fieldDesc()->text(), "Gamma ray");
    EXPECT_EQ(w.unitCategory()->text(), "None or fixed");
    EXPECT_EQ(w.unitLabel()->text(), "");
    // Another field: the legend typed stays, a unit category drops the unit text.
    answerFieldLookup("HKLD");
    w.findChild<QPushButton*>("btnfield")->click();
    EXPECT_EQ(data::rtrim(crv.asString("field")), "HKLD");
    EXPECT_EQ(crv.asInteger("unittype"), 1);
    EXPECT_EQ(data::rtrim(crv.asString("unitdesc")), "");
    EXPECT_EQ(data::rtrim(crv.asString("legend")), "Gamma ray");
    EXPECT_EQ(w.fieldDesc()->text(), "Hook load");
    EXPECT_EQ(w.unitCategory()->text(), data::unitcatname(1));
    EXPECT_EQ(w.unitLabel()->text(), data::unitlabel(1));
    // Cancel changes nothing.
    answerFieldLookup(nullptr);
    w.findChild<QPushButton*>("btnfield")->click();
    EXPECT_EQ(data::rtrim(crv.asString("field")), "HKLD");
    setDialogDriver("dflulog", nullptr);

    // A palette red line of thickness 3 is five rows of pixels in the sample.
    crv.setValue("colour", 12);
    crv.setValue("thick", 3);
    const QRgb red = detailcolour(12).rgb();
    QImage img = w.sample()->grab().toImage();
    // The line runs from 10% to 90% of the width with both ends counted. For a sample 200 pixels
    // wide that is 180 - 20 + 1 = 161 columns, and 5 rows make 805 pixels.
    EXPECT_EQ(inkOf(img, red), 5 * (int(0.9 * img.width()) - int(0.1 * img.width()) + 1));
    // Choosing a marker: its number into SYMBOL, the size caption, no line style.
    w.symbolList()->setCurrentIndex(4);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it to run the editor's handler.
    emit w.symbolList()->activated(4);
    EXPECT_EQ(crv.asInteger("symbol"), 4);
    EXPECT_EQ(w.thicknessCaption()->text(), "Symbol size");
    EXPECT_FALSE(w.styleList()->isEnabled());
    img = w.sample()->grab().toImage();
    EXPECT_GT(inkOf(img, red), 10);
    // More than a few red pixels shows that a marker was drawn; fewer than the full line shows
    // that the line is gone.
    EXPECT_LT(inkOf(img, red), 5 * (int(0.9 * img.width()) - int(0.1 * img.width()) + 1));
    // SYMBOL set back to a line: the list follows, the style is offered again and chosen.
    crv.setValue("symbol", 0);
    EXPECT_EQ(w.symbolList()->currentIndex(), 0);
    EXPECT_EQ(w.thicknessCaption()->text(), "Line Thickness");
    EXPECT_TRUE(w.styleList()->isEnabled());
    w.styleList()->setCurrentIndex(2);
    emit w.styleList()->activated(2);
    EXPECT_EQ(crv.asInteger("style"), 2);
    c->postRow();
    ASSERT_FALSE(crv.editing()) << shown().join("|").toStdString();
    EXPECT_EQ(rowsOf("lplcrv", "LP1"), 2);
    Dataset& stored = data::table("lplcrv");
    ASSERT_TRUE(stored.locate("field", "HKLD"));
    EXPECT_EQ(stored.asInteger("style"), 2);
    EXPECT_EQ(stored.asInteger("unittype"), 1);
    EXPECT_EQ(stored.asInteger("colour"), 12);

    // Moving between curves shows each one's field, unit, symbol and style.
    crv.first();
    EXPECT_NE(data::rtrim(crv.asString("field")), "HKLD");
    // The first curve kept style 0 and the new one was given 2, so the list going from 0 to 2
    // shows that moving the cursor refreshes the panel.
    EXPECT_EQ(w.symbolList()->currentIndex(), 0);
    EXPECT_EQ(w.styleList()->currentIndex(), 0);
    crv.last();
    EXPECT_EQ(w.fieldDesc()->text(), "Hook load");
    EXPECT_EQ(w.unitLabel()->text(), data::unitlabel(1));
    EXPECT_EQ(w.styleList()->currentIndex(), 2);
    w.close();
}

TEST_F(LogPlotEditor, VerticalValuesShowAndStore) {
    data::setunits("2"); // depths in metres: 0.3048 m/ft
    const double s = data::units().lnscl();
    ASSERT_DOUBLE_EQ(s, 0.3048);
    EXPECT_EQ(logs::ylimittext("-999.05", false, s), "-999");
    // Values close to -999 are kept as the marker "-999" and not scaled, so -999.05 passes
    // through. -998.8 is already an ordinary depth: -998.8 * 0.3048 = -304.434, shown as -304.43.
    EXPECT_EQ(logs::ylimittext("-998.8", false, s), "-304.43");
    EXPECT_EQ(logs::ylimittext("200", false, s), "60.96");
    // The way back divides: 300 / 0.3048 = 984.252, stored with two decimals as text.
    // yvaluestored() below returns a number instead and does not round it.
    EXPECT_EQ(logs::ylimitstored("300", false, s).trimmed(), "984.25");
    EXPECT_EQ(logs::ylimitstored(" -999 ", false, s), "-999");
    EXPECT_EQ(logs::ylimittext("2024-05-09 13:45", true, s), "2024-05-09 13:45");
    EXPECT_EQ(logs::ylimitstored("2024-05-09 13:45", true, s), "2024-05-09 13:45");
    EXPECT_EQ(logs::yvaluetext(-999, false, s), "-999");
    // With the time flag set nothing is scaled; as a depth, 12 would have become 3.66.
    EXPECT_EQ(logs::yvaluetext(12, true, s), "12");
    EXPECT_DOUBLE_EQ(logs::yvaluestored("50", false, s), 50 / 0.3048);
}

// "&Font" writes the title font's name, size and style letters into the
// header; the panel's hints stand beside their boxes.
TEST_F(LogPlotEditor, FontButtonWritesTheTitleFont) {
    test::writeGrLog({{0, 1000, 10}, {1, 1010, 20}});
    logs::WizardPlot p;
    p.code = "LP1";
    p.title = "Log one";
    p.table = "GR TR02";
    p.selected = {logs::wizardentries("GR TR02", "TIME")[0]};
    ASSERT_TRUE(logs::createlogplot(p).ok());
    shell::context().plot = "LP1";

    Ttflplhdr w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.headers()->editPanel()->findChild<QPushButton*>("btnfont"));
    const struct {
        LogPlotPane* pane;
        const char* name;
        const char* text;
    } hints[] = {{w.headers(), "hintfontstyle", "[Bold/Italic/Underline/Strikeout]"},
                 {w.headers(), "hintorient", "Portrait or Landscape"},
                 {w.headers(), "hintlegpos", "Top or bottom"},
                 {w.tracks(), "hintrightpc", "as % of plot width"}};
    for (const auto& h : hints) {
        auto* l = h.pane->editPanel()->findChild<QLabel*>(h.name);
        ASSERT_TRUE(l) << h.name;
        EXPECT_EQ(l->text(), h.text);
    }

    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSize(18);
    f.setUnderline(true);
    f.setBold(true);
    // Handing the font over directly avoids opening a font dialog; the button itself is only
    // checked to exist.
    w.applyFont(f);
    Dataset& h = w.headers()->table1();
    // applyFont() leaves the header row open for editing, so nothing reaches lplhdr until
    // postRow().
    ASSERT_TRUE(h.editing());
    w.headers()->postRow();
    ASSERT_FALSE(h.editing());
    Dataset& stored = data::table("lplhdr");
    ASSERT_TRUE(stored.findKey({"LP1"}));
    EXPECT_EQ(data::rtrim(stored.asString("fonttype")), "DejaVu Serif");
    EXPECT_EQ(stored.asInteger("fontsize"), 18);
    // The letters come in a fixed order: underline was set before bold above, yet the result is
    // "BU".
    EXPECT_EQ(data::rtrim(stored.asString("fontstyle")), "BU");
}

} // namespace
