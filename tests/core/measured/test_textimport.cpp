/*
 * Checks the imports of measured data into the mdtad, mdhyd and rockmech tables of a scenario. The
 * fixtures build settings that pass the checks; a test then changes what it is about, writes its
 * text with file() and runs importmd or importrkm. Results are read from the saved .zkv file,
 * through rowsOf or a Dataset of the test's own, so an import that changed only memory would fail.
 * Refusals are judged by the status message and by the saved file staying the same byte for byte.
 * The null-value and preview rules are tested directly, without files.
 */
#include "measured/textimport.h"
#include "measured/ffcalc.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"

#include "data/hbqutils.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zelkor;
using namespace zelkor::measured;

namespace {

// Source texts go under sys and the imported tables under scen, which keeps input and result
// apart.
class MeasuredImport : public test::SysdirFixture {
protected:
    QString file(const QString& name, const QByteArray& text) {
        const QString path = sys + name;
        test::writeAll(path, text);
        return path;
    }
    QString scenFile(const QString& table) const { return scen + table + ".zkv"; }

    // A comma separated mdtad import with depth, stand, pick-up and RPM in columns 1 to 4.
    static MdImportSettings tad(ExistingData mode) {
        MdImportSettings s;
        s.table = QStringLiteral("mdtad");
        s.layout = ImportLayout::Csv;
        s.mode = mode;
        // One entry per import key, in the order importkeys gives. An entry left as it is stands
        // for a field the file does not give. The indices below are positions in that list, so a
        // key inserted there would shift them.
        for (int i = 0; i < importkeys(s.table).size(); ++i)
            s.columns << ImportColumn{};
        s.columns[0].start = 1; // dep
        s.columns[1].start = 2; // std
        s.columns[3].start = 3; // puh
        s.columns[9].start = 4; // rpm
        // Factors are looked up by unit category. A 1.0 for each category the table uses means no
        // conversion and satisfies the units check.
        for (const UnitList& u : unitlists(s.table))
            s.factors[u.cat] = 1.0;
        return s;
    }

    // The rows of a table's file: depth -> value of field.
    std::map<double, QVariant> rowsOf(const QString& table, const QString& field) {
        // A Dataset of its own, loaded from the file, so the contents of the shared table cannot
        // hide a failed save.
        data::Dataset ds(table);
        EXPECT_TRUE(ds.loadFromFile(scenFile(table)));
        std::map<double, QVariant> m;
        // Rows count from 1. The map sorts by depth and keeps one entry per depth, the last row
        // winning, so repeated depths show only in the counts an import returns.
        for (int r = 1; r <= ds.recordCount(); ++r)
            m[data::vartofloat(ds.valueAt(r, ds.fieldIndex("DEPTH")))] = ds.valueAt(r, ds.fieldIndex(field));
        return m;
    }

