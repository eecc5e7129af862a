/*
 * Writes a generated JSON file into a temporary folder, then times constructing Preferences from
 * it and flushing one change.
 */
#include "bench/PreferencesLoad.h"

#include "engine/platform/Preferences.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <fmt/format.h>
#include <fstream>

namespace bench {

namespace {
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

PreferencesLoadResult RunPreferencesLoad(int keys) {
    testing_support::TempDir folder;
    const auto file = folder / "preferences.json";
    std::string text = "{\n";
    for (int i = 0; i < keys; ++i) {
        // Each generated line ends in a comma, so the closing "last" entry completes the JSON. Two
        // keys give 0 and 1.5, then "last"; the reported key count leaves that entry out.
        text +=
            i % 2 == 0 ? fmt::format("  \"key{}\": {},\n", i, i) : fmt::format("  \"key{}\": {}.5,\n", i, i);
    }
    text += "  \"last\": 0\n}\n";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the load begins.
    std::ofstream(file, std::ios::binary) << text;

    PreferencesLoadResult result;
    result.keys = keys;
    result.bytes = text.size();
    const auto loadStart = std::chrono::steady_clock::now();
    engine::Preferences preferences(file);
    result.loadMs = MillisecondsSince(loadStart);
    // Made between the two timings, so neither includes it.
    preferences.SetInt("last", 1);
    const auto flushStart = std::chrono::steady_clock::now();
    preferences.Flush();
    result.flushMs = MillisecondsSince(flushStart);
    return result;
}

std::string FormatPreferencesLoad(const PreferencesLoadResult& result) {
    return fmt::format("preferences-load keys={} bytes={} load_ms={:.1f} flush_ms={:.1f}", result.keys,
                       result.bytes, result.loadMs, result.flushMs);
}

} // namespace bench
