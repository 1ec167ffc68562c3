/*
 * Drives the log registry window and the log data window with key presses and direct calls, then
 * checks the grids, the shared tables and the files on disk. Each window made through open() is
 * remembered in a list, so TearDown can close and delete it before the base fixture goes away.
 * Dialogs are replaced by answerer functions that a test must set before the call that would ask.
 * The data window tests add a small log stored in feet and shown in metres, so a value read from
 * the grid differs from the one in the file.
 */
#include "logs/logdialogs.h"
#include "logs/ttflogdef.h"
#include "logs/ttflogdet.h"

#include "app/common/editorfixture.h"
#include "app/shell/modal.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "core/logs/logfixture.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/units.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::data;
using app::DatasetModel;

namespace {

// Metres in one foot. Dividing metres by it gives the stored feet: 1000 / 0.3048 is about 3280.84.
constexpr double kFt = 0.3048;

class LogWindows : public test::EditorFixture {
protected:
    // The forms must be registered before any test runs, because open() creates them by name.
    void SetUp() override {
        EditorFixture::SetUp();
        setunits(QString());
        app::registerAllForms();
    }
    // Windows go first, while the data below them still exists. The answerers set by tests refer
    // to locals of the test body, which are gone by now, so they are cleared before another test
    // could call them.
    void TearDown() override {
        // A QPointer turns null when its widget is destroyed elsewhere, so a window already gone
        // is skipped, and one destroyed by its own close() leaves a null pointer, which delete
        // ignores.
        for (QPointer<QWidget> w : opened)
            if (w) {
                w->close();
                delete w.data();
            }
        app::setDualAnswerer(nullptr);
        app::setSaveFileAnswerer(nullptr);
        app::setInputAnswerer(nullptr);
        // The data window tests switch the units to metres; this keeps that choice out of later
        // tests.
        initunits();
        EditorFixture::TearDown();
    }
    // Creates a form by name, shows it and waits until it is on screen. It returns null after
    // recording a failure, so callers check the result before using it.
    template <class T> T* open(const QString& form, const QString& xcode = QString()) {
        // Set before the form is created, since the form takes its subject from the context: "GR
        // TR02" makes the data window open that table.
        shell::context().xcode = xcode;
        auto* w = qobject_cast<T*>(app::createForm(form));
        EXPECT_TRUE(w) << form.toStdString();
        if (!w)
            return nullptr;
        // Remembered before it is shown, so TearDown cleans up even if a later check stops the
        // test.
        opened << w;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Types text into a cell as the grid's editor would hand it over.
    static void put(DatasetModel* m, int row, const QString& field, const QString& text) {
        // A failed ASSERT leaves only this helper; the test itself runs on.
        ASSERT_TRUE(m->setData(m->index(row, m->columnOfField(field)), text)) << field.toStdString();
    }
    // Gives the text as displayed, not the stored value: a stored 10.25 reads "10.3" in the data
    // window.
    static QString cell(DatasetModel* m, int row, const QString& field) {
        return m->data(m->index(row, m->columnOfField(field))).toString();
    }
    // Collects one field over the rows in the model's present order, so it reflects filtering and
    // sorting.
    static QStringList column(DatasetModel* m, const QString& field) {
        QStringList l;
        for (int r = 0; r < m->rowCount(); ++r)
            l << cell(m, r, field);
        return l;
    }
    // The pointers only watch the windows; deleting them is left to TearDown.
    QList<QPointer<QWidget>> opened;
};

// --- The registry ------------------------------------------------------------

TEST_F(LogWindows, RegistryChecksNewTablesAndWritesThemThrough) {
    test::addLogTable("GR TR02", "Gamma");
    auto* w = open<app::Ttflogdef>("tflogdef");
    ASSERT_TRUE(w);
    Dataset& tabs = w->tables();
    auto* m = w->tableGrid()->datasetModel();

    // F10 starts a new row and F12 posts it. Both required texts are still empty, so the post is
    // refused with one message naming both.
    QTest::keyClick(w->tableGrid(), Qt::Key_F10);
    ASSERT_EQ(tabs.state(), DatasetState::Insert);
    QTest::keyClick(w->tableGrid(), Qt::Key_F12);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], "Log table name not entered\nLog description not entered\n\nClick on Ok then \n\n    Fix "
                          "problems or \n    Cancel edit by pressing ESC");
    // Differs from the registered name only in case, so the duplicate check has to ignore case.
    put(m, m->currentRow(), "table", "gr tr02");
    put(m, m->currentRow(), "desc", "Again");
    QTest::keyClick(w->tableGrid(), Qt::Key_F12);
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[1].startsWith("Log table with same name already exists\n"));
    EXPECT_EQ(tabs.state(), DatasetState::Insert);
    // The refused row is still being inserted, so correcting its name is enough to post it.
    put(m, m->currentRow(), "table", "gr tr03");
    QTest::keyClick(w->tableGrid(), Qt::Key_F12);
    EXPECT_EQ(tabs.state(), DatasetState::Browse);
    EXPECT_EQ(shown().size(), 2);
    // Written through at once, in capitals.
    auto file = readFile(scen + "logtab.zkv");
    // Read from the file while the window is still open, which shows that posting alone saved it.
    // The name was typed as "gr tr03".
    EXPECT_TRUE(file->locate("TABLE", "GR TR03"));

    // Changing only the description of a registered table posts.
    ASSERT_TRUE(tabs.locate("TABLE", "GR TR02"));
    QTest::keyClick(w->tableGrid(), Qt::Key_F2);
    // The row's own name is already registered, yet it must not count as a duplicate of itself.
    // The message count stays at 2.
    put(m, m->currentRow(), "desc", "Gamma run 2");
    QTest::keyClick(w->tableGrid(), Qt::Key_F12);
    EXPECT_EQ(tabs.state(), DatasetState::Browse);
    EXPECT_EQ(shown().size(), 2);
    EXPECT_EQ(w->selected(), "GR TR02");
}

