#pragma once

#include "engine/core/Result.h"
#include "engine/core/Vec.h"

#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A navigation mesh for a flat arena in the x-y plane, built with Recast from the walls' outlines and
// searched with Detour. Recast works on a y-up plane: the game's (x, y) is Recast's (x, 0, y).
//
// The mesh is cut into square tiles that are built one at a time, so that a change of walls costs only
// the tiles it touches, and those can be spread over several frames. Detour links neighbouring tiles
// as they are added; a path only reaches as far as the tiles built so far.
class NavMesh {
public:
    struct Settings {
        // Grid cell size in world units: finer follows walls closer, costs more to build.
        float cellSize = 0.1f;
        // Clearance kept from every wall.
        float agentRadius = 0.4f;
        // A tile's side in cells: smaller tiles make a change cheaper, at some overhead per tile.
        int tileCells = 40;
    };

    struct Tile {
        int x = 0;
        int y = 0;
        constexpr bool operator==(const Tile&) const = default;
    };

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Lays out an empty mesh of tiles over bounds. An error saying why when the bounds or settings make
    // no mesh or Detour refuses it.
    Outcome Start(Rect bounds, const Settings& settings);
    bool IsBuilt() const { return m_mesh != nullptr; }
    void Clear();
    Rect Bounds() const { return m_bounds; }
    const Settings& CurrentSettings() const { return m_settings; }

    int TilesX() const { return m_tilesX; }
    int TilesY() const { return m_tilesY; }
    // The tiles whose ground a wall inside area can change: those within the erosion's reach of it.
    std::vector<Tile> TilesNear(Rect area) const;
    // (Re)builds one tile from the walls (convex outlines) cut out and eroded by the agents' radius; a
    // tile with no walkable ground left is removed. An error saying why when Recast or Detour fail; the
    // tile is then left out.
    Outcome BuildTile(Tile tile, const std::vector<std::vector<Vec2>>& walls);
    // The smallest rectangle holding outline.
    static Rect BoundsOf(const std::vector<Vec2>& outline);
    // Walkable polygons in the tiles built so far.
    int PolygonCount() const;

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

    // Cells around a tile that its build also reads, so that its edges match its neighbours'.
    int BorderCells() const;
    int WalkableRadiusCells() const;
    struct TileData;
    // The tile's data in Detour's form (none when no ground is left in it); an error saying why when
    // Recast or Detour fail.
    Result<TileData> MakeTileData(Tile tile, const std::vector<std::vector<Vec2>>& walls) const;

    std::unique_ptr<dtNavMesh, MeshDeleter> m_mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> m_query;
    Rect m_bounds;
    Settings m_settings;
    int m_tilesX = 0;
    int m_tilesY = 0;
};

} // namespace engine
