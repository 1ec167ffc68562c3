// The plot definition detail editors (curves, shading, lines and notes),
// driven offscreen: opening by code, the write-back to the table files after
// each action, graph stepping, siblings, pickers and previews, the line and
// note positions in display units, and, on the delivered example well, a note
// and a line added from the depth plot window and drawn on the rebuilt plot.

#include "../common/editorfixture.h"
#include "testpaths.h"
#include "common/forms.h"
#include "common/messages.h"
#include "core/plot/depthstandard.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "plot/depthplot.h"
#include "plot/hbqplot.h"
#include "plot/plotcanvas.h"
#include "plot/plotprinter.h"
#include "plot/plotstate.h"
#include "plot/tpfdepth.h"
#include "plotdef/ttfdplcrv.h"
#include "plotdef/ttfdplhdr.h"
#include "plotdef/ttfdpllin.h"
#include "plotdef/ttfdplnot.h"
#include "plotdef/ttfdplshd.h"
#include "scenario/tadengine.h"
#include "scenario/tadplan.h"
#include "scenario/tadplots.h"
#include "shell/context.h"
#include "shell/tlfstdcol.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::app;
using data::Dataset;

namespace {

// The plot name is padded to ten characters and the graph right-aligned in two, so code("DFSUHL",
// 2) is the name, four spaces and " 2". A name longer than ten is not cut, which would shift the
// graph number.
QString code(const QString& plot, int graph) {
    return plot.leftJustified(10, ' ') + QString("%1").arg(graph, 2);
}

// Every visible window of a form name.
QList<QWidget*> windowsNamed(const QString& name) {
    // A window that was closed but not deleted is still a top-level widget, so the visibility test
    // is what lets a count of one mean one open window.
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            out << w;
    return out;
}

// Set ZELKOR_SHOT_DIR to a folder to keep pictures of the windows for a look.
void shot(QWidget* w, const char* name) {
    // Without the variable nothing is resized or saved, so an ordinary run leaves the window's
    // size alone.
    const QString out = qEnvironmentVariable("ZELKOR_SHOT_DIR");
    if (out.isEmpty())
        return;
    // The window only grows here, to at least 1100 by 640. The events are processed before the
    // grab so that the layout has taken up the new size.
    w->resize(std::max(w->width(), 1100), std::max(w->height(), 640));
    QApplication::processEvents();
    w->grab().save(data::withSlash(out) + name);
}

// Closing a window that deletes itself on close goes through deleteLater, so the pointers in the
// list stay valid while the loop runs.
void closeAll() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith("tf") && w->isVisible())
            w->close();
    QApplication::processEvents();
}

