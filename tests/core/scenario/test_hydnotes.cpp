// The note items of hydraulics and swab/surge plots: wording, order of lines,
// which items stay empty.

#include "data/units.h"
#include "scenario/hydnotes.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::scenario;

namespace {

// Fields not named in values are left unset, so a case such as record({}) shows what a note makes
// of missing fields.
NoteRecord record(std::initializer_list<std::pair<const char*, QVariant>> values) {
    NoteRecord r;
    for (const auto& [k, v] : values)
        r.set(QString::fromLatin1(k), v);
    return r;
}

// Each of the six readings is 1, which makes it plain in the checks below when a note's readings
// come from the record instead of the row.
calc::FluidRow fluid(double depth, double mw) {
    calc::FluidRow f;
    f.depth = depth;
    f.mudwt = mw;
    f.fann = {1, 1, 1, 1, 1, 1};
    return f;
}

TEST(HydNotes, BypassRheologyAndDapc) {
    const QString ln = data::units().lnlab();
    // One call of a note function: item is run on rec and its text compared at both ends. One
    // empty end is not checked; both empty means the note itself must be empty.
    struct Case {
        NoteRecord rec;
        QString (*item)(const NoteRecord&);
        QString starts;
        QString ends;
    };
    // The model letter is case-sensitive: "H" names a model, "h" does not. An unknown bypass type
    // gives no text, while an unset target location still leaves the trailing " at ". With both
    // dapc and fixap set the target line wins over the fixed pressure.
    const Case cases[] = {
        {record({{"bytype", 2}, {"byflowpc", 12.5}}), byp_note, "Bypass with Fixed % Flow of 12.5%\r", ""},
        {record({{"bytype", 0}, {"byflowmax", 900}}), byp_note, "No Bypass", "No Bypass"},
        {record({{"bytype", 3}, {"byflowmax", 900}}), byp_note, "Bypass with Balanced Pressure\rEFA of bypass :", ""},
        {record({{"bytype", 7}}), byp_note, "", ""},
        {record({{"hmodel", "H"}}), hmod_note, "Rheological Model : Herschel-Bulkley", ""},
        {record({{"hmodel", "h"}}), hmod_note, "Rheological Model : Not defined", ""},
        {record({{"smodel", ""}}), smod_note, "Rheological Model : Not defined", ""},
        {record({{"dapc", true}, {"targloc", "v"}, {"viewpt", 9000}}), dap_note,
         "DAPC Target ECD = ", "at VP 9000 " + ln},
        {record({{"dapc", true}, {"targloc", ""}}), dap_note, "DAPC Target ECD = ", " at "},
        {record({{"dapc", true}, {"fixap", true}, {"targloc", "T"}}), dap_note, "DAPC Target ECD", "at TD"},
        {record({{"fixap", true}, {"chkfix", 200}}), dap_note, "Fixed annulus pressure 200", ""},
        {record({}), dap_note, "", ""},
    };
    for (const Case& c : cases) {
        const QString t = c.item(c.rec);
        // Needed before the checks below, since a text starts and ends with the empty string
        // whatever it holds, and an unwanted note would pass.
        if (c.starts.isEmpty() && c.ends.isEmpty()) {
            EXPECT_TRUE(t.isEmpty()) << t.toStdString();
            continue;
        }
        EXPECT_TRUE(t.startsWith(c.starts)) << t.toStdString();
        EXPECT_TRUE(t.endsWith(c.ends)) << t.toStdString();
    }
    // A maximum flow of 0 drops its line: two breaks here, three with 600.
    EXPECT_EQ(byp_note(record({{"bytype", 2}, {"byflowpc", 12.5}, {"byflowmax", 0}})).count('\r'), 2);
    EXPECT_EQ(byp_note(record({{"bytype", 2}, {"byflowpc", 12.5}, {"byflowmax", 600}})).count('\r'), 3);
}

TEST(HydNotes, ProfilesAndColumns) {
    const NoteRecord rec = record({{"acprofile", true},
                                   {"fcprofile", true},
                                   {"mudwt", 10},
                                   {"rpm600", 60},
                                   {"rpm300", 40},
                                   {"rpm200", 30},
                                   {"rpm100", 20},
                                   {"rpm6", 6},
                                   {"rpm3", 3}});
    // A first row at the surface: no surface line; an empty table: the heading alone.
    EXPECT_EQ(acp_note(rec, {fluid(0, 1), fluid(5000, 1.1)}).count('\r'), 3);
    // The heading has one break and each line after it adds one: 1 + surface line + row at 2000 =
    // 3.
    EXPECT_EQ(acp_note(rec, {fluid(2000, 1.1)}).count('\r'), 3); // surface line added
    EXPECT_EQ(acp_note(rec, {}).count('\r'), 1);
    EXPECT_TRUE(acp_note(rec, {fluid(0, 1.1)}).contains("60/40/30/20/6/3"));
    // Without the acprofile flag the note is empty even though a row is given.
    EXPECT_TRUE(acp_note(record({}), {fluid(0, 1)}).isEmpty());
    // The fill profile writes no gap between depth and mud weight.
    const QString a = acp_note(rec, {fluid(0, 1.1)}).section('\r', 2);
    // section('\r', 2) skips the two heading lines, leaving the row alone; the annulus row is
    // longer by the two characters of the gap.
    const QString f = fcp_note(rec, {fluid(0, 1.1)}).section('\r', 2);
    EXPECT_EQ(a.size(), f.size() + 2);

    // Mud columns only for the directions run.
    const NoteRecord cols = record({{"srgcol", true}, {"swbcol", false}});
    // Only swab is run and its column flag is off, so the surge flag and the rows given for both
    // change nothing.
    EXPECT_TRUE(col_note(cols, false, true, {fluid(0, 11)}, {fluid(0, 9)}).isEmpty());
    EXPECT_TRUE(col_note(cols, true, true, {fluid(0, 11)}, {}).startsWith("Initial Surge Mud Column"));
}

TEST(HydNotes, DirectionsAndLegends) {
    // opensu is set with no swab counterpart, so swab reads as closed; the surge flow of 0 leaves
    // out the surge line.
    const NoteRecord rec = record({{"opensu", true}, {"srgflow", 0}, {"swbflow", 200}, {"flow", 500}});
    EXPECT_EQ(open_note(rec, true, true), "Pipe Open during Surge\rPipe Closed during Swab");
    EXPECT_EQ(open_note(rec, false, true), "Pipe Closed during Swab");
    // Both directions, no surge flow: the swab line still starts on a new line.
    EXPECT_TRUE(flw_note(rec, true, true).startsWith("\rSwab Flow from pumping: 200"));
    EXPECT_TRUE(flw_note(rec, false, true).startsWith("Swab Flow from pumping: 200"));
    // The legend wins over measured data when both flags are set; the record's own 500 is written
    // only when neither is.
    EXPECT_EQ(flow_note(rec, true, true), "Flow rate as per legend");
    EXPECT_EQ(flow_note(rec, false, true), "Flow rate from Measured data");
    EXPECT_TRUE(flow_note(rec, false, false).startsWith("Flow rate: 500 "));
    EXPECT_EQ(rop_note(rec, false, true), "ROP from Measured data");
    EXPECT_EQ(cdiam_note(rec, true), "Cuttings diameter as per legend");
    EXPECT_EQ(speed_note(rec, true), "String Velocity as per legend");
}

} // namespace
