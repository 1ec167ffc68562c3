// Export of calculated tables to text files.

#include "calc/expcalc.h"
#include "calc/sascalcs.h"
#include "core/calc/sasfixture.h"
#include "core/data/sysdirfixture.h"
#include "data/dataset.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/plotstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::calc;

namespace {

// Splitting on '\n' alone keeps the '\r' at the end of each line, and a file that ends in a line
// break gives one more, empty element at the back. A file that can't be opened gives an empty
// list, so check the size before indexing.
QList<QByteArray> fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().split('\n');
}

} // namespace

class ExpCalc : public zelkor::test::SysdirFixture {
protected:
    // The plot's bit depth is set outside the tables of the base fixture, so it goes back to 0
    // here; otherwise the 7000 set by the profile test would carry over into a test run after it.
    void TearDown() override {
        plot::set_bitdepth(0);
        SysdirFixture::TearDown();
    }
};

TEST_F(ExpCalc, DefinitionsOfTheCodes) {
    QString s, p;
    // A code is not always the prefix of its table names: "rs" leads to the dr tables, so the
    // names have to be looked up, not built from the code.
    ASSERT_TRUE(expcalcDefinitions("rs", s, p));
    EXPECT_EQ(s, "drsurf");
    EXPECT_EQ(p, "drprof");
    ASSERT_TRUE(expcalcDefinitions("wh", s, p));
    EXPECT_EQ(p, "ssprof");
    EXPECT_FALSE(expcalcDefinitions("ds", s, p));
    EXPECT_FALSE(expcalcDefinitions("x", s, p));
    EXPECT_EQ(expcalcTypes().size(), 19);
}

TEST_F(ExpCalc, SurfaceTablesAsHookloadsWithTheirLayout) {
    calc::CalcInputs in = zelkor::test::sasWell();
    zelkor::test::storeInputs(in);
    data::Dataset& sc = data::table("scenario");
    // Three different block weights, so that adding the wrong one to a column shows in the result.
    sc.edit();
    sc.setValue("pubw", 40000);
    sc.setValue("sobw", 30000);
    sc.setValue("robbw", 35000);
    sc.post();
    data::Dataset& df = data::table("dfsurf");
    df.emptyDataSet();
    df.append();
    df.setValue("depth", 5000);
    df.setValue("puw1", 150000);
    df.setValue("sow1", 90000);
    df.setValue("row1", 120000);
    df.post();

    const double wt = data::units().wtfac();
    QString message;
    ExpCalcOptions opt;
    opt.profile = false;
    ASSERT_TRUE(expcalc_run({"df", "dw"}, opt, message).ok());
    const QList<QByteArray> lines = fileLines(scen + "dfsurf.txt");
    // With a heading, index 0 is the heading, 1 the field names and 3 the first record.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], "Pick up, Slack off and Rotating Weights are Hookloads\r");
    EXPECT_TRUE(lines[1].startsWith("depth\ttvd\tpuw1\tpuw2\t"));
    EXPECT_TRUE(lines[1].endsWith("\t\r"));
    const QList<QByteArray> head = lines[1].split('\t');
    const QList<QByteArray> values = lines[3].split('\t');
    // Equal counts let a column's index in the header pick its value in the record. Both lines end
    // in a tab, so both carry the same extra "\r" piece.
    ASSERT_EQ(values.size(), head.size());
    auto valueOf = [&](const char* name) { return values[head.indexOf(name)].toDouble(); };
    // Stored tension plus block weight, then converted: 150000 + 40000 = 190000, times the weight
    // factor. The tolerance leaves room for rounding in the text.
    EXPECT_NEAR(valueOf("puw1"), (150000 + 40000) * wt, 1.0);
    EXPECT_NEAR(valueOf("sow1"), (90000 + 30000) * wt, 1.0);
    EXPECT_NEAR(valueOf("row1"), (120000 + 35000) * wt, 1.0);
    EXPECT_EQ(lines[lines.size() - 2], "\r"); // one empty line ends the file
    // The second type has no rows: said so, no file.
    EXPECT_TRUE(message.contains("dfsurf.txt has 1 records"));
    EXPECT_TRUE(message.contains("Table dwsurf has no data")) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(scen + "dwsurf.txt"));

    // Without the conversion: tensions as stored.
    opt.hookload = false;
    // This run replaces the file of the first one; the columns stay the same, so the header read
    // before still gives the index.
    ASSERT_TRUE(expcalc_run({"df"}, opt, message).ok());
    const QList<QByteArray> plain = fileLines(scen + "dfsurf.txt");
    EXPECT_EQ(plain[0], "Pick up, Slack off and Rotating Weights are Tensions\r");
    EXPECT_NEAR(plain[3].split('\t')[head.indexOf("puw1")].toDouble(), 150000 * wt, 1.0);

    // A null value is an empty field between its tabs.
    data::Dataset work;
    ASSERT_TRUE(data::definetable(work, "drsurf"));
    work.append();
    work.setValue("depth", 100);
    work.post();
    // No block weights and an empty heading: the file then starts with the field names, which
    // moves the first record from index 3 to 2.
    const double none[3] = {0, 0, 0};
    ASSERT_TRUE(exptable(work, "drsurf", scen + "nulls.txt", none, QString()).ok());
    const QList<QByteArray> nulls = fileLines(scen + "nulls.txt");
    ASSERT_GE(nulls.size(), 3);
    EXPECT_TRUE(nulls[2].startsWith("100\t\t\t")) << nulls[2].toStdString();
}

