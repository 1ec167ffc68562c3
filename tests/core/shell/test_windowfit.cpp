// A window's frame stays on the screen: the client area shrinks and moves in
// by the frame's own margins.

#include "shell/windowfit.h"

#include <gtest/gtest.h>

using zelkor::shell::fitframe;

TEST(WindowFit, TheFrameStaysInsideTheAvailableArea) {
    const QRect screen(0, 0, 1920, 1080);
    const QMargins frame(1, 20, 1, 1); // borders and a title bar
    struct Case {
        QRect client, expected;
    };
    const Case cases[] = {
        // The whole screen as a client area: less the frame, inside it.
        {QRect(0, 0, 1920, 1080), QRect(1, 20, 1918, 1059)},
        // Already inside: unchanged.
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        // Past the right and bottom edges: moved back, size kept.
        {QRect(1500, 900, 800, 600), QRect(1119, 479, 800, 600)},
        // Above the top: the title bar comes down onto the screen.
        {QRect(10, 0, 800, 600), QRect(10, 20, 800, 600)},
    };
    for (const Case& c : cases) {
        const QRect r = fitframe(c.client, frame, screen);
        EXPECT_EQ(r, c.expected) << c.client.x() << "," << c.client.y();
        EXPECT_TRUE(screen.contains(r.marginsAdded(frame)));
    }
    // A screen with a task bar: the available area starts lower.
    const QRect avail(0, 40, 1920, 1040);
    EXPECT_EQ(fitframe(QRect(0, 0, 1920, 1080), frame, avail), QRect(1, 60, 1918, 1019));
}
