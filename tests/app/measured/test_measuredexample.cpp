// Measured loads on the delivered example well, tried as a user would: the
// planning run's loads at one friction factor written to a text file,
// imported into the T&D measured data window, friction factors calculated
// back from them, and a torque-and-drag analysis whose hook-load plot shows
// the measured loads beside the calculated ones.

#include "measured/tdfffcalc.h"
#include "measured/tdfimportmd.h"
#include "measured/ttfmeasured.h"
#include "scenario/tfmscenario.h"

#include "app/wellbore/modal.h"
#include "common/forms.h"
#include "common/messages.h"
#include "core/shell/shellfixture.h"
#include "core/testutil.h"
#include "data/dataset.h"
#include "data/store.h"
#include "plot/depthplot.h"
#include "plot/hbqplot.h"
#include "plot/plotoutput.h"
#include "plot/plotstate.h"
#include "shell/context.h"
#include "shell/mainform.h"

#include "app/shell/examplesession.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor;

namespace {

// Reads the table from its file in the given folder into a dataset of its own, so a check sees
// what was written to disk and not what an open window still holds. The fields are defined before
// the load. A failed load only records a test failure, so the caller still gets a dataset back.
// The depth index puts the rows in depth order, and the dataset is left on its first row, ready
// for a loop to eof().
std::unique_ptr<data::Dataset> tableIn(const QString& dir, const char* table) {
    auto ds = std::make_unique<data::Dataset>(QString::fromLatin1(table));
    data::definetable(*ds, QString::fromLatin1(table));
    EXPECT_TRUE(data::loadfrom(*ds, QString::fromLatin1(table), dir).ok()) << table;
    ds->setIndexFieldNames(QStringLiteral("depth"));
    ds->first();
    return ds;
}

// Leaves just the named boxes ticked: btnnone clears the earlier choice first, because a click on
// a box that is already ticked would untick it. The ASSERT leaves only this helper, so the calling
// test goes on after a missing box.
void tick(QWidget* window, std::initializer_list<const char*> boxes) {
    window->findChild<QPushButton*>("btnnone")->click();
    for (const char* box : boxes) {
        auto* c = window->findChild<QCheckBox*>(box);
        ASSERT_TRUE(c) << box;
        // The click goes near the left edge, where the check mark is drawn. The centre of a box
        // that is wider than its caption can lie outside the part that reacts to the mouse.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
        EXPECT_TRUE(c->isChecked()) << box;
    }
}

} // namespace

