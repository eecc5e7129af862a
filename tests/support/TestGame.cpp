/*
 * Assembles a whole game in memory and steps its world frame by frame. Construction runs from the
 * bottom up: types, then the asset database that uses them, then the application, and last the
 * world. The world is handed plain pointers to the database, the application and the event log, so
 * these have to outlive it.
 */
#include "tests/support/TestGame.h"

#include "engine/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Strings.h"
#include "game/GameTypes.h"

namespace testing_support {

std::vector<std::filesystem::path> TestGame::GameAssetFolders() {
    return {DREAMARENA_ASSET_DIR, DREAMARENA_GENERATED_DIR};
}

TestGame::TestGame() : TestGame(GameAssetFolders()) {}

TestGame::TestGame(std::vector<std::filesystem::path> assetFolders, uint32_t seed) {
    engine::RegisterEngineTypes(m_types);
    game::RegisterGameTypes(m_types);
    m_assets = std::make_unique<engine::AssetDatabase>(m_types, std::move(assetFolders));
    // Loaders and tables are registered before LoadAll, so that they are in place when the folders
    // are read.
    engine::AddEngineAssetLoaders(*m_assets);
    game::RegisterGameTables(*m_assets);
    m_assets->LoadAll();
    m_application = std::make_unique<engine::Application>(
        DREAMARENA_VERSION, engine::AppPaths{m_folder / "data", m_folder / "config"});
    m_world = std::make_unique<engine::World>(
        engine::WorldContext{m_assets.get(), m_application.get(), &m_events, seed});
    auto backend = std::make_unique<engine::SilentAudioBackend>();
    // The pointer is taken before the move empties backend, and it gives tests access to the
    // backend now held by the audio system.
    m_audio = backend.get();
    m_world->AddSystem<engine::AudioSystem>(std::move(backend));
    // The tables' default language, whatever the machine's locale.
    m_world->AddSystem<engine::Strings>(
        m_assets->Find<engine::StringTables>(engine::StringTables::kAssetName));
}

TestGame::~TestGame() {
    // The world goes first, while everything it points to still exists.
    m_world.reset();
}

void TestGame::Frames(int count, float frameTime) {
    for (int i = 0; i < count; ++i) {
        m_world->RunFrame(frameTime);
    }
}

std::vector<std::string> TestGame::EventNames() const {
    std::vector<std::string> names;
    for (const auto& line : m_events.Lines()) {
        names.push_back(line["event"].get<std::string>());
    }
    return names;
}

} // namespace testing_support
