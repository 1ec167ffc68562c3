#pragma once

// The one unit system in force. Values are stored in the first option of their
// category (feet, pounds, ppg, psi, inches, gpm ...); each well chooses a
// display option per category with a units string of 30 digits. A displayed
// value is the stored value times the option's factor (temperature also shifts
// by its offset), written with the option's decimals.
//
// Categories are numbered 1 to 30; the number is the `unittype` of a float
// field (0: no unit) and the n of the "<n>" unit tags in plot titles. The
// two-letter code names the unit list controls ("lbln", "cbwt" ...).

#include "data/status.h"

#include <QString>

#include <array>
#include <functional>
#include <span>

namespace zelkor::data {

inline constexpr int kUnitCategoryCount = 30;

struct UnitOption {
    const char* label; // UTF-8, untranslated
    double factor;     // display value = stored value x factor (-1: no conversion defined)
    int decimals;      // display decimals
    double offset = 0; // subtracted from the stored value before the factor (absolute temperature)
};

struct UnitCategory {
    int number;       // 1..30
    const char* code; // two letters
    const char* name; // long name, untranslated
    std::span<const UnitOption> options;
};

// The fixed table of the 30 categories in number order.
std::span<const UnitCategory> unitcategories();
// The category of a number, nullptr outside 1 to 30.
const UnitCategory* unitcategory(int cat);

// The state of the layer. Arrays are indexed by category number (element 0 is
// unused), so unitfacs[1] is the depth factor.
struct UnitSystem {
    template <class T> using PerCategory = std::array<T, kUnitCategoryCount + 1>;
    static constexpr PerCategory<double> ones() {
        PerCategory<double> a{};
        a.fill(1.0);
        return a;
    }

    QString unitsstr;            // the units string in force
    PerCategory<int> unitopts{}; // current option, 1-based
    PerCategory<double> unitfacs = ones();
    PerCategory<QString> unitlabs; // translated
    PerCategory<int> unitdecs{};
    double jointlength = -1; // feet; -1 when the scenario gives none

    // Indexed access for code that knows a field's unit type. scale is the
    // factor of the plot scales of plot definitions: the true display factor
    // of the unit type (19 as displayFactor gives it), so that a fixed scale
    // shows the same stretch of hole and the same values in any unit system.
    // Outside 1 to 30: factor and scale 1, label "", decimals the negated category (so 0 for
    // unit type 0), option 0, offset 0.
    double factor(int cat) const;
    double scale(int cat) const;
    const QString& label(int cat) const;
    int decimals(int cat) const;
    int option(int cat) const;
    double offset(int cat) const;

