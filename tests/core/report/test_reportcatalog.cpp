// The catalogue of reports: every code and type builds its columns from the
// delivered definitions (caption, position, width, unit label, alignment),
// the result reports label their five cases, and the row filters and the
// hook-load block weights act on the report's copy only.

#include "report/reportcatalog.h"
#include "report/reportexport.h"

#include "core/data/sysdirfixture.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"

#include <gtest/gtest.h>

using namespace zelkor;
using report::Align;
using report::ReportColumn;

namespace {

// Fixture for building reports from tables that a test fills itself. Scenario values, table rows
// and units must be in place before build is called, because the report takes its labels, its rows
// and its converted values from them at that moment. Tables are reached by name through
// data::table, so the fixture and the report code work on the same ones.
class ReportCatalog : public test::SysdirFixture {
protected:
    void SetUp() override {
        test::SysdirFixture::SetUp();
        data::Dataset& s = data::table("scenario");
        // A table has to be defined before it can take rows, and one that is already active is
        // left as it is.
        if (!s.active())
            data::definetable(s, "scenario");
        // The scenario is reduced to a single blank row. setscen edits the first row and would
        // have nothing to edit without it, and values from an earlier test must not show up in the
        // case labels.
        s.emptyDataSet();
        s.append();
        s.post();
    }
    // Goes back to the first row on each call, since other code may have moved the table's current
    // row. It writes numbers only; the text field of the scenario is set directly where a test
    // needs it.
    void setscen(const QString& field, double v) {
        data::Dataset& s = data::table("scenario");
        s.first();
        s.edit();
        s.fieldByName(field).setAsFloat(v);
        s.post();
    }
    // Builds into the shared report and returns its columns. The xcode picks the variant of a
    // result report, the xstring names the path for "pth", and W1 is the well that appears in a
    // title such as "Scenario list for W1".
    std::vector<ReportColumn> build(const QString& code, int type, const QString& xcode = QString(),
                                    const QString& xstring = QString()) {
        const Status st = report::buildreport(r, {code, xcode, xstring, "W1"}, type);
        // EXPECT is used because an ASSERT macro can't be used in a function that returns a value.
        // It also means that every code passed through here, even an unknown one, must give an ok
        // status.
        EXPECT_TRUE(st.ok()) << code.toStdString() << " " << st.message().toStdString();
        return report::reportcolumns(r);
    }
    // Adds one row and leaves the fields that aren't listed unset. Rows already in the table stay,
    // so several calls in a test build up a table in call order.
    void addrow(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values) {
        data::Dataset& ds = data::table(table);
        if (!ds.active())
            data::definetable(ds, table);
        ds.append();
        for (const auto& [f, v] : values)
            ds.fieldByName(f).setValue(v);
        ds.post();
    }
    // One report serves all the builds of a test, so a later build also shows that nothing is left
    // over from the one before.
    report::Report r;
};

// One line of expectations for a code and type. The title is given without the "Report Preview - "
// that the caption puts in front of it.
struct Expected {
    const char* code;
    int type;
    const char* xcode;
    int columns;
    // Left edge of the first column; the positions of all the others follow from it and the
    // widths.
    double margin;
    bool portrait;
    const char* title;
};

// Every code and type: the number of columns, the first column at the
// margin, the page and the title.
const Expected kReports[] = {
    {"grd", 0, "", 5, 50, true, "Grades"},
    {"hoc", 0, "", 4, 50, true, "Hole and Casing Size Library"},
    {"mat", 0, "", 7, 50, true, "Material Library"},
    {"stc", 0, "", 2, 50, false, "String Component Library"},
    {"stc", 1, "", 16, 50, false, "String Component Library"},
    {"stc", 2, "", 13, 50, false, "String Component Library"},
    {"clb", 0, "", 9, 50, false, "Cement library"},
    {"wel", 0, "", 8, 30, false, "Wells"},
    {"scl", 0, "", 2, 50, true, "Scenario list for W1"},
    {"amw", 0, "", 10, 30, true, "Annulus Weight Profile"},
    {"ffp", 0, "", 6, 50, true, "Friction Factor Profile"},
    {"fmw", 0, "", 4, 50, true, "Fill Weight Profile"},
    {"hol", 0, "", 4, 50, true, "Hole Profile"},
    {"mpr", 0, "", 10, 30, true, "Mud Progam"},
    {"rmi", 0, "", 4, 50, false, "Reaming intervals"},
    {"str", 1, "", 18, 20, false, "String Components"},
    {"str", 2, "", 10, 40, false, "String pressure losses"},
    {"str", 3, "", 15, 20, false, "Centralisers"},
    {"str", 4, "", 13, 40, false, "Rollers"},
    {"str", 5, "", 7, 40, false, "Bit and Bladed Items"},
    {"str", 6, "", 13, 40, false, "Hole Cleaning Aids"},
    {"mdt", 1, "", 13, 50, false, "TAD Measured data - Hookloads, Torque and Friction factors"},
    {"mdt", 2, "", 6, 50, false, "TAD Measured data - Reaming"},
    {"mdt", 3, "", 8, 50, false, "TAD Measured data - Mud"},
    {"mdh", 0, "", 19, 50, false, "Hydraulics Measured Data"},
    {"rkm", 0, "", 9, 50, true, "Rock Mechanics"},
    {"drp", 1, "df", 16, 50, false, "Drag Risk on Friction Factors: Profile Values - Tensions"},
    {"drp", 2, "dw", 16, 50, false, "Drag Risk on Weight on Bit: Profile Values - Rotating Tensions"},
    {"drp", 3, "rf", 11, 50, false, "Reaming Risk on Friction Factors: Profile Values - Torque and Wraps"},
    {"drp", 4, "rw", 16, 50, false, "Reaming Risk on Weight on Bit: Profile Values - Stretch"},
    {"drp", 5, "rr", 13, 50, false, "Reaming Risk on RPM: Profile Values - Normal forces and Buckling limits"},
    {"drp", 6, "rs", 16, 50, false, "Reaming Risk on ROP: Profile Values - Rotating Normal forces"},
    {"drs", 1, "dfh", 16, 30, false, "Drag Risk on Friction Factors: Surface Values - Hookloads"},
    {"drs", 2, "dft", 16, 30, false, "Drag Risk on Friction Factors: Surface Values - Rotating Tensions"},
    {"drs", 3, "rr", 11, 30, false, "Reaming Risk on RPM: Surface Values - Torque and Wraps"},
    {"drs", 4, "rs", 16, 30, false, "Reaming Risk on ROP: Surface Values - Stretch"},
    {"drs", 5, "dwh", 13, 30, false,
     "Drag Risk on Weight on Bit: Surface Values - Buckling Hookloads, WOB and Overpull "},
    {"hys", 1, "hf", 17, 30, false, "Hydraulics Risk on Flow Rates: Surface Values - ECD and ESD at Bit"},
    {"hys", 2, "hm", 12, 30, false, "Hydraulics Risk on Mud Wt and Rheology: Surface Values - Stand Pipe Pressures"},
    {"hys", 3, "hs", 17, 30, false, "Hydraulics Risk on Hole Size: Surface Values - Annulus and Pipe Pressures"},
    {"hys", 4, "hc", 17, 30, false, "Hydraulics Risk on Cuttings Diameter: Surface Values - Bypass"},
    {"hys", 5, "hf", 17, 30, false, "Hydraulics Risk on Flow Rates: Surface Values - Clean ECD at depth"},
    {"hys", 6, "hf", 17, 30, false, "Hydraulics Risk on Flow Rates: Surface Values - Cuttings ECD at depth"},
    {"hys", 7, "hf", 12, 30, false, "Hydraulics Risk on Flow Rates: Surface Values - Hole cleaning Volumes"},
    {"hys", 8, "hf", 12, 30, false, "Hydraulics Risk on Flow Rates: Surface Values - Hole cleaning Times"},
    {"hyp", 1, "hm", 17, 30, false, "Hydraulics Risk on Mud Wt and Rheology: Profile Values - ECD and ESD"},
    {"hyp", 2, "hs", 12, 30, false, "Hydraulics Risk on Hole Size: Profile Values - Stand Pipe Pressures"},
    {"hyp", 3, "hf", 17, 30, false, "Hydraulics Risk on Flow Rates: Profile Values - Annulus and Pipe Pressures"},
    {"ssp", 1, "uv", 17, 30, false, "Surge Risk on Pipe Velocity: Profile Values - Annulus Pressures"},
    {"ssp", 2, "um", 12, 30, false, "Surge Risk on Mud and Rheology: Profile Values - ECD and ESD"},
    {"ssp", 3, "wv", 12, 30, false, "Swab Risk on Pipe Velocity: Profile Values - Mud Velocity"},
    {"ssp", 4, "wm", 12, 30, false, "Swab Risk on Mud and Rheology: Profile Values - Reynolds Numbers"},
};

// One expected column. The x position is measured from the paper's edge, so it includes the
// margin: in "grd", which starts at 50, the column at index 2 stands at 214.
struct Column {
    const char* code;
    int type;
    const char* xcode;
    // Counted from 0 in the list that build returns.
    int index;
    // An empty piece stands for a blank line, as in "|200 rpm", where the first line of the
    // heading is carried by a column further left.
    const char* caption; // lines joined by "|"
    double x, width;
    int unit; // category of the unit label, 0 for none
    Align align;
};

// Columns the Parts single out, one line each.
const Column kColumns[] = {
    {"grd", 0, "", 2, "Min Yield", 214, 60, 12, Align::Right},
    {"grd", 0, "", 4, "User added", 338, 50, 0, Align::Left},
    {"hoc", 0, "", 2, "Diameter", 234, 60, 6, Align::Right},
    {"mat", 0, "", 2, "Youngs Modulus", 252, 80, 0, Align::Right},
    {"mat", 0, "", 3, "Thermal expans. per Million", 334, 80, 0, Align::Right},
    {"mat", 0, "", 4, "Density", 416, 80, 3, Align::Right},
    {"mat", 0, "", 5, "Modulus of rigidity psi", 498, 80, 0, Align::Right},
    {"stc", 1, "", 5, "TJ %", 434, 30, 0, Align::Right},
    {"stc", 1, "", 9, "Linear Air Wt", 602, 50, 4, Align::Right},
    {"stc", 2, "", 2, "Blade length", 268, 60, 1, Align::Right},
    {"stc", 2, "", 4, "Junk Slot Area", 392, 60, 14, Align::Right},
    {"clb", 0, "", 2, "Mudwt", 268, 60, 3, Align::Right},
    {"wel", 0, "", 7, "Last Scenario", 904, 130, 0, Align::Left},
    {"scl", 0, "", 1, "Description", 202, 150, 0, Align::Left},
    {"amw", 0, "", 0, "Depth", 30, 60, 1, Align::Right},
    {"amw", 0, "", 3, "Fann|600 rpm", 306, 60, 0, Align::Right},
    {"amw", 0, "", 5, "|200 rpm", 430, 60, 0, Align::Right},
    {"mpr", 0, "", 0, "Top Depth", 30, 60, 1, Align::Right},
    {"mpr", 0, "", 9, "Risk Calc", 678, 50, 0, Align::Left},
    {"ffp", 0, "", 1, "Slack Off FF", 112, 60, 7, Align::Right},
    {"fmw", 0, "", 3, "Sealed", 236, 50, 0, Align::Left},
    {"hol", 0, "", 3, "Holesize risk", 296, 60, 0, Align::Left},
    {"rmi", 0, "", 3, "Reaming ROP", 246, 70, 17, Align::Right},
    {"str", 1, "", 0, "Seq", 20, 30, 0, Align::Right},
    {"str", 1, "", 10, "Len", 570, 70, 1, Align::Right},
    {"str", 3, "", 4, "Drag per Central", 328, 60, 2, Align::Right},
    {"str", 5, "", 2, "Junk Slot Area", 224, 60, 14, Align::Right},
    {"mdt", 1, "", 8, "Weight    on Bit", 596, 70, 2, Align::Right},
    {"mdt", 2, "", 4, "Trip spd", 248, 40, 20, Align::Right},
    {"mdt", 3, "", 2, "600 rpm", 164, 30, 0, Align::Right},
    {"mdh", 0, "", 1, "Date", 112, 80, 0, Align::Left},
    {"mdh", 0, "", 3, "Flow rate", 236, 60, 11, Align::Right},
    {"rkm", 0, "", 8, "Collapse Gradient Hi risk", 626, 70, 3, Align::Right},
    // Profile type 1 of "df" with ffmin 0.2 and ffinc 0.05: 16 columns from 50 to 1040.
    {"drp", 1, "df", 0, "Depth|FF ->", 50, 60, 1, Align::Right},
    {"drp", 1, "df", 1, "Pick|0.2", 112, 60, 2, Align::Right},
    {"drp", 1, "df", 2, "Up    |0.25", 174, 60, 2, Align::Right},
    {"drp", 1, "df", 5, "|0.4", 360, 60, 2, Align::Right},
    {"drp", 1, "df", 15, "|0.4", 980, 60, 2, Align::Right},
    {"drp", 3, "rf", 6, "Wraps|0.2", 422, 60, 0, Align::Right},
    {"drp", 4, "rf", 1, "Pick|0.2", 112, 60, 1, Align::Right},
    {"drp", 5, "rr", 1, "Pick|60.4", 112, 60, 2, Align::Right},
    {"drp", 5, "rr", 5, "|140", 360, 60, 2, Align::Right},
    {"drp", 5, "rr", 11, "Sinusoid Buckling", 732, 60, 2, Align::Right},
    // Surface type 5: depth and twelve columns of 70.
    {"drs", 5, "dfh", 1, "Sinusoid Buckling|", 92, 70, 2, Align::Right},
    {"drs", 5, "dfh", 3, "Apparent|0.2", 236, 70, 2, Align::Right},
    {"drs", 5, "dfh", 12, "|0.4", 884, 70, 2, Align::Right},
    {"drs", 3, "dft", 1, "Off Bott|0.2", 92, 60, 5, Align::Right},
    {"hys", 1, "hm", 0, "Depth|Mud % ->|Rheo% ->", 30, 70, 1, Align::Right},
    {"hys", 1, "hm", 1, "TVD", 102, 70, 1, Align::Right},
    {"hys", 1, "hm", 2, "Clean|0.9|1.1", 174, 50, 3, Align::Right},
    {"hys", 4, "hf", 7, "Ann|500|gpm", 454, 70, 11, Align::Right},
    {"hys", 4, "hf", 12, "Pipe|500|gpm", 754, 70, 11, Align::Right},
    {"hyp", 1, "hf", 0, "Depth|Flow|Rate", 30, 70, 1, Align::Right},
    {"hyp", 1, "hf", 1, "TVD|->         |->         ", 102, 70, 1, Align::Right},
    {"hyp", 1, "hs", 7, "Cuttings|8.5|inches", 409, 70, 3, Align::Right},
    {"ssp", 1, "uv", 0, "Depth|Pipe|Velocity", 30, 70, 0, Align::Right},
    {"ssp", 2, "uv", 7, "ESD", 534, 70, 3, Align::Right},
    {"ssp", 2, "uv", 8, "", 606, 70, 3, Align::Right},
    {"ssp", 3, "uv", 2, "Annulus|60|ft/min", 174, 70, 25, Align::Right},
};

} // namespace

