#include "bench/FrameStats.h"

#include <algorithm>
#include <ctime>
#include <numeric>
#include <sys/resource.h>

namespace bench {

FrameStats Summarise(std::vector<double> frameMs) {
    FrameStats stats;
    if (frameMs.empty()) {
        return stats;
    }
    stats.mean = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
    std::sort(frameMs.begin(), frameMs.end());
    auto percentile = [&](double p) {
        return frameMs[static_cast<size_t>(p * static_cast<double>(frameMs.size() - 1) + 0.5)];
    };
    stats.p50 = percentile(0.50);
    stats.p99 = percentile(0.99);
    stats.max = frameMs.back();
    return stats;
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace bench
