// The drill string editor driven like a user: new rows and their check,
// picking from the component library, class and wall thickness, strength
// limits, the calculators, saving a component, and what reaches string.zkv.

#include "wellbore/ttfstring.h"

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "wellbore/tdflucode.h"
#include "wellbore/tubecalcs.h"

#include "modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// Gives each test a fresh form and real library tables. A test opens the editor, starts a row,
// fills it through the panel or a library pick and posts it, then checks two places: the editor's
// own table for what the user sees, and a copy read from disk for what was stored.
class StringEditor : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        // pickDesc needs the component library in memory, so a failed load ends the set-up here
        // instead of failing later in each pick.
        ASSERT_TRUE(data::loadlibraries().ok());
        // Same code in all 30 places. The metric test changes only the first character, and that
        // is enough to turn lengths into metres.
        data::setunits(QString(30, u'1'));
        registerAllForms();
    }
    void TearDown() override {
        // The form goes before the base fixture is torn down. The pointer is null if the window
        // was never opened or is already gone, and deleting null does nothing.
        delete w.data();
        test::EditorFixture::TearDown();
    }

    // Returns null when the name gives no form of this type, so each test wraps the call in
    // ASSERT_TRUE before touching w.
    Ttfstring* open() {
        w = qobject_cast<Ttfstring*>(createForm("tfstring"));
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // Looks a child widget up by object name and type. A miss records a failure but still returns
    // null, which is why click tests the button before using it.
    template <class T = QWidget> T* part(const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Finds the box by its table field, not by its widget name, and replaces the whole text with
    // real key presses. Handlers for user edits then run, which a plain setText would not trigger
    // in the same way.
    void type(const char* field, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(w->panelControl(field));
        ASSERT_TRUE(e) << field;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Sends a real mouse click 6 pixels from the left edge at mid height, so on a check box it
    // lands on the indicator and not on empty space beside the caption.
    void click(const char* name) {
        auto* b = part<QAbstractButton>(name);
        if (b)
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Picks the library row with this description, as a double-click does.
    void pickDesc(const QString& desc) {
        QCheckBox* all = part<QCheckBox>("chkall");
        // A click toggles the box, so it is made only when the box is off. With it on, the search
        // is not limited to the current row's type.
        if (!all->isChecked())
            QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, all->height() / 2));
        // locate only moves the library's cursor; pick then takes the row the cursor is on, so the
        // order matters.
        ASSERT_TRUE(w->ustc().locate("DESC", desc)) << desc.toStdString();
        w->pick();
    }
    // Reads a new copy from disk, ordered by sequence and placed on the first row. It is a
    // snapshot: after another post it must be fetched again.
    std::unique_ptr<data::Dataset> stringFile() {
        auto ds = readFile(scen + "string.zkv");
        ds->setIndexFieldNames("SEQ");
        ds->first();
        return ds;
    }

    QPointer<Ttfstring> w;
};

} // namespace

TEST_F(StringEditor, NewRowStartsWithItsDefaultsAndIsCheckedBeforeItIsStored) {
    ASSERT_TRUE(open());
    w->startInsert();
    data::Dataset& t = w->table1();
    EXPECT_EQ(t.asFloat("SEQ"), 1);
    EXPECT_EQ(t.asFloat("LENGTH"), 99999);
    EXPECT_EQ(t.asString("CLASS"), "N");
    EXPECT_EQ(t.asInteger("WALLTHK"), 100);
    EXPECT_EQ(t.asFloat("TJODPC"), 3);
    EXPECT_EQ(t.asFloat("TJIDPC"), 5);
    EXPECT_EQ(t.asFloat("ROUGH"), 1);
    EXPECT_EQ(t.asString("MATERIAL"), "STEEL");
    EXPECT_EQ(t.asString("TJMAT"), "STEEL");
    EXPECT_TRUE(part<QWidget>("EditSEQ")->hasFocus());
    EXPECT_FALSE(part<QLineEdit>("EditSEQ")->isReadOnly());

    click("nbPost");
    // All the complaints arrive in one message, one per line. The two diameter comparisons fail as
    // well because an untouched row has nothing above zero on either side.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Entre item type\nPipe ID must be > 0\nTool Joint ID must be > 0\nAir Weight "
                                      "must be > 0\nTool joint OD must be > 0\nPipe OD must be > Pipe ID\nTool Joint "
                                      "OD must be > Tooljoint ID\n"))
        << shown()[0].toStdString();
    // A refused post leaves the insert open, so the user can correct the row.
    EXPECT_TRUE(t.editing());

    // A cancelled insert still uses up its sequence number.
    click("nbCancel");
    w->startInsert();
    EXPECT_EQ(t.asFloat("SEQ"), 2);
}

