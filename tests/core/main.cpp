#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A GUI application, so the drawing layer can measure and draw text; the
    // offscreen platform unless the caller chose another.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