    // Puts the rows 1000 and 1030, both with PUHL 111, in the shared table and in its file. No
    // text below imports 111, so finding it later means the row's value was left alone. Calling
    // this again undoes an earlier import.
    void seedMdtad() {
        data::Dataset& g = data::table("mdtad");
        g.emptyDataSet();
        for (double d : {1000.0, 1030.0}) {
            g.append();
            g.setValue("DEPTH", d);
            g.setValue("PUHL", 111.0);
            g.post();
        }
        ASSERT_TRUE(data::savescen(g, "mdtad"));
    }
};

// The first eight characters are taken, blanks are trimmed, and what remains is compared as text
// with each entry of the list. So "-999    xxxx" is missing, since the x's lie past the eighth
// character. A comparison as numbers would not do: "-999.000123" is cut to "-999.000", which
// equals -999 in value but is another text, and so it stays a value.
TEST(MeasuredNulls, WholeEntryOfFirstEightCharacters) {
    const QString nulls = QStringLiteral("-999;-9.99");
    // Blanks around the value never count: a right-aligned "  -999" of a
    // fixed-column file is missing.
    for (const char* v : {"-999", "-9.99", "-999    ", "-999    xxxx", "  -999", " -999", "\t-9.99 ", "    -999    x"})
        EXPECT_TRUE(isnullvalue(QLatin1String(v), nulls)) << v;
    for (const char* v : {"9", "99", "999", "9.9", "-9", "-999.000123", "  -999.000123", "", "   ", "- 999"})
        EXPECT_FALSE(isnullvalue(QLatin1String(v), nulls)) << v;
}

// Output lines start with a gutter of three characters: a two-place line number or blanks, then a
// bar. The marker line and the ruler come before the text.
TEST(MeasuredPreview, PositionalMarkersAndRuler) {
    const QStringList lines = {QStringLiteral("  1000.0  250.5"), QStringLiteral("  1030.0  251.0")};
    const QList<PreviewMarker> markers = {{"DEP", {1, 8}}, {"PUH", {9, 10}}, {"ROH", {12, 11}}};
    const QStringList out = previewlines(lines, ImportLayout::Positional, markers, 8);
    ASSERT_EQ(out.size(), 4);
    // DEP covers columns 1 to 8 and is padded with dashes; PUH has only 9 and 10 and is cut to PU.
    // Blanks fill the line to 15 characters, the length of the text.
    EXPECT_EQ(out[0], QStringLiteral("  |DEP-----PU     ")); // ROH: end below start, not marked
    EXPECT_EQ(out[1], QStringLiteral("  |....:....1....:....2"));
    EXPECT_EQ(out[2], QStringLiteral(" 1|  1000.0  250.5"));

    // Tabbed columns are right-aligned in cells of the given width, here 4, so a marker on column
    // 2 ends at character 8.
    const QStringList tabbed =
        previewlines({QStringLiteral("a\tb\tc"), QStringLiteral("1\t2")}, ImportLayout::Tabbed, {{"DEP", {2, 0}}}, 4);
    EXPECT_EQ(tabbed[0], QStringLiteral("  |     DEP    "));
    // For tabbed text the ruler numbers the columns instead of the characters.
    EXPECT_EQ(tabbed[1], QStringLiteral("  |   1   2   3"));
    EXPECT_EQ(tabbed[3], QStringLiteral(" 2|   1   2"));
    // Five lines apart the marker and ruler lines come again.
    QStringList many(7, QStringLiteral("x"));
    EXPECT_EQ(previewlines(many, ImportLayout::Positional, {}, 8).size(), 7 + 4);
}

// Each case starts again from settings that pass and breaks one of them, so the message or field
// can come only from that change. The last one also goes through importmd, which has to refuse by
// itself when a caller has not run the check.
TEST_F(MeasuredImport, ChecksComeInOrderAndWriteNothing) {
    seedMdtad();
    const QByteArray before = test::readAll(scenFile("mdtad"));
    const QString f = file("t.csv", "1000,10,200,12\n");
    MdImportSettings s = tad(ExistingData::Delete);
    // Category 2 is weight; without a factor its unit counts as not chosen.
    s.factors.remove(2);
    EXPECT_EQ(checkmdimport(s).status.message(), "Select weight units");
    s = tad(ExistingData::Delete);
    // Depth identifies the row, so its column cannot be left out as the others can.
    s.columns[0].start = 0;
    EXPECT_EQ(checkmdimport(s).field, "depth");
    s = tad(ExistingData::Delete);
    s.minRpm = 0;
    EXPECT_EQ(checkmdimport(s).status.message(), "Minimum rpm for reaming must be > 0");
    s = tad(ExistingData::None);
    EXPECT_EQ(checkmdimport(s).field, "mode");
    EXPECT_FALSE(importmd(f, s).status);
    EXPECT_EQ(test::readAll(scenFile("mdtad")), before);
}

// The same text goes through three modes. The table is seeded again before the merge because the
// first import added rows; the delete at the end replaces whatever is there and needs no seeding.
TEST_F(MeasuredImport, ExistingDataModes) {
    seedMdtad();
    // Depth 1000 is stored; 1060 is new and repeated; 100.05 matches nothing.
    const QString f = file("t.csv", "1000,10,200,12\n"
                                    "1060,12,300,10\n"
                                    "1060,13,400,11\n"
                                    "\n"
                                    "100.05,1,-999,5\n");

    ImportCounts r = importmd(f, tad(ExistingData::AddNew));
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    // 1060 and 100.05 are new. The second 1060 meets the row the first one gave and is passed
    // over, and 1000 is already stored.
    EXPECT_EQ(r.added, 2);
    auto pu = rowsOf("mdtad", "PUHL");
    ASSERT_EQ(pu.size(), 4u);
    EXPECT_EQ(pu[1000].toDouble(), 111.0); // kept
    EXPECT_EQ(pu[1060].toDouble(), 300.0); // the first line of a repeated depth
    // Looking up an unknown depth in the map would insert an empty value that reads as 0, so -999
    // also proves that 100.05 was stored at exactly that depth.
    EXPECT_EQ(pu[100.05].toDouble(), -999.0);
    // RPM 10 is not above the minimum 10: no reaming; 12 is.
    auto ream = rowsOf("mdtad", "REAMING");
    EXPECT_FALSE(ream[1060].toBool());

    seedMdtad(); // back to 1000 and 1030 only
    r = importmd(f, tad(ExistingData::Merge));
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    // Only 1000 is both stored and in the file. A merge adds no rows, so 1060 and 100.05 are
    // dropped.
    EXPECT_EQ(r.updated, 1);
    pu = rowsOf("mdtad", "PUHL");
    ASSERT_EQ(pu.size(), 2u);
    EXPECT_EQ(pu[1000].toDouble(), 200.0);
    EXPECT_EQ(pu[1030].toDouble(), 111.0);
    EXPECT_TRUE(rowsOf("mdtad", "REAMING")[1000].toBool());

    r = importmd(f, tad(ExistingData::Delete));
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.rows, 4); // duplicates included
}

