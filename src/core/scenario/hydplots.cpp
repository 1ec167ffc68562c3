/*
 * Writes the definitions of the standard hydraulics and swab/surge depth plots: frame, graphs,
 * curves, notes box, geology and overlays. A plot is named by a six-character code: family letter,
 * series letter, two letters for the part and two for the quantity, as in HFPREC. hydplots and
 * sasplots run familyplots over the ticked kinds and the family's plot table, while add_familyplot
 * looks up a single code; both routes go through addplot to add_hydplot or add_sasplot. These
 * first deal with a plot that already exists, then check the code, clear the plot and build it
 * anew. Only familyplots saves the plot definitions, once at its end.
 */
#include "scenario/hydplots.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "plot/depthwriters.h"

#include <span>
#include <vector>

namespace zelkor::scenario {

using namespace zelkor::plot;

namespace {

QString tt(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

const data::UnitSystem& u() {
    return data::units();
}

QString trim(double v, int width, int decimals) {
    return data::floattrim(v, width, decimals);
}

// The pair at positions 5-6 of a code, its 1-based index in a list of pairs.
int quantityIndex(const QString& code, const char* pairs) {
    // For HFPREC the pair is EC, found at offset 6 in "SP,SC,EC,...", which gives 6 / 3 + 1 = 3.
    // Zero is kept for "not found", so callers test for it and then subtract 1 to index their
    // quantity table.
    const QString pair = code.mid(4, 2);
    if (pair.size() != 2)
        return 0;
    // Each entry takes three characters with its comma, so a real match starts at a multiple of 3.
    // The remainder test rejects a pair that contains a comma and matches across two entries.
    const int at = QString::fromLatin1(pairs).indexOf(pair);
    return at < 0 || at % 3 != 0 ? 0 : at / 3 + 1;
}

// The suffix ends the name of the table the plot reads. Measured data plots share PROF with the
// profile plots and differ from them only in title and code.
struct Part {
    const char* letters;
    const char* title;
    const char* suffix;
};
const Part* partOf(const QString& code) {
    static const Part parts[] = {
        {"SU", "at Surface", "SURF"}, {"PR", "Profile", "PROF"}, {"MD", "Measured Data", "PROF"}};
    // The result points into a static array, so it stays valid after the call; unknown letters
    // give a null pointer that callers must test.
    const QString p = code.mid(2, 2);
    for (const Part& x : parts)
        if (p == QLatin1String(x.letters))
            return &x;
    return nullptr;
}

// The existing-plot options; true when the plot is done with.
bool existing(const StdPlotInputs& in, const QString& code, const QString& notes, const QString& corner, double depthpc,
              double valuepc) {
    // A text refresh goes on over a plot that exists, and writes no other.
    if (refreshingtexts())
        return !dplot_exists(code);
    // Without an existing plot the creation option has nothing to act on, and the caller goes on
    // to build.
    if (!dplot_exists(code))
        return false;
    // Keep, Scale and Notes finish here and make the caller return without rebuilding. Only New
    // lets it continue to clear_depthplot.
    switch (in.creation) {
    case PlotCreation::Keep:
        return true;
    case PlotCreation::Scale:
        reset_dplot_scales(code);
        return true;
    case PlotCreation::Notes:
        // Graph 1, note 1 is the same slot the full build uses for the notes. The corner is split
        // into its two letters, so "BL" becomes "B" and "L".
        add_depthnote_rel(code, 1, 1, notes, corner.left(1), corner.mid(1, 1), depthpc, valuepc, in.box,
                          in.transparent);
        return true;
    case PlotCreation::New:
        return false;
    }
    return false;
}

// The position in an array of these matters: it must match the order of the in.rock flags, which
// readstdplotinputs fills from its own list of names.
struct Rock {
    const char* field;
    const char* legend;
    int colour;
    int shade;
    const char* shadeLegend;
    int second; // the shading's second object
};

// The rock-mechanics overlay: a graph over graph 1 with one curve per ticked
// limit, shaded beyond it.
void rockOverlay(const StdPlotInputs& in, const QString& code, int graph, bool shade, const Rock (&rock)[7]) {
    // Spans the full width from 0 to 100, with the unit type that ECD has in both quantity tables.
    // The 1 before the extent is what the graphs laid over another one pass; side-by-side tracks
    // pass 0.
    add_depthgraph(code, graph, QString(), QStringLiteral("ROCKMECH"), 3, 1, 0, 100);
    int no = 0;
    for (int i = 0; i < 7; ++i) {
        if (!in.rock[size_t(i)])
            continue;
        // Counts only the ticked limits, so curve numbers have no gaps. With just FG Max and PP
        // Min ticked they become curves 1 and 2, and each shade uses the number of its own curve.
        ++no;
        const Rock& r = rock[i];
        add_depthcurve(code, graph, no, QString::fromLatin1(r.field),
                       i == 0 ? QString::fromLatin1(r.legend) : tt(r.legend), false, r.colour, 0, 2);
        if (shade)
            add_depthshade(code, graph, no, QStringLiteral("CR"), no, r.second, r.shade, 0, tt(r.shadeLegend), no == 1);
    }
}

void header(const StdPlotInputs& in, const QString& code, const QString& risk, const QString& series,
            const QString& quantity, const Part& part, const QString& table, int unittype, bool dtflag,
            const QString& orientField) {
    // The title names the series and the description does not: "Hydraulics Risk on Flow - ECD
    // Profile" against "Hydraulics Risk ECD Profile".
    const QString title = risk + QStringLiteral(" ") + tt("on") + QStringLiteral(" ") + series + QStringLiteral(" - ") +
                          quantity + QStringLiteral(" ") + tt(part.title);
    const QString desc = risk + QStringLiteral(" ") + quantity + QStringLiteral(" ") + tt(part.title);
    Q_UNUSED(orientField);
    make_depthplot(code, desc, title, in.rec.text("desc"), table, quantity, unittype,
                   in.portrait ? QStringLiteral("P") : QStringLiteral("L"), dtflag, in.dtwidth);
}

void geology(const StdPlotInputs& in, const QString& code, const char* prefix) {
    // The prefix selects the family's own fields in the record: "hyd" reads hydgeo, hydside,
    // hydthk and hydoff, and "sas" reads the same four endings.
    const QString p = QString::fromLatin1(prefix);
    set_dplot_geology(code, in.rec.flag(p + "geo"), in.rec.text(p + "side"), in.rec.integer(p + "thk"),
                      in.rec.num(p + "off"));
}

// --- Hydraulics ----------------------------------------------------------------------------------

struct HydQuantity {
    const char* code;
    const char* title;
    // Start of the curve field names. add_casecurves gets it together with the five case labels,
    // and the cuttings curves use it with a "c" added.
    const char* prefix;
    int unittype;
};
// Must keep the order and length of kHydPairs, since quantityIndex finds the position there and
// add_hydplot reads the row here. Rows with empty texts hold their place for the same reason.
// add_hydplot also tests positions 5 (EV) and 12 (BY) by number.
const HydQuantity kHydQuantities[] = {
    {"SP", "SPP", "spp", 12},
    {"SC", "SPP cuttings", "sppc", 12},
    {"EC", "ECD", "ecd", 3},
    {"ES", "ECD @ Shoe", "esh", 3},
    {"EV", "ECD @ View Point", "evp", 3},
    {"ET", "ECD @ TD", "etd", 3},
    {"MW", "Max Mud wt", "maxmw", 3},
    {"HS", "HSI @ bit", "hsi", -2},
    {"PB", "Bit Press", "pbit", 12},
    {"PX", "BHA Press", "pbha", 12},
    {"MR", "Max ROP", "maxrop", 17},
    {"BY", "Bypass", "bypf", -2},
    {"PA", "Ann Press from Flow", "pann", 12},
    {"AV", "Annulus Velocity", "avel", 25},
    {"FT", "Pipe", "are", 0},
    {"HC", "", "", 3},
    {"EM", "", "", 3},
    {"PC", "DAPC Pressure", "pdapc", 12},
    {"BP", "Bit Pressure", "pbit", 12},
    {"RV", "Cuttings Nett Velocity", "risevel", 25},
    {"CV", "Circulating Volume", "annvol", 18},
    {"BU", "Bottoms Up times", "botup", -2},
};
const char* const kHydPairs = "SP,SC,EC,ES,EV,ET,MW,HS,PB,PX,MR,BY,PA,AV,FT,HC,EM,PC,BP,RV,CV,BU";

// The order is that of the limit names in readstdplotinputs; moving a row would attach a tick box
// to the wrong limit.
const Rock kHydRock[7] = {
    {"FGMIN", "FG Min", 17, 25, "Above FG min", 2},  {"FGMAX", "FG Max", 18, 26, "Above FG max", 2},
    {"PPMIN", "PP Min", 19, 27, "Below PP min", 1},  {"PPMAX", "PP Max", 20, 28, "Below PP max", 1},
    {"CGLOW", "CG Low", 5, 29, "Below CG low", 1},   {"CGMED", "CG Med", 22, 30, "Below CG med", 1},
    {"CGHI", "CG High", 23, 31, "Below CG high", 1},
};

QStringList hydCaseLabels(const StdPlotInputs& in, QChar series) {
    const calc::ScenarioValues& r = in.rec;
    QStringList l;
    // Always five labels, one for each curve number that a case group reserves.
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        switch (series.toLatin1()) {
        case 'F':
            // Flow cases are computed rather than stored: a minimum of 200 with an increment of 50
            // gives 200, 250, 300, 350 and 400 before conversion. The other series read one
            // numbered field per case.
            l << trim(r.num("flowmin") * u().frfac() + (i - 1) * r.num("flowinc") * u().frfac(), 8, u().frdec()) +
                     u().frlab();
            break;
        case 'M':
            // Mud weight and rheology percentage are shown as stored, without unit conversion or a
            // weight unit.
            l << trim(r.num("mw" + n), 8, 1) + "/" + trim(r.num("rheo" + n), 8, 1) + "%";
            break;
        case 'S':
            l << trim(r.num("hs" + n) * u().difac(), 8, u().didec()) + u().dilab();
            break;
        case 'R':
            l << trim(r.num("rop" + n) * u().rpfac(), 8, u().rpdec()) + u().rplab();
            break;
        case 'C':
            l << trim(r.num("cdiam" + n) * u().difac(), 8, u().didec()) + u().dilab();
            break;
        default:
            // Serves series D, the only other letter that gets past the series check in
            // add_hydplot.
            l << trim(r.num("dapc" + n) * u().prfac(), 8, u().prdec()) + u().prlab();
            break;
        }
    }
    return l;
}

// A plot of a family's kinds: the code after the kind's two letters, the
// notes corner and its options.
struct PlotKind {
    const char* code;
    const char* corner;
    bool rock;
    bool shade;        // the shading flag passed even without the overlay
    bool profileTrack; // diameter track of profile plots
    bool notHf;        // no such plot of the flow kind
};
// Only codes listed here are reached by a family run or by add_familyplot. kHydQuantities knows
// more, such as MR and BY, which add_hydplot accepts when called directly.
const PlotKind kHydPlots[] = {
    {"SUSP", "BL", false, false, false, false}, {"SUEC", "BL", true, true, false, false},
    {"SUES", "BL", true, true, false, false},   {"SUEV", "BL", true, true, false, false},
    {"SUET", "BL", true, true, false, false},   {"SUPC", "TR", false, false, false, false},
    {"SUBP", "TR", false, false, false, false}, {"SUCV", "TL", false, false, true, false},
    {"PRPA", "BL", false, false, true, false},  {"PREC", "TR", true, true, true, false},
    {"PRSP", "TR", false, false, true, false},  {"PRAV", "TL", false, false, true, false},
    {"PRRV", "TL", false, false, true, false},  {"PRCV", "TL", false, false, true, false},
    {"PRBU", "TL", false, false, true, true},
};

// Percent from the top, so a top corner gives 2 and a bottom corner 98. Together with cornerValue,
// "BL" becomes 98 and 2, and "TR" becomes 2 and 98.
double cornerDepth(const QString& corner) {
    return corner.startsWith(QLatin1Char('T')) ? 2 : 98;
}
double cornerValue(const QString& corner) {
    return corner.endsWith(QLatin1Char('R')) ? 98 : 2;
}

// --- Swab/surge -----------------------------------------------------------------------------------

struct SasQuantity {
    const char* code;
    const char* title;
    const char* prefix;
    int unittype;
    // A 0 makes add_sasplot refuse the code before anything is cleared. A 1 gives a plot with
    // frame, notes and geology but none of the family's curves.
    int written; // 0 none, 1 header only, 2 full
};
// Tied by position to kSasPairs in the same way as the hydraulics table, so unused quantities keep
// a row. Position 5 is EV here as well, which add_sasplot relies on for the view point depth.
const SasQuantity kSasQuantities[] = {
    {"DP", "DAPC Pressure", "pdapc", 12, 2},
    {"SC", "", "", 0, 0},
    {"EC", "ECD", "ecd", 3, 2},
    {"ES", "ECD @ Shoe", "esh", 3, 2},
    {"EV", "ECD @ View Point", "evp", 3, 2},
    {"ET", "ECD @ TD", "etd", 3, 2},
    {"MW", "", "", 0, 0},
    {"SF", "", "", 0, 0},
    {"PB", "Bit Press", "pbit", 12, 1},
    {"PX", "", "", 0, 0},
    {"MR", "", "", 0, 0},
    {"BY", "", "", 0, 0},
    {"PA", "Annulus Pressure", "pann", 12, 2},
    {"AV", "Annulus Velocity", "avel", 25, 2},
    {"FT", "Pipe Reynolds No", "are", 0, 1},
    {"HC", "", "", 3, 1},
    {"EM", "", "", 3, 1},
    {"PC", "DAPC Pressure", "pdapc", 12, 1},
    {"BP", "Bit Pressure", "pbit", 12, 1},
    {"AF", "Annulus Flow", "aflow", 11, 2},
};
const char* const kSasPairs = "DP,SC,EC,ES,EV,ET,MW,SF,PB,PX,MR,BY,PA,AV,FT,HC,EM,PC,BP,AF";

const Rock kSasRock[7] = {
    {"FGMIN", "FG Min", 17, 25, "Above FG min", 2},  {"FGMAX", "FG Max", 18, 18, "Above FG max", 2},
    {"PPMIN", "PP Min", 19, 19, "Below PP min", 1},  {"PPMAX", "PP Max", 20, 20, "Below PP max", 1},
    {"CGLOW", "CG Low", 21, 21, "Below CG low", 1},  {"CGMED", "CG Med", 22, 22, "Below CG med", 1},
    {"CGHI", "CG High", 23, 23, "Below CG high", 1},
};

const PlotKind kSasPlots[] = {
    {"SUPA", "BL", false, false, false, false}, {"SUEC", "BL", true, true, false, false},
    {"SUES", "BL", true, true, false, false},   {"SUEV", "BL", true, true, false, false},
    {"SUET", "BL", true, true, false, false},   {"SUDP", "BL", false, true, false, false},
    {"PRPA", "BL", false, false, true, false},  {"PREC", "TR", true, true, true, false},
    {"PRAV", "TL", false, false, true, false},  {"PRAF", "TL", false, false, true, false},
};

QStringList sasCaseLabels(const StdPlotInputs& in, QChar series) {
    const calc::ScenarioValues& r = in.rec;
    QStringList l;
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        // Velocities are spaced from speedmin by speedinc, as the flows are in hydCaseLabels. The
        // last branch is the hole size series, which reads the same hs fields as series S of the
        // hydraulics plots.
        if (series == QLatin1Char('V'))
            l << trim(r.num("speedmin") * u().tsfac() + (i - 1) * r.num("speedinc") * u().tsfac(), 8, u().tsdec()) +
                     u().tslab();
        else if (series == QLatin1Char('M'))
            l << trim(r.num("mw" + n), 8, 1) + "/" + trim(r.num("rheo" + n), 8, 1) + "%";
        else
            l << trim(r.num("hs" + n) * u().difac(), 8, u().didec()) + " " + u().dilab();
    }
    return l;
}

} // namespace

