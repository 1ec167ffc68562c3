// The BHA test dialog run as a user runs it on the current scenario.

#include "calc/tdfbhacalc.h"

#include "app/common/editorfixture.h"
#include "calc/tadcalcs.h"
#include "common/forms.h"
#include "data/store.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;

namespace {

class BhaDialog : public test::EditorFixture {
protected:
    static void addRow(const QString& table, std::initializer_list<std::pair<const char*, QVariant>> values) {
        data::Dataset& ds = data::table(table);
        ds.append();
        for (const auto& [name, v] : values)
            ds.setValue(QLatin1String(name), v);
        ds.post();
    }
    void run(app::Tdfbhacalc& dlg, const QString& nodes) {
        auto* edit = dlg.findChild<QLineEdit*>("editnodes");
        ASSERT_TRUE(edit);
        edit->clear();
        QTest::keyClicks(edit, nodes);
        QTest::mouseClick(dlg.findChild<QPushButton*>("BtnStart"), Qt::LeftButton);
    }
};

TEST_F(BhaDialog, RunsTheModelOnTheScenarioAndWritesItsTrace) {
    app::registerAllForms();
    EXPECT_TRUE(app::formRegistered("dfbhacalc"));
    app::Tdfbhacalc dlg;
    dlg.show();
    EXPECT_EQ(dlg.findChild<QLineEdit*>("editnodes")->text(), "4");

    run(dlg, "4"); // no scenario data yet
    EXPECT_EQ(dlg.findChild<QLabel*>("labcalc")->text(), "Completed");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown().front(), "No hole data defined");
    EXPECT_FALSE(QFile::exists(scen + "bhaprofile.txt"));

    addRow("scenario", {{"depth", 8000.0}, {"mudwt", 10.0}});
    addRow("hole", {{"depth", 0.0}, {"diam", 12.25}});
    addRow("ffprof", {{"depth", 0.0}, {"puff", 0.2}, {"soff", 0.2}, {"tqff", 0.2}});
    addRow("string", {{"seq", 1.0},
                      {"type", "DC"},
                      {"length", 99999.0},
                      {"pod", 8.0},
                      {"pid", 2.8125},
                      {"tjod", 8.0},
                      {"tjid", 2.8125},
                      {"airwt", 150.0}});
    addRow("path", {{"depth", 0.0}});
    addRow("path", {{"depth", 8000.0}, {"inc", 30.0}, {"azi", 10.0}});
    // A count that does not read whole runs nothing.
    dlg.findChild<QLabel*>("labcalc")->clear();
    run(dlg, "4 nodes");
    EXPECT_EQ(dlg.findChild<QLabel*>("labcalc")->text(), "");
    ASSERT_EQ(shown().size(), 2);
    EXPECT_EQ(shown().back(), "'4 nodes' is not a valid integer value for No Nodes");
    EXPECT_FALSE(QFile::exists(scen + "bhaprofile.txt"));
    run(dlg, "3.7"); // the count is read as the nearest whole number
    EXPECT_EQ(dlg.findChild<QLabel*>("labcalc")->text(), "Completed");
    EXPECT_EQ(shown().size(), 2);
    EXPECT_EQ(calc::tad().bhaNodes, 4);
    ASSERT_TRUE(QFile::exists(scen + "bhaprofile.txt"));
    QFile f(scen + "bhaprofile.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray trace = f.readAll();
    EXPECT_TRUE(trace.startsWith("Merged profile\n"));
    EXPECT_TRUE(trace.contains("\nOutput\nX\t"));
}

} // namespace