// Checks the whole table of codes for structure: count, page, title and gapless placement. The
// wording of headings is left to the next test, so few scenario values are needed here.
TEST_F(ReportCatalog, EveryCodeAndTypeBuildsItsColumnsFromTheDefinitions) {
    setscen("ffmin", 0.2);
    setscen("ffinc", 0.05);
    for (const Expected& e : kReports) {
        SCOPED_TRACE(QString("%1 type %2").arg(e.code).arg(e.type).toStdString());
        const std::vector<ReportColumn> cols = build(e.code, e.type, e.xcode);
        // The count is asserted, which ends the test at the first wrong one; the other checks let
        // the remaining columns and reports go on.
        ASSERT_EQ(int(cols.size()), e.columns);
        EXPECT_EQ(r.portrait(), e.portrait);
        EXPECT_EQ(r.caption, QString("Report Preview - ") + e.title);
        double x = e.margin;
        for (const ReportColumn& c : cols) {
            // Each column starts 2 after the end of the one before. With a margin of 50 and a
            // first width of 60 the second column starts at 112.
            EXPECT_DOUBLE_EQ(c.left, x) << c.field.toStdString();
            x += c.width + 2;
            // A misspelt field would print nothing.
            EXPECT_GE(r.data().fieldIndex(c.field), 0) << c.field.toStdString();
            // A caption line takes 20 of the caption height, so a height of 40 has room for two
            // lines. At least one line is allowed even when the height is less than 20.
            EXPECT_LE(c.caption.size(), std::max(1, int(r.captionheight / 20))) << c.field.toStdString();
        }
    }
}