// --- Hydraulics plots --------------------------------------------------------------------------------

bool add_hydplot(const StdPlotInputs& in, const QString& codeIn, const QString& notes, const QString& corner,
                 double depthpc, double valuepc, bool rock, bool shade, bool dtflag) {
    const QString code = codeIn.trimmed().toUpper();
    // Has to come before clear_depthplot, or the Keep, Scale and Notes options would lose the plot
    // they are meant to preserve. False tells the caller that no plot was built.
    if (existing(in, code, notes, corner, depthpc, valuepc))
        return false;
    // Without DAPC in the record there is no such plot to build. The test follows existing, so a
    // plot left from before can still be rescaled or given new notes.
    if (code.mid(2) == QLatin1String("SUPC") && !in.rec.flag("dapc"))
        return false;
    // An empty risk text marks a code that does not begin with H, and is tested with the other
    // parts below.
    const QString risk = code.left(1) == QLatin1String("H") ? tt("Hydraulics Risk") : QString();
    // The position of the letter is also the index into seriesTitles, so both lists must change
    // together.
    static const QString seriesLetters = QStringLiteral("FMSRCD");
    const QChar series = code.size() > 1 ? code[1] : QChar();
    const int s = seriesLetters.indexOf(series);
    const Part* part = partOf(code);
    const int q = quantityIndex(code, kHydPairs);
    // Every part of the code is checked before the plot is cleared, so an unknown code cannot wipe
    // anything.
    if (risk.isEmpty() || s < 0 || !part || q == 0)
        return false;
    static const char* const seriesTitles[] = {"Flow",         "Mud Wt/Rheology",   "Hole size",
                                               "ROP Cuttings", "Cuttings Diameter", "DAPC error"};
    const HydQuantity& hq = kHydQuantities[q - 1];
    QString quantity = tt(hq.title);
    // Position 5 is EV, which shows the view point depth in its title; position 12 is BY, which is
    // a percentage.
    if (q == 5)
        quantity +=
            QStringLiteral(" (") + trim(in.rec.num("viewpt") * u().lnfac(), 8, 2) + u().lnlab() + QStringLiteral(")");
    else if (q == 12)
        quantity += tt(" %");
    // Kind plus suffix: HFPREC reads table HFPROF and HFSUSP reads HFSURF, so plots of one kind
    // and part share a table.
    const QString table = code.left(2) + QString::fromLatin1(part->suffix);
    if (!clear_depthplot(code))
        return false; // a read-only plot the user keeps
    header(in, code, risk, tt(seriesTitles[s]), quantity, *part, table, hq.unittype, dtflag, QString());
    set_dplot_dtick(code, 5);
    set_dgraph_vtick(code, 1, 5);
    add_depthnote_rel(code, 1, 1, notes, corner.left(1), corner.mid(1, 1), depthpc, valuepc, in.box, in.transparent);
    geology(in, code, "hyd");

    const QStringList labels = hydCaseLabels(in, series);
    // The R and C series vary the cuttings themselves, so they have no clean curves whatever the
    // switch says. The empty note below gives them a reason of their own.
    const bool clean = in.rec.flag("hclean") && series != QLatin1Char('R') && series != QLatin1Char('C');
    const bool cut = in.rec.flag("hcut");
    const QString qc = code.mid(4, 2);
    // A group of cases takes five curve numbers: clean curves start at 1 and cuttings curves at 6,
    // which makes 11 the next free number. For ECD the fields start with "ecd" and "ecdc".
    auto pair = [&](const QString& prefix, const QString& cleanLegend) {
        add_casecurves(code, 1, 1, prefix, cleanLegend, labels, clean, true, 1, 0, 2, QStringLiteral("C"));
        add_casecurves(code, 1, 6, prefix + "c", tt("Cuttings"), labels, cut, true, 9, 1, 2, QStringLiteral("C"));
    };
    auto cases = [&](int graph, int first, const char* prefix, const char* legend, bool enabled, int colour,
                     int style = 0) {
        add_casecurves(code, graph, first, QString::fromLatin1(prefix), tt(legend), labels, enabled, true, colour,
                       style, 2, QStringLiteral("C"));
    };
    // Adds a side-by-side track; left and right are percentages of the plot width. The title is
    // translated as a whole.
    auto track = [&](int graph, const char* title, int unittype, double left, double right) {
        add_depthgraph(code, graph, tt(title), table, unittype, 0, left, right);
        set_dgraph_vtick(code, graph, 5);
    };
    const QString prefix = QString::fromLatin1(hq.prefix);
    // Only the profile splits the pressure into pipe, clean annulus and annulus with cuttings. The
    // other parts of SP go to the common pair in the last branch.
    if (qc == QLatin1String("SP") && part->letters[0] == 'P') {
        cases(1, 1, "sppp", "SPP in Pipe", true, 1, 4);
        cases(1, 6, "sppa", "Clean SPP Ann", clean, 1);
        cases(1, 11, "sppac", "Cuttings SPP Ann", cut, 9);
    } else if (qc == QLatin1String("SC") || qc == QLatin1String("PC")) {
        add_casecurves(code, 1, 1, prefix, tt("Clean"), labels, clean, true, 1, 0, 2, QStringLiteral("C"));
        // The minimum is drawn only when one is set. Passing the same value for both ends makes it
        // a constant line.
        if (qc == QLatin1String("PC") && in.rec.num("chkmin") > 0)
            add_depthline(code, 1, 1, 0, 1, in.rec.num("chkmin"), in.rec.num("chkmin"), true, true, false, false, 13, 0,
                          2, tt("Minimum choke pressure"), true);
    } else if (qc == QLatin1String("EC") || qc == QLatin1String("ES") || qc == QLatin1String("EV") ||
               qc == QLatin1String("ET")) {
        pair(prefix, tt("Clean"));
        static const QStringList esd{"ESD", "ESS", "ESV", "EST"};
        // The position in the list of quantities picks the matching static field: EC gives ESD, ES
        // gives ESS, EV gives ESV and ET gives EST.
        const QString e = esd[QStringList{"EC", "ES", "EV", "ET"}.indexOf(qc)];
        // In the mud series each case has its own mud weight, so the static density needs five
        // curves. In the others it is the same for the cases, and one curve from the field ending
        // in 1 is enough.
        if (series == QLatin1Char('M'))
            add_casecurves(code, 1, 11, e, QStringLiteral("ESD"), labels, true, true, 9, 0, 2, QStringLiteral("C"));
        else
            add_depthcurve(code, 1, 11, e + "1", QStringLiteral("ESD"), true, 10, 0, 2);
    } else if (qc == QLatin1String("PA")) {
        pair(prefix, QStringLiteral("Clean"));
    } else if (qc == QLatin1String("AV")) {
        cases(1, 1, "avel", "Ann Vel", clean, 1);
        cases(1, 6, "avelj", "Ann Vel TJ", cut, 9);
    } else if (qc == QLatin1String("BP")) {
        // Graph 1 shrinks to the left 30 percent to make room for tracks at 35 to 65 and 70 to
        // 100. Without this it would lie under the other two.
        set_dgraph_extent(code, 1, 0, 30);
        cases(1, 1, "pbit", "Bit Press", clean, 1);
        track(2, "HSI", 16, 35, 65);
        cases(2, 1, "hsi", "HSI", clean, 9);
        // Not made with track, because track translates its whole title and here the percent sign
        // is added after translation.
        add_depthgraph(code, 3, tt("Bit Press") + QStringLiteral(" %"), table, 12, 0, 70, 100);
        set_dgraph_vtick(code, 3, 5);
        add_casecurves(code, 3, 1, QStringLiteral("bitpc"), tt("Bit Press") + QStringLiteral("%"), labels, clean, true,
                       17, 0, 2, QStringLiteral("C"));
    } else if (qc == QLatin1String("RV")) {
        set_dgraph_extent(code, 1, 0, 30);
        cases(1, 1, "risevel", "Nett Velocity", true, 9);
        track(2, "Cuttings Slip Velocity", 25, 35, 65);
        cases(2, 1, "avel", "Mud Velocity", true, 9);
        cases(2, 6, "slipvel", "Slip Velocity", true, 1);
        track(3, "Cuttings Carry Index", -2, 70, 100);
        set_dgraph_scale(code, 3, 0, -999, -999);
        cases(3, 1, "cci", "CCI", true, 9);
        // Constant lines at 0.5 and 1.0 mark the index levels. The notes below are placed by value
        // on the same scale, "Poor CCI" at 0 and "Good CCI" at 1.0.
        add_depthline(code, 3, 1, 0, 1, 0.5, 0.5, true, true, false, false, 4, 0, 2, QString(), false);
        add_depthline(code, 3, 2, 0, 1, 1.0, 1.0, true, true, false, false, 2, 0, 2, QString(), false);
        add_depthshade(code, 3, 1, QStringLiteral("LR"), 1, 1, 28, 0, QString(), true);
        add_depthshade(code, 3, 2, QStringLiteral("LR"), 2, 2, 26, 0, QString(), false);
        add_depthnote(code, 3, 1, tt("Poor CCI"), QStringLiteral("T"), QStringLiteral("L"), 2, 0, true, false, false,
                      true);
        add_depthnote(code, 3, 2, tt("Good CCI"), QStringLiteral("T"), QStringLiteral("L"), 2, 1.0, true, false, false,
                      true);
    } else if (qc == QLatin1String("CV")) {
        set_dgraph_extent(code, 1, 0, 30);
        // Hole size changes the volumes from case to case, so this series draws five of each. In
        // the other series one actual and one effective curve stand for the five cases, while the
        // time tracks still show them all.
        if (series == QLatin1Char('S')) {
            cases(1, 1, "annvol", "Actual Volume", true, 1);
            cases(1, 6, "effvol", "Effective Volume", true, 9);
        } else {
            add_depthcurve(code, 1, 1, QStringLiteral("annvol1"), tt("Actual Volume"), true, 1, 0, 2);
            add_depthcurve(code, 1, 2, QStringLiteral("effvol1"), tt("Effective Volume"), false, 2, 0, 2);
        }
        add_depthgraph(code, 2, tt("Clean Up time ") + tt("(Hours)"), table, -2, 0, 35, 65);
        set_dgraph_vtick(code, 2, 5);
        cases(2, 1, "cleanup", "Clean Up", true, 9);
        add_depthgraph(code, 3, tt("Bottoms Up time ") + tt("(Hours)"), table, -2, 0, 70, 100);
        set_dgraph_vtick(code, 3, 5);
        cases(3, 1, "botup", "Bottoms Up", true, 1, 4);
    } else if (qc == QLatin1String("BU")) {
        cases(1, 1, "botup", "Bottoms Up", true, 1);
    } else if (qc != QLatin1String("HC")) {
        // SP at surface, MW, HS, PB, PX, MR, BY, FT, EM: the clean and cuttings pair.
        pair(prefix, tt("Clean"));
    }

    // Counts the graphs for the overlays, starting from one main graph. BP, RV and CV already use
    // graphs 2 and 3, so the rock overlay must stay off for them, as it does in kHydPlots; it
    // would otherwise take graph 2.
    int graph = 1;
    const bool ec = qc == QLatin1String("EC");
    // Measured data goes over ECD plots of any part, but over SPP only at surface. The unit types
    // 3 and 12 are those of the two quantities, which keeps overlay and curves comparable.
    if (in.analysis && (code.mid(2) == QLatin1String("SUSP") || ec)) {
        ++graph;
        add_depthgraph(code, graph, QString(), QStringLiteral("MDHYD"), ec ? 3 : 12, 1, 0, 100);
        add_depthcurve(code, graph, 1, ec ? QStringLiteral("ECD") : QStringLiteral("SPP"),
                       ec ? tt("Measured ECD at bit") : tt("Measured SPP"), false, 4, 0, 2);
        set_curvesymbol(code, graph, 1, 10);
    }
    // Takes the next graph number: 2 normally, 3 when the measured overlay is already there.
    if (rock)
        rockOverlay(in, code, graph + 1, shade, kHydRock);
    // Collects the reasons why curves may be missing, for the empty note. With both switches off,
    // the second reason starts a new line with "and ".
    QStringList off;
    if (!clean)
        off << (series == QLatin1Char('R') || series == QLatin1Char('C') ? tt("this series has no clean curves")
                                                                         : tt("\"Clean curves\" is off"));
    if (!cut)
        off << tt("\"Cuttings corrected curves\" is off");
    add_emptynote(code, off.isEmpty() ? tt("no curve is switched on") : off.join(QStringLiteral("\r") + tt("and ")));
    return true;
}

