/*
 * Exercises the import of well survey stations from text files. Most tests write a small text to a
 * temporary folder, describe its layout with a format that starts from csv(), and compare the
 * stations, skip counts and status message that readpathfile gives back. importpath goes one step
 * further and stores the stations in a table file, so its tests compare that file's bytes before
 * and after a failure. The tests at the end work on lines in memory: layout guessing and the
 * previews, including those of the measured and logs imports. Those that feed extreme input check
 * bounds on output size rather than exact text.
 */
#include "wellbore/pathimport.h"

#include "logs/logimport.h"
#include "measured/textimport.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <limits>

#include <sys/stat.h>

using namespace zelkor;
using namespace zelkor::wellbore;

namespace {

// A foot is 0.3048 m, so a depth of 2000 m is expected as 2000 / 0.3048, about 6561.68 ft.
constexpr double kFeetPerMetre = 1.0 / 0.3048;

// Fixture for the tests that need files. sys and scen come from the base class and are joined to
// names without a separator, so both must already end in one.
class PathImport : public test::SysdirFixture {
protected:
    // Several tests call this in a loop with one name, so a later call has to replace the earlier
    // content for their expectations to hold.
    QString file(const QString& name, const QByteArray& text) {
        const QString path = sys + name;
        test::writeAll(path, text);
        return path;
    }

    static PathImportFormat csv(DepthUnit unit = DepthUnit::Feet, double minDistance = 0) {
        PathImportFormat f;
        f.layout = ImportLayout::Csv;
        f.depth.start = 1;
        f.inc.start = 2;
        f.azi.start = 3;
        f.unit = unit;
        f.minDistance = minDistance;
        return f;
    }

    // Keeps the order of the stations, so one comparison checks which lines were taken and in what
    // sequence.
    static std::vector<double> depths(const PathImportResult& r) {
        std::vector<double> d;
        for (const SurveyStation& s : r.stations)
            d.push_back(s.depth);
        return d;
    }

