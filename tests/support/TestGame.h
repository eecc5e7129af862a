#pragma once

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace testing_support {

// A whole game for a test: engine and game types registered, assets from the given folders (the
// game's own by default), the platform with its data and config folders in a temporary folder, an
// in-memory event log, silent audio, and a world stepped at a fixed frame time.
class TestGame {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // The game's real assets.
    TestGame();
    explicit TestGame(std::vector<std::filesystem::path> assetFolders, uint32_t seed = 1);
    ~TestGame();

    engine::World& World() const { return *m_world; }
    engine::AssetDatabase& Assets() { return *m_assets; }
    engine::Application& App() { return *m_application; }
    engine::EventLog& Events() { return m_events; }
    engine::SilentAudioBackend& Audio() { return *m_audio; }
    const TempDir& Folder() const { return m_folder; }

    void Frames(int count, float frameTime = kFrameTime);
    // Event names in the order they were written.
    std::vector<std::string> EventNames() const;

    static std::vector<std::filesystem::path> GameAssetFolders();

private:
    TempDir m_folder;
    engine::TypeRegistry m_types;
    std::unique_ptr<engine::AssetDatabase> m_assets;
    std::unique_ptr<engine::Application> m_application;
    engine::EventLog m_events;
    std::unique_ptr<engine::World> m_world;
    engine::SilentAudioBackend* m_audio = nullptr;
};

} // namespace testing_support