TEST_F(MeasuredImport, UnitsConvertRealsOnly) {
    MdImportSettings s = tad(ExistingData::Delete);
    // Real fields are divided by the factor of their category: 3048 / 0.3048 = 10000 and 100 / 0.5
    // = 200. STAND and RPM are integer fields and pass unchanged.
    s.factors[1] = 0.3048; // metres
    s.factors[2] = 0.5;
    const ImportCounts r = importmd(file("m.csv", "3048,7,100,15\n"), s);
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    data::Dataset ds;
    ASSERT_TRUE(ds.loadFromFile(scenFile("mdtad")));
    ds.first();
    EXPECT_NEAR(ds.asFloat("DEPTH"), 10000.0, 1e-9);
    EXPECT_EQ(ds.asInteger("STAND"), 7);
    EXPECT_DOUBLE_EQ(ds.asFloat("PUHL"), 200.0);
    EXPECT_EQ(ds.asInteger("RPM"), 15);

    // "nan" and "inf" name no value: missing, in real and integer fields alike.
    ASSERT_TRUE(importmd(file("n.csv", "3048,7,nan,-INF\n"), s).status);
    ASSERT_TRUE(ds.loadFromFile(scenFile("mdtad")));
    ds.first();
    // The missing marker is not converted: divided by 0.5 it would read -1998 and no longer be
    // recognised.
    EXPECT_EQ(ds.asFloat("PUHL"), -999.0);
    EXPECT_EQ(ds.asInteger("RPM"), -999);
}