TEST_F(ReportCatalog, ColumnsCarryCaptionPositionWidthUnitAndAlignment) {
    // One character per unit category, all on option 1, so that the labels and values don't depend
    // on units chosen earlier.
    data::setunits(QString(30, '1'));
    // A minimum and an increment give five cases: 0.2 and 0.05 make 0.2, 0.25, 0.3, 0.35 and 0.4.
    // In a profile of 16 columns these repeat three times after the depth, which is why columns 5
    // and 15 both end in 0.4.
    setscen("ffmin", 0.2);
    setscen("ffinc", 0.05);
    setscen("rpmmin", 60.4);
    setscen("rpminc", 20);
    setscen("flowmin", 500);
    setscen("flowinc", 50);
    setscen("speedmin", 60);
    setscen("speedinc", 30);
    // Mud, rheology and hole size have a field per case instead of a minimum and increment. Case 1
    // gets 0.8 + 0.1 = 0.9 and 1.0 + 0.1 = 1.1, the two lower lines of "Clean|0.9|1.1".
    for (int i = 1; i <= 5; ++i) {
        setscen(QString("mw%1").arg(i), 0.8 + 0.1 * i);
        setscen(QString("rheo%1").arg(i), 1.0 + 0.1 * i);
        setscen(QString("hs%1").arg(i), 8.5);
    }
    for (const Column& c : kColumns) {
        SCOPED_TRACE(QString("%1 type %2 column %3").arg(c.code).arg(c.type).arg(c.index).toStdString());
        const std::vector<ReportColumn> cols = build(c.code, c.type, c.xcode);
        // Guards the indexing that follows; a report with too few columns ends the test here
        // instead of reading past the end.
        ASSERT_LT(c.index, int(cols.size()));
        const ReportColumn& col = cols[size_t(c.index)];
        EXPECT_EQ(col.caption.join('|'), QString::fromLatin1(c.caption));
        EXPECT_DOUBLE_EQ(col.left, c.x);
        EXPECT_DOUBLE_EQ(col.width, c.width);
        // The label is looked up under the units now in force, so the check is on the category and
        // not on the label's wording. Category 0 expects an empty label.
        EXPECT_EQ(col.unit, c.unit ? data::unitlabel(c.unit) : QString());
        EXPECT_EQ(col.align, c.align);
    }
}

