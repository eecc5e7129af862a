#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// A frame longer than this (a debugger stop, a slow load) is simulated as this long, so the physics
// catch-up cannot spiral.
constexpr float kMaxFrameTime = 0.25f;
} // namespace

World::World(WorldContext context) : m_context(context), m_random(context.seed) {}

World::~World() {
    // Tear down roots in order; each takes its children with it.
    for (SceneObject* root : RootObjects()) {
        if (!root->m_destroyedForGood) {
            TearDown(*root);
        }
    }
    m_objects.clear();
    m_systems.clear();
    m_services.clear();
}

AssetDatabase& World::Assets() const {
    assert(m_context.assets != nullptr && "this world was made without assets");
    return *m_context.assets;
}

Application& World::App() const {
    assert(m_context.application != nullptr && "this world was made without an application");
    return *m_context.application;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent, bool active) {
    m_objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *m_objects.back();
    object.m_activeSelf = active;
    object.m_underConstruction = true;
    if (parent != nullptr) {
        object.GetTransform().SetParent(&parent->GetTransform(), false);
    }
    object.m_underConstruction = false;
    object.RefreshActivity();
    return object;
}

void World::Destroy(SceneObject& object) {
    if (object.m_destroyPending) {
        return;
    }
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* current = stack.back();
        stack.pop_back();
        current->m_destroyPending = true;
        for (SceneObject* child : current->GetTransform().Children()) {
            stack.push_back(child);
        }
    }
    m_destroyQueue.push_back(&object);
}

void World::MarkPersistent(SceneObject& object) {
    object.GetTransform().SetParent(nullptr, true);
    object.m_persistent = true;
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& object : m_objects) {
        if (object->IsActiveInHierarchy() && object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : m_objects) {
        if (object->GetTransform().Parent() == nullptr && !object->m_destroyedForGood) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

void World::ActivateComponent(Component& component) {
    if (component.m_active) {
        return;
    }
    component.m_active = true;
    if (component.m_started) {
        JoinSteps(component);
    } else if (!component.m_startQueued) {
        component.m_startQueued = true;
        m_startQueue.push_back(&component);
    }
    component.OnEnable();
}

void World::DeactivateComponent(Component& component) {
    if (!component.m_active) {
        return;
    }
    component.m_active = false;
    LeaveSteps(component);
    component.CancelTimer();
    component.OnDisable();
}

void World::JoinSteps(Component& component) {
    if (component.m_steps & kStepUpdate) {
        m_update.Add(component);
    }
    if (component.m_steps & kStepLateUpdate) {
        m_lateUpdate.Add(component);
    }
    if (component.m_steps & kStepFixedUpdate) {
        m_fixedUpdate.Add(component);
    }
}

void World::LeaveSteps(Component& component) {
    m_update.Remove(component);
    m_lateUpdate.Remove(component);
    m_fixedUpdate.Remove(component);
}

void World::StopRoutines(SceneObject& object) {
    m_routines.StopOwnedBy(object.Id());
}

void World::RunStartSteps() {
    // The queue may grow while it is walked: a start step can spawn objects.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        Component& component = *m_startQueue[i];
        component.m_startQueued = false;
        if (!component.m_active || component.m_started) {
            continue; // deactivated before its start came; it is queued again when reactivated
        }
        component.m_started = true;
        component.Start();
        if (component.m_active) {
            JoinSteps(component);
        }
    }
    m_startQueue.clear();
}

void World::RunFrame(float unscaledDelta) {
    const float frameTime = std::clamp(unscaledDelta, 0.0f, kMaxFrameTime);
    m_time.m_unscaledDeltaTime = frameTime;
    m_time.m_deltaTime = frameTime * m_time.m_timeScale * m_time.m_gameSpeed;
    m_time.m_realTime += frameTime;
    m_time.m_gameTime += m_time.m_deltaTime;
    ++m_time.m_frame;
    m_routines.SetClock(m_time.m_gameTime, m_time.m_realTime, m_time.m_frame);

    // Systems are walked by index throughout: a system's step may add another one (the first physics
    // body or navigation agent made by a contact handler), which may move the list.
    for (size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i]->BeginFrame(*this);
    }
    if (m_scenes) {
        m_scenes->ApplyPendingSwitch();
    }
    RunStartSteps();
    RunFixedSteps();
    m_timers.RunDue(m_time.m_gameTime);
    m_update.ForEach([](Component& component) { component.Update(); });
    m_routines.RunDue(m_time.m_gameTime, m_time.m_realTime, m_time.m_frame);
    m_lateUpdate.ForEach([](Component& component) { component.LateUpdate(); });
    for (size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i]->Render(*this);
    }
    RunEndOfFrameDestruction();
    if (m_scenes) {
        m_scenes->AdvanceBackgroundLoads();
    }
}

