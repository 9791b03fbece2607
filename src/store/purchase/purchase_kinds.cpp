/*
 * Passes the club's share on to the function held at the time and lists the table's exchangeable
 * entries, each with a check whether it is filled and a reset that empties it. Checks and resets
 * look up StoreTown::Own() when they run, so they act on the table in use then and not on one
 * remembered from listing time.
 */
#include "store/purchase/purchase_kinds.hpp"

#include "core/slot_list.hpp"
#include "store/store_town.hpp"

namespace Lumaville {

void PurchaseKinds::MergeClubShare(const ClubRewardSetData& share) const {
  if (clubShare_ != nullptr) clubShare_(share);
}

void PurchaseKinds::AddSlots(SlotList& list) {
  struct Kind {
    ShopType kind;
    const char* name;
    const char* filledBy;
  };
  static constexpr Kind kKinds[] = {
      {ShopType::BuildModeShop, "`PurchaseKinds` build-mode shop's purchases",
       "`StoreTown::Own().Set(ShopType::BuildModeShop, &PurchaseFurnitureItem::Make);`"},
      {ShopType::ClubShop, "`PurchaseKinds` club shop's purchases",
       "`StoreTown::Own().Set(ShopType::ClubShop, &PurchaseClubItem::Make);`"},
  };
  // Each callback carries its own copy of the shop type, so a row added to kKinds gets its check
  // and reset without further code.
  for (const Kind& kind : kKinds) {
    list.Add(
        kind.name, "store", kind.filledBy, [k = kind.kind] { return StoreTown::Own().Of(k) != nullptr; },
        [k = kind.kind] { StoreTown::Own().Set(k, nullptr); });
  }
  list.Add(
      "`PurchaseKinds` club's share of a purchase", "store",
      "`StoreTown::Own().SetClubShare(&PurchaseClubItem::MergeClubShare);`",
      [] { return StoreTown::Own().HeldClubShare() != nullptr; }, [] { StoreTown::Own().SetClubShare(nullptr); });
  list.Add(
      "`PurchaseKinds` club gacha's counter", "store",
      "`StoreTown::Own().SetClubGachaCount(&ClubManager::GetOwnClubGachaCount);`",
      [] { return StoreTown::Own().HeldClubGachaCount() != nullptr; },
      [] { StoreTown::Own().SetClubGachaCount(nullptr); });
}

}  // namespace Lumaville