TEST_F(LogWindows, FieldsAreNumberedCheckedAndRenumbered) {
    test::addLogTable("GR TR02", "Gamma");
    test::addLogField("GR TR02", 1, "TIME", "T", 0);
    test::addLogField("GR TR02", 2, "DEPTH", "F", 1);
    test::addLogField("GR TR02", 3, "GAMMA", "F", -1);
    test::addLogTable("EMPTY", "No fields");
    auto* w = open<app::Ttflogdef>("tflogdef");
    ASSERT_TRUE(w);
    Dataset& flds = w->fields();
    auto* m = w->fieldGrid()->datasetModel();
    ASSERT_TRUE(w->tables().locate("TABLE", "GR TR02"));
    ASSERT_EQ(flds.recordCount(), 3);
    EXPECT_EQ(flds.asString("FIELD"), "GAMMA"); // the last field

    // Inserts a field, fills in name and type and posts with F12. The number is left to the
    // window, and the new row stays current, so the next call continues from it.
    const auto addField = [&](const QString& name, const QString& type) {
        w->insertField();
        ASSERT_EQ(flds.state(), DatasetState::Insert);
        put(m, m->currentRow(), "field", name);
        put(m, m->currentRow(), "type", type);
        QTest::keyClick(w->fieldGrid(), Qt::Key_F12);
    };
    // Unchecked, a new field goes right after the current one. DEPTH is 2 and GAMMA 3, so A1 gets
    // 2.1; A1 is then current, so A2 gets 2.2.
    w->addAtEnd()->setChecked(false);
    ASSERT_TRUE(flds.locate("FIELD", "DEPTH"));
    addField("a1", "f");
    EXPECT_DOUBLE_EQ(flds.asFloat("NO"), 2.1);
    EXPECT_EQ(flds.asString("TYPE"), "F");
    EXPECT_EQ(flds.asInteger("UNITTYPE"), 0);
    // Checked as well as the value, so that an empty field merely reading as zero would not pass.
    EXPECT_FALSE(flds.fieldByName("UNITTYPE").isNull());
    addField("A2", "I");
    EXPECT_DOUBLE_EQ(flds.asFloat("NO"), 2.2);
    // A blank in a field name is refused.
    addField("GR API", "F");
    ASSERT_EQ(shown(), QStringList{"Field names can not include spaces"});
    EXPECT_EQ(flds.state(), DatasetState::Insert);
    // The refused row is still pending; Escape drops it, so it is not among the six fields counted
    // later.
    QTest::keyClick(w->fieldGrid(), Qt::Key_Escape);
    EXPECT_EQ(flds.state(), DatasetState::Browse);

    // With the box checked the number follows the last field in the present order.
    w->addAtEnd()->setChecked(true);
    w->orderFields(1); // by name: TIME is last
    ASSERT_TRUE(flds.locate("FIELD", "A1"));
    addField("B", "F");
    EXPECT_DOUBLE_EQ(flds.asFloat("NO"), 2); // TIME (1) + 1
    // Back to number order before renumbering. B and DEPTH both hold 2 at this point, the result
    // of numbering after TIME.
    w->orderFields(0);

    // Gives whole numbers in the present order: 1, 2, 2, 2.1, 2.2, 3 become 1 to 6. DEPTH stays
    // ahead of B although both had 2.
    w->renumber();
    QStringList got;
    for (flds.first(); !flds.eof(); flds.next())
        got << flds.asString("NO") + " " + flds.asString("FIELD");
    EXPECT_EQ(got, (QStringList{"1 TIME", "2 DEPTH", "3 B", "4 A1", "5 A2", "6 GAMMA"}));
    // Written through into logfld and its file.
    auto file = readFile(scen + "logfld.zkv");
    // Sorted by number within the table, so that last() lands on the highest number.
    file->setIndexFieldNames("TABLE;NO");
    ASSERT_TRUE(file->setFilter("TABLE='GR TR02'").ok());
    // Setting the expression does not apply it; the filter works only once it is switched on.
    file->setFiltered(true);
    EXPECT_EQ(file->recordCount(), 6);
    file->last();
    EXPECT_EQ(file->asString("FIELD"), "GAMMA");
    EXPECT_DOUBLE_EQ(file->asFloat("NO"), 6);

    // An empty table's first field is 1.
    ASSERT_TRUE(w->tables().locate("TABLE", "EMPTY"));
    // Nothing here can be followed, so numbering starts afresh even with the box unchecked.
    w->addAtEnd()->setChecked(false);
    addField("DEPTH", "F");
    EXPECT_DOUBLE_EQ(flds.asFloat("NO"), 1);
}

