/*
 * Reduces a run's frame times to mean, percentiles and maximum, and reads the process's memory and
 * the calling thread's CPU time from Linux. Memory figures are looked up by field name in
 * /proc/self/status, with getrusage as the fallback for the peak.
 */
#include "bench/FrameStats.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>
#include <string>
#include <string_view>
#include <sys/resource.h>

namespace bench {

FrameStats Summarise(std::vector<double> frameMs) {
    FrameStats stats;
    // Without this return, size() - 1 below would wrap around and back() would have no element.
    if (frameMs.empty()) {
        return stats;
    }
    stats.mean = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
    std::sort(frameMs.begin(), frameMs.end());
    // Needs the sorted order made above. Adding 0.5 before the cast rounds to the nearest index:
    // for 10 frames, p99 gives 0.99 * 9 + 0.5 = 9.41, so index 9.
    auto percentile = [&](double p) {
        return frameMs[static_cast<size_t>(p * static_cast<double>(frameMs.size() - 1) + 0.5)];
    };
    stats.p50 = percentile(0.50);
    stats.p99 = percentile(0.99);
    stats.max = frameMs.back();
    return stats;
}

namespace {
// A "Name:   1234 kB" line of /proc/self/status, in MB; 0 when it cannot be read.
double StatusMb(std::string_view name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon test keeps a name from matching a longer field that merely begins with it.
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return std::strtod(line.c_str() + name.size() + 1, nullptr) / 1024.0;
        }
    }
    return 0.0;
}
} // namespace

double PeakRssMb() {
    if (const double peak = StatusMb("VmHWM"); peak > 0.0) {
        return peak;
    }
    // Linux gives ru_maxrss in kilobytes, hence the same division by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double ResidentMb() {
    return StatusMb("VmRSS");
}

void ResetPeakRss() {
    // Writing 5 to clear_refs sets the peak (VmHWM) back to the memory resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace bench
