// The hydraulics calculators as a user drives them: bit hydraulics, surface
// pipe pressure and the rheology plot, over a scenario of the fixture.

#include "calc/tdfbithyd.h"
#include "calc/tdfsurfhyd.h"
#include "calc/tpfrheo.h"

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;

namespace {

class CalcDialogs : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        data::setunits(QString()); // oilfield units with their labels and decimals
        data::Dataset& s = data::table("scenario");
        s.append();
        const std::pair<const char*, QVariant> values[] = {
            {"mudwt", 10},   {"rpm600", 60},  {"rpm300", 40}, {"rpm200", 33},     {"rpm100", 24},  {"rpm6", 8},
            {"rpm3", 7},     {"hmodel", "B"}, {"jndc", 0},    {"bitdiam", 12.25}, {"flow", 400},   {"flowmin", 0},
            {"flowinc", 0},  {"surlen", 55},  {"surid", 3},   {"splen", 45},      {"spid", 3.826}, {"swivlen", 0},
            {"swivid", 2.5}, {"kellen", 40},  {"kelid", 3.25}};
        for (const auto& [f, v] : values)
            s.setValue(f, v);
        s.post();
        data::Dataset& str = data::table("string");
        str.append();
        str.setValue("type", "Bit ");
        str.setValue("pod", 8.5);
        str.setValue("efa", 0.75);
        str.post();
    }

    template <class T> T* child(QWidget* w, const QString& name) {
        T* c = w->findChild<T*>(name);
        EXPECT_TRUE(c) << name.toStdString();
        return c;
    }
    QString text(QWidget* w, const QString& name) { return child<QLineEdit>(w, name)->text(); }
    void type(QWidget* w, const QString& name, const QString& value) {
        QLineEdit* e = child<QLineEdit>(w, name);
        e->clear();
        QTest::keyClicks(e, value);
    }
    void click(QWidget* w, const QString& name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
};

TEST_F(CalcDialogs, FormsAreRegistered) {
    app::registerAllForms();
    for (const char* f : {"dfbithyd", "dfsurfhyd", "pfrheo"})
        EXPECT_TRUE(app::formRegistered(f)) << f;
}

TEST_F(CalcDialogs, BitHydraulicsWorkedExample) {
    app::Tdfbithyd dlg;
    dlg.show();
    // Prefilled from the scenario, the bit of the string overriding the diameter.
    EXPECT_EQ(text(&dlg, "editmw"), "10");
    EXPECT_EQ(text(&dlg, "editbd"), "8.5");
    EXPECT_EQ(text(&dlg, "edittfa"), "0.75");
    EXPECT_EQ(text(&dlg, "editflow1"), "400");
    EXPECT_EQ(text(&dlg, "editjndc"), "0");
    EXPECT_FALSE(child<QLineEdit>(&dlg, "editqty1")->isEnabled());
    type(&dlg, "editflow2", "");

    click(&dlg, "OKBtn");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_NEAR(data::texttofloat(text(&dlg, "editpbit1")), 245.9, 0.051);
    EXPECT_NEAR(data::texttofloat(text(&dlg, "edithhp1")), 57.4, 0.05);
    EXPECT_NEAR(data::texttofloat(text(&dlg, "editvel1")), 171.2, 0.051);
    EXPECT_NEAR(data::texttofloat(text(&dlg, "edithsi1")),
                data::texttofloat(text(&dlg, "edithhp1")) / (M_PI * 8.5 * 8.5 / 4), 0.001);
    EXPECT_EQ(text(&dlg, "editpbit2"), "");
    EXPECT_EQ(text(&dlg, "editimp2"), "");

    // Three 12/32 in nozzles make the flow area.
    QTest::mouseClick(child<QRadioButton>(&dlg, "rbnoz"), Qt::LeftButton);
    EXPECT_FALSE(child<QLineEdit>(&dlg, "edittfa")->isEnabled());
    type(&dlg, "editqty1", "3");
    type(&dlg, "editdiam1", "12");
    click(&dlg, "OKBtn");
    EXPECT_NEAR(data::texttofloat(text(&dlg, "edittfa")), 0.3313, 0.0051);

    // The first missing input stops with its message.
    click(&dlg, "btnreset");
    EXPECT_EQ(text(&dlg, "editqty1"), "");
    click(&dlg, "OKBtn");
    QTest::mouseClick(child<QRadioButton>(&dlg, "rbtfa"), Qt::LeftButton);
    type(&dlg, "edittfa", "0");
    click(&dlg, "OKBtn");
    type(&dlg, "edittfa", "0.75");
    type(&dlg, "editmw", "");
    click(&dlg, "OKBtn");
    type(&dlg, "editmw", "10");
    type(&dlg, "editbd", "x");
    click(&dlg, "OKBtn");
    EXPECT_EQ(shown(),
              (QStringList{"Enter nozzle sizes and quantities", "Enter TFA", "Enter Mudweight",
                           "'x' is not a valid floating point value for Bit diameter"}));
}

