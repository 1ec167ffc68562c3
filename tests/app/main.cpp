#include "app/common/backupanswer.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Every window test that closes the main window gets the shutdown's
    // backup question answered "Exit".
    zelkor::test::answerBackup("btnexit");
    return RUN_ALL_TESTS();
}
