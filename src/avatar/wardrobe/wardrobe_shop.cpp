/*
 * Makes the wardrobe's shop through a replaceable function pointer, giving null when none is set,
 * and describes that pointer to the slot list with a test for being filled and a way to empty it.
 */
#include "avatar/wardrobe/wardrobe_shop.hpp"

#include "avatar/avatar_town.hpp"
#include "core/slot_list.hpp"

namespace Lumaville {

std::unique_ptr<WardrobeShop> WardrobeShops::Make(lv::engine::Transform* at) const {
  return maker_ != nullptr ? maker_(at) : nullptr;
}

void WardrobeShops::AddSlots(SlotList& list) {
  list.Add(
      "`WardrobeShops` the wardrobe's costume shop", "avatar",
      "`AvatarTown::Own().shops.Set(&ChangeCostumeShop::Make);`",
      [] { return AvatarTown::Own().shops.Held() != nullptr; }, [] { AvatarTown::Own().shops.Set(nullptr); });
}

}  // namespace Lumaville
