/*
 * Builds the notes text of torque-and-drag plots from a string of item letters, and the lists in
 * which the user picks such letters for all three note types. readtadnotetables copies the
 * scenario tables into plain rows; tad_note then gives assemble_note a function that turns one
 * letter into one block of text, passing letters it does not handle to sharednoteitems. Lengths,
 * weights and similar values are held in stored units and multiplied by the user's unit factor as
 * they are printed. The list functions work on the letters alone and need no record.
 */
#include "scenario/tadnotes.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "scenario/hydrun.h"

namespace zelkor::scenario {

using data::floatalign;
using data::floattext;
using data::floattrim;

namespace {

// Put in front of each further line rather than after it, so a note does not end with a line break
// of its own.
const QString kCr = QStringLiteral("\r");
const QString kTwo = QStringLiteral("  ");
const QString kReadings = QStringLiteral(" 600/300/200/100/6/3 ");

QString tt(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

const data::UnitSystem& u() {
    return data::units();
}

QString depthText(double stored) {
    return floatalign(stored * u().lnfac(), 8, u().lndec());
}

QString diamText(double stored) {
    return floatalign(stored * u().difac(), 6, u().didec());
}

QString weightText(double stored, int width) {
    return floattrim(stored * u().wtfac(), width, u().wtdec());
}

QString readings(const std::array<double, 6>& r) {
    QStringList parts;
    for (double v : r)
        parts << floattrim(v, 6, 1);
    return parts.join(QLatin1Char('/'));
}

// The order must match the 600/300/200/100/6/3 headings, because readings prints the values by
// position with no label of their own.
std::array<double, 6> fannOf(const data::Dataset& ds) {
    return {ds.asFloat(QStringLiteral("rpm600")), ds.asFloat(QStringLiteral("rpm300")),
            ds.asFloat(QStringLiteral("rpm200")), ds.asFloat(QStringLiteral("rpm100")),
            ds.asFloat(QStringLiteral("rpm6")),   ds.asFloat(QStringLiteral("rpm3"))};
}

// A mud list: heading, then depth (or length), weight and readings per row.
QString mudList(const QString& heading, const std::vector<MudNoteRow>& rows) {
    QString t = heading + tt("Mud Wt") + QStringLiteral(" (") + u().mwlab() + QStringLiteral(")  ") + tt("Fann@rpm") +
                kReadings;
    // The weight is converted to the user's unit, but the Fann readings are printed as stored.
    for (const MudNoteRow& r : rows)
        t += kCr + depthText(r.depth) + kTwo + floatalign(r.fillwt * u().mwfac(), 6, u().mwdec()) + kTwo +
             readings(r.fann);
    return t;
}

// The visible rows of a global table in its current order, the cursor left at
// the end as a walk over the table leaves it.
template <typename Row, typename Read> std::vector<Row> rowsOf(const char* table, Read read) {
    std::vector<Row> rows;
    data::Dataset* ds = data::store().find(QString::fromLatin1(table));
    // A table that is absent or closed gives no rows, and the note built on it then shows its
    // heading alone.
    if (!ds || !ds->active())
        return rows;
    for (ds->first(); !ds->eof(); ds->next())
        read(*ds, rows);
    return rows;
}

} // namespace

// The rows are copies, so the notes of many plots can be assembled from one read without moving
// the table cursors again. The read itself does move the cursors of all six tables.
TadNoteTables readtadnotetables() {
    TadNoteTables t;
    t.hole = rowsOf<HoleNoteRow>("hole", [](const data::Dataset& ds, auto& rows) {
        rows.push_back({ds.asFloat(QStringLiteral("depth")), ds.asFloat(QStringLiteral("diam")),
                        ds.asString(QStringLiteral("desc"))});
    });
    t.string = rowsOf<StringNoteRow>("string", [](const data::Dataset& ds, auto& rows) {
        rows.push_back({ds.asFloat(QStringLiteral("length")), ds.asFloat(QStringLiteral("cumlen")),
                        ds.asFloat(QStringLiteral("pod")), ds.asFloat(QStringLiteral("cdiam")),
                        ds.asBoolean(QStringLiteral("centflag")), ds.asString(QStringLiteral("desc"))});
    });
    t.ffprof = rowsOf<FfNoteRow>("ffprof", [](const data::Dataset& ds, auto& rows) {
        rows.push_back({ds.asFloat(QStringLiteral("depth")), ds.asFloat(QStringLiteral("puff")),
                        ds.asFloat(QStringLiteral("soff")), ds.asFloat(QStringLiteral("tqff")),
                        ds.asBoolean(QStringLiteral("calc"))});
    });
    t.annwts = rowsOf<MudNoteRow>("annwts", [](const data::Dataset& ds, auto& rows) {
        rows.push_back({ds.asFloat(QStringLiteral("depth")), ds.asFloat(QStringLiteral("fillwt")), fannOf(ds)});
    });
    // The length goes into the depth member of MudNoteRow, so mudList can print annulus and fill
    // lists with the same code.
    t.fillwts = rowsOf<MudNoteRow>("fillwts", [](const data::Dataset& ds, auto& rows) {
        rows.push_back({ds.asFloat(QStringLiteral("length")), ds.asFloat(QStringLiteral("fillwt")), fannOf(ds)});
    });
    t.keypoints = rowsOf<KeyPointRow>("planpath", [](const data::Dataset& ds, auto& rows) {
        // Path rows that are not flagged as key points are dropped here, so kpt_note can print its
        // list without a test.
        if (ds.asBoolean(QStringLiteral("keypnt")))
            rows.push_back({ds.asFloat(QStringLiteral("depth")), ds.asFloat(QStringLiteral("inc")),
                            ds.asFloat(QStringLiteral("azi")), ds.asString(QStringLiteral("remark"))});
    });
    return t;
}

QString casing_note(const NoteRecord& rec) {
    return tt("Casing depth") + QStringLiteral(": ") + floattrim(rec.num("casing") * u().lnfac(), 8, u().lndec()) +
           u().lnlab();
}

// The weight unit stands once in the heading, which is why the three values carry none.
QString block_note(const NoteRecord& rec) {
    return tt("Block Weights") + QStringLiteral(" (") + u().wtlab() + QStringLiteral(") ") + tt("P/U") +
           QStringLiteral(": ") + weightText(rec.num("pubw"), 10) + kTwo + tt("S/O") + QStringLiteral(": ") +
           weightText(rec.num("sobw"), 10) + kTwo + tt("ROB") + QStringLiteral(": ") + weightText(rec.num("robbw"), 10);
}

QString topdrv_note() {
    return tt("Top Drive");
}

// The depth of each row is printed under "Top", so it reads as the start of the section and not
// its end. With no rows, the name and the column headings remain.
QString hole_note(const NoteRecord& rec, const std::vector<HoleNoteRow>& hole) {
    QString t = tt("Hole") + QStringLiteral(" : ") + rec.text("hole") + kCr + tt("Top") + QStringLiteral(" (") +
                u().lnlab() + QStringLiteral(") ") + tt("Diam") + QStringLiteral(" (") + u().dilab() +
                QStringLiteral(")  ") + tt("Desc");
    for (const HoleNoteRow& r : hole)
        t += kCr + depthText(r.depth) + kTwo + diamText(r.diam) + kTwo + r.desc;
    return t;
}

// Rows are listed by their own length, not by cumulative length; cent_note is the one that uses
// cumlen.
QString string_note(const NoteRecord& rec, const std::vector<StringNoteRow>& string) {
    QString t = tt("String") + QStringLiteral(" : ") + rec.text("string") + kCr + tt("Length") + QStringLiteral(" (") +
                u().lnlab() + QStringLiteral(") ") + tt("OD") + QStringLiteral(" (") + u().dilab() +
                QStringLiteral(")  Desc");
    for (const StringNoteRow& r : string)
        t += kCr + depthText(r.length) + kTwo + diamText(r.pod) + kTwo + r.desc;
    return t;
}

QString cent_note(const std::vector<StringNoteRow>& string) {
    QString t = tt("Centralisers") + kCr + tt("LFB") + QStringLiteral(", ") + tt("Sect Length") + QStringLiteral(" (") +
                u().lnlab() + QStringLiteral("), ") + tt("Cent Diam") + QStringLiteral(" (") + u().dilab() +
                QStringLiteral(")");
    // The first column is the cumulative length before the section: a row with cumlen 250 and
    // length 100 prints 150, then 100. Rows without the centraliser flag are passed over.
    for (const StringNoteRow& r : string)
        if (r.centflag)
            t += kCr + depthText(r.cumlen - r.length) + kTwo + depthText(r.length) + kTwo + diamText(r.cdiam);
    return t;
}

// The legend switches matter only when reaming. tad_note sets one for RR and the other for RS, the
// kinds whose rpm or speed varies from curve to curve, so that no single value is printed for it.
QString ream_note(const NoteRecord& rec, bool reaming, bool rpmlegend, bool speedlegend) {
    if (!reaming)
        return tt("Not reaming");
    const QString rpm =
        rpmlegend ? tt("Reaming RPM as per legend") : tt("Reaming RPM") + QStringLiteral(": ") + rec.text("rpm");
    const QString speed = speedlegend ? tt("Reaming Speeds as per legend")
                                      : tt("Reaming Speed") + QStringLiteral(": ") +
                                            floattrim(rec.num("rop") * u().rpfac(), 8, u().rpdec()) + u().rplab();
    return rpm + kCr + speed;
}

QString ff_note(const std::vector<FfNoteRow>& ffprof, bool fflegend) {
    // The depths in the user's depth unit, named as the hole and string notes name theirs.
    QString t = tt("Friction Factors: Top Depth") + QStringLiteral(" (") + u().lnlab() + QStringLiteral(") ") +
                tt("P/U  S/O Trq");
    for (const FfNoteRow& r : ffprof) {
        // Both conditions are needed. In a friction-factor kind, a row flagged calc takes the
        // factors of the cases and refers to the legend, while an unflagged row in the same list
        // still prints its own three factors.
        if (fflegend && r.calc)
            t += kCr + floattext(r.depth * u().lnfac(), 8, u().lndec()) + tt("  As per legend");
        else
            t += kCr + depthText(r.depth) + floattext(r.puff, 6, 2) + floattext(r.soff, 6, 2) +
                 floattext(r.tqff, 6, 2);
    }
    return t;
}

QString mud_note(const NoteRecord& rec, bool programme) {
    QString t = tt("Base Mud Weight") + QStringLiteral(": ") +
                floattrim(rec.num("mudwt") * u().mwfac(), 6, u().mwdec()) + u().mwlab() + kCr + tt("Fann@rpm") +
                QStringLiteral(" 600/300/200/100/6/3: ") +
                readings({rec.num("rpm600"), rec.num("rpm300"), rec.num("rpm200"), rec.num("rpm100"), rec.num("rpm6"),
                          rec.num("rpm3")});
    // The line needs both the plot kind to take a mud programme and the record to have one
    // switched on.
    if (programme && rec.flag("mudprog"))
        t += kCr + QStringLiteral("Mud program modelled");
    return t;
}

QString awt_note(const std::vector<MudNoteRow>& annwts) {
    return mudList(tt("Annulus Mud: Depth") + QStringLiteral(" (") + u().lnlab() + QStringLiteral(") "), annwts);
}

QString fwt_note(const NoteRecord& rec, const std::vector<MudNoteRow>& fillwts) {
    QString t = tt("Pipe Fill Mud: ");
    // With the profile switched off, the rows in fillwts are ignored even when there are some.
    if (!rec.flag("fwprofile"))
        return t + tt(" Not applied");
    return t + kCr + mudList(tt("Length") + QStringLiteral("(") + u().lnlab() + QStringLiteral(") "), fillwts);
}

namespace {

// WOB and overpull alike: the interval switch, then the legend, then the value.
// The definitions have no separate interval-plot switch: the interval track
// switches (wobplot, opullplot) say whether the intervals are plotted.
QString intervalOr(const NoteRecord& rec, const char* intervals, const char* plotted, const char* label, bool legend,
                   const char* legendText, const QString& value) {
    // Comes before the legend test, so with wobint on even a DW note names the intervals and not
    // the legend. The second flag only chooses between the plot and the table wording.
    if (rec.flag(QString::fromLatin1(intervals)))
        return tt(label) +
               (rec.flag(QString::fromLatin1(plotted)) ? tt(" as per interval plot") : tt(" from Interval table"));
    if (legend)
        return tt(legendText);
    return value;
}

} // namespace

QString wob_note(const NoteRecord& rec, bool woblegend) {
    return intervalOr(rec, "wobint", "wobplot", "WOB", woblegend, "WOBs as per legend",
                      tt("WOB") + QStringLiteral(" :") + weightText(rec.num("wob"), 8) + QStringLiteral(" ") +
                          u().wtlab());
}

QString opull_note(const NoteRecord& rec, bool opulllegend) {
    return intervalOr(rec, "opullint", "opullplot", "Overpull", opulllegend, "Overpulls as per legend",
                      tt("Overpull") + QStringLiteral(": ") + weightText(rec.num("opull"), 8) + u().wtlab());
}

QString lift_note(const NoteRecord& rec) {
    QString t = tt("Hydraulic Lift Flow Rate :") + floattrim(rec.num("hlflow") * u().frfac(), 10, u().frdec()) +
                QStringLiteral(" ") + u().frlab();
    // The three corrections are independent: each flag that is set adds a line, and with none set
    // the note is the flow rate alone.
    const std::pair<const char*, const char*> corrections[] = {
        {"hlfjet", "Correct for Jet Impact force"},
        {"hlfdrag", "Correct for Viscous Drag in annulus"},
        {"hlfecd", "Correct for ECD effect on Buoyancy"},
    };
    for (const auto& [field, text] : corrections)
        if (rec.flag(QString::fromLatin1(field)))
            t += kCr + tt(text);
    return t;
}

QString kpt_note(const std::vector<KeyPointRow>& keypoints) {
    // Padding the unit to 8 characters keeps the later headings in place whichever unit is in use:
    // " (m)" has four characters and " (ft)" five, and both take up eight.
    QString t = tt("Planned Path Key points") + kCr + tt("Depth") +
                data::padr(QStringLiteral(" (") + u().lnlab() + QStringLiteral(")"), 8) + tt("Inclination   ") +
                tt("Azimuth  ") + tt("Description");
    for (const KeyPointRow& r : keypoints)
        t += kCr + depthText(r.depth) + floatalign(r.inc, 11, 2) + floatalign(r.azi, 8, 2) + QStringLiteral("   ") +
             r.remark;
    return t;
}

// Printed with two decimals whatever the number of decimals the unit system uses for lengths.
QString jnt_note(const NoteRecord& rec) {
    return tt("Joint Length") + QStringLiteral(" ") + floattrim(rec.num("jointlen") * u().lnfac(), 6, 2) +
           QStringLiteral(" ") + u().lnlab();
}

QString trq_note(const NoteRecord& rec) {
    // One conversion for both torques, so the initial and the bit torque share unit, width and
    // decimals.
    auto torque = [&](const char* field) {
        return floattrim(rec.num(QString::fromLatin1(field)) * u().tqfac(), 6, u().tqdec()) + QStringLiteral(" ") +
               u().tqlab();
    };
    return tt("Initial Torque") + QStringLiteral(" ") + torque("inittrq") + kCr + tt("Bit Torque    ") +
           QStringLiteral(" ") + torque("bittrq");
}

// The mud programme answer is worked out once, when the function is made, while record and tables
// are read at each call. A letter outside the five gives an empty text.
SharedNoteItem sharednoteitems(const NoteRecord& rec, const TadNoteTables& t, const QString& kind) {
    // The callers keep the record and tables alive while they assemble.
    return [&rec, &t, programme = takesmudprogramme(kind)](QChar c) -> QString {
        // toLatin1 gives 0 for a character outside Latin-1, so such a code ends in the default
        // branch.
        switch (c.toUpper().toLatin1()) {
        case 'G':
            return casing_note(rec);
        case 'H':
            return hole_note(rec, t.hole);
        case 'S':
            return string_note(rec, t.string);
        case 'K':
            return kpt_note(t.keypoints);
        case 'M':
            return mud_note(rec, programme);
        default:
            return {};
        }
    };
}

// The kind decides the wording: "RW" counts as a WOB kind and as reaming, so W points to the
// legend and R prints the reaming values. With hindcast set, mud, WOB and overpull name the
// measured data instead of the record's values, since those rows run on measured figures.
QString tad_note(const QString& codes, const QString& kind, const NoteRecord& rec, const TadNoteTables& t,
                 bool hindcast) {
    const QString k = kind.toUpper();
    const bool ffk = k == QLatin1String("DF") || k == QLatin1String("RF");
    const bool wobk = k == QLatin1String("DW") || k == QLatin1String("RW");
    const bool opk = k == QLatin1String("DO") || k == QLatin1String("RO");
    const bool reaming = k.startsWith(QLatin1Char('R'));
    const SharedNoteItem shared = sharednoteitems(rec, t, kind);
    return assemble_note(codes, [&](QChar c) -> QString {
        switch (c.toLatin1()) {
        case 'B':
            return block_note(rec);
        case 'T':
            return topdrv_note();
        case 'C':
            return cent_note(t.string);
        case 'R':
        // E is a second letter for the reaming note. The catalogue does not offer it, but a stored
        // code with it still prints.
        case 'E':
            return ream_note(rec, reaming, k == QLatin1String("RR"), k == QLatin1String("RS"));
        case 'F':
            return ff_note(t.ffprof, ffk);
        // Handled here and not left to shared, whose mud item knows nothing of hindcast.
        case 'M':
            return hindcast ? tt("Mud properties from Measured data") : mud_note(rec, takesmudprogramme(kind));
        case 'A':
            return awt_note(t.annwts);
        case 'P':
            return fwt_note(rec, t.fillwts);
        case 'W':
            // Overpull kinds leave the WOB item out, and WOB kinds leave the overpull item out
            // further down, even when the letter is among the codes.
            if (opk)
                return {};
            return hindcast ? tt("WOB from Measured data") : wob_note(rec, wobk);
        case 'O':
            if (wobk)
                return {};
            return hindcast ? tt("Overpull from Measured data") : opull_note(rec, opk);
        case 'L':
            return lift_note(rec);
        case 'J':
            return jnt_note(rec);
        case 'Q':
            return trq_note(rec);
        // The user's own text is returned as entered, without translation or unit conversion.
        case 'U':
            return rec.text("taduser");
        default:
            return shared(c);
        }
    });
}

// --- Choosing the codes ----------------------------------------------------------------------

namespace {

struct CatalogueEntry {
    char letter;
    const char* desc;
};

// The tables are built once and hold untranslated texts; entryOf translates at each call. Their
// order is the order in which the user sees the entries. Letters must stay unique within a type,
// because notelists adds an entry for every match.
const std::vector<CatalogueEntry>& catalogue(NoteType type) {
    static const std::vector<CatalogueEntry> tad = {
        {'G', "casinG depth"},          {'B', "Block wts"},      {'T', "Topdrive"},
        {'H', "Hole profile"},          {'S', "String"},         {'K', "Key points, planned path"},
        {'F', "Friction factors"},      {'M', "Mud properties"}, {'A', "Annulus wts"},
        {'P', "Pipe Fill wts"},         {'W', "Weight On Bit"},  {'O', "Overpull"},
        {'Q', "Bit and Intial Torque"}, {'L', "hydraulic Lift"}, {'R', "Reaming parameters"},
        {'J', "Joint length"},          {'U', "User comments"},
    };
    // The hydraulics and swab/surge lists start alike.
    auto circulating = [](std::initializer_list<CatalogueEntry> rest) {
        // The six common entries come first, and those of the type are appended after them.
        std::vector<CatalogueEntry> out = {
            {'R', "Rheology model"},           {'G', "casinG depth"},   {'H', "Hole profile"}, {'S', "String"},
            {'K', "Key points, planned path"}, {'M', "Mud properties"},
        };
        out.insert(out.end(), rest);
        return out;
    };
    static const std::vector<CatalogueEntry> hyd = circulating({
        {'A', "Annulus Circ Prof"},
        {'P', "Pipe Circ Prof"},
        {'F', "Flow Rate"},
        {'D', "DAPC/Fixed Ann Press"},
        {'B', "Bypass"},
        {'O', "Cuttings ROP"},
        {'C', "Cuttings Diameter"},
        {'X', "Surface Pipe"},
        {'U', "User comments"},
    });
    static const std::vector<CatalogueEntry> sas = circulating({
        {'C', "mud Column"},
        {'E', "mud depth Effects"},
        {'V', "String Veleocity"},
        {'O', "Open Pipe"},
        {'D', "DAPC"},
        {'F', "Flow from pumpimg"},
        {'U', "User comments"},
    });
    switch (type) {
    case NoteType::Hyd:
        return hyd;
    case NoteType::Sas:
        return sas;
    case NoteType::Tad:
    default:
        return tad;
    }
}

NoteEntry entryOf(const CatalogueEntry& e) {
    return {QLatin1Char(e.letter), QString(QLatin1Char(e.letter)) + QStringLiteral(" - ") + tt(e.desc)};
}

// The code is a space, and the text has the same shape as a lettered entry, so blank lines line up
// with the others in a list.
NoteEntry blankEntry() {
    return {QLatin1Char(' '), QStringLiteral("  - ") + tt("blank line")};
}

// What a code without a catalogue entry is listed as, so the user sees it.
NoteEntry uncatalogued(NoteType type, QChar c) {
    // tad_note accepts C and E although the catalogue has no entry for them, so they are described
    // here by what they print. Under the other note types the same letters get the general text if
    // they are not in the catalogue.
    const char* desc = "no note item";
    if (type == NoteType::Tad && c == QLatin1Char('C'))
        desc = "Centralisers";
    else if (type == NoteType::Tad && c == QLatin1Char('E'))
        desc = "Reaming parameters";
    return {c, QString(c) + QStringLiteral(" - ") + tt(desc)};
}

} // namespace

NoteTypeInfo noteinfo(NoteType type) {
    switch (type) {
    case NoteType::Hyd:
        return {"hydnotes", 50, "Select notes for Hydraulics Plots", 15};
    case NoteType::Sas:
        return {"sasnotes", 50, "Select notes for Surge and Swab Plots", 13};
    case NoteType::Tad:
    default:
        return {"tadnotes", 30, "Select notes for Torque and Drag Plots", 17};
    }
}

QStringList notecatalogue(NoteType type) {
    QStringList out;
    for (const CatalogueEntry& e : catalogue(type))
        out << entryOf(e).text;
    return out;
}

// Splits the codes into chosen entries, in the order of the codes, and what is still available.
// For torque and drag, "GH C" gives four chosen entries: G, H, a blank line and Centralisers. The
// available list then holds the other 15 catalogue entries, followed by the blank lines left in
// stock.
NoteLists notelists(NoteType type, const QString& codes) {
    NoteLists l;
    int stock = noteinfo(type).blanks;
    QString used;
    for (QChar c : codes) {
        // Control characters count as blank lines too, not just the space.
        if (c.unicode() <= 32) {
            l.chosen.push_back(blankEntry());
            // May fall below zero when the codes hold more blanks than the stock; the loop at the
            // end then adds none.
            --stock;
            continue;
        }
        const QChar letter = c.toUpper();
        // Kept in upper case, so a stored "g" also takes G off the available list. A letter that
        // occurs twice is listed twice among the chosen.
        used += letter;
        bool listed = false;
        for (const CatalogueEntry& e : catalogue(type))
            if (letter == QLatin1Char(e.letter)) {
                l.chosen.push_back(entryOf(e));
                listed = true;
            }
        if (!listed)
            l.chosen.push_back(uncatalogued(type, letter));
    }
    for (const CatalogueEntry& e : catalogue(type))
        if (!used.contains(QLatin1Char(e.letter)))
            l.available.push_back(entryOf(e));
    for (int i = 0; i < stock; ++i)
        l.available.push_back(blankEntry());
    return l;
}

// Appends a letter unless it is already there in either case. Trailing blanks are removed first,
// and the trimmed codes are returned even when nothing is added.
QString addnotecode(const QString& codes, QChar letter) {
    QString c = data::rtrim(codes);
    if (c.contains(letter, Qt::CaseInsensitive))
        return c;
    // Codes that already contain a blank get another before the new letter: "GH K" with M becomes
    // "GH K M", while "GHK" becomes "GHKM". The limit of 29 keeps room for the letter itself: 28
    // characters grow to 30, and at 29 the blank is left out so that the letter still fits.
    if (c.contains(QLatin1Char(' ')) && c.size() < 29)
        c += QLatin1Char(' ');
    // At 30 characters the letter is dropped without a message, so a caller can tell only by
    // comparing the result.
    if (c.size() < 30)
        c += letter;
    return c;
}

} // namespace zelkor::scenario
