#pragma once
// PurchaseClubItem: the club shop's purchase handler (ShopType::ClubShop, made through
// PurchaseKinds): "club_purchase" into the player's club, whose warehouse must have room; and the
// club's share of other purchases' answers merged into the player's club. Main thread.
#include <memory>

#include "protocol/shop_records.hpp"
#include "store/purchase/base_purchase.hpp"

namespace Lumaville {

struct ClubRewardSetData;

class PurchaseClubItem : public BasePurchase {
 public:
  explicit PurchaseClubItem(const PurchaseItemData& data) : BasePurchase(data) {}
  // The maker PurchaseKinds holds for the club shop.
  static std::shared_ptr<BasePurchase> Make(const PurchaseItemData& data);
  // The club's share of a purchase's answer into the player's club (PurchaseKinds::SetClubShare).
  static void MergeClubShare(const ClubRewardSetData& share);

  void ShowShopItem() override;
  lv::engine::Task<PurchaseCallbackParam> ConfirmBuyItemAsync() override;
  const ClubPurchaseRequest& Request() const { return request_; }

 private:
  ClubPurchaseRequest request_;
};

}  // namespace Lumaville
