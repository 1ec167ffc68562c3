/*
 * Builds the standard torque-and-drag depth plots from the options held in the scenario record.
 * readtadplotoptions gathers the options into a TadPlotOptions; tadplots then walks the
 * switched-on risk kinds and the rows of tadplotrows, joining kind and row into a six-letter code.
 * add_tadplot splits that code again with the lookup tables below and writes header, graphs,
 * curves, shading and notes through the plot writers, which find their target by code, graph and
 * curve number. The definitions are saved once, when tadplots ends; add_tadplot makes no save call
 * of its own, so whoever calls it directly has to see to that.
 */
#include "scenario/tadplots.h"

#include "calc/ffcases.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "plot/depthwriters.h"

#include <vector>

namespace zelkor::scenario {

using data::Dataset;
using data::translatetext;

namespace {

// A field that the table does not have reads as 0; flag() and text() answer false and an empty
// string in the same way, so a missing column never stops the read. The name is a QString here
// because some callers build it, such as wob1 to wob5.
double num(const Dataset& ds, const QString& name) {
    const data::Field* f = ds.findField(name);
    return f ? data::vartofloat(f->value()) : 0.0;
}
bool flag(const Dataset& ds, const char* name) {
    const data::Field* f = ds.findField(QString::fromLatin1(name));
    return f && data::vartobool(f->value());
}
QString text(const Dataset& ds, const char* name) {
    const data::Field* f = ds.findField(QString::fromLatin1(name));
    return f ? f->value().toString() : QString();
}

// One row per quantity, found by the last two letters of a plot code. A row whose letter is 0
// needs its own branch in the curve loop of add_tadplot, because the general branch builds its
// field names from that letter.
struct Quantity {
    const char* code;
    const char* title;
    char letter; // field letter of the pick-up / slack-off / rotating curves; 0: own curves
    int unittype;
    // Passed on as the "conv" flag of the curves; for HL and TN it also goes to the buckling
    // limits.
    bool conv;
    // When false, the curve labels are still written but with an empty position.
    bool labels;
};
const Quantity kQuantities[] = {
    {"HL", "Hook Load", 'W', 2, true, true},
    {"TN", "Tension", 'W', 2, false, true},
    {"TQ", "Torque", 0, 5, true, true},
    {"NF", "Normal Force", 'N', 19, false, false},
    {"SO", "Stand Off", 'O', 6, false, false},
    {"FF", "Friction Factors", 'F', 7, false, false},
    {"WR", "Wraps", 0, -3, false, true},
    {"PS", "Pipe Stretch", 'S', 1, false, true},
    {"AO", "App O/pull", 0, 2, false, false},
    {"AW", "App WOB", 0, 2, false, false},
    {"CN", "Cum Normal Force", 'C', 2, false, false},
};

// Middle two letters of a plot code. The suffix completes the source table's name after the kind,
// so DF with SU reads DFSURF; PR and MD share PROF.
struct Part {
    const char* code;
    const char* title;
    const char* suffix;
    const char* labelpos;
};
const Part kParts[] = {
    {"SU", "at Surface", "SURF", "E"}, {"PR", "Profile", "PROF", "S"}, {"MD", "Measured Data", "PROF", "S"}};

// Null marks an unknown letter, which add_tadplot turns into a false return. The match is on
// capitals only, so the code has to be upper-cased first.
const char* risktitle(QChar c) {
    return c == QLatin1Char('D') ? "Drag Risk" : c == QLatin1Char('R') ? "Reaming Risk" : nullptr;
}
const char* seriestitle(QChar c) {
    // toLatin1 gives 0 for a character outside Latin-1, which lands in the default branch.
    switch (c.toLatin1()) {
    case 'F':
        return "FF";
    case 'W':
        return "Act WOB";
    case 'O':
        return "Act O/pull";
    case 'R':
        return "RPM";
    case 'S':
        return "Reaming Speed";
    default:
        return nullptr;
    }
}

// Same order as the calc field names in readtadplotoptions: TadPlotOptions::kinds is indexed by
// position in both, so a kind added or moved in one list has to follow in the other.
const char* const kKinds[] = {"DF", "DW", "DO", "RF", "RW", "RO", "RR", "RS"};

// The writers' calls of one curve with the flags the plots use.
struct Curve {
    QString code;
    int graph = 1;
    void add(int no, const QString& field, const QString& legend, bool newcol, int colour, int style,
             int thick = 2) const {
        plot::add_depthcurve(code, graph, no, field, legend, newcol, colour, style, thick);
    }
    void setflag(int no, const char* name, bool v) const {
        plot::set_curveflag(code, graph, no, QString::fromLatin1(name), v);
    }
};

} // namespace

TadPlotOptions readtadplotoptions() {
    TadPlotOptions o;
    Dataset& scen = data::table(QStringLiteral("scenario"));
    // With no scenario to read, the caller gets the defaults of TadPlotOptions, in which no kind
    // is switched on, so tadplots would write no plot.
    if (!scen.active() || scen.isEmpty())
        return o;
    // Record number 0 means that the table stands on no record yet; the reads below need a current
    // one.
    if (scen.recNo() == 0)
        scen.first();
    o.create = plotcreate(text(scen, "tplot"));
    // As the page shows it: "P" is portrait, anything else (a new scenario's
    // empty value too) landscape.
    o.portrait = text(scen, "torient").trimmed().toUpper() == QLatin1String("P");
    o.box = flag(scen, "tadbox");
    o.transparent = flag(scen, "tadbg");
    o.dsdt = flag(scen, "dsdt");
    o.dpdt = flag(scen, "dpdt");
    o.dtwidth = num(scen, QStringLiteral("dtwidth"));
    o.wobplot = flag(scen, "wobplot");
    o.opullplot = flag(scen, "opullplot");
    // A stored width is ignored when neither track is wanted, since add_tadplot takes any width
    // above 0 as the order to make room on the right.
    o.intwidth = (o.wobplot || o.opullplot) ? num(scen, QStringLiteral("intwidth")) : 0.0;
    o.geo = flag(scen, "tadgeo");
    o.geoside = text(scen, "tadside");
    o.geothk = int(num(scen, QStringLiteral("tadthk")));
    o.geooff = num(scen, QStringLiteral("tadoff"));
    o.desc = text(scen, "desc");
    o.notecodes = text(scen, "tadnotes");
    // Position i here fills kinds[i], which tadplots pairs with kKinds[i].
    const char* calc[] = {"dfcalc", "dwcalc", "docalc", "rfcalc", "rwcalc", "rocalc", "rrcalc", "rscalc"};
    for (size_t i = 0; i < 8; ++i)
        o.kinds[i] = flag(scen, calc[i]);
    // These six pass through single precision before being kept as double, so a stored 0.1 becomes
    // about 0.1000000015. The wob and opull values below keep double precision.
    o.ffmin = float(num(scen, QStringLiteral("ffmin")));
    o.ffinc = float(num(scen, QStringLiteral("ffinc")));
    o.rpmmin = float(num(scen, QStringLiteral("rpmmin")));
    o.rpminc = float(num(scen, QStringLiteral("rpminc")));
    o.ropmin = float(num(scen, QStringLiteral("ropmin")));
    o.ropinc = float(num(scen, QStringLiteral("ropinc")));
    for (int i = 0; i < 5; ++i) {
        o.wob[size_t(i)] = num(scen, QStringLiteral("wob%1").arg(i + 1));
        o.opull[size_t(i)] = num(scen, QStringLiteral("opull%1").arg(i + 1));
    }
    o.ffprof = calc::readffprof();
    return o;
}

const std::vector<TadPlotRow>& tadplotrows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The row order is also the order in which the plots of a kind are written.
    static const std::vector<TadPlotRow> rows = {
        {"SUHL", "", false, false, "TR", true, false},     {"SUTN", "", false, false, "TR", true, false},
        {"SUTQ", "", false, false, "TR", true, false},     {"MDFF", "DF", false, true, "TR", true, false},
        {"SUWR", "", false, false, "TR", false, false},    {"SUPS", "", false, false, "TR", false, false},
        {"SUAO", "DWRW", true, false, "TR", false, false}, {"SUAW", "DORO", true, false, "TR", false, false},
        {"PRTN", "", false, false, "BR", true, true},      {"PRTQ", "", false, false, "BR", true, true},
        {"PRNF", "", false, false, "TR", true, true},      {"PRCN", "", false, false, "TR", true, true},
        {"PRSO", "", false, false, "TR", true, true},      {"PRWR", "", false, false, "TR", false, true},
        {"PRPS", "", false, false, "TR", false, true},
    };
    return rows;
}