TEST_F(MeasuredImport, UnreadableNumbersRefuseTheLineAndEmptyOnesStayEmpty) {
    seedMdtad();
    const QByteArray before = test::readAll(scenFile("mdtad"));
    // A reader that stops at the first odd character would turn 12x.5 into 12 without a word.
    // Among the others, 10e lacks its exponent, 1o ends in a letter, and 5000000000 is above
    // 2147483647, the largest 32-bit integer.
    struct Bad {
        const char* line; // the second line of the file
        const char* field;
        const char* value;
    } bad[] = {{"1060,11,12x.5,12", "PUHL", "12x.5"}, {"1060,11,abc,12", "PUHL", "abc"},
               {"1060,11,200,1o", "RPM", "1o"},       {"1060,1.5.1,200,12", "STAND", "1.5.1"},
               {"10e,11,200,12", "DEPTH", "10e"},     {"1060,11,200,5000000000", "RPM", "5000000000"}};
    // The lines a mode takes are read whole (a merge takes stored depths only).
    for (const ExistingData mode : {ExistingData::Delete, ExistingData::AddNew})
        for (const Bad& b : bad) {
            const ImportCounts r = importmd(file("b.csv", QByteArray("1000,10,200,12\n") + b.line + "\n"), tad(mode));
            ASSERT_FALSE(r.status) << b.line;
            const QString m = r.status.message();
            EXPECT_TRUE(m.startsWith("Line 2: ") && m.contains(QLatin1String(b.field)) &&
                        m.contains(u'"' + QLatin1String(b.value) + u'"') && m.contains("Nothing was imported"))
                << m.toStdString();
            EXPECT_EQ(test::readAll(scenFile("mdtad")), before) << b.line;
        }
    ImportCounts merged = importmd(file("b.csv", "1000,10,200,12\n1030,11,1 2 x,12\n1030,x,200,12\n"),
                                   tad(ExistingData::Merge));
    EXPECT_TRUE(merged.status.message().startsWith("Line 3: the STAND value \"x\"")) << merged.status.message().toStdString();
    EXPECT_EQ(test::readAll(scenFile("mdtad")), before);

    // Empty fields (between commas, past the line's end) stay empty; so do
    // fields the file does not give. Text after a blank is a unit or a note.
    MdImportSettings s = tad(ExistingData::Delete);
    s.columns[2].start = 5; // wob
    ImportCounts r = importmd(file("e.csv", "1000,,,12\n1030,11,150 klb,\n"), s);
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    // STAND and PUHL are empty between commas, WOB lies past the end of the line and SOHL has no
    // column. All four must be null, not 0 or -999.
    for (const char* f : {"STAND", "PUHL", "WOB", "SOHL"})
        EXPECT_TRUE(rowsOf("mdtad", f)[1000].isNull()) << f;
    EXPECT_TRUE(rowsOf("mdtad", "RPM")[1030].isNull());
    EXPECT_EQ(rowsOf("mdtad", "PUHL")[1030].toDouble(), 150.0);
    // Merging an empty field keeps the value the row has.
    seedMdtad();
    r = importmd(file("m.csv", "1000,,,\n1030,5,222,\n"), tad(ExistingData::Merge));
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    EXPECT_EQ(rowsOf("mdtad", "PUHL")[1000].toDouble(), 111.0);
    EXPECT_EQ(rowsOf("mdtad", "PUHL")[1030].toDouble(), 222.0);

    // The friction factors pass over a row whose WOB is empty.
    ASSERT_TRUE(importmd(file("w.csv", "1000,1,200,12,\n1030,2,210,12,25\n"), s).status);
    // readffinputs is given no dataset, so the shared table is first loaded with what the import
    // saved.
    ASSERT_TRUE(data::loadscen(data::table("mdtad"), "mdtad"));
    const FfInputs in = readffinputs(FfSettings{}, 0, 99999);
    // The row without a WOB is still returned, with -999 in its place and not a load of 0.
    ASSERT_EQ(in.rows.size(), 2u);
    EXPECT_EQ(in.rows[0].wob, -999.0);
    EXPECT_EQ(in.rows[1].wob, 25.0);
}

