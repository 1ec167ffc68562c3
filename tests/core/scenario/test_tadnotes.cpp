// The notes text of torque-and-drag plots from its note codes, the items shared
// with hydraulics and swab/surge notes, and the lists and additions the window
// makes of the codes.

#include "data/units.h"
#include "scenario/hydrun.h"
#include "scenario/tadnotes.h"
#include "scenario/tadplan.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::scenario;

namespace {

class TadNotes : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = data::units();
        data::setunits(QString(30, u'1')); // feet, lbs, inches, ppg, ft-lbs, gpm, ft/hr
    }
    void TearDown() override { data::units() = saved_; }

    // A small scenario in stored units.
    static NoteRecord record() {
        NoteRecord r;
        const std::pair<const char*, QVariant> values[] = {
            {"casing", 7000.0},   {"pubw", 35000.0},   {"sobw", 30000.0},  {"robbw", 32000.0},
            {"hole", "8-1/2 in"}, {"string", "BHA 1"}, {"jointlen", 31.0}, {"inittrq", 2000.0},
            {"bittrq", 1500.0},   {"wob", 15000.0},    {"opull", 50000.0}, {"rpm", 120.0},
            {"rop", 60.0},        {"mudwt", 10.5},     {"rpm600", 52.0},   {"rpm300", 33.0},
            {"rpm200", 26.0},     {"rpm100", 18.0},    {"rpm6", 5.0},      {"rpm3", 4.0},
            {"hlflow", 500.0},    {"hlfjet", true},    {"hlfecd", true},   {"taduser", "Checked by A.\rSecond line"},
        };
        for (const auto& [k, v] : values)
            r.set(QString::fromLatin1(k), v);
        return r;
    }
    static TadNoteTables tables() {
        TadNoteTables t;
        t.hole = {{0, 12.25, "Casing"}, {7000, 8.5, "Open hole"}};
        t.string = {{10000, 10000, 5, 0, false, "5 in DP"}, {1000, 12000, 6.75, 8.25, true, "6-3/4 in DC"}};
        t.ffprof = {{0, 0.2, 0.25, 0.22, false}, {7000, 0.3, 0.35, 0.3, true}};
        t.annwts = {{5000, 11, {60, 40, 30, 20, 6, 5}}};
        t.keypoints = {{2000, 0, 0, "KOP"}, {4000, 40, 30.5, "End of build"}};
        return t;
    }
    static QString sp(int n) { return QString(n, u' '); }

    data::UnitSystem saved_;
};

TEST_F(TadNotes, CodesGiveTheirItemsInOrder) {
    const QString casing = "Casing depth: 7000ft";
    const QString blocks = "Block Weights (lbs) P/U: 35000  S/O: 30000  ROB: 32000";
    const QString ffHead = "Friction Factors: Top Depth (ft) P/U  S/O Trq\r" + sp(8) + "0.00  0.20  0.25  0.22\r";
    struct Case {
        const char* codes;
        const char* kind;
        bool hindcast;
        QString expected;
    };
    const Case cases[] = {
        // A blank leaves one empty line; none at the start after an item without text.
        {"G B", "DF", false, casing + "\r\r" + blocks + "\r"},
        {" G", "DF", false, "\r" + casing + "\r"},
        {"Z G", "DF", false, casing + "\r"},
        {"G  B", "DF", false, casing + "\r\r\r" + blocks + "\r"},
        {"gb", "df", false, casing + "\r" + blocks + "\r"},
        {"", "DF", false, ""},
        // The quantity the kind varies reads "as per legend"; the other weight is left out.
        {"WO", "DW", false, "WOBs as per legend\r"},
        {"WO", "RO", false, "Overpulls as per legend\r"},
        {"WO", "DF", false, "WOB :15000 lbs\rOverpull: 50000lbs\r"},
        {"MWO", "RF", true, "Mud properties from Measured data\rWOB from Measured data\rOverpull from Measured data\r"},
        {"WO", "DO", true, "Overpull from Measured data\r"},
        {"R", "DF", false, "Not reaming\r"},
        {"E", "RF", false, "Reaming RPM: 120\rReaming Speed: 60ft/hr\r"},
        {"R", "RR", false, "Reaming RPM as per legend\rReaming Speed: 60ft/hr\r"},
        {"R", "RS", false, "Reaming RPM: 120\rReaming Speeds as per legend\r"},
        // Friction factors: the computed rows follow the legend for DF and RF only.
        {"F", "DW", false, ffHead + "  7000.00  0.30  0.35  0.30\r"},
        {"F", "RF", false, ffHead + " 7000.00  As per legend\r"},
        {"HSC", "DF", false,
         "Hole : 8-1/2 in\rTop (ft) Diam (inches)  Desc\r" + sp(8) +
             "0.00  12.250  Casing\r  7000.00    8.500  Open hole\r" +
             "String : BHA 1\rLength (ft) OD (inches)  Desc\r10000.00    5.000  5 in DP\r  1000.00    6.750  6-3/4 in "
             "DC\r" +
             "Centralisers\rLFB, Sect Length (ft), Cent Diam (inches)\r11000.00    1000.00    8.250\r"},
        {"K", "DF", false,
         "Planned Path Key points\rDepth (ft)   Inclination   Azimuth  Description\r  2000.00" + sp(14) + "0.00" +
             sp(8) + "0.00   KOP\r  4000.00" + sp(12) + "40.00" + sp(6) + "30.50   End of build\r"},
        {"MAP", "DF", false,
         "Base Mud Weight: 10.5ppg\rFann@rpm 600/300/200/100/6/3: 52/33/26/18/5/4\r"
         "Annulus Mud: Depth (ft) Mud Wt (ppg)  Fann@rpm 600/300/200/100/6/3 \r  5000.00  11.000  60/40/30/20/6/5\r"
         "Pipe Fill Mud:  Not applied\r"},
        {"LJQTU", "DF", false,
         "Hydraulic Lift Flow Rate :500 gpm\rCorrect for Jet Impact force\rCorrect for ECD effect on Buoyancy\r"
         "Joint Length 31 ft\rInitial Torque 2000 ft-lbs\rBit Torque     1500 ft-lbs\rTop Drive\r"
         "Checked by A.\rSecond line\r"},
    };
    const NoteRecord rec = record();
    const TadNoteTables t = tables();
    for (const Case& c : cases)
        EXPECT_EQ(tad_note(c.codes, c.kind, rec, t, c.hindcast), c.expected)
            << c.codes << " " << c.kind << "\n"
            << tad_note(c.codes, c.kind, rec, t, c.hindcast).replace('\r', '|').toStdString();
}

