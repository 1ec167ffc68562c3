/*
 * Builds the text items of the notes boxes for hydraulics and swab/surge plots. hyd_note and
 * sas_note each map a code letter to an item function and hand that mapping to assemble_note,
 * which walks the code string and joins the results. Item functions read the record in stored
 * units, multiply by the factor of the display unit system and append its label. The profile and
 * column items also need table rows, which readnotetables collects beforehand from the data store,
 * so the items themselves work only on what they are passed.
 */
#include "scenario/hydnotes.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"

namespace zelkor::scenario {

using data::floatalign;
using data::floattrim;

namespace {

const QString kCr = QStringLiteral("\r");

QString tt(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

// The unit system is asked for again at each use, so factor, decimals and label in one expression
// come from the system in force at that moment.
const data::UnitSystem& u() {
    return data::units();
}

QString model(const QString& letter) {
    // The whole field is looked for in "PBH": one exact upper-case letter.
    static const char* const names[] = {"Power Law", "Bingham Plastic", "Herschel-Bulkley"};
    // The empty test comes first because indexOf finds an empty string at position 0, and an unset
    // field would then read as Power Law. A letter not found gives -1 and so "Not defined".
    const int at = letter.isEmpty() ? -1 : QStringLiteral("PBH").indexOf(letter);
    return tt("Rheological Model") + QStringLiteral(" : ") + (at < 0 ? tt("Not defined") : tt(names[at]));
}

QString mudHeading(const char* title) {
    return tt(title) + kCr + tt("Depth") + QStringLiteral(" (") + u().lnlab() + QStringLiteral(") ") +
           tt("Mud Wt and rpm") + QStringLiteral(" 600/300/200/100/6/3 ");
}

QString readings(const calc::FannReadings& r, const calc::FannReadings& base, int decimals) {
    QStringList parts;
    for (size_t i = 0; i < r.size(); ++i)
        parts << floattrim(r[i] * base[i], 6, decimals);
    return parts.join(QLatin1Char('/'));
}

// The order has to stay that of the 600/300/200/100/6/3 text in mudHeading, because the readings
// are printed by position with no speed beside them.
calc::FannReadings recordFann(const NoteRecord& rec) {
    return {rec.num("rpm600"), rec.num("rpm300"), rec.num("rpm200"),
            rec.num("rpm100"), rec.num("rpm6"),   rec.num("rpm3")};
}

// A profile of factors on the record's mud: an optional surface line with the
// base mud, then one line per row with the products.
QString factorProfile(const char* title, const NoteRecord& rec, const std::vector<calc::FluidRow>& rows,
                      const QString& gap) {
    // The record's mud is the base for the products. The array of ones lets the same line lambda
    // print that base unmultiplied for the surface line.
    const calc::FannReadings base = recordFann(rec);
    const calc::FannReadings ones{1, 1, 1, 1, 1, 1};
    const double mw = rec.num("mudwt");
    QString t = mudHeading(title);
    // Expects a mud weight in stored units with the row's factor already applied; only the unit
    // conversion happens here. The readings are multiplied inside, from r and b.
    auto line = [&](double depth, double mud, const calc::FannReadings& r, const calc::FannReadings& b) {
        t += kCr + floatalign(depth * u().lnfac(), 8, u().lndec()) + gap +
             floatalign(mud * u().mwfac(), 6, u().mwdec()) + u().mwlab() + QStringLiteral("  ") + readings(r, b, 1);
    };
    // The base mud is shown at depth 0 only when the first row lies deeper; a first row at 0
    // already describes the surface. With no rows the result is the heading alone.
    if (!rows.empty() && rows.front().depth > 0)
        line(0, mw, base, ones);
    // The row's mudwt is a factor here, not a weight: 1.05 on a record mud of 10 gives 10.5 before
    // unit conversion.
    for (const calc::FluidRow& r : rows)
        line(r.depth, r.mudwt * mw, r.fann, base);
    return t;
}

// A mud column as stored: weights with three decimals and no unit.
QString column(const char* title, const NoteRecord& rec, const std::vector<calc::FluidRow>& rows) {
    // These rows hold actual weights and readings, unlike those of factorProfile, so the base is
    // ones and nothing is multiplied by the record's mud. Only the depth is converted to display
    // units.
    const calc::FannReadings ones{1, 1, 1, 1, 1, 1};
    QString t = mudHeading(title);
    auto line = [&](double depth, double mud, const calc::FannReadings& r) {
        t += kCr + floatalign(depth * u().lnfac(), 8, u().lndec()) + QStringLiteral("  ") + floatalign(mud, 6, 3) +
             QStringLiteral("  ") + readings(r, ones, 3);
    };
    // The same surface rule as in factorProfile: the record's mud fills in at depth 0 when the
    // first row starts deeper.
    if (!rows.empty() && rows.front().depth > 0)
        line(0, rec.num("mudwt"), recordFann(rec));
    for (const calc::FluidRow& r : rows)
        line(r.depth, r.mudwt, r.fann);
    return t;
}

// The title brings its own colon and trailing blank, which are therefore part of the text looked
// up for translation.
QString pumped(const char* title, double flow) {
    return tt(title) + floattrim(flow * u().frfac(), 8, u().frdec()) + u().frlab();
}

} // namespace

QString hmod_note(const NoteRecord& rec) {
    return model(rec.text("hmodel"));
}

QString smod_note(const NoteRecord& rec) {
    return model(rec.text("smodel"));
}

QString acp_note(const NoteRecord& rec, const std::vector<calc::FluidRow>& anncirc) {
    if (!rec.flag("acprofile"))
        return {};
    return factorProfile("Annulus Circulation Profile : ", rec, anncirc, QStringLiteral("  "));
}

QString fcp_note(const NoteRecord& rec, const std::vector<calc::FluidRow>& fillcirc) {
    if (!rec.flag("fcprofile"))
        return {};
    // No gap is passed, so the weight follows the depth column directly, where the annulus profile
    // puts two blanks between them.
    return factorProfile("Fill Circulation Profile : ", rec, fillcirc, QString());
}

QString dap_note(const NoteRecord& rec) {
    // Tested before the fixed pressure, so a record with both flags set shows only the DAPC
    // target.
    if (rec.flag("dapc")) {
        QString t = tt("DAPC Target ECD") + QStringLiteral(" = ") +
                    floattrim(rec.num("targecd") * u().mwfac(), 6, u().mwdec()) + QStringLiteral(" ") + u().mwlab() +
                    QStringLiteral(" ") + tt("at") + QStringLiteral(" ");
        // Upper-cased so that either case of the letter matches. Only V adds a number, the view
        // point depth, shown with two decimals whatever the unit system's own count is.
        const QString loc = rec.text("targloc").toUpper();
        if (loc == QLatin1String("B"))
            t += tt("Bit");
        else if (loc == QLatin1String("T"))
            t += QStringLiteral("TD");
        else if (loc == QLatin1String("S"))
            t += tt("Shoe");
        else if (loc == QLatin1String("V"))
            t += tt("VP") + QStringLiteral(" ") + floattrim(rec.num("viewpt") * u().lnfac(), 6, 2) +
                 QStringLiteral(" ") + u().lnlab();
        return t;
    }
    if (rec.flag("fixap"))
        return tt("Fixed annulus pressure ") + floattrim(rec.num("chkfix") * u().prfac(), 6, u().prdec()) +
               QStringLiteral(" ") + u().prlab();
    return {};
}

QString byp_note(const NoteRecord& rec) {
    QString t;
    // Types 1 to 3 set a first line and go on to the shared lines below the switch. Type 0 and
    // unknown types return at once, because the area and length lines would have no bypass to
    // describe.
    switch (rec.integer("bytype")) {
    case 0:
        return tt("No Bypass");
    case 1:
        t = tt("Bypass with Fixed Flow of") + QStringLiteral(" ") +
            floattrim(rec.num("byflowpc") * u().frfac(), 8, u().frdec()) + u().frlab();
        break;
    case 2:
        // The field byflowpc has two meanings: for type 1 it is a flow and is converted to display
        // units, for type 2 it is a percentage and is shown as stored.
        t = tt("Bypass with Fixed % Flow of") + QStringLiteral(" ") + floattrim(rec.num("byflowpc"), 8, 3) +
            QStringLiteral("%");
        break;
    case 3:
        t = tt("Bypass with Balanced Pressure");
        break;
    default:
        return {};
    }
    t += kCr + tt("EFA of bypass") + QStringLiteral(" :") + floattrim(rec.num("byefa") * u().nafac(), 8, u().nadec()) +
         u().nalab();
    t += kCr + tt("Length From Bottom") + QStringLiteral(" : ") + floattrim(rec.num("bylfb") * u().lnfac(), 8, 2) +
         u().lnlab();
    // A maximum of zero or less counts as not set and leaves the line out.
    if (rec.num("byflowmax") > 0)
        t += kCr + tt("Maximum flow") + QStringLiteral("  :") +
             floattrim(rec.num("byflowmax") * u().frfac(), 8, u().frdec()) + u().frlab();
    return t;
}

QString srf_note(const NoteRecord& rec) {
    return tt("Surface pipe Length") + QStringLiteral(" ") + floattrim(rec.num("surlen") * u().lnfac(), 6, 2) +
           QStringLiteral(" ") + u().lnlab() + QStringLiteral(", ") + tt("Diam") + QStringLiteral(" ") +
           floattrim(rec.num("surid") * u().difac(), 6, u().didec()) + QStringLiteral(" ") + u().dilab();
}

namespace {

// A quantity the cases may differ in: as per legend when they do, from the
// measured data in a hindcast (when the quantity is measured), else the
// record's value in display units.
QString quantity_note(bool legend, bool hindcast, const char* perLegend, const char* measured, const char* label,
                      double shown, int decimals, const QString& unit) {
    // The legend is tested first: when the cases differ, a single value or source would be wrong
    // for some of them, even in a hindcast.
    if (legend)
        return tt(perLegend);
    if (hindcast && measured)
        return tt(measured);
    return tt(label) + QStringLiteral(": ") + floattrim(shown, 6, decimals) + QStringLiteral(" ") + unit;
}

} // namespace

QString flow_note(const NoteRecord& rec, bool legend, bool hindcast) {
    return quantity_note(legend, hindcast, "Flow rate as per legend", "Flow rate from Measured data", "Flow rate",
                         rec.num("flow") * u().frfac(), u().frdec(), u().frlab());
}

QString cdiam_note(const NoteRecord& rec, bool legend) {
    // With hindcast fixed to false and no measured text, this item can only give the legend text
    // or the record's value; speed_note does the same.
    return quantity_note(legend, false, "Cuttings diameter as per legend", nullptr, "Cuttings diameter",
                         rec.num("cdiam") * u().difac(), u().didec(), u().dilab());
}

QString rop_note(const NoteRecord& rec, bool legend, bool hindcast) {
    return quantity_note(legend, hindcast, "ROP as per legend", "ROP from Measured data", "ROP",
                         rec.num("rop") * u().rpfac(), u().rpdec(), u().rplab());
}

QString speed_note(const NoteRecord& rec, bool legend) {
    return quantity_note(legend, false, "String Velocity as per legend", nullptr, "String Velocity",
                         rec.num("speed") * u().tsfac(), u().tsdec(), u().tslab());
}

QString open_note(const NoteRecord& rec, bool runsurge, bool runswab) {
    QString t;
    if (runsurge)
        t += rec.flag("opensu") ? tt("Pipe Open during Surge") : tt("Pipe Closed during Surge");
    if (runswab) {
        // The break goes between the two lines only, so a swab run alone does not start with an
        // empty line.
        if (runsurge)
            t += kCr;
        t += rec.flag("opensw") ? tt("Pipe Open during Swab") : tt("Pipe Closed during Swab");
    }
    return t;
}

QString flw_note(const NoteRecord& rec, bool runsurge, bool runswab) {
    QString t;
    if (runsurge && rec.num("srgflow") > 0)
        t += pumped("Surge Flow from pumping: ", rec.num("srgflow"));
    if (runswab && rec.num("swbflow") > 0) {
        if (runsurge)
            t += kCr;
        t += pumped("Swab Flow from pumping: ", rec.num("swbflow"));
    }
    return t;
}

QString col_note(const NoteRecord& rec, bool runsurge, bool runswab, const std::vector<calc::FluidRow>& srgcol,
                 const std::vector<calc::FluidRow>& swbcol) {
    if (!rec.flag("srgcol") && !rec.flag("swbcol"))
        return {};
    QString t;
    // Holds whether the surge column is really written. The break before the swab column depends
    // on it, so a lone swab column begins the text.
    const bool surge = runsurge && rec.flag("srgcol");
    if (surge)
        t = column("Initial Surge Mud Column : ", rec, srgcol);
    if (runswab && rec.flag("swbcol")) {
        if (surge)
            t += kCr;
        t += column("Final Swab Mud Column : ", rec, swbcol);
    }
    return t;
}

QString eff_note(const NoteRecord& rec, const std::vector<calc::FluidRow>& ssmde) {
    if (!rec.flag("depeff"))
        return {};
    return factorProfile("Mud depth effects : ", rec, ssmde, QStringLiteral("  "));
}

QString assemble_note(const QString& codes, const std::function<QString(QChar)>& item) {
    QString text;
    bool lastEmpty = false;
    for (QChar c : codes) {
        // A blank adds a break unless the last item came out empty. If R gives "a" and X gives
        // "b", the codes "R X" yield a, an empty line, then b; if R is empty they yield only b. A
        // blank leaves lastEmpty as it is, so several blanks after an empty item are all dropped.
        if (c == QLatin1Char(' ')) {
            if (!lastEmpty)
                text += kCr;
            continue;
        }
        const QString t = item(c.toUpper());
        // An empty item adds neither text nor break, so optional items can stay in the code string
        // without leaving holes.
        if (data::isblank(t)) {
            lastEmpty = true;
        } else {
            text += t + kCr;
            lastEmpty = false;
        }
    }
    return text;
}

NoteTables readnotetables() {
    NoteTables t;
    auto read = [](const char* name) {
        // A table absent from the store becomes an empty vector, for which the profile items print
        // only their heading.
        const data::Dataset* ds = data::store().find(QString::fromLatin1(name));
        return ds ? calc::readFluidRows(*ds) : std::vector<calc::FluidRow>{};
    };
    t.anncirc = read("anncirc");
    t.fillcirc = read("fillcirc");
    t.srgcol = read("srgcol");
    t.swbcol = read("swbcol");
    t.ssmde = read("ssmde");
    return t;
}

QString hyd_note(const QString& codes, const NoteRecord& rec, const NoteTables& t, bool flow, bool rop, bool cuttings,
                 bool hindcast, const SharedNoteItem& shared) {
    // The lambda captures by reference, which is sound because assemble_note calls it before
    // returning and does not keep it.
    return assemble_note(codes, [&](QChar c) -> QString {
        switch (c.toLatin1()) {
        case 'R':
            return hmod_note(rec);
        case 'A':
            return acp_note(rec, t.anncirc);
        case 'P':
            return fcp_note(rec, t.fillcirc);
        case 'D':
            return dap_note(rec);
        case 'B':
            return byp_note(rec);
        case 'X':
            return srf_note(rec);
        case 'F':
            return flow_note(rec, flow, hindcast);
        case 'C':
            return cdiam_note(rec, cuttings);
        case 'O':
            return rop_note(rec, rop, hindcast);
        case 'U':
            return rec.text("hyduser");
        case 'M':
            // In a hindcast this letter has its own text. Otherwise it falls through to the shared
            // items, so this case must stay directly above them.
            if (hindcast)
                return tt("Mud properties from Measured data");
            [[fallthrough]];
        case 'G':
        case 'H':
        case 'S':
        case 'K':
            // The test is needed because calling an empty std::function throws; without a shared
            // source these letters count as empty items.
            return shared ? shared(c) : QString();
        default:
            return {};
        }
    });
}

QString sas_note(const QString& codes, const NoteRecord& rec, const NoteTables& t, bool velocity, bool runsurge,
                 bool runswab, const SharedNoteItem& shared) {
    // Several letters mean something else than in hyd_note: C is the mud columns, O the open or
    // closed pipe and F the flow from pumping. A code string therefore cannot be moved between the
    // two families unchanged.
    return assemble_note(codes, [&](QChar c) -> QString {
        switch (c.toLatin1()) {
        case 'R':
            return smod_note(rec);
        case 'C':
            return col_note(rec, runsurge, runswab, t.srgcol, t.swbcol);
        case 'E':
            return eff_note(rec, t.ssmde);
        case 'V':
            return speed_note(rec, velocity);
        case 'O':
            return open_note(rec, runsurge, runswab);
        case 'D':
            return dap_note(rec);
        case 'F':
            return flw_note(rec, runsurge, runswab);
        case 'U':
            return rec.text("sasuser");
        case 'G':
        case 'H':
        case 'S':
        case 'K':
        case 'M':
            return shared ? shared(c) : QString();
        default:
            return {};
        }
    });
}

} // namespace zelkor::scenario
