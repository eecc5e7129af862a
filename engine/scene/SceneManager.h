#pragma once

#include "engine/core/Routine.h"
#include "engine/core/SceneFlow.h"
#include "engine/data/Declarations.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;
struct SceneData;

// A background scene load: work done a slice per frame with its real progress, then the switch.
// Progress runs from 0 to 0.9 while the scene's data and assets are read and reaches 1 with the
// switch; a load whose activation is held back waits at 0.9.
class SceneLoadOperation {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool Failed() const { return m_failed; }
    const std::string& SceneName() const { return m_scene; }

    // Cleared to hold the switch until it is set again.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;

    std::string m_scene;
    bool m_read = false;
    std::vector<std::function<void()>> m_work;
    size_t m_next = 0;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
};

// Loads scenes in single mode: every object that does not survive scene loads is torn down and the
// new scene's objects are built in its place. Switches happen at one point of the frame, right after
// the frame's input; a switch asked for during a frame happens at the start of the next one.
class SceneManager : public SceneFlow {
public:
    // Work that must be done before a scene can be shown (reading textures, sounds), a list of
    // steps per scene. Presentation systems add one.
    using Preloader = std::function<std::vector<std::function<void()>>(const SceneData&)>;

    explicit SceneManager(World& world) : m_world(world) {}
    // The world's scene manager, installed on first use.
    static SceneManager& Of(World& world);

    // Switches to the scene at the start of the next frame. The data is read and checked now, so a
    // bad or unknown scene is reported at once (and nothing changes): returns false then.
    bool LoadScene(const std::string& name);
    // Starts a background load; the operation reports its progress each frame. A failure is logged
    // and leaves the current scene in place; the operation then reads as done and failed.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Builds a scene at once, right now (start-up and tests).
    void LoadSceneNow(const std::string& name);

    const std::string& ActiveSceneName() const { return m_active; }
    // The scene list in build order, for loads by index.
    void SetBuildList(std::vector<std::string> scenes) { m_buildList = std::move(scenes); }
    std::optional<std::string> SceneAt(int index) const;

    void AddPreloader(Preloader preloader) { m_preloaders.push_back(std::move(preloader)); }
    // The scenes the game passes on its way to the title: a failed load of one of them ends the
    // program (Application::Fail), since nothing else would ever move it on.
    void SetStartChain(std::vector<std::string> scenes) { m_startChain = std::move(scenes); }
    // Adds fields to every "scene_loaded" event; called once the new scene is built.
    using LoadedEventFields = std::function<void(Json& fields)>;
    void AddLoadedEventFields(LoadedEventFields fields) { m_loadedEventFields.push_back(std::move(fields)); }

    // Called by the world's frame.
    void ApplyPendingSwitch() override;
    void AdvanceBackgroundLoads() override;

private:
    void Switch(const SceneData& scene);
    void ReportFailure(const std::string& scene, const std::string& reason);

    World& m_world;
    std::string m_active;
    std::optional<std::string> m_pending;
    std::vector<std::shared_ptr<SceneLoadOperation>> m_loads;
    // Loads whose switch is pending; they complete when it happens.
    std::vector<std::shared_ptr<SceneLoadOperation>> m_switching;
    std::vector<Preloader> m_preloaders;
    std::vector<LoadedEventFields> m_loadedEventFields;
    std::vector<std::string> m_buildList;
    std::vector<std::string> m_startChain;
};

// In a routine: `co_await WaitForSceneLoad(load);` resumes once the load is done (or failed).
inline WaitUntil WaitForSceneLoad(std::shared_ptr<SceneLoadOperation> load) {
    return WaitUntil{[load = std::move(load)] { return load->IsDone(); }};
}

} // namespace engine