TEST_F(MeasuredImport, RightAlignedNullsOfFixedColumnsAreMissing) {
    MdImportSettings s = tad(ExistingData::Delete);
    s.layout = ImportLayout::Positional;
    s.columns[0] = {1, 8};  // dep
    s.columns[1] = {9, 12}; // std
    s.columns[3] = {13, 20}; // puh
    s.columns[9] = {21, 25}; // rpm
    // The factor turns 100.0 into 200, while the nulls must come out as -999 and not as -1998.
    s.factors[2] = 0.5;
    const ImportCounts r = importmd(file("p.txt", "  1000.0   7    -999 -999\n"
                                                  "  1030.0   8   -9.99  120\n"
                                                  "  1060.0   9   100.0     \n"),
                                    s);
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    auto pu = rowsOf("mdtad", "PUHL");
    auto rpm = rowsOf("mdtad", "RPM");
    EXPECT_EQ(pu[1000].toDouble(), -999.0);
    EXPECT_EQ(rpm[1000].toInt(), -999);
    EXPECT_EQ(pu[1030].toDouble(), -999.0);
    EXPECT_EQ(rpm[1030].toInt(), 120);
    EXPECT_EQ(pu[1060].toDouble(), 200.0);
    // A field of blanks is empty, which is not the same as a null entry: it is stored as null and
    // not as -999.
    EXPECT_TRUE(rpm[1060].isNull());
}

// Delete mode is used throughout because it replaces the whole table: if the old rows were cleared
// before the text had been read, each of these failures would lose them.
TEST_F(MeasuredImport, NoRowsAndFailuresLeaveTheTable) {
    seedMdtad();
    const QByteArray before = test::readAll(scenFile("mdtad"));
    MdImportSettings s = tad(ExistingData::Delete);
    s.firstLine = 5;
    ImportCounts r = importmd(file("h.csv", "header\n1000,1,2,3\n"), s);
    EXPECT_FALSE(r.status);
    EXPECT_EQ(test::readAll(scenFile("mdtad")), before);
    r = importmd(sys + "missing.csv", tad(ExistingData::Delete));
    EXPECT_FALSE(r.status);
    EXPECT_EQ(test::readAll(scenFile("mdtad")), before);
    // Stopped from the progress callback.
    r = importmd(file("s.csv", "1,2,3,4\n5,6,7,8\n"), tad(ExistingData::Delete),
                 [](int lineNo, const QString&) { return lineNo < 2; });
    EXPECT_FALSE(r.status);
    EXPECT_EQ(test::readAll(scenFile("mdtad")), before);

    // Files that are not text, or no file at all, are refused with the line or the reason.
    QByteArray utf16 = "\xFF\xFE";
    // An ASCII character followed by a zero byte is UTF-16 with the low byte first, which agrees
    // with the mark the text starts with.
    for (char c : QByteArray("1000,1,2,3\n"))
        utf16 += QByteArray(1, c) + '\0';
    const QString fifo = sys + "pipe.csv";
    // If the import opened this pipe it would wait for a writer, and the test would not end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        const char* said;
    };
    const Case cases[] = {
        {file("u16.csv", utf16), "Line 1 of"},
        {file("u16nobom.csv", utf16.mid(2)), "Line 1 of"},
        {file("bom.csv", "\xEF\xBB\xBF"
                         "1000,1,2,3\n1010,1,2 \xFF,3\n"),
         "Line 2 of"},
        {fifo, "not a regular file"},
    };
    for (const Case& c : cases) {
        r = importmd(c.path, tad(ExistingData::Delete));
        ASSERT_FALSE(r.status) << c.said;
        EXPECT_TRUE(r.status.message().contains(QLatin1String(c.said))) << r.status.message().toStdString();
        EXPECT_EQ(test::readAll(scenFile("mdtad")), before);
    }
}

// Settings for mdhyd, whose rows are told apart by date, time and depth together. The file gives
// these in another order than the import keys, which begin with depth.
class HydImport : public MeasuredImport {
protected:
    static MdImportSettings hyd(ExistingData mode, const QString& dateFormat) {
        MdImportSettings s;
        s.table = QStringLiteral("mdhyd");
        s.layout = ImportLayout::Tabbed;
        s.mode = mode;
        s.dateFormat = dateFormat;
        for (int i = 0; i < importkeys(s.table).size(); ++i)
            s.columns << ImportColumn{};
        s.columns[0].start = 3; // dep
        s.columns[1].start = 1; // dat
        s.columns[2].start = 2; // tim
        s.columns[3].start = 4; // flw
        s.columns[4].start = 5; // spp
        for (const UnitList& u : unitlists(s.table))
            s.factors[u.cat] = 1.0;
        return s;
    }
};

