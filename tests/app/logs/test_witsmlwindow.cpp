// The WITSML window as a user drives it: load a log, hide the empty curves,
// filter and sort the rows, export chosen curves, save and apply a selection,
// and delete one in the selection editor.

#include "logs/tdfexpwits.h"
#include "logs/tdfwmllog.h"
#include "logs/ttfwexfmt.h"

#include "app/common/editorfixture.h"
#include "app/shell/modal.h"
#include "common/forms.h"
#include "core/logs/witsmlfixture.h"
#include "data/store.h"
#include "logs/witsmllog.h"
#include "shell/dfimpsave.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;
using app::Tdfexpwits;
using app::Tdfwmllog;

namespace {

// Starts each test with the WITSML window open and a three-row log on disk that is not loaded yet.
// Tests call load() themselves, so they can set answers or replace the file first.
class WitsmlWindow : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        app::registerAllForms();
        // The document already brings DEPT, ROP, WOB and TIME; with SPP and GR the header lists
        // six curves.
        test::WitsmlDoc doc;
        doc.curves.push_back({"SPP", "kPa", "Standpipe pressure", "double"});
        doc.curves.push_back({"GR", "gAPI", "Gamma ray", "double"}); // not in the data
        doc.mnemonicList = QStringLiteral("DEPT,ROP,WOB,TIME,SPP");
        // Nothing between two commas is a missing value. TIME and SPP have none at all, 1001 lacks
        // ROP and 1002 lacks WOB, which the filter, sort and export checks rely on.
        doc.rows = {"1000,12.5,10,,", "1001,,11,,", "1002,14,,,"};
        file = scen + "00001.xml";
        test::writeAll(file, doc.bytes());
        // Replaces the file chooser: it records the proposed name and answers with answerFile in
        // the given folder. Leaving answerFile unset gives an empty path, as if no file was
        // chosen.
        app::Tdfwmllog::saveChooser() = [this](QWidget*, const QString& dir, const QString& name) {
            proposed = name;
            return answerFile.isEmpty() ? QString() : dir + answerFile;
        };
        window.reset(static_cast<Tdfwmllog*>(app::createForm("dfwmllog")));
        ASSERT_TRUE(window);
        window->show();
    }
    // The window is deleted before the base fixture takes down what it works on.
    void TearDown() override {
        window.reset();
        test::EditorFixture::TearDown();
    }

    void load() {
        window->edtfile->setText(file);
        QTest::mouseClick(window->btnload, Qt::LeftButton);
    }
    // Asks for the curve name behind each item, because the visible line also holds a number and a
    // description.
    static QStringList texts(const QListWidget* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << Tdfexpwits::curveOf(l->item(i));
        return t;
    }
    // Includes the curves one at a time, so they arrive in the order given and not in the order of
    // the source list. That order decides the sort keys and the export columns.
    static void choose(Tdfexpwits* d, const QStringList& curves) {
        for (const QString& c : curves) {
            d->SrcList->clearSelection();
            for (int i = 0; i < d->SrcList->count(); ++i)
                d->SrcList->item(i)->setSelected(Tdfexpwits::curveOf(d->SrcList->item(i)) == c);
            QTest::mouseClick(d->IncludeBtn, Qt::LeftButton);
        }
    }
    // Hidden columns remain in the model, so the grid has to be asked which ones are shown.
    QStringList visibleDataColumns() const {
        QStringList out;
        for (int c = 0; c < window->grddata->model()->columnCount(); ++c)
            if (!window->grddata->isColumnHidden(c))
                out << window->grddata->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Clicks a few pixels inside the title. The position is taken from the header's viewport,
    // which allows for scrolling.
    void clickTitle(QTableView* grid, int column) {
        QHeaderView* h = grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 4, 4));
    }

    // The loaded file, the name last proposed to the chooser, and the name the chooser answers
    // with.
    QString file, proposed, answerFile;
    std::unique_ptr<Tdfwmllog> window;
};

