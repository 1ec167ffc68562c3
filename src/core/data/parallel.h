#pragma once

// Work split in parts that run side by side on a few threads, for readers and
// engines whose parts are independent (each writes its own rows).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zelkor::data {

// The threads worth starting for count parts: one per core, at most eight
// (memory bandwidth, not cores, bounds the readers beyond that).
inline int partThreads(std::size_t count) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return int(std::min<std::size_t>({count, cores, 8}));
}

// Runs work(i) for every i below count on up to `threads` threads, the calling
// one among them; parts are handed out in order, one at a time, so a thread
// held up by a busy machine leaves its share to the others. A thread that
// cannot be started (std::system_error) leaves its share to the others too.
// The calling thread calls tick() between its parts (progress reports).
// Once stop is set no further part is handed out; parts already begun finish,
// and as parts go out in order, every part before one that sets stop is done.
template <typename Work, typename Tick>
void runParts(std::size_t count, int threads, std::atomic<bool>& stop, const Work& work, const Tick& tick) {
    std::atomic<std::size_t> next{0};
    const auto loop = [&](bool caller) {
        for (std::size_t i; !stop.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count;) {
            work(i);
            if (caller)
                tick();
        }
    };
    std::vector<std::thread> others;
    const int extra = std::min(threads, int(std::min<std::size_t>(count, 64))) - 1;
    others.reserve(std::size_t(std::max(extra, 0)));
    for (int t = 0; t < extra; ++t) {
        try {
            others.emplace_back(loop, false);
        } catch (const std::system_error&) {
            break; // no thread to be had: the ones running do the rest
        }
    }
    loop(true);
    for (std::thread& th : others)
        th.join();
}

template <typename Work> void runParts(std::size_t count, int threads, std::atomic<bool>& stop, const Work& work) {
    runParts(count, threads, stop, work, [] {});
}

// runParts for work that may throw (memory running out): the first exception
// a part throws stops the handing out and is thrown again here, on the calling
// thread, once every thread has finished, as if the parts had run in turn.
// The same with the caller's stop flag, which a part may also set.
template <typename Work>
void runPartsOrThrow(std::size_t count, int threads, std::atomic<bool>& stop, const Work& work) {
    std::exception_ptr first;
    std::mutex guard;
    runParts(count, threads, stop, [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(guard);
            if (!first)
                first = std::current_exception();
            stop = true;
        }
    });
    if (first)
        std::rethrow_exception(first);
}

template <typename Work> void runPartsOrThrow(std::size_t count, int threads, const Work& work) {
    std::atomic<bool> stop{false};
    runPartsOrThrow(count, threads, stop, work);
}

} // namespace zelkor::data
