#pragma once

#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/TypeRegistry.h"
#include "tests/support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// Shared pieces of the fuzz targets. Each target feeds its input to one of the game's real loaders:
// a DataError (or a loader's own "not readable" answer) is the expected outcome for a bad input;
// anything else (a crash, a sanitizer report, a hang, another exception) is a finding.
namespace fuzzing {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The engine's and the game's component types, registered once.
const engine::TypeRegistry& GameTypes();

// The game's real data (tables, templates, sprites, sounds), loaded once, for the kinds of file that
// refer to it.
engine::AssetDatabase& GameAssets();

// A private folder for the whole run; Fresh empties it and writes one input as the file at relative.
testing_support::TempDir& Scratch();
std::filesystem::path Fresh(const std::filesystem::path& relative, std::string_view text);

// Runs a loader on one input: a DataError is a refusal, which is fine; anything else escapes to the
// fuzzer.
template <class Load> void LoadOrRefuse(Load load) {
    try {
        load();
    } catch (const engine::DataError&) {
    }
}

// Silences the log, so that one refusal per input does not flood the fuzzer's output.
void QuietLog();

} // namespace fuzzing
