#pragma once
// Which effect points a worn item lights, by its subtype: the one table of the world and the
// interface avatars (they differ only in which points also carry the item id).
#include <functional>
#include <string>
#include <vector>

#include "protocol/item_enums.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {
struct RawItemData;
}

namespace Orvenic::Hollowmere::Avatar {

struct CostumeVfx {
  // The hats whose effect is shown as an earring effect.
  static const std::vector<std::string>& HatAsEarringVfxException();
  enum class Avatar { World, Interface };
  using SetVfx = std::function<void(Lumaville::eEffectSubFeature point, const std::string& assetName, const std::string& itemId)>;
  // Calls set for each point the item lights (nothing for an item without an effect name or a
  // subtype without points).
  static void ForItem(Lumaville::ItemSubtype subtype, const Lumaville::RawItemData& item, const std::vector<std::string>& hatExceptions,
                      Avatar avatar, const SetVfx& set);
};

}  // namespace Orvenic::Hollowmere::Avatar
