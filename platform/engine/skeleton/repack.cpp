/*
 * Builds one atlas and a skin that uses it. Each entry's picture is reduced to a whole-pixel
 * rectangle, cut out once through a process-wide cache, and packed in rows at a common scale. The
 * pixels are then copied into a new texture, and entries with a picture become copies that point
 * at their piece's region. The lists of keys, cuts, places and regions share one index, and
 * pieceOf leads from an entry to it, so their order must not change between these steps.
 */
#include "engine/skeleton/repack.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "engine/material.hpp"
#include "engine/skeleton/skin.hpp"

namespace lv::engine::skeleton {
namespace {

// Identifies a picture by texture address and pixel rectangle, not by region name. The defaulted
// comparison gives both the map its order and the duplicate search its equality.
struct RegionKey {
  const Texture2D* texture;
  int x, y, w, h;
  auto operator<=>(const RegionKey&) const = default;
};

struct Cut {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
};

// A cached cut keeps its source texture alive, so that no other texture can take its address
// while the entry lasts.
struct CacheEntry {
  std::shared_ptr<const Texture2D> source;
  std::shared_ptr<const Cut> cut;
};

std::map<RegionKey, CacheEntry>& Cache() {
  static std::map<RegionKey, CacheEntry> cache;
  return cache;
}

// The key's rectangle must already lie inside the texture, as the pixel indexing has no check of
// its own. A hit returns the pixels as first read. Cuts are stored at full size and unmultiplied,
// so one cut serves repacks with different options.
std::shared_ptr<const Cut> CutOut(const AtlasRegion& region, const RegionKey& key) {
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second.cut;
  auto cut = std::make_shared<Cut>();
  cut->width = key.w;
  cut->height = key.h;
  const auto all = region.texture->GetPixels32();
  const int tw = region.texture->width();
  cut->pixels.reserve(static_cast<std::size_t>(key.w) * static_cast<std::size_t>(key.h));
  for (int y = 0; y < key.h; ++y) {
    for (int x = 0; x < key.w; ++x) {
      cut->pixels.push_back(all[static_cast<std::size_t>(key.y + y) * static_cast<std::size_t>(tw) +
                                static_cast<std::size_t>(key.x + x)]);
    }
  }
  cache.emplace(key, CacheEntry{region.texture, cut});
  return cut;
}

struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
};

// Shelf packing, tallest first, rows bottom up. False when the pieces do not fit in max x max.
bool Pack(const std::vector<std::pair<int, int>>& sizes, int max, int padding, std::vector<Placement>& out,
          int& usedW, int& usedH) {
  std::vector<std::size_t> order(sizes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // With the tallest first, the first piece of a row sets its height. Sorting indices rather than
  // sizes lets each placement go back to its piece's own slot in `out`.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a].second > sizes[b].second; });
  out.assign(sizes.size(), {});
  int x = 0, y = 0, rowH = 0;
  usedW = usedH = 0;
  for (std::size_t i : order) {
    const auto [w, h] = sizes[i];
    if (w > max || h > max) return false;
    // Padding goes between pieces only, so one may touch the atlas edge. With max 100 and padding
    // 2, pieces of 60x50, 30x40 and 20x30 land at x 0 and 62, then the third would reach 114 and
    // starts a new row at y 52.
    if (x > 0 && x + w > max) {
      y += rowH + padding;
      x = 0;
      rowH = 0;
    }
    if (y + h > max) return false;
    out[i] = {x, y, w, h};
    usedW = std::max(usedW, x + w);
    usedH = std::max(usedH, y + h);
    x += w + padding;
    rowH = std::max(rowH, h);
  }
  return true;
}

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

RepackedSkin SkinRepacker::GetRepackedSkin(const Skin& source, const std::string& newName, const Material& propertySource,
                                           const RepackOptions& options) {
  // Pieces never get smaller than 1x1, so below a size of 1 none could fit and the scaling loop
  // would not end.
  if (options.maxAtlasSize < 1) throw std::invalid_argument("GetRepackedSkin: the atlas size must be positive");
  if (options.padding < 0) throw std::invalid_argument("GetRepackedSkin: negative padding");

  const auto entries = source.GetAttachments();
  std::vector<RegionKey> keys;                 // distinct pictures, in entry order
  std::vector<std::shared_ptr<const Cut>> cuts;
  std::vector<int> pieceOf(entries.size(), -1);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto* r = dynamic_cast<const RenderableAttachment*>(entries[i].attachment.get());
    // Entries skipped here keep -1 in pieceOf and go into the new skin unchanged; that includes
    // those whose texture is not readable.
    if (!r || !r->region || !r->region->texture || !r->region->texture->isReadable()) continue;
    const Rect& rect = r->region->rect;
    const Texture2D& tex = *r->region->texture;
    // Rounds to whole pixels and keeps the rectangle inside the texture, at least one pixel each
    // way. In a texture 256 wide, x 250.4 with width 10 becomes x 250 with width 6.
    const int rx = std::clamp(static_cast<int>(std::lround(rect.x)), 0, tex.width() - 1);
    const int ry = std::clamp(static_cast<int>(std::lround(rect.y)), 0, tex.height() - 1);
    const int rw = std::clamp(static_cast<int>(std::lround(rect.width)), 1, tex.width() - rx);
    const int rh = std::clamp(static_cast<int>(std::lround(rect.height)), 1, tex.height() - ry);
    const RegionKey key{&tex, rx, ry, rw, rh};
    // Entries showing the same rectangle share one piece, so the picture takes atlas space once.
    auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end()) {
      keys.push_back(key);
      cuts.push_back(CutOut(*r->region, key));
      pieceOf[i] = static_cast<int>(keys.size() - 1);
    } else {
      pieceOf[i] = static_cast<int>(found - keys.begin());
    }
  }

