#include "data/units.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::data;

namespace {

// A units string with the given options (category, option); every other
// category at option 1.
QString unitsWith(std::initializer_list<std::pair<int, int>> options) {
    QString s(kUnitCategoryCount, u'1');
    for (auto [cat, opt] : options)
        s[cat - 1] = QChar(u'0' + opt);
    return s;
}

class Units : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        setUnitTranslator({});
        setUnitsSaver({});
        setjointlength(-1);
        initunits();
    }
};

} // namespace

TEST_F(Units, TableHoldsThirtyCategoriesWithStoredUnitFirst) {
    const char* codes[] = {"ln", "wt", "mw", "aw", "tq", "di", "ff", "dl", "an", "vi", "fr", "pr", "nd", "na", "nv",
                           "hs", "rp", "vl", "sf", "ts", "dr", "tg", "tm", "jf", "fv", "pt", "pw", "ms", "yp", "pa"};
    ASSERT_EQ(unitcategories().size(), 30u);
    size_t optionCount = 0;
    for (int n = 1; n <= 30; ++n) {
        const UnitCategory& c = unitcategories()[n - 1];
        EXPECT_EQ(c.number, n);
        EXPECT_STREQ(c.code, codes[n - 1]);
        EXPECT_EQ(unitcatno(QString::fromLatin1(codes[n - 1])), n);
        EXPECT_EQ(c.options[0].factor, 1.0) << c.code;
        optionCount += c.options.size();
    }
    EXPECT_EQ(optionCount, 102u);
    EXPECT_EQ(unitcatno("LN"), 0);
    EXPECT_EQ(unitcatno("xx"), 0);
    EXPECT_EQ(unitcatno(""), 0);
}

TEST_F(Units, InitSetsFirstOptionsWithoutLabelsOrDecimals) {
    setunits(unitsWith({{1, 2}, {2, 4}}));
    initunits();
    EXPECT_EQ(getunits(), QString(30, u'1'));
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(unitoption(n), 1);
        EXPECT_EQ(unitfactor(n), 1.0);
        EXPECT_EQ(unitscale(n), 1.0);
        EXPECT_EQ(unitlabel(n), "");
        EXPECT_EQ(unitdecimals(n), 0);
    }
    EXPECT_EQ(units().lnfac(), 1.0);
    EXPECT_EQ(units().wtfac(), 1.0);
}

TEST_F(Units, UnreadableOrTooLargeCharactersChooseTheFirstOption) {
    struct Case {
        QString units;
        int depthOption;
    } cases[] = {
        {"2" + QString(29, u'1'), 2},
        {QString(30, u'9'), 1},
        {"", 1},
        {"0", 1},
        {" 2", 1},
        {"x", 1},
        {"-", 1},
        {"3", 1}, // depth has two options
    };
    for (const Case& c : cases) {
        setunits(c.units);
        EXPECT_EQ(unitoption(1), c.depthOption) << c.units.toStdString();
        for (int n = 2; n <= 30; ++n)
            EXPECT_EQ(unitoption(n), n == 2 && c.units == " 2" ? 2 : 1) << c.units.toStdString() << " cat " << n;
    }
}

TEST_F(Units, UnitsStringSetsFactorsLabelsDecimalsAndNamedValues) {
    // Metric choice of the unit dialog: m, tonnes, s.g., kg/m, kN.m, mm, lpm, kPa, litres, deg C.
    setunits(unitsWith({{1, 2}, {2, 5}, {3, 2}, {4, 2}, {5, 4}, {6, 2}, {11, 2}, {12, 2}, {18, 3}, {23, 2}}));
    const UnitSystem& u = units();
    EXPECT_DOUBLE_EQ(u.lnfac(), 0.3048);
    EXPECT_EQ(u.lnlab(), "m");
    EXPECT_EQ(u.lndec(), 2);
    // Plot scales convert by the true factors: a fixed scale is the same
    // stretch of hole and the same values in either unit system.
    EXPECT_DOUBLE_EQ(u.lnscl(), 0.3048);
    EXPECT_DOUBLE_EQ(unitscale(2), 0.00045359237);
    EXPECT_DOUBLE_EQ(unitscale(12), u.prfac());
    EXPECT_DOUBLE_EQ(u.wtfac(), 0.00045359237);
    EXPECT_EQ(u.wtlab(), "tonnes");
    EXPECT_EQ(u.wtdec(), 3);
    EXPECT_NEAR(u.mwfac(), 0.119826427, 1e-9);
    EXPECT_EQ(u.mwdec(), 4);
    EXPECT_EQ(u.awlab(), "kg/m");
    EXPECT_EQ(u.tqlab(), "kN.m");
    EXPECT_DOUBLE_EQ(u.discl(), 25.4);
    EXPECT_EQ(u.frlab(), "lpm");
    EXPECT_NEAR(u.prfac(), 6.894757293, 1e-9);
    EXPECT_EQ(u.vllab(), "litres");
    EXPECT_EQ(u.tmlab(), "deg C");
    // Untouched categories keep their first option, with its label now set.
    EXPECT_EQ(u.dllab(), QString::fromUtf8("\u00b0/100ft"));
    EXPECT_EQ(u.yplab(), "lbs/100sqft");
    EXPECT_EQ(u.jflab(), "lbs");
    // The indexed access agrees with the named values.
    EXPECT_EQ(u.factor(1), u.lnfac());
    EXPECT_EQ(u.label(2), u.wtlab());
    EXPECT_EQ(u.decimals(3), u.mwdec());
    EXPECT_EQ(u.scale(6), u.discl());
    EXPECT_EQ(unitoption(23), 2);
}