    QString scenFile(const QString& table) const { return scen + table + ".zkv"; }
};

TEST_F(PathImport, CommaSeparatedMetresAreStoredInFeet) {
    const QString f = file("survey.csv", "Survey of well A-1\r\n"
                                         "MD (m),Inc,Azi\r\n"
                                         "0,0,0\r\n"
                                         "\"1,000.5\",12.25,45\r\n"
                                         "   \r\n"
                                         "2000 m,30.5,90.125\r\n");
    PathImportFormat fmt = csv(DepthUnit::Metres, 3);
    fmt.firstLine = 3;
    const PathImportResult r = readpathfile(f, fmt);
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    // The quotes keep the comma of 1,000.5 inside one field, where it is a thousands separator.
    // The line of blanks gives no station and no error, and the unit after 2000 is dropped.
    ASSERT_EQ(r.stations.size(), 3u);
    EXPECT_EQ(r.stations[0].depth, 0.0);
    EXPECT_NEAR(r.stations[1].depth, 1000.5 * kFeetPerMetre, 1e-9);
    EXPECT_NEAR(r.stations[2].depth, 2000 * kFeetPerMetre, 1e-9);
    EXPECT_EQ(r.stations[1].inc, 12.25);
    EXPECT_EQ(r.stations[2].azi, 90.125);
    // Counts lines passed over as well: two headings, three data lines and the blank one.
    EXPECT_EQ(r.linesRead, 6);
}

TEST_F(PathImport, TabbedAndPositionalLayouts) {
    PathImportFormat tab = csv();
    tab.layout = ImportLayout::Tabbed;
    // Field 1 is a running number here, so the three values sit in fields 2 to 4.
    tab.depth.start = 2;
    tab.inc.start = 3;
    tab.azi.start = 4;
    PathImportResult r = readpathfile(file("s.tsv", "1\t100\t2.5\t10\n2\t200\t5\t20\n"), tab);
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    EXPECT_EQ(depths(r), (std::vector<double>{100, 200}));
    EXPECT_EQ(r.stations[1].azi, 20);

    PathImportFormat pos = csv();
    pos.layout = ImportLayout::Positional;
    // Columns count from 1 and include both ends: 1500.0 occupies columns 3 to 8, 12.5 columns 11
    // to 14 and 180.0 columns 17 to 21. The ranges may take in the blanks before a value, and text
    // past column 21 is not read.
    pos.depth = {1, 8};
    pos.inc = {9, 14};
    pos.azi = {15, 21};
    r = readpathfile(file("s.txt", "  1500.0  12.5  180.0\n  1600.0  13.0  181.5   remark\n"), pos);
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    EXPECT_EQ(depths(r), (std::vector<double>{1500, 1600}));
    EXPECT_EQ(r.stations[1].inc, 13.0);
    EXPECT_EQ(r.stations[1].azi, 181.5);
}

TEST_F(PathImport, MinimumDistanceRule) {
    struct Case {
        const char* text;
        double minDistance;
        std::vector<double> expected;
        int skipped;
    };
    // In the first case the distance is measured from the last station taken, not from the line
    // before: 5 is too near 0, 10 is taken, 12 is too near 10, and 25 is taken. In the third, -20
    // and -5 are 15 apart yet both are skipped and counted.
    const Case cases[] = {
        {"0,0,0\n5,0,0\n10,0,0\n12,0,0\n25,0,0\n", 10, {0, 10, 25}, 2},
        // With no minimum a repeated depth is taken again; a shallower one never.
        {"0,0,0\n10,0,0\n10,1,0\n5,0,0\n20,0,0\n", 0, {0, 10, 10, 20}, 1},
        // Depths above the surface before the first station are passed over.
        {"-20,0,0\n-5,0,0\n0,0,0\n30,0,0\n", 10, {0, 30}, 2},
    };
    for (const Case& c : cases) {
        const PathImportResult r = readpathfile(file("m.csv", c.text), csv(DepthUnit::Feet, c.minDistance));
        ASSERT_TRUE(r.status) << c.text;
        EXPECT_EQ(depths(r), c.expected) << c.text;
        EXPECT_EQ(r.skippedSpacing, c.skipped) << c.text;
    }
}

TEST_F(PathImport, MissingValuesAreSkippedAndCounted) {
    // "nan" and "inf" in any case and sign name no value: missing, like -999.
    const PathImportResult r = readpathfile(file("m.csv", "0,0,0\n100,-999,10\n-999,3,10\n200,4,-999.0\n300,5,10\n"
                                                          "400,nan,1\n500,1,-INF\n600,+Infinity,2\n700,6,10\n"),
                                            csv());
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    EXPECT_EQ(depths(r), (std::vector<double>{0, 300, 700}));
    // One missing value in whichever of the three columns drops the whole line: those at 100, 200,
    // 400, 500 and 600, and the one whose depth is -999. The import itself still succeeds.
    EXPECT_EQ(r.skippedMissing, 6);
}

// The shared line reader of every text import and preview: only regular
// files, of a size and line length a text import expects, holding text.
TEST_F(PathImport, OnlyTextFilesOfATextImportsSizeAreRead) {
    // Opening a pipe that has no writer normally blocks, so the reader has to turn it away by its
    // type first, or this test would hang. Mode 0600 gives the owner access, which keeps
    // permissions from being the reason for the refusal.
    const QString fifo = sys + "pipe.csv";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = sys + "large.csv";
    {
        // One byte over the limit is the smallest size to be refused. The inner block closes the
        // file before the reader gets to it.
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kImportText.fileBytes + 1)); // sparse: nothing is written
    }
    // Builds UTF-16 text, low byte first, after its byte order mark: an ASCII character becomes
    // itself followed by a zero byte. Taking mid(2) below gives the same text without the mark.
    QByteArray utf16 = "\xFF\xFE";
    for (char c : QByteArray("0,0,0\n100,1,1\n"))
        utf16 += QByteArray(1, c) + '\0';
    struct Case {
        QString path;
        const char* needle;
    };
    // long.csv has 2 << 20 = 2,097,152 digits on its second line. The binary row passes its length
    // because the zero byte would otherwise end the literal: 6 + 8 bytes of good lines and 4 of
    // the third. In the last row 0xC3 opens a two-byte UTF-8 character that 0x28 cannot complete.
    const Case cases[] = {
        {fifo, "not a regular file"},
        {sys, "it is a folder"},
        {large, "larger than any file"},
        {file("long.csv", "0,0,0\n" + QByteArray(2 << 20, '1') + ",1,1\n"), "Line 2 of"},
        {file("utf16.csv", utf16), "Line 1 of"},
        {file("utf16nobom.csv", utf16.mid(2)), "Line 1 of"},
        {file("binary.csv", QByteArray("0,0,0\n100,1,1\n\x01\x02\x00\x7f\n", 18)), "Line 3 of"},
        {file("badutf8.csv", "\xEF\xBB\xBF"
                                     "0,0,0\n100,1,1 \xC3\x28\n"), "Line 2 of"},
    };
    for (const Case& c : cases) {
        const PathImportResult r = readpathfile(c.path, csv());
        ASSERT_FALSE(r.status) << c.needle;
        EXPECT_TRUE(r.status.message().contains(QLatin1String(c.needle))) << r.status.message().toStdString();
        // Keeps the message short even when the offending line is megabytes long.
        EXPECT_LT(r.status.message().size(), 400);
    }
    // Previews are refused alike, but cut a long line rather than refuse it.
    QStringList lines;
    // These calls use the files that building the cases array has just written.
    EXPECT_FALSE(readlines(fifo, kPreviewLines, lines));
    EXPECT_FALSE(readlines(sys + "utf16.csv", kPreviewLines, lines));
    ASSERT_TRUE(readlines(sys + "long.csv", kPreviewLines, lines));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].size(), kPreviewChars);

    // Single-byte text (a degree sign) and an old end-of-file mark still read.
    PathImportFormat fmt = csv();
    // The heading is skipped as data but still has to pass as text. Its lone 0xB0 is not valid
    // UTF-8; it is accepted here, whereas badutf8.csv is refused for such a byte after beginning
    // with the UTF-8 mark.
    fmt.firstLine = 2;
    const PathImportResult r =
        readpathfile(file("latin1.csv", "Depth ft, Inc \xB0, Azi \xB0\n0,0,0\n100,1,1\n\x1A"), fmt);
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    EXPECT_EQ(depths(r), (std::vector<double>{0, 100}));
}