// Each result column is labelled with the unit of its values: the impact
// force is a force (kg), the pressure drop a pressure.
TEST_F(CalcDialogs, BitHydraulicsLabelsNameTheUnitsOfTheirValues) {
    QString u(30, u'1');
    u[1] = u[23] = '2'; // weight and jet impact force in kg
    u[11] = '2';        // pressure in kPa
    data::setunits(u);
    app::Tdfbithyd dlg;
    dlg.show();
    EXPECT_EQ(child<QLabel>(&dlg, "labif")->text(), data::units().jflab());
    EXPECT_EQ(child<QLabel>(&dlg, "labif")->text(), "kg");
    EXPECT_EQ(child<QLabel>(&dlg, "labpr")->text(), data::units().prlab());
    data::setunits(QString());
}

TEST_F(CalcDialogs, BitHydraulicsMessagesAreTranslated) {
    data::Dataset& texts = data::table("trsource");
    ASSERT_TRUE(texts.active());
    texts.append();
    texts.setValue("original", "Enter TFA");
    texts.setValue("translate", "Entrez la surface des duses");
    texts.post();
    shell::languagemode().flang = true;
    shell::context().ftrans = true;
    app::Tdfbithyd dlg;
    dlg.show();
    type(&dlg, "edittfa", "0");
    click(&dlg, "OKBtn");
    shell::languagemode() = {};
    shell::context().ftrans = false;
    EXPECT_EQ(shown(), QStringList{"Entrez la surface des duses"});
}

TEST_F(CalcDialogs, SurfacePipePressure) {
    data::Dataset& s = data::table("scenario");
    s.edit();
    s.setValue("flowmin", 800);
    s.setValue("flowinc", -100);
    s.post();
    app::Tdfsurfhyd dlg;
    dlg.show();
    EXPECT_EQ(text(&dlg, "editflow1"), "800");
    EXPECT_EQ(text(&dlg, "editflow5"), "400"); // a negative increment falls
    EXPECT_EQ(text(&dlg, "editspid"), "3.826");
    type(&dlg, "editflow3", "");
    click(&dlg, "btncalc");

    const QStringList hose = {"editpsurf1", "editpsurf2", "editpsurf3", "editpsurf4", "editpsurf5"};
    const QStringList stand = {"Editpsp1", "editpsp2", "Editpsp3", "Editpsp4", "Editpsp5"};
    const QStringList swivel = {"editpswiv1", "editpswiv2", "editpswiv3", "editpswiv4", "editpswiv5"};
    const QStringList kelly = {"editpkel1", "editpkel2", "editpkel3", "editpkel4", "editpkel5"};
    for (int c = 0; c < 5; ++c) {
        double sum = 0;
        for (const QStringList* item : {&hose, &stand, &swivel, &kelly})
            sum += data::texttofloat(text(&dlg, (*item)[c]).trimmed());
        EXPECT_NEAR(data::texttofloat(text(&dlg, "editptot" + QString::number(c + 1)).trimmed()), sum, 1e-9);
        EXPECT_EQ(data::texttofloat(text(&dlg, swivel[c]).trimmed()), 0.0); // no length
        if (c == 2)
            EXPECT_EQ(sum, 0.0); // no flow
        else
            EXPECT_GT(data::texttofloat(text(&dlg, hose[c]).trimmed()),
                      data::texttofloat(text(&dlg, stand[c]).trimmed())); // narrower and longer
    }
    EXPECT_GT(data::texttofloat(text(&dlg, "editptot1")), data::texttofloat(text(&dlg, "editptot2")));

    type(&dlg, "editswivlen", "6");
    type(&dlg, "editkelid", "3");
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray file = bytes(scen + "scenario.zkv");
    click(&dlg, "btnsave");
    // Save writes the record in memory; the file is saved with the scenario.
    EXPECT_EQ(s.asFloat("swivlen"), 6.0);
    EXPECT_EQ(s.asFloat("kelid"), 3.0);
    EXPECT_EQ(s.asFloat("surlen"), 55.0);
    EXPECT_EQ(bytes(scen + "scenario.zkv"), file);
}

TEST_F(CalcDialogs, RheologyPlotDrawsReadingsAndFits) {
    app::Tpfrheo dlg;
    dlg.resize(900, 700);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.plotdata().points.size(), 6u);
    QWidget* paper = dlg.findChild<QWidget*>("paper");
    ASSERT_TRUE(paper);
    const QImage img = paper->grab().toImage();
    img.save(QDir::tempPath() + "/zelkor-rheoplot.png");
    int blue = 0, green = 0, red = 0, black = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            blue += p == qRgb(0, 0, 255);
            green += p == qRgb(0, 255, 0);
            red += p == qRgb(255, 0, 0);
            black += p == qRgb(0, 0, 0);
        }
    EXPECT_GT(blue, 100);
    EXPECT_GT(green, 100);
    EXPECT_GT(red, 100);
    // The 600 rpm point: a black dot at the right edge of the frame, 60 of 70 dial units up.
    const int w = paper->width(), h = paper->height();
    const int x = int(std::lround(0.1 * w + 0.8 * w)), y = int(std::lround(0.9 * h - 60.0 / 70 * 0.8 * h));
    EXPECT_EQ(img.pixel(x, y), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
}

} // namespace