// Every conversion factor against the published definition of its units:
// ft = 0.3048 m, in = 0.0254 m, lb = 0.45359237 kg, lbf = 4.4482216152605 N,
// US gal = 3.785411784 L, bbl = 42 gal, psi = 6.894757293168 kPa,
// kgf/cm2 = 98.0665 kPa, atm = 101.325 kPa, hp = 745.69987158227 W.
TEST_F(Units, EveryFactorFollowsItsDefinition) {
    const double ft = 0.3048, lb = 0.45359237, lbfN = 4.4482216152605, galL = 3.785411784, psiKPa = 6.894757293168;
    const double cuftL = 28.316846592, bblL = 42 * galL, ppgKgM3 = 119.826427316897;
    struct Case {
        int cat, option;
        double factor;
    } cases[] = {
        {1, 2, ft},
        {2, 2, lb},
        {2, 3, lbfN / 10},
        {2, 4, 0.001},
        {2, 5, lb / 1000},
        {2, 6, lbfN / 10000},
        {3, 2, ppgKgM3 / 1000},
        {3, 3, ppgKgM3},
        {3, 4, ppgKgM3 * 9.80665 / 1000},
        {3, 5, 12.0 / 231},
        {3, 6, 1728.0 / 231},
        {3, 7, 12000.0 / 231},
        {4, 2, lb / ft},
        {5, 2, lbfN * ft},
        {5, 3, 0.001},
        {5, 4, lbfN * ft / 1000},
        {6, 2, 25.4},
        {8, 2, 30 / (100 * ft)},
        {11, 2, galL},
        {11, 3, galL / 1000},
        {11, 4, 1.0 / 42},
        {11, 5, 1.0 / 60},
        {11, 6, galL / 60},
        {12, 2, psiKPa},
        {12, 3, psiKPa / 1000},
        {12, 4, psiKPa / 100},
        {12, 5, psiKPa / 98.0665},
        {12, 6, 0.001},
        {12, 7, psiKPa / 101.325},
        {13, 2, 25.4 / 32},
        {14, 2, 645.16},
        {15, 2, ft},
        {15, 3, 60},
        {15, 4, 60 * ft},
        {15, 5, 3600},
        {15, 6, 3600 * ft},
        {17, 2, ft},
        {17, 3, 1.0 / 60},
        {17, 4, ft / 60},
        {18, 2, cuftL / galL},
        {18, 3, cuftL},
        {18, 4, cuftL / 1000},
        {18, 5, cuftL / bblL},
        {19, 2, 30 / (100 * ft)},
        {20, 2, ft},
        {21, 2, bblL / 1000},
        {22, 2, 30 / (100 * ft) * 5 / 9},
        {23, 2, 5.0 / 9},
        {24, 2, lb},
        {24, 3, lbfN / 10},
        {25, 2, ft},
        {25, 3, 1.0 / 60},
        {25, 4, ft / 60},
        {25, 5, 60},
        {25, 6, 60 * ft},
        {26, 2, 25.4},
        {26, 3, 1.0 / 12},
        {26, 4, 0.0254},
        {27, 2, 0.74569987158227},
        {28, 2, psiKPa / 1000},
        {28, 3, psiKPa / 100},
        {28, 4, psiKPa / 98.0665},
        {28, 5, 0.001},
        {28, 6, psiKPa / 101.325},
        {29, 2, lbfN / (100 * ft * ft)},
        {30, 2, ft},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(optionfactor(c.cat, c.option) / c.factor, 1.0, 1e-9)
            << unitcategory(c.cat)->code << " option " << c.option;

    // 85,000 lbs in tonnes, as the hook load showed it.
    setunits(unitsWith({{2, 5}}));
    EXPECT_NEAR(toDisplay(2, 85000), 38.555, 0.0005);
}

TEST_F(Units, OutOfRangeCategoriesAndOptionsGiveDefaults) {
    setunits(unitsWith({{1, 2}}));
    EXPECT_EQ(unitdecimals(0), 0);
    EXPECT_EQ(unitdecimals(31), -31);
    EXPECT_EQ(unitfactor(0), 1.0);
    EXPECT_EQ(unitscale(31), 1.0);
    EXPECT_EQ(unitlabel(-1), "");
    EXPECT_EQ(unitoption(31), 0);
    EXPECT_EQ(unitcatname(0), "");
    EXPECT_EQ(unitcatname(22), "Temperature Gradient");
    EXPECT_EQ(optionfactor(1, 2), 0.3048);
    EXPECT_EQ(optionfactor(1, 3), 1.0);
    EXPECT_EQ(optionfactor(1, 0), 1.0);
    EXPECT_EQ(optionfactor(31, 1), 1.0);
    EXPECT_EQ(optionlabel(2, 6), "k daN");
    EXPECT_EQ(optionlabel(2, 7), "");
    EXPECT_EQ(optionlabel(0, 1), "");
}

TEST_F(Units, PitchLabelsMatchTheirFactors) {
    EXPECT_EQ(optionlabel(26, 2), "mm");
    EXPECT_DOUBLE_EQ(optionfactor(26, 2), 25.4);
    EXPECT_EQ(optionlabel(26, 3), "ft");
    EXPECT_DOUBLE_EQ(optionfactor(26, 3), 1.0 / 12);
}

TEST_F(Units, JointOptionUsesTheJointLength) {
    const QString joint = unitsWith({{19, 3}});
    setjointlength(31.5);
    setunits(joint);
    EXPECT_DOUBLE_EQ(units().sffac(), 0.315);
    EXPECT_DOUBLE_EQ(unitfactor(19), 0.315);
    EXPECT_EQ(units().sflab(), "Joint");

    // Without a joint length a 30 ft joint stands in, never a negative factor.
    setjointlength(0);
    EXPECT_EQ(units().jointlength, -1);
    setunits(joint);
    EXPECT_DOUBLE_EQ(units().sffac(), 0.3);

    // The joint length changes the factor only when the string is applied again.
    setjointlength(40);
    EXPECT_DOUBLE_EQ(units().sffac(), 0.3);
    setunits(unitsWith({{19, 2}}));
    EXPECT_DOUBLE_EQ(units().sffac(), 30 / (100 * 0.3048));
    EXPECT_EQ(optionfactor(19, 3), -1.0);
}

TEST_F(Units, UnitTextExpandsTagsAndDividesAfterWholeDivideWords) {
    setunits(unitsWith({{1, 2}, {2, 4}, {5, 3}, {11, 2}, {12, 2}}));
    const double m = 0.3048, kPa = 6.894757293168, lpm = 3.785411784;
    struct Case {
        const char* title;
        const char* text;
        double factor;
    } cases[] = {
        {"Hook load <2>", "Hook load (k lbs)", 0.001},
        {"<12>/<1>", "(kPa)/(m)", kPa / m},
        {"Torque <5>", "Torque (k ftlb)", 0.001}, // "to" inside a word does not divide
        {"Total <2>", "Total (k lbs)", 0.001},
        {"Weight per <1>", "Weight per (m)", 1 / m},
        {"Pressure PER <12>", "Pressure PER (kPa)", 1 / kPa},
        {"Depth to <1>", "Depth to (m)", 1 / m},
        {"Flow <11> per <1> and <2>", "Flow (lpm) per (m) and (k lbs)", lpm / m / 0.001},
        {"Plain title", "Plain title", 1},
        {"", "", 1},
        {"a > b <2>", "a > b (k lbs)", 0.001},
        {"<0> x <abc> <31>", " x  ()", 1},
        {"< 2 >", "(k lbs)", 0.001},
        {"Unclosed <2", "Unclosed <2", 1},
    };
    for (const Case& c : cases) {
        double factor = -5;
        EXPECT_EQ(unittext(QString::fromUtf8(c.title), factor), QString::fromUtf8(c.text)) << c.title;
        EXPECT_NEAR(factor, c.factor, 1e-9 * std::abs(c.factor)) << c.title;
        // The factor of a title always matches the units its text shows.
        EXPECT_DOUBLE_EQ(unittextfactor(QString::fromUtf8(c.title)), factor) << c.title;
    }
}

TEST_F(Units, UnitTextKeepsLongTitlesWhole) {
    setunits(unitsWith({{1, 2}}));
    const QString tail(150, u'x');
    double factor = 0;
    EXPECT_EQ(unittext("Depth <1> " + tail + " <1>", factor), "Depth (m) " + tail + " (m)");
    EXPECT_DOUBLE_EQ(factor, 0.3048 * 0.3048);
}

TEST_F(Units, DisplayConversionByUnitType) {
    setjointlength(31.5);
    setunits(unitsWith({{1, 2}, {2, 4}, {19, 3}, {22, 2}, {23, 2}}));
    struct Case {
        int unitType;
        double stored;
        double shown;
    } cases[] = {
        {1, 1000, 304.8},  {0, 12.5, 12.5},                      // no unit
        {31, 12.5, 12.5},                                        // unknown unit type
        {2, 250000, 250},                                        // k lbs
        {19, 1000, 0.315},                                       // side force per joint: k lbs x joint / 100
        {23, 212, 100},                                          // deg F to deg C with the offset
        {23, 32, 0},       {23, -40, -40},   {22, 1, 0.5468066}, // a gradient has no offset
        {23, -999, -999},                                        // missing values are never converted
        {1, -999, -999},   {19, -999, -999},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(toDisplay(c.unitType, c.stored), c.shown, 1e-4) << c.unitType << " " << c.stored;
        EXPECT_NEAR(fromDisplay(c.unitType, c.shown), c.stored, 1e-3) << c.unitType << " " << c.shown;
    }
    EXPECT_EQ(fromDisplay(23, -999), -999);
    EXPECT_DOUBLE_EQ(displayFactor(19), 0.001 * 0.315);
    EXPECT_EQ(displayDecimals(19), 3);
    EXPECT_EQ(displayDecimals(1), 2);
    EXPECT_EQ(displayDecimals(0), 0);
    // A value shown at its decimals and entered again returns to what was stored.
    EXPECT_DOUBLE_EQ(fromDisplay(1, 304.80), 1000.0);
}

TEST_F(Units, SaveHandsTheStringToTheWellAndApplies) {
    QStringList saved;
    setUnitsSaver([&](const QString& s) {
        saved << s;
        return Status::success();
    });
    const QString metric = unitsWith({{1, 2}});
    EXPECT_TRUE(applywellunits(metric).ok());
    EXPECT_EQ(saved, QStringList{metric});
    EXPECT_EQ(units().lnlab(), "m");

    // A failed save is reported, and the units are still in force for this run.
    setUnitsSaver([](const QString&) { return Status::error("wells.zkv could not be written"); });
    const Status st = applywellunits(unitsWith({{2, 4}}));
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.message(), "wells.zkv could not be written");
    EXPECT_EQ(units().wtlab(), "k lbs");
    EXPECT_EQ(units().lnlab(), "ft");
}

