#include <QMainWindow>
#include <gtest/gtest.h>

TEST(AppSmoke, WindowShowsOffscreen) {
    QMainWindow w;
    w.show();
    EXPECT_TRUE(w.isVisible());
}