namespace {
bool inlist(const char* list, const QString& kind) {
    const QString l = QString::fromLatin1(list);
    // Steps by whole pairs, so "DWRW" matches DW and RW but not the WR that straddles them.
    for (int i = 0; i + 1 < l.size(); i += 2)
        if (l.mid(i, 2) == kind)
            return true;
    return false;
}
bool applies(const TadPlotRow& r, const QString& kind, bool analysis) {
    if (r.analysisOnly && !analysis)
        return false;
    if (!*r.kinds)
        return true;
    // The comparison flips the list's meaning when exclude is set. SUAO lists DWRW with exclude:
    // for DW the list matches, true != true is false and the plot is skipped; for DF, false !=
    // true lets it through.
    return inlist(r.kinds, kind) != r.exclude;
}
} // namespace

// The kind is not checked against kKinds: an unknown pair still gets a code for each row that its
// letters do not rule out.
QStringList tadplotcodes(const QString& kind, bool analysis) {
    QStringList codes;
    for (const TadPlotRow& r : tadplotrows())
        if (applies(r, kind.toUpper(), analysis))
            codes << kind.toUpper() + QString::fromLatin1(r.part);
    return codes;
}

QStringList tadcaselabels(QChar series, const TadPlotOptions& o) {
    // The friction factors come from calc::ffcases rather than from ffmin and ffinc alone, because
    // the profile can decide what the cases used.
    if (series == QLatin1Char('F'))
        return calc::ffcases(o.ffprof, o.ffmin, o.ffinc).values;
    const data::UnitSystem& u = data::units();
    QStringList l;
    // Case i is the minimum plus i increments, counted from 0: rpmmin 60 with rpminc 20 gives 60,
    // 80, 100, 120 and 140. WOB and overpull have their five values stored one by one instead.
    for (int i = 0; i < 5; ++i) {
        switch (series.toLatin1()) {
        case 'W':
            l << data::floattrim(o.wob[size_t(i)] * u.wtfac(), 8, u.wtdec());
            break;
        case 'O':
            l << data::floattrim(o.opull[size_t(i)] * u.wtfac(), 8, u.wtdec());
            break;
        case 'R':
            l << data::floattrim(double(float(o.rpmmin + i * o.rpminc)), 8, 2);
            break;
        case 'S':
            l << data::floattrim((o.ropmin + i * o.ropinc) * u.rpfac(), 8, u.rpdec());
            break;
        default:
            // An unknown series still fills five empty entries, so the list keeps its length.
            l << QString();
        }
    }
    return l;
}