TEST_F(LogWindows, RegisteringAFileShowsItsFieldsAndDeletingKeepsTheFile) {
    // A log file with fields but no rows, written straight to disk so that the registry knows
    // nothing of it.
    Dataset file;
    file.addField("TIME", FieldType::DateTime);
    file.addField("DEPTH", FieldType::Float);
    file.addField("GAMMA", FieldType::Float);
    file.createDataSet();
    ASSERT_TRUE(file.saveToFile(scen + "gr tr02.zkv").ok());
    test::writeAll(scen + "broken.zkv", "not a packet");
    auto* w = open<app::Ttflogdef>("tflogdef");
    ASSERT_TRUE(w);
    QStringList offered;
    // Stands in for the two-list dialog. Unregistered files arrive already selected, and returning
    // the list means OK, while an empty optional means Cancel.
    app::setDualAnswerer([&](const QString& caption, const QStringList& available, const QStringList& selected) {
        EXPECT_EQ(caption, "Add existing log files to List");
        EXPECT_TRUE(available.isEmpty());
        offered = selected;
        return std::optional<QStringList>(selected);
    });
    w->registerFiles();
    // Sorted so that the check does not depend on the order in which the files are listed.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"BROKEN", "GR TR02"}));
    // The damaged file is reported and skipped; the window is usable afterwards.
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[0].contains("broken.zkv"));
    EXPECT_EQ(shown()[1], "Field units and descriptions should be checked for new logs");
    // The busy state has to end even though one file failed to load.
    EXPECT_FALSE(w->busy());
    ASSERT_TRUE(w->tables().locate("TABLE", "GR TR02"));
    // The saved file was given no description, so this one is built from the table name.
    EXPECT_EQ(w->tables().asString("DESC"), "GR Time Raw Run 02");
    EXPECT_FALSE(w->tables().locate("TABLE", "BROKEN"));
    auto* m = w->fieldGrid()->datasetModel();
    EXPECT_EQ(column(m, "field"), (QStringList{"TIME", "DEPTH", "GAMMA"}));
    // The types follow from the file's fields: a DateTime becomes T and a Float becomes F.
    EXPECT_EQ(column(m, "type"), (QStringList{"T", "F", "F"}));

    // Deleting the table removes its registry rows; its file stays and is offered again.
    const QByteArray bytes = test::readAll(scen + "gr tr02.zkv");
    QTest::keyClick(w->tableGrid(), Qt::Key_F6);
    EXPECT_FALSE(table("logtab").locate("TABLE", "GR TR02"));
    // This filter is set on the shared table, so it is switched off again before the window is
    // used further.
    ASSERT_TRUE(table("logfld").setFilter("TABLE='GR TR02'").ok());
    table("logfld").setFiltered(true);
    EXPECT_EQ(table("logfld").recordCount(), 0);
    table("logfld").setFiltered(false);
    // The whole file is empty, since GR TR02 was the only table with registered fields.
    EXPECT_EQ(readFile(scen + "logfld.zkv")->recordCount(), 0);
    EXPECT_EQ(test::readAll(scen + "gr tr02.zkv"), bytes);
    app::setDualAnswerer([&](const QString&, const QStringList&, const QStringList& selected) {
        offered = selected;
        // OK with nothing chosen: the offered files can be inspected without registering one.
        return std::optional<QStringList>(QStringList{});
    });
    w->registerFiles();
    EXPECT_TRUE(offered.contains("GR TR02"));
}

