#pragma once
// The CPU the whole process spends, for benchmarks whose work runs on more
// threads than the one Google Benchmark times (its CPU column counts only the
// main thread's).
//
//     bench::ProcessCpu cpu(state);
//     for (auto _ : state) {
//         ...                        // timed work, on any number of threads
//         cpu.pause();               // around untimed set-up, with PauseTiming
//         state.PauseTiming(); ... state.ResumeTiming();
//         cpu.resume();
//     }
//
// When it goes out of scope it sets two counters: process_cpu_ms, the process
// CPU per iteration, and cpu_per_wall, that CPU over the wall time it measured
// (about 1 for one busy thread, up to the cores used).

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace zelkor::bench {

// Seconds of CPU the process has spent, all its threads together.
inline double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class ProcessCpu {
public:
    explicit ProcessCpu(benchmark::State& state) : state_(state) { resume(); }
    ~ProcessCpu() {
        pause();
        if (state_.iterations() == 0)
            return;
        state_.counters["process_cpu_ms"] = benchmark::Counter(cpu_ * 1e3, benchmark::Counter::kAvgIterations);
        if (wall_ > 0)
            state_.counters["cpu_per_wall"] = cpu_ / wall_;
    }
    ProcessCpu(const ProcessCpu&) = delete;
    ProcessCpu& operator=(const ProcessCpu&) = delete;

    void pause() {
        if (!running_)
            return;
        running_ = false;
        cpu_ += processCpuSeconds() - cpu0_;
        wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0_).count();
    }
    void resume() {
        if (running_)
            return;
        running_ = true;
        cpu0_ = processCpuSeconds();
        wall0_ = std::chrono::steady_clock::now();
    }

private:
    benchmark::State& state_;
    bool running_ = false;
    double cpu_ = 0, wall_ = 0, cpu0_ = 0;
    std::chrono::steady_clock::time_point wall0_;
};

} // namespace zelkor::bench
