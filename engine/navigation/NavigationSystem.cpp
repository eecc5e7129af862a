/*
 * Runs the crowd that moves the navigation agents of a world. While there are agents, MoveBodies
 * first rebuilds the mesh and crowd if the static physics geometry has changed, then rejoins
 * agents whose objects were displaced, advances the crowd, and lets the agents move their objects.
 * With no crowd, agents stay registered but do not move, and join when a later rebuild succeeds.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"

#include <DetourCrowd.h>
#include <algorithm>
#include <limits>

namespace engine {

namespace {
// The crowd's search reach for agents; larger agents are clamped to it.
constexpr float kMaxAgentRadius = 2.0f;
} // namespace

void NavigationSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavigationSystem::NavigationSystem(World& world) : m_world(world) {}

NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Of(World& world) {
    if (NavigationSystem* navigation = world.GetSystem<NavigationSystem>()) {
        return *navigation;
    }
    return world.AddSystem<NavigationSystem>(world);
}

void NavigationSystem::EnsureMesh() {
    PhysicsWorld& physics = PhysicsWorld::Of(m_world);
    if (physics.StaticVersion() == m_builtVersion) {
        return;
    }
    // Noted before building, so that a failed build is not repeated each step but only after the
    // static geometry changes again.
    m_builtVersion = physics.StaticVersion();
    for (NavMeshAgent* agent : m_agents) {
        // The slots vanish with the crowd, so the indices are cleared directly; the crowd itself
        // goes before the mesh it refers to.
        agent->m_crowdIndex = -1;
    }
    m_crowd.reset();

    const auto walls = physics.StaticOutlines(physics.LayerMask({"Wall"}));
    if (walls.empty()) {
        m_mesh.Clear();
        return;
    }
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // This needs lowest() rather than min(), which for floats is the smallest positive normal
    // value.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const auto& wall : walls) {
        for (Vec2 point : wall) {
            minX = std::min(minX, point.x);
            minY = std::min(minY, point.y);
            maxX = std::max(maxX, point.x);
            maxY = std::max(maxY, point.y);
        }
    }
    float radius = 0.0f;
    for (const NavMeshAgent* agent : m_agents) {
        radius = std::max(radius, agent->m_radius);
    }
    NavMesh::Settings settings;
    // One mesh serves all registered agents, so it keeps the widest one's clearance: radii of 0.4
    // and 0.9 give 0.9.
    settings.agentRadius = radius > 0.0f ? std::min(radius, kMaxAgentRadius) : settings.agentRadius;
    std::string error;
    if (!m_mesh.Build(walls, {minX, minY, maxX - minX, maxY - minY}, settings, error)) {
        Log::Error("Navigation mesh not built: {}", error);
        return;
    }
    m_crowd.reset(dtAllocCrowd());
    if (!m_crowd->init(kMaxAgents, kMaxAgentRadius, m_mesh.Mesh())) {
        Log::Error("Navigation crowd not started");
        m_crowd.reset();
        return;
    }
    for (NavMeshAgent* agent : m_agents) {
        agent->JoinCrowd();
    }
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (std::find(m_agents.begin(), m_agents.end(), &agent) == m_agents.end()) {
        m_agents.push_back(&agent);
    }
    if (m_crowd) {
        agent.JoinCrowd();
    }
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    agent.LeaveCrowd();
    std::erase(m_agents, &agent);
}

void NavigationSystem::MoveBodies(World&, float step) {
    if (m_agents.empty()) {
        return;
    }
    EnsureMesh();
    if (!m_crowd) {
        return;
    }
    for (NavMeshAgent* agent : m_agents) {
        // Pushed by a contact or placed by game code: the agent continues from where its object is.
        const float tolerance = std::max(agent->m_radius * 0.5f, agent->m_speed * step * 2.0f);
        // With radius 0.4, speed 3.5 and a step of 0.02 the tolerance is the larger of 0.2 and
        // 0.14, so 0.2; at speed 7 the step term wins with 0.28.
        if (Vec2::Distance(agent->ObjectPosition(), agent->m_lastPlaced) > tolerance) {
            agent->JoinCrowd();
        }
    }
    m_crowd->update(step, nullptr);
    for (NavMeshAgent* agent : m_agents) {
        agent->Follow();
    }
}

} // namespace engine
