/*
 * Exercises reading and writing of table packets, from single values up to files of many
 * megabytes. Most tests fill a Dataset, write it to bytes or to a file, read that into another
 * Dataset and compare cells; others feed hand-made packets. There are two ways to read, a fast
 * reader that works in pieces and a whole-document reader, and PacketReadOptions forces or
 * observes the choice so that both can be held to the same results. A second theme is failure: a
 * refused read must leave the dataset with its old rows, and a failed save must leave the old file
 * as it was.
 */
#include "data/dataset.h"
#include "data/datasetcolumn.h"
#include "data/zkvfile.h"

#include "core/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zelkor;
using namespace zelkor::data;

namespace {

// The order fixes the column numbers, CODE being 0 and NOTES 8. Tests that fill cells by number
// rely on it, so a new field belongs at the end.
void makeAllTypes(Dataset& ds) {
    ds.clearFields();
    ds.addField("CODE", FieldType::String, 20);
    ds.addField("NAME", FieldType::WideString, 100);
    ds.addField("USER", FieldType::Boolean);
    ds.addField("DEPTH", FieldType::Float);
    ds.addField("NO", FieldType::Integer);
    ds.addField("DATE", FieldType::Date);
    ds.addField("STAMP", FieldType::DateTime);
    ds.addField("TIME", FieldType::Time);
    ds.addField("NOTES", FieldType::Memo);
    ds.createDataSet();
}

// Declared ahead because the large-table test calls it before the definition further down.
void expectSameTable(const Dataset& a, const Dataset& b);

} // namespace

TEST(ZkvFile, RoundTripsEveryTypeExactly) {
    QTemporaryDir dir;
    Dataset ds("t");
    makeAllTypes(ds);
    // Values whose decimal text is easily rounded: 0.1 and 1/3 have no exact binary form, and the
    // others stretch the exponent or the digit count. The cells are compared for equality, so the
    // written text must lead back to the very same double.
    const double awkward[] = {0.1, 1.0 / 3.0, -1e-300, 12345678.901234567, 6.02214076e23, -999};
    int i = 0;
    for (double d : awkward) {
        ds.append();
        ds.setValue("CODE", QString("C%1 & <\"'>").arg(i));
        // Covers characters beyond ASCII, one beyond 16 bits (a surrogate pair in a QString), and
        // a tab and a newline, which an XML parser would turn into spaces if they stood raw in an
        // attribute.
        ds.setValue("NAME", QString::fromUtf8("North \u2013 1 \u00e9\u00df \U0001F600 tab\there\nline"));
        ds.setValue("USER", i % 2 == 0);
        ds.setValue("DEPTH", d);
        ds.setValue("NO", -i * 1000);
        ds.setValue("DATE", QDate(2024, 5, 9).addDays(i));
        ds.setValue("STAMP", QDateTime(QDate(2024, 5, 9), QTime(14, 3, 7, 12 * i), Qt::UTC));
        ds.setValue("TIME", QTime(23, 59, 58, 999));
        ds.setValue("NOTES", QString::fromUtf8("line one\r\nline \u2603 two"));
        ds.post();
        ++i;
    }
    ds.append(); // a row of nulls, and an empty string
    ds.setValue("CODE", "");
    ds.post();

    const QString path = dir.filePath("t.zkv");
    ASSERT_TRUE(ds.saveToFile(path).ok());
    QByteArray bytes = test::readAll(path);
    // Newline is the only control character let through, so tabs, carriage returns and all text
    // beyond ASCII have to be written as character references.
    for (char c : bytes)
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "non-ASCII byte in file";
    EXPECT_FALSE(QFile::exists(path + ".tmp"));

    Dataset back("t");
    ASSERT_TRUE(back.loadFromFile(path).ok());
    ASSERT_EQ(back.fieldCount(), ds.fieldCount());
    ASSERT_EQ(back.recordCount(), ds.recordCount());
    for (int f = 0; f < ds.fieldCount(); ++f) {
        EXPECT_EQ(back.fieldDefs()[size_t(f)].type, ds.fieldDefs()[size_t(f)].type);
        EXPECT_EQ(back.fieldDefs()[size_t(f)].size, ds.fieldDefs()[size_t(f)].size);
        // cell() counts physical rows from 0, whatever the current record or order is.
        for (int r = 0; r < ds.physicalCount(); ++r)
            EXPECT_EQ(back.cell(r, f), ds.cell(r, f)) << ds.fieldDefs()[size_t(f)].name.toStdString() << " row " << r;
    }
    // The last row had only CODE set, and to an empty string. Empty and null must stay apart:
    // DEPTH was never set and is null, CODE is present with no characters.
    back.last();
    EXPECT_TRUE(back.fieldByName("DEPTH").isNull());
    EXPECT_FALSE(back.fieldByName("CODE").isNull());
    EXPECT_EQ(back.asString("CODE"), "");
}

TEST(ZkvFile, ReadsThePlatformDialect) {
    // As the original program writes it: change log rows, encoded names, unknown types.
    const QByteArray packet = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="CODE" fieldtype="string" WIDTH="20"/>
<FIELD attrname="NAME" fieldtype="string.uni" WIDTH="200"/>
<FIELD attrname="odd_x0020_name" fieldname="odd name" fieldtype="r8"/>
<FIELD attrname="OLD" fieldtype="bin.hex" SUBTYPE="Text"/>
<FIELD attrname="SHORT" fieldtype="i2"/>
<FIELD attrname="BLOB" fieldtype="bin.hex" SUBTYPE="Graphics"/>
</FIELDS><PARAMS CHANGE_LOG="1 0 4"/></METADATA><ROWDATA>
<ROW CODE="A" NAME="caf&#233; &#8211; x" odd_x0020_name="1.5e3" OLD="aGVsbG8=" SHORT="-7" BLOB="AAEC"/>
<ROW RowState="1" CODE="B" NAME="original"/>
<ROW RowState="8" CODE="B" NAME="modified"/>
<ROW RowState="2" CODE="C" NAME="deleted"/>
<ROW RowState="4" CODE="D" NAME="inserted" BOOLISH="x"/>
</ROWDATA></DATAPACKET>)";
    Dataset ds("t");
    ASSERT_TRUE(readPacketBytes(packet, "t.zkv", ds).ok());
    // The BOOLISH attribute in the last row belongs to no declared field. It is passed over and
    // adds no seventh column.
    EXPECT_EQ(ds.fieldCount(), 6);
    // WIDTH counts bytes for this type, two to a character, so 200 in the file becomes a size of
    // 100.
    EXPECT_EQ(ds.fieldByName("NAME").size(), 100);
    EXPECT_EQ(ds.fieldByName("BLOB").type(), FieldType::Unknown);
    // Five ROW elements give three records. The row without a state and those with state 8
    // (modified) and 4 (inserted) are kept; state 1, the text before a change, and state 2, a
    // deleted row, are dropped.
    ASSERT_EQ(ds.recordCount(), 3);
    ds.first();
    EXPECT_EQ(ds.asString("NAME"), QString::fromUtf8("caf\u00e9 \u2013 x"));
    // The attribute is looked up by its encoded name, while the dataset knows the field by the
    // fieldname given beside it.
    EXPECT_EQ(ds.asFloat("odd name"), 1500.0);
    // A binary field with SUBTYPE Text is decoded from base64 into a memo. BLOB, with another
    // subtype, has no type of its own here and keeps its encoded text.
    EXPECT_EQ(ds.asString("OLD"), "hello");
    EXPECT_EQ(ds.asInteger("SHORT"), -7);
    ds.next();
    EXPECT_EQ(ds.asString("NAME"), "modified");
    ds.next();
    EXPECT_EQ(ds.asString("NAME"), "inserted");

    // Written again, the unknown field keeps its type and text; the odd name its real name.
    Dataset again("t");
    ASSERT_TRUE(readPacketBytes(packetBytes(ds), "t.zkv", again).ok());
    EXPECT_EQ(again.fieldByName("BLOB").type(), FieldType::Unknown);
    again.first();
    EXPECT_EQ(again.asString("BLOB"), "AAEC");
    EXPECT_EQ(again.asFloat("odd name"), 1500.0);
}