// Tests put rows into the tables in memory with row() and graphs(), drive an editor, and then read
// the table files back from disk with keysInFile() and inFile(). That separates what an editor has
// only changed in memory from what it has really written.
class DetailEditors : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        registerAllForms();
        data::loadplotdefs();
    }
    // Editors held in a test's unique_ptr are gone by now. closeAll() reaches the ones opened
    // through buttons or opendetaileditor, and must run before the base fixture is torn down
    // because closing an editor can still write its table. The colour dialog's driver is removed
    // so that it does not act in a later test.
    void TearDown() override {
        closeAll();
        setDialogDriver("lfstdcol", nullptr);
        EditorFixture::TearDown();
    }
    // The opening code travels through the shared context, so it has to be set before the editor
    // is constructed. Deletion on close is switched off because the unique_ptr owns the window:
    // otherwise close() would lead to a second delete, and tests could not ask isVisible()
    // afterwards.
    template <class W> std::unique_ptr<W> open(const QString& opening) {
        shell::context().xcode = opening;
        auto w = std::make_unique<W>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    static void row(const QString& table, const QVariantMap& values) { test::standardrow(table, values); }
    // Key events are used instead of setText() because only user-like input emits textEdited.
    // Selecting everything first makes the typed text replace the old content. A missing box ends
    // this helper alone; the calling test runs on after the recorded failure.
    static void type(QWidget* root, const char* name, const QString& text) {
        auto* e = root->findChild<QLineEdit*>(name);
        ASSERT_TRUE(e) << name;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // plot/graph/no of every row of a table file, sorted.
    QStringList keysInFile(const QString& table) {
        // The file is read afresh on each call, so the result is the state on disk at that moment
        // and not the editor's table.
        auto ds = readFile(scen + table + ".zkv");
        QStringList keys;
        for (ds->first(); !ds->eof(); ds->next())
            keys << QString("%1/%2/%3").arg(ds->asString("plot")).arg(ds->asInteger("graph")).arg(ds->asInteger("no"));
        // The sort is by text, so number 10 would come before number 2. Expected lists have to be
        // written in that order.
        keys.sort();
        return keys;
    }
    // A value of the row plot/graph/no in a table file.
    QVariant inFile(const QString& table, const QString& plot, int graph, int no, const char* field) {
        auto ds = readFile(scen + table + ".zkv");
        for (ds->first(); !ds->eof(); ds->next())
            if (ds->asString("plot") == plot && ds->asInteger("graph") == graph && ds->asInteger("no") == no)
                return ds->value(field);
        // An invalid value reads as an empty string or 0, so an expectation of a non-empty text or
        // a non-zero number also fails when the row is missing.
        return QVariant();
    }
    // Rows go into the depth graph table unless another is named.
    void graphs(const QString& plot, std::initializer_list<int> numbers, const char* table = "dplgph") {
        for (int g : numbers)
            row(table, {{"plot", plot}, {"graph", g}, {"table", "DFSURF"}, {"unittype", 2}});
    }
};

// --- The frame, on the depth curve editor --------------------------------------------

TEST_F(DetailEditors, DepthCurvesOpenOnTheCodeAndWriteTheGraphBackAfterEachAction) {
    graphs("DFSUHL", {1, 2});
    // The gap between 1 and 4 shows that new numbers follow the highest one: the next is 5, not
    // the unused 2.
    for (int no : {1, 4})
        row("dplcrv", {{"plot", "DFSUHL"}, {"graph", 2}, {"no", no}, {"field", "HKLD"}, {"user", false}});
    // This row and the next are decoys: the same plot on another graph with a higher number, and
    // another plot on the same graph. Neither may be counted, affect the numbering or be lost when
    // graph 2 is written.
    row("dplcrv", {{"plot", "DFSUHL"}, {"graph", 1}, {"no", 7}, {"field", "TORQ"}});
    row("dplcrv", {{"plot", "OTHER"}, {"graph", 2}, {"no", 1}, {"field", "X"}});
    ASSERT_TRUE(data::saveplotdefs());

    // A code in lower case is used in upper case.
    auto w = open<Ttfdplcrv>(code("dfsuhl", 2));
    EXPECT_EQ(w->windowTitle(), "Curves for Depth Plot DFSUHL, Graph 2");
    EXPECT_EQ(w->graphLabel()->text(), "Graph 2");
    EXPECT_EQ(w->tableLabel()->text(), "Table: DFSURF");
    ASSERT_EQ(w->table1().recordCount(), 2);
    // The highest number is taken within the open graph. Counting graph 1 as well would give 7.
    EXPECT_EQ(w->lastNumber(), 4);

    // Two new rows one after the other get the next free numbers.
    w->startInsert();
    ASSERT_TRUE(w->editPanel()->isVisible());
    EXPECT_EQ(w->table1().asInteger("no"), 5);
    EXPECT_TRUE(w->table1().asBoolean("user"));
    EXPECT_EQ(w->table1().asInteger("thick"), 2);
    EXPECT_DOUBLE_EQ(w->table1().asFloat("edepth"), 99999);
    // Typed in lower case on purpose: the file must hold DRAG.
    type(w.get(), "editfield", "drag");
    type(w.get(), "editthick", "0");
    w->postRow();
    // On failure the messages the editor showed are printed, as they name the check that refused
    // the row.
    ASSERT_FALSE(w->table1().editing()) << shown().join("|").toStdString();
    EXPECT_EQ(inFile("dplcrv", "DFSUHL", 2, 5, "field").toString(), "DRAG");
    EXPECT_EQ(inFile("dplcrv", "DFSUHL", 2, 5, "thick").toInt(), 1); // below 1 stored as 1
    w->startInsert();
    // The row just posted as 5 counts at once, without reloading the graph.
    EXPECT_EQ(w->table1().asInteger("no"), 6);

    // Number 0 and no field: one message with both problems; the row stays.
    type(w.get(), "editno", "0");
    w->postRow();
    // A size of exactly one also shows that the earlier successful post raised no message.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("No must be > 0"));
    EXPECT_TRUE(shown()[0].contains("Curve field must be entered"));
    EXPECT_TRUE(shown()[0].contains("Cancel edit by pressing ESC"));
    EXPECT_TRUE(w->table1().editing());
    // A number another row holds is refused too.
    type(w.get(), "editno", "4");
    // With a field filled in, the duplicate number is the only problem left. Number 4 belongs to a
    // row loaded at opening.
    type(w.get(), "editfield", "X");
    w->postRow();
    EXPECT_TRUE(shown().back().contains("No already exists"));
    // With a new row pending, Esc drops the row and hides the panel but leaves the window open.
    QTest::keyClick(w->grid(), Qt::Key_Escape);
    EXPECT_FALSE(w->table1().editing());
    EXPECT_FALSE(w->editPanel()->isVisible());

    // Edit: the graph is written whole; F6 deletes from the file at once.
    ASSERT_TRUE(w->table1().locate("no", 1));
    w->startEdit();
    type(w.get(), "editlegend", "Pick up");
    w->postRow();
    EXPECT_EQ(inFile("dplcrv", "DFSUHL", 2, 1, "legend").toString(), "Pick up");
    ASSERT_TRUE(w->table1().locate("no", 4));
    w->grid()->setFocus();
    QTest::keyClick(w->grid(), Qt::Key_F6);
    // Row 4 is gone and the cancelled row 6 never arrived, while the rows of graph 1 and of the
    // other plot came through each rewrite unchanged.
    EXPECT_EQ(keysInFile("dplcrv"), QStringList({"DFSUHL/1/7", "DFSUHL/2/1", "DFSUHL/2/5", "OTHER/2/1"}));

    // Esc hides the panel first; with nothing pending and the panel hidden
    // it closes the window.
    ASSERT_TRUE(w->editPanel()->isVisible());
    QTest::keyClick(w->grid(), Qt::Key_Escape);
    EXPECT_FALSE(w->editPanel()->isVisible());
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w->grid(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(DetailEditors, PreviousAndNextGraphSaveAndLoadSiblingsOpenOnTheOpeningGraph) {
    // Graph 3 is left out so that stepping has to skip a gap. ZZZ graph 5 sorts after the plot's
    // last graph and must never be reached from it.
    graphs("DFSUHL", {1, 2, 4});
    graphs("ZZZ", {5});
    row("dplcrv", {{"plot", "DFSUHL"}, {"graph", 1}, {"no", 1}, {"field", "A"}});
    row("dplcrv", {{"plot", "DFSUHL"}, {"graph", 4}, {"no", 3}, {"field", "B"}});
    ASSERT_TRUE(data::saveplotdefs());
    auto w = open<Ttfdplcrv>(code("DFSUHL", 1));
    // The row is left unposted so that the step itself has to post it.
    w->startInsert();
    type(w.get(), "editfield", "NEW");
    // Stepping posts the row, writes graph 1 and loads graph 2.
    w->findChild<QPushButton*>("btnnextgph")->click();
    EXPECT_EQ(w->graph(), 2);
    EXPECT_EQ(w->table1().recordCount(), 0);
    // The new row is stored as graph 1, number 2, following the existing number 1. Graph 4 is
    // untouched.
    EXPECT_EQ(keysInFile("dplcrv"), QStringList({"DFSUHL/1/1", "DFSUHL/1/2", "DFSUHL/4/3"}));
    w->stepGraph(1); // graph 3 has no row: 4 is next
    EXPECT_EQ(w->graph(), 4);
    EXPECT_EQ(w->windowTitle(), "Curves for Depth Plot DFSUHL, Graph 4");
    w->stepGraph(1); // the last graph of the plot, whatever follows in the table
    EXPECT_EQ(w->graph(), 4);
    // Three steps back from 4 go to 2, then 1, and the third stays on 1 because there is no
    // earlier graph.
    w->stepGraph(-1);
    w->stepGraph(-1);
    w->stepGraph(-1);
    EXPECT_EQ(w->graph(), 1);
    ASSERT_EQ(w->table1().recordCount(), 2);
    // Moving to graph 2 makes the opening graph differ from the current one, so the check below
    // can tell which of the two the button passes on.
    w->stepGraph(1);

    // "&Lines" opens on the opening graph, 1; a second opening on the graph it
    // holds brings that window forward instead of another.
    w->findChild<QPushButton*>("btnlines")->click();
    QList<QWidget*> lines = windowsNamed("tfdpllin");
    ASSERT_EQ(lines.size(), 1);
    auto* lin = qobject_cast<DetailEditor*>(lines[0]);
    EXPECT_EQ(lin->graph(), 1);
    w->findChild<QPushButton*>("btnlines")->click();
    ASSERT_EQ(windowsNamed("tfdpllin").size(), 1);
    // The same pointer proves that the window was reused, not closed and opened again.
    EXPECT_EQ(windowsNamed("tfdpllin")[0], lin);
    // On another graph the open one is closed first: still one window.
    opendetaileditor("tfdpllin", code("DFSUHL", 2));
    ASSERT_EQ(windowsNamed("tfdpllin").size(), 1);
    EXPECT_EQ(qobject_cast<DetailEditor*>(windowsNamed("tfdpllin")[0])->graph(), 2);
}

TEST_F(DetailEditors, PathCurvesWriteOnCloseAndARefusedRowKeepsTheWindowOpen) {
    row("pplgph", {{"plot", "PV"}, {"graph", 1}, {"type", "3"}});
    for (int no : {1, 2})
        row("pplcrv", {{"plot", "PV"}, {"graph", 1}, {"no", no}, {"xfield", "REACH"}, {"yfield", "TVD"}});
    ASSERT_TRUE(data::saveplotdefs());
    auto p = open<Ttfpplcrv>(code("PV", 1));
    // Deleting and adding reach the file only when the window closes.
    p->deleteRow();
    p->startInsert();
    EXPECT_EQ(p->table1().asInteger("no"), 3);
    EXPECT_EQ(p->table1().asString("xfield"), "REACH");
    p->postRow();
    // The file still holds the two original rows although one is deleted and another posted in
    // memory. Only close() below brings it up to date.
    EXPECT_EQ(keysInFile("pplcrv"), QStringList({"PV/1/1", "PV/1/2"}));
    p->close();
    EXPECT_EQ(keysInFile("pplcrv"), QStringList({"PV/1/2", "PV/1/3"}));

    // A depth curve that fails its checks keeps its window open on close.
    graphs("DFSUHL", {1});
    // The colours run against the numbers: number 2 has the lower colour, 3, so it comes first
    // only when the rows are really ordered by colour.
    for (auto [no, colour] : std::initializer_list<std::pair<int, int>>{{1, 9}, {2, 3}}) {
        row("dplcrv", {{"plot", "DFSUHL"}, {"graph", 1}, {"no", no}, {"field", "F"}, {"colour", colour}});
    }
    auto w = open<Ttfdplcrv>(code("DFSUHL", 1));
    // The Colour title orders the rows by colour; Legend does nothing.
    const int colourColumn = 7, legendColumn = 3;
    emit w->grid()->horizontalHeader()->sectionClicked(colourColumn);
    // Plot and graph stay in front of the sort field, which keeps the rows of one graph together
    // whatever column is chosen.
    EXPECT_EQ(w->table1().indexFieldNames(), "plot;graph;colour");
    w->table1().first();
    EXPECT_EQ(w->table1().asInteger("no"), 2);
    emit w->grid()->horizontalHeader()->sectionClicked(legendColumn);
    EXPECT_EQ(w->table1().indexFieldNames(), "plot;graph;colour");
    // The new row has no curve field. Closing tries to post it, the check refuses, and the window
    // has to stay until the row is cancelled.
    w->startInsert();
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(shown().back().contains("Curve field must be entered"));
    w->cancelRow();
    w->close();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(DetailEditors, TheHeaderEditorsButtonsOpenTheDetailEditorsOnTheCurrentGraph) {
    row("dplhdr", {{"plot", "DFSUHL"}, {"title", "Hook load"}, {"fonttype", "Arial"}});
    graphs("DFSUHL", {1, 3});
    ASSERT_TRUE(data::saveplotdefs());
    // The header editor takes the plot to open on from the context, so this is set before it is
    // constructed.
    shell::context().plot = "DFSUHL";
    auto h = std::make_unique<Ttfdplhdr>();
    h->setAttribute(Qt::WA_DeleteOnClose, false);
    h->show();
    ASSERT_EQ(h->headerCode(), "DFSUHL");
    // Graph 3 is chosen because it is not the first: an editor that ignored the current graph
    // would be likely to show 1.
    ASSERT_TRUE(h->graphSet().locate("graph", 3));
    for (const char* button : {"btncurves", "btnnotes", "btnlines", "btnshading"}) {
        auto* b = h->findChild<QPushButton*>(button);
        ASSERT_TRUE(b && b->isEnabled()) << button;
        b->click();
    }
    // None of the four detail tables was given a row for this plot, so this also covers opening on
    // an empty graph. The windows belong to no unique_ptr and are closed in TearDown().
    for (const char* form : {"tfdplcrv", "tfdplnot", "tfdpllin", "tfdplshd"}) {
        const QList<QWidget*> w = windowsNamed(form);
        ASSERT_EQ(w.size(), 1) << form;
        auto* e = qobject_cast<DetailEditor*>(w[0]);
        EXPECT_EQ(e->plotCode(), "DFSUHL");
        EXPECT_EQ(e->graph(), 3) << form;
    }
}

// --- Curves ------------------------------------------------------------------------------

int inkOf(const QImage& img, QRgb colour) {
    // Alpha is masked off and the rest must match exactly, so a pixel blended at a smoothed edge
    // is not counted.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

TEST_F(DetailEditors, SymbolStyleAndColourChoicesPreviewAndCrossOrderDefaultsToX) {
    graphs("DFSUHL", {1});
    ASSERT_TRUE(data::saveplotdefs());
    auto w = open<Ttfdplcrv>(code("DFSUHL", 1));
    w->startInsert();
    type(w.get(), "editfield", "HKLD");
    // A palette red line of thickness 3 is five rows of pixels.
    setDialogDriver("lfstdcol", [](QDialog* d) {
        // The driver plays the user in the colour dialog: it leaves the chosen number in the
        // context and ends the dialog with 1, the value of QDialog::Accepted.
        shell::context().xint = 12;
        d->done(1);
    });
    w->findChild<QPushButton*>("btncolour")->click();
    EXPECT_EQ(w->table1().asInteger("colour"), 12);
    type(w.get(), "editthick", "3");
    QImage img = w->preview()->grab().toImage();
    const QRgb red = detailcolour(12).rgb();
    // The line spans from 10% to 90% of the width with both ends included, hence the + 1. For a
    // width of 200 that is columns 20 to 180, 161 in all, and 5 × 161 = 805 pixels.
    EXPECT_EQ(inkOf(img, red), 5 * (int(0.9 * img.width()) - int(0.1 * img.width()) + 1));
    // The fixed hints beside the boxes say what each box takes.
    const std::pair<const char*, const char*> hints[] = {
        {"hintlabtext", "Max 10 chars"},
        {"hintlabpos", "[Start/End  of curve. Blank = not shown)"},
        {"hintlabstyle", "[Bold/Italic/Underline/Strikeout]"},
        {"hintlabhorz", "[Left/Right/Centre]"},
        {"hintlabvert", "[Top/Bottom/Centre]"},
        {"hintxoffset", "in inches to right"},
        {"hintyoffset", "in inches to top"},
        {"hintscale", "If unchecked only use for Xaxis scaling"},
        {"hintlegend", "If blank, Legend will not be displayed"},
        {"hintfield", "Curve desc"},
        {"hintconv", "Planning  tension to HkLd. Measured HkLd to Tension. OFF Bottom Trq to ON Bottom Trq"}};
    for (const auto& [name, text] : hints) {
        auto* l = w->findChild<QLabel*>(name);
        ASSERT_TRUE(l) << name;
        EXPECT_EQ(l->text(), text);
        // A label counts as visible only while its parents are shown, so this relies on the edit
        // panel opened by startInsert().
        EXPECT_TRUE(l->isVisible()) << name;
    }
    // Circle: a marker, its size caption, style list and steps off.
    shot(w.get(), "curve-editor.png");
    // Setting the index in code does not emit the combo box's activated signal, so the handler is
    // called directly afterwards.
    w->symbolList()->setCurrentIndex(4);
    w->symbolChosen(4);
    EXPECT_EQ(w->table1().asInteger("symbol"), 4);
    EXPECT_EQ(w->thicknessCaption()->text(), "Symbol size");
    EXPECT_FALSE(w->styleList()->isEnabled());
    EXPECT_FALSE(w->findChild<QCheckBox*>("editstepped")->isEnabled());
    img = w->preview()->grab().toImage();
    EXPECT_GT(inkOf(img, red), 10);
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF, 0xFFFFFFu); // a circle filled white
    // A style past the list previews solid; a negative colour as the palette's first.
    w->symbolChosen(0);
    w->table1().setValue("style", 7);
    w->table1().setValue("colour", -5);
    img = w->preview()->grab().toImage();
    // The count is the same as for the red line because the thickness is still 3. A dashed line
    // would leave gaps and give fewer pixels.
    EXPECT_EQ(inkOf(img, detailcolour(0).rgb()), 5 * (int(0.9 * img.width()) - int(0.1 * img.width()) + 1));
    EXPECT_EQ(detailcolour(-5), detailcolour(0));
    w->cancelRow();

    // The label font: letters in the order B, I, U, S.
    QFont f("Liberation Sans", 11);
    // Only italic is set, so the stored style is the single letter I.
    f.setItalic(true);
    w->startInsert();
    w->applyLabelFont(f);
    EXPECT_EQ(w->table1().asString("labstyle"), "I");
    EXPECT_EQ(w->table1().asInteger("labsize"), 11);
    w->cancelRow();

    row("cplgph", {{"plot", "AWOB"}, {"graph", 1}, {"table", "DFWOB"}});
    auto c = open<Ttfcplcrv>(code("AWOB", 1));
    c->startInsert();
    type(c.get(), "editxfield", "wob");
    type(c.get(), "edityfield", "awob");
    c->postRow();
    ASSERT_FALSE(c->table1().editing()) << shown().join("|").toStdString();
    // No order field was typed: the x field, in upper case, is stored in its place.
    EXPECT_EQ(inFile("cplcrv", "AWOB", 1, 1, "zfield").toString(), "WOB");

    // A path curve in a plan view proposes east against north.
    row("pplgph", {{"plot", "PV"}, {"graph", 1}, {"type", "P"}});
    auto p = open<Ttfpplcrv>(code("PV", 1));
    p->startInsert();
    EXPECT_EQ(p->table1().asString("xfield"), "EAST");
    EXPECT_EQ(p->table1().asString("yfield"), "NORTH");
    // The button writes its choice into the pending row at once, so the row needs no posting
    // before the check.
    p->findChild<QAbstractButton*>("rbplan")->click();
    EXPECT_EQ(p->table1().asString("path"), "P");
    p->cancelRow();
}

// --- Shading -----------------------------------------------------------------------------

TEST_F(DetailEditors, ShadingOffersReferencesOfOneOrientationAndWritesItsRow) {
    graphs("DFSUHL", {1});
    row("dplshd", {{"plot", "OTHER"}, {"graph", 1}, {"no", 1}, {"type", "CC"}, {"ano", 1}, {"bno", 2}});
    ASSERT_TRUE(data::saveplotdefs());
    auto w = open<Ttfdplshd>(code("DFSUHL", 1));
    EXPECT_EQ(w->windowTitle(), "Shading for Depth Plot DFSUHL, Graph 1");
    QStringList asked;
    int answer = 2;
    // This hook stands in for the reference picker. It records the options offered and returns the
    // current answer, which is captured by reference so that the test can change it between
    // clicks.
    w->askReference = [&](const QString& options, const QString&) {
        asked << options;
        return answer;
    };
    w->startInsert();
    EXPECT_EQ(w->firstDesc()->text(), "Invalid reference");
    w->table1().setValue("type", "RR");
    w->table1().setValue("ano", 0);
    // With no first item there is no orientation to match, so the editor has to show its message
    // without asking; the empty list below confirms that.
    w->secondItemClick();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], "Select first reference before selecting second reference");
    EXPECT_TRUE(asked.isEmpty());
    answer = 4;
    w->firstItemClick();
    EXPECT_EQ(w->table1().asInteger("ano"), 4);
    answer = 2;
    w->secondItemClick();
    EXPECT_EQ(asked.back(), "5-Bottom of plot;6-X axis");
    // The answer is a position in the offered list, not a reference number. The second entry of
    // "5-Bottom of plot;6-X axis" is 6, so 6 is stored. With the first item all six were on offer,
    // and position and number were both 4.
    EXPECT_EQ(w->table1().asInteger("bno"), 6);
    EXPECT_EQ(w->firstDesc()->text(), "Top of plot");
    EXPECT_EQ(w->secondDesc()->text(), "X axis");
    // Fill colour 12: the RGB boxes show its number's bytes.
    type(w.get(), "editcolour", QString::number(255 + 128 * 256));
    EXPECT_EQ(w->rgbBox(0)->text(), "255");
    EXPECT_EQ(w->rgbBox(1)->text(), "128");
    EXPECT_EQ(w->rgbBox(2)->text(), "0");
    shot(w.get(), "shading-editor.png");
    w->postRow();
    ASSERT_FALSE(w->table1().editing()) << shown().join("|").toStdString();
    // The row alone was appended; the other plot's row is as it was.
    EXPECT_EQ(keysInFile("dplshd"), QStringList({"DFSUHL/1/1", "OTHER/1/1"}));
    EXPECT_EQ(inFile("dplshd", "DFSUHL", 1, 1, "type").toString(), "RR");
    EXPECT_EQ(inFile("dplshd", "OTHER", 1, 1, "type").toString(), "CC");
    // The next new row numbers on.
    w->startInsert();
    EXPECT_EQ(w->table1().asInteger("no"), 2);
    // An emptied first item is refused.
    w->findChild<QLineEdit*>("editano")->clear();
    w->table1().setValue("ano", QVariant());
    w->postRow();
    EXPECT_TRUE(shown().back().contains("First item must be entered"));
    w->cancelRow();
    // A curve to reference offers all six.
    w->table1().edit();
    w->table1().setValue("type", "CR");
    w->secondItemClick();
    // The options are separated by semicolons, so five of them mean six choices.
    EXPECT_EQ(asked.back().count(';'), 5);
    w->cancelRow();
}

// --- Lines -------------------------------------------------------------------------------

TEST_F(DetailEditors, LinePositionsConvertWithTheGraphUnitsAndButtonsAssign) {
    data::applywellunits(QStringLiteral("2")); // metres
    // Lengths are stored in feet and multiplied by this factor for display. The figures below
    // depend on it, so the test stops here if it is wrong.
    ASSERT_NEAR(data::units().lnfac(), 0.3048, 1e-9);
    row("dplgph", {{"plot", "DFSUHL"}, {"graph", 1}, {"table", "DFSURF"}, {"unittype", 0}});
    // Both start flags are off, so the positions are absolute: the depth is converted for display,
    // and 1000 shows as 304.8.
    row("dpllin", {{"plot", "DFSUHL"},
                   {"graph", 1},
                   {"no", 1},
                   {"sdepth", 1000.0},
                   {"svalue", 100.0},
                   {"svrel", false},
                   {"sdrel", false}});
    ASSERT_TRUE(data::saveplotdefs());
    auto w = open<Ttfdpllin>(code("DFSUHL", 1));
    EXPECT_EQ(w->windowTitle(), "Lines for Depth Plot DFSUHL, Graph 1");
    w->startEdit();
    auto* sdepth = w->findChild<QLineEdit*>("editsdepth");
    EXPECT_EQ(sdepth->text(), "304.8");
    EXPECT_EQ(w->positionUnit(0)->text(), data::units().lnlab());
    type(w.get(), "editsdepth", "609.6");
    shot(w.get(), "line-editor-metric.png");
    w->postRow();
    // Posting converts back: 609.6 / 0.3048 = 2000. The tolerance allows for rounding in the
    // division.
    EXPECT_NEAR(inFile("dpllin", "DFSUHL", 1, 1, "sdepth").toDouble(), 2000, 1e-6);

    // Vertical keeps the start value and spans the depth axis.
    w->verticalClick();
    EXPECT_TRUE(w->table1().asBoolean("sdrel"));
    EXPECT_DOUBLE_EQ(w->table1().asFloat("edepth"), 1);
    EXPECT_DOUBLE_EQ(w->table1().asFloat("evalue"), 100);
    EXPECT_FALSE(w->table1().asBoolean("evrel"));
    EXPECT_EQ(w->positionUnit(0)->text(), "[0-1]");
    w->postRow();
    // Horizontal on a relative start depth of 0.25.
    w->table1().edit();
    // The start depth is still relative from the vertical click, so 0.25 is a fraction of the
    // axis. Horizontal copies it and its flag to the end and makes the values run relatively up to
    // 1.
    w->table1().setValue("sdepth", 0.25);
    w->horizontalClick();
    EXPECT_DOUBLE_EQ(w->table1().asFloat("edepth"), 0.25);
    EXPECT_TRUE(w->table1().asBoolean("edrel"));
    EXPECT_TRUE(w->table1().asBoolean("svrel"));
    EXPECT_DOUBLE_EQ(w->table1().asFloat("evalue"), 1);
    w->postRow();
    // A relative position is shown unconverted. With the metre factor applied it would read about
    // 0.08.
    EXPECT_EQ(sdepth->text(), "0.25");
    // A relative 0.126 shows as 0.13.
    EXPECT_EQ(plotdef::positiontext(0.126, true, {}, 8, 2), "0.13");
    // A new line gets the next number; the grid shows fractions as they stand.
    w->startInsert();
    EXPECT_EQ(w->table1().asInteger("no"), 2);
    w->postRow();
    EXPECT_EQ(keysInFile("dpllin"), QStringList({"DFSUHL/1/1", "DFSUHL/1/2"}));

    // The next graph's values are in its own unit (here depths, in metres).
    row("dplgph", {{"plot", "DFSUHL"}, {"graph", 2}, {"table", "DFSURF"}, {"unittype", 1}});
    row("dpllin", {{"plot", "DFSUHL"}, {"graph", 2}, {"no", 1}, {"svalue", 1000.0}, {"svrel", false}});
    w->stepGraph(1);
    ASSERT_EQ(w->graph(), 2);
    w->startEdit();
    EXPECT_EQ(w->findChild<QLineEdit*>("editsvalue")->text(), "304.8");
    EXPECT_EQ(w->positionUnit(1)->text(), data::unitlabel(1));
    w->cancelRow();
}

TEST_F(DetailEditors, CrossNotePositionsConvertByTheirOwnAxis) {
    data::applywellunits(QStringLiteral("2"));
    // The axes get different units, so converting x by the unit of y would show up in the stored
    // position.
    row("cplgph", {{"plot", "AWOB"}, {"graph", 1}, {"table", "DFWOB"}, {"xunit", 1}, {"yunit", 0}});
    ASSERT_TRUE(data::saveplotdefs());
    auto w = open<Ttfcplnot>(code("AWOB", 1));
    EXPECT_EQ(w->windowTitle(), "Notes for Cross Plot AWOB, Graph 1");
    w->startInsert();
    EXPECT_DOUBLE_EQ(w->table1().asFloat("xpos"), 2);
    EXPECT_TRUE(w->table1().asBoolean("yrel"));
    // Only x is made absolute; y keeps its relative default, so the test covers both kinds in one
    // row.
    w->findChild<QCheckBox*>("cbxrel")->click();
    EXPECT_FALSE(w->table1().asBoolean("xrel"));
    type(w.get(), "editxpos", "304.8");
    w->textBox()->setPlainText("Bit balling");
    w->postRow();
    ASSERT_FALSE(w->table1().editing()) << shown().join("|").toStdString();
    // The typed 304.8 metres are stored as 1000 feet, while the relative y position stays at its
    // default of 2 without conversion.
    EXPECT_NEAR(inFile("cplnot", "AWOB", 1, 1, "xpos").toDouble(), 1000, 1e-6);
    EXPECT_DOUBLE_EQ(inFile("cplnot", "AWOB", 1, 1, "ypos").toDouble(), 2);
    EXPECT_EQ(w->positionUnit(0)->text(), data::unitlabel(1));
}

// --- Notes -------------------------------------------------------------------------------

TEST_F(DetailEditors, NewNoteDefaultsSameAsTextAndClosingRewritesOnlyItsGraph) {
    graphs("DFSUHL", {1, 2});
    row("dplnot", {{"plot", "DFSUHL"}, {"graph", 2}, {"no", 1}, {"text", "Other graph"}});
    row("dplnot", {{"plot", "OTHER"}, {"graph", 1}, {"no", 1}, {"text", "Other plot"}});
    ASSERT_TRUE(data::saveplotdefs());
    auto w = open<Ttfdplnot>(code("DFSUHL", 1));
    EXPECT_EQ(w->windowTitle(), "Notes for Depth Plot DFSUHL, Graph 1");
    w->startInsert();
    // The reference stays on the editor's own table, so the checks below follow the row through
    // insert, post and edit.
    Dataset& t = w->table1();
    EXPECT_EQ(t.asInteger("no"), 1);
    EXPECT_DOUBLE_EQ(t.asFloat("depth"), 2);
    EXPECT_DOUBLE_EQ(t.asFloat("value"), 2);
    EXPECT_TRUE(t.asBoolean("drel"));
    EXPECT_TRUE(t.asBoolean("vrel"));
    EXPECT_TRUE(t.asBoolean("box"));
    EXPECT_TRUE(t.asBoolean("boxtrans"));
    EXPECT_DOUBLE_EQ(t.asFloat("boxmarg"), 0.05);
    EXPECT_EQ(t.asInteger("boxthk"), 2);
    EXPECT_EQ(t.asString("fonttype"), "Arial");
    EXPECT_EQ(t.asInteger("fontsize"), 8);
    EXPECT_EQ(t.asString("tjust"), "L");
    EXPECT_EQ(t.asString("vjust"), "T");
    EXPECT_TRUE(w->sameAsText()->isChecked());
    EXPECT_EQ(w->findChild<QLineEdit*>("editdepth")->text(), "2");
    // A note of blanks only is refused.
    w->textBox()->setPlainText("   ");
    w->postRow();
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_TRUE(shown().back().startsWith("Enter Text"));
    EXPECT_TRUE(t.editing());
    w->textBox()->setPlainText("Overpull limit\r\nsecond line");
    w->postRow();
    ASSERT_FALSE(t.editing());
    // QPlainTextEdit hands its text back with a bare line feed, so the CR LF in the file shows
    // that the editor restores that form when it posts.
    EXPECT_EQ(inFile("dplnot", "DFSUHL", 1, 1, "text").toString(), "Overpull limit\r\nsecond line");
    // The grid cuts a note to 30 characters. This one has 14 + 2 + 11 = 27, so it appears whole,
    // line break included.
    EXPECT_EQ(w->model()->data(w->model()->index(0, 3)).toString(), QString("Overpull limit\r\nsecond line").left(30));

    // "Same as text" copies the font colour into the box colour.
    w->startEdit();
    // setChecked() does not emit clicked, so the handler is called by hand each time. The box has
    // to be off first, or the separate box colour 5 could not be told from a copied one.
    w->sameAsText()->setChecked(false);
    w->sameAsTextClick(false);
    type(w.get(), "editboxcol", "5");
    type(w.get(), "editfontcol", "9");
    w->sameAsText()->setChecked(true);
    w->sameAsTextClick(true);
    EXPECT_EQ(t.asInteger("boxcol"), 9);
    w->postRow();
    EXPECT_EQ(inFile("dplnot", "DFSUHL", 1, 1, "boxcol").toInt(), 9);

    // Closing rewrites this graph only: the other graph's and plot's notes stay.
    t.edit();
    // The number is changed in the table directly, past the editor's own post, so the file still
    // holds number 1 until the window closes. Afterwards 3 must have replaced 1, not joined it.
    t.setValue("no", 3);
    t.post();
    w->close();
    EXPECT_EQ(keysInFile("dplnot"), QStringList({"DFSUHL/1/3", "DFSUHL/2/1", "OTHER/1/1"}));
    EXPECT_EQ(inFile("dplnot", "OTHER", 1, 1, "text").toString(), "Other plot");
}

// --- From the running program ---------------------------------------------------------

// The delivered example well after a torque-and-drag run: the hook-load plot's
// window opens the note and line editors; a note and a line added there are
// drawn on the rebuilt plot.
TEST(DetailEditorsExample, NoteAndLineFromTheHookLoadPlotWindowAreDrawn) {
    // The run works on a temporary copy of the system folder, because the calculation and the
    // editors write into the well's folders. The folder is removed when the test ends.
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
    MessageRecorder recorder;
    registerAllForms();
    // The folders are set before the data sets and units are initialised. This test does not use
    // the fixture, so it builds up all shared state itself and resets it at the end.
    data::getdirectories({sys, sys + "EXAMPLE/", scen, scen + "backup/", "P"});
    data::initdatasets();
    data::initunits();
    shell::Context& ctx = shell::context();
    ctx.wellname = "EXAMPLE";
    ctx.scenname = "PLAN1";
    ctx.sysdir() = sys;
    ctx.welldir() = sys + "EXAMPLE/";
    ctx.scendir() = scen;
    ctx.scentype() = "P";
    data::Dataset& wells = data::table("wells");
    // The wells table is shared by the whole process and may have been filled already, so it is
    // loaded only when empty.
    if (wells.isEmpty()) {
        ASSERT_TRUE(data::loadsys(wells, "wells").ok());
    }
    ASSERT_TRUE(wells.locate("code", "EXAMPLE"));
    data::setunits(data::vartotext(wells.value("units")));
    ASSERT_TRUE(data::loadscenario());
    scenario::TadPlanInputs in = scenario::readtadplaninputs();
    // Only the first kind is calculated, and the plots are limited to the same selection below; it
    // is enough to produce DFSUHL.
    in.kinds.fill(false);
    in.kinds[0] = true;
    in.dacalc = in.racalc = false;
    scenario::TadPlanHooks hooks;
    hooks.message = [&](const QString& m) { shown << m; };
    auto engine = scenario::maketadengine();
    ASSERT_TRUE(scenario::tadplan(*engine, in, hooks).ok);
    scenario::TadPlotOptions o = scenario::readtadplotoptions();
    o.kinds = in.kinds;
    Status plotsSaved;
    ASSERT_TRUE(scenario::tadplots(o, false, {}, plotsSaved).contains("DFSUHL"));
    ASSERT_TRUE(plotsSaved.ok());
    // An empty printer list keeps the plot layer independent of the printers on the machine
    // running the test.
    setprinterlister([] { return QStringList(); });
    installplotprinter();
    plot::resetplotlayer();
    plot::plotinitpage();
    plot::set_bitdepth(0);
    ASSERT_TRUE(plot::build_depthplot("DFSUHL"));
    const QString out = qEnvironmentVariable("ZELKOR_SHOT_DIR");

    auto plotWindow = [&] {
        QList<QWidget*> found = windowsNamed("pfdepth");
        // The last match is taken each time instead of keeping a pointer, since plotting from an
        // editor can put another window in place of the first.
        return found.isEmpty() ? nullptr : qobject_cast<Tpfdepth*>(found.back());
    };
    // An open plot window is reused and one is shown only if none is visible. Failures are
    // recorded with EXPECT and answered with a null pointer, because ASSERT cannot be used in a
    // function that returns a value; the caller's ASSERT then stops the test.
    auto openFromPlot = [&](const char* button, const char* form) -> DetailEditor* {
        Tpfdepth* pf = plotWindow();
        if (!pf) {
            pf = qobject_cast<Tpfdepth*>(showform("pfdepth"));
            if (!pf)
                return nullptr;
            pf->resize(1200, 900);
            // The window becomes ready through the event loop, so the test waits up to three
            // seconds before using its buttons.
            EXPECT_TRUE(QTest::qWaitFor([&] { return pf->ready(); }, 3000));
        }
        auto* b = pf->findChild<QPushButton*>(button);
        EXPECT_TRUE(b && b->isEnabled()) << button;
        if (!b)
            return nullptr;
        b->click();
        QApplication::processEvents();
        const QList<QWidget*> w = windowsNamed(form);
        return w.isEmpty() ? nullptr : qobject_cast<DetailEditor*>(w[0]);
    };

    // A note, from the plot window's "&Notes".
    auto* notes = qobject_cast<NoteEditor*>(openFromPlot("btnnote", "tfdplnot"));
    // A cast of a null pointer is null too, so this catches both a window that did not open and
    // one of the wrong type.
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->plotCode(), "DFSUHL");
    EXPECT_EQ(notes->graph(), 1);
    notes->startInsert();
    notes->textBox()->setPlainText("Overpull margin reached");
    notes->postRow();
    ASSERT_FALSE(notes->table1().editing()) << recorder.messages.join("|").toStdString();
    notes->resize(1000, 600);
    if (!out.isEmpty())
        notes->grab().save(data::withSlash(out) + "note-editor.png");
    // This plots again from the editor, so the line editor below is opened from a plot that
    // already has the note.
    notes->plotClick();
    QApplication::processEvents();

    // A line with a legend, from the rebuilt plot window's "&Lines".
    auto* lines = qobject_cast<LineEditor*>(openFromPlot("btnline", "tfdpllin"));
    ASSERT_TRUE(lines);
    lines->startInsert();
    lines->table1().setValue("legend", "Max hook load");
    lines->table1().setValue("svalue", 0.6);
    lines->table1().setValue("svrel", true);
    lines->table1().setValue("colour", 12);
    lines->table1().setValue("thick", 3);
    // This must come after the start value is set, because it copies 0.6 and its relative flag to
    // the end of the line. Called earlier, it would copy the old start value and the line would
    // not be vertical.
    lines->verticalClick();
    lines->postRow();
    ASSERT_FALSE(lines->table1().editing());
    lines->resize(1000, 600);
    if (!out.isEmpty())
        lines->grab().save(data::withSlash(out) + "line-editor.png");
    lines->plotClick();
    QApplication::processEvents();

    // Both are drawn on the plot the window shows now.
    Tpfdepth* pf = plotWindow();
    ASSERT_TRUE(pf);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pf->ready(); }, 3000));
    if (!out.isEmpty()) {
        pf->btnfitwidthClick();
        QTest::qWait(50);
        pf->grab().save(data::withSlash(out) + "hookload-with-note-and-line.png");
    }
    // The plot is drawn once more onto a canvas that records its operations, so texts can be
    // compared as strings and not as pixels. The earlier canvas is put back straight after
    // drawing, since the recorder is local to this test.
    plot::RecordingCanvas rec;
    plot::PlotCanvas* saved = plot::plotgetcanvas();
    plot::plotsetcanvas(&rec);
    plot::draw_depthplot("DFSUHL");
    plot::plotsetcanvas(saved);
    QStringList texts;
    for (const auto& op : rec.opsOf(plot::RecordingCanvas::Kind::Text))
        texts << op.text;
    EXPECT_TRUE(texts.contains("Overpull margin reached")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Max hook load")) << texts.join('|').toStdString();
    auto file = std::make_unique<Dataset>();
    ASSERT_TRUE(file->loadFromFile(scen + "dpllin.zkv").ok());
    // At least one row is asked for, not exactly one, because the delivered well may bring lines
    // of its own.
    EXPECT_GE(file->recordCount(), 1);

    // The plot window is named here as well, since its name does not begin with "tf" like the
    // editors'.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->objectName().startsWith("tf") || w->objectName() == "pfdepth"))
            w->close();
    QApplication::processEvents();
    // The printer lister, plot state, context, message sink and folders are shared by the process.
    // They are cleared here because the sink refers to a local list and the folders to the
    // temporary copy, and both end with this test.
    setprinterlister(nullptr);
    plot::resetplotlayer();
    plot::reset_plotstate();
    shell::resetcontext();
    data::uiSink().message = nullptr;
    data::getdirectories({});
}

} // namespace