TEST_F(PathImport, ProgressCanCancelTheImport) {
    const QString f = file("c.csv", "0,0,0\n100,1,1\n200,2,2\n");
    // The table file may or may not exist when the test starts. Either state has to survive the
    // cancelled import, so both are recorded first.
    const bool had = QFile::exists(scenFile(QStringLiteral("path")));
    const QByteArray before = had ? test::readAll(scenFile(QStringLiteral("path"))) : QByteArray();
    int seen = 0;
    const PathImportResult r = importpath(f, csv(), QStringLiteral("path"), [&](int lineNo, const QString&) {
        seen = lineNo;
        return lineNo < 2;
    });
    ASSERT_FALSE(r.status);
    EXPECT_TRUE(r.status.message().contains(QLatin1String("cancelled"))) << r.status.message().toStdString();
    EXPECT_EQ(seen, 2);
    ASSERT_EQ(QFile::exists(scenFile(QStringLiteral("path"))), had);
    if (had) {
        EXPECT_EQ(test::readAll(scenFile(QStringLiteral("path"))), before);
    }
}

TEST_F(PathImport, CarriageReturnOnlyLineEndsGiveOneStationPerLine) {
    const PathImportResult r = readpathfile(file("cr.csv", "0,0,0\r100,1,10\r\r200,2,20\r"), csv());
    ASSERT_TRUE(r.status) << r.status.message().toStdString();
    EXPECT_EQ(depths(r), (std::vector<double>{0, 100, 200}));
    EXPECT_EQ(r.stations[2].azi, 20);
    // The empty line between two carriage returns counts as a line; the return that ends the text
    // does not start a fifth one.
    EXPECT_EQ(r.linesRead, 4);
}