// "nan" and "inf" name no value: a float field reads them as null, as the
// writer writes a value that is not finite; a number past a double is damage.
TEST(ZkvFile, NotANumberTextReadsAsNull) {
    const char* texts[] = {"nan", "NaN", "-nan", "+NAN", "inf", "-Inf", "+INF", "infinity", "-Infinity", " nan "};
    QByteArray rows;
    for (const char* t : texts)
        rows += QByteArray("<ROW a=\"") + t + "\"/>";
    const QByteArray packet = "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"r8\"/></FIELDS>"
                              "</METADATA><ROWDATA><ROW a=\"2.5\"/>" +
                              rows + "</ROWDATA></DATAPACKET>";
    Dataset ds("t");
    ASSERT_TRUE(readPacketBytes(packet, "t.zkv", ds).ok());
    // One row for the leading 2.5 and one for each text, so row r holds texts[r - 1]. The 2.5
    // shows that the field itself reads normally.
    ASSERT_EQ(ds.physicalCount(), 1 + int(std::size(texts)));
    EXPECT_EQ(ds.cellFloat(0, 0), 2.5);
    for (int r = 1; r < ds.physicalCount(); ++r)
        EXPECT_TRUE(ds.cellIsNull(r, 0)) << texts[r - 1];
    // The largest double is about 1.8e308, so 1e309 is a well-formed number that would overflow.
    // It is refused rather than read as infinity or null.
    const QByteArray huge = "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"r8\"/></FIELDS>"
                            "</METADATA><ROWDATA><ROW a=\"1e309\"/></ROWDATA></DATAPACKET>";
    EXPECT_FALSE(readPacketBytes(huge, "t.zkv", ds).ok());
}

// Date-times after a row of the same day, and numbers in the forms a
// hand-edited file may hold: both readers take or refuse each alike.
TEST(ZkvFile, DateTimesAndNumbersReadAlikeOnBothPaths) {
    const QDate day(2024, 1, 31);
    const auto at = [](QDate d, QTime t) { return QVariant(QDateTime(d, t, Qt::UTC)); };
    // The forms accepted are a date alone, meaning midnight, and a time without milliseconds.
    // Refused are days that do not exist, such as 29 February 2023, hour 24, minute or second 60
    // and year 0. Number texts are judged after references are resolved: "&#50;.5" becomes "2.5"
    // and reads, "2.5&#32;x" becomes "2.5 x" and is damage.
    struct Case {
        const char* field;
        const char* text;
        QVariant value; // invalid: the file is damaged
    } cases[] = {
        {"s", "20240131T23:59:59999", at(day, QTime(23, 59, 59, 999))},
        {"s", "20240131", at(day, QTime(0, 0))},
        {"s", "20240229T12:00:00000", at(QDate(2024, 2, 29), QTime(12, 0))},
        {"s", "20230229T12:00:00000", {}},
        {"s", "20240131T24:00:00000", {}},
        {"s", "20240131T23:60:00000", {}},
        {"s", "20240131T23:59:60000", {}},
        {"s", "00000101T00:00:00000", {}},
        {"t", "23:59:59", QVariant(QTime(23, 59, 59))},
        {"t", "24:00:00000", {}},
        {"d", "20240131", QVariant(day)},
        {"d", "20240132", {}},
        {"f", "-12.5E-1", QVariant(-1.25)},
        {"f", " +2 ", QVariant(2.0)},
        {"f", "&#50;.5", QVariant(2.5)},
        {"f", "2.5x", {}},
        {"f", "2.5&#32;x", {}},
    };
    // Field c.field appears once in the second row, and the other three fields are left out there.
    for (const Case& c : cases) {
        // The first row reads the same day: the second is read after it.
        const QByteArray packet =
            QByteArray("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"s\" fieldtype=\"dateTime\"/>"
                       "<FIELD attrname=\"t\" fieldtype=\"time\"/><FIELD attrname=\"d\" fieldtype=\"date\"/>"
                       "<FIELD attrname=\"f\" fieldtype=\"r8\"/></FIELDS></METADATA><ROWDATA>"
                       "<ROW s=\"20240131T01:00:00000\" t=\"01:00:00000\" d=\"20240131\" f=\"1\"/><ROW ") +
            c.field + "=\"" + c.text + "\"/></ROWDATA></DATAPACKET>";
        for (bool documentOnly : {false, true}) {
            PacketReadOptions o;
            o.documentOnly = documentOnly;
            Dataset ds("t");
            const Status st = readPacketBytes(packet, "t.zkv", ds, o);
            // An invalid value stands for "must be refused", so one comparison covers both kinds
            // of case. The ASSERT stops the test at the first difference between a reader and the
            // table.
            ASSERT_EQ(st.ok(), c.value.isValid()) << c.text << " " << documentOnly;
            if (st.ok()) {
                // Row 1 is the second row, the one built from the case.
                EXPECT_EQ(ds.cell(1, ds.fieldIndex(c.field)), c.value) << c.text << " " << documentOnly;
            }
        }
    }
}

TEST(ZkvFile, DamagedPacketsAreRefusedAndLeaveTheDatasetAlone) {
    Dataset ds("t");
    ds.addField("a", FieldType::Float);
    ds.createDataSet();
    ds.append();
    ds.setValue("a", 1.0);
    ds.post();
    // The entity packet has to stay last. If it is read successfully, ds takes on its table, and a
    // case placed after it would no longer find the field a with 1.0 that the loop compares
    // against.
    const QByteArray bad[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><OTHER/>",
        "<DATAPACKET><METADATA></METADATA></DATAPACKET>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"r8\"/></FIELDS></METADATA><ROWDATA><ROW "
        "a=\"1x\"/>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"r8\"/></FIELDS></METADATA><ROWDATA><ROW "
        "a=\"12abc\"/></ROWDATA></DATAPACKET>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"d\" fieldtype=\"date\"/></FIELDS></METADATA><ROWDATA><ROW "
        "d=\"20241399\"/></ROWDATA></DATAPACKET>",
        "<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"r8\"/></FIELDS></METADATA></DATAPACKET>",
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><DATAPACKET><METADATA><FIELDS><FIELD attrname=\"s\" "
        "fieldtype=\"string\" WIDTH=\"9\"/></FIELDS></METADATA><ROWDATA><ROW s=\"&e;\"/></ROWDATA></DATAPACKET>",
    };
    for (const QByteArray& b : bad) {
        Status s = readPacketBytes(b, "/x/broken.zkv", ds);
        if (s.ok()) {
            // The entity case may parse, but it never reads the outside file.
            EXPECT_FALSE(ds.asString("s").contains("root")) << b.constData();
            // A successful read has replaced the dataset, so the checks for untouched rows below
            // do not apply.
            continue;
        }
        // The path given to readPacketBytes is only a label for messages. No file of that name is
        // needed.
        EXPECT_TRUE(s.message().contains("/x/broken.zkv")) << s.message().toStdString();
        ASSERT_EQ(ds.fieldCount(), 1) << b.constData();
        EXPECT_EQ(ds.asFloat("a"), 1.0);
    }
    EXPECT_FALSE(ds.loadFromFile("/nonexistent/dir/x.zkv").ok());
}

