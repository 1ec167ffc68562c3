#include <gtest/gtest.h>
#include "data/status.h"
TEST(Status, CarriesMessage) { auto s = zelkor::Status::error("x"); EXPECT_FALSE(s.ok()); EXPECT_EQ(s.message(), "x"); }