TEST_F(PathImport, ValuesAreReadWithPointDecimalsAndThousandsGroups) {
    struct Case {
        const char* field;
        bool ok;
        double value;
    };
    // A comma is accepted only as a separator before groups of three digits, so 12,5 and 1,2345
    // fail instead of being taken for decimal commas. nan and inf fail by another route: they mean
    // a missing value, and with the file's one line skipped no station is left.
    const Case cases[] = {
        {"1250", true, 1250},    {"1,250.5", true, 1250.5}, {"12,345,678", true, 12345678},
        {"-1,250", true, -1250}, {"1.25e3", true, 1250},    {"1250.0 ft", true, 1250},
        {"'1250'", true, 1250},  {"12,5", false, 0},        {"1250,", false, 0},
        {"1,2345", false, 0},    {"1.250,5", false, 0},     {"abc", false, 0},
        {"nan", false, 0},       {"inf", false, 0},         {"1..2", false, 0},
    };
    PathImportFormat fmt = csv();
    // With tabs between fields the commas stay inside the value under test; the Csv layout would
    // split 1,250 in two.
    fmt.layout = ImportLayout::Tabbed;
    for (const Case& c : cases) {
        const PathImportResult r = readpathfile(file("v.tsv", "100\t1\t" + QByteArray(c.field) + "\n"), fmt);
        EXPECT_EQ(bool(r.status), c.ok) << c.field;
        if (c.ok && !r.stations.empty()) {
            EXPECT_EQ(r.stations[0].azi, c.value) << c.field;
        }
    }
}

TEST_F(PathImport, BadLinesStopTheImportAndNameTheLine) {
    struct Case {
        const char* text;
        const char* needle;
    };
    // The first text has a field that is no number, the second lacks its third field, and the
    // third has a heading that is read as data because firstLine was not moved past it.
    const Case cases[] = {
        {"0,0,0\n100,2.5,10\n200,x,10\n", "Line 3"},
        {"0,0,0\n100,2.5\n", "Line 2"},
        {"header line\n0,0,0\n", "Line 1"},
    };
    for (const Case& c : cases) {
        const PathImportResult r = readpathfile(file("bad.csv", c.text), csv());
        ASSERT_FALSE(r.status) << c.text;
        EXPECT_TRUE(r.status.message().contains(QLatin1String(c.needle))) << r.status.message().toStdString();
        // The good stations read before the bad line are dropped too, so a caller never sees part
        // of a survey.
        EXPECT_TRUE(r.stations.empty());
    }
}

TEST_F(PathImport, AWrongFileGivesAShortMessage) {
    // A binary or one-line file read as a survey: the message quotes only the start of the field.
    const QByteArray huge = "0,0,0\n" + QByteArray(200000, 'x') + ",1,2\n";
    const PathImportResult r = readpathfile(file("big.csv", huge), csv());
    ASSERT_FALSE(r.status);
    // The output of a failing check is cut as well; otherwise it could print the 200,000
    // characters of the field.
    EXPECT_TRUE(r.status.message().contains(QLatin1String("Line 2"))) << r.status.message().left(200).toStdString();
    EXPECT_LT(r.status.message().size(), 400);
}

