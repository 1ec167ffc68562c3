// The red line of a result window that explains the five sensitivity cases.

#include "calc/tfresult.h"

#include "calc/calcinputs.h"
#include "data/units.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zelkor;

TEST(ResultRiskLine, ConvertsEachKindsCasesToDisplayUnits) {
    const QString before = data::getunits();
    // ROP in m/hr (option 2), diameters in mm (option 2).
    QString u = QString(30, '1');
    u[16] = '2';
    u[5] = '2';
    data::setunits(u);
    calc::ScenarioValues sc;
    sc.set("ffmin", 0.15);
    sc.set("ffinc", 0.05);
    sc.set("ropmin", 100);
    sc.set("ropinc", 10);
    for (int i = 1; i <= 5; ++i) {
        sc.set(QString("mw%1").arg(i), 1.0 + 0.1 * (i - 3));
        sc.set(QString("rheo%1").arg(i), 1.0);
        sc.set(QString("hs%1").arg(i), 8.5);
    }
    const struct {
        char family;
        char letter;
        const char* text;
    } cases[] = {
        {'d', 'f', "Risk index for FF :   1 = 0.15   2 = 0.2   3 = 0.25   4 = 0.3   5 = 0.35"},
        // Minimum and increment both converted: 100 and 10 ft/hr.
        {'d', 's', "Risk index for ROP in m/hr :   1 = 30.48   2 = 33.53   3 = 36.58   4 = 39.62   5 = 42.67"},
        {'h', 'm',
         "Risk index for Mudwt/Rheology change as fraction :   1 = 0.8/1   2 = 0.9/1   3 = 1/1   4 = 1.1/1"
         "   5 = 1.2/1"},
        {'s', 'h',
         "Risk index for Hole size change in mm :   1 = 215.9   2 = 215.9   3 = 215.9   4 = 215.9   5 = 215.9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::riskindexline(c.family, QChar(c.letter), false, sc), QString::fromLatin1(c.text))
            << c.family << c.letter;
    EXPECT_TRUE(app::riskindexline('d', QChar('x'), false, sc).isEmpty());
    data::setunits(before);
}

// The detail panels name each quantity once per family: a bare code in a
// surface window takes the profile window's caption and unit, its own rows
// stay its own, and no row is left without a caption.
TEST(ResultWindowSpecs, PanelRowsTakeTheFamilyNamesUnlessTheirOwn) {
    const struct {
        const char *form, *code, *caption, *unit;
    } cases[] = {
        {"tfdrsurf", "PUW*", "Pick Up Wt", "wt"},
        {"tfdrsurf", "OBT*", "Torque", "tq"},
        {"tfdrprof", "OBT*", "Off Bottom Torque", "tq"},
        {"tfdrsurf", "HELLIM", "Helical Buckling Limit", "wt"},
        {"tfhysurf", "ECDC*", "ECD including cuttings", "mw"},
        {"tfhysurf", "ESDC*", "ESD including cuttings", ""},
        {"tfhysurf", "BOTUP*", "Bottoms Up time", ""},
        {"tfhyprof", "BOTUP*", "Bottoms Up time", "=Hours"},
        {"tfsssurf", "PDYN*", "Dynamic pressure loss", "pr"},
        {"tfsssurf", "ECD*", "ECD at Bit", "mw"},
    };
    for (const auto& c : cases) {
        const app::ResultWindowSpec* spec = app::resultwindowspec(c.form);
        ASSERT_NE(spec, nullptr) << c.form;
        const auto row = std::find_if(spec->panel.begin(), spec->panel.end(),
                                      [&](const app::ResultPanelRow& r) { return r.quantity == c.code; });
        ASSERT_NE(row, spec->panel.end()) << c.form << ' ' << c.code;
        EXPECT_EQ(row->caption, c.caption) << c.form << ' ' << c.code;
        EXPECT_EQ(row->unit, c.unit) << c.form << ' ' << c.code;
    }
    for (const app::ResultWindowSpec& spec : app::resultwindowspecs()) {
        EXPECT_EQ(spec.definition, spec.formName.mid(2));
        EXPECT_EQ(spec.helpCode, spec.formName.mid(2));
        for (const app::ResultPanelRow& r : spec.panel)
            EXPECT_TRUE(r.caption.startsWith('#') || (!r.caption.isEmpty() && r.caption != r.quantity))
                << spec.formName.toStdString() << ' ' << r.quantity.toStdString();
    }
}