TEST(ExampleWell, MeasuredLoadsGiveFrictionFactorsAndShowOnTheAnalysisPlot) {
    test::ExampleSession session;
    const QString sys = session.sysdir();
    app::MessageRecorder& messages = session.messages();
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    const QString dir = shell::context().scendir();

    // A planning run gives the loads the rig "measured": case 3 of the drag risk.
    auto* scen = test::runfromscenario(*w, {"chkdf"}, "btntadcalc");
    ASSERT_TRUE(scen);
    // Messages are recorded and not shown, so an empty list is the proof that the run raised no
    // complaint. The text of the messages is printed if there were some.
    ASSERT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    data::Dataset& rec = data::table("scenario");
    // Case 3 lies two steps above the first factor, so the factor to be found again is ffmin + 2 *
    // ffinc. With ffmin 0.1 and ffinc 0.1, for example, that is 0.3.
    const double ffmin = rec.asFloat("ffmin"), ffinc = rec.asFloat("ffinc");
    // These scenario values are added to the dfsurf columns to make the loads a rig would read.
    // The hindcast check at the end adds the same pubw and sobw again, so both sides are compared
    // on the same footing.
    const double pubw = rec.asFloat("pubw"), sobw = rec.asFloat("sobw"), bittrq = rec.asFloat("bittrq");
    const double opull = rec.asFloat("opull");
    // With a step of 0 the cases would all have the same factor, and finding the third one again
    // would prove nothing.
    ASSERT_GT(ffinc, 0);
    // Five surface rows from 8000 ft to TD.
    struct Load {
        double depth, pu, so, tq;
    };
    std::vector<Load> loads;
    // The rows come in depth order from tableIn, so loads is sorted from shallow to deep, which
    // the even picking below depends on.
    for (auto surf = tableIn(dir, "dfsurf"); !surf->eof(); surf->next())
        if (surf->asFloat("depth") >= 8000)
            loads.push_back({surf->asFloat("depth"), surf->asFloat("puw3") + pubw, surf->asFloat("sow3") + sobw,
                             surf->asFloat("obt3") + bittrq});
    // With fewer than five rows the index formula below would pick some row twice and write a
    // duplicate depth into the file.
    ASSERT_GE(loads.size(), 5u);
    // The rig's file carries the WOB and overpull the run was made with.
    QString text = "Depth,WOB,PU,SO,OBT,OPL\n";
    std::vector<Load> measured;
    for (size_t i = 0; i < 5; ++i) {
        // Spreads five picks evenly from the first load to the last. It multiplies before the
        // integer division, so nine loads give rows 0, 2, 4, 6 and 8, and seven give 0, 1, 3, 4
        // and 6.
        const Load& l = loads[i * (loads.size() - 1) / 4];
        measured.push_back(l);
        // The loads are rounded to one decimal, an error of at most 0.05, which is small beside
        // the tolerance of 1.0 used when they are compared with the hindcast.
        text += QString("%1,25000,%2,%3,%4,%5\n")
                    .arg(l.depth)
                    .arg(l.pu, 0, 'f', 1)
                    .arg(l.so, 0, 'f', 1)
                    .arg(l.tq, 0, 'f', 1)
                    .arg(opull);
    }
    const QString file = sys + "rig.csv";
    test::writeAll(file, text.toUtf8());

    // Scenario > T&D Measured Data, Import: the comma-separated file by columns.
    w->menuitem("mitadmd")->trigger();
    auto* md = w->findChild<app::Ttfmeasured*>();
    ASSERT_TRUE(md);
    // Stands in for the file dialog, which would otherwise wait for a user. The chooser is set by
    // a free function and not on the window, so it is taken away again after the import and cannot
    // reach a later test.
    app::setmeasuredfilechooser([file](QWidget*) { return file; });
    messages.setAnswer(QMessageBox::Yes);
    // The handler has to be in place before btnimport is clicked, since that click does not return
    // until the modal dialog has closed. An ASSERT in here leaves only the handler, so the result
    // is checked again from the file afterwards.
    test::whenModal([](QWidget* dlg) {
        auto* d = qobject_cast<app::Tdfimportmd*>(dlg);
        ASSERT_TRUE(d);
        // The first line to import is 2, which passes over the line of headings. The column
        // positions below also count from 1 and follow the order of those headings.
        d->findChild<QLineEdit*>("editfirst")->setText("2");
        for (const auto& [box, column] :
             {std::pair{"editsdep", "1"}, std::pair{"editswob", "2"}, std::pair{"editspuh", "3"},
              std::pair{"editssoh", "4"}, std::pair{"editsobt", "5"}, std::pair{"editsopl", "6"}}) {
            auto* e = d->findChild<QLineEdit*>(box);
            ASSERT_TRUE(e) << box;
            e->setText(column);
        }
        // The count of five rows checked below relies on this choice leaving no earlier rows in
        // mdtad.
        d->findChild<QRadioButton*>("rbdel")->setChecked(true);
        d->btnimportClick();
        // A dialog still open here was refused its import. It has to be closed by hand, or the
        // click that opened it would never return and the test would hang.
        if (d->isVisible())
            d->reject();
    });
    md->findChild<QPushButton*>("btnimport")->click();
    app::setmeasuredfilechooser(nullptr);
    ASSERT_EQ(tableIn(dir, "mdtad")->recordCount(), 5) << messages.messages.join('|').toStdString();

    // Calculate FFs over all depths with the measured WOB and the scenario's mud.
    messages.messages.clear();
    // The depths and the choices are set before btnok, which calculates with what the boxes hold
    // at that moment. The dialog stays open after the calculation, hence the separate click on
    // btnclose.
    test::whenModal([](QWidget* dlg) {
        ASSERT_EQ(dlg->objectName(), "dfffcalc");
        dlg->findChild<QPushButton*>("btnalldepths")->click();
        dlg->findChild<QPushButton*>("btnallff")->click();
        dlg->findChild<QRadioButton*>("rbmwob")->setChecked(true); // the planning programme's 25000 lbf
        // The imported file has no mud column, so the measured rows bring no mud values to
        // calculate with.
        dlg->findChild<QCheckBox*>("cbmud")->setChecked(false);
        dlg->findChild<QPushButton*>("btnok")->click();
        dlg->findChild<QPushButton*>("btnclose")->click();
    });
    md->findChild<QPushButton*>("btnff")->click();
    // Calling last() on an empty list is undefined, so the test stops here if no message came.
    ASSERT_FALSE(messages.messages.isEmpty());
    EXPECT_TRUE(messages.messages.last().startsWith("Friction factors calculated for 5 rows"))
        << messages.messages.join('|').toStdString();
    // The factors the loads came from, found again (pick-up and slack-off).
    auto mdtad = tableIn(dir, "mdtad");
    for (; !mdtad->eof(); mdtad->next()) {
        EXPECT_NEAR(mdtad->asFloat("puff"), ffmin + 2 * ffinc, 0.02) << mdtad->asFloat("depth");
        EXPECT_NEAR(mdtad->asFloat("soff"), ffmin + 2 * ffinc, 0.02) << mdtad->asFloat("depth");
    }
    md->close();

    // An analysis run: the hook-load plot carries the measured loads in its own graph.
    messages.messages.clear();
    // The change of operation raises one message of its own. It is checked and then cleared, so
    // that the list can show whether the analysis run itself stays silent.
    scen->findChild<QRadioButton*>("rba")->click();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith("When changing to Analysis"));
    messages.messages.clear();
    scen->findChild<QRadioButton*>("rbtadnew")->click(); // the plots made again, with the measured graphs
    scen->findChild<QRadioButton*>("rbtadhc")->click();  // hindcast at the measured depths
    tick(scen, {"chkdf"});
    scen->findChild<QPushButton*>("btntadcalc")->click();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    EXPECT_TRUE(scen->lastplots().contains("DFSUHL"));
    // The hindcast at the measured depths gives back the loads of the planning
    // run's third friction factor.
    auto hind = tableIn(dir, "dfsurf");
    for (const Load& l : measured) {
        // Without this flag a measured depth missing from the hindcast would skip the comparisons
        // and pass unnoticed.
        bool found = false;
        for (hind->first(); !hind->eof(); hind->next()) {
            // Depths have been through a text file and back, so they are matched within 0.01 and
            // not for equality.
            if (std::abs(hind->asFloat("depth") - l.depth) > 0.01)
                continue;
            found = true;
            // The planning run and the hindcast both keep the third factor in the columns ending
            // in 3, so the same column is read as when the loads were made.
            EXPECT_NEAR(hind->asFloat("puw3") + pubw, l.pu, 1.0) << l.depth;
            EXPECT_NEAR(hind->asFloat("sow3") + sobw, l.so, 1.0) << l.depth;
        }
        EXPECT_TRUE(found) << l.depth;
    }
    EXPECT_TRUE(scen->lastplots().contains("DFMDFF"));
    ASSERT_TRUE(plot::build_depthplot("DFSUHL"));
    // One graph holds the calculated loads and at least one more is needed for the measured ones.
    // The lookup below confirms that graph 2 really draws from mdtad.
    EXPECT_GE(plot::plotengine().graphcount, 2);
    data::Dataset& graphs = data::table("dplgph");
    ASSERT_TRUE(graphs.findKey({"DFSUHL", 2}));
    EXPECT_EQ(graphs.asString("table").trimmed().toUpper(), "MDTAD");
    plot::plotinitpage();
    const QImage page = plot::renderpicture([] { plot::draw_depthplot("DFSUHL"); }, 100);
    EXPECT_FALSE(page.isNull());
    // The picture is saved only when the environment variable names a folder, so an ordinary run
    // leaves no file behind.
    if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty())
        page.save(QString::fromLocal8Bit(out) + "/example-measured-hookload.png");

    EXPECT_TRUE(w->close());
    // w refers to the session's own pointer, so this destroys the main window while the session is
    // still alive.
    w.reset();
}

