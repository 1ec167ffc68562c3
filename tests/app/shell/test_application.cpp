#include "common/busy.h"
#include "common/messages.h"
#include "data/status.h"
#include "shell/application.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zelkor;

TEST(Application, EventHandlersEndQuietlyOnAbortAndShowOtherFaults) {
    app::MessageRecorder messages;
    EXPECT_TRUE(app::guardevent([] { return true; }));
    EXPECT_FALSE(app::guardevent([]() -> bool { throw Abort(); }));
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_FALSE(app::guardevent([]() -> bool { throw DatasetError("Field xyz not found"); }));
    EXPECT_FALSE(app::guardevent([]() -> bool { throw std::runtime_error("disk full"); }));
    EXPECT_EQ(messages.messages, QStringList({"Field xyz not found", "disk full"}));
}

TEST(Busy, OneLongOperationAtATimeWithTheHourglass) {
    app::MessageRecorder messages;
    EXPECT_FALSE(app::isbusy());
    EXPECT_FALSE(app::refusebusy());
    {
        app::BusyGuard first;
        ASSERT_TRUE(first.acquired());
        EXPECT_TRUE(app::isbusy());
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            app::BusyGuard second;
            EXPECT_FALSE(second.acquired());
        }
        // The refused guard leaves the first one in force.
        EXPECT_TRUE(app::isbusy());
        EXPECT_TRUE(app::refusebusy());
        EXPECT_EQ(messages.messages.size(), 1);
    }
    EXPECT_FALSE(app::isbusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
