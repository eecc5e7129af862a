/*
 * Holds the state the fuzz targets share across inputs: types, game assets and a scratch folder,
 * each built on first use and kept for the run.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "tests/support/TestGame.h"

#include <fstream>

namespace fuzzing {

const engine::TypeRegistry& GameTypes() {
    static const engine::TypeRegistry types = [] {
        engine::TypeRegistry registry;
        engine::RegisterEngineTypes(registry);
        game::RegisterGameTypes(registry);
        return registry;
    }();
    return types;
}

engine::AssetDatabase& GameAssets() {
    static testing_support::TestGame game;
    return game.Assets();
}

testing_support::TempDir& Scratch() {
    static testing_support::TempDir folder;
    return folder;
}

std::filesystem::path Fresh(const std::filesystem::path& relative, std::string_view text) {
    const auto& root = Scratch().Path();
    // Whatever the previous input left is removed first, so one input cannot affect the next.
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        std::filesystem::remove_all(entry.path());
    }
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

void QuietLog() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

} // namespace fuzzing
