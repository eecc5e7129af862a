#pragma once

#include "engine/core/Vec.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A navigation mesh for a flat arena in the x-y plane, built with Recast from the walls' outlines and
// searched with Detour. Recast works on a y-up plane: the game's (x, y) is Recast's (x, 0, y).
class NavMesh {
public:
    struct Settings {
        // Grid cell size in world units: finer follows walls closer, costs more to build.
        float cellSize = 0.1f;
        // Clearance kept from every wall.
        float agentRadius = 0.4f;
    };

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh over bounds with the walls (convex outlines) cut out and eroded by the agents'
    // radius. Returns false with the reason in error when Recast or Detour fail.
    bool Build(const std::vector<std::vector<Vec2>>& walls, Rect bounds, const Settings& settings,
               std::string& error);
    bool IsBuilt() const { return m_mesh != nullptr; }
    void Clear();

    dtNavMesh* Mesh() const { return m_mesh.get(); }
    dtNavMeshQuery* Query() const { return m_query.get(); }

    // The closest point of the mesh within reach of point, or nothing.
    std::optional<Vec2> NearestPoint(Vec2 point, float reach = 2.0f) const;
    // The corners of the shortest path from start to goal (both ends included); empty when there is
    // none.
    std::vector<Vec2> FindPath(Vec2 start, Vec2 goal) const;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    std::unique_ptr<dtNavMesh, MeshDeleter> m_mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> m_query;
};

} // namespace engine
