/*
 * Builds a single-tile navigation mesh from wall outlines and answers nearest-point and path
 * questions on it. Build runs the Recast stages in order: a flat floor is rasterised into cells,
 * walls are cut out, the rest is eroded and grouped into regions, and their contours become
 * polygons for Detour. Each stage reads the result of earlier ones, so a failure ends the build
 * with an error text. The mesh and query are stored together only on success, and NearestPoint and
 * FindPath answer with nothing while there is no query.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <cmath>

namespace engine {

namespace {
constexpr float kCellHeight = 0.1f;
// Detour's own limit is also 6 vertices per polygon; dtCreateNavMeshData refuses meshes made with
// more.
constexpr int kMaxVertsPerPoly = 6;
constexpr int kQueryNodes = 2048;
// Caps both the polygons in a path and the corners returned, since FindPath sizes both of its
// buffers with it.
constexpr int kMaxPathPolys = 256;
constexpr unsigned short kWalkableFlag = 1;

// Owns one Recast object and frees it with the matching function, so that every early return in
// Build cleans up. Copying is barred because two owners would free it twice.
template <class T, void (*Free)(T*)> struct RecastPtr {
    T* value;
    explicit RecastPtr(T* v) : value(v) {}
    ~RecastPtr() { Free(value); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T& operator*() const { return *value; }
};
} // namespace

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

void NavMesh::Clear() {
    // The query points into the mesh, so it goes first.
    m_query.reset();
    m_mesh.reset();
}

bool NavMesh::Build(const std::vector<std::vector<Vec2>>& walls, Rect bounds, const Settings& settings,
                    std::string& error) {
    // The old mesh is dropped up front, so after a failed build IsBuilt is false rather than
    // describing the previous walls.
    Clear();
    // Written as negated comparisons so that NaN sizes are refused too.
    if (!(bounds.width > 0.0f) || !(bounds.height > 0.0f) || !(settings.cellSize > 0.0f)) {
        error = "the arena has no area";
        return false;
    }
    rcContext context(false);
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = kCellHeight;
    config.bmin[0] = bounds.x;
    // The vertical range only has to enclose the floor at height 0; the walls are marked over the
    // same -1 to 1.
    config.bmin[1] = -1.0f;
    config.bmin[2] = bounds.y;
    config.bmax[0] = bounds.x + bounds.width;
    config.bmax[1] = 1.0f;
    config.bmax[2] = bounds.y + bounds.height;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Flat ground: no climbing, a low ceiling, clearance of the agents' radius.
    config.walkableSlopeAngle = 45.0f;
    config.walkableHeight = 2;
    config.walkableClimb = 0;
    // Rounded up to whole cells, so that the cell count does not fall short of the radius: 0.45
    // with cells of 0.1 gives 5 cells, not 4.
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas count cells: with cells of 0.1, 64 cells cover 0.64 square units. Smaller
    // isolated regions are dropped, so finer cells also let smaller pockets survive.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kMaxVertsPerPoly;
    config.detailSampleDist = 6.0f * config.cs;
    config.detailSampleMaxError = config.ch;

    RecastPtr<rcHeightfield, rcFreeHeightField> heightfield(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *heightfield, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch)) {
        error = "cannot make the height field";
        return false;
    }
    // One floor quad over the whole arena, facing up.
    const float x0 = config.bmin[0], z0 = config.bmin[2], x1 = config.bmax[0], z1 = config.bmax[2];
    const float floorVerts[] = {x0, 0.0f, z0, x1, 0.0f, z0, x1, 0.0f, z1, x0, 0.0f, z1};
    const int floorTris[] = {0, 2, 1, 0, 3, 2};
    const unsigned char floorAreas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    if (!rcRasterizeTriangles(&context, floorVerts, 4, floorTris, floorAreas, 2, *heightfield,
                              config.walkableClimb)) {
        error = "cannot rasterise the floor";
        return false;
    }
    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *heightfield,
                                   *compact)) {
        error = "cannot compact the height field";
        return false;
    }
    // Walls are cut out before the erosion, so that the erosion keeps agents a radius away from them.
    for (const std::vector<Vec2>& wall : walls) {
        std::vector<float> verts;
        for (Vec2 point : wall) {
            verts.insert(verts.end(), {point.x, 0.0f, point.y});
        }
        // Cells inside the outline become RC_NULL_AREA, which later stages treat as not walkable.
        // The height range has to span the floor's height, or the mark would miss it.
        rcMarkConvexPolyArea(&context, verts.data(), static_cast<int>(wall.size()), -1.0f, 1.0f, RC_NULL_AREA,
                             *compact);
    }
    // The distance field has to exist before the regions, which are grown from it.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        error = "cannot build the walkable regions";
        return false;
    }
    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    RecastPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail)) {
        error = "cannot build the polygon mesh";
        return false;
    }
    if ((*polys).npolys == 0) {
        error = "no walkable ground is left between the walls";
        return false;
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
    // Detour takes these in world units where Recast's config counts cells: 2 cells of 0.1 make
    // 0.2.
    params.walkableHeight = static_cast<float>(config.walkableHeight) * config.ch;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = 0.0f;
    rcVcopy(params.bmin, (*polys).bmin);
    rcVcopy(params.bmax, (*polys).bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "cannot make the Detour mesh data";
        return false;
    }
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds and frees it with itself; after
    // a failure it is still ours to free.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "cannot start the Detour mesh";
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        error = "cannot start the Detour query";
        return false;
    }
    m_mesh = std::move(mesh);
    m_query = std::move(query);
    return true;
}

std::optional<Vec2> NavMesh::NearestPoint(Vec2 point, float reach) const {
    if (!m_query) {
        return std::nullopt;
    }
    const float center[3] = {point.x, 0.0f, point.y};
    // Half sizes of the search box: a reach of 2 spans 4 units along each ground axis.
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
    m_query->findNearestPoly(from, extents, &filter, &startRef, startPoint);
    m_query->findNearestPoly(to, extents, &filter, &goalRef, goalPoint);
    // The refs started at 0, so a failed lookup and an empty one both end here.
    if (startRef == 0 || goalRef == 0) {
        return {};
    }
    dtPolyRef path[kMaxPathPolys];
    int pathCount = 0;
    if (dtStatusFailed(m_query->findPath(startRef, goalRef, startPoint, goalPoint, &filter, path, &pathCount,
                                         kMaxPathPolys)) ||
        pathCount == 0) {
        return {};
    }
    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    // Reduces the corridor of polygons to the points where the path turns, plus its ends. Corners
    // are packed as three floats each, so corner i has its ground position at i * 3 and i * 3 + 2.
    m_query->findStraightPath(startPoint, goalPoint, path, pathCount, corners, nullptr, nullptr, &cornerCount,
                              kMaxPathPolys);
    std::vector<Vec2> result;
    for (int i = 0; i < cornerCount; ++i) {
        result.push_back({corners[i * 3], corners[i * 3 + 2]});
    }
    return result;
}

} // namespace engine
