// The configurations of the six result-table windows: kinds, grid columns,
// legends and detail panels of each.

#include "calc/tfresult.h"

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

QList<ResultWindowSpec> makeSpecs() {
    QList<ResultWindowSpec> out;

    ResultWindowSpec drsurf;
    drsurf.formName = "tfdrsurf";
    drsurf.caption = "Calculated details for Drag Risk at Surface";
    drsurf.definition = "drsurf";
    drsurf.helpCode = "drsurf";
    drsurf.reportCode = "drs";
    drsurf.family = 'd';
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
    drsurf.panel = {R{"Pick Up Wt", "PUW*", "wt"},
                    R{"Slack Off Wt", "SOW*", "wt"},
                    R{"Rotating Off Bottom Wt", "ROW*", "wt"},
                    R{"Rotating Up Wt", "RUW*", "wt"},
                    R{"Rotating Down Wt", "RDW*", "wt"},
                    R{"Torque", "OBT*", "tq"},
                    R{"Rotating Up Torque", "TQU*", "tq"},
                    R{"Rotating Down Torque", "TQD*", "tq"},
                    R{"Apparent Overpull", "AOP*", "wt"},
                    R{"Apparent WOB", "AWB*", "wt"},
                    R{"Pick Up Stretch", "PUS*", "ln"},
                    R{"Slack Off Stretch", "SOS*", "ln"},
                    R{"ROB Stretch", "ROS*", "ln"},
                    R{"Rotating Up Stretch", "RUS*", "ln"},
                    R{"Rotating Down Stretch", "RDS*", "ln"},
                    R{"Wraps", "WRP*", ""},
                    R{"ROB - Sin Lim offset", "SINOFF", "wt"},
                    R{"Sinusoidal Buck Limit", "SINLIM", "wt"},
                    R{"ROB - Hel lim offset", "HELOFF", "wt"},
                    R{"Helical Buckling Limit", "HELLIM", "wt"}};
    drsurf.hookloads = true;
    drsurf.noReport = {"do", "ro"};
    out << drsurf;

    ResultWindowSpec drprof;
    drprof.formName = "tfdrprof";
    drprof.caption = "Profile calc details for Drag Risk";
    drprof.definition = "drprof";
    drprof.helpCode = "drprof";
    drprof.reportCode = "drp";
    drprof.family = 'd';
    drprof.profile = true;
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
    drprof.panel = {R{"Pick Up Wt", "PUW*", "wt"},
                    R{"Slack Off Wt", "SOW*", "wt"},
                    R{"Rotating Off Bottom Wt", "ROW*", "wt"},
                    R{"Rotating Up Wt", "RUW*", "wt"},
                    R{"Rotating Down Wt", "RDW*", "wt"},
                    R{"Off Bottom Torque", "OBT*", "tq"},
                    R{"Rotating Up Torque", "TQU*", "tq"},
                    R{"Rotating Down Torque", "TQD*", "tq"},
                    R{"Pick Up Normal force", "PUN*", "wt/sf"},
                    R{"Slack Off Normal Force", "SON*", "wt/sf"},
                    R{"ROB Normal force", "RON*", "wt/sf"},
                    R{"Rot. Up Normal Force", "RUN*", "wt/sf"},
                    R{"Rot Down Normal force", "RDN*", "wt/sf"},
                    R{"Pick Up Cum. Normal ", "PUC*", "wt"},
                    R{"Slack Off  Cum. Normal", "SOC*", "wt"},
                    R{"ROB  Cum. Normal", "ROC*", "wt"},
                    R{"Rot. Up  Cum. Normal", "RUC*", "wt"},
                    R{"Rot Down  Cum. Normal", "RDC*", "wt"},
                    R{"Sinusoidal Buck Limit", "SINLIM", "wt"},
                    R{"Sin Effective Risk", "SINEFF", ""},
                    R{"Sin Lim offset", "SINOFF", "wt"},
                    R{"Helical Buckling Limit", "HELLIM", "wt"},
                    R{"Hel Effective Risk", "HELEFF", ""},
                    R{"Hel lim offset", "HELOFF", "wt"},
                    R{"Pick Up Stretch", "PUS*", "ln"},
                    R{"Slack Off Stretch", "SOS*", "ln"},
                    R{"ROB Stretch", "ROS*", "ln"},
                    R{"Rotating Up Stretch", "RUS*", "ln"},
                    R{"Rotating Down Stretch", "RDS*", "ln"},
                    R{"Wraps", "WRP*", ""},
                    R{"Pick Up Stand Off", "PUO*", "di"},
                    R{"Slack Off Stand Off", "SOO*", "di"},
                    R{"ROB Stand Off", "ROO*", "di"},
                    R{"Pick Up Stand Off %", "PUP*", ""},
                    R{"Slack Off Stand Off %", "SOP*", ""},
                    R{"ROB Stand Off %", "ROP*", ""}};
    drprof.noReport = {"do", "ro"};
    drprof.enterRecalcs = true;
    out << drprof;

    ResultWindowSpec hyprof;
    hyprof.formName = "tfhyprof";
    hyprof.caption = "Calculated details for Hydraulics Risk Profile";
    hyprof.definition = "hyprof";
    hyprof.helpCode = "hyprof";
    hyprof.reportCode = "hyp";
    hyprof.family = 'h';
    hyprof.profile = true;
    hyprof.kinds = kHydKinds;
    hyprof.columns = {"ECD*",        "ESD*",       "ECDC*",   "ESDC*",   "SPPA*",       "SPPAC*",   "SPPP1",
                      "SPPP2",       "SPPP3=SPP3", "SPPP4",   "SPPP5",   "PANN*=PrAnn", "PANNC*",   "PPIP*=PrPipe",
                      "PBIT*=PrBit", "PHYD",       "PRE*",    "ARE*",    "PREJ*",       "AREJ*",    "PVEL*",
                      "AVEL*",       "PVELJ*",     "AVELJ*",  "AFT*",    "PFT*",        "ANNVOL*",  "EFFVOL*",
                      "BOTUP*",      "CLEANUP*",   "ANNVEL*", "EFFVEL*", "SLIPVEL*",    "RISEVEL*", "CCI*",
                      "VDR*",        "BYPC*",      "BYAF*",   "BYPF*"};
    hyprof.legends = kHydLegends;
    hyprof.panel = {R{"Equiv Circ Density", "ECD*", "mw"},
                    R{"Equiv Static Density", "ESD*", "mw"},
                    R{"ECD including cuttings", "ECDC*", "mw"},
                    R{"ESD including cuttings", "ESDC*", "mw"},
                    R{"Clean SPP in annulus", "SPPA*", "pr"},
                    R{"Cuttings SPP in Ann", "SPPAC*", "pr"},
                    R{"SPP in pipe", "SPPP*", "pr"},
                    R{"Ann press from Flow", "PANN*", "pr"},
                    R{"Cuttings Ann Pressure", "PANNC*", "pr"},
                    R{"Pipe press from flow", "PPIP*", "pr"},
                    R{"Bit pressure", "PBIT*", "pr"},
                    R{"Hydraulic pressure", "PHYD", ""},
                    R{"Reynolds no in Pipe", "PRE*", ""},
                    R{"Reynolds no in Annulus", "ARE*", ""},
                    R{"Rey no in pipe tool jnts", "PREJ*", ""},
                    R{"Rey no in Ann Tool jnts", "AREJ*", ""},
                    R{"Pipe velocity", "PVEL*", "fv"},
                    R{"Annulus velocity", "AVEL*", "fv"},
                    R{"Pipe vel at tool joints", "PVELJ*", "fv"},
                    R{"Ann vel at tool joints", "AVELJ*", "fv"},
                    R{"Annulus flow regime", "AFT*", ""},
                    R{"Pipe flow regime", "PFT*", ""},
                    R{"#Hole cleaning and circulating volumes", "", ""},
                    R{"Annulus volume", "ANNVOL*", "vl"},
                    R{"Effective volume", "EFFVOL*", "vl"},
                    R{"Bottoms Up time", "BOTUP*", "=Hours"},
                    R{"Clean Up time", "CLEANUP*", "=Hours"},
                    R{"Annulus velocity", "ANNVEL*", "fv"},
                    R{"Effective Velocity", "EFFVEL*", "fv"},
                    R{"Cuttings slip velocity", "SLIPVEL*", "fv"},
                    R{"Net cuttings rise velocity", "RISEVEL*", "fv"},
                    R{"Cutting Carrying Index", "CCI*", ""},
                    R{"Viscous Drag", "VDR*", "wt"},
                    R{"#If Bypass Present", "", ""},
                    R{"% flow through bypass", "BYPC*", ""},
                    R{"Bypass flow to annulus", "BYAF*", "fr"},
                    R{"Pipe flow below bypass", "BYPF*", "fr"}};
    hyprof.noReport = {"hr"};
    out << hyprof;

    ResultWindowSpec hysurf;
    hysurf.formName = "tfhysurf";
    hysurf.caption = "Calculated details for Hydraulics Risk at Surface";
    hysurf.definition = "hysurf";
    hysurf.helpCode = "hysurf";
    hysurf.reportCode = "hys";
    hysurf.family = 'h';
    hysurf.kinds = kHydKinds;
    hysurf.columns = {"ECD*",  "ESD*",  "ECDC*",  "ESDC*",   "SPP*",    "SPPC*",  "PANN*",   "PANNC*",
                      "PPIP*", "PBIT*", "PSURF*", "PDAPC*",  "PDAPCC*", "HSI*",   "BITPC*",  "EVP*",
                      "ESV*",  "EVPC*", "ETD*",   "EST*",    "ETDC*",   "ESH*",   "ESS*",    "ESHC*",
                      "BYPF-", "BYAF-", "BYPC-",  "ANNVOL*", "EFFVOL*", "BOTUP*", "CLEANUP*"};
    hysurf.legends = kHydLegends;
    hysurf.panel = {R{"Equiv Circ Density", "ECD*", "mw"},
                    R{"Equiv Static Density", "ESD*", "mw"},
                    R{"ECD including cuttings", "ECDC*", "mw"},
                    R{"ESD including cuttings", "ESDC*", ""},
                    R{"Stand pipe pressure", "SPP*", "pr"},
                    R{"SPP including cuttings", "SPPC*", "pr"},
                    R{"Annulus pressure", "PANN*", "pr"},
                    R{"Ann Press with cuttings", "PANNC*", "pr"},
                    R{"Pipe internal pressure", "PPIP*", "pr"},
                    R{"Bit pressure", "PBIT*", "pr"},
                    R{"Pressure in surf lines", "PSURF*", "pr"},
                    R{"DAPC pressure", "PDAPC*", "pr"},
                    R{"DAPC with cuttings", "PDAPCC*", "pr"},
                    R{"Bit HP per square Inch", "HSI*", "hs"},
                    R{"Bit % pressure", "BITPC*", ""},
                    R{"ECD at Viewpoint", "EVP*", "mw"},
                    R{"ESD at Viewpoint", "ESV*", "mw"},
                    R{"Cuttings ECD at Viewpt", "EVPC*", "mw"},
                    R{"ECD at TD", "ETD*", "mw"},
                    R{"ESD at TD", "EST*", "mw"},
                    R{"Cuttings ECD at TD", "ETDC*", "mw"},
                    R{"ECD at Shoe", "ESH*", "mw"},
                    R{"ESD at Shoe", "ESS*", "mw"},
                    R{"Cuttings ECD at Shoe", "ESHC*", "mw"},
                    R{"#Hole cleaning and circulating volumes", "", ""},
                    R{"Annulus volume", "ANNVOL*", "vl"},
                    R{"Effective volume", "EFFVOL*", "vl"},
                    R{"Bottoms Up time", "BOTUP*", ""},
                    R{"Clean Up time", "CLEANUP*", ""},
                    R{"#If Bypass present", "", ""},
                    R{"% Flow through bypass", "BYPC*", ""},
                    R{"Flow through bypass", "BYAF*", "fr"},
                    R{"Flow below bypass", "BYPF*", "fr"}};
    hysurf.noReport = {"hr"};
    out << hysurf;

    const QStringList ssLegends = {"Depth in  {ln}", "ECD, ESD and MudtWt  in  {mw}", "Pressures in  {pr}",
                                   "Dynamic pressure is caused by string movement.",
                                   "Annulus pressure for Surge = Hydrostatic+Dynamic, for Swab = Hydrostatic-dynamic"};
    ResultWindowSpec ssprof;
    ssprof.formName = "tfssprof";
    ssprof.caption = "Profile details for Surge and Swab Calculations";
    ssprof.definition = "ssprof";
    ssprof.helpCode = "ssprof";
    ssprof.reportCode = "ssp";
    ssprof.family = 's';
    ssprof.profile = true;
    ssprof.caseHeadings = false;
    ssprof.kinds = {
        {"Surge risk on string Velocity", "uv"}, {"Surge Risk on Mud", "um"},       {"Swab Risk on Mud", "wm"},
        {"Swab risk on string Velocity", "wv"},  {"Surge Risk on Hole size", "uh"}, {"Swab Risk on Hole size", "wh"}};
    ssprof.columns = {"PANN*",   "PDYN*",  "PHYD*",   "PDAPC*", "ECD*",   "ESD*", "AFLOW*",
                      "AFLOWJ*", "PFLOW*", "PFLOWJ*", "AVEL*",  "AVELJ*", "ARE*", "AREJ*"};
    ssprof.legends = ssLegends;
    ssprof.panel = {R{"Annulus pressure", "PANN*", "pr"},
                    R{"Dynamic pressure loss", "PDYN*", "pr"},
                    R{"Hydrostatic pressure", "PHYD*", "pr"},
                    R{"DAPC pressure", "PDAPC*", "pr"},
                    R{"ECD", "ECD*", "mw"},
                    R{"ESD", "ESD*", "mw"},
                    R{"Annulus flow", "AFLOW*", "fr"},
                    R{"Annulus flow tool joints", "AFLOWJ*", "fr"},
                    R{"Pipe flow", "PFLOW*", "fr"},
                    R{"Pipe flow tool joints", "PFLOWJ*", "fr"},
                    R{"Annulus velocity pipe", "AVEL*", "fv"},
                    R{"Annulus vel tool joints", "AVELJ*", "fv"},
                    R{"Annulus Reynolds no", "ARE*", ""},
                    R{"Ann Reynolds no TJ", "AREJ*", ""}};
    ssprof.noReport = {"uh", "wh"};
    out << ssprof;

    ResultWindowSpec sssurf = ssprof;
    sssurf.formName = "tfsssurf";
    sssurf.caption = "Calculated Surface Readings for Surge and Swab";
    sssurf.definition = "sssurf";
    sssurf.helpCode = "sssurf";
    sssurf.reportCode = "sss";
    sssurf.profile = false;
    sssurf.tableless = {"uh", "wh"};
    sssurf.noReport = {};
    sssurf.kindInXcode = false;
    sssurf.editable = true;
    sssurf.columns = {"PANN*", "PDYN*", "PHYD*", "PDAPC*", "PPIP*", "PBIT*",
                      "ECD*",  "ESD*",  "EVP*",  "ESH*",   "ETD*",  "AFPC*"};
    sssurf.legends[3] = "Pressures are pressure loss caused by string movement.";
    sssurf.panel = {R{"Annulus pressure loss", "PANN*", "pr"},
                    R{"Dynamic pressure loss", "PDYN*", "pr"},
                    R{"Hydrostatic pressure", "PHYD*", "pr"},
                    R{"DAPC pressure", "PDAPC*", "pr"},
                    R{"Pipe pressure loss", "PPIP*", "pr"},
                    R{"Bit pressure loss", "PBIT*", "pr"},
                    R{"ECD at Bit", "ECD*", "mw"},
                    R{"ESD at Bit", "ESD*", "mw"},
                    R{"ECD at Viewpoint", "EVP*", "mw"},
                    R{"ECD at Shoe", "ESH*", "mw"},
                    R{"ECD at TD", "ETD*", "mw"},
                    R{"Annulus flow %", "AFPC*", ""}};
    out << sssurf;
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
