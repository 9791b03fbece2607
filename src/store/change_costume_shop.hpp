#pragma once
// ChangeCostumeShop: the costume shop inside the wardrobe (the wardrobe's WardrobeShop, made by
// Make, whose maker the composition root hands the avatar). It builds the shop's data model for the
// player's gender (BaseShopUIAndItemData: the subtypes its items fall in, the badged subtypes, and
// one instance per item), keeps the tab's currency bar and owned-count label, and turns the
// costumes tried on into one purchase on the confirmation node (one of each). The wardrobe hears a
// purchase only when it succeeded. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/wardrobe/wardrobe_shop.hpp"
#include "base/json/ordered_map.hpp"
#include "core/lifetime.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/object.hpp"
#include "player/inventory.hpp"
#include "store/purchase_item_data.hpp"
#include "ui/items/item_menu_parts.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville {

class BaseShopUIAndItemData;
class ShowOwnCount;
namespace Store {
class ShowCurrency;
}

class ChangeCostumeShop final : public WardrobeShop, public lv::core::WithLifetime {
 public:
  lv::engine::Ref<Store::ShowCurrency> showCurrency;
  lv::engine::Ref<::Lumaville::ShowOwnCount> showOwnCount;

  // The wardrobe's shop with its currency bar and owned count built under at (the maker the
  // composition root hands the avatar, WardrobeShops).
  static std::unique_ptr<WardrobeShop> Make(lv::engine::Transform* at);

  void Init(std::string shopId, Gender gender, std::function<void()> onBought) override;
  const std::string& ShopId() const override { return shopId_; }
  const ItemInstanceList& ShopItemInstanceList() const override { return shopItemInstanceList_; }
  // The shop's category tree, badge items and items for the gender (empty before Init).
  const BaseShopUIAndItemData& AvatarShopData() const;
  const ItemMenuParts::CategoryMenu& CategoryMenu() const override;
  const ItemMenuParts::NotiItems& NotiItems() const override;
  ::Lumaville::ShowOwnCount* ShowOwnCount() const override { return showOwnCount.Get(); }

  // The currency bar shown with the player's wallet (no effect) / hidden.
  void OnShowShop() override;
  void OnHideShop() override;
  // Nothing tried on: the notice "no_item_select". Otherwise the confirmation node for the tried
  // items, one of each, in this shop.
  void BuyNewEquipItem(const TriedItems& newEquipItemDict) override;
  // The purchase the confirmation node is given for the tried items.
  PurchaseItemData PurchaseOf(const TriedItems& newEquipItemDict);
  // A successful purchase: the wallet shown again with its effect, and the wardrobe told.
  void OnBuyComplete(const PurchaseCallbackParam& result);

 private:
  std::string shopId_;
  // An empty model until Init.
  static std::shared_ptr<BaseShopUIAndItemData> NoShopData();
  std::shared_ptr<BaseShopUIAndItemData> avatarShopData_ = NoShopData();
  ItemInstanceList shopItemInstanceList_;
  std::function<void()> onBought_;
};

}  // namespace Lumaville
