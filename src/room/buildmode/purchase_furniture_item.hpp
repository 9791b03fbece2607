#pragma once
// PurchaseFurnitureItem: the build-mode shop's purchase handler (ShopType::BuildModeShop, made through
// PurchaseKinds): "purchase_and_update_area" with the room's shown layout; only wallpapers and
// floors need room in the bag, the other pieces stand in the room. Main thread.
#include <memory>

#include "protocol/shop_records.hpp"
#include "store/purchase/base_purchase.hpp"

namespace Lumaville {

class RoomManager;

class PurchaseFurnitureItem : public BasePurchase {
 public:
  explicit PurchaseFurnitureItem(const PurchaseItemData& data) : BasePurchase(data), room_(data.Room) {}
  // The maker PurchaseKinds holds for the build-mode shop.
  static std::shared_ptr<BasePurchase> Make(const PurchaseItemData& data);

  void ShowShopItem() override;
  lv::engine::Task<PurchaseCallbackParam> ConfirmBuyItemAsync() override;
  const PurchaseAndUpdateAreaPayload& Request() const { return request_; }

 private:
  RoomManager* room_ = nullptr;
  PurchaseAndUpdateAreaPayload request_;
};

}  // namespace Lumaville