  // Scale all pieces down together until they fit.
  double scale = 1;
  std::vector<Placement> places;
  int usedW = 1, usedH = 1;
  for (;;) {
    // Sizes are worked out afresh from the full-size cuts on each try, so rounding does not build
    // up. A lone piece 1500 wide under a 1024 limit fits on the fifth try, at 984.
    std::vector<std::pair<int, int>> sizes;
    for (const auto& c : cuts) {
      sizes.emplace_back(std::max(1, static_cast<int>(std::floor(c->width * scale))),
                         std::max(1, static_cast<int>(std::floor(c->height * scale))));
    }
    if (Pack(sizes, options.maxAtlasSize, options.padding, places, usedW, usedH)) break;
    scale *= 0.9;
  }
  // Sides grow to a power of two but stop at the limit: 600 used gives 1024, or 800 when the limit
  // is 800. With no pieces the atlas is 1x1.
  const int atlasW = std::min(options.maxAtlasSize, NextPowerOfTwo(std::max(usedW, 1)));
  const int atlasH = std::min(options.maxAtlasSize, NextPowerOfTwo(std::max(usedH, 1)));
  auto texture = std::make_shared<Texture2D>(atlasW, atlasH, options.format, options.mipmaps);
  texture->name = newName;
  std::vector<Color32> atlas(static_cast<std::size_t>(atlasW) * static_cast<std::size_t>(atlasH));
  for (std::size_t p = 0; p < cuts.size(); ++p) {
    const Cut& c = *cuts[p];
    const Placement& at = places[p];
    for (int y = 0; y < at.h; ++y) {
      // Takes the nearest source row at or before the scaled position: a cut 100 high placed at 90
      // reads row 50 for row 45. At full size this is a plain copy.
      const int sy = std::min(c.height - 1, static_cast<int>(y * static_cast<double>(c.height) / at.h));
      for (int x = 0; x < at.w; ++x) {
        const int sx = std::min(c.width - 1, static_cast<int>(x * static_cast<double>(c.width) / at.w));
        Color32 px = c.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(sx)];
        if (options.premultiplyAlpha) {
          // The product is computed as int, so it cannot overflow the byte: 200 at alpha 128 gives
          // 100. `px` is a copy, which keeps the cached cut unchanged.
          px.r = static_cast<std::uint8_t>(px.r * px.a / 255);
          px.g = static_cast<std::uint8_t>(px.g * px.a / 255);
          px.b = static_cast<std::uint8_t>(px.b * px.a / 255);
        }
        atlas[static_cast<std::size_t>(at.y + y) * static_cast<std::size_t>(atlasW) + static_cast<std::size_t>(at.x + x)] = px;
      }
    }
  }
  texture->SetPixels32(atlas);
  texture->Apply(false);

  auto material = std::make_shared<Material>(propertySource);
  material->name = newName;
  material->SetMainTexture(texture);

  auto skin = std::make_shared<Skin>(newName);
  for (const auto& b : source.bones()) skin->AddBone(b);
  for (const auto& c : source.constraints()) skin->AddConstraint(c);
  std::vector<std::shared_ptr<AtlasRegion>> regions(cuts.size());
  for (std::size_t p = 0; p < cuts.size(); ++p) {
    auto region = std::make_shared<AtlasRegion>();
    region->name = newName;
    region->texture = texture;
    region->material = material;
    region->rect = Rect(static_cast<float>(places[p].x), static_cast<float>(places[p].y),
                        static_cast<float>(places[p].w), static_cast<float>(places[p].h));
    regions[p] = std::move(region);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (pieceOf[i] < 0) {
      // The original attachment itself goes in, so both skins share it.
      skin->SetAttachment(entries[i].slotIndex, entries[i].name, entries[i].attachment);
      continue;
    }
    auto copy = entries[i].attachment->Copy();
    // The cast holds because only renderable entries got a piece. Replacing the copy's region
    // pointer, rather than writing through it, leaves the source skin's region alone; width and
    // height stay as they were even when the piece was scaled down.
    static_cast<RenderableAttachment&>(*copy).region = regions[static_cast<std::size_t>(pieceOf[i])];
    skin->SetAttachment(entries[i].slotIndex, entries[i].name, std::move(copy));
  }
  if (options.clearCache) ClearCache();
  return {std::move(skin), std::move(material), std::move(texture)};
}

// Also lets go of the source textures that the entries kept alive.
void SkinRepacker::ClearCache() { Cache().clear(); }

std::size_t SkinRepacker::cacheSize() { return Cache().size(); }

}  // namespace lv::engine::skeleton