TEST_F(TadNotes, SwitchesAndEmptyTables) {
    NoteRecord rec = record();
    // WOB intervals in use ignore the legend; the interval track decides the wording.
    rec.set("wobint", true);
    rec.set("wobplot", true);
    EXPECT_EQ(wob_note(rec, true), "WOB as per interval plot");
    rec.set("wobplot", false);
    EXPECT_EQ(wob_note(rec, true), "WOB from Interval table");
    rec.set("opullint", true);
    EXPECT_EQ(opull_note(rec, false), "Overpull from Interval table");
    // A mud programme adds its line; a fill profile lists its rows by length.
    rec.set("mudprog", true);
    EXPECT_TRUE(mud_note(rec, true).endsWith("\rMud program modelled"));
    EXPECT_FALSE(mud_note(rec, false).contains("Mud program modelled"));
    rec.set("fwprofile", true);
    EXPECT_EQ(
        fwt_note(rec, {{1500, 12, {1, 2, 3, 4, 5, 6}}}),
        "Pipe Fill Mud: \rLength(ft) Mud Wt (ppg)  Fann@rpm 600/300/200/100/6/3 \r  1500.00  12.000  1/2/3/4/5/6");
    // Empty tables leave the headings.
    EXPECT_EQ(hole_note(rec, {}).count('\r'), 1);
    EXPECT_EQ(cent_note({{1000, 1000, 5, 0, false, "DP"}}), "Centralisers\rLFB, Sect Length (ft), Cent Diam (inches)");
    EXPECT_EQ(ff_note({{0, 0.2, 0.25, 0.22, false}}, true), ff_note({{0, 0.2, 0.25, 0.22, false}}, false));

    // In metres the hole and friction-factor depths are converted and say so.
    data::setunitoption(1, 2);
    data::setunits(data::getunits());
    const TadNoteTables t = tables();
    EXPECT_TRUE(hole_note(rec, t.hole).endsWith("\r  2133.60    8.500  Open hole"));
    EXPECT_EQ(ff_note(t.ffprof, false), "Friction Factors: Top Depth (m) P/U  S/O Trq\r" + sp(8) +
                                            "0.00  0.20  0.25  0.22" + "\r  2133.60  0.30  0.35  0.30");
    EXPECT_TRUE(ff_note(t.ffprof, true).endsWith("\r 2133.60  As per legend"));
    EXPECT_EQ(casing_note(rec), "Casing depth: 2133.6m");
}

