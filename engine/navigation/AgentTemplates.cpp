/*
 * Walks the node tree of each loaded template and replays the stored field values onto a scratch
 * NavMeshAgent, so the radius is found without creating a scene object.
 */
#include "engine/navigation/AgentTemplates.h"

#include "engine/data/AssetDatabase.h"
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <typeindex>

namespace engine {

namespace {

// An agent's fields hold no references; nothing is resolved.
class NoReferences final : public InstanceContext {
public:
    SceneObject* Resolve(std::string_view) const override { return nullptr; }
};

// The radius the values give an agent; an override that leaves the radius alone gives none (below 0).
float RadiusOf(const std::vector<FieldApplier>& values, float start) {
    NavMeshAgent agent;
    agent.m_radius = start;
    const NoReferences instance;
    for (const FieldApplier& apply : values) {
        apply(agent, instance);
    }
    return agent.m_radius;
}

float LargestIn(const NodeData& node) {
    const std::type_index agentType = typeid(NavMeshAgent);
    float largest = 0.0f;
    for (const NodeData::ComponentData& component : node.components) {
        if (component.type->IsA(agentType)) {
            // Starts from the class default of 0.4, because a template that stores no m_radius
            // still yields an agent of that size.
            largest = std::max(largest, RadiusOf(component.values, NavMeshAgent{}.m_radius));
        }
    }
    for (const NodeData::Override& override : node.overrides) {
        if (override.type->IsA(agentType)) {
            // An override that sets only m_speed comes back as -1 and loses to largest, which
            // starts at 0; one that sets 0.9 comes back as 0.9. Starting from the default would
            // report a radius the override never gave.
            largest = std::max(largest, RadiusOf(override.values, -1.0f));
        }
    }
    for (const NodeData& child : node.children) {
        largest = std::max(largest, LargestIn(child));
    }
    return largest;
}

} // namespace

float LargestTemplateAgentRadius(const AssetDatabase& assets) {
    float largest = 0.0f;
    for (const Template* found : assets.Templates()) {
        largest = std::max(largest, LargestIn(found->Root()));
    }
    return largest;
}

} // namespace engine