// Case labels come from the scenario and, for weight on bit, from the weight unit as well, so both
// are changed here between the calls.
TEST_F(ReportCatalog, CaseLabelsFollowTheScenarioAndTheUnits) {
    setscen("rpmmin", 60.4);
    setscen("rpminc", 20);
    setscen("wob1", 10);
    // The first label keeps its decimal, while the later ones are shown as whole numbers: 60.4 +
    // 20 = 80.4 gives "80", and the fifth, 140.4, gives "140".
    EXPECT_EQ(report::caselabels("rr"), QStringList({"60.4", "80", "100", "120", "140"}));
    // Force in kN, two decimals: 10 lbf is 0.04 kN.
    QString u(30, '1');
    // Position 1 in the string is category 2, the weight unit.
    u[1] = '2';
    data::setunits(u);
    // The expected text has two decimals, so the comparison is made only if the chosen unit uses
    // two.
    if (data::units().wtdec() == 2) {
        // value() returns an empty string when the list is too short, so a missing label fails the
        // comparison without an out-of-range access.
        EXPECT_EQ(report::caselabels("dw").value(0), QString::number(10 * data::units().wtfac(), 'f', 2));
    }
    // A label must not carry padding from a fixed-width number format.
    EXPECT_FALSE(report::caselabels("dw").value(0).startsWith(' '));
    data::setunits(QString(30, '1'));
    setscen("mw5", 1.2);
    setscen("rheo5", 0.75);
    // The fifth case joins the mud and rheology values with a carriage return, which becomes a
    // line break in the column heading. Hydraulics and surge share the same labels.
    EXPECT_EQ(report::caselabels("hm").value(4), "1.2\r0.75");
    EXPECT_EQ(report::caselabels("um").value(4), "1.2\r0.75");
}