// An integer field holds 32 bits: a file value beyond them is a damaged file
// naming the row and field, never a wrapped number; the limits themselves read.
TEST(ZkvFile, IntegersBeyondThirtyTwoBitsAreRefusedNotWrapped) {
    const auto packet = [](const char* value) {
        return QByteArray("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"SEQ\" fieldtype=\"i4\"/></FIELDS>"
                          "</METADATA><ROWDATA><ROW SEQ=\"") +
               value + "\"/></ROWDATA></DATAPACKET>";
    };
    // Just outside and far outside the range: -2147483649 is one below the smallest 32-bit value,
    // 3000000000 would still fit an unsigned one, and 1e10 shows that exponent form gets the same
    // range check.
    for (const char* v : {"3000000000", "-2147483649", "10000000000", "1e10"}) {
        Dataset ds("t");
        const Status s = readPacketBytes(packet(v), "/x/string.zkv", ds);
        EXPECT_FALSE(s.ok()) << v;
        EXPECT_TRUE(s.message().contains("field SEQ")) << s.message().toStdString();
    }
    // Both ends of the range, 2147483647 and -2147483648, must read, which catches a check that is
    // off by one.
    for (const auto& [text, value] : {std::pair{"2147483647", INT32_MAX}, std::pair{"-2147483648", INT32_MIN}}) {
        Dataset ds("t");
        ASSERT_TRUE(readPacketBytes(packet(text), "/x/string.zkv", ds).ok()) << text;
        EXPECT_EQ(ds.asInteger("SEQ"), value);
    }
    // Written into a field, such a value is refused the same way.
    Dataset ds("t");
    ds.addField("SEQ", FieldType::Integer);
    ds.createDataSet();
    ds.append();
    // Text, double and 64-bit integer each reach the field by a different conversion, and all must
    // throw instead of wrapping. The record stays open after the exceptions, so the valid value
    // below can still be set in it.
    for (const QVariant& v : {QVariant("3000000000"), QVariant("1e10"), QVariant(3.0e9), QVariant(qint64(-3000000000))})
        EXPECT_THROW(ds.setValue("SEQ", v), DatasetError) << v.toString().toStdString();
    ds.setValue("SEQ", "2147483647");
    EXPECT_EQ(ds.asInteger("SEQ"), INT32_MAX);
}

TEST(ZkvFile, AFailedSaveLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    Dataset ds("t");
    ds.addField("a", FieldType::Float);
    ds.createDataSet();
    ds.append();
    ds.setValue("a", 1.0);
    ds.post();
    const QString path = dir.filePath("t.zkv");
    ASSERT_TRUE(ds.saveToFile(path).ok());
    const QByteArray before = test::readAll(path);
    // A directory standing where the temporary file must go makes the write fail.
    QDir().mkpath(path + ".tmp");
    // The value changes before the second save, so a file that was replaced after all would differ
    // from the bytes kept in before.
    ds.edit();
    ds.setValue("a", 2.0);
    ds.post();
    EXPECT_FALSE(ds.saveToFile(path).ok());
    EXPECT_EQ(test::readAll(path), before);
    // Here the directory itself is absent. Saving does not create it.
    EXPECT_FALSE(ds.saveToFile(dir.filePath("missing/dir/t.zkv")).ok());
}

// A table written while another thread fills it: when the filling fails at
// any point the save stops, reports the failure and leaves the old file whole,
// however the failure falls between the blocks being formatted and written.
TEST(ZkvFile, ASaveOfRowsStillBeingFilledStopsWhenTheFillingFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.zkv");
    Dataset ds("t");
    ds.addField("a", FieldType::Float);
    ds.createDataSet();
    ASSERT_TRUE(ds.saveToFile(path).ok());
    const QByteArray before = test::readAll(path);
    // 196608 rows, enough for the save to be in the middle of its work when the failure arrives.
    const int rows = 8192 * 24;
    // The column is sized and the row count set before any save starts, because the writer threads
    // read this storage and it must not move beneath them. Only the progress object says how many
    // of these rows count as filled.
    ds.column(0).resize(size_t(rows));
    ds.setPhysicalCount(rows);
    // The fixed seed repeats the same failure rows and delays on each run. How the threads
    // interleave still varies, which is why there are 200 rounds.
    std::mt19937 rng(61);
    for (int round = 0; round < 200; ++round) {
        const int failAt = int(rng() % unsigned(rows));
        // Both objects are shared with the writer thread, whose copies keep them alive until it
        // ends, even if this round has moved on.
        auto filling = std::make_shared<RowsInProgress>();
        auto saved = std::make_shared<std::promise<bool>>();
        std::future<bool> result = saved->get_future();
        // The thread is detached because joining a writer that never ends would hang the test. It
        // holds ds by reference, so each round waits for the result before the dataset can be used
        // again or destroyed.
        std::thread([&ds, path, filling, saved] { saved->set_value(writePacket(ds, path, filling.get()).ok()); })
            .detach();
        // Releases the rows before failAt to the writer. Without this it would have nothing to
        // work on, and each failure would fall at the very start.
        filling->rowsDone(failAt);
        // Fail while the blocks before failAt are being written.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        filling->fail();
        // A future taken from a promise does not block when it is destroyed, unlike one from
        // std::async, so the time limit really gives control back.
        if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "the save never ended after the filling failed at row " << failAt;
            std::_Exit(1); // the writer is stuck and holds the table
        }
        // False is the only right outcome, as fewer rows than the table holds were ever reported
        // done. The file must still be the one saved with no rows.
        ASSERT_FALSE(result.get()) << "round " << round;
        ASSERT_EQ(test::readAll(path), before) << "round " << round;
    }
}

