// The export of calculated tables as a user drives it: choose types in the
// dual list, order them, process, and find the text files in the scenario.

#include "calc/tdfexpcalc.h"

#include "app/common/editorfixture.h"
#include "calc/sascalcs.h"
#include "common/forms.h"
#include "core/calc/sasfixture.h"
#include "data/store.h"
#include "plot/plotstate.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;

namespace {

class ExportDialog : public test::EditorFixture {
protected:
    void TearDown() override {
        plot::set_bitdepth(0);
        test::EditorFixture::TearDown();
    }
    static QStringList items(const QListWidget* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text().left(2);
        return t;
    }
    static void select(QListWidget* l, std::initializer_list<const char*> codes) {
        l->clearSelection();
        for (int i = 0; i < l->count(); ++i)
            for (const char* c : codes)
                if (l->item(i)->text().startsWith(QLatin1String(c)))
                    l->item(i)->setSelected(true);
    }
};

TEST_F(ExportDialog, ChoosesOrdersAndWritesTheFiles) {
    test::storeInputs(test::sasWell());
    calc::SasState s;
    ASSERT_TRUE(calc::sas_runkind(s, calc::readCalcInputs(), calc::SasKind::SurgeSpeed, {8000, 9000},
                                  data::table("uvprof"), data::table("uvsurf"))
                    .ok());
    ASSERT_TRUE(data::savescen(data::table("uvsurf"), "uvsurf").ok());
    plot::set_bitdepth(8500);

    app::registerAllForms();
    std::unique_ptr<QWidget> w(app::createForm("dfexpcalc"));
    auto* d = qobject_cast<app::Tdfexpcalc*>(w.get());
    ASSERT_TRUE(d);
    d->show();
    EXPECT_EQ(d->windowTitle(), "Export calculated data");
    EXPECT_EQ(d->size(), QSize(984, 606));
    ASSERT_EQ(d->SrcList->count(), 19);
    EXPECT_EQ(d->DstList->count(), 0);
    EXPECT_FALSE(d->ExcludeBtn->isEnabled());
    for (QCheckBox* c : {d->chksurf, d->chkprof, d->chkhookload})
        EXPECT_TRUE(c->isChecked());

    // Processing nothing says nothing.
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty());

    // Two items arrive last first; up and down reorder the selected list.
    select(d->SrcList, {"DF", "UV"});
    QTest::mouseClick(d->IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(items(d->DstList), (QStringList{"UV", "DF"}));
    EXPECT_EQ(d->SrcList->count(), 17);
    select(d->SrcList, {"WV"});
    QTest::mouseClick(d->IncludeBtn, Qt::LeftButton);
    select(d->DstList, {"WV"});
    QTest::mouseClick(d->btnup, Qt::LeftButton);
    EXPECT_EQ(items(d->DstList), (QStringList{"UV", "WV", "DF"}));
    select(d->DstList, {"DF"});
    QTest::mouseClick(d->ExcludeBtn, Qt::LeftButton);
    EXPECT_EQ(items(d->DstList), (QStringList{"UV", "WV"}));
    select(d->DstList, {"UV"});
    QTest::mouseClick(d->btndown, Qt::LeftButton);
    EXPECT_EQ(items(d->DstList), (QStringList{"WV", "UV"}));

    d->grab().save("/tmp/expcalc-dialog.png");

    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    ASSERT_EQ(shown().size(), 1);
    const QString msg = shown().front();
    EXPECT_TRUE(msg.startsWith("Export files in ")) << msg.toStdString();
    EXPECT_TRUE(msg.contains("uvsurf.txt has 2 records")) << msg.toStdString();
    EXPECT_TRUE(msg.contains("Table wvsurf has no data")) << msg.toStdString();
    EXPECT_LT(msg.indexOf("wvsurf"), msg.indexOf("uvsurf")); // in list order
    for (const char* f : {"uvsurf.txt", "uvprof.txt", "wvprof.txt"})
        EXPECT_TRUE(QFileInfo::exists(scen + f)) << f;
    EXPECT_FALSE(QFileInfo::exists(scen + "wvsurf.txt"));
    EXPECT_EQ(d->labstatus->text(), "Status");

    // Closing empties "Selected"; the next showing offers all 19 again.
    QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
    EXPECT_EQ(d->DstList->count(), 0);
    d->show();
    EXPECT_EQ(d->SrcList->count(), 19);
    // Alt+A in "Available" selects everything.
    QTest::keyClick(d->SrcList, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(d->DstList->count(), 19);
    EXPECT_EQ(d->SrcList->count(), 0);
    EXPECT_FALSE(d->IncludeBtn->isEnabled());
    d->reject();
}

} // namespace
