#pragma once

#include <vector>

namespace bench {

// Wall-clock figures of a run's frames, in milliseconds, and the process's peak resident memory.
struct FrameStats {
    double mean = 0.0;
    double p50 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

// All zero for no frames; percentiles are the nearest rank.
FrameStats Summarise(std::vector<double> frameMs);
double PeakRssMb();
// CPU time of the calling thread: unlike wall-clock time it leaves out the time other processes of a
// busy machine held the core.
double ThreadCpuSeconds();

} // namespace bench
