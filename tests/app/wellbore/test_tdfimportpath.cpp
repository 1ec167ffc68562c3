/*
 * Imports survey text files into path tables through the import dialog and checks the messages,
 * the preview and the stored .zkv file. Each test writes its text to a file, and open() passes the
 * target table and file name through the shell context before begin() reads them. Columns, units
 * and the first line are then typed or clicked as a user would. The list from shown() grows across
 * clicks until a test clears it, so its order and length show which step reported what. Saved
 * column formats and cancelling a running import are covered too.
 */
#include "wellbore/tdfimportpath.h"

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "common/messages.h"
#include "core/testutil.h"
#include "shell/context.h"
#include "shell/impformats.h"

#include "modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zelkor;

namespace {

class ImportPathDialog : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        dlg = std::make_unique<app::Tdfimportpath>();
    }
    void TearDown() override {
        dlg.reset();
        test::EditorFixture::TearDown();
    }
    QString scenFile(const QString& table) const { return scen + table + ".zkv"; }

    // The name is the same for every text, so a later call replaces the earlier file, and the .csv
    // ending says nothing about the layout inside.
    QString file(const QByteArray& text) {
        const QString path = sys + "survey.csv";
        test::writeAll(path, text);
        return path;
    }

    // The context must be filled before begin(), which takes its table and file from there. When
    // begin() refuses the target the dialog is not shown and the caller gets false.
    bool open(const QString& table, const QString& fileName) {
        shell::context().xcode = table;
        shell::context().xstring = fileName;
        if (!dlg->begin())
            return false;
        dlg->show();
        return true;
    }

    // ASSERT macros need a void function, so a missing child is recorded with EXPECT, naming the
    // child, and the null pointer is returned.
    template <class T = QWidget> T* w(const char* name) {
        T* c = dlg->findChild<T*>(name);
        EXPECT_TRUE(c) << name;
        return c;
    }

    // Selecting the old text first makes the typed keys replace it instead of being added to it.
    void type(const char* name, const QString& text) {
        QLineEdit* e = w<QLineEdit>(name);
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    void click(const char* name) { QTest::mouseClick(w<QAbstractButton>(name), Qt::LeftButton); }

    std::unique_ptr<app::Tdfimportpath> dlg;
};

TEST_F(ImportPathDialog, CommaSeparatedMetresImportIntoPathInFeet) {
    ASSERT_TRUE(open("path", file("MD,INC,AZI\n0,0,0\n30.48,3,0\n31,3.1,0\n60.96,6,90\n")));
    EXPECT_TRUE(w<QRadioButton>("rbcsv")->isChecked());
    EXPECT_TRUE(w<QRadioButton>("rbpath")->isChecked());
    EXPECT_FALSE(w<QRadioButton>("rbplanpath")->isEnabled());
    EXPECT_EQ(w<QLabel>("labpos")->text(), QStringLiteral("Pos"));
    EXPECT_TRUE(w<QLineEdit>("editmend")->isHidden());
    // Five lines, a marker and a ruler before the first.
    QListWidget* lb = w<QListWidget>("lbfile");
    ASSERT_EQ(lb->count(), 7);
    EXPECT_EQ(lb->item(2)->text(), QStringLiteral(" 1|      MD     INC     AZI"));

    // The file chooser offers every file first.
    EXPECT_TRUE(app::pathfilefilter().startsWith("All files (*);;"));
    // Another layout shows the preview as that layout reads it.
    const QString csvRuler = lb->item(0)->text();
    click("rbpos");
    EXPECT_NE(lb->item(0)->text(), csvRuler);
    click("rbcsv");
    EXPECT_EQ(lb->item(0)->text(), csvRuler);

    // In a comma-separated file a position is the number of the value in the line, not a character
    // column, so depth, inclination and azimuth are 1, 2 and 3. The first line is 2 to step over
    // the header.
    type("editmpos", "1");
    type("EDITIPOS", "2");
    type("EDITAPOS", "3");
    type("editfirst", "2");
    type("editmin", "3");
    click("btndisplay");
    // The preview pads each comma-separated value to eight characters, so the marker line carries
    // eight letters for each of the three values.
    EXPECT_TRUE(lb->item(0)->text().startsWith(QStringLiteral("  |MMMMMMMMIIIIIIIIAAAAAAAA ")));

    // No unit has been chosen yet, which must stop the import before anything is written.
    click("btnimport");
    ASSERT_EQ(shown(), QStringList{"Select ft or m for units using in text file"});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(scenFile("path")));

    EXPECT_EQ(w<QLabel>("labminunit")->text(), "ft / m");
    click("rbm");
    // The minimum distance is in the file's depth unit, shown beside its box.
    EXPECT_EQ(w<QLabel>("labminunit")->text(), "m");
    click("btnimport");
    // The station left out for the minimum distance is told, with the distance.
    ASSERT_EQ(shown().size(), 2) << shown().join('\n').toStdString();
    EXPECT_TRUE(shown()[1].contains("minimum distance")) << shown()[1].toStdString();
    EXPECT_TRUE(shown()[1].endsWith(": 1 (3 m)")) << shown()[1].toStdString();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());

    data::Dataset ds;
    ASSERT_TRUE(ds.loadFromFile(scenFile("path")));
    // Four stations are read. 31 - 30.48 = 0.52 m is below 3 m, so that one is dropped; 30.48 m
    // and 60.96 m become 100 ft and 200 ft.
    ASSERT_EQ(ds.recordCount(), 3) << "31 m lies within 3 m of 30.48 m";
    ds.setRecNo(2);
    EXPECT_NEAR(ds.asFloat("DEPTH"), 100.0, 1e-9);
    EXPECT_EQ(ds.asFloat("INC"), 3.0);
    ds.last();
    EXPECT_NEAR(ds.asFloat("DEPTH"), 200.0, 1e-9);
    EXPECT_EQ(ds.asFloat("AZI"), 90.0);
    EXPECT_TRUE(data::table("path").isEmpty()) << "the table in memory is read by its editor";
}