// --- Swab/surge plots ----------------------------------------------------------------------------------

bool add_sasplot(const StdPlotInputs& in, const QString& codeIn, const QString& notes, const QString& corner,
                 double depthpc, double valuepc, bool rock, bool shade, bool dtflag) {
    const QString code = codeIn.trimmed().toUpper();
    // Scale is handled here rather than in existing because DAPC pressure plots also need a
    // minimum value increment on graphs 1 and 2 after the reset.
    if (dplot_exists(code) && in.creation == PlotCreation::Scale) {
        reset_dplot_scales(code);
        if (code.mid(4, 2) == QLatin1String("DP")) {
            min_dgraph_vinc(code, 1, 5);
            min_dgraph_vinc(code, 2, 5);
        }
        return false;
    }
    if (existing(in, code, notes, corner, depthpc, valuepc))
        return false;
    static const QString seriesLetters = QStringLiteral("VMH");
    const QChar series = code.size() > 1 ? code[1] : QChar();
    const int s = seriesLetters.indexOf(series);
    const Part* part = partOf(code);
    const int q = quantityIndex(code, kSasPairs);
    // The same rule as in add_hydplot: reject a bad code before clear_depthplot. The series
    // letters here are V, M and H, and their positions index seriesTitles.
    if (!code.startsWith(QLatin1Char('S')) || s < 0 || !part || q == 0)
        return false;
    const SasQuantity& sq = kSasQuantities[q - 1];
    // A quantity without a plot, or a run with neither direction, ends here while the existing
    // plot is still untouched.
    if (sq.written == 0 || (!in.runsurge && !in.runswab))
        return false;
    static const char* const seriesTitles[] = {"String Velocity", "Mud Wt/Rheology", "Hole size"};
    QString quantity = tt(sq.title);
    if (q == 5)
        quantity +=
            QStringLiteral(" (") + trim(in.rec.num("viewpt") * u().lnfac(), 8, 2) + u().lnlab() + QStringLiteral(")");
    // Swab and surge results lie in separate tables. For SVPREC the suffix is VPROF, so the tables
    // are WVPROF for swab and UVPROF for surge.
    const QString suffix = QString(series) + QString::fromLatin1(part->suffix);
    const QString swabTable = QStringLiteral("W") + suffix;
    const QString surgeTable = QStringLiteral("U") + suffix;
    if (!clear_depthplot(code))
        return false;
    // Graph 1 reads the swab table whenever swab ran and the surge table otherwise, so a single
    // direction is always on graph 1.
    header(in, code, tt("Surge and Swab Risk"), tt(seriesTitles[s]), quantity, *part,
           in.runswab ? swabTable : surgeTable, sq.unittype, dtflag, QString());
    // With both directions, surge goes on graph 2 over the full width of graph 1. The curve code
    // below depends on this numbering.
    if (in.runswab && in.runsurge)
        add_depthgraph(code, 2, QString(), surgeTable, sq.unittype, 1, 0, 100);
    set_dplot_dtick(code, 5);
    set_dgraph_vtick(code, 1, 5);
    add_depthnote_rel(code, 1, 1, notes, corner.left(1), corner.mid(1, 1), depthpc, valuepc, in.box, in.transparent);
    geology(in, code, "sas");

    // The graph for the next direction: it stays 1 for surge alone and moves to 2 once swab curves
    // are written. For the fully written quantities it ends no lower than the last graph in use,
    // so overlays can take the numbers after it.
    int g = 1;
    if (sq.written == 2) {
        const QStringList labels = sasCaseLabels(in, series);
        const QString qc = code.mid(4, 2);
        const QString prefix = QString::fromLatin1(sq.prefix);
        // Both directions use the same colours, so the line style separates them: 4 for swab and 0
        // for surge. A group again takes five curve numbers.
        auto group = [&](int graph, int first, const QString& field, const QString& legend, bool swab, bool enabled,
                         int colour) {
            add_casecurves(code, graph, first, field, legend, labels, enabled, true, colour, swab ? 4 : 0, 2,
                           QStringLiteral("c"));
        };
        if (qc == QLatin1String("DP")) {
            // Each direction has its own DAPC switch. A direction that ran with its switch off
            // still gets its group, passed as not enabled.
            if (in.runswab) {
                group(g, 1, prefix, tt("Swab"), true, in.rec.flag("dapcsw"), 1);
                ++g;
            }
            if (in.runsurge)
                group(g, 1, prefix, tt("Surge"), false, in.rec.flag("dapcsu"), 1);
        } else if (qc == QLatin1String("AV") || qc == QLatin1String("AF")) {
            const bool av = qc == QLatin1String("AV");
            const QString f = av ? QStringLiteral("avel") : QStringLiteral("aflow");
            const QString what = av ? QStringLiteral("Ann Vel") : QStringLiteral("Ann Flow");
            if (in.runswab) {
                // The legend is put together first and translated as one text, such as "Swab Ann
                // Vel". The temporary behind qPrintable lives until the end of the statement, so
                // the pointer stays valid for tt.
                group(g, 1, f, tt(qPrintable("Swab " + what)), true, true, 1);
                group(g, 6, f + "j", tt(qPrintable("Swab " + what + " TJ")), true, true, 9);
                ++g;
            }
            if (in.runsurge) {
                group(g, 1, f, tt(qPrintable("Surge " + what)), false, true, 1);
                group(g, 6, f + "j", tt(qPrintable("Surge " + what + " TJ")), false, true, 9);
            }
        } else {
            // EC, ES, EV, ET and PA: each direction's curves, then the static curves.
            int e = 0;
            // Here e counts the directions that ran, and so ends on the graph of the last one: 2
            // for both, 1 for either alone. The static curves use it because g has already moved
            // to 2 after a swab-only run.
            if (in.runswab) {
                group(g, 1, prefix, tt("Swab"), true, true, 1);
                ++g;
                ++e;
            }
            if (in.runsurge) {
                ++e;
                group(g, 1, prefix, tt("Surge"), false, true, 1);
            }
            const bool pa = qc == QLatin1String("PA");
            // As for hydraulics, the static values differ by case only in the mud series. They
            // start at curve 6, after the five of the direction on that graph; annulus pressure
            // takes phyd in place of ESD.
            if (series == QLatin1Char('M'))
                add_casecurves(code, e, 6, pa ? QStringLiteral("phyd") : QStringLiteral("ESD"),
                               pa ? tt("Hyd Pressure") : QStringLiteral("ESD"), labels, true, true, 9, 0, 2,
                               QStringLiteral("c"));
            else
                add_depthcurve(code, e, 6, pa ? QStringLiteral("phyd1") : QStringLiteral("ESD1"),
                               pa ? tt("Hyd Pressure") : QStringLiteral("ESD"), true, 10, 0, 2);
        }
        // Measured ECD goes on the next free graph and moves g on, so that the rock overlay lands
        // above it.
        if (in.analysis && qc == QLatin1String("EC")) {
            ++g;
            add_depthgraph(code, g, QString(), QStringLiteral("MDSAS"), 3, 1, 0, 100);
            add_depthcurve(code, g, 1, QStringLiteral("ECD"), tt("Measured ECD at bit"), false, 4, 0, 2);
            set_curvesymbol(code, g, 1, 10);
        }
    }
    if (rock)
        rockOverlay(in, code, g + 1, shade, kSasRock);
    // A direction's switch is given as a reason only when that direction ran.
    QStringList off;
    if (in.runswab && !in.rec.flag("dapcsw"))
        off << tt("\"DAPC for Swab\" is off");
    if (in.runsurge && !in.rec.flag("dapcsu"))
        off << tt("\"DAPC for Surge\" is off");
    add_emptynote(code, off.isEmpty() ? tt("no curve is switched on") : off.join(QStringLiteral("\r") + tt("and ")));
    return true;
}

