// A new user builds a drill string from the component library through the
// menus: a new metric well and scenario, the string editor from the Scenario
// menu, a bit, collars, heavy-weight pipe and drill pipe picked and stored, the
// drill pipe's strength limits calculated; then the program is started again
// and the string is found as it was, stored in feet, inches and psi.

#include "core/shell/shellfixture.h"

#include "common/messages.h"
#include "data/dataset.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/mainform.h"
#include "wellbore/ttfstring.h"
#include "wellbore/tubecalcs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace zelkor;
using app::Tmfmain;
using shell::context;

namespace {

QWidget* visible(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Runs f on a window once it shows (a modal window whose exec is about to start).
void whenShown(const QString& name, std::function<void(QWidget*)> f) {
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, name, f] {
        QWidget* w = visible(name);
        if (!w && clock->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        if (!w) {
            ADD_FAILURE() << name.toStdString() << " never showed";
            if (QWidget* m = QApplication::activeModalWidget())
                m->hide();
            return;
        }
        f(w);
    });
    poll->start(10);
}

template <class T = QWidget> T* part(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        ADD_FAILURE() << w->objectName().toStdString() << " has no " << name;
    return c;
}

void click(QWidget* w, const char* name) {
    if (auto* b = part<QAbstractButton>(w, name))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

void type(QWidget* w, const char* name, const QString& text) {
    if (auto* e = part<QLineEdit>(w, name)) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
}

// Double-clicks the library row whose description reads desc.
void pickFromLibrary(app::Ttfstring* ed, const QString& desc) {
    app::DatasetGrid* grid = ed->libraryGrid();
    const int col = 5; // Description
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QModelIndex idx = grid->model()->index(r, col);
        if (idx.data().toString().trimmed() == desc) {
            grid->scrollTo(idx);
            const QPoint at = grid->visualRect(idx).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            return;
        }
    }
    ADD_FAILURE() << "no component " << desc.toStdString();
}

std::unique_ptr<data::Dataset> tableIn(const QString& dir, const char* table) {
    auto ds = std::make_unique<data::Dataset>(QString::fromLatin1(table));
    data::definetable(*ds, QString::fromLatin1(table));
    EXPECT_TRUE(data::loadfrom(*ds, QString::fromLatin1(table), dir).ok());
    ds->setIndexFieldNames("SEQ");
    ds->first();
    return ds;
}

} // namespace

