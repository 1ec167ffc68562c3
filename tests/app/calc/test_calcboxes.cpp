// The calculators' plain boxes as a user meets them on the delivered example
// well: a number is read whole ("9 5/8" is a size, 9.625) or refused with a
// message naming the box, and a refusal computes and writes nothing.

#include "calc/tfawob.h"

#include "app/shell/examplesession.h"
#include "app/shell/modal.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace zelkor;

namespace {

struct Refusal {
    const char* box;
    const char* text;
    QString message;
};

QLineEdit* box(QWidget* w, const char* name) {
    auto* e = w->findChild<QLineEdit*>(QLatin1String(name));
    EXPECT_TRUE(e) << name;
    return e;
}

void type(QWidget* w, const char* name, const QString& text) {
    QLineEdit* e = box(w, name);
    e->clear();
    QTest::keyClicks(e, text);
}

void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

QStringList texts(QWidget* w, const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        out << box(w, n.toLatin1().constData())->text();
    return out;
}

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Types each refused text into its box, presses the button and checks the
// message and that the watched boxes did not change; the box gets its text
// back afterwards.
void expectRefusals(QWidget* w, const char* button, const std::vector<Refusal>& cases, const QStringList& watched,
                    QStringList& messages) {
    const QStringList before = texts(w, watched);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        QLineEdit* e = box(w, c.box);
        const QString good = e->text();
        type(w, c.box, QString::fromUtf8(c.text));
        messages.clear();
        click(w, button);
        EXPECT_EQ(messages.join('|').toStdString(), c.message.toStdString());
        EXPECT_EQ(w->focusWidget(), e) << "the refused box takes the focus";
        EXPECT_EQ(texts(w, watched), before) << "nothing computed";
        e->setText(good);
    }
    messages.clear();
}

} // namespace

TEST(CalcBoxes, BitAndSurfaceHydraulicsReadTheirBoxesWhole) {
    test::ExampleSession session;
    ASSERT_TRUE(session.open());
    QStringList& messages = session.messages().messages;
    auto& w = session.main();
    const QStringList results = {"editpbit1", "edithhp1", "edithsi1", "editvel1", "editimp1", "editpbit2", "editpbit3"};

    bool bitShown = false;
    test::whenModal<QWidget>([&](QWidget* dlg) {
        bitShown = true;
        type(dlg, "editbd", "8.5");
        type(dlg, "edittfa", "0.75");
        type(dlg, "editflow1", "400");
        click(dlg, "OKBtn");
        ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        ASSERT_FALSE(box(dlg, "editpbit1")->text().isEmpty());
        expectRefusals(
            dlg, "OKBtn",
            {{"edittfa", "0.75x", "'0.75x' is not a valid floating point value for Total Flow Area"},
             {"editmw", "12x.5", "'12x.5' is not a valid floating point value for Mud weight"},
             {"editbd", "12 ft", "'12 ft' is not a valid floating point value for Bit diameter"},
             {"editjndc", "abc", "'abc' is not a valid floating point value for Jet nozzle discharge coefficient"},
             {"editflow2", "400 gpm", "'400 gpm' is not a valid floating point value for Flow rate"},
             {"editflow3", "9 5/8x", "'9 5/8x' is not a valid floating point value for Flow rate"}},
            results, messages);

        // A bit diameter typed as a size: 9 5/8 is 9.625 in, which the HSI divides by.
        type(dlg, "editbd", "9 5/8");
        click(dlg, "OKBtn");
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        const double hhp = data::texttofloat(box(dlg, "edithhp1")->text());
        EXPECT_NEAR(data::texttofloat(box(dlg, "edithsi1")->text()), hhp / (std::numbers::pi * 9.625 * 9.625 / 4),
                    0.001);

        // The nozzles: a quantity is a whole number, a nozzle size is in 1/32 inch.
        click(dlg, "rbnoz");
        click(dlg, "btnreset");
        type(dlg, "editqty1", "3");
        type(dlg, "editdiam1", "12");
        expectRefusals(dlg, "OKBtn",
                       {{"editqty1", "3x", "'3x' is not a valid integer value for Quantity"},
                        {"editdiam1", "9 5/8", "'9 5/8' is a size in inches: type Nozzle diameter in 1/32 inch"},
                        {"editdiam1", "12/", "'12/' is not a valid floating point value for Nozzle diameter"}},
                       results, messages);
        click(dlg, "OKBtn");
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_NEAR(data::texttofloat(box(dlg, "edittfa")->text()), 0.3313, 0.0051);
        click(dlg, "rbtfa");
        click(dlg, "CancelBtn");
    });
    w.menuitem("mibithyd")->trigger();
    EXPECT_TRUE(bitShown);

    // Surface hydraulics: Save writes the scenario record in memory, Calculate the losses.
    data::Dataset& scen = data::table("scenario");
    const double surlen = scen.asFloat("surlen"), kelid = scen.asFloat("kelid");
    bool surfShown = false;
    test::whenModal<QWidget>([&](QWidget* dlg) {
        surfShown = true;
        click(dlg, "btncalc");
        ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        const QStringList losses = {"editpsurf1", "Editpsp1", "editpkel1", "editptot1", "editptot5"};
        const std::vector<Refusal> cases = {
            {"editsurlen", "55x.5", "'55x.5' is not a valid floating point value for Hose pipe Length"},
            {"editsurlen", "9 5/8", "'9 5/8' is a size in inches: type Hose pipe Length in " + data::units().lnlab()},
            {"editkelid", "3 in", "'3 in' is not a valid floating point value for Kelly/Top drive ID"},
            {"editflow5", "abc", "'abc' is not a valid floating point value for Flow rate"}};
        expectRefusals(dlg, "btncalc", cases, losses, messages);
        expectRefusals(dlg, "btnsave", {cases.begin(), cases.begin() + 3}, losses, messages);
        EXPECT_EQ(scen.asFloat("surlen"), surlen) << "a refused save keeps the record";
        EXPECT_EQ(scen.asFloat("kelid"), kelid);

        type(dlg, "editkelid", "3 1/4");
        click(dlg, "btnsave");
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_DOUBLE_EQ(scen.asFloat("kelid"), 3.25);
        click(dlg, "btnexit");
    });
    w.menuitem("misurfhyd")->trigger();
    EXPECT_TRUE(surfShown);
}