// A save killed before its rename leaves "<table>.zkv.tmp". Loading the table
// or sweeping its directory removes it, but never a file that is not such a
// temporary file, and never one a save is still writing (it holds a lock).
TEST(ZkvFile, StaleTemporaryFilesOfSavesAreRemovedAndNothingElse) {
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    Dataset ds("t");
    ds.addField("a", FieldType::Float);
    ds.createDataSet();
    ASSERT_TRUE(ds.saveToFile(d + "t.zkv").ok());
    // A failed ASSERT inside this lambda leaves the lambda only, not the test.
    auto put = [&](const QString& name) {
        QFile f(d + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<DATAPACKET half written");
    };
    // Names that come close to "<table>.zkv.tmp" without being one: a longer ending, no table
    // part, another ending, another extension. target.dat is what the link made below points to,
    // so a removal that followed the link would show here.
    const QStringList kept{"t.zkv.tmpx", "notes.tmp", "t.zkv.damaged", "t.xml.tmp", "target.dat"};
    for (const QString& n : kept + QStringList{"t.zkv.tmp", "u.zkv.tmp", "w.zkv.tmp"})
        put(n);
    // l.zkv.tmp has the right name but is a link, and sub.zkv.tmp below has it but is a directory.
    // Only a regular file counts as left over from a save.
    ASSERT_EQ(
        ::symlink(QFile::encodeName(d + "target.dat").constData(), QFile::encodeName(d + "l.zkv.tmp").constData()), 0);
    ASSERT_TRUE(QDir().mkpath(d + "sub.zkv.tmp"));

    ASSERT_TRUE(ds.loadFromFile(d + "t.zkv").ok());
    EXPECT_FALSE(QFileInfo::exists(d + "t.zkv.tmp"));
    EXPECT_TRUE(QFileInfo::exists(d + "u.zkv.tmp")); // another table's: its own load or the sweep removes it

    // A save in progress holds its temporary file locked.
    const int busy = ::open(QFile::encodeName(d + "w.zkv.tmp").constData(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // An flock belongs to the open file description, not to the process. This lock therefore
    // stands in the way of removestaletemps even though both run in the same process, and a
    // read-only descriptor is enough to hold it.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    removestaletemps(d);
    EXPECT_FALSE(QFileInfo::exists(d + "u.zkv.tmp"));
    EXPECT_TRUE(QFileInfo::exists(d + "w.zkv.tmp"));
    for (const QString& n : kept)
        EXPECT_TRUE(QFileInfo::exists(d + n)) << n.toStdString();
    EXPECT_TRUE(QFileInfo(d + "l.zkv.tmp").isSymLink());
    EXPECT_TRUE(QFileInfo(d + "sub.zkv.tmp").isDir());
    ::close(busy);
    // Closing the descriptor released the lock, so the same file that the first sweep spared now
    // goes.
    removestaletemps(d);
    EXPECT_FALSE(QFileInfo::exists(d + "w.zkv.tmp"));

    // Saving still replaces the file, and leaves no temporary file.
    ds.append();
    ds.setValue("a", 2.0);
    ds.post();
    ASSERT_TRUE(ds.saveToFile(d + "w.zkv").ok());
    EXPECT_FALSE(QFileInfo::exists(d + "w.zkv.tmp"));
}

TEST(ZkvFile, SavingAFilteredTableWritesEveryRow) {
    QTemporaryDir dir;
    Dataset ds("t");
    ds.addField("a", FieldType::Float);
    ds.createDataSet();
    for (int i = 0; i < 5; ++i) {
        ds.append();
        ds.setValue("a", i);
        ds.post();
    }
    ASSERT_TRUE(ds.setFilter("a > 2").ok());
    ds.setFiltered(true);
    // The rows hold 0 to 4 and only 3 and 4 pass the filter. The saved file must still have all
    // five, and the filter must still be on after the save.
    EXPECT_EQ(ds.recordCount(), 2);
    ASSERT_TRUE(ds.saveToFile(dir.filePath("t.zkv")).ok());
    EXPECT_TRUE(ds.filtered());
    Dataset back("t");
    ASSERT_TRUE(back.loadFromFile(dir.filePath("t.zkv")).ok());
    EXPECT_EQ(back.recordCount(), 5);
}

TEST(ZkvFile, LargeTablesReadInChunksAsTheWholeDocumentWould) {
    // Over four megabytes of rows, so the rows are parsed in several pieces.
    Dataset ds("big");
    ds.addField("A", FieldType::Float);
    ds.addField("B", FieldType::Float);
    ds.addField("S", FieldType::WideString, 10);
    ds.createDataSet();
    // Rows are added with appendRaw and setCell, which skip the append and post steps of a record,
    // and invalidateOrder follows once after the last one. B is left null in every seventh row, so
    // missing attributes occur all through the file.
    for (int r = 0; r < 120000; ++r) {
        int p = ds.appendRaw();
        ds.setCell(p, 0, r / 3.0);
        if (r % 7)
            ds.setCell(p, 1, -r * 1e-7);
        ds.setCell(p, 2, QString::fromUtf8("r\u00e9%1").arg(r % 100));
    }
    ds.invalidateOrder();
    QByteArray bytes = packetBytes(ds);
    ASSERT_GT(bytes.size(), 5 << 20); // more than one piece of four megabytes

    Dataset chunked("big");
    ASSERT_TRUE(readPacketBytes(bytes, "big.zkv", chunked).ok());
    // A comment among the rows sends the file to the whole-document reader.
    QByteArray withComment = bytes;
    // "<ROWDATA>" occurs once, as the closing tag has a slash, so exactly one comment is put in
    // and the rows themselves stay the same.
    withComment.replace("<ROWDATA>", "<ROWDATA><!-- kept apart -->");
    Dataset whole("big");
    ASSERT_TRUE(readPacketBytes(withComment, "big.zkv", whole).ok());
    ASSERT_EQ(chunked.physicalCount(), 120000);
    ASSERT_EQ(whole.physicalCount(), 120000);
    // A step of 997 samples 121 rows across the whole file. It shares no factor with 7 or 100, so
    // the sampled rows do not all fall on the same place in the patterns of nulls and texts.
    for (int r = 0; r < 120000; r += 997)
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(chunked.cell(r, f), ds.cell(r, f));
            EXPECT_EQ(whole.cell(r, f), ds.cell(r, f));
        }

    // On one thread the columns are sized from the first piece: rows that get
    // shorter (more rows than expected) or longer (fewer) further on read the same.
    for (bool longFirst : {true, false}) {
        Dataset uneven("big");
        uneven.addField("A", FieldType::Float);
        uneven.addField("S", FieldType::String, 200);
        uneven.createDataSet();
        for (int r = 0; r < 60000; ++r) {
            const int p = uneven.appendRaw();
            uneven.setCell(p, 0, r * 0.25);
            if ((r < 30000) == longFirst)
                uneven.setCell(p, 1, QString(150, QChar('a' + r % 26)));
        }
        uneven.invalidateOrder();
        const QByteArray text = packetBytes(uneven);
        PacketReadOptions one;
        // Sizing from the first piece belongs to the single-thread path, so the thread count is
        // fixed rather than left to the machine. tookFastPath then confirms that the document
        // reader did not step in and hide a mistake.
        one.threads = 1;
        bool fast = false;
        one.tookFastPath = &fast;
        Dataset read("big");
        ASSERT_TRUE(readPacketBytes(text, "big.zkv", read, one).ok());
        EXPECT_TRUE(fast);
        expectSameTable(read, uneven);
    }

    // Damage in a late piece fails the whole load and leaves the dataset alone.
    QByteArray broken = bytes;
    // Five bytes are overwritten by five, so the length and all other offsets stay. At 200 bytes
    // from the end the damage lies in the last piece, after the earlier ones could be parsed
    // without fault.
    broken.replace(broken.size() - 200, 5, "<<<<<");
    EXPECT_FALSE(readPacketBytes(broken, "big.zkv", chunked).ok());
    // chunked was filled by the good read above. Keeping its 120000 rows means that rows parsed
    // before the damage was met never reach the dataset.
    EXPECT_EQ(chunked.physicalCount(), 120000);
    // The closing tags </ROWDATA></DATAPACKET> take 23 characters, so losing the last 30 bytes
    // leaves the packet unfinished.
    QByteArray cut = bytes.left(bytes.size() - 30);
    EXPECT_FALSE(readPacketBytes(cut, "big.zkv", chunked).ok());
}

namespace {

// Every cell of two datasets, with the structure.
void expectSameTable(const Dataset& a, const Dataset& b) {
    // Field and row counts must agree before any cell is compared, or b would be indexed past its
    // end. The ASSERTs return from this helper only; the calling test goes on and is reported as
    // failed.
    ASSERT_EQ(a.fieldCount(), b.fieldCount());
    ASSERT_EQ(a.physicalCount(), b.physicalCount());
    for (int f = 0; f < a.fieldCount(); ++f) {
        EXPECT_EQ(a.fieldDefs()[size_t(f)].name, b.fieldDefs()[size_t(f)].name);
        EXPECT_EQ(a.fieldDefs()[size_t(f)].type, b.fieldDefs()[size_t(f)].type);
        for (int r = 0; r < a.physicalCount(); ++r)
            ASSERT_EQ(a.cell(r, f), b.cell(r, f)) << "field " << f << " row " << r;
    }
}

// Wraps field and row elements in the plain header and footer, with no encoding named and an empty
// PARAMS, so a test need write only the parts it is about.
QByteArray packetOf(const QByteArray& fields, const QByteArray& rows) {
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields +
           "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>\n";
}

} // namespace

TEST(ZkvFile, PlainFilesReadTheSameOnEveryPathAndPieceSize) {
    Dataset ds("t");
    makeAllTypes(ds);
    // Each column gets a different rhythm: NAME is null in every third row, NOTES present in every
    // fifth, and the milliseconds of STAMP follow i, which stays below 1000. A value put in the
    // wrong row or column therefore shows in the comparison.
    for (int i = 0; i < 300; ++i) {
        const int p = ds.appendRaw();
        ds.setCell(p, 0, QStringLiteral("C%1 &<>\"'").arg(i));
        if (i % 3)
            ds.setCell(p, 1, QString::fromUtf8("r\u00e9 \u2013 %1\ttab\r\nline").arg(i));
        ds.setCell(p, 2, i % 2 == 0);
        ds.setCell(p, 3, i / 7.0);
        ds.setCell(p, 4, -i);
        ds.setCell(p, 5, QDate(2020, 1, 1).addDays(i));
        ds.setCell(p, 6, QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3, i), Qt::UTC));
        ds.setCell(p, 7, QTime(0, 0).addMSecs(i * 1001));
        if (i % 5 == 0)
            ds.setCell(p, 8, QStringLiteral("memo %1").arg(i));
    }
    ds.invalidateOrder();
    const QByteArray bytes = packetBytes(ds);
    PacketReadOptions document;
    document.documentOnly = true;
    Dataset whole("t");
    ASSERT_TRUE(readPacketBytes(bytes, "t.zkv", whole, document).ok());
    // The document reader is first held to the original data. After that its result serves as the
    // reference for the fast reader.
    expectSameTable(whole, ds);
    // A piece of 1 byte is smaller than any row and one of 100 bytes is smaller than many, so cuts
    // fall inside rows and the reader has to move them to row boundaries. None of this may change
    // the result or the path taken.
    for (int threads : {1, 4})
        for (size_t piece : {size_t(0), size_t(1), size_t(100), size_t(4096)}) {
            bool fast = false;
            PacketReadOptions o;
            o.threads = threads;
            o.pieceBytes = piece;
            o.tookFastPath = &fast;
            Dataset read("t");
            ASSERT_TRUE(readPacketBytes(bytes, "t.zkv", read, o).ok());
            EXPECT_TRUE(fast) << threads << " " << piece;
            expectSameTable(read, whole);
        }

    // Less usual text reads the same; what the fast reader does not expect is
    // left to the document reader.
    struct Case {
        const char* what;
        QByteArray from, to;
        bool fast;
    } odd[] = {
        {"single quotes", "CODE=\"C7 &amp;&lt;&gt;&quot;&apos;\"", "CODE='C7 &amp;&lt;&gt;\"&apos;'", true},
        {"spaces around =", "<ROW CODE=\"C9", "<ROW\r\n CODE =\t\"C9", true},
        {"a value holding <", "C1 &amp;", "C1 <", false},
        {"an element that is not empty", "/>\n<ROW CODE=\"C9", "></ROW>\n<ROW CODE=\"C9", false},
        {"a change log", "<ROW CODE=\"C9", "<ROW RowState=\"4\" CODE=\"C9", false},
        {"a name outside ASCII", "<ROW CODE=\"C9", "<ROW \xC3\xA9t\xC3\xA9=\"x\" CODE=\"C9", false},
        {"an encoding", "standalone=\"yes\"", "encoding=\"UTF-8\"", false},
    };
    for (const Case& c : odd) {
        QByteArray changed = bytes;
        // Guards the cases themselves: if the writer's layout changes and the pattern is no longer
        // found, the case fails instead of comparing unchanged text.
        ASSERT_TRUE(changed.contains(c.from)) << c.what;
        // Replaces every match, not just the first. The pattern ending in C9 also fits C90 to C99,
        // so it alters 11 of the 300 rows.
        changed.replace(c.from, c.to);
        // Starts as true, the opposite of the loop above, so that a false result must have been
        // set by the reader.
        bool fast = true;
        PacketReadOptions o;
        o.pieceBytes = 512;
        o.tookFastPath = &fast;
        Dataset read("t"), doc("t");
        ASSERT_TRUE(readPacketBytes(changed, "t.zkv", read, o).ok()) << c.what;
        EXPECT_EQ(fast, c.fast) << c.what;
        ASSERT_TRUE(readPacketBytes(changed, "t.zkv", doc, document).ok()) << c.what;
        expectSameTable(read, doc);
    }
}