TEST_F(ImportPathDialog, PositionalChecksAndBadFilesChangeNothing) {
    ASSERT_TRUE(open("actpath", file("  100.0   1.0  10.0\n  200.0   2.0  x\n")));
    // The text is again in survey.csv, so the positional layout cannot have been picked from the
    // file name.
    EXPECT_TRUE(w<QRadioButton>("rbpos")->isChecked());
    EXPECT_EQ(w<QLabel>("labpos")->text(), QStringLiteral("Start"));
    EXPECT_FALSE(w<QLineEdit>("editmend")->isHidden());
    click("rbft");
    type("editfirst", "1");
    // Zero counts as no position, so the first import stops at the check for start columns.
    for (const char* name : {"editmpos", "editmend", "EDITIPOS", "Editiend", "EDITAPOS", "Editaend"})
        type(name, "0");
    click("btnimport");
    type("editmpos", "1");
    type("editmend", "7");
    type("EDITIPOS", "8");
    type("Editiend", "13");
    type("EDITAPOS", "14");
    type("Editaend", "12");
    click("btnimport");
    type("Editaend", "19");
    click("btnimport");
    ASSERT_EQ(shown().size(), 3);
    EXPECT_EQ(shown()[0], QStringLiteral("Enter start column for each value"));
    EXPECT_EQ(shown()[1], QStringLiteral("Enter end column for each value > start column"));
    EXPECT_TRUE(shown()[2].startsWith(QStringLiteral("Line 2 of "))) << shown()[2].toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(scenFile("actpath")));
}

// Cancel stays live while the import runs: it stops the import, nothing is
// imported, and the dialog stays open.
TEST_F(ImportPathDialog, CancelStopsARunningImport) {
    // The file is made long enough that the import is still running when the cancel arrives.
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i * 10) + ",1,2\n";
    ASSERT_TRUE(open("path", file(text)));
    click("rbft");
    type("editmpos", "1");
    type("EDITIPOS", "2");
    type("EDITAPOS", "3");
    EXPECT_TRUE(w<QPushButton>("btncancel")->isEnabled());
    // The timer is armed before the import starts because the click on import returns only when
    // the import is over. It can fire in time only if the import lets events through while it
    // works.
    QTimer::singleShot(0, dlg.get(), [this] {
        EXPECT_TRUE(w<QPushButton>("btncancel")->isEnabled());
        click("btncancel");
    });
    click("btnimport");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Import cancelled")) << shown()[0].toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(scenFile("path")));
    // Cancel closes the dialog again once nothing runs.
    click("btncancel");
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ImportPathDialog, UnknownTargetAndUnreadableFile) {
    EXPECT_FALSE(open("string", QString()));
    EXPECT_EQ(shown(), QStringList{"Invalid path type"});

    shown().clear();
    // This file is never written. An unreadable file, unlike an unknown table, still opens the
    // dialog, but with the import button disabled.
    ASSERT_TRUE(open("planpath", sys + "missing.txt"));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("missing.txt"));
    EXPECT_FALSE(w<QPushButton>("btnimport")->isEnabled());
}