TEST_F(Units, ListChangesEditTheStringUntilItIsSaved) {
    // An empty well string stays empty until a list change pads it.
    EXPECT_TRUE(applywellunits("").ok());
    EXPECT_EQ(getunits(), "");
    EXPECT_EQ(unitoption(1), 1);

    setunitoption(1, 2);
    setunitoption(12, 7);
    setunitoption(0, 2); // unknown category: only the padding happens
    setunitoption(2, 9); // no such force option
    EXPECT_EQ(getunits(), "21" + QString(9, u' ') + "7" + QString(18, u' '));
    EXPECT_EQ(unitoption(1), 2);
    EXPECT_EQ(units().lnfac(), 1.0); // factors wait for the save

    EXPECT_TRUE(saveunits().ok());
    EXPECT_DOUBLE_EQ(units().lnfac(), 0.3048);
    EXPECT_EQ(units().prlab(), "Atm");
    EXPECT_EQ(unitoption(13), 1); // blanks read as the first option
}

TEST_F(Units, LabelsAndNamesPassThroughTheTranslator) {
    setUnitTranslator([](const QString& s) { return "[" + s + "]"; });
    setunits(unitsWith({{1, 2}}));
    EXPECT_EQ(units().lnlab(), "[m]");
    EXPECT_EQ(unitlabel(7), ""); // the friction factor has no unit
    EXPECT_EQ(optionlabel(2, 4), "[k lbs]");
    EXPECT_EQ(unitcatname(1), "[Depth]");
    double factor = 0;
    EXPECT_EQ(unittext("Depth <1>", factor), "Depth ([m])");
}