// Names that begin with another field's name, attributes out of field order
// or missing, and a name of another field where the next one is expected: the
// fast reader takes each value to the field the document reader does.
TEST(ZkvFile, AttributeNamesThatShareABeginningFindTheirOwnField) {
    const QByteArray packet = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                              "<FIELD attrname=\"A\" fieldtype=\"r8\"/><FIELD attrname=\"AB\" fieldtype=\"r8\"/>"
                              "<FIELD attrname=\"A.B\" fieldtype=\"r8\"/><FIELD attrname=\"A-B_C:D\" fieldtype=\"i4\"/>"
                              "<FIELD attrname=\"LONGER_NAME_X\" fieldtype=\"string\" WIDTH=\"9\"/>"
                              "</FIELDS><PARAMS/></METADATA><ROWDATA>\n"
                              "<ROW A=\"1\" AB=\"2\" A.B=\"3\" A-B_C:D=\"4\" LONGER_NAME_X=\"x\"/>\n"
                              "<ROW AB=\"5\" A=\"6\" A-B_C:D=\"7\" A.B=\"8\"/>\n"
                              "<ROW A.B=\"9\" LONGER_NAME_X=\"y\" LONGER_NAME_XY=\"z\" ABC=\"10\" A=\"11\"/>\n"
                              "<ROW A = \"12\"\tAB\n=\"13\"/>\n"
                              "</ROWDATA></DATAPACKET>\n";
    PacketReadOptions document;
    document.documentOnly = true;
    Dataset whole("t");
    ASSERT_TRUE(readPacketBytes(packet, "t.zkv", whole, document).ok());
    ASSERT_EQ(whole.physicalCount(), 4);
    // In the third row A comes last, after attributes that only look like known ones. ABC must not
    // land in AB, which stays null, and LONGER_NAME_XY must not overwrite the "y" of
    // LONGER_NAME_X.
    EXPECT_EQ(whole.cell(2, 0), QVariant(11.0));
    EXPECT_EQ(whole.cell(2, 1), QVariant());
    EXPECT_EQ(whole.cell(2, 4), QVariant("y"));
    // A single-byte piece size brings the cuts as close together as the rows allow, so a row may
    // be the first of its piece, with no row before it to suggest an order of names.
    for (int threads : {1, 4})
        for (size_t piece : {size_t(0), size_t(1)}) {
            bool fast = false;
            PacketReadOptions o;
            o.threads = threads;
            o.pieceBytes = piece;
            o.tookFastPath = &fast;
            Dataset read("t");
            ASSERT_TRUE(readPacketBytes(packet, "t.zkv", read, o).ok());
            EXPECT_TRUE(fast);
            expectSameTable(read, whole);
        }

    // No rows at all, on one thread and on several.
    const QByteArray empty = packet.left(packet.indexOf("<ROWDATA>") + 9) + "</ROWDATA></DATAPACKET>";
    for (int threads : {1, 4}) {
        PacketReadOptions o;
        o.threads = threads;
        Dataset read("t");
        ASSERT_TRUE(readPacketBytes(empty, "t.zkv", read, o).ok()) << threads;
        EXPECT_EQ(read.fieldCount(), 5);
        EXPECT_EQ(read.physicalCount(), 0);
    }
}