TEST_F(ImportPathDialog, FormatsAreSavedAndLoadedForTheTablePath) {
    app::registerAllForms();
    ASSERT_TRUE(open("path", file("0,0,0\n")));
    // Inclination gets position 0, so the saved format holds two rows, depth and azimuth, and
    // azimuth is at index 1.
    type("editmpos", "2");
    type("EDITIPOS", "0");
    type("EDITAPOS", "5");
    type("editfirst", "3");
    // The handler must be in place before the click, which blocks in the modal dialog until OK is
    // pressed. The code is typed in lower case and is found below as SVY1.
    test::whenModal([](QWidget* dlg) {
        auto* code = dlg->findChild<QLineEdit*>("editcode");
        code->selectAll();
        QTest::keyClicks(code, "svy1");
        QTest::mouseClick(dlg->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    click("btnsave");
    shell::ImportFormat f;
    ASSERT_TRUE(shell::loadimportformat("path", "SVY1", f));
    EXPECT_EQ(f.format, "C");
    EXPECT_EQ(f.fline, 3);
    ASSERT_EQ(f.fields.size(), 2) << "a value without a position has no row";
    EXPECT_EQ(f.fields[1].field, "azi");
    EXPECT_EQ(f.fields[1].spos, 5);

    // Loading puts the positions back and clears the one the format lacks.
    type("editmpos", "7");
    type("EDITIPOS", "8");
    type("editfirst", "1");
    test::whenModal([](QWidget* dlg) { QTest::mouseClick(dlg->findChild<QPushButton*>("OKBtn"), Qt::LeftButton); });
    click("btnload");
    EXPECT_EQ(w<QLineEdit>("editmpos")->text(), "2");
    EXPECT_EQ(w<QLineEdit>("EDITIPOS")->text(), "0");
    EXPECT_EQ(w<QLineEdit>("EDITAPOS")->text(), "5");
    EXPECT_EQ(w<QLineEdit>("editfirst")->text(), "3");
    EXPECT_TRUE(w<QRadioButton>("rbcsv")->isChecked());

    // Saving again under the same code asks first; No keeps the saved format.
    recorder->setAnswer(QMessageBox::No);
    type("EDITAPOS", "9");
    // OK is pressed without typing a code, and the question about an existing format still
    // appears, so the box already holds SVY1.
    test::whenModal([](QWidget* dlg) { QTest::mouseClick(dlg->findChild<QPushButton*>("OKBtn"), Qt::LeftButton); });
    click("btnsave");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Format with same code exists this table."));
    ASSERT_TRUE(shell::loadimportformat("path", "SVY1", f));
    // The position is still 5, not the 9 typed before the refused save.
    EXPECT_EQ(f.position("azi").spos, 5);
}

} // namespace

// Every box is read whole before a preview, an import or a saved format: a
// position, the first line and the minimum distance that do not read are
// refused with the box's caption, and nothing is imported.
TEST_F(ImportPathDialog, BoxesThatDoNotReadWholeAreRefused) {
    ASSERT_TRUE(open("actpath", file("  100.0   1.0  10.0\n  200.0   2.0  20.0\n")));
    click("rbft");
    // This set imports cleanly, so each case below fails because of the one box it spoils.
    const std::pair<const char*, const char*> good[] = {{"editmpos", "1"},  {"editmend", "7"},  {"EDITIPOS", "8"},
                                                        {"Editiend", "13"}, {"EDITAPOS", "14"}, {"Editaend", "19"},
                                                        {"editfirst", "1"}, {"editmin", "10"}};
    for (const auto& [name, text] : good)
        type(name, text);
    const struct {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"editmpos", "1x", "'1x' is not a valid integer value for Meas depth Start"},
        {"Editaend", "19.5.1", "'19.5.1' is not a valid integer value for Azimuth End"},
        {"editfirst", "3000000000", "'3000000000' is out of range for First line (-2147483648 to 2147483647)"},
        {"editmin", "10 ft",
         "'10 ft' is not a valid floating point value for Minimum distance between imported points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit* e = w<QLineEdit>(c.box);
        // The good text is put back at the end of each round; otherwise an earlier bad box would
        // be reported in place of the one under test.
        const QString before = e->text();
        type(c.box, c.text);
        shown().clear();
        click("btnimport");
        EXPECT_EQ(shown().join('|').toStdString(), std::string(c.message));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(QFile::exists(scenFile("actpath")));
        // The minimum distance plays no part in the preview, so only the other boxes must also
        // stop the display button.
        if (QLatin1String(c.box) != u"editmin") {
            shown().clear();
            click("btndisplay");
            EXPECT_EQ(shown().join('|').toStdString(), std::string(c.message));
        }
        type(c.box, before);
    }
    shown().clear();
    // 9 5/8 reads as 9.625 ft. The stations are 100 ft apart, so none is left out and no message
    // is expected.
    type("editmin", "9 5/8");
    click("btnimport");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(scenFile("actpath")));
}