TEST_F(LogWindows, FieldsAreCopiedFromALogTableThroughTheLookup) {
    test::addLogTable("SRC", "Source");
    test::addLogField("SRC", 1, "TIME", "T", 0);
    test::addLogField("SRC", 2, "GAMMA", "F", -1, "API");
    test::addLogTable("DST", "Target");
    // The fractional number shows where copied fields begin: at the next whole number, so 4.5 is
    // followed by 5 and 6, not 5.5.
    test::addLogField("DST", 4.5, "X", "F", 0);
    auto* w = open<app::Ttflogdef>("tflogdef");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->tables().locate("TABLE", "DST"));
    // Prepared before copyFromLog(), because the modal dialog holds up that call until it is
    // closed.
    test::whenModal<app::LogLookup>([](app::LogLookup* d) {
        ASSERT_TRUE(d);
        QStringList lines;
        for (int i = 0; i < d->lstable->count(); ++i)
            lines << d->lstable->item(i)->text();
        EXPECT_EQ(lines, (QStringList{"DST          Target", "SRC          Source"}));
        // Row 1 is SRC, as the list is sorted by name.
        d->lstable->setCurrentRow(1);
        d->btnok->click();
    });
    w->copyFromLog();
    EXPECT_EQ(column(w->fieldGrid()->datasetModel(), "field"), (QStringList{"X", "TIME", "GAMMA"}));
    EXPECT_EQ(column(w->fieldGrid()->datasetModel(), "no"), (QStringList{"4.5", "5", "6"}));
    // Two fields of SRC, one old field of DST and the two copies.
    EXPECT_EQ(readFile(scen + "logfld.zkv")->recordCount(), 5);
}

// --- The data window ---------------------------------------------------------