TEST_F(HydImport, DatesByTheImportFormatAndKeyedOnDateTimeDepth) {
    // Kept to show that the import reads dates by the format in its settings and leaves the
    // program-wide one alone.
    const QString program = data::shortdateformat();
    const QString f = file("h.tsv", "03/04/2024\t09:30\t1000\t500\t2000\n"
                                    "03/04/2024\t9:30\t1000\t510\t2010\n"
                                    "03/04/2024\t09:30\t1000\t520\t2020\n"
                                    "04/04/2024\t09:30\t1000\t530\t2030\n");
    ImportCounts r = importmd(f, hyd(ExistingData::AddNew, "dd/mm/yyyy"));
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    EXPECT_EQ(r.added, 3); // 9:30 and 09:30 are different times
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(data::shortdateformat(), program); // never changed
    data::Dataset ds;
    ASSERT_TRUE(ds.loadFromFile(scenFile("mdhyd")));
    ds.first();
    EXPECT_EQ(ds.value("DATE").toDate(), QDate(2024, 4, 3)); // day first
    EXPECT_EQ(ds.asString("TIME"), "09:30");

    // Month first reads the same text as another date.
    r = importmd(f, hyd(ExistingData::Delete, "m/d/yy"));
    ASSERT_TRUE(r.status);
    ASSERT_TRUE(ds.loadFromFile(scenFile("mdhyd")));
    ds.first();
    // Now 03/04 is March 4, and the four-digit year is accepted under yy.
    EXPECT_EQ(ds.value("DATE").toDate(), QDate(2024, 3, 4));
}

TEST_F(HydImport, BadOrNullDateNamesTheLineAndSavesNothing) {
    // A good import comes first, so that there is a saved file for the refusals to leave alone.
    ASSERT_TRUE(
        importmd(file("ok.tsv", "03/04/2024\t09:30\t1000\t500\t2000\n"), hyd(ExistingData::Delete, "dd/mm/yyyy"))
            .status);
    const QByteArray before = test::readAll(scenFile("mdhyd"));
    // February has no 31st, and -999 is a null. In a measured value a null is stored as missing,
    // but the date is part of what identifies the row, so here it is refused.
    for (const char* bad : {"31/02/2024", "-999"}) {
        const QString f =
            file("bad.tsv", QByteArray("03/04/2024\t10:00\t1000\t1\t2\n") + bad + "\t11:00\t1010\t1\t2\n");
        for (ExistingData mode : {ExistingData::Delete, ExistingData::AddNew}) {
            const ImportCounts r = importmd(f, hyd(mode, "dd/mm/yyyy"));
            EXPECT_FALSE(r.status) << bad;
            EXPECT_TRUE(r.status.message().contains("Line 2")) << r.status.message().toStdString();
            EXPECT_EQ(test::readAll(scenFile("mdhyd")), before);
        }
    }
}

class RkmImport : public MeasuredImport {
protected:
    // The nine columns go by position: 0 is the depth and 2 the FGMIN gradient. With both factors
    // at 1.0 a test finds the numbers it wrote.
    static RkmImportSettings rkm(double spacing) {
        RkmImportSettings s;
        s.layout = ImportLayout::Csv;
        for (int i = 0; i < 9; ++i)
            s.columns << ImportColumn{};
        s.columns[0].start = 1;
        s.columns[2].start = 2;
        s.minSpacing = spacing;
        s.depthFactor = 1.0;
        s.gradFactor = 1.0;
        return s;
    }
    // Read through a map, so the depths come sorted and without repeats; r.rows has to tell of the
    // repeats.
    std::vector<double> depths() {
        std::vector<double> d;
        for (const auto& [depth, v] : rowsOf("rockmech", "DEPTH"))
            d.push_back(depth);
        return d;
    }
};