bool add_tadplot(const QString& rawcode, const QString& notes, const QString& corner, const TadPlotOptions& o,
                 bool analysis, bool dtflag, bool geoflag) {
    const QString code = rawcode.toUpper();
    // Comes before the code is decoded and before anything is written, because it decides whether
    // an existing plot may be replaced at all.
    if (!stdplot_existing(code, o.create, notes, corner, o.box, o.transparent))
        return false;
    if (code.size() != 6)
        return false;
    // DFSUHL splits into D (risk), F (series), SU (part) and HL (quantity). This gives the title
    // "Drag Risk on FF - Hook Load at Surface", before translation, and the table DFSURF.
    const char* risk = risktitle(code[0]);
    const char* series = seriestitle(code[1]);
    const Part* part = nullptr;
    for (const Part& p : kParts)
        if (code.mid(2, 2) == QLatin1String(p.code))
            part = &p;
    const Quantity* q = nullptr;
    for (const Quantity& x : kQuantities)
        if (code.mid(4, 2) == QLatin1String(x.code))
            q = &x;
    if (!risk || !series || !part || !q)
        return false;

    const QString kind = code.left(2);
    const bool wobkind = kind == QLatin1String("DW") || kind == QLatin1String("RW");
    const bool opkind = kind == QLatin1String("DO") || kind == QLatin1String("RO");
    // Number of rotating-curve cases: the WOB and overpull kinds vary a load that acts while
    // rotating, so they get five, and the other kinds get a single one.
    const int n = (wobkind || opkind) ? 5 : 1;
    const QStringList labels = tadcaselabels(code[1], o);
    // Friction-factor cases that all ran on the profile's own factors are one
    // curve drawn five times: the legends give the profile's factors and only
    // the first curve carries its label.
    const bool onecase = code[1] == QLatin1Char('F') && calc::ffcases(o.ffprof, o.ffmin, o.ffinc).profile;
    const QString Q = translatetext(QString::fromLatin1(q->title));
    const QString T = translatetext(QString::fromLatin1(series));
    const QString P = translatetext(QString::fromLatin1(part->title));
    const QString title = translatetext(QString::fromLatin1(risk)) + QStringLiteral(" on ") + T +
                          QStringLiteral(" - ") + Q + QStringLiteral(" ") + P;
    const QString desc = translatetext(QString::fromLatin1(risk)) + QStringLiteral(" ") + Q + QStringLiteral(" ") + P;
    const QString table = kind + QString::fromLatin1(part->suffix);
    const QString orient = o.portrait ? QStringLiteral("P") : QStringLiteral("L");

    // 4-6: header and graph 1, ticks, geology.
    if (!plot::make_depthplot(code, desc, title, o.desc, table, Q, q->unittype, orient, dtflag, o.dtwidth))
        return false;
    plot::set_dplot_dtick(code, 5);
    plot::set_dgraph_vtick(code, 1, 5);
    plot::set_dplot_geology(code, geoflag, o.geoside, o.geothk, o.geooff);

    // Interval tracks on the right of the plot.
    const double w = o.intwidth;
    // Graph 1 gives up the track width plus a gap of 2. With w = 15 it runs from 0 to 83 and the
    // tracks from 85 to 100. R is reused below for the measured-data graph, so that both cover the
    // same span.
    const double R = w > 0 ? 100 - w - 2 : 0;
    if (w > 0) {
        plot::set_dgraph_extent(code, 1, 0, R);
        const QStringList casenos = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                     QStringLiteral("5")};
        // Flags are set by curve number, so this has to follow the call that adds those curves.
        auto stepped = [&](int graph, int from, int to) {
            for (int no = from; no <= to; ++no)
                plot::set_curveflag(code, graph, no, QStringLiteral("stepped"), true);
        };
        if (o.wobplot) {
            plot::add_depthgraph(code, 11, translatetext(QStringLiteral("Intervals")), QStringLiteral("WOBINT"), 2, 0,
                                 100 - w, 100);
            // The WOB kinds show all five WOB cases, the overpull kinds add no WOB curve, and the
            // rest show the single WOB curve. The overpull track below mirrors this.
            if (wobkind) {
                plot::add_casecurves(code, 11, 1, QStringLiteral("wob"), translatetext(QStringLiteral("WOB risk")),
                                     casenos, true, true, 17, 0, 2, QStringLiteral("S"));
                stepped(11, 1, 5);
            } else if (!opkind) {
                plot::add_depthcurve(code, 11, 1, QStringLiteral("WOB"), translatetext(QStringLiteral("WOB")), true, 17,
                                     0, 2);
                stepped(11, 1, 1);
            }
        }
        if (o.opullplot) {
            // Both tracks take the same strip from 100 - w to 100, so the second one leaves out
            // the "Intervals" heading when the WOB track has already written it.
            plot::add_depthgraph(code, 12, o.wobplot ? QString() : translatetext(QStringLiteral("Intervals")),
                                 QStringLiteral("OPLINT"), 2, o.wobplot ? 11 : 0, 100 - w, 100);
            if (opkind) {
                plot::add_casecurves(code, 12, 1, QStringLiteral("opull"),
                                     translatetext(QStringLiteral("Overpull risk")), casenos, true, true, 20, 0, 2,
                                     QStringLiteral("S"));
                stepped(12, 1, 5);
            } else if (!wobkind) {
                plot::add_depthcurve(code, 12, 1, QStringLiteral("OPULL"), translatetext(QStringLiteral("Overpull")),
                                     true, 20, 0, 2);
                stepped(12, 1, 1);
            }
        }
    }

    // The case curves of graph 1.
    const Curve cv{code, 1};
    const QString qc = QString::fromLatin1(q->code);
    const QString labpos = q->labels ? QString::fromLatin1(part->labelpos) : QString();
    auto caselabel = [&](int no, const QString& c, int colour) {
        plot::set_curvelabel(code, 1, no, c, labpos, QStringLiteral("C"), QStringLiteral("T"), colour, 0, 0.05);
    };
    // Within a family of five, the colour stays the same and the line style, i - 1, tells the
    // cases apart. Only the first case passes true for newcol.
    auto caseCurve = [&](int no, const QString& field, const QString& legend, int colour, int i, bool conv,
                         const QString& c) {
        cv.add(no, field, legend, i == 1, colour, i - 1);
        caselabel(no, c, colour);
        if (conv)
            cv.setflag(no, "conv", true);
    };
    const QString sp = QStringLiteral(" ");
    for (int i = 1; i <= 5; ++i) {
        // value() yields an empty string past the end of the list, so a short list of labels costs
        // text but does not fail.
        const QString c = labels.value(i - 1);
        const QString lab = onecase && i > 1 ? QString() : c; // the label at the curve's end
        // Hides the helper num() for the rest of the loop body.
        const QString num = QString::number(i);
        // Curve numbers are fixed blocks: 1 to 5 off bottom, 6 to 10 rotating down, 11 to 15
        // rotating up. A kind that leaves out a block does not shift the others.
        if (qc == QLatin1String("TQ")) {
            caseCurve(i, QStringLiteral("OBT") + num, c + sp + translatetext(QStringLiteral("Rot Off Bottom")), 10, i,
                      q->conv, lab);
            if (!opkind)
                caseCurve(i + 5, QStringLiteral("TQD") + num, c + sp + translatetext(QStringLiteral("Rot Down")), 9, i,
                          q->conv, lab);
            if (!wobkind)
                caseCurve(i + 10, QStringLiteral("TQU") + num, c + sp + translatetext(QStringLiteral("Rot Up")), 12, i,
                          q->conv, lab);
        } else if (qc == QLatin1String("WR")) {
            caseCurve(i, QStringLiteral("WRP") + num, c + sp + Q, 12, i, false, lab);
        } else if (qc == QLatin1String("AO") || qc == QLatin1String("AW")) {
            // The legend is turned round here: quantity first, then "@", the case value and the
            // series title. caseCurve is not used because the label colour differs from the curve
            // colour.
            const QString prefix = qc == QLatin1String("AO") ? QStringLiteral("AOP") : QStringLiteral("AWB");
            cv.add(i, prefix + num, Q + QStringLiteral(" @ ") + c + sp + T, i == 1, 9, i - 1);
            plot::set_curvelabel(code, 1, i, lab, labpos, QStringLiteral("C"), QStringLiteral("T"), 12, 0, 0.05);
        } else {
            // Fields are named direction, quantity letter, case: hook load (W) reads PUW1 to PUW5
            // and SOW1 to SOW5. The SO prefix here is slack-off, not the quantity code SO, which
            // is stand off.
            const QString L = QString(QLatin1Char(q->letter));
            caseCurve(i, QStringLiteral("PU") + L + num, c + sp + translatetext(QStringLiteral("P/U")) + sp + Q, 12, i,
                      q->conv, lab);
            // The curve is still written, only hidden, so the numbering holds; the slack-off
            // curves get the same treatment for the overpull kinds.
            if (wobkind)
                cv.setflag(i, "visible", false);
            caseCurve(i + 5, QStringLiteral("SO") + L + num, c + sp + translatetext(QStringLiteral("S/O")) + sp + Q, 9,
                      i, q->conv, lab);
            if (opkind)
                cv.setflag(i + 5, "visible", false);
            // With n = 1 only the first pass enters, which gives one rotating-up and one
            // rotating-down curve. Stand off gets no rotating curves at all.
            if (i <= n && qc != QLatin1String("SO")) {
                const QString rotup = translatetext(QStringLiteral("Rot Up"));
                const QString rotdown = translatetext(QStringLiteral("Rot Down"));
                if (n == 5) {
                    // The overpull kinds fill 11 to 15 with rotating up and the WOB kinds fill 16
                    // to 20 with rotating down. The single curves of the other kinds take the
                    // first number of each block, 11 and 16.
                    if (opkind)
                        caseCurve(i + 10, QStringLiteral("RU") + L + num, c + sp + rotup + sp + Q, 18, i, q->conv, lab);
                    if (wobkind)
                        caseCurve(i + 15, QStringLiteral("RD") + L + num, c + sp + rotdown + sp + Q, 38, i, q->conv,
                                  lab);
                } else {
                    cv.add(11, QStringLiteral("RU") + L + QStringLiteral("1"), rotup + sp + Q, true, 18, 0);
                    cv.add(16, QStringLiteral("RD") + L + QStringLiteral("1"), rotdown + sp + Q, false, 38, 0);
                    if (q->conv) {
                        cv.setflag(11, "conv", true);
                        cv.setflag(16, "conv", true);
                    }
                }
            }
            // Rotating off bottom carries neither WOB nor overpull, so one curve is enough for
            // every kind; 21 lies clear of the case blocks.
            if (i == 1 && qc != QLatin1String("SO")) {
                cv.add(21, QStringLiteral("RO") + L + QStringLiteral("1"),
                       translatetext(QStringLiteral("Rot Off Bot")) + sp + Q, false, 10, 0);
                if (q->conv)
                    cv.setflag(21, "conv", true);
            }
        }
    }

    // Buckling limits with their shading.
    if ((qc == QLatin1String("HL") || qc == QLatin1String("TN")) && !opkind) {
        cv.add(31, QStringLiteral("HELLIM"), translatetext(QStringLiteral("Hel Buckling Lim")), false, 4, 0);
        cv.add(32, QStringLiteral("SINLIM"), translatetext(QStringLiteral("Sin Buckling Lim")), false, 2, 0);
        cv.setflag(31, "conv", q->conv);
        cv.setflag(32, "conv", q->conv);
        plot::add_depthshade(code, 1, 1, QStringLiteral("CR"), 32, 1, 26, 0,
                             translatetext(QStringLiteral("Sin buckling")), true);
        plot::add_depthshade(code, 1, 2, QStringLiteral("CR"), 31, 1, 28, 0,
                             translatetext(QStringLiteral("Helical buckling")), false);
    }

    stdplot_notes(code, notes, corner, o.box, o.transparent);

    // Measured data of an analysis run.
    if (analysis) {
        // Without the kind, the tail picks the surface plots of every kind. Of the codes that
        // tadplotrows supplies, only SUHL, SUTN, SUTQ and DFMDFF have a branch here; the others
        // ignore the analysis flag.
        const QString tail = code.mid(2);
        const Curve md{code, 2};
        if (tail == QLatin1String("SUHL") || tail == QLatin1String("SUTN")) {
            const bool hl = tail == QLatin1String("SUHL");
            plot::add_depthgraph(code, 2, QString(), QStringLiteral("MDTAD"), 2, 1, 0, R);
            // Only the hook load plot has its measured legends translated; the tension plot takes
            // the texts as they stand.
            auto tr = [&](const char* s) {
                return hl ? translatetext(QString::fromLatin1(s)) : QString::fromLatin1(s);
            };
            // On the hook load plot, the measured curve is dropped for the direction whose
            // calculated curves are hidden in graph 1. The tension plot shows all three for every
            // kind.
            if (!hl || !wobkind)
                md.add(1, QStringLiteral("PUHL"), tr("Measured P/U HkLoad"), false, 4, 0);
            md.add(2, QStringLiteral("ROHL"), tr("Measured Rot HkLoad"), false, 2, 0);
            if (!hl || !opkind)
                md.add(3, QStringLiteral("SOHL"), tr("Measured S/O HkLoad"), false, 1, 0);
            // The symbols are 10, 11 and 12 by curve number. Here "conv" goes on the tension
            // plot's curves, the reverse of graph 1, where HL has it and TN does not. The loop
            // also covers the number of a curve that was left out above.
            for (int no = 1; no <= 3; ++no) {
                plot::set_curvesymbol(code, 2, no, 9 + no);
                if (!hl)
                    md.setflag(no, "conv", true);
            }
        } else if (tail == QLatin1String("SUTQ")) {
            plot::add_depthgraph(code, 2, QString(), QStringLiteral("MDTAD"), 5, 1, 0, R);
            md.add(1, QStringLiteral("OBT"), translatetext(QStringLiteral("Measured Torque")), false, 4, 0);
            plot::set_curvesymbol(code, 2, 1, 10);
        } else if (code == QLatin1String("DFMDFF")) {
            // make_depthplot is called a second time for this code, now with table MDTAD instead
            // of the DFPROF passed above, and with a fixed title in place of the one built from
            // the code.
            if (!plot::make_depthplot(
                    code, translatetext(QStringLiteral("Calculated FFs")),
                    translatetext(QStringLiteral("Friction Factors from Measured Hookloads and Torque")), o.desc,
                    QStringLiteral("MDTAD"), translatetext(QStringLiteral("Calculated Friction Factors")), 7, orient,
                    dtflag, o.dtwidth))
                return false;
            plot::set_dgraph_scale(code, 1, 0, 1, 0.1);
            cv.add(1, QStringLiteral("PUFF"), translatetext(QStringLiteral("Calculated P/U FF")), false, 12, 0);
            cv.add(2, QStringLiteral("SOFF"), translatetext(QStringLiteral("Calculated S/O FF")), false, 9, 0);
            cv.add(3, QStringLiteral("TQFF"), translatetext(QStringLiteral("Calculated Trq FF")), false, 10, 0);
        }
    }
    return true;
}