class LogDataWindow : public LogWindows {
protected:
    void SetUp() override {
        LogWindows::SetUp();
        // Each row holds hour, depth in feet and gamma. The third depth is less than the second,
        // so time order and depth order differ, and one gamma is -999.
        test::writeGrLog({{0, 1000 / kFt, 10.25}, {1, 2500 / kFt, 20}, {2, 2000 / kFt, -999}, {3, 3000 / kFt, 30.125}});
        setunits("2"); // metres
        // Taken after the log is written and before a window opens, so later comparisons reveal
        // any write by the window.
        before = test::readAll(scen + "gr tr02.zkv");
    }
    QByteArray before;
};

TEST_F(LogDataWindow, ShowsDisplayUnitsFiltersSortsAndClosesWithoutWriting) {
    auto* w = open<app::Ttflogdet>("tflogdet", "GR TR02");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Data for log table GR TR02");
    auto* m = w->model();
    EXPECT_EQ(column(m, "TIME"), (QStringList{"2024-05-09 00:00:00", "2024-05-09 01:00:00", "2024-05-09 02:00:00",
                                              "2024-05-09 03:00:00"}));
    EXPECT_EQ(column(m, "DEPTH"), (QStringList{"1000.00", "2500.00", "2000.00", "3000.00"}));
    // Gamma is shown with one decimal, 30.125 as 30.1, but -999 appears without decimals.
    EXPECT_EQ(column(m, "GAMMA"), (QStringList{"10.3", "20.0", "-999", "30.1"}));
    // Column 0 is TIME, the order the window opens with.
    EXPECT_EQ(w->orderColumns(), QList<int>{0});
    // The depth column names its unit under the caption.
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "DEPTH\nm");

    // Compared in the displayed metres, so 2000.00 itself is left out. Against the stored feet all
    // four rows would pass, as even the 1000 m row holds about 3280.84.
    w->filterBox()->setText("DEPTH > 2000");
    QTest::keyClick(w->filterBox(), Qt::Key_Return);
    EXPECT_EQ(column(m, "DEPTH"), (QStringList{"2500.00", "3000.00"}));
    // Brings all rows back but keeps the text, so the filter can be applied again.
    w->cancelFilter();
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(w->filterBox()->text(), "DEPTH > 2000");

    app::setDualAnswerer([](const QString& caption, const QStringList& available, const QStringList& selected) {
        EXPECT_EQ(caption, "Sort columns");
        EXPECT_EQ(available, (QStringList{"TIME", "DEPTH", "GAMMA"}));
        EXPECT_TRUE(selected.isEmpty());
        return std::optional<QStringList>(QStringList{"GAMMA", "DEPTH"});
    });
    w->multiColumnSort();
    EXPECT_EQ(column(m, "GAMMA"), (QStringList{"-999", "10.3", "20.0", "30.1"}));
    // The columns are listed by position, not by sort priority: DEPTH is 1 and GAMMA is 2,
    // although GAMMA was chosen first.
    EXPECT_EQ(w->orderColumns(), (QList<int>{1, 2}));

    // Search on depth in display units.
    w->orderBy("DEPTH");
    // No depth equals 2001, so the search stops at the next higher one, 2500, passing 2000.
    QTest::keyClicks(w->searchBox(), "2001");
    EXPECT_EQ(cell(m, m->currentRow(), "DEPTH"), "2500.00");
    w->orderBy("TIME");
    w->searchBox()->clear();
    // Digits of year, month, day and hour together; 02 at the end picks the row of two o'clock.
    QTest::keyClicks(w->searchBox(), "2024050902");
    EXPECT_EQ(cell(m, m->currentRow(), "DEPTH"), "2000.00");
    // Puts the date of the current row into the search box, without the hour.
    w->dateToSearch();
    EXPECT_EQ(w->searchBox()->text(), "20240509");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();

    // Closed without edits: the file is untouched.
    w->close();
    EXPECT_EQ(test::readAll(scen + "gr tr02.zkv"), before);
    // Closing the window has also released its table from the log pool.
    EXPECT_EQ(logpoolcount(1), 0);
}

