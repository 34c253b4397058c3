#pragma once
// What the benchmarks share: the environment a row sets and gives back, the CPU of the
// whole process (the renderer's own threads included, which the benchmark library's CPU
// column leaves out: it counts the main thread only), and the peak resident memory of
// one row rather than of every row run before it.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace benchsupport {

// Skips a row with the reason. The benchmark library keeps the message's pointer, not a
// copy, until the run's report: the text is kept here for the life of the process.
inline void Skip(benchmark::State& state, std::string why) {
    static std::deque<std::string> kept;
    kept.push_back(std::move(why));
    state.SkipWithError(kept.back().c_str());
}

// Runs make up to three times, a fifth of a second apart, until it gives something: under
// Xvfb, SDL now and then finds no X server for a moment ("x11 not available").
template <typename Make>
auto Retried(Make make) {
    auto made = make();
    for (int attempt = 1; attempt < 3 && !made; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        made = make();
    }
    return made;
}

inline bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Sets an environment variable for the life of the guard, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = std::string(old);
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// User and system CPU seconds of every thread of the process.
inline double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

// Memory freed by earlier rows goes back to the system and the high-water mark starts
// again from what the process holds now (Linux 4.0 and later). False when it cannot.
inline bool ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Resident memory in MB: the peak since the last reset ("VmHWM") or now ("VmRSS").
inline double ResidentMB(const char* field = "VmHWM:") {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::getline(status, key);
    }
    return 0;
}

}  // namespace benchsupport
