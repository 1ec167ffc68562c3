/*
 * Holds the scenario window's contents as constant tables and answers lookups on them: which pages
 * there are, which radio set a key names, and how strongly a field or button is needed. Small
 * builder functions turn short calls into Item records, so the page table reads much like the
 * screen it describes. A radio item carries only a key, which radio() resolves against radios(),
 * so the two tables must be kept in step. The need functions work from names and a page number
 * without reading the tables, so a renamed field or button may have to be renamed there too.
 */
#include "scenario/scenariolayout.h"

#include <cstring>

namespace zelkor::app::scenariolayout {

namespace {

// Leaves button and buttonCaption at their nullptr defaults, which is how a plain field differs
// from one made by FB. A caption left out becomes an empty string and not null, so it can be
// passed to string functions without a test. The field name goes into a, where the other builders
// put a key, an object name or a text, so a can only be understood together with kind.
Item F(const char* field, const char* caption = "") {
    return {It::Field, field, caption};
}
// Fills all five members, giving a field with a button at its side. With an empty caption, as for
// path and btnpath, the button's own caption is the only label; wobdepth has both, "WOB Depth" and
// "=TD". The arguments are four strings in a row, so the compiler will not notice when two of them
// are swapped.
Item FB(const char* field, const char* caption, const char* button, const char* buttonCaption) {
    return {It::Field, field, caption, button, buttonCaption};
}
// Stores the base name alone, so one item stands for five fields: S with "wob" means wob1 to wob5.
// It is separate from F with "wob", which is the single field wob. Both may stand in one group, as
// rop does under the hydraulics risk parameters.
Item S(const char* base, const char* caption) {
    return {It::Series, base, caption};
}
// Only the key is given, so b stays empty and the title, the target field and the buttons come
// from the RadioDef with that key. The key need not equal the field name: targloch and targlocs
// both lead to the field targloc.
Item R(const char* key) {
    return {It::Radio, key};
}
// A button on its own keeps its object name in a and its caption in b, while one made by FB has
// them in button and buttonCaption. Code that looks for a button by name has to check both places,
// depending on kind.
Item B(const char* name, const char* caption) {
    return {It::Button, name, caption};
}
// The text takes the slot that holds a field name in other kinds, so code that collects field
// names from the items must skip these by kind.
Item T(const char* text) {
    return {It::Text, text};
}

} // namespace

namespace {

// Compares the characters with strcmp, because equal literals in different source files need not
// share an address and comparing the pointers could fail. The match is exact and depends on case:
// "btnfillwt2" does not match "btnfillwt". name must not be null, since strcmp reads it without a
// test.
bool among(const char* name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (std::strcmp(name, n) == 0)
            return true;
    return false;
}

} // namespace

// The scenario's own check on saving asks for these (description, hole
// depth, casing depth, joint length, mud weight); the runs need a path, a
// string and a hole.
Need fieldNeed(int p, const char* field) {
    // Tested before the page, so these five names are compulsory whatever p is. In pages() they
    // stand on the definition page only; the mud weight series in the risk groups is called mw and
    // is not caught by this list.
    if (among(field, {"desc", "depth", "casing", "jointlen", "mudwt"}))
        return Need::Compulsory;
    // Page 0 is tsdef, the first entry of pages(), so putting another page in front of it would
    // move the optional colour to that page. For example, bitdiam on page 0 gives Optional, depth
    // on page 0 has already returned Compulsory, and wob on page 1 gives Plain.
    return p == 0 ? Need::Optional : Need::Plain;
}

// The first rule that matches decides, so the order of the tests matters. btnpath gives Compulsory
// even when the field beside it is a check box; btnmudprog on page 1 gives Detail when mudprog is
// a check box and Plain when it is not. The caller has to work out check from the field's
// definition, since the tables here do not record it.
Need buttonNeed(int p, const char* button, const char* beside, bool check) {
    if (among(button, {"btnpath", "btnstring", "btnhole"}))
        return Need::Compulsory;
    // beside counts only as present or absent; its name is not looked at. For a button standing
    // alone it is nullptr, and check then has no effect. The page is not asked, so a button beside
    // a check box on page 0 is Detail as well, unless it is one of the three compulsory ones.
    if (beside && check)
        return Need::Detail;
    // Unlike fields, buttons on page 0 are not optional by default: btnpvyp there gives Plain, and
    // a new optional button has to be added to this list by name. The similar button on the torque
    // page is btnfillwt2, which the exact match leaves out.
    return p == 0 && among(button, {"btnfillwt"}) ? Need::Optional : Need::Plain;
}

// A field may appear on several pages under the same name: trpint is on three, so a search by
// field name can find more than one item. Button names are kept apart by a number instead, as in
// btnrheo, btnrheo2 and btnrheo3. Keep new button names unique across all pages, or a lookup by
// object name becomes ambiguous.
const std::vector<Page>& pages() {
    // Built once, at the first call, and kept until the program ends, so callers may hold the
    // reference and pointers into it. Page order matters, because the need functions take page 0
    // as the definition page. The List item puts its choices "W,O,S" into the button slot, so a
    // non-null button does not by itself mean that a button stands beside the field; test kind
    // first.
    static const std::vector<Page> p{
        {"tsdef",
         "Scenario definition",
         'D',
         {
             {"Scenario",
              0,
              false,
              {F("desc", "Description"), R("type"), R("operation"), F("depth", "Hole Depth"),
               F("casing", "Prev Casing depth"), F("jointlen", "Joint length"), F("bitdiam", "Bit Diameter"),
               F("spheight", "Stand Pipe height")}},
             {"Measured data range", 0, true, {F("mdtop", "Measured data range"), F("mdbot", "to")}},
             {"Accessories modelled in calcs", 0, false, {F("rollers", " Rollers"), F("central", "Centralisers")}},
             {"Base mud, surface values",
              1,
              false,
              {F("mudwt", " Mud Wt"),
               {It::List, "mudtype", "Mud Type", "W,O,S"},
               T("(Water, Oil or Synthetic)"),
               F("rpm600", "Fann readings   600"),
               F("rpm300", " 300"),
               F("rpm200", "200"),
               F("rpm100", "100"),
               F("rpm6", "6"),
               F("rpm3", "3"),
               F("pv", "PV - Plastic Viscosity"),
               F("yp", "and YP - Yield Point"),
               F("yldstr", "Fluid Yield Stress"),
               T("Used for Herschel-Bulkley. If blank. calculated from 6 and 3 rpm values"),
               B("btnpvyp", "PV/YP calc"),
               B("btnr600", "R600/R300 Calc"),
               B("btnrheo", "Rheology plot"),
               T("Herschel-Bulkley requires 600, 300 rpm plus 6 and 3 or Fluid Yield stress"),
               T("Power Law and Bingham Plastic require 600 and 300 rpm or enter PV and YP for BP")}},
             {"Well path, string and hole",
              2,
              false,
              {FB("path", "", "btnpath", "Path"), FB("string", "", "btnstring", "String"),
               FB("hole", "", "btnhole", "Hole"), B("btnfillwt", "Fill Wt Profile"),
               F("plandir", "Vertical section direction"), F("rotfact", "3D rotation"),
               F("north", "Relative coordinates Surface - North"), F("east", "East"), F("tvd", "TVD above MSL"),
               F("elevfact", "3D Elev factor")}},
             {"",
              2,
              false,
              {T("Red fields and data sets for Red buttons are compulsary"), T("Blue fields/data are optional."),
               T("Green Buttons define optional details when adjacent box is checked")}},
         }},
        {"tstad",
         "Torque and Drag",
         'T',
         {
             {"Block weights and torque",
              0,
              false,
              {F("sobw", "S/O Block Wt"), F("pubw", "P/U Block Wt"), F("robbw", "ROB Block Wt"),
               F("bittrq", "Initial Bit Torque"), F("inittrq", "Initial BHA Torque")}},
             {"Mud variations",
              0,
              false,
              {FB("mudprog", "", "btnmudprog", "Mud Program"), FB("awprofile", "", "btnannwt", "Ann Wt Profile"),
               FB("fwprofile", "", "btnfillwt2", "Fill Wt Profile"), B("btnffprof", "Base FF profile")}},
             {"Hydraulic lift",
              0,
              false,
              {F("hlflow", "Hydraulic Lift Flow"), F("hlfjet", "Correct for Jet Impact force"),
               F("hlfecd", "Correct for ECD effect on Buoyancy"), F("hlfdrag", "Correct for Viscous Drag in annulus")}},
             {"Measured Data", 0, true, {R("thc"), B("btnmdtad", "&Measured Data")}},
             {"Calculation intervals",
              0,
              false,
              {F("tcalcint", "Profile Calc Int"), F("trpint", "Surfac Calc interval")}},
             {"Risk calculations and  parameters",
              1,
              false,
              {F("wob", "Base WOB"), F("opull", "Base Overpull"), F("rpm", "Base RPM"), F("rop", "Base Speed"),
               F("ffmin", "FF min"), F("ffinc", "FF inc"), F("rpmmin", "RPM min"), F("rpminc", "RPM inc"),
               F("ropmin", "Speed min"), F("ropinc", "Speed inc"), S("wob", "WOB values"),
               S("opull", "Overpull values"), FB("wobint", "", "btnwobint", "WOB Intervals"),
               FB("opullint", "", "btnoplint", "Overpull Intervals"),
               FB("reamint", "", "btnreamint", "Reaming intervals"),
               T("Planning and Hindcast risk factors - Required when corresponding risk calculation selected"),
               T("If Mud, HLF, WOB or Overpull intervals are not defined or not selected then base values or risk "
                 "values will be used at all depths")}},
             {"Risk calculations",
              1,
              false,
              {T("2 character code used as prefix for output tables and plot definitions"),
               F("dfcalc", "DF - Drag Risk on Friction factor "), F("dwcalc", "DW - Drag risk on Weight on bit (WOB)"),
               F("docalc", "DO - Drag risk on Overpull"), F("rfcalc", "RF - Reaming risk on Friction factor"),
               F("rwcalc", "RW - Reaming risk on Weight on bit (WOB)"), F("rocalc", "RO - Reaming risk on Overpull"),
               F("rrcalc", "RR - Reaming risk on RPM"), F("rscalc", "RS - Reaming risk on Reaming Speed "),
               F("dacalc", "DA - Drag risk Apparent WOB  on FF"), F("racalc", "RA - Reaming risk Apparent WOB  on FF"),
               B("btnall", "&All Calcs"), B("btnnone", "&None")}},
             {"Apparent v Actual WOB calc",
              1,
              false,
              {F("wobinc", "WOB Incement"), F("wobmax", "WOB Max"), FB("wobdepth", "WOB Depth", "btneqtd", "=TD")}},
             {"Plots",
              2,
              false,
              {R("torient"), R("tplot"), F("taduser", "User Comments"),
               FB("tadnotes", "Notes", "btntadnotes", "&Notes"), F("tadbox", "Box around Note"),
               F("tadbg", "Text has transparent background"), F("dpdt", "Show diameter track on :  Profile plots"),
               F("dsdt", " Surface plots"), F("dtwidth", "Diameter Track Width"), F("wobplot", "Weight on Bit"),
               F("opullplot", "Overpull"), F("intwidth", "Interval Track Width"), T("as % of plot width"),
               F("tadgeo", "Show Geology"), F("tadside", "Side [L/R]"), F("tadthk", "Thickness"),
               F("tadoff", "Offset %")}},
         }},
        {"tshyd",
         "Hydraulics",
         'H',
         {
             {"Mud variations",
              0,
              false,
              {FB("mudprog", "", "btnmudprog2", "Mud Program"), FB("acprofile", "", "btnanncirc", "Ann Circ Profile"),
               FB("fcprofile", "", "btnfillcirc", "Fill Circ Profile"),
               FB("rockmech", "", "btnrockmech", "Rock Mechanics")}},
             {"Bypass",
              0,
              false,
              {{It::Bypass, "bytype", "Bypass Method"},
               F("bylfb", "Len fr Bot"),
               FB("byefa", "", "btnnozcalc", "Effect Flow area"),
               F("byflowpc", "Flow through bypass"),
               F("byflowmax", "Max flow"),
               T("0 for no maximum flow")}},
             {"Calculation",
              0,
              false,
              {F("viewpt", "ECD view point"), F("jndc", "Jet nozzle discharge coefficient"), T("Default 0.98"),
               R("hmodel"), F("hcalcint", "Profile Calc Interval"), F("trpint", "Surface Calc interval")}},
             {"Surface Equipment    Length, Effective ID",
              0,
              false,
              {F("surlen", "Hose pipe"), F("surid", "Effective ID"), F("swivlen", "Swivel"),
               F("swivid", "Effective ID"), F("splen", "Stand pipe"), F("spid", "Effective ID"),
               F("kellen", "Kelly/Top drive"), F("kelid", "Effective ID"), B("btnbithyd", "&Bit Hydraulics"),
               B("btnsurfhyd", "&Surface Hydraulics"), B("btnrheo2", "Rheology plot")}},
             {"Risk parameters",
              1,
              false,
              {F("flow", "Base Flow"), F("flowmin", "Flow min"), F("flowinc", "Flow inc"), S("mw", "MudWt change %"),
               S("rheo", "Rheo change %"), B("btneqmud", "=Mud"), B("btnsame", "Same"), S("hs", "Hole Size"),
               F("rop", "Base ROP"), S("rop", "ROP (cuttings)"), F("cdiam", "Base Cut Diam"),
               S("cdiam", "Diam cuttings"), F("agspos", "AGS Position")}},
             {"Risk calculations",
              1,
              false,
              {F("hfcalc", "HF - Hydraulics risk on Flow rate"),
               F("hmcalc", "HM - Hydraulics risk on Mud weight and rheology"),
               F("hscalc", "HS - Hydraulics risk on hole Size"),
               F("hrcalc", "HR - Hydraulics risk for cuttings on ROP"),
               F("hccalc", "HC - Hydraulics risk for Cuttings diameter"), B("btnhydall", "&All Calcs"),
               B("btnhydnone", "&None")}},
             {"Measured Data", 1, true, {R("hhc"), B("btnmdhyd", "&Measured Data")}},
             {"Applied Annulus Pressure",
              1,
              false,
              {R("ap"), F("chkfix", "Fixed"), F("targecd", "Target ECD"), R("targloch"),
               F("chkmin", "Minimum Choke  Pressure on plot")}},
             {"Plots",
              2,
              false,
              {R("horient"),
               R("hplot"),
               F("hyduser", "User Comments"),
               FB("hydnotes", "Notes", "btnhydnotes", "&Notes"),
               F("hydbox", "Box around Note"),
               F("hydbg", "Text has transparent background"),
               F("hyfgmin", "FG Min"),
               F("hyfgmax", "FG Max"),
               F("hyppmin", "PP Min"),
               F("hyppmax", "PP Max"),
               F("hycglow", "CG Low"),
               F("hycgmed", "CG Med"),
               F("hycghi", "CG High"),
               B("btnhycurves", "All Curves"),
               B("btnhynocurves", "&None"),
               F("rmoverlay", "Overlay Rock Mechanics on ECD plots?"),
               F("rmshade", "Add shading"),
               F("hpdt", "Show on Profile plots"),
               F("hsdt", "Show on Surface plots"),
               F("dtwidth", "Track Width"),
               F("sgcut", "Cuttings density"),
               F("hclean", "Clean curves"),
               F("hcut", "Cuttings corrected curves"),
               F("hydgeo", "Show Geology"),
               F("hydside", "Side [L/R]"),
               F("hydthk", "Thickness"),
               F("hydoff", "Offset %")}},
         }},
        {"tssas",
         "Surge and Swab",
         'S',
         {
             {"Mud columns",
              0,
              false,
              {FB("srgcol", "", "btnsrgcol", "Surge Mud column"), FB("swbcol", "", "btnswbcol", "Swab Mud Column"),
               FB("depeff", "", "btnssmde", "Mud Depth Effects"),
               FB("rockmech", "", "btnrockmech2", "Rock Mechanics")}},
             {"Calculation",
              0,
              false,
              {F("opensu", "Open pipe for Surge"), F("opensw", "Open Pipe for Swab"), F("viewpt", "ECD view point"),
               F("srgflow", "Surge Flow Rate"), F("swbflow", "Swab Flow Rate"),
               T("Only enter values if pumping during trip"), F("jndc", "Jet nozzle discharge coefficient"),
               T("Default 0.98"), F("dapcsu", "DAPC for Surge"), F("dapcsw", "DAPC for Swab"), R("smodel"),
               F("clingfact", "Clinging factor"), T("Default 0.45"), F("scalcint", "Profile Calc Interval"),
               F("trpint", "Surface Calc interval"), B("btnbithyd2", "&Bit Hydraulics"),
               B("btnrheo3", "Rheology plot")}},
             {"Measured Data", 0, true, {B("btnmdhyd2", "&Measured Data")}},
             {"Risk parameters",
              1,
              false,
              {F("speed", "Base string Velocity"), F("speedmin", "Velocity min"), F("speedinc", "Velocity incement"),
               T("Mud Weight, Rheology and Hole size risk parameters are the same as for Hydraulics"),
               S("mw", "MudWt change %"), S("rheo", "Rheo change %"), B("btneqmud2", "=Mud"), B("btnsame2", "Same"),
               S("hs", "Hole Size")}},
             {"Run Calculations for",
              1,
              false,
              {F("sucalc", "Surge"), F("swcalc", "Swab"), F("svcalc", "SV - Surge and Swab risk on string Velocity"),
               F("smcalc", "SM - Surge and Swab risk on Mud wt and rheology"),
               F("shcalc", "SH - Surge and Swab risk on Hole size"), B("btnsasall", "&All Calcs"),
               B("btnsasnone", "&None")}},
             {"Same as for Hydraulics",
              1,
              false,
              {F("targecd", "Target ECD"), F("chkfix", "Fixed"), F("chkmin", "Choke  Press - Min"), R("targlocs")}},
             {"Plots",
              2,
              false,
              {R("sorient"),
               R("splot"),
               F("sasuser", "User Comments"),
               FB("sasnotes", "Notes", "btnsasnotes", "&Notes"),
               F("sasbox", "Box around Note"),
               F("sasbg", "Text has transparent background"),
               F("ssfgmin", "FG Min"),
               F("ssfgmax", "FG Max"),
               F("ssppmin", "PP Min"),
               F("ssppmax", "PP Max"),
               F("sscglow", "CG Low"),
               F("sscgmed", "CG Med"),
               F("sscghi", "CG High"),
               B("btnsscurves", "All Curves"),
               B("btnssnocurves", "&None"),
               F("rmoverlay", "Overlay Rock Mechanics on ECD plots?"),
               F("rmshade", "Add shading"),
               F("spdt", "Show on Profile plots"),
               F("ssdt", "Show on Surface plots"),
               F("dtwidth", "Track Width"),
               F("sasgeo", "Show Geology"),
               F("sasside", "Side [L/R]"),
               F("sasthk", "Thickness"),
               F("sasoff", "Offset %")}},
         }},
    };
    return p;
}

// Each key used by a radio item in pages() has an entry here. Go by a button's value and not its
// position: tplot lists "Notes only" before "Create New", hplot and splot the other way round, yet
// N and C mean the same in all three. targloch and targlocs write one field and so must keep the
// same values, or a choice made on one page would match no button on the other.
const std::vector<RadioDef>& radios() {
    // radio() hands out addresses of these elements, which stay valid because the vector is const
    // and lasts as long as the program. Empty strings are allowed: thc and hhc have no title and
    // ap has no field, so test field before using it as a name.
    static const std::vector<RadioDef> r{
        {"type", "Scenario type", "type", {{"rbp", "Planning", "P"}, {"rba", "Analysis", "A"}}},
        {"operation",
         "Operation",
         "operation",
         {{"rbdr", "Drilling", "DR"},
          {"rbcs", "Casing", "CS"},
          {"rbto", "Trip/Ream Out", "TO"},
          {"rbti", "Trip/Ream In", "TI"}}},
        {"thc",
         "",
         "thc",
         {{"rbtadhc", "Hindcast calculation using MD values for Base parameters", "T"},
          {"rbtadov", "Overlay MD values on planning curves", "F"}}},
        {"hhc",
         "",
         "hhc",
         {{"rbhydhc", "Hindcast calculation using MD values for Base parameters", "T"},
          {"rbhydov", "Overlay MD values on planning curves", "F"}}},
        {"ap", "", "", {{"rbhnoap", "None", "N"}, {"rbhfixap", "Fixed", "F"}, {"rbhdapc", "DAPC correction", "D"}}},
        {"targloch",
         "Target loc",
         "targloc",
         {{"rbhbit", "Bit", "B"}, {"rbhtd", "TD", "T"}, {"rbhviewpt", "ViewPt", "V"}, {"rbhshoe", "Shoe", "S"}}},
        {"targlocs",
         "Target loc",
         "targloc",
         {{"rbsbit", "Bit", "B"}, {"rbstd", "TD", "T"}, {"rbsviewpt", "ViewPt", "V"}, {"rbsshoe", "Shoe", "S"}}},
        {"hmodel",
         "Rheology model",
         "hmodel",
         {{"rbplh", "Power Law", "P"}, {"rbbph", "Bingham Plastic", "B"}, {"rbhbh", "Herschel-Bulkley", "H"}}},
        {"smodel",
         "Rheology model",
         "smodel",
         {{"rbpls", "Power Law", "P"}, {"rbbps", "Bingham Plastic", "B"}, {"rbhbs", "Herschel-Bulkley", "H"}}},
        {"torient", "Plot orientation", "torient", {{"rbtadport", "Portrait", "P"}, {"rbtadland", "Landscape", "L"}}},
        {"horient", "Plot orientation", "horient", {{"rbhydport", "Portrait", "P"}, {"rbhydland", "Landscape", "L"}}},
        {"sorient", "Plot orientation", "sorient", {{"rbsasport", "Portrait", "P"}, {"rbsasland", "Landscape", "L"}}},
        {"tplot",
         "Plot creation",
         "tplot",
         {{"rbtadkeep", "Keep exisiting ", "K"},
          {"rbtadscale", "Scale only", "S"},
          {"rbtadnotes", "Notes only", "N"},
          {"rbtadnew", "Create New", "C"}}},
        {"hplot",
         "Plot creation",
         "hplot",
         {{"rbhydkeep", "Keep exisiting ", "K"},
          {"rbhydscale", "Scale only", "S"},
          {"rbhydnew", "Create new", "C"},
          {"rbhydnotes", "Notes only", "N"}}},
        {"splot",
         "Plot creation",
         "splot",
         {{"rbsaskeep", "Keep exisiting", "K"},
          {"rbsasscale", "Scale only", "S"},
          {"rbsasnew", "Create new", "C"},
          {"rbsasnotes", "Notes only", "N"}}},
    };
    return r;
}

// Walks the table from the top and returns the first entry with that key, so a second entry with
// an equal key would never be reached. key must not be null. The result points into the static
// table, so the caller must not delete it.
const RadioDef* radio(const char* key) {
    for (const RadioDef& d : radios())
        if (std::strcmp(d.key, key) == 0)
            return &d;
    // A misspelt key in pages() still compiles and shows up only here, at run time, so the caller
    // has to test the result before using it.
    return nullptr;
}

} // namespace zelkor::app::scenariolayout