TEST_F(LogDataWindow, AnEditIsConvertedInItsCellAndOtherValuesKeepTheirDigits) {
    auto* w = open<app::Ttflogdet>("tflogdet", "GR TR02");
    ASSERT_TRUE(w);
    auto* m = w->model();
    put(m, 1, "GAMMA", "12.5");
    // Typed in metres; the file must receive feet, 100 / 0.3048 or about 328.08.
    put(m, 1, "DEPTH", "100");
    QTest::keyClick(w->grid(), Qt::Key_F12);
    // Seconds may be left out. This edit is in another row, so it is posted on its own.
    put(m, 2, "TIME", "2024-05-10 06:30");
    QTest::keyClick(w->grid(), Qt::Key_F12);
    EXPECT_TRUE(w->edited());
    w->close();
    // Reads the log into a separate dataset after closing, so the checks see what was written and
    // not the window's copy.
    Dataset ds;
    ASSERT_TRUE(definelogtable(ds, "GR TR02"));
    ASSERT_TRUE(loadlogtable(ds, "GR TR02").ok());
    // Records count from 1 here while grid rows count from 0, so grid row 1 is record 2. Fields
    // count from 0 in both.
    EXPECT_DOUBLE_EQ(ds.valueAt(2, 2).toDouble(), 12.5);
    EXPECT_NEAR(ds.valueAt(2, 1).toDouble(), 100 / kFt, 1e-9);
    EXPECT_EQ(ds.valueAt(3, 0).toDateTime(), QDateTime(QDate(2024, 5, 10), QTime(6, 30), Qt::UTC));
    EXPECT_DOUBLE_EQ(ds.valueAt(1, 2).toDouble(), 10.25); // shown as 10.3, kept as stored
    EXPECT_DOUBLE_EQ(ds.valueAt(4, 1).toDouble(), 3000 / kFt);
}

TEST_F(LogDataWindow, ExportWritesTheLayoutOfTheShownRows) {
    auto* w = open<app::Ttflogdet>("tflogdet", "GR TR02");
    ASSERT_TRUE(w);
    // Fixes the date format before the exported text is compared character by character.
    setshortdateformat("yyyy-mm-dd");
    w->filterBox()->setText("DEPTH > 2000");
    w->applyFilter();
    w->orderBy("GAMMA");
    // Cancelling the field choice asks for no file.
    int asked = 0;
    app::setSaveFileAnswerer([&](const QString& proposed) {
        ++asked;
        EXPECT_EQ(proposed, scen + "GR TR02-export.txt");
        return scen + "out.txt";
    });
    // An empty optional is Cancel; the export has to stop there, before it asks for a file name.
    app::setDualAnswerer([](const QString&, const QStringList&, const QStringList&) { return std::nullopt; });
    w->exportData();
    EXPECT_EQ(asked, 0);
    app::setDualAnswerer([](const QString& caption, const QStringList& available, const QStringList& selected) {
        EXPECT_EQ(caption, "Select fields to export");
        EXPECT_TRUE(available.isEmpty());
        return std::optional<QStringList>(selected);
    });
    w->exportData();
    EXPECT_EQ(asked, 1);
    // Names come first, then units, then the shown rows. TIME has no unit, so the second line
    // starts with a tab, and a tab also follows the last value. Numbers are rounded as in the grid
    // but without trailing zeros: 2500.00 becomes 2500 and 30.125 becomes 30.1.
    EXPECT_EQ(test::readAll(scen + "out.txt"), "TIME\tDEPTH\tGAMMA\t\r\n"
                                               "\tm\tAPI\t\r\n"
                                               "2024-05-09 01:00:00\t2500\t20\t\r\n"
                                               "2024-05-09 03:00:00\t3000\t30.1\t\r\n");
}

