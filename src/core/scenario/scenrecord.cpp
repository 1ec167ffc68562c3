/*
 * Fills, mends and checks a scenario record before it is calculated, and converts mud readings.
 * The check functions collect translated messages in a list, where an empty list means no problem
 * was found, and the text functions turn such a list into one message for the user. Record fields
 * are reached by name through small helpers: a missing field reads as an empty value and is
 * skipped on writing.
 */
#include "scenario/scenrecord.h"
#include "calc/rheology.h"

#include "data/hbqutils.h"
#include "data/sink.h"

namespace zelkor::scenario {

using data::Dataset;
using data::translatetext;

namespace {

QString tr(const char* text) {
    return translatetext(QString::fromLatin1(text));
}

QVariant val(const Dataset& ds, const char* name) {
    const data::Field* f = ds.findField(QString::fromLatin1(name));
    return f ? f->value() : QVariant();
}

bool emptyOrZero(const Dataset& ds, const char* name) {
    const QVariant v = val(ds, name);
    return data::isblank(v) || data::vartofloat(v) == 0;
}

void setIfPresent(Dataset& ds, const char* name, const QVariant& v) {
    if (data::Field* f = ds.findField(QString::fromLatin1(name)))
        f->setValue(v);
}

// An interval as the window shows it: empty, or not above 0.
void intervalCheck(const Dataset& rec, const char* field, const char* emptyText, const char* notPositive,
                   QStringList& out) {
    // The two messages exclude each other: a blank field gives the first, while 0 or -5 gives the
    // second with " > 0" added.
    const QVariant v = val(rec, field);
    if (data::isblank(v))
        out << tr(emptyText);
    else if (data::vartofloat(v) <= 0)
        out << tr(notPositive) + QStringLiteral(" > 0");
}

// A family's calculation interval, then the surface calculation interval.
QStringList intervalproblems(const Dataset& rec, const char* field, const char* emptyText, const char* notPositive) {
    QStringList out;
    intervalCheck(rec, field, emptyText, notPositive, out);
    intervalCheck(rec, "trpint", "Surface calculation interval must be entered", "Surface Calculation interval must be",
                  out);
    return out;
}

bool flag(const Dataset& rec, const char* name) {
    return data::vartobool(val(rec, name));
}

} // namespace

void appendcreationdefaults(Dataset& scenario, const QString& desc) {
    // The defaults go into the row appended here and are posted at the end; a default for a column
    // the table lacks is dropped without a message.
    scenario.append();
    setIfPresent(scenario, "desc", desc);
    setIfPresent(scenario, "type", QStringLiteral("P"));
    setIfPresent(scenario, "operation", QStringLiteral("DR"));
    setIfPresent(scenario, "tcalcint", 10.0);
    for (const char* f : {"hcalcint", "scalcint", "trpint"})
        setIfPresent(scenario, f, 100.0);
    setIfPresent(scenario, "sgcut", 21.667);
    for (const char* f : {"elevfact", "dtwidth"})
        setIfPresent(scenario, f, 0.5);
    for (const char* f :
         {"mudprog", "fwprofile", "awprofile", "fcprofile", "acprofile", "rollers",   "central",  "reamint",
          "hca",     "sfcalcint", "surge",     "centff",    "rollff",    "vmrotcorr", "tempcorr", "tadbox",
          "tadbg",   "hydbox",    "hydbg",     "sasbox",    "sasbg",     "hcream",    "fcream",   "dapc"})
        setIfPresent(scenario, f, false);
    for (const char* f :
         {"dtrpm", "dtrop", "dtwob", "dthsi", "dteff", "dtbtq", "buflag", "hlflag", "pipefull", "rmoverlay", "rmshade"})
        setIfPresent(scenario, f, true);
    scenario.post();
}

// Returns true when the record was changed. Type D becomes planning with operation DR, while other
// unknown or blank types become planning and keep their operation. Nothing is posted here, so
// storing the change is left to the caller.
bool mendloadedtype(Dataset& rec) {
    const QString type = data::vartotext(val(rec, "type")).trimmed();
    if (!type.isEmpty() && QStringLiteral("AP").contains(type))
        return false;
    rec.editIfNeeded();
    if (type == QLatin1String("D"))
        setIfPresent(rec, "operation", QStringLiteral("DR"));
    setIfPresent(rec, "type", QStringLiteral("P"));
    return true;
}

// Gathers the problems instead of stopping at the first, so the user sees them together. It also
// writes to the record: blank fields get their defaults even when problems were found, and
// editIfNeeded is not called here.
QStringList scenarioproblems(Dataset& rec) {
    QStringList out;
    if (data::isblank(val(rec, "desc")))
        out << tr("Description must be entered");
    if (emptyOrZero(rec, "depth"))
        out << tr("Hole Depth must be entered");
    if (emptyOrZero(rec, "casing"))
        out << tr("Casing depth must be entered");
    if (emptyOrZero(rec, "jointlen"))
        out << tr("Joint length must be entered");
    const QString type = data::vartotext(val(rec, "type"));
    if (type.trimmed().isEmpty() || !QStringLiteral("PA").contains(type))
        out << tr("Scenario type must be Planning or Analysis") + QStringLiteral(" <") + type + QStringLiteral(">");
    const QString op = data::vartotext(val(rec, "operation"));
    static const QStringList ops{"DR", "CS", "TI", "TO", "RI", "RO"};
    if (!ops.contains(op))
        out << tr("Operation type must be selected") + QStringLiteral(" <") + op + QStringLiteral(">");
    const QVariant mw = val(rec, "mudwt");
    if (data::isblank(mw))
        out << tr("Mud wt must be entered");
    else if (data::vartofloat(mw) <= 0)
        out << tr("Mud wt must be") + QStringLiteral(" > 0");
    // Defaults a stored record needs, before the last check.
    for (const char* f : {"sobw", "pubw", "robbw", "bittrq", "inittrq"})
        if (data::isblank(val(rec, f)))
            setIfPresent(rec, f, 0.0);
    if (val(rec, "fwprofile").isNull())
        setIfPresent(rec, "fwprofile", false);
    if (data::isblank(val(rec, "mudtype")))
        setIfPresent(rec, "mudtype", QStringLiteral("W"));
    // Tests the joint length again for centralisers, so an empty or zero length with central set
    // gives two messages, the one above and this one.
    if (flag(rec, "central") && !(data::vartofloat(val(rec, "jointlen")) > 0))
        out << tr("Joint length required when centralisers in use");
    return out;
}

// The closing instructions are added even to an empty list, so the text makes sense only with at
// least one problem.
QString scenarioproblemtext(const QStringList& problems) {
    return problems.join('\n') + QStringLiteral("\n") + tr("Click on Ok then") + QStringLiteral(" \n\n    ") +
           tr("Fix problems or") + QStringLiteral(" \n    ") + tr("Cancel edit by pressing ESC");
}

QStringList tadcalcproblems(const Dataset& rec) {
    return intervalproblems(rec, "tcalcint", "Drag Risk Calculation interval must be entered",
                            "Drag Risk Calculation interval must be");
}

// True when a friction factor kind is switched on but no interval row is marked. With both
// switches off the marks do not matter, and the answer is false.
bool ffcasesunused(const Dataset& rec, const Dataset& ffprof) {
    if (!flag(rec, "dfcalc") && !flag(rec, "rfcalc"))
        return false;
    const int c = ffprof.fieldIndex(QStringLiteral("calc"));
    // A table that is not active or has no calc column counts as having no marked interval.
    if (!ffprof.active() || c < 0)
        return true;
    for (int r = 0; r < ffprof.physicalCount(); ++r)
        if (ffprof.cell(r, c).toBool())
            return false;
    return true;
}

QString ffcasesunusedtext() {
    return tr("No friction factor interval is marked \"Replace in drag risk\": the five cases of the drag and "
              "reaming risk on friction factor will all use the profile's own factors.") +
           QStringLiteral("\n\n") + tr("Click OK to run with these factors, or Cancel to mark the intervals first.");
}

QStringList hydcalcproblems(const Dataset& rec) {
    QStringList out = intervalproblems(rec, "hcalcint", "Hydraulics Calculation interval must be entered",
                                       "Hydraulics Calculation interval must be");
    // This comes after the interval messages, so a record with both intervals blank and neither
    // curve ticked gives three.
    if (!flag(rec, "hclean") && !flag(rec, "hcut"))
        out << tr("Select one or both of Clean or Cutting curves to display on plots ");
    return out;
}

QStringList sascalcproblems(const Dataset& rec) {
    QStringList out =
        intervalproblems(rec, "scalcint", "Calculation interval must be entered", "Calculation interval must be");
    if (!flag(rec, "sucalc") && !flag(rec, "swcalc"))
        out << tr("Select one or both of Surge or Swab calculations to be run");
    return out;
}

QString calcproblemtext(const QStringList& problems, bool torqueAndDrag) {
    // Each problem ends its line; after a blank line all three families tell
    // the user to click Ok first. Torque and drag writes its closing sentence
    // untranslated, the other two translate it.
    const QString list = problems.join('\n') + QStringLiteral("\n\nClick on Ok then ");
    if (torqueAndDrag)
        return list + QStringLiteral("\n\n    Fix problems before running the calculation again ");
    return list + QStringLiteral("\n\n    ") + tr("Fix problems before running the calculation again") +
           QStringLiteral(" ");
}

// On refusal only message is set and out keeps its old values. The readings go into out as given,
// while PV and YP are multiplied by the caller's factors.
bool pvypfromfann(double r600, double r300, double pvFactor, double ypFactor, Rheology& out, QString& message) {
    if (!(r600 > 0) || !(r300 > 0)) {
        message = tr("RPM 600 and 300 must be >0");
        return false;
    }
    // Readings without a Bingham fit (a yield point below 0) are refused as the runs refuse them.
    if (QString why = calc::binghamProblem(r600, r300); !why.isEmpty()) {
        message = why;
        return false;
    }
    // Bingham plastic: PV = R600 - R300 (cP), YP = R300 - PV (lbf/100 ft2).
    const double pv = r600 - r300;
    // Readings of 50 and 30 give PV 20 and YP 10 before the factors are applied.
    const double yp = r300 - pv;
    out.r600 = r600;
    out.r300 = r300;
    out.pv = pv * pvFactor;
    out.yp = yp * ypFactor;
    return true;
}

bool fannfrompvyp(double pv, double yp, double pvFactor, double ypFactor, Rheology& out, QString& message) {
    // Takes the factors out again, since the readings follow from unscaled PV and YP. A zero
    // factor gives 0, which the test below refuses, so there is no division by zero.
    const double pvStored = pvFactor != 0 ? pv / pvFactor : 0;
    const double ypStored = ypFactor != 0 ? yp / ypFactor : 0;
    if (!(pvStored > 0) || !(ypStored > 0)) {
        message = tr("PV and YP must be >0");
        return false;
    }
    out.pv = pv;
    out.yp = yp;
    // The two Bingham equations solved for the readings: R300 = PV + YP, and adding PV once more
    // gives R600. PV 20 and YP 10 give 50 and 30, the readings that pvypfromfann turns into the
    // same pair.
    out.r600 = 2 * pvStored + ypStored;
    out.r300 = pvStored + ypStored;
    return true;
}

} // namespace zelkor::scenario
