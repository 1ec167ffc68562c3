#include "data/dfprogress.h"

#include "data/sink.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;

namespace {

app::Tdfprogress* progressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<app::Tdfprogress*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

TEST(Tdfprogress, ShowsTheCopyWhileItRunsAndGoesAway) {
    data::UiSink saved = data::uiSink();
    app::installProgressSink();
    data::uiSink().progressBegin("Copying 2001 records", 2001);
    app::Tdfprogress* w = progressWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Copying 2001 records");
    EXPECT_EQ(w->ProgressBar1->maximum(), 2001);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->font().bold());

    data::uiSink().progressStep(1500);
    QTest::qWait(600); // the window's own timer moves the bar
    EXPECT_EQ(w->ProgressBar1->value(), 1500);

    data::uiSink().progressEnd();
    EXPECT_EQ(progressWindow(), nullptr);
    data::uiSink() = saved;
}

} // namespace