TEST_F(TadNotes, HydraulicsAndSwabSurgeNotesTakeTheSharedItems) {
    const NoteRecord rec = record();
    const TadNoteTables t = tables();
    const NoteTables none;
    const SharedNoteItem shared = sharednoteitems(rec, t, "hf");
    const QString hyd = hyd_note("GM KH", rec, none, false, false, false, true, shared);
    EXPECT_TRUE(hyd.startsWith("Casing depth: 7000ft\rMud properties from Measured data\r\rPlanned Path Key points\r"))
        << hyd.toStdString();
    EXPECT_TRUE(hyd.contains("\rHole : 8-1/2 in\r"));
    EXPECT_TRUE(hyd.endsWith("Open hole\r"));
    // Swab/surge notes always list the mud.
    EXPECT_EQ(sas_note("MS", rec, none, false, true, true, shared),
              mud_note(rec, true) + "\r" + string_note(rec, t.string) + "\r");
    EXPECT_EQ(sas_note("G", rec, none, false, true, true), "");
}

// "Mud program modelled" stands in the notes of the kinds whose runs apply the
// mud programme, and only there: not in torque and drag, nor in the mud kind
// of the hydraulics, which varies the mud itself.
TEST_F(TadNotes, MudProgrammeNamedOnlyWhereTheRunAppliesIt) {
    struct Case {
        const char* kind;
        bool applied;
    };
    const Case cases[] = {{"DF", false}, {"DW", false}, {"DO", false}, {"RF", false}, {"RW", false}, {"RO", false},
                          {"RR", false}, {"RS", false}, {"hf", true},  {"hm", false}, {"hs", true},  {"hr", true},
                          {"hc", true},  {"sv", true},  {"sm", true},  {"sh", true}};
    EXPECT_EQ(std::size(cases), tadkinds().size() + hydkinds().size() + saskinds().size());
    NoteRecord rec = record();
    const TadNoteTables t = tables();
    const NoteTables none;
    for (bool on : {true, false}) {
        rec.set("mudprog", on);
        for (const Case& c : cases) {
            const QString kind = QString::fromLatin1(c.kind);
            const SharedNoteItem shared = sharednoteitems(rec, t, kind);
            const QString note = kind.startsWith(u'h')   ? hyd_note("M", rec, none, false, false, false, false, shared)
                                 : kind.startsWith(u's') ? sas_note("M", rec, none, false, true, true, shared)
                                                         : tad_note("M", kind, rec, t, false);
            EXPECT_TRUE(note.startsWith("Base Mud Weight: 10.5")) << c.kind;
            EXPECT_EQ(note.endsWith("\rMud program modelled\r"), on && c.applied) << c.kind << (on ? " on" : " off");
        }
    }
}

TEST_F(TadNotes, SelectionListsKeepCodesWithoutAnEntry) {
    EXPECT_EQ(notecatalogue(NoteType::Tad).size(), 17);
    EXPECT_EQ(notecatalogue(NoteType::Hyd).size(), 15);
    EXPECT_EQ(notecatalogue(NoteType::Sas).size(), 13);
    EXPECT_EQ(notecatalogue(NoteType::Tad).first(), "G - casinG depth");

    auto codes = [](const std::vector<NoteEntry>& l) {
        QString s;
        for (const NoteEntry& e : l)
            s += e.code;
        return s;
    };
    // C has no entry but is listed (and so kept); G is no longer on offer.
    NoteLists l = notelists(NoteType::Tad, "GC");
    EXPECT_EQ(codes(l.chosen), "GC");
    EXPECT_EQ(l.chosen[1].text, "C - Centralisers");
    EXPECT_EQ(l.available.size(), 16u + 17u);
    EXPECT_FALSE(codes(l.available).contains('G'));
    EXPECT_EQ(l.available.back().text, "  - blank line");
    // Blank lines come from a stock; lower-case letters are listed as capitals.
    EXPECT_EQ(notelists(NoteType::Tad, QString(17, ' ')).available.size(), 17u);
    EXPECT_EQ(notelists(NoteType::Tad, QString(18, ' ')).available.size(), 17u);
    l = notelists(NoteType::Hyd, "r z");
    EXPECT_EQ(codes(l.chosen), "R Z");
    EXPECT_EQ(l.chosen[2].text, "Z - no note item");
    EXPECT_EQ(l.available.size(), 14u + 14u);
}

TEST_F(TadNotes, TickedBoxesAddTheirLetter) {
    struct Case {
        QString codes;
        char letter;
        QString expected;
    };
    const QString withBlank29 = "G " + QString(27, 'B');
    const Case cases[] = {
        {"GBT", 'R', "GBTR"},
        {"G BT", 'R', "G BT R"},
        {"GBTR", 'R', "GBTR"},
        {"GBTr", 'R', "GBTr"},
        {"GB   ", 'R', "GBR"},
        {withBlank29, 'R', withBlank29 + "R"},
        {QString(30, 'B'), 'R', QString(30, 'B')},
        {"", 'P', "P"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addnotecode(c.codes, QLatin1Char(c.letter)), c.expected) << c.codes.toStdString();
}

} // namespace
