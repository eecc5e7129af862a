/*
 * Holds the component types by name and by C++ type and answers the lookups for fields, actions
 * and ancestry. The registry owns each ComponentType through a unique_ptr, so the raw pointers in
 * both maps, and those returned by Find, stay valid as more types are added.
 */
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

const ComponentFieldDecl* ComponentType::FindField(std::string_view fieldName) const {
    // The last declaration wins, so a subclass may redeclare a base field with its own check.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->name == fieldName) {
            return &*it;
        }
    }
    return nullptr;
}

const ActionDecl* ComponentType::FindAction(std::string_view actionName) const {
    // As for fields, a subclass's own declaration wins over its base's.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        if (it->name == actionName) {
            return &*it;
        }
    }
    return nullptr;
}

// Compares against the recorded lineage, so a C++ base counts only if it was registered and passed
// as Base.
bool ComponentType::IsA(std::type_index type) const {
    return std::find(lineage.begin(), lineage.end(), type) != lineage.end();
}

ComponentType& TypeRegistry::Add(std::unique_ptr<ComponentType> type) {
    // Checked before anything is stored, so a rejected type leaves the registry unchanged.
    if (m_byName.contains(type->name)) {
        throw std::logic_error("component type registered twice: " + type->name);
    }
    ComponentType& added = *type;
    m_byName[added.name] = &added;
    m_byType.emplace(added.lineage.front(), &added);
    m_types.push_back(std::move(type));
    return added;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
    const auto it = m_byName.find(std::string(name));
    return it != m_byName.end() ? it->second : nullptr;
}

const ComponentType* TypeRegistry::Find(std::type_index type) const {
    const auto it = m_byType.find(type);
    return it != m_byType.end() ? it->second : nullptr;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    // SceneObject is answered here because it is not a component and has no entry to find.
    if (type == typeid(SceneObject)) {
        return "SceneObject";
    }
    const ComponentType* found = Find(type);
    return found != nullptr ? found->name : type.name();
}

} // namespace engine