// Type 0 stands for a cancelled choice of type. Each family of reports answers it differently, and
// all of them still return an ok status, which build checks.
TEST_F(ReportCatalog, CancelledTypesBuildWhatTheirReportsSay) {
    // Result reports: no page header, the depth data cells only.
    build("drp", 0, "df");
    EXPECT_FALSE(r.header());
    ASSERT_TRUE(r.master());
    EXPECT_EQ(r.master()->cells.size(), 1u);
    EXPECT_TRUE(r.caption.isEmpty());
    build("hys", 0, "hf");
    // Hydraulics reports start with two depth columns, Depth and TVD, so two cells remain where
    // the drag report has one.
    EXPECT_EQ(r.master()->cells.size(), 2u);
    // String: no page at all; measured data: an empty page.
    build("str", 0);
    // Having no page differs from having an empty one: "str" creates none, while "mdt" creates a
    // page without a header or a master band.
    EXPECT_FALSE(r.haspage());
    build("mdt", 0);
    EXPECT_TRUE(r.haspage());
    EXPECT_FALSE(r.header() || r.master());
    // Any other code, an empty one and a code in the wrong case: the no-report page.
    for (const char* code : {"xyz", "", "GRD", "sss"}) {
        // Codes are compared with case, so "GRD" isn't taken for "grd" and ends up on the
        // no-report page.
        build(code, 0);
        EXPECT_EQ(r.caption, "Report Preview - No Report available for this table") << code;
    }
    // A kind without a report: empty title before ": ", no rows.
    build("drp", 1, "do");
    // The type still supplies its part of the title although the xcode supplies none, which leaves
    // the colon at the front.
    EXPECT_EQ(r.caption, "Report Preview - : Profile Values - Tensions");
    EXPECT_EQ(r.data().recordCount(), 0);
    // A path name that is none of the three: captions and no rows, no title.
    EXPECT_EQ(build("pth", 0, "", "other").size(), 15u);
    // The previous build left a caption, so an empty one here shows that a build clears it.
    EXPECT_TRUE(r.caption.isEmpty());
    build("pth", 0, "", "planpath");
    EXPECT_EQ(r.caption, "Report Preview - Planned path");
}