TEST_F(PathImport, FormatChecks) {
    // Pairs a format with the exact message expected from checkformat, so a change of wording
    // fails here too.
    struct Case {
        PathImportFormat format;
        const char* message; // nullptr: accepted
    };
    PathImportFormat noUnit = csv();
    noUnit.unit = DepthUnit::None;
    PathImportFormat noPos = csv();
    noPos.inc.start = 0;
    PathImportFormat negPos = csv();
    negPos.azi.start = -2;
    PathImportFormat positional = csv();
    positional.layout = ImportLayout::Positional;
    positional.depth = {1, 8};
    positional.inc = {9, 14};
    positional.azi = {15, 20};
    PathImportFormat noStart = positional;
    noStart.azi.start = 0;
    PathImportFormat endBefore = positional;
    endBefore.inc = {9, 7};
    PathImportFormat endAtMin = positional; // end - start + 1 would overflow
    endAtMin.depth.end = std::numeric_limits<int>::min();
    PathImportFormat endFar = positional;
    // An end column too far to the right is refused with the same message as one that lies before
    // its start.
    endFar.azi.end = std::numeric_limits<int>::max();
    PathImportFormat posFar = csv();
    // A field number has an upper bound as well as the lower bound of 1.
    posFar.depth.start = std::numeric_limits<int>::max();
    PathImportFormat negMin = csv();
    negMin.minDistance = -1;
    const Case cases[] = {
        {csv(), nullptr},
        {positional, nullptr},
        {noUnit, "Select ft or m for units using in text file"},
        {noPos, "Enter position for each value"},
        {negPos, "Enter position for each value"},
        {noStart, "Enter start column for each value"},
        {endBefore, "Enter end column for each value > start column"},
        {endAtMin, "Enter end column for each value > start column"},
        {endFar, "Enter end column for each value > start column"},
        {posFar, "Enter position for each value"},
        {negMin, "The minimum distance between imported points must be 0 or more"},
    };
    for (const Case& c : cases) {
        const FormatProblem p = checkformat(c.format);
        if (!c.message) {
            EXPECT_TRUE(p.status) << p.status.message().toStdString();
        } else {
            EXPECT_EQ(p.status.message(), QLatin1String(c.message));
        }
    }
}

TEST_F(PathImport, ImportReplacesTheTableFileOnlyWhenItGivesStations) {
    // This first import succeeds and gives the failures below a table file to leave alone.
    ASSERT_TRUE(importpath(file("a.csv", "0,0,0\n100,3,0\n"), csv(), "path").status);
    data::Dataset loaded;
    ASSERT_TRUE(loaded.loadFromFile(scenFile("path")));
    ASSERT_EQ(loaded.recordCount(), 2);
    loaded.last();
    EXPECT_EQ(loaded.asFloat("DEPTH"), 100);
    EXPECT_EQ(loaded.asFloat("INC"), 3);
    // The import stores the measured values and computes no positions, so TVD is null rather than
    // 0.
    EXPECT_TRUE(loaded.fieldByName("TVD").isNull());
    const QByteArray before = test::readAll(scenFile("path"));

    // A bad line, a file of headers only, a file that is not there, an
    // unknown table: the table file stays as it was (and the table in memory
    // was never touched).
    PathImportFormat fromLine3 = csv();
    fromLine3.firstLine = 3;
    // b.csv has two good lines before its bad one, so a partly written table would show. d.csv is
    // itself a good file and fails because of its table name.
    const struct {
        QString file;
        PathImportFormat format;
        QString table;
    } failures[] = {
        {file("b.csv", "0,0,0\n50,1,1\n100,bad,0\n"), csv(), "path"},
        {file("c.csv", "MD,INC,AZI\nm,deg,deg\n"), fromLine3, "path"},
        {sys + "none.csv", csv(), "path"},
        {file("d.csv", "0,0,0\n"), csv(), "wells"},
    };
    for (const auto& f : failures) {
        const PathImportResult r = importpath(f.file, f.format, f.table);
        EXPECT_FALSE(r.status) << f.file.toStdString();
        EXPECT_FALSE(r.status.message().isEmpty());
        EXPECT_EQ(test::readAll(scenFile("path")), before) << f.file.toStdString();
    }
    // Holds even after the successful import above: importpath writes the file and leaves loading
    // it to others.
    EXPECT_TRUE(data::table("path").isEmpty());
    EXPECT_FALSE(QFile::exists(scenFile("wells")));
}

