/*
 * Exercises the second planning dialog: its layout, a calculation on its method pages, and what
 * Save writes to the scenario record. Each run follows the same path: choose the references, go to
 * a method page, type the values, calculate, then read the planned path back from its file. The
 * fixture puts the surface away from the origin and the KB above sea level, so a mix-up of
 * absolute with relative coordinates, or of the two depth references, shows in the numbers. The
 * dialog is rebuilt for every case, while the scenario record carries over from one case to the
 * next.
 */
#include "pathplan/tdfpathplan.h"

#include "app/pathplan/planfixture.h"
#include "common/forms.h"
#include "data/store.h"
#include "data/units.h"
#include "pathplan/planpreview.h"
#include "pathplan/planrun.h"
#include "pathplan/tortpage.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <vector>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class SecondPlanning : public test::PlanningFixture {
protected:
    void SetUp() override {
        test::PlanningFixture::SetUp();
        // 1000 ft north and 500 ft east of the origin, KB 80 ft above sea level.
        scenario({{"north", 1000.0}, {"east", 500.0}, {"tvd", 80.0}, {"plandir", 30.0}});
    }
    void TearDown() override {
        // The pointer is null when no dialog was opened or it is already gone, and deleting null
        // does nothing.
        delete d.data();
        test::EditorFixture::TearDown();
    }

    // A fresh dialog on an empty planned path.
    Tdfpathplan* open() {
        // The old dialog goes first, then both copies of the planned path, the file and the table.
        // A file left by an earlier case would make planFile() return stations for a run that
        // failed.
        delete d.data();
        Tpfpathplan::forgetTyped();
        QFile::remove(scen + "planpath.zkv");
        data::table("planpath").emptyDataSet();
        d = qobject_cast<Tdfpathplan*>(createForm("dfpathplan"));
        EXPECT_TRUE(d);
        d->show();
        // Visibility and position are checked by the tests, and these hold only once the window is
        // really on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        return d;
    }
    // Looks a widget up by object name at any depth. A missing one is reported but does not stop
    // the test, and null is returned, so type() and click() test the pointer before use.
    template <class T = QWidget>
    T* get(const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // setText() emits textChanged but not textEdited, so this is not quite the same as typing on
    // the keyboard.
    void type(const char* name, const QString& text) {
        if (auto* e = get<QLineEdit>(name))
            e->setText(text);
    }
    // Serves push buttons and radio buttons alike. click() has no effect on a disabled button.
    void click(const char* name) {
        if (auto* b = get<QAbstractButton>(name))
            b->click();
    }
    QString current() { return d->currentPage()->objectName(); }
    // Reads what the run stored on disk, not what the dialog shows. No file gives an empty path,
    // which is how a failed run is recognised.
    std::vector<pathplan::PlanStation> planFile() {
        if (!QFile::exists(scen + "planpath.zkv"))
            return {};
        auto ds = readFile(scen + "planpath.zkv");
        return pathplan::readplanpath(*ds);
    }
    // Returns the first station with this remark, or null. The pointer goes into the vector passed
    // in, so the caller must keep that vector alive while using it.
    static const pathplan::PlanStation* find(const std::vector<pathplan::PlanStation>& p, const QString& remark) {
        for (const auto& s : p)
            if (s.remark == remark)
                return &s;
        return nullptr;
    }
    // isVisible() also needs every parent to be shown, so the visible list is empty as long as the
    // buttons are hidden.
    QStringList plotCaptions(bool visibleOnly) {
        QStringList out;
        for (QPushButton* b : d->plotButtons)
            if (!visibleOnly || b->isVisible())
                out << b->text();
        return out;
    }
    void shot(const char* name) {
        const QByteArray dir = qgetenv("ZELKOR_SHOT_DIR");
        if (!dir.isEmpty())
            d->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name)));
    }

    // Becomes null by itself when the dialog is deleted.
    QPointer<Tdfpathplan> d;
};