void World::RunFixedSteps() {
    m_time.m_fixedAccumulator += m_time.m_deltaTime;
    const double step = m_time.m_fixedStep;
    // A tolerance keeps a frame time equal to the fixed step from losing a step to rounding.
    while (step > 0.0 && m_time.m_fixedAccumulator + 1e-7 >= step) {
        m_time.m_fixedAccumulator -= step;
        m_time.m_inFixedStep = true;
        RunStartSteps();
        ++m_time.m_fixedSteps;
        m_fixedUpdate.ForEach([](Component& component) { component.FixedUpdate(); });
        for (size_t i = 0; i < m_systems.size(); ++i) {
            m_systems[i]->MoveBodies(*this, m_time.m_fixedStep);
        }
        for (size_t i = 0; i < m_systems.size(); ++i) {
            m_systems[i]->FixedStep(*this, m_time.m_fixedStep);
        }
        m_time.m_inFixedStep = false;
    }
}

void World::RunEndOfFrameDestruction() {
    // Destruction steps may destroy more objects; those go in the same pass.
    for (size_t i = 0; i < m_destroyQueue.size(); ++i) {
        SceneObject* object = m_destroyQueue[i];
        if (!object->m_destroyedForGood) {
            TearDown(*object);
        }
    }
    // Tens of thousands of pooled objects live for the whole run: the list is only swept in a frame
    // that tore something down.
    if (m_destroyQueue.empty()) {
        return;
    }
    m_destroyQueue.clear();
    std::erase_if(m_objects,
                  [](const std::unique_ptr<SceneObject>& object) { return object->m_destroyedForGood; });
}

void World::TearDown(SceneObject& root) {
    root.m_destroyedForGood = true;
    if (root.m_activeInHierarchy) {
        root.DeactivateTree();
    }
    std::vector<SceneObject*> subtree{&root};
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (SceneObject* child : subtree[i]->GetTransform().Children()) {
            child->m_destroyedForGood = true;
            subtree.push_back(child);
        }
    }
    for (SceneObject* object : subtree) {
        StopRoutines(*object);
        for (Component* component : object->Components()) {
            if (component->m_created) {
                component->m_created = false;
                component->OnDestroy();
            }
        }
    }
    root.GetTransform().SetParent(nullptr, false);
    // The objects stay in m_objects, marked, until the end of the pass; their ids are released now so
    // every reference reads as none from here on.
    for (SceneObject* object : subtree) {
        ObjectTable::Release(object->m_id);
        object->m_id = {};
        for (Component* component : object->Components()) {
            component->CancelTimer();
            if (component->m_startQueued) {
                std::erase(m_startQueue, component);
            }
        }
    }
}

void World::DestroySceneObjects() {
    for (size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i]->BeforeSceneUnload(*this);
    }
    for (SceneObject* root : RootObjects()) {
        if (!root->m_persistent) {
            TearDown(*root);
        }
    }
    std::erase_if(m_destroyQueue, [](SceneObject* object) { return object->m_destroyedForGood; });
    std::erase_if(m_objects,
                  [](const std::unique_ptr<SceneObject>& object) { return object->m_destroyedForGood; });
}

void World::FinishSceneLoad() {
    for (size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i]->AfterSceneLoad(*this);
    }
}

} // namespace engine
