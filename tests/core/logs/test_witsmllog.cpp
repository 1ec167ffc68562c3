/*
 * Reads small and long WITSML documents and checks the three tables that come out: header values,
 * curve list and data rows. Most tests build a document with WitsmlDoc, change what the case is
 * about, read its bytes into a WitsmlLog and compare the tables as lists of strings. Long
 * generated logs check that rows read in parts keep their order, values and error row numbers, and
 * that reading from bytes, from the parsed document and from a file agree. The last tests cover
 * the curve lines, the text export and the stored curve selections, which work on the same kind of
 * Dataset.
 */
#include "logs/witsmllog.h"

#include "data/datasetcolumn.h"

#include "core/logs/witsmlfixture.h"
#include "core/testutil.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/stat.h>

using namespace zelkor;
using namespace zelkor::data;
using namespace zelkor::logs;
using zelkor::test::WitsmlCurve;
using zelkor::test::WitsmlDoc;

namespace {

Status load(const WitsmlDoc& doc, WitsmlLog& log) {
    return readWitsmlBytes(doc.bytes(), QStringLiteral("log.xml"), log);
}

// The curve rows by column, as the window lists them: "column curve unit count".
QStringList curveRows(Dataset& curves) {
    QStringList out;
    // The walk moves the table's own cursor and leaves it at the end, so a test that reads a
    // record afterwards has to position the table again. An empty unit leaves two blanks in the
    // line, as in "4 TIME  2".
    for (curves.first(); !curves.eof(); curves.next())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(curves.asInteger("column"))
                   .arg(curves.asString("curve"), curves.asString("unit"))
                   .arg(curves.asInteger("count"));
    return out;
}

QStringList dataRows(Dataset& data) {
    QStringList out;
    for (data.first(); !data.eof(); data.next()) {
        QStringList cells;
        // Nulls are spelled out so that they differ from an empty or blank text: a missing ROP
        // gives "1001|null|11|...", while a text of two blanks stays two blanks.
        for (int f = 0; f < data.fieldCount(); ++f)
            cells << (data.field(f).isNull() ? QStringLiteral("null") : data.field(f).asString());
        out << cells.join(u'|');
    }
    return out;
}

// One form of the same log; the name only labels the failures of that form.
struct Shape {
    const char* name;
    WitsmlDoc doc;
};

TEST(Witsml, ReadsBothVersionsInTheShapesServersDeliver) {
    WitsmlDoc v14;
    WitsmlDoc prefixed;
    prefixed.prefix = QStringLiteral("witsml:");
    prefixed.comment = true;
    WitsmlDoc v13;
    v13.version = QStringLiteral("1.3.1.1");
    WitsmlDoc bare;
    bare.container = false;
    bare.documentInfo = false;
    const Shape shapes[] = {{"1.4.1.1", v14}, {"prefixed, comment", prefixed}, {"1.3.1.1", v13}, {"log root", bare}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        WitsmlLog log;
        ASSERT_TRUE(load(s.doc, log).ok());

        // The fixture writes eight elements ahead of the first curve, nameWell to nullValue.
        // Asserting the count first keeps the record positions below meaningful.
        ASSERT_GE(log.hdr.recordCount(), 8);
        log.hdr.first();
        EXPECT_EQ(log.hdr.asString("parameter"), "nameWell");
        // The document holds "Well A &amp;amp; B"; the table has to hold the decoded text.
        EXPECT_EQ(log.hdr.asString("value"), "Well A & B");
        log.hdr.last();
        EXPECT_EQ(log.hdr.asString("parameter"), "nullValue"); // stops before the first curve
        // Record numbers count from 1, and startIndex is the fifth element the fixture writes in
        // the log.
        log.hdr.setRecNo(5);
        EXPECT_EQ(log.hdr.asString("parameter"), "startIndex");
        EXPECT_EQ(log.hdr.asString("value"), "1000");

        EXPECT_EQ(curveRows(log.curves),
                  QStringList({"1 DEPT m 3", "2 ROP m/h 2", "3 WOB kkgf 2", "4 TIME  2"})); // -999.25 is missing
        // curveRows has run to the end of the table, so the TIME record is chosen again by its
        // number.
        log.curves.setRecNo(4);
        EXPECT_EQ(log.curves.asString("type"), "date time");
        EXPECT_EQ(log.curves.asString("desc"), "Time of reading");

        EXPECT_EQ(log.data.fieldNames(), QStringList({"DEPT", "ROP", "WOB", "TIME"}));
        // The "date time" curve becomes a text field, which is why its values come back exactly as
        // written.
        EXPECT_EQ(log.data.fieldDefs()[3].type, FieldType::String);
        // The time keeps its zone: text is not cut to the field's nominal size.
        EXPECT_EQ(dataRows(log.data), QStringList({"1000|12.5|10|2026-12-17T07:00:00.000+01:00",
                                                   "1001|null|11|2026-12-17T07:01:00.000+01:00", "1002|14|null|null"}));
        // The first curve of the data becomes the sort order without the caller asking for it.
        EXPECT_EQ(log.data.indexFieldNames(), "DEPT");
    }
}

TEST(Witsml, MnemonicListAndRowsFollowTheLogsOwnRules) {
    WitsmlDoc doc;
    // LITH has a null value of its own, "NULL", beside the log-wide -999.25; the other curves have
    // only the log-wide one.
    doc.curves = {{"DEPT", "ft", "Depth", "double"},
                  {"ROP", "ft/h", "Rate", "double"},
                  {"WOB", "klbf", "Weight", "integer"},
                  {"GR", "gAPI", "Gamma ray, not in the data", "double"},
                  {"LITH", "", "Lithology", "string", "NULL"}};
    doc.mnemonicList = QStringLiteral("DEPT,,ROP,WOB,LITH,SPP"); // empty name skipped; SPP not described
    // Units pair with names by position, gap included: the sixth unit, psi, belongs to the sixth
    // name, SPP, which has no description to take a unit from.
    doc.unitList = QStringLiteral("ft,,ft/h,klbf,,psi");
    // Values pair with the names that are kept, so the skipped empty name has no place in a row:
    // in the third row 5 is ROP and 123456789012 is WOB. A closing comma is no extra value, and
    // null values are recognised with blanks around them.
    doc.rows = {"1000,,12", // the middle field stays null and is not counted
                "",         // an empty row adds nothing
                "1001.12345678901,5,123456789012, NULL,3000,", "1002,6,7,sand,3100", " 999 , -999.25 ,8,  ,2900"};
    WitsmlLog log;
    ASSERT_TRUE(load(doc, log).ok());
    EXPECT_EQ(log.data.fieldNames(), QStringList({"DEPT", "ROP", "WOB", "LITH", "SPP"}));
    // A described curve that is not in the data gets column 0 and so comes first. LITH counts 1:
    // "sand" counts, while "NULL", the blank text and the absent value do not.
    EXPECT_EQ(curveRows(log.curves),
              QStringList({"0 GR gAPI 0", "1 DEPT ft 4", "2 ROP ft/h 2", "3 WOB klbf 4", "4 LITH  1", "5 SPP psi 3"}));
    // Ordered by the first curve; numbers whole, whatever their length.
    EXPECT_EQ(dataRows(log.data), QStringList({"999|null|8|  |2900", "1000|null|12|null|null",
                                               "1001.12345678901|5|123456789012|null|3000", "1002|6|7|sand|3100"}));
}

TEST(Witsml, NumbersDoNotDependOnTheLocale) {
    const QLocale saved;
    // German writes a decimal comma, so a reader that followed the default locale would misread
    // 1000.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WitsmlDoc doc;
    doc.rows = {"1000.5,1.25e1,3,"};
    WitsmlLog log;
    const Status st = load(doc, log);
    // The default locale belongs to the whole process. It is put back before the first assertion,
    // because a failing ASSERT leaves the test at once and later tests would run in German.
    QLocale::setDefault(saved);
    ASSERT_TRUE(st.ok()) << st.message().toStdString();
    log.data.first();
    EXPECT_DOUBLE_EQ(log.data.asFloat("DEPT"), 1000.5);
    EXPECT_DOUBLE_EQ(log.data.asFloat("ROP"), 12.5);
}

TEST(Witsml, RefusedFilesLoadNothingAndSayWhy) {
    WitsmlLog log;
    // A good log is loaded first, so that each refusal below can show that it leaves the tables as
    // they were.
    ASSERT_TRUE(load(WitsmlDoc(), log).ok());

    // A case either changes the default document or gives its bytes directly in raw; says is a
    // part of the message expected.
    struct Case {
        const char* name;
        std::function<void(WitsmlDoc&)> change;
        QByteArray raw;
        const char* says;
    };
    // Names that differ only in case count as the same, as ROP and rop do. Rows are counted from
    // 1: the default document has three, so an added one is reported as data row 4.
    const Case cases[] = {
        {"no logData", [](WitsmlDoc& d) { d.logData = false; }, {}, "no logData"},
        {"mnemonic twice", [](WitsmlDoc& d) { d.mnemonicList = QStringLiteral("DEPT,ROP,rop,TIME"); }, {}, "twice"},
        {"semicolon in a name",
         [](WitsmlDoc& d) { d.mnemonicList = QStringLiteral("DEPT,ROP;X,WOB,TIME"); },
         {},
         "may not contain"},
        {"more values than curves", [](WitsmlDoc& d) { d.rows << QStringLiteral("1,2,3,4,5"); }, {}, "data row 4"},
        {"not a number", [](WitsmlDoc& d) { d.rows << QStringLiteral("1,2,3x,"); }, {}, "'3x' is not a number"},
        {"comma decimals", [](WitsmlDoc& d) { d.rows << QStringLiteral("1003,\"2,5\""); }, {}, "not a number"},
        {"too many curves",
         [](WitsmlDoc& d) {
             QStringList names;
             // The loop includes the limit itself, which makes exactly one name more than the
             // table holds.
             for (int i = 0; i <= kWitsmlMaxCurves; ++i)
                 names << QStringLiteral("C%1").arg(i);
             d.mnemonicList = names.join(u',');
         },
         {},
         "more curves than the table holds"},
        {"column index twice",
         [](WitsmlDoc& d) {
             // This version writes no mnemonic list, so the repeat has to come from the curve
             // descriptions: DEPT then stands with column index 1 and again with 2.
             d.version = QStringLiteral("1.3.1.1");
             d.curves[1].mnemonic = QStringLiteral("DEPT");
         },
         {},
         "two columns"},
        {"not XML", nullptr, QByteArray("<logs><log><nameWell>x</log>"), "not a readable XML document"},
        {"no log", nullptr, QByteArray("<logs><well/></logs>"), "no WITSML log"},
        {"empty", nullptr, QByteArray(), "not a readable XML document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.raw;
        // A case made with nullptr has an empty function, which tests as false, and its raw bytes
        // go to the reader unchanged, even when there are none.
        if (c.change) {
            WitsmlDoc d;
            c.change(d);
            bytes = d.bytes();
        }
        // The same log goes into every case, so a refusal that touched the tables would also show
        // in the cases after it.
        const Status st = readWitsmlBytes(bytes, QStringLiteral("bad.xml"), log);
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(st.message().contains(QLatin1String(c.says), Qt::CaseInsensitive)) << st.message().toStdString();
        EXPECT_TRUE(st.message().contains(QLatin1String("bad.xml")));
        // The earlier load is still there, whole.
        EXPECT_EQ(log.data.recordCount(), 3);
        EXPECT_EQ(log.curves.recordCount(), 4);
        EXPECT_EQ(log.data.fieldCount(), 4);
    }
}

// A log long enough to be read in several parts side by side: empty
// elements, blanks, nulls, repeated texts and numbers of every shape land
// on both sides of the part borders.
struct LongLog {
    WitsmlDoc doc;
    std::vector<std::array<QString, 4>> cells; // the tokens of each non-empty row
    // Per column, the values that are neither blank nor the null value: the counts the curve table
    // has to show.
    std::array<int, 4> counts{};
};

// Everything follows from the element number, so two calls with the same count give the same log
// and a failure can be repeated.
LongLog longLog(int elements) {
    // Numbers beyond the plain decimals, each compared with what strtod reads.
    const char* const odd[] = {"9007199254740993",
                               "90071992547409.93",
                               "0.1234567890123456789",
                               "1e-5",
                               "-0",
                               "+5",
                               ".5",
                               "-.25",
                               "5.",
                               "000123.4500",
                               "12345678901234567890",
                               "1.0000000000000000000000001",
                               "0.0000000000000000000001",
                               "2.5E+3"};
    LongLog l;
    l.doc.rows.clear();
    for (int i = 0; i < elements; ++i) {
        // Elements 500, 1497, 2494 and so on are empty and add no row. Of 40000 elements 40 are
        // empty, which leaves 39960 rows.
        if (i % 997 == 500) {
            l.doc.rows << QString();
            continue;
        }
        std::array<QString, 4> c;
        // Depths rise by 0.1 with each element, so sorting by the first curve keeps the order of
        // the document and row r of the table can be compared with cells[r].
        c[0] = QString::number(1000 + i * 0.1, 'f', 1);
        // The first test that fits decides: element 33 takes the odd number "1e-5", element 77
        // also takes an odd number although 7 divides it, element 7 takes the null value, and
        // element 3 fits none and stays empty.
        if (i % 11 == 0)
            c[1] = QString::fromLatin1(odd[(i / 11) % std::size(odd)]);
        else if (i % 7 == 0)
            c[1] = QStringLiteral("-999.25");
        else if (i % 3 != 0)
            c[1] = QString::number((i % 50) - 20.125 + i * 1e-3, 'g', 12);
        c[2] = i % 5 == 0 ? QStringLiteral(" ") : QString::number(i * 3);
        // Each text lasts for a hundred elements and the three come round again, so equal texts
        // turn up far apart in the log. Blank texts are kept as cells but not counted.
        c[3] = i % 13 == 0 ? QStringLiteral("  ") : QStringLiteral("ACT-%1").arg(i / 100 % 3);
        l.doc.rows << QStringList(c.begin(), c.end()).join(u',');
        // The comparison gives 0 or 1, which is added to the count of the column.
        for (int k = 0; k < 4; ++k)
            l.counts[size_t(k)] += !c[size_t(k)].trimmed().isEmpty() && c[size_t(k)] != QLatin1String("-999.25");
        // Empty elements never get here, so an index into cells is a row of the table and not an
        // element of the document.
        l.cells.push_back(c);
    }
    return l;
}

TEST(Witsml, ALongLogReadInPartsHoldsEveryRowInOrder) {
    LongLog l = longLog(40000);
    WitsmlLog log;
    ASSERT_TRUE(load(l.doc, log).ok());
    // The loop below indexes the table's columns by row, so a wrong number of rows has to end the
    // test here.
    ASSERT_EQ(log.data.recordCount(), int(l.cells.size()));
    EXPECT_EQ(
        curveRows(log.curves),
        QStringList({QStringLiteral("1 DEPT m %1").arg(l.counts[0]), QStringLiteral("2 ROP m/h %1").arg(l.counts[1]),
                     QStringLiteral("3 WOB kkgf %1").arg(l.counts[2]), QStringLiteral("4 TIME  %1").arg(l.counts[3])}));
    int mismatches = 0;
    // Stops after about five failures; one fault in the reader could otherwise report thousands of
    // rows.
    for (size_t r = 0; r < l.cells.size() && mismatches < 5; ++r) {
        for (int k = 0; k < 3; ++k) {
            const QByteArray token = l.cells[r][size_t(k)].trimmed().toLatin1();
            const bool missing = token.isEmpty() || token == "-999.25";
            // A missing value is expected to be stored as exactly 0.0 beside its null mark.
            const double want = missing ? 0.0 : std::strtod(token.constData(), nullptr);
            const bool null = nullCells(log.data, k)[r] != 0;
            const double got = floatCells(log.data, k)[r];
            // Comparing the bits catches a number off by the last digit and also tells -0 from 0,
            // which == treats as equal; "-0" is one of the odd numbers.
            if (null != missing || std::bit_cast<uint64_t>(got) != std::bit_cast<uint64_t>(want)) {
                ADD_FAILURE() << "row " << r << " curve " << k << ": '" << token.constData() << "' read as "
                              << (null ? "null" : std::to_string(got));
                ++mismatches;
            }
        }
        // Texts stand as they are, blanks and all.
        if (textCells(log.data, 3)[r] != l.cells[r][3] || nullCells(log.data, 3)[r] != 0) {
            ADD_FAILURE() << "row " << r << " text '" << textCells(log.data, 3)[r].toStdString() << "'";
            ++mismatches;
        }
    }
}

// The number in the message counts data elements, empty ones included: 30 empty elements stand
// before element 30001, and the message still says 30001. With two faults the earlier row is
// named, here 9000, although 25000 is listed first.
TEST(Witsml, ALongLogNamesItsFirstBadRowWhicheverPartItIsIn) {
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> bad; // element (from 1), its row
        const char* says;
    } cases[] = {
        {"not a number late", {{30001, "4000,7x,1,"}}, "'7x' is not a number of curve ROP in data row 30001"},
        {"two parts at fault", {{25000, "1,x,1,"}, {9000, "1,2,3,4,5"}}, "More values than curves in data row 9000"},
        {"the last row", {{40000, "1,2,3e,"}}, "'3e' is not a number of curve WOB in data row 40000"},
        {"first row of a part", {{8193 + 8, "1,,z,"}}, "'z' is not a number of curve WOB in data row 8201"},
    };
    LongLog base = longLog(40000);
    WitsmlLog log;
    ASSERT_TRUE(load(WitsmlDoc(), log).ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy, so the bad rows of one case do not reach the next.
        WitsmlDoc doc = base.doc;
        // Elements are counted from 1, as in the message, and the list from 0.
        for (const auto& [element, row] : c.bad)
            doc.rows[element - 1] = QString::fromLatin1(row);
        const Status st = load(doc, log);
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(st.message().contains(QLatin1String(c.says))) << st.message().toStdString();
        EXPECT_EQ(log.data.recordCount(), 3); // the earlier load stands
    }
}

// Every cell, the null marks and the field sizes of two tables, alike to the bit.
void expectSameTables(Dataset& a, Dataset& b) {
    // The loop uses the field count of the first table for both, so the names have to agree first.
    // A failing ASSERT only leaves this function; the calling test goes on.
    ASSERT_EQ(a.fieldNames(), b.fieldNames());
    ASSERT_EQ(a.physicalCount(), b.physicalCount());
    for (int f = 0; f < a.fieldCount(); ++f) {
        SCOPED_TRACE(a.fieldNames()[f].toStdString());
        EXPECT_EQ(a.fieldDefs()[size_t(f)].size, b.fieldDefs()[size_t(f)].size);
        const auto fa = floatCells(a, f), fb = floatCells(b, f);
        const auto ta = textCells(a, f), tb = textCells(b, f);
        const auto na = nullCells(a, f), nb = nullCells(b, f);
        // Passing both ends makes std::equal compare the lengths as well, so a shorter column
        // cannot pass as a match.
        EXPECT_TRUE(std::equal(na.begin(), na.end(), nb.begin(), nb.end()));
        EXPECT_TRUE(std::equal(ta.begin(), ta.end(), tb.begin(), tb.end()));
        EXPECT_TRUE(std::equal(fa.begin(), fa.end(), fb.begin(), fb.end(), [](double x, double y) {
            return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
        }));
    }
}

// Plain rows are read straight from the bytes, in chunks side by side; a
// comment after the last row sends the whole document through the parser.
// Both readings give the same tables, from memory and from a file.
TEST(Witsml, RowsReadFromTheBytesMatchTheParsedDocument) {
    const struct {
        const char* name;
        // change works on the document before it is written, edit on the finished bytes, for what
        // the fixture cannot write itself.
        std::function<void(LongLog&)> change;
        std::function<void(QByteArray&)> edit;
    } cases[] = {
        {"as a server writes it", nullptr, nullptr},
        {"prefixed", [](LongLog& l) { l.doc.prefix = QStringLiteral("witsml:"); }, nullptr},
        {"CR LF, an empty element, a byte order mark", nullptr,
         [](QByteArray& b) {
             // Line ends are changed before the empty elements are shortened. The other way round,
             // the short elements would no longer match "</data>\n" and would keep a bare LF.
             b.replace("</data>\n", "</data>\r\n");
             b.replace("<data></data>", "<data/>");
             b.prepend("\xEF\xBB\xBF");
         }},
        {"texts in UTF-8 and blanks alone",
         [](LongLog& l) {
             // Element 20000 has depth 3000 in the generated log too, so the rows stay in order.
             // The cells and counts of the log are not brought up to date, as this test only
             // compares readings with each other.
             l.doc.rows[20000] = QStringLiteral("3000,1,2,B\u00e4r \u00d8");
             l.doc.rows[20001] = QStringLiteral(" \t ");
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LongLog l = longLog(40000);
        if (c.change)
            c.change(l);
        QByteArray plain = l.doc.bytes();
        if (c.edit)
            c.edit(plain);
        QByteArray parsed = plain;
        // Searching for "data>" without "</" also finds the closing tag of a prefixed element. The
        // closing tags of logData and commonData do not match, because their D is a capital.
        const qsizetype last = parsed.lastIndexOf("data>");
        // Five is the length of "data>", so the comment lands directly behind the last row.
        parsed.insert(last + 5, "<!-- the end -->");
        WitsmlLog fromBytes, fromTree, fromFile;
        ASSERT_TRUE(readWitsmlBytes(plain, QStringLiteral("log.xml"), fromBytes).ok());
        ASSERT_TRUE(readWitsmlBytes(parsed, QStringLiteral("log.xml"), fromTree).ok());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.xml"));
        test::writeAll(path, plain);
        ASSERT_TRUE(readWitsmlFile(path, fromFile).ok());
        // Keeps the comparison honest: two empty tables would also be alike.
        EXPECT_GE(fromTree.data.recordCount(), 39000);
        EXPECT_EQ(curveRows(fromBytes.curves), curveRows(fromTree.curves));
        EXPECT_EQ(curveRows(fromFile.curves), curveRows(fromTree.curves));
        expectSameTables(fromBytes.data, fromTree.data);
        expectSameTables(fromFile.data, fromTree.data);
    }
}

TEST(Witsml, ReadsNoDocumentTypeOrExternalEntity) {
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    test::writeAll(secret, "TOPSECRET");
    QByteArray bytes = WitsmlDoc().bytes();
    // The replacement only takes effect while the searched text is exactly the declaration the
    // fixture writes. One entity points to a file on disk, the other has its text in the document
    // itself.
    bytes.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
                  "<?xml version=\"1.0\"?>\n<!DOCTYPE logs [<!ENTITY xxe SYSTEM \"file://" + secret.toUtf8() +
                      "\"> <!ENTITY big \"AAAAAAAAAA\">]>\n");
    bytes.replace("Main bore", "&xxe;&big;");
    WitsmlLog log;
    // The document still loads; the entities just may not bring their text into the header.
    ASSERT_TRUE(readWitsmlBytes(bytes, QStringLiteral("dtd.xml"), log).ok());
    // The second header record is nameWellbore, whose "Main bore" was replaced by the two
    // entities.
    log.hdr.setRecNo(2);
    EXPECT_EQ(log.hdr.asString("parameter"), "nameWellbore");
    EXPECT_FALSE(log.hdr.asString("value").contains(QLatin1String("TOPSECRET")));
    EXPECT_FALSE(log.hdr.asString("value").contains(QLatin1String("AAAA")));
}

TEST(Witsml, ReadsAFileAndReportsProgress) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("00001.xml"));
    test::writeAll(path, WitsmlDoc().bytes());
    WitsmlLog log;
    QStringList statuses;
    ASSERT_TRUE(readWitsmlFile(path, log, [&statuses](const QString& s, int done, int total) {
                    statuses << s + QStringLiteral(" %1/%2").arg(done).arg(total);
                }).ok());
    // The first two steps come before the number of rows is known to the caller and report 0 of 0;
    // only the rows report real figures.
    EXPECT_EQ(statuses,
              QStringList({"Extracting field names and units 0/0", "Creating table 0/0", "Data Records:     3 3/3"}));
    EXPECT_EQ(witsmlCompletedText(log.data.recordCount()), "Completed. 3 Data Records");
    // A missing file, a folder and a pipe each say what they are; the pipe is never opened.
    const QString fifo = dir.filePath(QStringLiteral("pipe.xml"));
    // Opening a pipe for reading waits until something opens it for writing, so a reader that
    // tried would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char* said;
    } cases[] = {
        {dir.filePath(QStringLiteral("none.xml")), "the file does not exist"},
        {dir.path(), "it is a folder"},
        {fifo, "not a regular file"},
    };
    for (const auto& c : cases) {
        const Status s = readWitsmlFile(c.path, log);
        ASSERT_FALSE(s.ok()) << c.said;
        EXPECT_TRUE(s.message().contains(c.path)) << s.message().toStdString();
        EXPECT_TRUE(s.message().contains(QLatin1String(c.said))) << s.message().toStdString();
    }
    // None of the three refusals has touched the log loaded from the good file.
    EXPECT_EQ(log.data.recordCount(), 3);
}

