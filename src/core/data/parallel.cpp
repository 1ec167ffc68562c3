/*
 * Runs independent work items from a shared atomic counter, so a thread that finishes early takes
 * the next index; the caller works too and returns after joining the others.
 */
#include "data/parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace zelkor::data {

void runparallel(std::size_t n, int threads, const std::function<void(std::size_t)>& work,
                 const std::atomic<bool>* stop) {
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<std::size_t> next{0};
    auto loop = [&] {
        for (std::size_t i; !(stop && stop->load(std::memory_order_relaxed)) && (i = next.fetch_add(1)) < n;)
            work(i);
    };
    // With n = 3 and 8 threads this starts 2, the caller being the third.
    const int extra = int(std::min<std::size_t>(n, std::size_t(threads))) - 1;
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(std::max(extra, 0)));
    for (int t = 0; t < extra; ++t)
        pool.emplace_back(loop);
    loop();
    for (std::thread& t : pool)
        t.join();
}

} // namespace zelkor::data
