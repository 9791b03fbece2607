#pragma once
// The club shop, a module of the club panel that stands on its own: ClubShop sells the furniture of
// the club shop by subtype in a grid of five a row, the information block showing the club's own
// count of the selected item; ClubShopBuy asks how many (at most 99) and buys them through the
// confirm-purchase node as a club purchase, into the club's warehouse, paid by the player. The panel
// hosts it as one of its modules (Build under its content, Init when the tab opens, Show and Hide
// with the tab). Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "avatar/panel/base_item_picker.hpp"
#include "engine/object.hpp"
#include "store/shop/base_item_info.hpp"
#include "store/purchase_item_data.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"
#include "ui/items/base_show_item.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville {

namespace Store {
class ShowCurrency;
}

class ClubShopBuy {
 public:
  lv::engine::Ref<lv::engine::ui::Button> buyButton;
  lv::engine::Ref<Store::ShowCurrency> showCurrency;
  // The information block's refresh of the owned count, given the club's instance of the item.
  std::function<void(const std::shared_ptr<ItemInstance>&)> refreshOwnItem;
  std::string shopId;

  void Init(std::function<void(const std::shared_ptr<ItemInstance>&)> refreshOwnItem, std::string shopId);
  void ShowCurrency();
  void HideCurrency();
  // The buy button asks for the amount of this item (the slide-value popup, 1 to 99).
  void InitBuyButton(const std::shared_ptr<const RawItemData>& rawItemData);
  // Opens the confirm-purchase node with the club purchase of the amount.
  void OnConfirmAmount(std::int32_t amount, const std::string& itemId);
  // The purchase the confirm node is handed: the club shop's kind, the shop, {item: amount}.
  PurchaseItemData OnConfirmAmountShopItem(const std::string& itemId, std::int32_t amount);
  // A purchase's outcome: on success the owned count and the wallet shown again.
  void OnBuyComplete(const PurchaseCallbackParam& result, const std::string& itemId);
};

class ClubShop : public BaseShowItem {
 public:
  static constexpr float kMaxSubtypeButtonInsideMask = 5;
  static constexpr int kItemPerRow = 5;
  static constexpr float kItemSpaceHeight = 10;
  static constexpr float kItemButtonWidthSize = 188;
  static constexpr ItemCategory ShopCategory = ItemCategory::furniture;

  BaseItemPicker itemPicker;
  BaseItemInfo itemInfo;
  ClubShopBuy clubShopBuy;
  std::unique_ptr<BaseShopUIAndItemData> shopData;
  // The club's owned count of the item shown in the information block.
  lv::engine::Ref<lv::engine::ui::Text> ownText;

  // "shop_club": the club shop of the game's configuration.
  static std::string ShopId();

  void Build(lv::engine::Transform* parent);

  void Init() override;
  void Show() override;
  void Hide() override;
  float MaxSubtypeButtonInsideMask() const override { return kMaxSubtypeButtonInsideMask; }
  int ItemPerRow() const override { return kItemPerRow; }
  float ItemSpaceHeight() const override { return kItemSpaceHeight; }
  float ItemButtonWidthSize() const override { return kItemButtonWidthSize; }
  void ShowItemBySubtype(const CategoryData& categoryData) override;
  void OnSelectItem(const UsableItemButtonDataPtr& itemData);
  void InitShopUIData();
  void RefreshOwnItem(const std::shared_ptr<ItemInstance>& instance);

  // The items shown by the last subtype display, and the item selected.
  const std::vector<std::shared_ptr<const RawItemData>>& ShownItems() const { return shownItems_; }
  const std::string& SelectedItemId() const { return selectedItemId_; }

 private:
  std::vector<std::shared_ptr<const RawItemData>> shownItems_;
  std::string selectedItemId_;
};

// The grid parts of a club module (subtype column, item grid, empty picture) under the parent.
void BuildClubItemGrid(BaseShowItem& module, lv::engine::Transform* parent, const std::string& name);

}  // namespace Lumaville
