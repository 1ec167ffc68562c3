// The red line of a result window that explains the five sensitivity cases.

#include "calc/tfresult.h"

#include "calc/calcinputs.h"
#include "data/units.h"

#include <gtest/gtest.h>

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