// Every measured table, as a user meets it: Scenario menu, a row typed with
// some cells left empty, Exit, and the window opened again. An empty reading
// is no reading of 0: the file and the grid keep it empty.
TEST(ExampleWell, EmptyMeasuredCellsStayEmptyAfterCloseAndReopen) {
    test::ExampleSession session;
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    const QString dir = shell::context().scendir();
    // One measured window: the menu item that opens it, the table it edits, the cells typed into
    // the new row and the fields left untouched. Each typed list includes a DEPTH of 5000, because
    // the row is found again by that depth.
    struct Case {
        const char* menu;
        const char* table;
        std::vector<std::pair<const char*, const char*>> typed;
        std::vector<const char*> empty;
    } cases[] = {
        {"mitadmd",
         "mdtad",
         {{"DEPTH", "5000"}, {"PUHL", "150000"}},
         {"STAND", "SOHL", "ROHL", "OBT", "WOB", "RPM", "ROP", "SPEED", "FLOW", "MUDWT", "RPM600", "PUFF", "SOFF",
          "TQFF"}},
        {"mihydmd", "mdhyd", {{"DEPTH", "5000"}, {"SPP", "3000"}}, {"FLOW", "ECD", "ESD", "RPM", "ROP", "AGSPOS"}},
        {"misasmd", "mdsas", {{"DEPTH", "5000"}, {"ECD", "10.5"}}, {"FLOW", "SPP", "SPEED", "CUTRET", "DAPC"}},
        {"mirockmech", "rockmech", {{"DEPTH", "5000"}, {"FGMIN", "14"}}, {"TVD", "FGMAX", "PPMIN", "CGHI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Loads the file afresh on each call and gives null when the row is not there, so the
        // caller can tell a lost row from one with wrong cells.
        const auto row = [&] {
            auto ds = tableIn(dir, c.table);
            return ds->locate("DEPTH", 5000.0) ? std::move(ds) : nullptr;
        };
        auto openWindow = [&] {
            w->menuitem(c.menu)->trigger();
            app::TableEditor* t = nullptr;
            // A window closed earlier may still be a child of the main window, so both the table
            // and the visibility have to match.
            for (auto* e : w->findChildren<app::Ttfmeasured*>())
                if (e->config().table == QLatin1String(c.table) && e->isVisible())
                    t = e;
            return t;
        };
        app::TableEditor* t = openWindow();
        ASSERT_TRUE(t);
        QTest::keyClick(t->grid(), Qt::Key_F10);
        QLineEdit* last = nullptr;
        for (const auto& [field, text] : c.typed) {
            last = qobject_cast<QLineEdit*>(t->panelControl(QLatin1String(field)));
            ASSERT_TRUE(last) << field;
            last->setFocus();
            QTest::keyClicks(last, QLatin1String(text));
        }
        // F12 posts the row from the box typed in last. The check that follows makes sure the
        // table has left edit mode, since a refused row would never reach the file.
        QTest::keyClick(last, Qt::Key_F12);
        ASSERT_FALSE(t->table1().editing());
        t->findChild<QPushButton*>("btnexit")->click();
        QApplication::processEvents();

        // Round 0 checks the file as first saved, then opens the window and exits without a
        // change. Round 1 checks the file after that second write, which would show an empty cell
        // turned into 0 by loading and saving alone.
        for (int round = 0; round < 2; ++round) {
            auto file = row();
            ASSERT_TRUE(file) << round;
            for (const char* f : c.empty)
                EXPECT_TRUE(file->value(QLatin1String(f)).isNull())
                    << f << " holds " << file->value(QLatin1String(f)).toString().toStdString() << ", round " << round;
            // Opened again: the grid shows the cells blank; Exit writes the table back.
            t = openWindow();
            ASSERT_TRUE(t);
            ASSERT_TRUE(t->table1().locate("DEPTH", 5000.0));
            // Record numbers count from 1 and grid rows from 0, so record 1 is row 0.
            const int r = t->table1().recNo() - 1;
            for (int col = 0; col < t->config().columns.size(); ++col) {
                const QString field = t->config().columns[col].field;
                // The lambda compares the texts; a plain find over const char* would compare
                // pointers. The match is case-sensitive, and a listed field with no column in the
                // grid is passed over here and checked in the file only.
                if (std::find_if(c.empty.begin(), c.empty.end(), [&](const char* f) { return field == f; }) ==
                    c.empty.end())
                    continue;
                EXPECT_EQ(t->grid()->model()->index(r, col).data().toString(), QString()) << field.toStdString();
            }
            t->findChild<QPushButton*>("btnexit")->click();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(session.messages().messages.isEmpty()) << session.messages().messages.join('|').toStdString();
    EXPECT_TRUE(w->close());
    w.reset();
}

// The measured-data import and the friction-factor calculation read their
// boxes whole: a position or a value that does not read is refused with its
// caption, and nothing is imported or calculated.
TEST(ExampleWell, MeasuredDialogsRefuseBoxesThatDoNotReadWhole) {
    test::ExampleSession session;
    app::MessageRecorder& messages = session.messages();
    ASSERT_TRUE(session.open());
    auto& w = session.window();
    const QString dir = shell::context().scendir();
    const QString file = session.sysdir() + "rig.csv";
    test::writeAll(file, "Depth,WOB,PU,SO\n8000,25000,200000,150000\n9000,25000,210000,155000\n");
    w->menuitem("mitadmd")->trigger();
    auto* md = w->findChild<app::Ttfmeasured*>();
    ASSERT_TRUE(md);
    // The whole file is kept as bytes, so a refused import that changed anything at all in it
    // would be noticed.
    const QByteArray before = test::readAll(dir + "mdtad.zkv");
    app::setmeasuredfilechooser([file](QWidget*) { return file; });
    messages.setAnswer(QMessageBox::Yes);
    QStringList refused;
    bool imported = false;
    test::whenModal([&](QWidget* dlg) {
        auto* d = qobject_cast<app::Tdfimportmd*>(dlg);
        ASSERT_TRUE(d);
        auto box = [d](const char* name) { return d->findChild<QLineEdit*>(name); };
        // Valid positions go in first. Each refusal below then has a single bad box as its cause,
        // and the last attempt has everything it needs.
        for (const auto& [name, text] :
             {std::pair{"editfirst", "2"}, std::pair{"editsdep", "1"}, std::pair{"editswob", "2"},
              std::pair{"editspuh", "3"}, std::pair{"editssoh", "4"}})
            box(name)->setText(text);
        d->findChild<QRadioButton*>("rbdel")->setChecked(true);
        for (const auto& [name, text] : {std::pair{"editsdep", "1x"}, std::pair{"editssoh", "4.5.1"},
                                         std::pair{"editfirst", "2 lines"}, std::pair{"editminrpm", "10 rpm"}}) {
            // The good text is put back after each attempt, so that the next message can only be
            // about the next box. Joining the messages with '|' makes a second, unexpected one
            // fail the comparison too.
            const QString good = box(name)->text();
            box(name)->setText(text);
            messages.messages.clear();
            d->btnimportClick();
            refused << messages.messages.join('|');
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(test::readAll(dir + "mdtad.zkv"), before);
            box(name)->setText(good);
        }
        messages.messages.clear();
        // With the good values back the same button has to import, which shows that the refusals
        // came from the bad texts alone. The dialog closing is taken as the sign of success.
        d->btnimportClick();
        imported = !d->isVisible();
        if (d->isVisible())
            d->reject();
    });
    md->findChild<QPushButton*>("btnimport")->click();
    app::setmeasuredfilechooser(nullptr);
    EXPECT_EQ(refused, (QStringList{"'1x' is not a valid integer value for Depth Pos",
                                    "'4.5.1' is not a valid integer value for S/O HkLd Pos",
                                    "'2 lines' is not a valid integer value for First line to import",
                                    "'10 rpm' is not a valid integer value for Turn on reaming flag when RPM >="}))
        << refused.join('\n').toStdString();
    ASSERT_TRUE(imported) << messages.messages.join('|').toStdString();
    // A new reference copy, because the import has changed the file. The refused calculations
    // below must leave these bytes as they are.
    const QByteArray loads = test::readAll(dir + "mdtad.zkv");
    ASSERT_EQ(tableIn(dir, "mdtad")->recordCount(), 2);

    refused.clear();
    test::whenModal([&](QWidget* dlg) {
        ASSERT_EQ(dlg->objectName(), "dfffcalc");
        auto box = [dlg](const char* name) { return dlg->findChild<QLineEdit*>(name); };
        dlg->findChild<QPushButton*>("btnalldepths")->click();
        // The fixed WOB is chosen so that its box is read; the last of the four bad texts goes
        // into it.
        dlg->findChild<QRadioButton*>("rbfwob")->setChecked(true);
        box("editwob")->setText("25000");
        for (const auto& [name, text] : {std::pair{"editstart", "8000 ft"}, std::pair{"editend", "9000x"},
                                         std::pair{"editaccuracy", "0.01x"}, std::pair{"editwob", "25 klb"}}) {
            const QString good = box(name)->text();
            box(name)->setText(text);
            messages.messages.clear();
            dlg->findChild<QPushButton*>("btnok")->click();
            refused << messages.messages.join('|');
            EXPECT_EQ(test::readAll(dir + "mdtad.zkv"), loads);
            box(name)->setText(good);
        }
        dlg->findChild<QPushButton*>("btnclose")->click();
    });
    md->findChild<QPushButton*>("btnff")->click();
    EXPECT_EQ(refused, (QStringList{"'8000 ft' is not a valid floating point value for Start Depth",
                                    "'9000x' is not a valid floating point value for End Depth",
                                    "'0.01x' is not a valid floating point value for Accuracy",
                                    "'25 klb' is not a valid floating point value for Fixed WOB"}))
        << refused.join('\n').toStdString();
    md->close();
}
