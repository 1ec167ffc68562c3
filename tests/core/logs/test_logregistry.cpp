/*
 * Tests the bookkeeping around log tables: checking a table's name and description, deriving
 * names, descriptions and field numbers, and turning a file on disk into a registered table. The
 * deriving functions are called directly with value pairs, while the other tests work on the
 * fixture's logtab rows (one per table), its logfld rows (one per field) and files under scen.
 * Registration goes from file to candidate name to rows in both datasets, so those tests write
 * files first, ask for candidates next and register last.
 */
#include "logs/logregistry.h"

#include "data/displaycopy.h"
#include "data/store.h"

#include "core/logs/logfixture.h"
#include "core/testutil.h"

#include <QFileInfo>

using namespace zelkor;
using namespace zelkor::data;
using namespace zelkor::logs;

namespace {

class LogRegistry : public test::LogFixture {};

TEST_F(LogRegistry, TableRecordsAreCheckedInTheStatedOrder) {
    addTable("GR TR02", "Gamma");
    Dataset& logtab = table("logtab");
    struct Case {
        const char* name;
        const char* desc;
        bool inserting;
        QStringList problems;
    };
    // The inserting flag decides whether an existing name is a problem: GR TR02 is refused as a
    // new record but accepted when its own description is edited. With both texts empty the name
    // problem comes before the description problem.
    const Case cases[] = {
        {"GR TR02", "Again", true, {"Log table with same name already exists"}},
        {"GR TR02", "Changed description", false, {}},
        {"", "", true, {"Log table name not entered", "Log description not entered"}},
        {"PATH", "x", true, {"Standard table with same name already exists"}},
        {"DFPROF", "x", true, {"Standard table with same name already exists"}},
        {"GR TR03", "", true, {"Log description not entered"}},
        {"GR TR03", "Run 3", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logtableproblems(logtab, c.name, c.desc, c.inserting), c.problems) << c.name;
    // Names that would reach outside the scenario or make odd file names.
    for (const char* bad : {"../X", "A/B", ".HIDDEN", "TOOLONGNAME13", "TAB\tX"}) {
        // The description is filled in, so a bad name must account for exactly one problem.
        // TOOLONGNAME13 has 13 characters and fails on length alone.
        const QStringList p = logtableproblems(logtab, bad, "x", true);
        // Stops here on an empty list, because the next line reads the first element.
        ASSERT_EQ(p.size(), 1) << bad;
        EXPECT_TRUE(p[0].startsWith("Not a valid log table name")) << bad;
    }
    // The template editor's texts.
    Dataset& lgttab = table("lgttab");
    lgttab.append();
    lgttab.setValue("TABLE", "GR");
    lgttab.setValue("DESC", "Gamma");
    lgttab.post();
    // The last argument switches the wording from log table to lgt. A duplicate name does not end
    // the check: the empty description is reported as well.
    EXPECT_EQ(logtableproblems(lgttab, "GR", "", true, true),
              (QStringList{"lgt table with same name already exists", "lgt description not entered"}));
}

TEST_F(LogRegistry, NumbersNamesAndDescriptions) {
    // With false the number grows by a tenth, so 3.9 carries over to 4.0; with true it grows by
    // one, so 8 gives 9. Zero gives 1 in both modes. The comparison tolerates rounding because
    // tenths are not exact in binary.
    EXPECT_DOUBLE_EQ(newfieldno(2, false), 2.1);
    EXPECT_DOUBLE_EQ(newfieldno(2.1, false), 2.2);
    EXPECT_DOUBLE_EQ(newfieldno(3.9, false), 4.0);
    EXPECT_DOUBLE_EQ(newfieldno(0, false), 1);
    EXPECT_DOUBLE_EQ(newfieldno(8, true), 9);
    EXPECT_DOUBLE_EQ(newfieldno(0, true), 1);

    const std::pair<const char*, const char*> described[] = {{"GR TR02", "GR Time Raw Run 02"},
                                                             {"GR TFC", "GR Time Filtered Composite"},
                                                             {"GR DF1", "GR Depth Filtered Run 1"},
                                                             {"GAMMA", "GAMMA"},
                                                             {"GR XYZ", "GR"},
                                                             {"GR DS", "GR Depth Sampled"}};
    // A recognised suffix is spelled out and its run number kept as written (02 stays 02, 1 stays
    // 1). The unknown suffix XYZ is dropped, leaving GR, while a name without a suffix is returned
    // whole.
    for (const auto& [name, desc] : described)
        EXPECT_EQ(logdescription(name), desc) << name;

    const std::pair<const char*, const char*> proposed[] = {
        {"GR TR02", "GR TF02"}, {"GR TF02", "GR TF02"}, {"GR TRC", "GR TRC"}, {"GR TR", "GR TF"}, {"X", "X"}};
    // The R after T becomes F in GR TR02 and GR TR, but GR TRC stays as it is, unlike under the
    // plot's rule below. Names with nothing to replace come back unchanged.
    for (const auto& [name, want] : proposed)
        EXPECT_EQ(filteredlogname(name), want) << name;

    // The log plot's rule: every "R" among the last four characters.
    const std::pair<const char*, const char*> fromPlot[] = {{"GR TRC", "GR TFC"}, {"GR TR02", "GR TF02"},
                                                            {"RRRR", "FFFF"},     {"RATE TR", "RATE TF"},
                                                            {"GR RR", "GF FF"},   {"X", "X"}};
    // In RATE TR the last four characters are "E TR", so the leading R survives. In GR RR they are
    // "R RR", so even the R of GR changes.
    for (const auto& [name, want] : fromPlot)
        EXPECT_EQ(plotfilteredlogname(name), want) << name;
}

TEST_F(LogRegistry, RegistrationOffersUnregisteredLogFilesAndReadsTheirColumns) {
    Dataset file;
    // Mixed case on purpose: the registered field names are expected in upper case and the
    // descriptions capitalised.
    file.addField("Time", FieldType::DateTime);
    file.addField("depth", FieldType::Float);
    file.addField("GAMMA", FieldType::Float);
    file.addField("NOTE", FieldType::WideString, 16);
    file.createDataSet();
    ASSERT_TRUE(file.saveToFile(scen + "gr tr02.zkv").ok());
    // These files have the same contents as the log file, so only their names can keep them off
    // the candidate list. The first four are excluded without being registered here; known.zkv is
    // excluded once KNOWN is added.
    for (const char* other : {"path.zkv", "logfld.zkv", "dfprof.zkv", "witshdr.zkv", "known.zkv"})
        ASSERT_TRUE(file.saveToFile(scen + other).ok());
    addTable("KNOWN", "Registered already");
    // Rows left under the name are replaced by the file's columns.
    addField("GR TR02", 1, "OLD", "F", 0);

    Dataset& logtab = table("logtab");
    Dataset& logfld = table("logfld");
    // The candidate is the file name in upper case without its extension. The leftover logfld row
    // does not make the table count as registered.
    ASSERT_EQ(logfilecandidates(scen, logtab), QStringList{"GR TR02"});
    ASSERT_TRUE(registerlogfile(scen, "GR TR02", logtab, logfld).ok());
    // Also moves logtab to the new record, which the description check then reads.
    ASSERT_TRUE(logtab.locate("TABLE", "GR TR02"));
    EXPECT_EQ(logtab.asString("DESC"), "GR Time Raw Run 02");

    Dataset rows;
    ASSERT_TRUE(definetable(rows, "logfld"));
    ASSERT_TRUE(copysubset(logfld, rows, "logfld", "table='GR TR02'").ok());
    // Sorts the copied rows by number so that the walk below meets them in the order of the file's
    // columns.
    rows.setIndexFieldNames("table;no");
    // Four rows for four columns: the leftover OLD row is gone.
    ASSERT_EQ(rows.recordCount(), 4);
    struct Want {
        double no;
        const char *field, *type;
        int size;
        const char *desc, *function;
    };
    // Key columns TIME and DEPTH get no function and the others get AVG, even the text column
    // NOTE. Only the text column carries a size.
    const Want want[] = {{1, "TIME", "T", 0, "Time", ""},
                         {2, "DEPTH", "F", 0, "Depth", ""},
                         {3, "GAMMA", "F", 0, "Gamma", "AVG"},
                         {4, "NOTE", "W", 16, "Note", "AVG"}};
    rows.first();
    for (const Want& w : want) {
        EXPECT_DOUBLE_EQ(rows.asFloat("NO"), w.no);
        EXPECT_EQ(rows.asString("FIELD"), w.field);
        EXPECT_EQ(rows.asString("TYPE"), w.type);
        EXPECT_EQ(rows.asInteger("SIZE"), w.size);
        EXPECT_EQ(rows.asString("DESC"), w.desc);
        EXPECT_EQ(rows.asString("FUNCTION"), w.function);
        EXPECT_EQ(rows.asInteger("UNITTYPE"), 0);
        // Limits start at -999, the value that stands for an empty limit.
        for (const char* limit : {"CHANGE", "LONOISE", "HINOISE"})
            EXPECT_DOUBLE_EQ(rows.asFloat(limit), -999) << limit;
        rows.next();
    }
    // Once registered, the file is no longer offered.
    EXPECT_EQ(logfilecandidates(scen, logtab), QStringList{});
}

TEST_F(LogRegistry, ADamagedFileIsReportedKeptAsideAndRegistersNothing) {
    test::writeAll(scen + "bad log.zkv", "<DATAPACKET><broken");
    Dataset& logtab = table("logtab");
    Dataset& logfld = table("logfld");
    // A file is offered by name even when its contents cannot be read; the damage shows only on
    // registration.
    ASSERT_EQ(logfilecandidates(scen, logtab), QStringList{"BAD LOG"});
    const Status st = registerlogfile(scen, "BAD LOG", logtab, logfld);
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains("bad log.zkv")) << st.message().toStdString();
    // The failure must leave no half registration, neither a table row nor field rows.
    EXPECT_EQ(logtab.recordCount(), 0);
    EXPECT_EQ(logfld.recordCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(scen + "bad log.zkv.damaged"));
    // The .damaged file is a copy: the original keeps its exact bytes.
    EXPECT_EQ(test::readAll(scen + "bad log.zkv"), "<DATAPACKET><broken");
}

TEST_F(LogRegistry, CopiedFieldsAreNumberedOnFromTheLastWholeNumber) {
    // Added out of order, so the expected result also shows that copying follows the source
    // numbers and not the order of entry.
    addField("SRC", 2, "DEPTH", "F", 1);
    addField("SRC", 1, "TIME", "T", 0);
    addField("SRC", 3, "", "F", 0); // a blank name is not copied
    addField("SRC", 4, "GAMMA", "F", -1, "API");
    Dataset shown;
    ASSERT_TRUE(definetable(shown, "logfld"));
    shown.append();
    shown.setValue("TABLE", "DST");
    shown.setValue("NO", 4.5);
    shown.setValue("FIELD", "X");
    shown.post();
    // Counting goes on from 4.5 to 5, 6 and 7. The blank field is skipped without using up a
    // number, and the result is the count of copied fields, 3.
    EXPECT_EQ(copylogfields(table("logfld"), "SRC", shown, "DST", 4.5), 3);
    shown.setIndexFieldNames("table;no");
    QStringList got;
    for (shown.first(); !shown.eof(); shown.next())
        got << shown.asString("NO") + " " + shown.asString("FIELD") + " " + shown.asString("UNITDESC");
    // Rows without a unit text end in a space because the separator is added regardless.
    EXPECT_EQ(got, (QStringList{"4.5 X ", "5 TIME ", "6 DEPTH ", "7 GAMMA API"}));
}

} // namespace
