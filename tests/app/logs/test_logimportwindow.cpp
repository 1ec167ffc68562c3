#include "logs/logimpformats.h"
#include "logs/tdfimportlog.h"
#include "logs/ttflogdet.h"
#include "logs/ttflogimpfmt.h"

#include "app/common/editorfixture.h"
#include "app/shell/modal.h"
#include "common/forms.h"
#include "core/logs/logfixture.h"
#include "data/logpool.h"
#include "data/units.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::data;

namespace {

class LogImportWindow : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        setunits(QString()); // oilfield display units: depths in feet
        app::registerAllForms();
    }
    void TearDown() override {
        if (window) {
            window->close();
            delete window.data();
        }
        app::setlogfilechooser(nullptr);
        initunits();
        EditorFixture::TearDown();
    }
    app::Ttflogdet* openData(const QString& table) {
        shell::context().xcode = table;
        window = qobject_cast<app::Ttflogdet*>(app::createForm("tflogdet"));
        EXPECT_TRUE(window);
        if (!window)
            return nullptr;
        window->resize(1100, 420);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(scen + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return scen + name;
    }
    static void place(app::Tdfimportlog* d, const QString& field, int start, int end = 0) {
        QTableWidget* g = d->positions();
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 2)->text() == field) {
                g->item(r, 3)->setText(QString::number(start));
                g->item(r, 4)->setText(QString::number(end));
                return;
            }
        ADD_FAILURE() << "no row for " << field.toStdString();
    }
    static QStringList column(app::DatasetModel* m, const QString& field) {
        QStringList l;
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->data(m->index(r, m->columnOfField(field))).toString();
        return l;
    }
    static void shoot(QWidget* w, const char* name) {
        if (const QByteArray out = qgetenv("ZELKOR_SHOT_DIR"); !out.isEmpty())
            w->grab().save(QString::fromLocal8Bit(out) + '/' + name);
    }
    // Runs the import dialog from the data window's button; act drives it.
    void runImport(const std::function<void(app::Tdfimportlog*)>& act) {
        bool ran = false;
        test::whenModal<app::Tdfimportlog>([&](app::Tdfimportlog* d) {
            ASSERT_TRUE(d);
            // The file is chosen once the dialog shows.
            auto* name = d->findChild<QLineEdit*>("edtfile");
            QTRY_VERIFY_WITH_TIMEOUT(!name->text().isEmpty(), 2000);
            ASSERT_FALSE(name->text().isEmpty()) << shown().join('|').toStdString();
            act(d);
            ran = true;
            if (d->isVisible())
                d->reject();
        });
        window->findChild<QPushButton*>("btnimport")->click();
        EXPECT_TRUE(ran);
    }
    QPointer<app::Ttflogdet> window;
};