TEST(ZkvFile, CharactersXmlCannotCarryAreWrittenAndReadAsTheReplacementCharacter) {
    Dataset ds("t");
    ds.addField("S", FieldType::WideString, 40);
    ds.createDataSet();
    // Two noncharacters, a high and a low surrogate each standing alone, a null and a control
    // character. XML 1.0 allows none of them, not even as a reference.
    const QChar bad[] = {QChar(0xFFFE), QChar(0xFFFF), QChar(0xD800), QChar(0xDC00), QChar(0), QChar(1)};
    for (QChar c : bad) {
        ds.append();
        ds.setValue("S", QStringLiteral("a") + c + QStringLiteral("b"));
        ds.post();
    }
    const QByteArray bytes = packetBytes(ds);
    // The same six characters as decimal references, for example 65534 for 0xFFFE and 55296 for
    // 0xD800. Writing them would make a file that other XML parsers reject.
    for (const char* ref : {"&#65534;", "&#65535;", "&#55296;", "&#56320;", "&#0;", "&#1;"})
        EXPECT_FALSE(bytes.contains(ref)) << ref;
    Dataset back("t");
    ASSERT_TRUE(readPacketBytes(bytes, "t.zkv", back).ok());
    ASSERT_EQ(back.physicalCount(), int(std::size(bad)));
    for (int r = 0; r < back.physicalCount(); ++r)
        EXPECT_EQ(back.cell(r, 0).toString(), QString::fromUtf8("a\uFFFDb")) << r;

    // A file that holds such references (or a raw control character) reads the
    // same way on both paths, and a null no longer cuts the value short.
    const QByteArray packet = packetOf("<FIELD attrname=\"S\" fieldtype=\"string\" WIDTH=\"20\"/>",
                                       "<ROW S=\"a&#0;b\"/><ROW S=\"a&#xFFFE;b\"/><ROW S=\"a&#xD800;b\"/>"
                                       "<ROW S=\"a&#1114112;b\"/><ROW S=\"a\x01"
                                       "b\"/><ROW S=\"a&#99999999999999999999;b\"/>");
    // Among the references, 1114112 is 0x110000, one past the last Unicode code point, and the
    // longest one overflows 64 bits. In the row with the raw control character the literal is
    // split before b, since C++ would otherwise take that letter as another hex digit of the
    // escape.
    for (bool documentOnly : {false, true}) {
        PacketReadOptions o;
        o.documentOnly = documentOnly;
        Dataset read("t");
        ASSERT_TRUE(readPacketBytes(packet, "t.zkv", read, o).ok());
        ASSERT_EQ(read.physicalCount(), 6);
        // Each bad character gives exactly one U+FFFD, and the b after it must survive, so
        // replacing does not swallow or cut what follows.
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(read.cell(r, 0).toString(), QString::fromUtf8("a\uFFFDb")) << r << documentOnly;
    }
}

TEST(ZkvFile, FilesThatClaimHugeMemoryOrTooManyFieldsAreDamaged) {
    Dataset ds("t");
    ds.addField("a", FieldType::Float);
    ds.createDataSet();
    ds.append();
    ds.setValue("a", 1.0);
    ds.post();
    // Three hundred text fields and 40,000 empty rows: a quarter of a megabyte
    // that would take hundreds of megabytes.
    QByteArray fields, rows;
    // 300 fields by 40000 rows make 12 million cells, while each empty row takes only 6 bytes in
    // the file. The memory needed has to be judged from the product, not from the file size.
    for (int f = 0; f < 300; ++f)
        fields += "<FIELD attrname=\"F" + QByteArray::number(f) + "\" fieldtype=\"string\" WIDTH=\"9\"/>";
    for (int r = 0; r < 40000; ++r)
        rows += "<ROW/>";
    QByteArray wide;
    for (int f = 0; f < 20000; ++f)
        wide += "<FIELD attrname=\"F" + QByteArray::number(f) + "\" fieldtype=\"r8\"/>";
    // The two packets are refused for different reasons: huge has a modest number of fields but
    // too many cells for its size, tooWide has a single row but 20000 fields.
    const QByteArray huge = packetOf(fields, rows), tooWide = packetOf(wide, "<ROW F0=\"1\"/>");
    for (const QByteArray* b : {&huge, &tooWide})
        for (bool documentOnly : {false, true}) {
            PacketReadOptions o;
            o.documentOnly = documentOnly;
            Status s = readPacketBytes(*b, "/x/big.zkv", ds, o);
            ASSERT_FALSE(s.ok());
            EXPECT_TRUE(s.message().startsWith("The table file /x/big.zkv is damaged")) << s.message().toStdString();
            // One field holding 1.0 is the table set up at the start, so neither reader has put
            // even the new field definitions into ds.
            EXPECT_EQ(ds.fieldCount(), 1);
            EXPECT_EQ(ds.asFloat("a"), 1.0);
        }
    // The same rows in a table of ordinary width are read.
    EXPECT_TRUE(readPacketBytes(packetOf("<FIELD attrname=\"a\" fieldtype=\"r8\"/>", rows), "t.zkv", ds).ok());
    // The same 40000 rows with one field are accepted, so it is not the number of rows, nor their
    // being empty, that is refused above.
    EXPECT_EQ(ds.physicalCount(), 40000);
}

TEST(ZkvFile, OnlyRegularFilesAreRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("t.zkv");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A reader that did not look at the kind of file would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Dataset ds("t");
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        Status s = ds.loadFromFile(path); // returns at once: no wait for a writer, no endless read
        ASSERT_FALSE(s.ok()) << path.toStdString();
        EXPECT_TRUE(s.message().contains(path)) << s.message().toStdString();
    }
}

