/*
 * Keeps a tiled Detour mesh over a rectangle and answers nearest-point and path searches on it.
 * Start allocates the mesh and its query without any ground; BuildTile then fills one grid slot at
 * a time with data that MakeTileData runs through Recast, from floor quad to polygons. TilesNear
 * tells a caller which slots a changed wall reaches, using the same border width that MakeTileData
 * reads around a tile, so the two must stay in step. Until Start succeeds, and after Clear, the
 * searches come back empty and BuildTile returns an error.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {
constexpr float kCellHeight = 0.1f;
constexpr int kMaxVertsPerPoly = 6;
constexpr int kQueryNodes = 2048;
// Caps both the polygon corridor and the corners taken from it, since FindPath sizes its two stack
// arrays by this.
constexpr int kMaxPathPolys = 256;
constexpr unsigned short kWalkableFlag = 1;
// Bits of a 32-bit polygon reference, and those Detour wants at least for the salt that tells a
// rebuilt tile's polygons from the old ones.
constexpr int kRefBits = 32;
constexpr int kSaltBits = 10;
// With 10 of the 32 bits kept for the salt, 14 bits of tile index leave 8 for polygons, so even
// the largest grid allows 256 polygons in a tile.
constexpr int kMaxTileBits = 14;

// Owns one Recast object and passes it to the matching rcFree function, so each early error return
// in MakeTileData releases what was allocated before it. Copying is deleted because two owners
// would free the same object twice.
template <class T, void (*Free)(T*)> struct RecastPtr {
    T* value;
    explicit RecastPtr(T* v) : value(v) {}
    ~RecastPtr() { Free(value); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T& operator*() const { return *value; }
};

// Tile bytes come from Detour's allocator, so they have to go back through dtFree and not delete.
struct DetourFree {
    void operator()(unsigned char* data) const { dtFree(data); }
};
using TileBytes = std::unique_ptr<unsigned char, DetourFree>;
} // namespace

// A tile's data as Detour takes it, freed unless the mesh takes it over.
struct NavMesh::TileData {
    TileBytes bytes;
    int size = 0;
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

void NavMesh::Clear() {
    // The query points into the mesh, so it is dropped first.
    m_query.reset();
    m_mesh.reset();
    m_tilesX = 0;
    m_tilesY = 0;
}

Outcome NavMesh::Start(Rect bounds, const Settings& settings) {
    // Clearing first means that a failed Start leaves no mesh at all, not the previous one.
    Clear();
    // Written as negated comparisons so that a NaN size is turned away too; a test for width <= 0
    // would be false for NaN and let it through.
    if (!(bounds.width > 0.0f) || !(bounds.height > 0.0f) || !(settings.cellSize > 0.0f) ||
        settings.tileCells < 1) {
        return Unexpected("the arena has no area");
    }
    // By default a tile is 40 * 0.1 = 4 units wide, so an arena 30 units wide needs ceil(7.5) = 8
    // columns. The last column then reaches past the arena, where no floor is rasterised.
    const float tileSide = static_cast<float>(settings.tileCells) * settings.cellSize;
    const int tilesX = static_cast<int>(std::ceil(bounds.width / tileSide));
    const int tilesY = static_cast<int>(std::ceil(bounds.height / tileSide));
    // A polygon reference packs a tile's index, a polygon's index and a salt of at least 10 bits into
    // 32 bits; the polygons per tile get what the tiles leave.
    const auto tileBits = static_cast<int>(std::bit_width(static_cast<unsigned>(tilesX * tilesY - 1)));
    if (tileBits > kMaxTileBits) {
        return Unexpected("the arena needs more tiles than a mesh can hold");
    }
    dtNavMeshParams params{};
    params.orig[0] = bounds.x;
    params.orig[1] = 0.0f;
    params.orig[2] = bounds.y;
    params.tileWidth = tileSide;
    params.tileHeight = tileSide;
    params.maxTiles = tilesX * tilesY;
    params.maxPolys = 1 << (kRefBits - kSaltBits - tileBits);
    // Mesh and query are made in locals and moved into the members only once both inits have
    // passed, so IsBuilt does not report a mesh that lacks a working query.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (dtStatusFailed(mesh->init(&params))) {
        return Unexpected("cannot start the Detour mesh");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        return Unexpected("cannot start the Detour query");
    }
    m_mesh = std::move(mesh);
    m_query = std::move(query);
    m_bounds = bounds;
    m_settings = settings;
    m_tilesX = tilesX;
    m_tilesY = tilesY;
    return {};
}

// Grows a box from the first point over the others. An empty outline gives a default Rect, a
// single point a box of zero size.
Rect NavMesh::BoundsOf(const std::vector<Vec2>& outline) {
    if (outline.empty()) {
        return {};
    }
    Vec2 low = outline.front();
    Vec2 high = low;
    for (Vec2 point : outline) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

int NavMesh::WalkableRadiusCells() const {
    // Rounded up so that the clearance does not fall short of the radius: 0.45 over cells of 0.1
    // gives 5 cells, not 4.
    return static_cast<int>(std::ceil(m_settings.agentRadius / m_settings.cellSize));
}

int NavMesh::BorderCells() const {
    // The erosion's reach plus the few cells Recast's own sample keeps for region and contour building.
    return WalkableRadiusCells() + 3;
}

// Widens area by the border width, shifts it to the grid's corner and turns its edges into tile
// indexes. With 4-unit tiles and a reach of 0.7, a wall from 3.5 to 3.8 widens to 2.8 to 4.5 and
// gives columns 0 and 1, though it stands wholly in column 0.
std::vector<NavMesh::Tile> NavMesh::TilesNear(Rect area) const {
    std::vector<Tile> tiles;
    if (!IsBuilt()) {
        return tiles;
    }
    const float tileSide = static_cast<float>(m_settings.tileCells) * m_settings.cellSize;
    const float reach = static_cast<float>(BorderCells()) * m_settings.cellSize;
    auto index = [&](float offset, int count) {
        // An area along the arena's rim widens past the grid and would give an index of -1 or
        // count; the clamp brings it back to the outermost tile.
        return std::clamp(static_cast<int>(std::floor(offset / tileSide)), 0, count - 1);
    };
    const float x0 = area.x - reach - m_bounds.x;
    const float x1 = area.x + area.width + reach - m_bounds.x;
    const float y0 = area.y - reach - m_bounds.y;
    const float y1 = area.y + area.height + reach - m_bounds.y;
    // Has to come before the clamping, which would otherwise turn an area far outside the arena
    // into the nearest edge tiles.
    if (x1 < 0.0f || y1 < 0.0f || x0 > m_bounds.width || y0 > m_bounds.height) {
        return tiles;
    }
    for (int y = index(y0, m_tilesY); y <= index(y1, m_tilesY); ++y) {
        for (int x = index(x0, m_tilesX); x <= index(x1, m_tilesX); ++x) {
            tiles.push_back({x, y});
        }
    }
    return tiles;
}

Outcome NavMesh::BuildTile(Tile tile, const std::vector<std::vector<Vec2>>& walls) {
    if (!IsBuilt() || tile.x < 0 || tile.y < 0 || tile.x >= m_tilesX || tile.y >= m_tilesY) {
        return Unexpected("the tile is outside the mesh");
    }
    // Detour refuses a tile for a slot that is taken, so the old one goes first. From here on an
    // error leaves the slot empty.
    if (const dtTileRef old = m_mesh->getTileRefAt(tile.x, tile.y, 0); old != 0) {
        m_mesh->removeTile(old, nullptr, nullptr);
    }
    Result<TileData> made = MakeTileData(tile, walls);
    if (!made) {
        return Unexpected(made.error());
    }
    if (made->bytes == nullptr) {
        return {}; // no walkable ground left in it
    }
    // DT_TILE_FREE_DATA hands the bytes to the mesh only when addTile succeeds. On failure made
    // still owns them and frees them on return.
    if (dtStatusFailed(m_mesh->addTile(made->bytes.get(), made->size, DT_TILE_FREE_DATA, 0, nullptr))) {
        return Unexpected("Detour refused the tile");
    }
    made->bytes.release(); // the mesh frees it with the tile
    return {};
}

// Works in stages that each feed the next: height field, compact field, walls cut, erosion,
// regions, contours, polygons, Detour bytes. It changes no member, so an error here leaves the
// mesh as BuildTile had it.
Result<NavMesh::TileData> NavMesh::MakeTileData(Tile tile,
                                                const std::vector<std::vector<Vec2>>& walls) const {
    rcContext context(false);
    rcConfig config{};
    config.cs = m_settings.cellSize;
    config.ch = kCellHeight;
    config.tileSize = m_settings.tileCells;
    config.borderSize = BorderCells();
    // With the default settings this is 40 + 2 * 7 = 54 cells a side, the border being 4 cells of
    // radius plus 3.
    config.width = config.tileSize + 2 * config.borderSize;
    config.height = config.width;
    const float tileSide = static_cast<float>(config.tileSize) * config.cs;
    const float border = static_cast<float>(config.borderSize) * config.cs;
    const float tileX0 = m_bounds.x + static_cast<float>(tile.x) * tileSide;
    const float tileZ0 = m_bounds.y + static_cast<float>(tile.y) * tileSide;
    // The grid starts a border's width before the tile, so the cell at index borderSize lies on
    // the tile's own edge.
    config.bmin[0] = tileX0 - border;
    config.bmin[1] = -1.0f;
    config.bmin[2] = tileZ0 - border;
    config.bmax[0] = tileX0 + tileSide + border;
    config.bmax[1] = 1.0f;
    config.bmax[2] = tileZ0 + tileSide + border;
    // Flat ground: no climbing, a low ceiling, clearance of the agents' radius.
    config.walkableSlopeAngle = 45.0f;
    config.walkableHeight = 2;
    config.walkableClimb = 0;
    config.walkableRadius = WalkableRadiusCells();
    // 12 world units in cells, which is 120 by default. That exceeds the diagonal of a 40-cell
    // tile, so with those settings no edge is split for its length.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region sizes are in cells: at 0.1 a cell, an isolated pocket of under 64 cells covers less
    // than 0.64 square units and is dropped. Recast spares small regions that touch the tile's
    // border, since they may go on in the next tile.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kMaxVertsPerPoly;
    config.detailSampleDist = 6.0f * config.cs;
    config.detailSampleMaxError = config.ch;

    RecastPtr<rcHeightfield, rcFreeHeightField> heightfield(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *heightfield, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch)) {
        return Unexpected("cannot make the height field");
    }
    // One floor quad over the whole arena, facing up; Recast clips it to the tile and its border. It is
    // inset by a hair, so that rounding never gives a cell just outside the arena a sliver of floor.
    const float inset = config.cs * 0.01f;
    const float x0 = m_bounds.x + inset, z0 = m_bounds.y + inset, x1 = m_bounds.x + m_bounds.width - inset,
                z1 = m_bounds.y + m_bounds.height - inset;
    const float floorVerts[] = {x0, 0.0f, z0, x1, 0.0f, z0, x1, 0.0f, z1, x0, 0.0f, z1};
    const int floorTris[] = {0, 2, 1, 0, 3, 2};
    const unsigned char floorAreas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    if (!rcRasterizeTriangles(&context, floorVerts, 4, floorTris, floorAreas, 2, *heightfield,
                              config.walkableClimb)) {
        return Unexpected("cannot rasterise the floor");
    }
    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *heightfield,
                                   *compact)) {
        return Unexpected("cannot compact the height field");
    }
    // Walls are cut out before the erosion, so that the erosion keeps agents a radius away from them.
    std::vector<float> verts;
    for (const std::vector<Vec2>& wall : walls) {
        const Rect box = BoundsOf(wall);
        // The test uses the bounds with the border, so a wall just outside the tile is still cut
        // and its erosion reaches in, as it does in the neighbour's own build.
        if (box.x > config.bmax[0] || box.y > config.bmax[2] || box.x + box.width < config.bmin[0] ||
            box.y + box.height < config.bmin[2]) {
            continue;
        }
        verts.clear();
        for (Vec2 point : wall) {
            verts.insert(verts.end(), {point.x, 0.0f, point.y});
        }
        rcMarkConvexPolyArea(&context, verts.data(), static_cast<int>(wall.size()), -1.0f, 1.0f, RC_NULL_AREA,
                             *compact);
    }
    // The order is fixed: regions grow from the distance field, which has to measure ground that
    // is already eroded. Passing borderSize keeps the border's cells out of the regions, so they
    // shape the erosion but yield no polygons.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea,
                        config.mergeRegionArea)) {
        return Unexpected("cannot build the walkable regions");
    }
    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    RecastPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return Unexpected("cannot build the tile's outlines");
    }
    if ((*contours).nconts == 0) {
        return TileData{}; // nothing walkable in this tile
    }
    if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail)) {
        return Unexpected("cannot build the polygon mesh");
    }
    // Detour's builder refuses a tile without polygons, so this case is returned as empty ground
    // and not as an error.
    if ((*polys).npolys == 0) {
        return TileData{};
    }
    // A polygon passes Detour's default filter only with an include flag.
    for (int i = 0; i < (*polys).npolys; ++i) {
        (*polys).flags[i] = (*polys).areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = (*polys).verts;
    params.vertCount = (*polys).nverts;
    params.polys = (*polys).polys;
    params.polyAreas = (*polys).areas;
    params.polyFlags = (*polys).flags;
    params.polyCount = (*polys).npolys;
    params.nvp = (*polys).nvp;
    params.detailMeshes = (*detail).meshes;
    params.detailVerts = (*detail).verts;
    params.detailVertsCount = (*detail).nverts;
    params.detailTris = (*detail).tris;
    params.detailTriCount = (*detail).ntris;
    // Recast's settings count cells while Detour wants world units: 2 cells of 0.1 become 0.2. The
    // radius goes in as set, not rounded up to cells.
    params.walkableHeight = static_cast<float>(config.walkableHeight) * config.ch;
    params.walkableRadius = m_settings.agentRadius;
    params.walkableClimb = 0.0f;
    // Together with layer 0 these form the key by which BuildTile finds the tile again to replace
    // it.
    params.tileX = tile.x;
    params.tileY = tile.y;
    params.tileLayer = 0;
    // Taken from the polygon mesh and not from config, because contour building has already
    // trimmed the border off these bounds.
    rcVcopy(params.bmin, (*polys).bmin);
    rcVcopy(params.bmax, (*polys).bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return Unexpected("cannot make the Detour tile data");
    }
    return TileData{TileBytes(data), size};
}

int NavMesh::PolygonCount() const {
    int count = 0;
    const dtNavMesh* mesh = m_mesh.get();
    // getMaxTiles counts slots, not built tiles; a slot that holds none has a null header and adds
    // 0.
    for (int i = 0; mesh != nullptr && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        count += tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
    }
    return count;
}

std::optional<Vec2> NavMesh::NearestPoint(Vec2 point, float reach) const {
    if (!m_query) {
        return std::nullopt;
    }
    const float center[3] = {point.x, 0.0f, point.y};
    // Half sizes of the search box, whose 1 unit up and down takes in the flat ground at height 0.
    const float extents[3] = {reach, 1.0f, reach};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour answers success with no polygon when nothing is in reach.
    if (dtStatusFailed(m_query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0) {
        return std::nullopt;
    }
    return Vec2{nearest[0], nearest[2]};
}

// Snaps both ends to the mesh, finds the corridor of polygons between them, then pulls it taut
// into corners. The first corner is the snapped point, so it differs from start when start lies
// off the mesh.
std::vector<Vec2> NavMesh::FindPath(Vec2 start, Vec2 goal) const {
    if (!m_query) {
        return {};
    }
    dtQueryFilter filter;
    const float extents[3] = {2.0f, 1.0f, 2.0f};
    const float from[3] = {start.x, 0.0f, start.y};
    const float to[3] = {goal.x, 0.0f, goal.y};
    dtPolyRef startRef = 0;
    dtPolyRef goalRef = 0;
    float startPoint[3];
    float goalPoint[3];
    // The statuses go unread: both references begin at 0 and stay so when nothing is found, which
    // the next test catches.
    m_query->findNearestPoly(from, extents, &filter, &startRef, startPoint);
    m_query->findNearestPoly(to, extents, &filter, &goalRef, goalPoint);
    if (startRef == 0 || goalRef == 0) {
        return {};
    }
    dtPolyRef path[kMaxPathPolys];
    int pathCount = 0;
    // A partial result does not count as failed. When the goal is cut off, the corridor ends at
    // the polygon where the search came closest, and the corners end there too.
    if (dtStatusFailed(m_query->findPath(startRef, goalRef, startPoint, goalPoint, &filter, path, &pathCount,
                                         kMaxPathPolys)) ||
        pathCount == 0) {
        return {};
    }
    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    m_query->findStraightPath(startPoint, goalPoint, path, pathCount, corners, nullptr, nullptr, &cornerCount,
                              kMaxPathPolys);
    std::vector<Vec2> result;
    for (int i = 0; i < cornerCount; ++i) {
        // Each corner takes three floats; the middle one is the height and is left out.
        result.push_back({corners[i * 3], corners[i * 3 + 2]});
    }
    return result;
}

} // namespace engine