TEST_F(SecondPlanning, ItsOwnFormWithoutTortuosityOrPreview) {
    open();
    EXPECT_EQ(d->objectName(), "dfpathplan");
    EXPECT_EQ(d->windowTitle(), "Well path planning");
    EXPECT_TRUE(d->relcoords);
    EXPECT_FALSE(d->findChild<TortPage*>());
    EXPECT_FALSE(d->findChild<PlanPreview*>());
    EXPECT_FALSE(d->page("tstort"));
    EXPECT_FALSE(d->page("tsplot"));
    EXPECT_FALSE(d->findChild<QRadioButton*>("rbplot"));
    // Path types: no tortuosity, multiple targets and recalculation present but hidden.
    for (const char* hidden : {"rbtort", "rbmulti", "rbrecalc"})
        EXPECT_TRUE(get(hidden)->isHidden()) << hidden;
    EXPECT_TRUE(d->page("tsmulti"));

    // The bottom bar: Next, a hidden Steps button, the key-point box and six
    // plot buttons that wait for a run; no bar exit and no dogleg plot.
    auto* next = get<QPushButton>("btnnext");
    EXPECT_EQ(next->text(), "&Next");
    EXPECT_TRUE(next->isVisible() && next->isEnabled());
    EXPECT_EQ(get<QPushButton>("btnsteps")->text(), "&Steps");
    EXPECT_TRUE(get("btnsteps")->isHidden());
    EXPECT_EQ(get("chkkey")->parentWidget(), d.data());
    EXPECT_FALSE(d->findChild<QPushButton*>("btnexit"));
    EXPECT_FALSE(d->findChild<QPushButton*>("btndogleg"));
    EXPECT_EQ(plotCaptions(false), QStringList({"&Plan", "&VS", "&Unwrap", "&Reach", "&3D", "C&omposite"}));
    EXPECT_TRUE(plotCaptions(true).isEmpty());
    for (QPushButton* b : d->plotButtons)
        EXPECT_EQ(b->toolTip(), "Generate plot definitions");

    // The grid sits below the pages.
    auto* pages = get("pcmain");
    auto* grid = get("gridpath");
    // Both top edges are mapped to dialog coordinates first, since the positions of widgets with
    // different parents cannot be compared directly.
    EXPECT_GE(grid->mapTo(d, QPoint()).y(), pages->mapTo(d, QPoint()).y() + pages->height());

    // Every method page closes the dialog by its own button.
    for (const char* p : {"tsvert", "ts2d", "ts3dauto", "ts3dman", "tsmulti", "tsrecalc"}) {
        // The button is found by its tool tip within each page; the pages need not be open for
        // this.
        QPushButton* exit = nullptr;
        for (QPushButton* b : d->page(p)->findChildren<QPushButton*>())
            if (b->toolTip() == "Exit")
                exit = b;
        EXPECT_TRUE(exit) << p;
    }
    // Copy buttons shown (they do nothing), start boxes at 0, the single turn's own target.
    for (const char* copy : {"btncopy3datrg", "btncopy3datd", "btncopy3dstrg", "btncopy3ddt1", "btncopy3ddt2"})
        EXPECT_FALSE(get(copy)->isHidden()) << copy;
    for (const char* start : {"Edit3dstartm", "Edit3dstarti", "Edit3dstarta", "Edit3dstartz"})
        EXPECT_EQ(get<QLineEdit>(start)->text(), "0") << start;
    EXPECT_EQ(get<QLineEdit>("edit3dsnorth")->text(), "-3000");
    shot("dfpathplan_start.png");

    // A path type click moves on; Next reads Save and waits for a path.
    click("rbvert");
    EXPECT_EQ(current(), "tsvert");
    EXPECT_EQ(next->text(), "&Save");
    EXPECT_TRUE(next->isVisible());
    // The same button serves as Next on the start page and as Save on a method page, so the
    // pointer fetched above stays good while text and state change.
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(get("btncalc")->isVisible());
    click("btnback");
    EXPECT_EQ(next->text(), "&Next");
    EXPECT_TRUE(next->isEnabled());
    // A page's own exit closes the dialog.
    click("rbvert");
    for (QPushButton* b : d->page("tsvert")->findChildren<QPushButton*>())
        if (b->toolTip() == "Exit")
            b->click();
    EXPECT_FALSE(d->isVisible());
}

