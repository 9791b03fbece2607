/*
 * Reads the zone layouts from a data file, checks them and turns a layout into a walking surface.
 * The first Find loads and parses the whole file into a static cache, and later calls search that
 * cache. Parse accepts or refuses a text as a whole, so one bad record leaves the cache empty.
 * BuildSurface works from its own layout alone and does not touch the cache.
 */
#include "room/zone_layout.hpp"

#include <set>
#include <utility>

#include "base/json/json.hpp"
#include "data/data_resource.hpp"
#include "engine/debug.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/walkable_tile_cache.hpp"

namespace Lumaville {

LV_JSON_STRUCT(ZoneWalkableRect, (), (x, z, width, depth))
LV_JSON_STRUCT(ZoneSpawnPoint, (), (id, x, y, z))
LV_JSON_STRUCT(ZoneLayout, (), (zoneId, floorCount, floorHeight, walkable, spawnPoints))

namespace {

struct Cache {
  bool loaded = false;
  std::vector<ZoneLayout> layouts;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

std::shared_ptr<lv::engine::NavMeshData> ZoneLayout::BuildSurface() const {
  std::vector<lv::engine::Rect> rects;
  rects.reserve(walkable.size());
  // The ground's z and depth become the second axis of the flat rectangle; the height is given to
  // the bake separately.
  for (const ZoneWalkableRect& r : walkable) rects.emplace_back(r.x, r.z, r.width, r.depth);
  // Baked in tiles for a character's radius (the bake's default agent), so characters keep clear
  // of the edges.
  const std::unique_ptr<lv::engine::WalkableTileCache> tiles =
      lv::engine::WalkableTileCache::BakeRects(rects, floorHeight, lv::engine::WalkableBakeSettings{});
  std::shared_ptr<lv::engine::NavMeshData> surface = tiles ? tiles->Update() : nullptr;
  // A failed bake and a null update both end in a surface made from no rectangles.
  return surface ? surface : lv::engine::NavMeshData::FromRects({}, floorHeight);
}

std::optional<std::vector<ZoneLayout>> ZoneLayouts::Parse(std::string_view text, std::string& error) {
  std::optional<std::vector<ZoneLayout>> layouts = DataResource::GetDeseailizeObject<std::vector<ZoneLayout>>(std::string(text));
  if (!layouts) {
    error = "the text is not a list of zone layouts";
    return std::nullopt;
  }
  std::set<std::string> zones;
  for (const ZoneLayout& layout : *layouts) {
    if (layout.zoneId.empty()) {
      error = "a layout has no zone id";
      return std::nullopt;
    }
    if (!zones.insert(layout.zoneId).second) {
      error = "the zone " + layout.zoneId + " is named twice";
      return std::nullopt;
    }
    // Ids are unique within their zone only, as the set starts anew for each layout: two zones may
    // both have a point 1, but 1, 2, 1 in one zone is refused at the third.
    std::set<std::int32_t> ids;
    for (const ZoneSpawnPoint& point : layout.spawnPoints) {
      if (point.id < 1 || !ids.insert(point.id).second) {
        error = "the zone " + layout.zoneId + " has a spawn point id below 1 or named twice";
        return std::nullopt;
      }
    }
    for (const ZoneWalkableRect& rect : layout.walkable) {
      // The negated comparison also refuses a NaN size, which a test for <= 0 would let through.
      if (!(rect.width > 0) || !(rect.depth > 0)) {
        error = "the zone " + layout.zoneId + " has a walkable rectangle without area";
        return std::nullopt;
      }
    }
  }
  return layouts;
}

std::optional<ZoneLayout> ZoneLayouts::Find(std::string_view zoneId) {
  Cache& cache = TheCache();
  if (!cache.loaded) {
    // Set before the read, so a failed load is neither tried nor logged again until ResetForTests.
    cache.loaded = true;
    const std::optional<std::string> text =
        TextAssets::Loader()->LoadText(DataResource::AddressOf(kDataPath));
    std::string error;
    std::optional<std::vector<ZoneLayout>> layouts;
    if (text) layouts = Parse(*text, error);
    if (!text) error = "the file is missing";
    if (layouts) {
      cache.layouts = std::move(*layouts);
    } else {
      lv::engine::Debug::LogError("Zone layouts (" + std::string(kDataPath) + "): " + error);
    }
  }
  for (const ZoneLayout& layout : cache.layouts) {
    if (layout.zoneId == zoneId) return layout;
  }
  return std::nullopt;
}

void ZoneLayouts::ResetForTests() { TheCache() = Cache{}; }

}  // namespace Lumaville