TEST_F(WitsmlWindow, LoadsHidesFiltersAndSorts) {
    EXPECT_EQ(window->labstatus->text(), "Status");
    load();
    EXPECT_EQ(window->labstatus->text(), "Completed. 3 Data Records");
    EXPECT_EQ(window->grdhdr->model()->rowCount(), 8);
    // Six curves are listed but only five have a data column, as GR is missing from the data.
    EXPECT_EQ(window->grdcurves->model()->rowCount(), 6);
    EXPECT_EQ(visibleDataColumns(), QStringList({"DEPT", "ROP", "WOB", "TIME", "SPP"}));

    // Empty curves: the data column of SPP and TIME go, the curve list keeps what has values.
    QTest::mouseClick(window->btnhide, Qt::LeftButton);
    EXPECT_EQ(visibleDataColumns(), QStringList({"DEPT", "ROP", "WOB"}));
    // TIME and SPP have no values and GR has no data at all, so three of the six remain.
    EXPECT_EQ(window->grdcurves->model()->rowCount(), 3);

    // 1002 passes by its ROP of 14 and 1000 by its WOB of 10. 1001 has no ROP and a WOB of 11, so
    // it drops out.
    window->edtfilter->setText("ROP > 13 or WOB = 10");
    QTest::keyClick(window->edtfilter, Qt::Key_Return);
    EXPECT_EQ(window->log().data.recordCount(), 2);
    // An unfinished expression, applied with the button this time and not with Return.
    window->edtfilter->setText("ROP >");
    QTest::mouseClick(window->btnfilter, Qt::LeftButton);
    ASSERT_EQ(shown().size(), 1); // the refused expression is told, the rows stay
    EXPECT_EQ(window->log().data.recordCount(), 2);
    window->edtfilter->clear();
    QTest::mouseClick(window->btnfilter, Qt::LeftButton);
    EXPECT_EQ(window->log().data.recordCount(), 3);

    // A title click sorts on its column and colours its title.
    clickTitle(window->grddata, 2);
    EXPECT_EQ(window->log().data.indexFieldNames(), "WOB");
    // Only the title of the sorted column has a background, so column 0 must have none.
    EXPECT_TRUE(window->grddata->model()->headerData(2, Qt::Horizontal, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(window->grddata->model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
    // The curve list keeps its own order, apart from that of the data grid.
    clickTitle(window->grdcurves, 1);
    EXPECT_EQ(window->log().curves.indexFieldNames(), "curve");

    // Several columns: the sort dialog lists the curves by name.
    test::whenModal<Tdfexpwits>([](Tdfexpwits* d) {
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Sort columns");
        // Chosen in this order to make ROP the first key, although DEPT comes first in the log.
        choose(d, {"ROP", "DEPT"});
        QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(window->btnsort, Qt::LeftButton);
    EXPECT_EQ(window->log().data.indexFieldNames(), "ROP;DEPT");
    window->log().data.first();
    // The first row is now 1001, the one without ROP.
    EXPECT_TRUE(window->log().data.fieldByName("ROP").isNull()); // nulls first, then 12.5, 14

    // A second load shows every column again and resets the hide caption.
    load();
    EXPECT_EQ(visibleDataColumns(), QStringList({"DEPT", "ROP", "WOB", "TIME", "SPP"}));
    EXPECT_EQ(window->grdcurves->model()->rowCount(), 6);
    EXPECT_EQ(window->btnhide->text(), "&Hide empty columns");
    // The sort over two columns is gone too; a fresh load is ordered by DEPT.
    EXPECT_EQ(window->log().data.indexFieldNames(), "DEPT");

    // A refused file keeps what was loaded.
    test::writeAll(scen + "bad.xml", "<logs><log><nameWell>W</nameWell></log></logs>");
    window->edtfile->setText(scen + "bad.xml");
    QTest::mouseClick(window->btnload, Qt::LeftButton);
    // The first message came from the refused filter, this one from the file without logData.
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown().back().contains("no logData"));
    EXPECT_EQ(window->log().data.recordCount(), 3);
}

// A value longer than its column is shown to fewer digits, never cut to
// something that reads as another number ("0....").
TEST_F(WitsmlWindow, LongValuesAreShownRoundedNeverCut) {
    test::WitsmlDoc doc;
    doc.curves.push_back({"SPP", "kPa", "Standpipe pressure", "double"});
    doc.mnemonicList = QStringLiteral("DEPT,ROP,WOB,TIME,SPP");
    // The first row has a very small ROP and a WOB with many digits, both too long for a narrow
    // column.
    doc.rows = {"1000,0.000123456789,-12345.678901234,,", "1001,2,11,,"};
    test::writeAll(file, doc.bytes());
    load();
    ASSERT_EQ(window->log().data.recordCount(), 2);
    const struct {
        int column;
        double value;
    } cases[] = {{1, 0.000123456789}, {2, -12345.678901234}};
    // At 60 pixels the text must fit and still read as the same number. The 5 % leaves room for
    // rounding only: 0.00012 would pass for the first value, while 0.0001 is about 19 % off.
    for (const auto& c : cases) {
        window->grddata->setColumnWidth(c.column, 60);
        const QModelIndex at = window->grddata->model()->index(0, c.column);
        const QString shown = window->grddata->shownText(at);
        // Measured in the grid's own font, so the check holds whatever font is in use.
        EXPECT_LE(window->grddata->fontMetrics().horizontalAdvance(shown), 60) << shown.toStdString();
        bool ok = false;
        const double read = shown.toDouble(&ok);
        // Text cut off with dots would fail to parse here.
        ASSERT_TRUE(ok) << shown.toStdString();
        // Rounded to the digits that fit: within 5 % here, never another number.
        EXPECT_NEAR(read, c.value, std::abs(c.value) * 0.05) << shown.toStdString();
    }
    // A value that fits is shown as it is.
    window->grddata->setColumnWidth(1, 200);
    EXPECT_EQ(window->grddata->shownText(window->grddata->model()->index(0, 1)),
              window->grddata->model()->index(0, 1).data().toString());
}

TEST_F(WitsmlWindow, ExportsChosenCurvesAndAsksBeforeOverwriting) {
    load();
    // Set before the export, as the chooser is called only after the curves are picked.
    answerFile = "-00001.txt";
    test::whenModal<Tdfexpwits>([](Tdfexpwits* d) {
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Select curves to export");
        // GR can be picked although the file has no data for it; its line starts with 0.
        EXPECT_EQ(d->SrcList->item(0)->text(), "   0 GR              Gamma ray");
        choose(d, {"WOB", "ROP"});
        QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(window->btnexport, Qt::LeftButton);
    // No saved selection is in use, so nothing stands before the dash.
    EXPECT_EQ(proposed, "-00001.txt");
    const QByteArray written = test::readAll(scen + "-00001.txt");
    // Curves come in the chosen order, names first and units below. A missing value leaves its
    // place empty, so 1001 ends with two tabs and 1002 starts with one.
    EXPECT_EQ(written, QByteArray("WOB\tROP\t\r\nkkgf\tm/h\t\r\n10\t12.5\t\r\n11\t\t\r\n\t14\t\r\n"));

    // Overwrite? Cancel leaves the file as it was.
    recorder->setAnswer(QMessageBox::Cancel);
    test::whenModal<Tdfexpwits>([](Tdfexpwits* d) {
        // Another curve than before, so an overwrite would change the bytes compared below.
        choose(d, {"DEPT"});
        QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(window->btnexport, Qt::LeftButton);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().front().startsWith("File " + scen + "-00001.txt exists. Overwrite it?"));
    EXPECT_EQ(test::readAll(scen + "-00001.txt"), written);
}

TEST_F(WitsmlWindow, SavesAndAppliesSelections) {
    load();
    // Saved through the dialog: the code names the proposed file.
    answerFile = "out.txt";
    test::whenModal<Tdfexpwits>([](Tdfexpwits* d) {
        ASSERT_TRUE(d);
        choose(d, {"DEPT", "WOB", "ROP"});
        // The save dialog opens on top of the curve dialog, so its handler is set up inside the
        // outer one, before the click that opens it.
        test::whenModal<app::Tdfimpsave>([](app::Tdfimpsave* s) {
            ASSERT_TRUE(s);
            s->findChild<QLineEdit*>("editcode")->setText("TDDATA");
            s->findChild<QLineEdit*>("Editdesc")->setText("Torque and drag");
            s->OKBtnClick();
        });
        QTest::mouseClick(d->btnsave, Qt::LeftButton);
        // Saving also makes the new selection the current one, which is why its code appears in
        // the proposed file name.
        EXPECT_EQ(d->xcode, "TDDATA");
        EXPECT_TRUE(d->cbformat->currentText().startsWith("TDDATA     Torque and drag"));
        QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(window->btnexport, Qt::LeftButton);
    EXPECT_EQ(proposed, "TDDATA-00001.txt");
    auto det = readFile(sys + "wexdet.zkv");
    // Read from the file, with the curves in the order they were chosen.
    EXPECT_EQ(logs::wexcurves(*det, "TDDATA"), QStringList({"DEPT", "WOB", "ROP"}));
    auto hdr = readFile(sys + "wexhdr.zkv");
    ASSERT_TRUE(hdr->locate("code", "TDDATA"));
    EXPECT_EQ(hdr->asString("desc"), "Torque and drag");

    // Applied: curves the file lacks are left out, the others come in the saved order.
    logs::wexstore(data::table("wexhdr"), data::table("wexdet"), "PATH", "Survey", {"INC", "WOB", "NOSUCH", "DEPT"});
    QStringList applied, afterNone;
    // Starts as a value the dialog would not give, so the empty code checked at the end must come
    // from the handler.
    QString codeAfterNone = "?";
    test::whenModal<Tdfexpwits>([&](Tdfexpwits* d) {
        ASSERT_TRUE(d);
        // The entry for no format, the TDDATA saved above and PATH.
        EXPECT_EQ(d->cbformat->count(), 3);
        // Searched by its beginning, because the entry shows the description after the code.
        d->cbformat->setCurrentIndex(d->cbformat->findText("PATH", Qt::MatchStartsWith));
        applied = texts(d->DstList);
        d->cbformat->setCurrentIndex(0); // "No format used"
        afterNone = texts(d->DstList);
        codeAfterNone = d->xcode;
        // Cancel, so this visit exports nothing.
        QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
    });
    QTest::mouseClick(window->btnexport, Qt::LeftButton);
    // INC and NOSUCH are not in the file. WOB stays ahead of DEPT as saved, though the file has
    // them the other way round.
    EXPECT_EQ(applied, QStringList({"WOB", "DEPT"}));
    EXPECT_TRUE(afterNone.isEmpty());
    EXPECT_TRUE(codeAfterNone.isEmpty());
}

TEST_F(WitsmlWindow, EditorDeletesASelectionWithItsCurves) {
    // Both selections are stored before the editor is created, so it opens on existing rows.
    logs::wexstore(data::table("wexhdr"), data::table("wexdet"), "PATH", "Survey", {"DEPT", "INC", "AZI"});
    logs::wexstore(data::table("wexhdr"), data::table("wexdet"), "TDDATA", "Torque", {"DEPT", "HKLD"});
    std::unique_ptr<QWidget> w(app::createForm("tfwexfmt"));
    auto* ed = qobject_cast<app::Ttfwexfmt*>(w.get());
    ASSERT_TRUE(ed);
    ed->show();
    EXPECT_EQ(ed->windowTitle(), "WITSML export  formats");
    ASSERT_EQ(ed->table1().asString("code"), "PATH");
    EXPECT_EQ(ed->details().recordCount(), 3);
    // Moving to the next format switches the curve grid with it: three curves for PATH, two for
    // TDDATA.
    ed->table1().next();
    EXPECT_EQ(ed->details().recordCount(), 2);

    // A new curve (F10, F12 in the curve grid) takes the current format's code; F6 deletes one.
    QTest::keyClick(ed->detailGrid(), Qt::Key_F10);
    ASSERT_TRUE(ed->detailPanel()->isVisible());
    auto* no = ed->detailPanel()->findChild<QLineEdit*>("editno");
    auto* field = ed->detailPanel()->findChild<QLineEdit*>("editfield");
    ASSERT_TRUE(no && field);
    // The code is not typed. The curve is found under TDDATA in the last checks, so it came from
    // the current format.
    QTest::keyClicks(no, "3");
    QTest::keyClicks(field, "TORQ");
    QTest::keyClick(field, Qt::Key_F12);
    EXPECT_FALSE(ed->detailPanel()->isVisible());
    EXPECT_EQ(ed->details().recordCount(), 3);
    QTest::keyClick(ed->detailGrid(), Qt::Key_F10);
    // The second curve is set directly in the dataset and posted from the grid, the other way to
    // finish an insert.
    ed->details().setValue("no", 4);
    ed->details().setValue("field", "SPARE");
    QTest::keyClick(ed->detailGrid(), Qt::Key_F12);
    ASSERT_EQ(ed->details().asString("field"), "SPARE");
    // Deletes SPARE, which is current after its post, so the count is three again.
    QTest::keyClick(ed->detailGrid(), Qt::Key_F6);
    EXPECT_EQ(ed->details().recordCount(), 3);

    // A format row reaches its file only when the editor closes.
    auto headerFileHas = [&](const QString& desc) {
        // The selections were stored in the shared tables, so the file may not exist yet; that
        // counts as not found.
        if (!QFileInfo::exists(sys + "wexhdr.zkv"))
            return false;
        auto file = readFile(sys + "wexhdr.zkv");
        return file->locate("DESC", desc);
    };
    // The current format is still TDDATA. The change is posted to the table, which is not yet the
    // file.
    ed->startEdit();
    ed->table1().setValue("DESC", "Torque and load");
    ed->postRow();
    ASSERT_FALSE(ed->table1().editing());
    EXPECT_FALSE(headerFileHas("Torque and load"));

    // The first format is PATH; deleting it has to remove its three curves as well.
    ed->table1().first();
    ed->deleteRow();
    EXPECT_EQ(ed->table1().recordCount(), 1);
    // Closing writes the rows, so the files are read only after it.
    ASSERT_TRUE(ed->close());
    EXPECT_TRUE(headerFileHas("Torque and load"));
    auto det = readFile(sys + "wexdet.zkv");
    EXPECT_TRUE(logs::wexcurves(*det, "PATH").isEmpty());
    // TORQ was saved with the format, and the deleted SPARE left no trace.
    EXPECT_EQ(logs::wexcurves(*det, "TDDATA"), QStringList({"DEPT", "HKLD", "TORQ"}));
    auto hdr = readFile(sys + "wexhdr.zkv");
    EXPECT_EQ(hdr->recordCount(), 1);
}

} // namespace