TEST(Witsml, CurveLinesAndExportNames) {
    // The column number is set to the right in four characters, so the names of columns 3 and 12
    // begin at the same place.
    EXPECT_EQ(witsmlCurveLine(3, QStringLiteral("ROP"), QStringLiteral("Rate")), "   3 ROP             Rate");
    // The name has to be found again in the line, since the line is what a list shows and hands
    // back.
    EXPECT_EQ(witsmlCurveOfLine(witsmlCurveLine(3, QStringLiteral("ROP"), QStringLiteral("Rate"))), "ROP");
    // A long name is kept whole in the line instead of cut.
    EXPECT_EQ(witsmlCurveLine(12, QStringLiteral("HKLD_AVERAGE_RT1"), QStringLiteral("Hook load")),
              "  12 HKLD_AVERAGE_RT1 Hook load");
    // Both kinds of path separator are cut off whatever the platform, and the file name ends at
    // its first dot: run.2.xml gives run. An empty code leaves the hyphen in front.
    EXPECT_EQ(witsmlExportName(QStringLiteral("TDDATA"), QStringLiteral("C:\\logs\\00001.xml")), "TDDATA-00001.txt");
    EXPECT_EQ(witsmlExportName(QStringLiteral("TDDATA"), QStringLiteral("/logs/run.2.xml")), "TDDATA-run.txt");
    EXPECT_EQ(witsmlExportName(QString(), QStringLiteral("/logs/00001")), "-00001.txt");
}

