#pragma once
// The club warehouse, a module of the club panel that stands on its own: ClubWarehouse lists the
// furniture the player's club holds by subtype in a grid of five a row, with the count of the whole
// furniture category against the warehouse's capacity; ClubDiscard lets the head and the admins
// throw held items away; ClubWarehouseCap buys more warehouse places for the club in moon, up to
// the club's bonus limit. The panel hosts it as one of its modules (Build under its content, Init
// when the tab opens, Show and Hide with the tab). Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "inventory/bag_capacity.hpp"
#include "avatar/panel/bag_item_picker.hpp"
#include "store/shop/base_item_info.hpp"
#include "ui/items/base_show_item.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville {

class ClubDiscard {
 public:
  lv::engine::Ref<lv::engine::ui::Button> discardItemButton;
  // Run after a successful discard.
  std::function<void()> onDiscard;
  // The player may discard (the kick privilege: head or admin).
  bool CanDiscard = false;

  // The button shows exactly when the player may discard; a tap asks how many of the held amount.
  void SetDiscardButton(std::int32_t amount, const std::string& itemId);
  void SetActiveDiscardButton(bool canDiscard);
  void OnClickDiscardItem(std::int32_t maxValue, const std::string& itemId);
  // The discard request under the alpha overlay; "discard_suc" and onDiscard on success.
  static lv::engine::Task<bool> OnConfirmDiscard(lv::core::LifetimeToken alive, ClubDiscard* discard, std::string itemId,
                                                 std::int32_t amount);

  lv::core::LifetimeToken AliveToken() const { return lifetime_.Token(); }

 private:
  lv::core::Lifetime lifetime_;
};

class ClubWarehouseCap : public BaseCapacity {
 public:
  std::int32_t StartBagCap() const override;
  // The player's club's itemCapacityBonus.
  std::int32_t BagCapBonus() const override;
  std::int32_t Cost() const override;
  std::int32_t BonusLimit() const override;
  std::string TitleLocalizeKey() const override { return "title_add_warehouse"; }
  std::string MessageLocalizeKey() const override { return "popup_add_warehouse"; }
  // The wallet must hold amount x Cost in moon (its alert otherwise); then the club's purchase of
  // the places under the alpha overlay, "noti_buy_suc" and the capacity shown again.
  lv::engine::Task<void> OnConfirmAddCap(std::int32_t amount) override;
};

class ClubWarehouse : public BaseShowItem {
 public:
  static constexpr float kMaxSubtypeButtonInsideMask = 5;
  static constexpr int kItemPerRow = 5;
  static constexpr float kItemSpaceHeight = 10;
  static constexpr float kItemButtonWidthSize = 188;

  BagItemPicker itemPicker;
  // The club inventory's items by category.
  std::map<ItemCategory, ItemInstanceList> itemDictionaryDict;
  BaseItemInfo itemInfo;
  ClubWarehouseCap clubWarehourseCap;
  ClubDiscard clubDiscard;
  // The next subtype display rebuilds even for the subtype shown.
  bool isDataUpdate = false;

  // The module's widgets under the parent (its grid, its subtype column, its info, the discard and
  // add-capacity buttons and the capacity text).
  void Build(lv::engine::Transform* parent);

  void Init() override;
  float MaxSubtypeButtonInsideMask() const override { return kMaxSubtypeButtonInsideMask; }
  int ItemPerRow() const override { return kItemPerRow; }
  float ItemSpaceHeight() const override { return kItemSpaceHeight; }
  float ItemButtonWidthSize() const override { return kItemButtonWidthSize; }
  void ShowItemBySubtype(const CategoryData& categoryData) override;

  // The category's instances of that subtype in the category's order; isExist tells whether the
  // selected item is among them.
  ItemInstanceList GetItemDictionaryBySubtype(ItemCategory categoryItem, ItemSubtype subType, bool& isExist,
                                              const std::string& selectedItemId) const;
  void OnSelectItem(const UsableItemButtonDataPtr& itemData);
  void DeSelectCurrentItem();
  void OnDiscardSuccess();

  // The instances shown by the last subtype display.
  const ItemInstanceList& ShownItems() const { return shownItems_; }
  // The furniture category's instances counted for the capacity display.
  std::int32_t CountedItems() const;

 private:
  void ReadClubItems();
  ItemInstanceList shownItems_;
};

}  // namespace Lumaville
