/*
 * Keeps the mesh, the crowd and the registered agents in step with the physics world's static
 * walls. Each step, MoveBodies picks up wall changes, builds a few queued tiles, rejoins agents
 * that were moved from outside, updates the crowd and writes its positions back; a scene load
 * empties the whole queue at once. The crowd points into the mesh, so it is destroyed before the
 * mesh is cleared or laid out anew. A tile waiting in m_pending has its flag set in m_marked.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/AgentTemplates.h"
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

void NavigationSystem::FollowWalls() {
    PhysicsWorld& physics = PhysicsWorld::Of(m_world);
    if (physics.StaticVersion() == m_wallsVersion) {
        return;
    }
    // Stored before the work is done, so a mesh that fails to start is not tried again until the
    // version changes.
    m_wallsVersion = physics.StaticVersion();
    auto walls = physics.StaticOutlines(physics.LayerMask({"Wall"}));
    if (walls.empty()) {
        // Agents leave while the crowd still exists, so that their slots are given back; they stay
        // in m_agents for the next mesh.
        for (NavMeshAgent* agent : m_agents) {
            agent->LeaveCrowd();
        }
        m_crowd.reset();
        m_mesh.Clear();
        m_walls.clear();
        m_pending.clear();
        return;
    }
    Rect bounds = NavMesh::BoundsOf(walls.front());
    for (const auto& wall : walls) {
        const Rect box = NavMesh::BoundsOf(wall);
        const float x1 = std::max(bounds.x + bounds.width, box.x + box.width);
        const float y1 = std::max(bounds.y + bounds.height, box.y + box.height);
        bounds.x = std::min(bounds.x, box.x);
        bounds.y = std::min(bounds.y, box.y);
        bounds.width = x1 - bounds.x;
        bounds.height = y1 - bounds.y;
    }
    // Tile indexes count from the corner of the bounds, so a change of bounds makes the whole grid
    // anew. Otherwise the old outlines are kept for the comparison below.
    const bool regrid = !m_mesh.IsBuilt() || bounds != m_mesh.Bounds();
    const std::vector<std::vector<Vec2>> old = regrid ? std::vector<std::vector<Vec2>>{} : std::move(m_walls);
    m_walls = std::move(walls);
    if (regrid) {
        StartMesh(bounds);
        return;
    }
    // The mesh depends on the set of outlines only: each one in either list and not in the other
    // changes the tiles around it.
    auto absent = [](const std::vector<std::vector<Vec2>>& from, const std::vector<Vec2>& wall) {
        return std::find(from.begin(), from.end(), wall) == from.end();
    };
    // A wall that moved shows up in both loops: its old outline marks the tiles to free, its new
    // one the tiles to cut.
    for (const auto& wall : old) {
        if (absent(m_walls, wall)) {
            MarkTilesNear(NavMesh::BoundsOf(wall));
        }
    }
    for (const auto& wall : m_walls) {
        if (absent(old, wall)) {
            MarkTilesNear(NavMesh::BoundsOf(wall));
        }
    }
}

void NavigationSystem::StartMesh(Rect bounds) {
    for (NavMeshAgent* agent : m_agents) {
        agent->LeaveCrowd();
    }
    m_crowd.reset();
    m_pending.clear();
    NavMesh::Settings settings;
    settings.agentRadius = AgentRadius();
    // A failed Start has already cleared the mesh, and the crowd is gone too, so MoveBodies
    // returns early until a later wall change succeeds.
    if (const Outcome started = m_mesh.Start(bounds, settings); !started) {
        Log::Error("Navigation mesh not built: {}", started.error());
        return;
    }
    m_crowd.reset(dtAllocCrowd());
    if (!m_crowd->init(kMaxAgents, kMaxAgentRadius, m_mesh.Mesh())) {
        Log::Error("Navigation crowd not started");
        m_crowd.reset();
        m_mesh.Clear();
        return;
    }
    m_marked.assign(static_cast<size_t>(m_mesh.TilesX() * m_mesh.TilesY()), false);
    // Passing the whole arena queues each of its tiles.
    MarkTilesNear(bounds);
    // No tile is built yet, so the agents join without ground under them; CatchUp joins them again
    // as tiles appear.
    for (NavMeshAgent* agent : m_agents) {
        agent->JoinCrowd();
    }
}

// One radius erodes the mesh for all agents, so the largest counts: 0.4 and 0.9 give 0.9, while 3
// is held at 2. StartMesh reads it once, so an agent enabled later does not widen the clearance by
// itself.
float NavigationSystem::AgentRadius() const {
    float radius = 0.0f;
    for (const NavMeshAgent* agent : m_agents) {
        radius = std::max(radius, agent->m_radius);
    }
    if (m_world.HasAssets()) {
        radius = std::max(radius, LargestTemplateAgentRadius(m_world.Assets()));
    }
    return radius > 0.0f ? std::min(radius, kMaxAgentRadius) : NavMesh::Settings{}.agentRadius;
}

void NavigationSystem::MarkTilesNear(Rect area) {
    for (const NavMesh::Tile tile : m_mesh.TilesNear(area)) {
        // Row by row: in a grid 8 wide, tile (3, 2) is 2 * 8 + 3 = 19. The flag keeps a tile near
        // several changed walls from being queued twice.
        const auto index = static_cast<size_t>(tile.y * m_mesh.TilesX() + tile.x);
        if (!m_marked[index]) {
            m_marked[index] = true;
            m_pending.push_back(tile);
        }
    }
}

int NavigationSystem::UpdateMesh(int tileBudget) {
    FollowWalls();
    int built = 0;
    // A tile that fails still uses up budget and is not queued again; it stays out until a wall
    // change marks it.
    for (; built < tileBudget && !m_pending.empty(); ++built) {
        const NavMesh::Tile tile = m_pending.front();
        m_pending.pop_front();
        m_marked[static_cast<size_t>(tile.y * m_mesh.TilesX() + tile.x)] = false;
        if (const Outcome builtTile = m_mesh.BuildTile(tile, m_walls); !builtTile) {
            Log::Error("Navigation mesh tile ({}, {}) not built: {}", tile.x, tile.y, builtTile.error());
        }
    }
    m_tilesBuilt += built;
    if (built > 0) {
        for (NavMeshAgent* agent : m_agents) {
            agent->CatchUp();
        }
    }
    return built;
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

void NavigationSystem::AfterSceneLoad(World&) {
    // The load's frame is covered by the loading screen: the new walls' whole mesh is built now.
    UpdateMesh(std::numeric_limits<int>::max());
}

void NavigationSystem::MoveBodies(World&, float step) {
    UpdateMesh(kTilesPerStep);
    if (m_agents.empty() || !m_crowd) {
        return;
    }
    for (NavMeshAgent* agent : m_agents) {
        // Pushed by a contact or placed by game code: the agent continues from where its object is.
        const float tolerance = std::max(agent->m_radius * 0.5f, agent->m_speed * step * 2.0f);
        if (Vec2::Distance(agent->ObjectPosition(), agent->m_lastPlaced) > tolerance) {
            agent->JoinCrowd();
        }
    }
    // Runs after the rejoining, so that it starts from where the objects are, and before Follow,
    // which reads the positions it computes.
    m_crowd->update(step, nullptr);
    for (NavMeshAgent* agent : m_agents) {
        agent->Follow();
    }
}

} // namespace engine