QStringList tadplots(const TadPlotOptions& o, bool analysis,
                     const std::function<QString(const QString& kind)>& notesfor, Status& saved) {
    QStringList written;
    // The destructor saves on every way out, also when notesfor or a writer throws. saved is set
    // only as the function ends, so nothing in the loop can rely on it. A destructor is noexcept
    // by default, so an exception leaving saveplotdefs here would end the program.
    struct SaveAtEnd {
        Status& saved;
        ~SaveAtEnd() { saved = data::saveplotdefs(); }
    } save{saved};
    for (size_t k = 0; k < 8; ++k) {
        if (!o.kinds[k])
            continue;
        const QString kind = QString::fromLatin1(kKinds[k]);
        // Asked once per kind and shared by all of its plots; an empty function object is allowed
        // and gives empty notes.
        const QString notes = notesfor ? notesfor(kind) : QString();
        for (const TadPlotRow& r : tadplotrows()) {
            if (!applies(r, kind, analysis))
                continue;
            // add_tadplot can refuse a code, for instance for a plot that is kept. Such a code is
            // missing from the result, but the loop goes on with the next row.
            const QString code = kind + QString::fromLatin1(r.part);
            if (add_tadplot(code, notes, QString::fromLatin1(r.corner), o, r.passAnalysis && analysis,
                            r.profileTrack ? o.dpdt : o.dsdt, o.geo))
                written << code;
        }
    }
    return written;
}

} // namespace zelkor::scenario