// The apparent WOB window recalculates from its three boxes: a refused one
// leaves the table and the scenario as they were.
TEST(CalcBoxes, ApparentWobRefusesABoxThatDoesNotReadWhole) {
    test::ExampleSession session;
    ASSERT_TRUE(session.open());
    QStringList& messages = session.messages().messages;
    auto& w = session.main();
    w.menuitem("midrappwob")->trigger();
    auto* df = w.findChild<app::Ttfdfwob*>("tfdfwob");
    ASSERT_TRUE(df);
    QTest::qWait(0); // the first calculation queued on show
    messages.clear();
    const QString dir = session.scendir();
    const QByteArray table = bytes(dir + "dfwob.zkv"), scenario = bytes(dir + "scenario.zkv");
    ASSERT_FALSE(table.isEmpty());
    const Refusal cases[] = {
        {"editwobdepth", "12000x", "'12000x' is not a valid floating point value for Calculation depth"},
        {"editwobinc", "5x.5", "'5x.5' is not a valid floating point value for Actual WOB Incement"},
        {"editwobmax", "40 klb", "'40 klb' is not a valid floating point value for WOB Max"},
        {"editwobmax", "9 5/8", "'9 5/8' is a size in inches: type WOB Max in " + data::units().wtlab()}};
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit* e = box(df, c.box);
        const QString good = e->text();
        e->setText(QString::fromUtf8(c.text));
        EXPECT_FALSE(df->btncalcClick());
        EXPECT_EQ(messages.join('|').toStdString(), c.message.toStdString());
        EXPECT_EQ(bytes(dir + "dfwob.zkv"), table);
        EXPECT_EQ(bytes(dir + "scenario.zkv"), scenario);
        messages.clear();
        e->setText(good);
    }
    EXPECT_TRUE(df->btncalcClick());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    df->close();
}
