#pragma once

#include "engine/core/EventChannel.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneFlow.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepList.h"
#include "engine/core/Time.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/WorldSystem.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Application;
class AssetDatabase;
class EventLog;
class Template;

// What a world is given by its host: the assets to load scenes and templates from, the platform
// services and the event log. Each may be absent in a small test.
struct WorldContext {
    AssetDatabase* assets = nullptr;
    Application* application = nullptr;
    EventLog* events = nullptr;
    uint32_t seed = 1;
};

// The running game: every scene object, the steps and their order, the clocks, the routines, the
// shared random source and the systems. One frame:
//   systems' frame start (input); pending scene switch; due start steps; physics steps for the scaled
//   time accumulated (each: due start steps, components' physics step, the systems' body moves
//   (navigation agents), then the systems' step: physics world step and contact dispatch); due timers;
//   per-frame steps; due routines; after-all-updates steps; systems' render; end-of-frame destruction;
//   background scene loads move on.
class World {
public:
    explicit World(WorldContext context = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // A new object, at the root or under parent. An active object under an active parent runs its
    // components' steps as they are added.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, bool active = true);
    // Builds a copy of a template (its creation and activation steps run at once when it is active).
    SceneObject& Instantiate(const Template& original, Vec3 position, float rotation, SceneObject* parent);
    SceneObject& Instantiate(const Template& original) { return Instantiate(original, {}, 0.0f, nullptr); }
    // Marks the object and its children for destruction at the end of this frame.
    void Destroy(SceneObject& object);
    // Keeps the object (moved to the root) alive across single-mode scene loads.
    void MarkPersistent(SceneObject& object);

    // The first object with this name that is active in the hierarchy, or none.
    SceneObject* Find(std::string_view name) const;
    template <class T> T* FindComponent() const;
    std::vector<SceneObject*> RootObjects() const;
    size_t ObjectCount() const { return m_objects.size(); }

    // Runs one frame of unscaledDelta seconds.
    void RunFrame(float unscaledDelta);
    // Runs the start steps that are due; the frame does this itself, tests may call it directly.
    void RunStartSteps();

    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    Random& GetRandom() { return m_random; }
    RoutineScheduler& Routines() { return m_routines; }
    TimerQueue& Timers() { return m_timers; }
    // The scene loading the frame drives, or none before one is installed (SceneManager::Of does).
    SceneFlow* GetSceneFlow() const { return m_scenes.get(); }
    void SetSceneFlow(std::unique_ptr<SceneFlow> scenes) { m_scenes = std::move(scenes); }

    bool HasAssets() const { return m_context.assets != nullptr; }
    AssetDatabase& Assets() const;
    bool HasApplication() const { return m_context.application != nullptr; }
    Application& App() const;
    // The event log, or none when events are not recorded.
    EventLog* Events() const { return m_context.events; }
    // Starts or stops writing events (none: stop), for a host whose world begins to write them part way.
    void SetEvents(EventLog* events) { m_context.events = events; }
    // The typed events this world's objects tell each other.
    EventChannel& Channel() { return m_channel; }

    template <class T, class... Args> T& AddSystem(Args&&... args);
    template <class T> T* GetSystem() const;
    const std::vector<std::unique_ptr<WorldSystem>>& Systems() const { return m_systems; }

    // This world's own T, made (default-constructed) on first use and destroyed with the world after
    // its objects: the state one run shares (the game's manager, pool, camera and settings), so that
    // two worlds in one process never share it.
    template <class T> T& Service();

    // Tears down every object that does not survive scene loads, at once (used by scene loading).
    void DestroySceneObjects();
    // Tells the systems that a scene's objects are all built (used by scene loading).
    void FinishSceneLoad();

private:
    friend class SceneObject;
    friend class Component;
    friend class TemplateBuilder;

    // Hooks used by SceneObject and Component.
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void JoinSteps(Component& component);
    void LeaveSteps(Component& component);
    void StopRoutines(SceneObject& object);

    void RunFixedSteps();
    void RunEndOfFrameDestruction();
    void TearDown(SceneObject& root);

    WorldContext m_context;
    EventChannel m_channel;
    Time m_time;
    Random m_random;
    RoutineScheduler m_routines;
    TimerQueue m_timers;
    StepList m_update{0};
    StepList m_lateUpdate{1};
    StepList m_fixedUpdate{2};
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_startQueue;
    std::vector<SceneObject*> m_destroyQueue;
    std::vector<std::unique_ptr<WorldSystem>> m_systems;
    std::vector<std::type_index> m_systemTypes;
    std::unique_ptr<SceneFlow> m_scenes;
    using ServicePtr = std::unique_ptr<void, void (*)(void*)>;
    std::vector<std::pair<std::type_index, ServicePtr>> m_services;
};

template <class T> T* World::FindComponent() const {
    for (const auto& object : m_objects) {
        if (object->IsActiveInHierarchy()) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T, class... Args> T& World::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *system;
    m_systems.push_back(std::move(system));
    m_systemTypes.emplace_back(typeid(T));
    return result;
}

template <class T> T* World::GetSystem() const {
    for (size_t i = 0; i < m_systems.size(); ++i) {
        if (m_systemTypes[i] == typeid(T)) {
            return static_cast<T*>(m_systems[i].get());
        }
    }
    return nullptr;
}

template <class T> T& World::Service() {
    for (const auto& [type, service] : m_services) {
        if (type == typeid(T)) {
            return *static_cast<T*>(service.get());
        }
    }
    m_services.emplace_back(typeid(T), ServicePtr(new T(), [](void* made) { delete static_cast<T*>(made); }));
    return *static_cast<T*>(m_services.back().second.get());
}

} // namespace engine