// The run of every page kind, in both references, by coordinates and by offset.
TEST_F(SecondPlanning, RunsOfEveryPageByCoordinatesAndByOffset) {
    using Typed = std::vector<std::pair<const char*, const char*>>;
    // The typed values are in the references chosen by absolute and seaLevel; the expected ones
    // are as stored. With the surface at 1000 north, 500 east and the KB at 80 ft, an absolute
    // target of 1000, 2500 at 3920 below sea level is stored as 0, 2000 and 3920 + 80 = 4000.
    struct Case {
        const char* name;
        bool absolute, seaLevel;
        const char* pathType;
        std::vector<const char*> clicks; // on the page, before typing
        Typed typed;
        const char* station; // "" when the run must fail
        double north, east, tvd; // stored: relative to the surface, below the KB
    };
    // The offset cases reach the same kind of target by distance and azimuth: 2000 at 90 degrees
    // is 0 north and 2000 east, and 1500 at 45 degrees is about 1060.7 each way. The failing case
    // kicks off at 5000, below its target at 3000, so no path can be built.
    const Case cases[] = {
        {"vertical", false, false, "rbvert", {}, {{"editvertz", "3000"}}, "TD", 0, 0, 3000},
        {"vertical below sea level", false, true, "rbvert", {}, {{"editvertz", "2920"}}, "TD", 0, 0, 3000},
        {"2D by absolute coordinates below sea level",
         true,
         true,
         "rb2dbh",
         {"rb2dinc1"},
         {{"edit2dkick1", "420"}, {"edit2dbuild1", "3"}, {"edit2dtargn", "1000"}, {"edit2dtarge", "2500"},
          {"edit2dtargz", "3920"}, {"edit2doff", "500"}},
         "Target",
         0,
         2000,
         4000},
        // Offset from the surface box, which shows the surface in the chosen reference.
        {"2D by offset, absolute, below sea level",
         true,
         true,
         "rb2dbh",
         {"rb2dinc1", "rb2ddirection"},
         {{"edit2dkick1", "420"}, {"edit2dbuild1", "3"}, {"edit2ddepart", "2000"}, {"edit2dazi", "90"},
          {"edit2dtargz", "3920"}, {"edit2doff", "500"}},
         "Target",
         0,
         2000,
         4000},
        {"2D by offset, relative",
         false,
         false,
         "rb2dbh",
         {"rb2dinc1", "rb2ddirection"},
         {{"edit2dkick1", "500"}, {"edit2dbuild1", "3"}, {"edit2ddepart", "1500"}, {"edit2dazi", "45"},
          {"edit2dtargz", "4000"}, {"edit2doff", "500"}},
         "Target",
         1500 * std::cos(M_PI / 4),
         1500 * std::sin(M_PI / 4),
         4000},
        {"2D kick-off below the target",
         false,
         false,
         "rb2dbh",
         {"rb2dinc1"},
         {{"edit2dkick1", "5000"}, {"edit2dtargz", "3000"}},
         "",
         0,
         0,
         0},
        {"automatic 3D by offset, absolute, below sea level",
         true,
         true,
         "rb3da",
         {"rb3daoffset"},
         {{"edit3dadepart", "2000"}, {"edit3daazi", "90"}, {"edit3datargz", "3920"}, {"edit3datdn", "1000"},
          {"edit3datde", "3500"}, {"edit3datdz", "4420"}},
         "Target",
         0,
         2000,
         4000},
        {"multiple targets below sea level",
         false,
         true,
         "rbmulti",
         {"rbmt3"},
         {{"Editmtnorth1", "0"}, {"Editmteast1", "500"}, {"Editmttvd1", "1420"}, {"Editmtnorth2", "100"},
          {"Editmteast2", "800"}, {"Editmttvd2", "3920"}, {"Editmtnorth3", "500"}, {"Editmteast3", "1000"},
          {"Editmttvd3", "5920"}},
         "Target3",
         500,
         1000,
         6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Drops messages from opening the dialog, so that those found later belong to the run.
        shown().clear();
        // The references come before any typing, because the boxes are read, and the surface
        // shown, in the reference chosen.
        click(c.absolute ? "rbabs" : "rbrel");
        click(c.seaLevel ? "rbss" : "rbkb");
        // The hidden choice is reached the way the Start page reads it.
        get<QRadioButton>(c.pathType)->setChecked(true);
        // setChecked() emits toggled but not clicked, so the move to the method page is made here
        // by the call that Next stands for.
        ASSERT_TRUE(d->btnnextClick2());
        for (const char* b : c.clicks)
            click(b);
        for (const auto& [box, text] : c.typed)
            type(box, QString::fromLatin1(text));
        // The first character of an empty station name is the terminating zero, which reads as
        // false: the run is expected to fail.
        const bool solved = *c.station;
        EXPECT_EQ(d->btncalcClick(), solved) << shown().join("|").toStdString();
        const auto p = planFile();
        auto* next = get<QPushButton>("btnnext");
        // A failed run must say why and leave nothing behind: no file, no plot buttons and nothing
        // to save. There is no station to look up, so the case ends here.
        if (!solved) {
            EXPECT_FALSE(shown().isEmpty());
            EXPECT_TRUE(p.empty());
            EXPECT_TRUE(plotCaptions(true).isEmpty());
            EXPECT_FALSE(next->isEnabled());
            continue;
        }
        EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
        const auto* s = find(p, QLatin1String(c.station));
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->north, c.north, 0.5);
        EXPECT_NEAR(s->east, c.east, 0.5);
        EXPECT_NEAR(s->tvd, c.tvd, 0.5);
        // The first station is the surface, whatever the references.
        EXPECT_EQ(p.front().depth, 0.0);
        EXPECT_EQ(p.front().north, 0.0);
        EXPECT_EQ(get<QTableWidget>("gridpath")->rowCount(), int(p.size()));
        EXPECT_EQ(plotCaptions(true).size(), 6);
        EXPECT_EQ(d->focusWidget(), d->findChild<QPushButton*>("btncomposite"));
        EXPECT_TRUE(next->isEnabled());
        EXPECT_EQ(next->text(), "&Save");
    }
    shot("dfpathplan_run.png");

    // A plot button builds its plot and opens the path plot window.
    shell::context().flag = false;
    // The flag was cleared just before, so finding it set proves that this click did it.
    ASSERT_TRUE(d->plotClick("btncomposite"));
    EXPECT_TRUE(shell::context().flag);
    EXPECT_EQ(shell::context().pplot, "COMPOSITE");
    // The plot window is a window of its own, found by name. deleteLater() puts the deletion off
    // until the event loop runs, so no pointer still in the list goes stale during the loop.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "pfpath")
            top->deleteLater();
}

