/*
 * Keeps a scene object's interned name, id, component array and active state. SetActive and
 * hierarchy changes meet in RefreshActivity, which compares the wanted state with
 * m_activeInHierarchy and, on a difference, updates the subtree. Going active sets the flags, then
 * creates components, then enables them; Attach runs the last two steps for a component added to
 * an active object. Component code may change the object meanwhile, so the loops read the flags
 * again as they go.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

static_assert(alignof(SceneObject) <= ObjectArena::kAlignment, "objects live in the object arena");

SceneObject::SceneObject(World& world, std::string name)
    : m_transform(*this), m_world(world), m_name(&Intern(std::move(name))), m_tag(&Intern("Untagged")) {
    m_id = ObjectTable::Register(this);
}

const std::string& SceneObject::Intern(std::string text) {
    // Node-based, so a string once in keeps its address.
    static std::unordered_set<std::string> pool;
    // For a known text, insert gives back the string already there, so equal names share one
    // address.
    return *pool.insert(std::move(text)).first;
}

SceneObject::~SceneObject() {
    // Released before the components are deleted, so a Ref to this object already reads as none in
    // their destructors.
    if (!m_id.IsNone()) {
        ObjectTable::Release(m_id);
    }
    for (Component* component : Components()) {
        delete component;
    }
    ObjectArena::Free(m_components, m_componentCapacity * sizeof(Component*));
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, uint8_t steps) {
    component->m_object = this;
    component->m_steps = steps;
    Component& added = *component;
    if (m_componentCount == m_componentCapacity) {
        // Room for a typical object's components at once, doubled when it has more.
        const uint32_t capacity = m_componentCapacity == 0 ? 4 : m_componentCapacity * 2;
        auto** grown = static_cast<Component**>(ObjectArena::Allocate(capacity * sizeof(Component*)));
        std::copy(m_components, m_components + m_componentCount, grown);
        ObjectArena::Free(m_components, m_componentCapacity * sizeof(Component*));
        m_components = grown;
        m_componentCapacity = capacity;
    }
    // The unique_ptr lets go only now, after the growth, so a throwing allocation would not leak
    // the component.
    m_components[m_componentCount++] = component.release();
    // For an inactive or unfinished object both steps are left to a later activation. The flags
    // are tested again after OnCreate, which may disable the component or deactivate the object.
    if (m_activeInHierarchy && !m_underConstruction) {
        added.m_created = true;
        added.OnCreate();
        if (added.m_enabled && m_activeInHierarchy) {
            m_world.ActivateComponent(added);
        }
    }
    return added;
}

bool SceneObject::ParentActive() const {
    const Transform* parent = m_transform.Parent();
    return parent == nullptr || parent->GetObject().IsActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    // Recorded even under an inactive parent, where it takes effect once the parent becomes
    // active.
    m_activeSelf = active;
    OnHierarchyChanged();
}

void SceneObject::OnHierarchyChanged() {
    if (m_underConstruction) {
        return;
    }
    RefreshActivity();
}

void SceneObject::RefreshActivity() {
    const bool shouldBeActive = m_activeSelf && ParentActive() && !m_destroyedForGood;
    if (shouldBeActive == m_activeInHierarchy) {
        return;
    }
    if (!shouldBeActive) {
        DeactivateTree();
        return;
    }
    if (m_transform.Children().empty()) {
        // A leaf, as every pooled shot is: no list of what became active.
        m_activeInHierarchy = true;
        CreateComponents();
        EnableComponents();
        return;
    }
    // Every object that becomes active gets its creation steps first, then its activation steps, so
    // components may look each other up in their activation step.
    std::vector<SceneObject*> becameActive;
    ActivateTree(becameActive);
    for (SceneObject* object : becameActive) {
        object->CreateComponents();
    }
    for (SceneObject* object : becameActive) {
        object->EnableComponents();
    }
}

void SceneObject::CreateComponents() {
    // Goes by index and reads array and count afresh, since OnCreate may attach components and so
    // move the array. m_created is set before the call, so OnCreate runs once in a component's
    // life.
    for (size_t i = 0; i < m_componentCount; ++i) {
        Component& component = *m_components[i];
        if (!component.m_created && m_activeInHierarchy) {
            component.m_created = true;
            component.OnCreate();
        }
    }
}

void SceneObject::EnableComponents() {
    for (size_t i = 0; i < m_componentCount; ++i) {
        Component& component = *m_components[i];
        if (m_activeInHierarchy && component.m_enabled && component.m_created && !component.m_active) {
            m_world.ActivateComponent(component);
        }
    }
}

void SceneObject::ActivateTree(std::vector<SceneObject*>& becameActive) {
    m_activeInHierarchy = true;
    becameActive.push_back(this);
    for (SceneObject* child : m_transform.Children()) {
        // A child that is itself switched off keeps its whole subtree out: with A on, B off below
        // it and C on below B, only A joins the list.
        if (child->m_activeSelf && !child->m_activeInHierarchy) {
            child->ActivateTree(becameActive);
        }
    }
}

void SceneObject::DeactivateTree() {
    // Cleared before the component steps, so code called from them already sees the object as
    // inactive.
    m_activeInHierarchy = false;
    for (Component* component : Components()) {
        m_world.DeactivateComponent(*component);
    }
    m_world.StopRoutines(*this);
    // Copy: a deactivation step may re-parent a child.
    const std::vector<SceneObject*> children = m_transform.Children();
    for (SceneObject* child : children) {
        if (child->m_activeInHierarchy) {
            child->DeactivateTree();
        }
    }
}

// The first child with a matching name is final: if two children are named Arm and only the second
// has a Hand, "Arm/Hand" gives null. Empty parts and single dots are skipped, so "./Arm/" finds
// Arm and an empty path gives the object itself.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->m_transform.Children()) {
            if (*child->m_name == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

} // namespace engine