// The three rows differ in just the fields that the filters look at: type, bladeflag and centflag.
// The counts then tell which condition let a row through.
TEST_F(ReportCatalog, RowFiltersOfTheTypesActOnTheCopy) {
    addrow("string", {{"seq", 1}, {"type", "BIT"}, {"desc", "Bit"}, {"bladeflag", false}});
    addrow("string", {{"seq", 2}, {"type", "STAB"}, {"desc", "Stab"}, {"bladeflag", true}, {"centflag", true}});
    addrow("string", {{"seq", 3}, {"type", "DRILL PIPE"}, {"desc", "DP"}, {"pod", -999}});
    build("str", 1);
    EXPECT_EQ(r.data().recordCount(), 3);
    build("str", 5);
    EXPECT_EQ(r.data().recordCount(), 2); // the bit and the bladed stabiliser
    build("str", 3);
    // Only the stabiliser has centflag set.
    EXPECT_EQ(r.data().recordCount(), 1);
    // Building type 1 again brings back all three rows, so the filter of the build before has not
    // stayed on the report or the stored table.
    build("str", 1);
    r.layout();
    // Cell 3 is checked by its field name first, so a changed column order shows up as that and
    // not as a wrong value. Row 3 is the drill pipe, whose pod is missing and prints as -999
    // without conversion.
    const report::Cell& pod = r.master()->cells[3];
    EXPECT_EQ(pod.field, "pod");
    EXPECT_EQ(r.celltext(pod, 0, 3), "-999");

    // The mud report keeps a row if its mud weight or its 600 rpm reading holds a real value. Both
    // zero or both -999 drops the row; a reading of 30 alone or a weight of 10.5 alone keeps it,
    // so two of the four remain.
    addrow("mdtad", {{"depth", 100}, {"mudwt", 0}, {"rpm600", 0}});
    addrow("mdtad", {{"depth", 200}, {"mudwt", -999}, {"rpm600", -999}});
    addrow("mdtad", {{"depth", 300}, {"mudwt", 0}, {"rpm600", 30}});
    addrow("mdtad", {{"depth", 400}, {"mudwt", 10.5}, {"rpm600", 0}});
    build("mdt", 3);
    EXPECT_EQ(r.data().recordCount(), 2);
    build("mdt", 1);
    // The hook-load type of the same table isn't filtered by mud and lists all four.
    EXPECT_EQ(r.data().recordCount(), 4);
}