TEST_F(PathImport, WritingNeedsAnOpenScenario) {
    // Sets the first directory and leaves the others empty, so no scenario folder is known.
    data::getdirectories({sys, QString(), QString(), QString(), QString()});
    const PathImportResult r = importpath(file("a.csv", "0,0,0\n100,3,0\n"), csv(), "planpath");
    EXPECT_FALSE(r.status);
    // With no folder to put in front, a careless write would land in the current directory under
    // this bare name.
    EXPECT_FALSE(QFile::exists("planpath.zkv"));
}

TEST(PathImportLayout, GuessedFromTheFirstLine) {
    // A tab decides before a comma does, and a line with neither is taken as positional.
    EXPECT_EQ(guesslayout("100,2\t3"), ImportLayout::Tabbed);
    EXPECT_EQ(guesslayout("100,2,3"), ImportLayout::Csv);
    EXPECT_EQ(guesslayout("  100  2  3"), ImportLayout::Positional);
    for (ImportLayout l : {ImportLayout::Positional, ImportLayout::Tabbed, ImportLayout::Csv})
        EXPECT_EQ(layoutfromletter(layoutletter(l)), l);
}

TEST(PathImportPreview, MarkersAndRulersEveryFiveLines) {
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("%1,%2,%3").arg(i * 100).arg(i).arg(i * 2);
    // A range such as {2, 0} names field 2; its end is not used in this layout. The last argument
    // is the cell width.
    const QStringList out = previewlines(lines, ImportLayout::Csv, {1, 0}, {2, 0}, {3, 0}, 6);
    // A marker and a ruler precede each group of five lines, so 30 lines bring 6 groups and 12
    // extra rows.
    ASSERT_EQ(out.size(), 30 + 2 * 6);
    int numbered = 0;
    for (int i = 0; i < out.size(); ++i) {
        // Marker and ruler rows have blanks where a data row has its line number, which tells the
        // two apart.
        if (out[i].startsWith(QLatin1String("  |")))
            continue;
        ++numbered;
        // Lines 1, 6, 11 ... 26 follow a marker and a ruler.
        if (numbered % 5 == 1) {
            ASSERT_GE(i, 2);
            EXPECT_TRUE(out[i - 2].startsWith(QLatin1String("  |MMMMMMIIIIIIAAAAAA      "))) << i;
            EXPECT_TRUE(out[i - 1].startsWith(QLatin1String("  |     1     2     3"))) << i;
        }
    }
    EXPECT_EQ(numbered, 30);
    // The line number is right-aligned in two characters and each value in a cell of six.
    EXPECT_EQ(out[2], QStringLiteral(" 1|   100     1     2"));
    EXPECT_EQ(out.last(), QStringLiteral("30|  3000    30    60"));

    // More than fifty lines show fifty.
    QStringList many;
    for (int i = 0; i < 80; ++i)
        many << QStringLiteral("x");
    // Fifty lines make ten groups, hence 70 rows. Unset ranges and a cell width of 0 are accepted.
    EXPECT_EQ(previewlines(many, ImportLayout::Tabbed, {}, {}, {}, 0).size(), 50 + 2 * 10);
}

