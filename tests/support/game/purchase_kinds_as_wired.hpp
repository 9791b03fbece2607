#pragma once
// The purchase handlers of the build-mode shop and the club shop registered as the composition root
// registers them, for the life of the object (a test that buys in those shops without wiring the
// client).
#include "room/buildmode/purchase_furniture_item.hpp"
#include "social/club/purchase_club_item.hpp"
#include "store/store_town.hpp"

namespace lv::test {

class PurchaseKindsAsWired {
 public:
  PurchaseKindsAsWired() {
    using namespace ::Lumaville;
    StoreTown::Own().Set(ShopType::BuildModeShop, &PurchaseFurnitureItem::Make);
    StoreTown::Own().Set(ShopType::ClubShop, &PurchaseClubItem::Make);
    StoreTown::Own().SetClubShare(&PurchaseClubItem::MergeClubShare);
  }
  ~PurchaseKindsAsWired() {
    using namespace ::Lumaville;
    StoreTown::Own().Set(ShopType::BuildModeShop, nullptr);
    StoreTown::Own().Set(ShopType::ClubShop, nullptr);
    StoreTown::Own().SetClubShare(nullptr);
  }
  PurchaseKindsAsWired(const PurchaseKindsAsWired&) = delete;
  PurchaseKindsAsWired& operator=(const PurchaseKindsAsWired&) = delete;
};

}  // namespace lv::test
