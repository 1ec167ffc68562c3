/*
 * Converts between the units values are stored in and the ones the user sees, from constant option
 * tables per category plus one shared UnitSystem that caches the current choice. setunits decodes
 * a units string into option numbers, factors, decimals and translated labels; the accessors,
 * title expansion and toDisplay/fromDisplay then read that state. applywellunits stores the string
 * first, because saveunits takes it from the shared state, hands it to the saver and then applies
 * it. The joint length and the translator have to be in place before setunits runs, since their
 * effect on the cached values is computed there.
 */
#include "data/units.h"

#include <QRegularExpression>

#include <cmath>

namespace zelkor::data {

namespace {

constexpr double kMissing = -999.0;
constexpr int kSideForceLength = 19;
// The 1-based position of "Joint" in kSideForceLen. setunits tests it to replace the table's -1,
// so reordering that table means changing this too.
constexpr int kJointOption = 3;
// A joint of range 2 pipe, used when the scenario gives no joint length, so
// the "Joint" option never turns side forces negative.
constexpr double kDefaultJointLength = 30.0;

// Factors follow from the exact definitions: the international foot, inch and
// pound, the US gallon of 231 cubic inches, the barrel of 42 gallons and
// standard gravity.
constexpr double kFt = 0.3048;                 // m
constexpr double kIn = 0.0254;                 // m
constexpr double kLb = 0.45359237;             // kg
constexpr double kG = 9.80665;                 // m/s2
constexpr double kLbf = kLb * kG;              // N
constexpr double kGal = 231 * kIn * kIn * kIn; // m3
constexpr double kBbl = 42 * kGal;             // m3
constexpr double kCuFt = kFt * kFt * kFt;      // m3
constexpr double kPsi = kLbf / (kIn * kIn);    // Pa
// The ratio of the two lengths: 30 m is 98.43 ft, so 0.9843. A rate of 3 per 100 ft therefore
// shows as 2.953 per 30 m.
constexpr double kThirtyM = 30 / kFt / 100;    // 30 m in units of 100 ft

constexpr UnitOption kDepth[] = {{"ft", 1, 2}, {"m", kFt, 2}};
constexpr UnitOption kForce[] = {{"lbs", 1, 0},
                                 {"kg", kLb, 0},
                                 {"daN", kLbf / 10, 0},
                                 {"k lbs", 0.001, 3},
                                 {"tonnes", kLb / 1000, 3},
                                 {"k daN", kLbf / 10000, 3}};
// Mud weight from pounds per US gallon; a pressure gradient takes the weight
// under standard gravity.
constexpr double kPpg = kLb / kGal;        // kg/m3
constexpr double kPpgGradient = kPpg * kG; // Pa/m
// From Pa/m to psi/ft: times kFt gives pascals per foot, over kPsi gives psi. One ppg comes to
// about 0.05195, so 10 ppg shows as 0.519.
constexpr double kPpgPsiFt = kPpgGradient * kFt / kPsi;
constexpr UnitOption kMudWeight[] = {{"ppg", 1, 3},
                                     {"s.g.", kPpg / 1000, 4},
                                     {"kg/m3", kPpg, 1},
                                     {"kPa/m", kPpgGradient / 1000, 3},
                                     {"psi/ft", kPpgPsiFt, 3},
                                     {"lb/cft", kCuFt / kGal, 2},
                                     {"pptf", kPpgPsiFt * 1000, 1}};
constexpr UnitOption kAirWeight[] = {{"lbs/ft", 1, 2}, {"kg/m", kLb / kFt, 2}};
constexpr UnitOption kTorque[] = {
    {"ft-lbs", 1, 0}, {"Nm", kLbf* kFt, 0}, {"k ftlb", 0.001, 3}, {"kN.m", kLbf* kFt / 1000, 3}};
constexpr UnitOption kDiameter[] = {{"inches", 1, 3}, {"mm", 25.4, 2}};
constexpr UnitOption kFrictionFactor[] = {{"", 1, 3}};
constexpr UnitOption kDogleg[] = {{"\u00b0/100ft", 1, 3}, {"\u00b0/30m", kThirtyM, 3}};
constexpr UnitOption kAngle[] = {{"degrees", 1, 3}};
constexpr UnitOption kViscosity[] = {{"Seconds", 1, 0}};
constexpr UnitOption kFlowRate[] = {{"gpm", 1, 1},        {"lpm", kGal * 1000, 1}, {"m3/m", kGal, 3},
                                    {"bpm", 1.0 / 42, 2}, {"gps", 1.0 / 60, 2},    {"lps", kGal * 1000 / 60, 2}};
// ksc is the kilogram-force per square centimetre, Atm the standard atmosphere.
constexpr UnitOption kPressure[] = {{"psi", 1, 0},
                                    {"kPa", kPsi / 1000, 1},
                                    {"MPa", kPsi / 1e6, 2},
                                    {"Bar", kPsi / 1e5, 1},
                                    {"ksc", kPsi / 98066.5, 1},
                                    {"ksi", 0.001, 3},
                                    {"Atm", kPsi / 101325, 1}};
// Stored as a count of thirty-seconds of an inch, so 16 is 16 x 25.4 / 32 = 12.7 mm, shown as 13
// with 0 decimals.
constexpr UnitOption kNozzleDiameter[] = {{"1/32 inch", 1, 0}, {"mm", 25.4 / 32, 0}};
constexpr UnitOption kNozzleArea[] = {{"sq.in", 1, 3}, {"sq.mm", 645.16, 2}};
constexpr UnitOption kNozzleVelocity[] = {{"ft/sec", 1, 2},       {"m/sec", kFt, 2},  {"ft/min", 60, 1},
                                          {"m/min", kFt * 60, 1}, {"ft/hr", 3600, 0}, {"m/hr", kFt * 3600, 0}};
constexpr UnitOption kHsi[] = {{"HSI", 1, 3}};
constexpr UnitOption kRop[] = {{"ft/hr", 1, 2}, {"m/hr", kFt, 2}, {"ft/min", 1.0 / 60, 1}, {"m/min", kFt / 60, 1}};
constexpr UnitOption kVolume[] = {{"c.ft", 1, 1},
                                  {"gallons", kCuFt / kGal, 1},
                                  {"litres", kCuFt * 1000, 1},
                                  {"m3", kCuFt, 3},
                                  {"bbls", kCuFt / kBbl, 2}};
// "Joint" takes the joint length / 100 when applied; -1 is its table value.
constexpr UnitOption kSideForceLen[] = {{"100ft", 1, 2}, {"30m", kThirtyM, 2}, {"Joint", -1, 2}};
// "min/stand" and "spm" depend on a stand length and a pump displacement that
// the unit layer does not know; their -1 marks that no linear factor exists.
constexpr UnitOption kTripSpeed[] = {{"ft/min", 1, 2}, {"m/min", kFt, 2}, {"min/stand", -1, 2}};
constexpr UnitOption kDisplacementRate[] = {{"bbl/min", 1, 2}, {"m3/min", kBbl, 3}, {"spm", -1, 0}};
// A gradient is a temperature difference over a length, so it takes the 5/9 but no shift by 32: 1
// deg F/100ft is 0.9843 x 5/9 = 0.547 deg C/30m.
constexpr UnitOption kTempGradient[] = {{"deg F/100ft", 1, 3}, {"deg C/30m", kThirtyM * 5 / 9, 3}};
// Absolute temperature: deg C = (deg F - 32) x 5/9.
constexpr UnitOption kTemperature[] = {{"deg F", 1, 3}, {"deg C", 5.0 / 9, 3, 32}};
constexpr UnitOption kFlowVelocity[] = {{"ft/min", 1, 1},       {"m/min", kFt, 1}, {"ft/sec", 1.0 / 60, 2},
                                        {"m/sec", kFt / 60, 2}, {"ft/hr", 60, 0},  {"m/hr", kFt * 60, 0}};
// Labels follow the factors: 25.4 converts inches to millimetres, 1/12 to feet.
constexpr UnitOption kPitch[] = {{"inches", 1, 1}, {"mm", 25.4, 2}, {"ft", 1.0 / 12, 1}, {"m", kIn, 3}};
constexpr UnitOption kPower[] = {{"HP", 1, 0}, {"kW", 550 * kLbf* kFt / 1000, 0}};
constexpr UnitOption kMse[] = {{"psi", 1, 0},          {"MPa", kPsi / 1e6, 2},
                               {"Bar", kPsi / 1e5, 1}, {"ksc", kPsi / 98066.5, 1},
                               {"ksi", 0.001, 3},      {"Atm", kPsi / 101325, 1}};
constexpr UnitOption kYieldPoint[] = {{"lbs/100sqft", 1, 1}, {"Pa", kLbf / (100 * kFt * kFt), 1}};
constexpr UnitOption kAcceleration[] = {{"ft/sec2", 1, 3}, {"m/sec2", kFt, 3}};

// unitcategory and setunits index this by number - 1, so the rows must run from 1 to 30 in order
// and without gaps. The array size is fixed, so a row left out would still compile and leave an
// entry without options at the end.
const UnitCategory kCategories[kUnitCategoryCount] = {
    {1, "ln", "Depth", kDepth},
    {2, "wt", "Force", kForce},
    {3, "mw", "Mud Wt", kMudWeight},
    {4, "aw", "Air Wt", kAirWeight},
    {5, "tq", "Torque", kTorque},
    {6, "di", "Diameter", kDiameter},
    {7, "ff", "FF", kFrictionFactor},
    {8, "dl", "Dogleg", kDogleg},
    {9, "an", "Angle", kAngle},
    {10, "vi", "Viscosity", kViscosity},
    {11, "fr", "Flow rate", kFlowRate},
    {12, "pr", "Pressure", kPressure},
    {13, "nd", "Nozzle diam", kNozzleDiameter},
    {14, "na", "Nozzle Area", kNozzleArea},
    {15, "nv", "Nozzle Velocity", kNozzleVelocity},
    {16, "hs", "HSI", kHsi},
    {17, "rp", "ROP", kRop},
    {18, "vl", "Volume", kVolume},
    {19, "sf", "Side force length", kSideForceLen},
    {20, "ts", "Trip speed", kTripSpeed},
    {21, "dr", "Displacement Rate", kDisplacementRate},
    {22, "tg", "Temperature Gradient", kTempGradient},
    {23, "tm", "Temperature", kTemperature},
    {24, "jf", "Jet impact force", kForce}, // the jet impact force is a force
    {25, "fv", "Flow velocity", kFlowVelocity},
    {26, "pt", "Pitch (tube move)", kPitch},
    {27, "pw", "Electrical Power", kPower},
    {28, "ms", "MSE/DSE", kMse},
    {29, "yp", "Yield Point", kYieldPoint},
    {30, "pa", "Pipe Acceleration", kAcceleration},
};

// Built on the first call, so a hook can be installed even during static initialisation elsewhere.
// An empty function means none is installed and tests as false.
UnitTranslator& translatorHook() {
    static UnitTranslator hook;
    return hook;
}

UnitsSaver& saverHook() {
    static UnitsSaver hook;
    return hook;
}

bool validCategory(int cat) {
    return cat >= 1 && cat <= kUnitCategoryCount;
}

const UnitOption* optionOf(int cat, int option) {
    const UnitCategory* c = unitcategory(cat);
    if (!c || option < 1 || option > int(c->options.size()))
        return nullptr;
    return &c->options[option - 1];
}

// The option character n of a units string chooses; anything unreadable is 1.
int optionFromString(const QString& unitsString, int cat) {
    // cat must be 1 to 30, as the pointer is used without a test. setunits, the one caller, loops
    // over just that range.
    const int count = int(unitcategory(cat)->options.size());
    if (cat > unitsString.size())
        return 1;
    const QChar ch = unitsString.at(cat - 1);
    if (ch < u'0' || ch > u'9')
        return 1;
    // One character holds one digit, so a category can offer at most nine options. For Depth, with
    // two, "2" picks metres while "0" and "7" fall back to 1.
    const int option = ch.unicode() - u'0';
    return option >= 1 && option <= count ? option : 1;
}

// Divided by 100 because the stored side force is per 100 ft: a 40 ft joint gives 0.4, and -1 for
// no length gives 30 / 100 = 0.3.
double jointFactor(double jointlength) {
    return (jointlength > 0 ? jointlength : kDefaultJointLength) / 100.0;
}

// The number inside a unit tag, read the forgiving way typed numbers are:
// blanks trimmed, cut at a "." or blank, "," dropped; unreadable gives 0.
int tagNumber(QString s) {
    // The cuts come before parsing: " 12.5 " gives 12, "1,2" gives 12, and ".5" leaves nothing to
    // parse and so gives 0.
    s = s.trimmed();
    if (const auto dot = s.indexOf(u'.'); dot >= 0)
        s.truncate(dot);
    s.remove(u',');
    if (const auto blank = s.indexOf(u' '); blank >= 0)
        s.truncate(blank);
    bool ok = false;
    const double v = s.toDouble(&ok);
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined behaviour.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return 0;
    return int(v);
}

// Only whole words divide, so "Torque" and "Total" do not turn a title's
// factor upside down.
bool hasDivideWord(const QString& text) {
    static const QRegularExpression words(QStringLiteral("\\b(per|to)\\b"), QRegularExpression::CaseInsensitiveOption);
    return text.contains(u'/') || words.match(text).hasMatch();
}

} // namespace

std::span<const UnitCategory> unitcategories() {
    return kCategories;
}

const UnitCategory* unitcategory(int cat) {
    return validCategory(cat) ? &kCategories[cat - 1] : nullptr;
}

double UnitSystem::factor(int cat) const {
    return validCategory(cat) ? unitfacs[cat] : 1.0;
}
double UnitSystem::scale(int cat) const {
    // With force in kg and length in 30m this is 0.4536 x 0.9843 = 0.4464, so a stored 1000 shows
    // as 446.
    return cat == kSideForceLength ? unitfacs[2] * unitfacs[kSideForceLength] : factor(cat);
}
const QString& UnitSystem::label(int cat) const {
    // The function returns a reference, so the empty label needs storage that outlives the call.
    static const QString empty;
    return validCategory(cat) ? unitlabs[cat] : empty;
}
int UnitSystem::decimals(int cat) const {
    return validCategory(cat) ? unitdecs[cat] : -cat;
}
int UnitSystem::option(int cat) const {
    return validCategory(cat) ? unitopts[cat] : 0;
}
double UnitSystem::offset(int cat) const {
    const UnitOption* o = optionOf(cat, option(cat));
    return o ? o->offset : 0.0;
}

UnitSystem& units() {
    static UnitSystem state;
    return state;
}

void initunits() {
    UnitSystem& u = units();
    // The assignment below resets the whole state, jointlength included, so the value is carried
    // across it.
    const double jointlength = u.jointlength;
    u = UnitSystem();
    u.jointlength = jointlength;
    u.unitsstr = QString(kUnitCategoryCount, u'1');
    for (int n = 1; n <= kUnitCategoryCount; ++n) {
        u.unitopts[n] = 1;
        u.unitfacs[n] = 1;
        u.unitdecs[n] = 0;
    }
}

// Fills the state from the string but does not store the string in unitsstr; applywellunits does
// that. Short or unreadable text still gives a complete state, as each bad position falls back to
// option 1.
void setunits(const QString& unitsString) {
    UnitSystem& u = units();
    for (int n = 1; n <= kUnitCategoryCount; ++n) {
        const int option = optionFromString(unitsString, n);
        const UnitOption& o = kCategories[n - 1].options[option - 1];
        u.unitopts[n] = option;
        u.unitfacs[n] = o.factor;
        u.unitdecs[n] = o.decimals;
        u.unitlabs[n] = translateUnitText(QString::fromUtf8(o.label));
    }
    // Runs after the loop, which has just copied the table's -1 into the factor. A joint length
    // set later takes effect at the next setunits.
    if (u.unitopts[kSideForceLength] == kJointOption)
        u.unitfacs[kSideForceLength] = jointFactor(u.jointlength);
}

Status saveunits() {
    const QString unitsString = units().unitsstr;
    const Status saved = saverHook() ? saverHook()(unitsString) : Status::success();
    setunits(unitsString);
    return saved;
}

Status applywellunits(const QString& unitsString) {
    units().unitsstr = unitsString;
    return saveunits();
}

QString getunits() {
    return units().unitsstr;
}

void setunitoption(int cat, int option) {
    UnitSystem& u = units();
    // Padding before the write guarantees that index cat - 1 exists. Blanks read as option 1, so
    // "12" grows to 30 characters without changing any category's choice.
    if (u.unitsstr.size() < kUnitCategoryCount)
        u.unitsstr = u.unitsstr.leftJustified(kUnitCategoryCount, u' ');
    if (!validCategory(cat))
        return;
    // Corrected before it is written, so the character stored below is a digit between 1 and the
    // category's option count.
    if (!optionOf(cat, option))
        option = 1;
    u.unitsstr[cat - 1] = QChar(u'0' + option);
    u.unitopts[cat] = option;
}

void setjointlength(double len) {
    // NaN fails the first comparison and infinity the second test, so both end up as -1, which
    // jointFactor answers with its 30 ft default.
    units().jointlength = len > 0 && std::isfinite(len) ? len : -1;
}

QString unitcatname(int cat) {
    const UnitCategory* c = unitcategory(cat);
    return c ? translateUnitText(QString::fromUtf8(c->name)) : QString();
}

double unitfactor(int cat) {
    return units().factor(cat);
}
double unitscale(int cat) {
    return units().scale(cat);
}
QString unitlabel(int cat) {
    return units().label(cat);
}
int unitdecimals(int cat) {
    return units().decimals(cat);
}
int unitoption(int cat) {
    return units().option(cat);
}

double optionfactor(int cat, int option) {
    const UnitOption* o = optionOf(cat, option);
    return o ? o->factor : 1.0;
}

QString optionlabel(int cat, int option) {
    const UnitOption* o = optionOf(cat, option);
    return o ? translateUnitText(QString::fromUtf8(o->label)) : QString();
}

int unitcatno(const QString& code) {
    for (const UnitCategory& c : kCategories)
        if (code == QLatin1String(c.code))
            return c.number;
    return 0;
}

// Scans left to right, moving finished text from rest to text and folding each tag into factor.
// With Nm and m chosen, "Torque <5> per <1>" becomes "Torque (Nm) per (m)" and factor is 1.3558 /
// 0.3048 = 4.448.
QString unittext(const QString& templ, double& factor) {
    factor = 1.0;
    QString text;
    bool divide = false;
    // The whole title is kept: each pass consumes at least one character.
    QString rest = templ;
    while (!rest.isEmpty()) {
        const auto open = rest.indexOf(u'<');
        const auto close = rest.indexOf(u'>');
        if (open < 0 || close < 0) {
            text += rest;
            break;
        }
        if (open > 0) {
            const QString before = rest.left(open);
            text += before;
            // Once set it stays set: in "a/b <1> <2>" both tags divide.
            divide = divide || hasDivideWord(before);
        }
        // A ">" ahead of the "<" is literal and has already been copied with the text before the
        // "<". Restarting at the "<" pairs it with its own ">"; open is above 0 here, so rest gets
        // shorter.
        if (close < open) {
            rest = rest.mid(open);
            continue;
        }
        const int cat = tagNumber(rest.mid(open + 1, close - open - 1));
        // A tag without a positive number, such as "<x>", disappears from the text and leaves the
        // factor alone.
        if (cat > 0) {
            text += u'(' + unitlabel(cat) + u')';
            const double f = unitfactor(cat);
            if (!divide)
                factor *= f;
            else if (f != 0)
                factor /= f;
        }
        rest = rest.mid(close + 1);
    }
    return text;
}

double unittextfactor(const QString& templ) {
    double factor = 1.0;
    unittext(templ, factor);
    return factor;
}

double displayFactor(int unitType) {
    return units().scale(unitType);
}

int displayDecimals(int unitType) {
    const UnitSystem& u = units();
    return unitType == kSideForceLength ? u.wtdec() : u.decimals(unitType);
}

double toDisplay(int unitType, double stored) {
    if (stored == kMissing)
        return stored;
    // The shift comes before the factor: 212 deg F gives (212 - 32) x 5/9 = 100 deg C. Categories
    // without an offset subtract 0.
    return (stored - units().offset(unitType)) * displayFactor(unitType);
}

double fromDisplay(int unitType, double displayed) {
    if (displayed == kMissing)
        return displayed;
    // Undoes toDisplay in reverse order: 100 deg C / (5/9) = 180, plus 32 gives 212 deg F. A zero
    // factor cannot be inverted, so the number is then left undivided.
    const double f = displayFactor(unitType);
    return (f != 0 ? displayed / f : displayed) + units().offset(unitType);
}

void setUnitTranslator(UnitTranslator translator) {
    translatorHook() = std::move(translator);
}

void setUnitsSaver(UnitsSaver saver) {
    saverHook() = std::move(saver);
}

QString translateUnitText(const QString& text) {
    // Empty text stops here, so the translator is not called for a blank label such as the
    // friction factor's.
    if (text.isEmpty() || !translatorHook())
        return text;
    return translatorHook()(text);
}

} // namespace zelkor::data