TEST(Witsml, ExportWritesTheChosenCurvesAsTabbedText) {
    WitsmlDoc doc;
    doc.curves.push_back({"LONGMNEMONIC_OVER_20_CHARS", "kPa", "Long name", "double"});
    // Only the names are extended, not the unit list, so the kPa in the export comes from the
    // curve's own description.
    doc.mnemonicList += QStringLiteral(",LONGMNEMONIC_OVER_20_CHARS");
    doc.rows = {"1000,12.5,10,,101.25", "1001,,11,,", "1002,,,,", "1003,0.000001,13,,", "999,1e20,9,,"};
    WitsmlLog log;
    ASSERT_TRUE(load(doc, log).ok());
    ASSERT_TRUE(log.data.setFilter(QStringLiteral("DEPT >= 1000")).ok());
    log.data.setFiltered(true);
    // The export follows the filter and the order set on the table at the time, here by WOB, and
    // not the order in the file.
    log.data.setIndexFieldNames(QStringLiteral("WOB;DEPT"));

    QTemporaryDir dir;
    const QString path = dir.filePath(witsmlExportName(QStringLiteral("TDDATA"), QStringLiteral("/x/00001.xml")));
    const QLocale saved;
    // The export has to write 12.5 with a point even where the locale would use a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // NOSUCH is in neither table; it still gets its column, with the name in the heading and
    // nothing below, so the columns match the names asked for.
    const Status st =
        writeWitsmlExport(path, log.curves, log.data, {"ROP", "LONGMNEMONIC_OVER_20_CHARS", "TIME", "NOSUCH"});
    QLocale::setDefault(saved);
    ASSERT_TRUE(st.ok()) << st.message().toStdString();
    EXPECT_TRUE(path.endsWith(QLatin1String("/TDDATA-00001.txt")));
    // Rows 1001 and 1002 have no chosen value, row 999 is filtered out; 1003 (WOB 13) follows 1000.
    EXPECT_EQ(test::readAll(path), QByteArray("ROP\tLONGMNEMONIC_OVER_20_CHARS\tTIME\tNOSUCH\t\r\n"
                                              "m/h\tkPa\t\t\t\r\n"
                                              "12.5\t101.25\t\t\t\r\n"
                                              "1e-06\t\t\t\t\r\n"));
    // A second export replaces the file whole.
    log.data.setIndexFieldNames(QStringLiteral("DEPT"));
    // This export is shorter than the first, so any remains of the old file would show at the end.
    // Rows 1001 and 1002 appear now because DEPT has a value in them.
    ASSERT_TRUE(writeWitsmlExport(path, log.curves, log.data, {"DEPT"}).ok());
    EXPECT_EQ(test::readAll(path), QByteArray("DEPT\t\r\nm\t\r\n1000\t\r\n1001\t\r\n1002\t\r\n1003\t\r\n"));
    EXPECT_FALSE(
        writeWitsmlExport(dir.filePath(QStringLiteral("no/such/dir/x.txt")), log.curves, log.data, {"DEPT"}).ok());
}

