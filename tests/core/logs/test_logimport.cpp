/*
 * Tests the import of text files into a log table, from column or positional layouts, together
 * with the line preview and the saved import formats. The fixture opens a small time log in the
 * pool and describes its fields; a test then places the fields, chooses units, writes a file and
 * calls importlogfile. A good file replaces the table both in memory and on disk. A bad line, a
 * missing unit, an unreadable file or a cancel must leave both as they were, so the tests compare
 * the row count and often the bytes of the table file. Error messages must name the line of the
 * input file.
 */
#include "logs/logimport.h"
#include "logs/logimpformats.h"

#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/store.h"
#include "data/units.h"

#include "core/logs/logfixture.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace zelkor;
using namespace zelkor::data;
using namespace zelkor::logs;

namespace {

// Metres in a foot. Files give depths in metres and the table stores feet, so the expected value
// is depth / kFt: 100 becomes 328.084.
constexpr double kFt = 0.3048;

// Holds one open pool handle and one field description of GR TR02 for the length of a test. The
// two starting rows are what a refused import must leave behind.
class LogImport : public test::LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        // GR TR02: TIME, DEPTH (depth category), GAMMA (no unit), two rows.
        makeGr({{0, 1000, 10}, {1, 2000, 20}});
        // The extra fields are added before the pool is opened and the import table is built, so
        // that both include them. RUN is a whole number and NOTE is text, which gives the tests
        // one field of each kind.
        addField("GR TR02", 4, "RUN", "I", 0);
        addField("GR TR02", 5, "NOTE", "W", 0);
        handle = openlogpool("GR TR02");
        ASSERT_TRUE(loadpooled(handle).ok());
        table = logimporttable("GR TR02");
    }
    void TearDown() override {
        freelogpool(handle);
        LogFixture::TearDown();
    }
    // Opening for writing empties a file of the same name, so a test may write again under the
    // default name. The file is closed when f goes out of scope, before the returned path is used.
    QString write(const QByteArray& bytes, const QString& name = "in.txt") {
        const QString path = scen + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The raw bytes on disk, for comparing before and after an import. A file that cannot be
    // opened gives an empty array, so a comparison means something only when the earlier bytes are
    // known not to be empty.
    QByteArray tableFile() {
        QFile f(scen + logtablefilename("GR TR02"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Dataset& pooled() { return *logpoolset(handle); }
    // Changes the fixture's own table, not the settings, so a test that uses another
    // LogImportTable has to place its fields itself. An unknown field name changes nothing. In a
    // column layout spos is the column number; epos is used by the positional tests.
    void place(const QString& field, int spos, int epos = 0) {
        for (LogImportField& f : table.fields)
            if (f.field == field) {
                f.spos = spos;
                f.epos = epos;
            }
    }
    // CSV: time in column 1 with the date, depth in metres in column 2, gamma in 3.
    LogImportSettings csvSettings() {
        // Besides returning the settings this places DEPTH and GAMMA in the fixture's table, so a
        // test that wants them elsewhere must call place afterwards.
        LogImportSettings s;
        s.layout = ImportLayout::Csv;
        s.units[1] = 2; // metres
        place("DEPTH", 2);
        place("GAMMA", 3);
        return s;
    }
    // Rows count from 0 here and are physical rows, in the order in which the import stored them.
    double cellAt(int row, const char* field) { return pooled().cellFloat(row, pooled().fieldIndex(field)); }

    int handle = 0;
    LogImportTable table;
};

TEST_F(LogImport, TableListsFieldsButTimeAndTheBoxesItNeeds) {
    EXPECT_TRUE(table.timeBased);
    // DEPTH, GAMMA, RUN and NOTE; TIME is reported through timeBased instead, as its place comes
    // from the date and time settings.
    ASSERT_EQ(table.fields.size(), 4u);
    EXPECT_EQ(table.fields[0].field, "DEPTH");
    EXPECT_EQ(table.fields[2].type, "I");
    // A unit box is needed when some field belongs to its category. GAMMA, RUN and NOTE have none,
    // which leaves the depth box.
    int needed = 0;
    for (const LogUnitBox& b : logunitboxes())
        needed += logunitboxneeded(table, b) ? 1 : 0;
    EXPECT_EQ(logunitboxes().size(), 18u);
    EXPECT_EQ(needed, 1); // depth only
}

TEST_F(LogImport, CsvExampleGivesTimeAndFeet) {
    LogImportSettings s = csvSettings();
    place("RUN", 4);
    place("NOTE", 5);
    const QString file = write("2020-01-02 12:34:56,100,45.5,12.7,first\r\n"
                               "2020-01-02 12:35:01,100.5,46,3,second\r\n");
    const LogReadResult r = importlogfile(handle, file, table, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    EXPECT_EQ(r.records, 2);
    ASSERT_EQ(pooled().physicalCount(), 2);
    // The old first row was of another day, so this also shows that the import replaced the two
    // rows instead of adding to them.
    EXPECT_EQ(pooled().cell(0, pooled().fieldIndex("TIME")).toDateTime(),
              QDateTime(QDate(2020, 1, 2), QTime(12, 34, 56), Qt::UTC));
    EXPECT_NEAR(cellAt(0, "DEPTH"), 328.084, 0.0005);
    EXPECT_DOUBLE_EQ(cellAt(0, "GAMMA"), 45.5); // no unit: as read
    // 12.7 read into a whole-number field is cut to 12, not rounded to 13.
    EXPECT_EQ(pooled().cell(0, pooled().fieldIndex("RUN")).toInt(), 12);
    EXPECT_EQ(pooled().cellString(1, pooled().fieldIndex("NOTE")), "second");

    // The file holds what memory holds.
    Dataset back;
    ASSERT_TRUE(definelogtable(back, "GR TR02"));
    ASSERT_TRUE(loadlogtable(back, "GR TR02").ok());
    ASSERT_EQ(back.physicalCount(), 2);
    EXPECT_NEAR(back.cellFloat(1, back.fieldIndex("DEPTH")), 100.5 / kFt, 1e-9);
}

TEST_F(LogImport, NullValuesComparedOnTheirFirstEightCharacters) {
    struct Case {
        QByteArray text;
        double stored;
    };
    // What counts is the text, not its value: -999 is a null and stays -999, while -999.00 is a
    // plain depth in metres and becomes -999 / 0.3048, about -3277.56. Blanks around the text are
    // ignored. An empty field is no null either and reads as 0.
    const Case cases[] = {
        {"-999", -999},          {"-9.99", -999},         {"-9", -9 / kFt},  {"99", 99 / kFt},
        {"-999.00", -999 / kFt}, {" -999", -999},         {"", 0},           {"-999   ", -999},
        {"   -9.99 ", -999},     {"  -999.0001", -999.0001 / kFt},
        {"-9.99000", -9.99 / kFt}, {"-999.0000", -999 / kFt},
        // No number a curve can hold: missing, in any case and sign.
        {"nan", -999},           {"-INF", -999},          {"+Infinity", -999},
    };
    QByteArray bytes;
    for (const Case& c : cases)
        bytes += "2020-01-02 00:00:00," + c.text + ",1\n";
    LogImportSettings s = csvSettings();
    const LogReadResult r = importlogfile(handle, write(bytes), table, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    ASSERT_EQ(pooled().physicalCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_NEAR(cellAt(i, "DEPTH"), cases[i].stored, 1e-9) << "text '" << cases[i].text.constData() << "'";
}

TEST_F(LogImport, NumbersReadAsTheGeneralReaderReadsThem) {
    // Every value the same double as std::from_chars gives, whether its text
    // is a plain decimal or not; as whole numbers, cut towards zero.
    std::vector<std::string> texts = {"0.1", "-0.0", "0", "-0", "007.50", "9007199254740992", "9007199254740993",
                                      "9007199254740993.5", "1234567890123456789", "12345678901234567891",
                                      "0.0000000000000000000001", "0.000000000000000000001", "1.7976931348623157",
                                      "0.30000000000000004", "2.2250738585072014", "4.9406564584124654",
                                      "123.456e2", "1E-3", "5.", ".5", "+5", "-.5", " 12.5", "12.5 ft"};
    // A fixed seed, so the same 3000 texts are tried on each run.
    std::mt19937_64 rng(47);
    for (int i = 0; i < 3000; ++i) {
        // 1 to 20 digits, the point anywhere among them or nowhere.
        const int digits = 1 + int(rng() % 20), point = int(rng() % uint64_t(digits + 1));
        std::string t = rng() % 2 ? "-" : "";
        // No text starts with a point, and a point after the last digit is not reached. With three
        // digits, places 1 and 2 give forms like 1.23 and 12.3, while 0 and 3 give a whole number.
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0)
                t += '.';
            t += char('0' + rng() % 10);
        }
        texts.push_back(t);
    }
    // Brings a text into the form std::from_chars accepts: leading blanks go, then one plus sign,
    // which from_chars refuses, then whatever follows the next blank. So "+5" is read as 5 and
    // "12.5 ft" as 12.5, which is what the import is expected to do as well.
    auto readAs = [](std::string t) {
        t = t.substr(t.find_first_not_of(' '));
        t = t.substr(t[0] == '+', t.find(' ') - (t[0] == '+'));
        double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        return v;
    };
    // Whole numbers where they fit one.
    auto wholeText = [&](const std::string& t) { return std::fabs(readAs(t)) < 1e9 ? t : std::string("1"); };
    // Each text goes into GAMMA, which has no unit, so no conversion factor disturbs the last
    // bits. The whole-number column gets the same text, or 1 where its size reaches 1e9.
    QByteArray bytes;
    for (const std::string& t : texts)
        bytes += "2020-01-02 00:00:00,1," + QByteArray::fromStdString(t) + ',' +
                 QByteArray::fromStdString(wholeText(t)) + '\n';
    LogImportSettings s = csvSettings();
    place("RUN", 4);
    const LogReadResult r = importlogfile(handle, write(bytes), table, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    ASSERT_EQ(pooled().physicalCount(), int(texts.size()));
    for (int i = 0; i < int(texts.size()); ++i) {
        const double want = readAs(texts[size_t(i)]);
        const double got = cellAt(i, "GAMMA");
        // The sign is compared separately because -0.0 == 0.0 is true.
        EXPECT_TRUE(got == want && std::signbit(got) == std::signbit(want))
            << "'" << texts[size_t(i)] << "' read as " << got << ", not " << want;
        EXPECT_EQ(pooled().cell(i, pooled().fieldIndex("RUN")).toLongLong(),
                  qint64(std::trunc(readAs(wholeText(texts[size_t(i)])))))
            << texts[size_t(i)];
    }
}

TEST_F(LogImport, QuotesTabsAndControlCharactersAreSeenWhereverTheyStand) {
    // The bytes of a line are looked at sixteen at a time: each mark is moved
    // through the first three such pieces by blanks after the depth.
    LogImportSettings s = csvSettings();
    place("NOTE", 4);
    // The head is 21 characters long without its blanks, so the tab and the control character
    // stand at offsets 21 to 60, counted from 0, and the quotes three places further on.
    for (int k = 0; k < 40; ++k) {
        const QByteArray head = "2020-01-02 00:00:00,1" + QByteArray(k, ' ');
        // A quoted field keeps its comma; a tab is a blank; a control character is no text.
        LogReadResult r = importlogfile(handle, write(head + ",2,\"a,b\"\n" + head + "\t,3,c\n"), table, s);
        ASSERT_TRUE(r.status.ok()) << k << ": " << r.status.message().toStdString();
        EXPECT_EQ(pooled().cellString(0, pooled().fieldIndex("NOTE")), "a,b") << k;
        EXPECT_DOUBLE_EQ(cellAt(1, "GAMMA"), 3) << k;
        r = importlogfile(handle, write(head + ",2,c\n" + head + "\x01,2,c\n"), table, s);
        EXPECT_TRUE(r.status.message().startsWith("Line 2:")) << k << ": " << r.status.message().toStdString();
    }
}

TEST_F(LogImport, BadLineStopsAndLeavesTableAsItWas) {
    struct Case {
        const char* line3;
        const char* dateFormat;
        const char* said;
    };
    // Date and time are put together from the pieces the format points at, without their
    // separators: 2020-13-02 is reported as '20201302', and a column holding just 2020 gives a
    // year without month and day. The last text of each case must appear in the message.
    const Case cases[] = {
        {"2020-13-02 00:00:00,1,2", "YYYY-MM-DD", "'20201302' is not a valid date"},
        {"2020-01-02 25:00:00,1,2", "YYYY-MM-DD", "'250000' is not a valid time"},
        {"2020-01-02 00:00:00,1x,2", "YYYY-MM-DD", "the DEPTH value \"1x\" is not a number"},
        {"2020-01-02 00:00:00,1,abc", "YYYY-MM-DD", "the GAMMA value \"abc\" is not a number"},
        // Two year letters give a six-digit stamp: never a date.
        {"2020-01-02 00:00:00,1,2", "YY-MM-DD", "is not a valid date"},
        // A date column that is short or empty gives pieces of nothing.
        {"2020,1,2", "YYYY-MM-DD", "'2020' is not a valid date"},
        {",1,2", "YYYY-MM-DD", "'' is not a valid date"},
    };
    const QByteArray before = tableFile();
    // An empty array would also come from a file that could not be read, and comparing with it
    // later would prove nothing.
    ASSERT_FALSE(before.isEmpty());
    for (const Case& c : cases) {
        LogImportSettings s = csvSettings();
        s.dateFormat = c.dateFormat;
        const QString file = write(QByteArray("2020-01-02 00:00:00,1,2\n\n") + c.line3 + "\n2020-01-02 00:00:09,1,2\n");
        const LogReadResult r = importlogfile(handle, file, table, s);
        ASSERT_FALSE(r.status.ok()) << c.line3;
        const QString m = r.status.message();
        if (QByteArray(c.dateFormat) == "YYYY-MM-DD") {
            EXPECT_TRUE(m.startsWith("Line 3:")) << m.toStdString();
        }
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.said))) << m.toStdString();
        EXPECT_EQ(pooled().physicalCount(), 2);
        EXPECT_DOUBLE_EQ(cellAt(1, "DEPTH"), 2000);
        EXPECT_EQ(tableFile(), before);
    }
}

TEST_F(LogImport, AFileWithoutRecordsEmptiesTheTable) {
    // Confirmed, the import replaces the table by what the file holds:
    // header lines only give an empty table, in memory and on disk.
    ASSERT_EQ(pooled().physicalCount(), 2);
    LogImportSettings s = csvSettings();
    // Skips the two header lines; the blank line that remains is no record.
    s.firstLine = 3;
    const LogReadResult r = importlogfile(handle, write("header one\nheader two\n\n"), table, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    EXPECT_EQ(r.records, 0);
    EXPECT_EQ(pooled().physicalCount(), 0);
    Dataset back;
    ASSERT_TRUE(definelogtable(back, "GR TR02"));
    ASSERT_TRUE(loadlogtable(back, "GR TR02").ok());
    EXPECT_EQ(back.physicalCount(), 0);
}

TEST_F(LogImport, UnitsMustBeChosenAndJointLengthIsInTheFileDepthUnit) {
    addField("GR TR02", 6, "SF", "F", kSideForceCategory);
    // The description is read again because the one from SetUp does not know the new field.
    table = logimporttable("GR TR02");
    LogImportSettings s;
    std::map<int, double> f;
    // One missing choice is reported at a time, in a fixed order: depth, weight, then the length
    // for the side force, which needs a force and a length.
    EXPECT_EQ(logunitfactors(table, s, f).message(), "Select depth units");
    s.units[1] = 2;
    EXPECT_EQ(logunitfactors(table, s, f).message(), "Select weight units");
    s.units[2] = 2;
    EXPECT_EQ(logunitfactors(table, s, f).message(), "Select Side force length units");
    s.units[19] = kJointOption;
    EXPECT_EQ(logunitfactors(table, s, f).message(), "Enter joint length");
    // The length is typed in the depth unit of the file, metres here: 9.144 / 0.3048 = 30 ft. The
    // expected factor is the weight factor times 0.30.
    s.jointLength = "9.144"; // metres: 30 ft
    ASSERT_TRUE(logunitfactors(table, s, f).ok());
    EXPECT_NEAR(f[19], optionfactor(2, 2) * 0.30, 1e-12);
    // With an ordinary length unit the factor is weight times length, and the joint length still
    // standing in the settings plays no part.
    s.units[19] = 2;
    ASSERT_TRUE(logunitfactors(table, s, f).ok());
    EXPECT_NEAR(f[19], optionfactor(2, 2) * optionfactor(19, 2), 1e-12);

    // Nothing is read or changed while a unit is missing.
    s.units.erase(1);
    const QByteArray before = tableFile();
    // The depth unit was just removed, so this import must stop before it touches the pool or the
    // table file, even though the line itself is good.
    EXPECT_FALSE(importlogfile(handle, write("2020-01-02 00:00:00,1,2\n"), table, s).status.ok());
    EXPECT_EQ(tableFile(), before);
    EXPECT_EQ(pooled().physicalCount(), 2);
}

TEST_F(LogImport, PositionalDepthLogWithHeadersBlankLinesAndShortLines) {
    addTable("DEPTHLOG", "Depth based");
    addField("DEPTHLOG", 1, "DEPTH", "F", 1);
    addField("DEPTHLOG", 2, "ROP", "F", 17);
    addField("DEPTHLOG", 3, "BIT", "W", 0);
    const int h = openlogpool("DEPTHLOG");
    ASSERT_TRUE(loadpooled(h).ok());
    LogImportTable t = logimporttable("DEPTHLOG");
    EXPECT_FALSE(t.timeBased);
    // Places count from 1 and include both ends, so each field is eight characters wide. In the
    // first record the depth 1000.0 stands at characters 2 to 7 and PDC-1 begins at 17.
    t.fields[0].spos = 1, t.fields[0].epos = 8;
    t.fields[1].spos = 9, t.fields[1].epos = 16;
    t.fields[2].spos = 17, t.fields[2].epos = 24;
    LogImportSettings s;
    s.layout = ImportLayout::Positional;
    // The first two lines are headers; reading starts at the third.
    s.firstLine = 3;
    s.units[1] = 1;
    s.units[17] = 1;
    // Header lines, a blank line, a Latin-1 and a UTF-8 line (characters, not
    // bytes, count), a line that ends before its last field, CR-only line ends.
    const QByteArray bytes = "DEPTH   ROP     BIT\n"
                             "ft      ft/hr\n"
                             " 1000.0    55.5 PDC-1\r\n"
                             "\n"
                             " 1010.0    60.0 \xB0" "C-2\r"
                             " 1020.0    61.0 \xC2\xB0" "C-3\n"
                             " 1030.0\n";
    const LogReadResult r = importlogfile(h, write(bytes, "d.las"), t, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    // Two headers, four records and one blank line. CR LF ends one line, not two, and a CR alone
    // ends a line as well.
    EXPECT_EQ(r.lines, 7);
    Dataset& ds = *logpoolset(h);
    ASSERT_EQ(ds.physicalCount(), 4);
    EXPECT_DOUBLE_EQ(ds.cellFloat(1, 0), 1010);
    EXPECT_DOUBLE_EQ(ds.cellFloat(2, 1), 61);
    EXPECT_EQ(ds.cellString(0, 2), "PDC-1");
    // A byte B0 that is not valid UTF-8 is taken as Latin-1 and gives the degree sign, the same
    // character as the two-byte form on the next line. Both begin at character 17; counting bytes
    // would cut the second one differently.
    EXPECT_EQ(ds.cellString(1, 2), QString::fromUtf8("\xC2\xB0" "C-2"));
    EXPECT_EQ(ds.cellString(2, 2), QString::fromUtf8("\xC2\xB0" "C-3"));
    EXPECT_DOUBLE_EQ(ds.cellFloat(3, 1), 0); // past the line's end: empty, read as 0
    freelogpool(h);
}

TEST_F(LogImport, ManyChunksNameTheRightLineAndKeepTheOrder) {
    // A file of several megabytes is read in pieces on several threads.
    LogImportSettings s = csvSettings();
    QByteArray bytes = "TIME,DEPTH,GAMMA\n";
    // At about 56 bytes a line this makes a file of roughly 6.7 MB.
    const int rows = 120000;
    const QDateTime t0(QDate(2021, 3, 4), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < rows; ++i)
        bytes += t0.addSecs(i).toString("yyyy-MM-dd hh:mm:ss").toLatin1() + ',' + QByteArray::number(i) +
                 ",12.25,padding-padding-padding\n";
    s.firstLine = 2;
    LogReadResult r = importlogfile(handle, write(bytes), table, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    ASSERT_EQ(pooled().physicalCount(), rows);
    // The first row, the last and two in between, since rows put together in the wrong order would
    // keep the count right.
    for (int i : {0, 4567, 65432, rows - 1}) {
        EXPECT_NEAR(cellAt(i, "DEPTH"), i / kFt, 1e-6);
        EXPECT_EQ(pooled().cell(i, 0).toDateTime(), t0.addSecs(i));
    }
    // The file, written while the lines were read, holds every row as read.
    const QByteArray before = tableFile();
    Dataset back;
    ASSERT_TRUE(definelogtable(back, "GR TR02"));
    ASSERT_TRUE(loadlogtable(back, "GR TR02").ok());
    ASSERT_EQ(back.physicalCount(), rows);
    // Compared with exact equality: the file must give back the very doubles that memory holds.
    // ASSERT stops at the first difference instead of printing thousands.
    for (int i = 0; i < rows; ++i) {
        ASSERT_EQ(back.cellFloat(i, back.fieldIndex("DEPTH")), cellAt(i, "DEPTH")) << "row " << i;
        ASSERT_EQ(back.cell(i, 0), pooled().cell(i, 0)) << "row " << i;
    }
    // Errors on two late lines: the first is named.
    QByteArray bad = bytes;
    // Gives the byte offset at which a line begins, counting lines from 1, by stepping over line -
    // 1 newlines in bad.
    const auto lineStart = [&](int line) {
        qsizetype at = 0;
        for (int l = 1; l < line; ++l)
            at = bad.indexOf('\n', at) + 1;
        return at;
    };
    // Offset 20 is just behind the date, the time and their comma, so the x lands in front of the
    // depth and makes it no number. An x adds no newline, so the second line is still found by its
    // number.
    bad.insert(lineStart(110001) + 20, 'x');
    bad.insert(lineStart(90001) + 20, 'x');
    r = importlogfile(handle, write(bad), table, s);
    ASSERT_FALSE(r.status.ok());
    EXPECT_TRUE(r.status.message().startsWith("Line 90001:")) << r.status.message().toStdString();
    EXPECT_EQ(pooled().physicalCount(), rows);
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of table data.
    EXPECT_TRUE(tableFile() == before);
}

// A pipe, a folder, a UTF-16 or binary file, or a cancel: a message, and
// the table as it was, in memory and on disk.
TEST_F(LogImport, OnlyTextOfRegularFilesIsReadAndACancelChangesNothing) {
    const QByteArray before = tableFile();
    const QString fifo = scen + "pipe.csv";
    // Opening a pipe for reading waits until something writes to it, and nothing does here, so an
    // import that opened it the ordinary way would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Little-endian UTF-16 with its byte order mark: each ASCII character is followed by a zero
    // byte.
    QByteArray utf16 = "\xFF\xFE";
    for (char c : QByteArray("2020-01-02 00:00:00,1,2\n"))
        utf16 += QByteArray(1, c) + '\0';
    struct Case {
        QString path;
        const char* said;
    };
    // Without its byte order mark the UTF-16 text is refused for its zero bytes. In the last case
    // the mark declares UTF-8, so C3 followed by 28, which is no valid pair, is an error and not
    // Latin-1 text. The literal is split after the mark because the digits of the year would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {fifo, "not a regular file"},
        {scen, "it is a folder"},
        {write(utf16, "u16.csv"), "Line 1 of"},
        {write(utf16.mid(2), "u16nobom.csv"), "Line 1:"},
        {write(QByteArray("2020-01-02 00:00:00,1,2\n2020-01-02 00:00:01,\x01\x02,2\n"), "bin.csv"), "Line 2:"},
        {write("\xEF\xBB\xBF"
               "2020-01-02 00:00:00,1,2\n2020-01-02 00:00:01,1,2 \xC3\x28\n",
               "bom.csv"),
         "Line 2:"},
    };
    for (const Case& c : cases) {
        const LogReadResult r = importlogfile(handle, c.path, table, csvSettings());
        ASSERT_FALSE(r.status.ok()) << c.said;
        EXPECT_TRUE(r.status.message().contains(QLatin1String(c.said))) << r.status.message().toStdString();
        EXPECT_EQ(pooled().physicalCount(), 2);
        EXPECT_EQ(tableFile(), before);
    }
    const QString good = write("2020-01-02 00:00:00,1,2\n2020-01-02 00:00:01,3,4\n");
    // The progress callback answers false, which asks for a cancel. The file is good, so the
    // cancel alone is the reason for leaving the table as it was.
    const LogReadResult r = importlogfile(handle, good, table, csvSettings(), [](qint64, qint64) { return false; });
    ASSERT_FALSE(r.status.ok());
    EXPECT_TRUE(r.status.message().contains(QLatin1String("cancelled"))) << r.status.message().toStdString();
    EXPECT_EQ(pooled().physicalCount(), 2);
    EXPECT_EQ(tableFile(), before);
}

TEST_F(LogImport, AMissingFileChangesNothing) {
    LogImportSettings s = csvSettings();
    const QByteArray before = tableFile();
    EXPECT_FALSE(importlogfile(handle, scen + "missing.csv", table, s).status.ok());
    EXPECT_EQ(pooled().physicalCount(), 2);
    EXPECT_EQ(tableFile(), before);
}

TEST_F(LogImport, PositionalPreviewRulerAndMarker) {
    LogImportSettings s;
    s.layout = ImportLayout::Positional;
    // In this layout the starts are character positions in the line: the date begins at 1 and the
    // time at 12, behind one blank.
    s.dateStart = 1, s.dateFirst = 1;
    s.timeStart = 12, s.timeFirst = 1;
    place("DEPTH", 21, 28);
    place("GAMMA", 30, 32);
    const QStringList lines = {"2020-01-02 12:34:56   100.50 45", "x"};
    const QStringList out = logpreviewlines(lines, table, s);
    ASSERT_EQ(out.size(), 4);
    // A name is fitted to the width of its field: DEPTH fills characters 21 to 28 with dashes, and
    // GAMMA, three characters wide, is cut to GAM.
    EXPECT_EQ(out[0], "  |YYYY-MM-DD HH:MM:SS DEPTH--- GAM");
    // The longest line has 31 characters, and the ruler runs on to the end of that block of ten,
    // 40.
    EXPECT_EQ(out[1], "  |....:....1....:....2....:....3....:....4");
    EXPECT_EQ(out[2], " 1|2020-01-02 12:34:56   100.50 45");
    EXPECT_EQ(out[3], " 2|x");
    // Block numbers from 10 on keep ending at their tenth character.
    const QStringList wide = logpreviewlines({QString(101, u'a')}, table, s);
    // 101 characters need eleven blocks, up to 110. The two-digit numbers take the place of one
    // more dot, so that their last digit stands on the tenth character.
    EXPECT_TRUE(wide[1].endsWith("....:....9....:...10....:...11")) << wide[1].toStdString();
}

TEST_F(LogImport, ColumnPreviewRulerAndMarker) {
    LogImportSettings s = csvSettings();
    s.width = 10;
    // In a column layout the starts are column numbers and the firsts are characters within the
    // column: date and time share column 1, the time from its 12th character on.
    s.dateStart = 1, s.dateFirst = 1, s.timeStart = 1, s.timeFirst = 12;
    // GAMMA is in column 3 already, so the marker line must show both names there, joined as
    // GAMMARUN.
    place("RUN", 3);
    QStringList lines;
    for (int i = 1; i <= 6; ++i)
        lines << QStringLiteral("2020-01-02 12:34:56,%1,7").arg(i);
    const QStringList out = logpreviewlines(lines, table, s);
    // Marker and ruler, five lines, marker and ruler again, then the sixth line: 2 + 5 + 2 + 1 =
    // 10.
    ASSERT_EQ(out.size(), 10);
    EXPECT_EQ(out[0], "  |YYYY-MM-DD     DEPTH  GAMMARUN");
    EXPECT_EQ(out[1], "  |         1         2         3");
    // Each column is shown ten characters wide, so the time behind the date is cut off and shorter
    // values are set to the right.
    EXPECT_EQ(out[2], " 1|2020-01-02         1         7");
    EXPECT_EQ(out[7], out[0]); // again before line 6
}

TEST_F(LogImport, FormatsSaveLoadAndClearWhatTheyDoNotName) {
    LogImportSettings s = csvSettings();
    s.firstLine = 4;
    s.dateFormat = "DD/MM/YYYY";
    s.nulls = "-999";
    ASSERT_TRUE(savelogformat(logformatof("rig1", "Rig one", table, s), true).ok());
    // Saved as rig1 and found as RIG1: the case of a format name does not matter.
    EXPECT_TRUE(logformatexists("RIG1"));
    // The namespace is needed because the fixture has a member called table that hides the
    // function.
    Dataset& det = data::table("litdet");
    ASSERT_EQ(det.physicalCount(), 2); // only the placed fields, numbered from 1
    EXPECT_EQ(det.cellString(0, det.fieldIndex("field")), "DEPTH");
    EXPECT_EQ(det.cellFloat(1, det.fieldIndex("no")), 2);

    LogImportFormat f;
    ASSERT_TRUE(loadlogformat("rig1", f));
    // A copy whose fields are all placed at 9, so that a place the format fails to set or clear
    // shows up.
    LogImportTable t = table;
    for (LogImportField& field : t.fields)
        field.spos = 9, field.epos = 9;
    LogImportSettings loaded;
    applylogformat(f, t, loaded);
    EXPECT_EQ(loaded.firstLine, 4);
    EXPECT_EQ(loaded.dateFormat, "DD/MM/YYYY");
    EXPECT_EQ(loaded.nulls, "-999");
    EXPECT_EQ(t.fields[0].spos, 2);
    EXPECT_EQ(t.fields[2].spos, 0); // RUN not in the format
    EXPECT_EQ(t.fields[3].epos, 0);

    // A table without TIME neither stores nor loads the date settings.
    LogImportTable depthOnly = table;
    // From here the same format is saved and loaded for a table without times. The settings carry
    // another date format, which must not reach the stored one.
    depthOnly.timeBased = false;
    s.dateFormat = "YYYYMMDD";
    s.firstLine = 2;
    ASSERT_TRUE(savelogformat(logformatof("RIG1", "", depthOnly, s), false).ok());
    ASSERT_TRUE(loadlogformat("RIG1", f));
    EXPECT_EQ(f.datefmt, "DD/MM/YYYY");
    // The second save gave an empty description, and the earlier one is kept.
    EXPECT_EQ(f.desc, "Rig one");
    LogImportSettings untouched;
    applylogformat(f, depthOnly, untouched);
    // The first line is no date setting, so it is loaded for this table too, while the date format
    // keeps its default.
    EXPECT_EQ(untouched.firstLine, 2);
    EXPECT_EQ(untouched.dateFormat, "YYYY-MM-DD");

    // Saved to the library files.
    Dataset back;
    ASSERT_TRUE(definetable(back, "lithdr"));
    ASSERT_TRUE(back.loadFromFile(sys + "lithdr.zkv").ok());
    // Both saves went to one format, in spite of the different case of its name.
    EXPECT_EQ(back.physicalCount(), 1);
}

} // namespace

// A line of byte 0 (or other control characters) is no blank line: the import
// stops there and names it, as for any line that is not text; blanks, tabs
// and form feeds alone still make a blank line. A file that is byte 0 from
// its start is refused at its first line, without its records being counted.
TEST_F(LogImport, ALineOfControlBytesIsRefusedNotPassedOverAsBlank) {
    addTable("DEPTHLOG", "Depth based");
    addField("DEPTHLOG", 1, "DEPTH", "F", 1);
    addField("DEPTHLOG", 2, "ROP", "F", 17);
    addField("DEPTHLOG", 3, "WOB", "F", 0);
    const int h = openlogpool("DEPTHLOG");
    ASSERT_TRUE(loadpooled(h).ok());
    LogImportTable t = logimporttable("DEPTHLOG");
    for (int i = 0; i < 3; ++i)
        t.fields[size_t(i)].spos = i + 1;
    LogImportSettings s;
    s.layout = ImportLayout::Csv;
    // DEPTH and ROP belong to unit categories, so both units must be chosen or the import stops
    // before it reads a line. WOB has none.
    s.units[1] = 1;
    s.units[17] = 1;
    // Three good records in front of the bad line: if records were stored before the whole file
    // had been checked, the table would not stay empty.
    const QByteArray three = "100,1.5,20\n100,1.5,20\n100,1.5,20\n";
    struct Case {
        QByteArray bytes;
        int line; // the line refused; 0: imported
        int records;
    };
    // The runs of 4 << 20 zero bytes, 4 MiB, have no line end, so such a run is one very long
    // line. The case that imports has to stay last: its four records remain in the table, and the
    // refused cases expect it to be empty.
    const Case cases[] = {
        {three + QByteArray(100, '\0') + "\n200,1,2\n", 4, 0},
        {three + QByteArray(3, ' ') + '\x01' + "\n200,1,2\n", 4, 0},
        {three + "\x1B\n200,1,2\n", 4, 0},
        {three + QByteArray(4 << 20, '\0'), 4, 0},
        {QByteArray(4 << 20, '\0'), 1, 0},
        {QByteArray(10, '\0') + '\n' + QByteArray(4 << 20, '\0'), 1, 0},
        {three + " \t\f \n\n200,1,2\n", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString file = write(c.bytes, "nul.csv");
        const LogReadResult r = importlogfile(h, file, t, s);
        if (c.line == 0) {
            ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
            EXPECT_EQ(logpoolset(h)->physicalCount(), c.records);
            continue;
        }
        ASSERT_FALSE(r.status.ok()) << "imported " << r.records << " records";
        const QString m = r.status.message();
        // Both wordings are accepted, as the message may go on with the name of the file after the
        // line number.
        EXPECT_TRUE(m.startsWith(QString("Line %1:").arg(c.line)) || m.startsWith(QString("Line %1 of").arg(c.line)))
            << m.toStdString();
        EXPECT_TRUE(r.status.message().contains("not text")) << r.status.message().toStdString();
        EXPECT_EQ(logpoolset(h)->physicalCount(), 0);
    }
    freelogpool(h);
}