TEST(StringEndToEnd, AStringBuiltFromTheLibraryIsKeptInStoredUnitsAcrossARestart) {
    QApplication::setQuitOnLastWindowClosed(false);
    app::registerAllForms();
    test::ShellFixture fx;
    app::MessageRecorder messages;
    const QString sys = fx.sysdir();
    auto w = std::make_unique<Tmfmain>(sys);
    ASSERT_TRUE(w->started());
    w->show();

    // File > Wells: a metric well; File > Scenarios for well: an empty scenario.
    whenShown("tfwells", [](QWidget* list) {
        click(list, "nbInsert");
        type(list, "editcode", "w12");
        type(list, "editname", "Twelfth");
        click(list, "btnuse");
        whenShown("dfunits", [](QWidget* units) {
            click(units, "btnmetric");
            click(units, "OKBtn");
        });
        click(list, "nbPost");
        click(list, "btnselect");
    });
    w->menuitem("miwells")->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->findChild<QComboBox*>("cbowell")->currentText() == "W12" && context().wellname == "W12"; },
        3000));
    whenShown("tfscenlist", [](QWidget* list) {
        whenShown("dfaddscen", [](QWidget* d) {
            type(d, "EditCODE", "base");
            type(d, "EditDESC", "Base case");
            click(d, "rbempty");
            click(d, "OKBtn");
        });
        click(list, "btnadd");
        click(list, "btnexit");
    });
    w->menuitem("miscenarios")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return context().scenname == "BASE"; }, 3000));
    const QString scen = sys + "W12/BASE/";

    // Scenario > String and accessories.
    w->menuitem("mistring")->trigger();
    auto* ed = w->findChild<app::Ttfstring*>("tfstring");
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->unitLabel("LENGTH")->text(), "m");
    click(ed, "chkall");
    struct Section {
        const char* desc;
        const char* length;
    };
    const Section string[] = {{"PDC bit 8-1/2 in 4-1/2 REG pin", "0.3"},
                              {"DC 6-1/2 in x 2-13/16 NC46", "150"},
                              {"HWDP 5 in x 3 NC50 TJ 6-1/2 x 3-1/16", "250"},
                              {"DP 5 in 19.50 lb/ft S-135 NC50 6-5/8 x 3-1/4", "29999"}};
    for (const Section& s : string) {
        click(ed, "nbInsert");
        pickFromLibrary(ed, s.desc);
        type(ed, "editlength", s.length);
        if (QString(s.desc).startsWith("DP")) {
            // Premium drill pipe: its limits come from the grade at 80 % wall.
            EXPECT_EQ(part<QLineEdit>(ed, "editclass")->text(), "P");
            click(ed, "btncalc");
            EXPECT_FALSE(part<QLineEdit>(ed, "editcollapse")->text().isEmpty());
        }
        click(ed, "nbPost");
        EXPECT_FALSE(ed->table1().editing()) << messages.messages.join('|').toStdString();
    }
    EXPECT_EQ(ed->table1().recordCount(), 4);
    EXPECT_EQ(messages.messages.size(), 1); // the warning before the limits were replaced
    click(ed, "btnexit");
    QTest::qWait(20);

    // The program closed and started again reopens the well and scenario.
    EXPECT_TRUE(w->close());
    w.reset();
    w = std::make_unique<Tmfmain>(sys);
    ASSERT_TRUE(w->started());
    w->show();
    ASSERT_EQ(context().scendir(), scen);
    EXPECT_EQ(data::units().lnlab(), "m");

    const double ft = 1 / 0.3048;
    wellbore::TubeStrength dp;
    ASSERT_TRUE(wellbore::pipestrength(dp, 5, 4.276, 135000, 80, 0));
    auto f = tableIn(scen, "string");
    ASSERT_EQ(f->recordCount(), 4);
    EXPECT_EQ(f->asString("TYPE"), "BIT");
    EXPECT_DOUBLE_EQ(f->asFloat("POD"), 8.5);
    EXPECT_NEAR(f->asFloat("LENGTH"), 0.3 * ft, 1e-9);
    f->next();
    EXPECT_NEAR(f->asFloat("CUMLEN"), 150.3 * ft, 1e-9);
    // Diameters pass through millimetres at two decimals.
    EXPECT_NEAR(f->asFloat("PID"), 2.8125, 0.005 / 25.4);
    f->next();
    EXPECT_EQ(f->asString("TYPE"), "HWDP");
    EXPECT_NEAR(f->asFloat("CUMLEN"), 400.3 * ft, 1e-9);
    f->next();
    EXPECT_EQ(f->asString("GRADE"), "S-135");
    EXPECT_EQ(f->asInteger("WALLTHK"), 80);
    // Limits stored in psi, lbf and ft-lbf, to the display rounding of the metric units.
    EXPECT_NEAR(f->asFloat("COLLAPSE"), dp.collapse, dp.collapse * 1e-3);
    EXPECT_NEAR(f->asFloat("BURST"), dp.burst, dp.burst * 1e-3);
    EXPECT_NEAR(f->asFloat("TUBTENS"), dp.tension, dp.tension * 1e-3);
    EXPECT_NEAR(f->asFloat("TUBTRQ"), dp.torsion, dp.torsion * 1e-3);

    // The editor opened again shows the string in metres.
    w->menuitem("mistring")->trigger();
    ed = w->findChild<app::Ttfstring*>("tfstring");
    ASSERT_TRUE(ed);
    ASSERT_EQ(ed->table1().recordCount(), 4);
    ed->table1().setRecNo(2);
    EXPECT_EQ(part<QLineEdit>(ed, "editlength")->text(), "150");
    EXPECT_EQ(part<QLineEdit>(ed, "editcumlen")->text(), "150.3");
    click(ed, "btnexit");
    EXPECT_TRUE(w->close());
}

TEST(StringEndToEnd, EveryLibraryEditorOpensFromTheLibrariesMenu) {
    QApplication::setQuitOnLastWindowClosed(false);
    app::registerAllForms();
    test::ShellFixture fx;
    app::MessageRecorder messages;
    auto w = std::make_unique<Tmfmain>(fx.sysdir());
    ASSERT_TRUE(w->started());
    w->show();
    const std::pair<const char*, const char*> items[] = {
        {"mistrcomp", "tfstrlib"},    {"migrades", "tfgrades"}, {"mimaterials", "tfmatlib"},
        {"miholecomp", "tfholecomp"}, {"micemlib", "tfcemlib"}, {"Oldstringcomponents1", "tfstrcomp"}};
    for (const auto& [item, form] : items) {
        QAction* a = w->menuitem(QLatin1String(item));
        ASSERT_TRUE(a) << item;
        a->trigger();
        auto* ed = w->findChild<app::TableEditor*>(QLatin1String(form));
        ASSERT_TRUE(ed) << form;
        EXPECT_GT(ed->table1().recordCount(), 0) << form;
    }
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    EXPECT_TRUE(w->close());
}
