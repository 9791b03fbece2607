/*
 * Bakes a triangle floor into square tiles of voxels, keeps them in a Detour tile cache, and turns
 * them into one joined surface that obstacles can cut. Source triangles go column by column
 * through Recast into cached layers, from there into mesh tiles, and Join welds the mesh tiles
 * into a single NavMeshData. Adding or removing an obstacle queues requests in the cache and sets
 * changed_; Update runs the queue to its end with Settle, counts the tiles that changed and joins
 * again. The grid's origin and cell sizes in cfg are shared by the bake, the cache, the mesh and
 * Join, so they must not change once the tiles are baked.
 */
#include "engine/navigation/walkable_tile_cache.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include "engine/debug.hpp"
#include "engine/navigation/walkable_sources.hpp"

namespace lv::engine {

namespace {

// Floor levels one tile column may hold (a room's floors one above another).
constexpr int kMaxTileLayers = 8;
// Obstacle parts the cache holds at once (six a piece, more for one wider than half a tile).
constexpr int kMaxObstacleParts = 8192;

// The tiles' voxels are kept as they are: a floor's tiles are small, and nothing reads them but
// the cache itself.
struct StoredLayers final : dtTileCacheCompressor {
  // A plain copy never grows, so the input size is the exact bound and the size check in compress
  // passes for a buffer of this size.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Every polygon of a rebuilt tile is walkable ground.
struct WalkablePolygons final : dtTileCacheMeshProcess {
  // Detour's default query filter passes a polygon only if it shares a flag bit, so 0 closes a
  // polygon to queries and 1 opens it. Join goes by polygon type and does not read these flags.
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = polyAreas[i] == DT_TILECACHE_NULL_AREA ? 0 : 1;
  }
};

struct TileCacheFree {
  void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
};
struct NavMeshFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};

// The smallest power of two not below v: 5 gives 8, 8 stays 8, and anything up to 1 gives 1.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds up for a value between powers (5 gives 3), and is exact for a power of two (8 gives 3),
// which is what Bake passes.
int Log2(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

}  // namespace

// The state behind the public class. The tile cache keeps plain pointers to alloc, layers and
// polygons, so these are declared before it and are destroyed after it; keep that order when
// adding members.
struct WalkableTileCache::Cache {
  // Kept after the bake, since Join reads the floor's own heights from it each time.
  walkable::Sources sources;
  rcConfig cfg{};
  // The grid of tile columns, set by Bake and walked again by Join.
  int columns = 0, rows = 0;
  dtTileCacheAlloc alloc;
  StoredLayers layers;
  WalkablePolygons polygons;
  std::unique_ptr<dtTileCache, TileCacheFree> tiles{dtAllocTileCache()};
  std::unique_ptr<dtNavMesh, NavMeshFree> mesh{dtAllocNavMesh()};
  // The cache's parts of each obstacle.
  std::map<std::uint32_t, std::vector<dtObstacleRef>> parts;
  // Mesh tiles built by Bake itself. They exist before the first Update takes its snapshot, so
  // comparing slots would miss them; that Update adds this count and sets it to 0.
  int firstTiles = 0;

  // A tile's side in world units: with cells of 0.25 it is 48 * 0.25 = 12.
  float tileSide() const { return static_cast<float>(WalkableTileCache::kTileCells) * cfg.cs; }

  // Runs the cache's pending obstacle requests and tile builds to the end.
  void Settle() {
    bool upToDate = false;
    // Each round takes the requests in and builds one tile; a guard against a cache that never settles.
    for (int round = 0; !upToDate && round < 1 << 16; ++round) {
      // The time step is 0 because the loop, not elapsed time, drives the cache; upToDate turns
      // true once no request or tile is left waiting.
      if (dtStatusFailed(tiles->update(0, mesh.get(), &upToDate))) {
        Debug::LogWarning("The walkable surface's tiles could not be built again; the surface keeps its last cut");
        return;
      }
    }
  }