// Another program shortening a table file while it is read (mapped) gives a
// message naming the file; the program goes on and the dataset keeps its rows.
TEST(ZkvFile, AFileShortenedWhileReadIsReportedNotFatal) {
    Dataset ds("big");
    ds.addField("A", FieldType::Float);
    ds.addField("S", FieldType::WideString, 10);
    ds.createDataSet();
    for (int r = 0; r < 200000; ++r) {
        const int p = ds.appendRaw();
        ds.setCell(p, 0, r * 0.25);
        ds.setCell(p, 1, QStringLiteral("row%1").arg(r % 1000));
    }
    ds.invalidateOrder();
    QTemporaryDir dir;
    const QString path = dir.filePath("big.zkv");
    ASSERT_TRUE(writePacket(ds, path).ok());
    const qint64 size = QFileInfo(path).size();
    // More than two pages, so that the cuts below are distinct and the one at 4096 leaves a whole
    // page readable with missing pages after it.
    ASSERT_GT(size, 2 * 4096);

    Dataset kept("big");
    ASSERT_TRUE(readPacket(path, kept).ok());
    // Touching a mapped page that lies wholly past the new end raises SIGBUS. Bytes past the end
    // but in the last remaining page read as zeros with no signal. Cutting only 100 bytes usually
    // gives the second case, the larger cuts the first, and both must end as a reported error.
    for (const qint64 cut : {qint64(0), qint64(4096), size / 2, size - 100}) {
        for (const bool document : {false, true}) {
            // The round before left the file shortened, so it is written whole again each time.
            ASSERT_TRUE(writePacket(ds, path).ok());
            PacketReadOptions opt;
            opt.documentOnly = document;
            // Runs once the file is mapped, which places the cut after its size has been taken and
            // before the rows are parsed. It makes the race happen on every run without a second
            // process.
            opt.afterMap = [&] { ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), cut), 0); };
            const Status s = readPacket(path, kept, opt);
            EXPECT_FALSE(s.ok()) << cut;
            EXPECT_TRUE(s.message().contains(path)) << s.message().toStdString();
            // kept was loaded before the loop and is the target of each failing read. It must come
            // out with all its rows each time.
            EXPECT_EQ(kept.physicalCount(), 200000) << cut;
        }
    }
    // Reads go on as before afterwards.
    ASSERT_TRUE(writePacket(ds, path).ok());
    // The earlier faults must leave nothing behind that spoils a later read in the same process.
    ASSERT_TRUE(readPacket(path, kept).ok());
    EXPECT_EQ(kept.cell(199999, 0), ds.cell(199999, 0));
}

TEST(ZkvFile, SavingKeepsLinksAndReadOnlyFilesAndGivesTheSystemsReason) {
    QTemporaryDir dir;
    Dataset ds("t");
    ds.addField("a", FieldType::Float);
    ds.createDataSet();
    ds.append();
    ds.setValue("a", 1.0);
    ds.post();
    // Through a link: the file it names is written, the link stays a link.
    const QString real = dir.filePath("real.zkv"), link = dir.filePath("link.zkv");
    ASSERT_TRUE(ds.saveToFile(real).ok());
    // The link and its target lie in the same directory, and a temporary file is looked for beside
    // both after the save.
    ASSERT_TRUE(QFile::link(real, link));
    ds.edit();
    ds.setValue("a", 2.0);
    ds.post();
    ASSERT_TRUE(ds.saveToFile(link).ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    Dataset back("t");
    // Read back through the real name, not the link, to prove that the new value went into the
    // target.
    ASSERT_TRUE(back.loadFromFile(real).ok());
    EXPECT_EQ(back.asFloat("a"), 2.0);
    EXPECT_FALSE(QFile::exists(link + ".tmp"));
    EXPECT_FALSE(QFile::exists(real + ".tmp"));

    // A read-only file is not replaced.
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::ReadGroup));
    // Only the permissions of the file are taken away, and the directory stays writable. A rename
    // over the file would therefore still succeed, so the refusal has to come from a check of the
    // file itself.
    const QByteArray before = test::readAll(real);
    Status s = ds.saveToFile(real);
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.message().contains("read-only")) << s.message().toStdString();
    EXPECT_EQ(test::readAll(real), before);
    // A save that cannot be made says why, in the system's words.
    s = ds.saveToFile(dir.filePath("missing/t.zkv"));
    // The expected words come from strerror(ENOENT) rather than from a fixed text, so the check
    // holds in any locale.
    EXPECT_TRUE(s.message().contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << s.message().toStdString();
}

