/*
 * Drives the vertical-section azimuth dialog as a user would and checks what it leaves on disk.
 * The fixture stores a two-station plan path and a scenario record; run() then names the table
 * through the shell context, types an azimuth and presses OK. Results are read back from the
 * scenario's .zkv files, and messages come from the lists the base fixture collects. The shell
 * context is shared by both sides: xcode carries the table name in and xflag carries the outcome
 * out.
 */
#include "wellbore/tdfdogleg.h"

#include "app/common/editorfixture.h"
#include "common/messages.h"
#include "shell/context.h"
#include "wellbore/pathimport.h"
#include "wellbore/pathtable.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;

namespace {

class DoglegDialog : public test::EditorFixture {
protected:
    // The second station lies at depth 100 with 3 degrees of inclination, so the expected dogleg
    // is 3 degrees per 100 and the other results can be worked out by hand. The scenario record is
    // posted in memory only; the cancel test relies on there being no scenario file yet.
    void SetUp() override {
        test::EditorFixture::SetUp();
        dlg = std::make_unique<app::Tdfdogleg>();
        std::vector<wellbore::SurveyStation> stations(2);
        stations[1].depth = 100;
        stations[1].inc = 3;
        ASSERT_TRUE(wellbore::writepathfile("planpath", stations));
        data::Dataset& scenario = data::table("scenario");
        scenario.append();
        scenario.setValue("plandir", 45.0);
        scenario.post();
    }

    // Shows the dialog for a table, types the azimuth and presses OK.
    void run(const QString& table, const QString& azimuth) {
        shell::context().xcode = table;
        dlg->show();
        auto* edit = dlg->findChild<QLineEdit*>("editplandir");
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), QStringLiteral("45"));
        edit->clear();
        QTest::keyClicks(edit, azimuth);
        QTest::mouseClick(dlg->findChild<QPushButton*>("btnok"), Qt::LeftButton);
    }

    void TearDown() override {
        dlg.reset();
        test::EditorFixture::TearDown();
    }

    // Leaves the data on its last record, which for planpath is the station at depth 100.
    std::unique_ptr<data::Dataset> loadFile(const QString& table) {
        auto ds = readFile(scenFile(table));
        ds->last();
        return ds;
    }
    QString scenFile(const QString& table) const { return scen + table + ".zkv"; }

    std::unique_ptr<app::Tdfdogleg> dlg;
};

TEST_F(DoglegDialog, OkCalculatesTheTableFileAndSavesTheAzimuth) {
    run("planpath", "90");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(shell::context().xflag);

    auto path = loadFile("planpath");
    // The arc radius is 100 / (3 degrees in radians) = 1909.86, so TVD is 1909.86 * sin 3 = 99.954
    // and north is 1909.86 * (1 - cos 3) = 2.617.
    EXPECT_NEAR(path->asFloat("DOGLEG"), 3.0, 1e-9);
    EXPECT_NEAR(path->asFloat("TVD"), 99.954, 5e-4);
    EXPECT_NEAR(path->asFloat("NORTH"), 2.617, 5e-4);
    EXPECT_NEAR(path->asFloat("VSECT"), 0.0, 1e-9) << "north of the well, across a section towards east";
    EXPECT_EQ(loadFile("scenario")->asFloat("plandir"), 90.0);
    EXPECT_FALSE(QFile::exists(scenFile("path"))) << "only the table named in xcode";
}

// An azimuth that does not read whole is refused before the table or the
// scenario is touched; the dialog stays for a good one. "9 5/8" reads whole.
TEST_F(DoglegDialog, AzimuthThatDoesNotReadWholeIsRefused) {
    const QByteArray path = test::readAll(scenFile("planpath")), scenario = test::readAll(scenFile("scenario"));
    for (const char* text : {"north", "12x.5", "90 deg", "9 5/8x"}) {
        SCOPED_TRACE(text);
        shown().clear();
        run("planpath", text);
        EXPECT_EQ(shown(), QStringList{QStringLiteral("'%1' is not a valid floating point value for Vertical section "
                                                      "azimuth")
                                           .arg(QString::fromLatin1(text))});
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->findChild<QPushButton*>("btnok")->isEnabled());
        EXPECT_EQ(test::readAll(scenFile("planpath")), path);
        EXPECT_EQ(test::readAll(scenFile("scenario")), scenario);
        // run() expects to find 45 in the box, and show() does nothing for a dialog that is still
        // open, so the refused text has to be replaced before the next round.
        dlg->findChild<QLineEdit*>("editplandir")->setText("45");
    }
    shown().clear();
    run("planpath", "9 5/8");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(loadFile("scenario")->asFloat("plandir"), 9.625);
}

TEST_F(DoglegDialog, AFailedSaveOfTheAzimuthIsShownOnceAndTheDialogStays) {
    QFile::remove(scenFile("scenario"));
    ASSERT_TRUE(QDir().mkpath(scenFile("scenario"))); // a directory where the file must go
    run("planpath", "90");
    // Both message lists are joined so that a failure reported through either of them, or through
    // both, is counted.
    const QStringList all = shown() + messages;
    ASSERT_EQ(all.size(), 1) << all.join('\n').toStdString();
    EXPECT_TRUE(all.front().contains(scenFile("scenario"))) << all.front().toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(shell::context().xflag);

    // The core routine the dialog calls hands the failure back and shows nothing itself.
    shown().clear();
    const Status saved = wellbore::saveplandir(10);
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(saved.message(), all.front());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(DoglegDialog, CancelSavesNothingAndAnUnknownTableIsRefused) {
    shell::context().xcode = "planpath";
    dlg->show();
    QTest::mouseClick(dlg->findChild<QPushButton*>("btncancel"), Qt::LeftButton);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(scenFile("scenario")));

    // The rejected dialog still exists, so run() can show it again with 45 in its box. "string" is
    // not a path table, and the refusal must come before the azimuth is saved.
    run("string", "10");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], QStringLiteral("Invalid path type"));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(shell::context().xflag);
    EXPECT_FALSE(QFile::exists(scenFile("scenario")));
}

} // namespace
