/*
 * Exercises the hole profile window together with the library of standard sizes beside it. Rows
 * typed in the panel go to the scenario's hole table, while saving a size writes to the holecomp
 * library in the system folder. Picking a size carries its values the other way, from the library
 * into the row being edited. The tests read both files back from disk, so they check what was
 * saved and not just what the window shows.
 */
#include "wellbore/ttfhole.h"

#include "common/librarygrid.h"
#include "inputfixture.h"
#include "shell/context.h"

#include <QDialog>
#include <QDir>
#include <QTimer>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class HoleEditor : public test::InputEditorFixture {
protected:
    Ttfhole* hole() { return open<Ttfhole>("tfhole"); }
    // Highlights a standard size by its code.
    void highlight(Ttfhole* h, const QString& code) {
        // Moves the current record of the size grid's own copy of the library, which is the record
        // that Return later picks. A failed assertion leaves only this helper, so the calling test
        // runs on.
        ASSERT_TRUE(h->sizes()->copy().locate("CODE", code)) << code.toStdString();
    }
    std::unique_ptr<data::Dataset> library() { return readFile(sys + "holecomp.zkv"); }
};

TEST_F(HoleEditor, IntervalsAreCheckedAndStoredInDepthOrder) {
    Ttfhole* h = hole();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->windowTitle(), "Hole Profile Details");
    EXPECT_FALSE(h->searchBox()->isVisible());
    // The deeper interval is entered first, so finding 0 before 5000 in the file shows that the
    // rows were put in order.
    addRow({{"DEPTH", "5000"}, {"DIAM", "8.5"}, {"DESC", "8-1/2 hole"}});
    addRow({{"DEPTH", "0"}, {"DIAM", "12.25"}});
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();

    // Both faults are reported in a single message, one per line, and the row stays in insert
    // state so that it can be corrected.
    addRow({{"DEPTH", "-1"}, {"DIAM", "0"}});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().front().startsWith("Top Depth must be >= 0\nDiameter must be > 0\n"));
    EXPECT_EQ(h->table1().state(), data::DatasetState::Insert);
    QTest::keyClick(box("DEPTH"), Qt::Key_Escape);

    EXPECT_EQ(fileColumn("hole", "DEPTH"), (std::vector<QVariant>{0.0, 5000.0}));
    EXPECT_EQ(fileColumn("hole", "DIAM"), (std::vector<QVariant>{12.25, 8.5}));
}

TEST_F(HoleEditor, AFailedSaveIsShownOnce) {
    Ttfhole* h = hole();
    ASSERT_TRUE(h);
    QFile::remove(scen + "hole.zkv");
    ASSERT_TRUE(QDir().mkpath(scen + "hole.zkv")); // a directory where the file must go
    addRow({{"DEPTH", "0"}, {"DIAM", "12.25"}});
    // Neither the store nor the window is silent, and the two do not both speak.
    const QStringList all = shown() + messages;
    ASSERT_EQ(all.size(), 1) << all.join("|").toStdString();
    EXPECT_TRUE(all.front().contains(scen + "hole.zkv")) << all.front().toStdString();
    // The row stays in the window's table even though it could not be written.
    EXPECT_EQ(h->table1().recordCount(), 1);
}

TEST_F(HoleEditor, PickingASizeFillsDiameterAndDescriptionAndLeavesTheDepth) {
    Ttfhole* h = hole();
    QTest::keyClick(h->grid(), Qt::Key_F10);
    highlight(h, "8-1/2");
    // F3 moves from the panel to the list of sizes, and Return takes the highlighted size and
    // gives the focus back to the depth box.
    QTest::keyClick(box("DEPTH"), Qt::Key_F3);
    EXPECT_TRUE(h->sizes()->hasFocus());
    QTest::keyClick(h->sizes(), Qt::Key_Return);
    EXPECT_EQ(box("DIAM")->text(), "8.500");
    EXPECT_EQ(box("DESC")->text(), "8-1/2 in bit");
    EXPECT_EQ(box("DESC")->objectName(), "EditDESC");
    EXPECT_TRUE(box("DEPTH")->hasFocus());
    EXPECT_TRUE(box("DEPTH")->text().isEmpty());
    QTest::keyClick(box("DEPTH"), Qt::Key_F12);
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    auto f = readFile(scen + "hole.zkv");
    ASSERT_EQ(f->recordCount(), 1);
    EXPECT_EQ(f->asFloat("DEPTH"), 0.0); // a missing depth reads as 0
    EXPECT_EQ(f->asFloat("DIAM"), 8.5);
    EXPECT_EQ(f->asString("DESC"), "8-1/2 in bit");
}