TEST(ZkvFile, NumbersAndDaysAreWrittenAsTheGeneralFormattersWriteThemInRowOrder) {
    // Enough rows for many blocks formatted on several threads at once, and a
    // file large enough to be replaced the way large files are.
    std::vector<double> values = {0.001, std::nextafter(0.001, 0.0), std::nextafter(0.001, 1.0), 0.0001, 0.00012,
                                  0.0015, 0.01, 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 0.3048, 1 / 0.3048, 1, 9, 10, 10000,
                                  20000, 99999, 99999.5, 100000, 120000, 100000.5, 1000000, 8388607.99999999,
                                  std::nextafter(8388608.0, 0.0), 8388608, 8388608.5, 9.999999999, 99.999999995,
                                  0.00999999999, 123456.78901234, 4503599627370496.0, 1e15, 1e16, 1e22, 1e23,
                                  5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.0, -0.0, -1, -0.001,
                                  -8388607.5, -999, -9.99};
    std::mt19937_64 rng(47);
    // Every fifth value is a random bit pattern, which reaches all exponents; patterns that are
    // infinite or not a number become 1.5, as they would be written as null. The others are short
    // decimals like those in ordinary tables.
    while (values.size() < 250000) {
        const uint64_t bits = rng();
        if (values.size() % 5 == 0) {
            const double v = std::bit_cast<double>(bits);
            values.push_back(std::isfinite(v) ? v : 1.5);
            continue;
        }
        // A decimal as measurements give them: up to ten places, up to nine digits before the point.
        const int places = int(bits % 11), whole = int((bits >> 8) % 10);
        // Different bit ranges of one draw choose the sign, the number of digits before the point
        // and the digits themselves. With whole equal to 0 the remainder is taken by 1, which
        // gives "0" before the point.
        std::string text = (bits >> 16) % 2 ? "-" : "";
        text += std::to_string((bits >> 20) % uint64_t(std::pow(10.0, whole)));
        if (places > 0) {
            // The drawn number loses its leading zeros as text, so they are put back up to the
            // wanted places: 57 with four places becomes ".0057".
            std::string decimals = std::to_string(rng() % uint64_t(std::pow(10.0, places)));
            text += '.' + std::string(size_t(places) - decimals.size(), '0') + decimals;
        }
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        values.push_back(v);
    }
    const int rows = int(values.size());
    Dataset ds("nums");
    ds.addField("V", FieldType::Float);
    ds.addField("STAMP", FieldType::DateTime);
    ds.addField("DAY", FieldType::Date);
    ds.createDataSet();
    ds.setPhysicalCount(rows);
    // Days run on over a thousand rows each, with one row in seven on the
    // next day and back; from before 1970 on.
    auto dayOf = [](int r) { return qint64(-400 + r / 1000 + (r % 7 == 3 ? 1 : 0)); };
    // Milliseconds since 1970 in UTC, with a time of day that moves on by 12.345 seconds a row and
    // wraps at midnight. Row 7000 gives 86415000, which wraps to 15000, or 00:00:15. The product
    // passes 32 bits in later rows, hence qint64.
    auto stampOf = [&](int r) { return dayOf(r) * 86400000 + qint64(r) * 12345 % 86400000; };
    for (int r = 0; r < rows; ++r) {
        // Values go straight into the column arrays, so each must already be in its stored form: a
        // double, milliseconds since 1970, and a Julian day number, where 2440588 is 1 January
        // 1970. The null flags are cleared by hand as well, because no setter does it here.
        floatCells(ds, 0)[size_t(r)] = values[size_t(r)];
        numberCells(ds, 1)[size_t(r)] = stampOf(r);
        numberCells(ds, 2)[size_t(r)] = 2440588 + dayOf(r);
        for (int f = 0; f < 3; ++f)
            nullCells(ds, f)[size_t(r)] = 0;
    }
    ds.invalidateOrder();

    const QByteArray bytes = packetBytes(ds);
    // Finds an attribute from the start of a given row. The space before the name keeps V from
    // matching the end of a longer name. Nothing stops the search at the end of the row, so it
    // relies on all three values being present.
    auto attribute = [&](qsizetype row, const char* name) {
        const QByteArray key = QByteArray(" ") + name + "=\"";
        const qsizetype at = bytes.indexOf(key, row) + key.size();
        return std::string(bytes.constData() + at, size_t(bytes.indexOf('"', at) - at));
    };
    qsizetype at = bytes.indexOf("<ROWDATA>");
    for (int r = 0; r < rows; ++r) {
        // The search starts one byte past the previous row, and the space in "<ROW " keeps it from
        // matching "<ROWDATA>". Going forward like this also proves that blocks formatted on
        // several threads were joined in row order.
        at = bytes.indexOf("<ROW ", at + 1);
        ASSERT_GE(at, 0) << "row " << r;
        char expected[64];
        // Without a format argument std::to_chars gives the shortest text that reads back as the
        // same double. The packet differs from it only in writing the exponent with a capital E.
        std::string text(expected, std::to_chars(expected, expected + 64, values[size_t(r)]).ptr);
        std::replace(text.begin(), text.end(), 'e', 'E');
        ASSERT_EQ(attribute(at, "V"), text) << "row " << r;
        const QDate day = QDate(1970, 1, 1).addDays(dayOf(r));
        // Subtracting the start of the day leaves a value from 0 to 86399999, also for days before
        // 1970, where the full stamp is negative.
        const int ms = int(stampOf(r) - dayOf(r) * 86400000);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d:%02d:%02d%03d", day.year(), day.month(), day.day(),
                      ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
        ASSERT_EQ(attribute(at, "STAMP"), stamp) << "row " << r;
        // A date is written as the first 8 characters of the stamp, year, month and day, so the
        // text expected for STAMP serves here too.
        ASSERT_EQ(attribute(at, "DAY"), std::string(stamp, 8)) << "row " << r;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("nums.zkv");
    ASSERT_TRUE(ds.saveToFile(path).ok());
    ASSERT_GT(QFileInfo(path).size(), 8 << 20);
    // One changed cell makes the second save differ from the first, so the comparison shows that
    // the existing large file was really replaced and not left as it was.
    floatCells(ds, 0)[0] = 2.5;
    ASSERT_TRUE(ds.saveToFile(path).ok());
    EXPECT_EQ(test::readAll(path), packetBytes(ds));
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
}

// A file that is no packet is refused at the first bytes that show it, with
// where and what they are, whichever reader would have read it; what follows
// (megabytes of it here) is never read into memory. The dataset keeps its rows.
TEST(ZkvFile, AFileThatIsNoPacketIsRefusedWhereItShows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("junk.zkv");
    const QByteArray head = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">";
    const QByteArray meta = "<METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"r8\"/></FIELDS></METADATA><ROWDATA>";
    std::mt19937 rng(59);
    // Four megabytes after the point of refusal. Their content must not matter, since the message
    // has to name the first byte that is wrong.
    QByteArray noise(4 << 20, '\0');
    for (char& c : noise)
        c = char(rng());
    struct Case {
        QByteArray bytes;
        // Counted in bytes from the start of the file, any byte order mark included: 3 bytes of
        // mark, 2 spaces, a 15-byte comment and a newline put the wrong element at 21. In the
        // cases with rows, the first complete row adds 12 bytes.
        qint64 offset;
        const char* what;
    };
    const Case cases[] = {
        {"PK\x03\x04" + noise, 0, "it is not a table file: no data packet begins"},
        {"<?xml version=\"1.0\"?>\n<html>" + noise, 22, "it is not a table file: no data packet begins"},
        {"\xEF\xBB\xBF  <!-- a note -->\n<DATAPACKETS>" + noise, 21, "no data packet begins"},
        {head + QByteArray(4 << 20, 'A'), head.size(), "it holds text where only elements may stand"},
        {head + meta + "<ROW A=\"1\"/>" + QByteArray(4 << 20, '\0'), head.size() + meta.size() + 12,
         "it holds a byte 0"},
        {head + meta + "<ROW A=\"1\"/><ROW A=\"2" + QByteArray(1 << 20, '\0'), head.size() + meta.size() + 21,
         "it holds a byte 0"},
        {head + meta + "<ROW A=\"1\"/><ROW A=\"2\" B>" + QByteArray(1 << 20, '9'), head.size() + meta.size() + 25,
         "it holds text"},
        {QByteArray(4 << 20, '\0'), 0, "no data packet begins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(40).toStdString());
        {
            // The block closes the file, and so flushes it, before it is read back.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        }
        for (const bool documentOnly : {false, true}) {
            Dataset ds("t");
            ds.addField("a", FieldType::Float);
            ds.createDataSet();
            ds.append();
            ds.setValue("a", 1.0);
            ds.post();
            PacketReadOptions o;
            o.documentOnly = documentOnly;
            for (const bool fromFile : {true, false}) {
                // Both calls get the same path, one to open and one as a label, so the same
                // message is expected whether the bytes come from a file or from memory.
                const Status s = fromFile ? readPacket(path, ds, o) : readPacketBytes(c.bytes, path, ds, o);
                ASSERT_FALSE(s.ok());
                const QString m = s.message();
                EXPECT_TRUE(m.startsWith("The table file " + path + " is damaged: ")) << m.toStdString();
                EXPECT_TRUE(m.contains(c.what)) << m.toStdString();
                // The space after the number is part of the match, so that offset 2 could not pass
                // for 22.
                EXPECT_TRUE(m.contains(QString("at offset %1 ").arg(c.offset))) << m.toStdString();
                ASSERT_EQ(ds.fieldCount(), 1);
                EXPECT_EQ(ds.asFloat("a"), 1.0);
            }
        }
    }
}

// Memory running out while a table file is read is a message naming the file
// and saying so; the dataset keeps what it had, and the next read works.
TEST(ZkvFile, RunningOutOfMemoryWhileReadingIsAMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.zkv");
    Dataset ds("t");
    ds.addField("a", FieldType::Float);
    ds.createDataSet();
    ds.append();
    ds.setValue("a", 1.0);
    ds.post();
    ASSERT_TRUE(writePacket(ds, path).ok());
    // The dataset now holds 2.0 and the file 1.0. After a failed read the value tells which of
    // them is there.
    ds.edit();
    ds.setValue("a", 2.0);
    ds.post();
    for (const bool documentOnly : {false, true}) {
        PacketReadOptions o;
        o.documentOnly = documentOnly;
        // Throws at the point where the file is mapped but not yet parsed, standing in for an
        // allocation that fails there without using up any real memory.
        o.afterMap = [] { throw std::bad_alloc(); };
        Status s;
        // The exception has to be caught inside readPacket and come back as a status, not travel
        // on to the caller.
        ASSERT_NO_THROW(s = readPacket(path, ds, o));
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.message(), "Cannot read the table file " + path + ": there is not enough memory")
            << s.message().toStdString();
        EXPECT_EQ(ds.asFloat("a"), 2.0);
    }
    // A read without the hook now succeeds and brings back the 1.0 from the file, so the failures
    // left neither the file nor the dataset unusable.
    ASSERT_TRUE(readPacket(path, ds).ok());
    EXPECT_EQ(ds.asFloat("a"), 1.0);
}
