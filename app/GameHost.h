#pragma once

#include "app/LaunchOptions.h"
#include "engine/core/EventLog.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Application.h"

#include <memory>

namespace app {

// Everything one run of the game needs, built from the command line: the registered types, the
// loaded assets, the platform services, the event log and the world, and the frame loop.
class GameHost {
public:
    static constexpr const char* kStartScene = "StartUp";

    explicit GameHost(const LaunchOptions& options);
    ~GameHost();

    // Builds everything and loads the first scene; false (with the reason logged) when the game's
    // data cannot be loaded.
    bool Start();
    // Runs frames until the game quits or the frame limit is reached; returns the exit code.
    int Run();

private:
    void RunFrame(float frameTime);

    LaunchOptions m_options;
    engine::TypeRegistry m_types;
    std::unique_ptr<engine::AssetDatabase> m_assets;
    std::unique_ptr<engine::Application> m_application;
    engine::EventLog m_events;
    std::unique_ptr<engine::World> m_world;
};

} // namespace app