// The third letter of the xcode decides: "dfh" adds the block weights and "dft" leaves the values
// as stored. Three different weights are used so that a mix-up between them would show.
TEST_F(ReportCatalog, HookLoadsAddBlockWeightsToTheReportOnly) {
    setscen("pubw", 30000);
    setscen("sobw", 20000);
    setscen("robbw", 25000);
    addrow("dfsurf", {{"depth", 1000}, {"puw1", 100000}, {"sow1", 90000}, {"row1", 95000}, {"awb1", 5000}});
    addrow("dfsurf", {{"depth", 2000}, {"puw1", -999}, {"sow1", 80000}, {"row1", 85000}, {"awb1", 4000}});
    // Rows are counted from 1, so row 1 is the one at depth 1000. The values are read straight
    // from the report's own data, without a layout.
    auto value = [&](int row, const char* f) { return r.data().valueAt(row, r.data().fieldIndex(f)).toDouble(); };
    build("drs", 1, "dfh");
    // Pick-up takes pubw, 100000 + 30000. Slack-off takes sobw, 90000 + 20000, and the rotating
    // load takes robbw, 95000 + 25000.
    EXPECT_DOUBLE_EQ(value(1, "puw1"), 130000);
    EXPECT_DOUBLE_EQ(value(1, "sow1"), 110000);
    EXPECT_DOUBLE_EQ(value(1, "row1"), 120000);
    // The awb columns use the rotating block weight too: 5000 + 25000.
    EXPECT_DOUBLE_EQ(value(1, "awb1"), 30000);
    EXPECT_DOUBLE_EQ(value(2, "puw1"), -999); // missing stays missing
    EXPECT_EQ(r.caption, "Report Preview - Drag Risk on Friction Factors: Surface Values - Hookloads");
    data::Dataset& stored = data::table("dfsurf");
    stored.first();
    // The stored row must keep 100000. If the weight were added to the table itself, each further
    // build would add it once more.
    EXPECT_DOUBLE_EQ(stored.fieldByName("puw1").asFloat(), 100000);
    build("drs", 1, "dft");
    // Building again from the same table gives the plain value, with no weight carried over from
    // the first build.
    EXPECT_DOUBLE_EQ(value(1, "puw1"), 100000);
    build("drp", 1, "dfh"); // the profile never adds them
    // The profile reads a table of its own, which has no rows here although dfsurf has two.
    EXPECT_EQ(r.data().recordCount(), 0);
}

