#include "pathplan/tdfpathplots.h"

#include "../shell/modal.h"
#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/tdfflash.h"
#include "wellbore/ttfpath.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class PathPlotsDialog : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        data::setunits(QString(30, u'1'));
        registerAllForms();
        data::Dataset& sc = data::table("scenario");
        sc.emptyDataSet();
        sc.append();
        sc.setValue("depth", 3000.0);
        sc.setValue("plandir", 30.0);
        sc.setValue("rotfact", 20.0);
        sc.setValue("elevfact", 0.4);
        sc.post();
    }
    // Path letters of the curves of a plot's graph 1, by curve number.
    static QString letters(const QString& code) {
        data::Dataset& c = data::table("pplcrv");
        std::map<int, QString> byNo;
        for (c.first(); !c.eof(); c.next())
            if (c.asString("plot") == code && c.asInteger("graph") == 1)
                byNo[c.asInteger("no")] = c.asString("path");
        QString out;
        for (auto& [no, l] : byNo)
            out += l;
        return out;
    }
    static void shot(QWidget* w, const char* name) {
        if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(out));
            w->grab().save(QString::fromLocal8Bit(out) + '/' + name);
        }
    }
};

TEST_F(PathPlotsDialog, DrivenUnseenRowsTakeTheirPathsAndKeepThemForTheNextUse) {
    ASSERT_TRUE(generatestdpathplots("P", "C"));
    EXPECT_EQ(letters("PLAN"), "PC"); // the third row, never chosen, draws nothing
    EXPECT_EQ(letters("ALLREACH"), "PPP");
    EXPECT_TRUE(QFileInfo::exists(scen + "pplhdr.zkv"));
    // The 3-D boxes came from the scenario and went back into its file.
    EXPECT_TRUE(QFileInfo::exists(scen + "scenario.zkv"));

    // A later drive that names only the first row keeps rows 2 and 3 as they were.
    ASSERT_TRUE(generatestdpathplots("A"));
    EXPECT_EQ(letters("3D"), "AC");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
}

TEST_F(PathPlotsDialog, GenPlotsOfThePathEditorWritesTheChosenPlots) {
    auto* editor = qobject_cast<Ttfpath*>(createForm("tfpath"));
    ASSERT_TRUE(editor);
    editor->show();
    auto* gen = editor->findChild<QPushButton*>("btnplot");
    ASSERT_TRUE(gen);
    EXPECT_TRUE(gen->isEnabled());

    bool driven = false;
    test::whenModal<Tdfpathplots>([&](Tdfpathplots* d) {
        ASSERT_TRUE(d);
        driven = true;
        // Shown: calculation path first, the others none; the view from the scenario.
        EXPECT_TRUE(d->pathbutton(0, "C")->isChecked());
        EXPECT_TRUE(d->pathbutton(1, "N")->isChecked());
        EXPECT_TRUE(d->pathbutton(2, "N")->isChecked());
        EXPECT_EQ(d->editrot->text(), "20");
        EXPECT_EQ(d->editelev->text(), "0.4");
        shot(d, "dfpathplots.png");
        // Reverse with only the composite checked selects the other seven.
        d->btnnoneClick();
        d->chkplot[7]->setChecked(true);
        QTest::mouseClick(d->findChild<QPushButton*>("btnrev"), Qt::LeftButton);
        EXPECT_FALSE(d->chkplot[7]->isChecked());
        EXPECT_TRUE(d->chkplot[0]->isChecked());
        QTest::mouseClick(d->pathbutton(1, "P"), Qt::LeftButton);
        d->editrot->setText("90");
        // The confirmation flash closes itself; close it at once.
        test::whenModal<Tdfflash>([](Tdfflash* f) {
            if (f)
                f->accept();
        });
        QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(gen, Qt::LeftButton);
    EXPECT_TRUE(driven);
    EXPECT_EQ(letters("PLAN"), "CP");
    EXPECT_EQ(letters("COMPOSITE"), ""); // not selected
    EXPECT_DOUBLE_EQ(data::table("scenario").asFloat("rotfact"), 90);
    delete editor;
}

TEST_F(PathPlotsDialog, ABadRotationStopsTheGeneration) {
    Tdfpathplots d;
    d.editrot->setText("abc");
    EXPECT_FALSE(d.OKBtnClick());
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(letters("PLAN"), "");
    EXPECT_DOUBLE_EQ(data::table("scenario").asFloat("rotfact"), 20);
}

// A colour, thickness, rotation or elevation that does not read whole is
// refused with its caption before the view is saved or a plot generated.
TEST_F(PathPlotsDialog, BoxesThatDoNotReadWholeStopTheGeneration) {
    Tdfpathplots d;
    const QByteArray scenario = test::readAll(scen + "scenario.zkv");
    const struct {
        QLineEdit* box;
        const char* text;
        const char* message;
    } cases[] = {
        {d.editthk[0], "2x", "'2x' is not a valid integer value for Thickness (1-4)"},
        {d.editcol[1], "255 red", "'255 red' is not a valid integer value for Colour"},
        {d.editrot, "20x", "'20x' is not a valid floating point value for Rotation Angle"},
        {d.editelev, "0.5 5", "'0.5 5' is not a valid floating point value for Elevation factor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString good = c.box->text();
        c.box->setText(c.text);
        shown().clear();
        EXPECT_FALSE(d.OKBtnClick());
        EXPECT_EQ(shown().join('|').toStdString(), std::string(c.message));
        EXPECT_EQ(letters("PLAN"), "");
        EXPECT_DOUBLE_EQ(data::table("scenario").asFloat("rotfact"), 20);
        EXPECT_EQ(test::readAll(scen + "scenario.zkv"), scenario);
        c.box->setText(good);
    }
}

} // namespace
