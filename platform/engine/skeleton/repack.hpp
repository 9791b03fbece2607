#pragma once
// Repacking: all the pictures a skin's renderable attachments show, copied into one atlas texture
// with one material, and a new skin whose attachments are copies pointing into the atlas. The
// atlas is no larger than the given size on either side; regions that do not fit at full size are
// scaled down together. Attachments without pixels (no texture) and point attachments are kept as
// they are. The pictures cut out of the source textures are cached across repacks until the cache
// is cleared.
#include <memory>
#include <string>

#include "engine/texture.hpp"

namespace lv::engine {
class Material;
}

namespace lv::engine::skeleton {

class Skin;

struct RepackOptions {
  int maxAtlasSize = 1024;
  int padding = 2;
  TextureFormat format = TextureFormat::RGBA32;
  bool mipmaps = false;
  bool premultiplyAlpha = false;
  bool clearCache = false;  // clear the cache after this repack
};

struct RepackedSkin {
  std::shared_ptr<Skin> skin;
  std::shared_ptr<Material> material;  // a copy of the property source showing the atlas
  std::shared_ptr<Texture2D> texture;  // named like the new skin
};

class SkinRepacker {
 public:
  SkinRepacker() = delete;
  // Throws std::invalid_argument for a max size below 1 or a negative padding.
  static RepackedSkin GetRepackedSkin(const Skin& source, const std::string& newName, const Material& propertySource,
                                      const RepackOptions& options = {});
  static void ClearCache();
  static std::size_t cacheSize();
};

}  // namespace lv::engine::skeleton
