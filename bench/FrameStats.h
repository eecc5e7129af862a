#pragma once

#include <vector>

namespace bench {

// Wall-clock figures of a run's frames, in milliseconds, and the process's resident memory.
struct FrameStats {
    double mean = 0.0;
    double p50 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

// All zero for no frames; percentiles are the nearest rank.
FrameStats Summarise(std::vector<double> frameMs);
// The process's peak resident memory since the start or the last ResetPeakRss.
double PeakRssMb();
double ResidentMb();
// Starts a new peak from the memory resident now, so that each run of a process reports its own.
void ResetPeakRss();
// CPU time of the calling thread: unlike wall-clock time it leaves out the time other processes of a
// busy machine held the core.
double ThreadCpuSeconds();

} // namespace bench