TEST(Witsml, SelectionsStoreReplaceAndKeepTheirOrder) {
    Dataset hdr(QStringLiteral("wexhdr"));
    hdr.addField(QStringLiteral("CODE"), FieldType::WideString, 10);
    hdr.addField(QStringLiteral("DESC"), FieldType::WideString, 40);
    hdr.createDataSet();
    // One header record for each code; the curves of a selection stand in the other table, one
    // record each, tied to it by CODE.
    hdr.setIndexFieldNames(QStringLiteral("CODE"));
    Dataset det(QStringLiteral("wexdet"));
    det.addField(QStringLiteral("CODE"), FieldType::WideString, 10);
    det.addField(QStringLiteral("NO"), FieldType::Integer);
    det.addField(QStringLiteral("FIELD"), FieldType::WideString, 64);
    det.createDataSet();
    // The order by CODE and then NO keeps the curves of one selection together in their sequence.
    det.setIndexFieldNames(QStringLiteral("CODE;NO"));

    wexstore(hdr, det, QStringLiteral("TDDATA"), QStringLiteral("Torque and drag"), {"DEPT", "HKLD", "TORQ"});
    wexstore(hdr, det, QStringLiteral("PATH"), QStringLiteral("Survey"), {"DEPT", "INC", "AZI"});
    EXPECT_EQ(wexcurves(det, QStringLiteral("TDDATA")), QStringList({"DEPT", "HKLD", "TORQ"}));

    // The same code again with a blank description: description kept, curves replaced.
    wexstore(hdr, det, QStringLiteral("TDDATA"), QStringLiteral("  "), {"TORQ", "DEPT"});
    // Storing a code again changes its record instead of adding a second one.
    EXPECT_EQ(hdr.recordCount(), 2);
    ASSERT_TRUE(hdr.locate(QStringLiteral("code"), QStringLiteral("TDDATA")));
    EXPECT_EQ(hdr.asString("desc"), "Torque and drag");
    EXPECT_EQ(wexcurves(det, QStringLiteral("TDDATA")), QStringList({"TORQ", "DEPT"}));
    EXPECT_EQ(wexcurves(det, QStringLiteral("PATH")), QStringList({"DEPT", "INC", "AZI"}));
    // Two curves of TDDATA after the replacement and three of PATH; leftovers of the old TDDATA
    // selection would make it more.
    EXPECT_EQ(det.recordCount(), 5);

    // Rows typed out of order in the editor come back in NO order.
    det.append();
    det.setValue("code", "PATH");
    // Zero sorts before the numbers wexstore gave the PATH curves, so TVD comes first although it
    // was added last.
    det.setValue("no", 0);
    det.setValue("field", "TVD");
    det.post();
    EXPECT_EQ(wexcurves(det, QStringLiteral("PATH")), QStringList({"TVD", "DEPT", "INC", "AZI"}));

    wexdeletecurves(det, QStringLiteral("PATH"));
    EXPECT_TRUE(wexcurves(det, QStringLiteral("PATH")).isEmpty());
    // Only the two TDDATA curves are left of six records; deleting one selection leaves the others
    // alone.
    EXPECT_EQ(det.recordCount(), 2);
    // A filter left on would hide the curves of other codes from whoever uses the table next.
    EXPECT_FALSE(det.filtered());
}

} // namespace