  bool Bake(const WalkableBakeSettings& settings);
  // One box or round post of an obstacle, its reference added to refs; false when the cache is full.
  bool AddPart(const float* lo, const float* hi, std::vector<dtObstacleRef>& refs);
  // The round counterpart of AddPart: an upright cylinder standing on the point at, with the same
  // retry when the request queue is full.
  bool AddCorner(const float* at, float radius, float height, std::vector<dtObstacleRef>& refs);
  bool BakeColumn(int tx, int ty, rcContext& context);
};

// Bakes the floor levels of one tile column: rasterize, filter, erode, split into layers, then
// hand each layer to the tile cache. The order matters, as each step works on the walkable marks
// left by the one before.
bool WalkableTileCache::Cache::BakeColumn(int tx, int ty, rcContext& context) {
  rcConfig tcfg = cfg;
  const int side = WalkableTileCache::kTileCells;
  // Each column is baked with a margin of its neighbours' cells. Otherwise the erosion would take
  // the window's edge for a wall and eat a gap along each tile side. A radius of 2 cells gives a
  // margin of 5 and a grid of 48 + 10 = 58 cells.
  tcfg.borderSize = cfg.walkableRadius + 3;
  tcfg.width = side + 2 * tcfg.borderSize;
  tcfg.height = side + 2 * tcfg.borderSize;
  tcfg.tileSize = side;
  // The window starts the margin's width before the tile and ends as far after it: with tx = 1 and
  // a margin of 5 it runs from cell 43 to cell 101 of the whole grid.
  tcfg.bmin[0] = cfg.bmin[0] + static_cast<float>(tx * side - tcfg.borderSize) * cfg.cs;
  tcfg.bmin[2] = cfg.bmin[2] + static_cast<float>(ty * side - tcfg.borderSize) * cfg.cs;
  tcfg.bmax[0] = cfg.bmin[0] + static_cast<float>((tx + 1) * side + tcfg.borderSize) * cfg.cs;
  tcfg.bmax[2] = cfg.bmin[2] + static_cast<float>((ty + 1) * side + tcfg.borderSize) * cfg.cs;

  std::unique_ptr<rcHeightfield, walkable::RecastFree> heightfield(rcAllocHeightfield());
  if (!heightfield ||
      !rcCreateHeightfield(&context, *heightfield, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch)) {
    return false;
  }
  // The whole floor's triangles are passed for each column; Recast clips them to the window's
  // bounds.
  if (!rcRasterizeTriangles(&context, sources.verts.data(), sources.vertexCount(), sources.tris.data(),
                            sources.areas.data(), sources.triangleCount(), *heightfield, tcfg.walkableClimb)) {
    return false;
  }
  // As in the whole bake: no ledge filter, the erosion keeps the radius from a drop.
  rcFilterLowHangingWalkableObstacles(&context, tcfg.walkableClimb, *heightfield);
  // Takes the walkable mark off floor with less than the agent's height free above it.
  rcFilterWalkableLowHeightSpans(&context, tcfg.walkableHeight, *heightfield);
  std::unique_ptr<rcCompactHeightfield, walkable::RecastFree> compact(rcAllocCompactHeightfield());
  if (!compact ||
      !rcBuildCompactHeightfield(&context, tcfg.walkableHeight, tcfg.walkableClimb, *heightfield, *compact)) {
    return false;
  }
  // The compact field holds all that the later steps read, so the larger one is freed early.
  heightfield.reset();
  if (tcfg.walkableRadius > 0 && !rcErodeWalkableArea(&context, tcfg.walkableRadius, *compact)) return false;
  std::unique_ptr<rcHeightfieldLayerSet, walkable::RecastFree> layerSet(rcAllocHeightfieldLayerSet());
  // Floors lying one above another are split into flat layers, and the margin is cut off again, so
  // a layer is 48 cells a side.
  if (!layerSet || !rcBuildHeightfieldLayers(&context, *compact, tcfg.borderSize, tcfg.walkableHeight, *layerSet)) {
    return false;
  }
  // Layers past the limit are dropped: the cache and the mesh are sized for kMaxTileLayers per
  // column.
  for (int i = 0; i < std::min(layerSet->nlayers, kMaxTileLayers); ++i) {
    const rcHeightfieldLayer& layer = layerSet->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = ty;
    header.tlayer = i;
    std::copy(layer.bmin, layer.bmin + 3, header.bmin);
    std::copy(layer.bmax, layer.bmax + 3, header.bmax);
    // The header stores sizes in a byte, which holds a side of 48; a kTileCells above 255 would be
    // cut short here.
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int size = 0;
    if (dtStatusFailed(dtBuildTileCacheLayer(&layers, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
      return false;
    }
    // With this flag the cache owns data once the call succeeds and frees it with the tile. On
    // failure the ownership stays here, hence the dtFree.
    if (dtStatusFailed(tiles->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(data);
      return false;
    }
  }
  return true;
}

// Lays out the grid, sets up the cache and the mesh, fills the cache, then builds the mesh. The
// sources must hold at least one vertex, because the bounds start from the first. False means that
// no surface exists; a single failed column only leaves a gap.
bool WalkableTileCache::Cache::Bake(const WalkableBakeSettings& settings) {
  walkable::FillAgentConfig(settings, cfg);
  rcCalcBounds(sources.verts.data(), sources.vertexCount(), cfg.bmin, cfg.bmax);
  // The bounds end at the highest source vertex, so a flat floor's would have no height at all;
  // this leaves room for an agent above the top floor.
  cfg.bmax[1] += settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) return false;
  const int side = WalkableTileCache::kTileCells;
  // Rounds up so that a partly filled last tile counts: 100 cells give (100 + 47) / 48 = 3
  // columns, 96 give 2.
  columns = (cfg.width + side - 1) / side;
  rows = (cfg.height + side - 1) / side;

  dtTileCacheParams params{};
  std::copy(cfg.bmin, cfg.bmin + 3, params.orig);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.width = side;
  params.height = side;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.maxSimplificationError = cfg.maxSimplificationError;
  params.maxTiles = columns * rows * kMaxTileLayers;
  params.maxObstacles = kMaxObstacleParts;
  if (!tiles || !mesh || dtStatusFailed(tiles->init(&params, &alloc, &layers, &polygons))) return false;

  dtNavMeshParams meshParams{};
  std::copy(cfg.bmin, cfg.bmin + 3, meshParams.orig);
  meshParams.tileWidth = tileSide();
  meshParams.tileHeight = tileSide();
  // The mesh wants a power of two for its tile slots. 10 x 10 columns need 800 slots, rounded to
  // 1024, so 10 bits go to tiles and 12 remain for up to 4096 polygons a tile.
  const int tileBits = Log2(NextPowerOfTwo(params.maxTiles));
  // Polygon references share 22 bits with the tiles (the rest is the salt).
  const int polyBits = 22 - tileBits;
  // Fewer than 8 bits would leave a tile less than 256 polygons. The limit is reached above 16384
  // slots, that is above 2048 columns of 8 layers.
  if (polyBits < 8) {
    Debug::LogWarning("The walkable surface is too large for its tiles; nothing is baked");
    return false;
  }
  meshParams.maxTiles = 1 << tileBits;
  meshParams.maxPolys = 1 << polyBits;
  if (dtStatusFailed(mesh->init(&meshParams))) return false;

  // False turns off Recast's log and timers.
  rcContext context(false);
  for (int ty = 0; ty < rows; ++ty) {
    for (int tx = 0; tx < columns; ++tx) {
      if (!BakeColumn(tx, ty, context)) {
        Debug::LogWarning("The walkable surface's tile (" + std::to_string(tx) + ", " + std::to_string(ty) +
                          ") could not be baked; it is left out");
      }
    }
  }
  for (int ty = 0; ty < rows; ++ty) {
    for (int tx = 0; tx < columns; ++tx) tiles->buildNavMeshTilesAt(tx, ty, mesh.get());
  }
  const dtNavMesh& built = *mesh;
  // The slot array covers the full capacity; a slot without a header is empty.
  for (int i = 0; i < built.getMaxTiles(); ++i) {
    if (built.getTile(i)->header != nullptr) ++firstTiles;
  }
  return true;
}

WalkableTileCache::WalkableTileCache(std::unique_ptr<Cache> cache, const WalkableBakeSettings& settings)
    : cache_(std::move(cache)), settings_(settings) {}

// Defined here, where Cache is a complete type, as the unique_ptr needs to delete it.
WalkableTileCache::~WalkableTileCache() = default;

std::unique_ptr<WalkableTileCache> WalkableTileCache::Bake(const std::vector<Vector3>& vertices,
                                                           const std::vector<int>& triangles,
                                                           const WalkableBakeSettings& settings) {
  if (!walkable::UsableSettings(settings)) return nullptr;
  auto cache = std::make_unique<Cache>();
  cache->sources = walkable::PrepareSources(vertices, triangles, settings);
  // The empty check comes first because the bake reads the first vertex for its bounds.
  if (cache->sources.triangles.empty() || !cache->Bake(settings)) return nullptr;
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<WalkableTileCache>(new WalkableTileCache(std::move(cache), settings));
}

std::unique_ptr<WalkableTileCache> WalkableTileCache::BakeRects(const std::vector<Rect>& rectsXZ, float y,
                                                                const WalkableBakeSettings& settings) {
  std::vector<Vector3> verts;
  std::vector<int> indices;
  NavMeshData::AppendRects(rectsXZ, y, verts, indices);
  return Bake(verts, indices, settings);
}

// Counts the cached floor layers, not the mesh tiles, so a layer that obstacles cover entirely
// still counts.
int WalkableTileCache::tileCount() const {
  int count = 0;
  const dtTileCache& tiles = *cache_->tiles;
  for (int i = 0; i < tiles.getTileCount(); ++i) {
    if (tiles.getTile(i)->header != nullptr) ++count;
  }
  return count;
}

// A full request queue is the one failure worth a second try: Settle empties it, and the same
// request is sent again. Other failures, such as no free obstacle slot, go back to the caller.
bool WalkableTileCache::Cache::AddPart(const float* lo, const float* hi, std::vector<dtObstacleRef>& refs) {
  dtObstacleRef ref = 0;
  dtStatus status = tiles->addBoxObstacle(lo, hi, &ref);
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    // The cache takes a batch of requests at a time: the earlier ones are taken in first.
    Settle();
    status = tiles->addBoxObstacle(lo, hi, &ref);
  }
  if (dtStatusFailed(status)) return false;
  refs.push_back(ref);
  return true;
}

bool WalkableTileCache::Cache::AddCorner(const float* at, float radius, float height,
                                         std::vector<dtObstacleRef>& refs) {
  dtObstacleRef ref = 0;
  dtStatus status = tiles->addObstacle(at, radius, height, &ref);
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    Settle();
    status = tiles->addObstacle(at, radius, height, &ref);
  }
  if (dtStatusFailed(status)) return false;
  refs.push_back(ref);
  return true;
}

// Turns the box into cache obstacles and files their references under a new id. The cut normally
// waits for Update, but a full request queue makes AddPart or AddCorner settle earlier.
std::uint32_t WalkableTileCache::AddObstacle(const WalkableObstacle& box) {
  Cache& c = *cache_;
  // Written as a negated comparison so that a NaN side is refused too.
  if (!(box.max.x > box.min.x) || !(box.max.z > box.min.z)) return 0;
  // A side that falls on a cell's edge cuts the cells up to it, not the next one.
  const float inset = c.cfg.cs * 1e-3f;
  // Reaches below the box by a climb and one voxel, so that the floor it stands on or hovers just
  // above is cut: a box from 0.3 with a climb of 0.4 and voxels of 0.2 starts at -0.3.
  const float bottom = box.min.y - settings_.agentMaxClimb - c.cfg.ch;
  // Keeps the posts' height, top - bottom, from going negative.
  const float top = std::max(box.max.y, bottom);
  // The box is widened by the radius in whole cells, its corners rounded, as the erosion keeps
  // the radius from a wall: two boxes, one widened along x and one along z, and a round post at
  // each corner. A box wider than half a tile is cut in parts, so that each part touches no more
  // tiles than the cache follows.
  const float widen = static_cast<float>(c.cfg.walkableRadius) * c.cfg.cs;
  const float most = c.tileSide() * 0.5f;
  // With a tile side of 12 no part may exceed 6, so a box 15 wide becomes ceil(2.5) = 3 parts of
  // 5.
  const int across = std::max(1, static_cast<int>(std::ceil((box.max.x - box.min.x) / most)));
  const int deep = std::max(1, static_cast<int>(std::ceil((box.max.z - box.min.z) / most)));
  std::vector<dtObstacleRef> refs;
  bool held = true;
  for (int i = 0; i < across && held; ++i) {
    for (int j = 0; j < deep && held; ++j) {
      const float x0 = box.min.x + (box.max.x - box.min.x) * static_cast<float>(i) / static_cast<float>(across);
      const float x1 = box.min.x + (box.max.x - box.min.x) * static_cast<float>(i + 1) / static_cast<float>(across);
      const float z0 = box.min.z + (box.max.z - box.min.z) * static_cast<float>(j) / static_cast<float>(deep);
      const float z1 = box.min.z + (box.max.z - box.min.z) * static_cast<float>(j + 1) / static_cast<float>(deep);
      const float alongX[2][3] = {{x0 - widen + inset, bottom, z0 + inset}, {x1 + widen - inset, top, z1 - inset}};
      held = c.AddPart(alongX[0], alongX[1], refs);
      // Without a radius the second box would equal the first and the posts would have no size.
      if (!held || widen <= 0) continue;
      const float alongZ[2][3] = {{x0 + inset, bottom, z0 - widen + inset}, {x1 - inset, top, z1 + widen - inset}};
      held = c.AddPart(alongZ[0], alongZ[1], refs);
      for (const float x : {x0, x1}) {
        for (const float z : {z0, z1}) {
          const float at[3] = {x, bottom, z};
          // Testing held first stops further requests after a failure, while the loops run out.
          held = held && c.AddCorner(at, widen - inset, top - bottom, refs);
        }
      }
    }
  }
  if (!held) Debug::LogWarning("The walkable surface holds no more obstacles; a piece is left uncut");
  // An obstacle that got in only partly still receives an id, so that its parts can be taken off;
  // 0 is given when none got in.
  if (refs.empty()) return 0;
  const std::uint32_t id = nextId_++;
  // parts and obstacles_ share their ids and must gain and lose entries together.
  c.parts.emplace(id, std::move(refs));
  obstacles_.emplace(id, box);
  changed_ = true;
  return id;
}

bool WalkableTileCache::RemoveObstacle(std::uint32_t id) {
  Cache& c = *cache_;
  const auto found = c.parts.find(id);
  if (found == c.parts.end()) return false;
  for (const dtObstacleRef ref : found->second) {
    // A full queue would drop this removal and leave the part cutting the floor, so the queue is
    // emptied and the request repeated.
    if (dtStatusDetail(c.tiles->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
      c.Settle();
      c.tiles->removeObstacle(ref);
    }
  }
  c.parts.erase(found);
  obstacles_.erase(id);
  changed_ = true;
  return true;
}

// Settles the queue and joins the tiles anew. changed_ starts true, so the first call builds a
// surface even without an obstacle; a call without a change returns the same shared object.
std::shared_ptr<NavMeshData> WalkableTileCache::Update() {
  Cache& c = *cache_;
  if (!changed_) {
    rebuiltTiles_ = 0;
    return surface_;
  }
  const dtNavMesh& mesh = *c.mesh;
  std::vector<std::pair<unsigned int, bool>> before;
  before.reserve(static_cast<std::size_t>(mesh.getMaxTiles()));
  // A snapshot of each slot, taken before Settle, to tell afterwards which tiles were replaced.
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    before.emplace_back(mesh.getTile(i)->salt, mesh.getTile(i)->header != nullptr);
  }
  c.Settle();
  rebuiltTiles_ = c.firstTiles;
  c.firstTiles = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    const auto& [salt, had] = before[static_cast<std::size_t>(i)];
    // Detour changes a slot's salt when its tile is removed, which shows a tile that was replaced
    // or taken away. A tile put into an empty slot leaves the salt alone, so the header is
    // compared as well.
    if (tile->salt != salt || had != (tile->header != nullptr)) ++rebuiltTiles_;
  }
  surface_ = Join();
  changed_ = false;
  return surface_;
}