// --- Both families --------------------------------------------------------------------------------

namespace {

// A family's kinds, its plots and how a plot is added.
struct Family {
    std::vector<const char*> kinds; // in StdPlotInputs::kinds order
    // A view of the static plot table, not a copy, so the table has to outlive the family.
    std::span<const PlotKind> plots;
    const char* profileDt; // the diameter-track switches of profile and surface plots
    const char* surfaceDt;
    // add_hydplot and add_sasplot share this signature, which lets addplot serve both families
    // without knowing which one it has.
    bool (*add)(const StdPlotInputs&, const QString&, const QString&, const QString&, double, double, bool, bool, bool);
};
// The order of the kinds must match the calc flag names in readstdplotinputs, because familyplots
// pairs kinds and flags by position.
const Family kHydFamily{{"HF", "HM", "HS", "HR", "HC"}, kHydPlots, "hpdt", "hsdt", add_hydplot};
const Family kSasFamily{{"SV", "SM", "SH"}, kSasPlots, "spdt", "ssdt", add_sasplot};

// One plot of a kind with the options its family's run gives it; false when
// nothing was written.
bool addplot(const Family& f, const StdPlotInputs& in, const QString& kind, const PlotKind& p, const QString& notes) {
    // PRBU is the one plot with this mark, so HFPRBU is never built, either in a run or by its
    // code.
    if (p.notHf && kind == QLatin1String("HF"))
        return false;
    const QString corner = QString::fromLatin1(p.corner);
    // The switch follows the table's profileTrack and not the code: SUCV uses the profile setting
    // although its part is SU.
    const bool dt = in.rec.flag(p.profileTrack ? f.profileDt : f.surfaceDt);
    // An overlay needs both the plot table's consent and the user's switch. The full code is the
    // kind plus the four table letters, such as HF and PREC.
    return f.add(in, kind + QString::fromLatin1(p.code), notes, corner, cornerDepth(corner), cornerValue(corner),
                 p.rock && in.rmoverlay, p.shade && in.rmshade, dt);
}

Status familyplots(const Family& f, const StdPlotInputs& in, const NotesFor& notes, QStringList* written) {
    for (size_t k = 0; k < f.kinds.size(); ++k) {
        if (!in.kinds[k])
            continue;
        const QString kind = QString::fromLatin1(f.kinds[k]);
        // The notes are fetched once per ticked kind, by its lower-case name such as "hf", and
        // shared by the plots of that kind. Without a notes function the box text is empty.
        const QString text = notes ? notes(kind.toLower()) : QString();
        // addplot stands first in the condition so that the plot is built even when the caller
        // passes no list; the list receives only codes that were really built.
        for (const PlotKind& p : f.plots)
            if (addplot(f, in, kind, p, text) && written)
                *written << kind + QString::fromLatin1(p.code);
    }
    // Saving waits until every kind is done, and its status is the only one returned. Plots that
    // were skipped or kept do not count as errors.
    return data::saveplotdefs();
}

} // namespace

