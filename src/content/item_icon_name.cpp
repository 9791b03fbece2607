/*
 * Turns an item id into a name for its icon, treating a load that throws like one that finds
 * nothing: both go on to the address lookup.
 */
#include "content/item_icon_name.hpp"

#include <exception>

#include "content/sprite_loader.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

std::string ItemIconName(const std::string& itemId, std::optional<CategoryData> categoryData) {
  if (itemId.empty()) return {};
  try {
    if (const SpriteLoader::Sprite sprite = SpriteLoader::LoadItemIcon(itemId, categoryData)) return sprite->name();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("No icon for " + itemId + ": " + e.what());
  }
  std::string address;
  // Moved only here, after the load has used it.
  if (SpriteLoader::GetItemSpriteKey(itemId, "", std::move(categoryData), address)) return address;
  return {};
}

}  // namespace Lumaville