// The marks the engines write in place of a value (missing, a buckled
// stretch, the ends forces and torques are held within) are no numbers: the
// export writes each as it writes a missing value, with no block weight and
// no unit conversion, in any unit and with or without hook loads.
TEST_F(ExpCalc, EngineMarksAreWrittenAsMissing) {
    calc::CalcInputs in = zelkor::test::sasWell();
    zelkor::test::storeInputs(in);
    data::Dataset& sc = data::table("scenario");
    sc.edit();
    sc.setValue("pubw", 40000);
    sc.setValue("sobw", 35000);
    sc.setValue("robbw", 30000);
    sc.post();
    // The marks sit mostly in columns that otherwise get a block weight. Were one treated as a
    // number, sow1 would become -999999 + 35000 = -964999 and pass for a real load.
    const std::pair<const char*, double> marks[] = {{"sow1", -999999}, {"sow2", -999},   {"puw1", 9999999},
                                                    {"puw2", -999},    {"row1", -9999},  {"rdw1", -999999},
                                                    {"ruw1", 9999999}, {"obt1", 999999}, {"obt2", -99999}};
    data::Dataset& df = data::table("dfsurf");
    df.emptyDataSet();
    df.append();
    df.setValue("depth", 5000);
    for (const auto& [field, v] : marks)
        df.setValue(field, v);
    // An ordinary value beside the marks shows that conversion still works: 125000 with hook
    // loads, 90000 without, each times the weight factor.
    df.setValue("sow3", 90000);
    df.post();
    for (bool hookload : {true, false})
        for (int option : {1, 2}) {
            // The row is stored once and exported four times, so an export must leave the stored
            // values as they are.
            data::setunitoption(2, option);
            data::setunitoption(5, option);
            QString message;
            ExpCalcOptions opt;
            opt.profile = false;
            opt.hookload = hookload;
            ASSERT_TRUE(expcalc_run({"df"}, opt, message).ok());
            const QList<QByteArray> lines = fileLines(scen + "dfsurf.txt");
            ASSERT_GE(lines.size(), 5);
            const QList<QByteArray> head = lines[1].split('\t'), values = lines[3].split('\t');
            for (const auto& [field, v] : marks)
                EXPECT_EQ(values[head.indexOf(field)], "-999") << field << " in weight option " << option;
            // The factor is read after the options are set, so the expected value follows the unit
            // in force.
            EXPECT_NEAR(values[head.indexOf("sow3")].toDouble(),
                        (90000 + (hookload ? 35000 : 0)) * data::units().wtfac(), 1.0);
        }
}

TEST_F(ExpCalc, AFailedSaveSaysWhy) {
    data::Dataset work;
    ASSERT_TRUE(data::definetable(work, "drsurf"));
    work.append();
    work.setValue("depth", 100);
    work.post();
    const double none[3] = {0, 0, 0};
    // A folder in place of the file: the reason follows the name.
    ASSERT_TRUE(QDir(scen).mkpath("taken.txt"));
    const Status st = exptable(work, "drsurf", scen + "taken.txt", none, QString());
    ASSERT_FALSE(st.ok());
    const QString m = st.message();
    EXPECT_TRUE(m.startsWith("Cannot write file ")) << m.toStdString();
    EXPECT_TRUE(m.contains("taken.txt: ")) << m.toStdString();
    // "taken.txt: " is 11 characters long, so this asks for at least one character of reason after
    // it.
    EXPECT_GT(m.size(), m.indexOf("taken.txt: ") + 11) << m.toStdString();
}

TEST_F(ExpCalc, ProfileRecalculatedAtThePlotBitDepth) {
    // The inputs must be in the store first, because readCalcInputs takes them from there.
    zelkor::test::storeInputs(zelkor::test::sasWell());
    std::vector<double> depths = {6000, 8000, 10000};
    SasState s;
    ASSERT_TRUE(
        sas_runkind(s, readCalcInputs(), SasKind::SurgeSpeed, depths, data::table("uvprof"), data::table("uvsurf"))
            .ok());
    // 7000 is not among the calculated depths, so a profile ending there can't be the one left by
    // the run above.
    plot::set_bitdepth(7000);
    QString message;
    ASSERT_TRUE(expcalc_run({"uv"}, ExpCalcOptions{}, message).ok());
    // Still one record for each of the three depths: recalculating the profile leaves the surface
    // table alone.
    EXPECT_TRUE(message.contains("uvsurf.txt has 3 records")) << message.toStdString();
    const QList<QByteArray> prof = fileLines(scen + "uvprof.txt");
    ASSERT_GE(prof.size(), 4);
    EXPECT_TRUE(prof[0].startsWith("depth\ttvd\tpann1\t")); // no hookload line
    // Rows in the table's order, from the surface down to the plot's bit depth.
    EXPECT_EQ(prof[2].split('\t')[0].toDouble(), 0.0);
    // Counted from the back: the empty piece after the last line break, the blank closing line,
    // then the deepest record.
    EXPECT_EQ(prof[prof.size() - 3].split('\t')[0].toDouble(), 7000.0 * data::units().lnfac());
    EXPECT_TRUE(QFileInfo::exists(scen + "uvprof.zkv")); // saved by the recalculation
}