// A metric size saved into the library is stored in inches, as the user's own
// row, and shows as it was typed when picked again after a restart.
TEST_F(HoleEditor, SavingASizeAsksBeforeOverwritingAndStoresInches) {
    // The size below is typed as 215.9 mm, which is 215.9 / 25.4 = 8.5 in.
    data::setunits("111112"); // diameters in mm
    Ttfhole* h = hole();
    addRow({{"DEPTH", "0"}, {"DIAM", "215.9"}, {"DESC", "Metric bit"}});

    input->setAnswer(QString()); // nothing typed: nothing saved
    press("btnsave");
    input->setAnswer(std::nullopt); // Cancel
    press("btnsave");
    // Typed in lower case, the code has to be found as MB216.
    input->setAnswer("mb216");
    press("btnsave");
    EXPECT_EQ(input->prompts.last(), "Enter a code for the new component (Max 6 characters, case ignored)");
    auto lib = library();
    ASSERT_TRUE(lib->locate("CODE", "MB216"));
    EXPECT_NEAR(lib->asFloat("DIAM"), 8.5, 1e-9);
    EXPECT_TRUE(lib->asBoolean("USER"));
    // Counted after MB216 was added, so an unchanged count further down proves that overwriting
    // 8-1/2 replaced its row and added none.
    const int count = lib->recordCount();

    // An existing code: Cancel leaves the library as it was, OK replaces the row.
    const QByteArray before = test::readAll(sys + "holecomp.zkv");
    input->setAnswer("8-1/2");
    recorder->setAnswer(QMessageBox::Cancel);
    press("btnsave");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown().front(), "An item with code 8-1/2 already exists. Overwrite it?");
    EXPECT_EQ(test::readAll(sys + "holecomp.zkv"), before);
    recorder->setAnswer(QMessageBox::Ok);
    press("btnsave");
    lib = library();
    EXPECT_EQ(lib->recordCount(), count);
    ASSERT_TRUE(lib->locate("CODE", "8-1/2"));
    EXPECT_EQ(lib->asString("DESC"), "Metric bit");

    // After a restart the saved size shows in millimetres as typed.
    w->close();
    // The old window goes before the tables are set up again, so that hole() below builds a new
    // one on the reloaded library.
    delete w.data();
    data::initdatasets();
    ASSERT_TRUE(data::loadlibraries().ok());
    // The units are chosen again after the tables are reinitialised and before the window opens.
    data::setunits("111112");
    h = hole();
    highlight(h, "MB216");
    // Record numbers start at 1 and model rows at 0, hence the subtraction. The stored 8.5 in must
    // show as 215.9 again.
    EXPECT_EQ(h->sizes()->model()->data(h->sizes()->model()->index(h->sizes()->copy().recNo() - 1, 1)).toString(),
              "215.9");
}

} // namespace

namespace {

// The copy brings the other scenario's hole and its description; a scenario
// without a hole file changes nothing.
TEST_F(HoleEditor, CopyFromAnotherScenarioBringsTheHoleDescription) {
    const QString other = well + "OTHER/";
    ASSERT_TRUE(QDir().mkpath(other));
    {
        // A separate dataset with the scenario's structure writes the other folder's file without
        // touching the scenario in memory.
        data::Dataset sc;
        ASSERT_TRUE(data::definetable(sc, "scenario"));
        sc.append();
        sc.setValue("hole", "Big hole");
        sc.post();
        ASSERT_TRUE(data::saveto(sc, "scenario", other).ok());
    }
    data::Dataset& sc = data::table("scenario");
    sc.append();
    sc.setValue("hole", "Small hole");
    sc.post();
    storeRows("hole", {{{"DEPTH", 0.0}, {"DIAM", 6.0}}});
    // Stands in for the scenario picker: it leaves the chosen folder in xstring and accepts
    // itself. The zero timer fires once events are being processed, so the dialog is accepted
    // while it is running and not before.
    registerForm("dfluscen", [other](QWidget* p) {
        auto* d = new QDialog(p);
        QTimer::singleShot(0, d, [d, other] {
            shell::context().xstring = other;
            d->accept();
        });
        return d;
    });
    hole();
    // The other folder has a scenario file but no hole file yet, so the copy reports this and
    // keeps the single row.
    press("btncopytemp");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown().front(), "Table hole.zkv not found in directory " + other);
    EXPECT_EQ(w->table1().recordCount(), 1);

    {
        data::Dataset h;
        ASSERT_TRUE(data::definetable(h, "hole"));
        for (double d : {0.0, 2000.0}) {
            h.append();
            h.setValue("DEPTH", d);
            h.setValue("DIAM", 17.5);
            h.post();
        }
        ASSERT_TRUE(data::saveto(h, "hole", other).ok());
    }
    // With the file in place, the same button replaces the row of 6.0 with the two copied ones,
    // and the scenario's description changes from "Small hole" to "Big hole".
    press("btncopytemp");
    EXPECT_EQ(shell::context().xtitle, "Hole definition");
    EXPECT_EQ(w->table1().recordCount(), 2);
    EXPECT_EQ(fileColumn("hole", "DEPTH"), (std::vector<QVariant>{0.0, 2000.0}));
    EXPECT_EQ(data::table("scenario").asString("hole"), "Big hole");
}

} // namespace