TEST_F(StringEditor, AStringBuiltFromTheLibraryIsSavedWithCumulativeLengthsInStoredUnits) {
    // Metric display: the file must still hold feet and inches.
    data::setunits("2" + QString(29, u'1'));
    ASSERT_TRUE(open());
    struct Section {
        const char* desc;
        const char* length;
    };
    // Listed from the bit upwards, with lengths in metres. They add up to 0.3 + 150 + 250 +
    // 30479.7 = 30880.0 m, more than the cap, so the last cumulative length shows the capping.
    const Section sections[] = {{"PDC bit 8-1/2 in 4-1/2 REG pin", "0.3"},
                                {"DC 6-1/2 in x 2-13/16 NC46", "150"},
                                {"HWDP 5 in x 3 NC50 TJ 6-1/2 x 3-1/16", "250"},
                                {"DP 5 in 19.50 lb/ft S-135 NC50 6-5/8 x 3-1/4", "30479.7"}};
    for (const Section& s : sections) {
        w->startInsert();
        pickDesc(s.desc);
        EXPECT_TRUE(part<QWidget>("editlength")->hasFocus());
        type("LENGTH", s.length);
        click("nbPost");
        ASSERT_FALSE(w->table1().editing()) << shown().join('|').toStdString();
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    // A stored row keeps its sequence: it is moved by renumbering, not typed over.
    w->startEdit();
    EXPECT_TRUE(part<QLineEdit>("EditSEQ")->isReadOnly());
    click("nbCancel");
    // The same box serves edits and inserts, so the read-only state set for the edit must be
    // lifted again here.
    w->startInsert();
    EXPECT_FALSE(part<QLineEdit>("EditSEQ")->isReadOnly());
    click("nbCancel");
    auto f = stringFile();
    // Four sections were posted; the cancelled edit and the cancelled insert must leave no trace
    // in the file.
    ASSERT_EQ(f->recordCount(), 4);
    const double m = 0.3048;
    EXPECT_EQ(f->asString("TYPE"), "BIT");
    EXPECT_NEAR(f->asFloat("LENGTH"), 0.3 / m, 1e-6);
    EXPECT_NEAR(f->asFloat("CUMLEN"), 0.3 / m, 1e-6);
    EXPECT_EQ(f->asFloat("POD"), 8.5);
    f->next();
    EXPECT_NEAR(f->asFloat("CUMLEN"), 150.3 / m, 1e-6);
    f->next();
    EXPECT_NEAR(f->asFloat("CUMLEN"), 400.3 / m, 1e-6);
    f->next();
    EXPECT_EQ(f->asString("TYPE"), "DRILL PIPE");
    EXPECT_EQ(f->asString("CLASS"), "P"); // drill pipe picked is premium
    EXPECT_EQ(f->asInteger("WALLTHK"), 80);
    // The top is capped at 99999 ft shown in metres (30479.70 m), a length a run takes.
    EXPECT_NEAR(f->asFloat("CUMLEN"), 30479.70 / m, 1e-6);
    // 99999 ft is 30479.6952 m, shown as 30479.70, which converts back to about 99999.02 ft. The
    // stored figure may therefore pass 99999 slightly but has to stay below 100000.
    EXPECT_LT(f->asFloat("CUMLEN"), 100000);
}

TEST_F(StringEditor, ClassSetsTheWallThicknessAndStrengthLimitsFollowTheGrade) {
    ASSERT_TRUE(open());
    w->startInsert();
    pickDesc("DP 5 in 19.50 lb/ft X-95 NC50 6-5/8 x 3-1/4");
    auto* wall = qobject_cast<QLineEdit*>(w->panelControl("WALLTHK"));
    EXPECT_EQ(wall->text(), "80");
    EXPECT_FALSE(wall->isEnabled());
    type("CLASS", "2");
    EXPECT_EQ(w->table1().asInteger("WALLTHK"), 70);
    // Class % hands the wall thickness to the user: the box opens and keeps the 70 left by class 2
    // as its starting value.
    type("CLASS", "%");
    EXPECT_TRUE(wall->isEnabled());
    EXPECT_EQ(w->table1().asInteger("WALLTHK"), 70);
    type("CLASS", "P");

    // Cancelling the warning leaves the library's new-pipe limits.
    const double libCollapse = w->table1().asFloat("COLLAPSE");
    recorder->setAnswer(QMessageBox::Cancel);
    click("btncalc");
    EXPECT_EQ(w->table1().asFloat("COLLAPSE"), libCollapse);
    recorder->setAnswer(QMessageBox::Ok);
    click("btncalc");
    wellbore::TubeStrength s;
    // The expected values use the picked pipe: 5 in outside, 4.276 in inside, 95,000 psi for X-95,
    // and the 80 % wall that class P has set again.
    ASSERT_TRUE(wellbore::pipestrength(s, 5, 4.276, 95000, 80, 0));
    // Kept and shown with the decimals of psi, lbs and ft-lbs (none), not
    // with the strength unit's single-precision tail ("8764.9814453125").
    const struct {
        const char *field, *box;
        double value;
    } limits[] = {{"COLLAPSE", "editcollapse", s.collapse},
                  {"BURST", "editburst", s.burst},
                  {"TUBTENS", "edittubtens", s.tension},
                  {"TUBTRQ", "edittubtrq", s.torsion}};
    for (const auto& l : limits) {
        EXPECT_EQ(w->table1().asFloat(l.field), std::round(l.value)) << l.field;
        // QString::number keeps six significant digits by default. The largest limit here, a
        // tension of about 394,600 lbf, still fits; a seven-digit value would print with an
        // exponent and not match the box.
        EXPECT_EQ(part<QLineEdit>(l.box)->text(), QString::number(std::round(l.value))) << l.field;
    }

    // A grade of another material is refused, and the grade box takes the focus.
    type("GRADE", "TI6AL4V");
    click("btncalc");
    EXPECT_EQ(shown().last(), "Grade not defined or invalid");
    EXPECT_TRUE(part<QWidget>("editgrade")->hasFocus());
}

TEST_F(StringEditor, CalculatedLimitsFollowTheClassAndGradeAndTypedOnesStay) {
    ASSERT_TRUE(open());
    w->startInsert();
    pickDesc("DP 5 in 19.50 lb/ft G-105 NC50 6-5/8 x 3-1/4");
    // Picked as premium: tension, burst, collapse and torsion of 80 % wall.
    const auto limits = [&] {
        const auto& t = w->table1();
        return std::vector<double>{t.asFloat("TUBTENS"), t.asFloat("BURST"), t.asFloat("COLLAPSE"), t.asFloat("TUBTRQ")};
    };
    EXPECT_EQ(limits(), (std::vector<double>{436150, 12163, 8765, 45200}));
    // btncalc is not clicked in this test: the change of class alone must bring new limits by the
    // time the row is stored.
    type("CLASS", "2");
    type("LENGTH", "99999");
    click("nbPost");
    ASSERT_FALSE(w->table1().editing()) << shown().join('|').toStdString();
    // Class 2, 70 % wall (by hand: 0.7854 (de^2 - id^2) Yp, 0.7 x 2 Yp t / D, ...).
    auto f = stringFile();
    EXPECT_EQ(f->asString("CLASS"), "2");
    EXPECT_EQ(f->asInteger("WALLTHK"), 70);
    // Worked through: the worn outside diameter is 4.276 + 0.7 x 0.724 = 4.7828 in, the steel area
    // about 3.606 sq in, and at 105,000 psi that carries about 378,600 lbf.
    EXPECT_EQ(f->asFloat("TUBTENS"), 378605);
    EXPECT_EQ(f->asFloat("BURST"), 10643);
    EXPECT_EQ(f->asFloat("COLLAPSE"), 6552);
    EXPECT_EQ(f->asFloat("TUBTRQ"), 39166);

    // A limit the user typed stays; the calculated ones follow the class back.
    w->startEdit();
    // Typed before the class and grade change, so both later changes get a chance to overwrite it.
    // S-135 at 80 % wall would calculate to about 560,800 lbf, well away from the typed 400,000.
    type("TUBTENS", "400000");
    type("CLASS", "P");
    type("GRADE", "S-135");
    click("nbPost");
    ASSERT_FALSE(w->table1().editing()) << shown().join('|').toStdString();
    wellbore::TubeStrength s135;
    ASSERT_TRUE(wellbore::pipestrength(s135, 5, 4.276, 135000, 80, 0));
    // The earlier copy still holds the class 2 row, so the file is read again.
    f = stringFile();
    EXPECT_EQ(f->asFloat("TUBTENS"), 400000);
    EXPECT_EQ(f->asFloat("BURST"), std::round(s135.burst));
    EXPECT_EQ(f->asFloat("COLLAPSE"), std::round(s135.collapse));
    EXPECT_EQ(f->asFloat("TUBTRQ"), std::round(s135.torsion));
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
}

// Each dialog handler is set up before the click that opens the dialog, because the results are
// read straight after that click, when the dialog has already been answered and closed.
TEST_F(StringEditor, CalculatorButtonsFillJunkSlotAndFlowAreas) {
    ASSERT_TRUE(open());
    w->startInsert();
    pickDesc("PDC bit 12-1/4 in 6-5/8 REG pin");
    // The bit's diameter goes to the calculator as the blade diameter.
    test::whenModal([](QWidget* d) {
        EXPECT_EQ(d->objectName(), "dfjsacalc");
        EXPECT_EQ(d->findChild<QLineEdit*>("editdiam")->text(), "12.25");
        d->findChild<QLineEdit*>("editbody")->setText("8");
        d->findChild<QRadioButton*>("rbblades")->click();
        d->findChild<QLineEdit*>("editblades")->setText("3");
        // A box that does not read whole calculates nothing.
        for (const auto& [box, text] : {std::pair{"editwidth", "2x"}, std::pair{"editblades", "3 blades"}}) {
            // The old text is put back after each attempt, so each round spoils one box only.
            const QString good = d->findChild<QLineEdit*>(box)->text();
            d->findChild<QLineEdit*>(box)->setText(text);
            d->findChild<QPushButton*>("btncalc")->click();
            d->findChild<QLineEdit*>(box)->setText(good);
        }
        EXPECT_EQ(d->findChild<QLineEdit*>("edithole")->text(), "");
        d->findChild<QLineEdit*>("editwidth")->setText("2");
        d->findChild<QPushButton*>("btncalc")->click();
        // The annulus is 0.7854 x (12.25² - 8²) = 67.59 sq in. Three blades 2 in wide and 2.125 in
        // high take 12.75, leaving 54.84. That is 46.53 % of the 117.86 sq in hole and 81.14 % of
        // the annulus.
        EXPECT_EQ(d->findChild<QLineEdit*>("edithole")->text(), "46.53");
        EXPECT_EQ(d->findChild<QLineEdit*>("editann")->text(), "81.14");
        d->findChild<QPushButton*>("btnsave")->click();
    });
    // Emptied so that the comparison after the click sees only the calculator's two messages.
    shown().clear();
    click("btnbitjsa");
    EXPECT_EQ(shown(), (QStringList{"'2x' is not a valid floating point value for Blade width",
                                    "'3 blades' is not a valid integer value for Number of blades"}));
    EXPECT_NEAR(w->table1().asFloat("JSA"), 54.843, 5e-4);

    test::whenModal([](QWidget* d) {
        EXPECT_EQ(d->objectName(), "dfnozcalc");
        // Nozzle sizes are in 32nds of an inch: size 12 is 0.375 in across, and 0.7854 x 0.375²
        // gives 0.1104 sq in each.
        d->findChild<QLineEdit*>("editqty1")->setText("3");
        d->findChild<QLineEdit*>("editdiam1")->setText("12");
        d->findChild<QLineEdit*>("editqty2")->setText("2");
        d->findChild<QLineEdit*>("editdiam2")->setText("14");
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    click("btnefa");
    EXPECT_EQ(w->table1().asString("NOZDESC"), "3x12,2x14 " + data::units().ndlab());
    EXPECT_NEAR(w->table1().asFloat("EFA"), 0.632, 5e-4); // 3 x 0.1104 + 2 x 0.1503, to the area decimals

    // Cancelled: nothing changes.
    test::whenModal([](QWidget* d) { d->findChild<QPushButton*>("CancelBtn")->click(); });
    click("btnefa2");
    // The field must stay null; a zero would mean that the cancelled dialog had written something.
    EXPECT_TRUE(w->table1().fieldByName("EFA2").isNull());
}

TEST_F(StringEditor, SavingARowAddsAUserComponentUnlessTheTypeIsCancelled) {
    ASSERT_TRUE(open());
    w->startInsert();
    pickDesc("DC 8 in x 3 6-5/8 REG");
    type("LENGTH", "90");
    type("DESC", "My collar");
    const int before = data::table("strlib").recordCount();
    // Stands in for the prompt that asks for the component type. It has to outlive both saves
    // below, the second with a different answer.
    InputRecorder input(QStringLiteral("mycol"));
    click("btnsave");
    // Saving to the library also posts the open row.
    EXPECT_FALSE(w->table1().editing());
    EXPECT_EQ(data::table("strlib").recordCount(), before + 1);
    auto lib = readFile(sys + "strlib.zkv");
    EXPECT_EQ(lib->recordCount(), before + 1);
    // The type was entered as "mycol" and is stored in capitals.
    ASSERT_TRUE(lib->locate("TYPE", "MYCOL"));
    EXPECT_EQ(lib->asString("DESC"), "My collar");
    EXPECT_TRUE(lib->asBoolean("USER"));
    EXPECT_EQ(lib->asFloat("POD"), 8);

    // No value means the prompt was cancelled.
    input.setAnswer(std::nullopt);
    click("btnsave");
    EXPECT_EQ(input.presets.last(), "DRILL COLLAR"); // the row's own type is offered
    EXPECT_EQ(readFile(sys + "strlib.zkv")->recordCount(), before + 1);
}

TEST_F(StringEditor, LibraryListFollowsTheRowTypeAndTheFilterBoxes) {
    ASSERT_TRUE(open());
    w->startInsert();
    auto* type = qobject_cast<QComboBox*>(w->panelControl("TYPE"));
    type->setCurrentText("DRILL PIPE");
    data::Dataset& lib = w->ustc();
    EXPECT_EQ(lib.filter(), "(type='DRILL PIPE')");
    const int all = lib.recordCount();
    part<QLineEdit>("editfod")->setText("5");
    part<QLineEdit>("editfgrd")->setText("S");
    // The diameter box sets a lower bound, and the grade box matches the start of the grade.
    EXPECT_EQ(lib.filter(), "(type='DRILL PIPE') and (pod>=5) and (grade='S*')");
    EXPECT_LT(lib.recordCount(), all);
    // Record numbers start at 1 and, like the count, cover only the rows that pass the filter.
    for (int r = 1; r <= lib.recordCount(); ++r) {
        lib.setRecNo(r);
        EXPECT_GE(lib.asFloat("POD"), 5);
        EXPECT_TRUE(lib.asString("GRADE").startsWith("S"));
    }
    // The HCA box switches the scope to HCA and back.
    w->labhcaClick();
    EXPECT_EQ(part<QComboBox>("cboscope")->currentText(), "HCA");
    w->labhcaClick();
    // The second click returns to the scope that was chosen before HCA, not to a fixed default.
    EXPECT_EQ(part<QComboBox>("cboscope")->currentText(), "DRILL PIPE");
}

TEST_F(StringEditor, MaterialLookUpReturnsACodeAndCancelKeepsTheOld) {
    ASSERT_TRUE(open());
    w->startInsert();
    test::whenModal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Look up Material code");
        auto* lu = qobject_cast<Tdflucode*>(d);
        ASSERT_TRUE(lu);
        EXPECT_EQ(lu->table1().asString("CODE").trimmed(), "STEEL"); // positioned on the box's code
        // Moving the cursor is the whole choice: OK returns the code of the row it stands on.
        ASSERT_TRUE(lu->table1().locate("CODE", "TITAN"));
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    click("btnmat");
    EXPECT_EQ(w->table1().asString("MATERIAL"), "TITAN");
    test::whenModal([](QWidget* d) { d->findChild<QPushButton*>("CancelBtn")->click(); });
    click("btntjmat");
    EXPECT_EQ(w->table1().asString("TJMAT"), "STEEL");
}

TEST_F(StringEditor, RenumberChecksEveryRowAndWritesOnlyWhenNoneIsRefused) {
    // Rows go straight into the shared table before the editor opens. This gets a row past the
    // editor's check that it would refuse, and leaves string.zkv unwritten, so the file's absence
    // below means something.
    data::Dataset& g = data::table("string");
    auto add = [&](int seq, double airwt) {
        g.append();
        const QVariantMap v{{"SEQ", seq},       {"LENGTH", 279.0}, {"TYPE", "DRILL COLLAR"}, {"POD", 6.75},
                            {"TJOD", 6.75},     {"PID", 2.8125},   {"TJID", 2.8125},         {"AIRWT", airwt},
                            {"WALLTHK", 100.0}, {"CLASS", "N"},    {"MATERIAL", "STEEL"}};
        for (auto it = v.begin(); it != v.end(); ++it)
            g.setValue(it.key(), it.value());
        g.post();
    };
    // Sequences 3 and 7 leave gaps, so a successful renumbering to 1 and 2 changes both rows.
    add(3, 100.6);
    add(7, 0); // refused by the row check: no air weight
    ASSERT_TRUE(open());
    click("btnrenum");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Air Weight must be > 0")) << shown()[0].toStdString();
    EXPECT_FALSE(w->table1().editing());
    EXPECT_FALSE(QFileInfo::exists(scen + "string.zkv")) << "a refused renumbering writes nothing";

    // Mended, the renumbering goes through and is written.
    ASSERT_TRUE(w->table1().locate("SEQ", 7));
    w->startEdit();
    type("AIRWT", "100.6");
    click("nbPost");
    ASSERT_FALSE(w->table1().editing()) << shown().join('|').toStdString();
    click("btnrenum");
    auto f = stringFile();
    ASSERT_EQ(f->recordCount(), 2);
    EXPECT_EQ(f->asInteger("SEQ"), 1);
    f->next();
    EXPECT_EQ(f->asInteger("SEQ"), 2);
}