// A line is kept when its depth is at least the spacing beyond the last kept one. In the first
// case 0 is kept, then 10, 20 and 31; 25 is dropped because it is 5 from 20, the last kept depth.
// The second case drops the negative depth, 500 because it lies above 1000, and 1009 because the
// next depth allowed is 1010.
TEST_F(RkmImport, SpacingThinsRisingDepths) {
    struct Case {
        const char* file;
        double spacing;
        std::vector<double> want;
        int rows;
    } cases[] = {
        {"0,1\n5,1\n10,1\n12,1\n20,1\n25,1\n31,1\n", 10, {0, 10, 20, 31}, 4},
        {"-5,1\n1000,1\n500,1\n1009,1\n1010,1\n", 10, {1000, 1010}, 2},
        {"100.1,1\n110.1,1\n", 10, {100.1, 110.1}, 2},
        {"100.3,1\n110.3,1\n", 10, {100.3}, 1}, // single precision lies just above 110.3
        {"5,1\n5,1\n6,1\n", 0, {5, 6}, 3},      // a repeated depth is taken again
    };
    for (const Case& c : cases) {
        const ImportCounts r = importrkm(file("r.csv", c.file), rkm(c.spacing));
        ASSERT_TRUE(r.status) << c.file << r.status.message().toStdString();
        EXPECT_EQ(depths(), c.want) << c.file;
        EXPECT_EQ(r.rows, c.rows) << c.file;
    }
}

TEST_F(RkmImport, UnitsNullsAndRefusals) {
    RkmImportSettings s = rkm(0);
    s.depthFactor = 0.3048;
    s.gradFactor = 0.12;
    ASSERT_TRUE(importrkm(file("r.csv", "3048,1.2\n3100,-9.99\n3200,9.9\n"), s).status);
    const auto fg = rowsOf("rockmech", "FGMIN");
    ASSERT_EQ(fg.size(), 3u);
    // 3048 / 0.3048 = 10000, and below 1.2 / 0.12 = 10.
    EXPECT_NEAR(fg.begin()->first, 10000.0, 1e-9);
    EXPECT_NEAR(fg.begin()->second.toDouble(), 10.0, 1e-9);
    EXPECT_EQ(std::next(fg.begin())->second.toDouble(), -999.0);
    // Unlike the mdtad import, which leaves a field without a column empty, this one writes -999
    // for TVD.
    EXPECT_EQ(rowsOf("rockmech", "TVD").begin()->second.toDouble(), -999.0); // no position

    const QByteArray before = test::readAll(scenFile("rockmech"));
    s = rkm(10);
    s.columns[0].start = 0;
    EXPECT_EQ(checkrkmimport(s).status.message(), "Enter position for depth or TVD value");
    s.layout = ImportLayout::Positional;
    s.columns[1] = {5, 5};
    EXPECT_EQ(checkrkmimport(s).field, "depthend");
    s = rkm(10);
    // A factor of 0 counts as no unit chosen.
    s.depthFactor = 0;
    EXPECT_EQ(checkrkmimport(s).status.message(), "Select ft or m for depth units in text file");
    // Only negative depths: nothing replaces the table.
    EXPECT_FALSE(importrkm(file("n.csv", "-10,1\n-5,1\n"), rkm(10)).status);
    EXPECT_EQ(test::readAll(scenFile("rockmech")), before);
    // A gradient that is no number refuses its line and changes nothing.
    const ImportCounts bad = importrkm(file("b.csv", "100,1\n200,1.2x\n"), rkm(10));
    EXPECT_FALSE(bad.status);
    EXPECT_TRUE(bad.status.message().startsWith("Line 2: the FGMIN value \"1.2x\" is not a number."))
        << bad.status.message().toStdString();
    EXPECT_EQ(test::readAll(scenFile("rockmech")), before);
    // An empty gradient stays empty.
    ASSERT_TRUE(importrkm(file("e.csv", "100,\n200, -999\n"), rkm(10)).status);
    EXPECT_TRUE(rowsOf("rockmech", "FGMIN")[100].isNull());
    // The blank after the comma does not keep -999 from being a null.
    EXPECT_EQ(rowsOf("rockmech", "FGMIN")[200].toDouble(), -999.0);
}

} // namespace