// Every mark of the engines is a missing value (-999) in the reports of
// results, which convert units and, for hook loads, add the block weights:
// never a number in a unit, never a mark plus a weight.
TEST_F(ReportCatalog, EngineMarksAreMissingInResultReports) {
    setscen("pubw", 30000);
    setscen("sobw", 35000);
    setscen("robbw", 25000);
    // The marks differ in sign and size, so a test for exactly -999 isn't enough to recognise
    // them. They are spread over the fields that get a block weight and one, rdw1, that is checked
    // the same way.
    const std::pair<const char*, double> marks[] = {{"sow1", -999999}, {"puw1", 9999999}, {"row1", -999},
                                                    {"sow2", -9999},   {"rdw1", -999999}, {"awb1", -999}};
    // sow3 holds an ordinary value in the same row, to show that real numbers are still converted
    // next to missing ones.
    addrow("dfsurf", {{"depth", 1000}, {"sow3", 90000}});
    data::Dataset& stored = data::table("dfsurf");
    stored.first();
    stored.edit();
    for (const auto& [field, v] : marks)
        stored.setValue(field, v);
    stored.post();
    addrow("dfprof", {{"depth", 1000}, {"obt1", -99999}, {"obt2", 999999}, {"obt3", 12000}});
    auto value = [&](const char* f) { return r.data().valueAt(1, r.data().fieldIndex(f)).toDouble(); };
    // Categories 2 and 5 are weight and torque. Both options are tried because a mark that slipped
    // through could still look right under a unit whose factor is 1. The option is set before each
    // build, since the build does the conversion.
    for (int option : {1, 2}) {
        data::setunitoption(2, option);
        data::setunitoption(5, option);
        for (const char* xcode : {"dfh", "dft"}) {
            build("drs", 1, xcode);
            for (const auto& [field, v] : marks)
                EXPECT_DOUBLE_EQ(value(field), -999) << field << " in weight option " << option << ", " << xcode;
            // The block weight is added in stored units and the sum is then converted: (90000 +
            // 35000) times the weight factor for "dfh", 90000 times the factor for "dft".
            EXPECT_NEAR(value("sow3"), (90000 + (xcode[2] == 'h' ? 35000 : 0)) * data::units().wtfac(), 0.1);
        }
        build("drp", 3, "dft");
        EXPECT_DOUBLE_EQ(value("obt1"), -999) << "in torque option " << option;
        EXPECT_DOUBLE_EQ(value("obt2"), -999) << "in torque option " << option;
        // The tolerance leaves room for rounding in the conversion.
        EXPECT_NEAR(value("obt3"), 12000 * data::units().tqfac(), 0.1);
    }
}

// Two wells are stored and the current one is second, so a footer that simply took the first row
// would name the wrong well.
TEST_F(ReportCatalog, FooterNamesTheCurrentWellAndScenario) {
    addrow("wells", {{"code", "W0"}, {"name", "Other"}});
    addrow("wells", {{"code", "W1"}, {"name", "North 7"}, {"field", "Brent"}, {"analyst", "Ann"}});
    data::Dataset& s = data::table("scenario");
    s.first();
    s.edit();
    s.fieldByName("desc").setAsString("Base case");
    s.post();
    // The well is chosen through the shared shell context and not through the arguments of the
    // build, so it must be set beforehand.
    shell::context().wellname = "W1";
    build("wel", 0);
    // The first footer cell holds two lines separated by a carriage return, the well with its
    // field and the scenario's description.
    EXPECT_EQ(r.footer()->cells[0].text, "Well/Field : North 7 in Brent\rScenario   : Base case");
    EXPECT_EQ(r.footer()->cells[1].text, "Analyst : Ann");
    // The current well affects the footer alone; the list still has both wells.
    EXPECT_EQ(r.data().recordCount(), 2);
    // The context outlives this test, so the name is cleared to keep W1 from staying current for
    // the next one.
    shell::context().wellname.clear();
}
