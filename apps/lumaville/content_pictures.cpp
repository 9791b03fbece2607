/*
 * Turns a sprite name into pixels to draw, or null, without starting a download. Find looks in
 * found_ first, then asks the current content system: a name the catalog places is loaded once its
 * bundles are on the device, while one it does not place goes straight to the icon table. IconOf
 * fills icons_ from that table when it can first be reached and answers from memory afterwards.
 * Pictures stay in found_, so the pointers Find returns last as long as this object.
 */
#include "content_pictures.hpp"

#include <cstdint>
#include <exception>
#include <string>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "engine/render/icon_drawing.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {
namespace {

namespace content = lv::services::content;
using lv::engine::render::Picture;

// Every bundle the address needs is loaded or cached.
bool OnDevice(content::ContentSystem& system, const std::string& address) {
  // One missing bundle refuses the address; an address with no bundles passes.
  for (const content::CatalogBundle* bundle : system.CurrentCatalog().BundlesOf(address)) {
    if (!system.IsBundleLoaded(bundle->name) && !system.IsBundleCached(bundle->name)) return false;
  }
  return true;
}

const boost::json::object* ObjectMember(const boost::json::object& o, std::string_view key) {
  const boost::json::value* v = o.if_contains(key);
  return v ? v->if_object() : nullptr;
}
const boost::json::string* StringMember(const boost::json::object& o, std::string_view key) {
  const boost::json::value* v = o.if_contains(key);
  return v ? v->if_string() : nullptr;
}

// "#RRGGBB", or "#RRGGBBAA" ("#00000000": the glyph alone, without a tile).
lv::engine::Color32 TintOf(std::string_view hex) {
  unsigned value = 0xDDDDDD;
  unsigned alpha = 255;
  if ((hex.size() == 7 || hex.size() == 9) && hex[0] == '#') {
    try {
      value = static_cast<unsigned>(std::stoul(std::string(hex.substr(1, 6)), nullptr, 16));
      if (hex.size() == 9) alpha = static_cast<unsigned>(std::stoul(std::string(hex.substr(7, 2)), nullptr, 16));
    } catch (const std::exception&) {
      // The colour may already be parsed when the alpha throws, as in "#102030zz", so both go back
      // to their defaults.
      value = 0xDDDDDD;
      alpha = 255;
    }
  }
  // Each cast keeps the low eight bits: 0x112233 gives 0x11, 0x22 and 0x33.
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value),
          static_cast<std::uint8_t>(alpha)};
}

}  // namespace

ContentPictures::ContentPictures() : painter_(std::make_unique<lv::engine::render::IconPainter>()) {}
ContentPictures::~ContentPictures() = default;

const Picture* ContentPictures::Find(const std::string& name) {
  const auto it = found_.find(name);
  // An entry without a picture is an answer too: the name is not looked up again.
  if (it != found_.end()) return it->second ? &*it->second : nullptr;
  content::ContentSystem* system = content::ContentSystem::Current();
  if (!system) return nullptr;
  const content::Catalog& catalog = system->CurrentCatalog();
  if (catalog.Locate(name, content::AssetType::Sprite).empty()) {
    std::optional<Picture>& slot = found_[name];
    if (const Icon* icon = IconOf(name)) slot = painter_->Icon(icon->glyph, icon->tint, kIconSide);
    return slot ? &*slot : nullptr;
  }
  // Nothing is stored in found_ here, so a later call tries again once the bundles have arrived.
  if (!OnDevice(*system, name)) return nullptr;
  content::AssetHandle<content::Sprite> handle = system->LoadAsset<content::Sprite>(name);
  const std::shared_ptr<const content::Sprite> sprite = handle.WaitForCompletion();
  // The shared pointer keeps the sprite alive after its handle is released.
  system->Release(handle);
  std::optional<Picture>& slot = found_[name];
  if (sprite && !sprite->rgba().empty()) {
    slot = Picture{static_cast<int>(sprite->rect().width), static_cast<int>(sprite->rect().height), sprite->rgba()};
  } else if (const Icon* icon = IconOf(sprite ? sprite->name() : name)) {
    slot = painter_->Icon(icon->glyph, icon->tint, kIconSide);
  }
  return slot ? &*slot : nullptr;
}

// The icon table, read once its bundle is on the device; a table that cannot be read is logged
// once and left empty.
const ContentPictures::Icon* ContentPictures::IconOf(const std::string& name) {
  content::ContentSystem* system = content::ContentSystem::Current();
  if (!system) return nullptr;
  if (!icons_) {
    const std::string table(kIconTable);
    if (system->CurrentCatalog().Locate(table, content::AssetType::DataAsset).empty()) {
      icons_.emplace();
    } else {
      // icons_ stays unset, so the next call checks the device again.
      if (!OnDevice(*system, table)) return nullptr;
      // Set before the load, so that a throw below still leaves a table and later calls neither
      // read nor warn again.
      icons_.emplace();
      try {
        content::AssetHandle<content::DataAsset> handle = system->LoadAsset<content::DataAsset>(table);
        const std::shared_ptr<const content::DataAsset> data = handle.WaitForCompletion();
        system->Release(handle);
        if (const boost::json::object* entries = data ? ObjectMember(data->value(), "Icons") : nullptr) {
          for (const auto& [key, value] : *entries) {
            const boost::json::object* entry = value.if_object();
            const boost::json::string* glyph = entry ? StringMember(*entry, "glyph") : nullptr;
            const boost::json::string* tint = entry ? StringMember(*entry, "tint") : nullptr;
            // An entry without a glyph is skipped; one without a tint gets the default colour.
            if (glyph) (*icons_)[std::string(key)] = Icon{std::string(*glyph), TintOf(tint ? std::string_view(*tint) : "")};
          }
        }
      } catch (const std::exception& e) {
        lv::engine::Debug::LogWarning(std::string("The sprite icon table could not be read: ") + e.what());
      }
    }
  }
  auto it = icons_->find(name);
  // A sprite of an atlas group the content lacks ("Material[mat00378__]"): its item's icon.
  if (it == icons_->end()) {
    const std::size_t open = name.find('[');
    if (open != std::string::npos && name.size() > open + 2 && name.back() == ']') {
      // For "Material[mat00378__]", open is 8 and the size 20, so the 10 characters from 9 on are
      // the key. Empty brackets never get here.
      it = icons_->find(name.substr(open + 1, name.size() - open - 2));
    }
  }
  return it == icons_->end() ? nullptr : &it->second;
}

}  // namespace Lumaville
