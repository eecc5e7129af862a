#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Transform.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class World;

// A node of the scene: a name, a layer, a tag, an active flag, a transform with parent and children,
// and the components that give it behaviour. Created and destroyed through its World.
class SceneObject {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // Objects live in the object arena, their components right after them; each object starts a cache
    // line.
    static void* operator new(size_t size) {
        return ObjectArena::Allocate(size, ObjectArena::kLineAlignment);
    }
    static void operator delete(void* block, size_t size) {
        ObjectArena::Free(block, size, ObjectArena::kLineAlignment);
    }

    World& GetWorld() const { return m_world; }
    ObjectId Id() const { return m_id; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    const std::string& Name() const { return *m_name; }
    void SetName(std::string name) { m_name = &Intern(std::move(name)); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) {
        if (layer != m_layer) {
            m_layer = layer;
            m_transform.TellHolder();
        }
    }
    const std::string& Tag() const { return *m_tag; }
    void SetTag(std::string tag) { m_tag = &Intern(std::move(tag)); }
    bool CompareTag(std::string_view tag) const { return *m_tag == tag; }

    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    // Activating runs the creation step (the first time) and the activation step of every component
    // that becomes active, parents before children; deactivating runs the deactivation steps and stops
    // the routines of every object that stops being active.
    void SetActive(bool active);

    // Destruction is deferred: the object and its children are marked now and torn down at the end
    // of the frame; until then they keep working and references to them stay valid.
    bool IsDestroyPending() const { return m_destroyPending; }
    // Survives single-mode scene loads (root objects only).
    bool IsPersistent() const { return m_persistent; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The object's components, in the order they were added; the object owns them.
    std::span<Component* const> Components() const { return {m_components, m_componentCount}; }

    // The descendant at a "/"-separated path of child names; "" or "." is this object.
    SceneObject* FindChild(std::string_view path) const;

    // Called by Transform after a parent change: the activity in the hierarchy may have changed.
    void OnHierarchyChanged();

private:
    friend class World;
    friend class Component;
    friend class RoutineScheduler;
    friend class TemplateBuilder;

    Component& Attach(std::unique_ptr<Component> component, uint8_t steps);
    void RefreshActivity();
    void ActivateTree(std::vector<SceneObject*>& becameActive);
    // The creation steps, then the activation steps, of this object's components that need them.
    void CreateComponents();
    void EnableComponents();
    void DeactivateTree();
    bool ParentActive() const;

    // Names and tags come from data and repeat across thousands of pooled objects: each object points
    // at one shared copy.
    static const std::string& Intern(std::string text);

    // The layer and the transform's pose open the object, which starts a cache line (see operator
    // new): a walk over many objects' poses and layers touches one line per object.
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyPending = false;
    bool m_persistent = false;
    // Set once teardown has begun: the object can never become active again.
    bool m_destroyedForGood = false;
    // Set while a template or scene is being built: no steps run until the whole tree is complete.
    bool m_underConstruction = false;
    Transform m_transform;
    World& m_world;
    ObjectId m_id;
    const std::string* m_name;
    const std::string* m_tag;
    // Owned; the array sits in the object arena next to the object (see ObjectArena).
    Component** m_components = nullptr;
    uint32_t m_componentCount = 0;
    uint32_t m_componentCapacity = 0;
};

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(alignof(T) <= ObjectArena::kAlignment, "components live in the object arena");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    Attach(std::move(component), StepsOf<T>());
    return result;
}

template <class T> T* SceneObject::GetComponent() const {
    for (Component* component : Components()) {
        if (auto* typed = dynamic_cast<T*>(component)) {
            return typed;
        }
    }
    return nullptr;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const SceneObject* child : m_transform.Children()) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    if (!includeInactive && !m_activeInHierarchy) {
        return result;
    }
    for (Component* component : Components()) {
        if (auto* typed = dynamic_cast<T*>(component)) {
            result.push_back(typed);
        }
    }
    for (const SceneObject* child : m_transform.Children()) {
        auto found = child->GetComponentsInChildren<T>(includeInactive);
        result.insert(result.end(), found.begin(), found.end());
    }
    return result;
}

template <class T> T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}

template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}

template <class T> ObjectId Ref<T>::IdOf(T* target) {
    static_assert(std::is_base_of_v<Component, T> || std::is_same_v<SceneObject, T>,
                  "Ref<T> refers to a SceneObject or a Component");
    if constexpr (std::is_same_v<T, SceneObject>) {
        return target->Id();
    } else {
        return target->GetObject().Id();
    }
}

} // namespace engine
