/*
 * Carries out scene changes through one pending name. LoadScene sets it directly, while a
 * background load first works through its steps in AdvanceBackgroundLoads and sets it once it is
 * finished and allowed to activate. ApplyPendingSwitch then takes the name and calls Switch, which
 * replaces the objects and completes the loads waiting in m_switching. LoadSceneNow goes straight
 * to Switch and leaves the pending name alone.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/data/TemplateBuilder.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace engine {

namespace {
// How long a background load may work in one frame, so the loading screen keeps animating.
constexpr auto kSliceBudget = std::chrono::milliseconds(8);
constexpr float kReadyProgress = 0.9f;
} // namespace

SceneManager& SceneManager::Of(World& world) {
    if (auto* scenes = dynamic_cast<SceneManager*>(world.GetSceneFlow())) {
        return *scenes;
    }
    assert(world.GetSceneFlow() == nullptr && "the world drives another scene flow");
    auto scenes = std::make_unique<SceneManager>(world);
    // Taken before the move hands ownership to the world; the object itself stays where it is, so
    // the reference remains good.
    SceneManager& result = *scenes;
    world.SetSceneFlow(std::move(scenes));
    return result;
}

bool SceneManager::LoadScene(const std::string& name) {
    try {
        // Called only for its exception; the switch asks for the scene again by name.
        m_world.Assets().Scene(name);
    } catch (const std::exception& error) {
        ReportFailure(name, error.what());
        return false;
    }
    // The last request before the switch wins, as it overwrites the name.
    m_pending = name;
    return true;
}

// Reads nothing yet, so an unknown name shows up only in AdvanceBackgroundLoads. The list shares
// ownership, so the load goes on even if the caller drops the operation.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoadOperation>();
    load->m_scene = name;
    m_loads.push_back(load);
    return load;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    Switch(m_world.Assets().Scene(name));
}

std::optional<std::string> SceneManager::SceneAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_buildList.size()) {
        return std::nullopt;
    }
    return m_buildList[static_cast<size_t>(index)];
}

void SceneManager::ApplyPendingSwitch() {
    if (!m_pending) {
        return;
    }
    const std::string name = std::move(*m_pending);
    // Emptied before Switch, so that a scene asked for while this one is being built stays pending
    // instead of being wiped afterwards.
    m_pending.reset();
    Switch(m_world.Assets().Scene(name));
}

void SceneManager::AdvanceBackgroundLoads() {
    // One deadline serves all loads. It is checked between steps, so a long step overruns it, and
    // loads later in the list get only the time left over.
    const auto deadline = std::chrono::steady_clock::now() + kSliceBudget;
    for (auto& load : m_loads) {
        try {
            if (!load->m_read) {
                // The first slice reads the scene; what its preloaders ask for comes after.
                const SceneData& scene = m_world.Assets().Scene(load->m_scene);
                for (const Preloader& preloader : m_preloaders) {
                    for (auto& step : preloader(scene)) {
                        load->m_work.push_back(std::move(step));
                    }
                }
                load->m_read = true;
            }
            while (load->m_next < load->m_work.size() && std::chrono::steady_clock::now() < deadline) {
                load->m_work[load->m_next++]();
            }
        } catch (const std::exception& error) {
            ReportFailure(load->m_scene, error.what());
            load->m_failed = true;
            load->m_done = true;
            continue;
        }
        // Reading the scene counts as one step: with one of four steps done this is 0.9 * 2 / 5 =
        // 0.36, and a scene without steps goes straight to 0.9 with no division by zero.
        load->m_progress = kReadyProgress * static_cast<float>(load->m_next + 1) /
                           static_cast<float>(load->m_work.size() + 1);
        // A finished load does not displace a switch already pending; it stays in the list and
        // tries again next frame.
        if (load->m_next == load->m_work.size() && load->allowSceneActivation && !m_pending) {
            m_pending = load->m_scene;
        }
    }
    // A finished load completes with the switch at the start of the next frame.
    std::erase_if(m_loads, [this](const std::shared_ptr<SceneLoadOperation>& load) {
        if (load->m_done) {
            return true;
        }
        // Compared by name, so two finished loads of the same scene both complete with a single
        // switch.
        if (load->m_read && load->m_next == load->m_work.size() && m_pending == load->m_scene &&
            load->allowSceneActivation) {
            m_switching.push_back(load);
            return true;
        }
        return false;
    });
}

void SceneManager::ReportFailure(const std::string& scene, const std::string& reason) {
    Log::Error("Scene \"{}\" not loaded: {}", scene, reason);
    // Other scenes, and worlds without an application, get only the log entry.
    if (std::find(m_startChain.begin(), m_startChain.end(), scene) != m_startChain.end() &&
        m_world.HasApplication()) {
        m_world.App().Fail("the scene \"" + scene + "\" of the start cannot be loaded: " + reason);
    }
}

void SceneManager::Switch(const SceneData& scene) {
    m_world.DestroySceneObjects();
    m_active = scene.name;
    TemplateBuilder builder(m_world);
    builder.AddScene(scene);
    builder.Finish();
    m_world.FinishSceneLoad();
    // Marked done only after the scene is built, so a routine waiting on the load resumes with the
    // new objects in place.
    for (auto& load : m_switching) {
        load->m_progress = 1.0f;
        load->m_done = true;
    }
    m_switching.clear();
    if (EventLog* events = m_world.Events()) {
        Json fields = {{"scene", scene.name}};
        for (const LoadedEventFields& add : m_loadedEventFields) {
            add(fields);
        }
        events->Write(m_world.GetTime().GameTime(), "scene_loaded", fields);
    }
    Log::Info("Scene \"{}\" loaded", scene.name);
}

} // namespace engine
