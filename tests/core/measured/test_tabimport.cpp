/*
 * Checks the import of a delimited text file into a system table, from the list of tables on offer
 * to the saved result. The import tests take their settings from matlib(), change what they need,
 * write the text with file() and hand both to importtab. A successful import is read back from the
 * shared table and from matlib.zkv, while a refused one must leave the bytes of that file as they
 * were.
 */
#include "measured/tabimport.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zelkor;
using namespace zelkor::measured;

namespace {

class TabImport : public test::SysdirFixture {
protected:
    QString file(const QByteArray& text) {
        const QString path = sys + "lib.csv";
        test::writeAll(path, text);
        return path;
    }
    // matlib: CODE, DESC, YOUNGS, THERMEXP, DENSITY (mud weight), MODRIG, USER.
    TabImportSettings matlib() {
        TabImportSettings s;
        s.table = QStringLiteral("matlib");
        s.layout = ImportLayout::Csv;
        // Columns go by position: entry i of s.columns belongs to entry i of importfields, so the
        // list is built from that call.
        const QList<TabField> fields = importfields(s.table);
        for (const TabField& f : fields)
            s.columns << ImportColumn{f.field == u"CODE"      ? 1
                                      : f.field == u"DENSITY" ? 2
                                      : f.field == u"YOUNGS"  ? 3
                                                              : 0,
                                      0};
        // Factors are keyed by unit category. 3 is the one asked for as mud weight, and 1.0 leaves
        // densities unchanged.
        s.factors[3] = 1.0;
        return s;
    }
};

TEST_F(TabImport, ListsOnlyTablesItCanFill) {
    const QStringList tables = importabletables(0);
    ASSERT_FALSE(tables.isEmpty());
    EXPECT_TRUE(tables.filter(QRegularExpression("^matlib +- ")).size() == 1) << tables.join("|").toStdString();
    // The table name fills the first eight characters of an entry, padded with blanks.
    for (const QString& t : tables)
        EXPECT_FALSE(importfields(t.left(8).trimmed()).isEmpty()) << t.toStdString();
    EXPECT_TRUE(importabletables(2).isEmpty());
}

TEST_F(TabImport, ReplacesTheTableWithConvertedRows) {
    TabImportSettings s = matlib();
    s.factors[3] = 0.12; // the file's densities in a unit 0.12 of ppg
    const ImportCounts r = importtab(file("TI,7.86,-9.99\n\nAL,3.24,10e6\nCU,nan,-Inf\nFE, ,\n"), s);
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    // The blank second line is not counted as a row.
    EXPECT_EQ(r.rows, 4);
    data::Dataset& g = data::table("matlib");
    ASSERT_EQ(g.recordCount(), 4);
    ASSERT_TRUE(g.locate("CODE", "FE")); // empty: stays empty
    EXPECT_TRUE(g.value("DENSITY").isNull());
    EXPECT_TRUE(g.value("YOUNGS").isNull());
    ASSERT_TRUE(g.locate("CODE", "CU")); // no number: missing
    EXPECT_EQ(g.asFloat("DENSITY"), -999.0);
    EXPECT_EQ(g.asFloat("YOUNGS"), -999.0);
    ASSERT_TRUE(g.locate("CODE", "TI"));
    // Values are divided by the factor: 7.86 / 0.12 = 65.5.
    EXPECT_NEAR(g.asFloat("DENSITY"), 65.5, 1e-9);
    EXPECT_EQ(g.asFloat("YOUNGS"), -999.0);
    EXPECT_TRUE(g.value("THERMEXP").isNull()); // column 0: not imported
    data::Dataset file;
    ASSERT_TRUE(file.loadFromFile(sys + "matlib.zkv"));
    EXPECT_EQ(file.recordCount(), 4);
}

TEST_F(TabImport, UnitRequiredAndNoRowsLeaveTheTable) {
    const QByteArray before = test::readAll(sys + "matlib.zkv");
    TabImportSettings s = matlib();
    s.factors.clear();
    EXPECT_EQ(checktabimport(s).status.message(), "Select mud wt units");
    EXPECT_FALSE(importtab(file("TI,7.86,1\n"), s).status);
    s = matlib();
    s.firstLine = 9;
    EXPECT_FALSE(importtab(file("TI,7.86,1\n"), s).status);
    EXPECT_EQ(test::readAll(sys + "matlib.zkv"), before);
    // A number that does not read whole refuses its line.
    const Status bad = importtab(file("TI,7.86,1\nAL,3.2x,1\n"), matlib()).status;
    EXPECT_TRUE(bad.message().startsWith("Line 2: the DENSITY value \"3.2x\" is not a number."))
        << bad.message().toStdString();
    EXPECT_EQ(test::readAll(sys + "matlib.zkv"), before);
    // A UTF-16 file names its first line; a pipe is never waited on.
    const Status utf16 = importtab(file(QByteArray("T\0I\0,\0\x37\0\n\0", 10)), matlib()).status;
    // The text above is passed with its length because it holds zero bytes, and its 7 is written
    // \x37 because \07 would be a single octal escape.
    EXPECT_TRUE(utf16.message().contains(QLatin1String("Line 1 of"))) << utf16.message().toStdString();
    const QString fifo = sys + "pipe.csv";
    // Opening a pipe that has no writer blocks the reader, so without a refusal this test would
    // hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(importtab(fifo, matlib()).status);
    EXPECT_EQ(test::readAll(sys + "matlib.zkv"), before);
}

} // namespace