    // Named per-quantity values of the current options, read by editors, plots
    // and reports: each reads its category's array element, so a value lives
    // in one place. Before the first well's string is applied the factors are
    // 1, so nothing divides by zero. sffac is the side-force length factor;
    // with "Joint" the joint length / 100.
    double lnfac() const { return unitfacs[1]; }
    const QString& lnlab() const { return unitlabs[1]; }
    int lndec() const { return unitdecs[1]; }
    double lnscl() const { return unitfacs[1]; }
    double wtfac() const { return unitfacs[2]; }
    const QString& wtlab() const { return unitlabs[2]; }
    int wtdec() const { return unitdecs[2]; }
    double mwfac() const { return unitfacs[3]; }
    const QString& mwlab() const { return unitlabs[3]; }
    int mwdec() const { return unitdecs[3]; }
    const QString& awlab() const { return unitlabs[4]; }
    double tqfac() const { return unitfacs[5]; }
    const QString& tqlab() const { return unitlabs[5]; }
    int tqdec() const { return unitdecs[5]; }
    double difac() const { return unitfacs[6]; }
    const QString& dilab() const { return unitlabs[6]; }
    int didec() const { return unitdecs[6]; }
    double discl() const { return unitfacs[6]; }
    double dlfac() const { return unitfacs[8]; }
    const QString& dllab() const { return unitlabs[8]; }
    double frfac() const { return unitfacs[11]; }
    const QString& frlab() const { return unitlabs[11]; }
    int frdec() const { return unitdecs[11]; }
    double prfac() const { return unitfacs[12]; }
    const QString& prlab() const { return unitlabs[12]; }
    int prdec() const { return unitdecs[12]; }
    double ndfac() const { return unitfacs[13]; }
    const QString& ndlab() const { return unitlabs[13]; }
    int nddec() const { return unitdecs[13]; }
    double nafac() const { return unitfacs[14]; }
    const QString& nalab() const { return unitlabs[14]; }
    int nadec() const { return unitdecs[14]; }
    double nvfac() const { return unitfacs[15]; }
    const QString& nvlab() const { return unitlabs[15]; }
    int nvdec() const { return unitdecs[15]; }
    double hsfac() const { return unitfacs[16]; }
    const QString& hslab() const { return unitlabs[16]; }
    int hsdec() const { return unitdecs[16]; }
    double rpfac() const { return unitfacs[17]; }
    const QString& rplab() const { return unitlabs[17]; }
    int rpdec() const { return unitdecs[17]; }
    const QString& vllab() const { return unitlabs[18]; }
    double sffac() const { return unitfacs[19]; }
    const QString& sflab() const { return unitlabs[19]; }
    double tsfac() const { return unitfacs[20]; }
    const QString& tslab() const { return unitlabs[20]; }
    int tsdec() const { return unitdecs[20]; }
    const QString& tmlab() const { return unitlabs[23]; }
    double jffac() const { return unitfacs[24]; }
    const QString& jflab() const { return unitlabs[24]; }
    int jfdec() const { return unitdecs[24]; }
    const QString& fvlab() const { return unitlabs[25]; }
    double ypfac() const { return unitfacs[29]; }
    const QString& yplab() const { return unitlabs[29]; }
};

// The unit system in force.
UnitSystem& units();

// Every category to option 1 with factor 1, empty labels and 0
// decimals; the units string becomes 30 "1"s. Labels and decimals come with the
// first well's string. The joint length is kept.
void initunits();
// Applies a units string: character n is the option of category n; a blank,
// non-digit, zero, missing or too large character means option 1. Labels pass
// through the unit translator.
void setunits(const QString& unitsString);
// Hands the units string in force to the installed saver (which writes it into
// the current well's record and saves the well table), then applies it. The
// string is applied even when saving fails; the status says why it failed.
Status saveunits();
// Makes a well's units string the one in force, saves and applies it.
Status applywellunits(const QString& unitsString);
// The units string in force (as stored: may be empty or short).
QString getunits();
// Sets the option of one category in the units string (padded with blanks to
// 30 characters) without applying it: factors change at the next setunits.
// An option out of range is taken as option 1.
void setunitoption(int cat, int option);
// The joint length for the side-force "Joint" option; 0 or less clears it.
void setjointlength(double len);

QString unitcatname(int cat); // translated long name; "" outside 1 to 30
double unitfactor(int cat);
double unitscale(int cat);
QString unitlabel(int cat);
int unitdecimals(int cat);
int unitoption(int cat);
// Table values of an option, independent of the one in force ("Joint" gives
// its table -1): 1.0 and "" for a category or option out of range.
double optionfactor(int cat, int option);
QString optionlabel(int cat, int option); // translated
// The category of a two-letter code (exact, case-sensitive); 0 when unknown.
int unitcatno(const QString& code);

// Expands the "<n>" unit tags of a plot title into "(label)" and returns the
// text; factor receives the product of the tags' factors, divided instead of
// multiplied from the first "/" or whole word "per" or "to" before a tag on.
QString unittext(const QString& templ, double& factor);
// The factor unittext gives for the same title.
double unittextfactor(const QString& templ);

// Display conversion by a field's unit type. Unit type 19 is a side force per
// length: force factor x side-force length factor, force decimals. -999 marks
// a missing value and is never converted.
double displayFactor(int unitType);
int displayDecimals(int unitType);
double toDisplay(int unitType, double stored);
double fromDisplay(int unitType, double displayed);

// Hooks the application installs at start-up: the translator of unit texts
// (identity when none) and the saver of the units string into the current well
// (saveunits only applies when none).
using UnitTranslator = std::function<QString(const QString&)>;
using UnitsSaver = std::function<Status(const QString& unitsString)>;
void setUnitTranslator(UnitTranslator translator);
void setUnitsSaver(UnitsSaver saver);
// A unit text through the installed translator ("" stays "").
QString translateUnitText(const QString& text);

} // namespace zelkor::data