// Welds the tiles in three steps: corners are rounded to whole cells and numbered, edges along
// tile sides are split at the neighbour's corners, and the corners get the floor's heights back.
std::shared_ptr<NavMeshData> WalkableTileCache::Join() const {
  const Cache& c = *cache_;
  const dtNavMesh& mesh = *c.mesh;
  const int side = kTileCells;
  // Corners in whole cells from the cache's origin, so that a corner on a tile's side is the same
  // point in both tiles.
  struct Corner {
    int x, z, y;
    bool operator<(const Corner& o) const { return std::tie(x, z, y) < std::tie(o.x, o.z, o.y); }
  };
  std::map<Corner, int> index;
  std::vector<Corner> corners;
  const auto cornerOf = [&](const float* v) {
    // Rounding absorbs the small float differences between tiles: with the origin at 1 and cells
    // of 0.25, both 3.5 and 3.5001 become cell 10.
    const Corner k{static_cast<int>(std::lround((v[0] - c.cfg.bmin[0]) / c.cfg.cs)),
                   static_cast<int>(std::lround((v[2] - c.cfg.bmin[2]) / c.cfg.cs)),
                   static_cast<int>(std::lround((v[1] - c.cfg.bmin[1]) / c.cfg.ch))};
    // The number offered is the next free place in corners and is used only for a new key, so the
    // map and the vector stay in step.
    const auto [at, added] = index.emplace(k, static_cast<int>(corners.size()));
    if (added) corners.push_back(k);
    return at->second;
  };
  std::vector<std::array<int, 3>> pending;
  // Tiles in the order of their columns and floors, whatever slot the mesh gave them.
  for (int ty = 0; ty < c.rows; ++ty) {
    for (int tx = 0; tx < c.columns; ++tx) {
      for (int layer = 0; layer < kMaxTileLayers; ++layer) {
        const dtMeshTile* tile = mesh.getTileAt(tx, ty, layer);
        if (tile == nullptr || tile->header == nullptr) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
          const dtPoly& poly = tile->polys[p];
          if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3) continue;
          std::array<int, DT_VERTS_PER_POLYGON> v{};
          for (int k = 0; k < poly.vertCount; ++k)
            v[static_cast<std::size_t>(k)] = cornerOf(&tile->verts[poly.verts[k] * 3]);
          // Cuts a convex polygon into a fan around its first corner: five corners give (0,1,2),
          // (0,2,3) and (0,3,4).
          for (int k = 2; k < poly.vertCount; ++k) {
            pending.push_back({v[0], v[static_cast<std::size_t>(k - 1)], v[static_cast<std::size_t>(k)]});
          }
        }
      }
    }
  }
  // Obstacles may cover the whole floor, and then there is no surface.
  if (pending.empty()) return nullptr;

  // The corners on each tile side, so that a triangle's edge along a side is split where the
  // neighbouring tile has a corner on it: the two tiles then share their edges.
  std::map<int, std::vector<int>> onSideX, onSideZ;
  for (int i = 0; i < static_cast<int>(corners.size()); ++i) {
    if (corners[static_cast<std::size_t>(i)].x % side == 0)
      onSideX[corners[static_cast<std::size_t>(i)].x].push_back(i);
    if (corners[static_cast<std::size_t>(i)].z % side == 0)
      onSideZ[corners[static_cast<std::size_t>(i)].z].push_back(i);
  }
  // At least one voxel of tolerance, as two tiles may round the same height differently.
  const int climb = std::max(1, c.cfg.walkableClimb);
  // A corner strictly inside the edge a-b along a tile side (at a height between the ends'), or -1.
  const auto cornerInside = [&](int a, int b) {
    const Corner& ca = corners[static_cast<std::size_t>(a)];
    const Corner& cb = corners[static_cast<std::size_t>(b)];
    const std::vector<int>* line = nullptr;
    int lo = 0, hi = 0;
    bool alongZ = false;
    // Only an edge lying wholly on a multiple of 48 cells can border another tile; other edges are
    // never split.
    if (ca.x == cb.x && ca.x % side == 0) {
      const auto found = onSideX.find(ca.x);
      if (found != onSideX.end()) line = &found->second;
      lo = std::min(ca.z, cb.z);
      hi = std::max(ca.z, cb.z);
      alongZ = true;
    } else if (ca.z == cb.z && ca.z % side == 0) {
      const auto found = onSideZ.find(ca.z);
      if (found != onSideZ.end()) line = &found->second;
      lo = std::min(ca.x, cb.x);
      hi = std::max(ca.x, cb.x);
    }
    if (line == nullptr) return -1;
    for (const int m : *line) {
      const Corner& cm = corners[static_cast<std::size_t>(m)];
      const int along = alongZ ? cm.z : cm.x;
      // The ends are excluded, so each split leaves strictly shorter edges in whole cells and the
      // loop below comes to an end.
      if (along <= lo || along >= hi) continue;
      // Keeps a corner of another floor level from splitting this edge: with ends at 10 and 12 and
      // a climb of 2, heights from 8 to 14 count.
      if (cm.y < std::min(ca.y, cb.y) - climb || cm.y > std::max(ca.y, cb.y) + climb) continue;
      return m;
    }
    return -1;
  };
  std::vector<int> indices;
  while (!pending.empty()) {
    const std::array<int, 3> t = pending.back();
    pending.pop_back();
    bool split = false;
    // Splits one edge at a time and puts both halves back, so further corners and the other two
    // edges get their turn.
    for (int e = 0; e < 3 && !split; ++e) {
      const int a = t[static_cast<std::size_t>(e)], b = t[static_cast<std::size_t>((e + 1) % 3)],
                o = t[static_cast<std::size_t>((e + 2) % 3)];
      const int m = cornerInside(a, b);
      if (m < 0) continue;
      // Both halves keep the triangle's winding: a to m to o, and m to b to o.
      pending.push_back({a, m, o});
      pending.push_back({m, b, o});
      split = true;
    }
    if (!split) indices.insert(indices.end(), t.begin(), t.end());
  }
  std::vector<Vector3> out;
  out.reserve(corners.size());
  // Written in numbering order, so the indices gathered above fit. Each welded corner gets one
  // height, shared by the tiles that meet there.
  for (const Corner& k : corners) {
    const float x = c.cfg.bmin[0] + static_cast<float>(k.x) * c.cfg.cs;
    const float z = c.cfg.bmin[2] + static_cast<float>(k.z) * c.cfg.cs;
    const float y = c.cfg.bmin[1] + static_cast<float>(k.y) * c.cfg.ch;
    out.emplace_back(x, walkable::FloorHeight(c.sources, x, z, y, settings_), z);
  }
  return std::make_shared<NavMeshData>(std::move(out), indices);
}

}  // namespace lv::engine
