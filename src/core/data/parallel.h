#pragma once

// Work spread over the cores: work(i) for every i in [0, n), handed out one
// at a time to up to `threads` threads (0: one per core), the calling thread
// one of them. No more is handed out once *stop is set. Returns when every
// piece handed out is done.

#include <atomic>
#include <cstddef>
#include <functional>

namespace zelkor::data {

void runparallel(std::size_t n, int threads, const std::function<void(std::size_t)>& work,
                 const std::atomic<bool>* stop = nullptr);

} // namespace zelkor::data
