// The configurations of the six result-table windows: kinds, grid columns,
// legends and detail panels of each.

#include "calc/tfresult.h"

#include <algorithm>

namespace zelkor::app {

namespace {

using R = ResultPanelRow;

const QList<ResultKind> kTadKinds(bool surf) {
    return {{surf ? "Drag Risk FF " : "Drag Risk FF", "df"},
            {"Drag Risk WOB", "dw"},
            {"Drag Risk Overpull", "do"},
            {"Reaming FF ", "rf"},
            {"Reaming WOB", "rw"},
            {"Reaming Overpull", "ro"},
            {"Reaming RPM", "rr"},
            {"Reaming ROP", "rs"}};
}

const QList<ResultKind> kHydKinds = {{"Hyd Risk Flow", "hf"},
                                     {"Hyd Risk Mud", "hm"},
                                     {"Hyd Risk Cuttings ROP", "hr"},
                                     {"Hyd Risk Hole size", "hs"},
                                     {"Hyd Risk Cuttings Diameter", "hc"}};

const QStringList kHydLegends = {"Depth in {ln}",
                                 "ECD, ESD and MudtWt  in {mw}",
                                 "Pressures in {pr}",
                                 "HSI = HP per Square Inch at bit",
                                 "Bit%=PrBit as % of SPP",
                                 "ByPass%=% of flow through Bypass, ByAnnFlw and ByPipFlw Flowrates in {fr}",
                                 "DAPC = Applied pressure to meet target ECD",
                                 "Max ROP for Cuttings load in {rp}"};

// Reads a detail panel written as "Caption|CODE|unit" rows and "#Heading"
// rows; a bare code takes the caption and unit its family's profile window
// gives it.
QList<R> panelRows(const QStringList& entries, const QList<R>& family = {}) {
    QList<R> out;
    for (const QString& e : entries) {
        const QStringList f = e.split('|');
        if (f.size() == 3) {
            out << R{f[0], f[1], f[2]};
        } else if (e.startsWith('#')) {
            out << R{e, "", ""};
        } else {
            const auto it = std::find_if(family.begin(), family.end(), [&](const R& r) { return r.quantity == e; });
            out << (it != family.end() ? *it : R{e, e, ""});
        }
    }
    return out;
}

// The head of a window: its definition and help code are its form name
// without the "tf".
ResultWindowSpec window(const char* formName, const char* caption, const char* reportCode, char family, bool profile) {
    ResultWindowSpec s;
    s.formName = formName;
    s.caption = caption;
    s.definition = s.helpCode = s.formName.mid(2);
    s.reportCode = reportCode;
    s.family = family;
    s.profile = profile;
    return s;
}

QList<ResultWindowSpec> makeSpecs() {
    QList<ResultWindowSpec> out;

    ResultWindowSpec drprof = window("tfdrprof", "Profile calc details for Drag Risk", "drp", 'd', true);
    drprof.kinds = kTadKinds(false);
    drprof.columns = {"PUW*",   "SOW*",   "ROW*",   "RUW*",   "RDW*",   "OBT*",   "TQU*", "TQD*", "PUN*",
                      "SON*",   "RON*",   "RUN*",   "RDN*",   "PUC*",   "SOC*",   "ROC*", "RUC*", "RDC*",
                      "HELLIM", "SINLIM", "SINEFF", "HELEFF", "SINOFF", "HELOFF", "PUS*", "SOS*", "ROS*",
                      "RUS*",   "RDS*",   "WRP*",   "PUO*",   "SOO*",   "ROO*",   "PUP*", "SOP*", "ROP*"};
    drprof.legends = {
        "Depth in {ln}",
        "PUW,SOW,ROW,RUW,RDW = Pick Up, Slack Off and Rotating  Off bottom, Rotating Up and Down Weights - Tensions or "
        "Hookloads in {wt}",
        "PUS,SOS,ROS,RUS,RDS = Pick Up, Slack Off, Rotating  Off bottom, Rotating Up and Down  Stretch in {ln}",
        "OBT,TQU,TQD = Off Bottom, Rotating Up and Down Torque in {tq}",
        "WRP = Wraps",
        "PUN,SON,RON,RUN,RDN = Pick Up, Slack Off, Rotating  Off bottom, Rotating Up and Down Normal Force in {wt/sf}",
        "SINLIM,HELLIM,SINEFF,HELEFF,SINOFF,HELOFF = Sindusoidal and Helical Bucklimg limits, effective risk and "
        "Offsets in {wt}",
        "PUO,SOO,ROO = Pick Up, Slack Off and Rotating Off bottom Stand Off in {di}",
        "PUP,SOP,ROP = Stand off as % of annulus Radius",
        "Rotating Up includes overpull, Rotating Down includes WOB.",
        "PUC,SOC,ROC,RUC,RDC = Pick Up, Slack Off, Rotating  Off bottom, Rotating Up and Down  Cumulative Normal force "
        "in ",
        "Offsets are to the left (positive) or right (negative) of the Slack off curves. Effective risk is "
        "interpolated between the curves."};
    drprof.panel = panelRows({"Pick Up Wt|PUW*|wt",
                              "Slack Off Wt|SOW*|wt",
                              "Rotating Off Bottom Wt|ROW*|wt",
                              "Rotating Up Wt|RUW*|wt",
                              "Rotating Down Wt|RDW*|wt",
                              "Off Bottom Torque|OBT*|tq",
                              "Rotating Up Torque|TQU*|tq",
                              "Rotating Down Torque|TQD*|tq",
                              "Pick Up Normal force|PUN*|wt/sf",
                              "Slack Off Normal Force|SON*|wt/sf",
                              "ROB Normal force|RON*|wt/sf",
                              "Rot. Up Normal Force|RUN*|wt/sf",
                              "Rot Down Normal force|RDN*|wt/sf",
                              "Pick Up Cum. Normal |PUC*|wt",
                              "Slack Off  Cum. Normal|SOC*|wt",
                              "ROB  Cum. Normal|ROC*|wt",
                              "Rot. Up  Cum. Normal|RUC*|wt",
                              "Rot Down  Cum. Normal|RDC*|wt",
                              "Sinusoidal Buck Limit|SINLIM|wt",
                              "Sin Effective Risk|SINEFF|",
                              "Sin Lim offset|SINOFF|wt",
                              "Helical Buckling Limit|HELLIM|wt",
                              "Hel Effective Risk|HELEFF|",
                              "Hel lim offset|HELOFF|wt",
                              "Pick Up Stretch|PUS*|ln",
                              "Slack Off Stretch|SOS*|ln",
                              "ROB Stretch|ROS*|ln",
                              "Rotating Up Stretch|RUS*|ln",
                              "Rotating Down Stretch|RDS*|ln",
                              "Wraps|WRP*|",
                              "Pick Up Stand Off|PUO*|di",
                              "Slack Off Stand Off|SOO*|di",
                              "ROB Stand Off|ROO*|di",
                              "Pick Up Stand Off %|PUP*|",
                              "Slack Off Stand Off %|SOP*|",
                              "ROB Stand Off %|ROP*|"});
    drprof.noReport = {"do", "ro"};
    drprof.enterRecalcs = true;

    ResultWindowSpec drsurf = window("tfdrsurf", "Calculated details for Drag Risk at Surface", "drs", 'd', false);
    drsurf.kinds = kTadKinds(true);
    drsurf.columns = {"PUW*", "SOW*", "ROW*", "RUW*", "RDW*", "OBT*", "TQU*",   "TQD*",   "AWB*",   "AOP*",
                      "PUS*", "SOS*", "ROS*", "RUS*", "RDS*", "WRP*", "SINOFF", "HELOFF", "SINLIM", "HELLIM"};
    drsurf.legends = {"Depth in {ln}",
                      "PUW,SOW,ROW = Pick Up, Slack Off and Rotating  Weights - Tensions or Hookloads in {wt}",
                      "PUS,SOS,ROS,RDS,RUS = Pick Up, Slack Off and Rotating Off bottom, Up and Down Stretch in {ln}",
                      "TRQ = Torque in {tq}",
                      "WRP = Wraps",
                      "RDW, RUW,TQD,TQU, = Weight/Torque Rotating Down (ROB with WOB) and Up (ROB with Overpull)",
                      "AWB,AOP - Apparrent Wigth on Bit and Overpull in {wt}"};
    drsurf.panel = panelRows({"PUW*",
                              "SOW*",
                              "ROW*",
                              "RUW*",
                              "RDW*",
                              "Torque|OBT*|tq",
                              "TQU*",
                              "TQD*",
                              "Apparent Overpull|AOP*|wt",
                              "Apparent WOB|AWB*|wt",
                              "PUS*",
                              "SOS*",
                              "ROS*",
                              "RUS*",
                              "RDS*",
                              "WRP*",
                              "ROB - Sin Lim offset|SINOFF|wt",
                              "SINLIM",
                              "ROB - Hel lim offset|HELOFF|wt",
                              "HELLIM"},
                             drprof.panel);
    drsurf.hookloads = true;
    drsurf.noReport = {"do", "ro"};
    out << drsurf << drprof;

    ResultWindowSpec hyprof = window("tfhyprof", "Calculated details for Hydraulics Risk Profile", "hyp", 'h', true);
    hyprof.kinds = kHydKinds;
    hyprof.columns = {"ECD*",        "ESD*",       "ECDC*",   "ESDC*",   "SPPA*",       "SPPAC*",   "SPPP1",
                      "SPPP2",       "SPPP3=SPP3", "SPPP4",   "SPPP5",   "PANN*=PrAnn", "PANNC*",   "PPIP*=PrPipe",
                      "PBIT*=PrBit", "PHYD",       "PRE*",    "ARE*",    "PREJ*",       "AREJ*",    "PVEL*",
                      "AVEL*",       "PVELJ*",     "AVELJ*",  "AFT*",    "PFT*",        "ANNVOL*",  "EFFVOL*",
                      "BOTUP*",      "CLEANUP*",   "ANNVEL*", "EFFVEL*", "SLIPVEL*",    "RISEVEL*", "CCI*",
                      "VDR*",        "BYPC*",      "BYAF*",   "BYPF*"};
    hyprof.legends = kHydLegends;
    hyprof.panel = panelRows({"Equiv Circ Density|ECD*|mw",
                              "Equiv Static Density|ESD*|mw",
                              "ECD including cuttings|ECDC*|mw",
                              "ESD including cuttings|ESDC*|mw",
                              "Clean SPP in annulus|SPPA*|pr",
                              "Cuttings SPP in Ann|SPPAC*|pr",
                              "SPP in pipe|SPPP*|pr",
                              "Ann press from Flow|PANN*|pr",
                              "Cuttings Ann Pressure|PANNC*|pr",
                              "Pipe press from flow|PPIP*|pr",
                              "Bit pressure|PBIT*|pr",
                              "Hydraulic pressure|PHYD|",
                              "Reynolds no in Pipe|PRE*|",
                              "Reynolds no in Annulus|ARE*|",
                              "Rey no in pipe tool jnts|PREJ*|",
                              "Rey no in Ann Tool jnts|AREJ*|",
                              "Pipe velocity|PVEL*|fv",
                              "Annulus velocity|AVEL*|fv",
                              "Pipe vel at tool joints|PVELJ*|fv",
                              "Ann vel at tool joints|AVELJ*|fv",
                              "Annulus flow regime|AFT*|",
                              "Pipe flow regime|PFT*|",
                              "#Hole cleaning and circulating volumes",
                              "Annulus volume|ANNVOL*|vl",
                              "Effective volume|EFFVOL*|vl",
                              "Bottoms Up time|BOTUP*|=Hours",
                              "Clean Up time|CLEANUP*|=Hours",
                              "Annulus velocity|ANNVEL*|fv",
                              "Effective Velocity|EFFVEL*|fv",
                              "Cuttings slip velocity|SLIPVEL*|fv",
                              "Net cuttings rise velocity|RISEVEL*|fv",
                              "Cutting Carrying Index|CCI*|",
                              "Viscous Drag|VDR*|wt",
                              "#If Bypass Present",
                              "% flow through bypass|BYPC*|",
                              "Bypass flow to annulus|BYAF*|fr",
                              "Pipe flow below bypass|BYPF*|fr"});
    hyprof.noReport = {"hr"};

    ResultWindowSpec hysurf =
        window("tfhysurf", "Calculated details for Hydraulics Risk at Surface", "hys", 'h', false);
    hysurf.kinds = kHydKinds;
    hysurf.columns = {"ECD*",  "ESD*",  "ECDC*",  "ESDC*",   "SPP*",    "SPPC*",  "PANN*",   "PANNC*",
                      "PPIP*", "PBIT*", "PSURF*", "PDAPC*",  "PDAPCC*", "HSI*",   "BITPC*",  "EVP*",
                      "ESV*",  "EVPC*", "ETD*",   "EST*",    "ETDC*",   "ESH*",   "ESS*",    "ESHC*",
                      "BYPF-", "BYAF-", "BYPC-",  "ANNVOL*", "EFFVOL*", "BOTUP*", "CLEANUP*"};
    hysurf.legends = kHydLegends;
    hysurf.panel = panelRows({"ECD*",
                              "ESD*",
                              "ECDC*",
                              "ESD including cuttings|ESDC*|",
                              "Stand pipe pressure|SPP*|pr",
                              "SPP including cuttings|SPPC*|pr",
                              "Annulus pressure|PANN*|pr",
                              "Ann Press with cuttings|PANNC*|pr",
                              "Pipe internal pressure|PPIP*|pr",
                              "PBIT*",
                              "Pressure in surf lines|PSURF*|pr",
                              "DAPC pressure|PDAPC*|pr",
                              "DAPC with cuttings|PDAPCC*|pr",
                              "Bit HP per square Inch|HSI*|hs",
                              "Bit % pressure|BITPC*|",
                              "ECD at Viewpoint|EVP*|mw",
                              "ESD at Viewpoint|ESV*|mw",
                              "Cuttings ECD at Viewpt|EVPC*|mw",
                              "ECD at TD|ETD*|mw",
                              "ESD at TD|EST*|mw",
                              "Cuttings ECD at TD|ETDC*|mw",
                              "ECD at Shoe|ESH*|mw",
                              "ESD at Shoe|ESS*|mw",
                              "Cuttings ECD at Shoe|ESHC*|mw",
                              "#Hole cleaning and circulating volumes",
                              "ANNVOL*",
                              "EFFVOL*",
                              "Bottoms Up time|BOTUP*|",
                              "Clean Up time|CLEANUP*|",
                              "#If Bypass present",
                              "% Flow through bypass|BYPC*|",
                              "Flow through bypass|BYAF*|fr",
                              "Flow below bypass|BYPF*|fr"},
                             hyprof.panel);
    hysurf.noReport = {"hr"};
    out << hyprof << hysurf;

    ResultWindowSpec ssprof = window("tfssprof", "Profile details for Surge and Swab Calculations", "ssp", 's', true);
    ssprof.caseHeadings = false;
    ssprof.kinds = {
        {"Surge risk on string Velocity", "uv"}, {"Surge Risk on Mud", "um"},       {"Swab Risk on Mud", "wm"},
        {"Swab risk on string Velocity", "wv"},  {"Surge Risk on Hole size", "uh"}, {"Swab Risk on Hole size", "wh"}};
    ssprof.columns = {"PANN*",   "PDYN*",  "PHYD*",   "PDAPC*", "ECD*",   "ESD*", "AFLOW*",
                      "AFLOWJ*", "PFLOW*", "PFLOWJ*", "AVEL*",  "AVELJ*", "ARE*", "AREJ*"};
    ssprof.legends = {"Depth in  {ln}", "ECD, ESD and MudtWt  in  {mw}", "Pressures in  {pr}",
                      "Dynamic pressure is caused by string movement.",
                      "Annulus pressure for Surge = Hydrostatic+Dynamic, for Swab = Hydrostatic-dynamic"};
    ssprof.panel =
        panelRows({"Annulus pressure|PANN*|pr", "Dynamic pressure loss|PDYN*|pr", "Hydrostatic pressure|PHYD*|pr",
                   "DAPC pressure|PDAPC*|pr", "ECD|ECD*|mw", "ESD|ESD*|mw", "Annulus flow|AFLOW*|fr",
                   "Annulus flow tool joints|AFLOWJ*|fr", "Pipe flow|PFLOW*|fr", "Pipe flow tool joints|PFLOWJ*|fr",
                   "Annulus velocity pipe|AVEL*|fv", "Annulus vel tool joints|AVELJ*|fv", "Annulus Reynolds no|ARE*|",
                   "Ann Reynolds no TJ|AREJ*|"});
    ssprof.noReport = {"uh", "wh"};

    // The surface window shares the profile window's kinds and legends.
    ResultWindowSpec sssurf = window("tfsssurf", "Calculated Surface Readings for Surge and Swab", "sss", 's', false);
    sssurf.caseHeadings = false;
    sssurf.kinds = ssprof.kinds;
    sssurf.legends = ssprof.legends;
    sssurf.tableless = {"uh", "wh"};
    sssurf.kindInXcode = false;
    sssurf.editable = true;
    sssurf.columns = {"PANN*", "PDYN*", "PHYD*", "PDAPC*", "PPIP*", "PBIT*",
                      "ECD*",  "ESD*",  "EVP*",  "ESH*",   "ETD*",  "AFPC*"};
    sssurf.legends[3] = "Pressures are pressure loss caused by string movement.";
    sssurf.panel =
        panelRows({"Annulus pressure loss|PANN*|pr", "PDYN*", "PHYD*", "PDAPC*", "Pipe pressure loss|PPIP*|pr",
                   "Bit pressure loss|PBIT*|pr", "ECD at Bit|ECD*|mw", "ESD at Bit|ESD*|mw", "ECD at Viewpoint|EVP*|mw",
                   "ECD at Shoe|ESH*|mw", "ECD at TD|ETD*|mw", "Annulus flow %|AFPC*|"},
                  ssprof.panel);
    out << ssprof << sssurf;
    return out;
}

} // namespace

const QList<ResultWindowSpec>& resultwindowspecs() {
    static const QList<ResultWindowSpec> specs = makeSpecs();
    return specs;
}

const ResultWindowSpec* resultwindowspec(const QString& formName) {
    for (const ResultWindowSpec& s : resultwindowspecs())
        if (s.formName == formName)
            return &s;
    return nullptr;
}

} // namespace zelkor::app