TEST_F(LogDataWindow, SaveFilteredLogCreatesTheFilteredTable) {
    auto* w = open<app::Ttflogdet>("tflogdet", "GR TR02");
    ASSERT_TRUE(w);
    // Only typed, not applied: saveFiltered() takes the expression from the box by itself.
    w->filterBox()->setText("DEPTH > 2000");
    QStringList presets;
    // Captured by reference below, so changing it later changes the answer to the name prompt.
    std::optional<QString> name = QString("GR TF02");
    app::setInputAnswerer([&](const QString& caption, const QString& prompt, const QString& preset) {
        EXPECT_EQ(caption, "Save Log");
        presets << prompt + ": " + preset;
        // Two prompts come in turn. The name gets the prepared answer, the description gets its
        // own preset back.
        return prompt.startsWith("Name") ? name : std::optional<QString>(preset);
    });
    w->saveFiltered();
    EXPECT_EQ(presets, (QStringList{"Name of filtered log table: GR TF02",
                                    "Description for filtered log table: Filtered - GR Time Raw Run 02"}));
    ASSERT_TRUE(table("logtab").locate("TABLE", "GR TF02"));
    // The description is stored in capitals, though the preset was in mixed case.
    EXPECT_EQ(table("logtab").asString("DESC"), "FILTERED - GR TIME RAW RUN 02");
    auto copy = readFile(scen + "gr tf02.zkv");
    EXPECT_EQ(copy->recordCount(), 2);

    // The same name as the table, a blank one and Cancel change nothing.
    const QByteArray filtered = test::readAll(scen + "gr tf02.zkv");
    // The first answer differs from the open table only in case. Cancel is silent, so three
    // attempts leave two messages.
    for (std::optional<QString> answer :
         {std::optional<QString>("gr tr02"), std::optional<QString>(" "), std::optional<QString>()}) {
        name = answer;
        w->saveFiltered();
    }
    EXPECT_EQ(shown(), (QStringList{"New log table name cannot be the same as selected log table",
                                    "New log table name not entered"}));
    // Over an existing table only after the user agrees.
    name = QString("GR TF02");
    recorder->setAnswer(QMessageBox::Cancel);
    // Without a filter the copy would hold all four rows, so an overwrite can be told from the
    // earlier two-row copy.
    w->filterBox()->clear();
    w->saveFiltered();
    EXPECT_EQ(shown().last(), "Log table GR TF02 exists. Over write it?");
    EXPECT_EQ(test::readAll(scen + "gr tf02.zkv"), filtered);
    recorder->setAnswer(QMessageBox::Ok);
    w->saveFiltered();
    EXPECT_EQ(readFile(scen + "gr tf02.zkv")->recordCount(), 4);
    w->close();
    EXPECT_EQ(test::readAll(scen + "gr tr02.zkv"), before);
}

TEST_F(LogDataWindow, AFieldAddedInTheRegistryShowsAsANewColumnOfZeros) {
    // Registered after the log file was written, so the file still has only three fields when the
    // window opens.
    test::addLogField("GR TR02", 4, "ROP", "F", 0);
    auto* w = open<app::Ttflogdet>("tflogdet", "GR TR02");
    ASSERT_TRUE(w);
    EXPECT_EQ(column(w->model(), "ROP"), (QStringList{"0", "0", "0", "0"}));
    auto file = readFile(scen + "gr tr02.zkv");
    // The window is still open and nothing was edited: opening alone has already added the column
    // to the file.
    EXPECT_EQ(file->fieldNames(), (QStringList{"TIME", "DEPTH", "GAMMA", "ROP"}));
}

TEST_F(LogDataWindow, TheRegistryOpensTheDataWindowOnceAtATime) {
    auto* reg = open<app::Ttflogdef>("tflogdef");
    ASSERT_TRUE(reg);
    ASSERT_TRUE(reg->tables().locate("TABLE", "GR TR02"));
    reg->openLog();
    QList<app::Ttflogdet*> windows;
    // openLog() hands back no window, so the visible top-level widgets are searched for data
    // windows.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<app::Ttflogdet*>(t); d && d->isVisible())
            windows << d;
    ASSERT_EQ(windows.size(), 1);
    // This window did not come from open(), so it is added by hand for TearDown to close.
    opened << windows[0];
    EXPECT_EQ(windows[0]->tableName(), "GR TR02");
    EXPECT_EQ(windows[0]->model()->rowCount(), 4);
}

} // namespace