TEST_F(LogImportWindow, TimeBasedCsvIsImportedAndShownInTheDataWindow) {
    test::writeGrLog({{0, 1000, 10}});
    const QString file = write("rig.csv", "Time,Depth m,Gamma\r\n"
                                          "2020-01-02 12:34:56,100,45.5\r\n"
                                          "2020-01-02 12:35:01,100.5,-999\r\n"
                                          "2020-01-02 12:35:06,101,47.25\r\n");
    app::setlogfilechooser([file](QWidget*) { return file; });
    ASSERT_TRUE(openData("GR TR02"));
    recorder->setAnswer(QMessageBox::Yes);
    runImport([&](app::Tdfimportlog* d) {
        EXPECT_EQ(d->windowTitle(), "Import Log Data - GR TR02");
        EXPECT_TRUE(d->findChild<QRadioButton*>("rbcsv")->isChecked());
        EXPECT_TRUE(d->timePanel()->isVisibleTo(d));
        EXPECT_TRUE(d->unitBox(1)->isEnabled());
        EXPECT_FALSE(d->unitBox(2)->isEnabled());
        EXPECT_EQ(d->positions()->rowCount(), 2); // DEPTH and GAMMA; TIME comes from the date and time
        d->findChild<QLineEdit*>("edtfirst")->setText("2");
        place(d, "DEPTH", 2);
        place(d, "GAMMA", 3);
        d->display();
        EXPECT_EQ(d->preview()->item(0)->text(), "  |YYYY-MM-   DEPTH   GAMMA");
        EXPECT_EQ(d->preview()->item(1)->text(), "  |       1       2       3");

        // Without the depth unit nothing happens but the message.
        d->importData();
        EXPECT_EQ(shown().value(0), "Select depth units");
        d->findChild<QPushButton*>("btnmetric")->click();
        EXPECT_EQ(d->unitBox(1)->currentIndex(), 1);
        shoot(d, "dfimportlog-csv.png");
        d->importData();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_EQ(shown().value(1), "Confirm that existing data is to be deleted");
    auto* m = window->model();
    EXPECT_EQ(column(m, "TIME"), (QStringList{"2020-01-02 12:34:56", "2020-01-02 12:35:01", "2020-01-02 12:35:06"}));
    EXPECT_EQ(column(m, "DEPTH"), (QStringList{"328.08", "329.72", "331.36"}));
    EXPECT_EQ(column(m, "GAMMA"), (QStringList{"45.5", "-999", "47.3"}));
    shoot(window, "tflogdet-csv.png");
    // Saved with the table.
    EXPECT_EQ(readFile(scen + "gr tr02.zkv")->recordCount(), 3);
}

TEST_F(LogImportWindow, DepthBasedPositionalLogIsImportedAndShown) {
    test::addLogTable("DEPTHLOG", "Depth log");
    test::addLogField("DEPTHLOG", 1, "DEPTH", "F", 1);
    test::addLogField("DEPTHLOG", 2, "ROP", "F", 17);
    test::addLogField("DEPTHLOG", 3, "WOB", "F", 2);
    const QString file = write("depth.txt", "   DEPTH     ROP     WOB\n"
                                            "  1000.0    55.5    12.0\n"
                                            "  1010.0    60.0    12.5\n"
                                            "  1020.0    61.0    13.0\n");
    app::setlogfilechooser([file](QWidget*) { return file; });
    ASSERT_TRUE(openData("DEPTHLOG"));
    recorder->setAnswer(QMessageBox::Yes);
    runImport([&](app::Tdfimportlog* d) {
        EXPECT_TRUE(d->findChild<QRadioButton*>("rbpos")->isChecked());
        EXPECT_FALSE(d->timePanel()->isVisibleTo(d));
        d->findChild<QLineEdit*>("edtfirst")->setText("2");
        place(d, "DEPTH", 1, 8);
        place(d, "ROP", 9, 16);
        place(d, "WOB", 17, 24);
        d->display();
        EXPECT_EQ(d->preview()->item(0)->text(), "  |DEPTH---ROP-----WOB-----");
        EXPECT_EQ(d->preview()->item(1)->text(), "  |....:....1....:....2....:....3");
        d->findChild<QPushButton*>("btnoilfield")->click();
        shoot(d, "dfimportlog-positional.png");
        d->importData();
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    // A new, empty table: no question about deleting data, and the end is told.
    EXPECT_EQ(shown(), QStringList{"Log import finished: 3 rows read from " + file});
    EXPECT_TRUE(app::logfilefilter().startsWith("All Files (*);;"));
    auto* m = window->model();
    EXPECT_EQ(column(m, "DEPTH"), (QStringList{"1000.00", "1010.00", "1020.00"}));
    EXPECT_EQ(m->rowCount(), 3);
    shoot(window, "tflogdet-positional.png");
}

TEST_F(LogImportWindow, NoToTheDeleteQuestionKeepsTableAndDialog) {
    test::writeGrLog({{0, 1000, 10}, {1, 2000, 20}});
    const QByteArray before = test::readAll(scen + "gr tr02.zkv");
    const QString file = write("rig.csv", "2020-01-02 12:34:56,100,45.5\n");
    app::setlogfilechooser([file](QWidget*) { return file; });
    ASSERT_TRUE(openData("GR TR02"));
    recorder->setAnswer(QMessageBox::No);
    runImport([&](app::Tdfimportlog* d) {
        place(d, "DEPTH", 2);
        d->presetUnits(false);
        d->importData();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(shown(), QStringList{"Confirm that existing data is to be deleted"});
    });
    EXPECT_EQ(window->model()->rowCount(), 2);
    EXPECT_EQ(test::readAll(scen + "gr tr02.zkv"), before);
}

// The dialog's number boxes and the position grid are read whole before
// anything is asked or imported: the box or column is named, the table and
// its file stay as they were; a good value then imports.
TEST_F(LogImportWindow, NumbersThatDoNotReadStopTheImportNamingTheirBox) {
    test::writeGrLog({{0, 1000, 10}, {1, 2000, 20}});
    const QByteArray before = test::readAll(scen + "gr tr02.zkv");
    const QString file = write("rig.csv", "2020-01-02 12:34:56,100,45.5\n");
    app::setlogfilechooser([file](QWidget*) { return file; });
    ASSERT_TRUE(openData("GR TR02"));
    recorder->setAnswer(QMessageBox::Yes);
    const auto message = [](const char* text, const QString& label) {
        return QStringLiteral("'%1' is not a valid integer value for %2").arg(QString::fromLatin1(text), label);
    };
    runImport([&](app::Tdfimportlog* d) {
        place(d, "DEPTH", 2);
        d->presetUnits(false);
        d->findChild<QLineEdit*>("edtfirst")->setText("1"); // the boxes keep what an earlier use typed
        const struct {
            const char* box; // a box's name, or empty for the DEPTH row's Position cell
            const char* text;
            QString label;
        } cases[] = {{"edtfirst", "1x", "First line to import"},
                     {"edtwidth", "8 chars", "Set column display widths for Tabbed and CSV to"},
                     {"edtdatestart", "1.5.1", "Date format Column"},
                     {"edttimefirst", "12x.5", "Hours format First Character"},
                     {"", "2 3", "Position"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            shown().clear();
            QString kept;
            QTableWidgetItem* cell = nullptr;
            if (*c.box) {
                auto* box = d->findChild<QLineEdit*>(c.box);
                kept = box->text();
                box->setText(c.text);
            } else {
                for (int r = 0; r < d->positions()->rowCount(); ++r)
                    if (d->positions()->item(r, 2)->text() == "DEPTH")
                        cell = d->positions()->item(r, 3);
                ASSERT_TRUE(cell);
                kept = cell->text();
                cell->setText(c.text);
            }
            d->importData();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(shown(), QStringList{message(c.text, c.label)});
            if (cell)
                cell->setText(kept);
            else
                d->findChild<QLineEdit*>(c.box)->setText(kept);
        }
        EXPECT_EQ(test::readAll(scen + "gr tr02.zkv"), before);
        shown().clear();
        d->importData();
        EXPECT_EQ(d->result(), QDialog::Accepted) << shown().join("|").toStdString();
    });
    EXPECT_EQ(window->model()->rowCount(), 1) << shown().join("|").toStdString();
}

// The formats editor from the Log Data menu: a field row is written at once,
// the format rows when the window closes, and deleting a format takes its
// fields out of litdet before the format row itself is written.
TEST_F(LogImportWindow, FormatEditorWritesFieldsAtOnceAndDeletesThemWithTheFormat) {
    logs::LogImportFormat a;
    a.code = "RIGA";
    a.format = "C";
    a.fields = {{"TIME", 1, 0}, {"GR", 2, 0}};
    logs::LogImportFormat b = a;
    b.code = "RIGB";
    b.fields = {{"DEPTH", 1, 8}};
    ASSERT_TRUE(logs::savelogformat(a, true).ok());
    ASSERT_TRUE(logs::savelogformat(b, false).ok());
    const auto litdet = [&] { return readFile(sys + "litdet.zkv")->recordCount(); };
    ASSERT_EQ(litdet(), 3);

    QPointer<QWidget> w = app::createForm("tflogimpfmt");
    auto* f = qobject_cast<app::Ttflogimpfmt*>(w.data());
    ASSERT_TRUE(f);
    f->resize(1100, 600);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_EQ(f->windowTitle(), "Log Import text file formats");
    EXPECT_EQ(f->findChild<QLabel*>("labgoto")->text(), "Search for");
    EXPECT_EQ(f->table1().asString("CODE").trimmed(), "RIGA");
    EXPECT_EQ(f->details().recordCount(), 2);
    shoot(f, "logimpfmt.png");

    // A field row edited in its panel (F2, F12): in the file at once.
    f->details().last();
    QTest::keyClick(f->detailGrid(), Qt::Key_F2);
    ASSERT_TRUE(f->detailPanel()->isVisible());
    shoot(f, "logimpfmt-field.png");
    auto* spos = f->detailPanel()->findChild<QLineEdit*>("editspos");
    ASSERT_TRUE(spos);
    spos->selectAll();
    QTest::keyClicks(spos, "5");
    QTest::keyClick(spos, Qt::Key_F12);
    EXPECT_FALSE(f->detailPanel()->isVisible());
    logs::LogImportFormat read;
    ASSERT_TRUE(logs::loadlogformat("RIGA", read));
    ASSERT_EQ(read.fields.size(), 2u);
    EXPECT_EQ(read.fields[1].spos, 5);

    // A new format (F10, F12): stored, its panel hidden, no fields yet.
    QTest::keyClick(f->grid(), Qt::Key_F10);
    ASSERT_TRUE(f->editPanel()->isVisible());
    auto* code = f->editPanel()->findChild<QLineEdit*>("editcode");
    ASSERT_TRUE(code);
    QTest::keyClicks(code, "rigc");
    QTest::keyClick(code, Qt::Key_F12);
    EXPECT_FALSE(f->editPanel()->isVisible());
    EXPECT_EQ(f->table1().asString("CODE").trimmed(), "RIGC");
    EXPECT_EQ(f->details().recordCount(), 0);
    // Format rows reach their file when the window closes.
    EXPECT_FALSE(readFile(sys + "lithdr.zkv")->locate("CODE", "RIGC"));

    // Deleting the first format removes only its fields, from the file.
    f->table1().first();
    QTest::keyClick(f->grid(), Qt::Key_F6);
    EXPECT_EQ(litdet(), 1);
    EXPECT_EQ(f->table1().asString("CODE").trimmed(), "RIGB");
    EXPECT_EQ(f->details().recordCount(), 1);
    f->table1().edit();
    f->table1().setValue("DESC", "Rig B mud logger");
    f->table1().post();
    f->close();
    delete w.data();
    EXPECT_FALSE(logs::loadlogformat("RIGA", read));
    EXPECT_TRUE(readFile(sys + "lithdr.zkv")->locate("CODE", "RIGC"));
    ASSERT_TRUE(logs::loadlogformat("RIGB", read));
    EXPECT_EQ(read.desc, "Rig B mud logger");
    ASSERT_EQ(read.fields.size(), 1u);
    EXPECT_EQ(read.fields[0].epos, 8);
}

} // namespace