// Save keeps the page's surface location in the scenario record: a value typed
// relative to the surface moves it from where it is.
TEST_F(SecondPlanning, SaveKeepsTheSurfaceOfTheVerticalAnd2dPages) {
    // A null north leaves the surface boxes as the page filled them. An empty azimuth is still
    // typed on the 2D page and means that no direction is given.
    struct Case {
        const char* name;
        bool absolute;
        const char* pathType;
        const char *north, *east, *azimuth;
        double wantNorth, wantEast, wantDir;
    };
    // Relative values add to the stored surface: 1000 + 250 = 1250 and 500 - 40 = 460, the same
    // place as typing 1250 and 460 in absolute. A vertical well sets the plane direction to 0, the
    // 2D page sets it to the azimuth typed, and with none typed the old 30 stays.
    const Case cases[] = {
        {"vertical, relative", false, "rbvert", "250", "-40", "", 1250, 460, 0},
        {"vertical, absolute", true, "rbvert", "1250", "460", "", 1250, 460, 0},
        {"vertical, as shown", true, "rbvert", nullptr, nullptr, "", 1000, 500, 0},
        {"2D, relative", false, "rb2dbh", "0", "0", "75", 1000, 500, 75},
        {"2D, absolute, no direction", true, "rb2dbh", "900", "600", "", 900, 600, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This local name hides the fixture's scen, the folder prefix used by open() and
        // planFile(), inside the loop only.
        data::Dataset& scen = data::table("scenario");
        open();
        click(c.absolute ? "rbabs" : "rbrel");
        // A path to save beside: a vertical well.
        click("rbvert");
        // Save stays disabled until there is a path. The 2D cases rely on this vertical run too,
        // since they save without calculating on their own page.
        type("editvertz", "1000");
        ASSERT_TRUE(d->btncalcClick());
        if (QLatin1String(c.pathType) != u"rbvert") {
            click("btnback");
            // The answer must be ready before the click, which may ask about the existing path
            // while it is being handled.
            recorder->setAnswer(QMessageBox::Yes);
            click(c.pathType);
            ASSERT_EQ(current(), "ts2d");
            type("edit2dazi", QLatin1String(c.azimuth));
        }
        const bool vertical = current() == "tsvert";
        if (c.north) {
            type(vertical ? "editvertn" : "edit2dsurfn", QLatin1String(c.north));
            type(vertical ? "editverte" : "edit2dsurfe", QLatin1String(c.east));
        }
        auto* save = get<QPushButton>("btnnext");
        ASSERT_TRUE(save->isEnabled());
        save->click();
        EXPECT_DOUBLE_EQ(scen.asFloat("north"), c.wantNorth);
        EXPECT_DOUBLE_EQ(scen.asFloat("east"), c.wantEast);
        EXPECT_DOUBLE_EQ(scen.asFloat("plandir"), c.wantDir);
        // Back to where the fixture put it.
        data::editrecord(scen);
        scen.setValue("north", 1000.0);
        scen.setValue("east", 500.0);
        scen.setValue("plandir", 30.0);
        data::postrecord(scen);
    }
}

} // namespace
