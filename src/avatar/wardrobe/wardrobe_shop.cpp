#include "avatar/wardrobe/wardrobe_shop.hpp"

#include "avatar/avatar_town.hpp"
#include "core/slot_list.hpp"

namespace Lumaville {

std::unique_ptr<WardrobeShop> WardrobeShops::Make(lv::engine::Transform* at) const {
  return maker_ != nullptr ? maker_(at) : nullptr;
}

void WardrobeShops::AddSlots(SlotList& list) {
  list.Add(
      "`WardrobeShops` the wardrobe's costume shop", "avatar", "`AvatarTown::Own().Set(&ChangeCostumeShop::Make);`",
      [] { return AvatarTown::Own().Held() != nullptr; }, [] { AvatarTown::Own().Set(nullptr); });
}

}  // namespace Lumaville