TEST(PathImportPreview, PositionalRulerAndColumnMarks) {
    const QStringList out =
        previewlines({"  1500.0  12.5  180.0"}, ImportLayout::Positional, {3, 8}, {11, 14}, {17, 21}, 8);
    ASSERT_EQ(out.size(), 3);
    // Three characters of line number and bar, then 200 columns, however short the line is.
    EXPECT_EQ(out[0].size(), 3 + 200);
    EXPECT_EQ(out[0].mid(3, 22), QStringLiteral("  MMMMMM  IIII  AAAAA "));
    EXPECT_EQ(out[1].size(), 3 + 200);
    EXPECT_EQ(out[1].mid(3, 20), QStringLiteral("....:....1....:....2"));
    // The ruler writes the tens at every tenth column, so column 200 reads 20.
    EXPECT_EQ(out[1].right(10), QStringLiteral("....:...20"));
    EXPECT_EQ(out[2], QStringLiteral(" 1|  1500.0  12.5  180.0"));
}

// One line of megabytes, or of a hundred thousand fields, shows as much as
// a preview shows: every preview bounds line length and field count.
TEST(PathImportPreview, EveryPreviewBoundsLineLengthAndFieldCount) {
    const QStringList longLine = {QString(3000000, u'7'), QStringLiteral("1,2,3")};
    QString fields;
    for (int i = 0; i < 100000; ++i)
        fields += QStringLiteral("1,");
    // The same fields once with commas and once with tabs, so splitting on either separator meets
    // the large count.
    const QStringList manyFields = {fields, QString(fields).replace(u',', u'\t')};
    logs::LogImportTable table;
    table.timeBased = true;
    table.fields.push_back({1, QStringLiteral("DEPTH"), {}, QStringLiteral("F"), 1, 1, 10});
    logs::LogImportSettings csvLog;
    csvLog.layout = ImportLayout::Csv;
    // Widest cell of any preview, times its fields, plus the line number.
    const qsizetype bound = 3 + qsizetype(kPreviewFields) * 200 + 1000;
    for (const QStringList& lines : {longLine, manyFields}) {
        std::vector<QStringList> outs = {
            previewlines(lines, ImportLayout::Positional, {1, 8}, {9, 12}, {13, 20}, 8),
            previewlines(lines, ImportLayout::Csv, {1, 0}, {2, 0}, {3, 0}, 100),
            measured::previewlines(lines, ImportLayout::Positional, {{QStringLiteral("dep"), {1, 8}}}, 8),
            measured::previewlines(lines, ImportLayout::Csv, {{QStringLiteral("dep"), {1, 0}}}, 100),
            logs::logpreviewlines(lines, table, logs::LogImportSettings()),
            logs::logpreviewlines(lines, table, csvLog),
        };
        // The index k in a failure message tells which of the six previews went over the bound.
        for (size_t k = 0; k < outs.size(); ++k) {
            ASSERT_FALSE(outs[k].isEmpty()) << k;
            for (const QString& line : outs[k])
                ASSERT_LE(line.size(), bound) << k;
        }
    }
}

// Saved log formats may hold any start or position: the preview places the
// date and time as the import would, without arithmetic past the int range.
TEST(PathImportPreview, LogPreviewClampsExtremeDateAndTimePlaces) {
    logs::LogImportTable table;
    table.timeBased = true;
    // The values lie below the first column or far past the last one. Adding even a small width to
    // INT_MAX would overflow.
    for (const int v : {INT_MIN, -1, 0, INT_MAX - 1, INT_MAX}) {
        for (ImportLayout layout : {ImportLayout::Positional, ImportLayout::Csv}) {
            logs::LogImportSettings s;
            s.layout = layout;
            s.dateStart = s.dateFirst = s.timeStart = v;
            s.timeFirst = INT_MAX;
            const QStringList out = logs::logpreviewlines({"2020-01-02,10:11:12,5"}, table, s);
            // One input line gives a marker row, a ruler row and the line itself.
            ASSERT_EQ(out.size(), 3) << v;
            // The marker row must not grow to reach a place near INT_MAX; its length stays tied to
            // the preview limit.
            EXPECT_LE(out[0].size(), 3 + 3 * kPreviewChars) << v;
        }
    }
}

} // namespace