Status hydplots(const StdPlotInputs& in, const NotesFor& notes, QStringList* written) {
    return familyplots(kHydFamily, in, notes, written);
}

Status sasplots(const StdPlotInputs& in, const NotesFor& notes, QStringList* written) {
    return familyplots(kSasFamily, in, notes, written);
}

bool add_familyplot(const StdPlotInputs& in, const QString& codeIn, const QString& notes) {
    // Accepts a code in any case but only at full length. The kind's tick box is not consulted,
    // and nothing is saved here, so keeping the new definition is left to the caller.
    const QString code = codeIn.trimmed().toUpper();
    if (code.size() != 6)
        return false;
    const Family* f = code.startsWith(QLatin1Char('H'))   ? &kHydFamily
                      : code.startsWith(QLatin1Char('S')) ? &kSasFamily
                                                          : nullptr;
    if (!f)
        return false;
    // Only the last four characters are looked up; a wrong series letter is refused later by the
    // family's add function.
    for (const PlotKind& p : f->plots)
        if (code.mid(2) == QLatin1String(p.code))
            return addplot(*f, in, code.left(2), p, notes);
    return false;
}

StdPlotInputs readstdplotinputs(const QString& family) {
    StdPlotInputs in;
    in.rec = calc::readScenarioValues(data::table(QStringLiteral("scenario")));
    // "h" selects hydraulics, and any other text is taken as swab/surge. The fields runsurge,
    // runswab and analysis are not filled in here and keep their initial values until the caller
    // sets them.
    const bool hyd = family == QLatin1String("h");
    const QString letter = in.rec.text(hyd ? "hplot" : "splot").trimmed().toUpper();
    // An empty or unknown letter means New, so existing plots are rebuilt by default.
    in.creation = letter == QLatin1String("K")   ? PlotCreation::Keep
                  : letter == QLatin1String("S") ? PlotCreation::Scale
                  : letter == QLatin1String("N") ? PlotCreation::Notes
                                                 : PlotCreation::New;
    in.portrait = in.rec.text(hyd ? "horient" : "sorient").trimmed().toUpper() == QLatin1String("P");
    in.box = in.rec.flag(hyd ? "hydbox" : "sasbox");
    in.transparent = in.rec.flag(hyd ? "hydbg" : "sasbg");
    in.rmoverlay = in.rec.flag("rmoverlay");
    in.rmshade = in.rec.flag("rmshade");
    // In the order of the two Rock tables. The family prefix is put in front, giving hyfgmin for
    // hydraulics and ssfgmin for swab/surge.
    static const char* const rock[] = {"fgmin", "fgmax", "ppmin", "ppmax", "cglow", "cgmed", "cghi"};
    for (size_t i = 0; i < 7; ++i)
        in.rock[i] = in.rec.flag((hyd ? QStringLiteral("hy") : QStringLiteral("ss")) + QString::fromLatin1(rock[i]));
    static const char* const hk[] = {"hfcalc", "hmcalc", "hscalc", "hrcalc", "hccalc"};
    static const char* const sk[] = {"svcalc", "smcalc", "shcalc"};
    // The limit differs because sk has only three names, and a fourth step would read past its
    // end. Positions 3 and 4 are left alone for swab/surge.
    for (size_t i = 0; i < (hyd ? 5u : 3u); ++i)
        in.kinds[i] = in.rec.flag(QString::fromLatin1(hyd ? hk[i] : sk[i]));
    in.dtwidth = in.rec.num("dtwidth");
    return in;
}

// Uses the three curve numbers n to n + 2, so the caller must leave them free and continue at n +
// 3. The graph's table has to provide the fields fg, cg and pp.
void add_prrkm(const QString& code, int graph, int n) {
    add_depthcurve(code, graph, n, QStringLiteral("fg"), tt("Frac Grad"), true, 0, 0, 2);
    add_depthcurve(code, graph, n + 1, QStringLiteral("cg"), tt("Coll Grad"), true, 33, 0, 2);
    add_depthcurve(code, graph, n + 2, QStringLiteral("pp"), tt("Pore Press"), true, 34, 0, 2);
}

} // namespace zelkor::scenario
