#pragma once

#include <cstddef>
#include <string>

namespace bench {

// The preferences-load workload: a preferences file of N keys (integers and floats alternating) is
// written once, then read back into the stored preferences and flushed again, each timed.
struct PreferencesLoadResult {
    int keys = 0;
    size_t bytes = 0;
    double loadMs = 0.0;
    double flushMs = 0.0;
};

PreferencesLoadResult RunPreferencesLoad(int keys);

std::string FormatPreferencesLoad(const PreferencesLoadResult& result);

} // namespace bench
