// Parts run side by side: each once, and a part that fails (memory running
// out) fails the whole on the calling thread instead of ending the program.

#include "data/parallel.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

using namespace zelkor;

TEST(Parallel, EveryPartRunsOnceAndAFailingPartFailsTheCaller) {
    std::vector<std::atomic<int>> runs(1000);
    data::runPartsOrThrow(runs.size(), 4, [&](std::size_t i) { ++runs[i]; });
    for (std::size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 1) << i;

    EXPECT_THROW(data::runPartsOrThrow(1000, 4,
                                       [&](std::size_t i) {
                                           if (i % 100 == 10)
                                               throw std::bad_alloc();
                                       }),
                 std::bad_alloc);
}
