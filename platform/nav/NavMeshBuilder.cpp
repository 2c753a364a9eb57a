/*
 * Turns scene objects into triangles, and triangles into a Detour mesh. Collecting asks the
 * registered providers for the triangles of each flagged object; building marks the ones flat
 * enough to be floor, voxelises everything, trims the result to the agent's size and traces what
 * is left into polygons packed as one Detour tile. The two halves share only the NavGeometry
 * passed between them. Each Recast stage reads what earlier ones produced, so their order is
 * fixed, and the first to fail ends the build with null and a message.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/nav/DetourMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"

namespace engine {

namespace {

struct ProviderEntry {
    int id;
    NavMeshBuilder::GeometryProvider provider;
};

// The list is created on first use, so a provider may be registered from another file's static
// initialiser without depending on initialisation order.
std::vector<ProviderEntry>& providers() {
    static std::vector<ProviderEntry> list;
    return list;
}
int nextProviderId = 1;

// Recast reports its own failures through the context; keep the last one for our message.
class BuildContext : public rcContext {
public:
    // Passing true turns logging on; with it off rcContext never calls doLog and lastError would
    // stay empty.
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    // The text is copied because msg points into a buffer that lives only for the call. A later
    // error replaces an earlier one.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// Owns one Recast object and releases it with the matching rcFree function, so every early return
// in Build cleans up the stages already done. Copying is disabled because two owners would free
// the same object twice. The pointer may be null after a failed allocation, so it is tested before
// use.
template <class T, void (*Free)(T*)> struct RecastPtr {
    T* p;
    explicit RecastPtr(T* ptr) : p(ptr) {}
    ~RecastPtr() { Free(p); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
};

// A single tile is plenty for the shop and its back rooms; larger grids mean the cell size is
// wrong for the scene, and the tile's 16-bit vertex indices would overflow.
constexpr int kMaxCellsPerSide = 2048;
// Detour's own limit per polygon is also 6; dtCreateNavMeshData refuses anything larger.
constexpr int kMaxVertsPerPoly = 6;
// Region sizes count cells, so the ground they cover changes with cellSize. At 0.15 m a cell is
// 0.0225 square metres: 64 cells are 1.44 square metres and the 400 below are 9.
constexpr int kMinRegionCells = 8 * 8;
constexpr int kMergeRegionCells = 20 * 20;

std::string metres(float v) { return FormatFixed(v, 2); }

} // namespace

// Ids count up and are not handed out again after a removal, so removing with an old id does
// nothing instead of hitting a newer provider.
int NavMeshBuilder::AddGeometryProvider(GeometryProvider provider) {
    int id = nextProviderId++;
    providers().push_back({id, std::move(provider)});
    return id;
}

void NavMeshBuilder::RemoveGeometryProvider(int id) {
    std::erase_if(providers(), [id](const ProviderEntry& e) { return e.id == id; });
}

NavMeshBuilder::Collected NavMeshBuilder::CollectGeometry(Scene& scene, NavGeometry& out) {
    Collected result;
    for (GameObject* root : scene.GetRootGameObjects()) {
        World::VisitTree(*root, false, [&](GameObject& go) {
            if (!go.navWalkable && !go.isStatic) return;
            result.flaggedObjects++;
            // Triangles are counted as a difference, since `out` already holds those of the
            // objects visited before.
            size_t before = out.size();
            size_t rejectedBefore = out.rejected();
            // An object flagged both walkable and static is treated as walkable, here and in the
            // counts below.
            out.defaultWalkable = go.navWalkable;
            // Iterates over a copy, so a provider that adds or removes providers while it runs
            // cannot invalidate the loop.
            for (auto& entry : std::vector<ProviderEntry>(providers()))
                entry.provider(go, out);
            if (size_t dropped = out.rejected() - rejectedBefore)
                Log::Warning("NavMesh: '" + go.transform().GetPath() + "': dropped " +
                             ToString(static_cast<unsigned long>(dropped)) +
                             " triangles with bad corners.");
            bool gave = out.size() > before;
            if (!gave) {
                if (go.navWalkable)
                    Log::Warning("NavMesh: walkable object '" + go.transform().GetPath() +
                                 "' has no geometry (no collider?); it adds no floor.");
                return;
            }
            (go.navWalkable ? result.walkableObjects : result.obstacleObjects)++;
        });
    }
    // Clears what the last visited object left, so triangles added to `out` afterwards do not
    // become floor by accident.
    out.defaultWalkable = false;
    return result;
}

std::unique_ptr<nav::DetourMesh> NavMeshBuilder::Build(const NavGeometry& geometry,
                                                       const NavMeshBuildSettings& settings,
                                                       std::string& error) {
    const auto& tris = geometry.triangles();
    if (geometry.walkableCount() == 0) {
        error = "there is no walkable geometry (no object marked walkable gave triangles)";
        return nullptr;
    }

    // Areas: walkable objects give floor where flat enough; everything else only blocks. The
    // slope test ignores winding, since providers need not agree on which side is up.
    const float cosSlope = std::cos(settings.agentSlope * Mathf::Deg2Rad);
    // Nine floats a triangle, with no shared corners, because the rasteriser call below takes
    // plain triangles without an index list.
    std::vector<float> verts(tris.size() * 9);
    std::vector<unsigned char> areas(tris.size(), RC_NULL_AREA);
    bool anyFloor = false;
    // The bounds start inside out, so the first floor corner sets both ends.
    Vector3 floorMin(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
    Vector3 floorMax = -floorMin;
    for (size_t i = 0; i < tris.size(); ++i) {
        const auto& t = tris[i];
        const Vector3* corners[3] = {&t.a, &t.b, &t.c};
        for (int k = 0; k < 3; ++k) {
            verts[i * 9 + k * 3 + 0] = corners[k]->x;
            verts[i * 9 + k * 3 + 1] = corners[k]->y;
            verts[i * 9 + k * 3 + 2] = corners[k]->z;
        }
        if (!t.walkable) continue;
        Vector3 n = Vector3::Cross(t.b - t.a, t.c - t.a);
        float len = n.magnitude();
        // The length test drops zero-area triangles before the division. With agentSlope 45 the
        // limit is about 0.707: a 30 degree ramp gives 0.866 and is floor, a 60 degree one gives
        // 0.5 and is not. A rejected triangle keeps RC_NULL_AREA but is still rasterised, so it
        // blocks.
        if (len <= 0 || std::fabs(n.y) / len < cosSlope) continue;
        areas[i] = RC_WALKABLE_AREA;
        anyFloor = true;
        for (const Vector3* c : corners) {
            floorMin = Vector3::Min(floorMin, *c);
            floorMax = Vector3::Max(floorMax, *c);
        }
    }
    if (!anyFloor) {
        error = "no walkable surface is flat enough (agentSlope " + ToString(settings.agentSlope) +
                " degrees)";
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Height and radius round up and climb rounds down, so voxel rounding does not let the agent
    // through where its real size would not fit. With the defaults, a radius of 0.35 / 0.15 = 2.33
    // becomes 3 cells, which keeps 0.45 m clear.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = kMinRegionCells;
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // The grid covers the floor, from a step below it to a head's height above the highest
    // floor: obstacles elsewhere cannot change where an agent walks.
    cfg.bmin[0] = floorMin.x - cfg.cs;
    cfg.bmin[1] = floorMin.y - settings.agentClimb - cfg.ch;
    cfg.bmin[2] = floorMin.z - cfg.cs;
    cfg.bmax[0] = floorMax.x + cfg.cs;
    cfg.bmax[1] = floorMax.y + settings.agentHeight + settings.agentClimb + cfg.ch;
    cfg.bmax[2] = floorMax.z + cfg.cs;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Tested before the heightfield is allocated, so an oversized grid costs no memory. At the
    // default cell size the limit is about 307 m a side.
    if (cfg.width > kMaxCellsPerSide || cfg.height > kMaxCellsPerSide) {
        error = "the walkable area is " + metres(floorMax.x - floorMin.x) + " by " +
                metres(floorMax.z - floorMin.z) + " m, too large for cellSize " + ToString(cfg.cs) +
                " (at most " + ToString(kMaxCellsPerSide) + " cells a side)";
        return nullptr;
    }

    BuildContext ctx;
    // Returns nullptr itself, so a stage can set the message and leave Build in one statement.
    auto fail = [&](const char* step) {
        error = std::string(step) + " failed" + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
        return nullptr;
    };

    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return fail("creating the heightfield");
    if (!rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(tris.size()),
                              *solid, cfg.walkableClimb))
        return fail("rasterising the geometry");
    // No low-obstacle filter: an object marked as an obstacle stays one however low it is.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    // Floor with less than the agent's height free above it stops being walkable. Both filters
    // must run before compacting, which carries over only spans that are still walkable.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compacting the heightfield");
    // Shrinks the floor by the radius, after which the agent can be handled as a point. It has to
    // come before the distance field and regions, which are computed from the shrunk area.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("keeping the agent radius clear");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
    // The border size is 0 because a single tile has no neighbours to line up with.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("building regions");

    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("tracing contours");
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return fail("building polygons");
    // Recast does not count an empty result as a failure. A strip 0.6 m wide, for example,
    // vanishes when 3 cells of 0.15 m go from each side.
    if (pmesh->npolys == 0) {
        error = "no walkable area is left once the agent radius (" +
                ToString(settings.agentRadius) + " m) is kept clear of edges and obstacles";
        return nullptr;
    }
    // Needs the compact heightfield as well as the polygons, because it samples surface heights
    // from it to follow slopes and steps inside each polygon.
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return fail("building the detail mesh");

    // Recast leaves the flags for the caller to fill. A Detour filter passes only polygons that
    // share a flag with it, so without this step no query would find any floor.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? nav::kWalkFlag : 0;

    // The params only point into pmesh and dmesh. dtCreateNavMeshData copies from them into
    // `data`, so both can be freed when Build returns.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the cfg fields of the same names, which are in voxels.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail("packing the Detour tile (too many vertices?)");

    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        return fail("allocating the Detour mesh");
    }
    // DT_TILE_FREE_DATA makes the mesh own `data` once init succeeds, so it is freed by hand only
    // on failure.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return fail("initialising the Detour mesh");
    }
    auto result = std::make_unique<nav::DetourMesh>(mesh, settings, pmesh->npolys);
    if (!result->ok()) return fail("initialising the Detour query");
    return result;
}

} // namespace engine
