#include "app/GameHost.h"

#include "engine/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

#include <chrono>
#include <thread>

namespace app {

namespace {
// Headless runs step at a fixed frame time so that a run with a given seed repeats exactly.
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
} // namespace

GameHost::GameHost(const LaunchOptions& options) : m_options(options) {}

GameHost::~GameHost() {
    // The world's objects refer to assets; they go first.
    m_world.reset();
}

bool GameHost::Start() {
    std::vector<std::filesystem::path> folders = m_options.assetDirs;
    if (folders.empty()) {
        folders = {DREAMARENA_ASSET_DIR, DREAMARENA_GENERATED_DIR};
    }
    engine::RegisterEngineTypes(m_types);
    game::RegisterGameTypes(m_types);
    m_assets = std::make_unique<engine::AssetDatabase>(m_types, folders);
    engine::AddEngineAssetLoaders(*m_assets);
    game::RegisterGameTables(*m_assets);

    m_application = std::make_unique<engine::Application>(
        DREAMARENA_VERSION, engine::AppPaths::Resolve("dreamarena", m_options.dataDir, m_options.configDir));

    if (m_options.eventsFile) {
        std::string error;
        if (!m_events.Open(*m_options.eventsFile, error)) {
            engine::Log::Error("Cannot write events to {}: {}", m_options.eventsFile->string(), error);
            return false;
        }
    }

    try {
        m_assets->LoadAll();
        m_world = std::make_unique<engine::World>(
            engine::WorldContext{m_assets.get(), m_application.get(), m_options.eventsFile ? &m_events : nullptr,
                                 m_options.seed});
        m_world->AddSystem<engine::AudioSystem>(std::make_unique<engine::SilentAudioBackend>());
        m_world->Scenes().LoadSceneNow(kStartScene);
        if (m_options.scene && *m_options.scene != kStartScene && !m_world->Scenes().LoadScene(*m_options.scene)) {
            return false;
        }
    } catch (const engine::DataError& error) {
        engine::Log::Error("The game's data cannot be loaded: {}", error.what());
        return false;
    }
    return true;
}

void GameHost::RunFrame(float frameTime) { m_world->RunFrame(frameTime); }

int GameHost::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (uint64_t frame = 0; !m_options.frames || frame < *m_options.frames; ++frame) {
        if (m_application->QuitRequested()) {
            break;
        }
        float frameTime = kHeadlessFrameTime;
        if (!m_options.headless) {
            // Real time, capped at the target frame rate by sleeping out the rest of the frame.
            const int cap = m_application->TargetFrameRate();
            if (cap > 0) {
                const auto target = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
                std::this_thread::sleep_until(target);
            }
            const auto now = Clock::now();
            frameTime = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        RunFrame(frameTime);
    }
    m_application->Prefs().Flush();
    return 0;
}

} // namespace app
