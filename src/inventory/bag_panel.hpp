#pragma once
// BagPanel: the bag screen (panel node Bag) and the base of the screens that pick one item from a
// bag-style grid (the gift screen, the profile's item pickers). It keeps the offered items by item
// category, one category tab per category, the subtype tabs of the chosen category, the item grid
// of the chosen subtype through a BagItemPicker, the item-info box of the selected item, the
// confirm button and the sort button with its label. A derived screen fills itemDictionaryDict and
// uiData and overrides the steps it shows differently.
// The bag itself (its template) shows everything the player owns from the inventory's bag lists:
// the information block with the favourite and lock marks (BagItemInfo), the use button (a
// consumable, through BaseConsume), the sell button (BagSellItem; the can't-sell message for an
// equipped, rented, skill or locked item; none for an item that is not tradable) and the capacity
// counter with its purchase (BagCapacity). Main thread.
#include <map>
#include <memory>
#include <string>

#include "data/item/category_data.hpp"
#include "data/item/item_function.hpp"
#include "engine/object.hpp"
#include "inventory/bag_capacity.hpp"
#include "avatar/panel/bag_item_picker.hpp"
#include "inventory/bag_sell_item.hpp"
#include "inventory/base_consume.hpp"
#include "store/shop/base_item_info.hpp"
#include "inventory/mark_item.hpp"
#include "ui/items/show_item_node.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

// The bag's information block: the base block, the mark panel of the item and its use button.
class BagItemInfo : public BaseItemInfo {
 public:
  // Used one at a time, without the amount question.
  static constexpr Function::MainItemFunction SingleUseOnlyFunctionIds[] = {Function::MainItemFunction::invitationCard,
                                                                            Function::MainItemFunction::gift_box};
  // The most units offered for use and sale at once.
  static constexpr std::int32_t MaxAmountAtOnce = 1000;

  std::int32_t maxAmount = 0;
  BaseConsume consume;
  MarkItem markItem;
  lv::engine::Ref<lv::engine::ui::Button> useItemButton;
  lv::engine::Ref<lv::engine::GameObject> markItemObject;
  lv::engine::Ref<lv::engine::ui::Button> favoriteButton;
  lv::engine::Ref<lv::engine::ui::Button> lockButton;
  // Run after a use or a mark change (the bag shows its current subtype again).
  std::function<void()> RefreshItems;

  // The marks of the item first, then the base block.
  void ShowItemInfo(const RawItemData* rawItemData, bool isSell) override;
  void ClearItemInfo() override;
  // The use button shows exactly when the item can be used; a click uses it.
  void SetConsumeButton(const RawItemData& rawItemData, bool canUse);
  void InitUseToggleMaxAmount(const ItemInstance& itemInstance);
  // The button stops taking clicks; a single-use kind is used at once, else the amount popup.
  void OnConsumeItem(const RawItemData& item);
  void UseItems(const RawItemData& item, ItemSubtype subtype, std::int32_t amount);
  void OnConsumeFinish();
  void OnConsumeCancel();
  bool IsUseButtonShown() const;
  bool UseButtonTakesClicks() const;

 private:
  lv::core::Lifetime lifetime_;
  bool consuming_ = false;
};

class BagPanel : public ShowItemNode {
 public:
  // The general-table key of the sort label ("sort_" + the sort's member name) and the sort
  // button's icon prefix.
  static constexpr std::string_view SortTextKeyPrefix = "sort_";
  static constexpr std::string_view SortIconPrefix = "icon_sort_";
  // The bag's grid: tiles of kCellSize, kCellsPerRow to a row, kGridHeight high.
  static constexpr float kCellSize = 160;
  static constexpr float kCellSpacing = 12;
  static constexpr int kCellsPerRow = 5;
  static constexpr float kGridHeight = 600;

  // The item-info box of the selected item.
  struct ItemInfoBox {
    lv::engine::Ref<lv::engine::GameObject> root;
    lv::engine::Ref<lv::engine::ui::Text> nameText;
    lv::engine::Ref<lv::engine::ui::Text> descriptionText;
  };

  BagPanel();
  BagPanel(const BagPanel&) = delete;
  BagPanel& operator=(const BagPanel&) = delete;
  ~BagPanel() override;

  std::unique_ptr<BagItemPicker> itemPicker;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Button> switchSortButton;
  lv::engine::Ref<lv::engine::ui::Image> sortImage;  // optional
  lv::engine::Ref<lv::engine::ui::Text> sortText;
  ItemInfoBox itemInfo;
  // The bag's own parts (the gift screen and the item pickers leave them unset).
  BagItemInfo bagItemInfo;
  BagCapacity bagCapacity;
  BagSellItem bagSellItem;
  lv::engine::Ref<lv::engine::ui::Button> indexButton;  // opens the item index
  bool isUpdateData = false;
  std::map<ItemCategory, ItemInstanceList> itemDictionaryDict;

  // The selected item in the info box; ClearItemInfo empties it.
  void ShowItemInfo(const UsableItemButtonDataPtr& data);
  void ClearItemInfo();
  const std::string& ShownItemInfoId() const { return shownItemInfoId_; }
  // The sort button's icon name of the current order.
  std::string SortIconName() const;
  // The items offered now (the grid's records).
  const std::vector<UsableItemButtonDataPtr>& ShownItems() const { return itemPicker->usableItemDatas; }

  // One tab per category of uiData; opens the category of the first open parameter (an
  // ItemCategory), or the first tab when none is given.
  virtual void GenerateCategoryAndSubTypeButton();
  // The items of one subtype, and where the selected item is among them (-1 when absent).
  static ItemInstanceList GetItemDictionaryBySubtype(const ItemInstanceList& items, ItemSubtype subtype,
                                                     int& selectedIndex, const std::string& selectedItemId);
  void SetSortText();
  virtual void SwitchSort();
  // Nothing for the tab already shown; otherwise highlights it and builds its subtype tabs.
  void ShowSubtypeMenuByMenuButton(MenuButton* menuButton) override;
  void ShowItemBySubtype(const CategoryData& categoryData) { ShowItemBySubtype(categoryData, true); }
  // The grid of the subtype: rebuilt when regenerateCells, else refreshed in place.
  virtual void ShowItemBySubtype(const CategoryData& categoryData, bool regenerateCells);
  virtual void OnSelectItem(const UsableItemButtonDataPtr& data);
  void WhenOpen() override;
  void WhenClose() override;
  void OnUiAnimationComplete() override;
  // The bag's lists from the inventory, the tabs and the sort label.
  virtual void InitDataAndUi();
  // Shows the current subtype again from the inventory.
  void ShowItemByCurrentSubtype();
  void InitSellButton(const RawItemData& rawItemData, std::int32_t remainingUses);
  void InitCantSellButton(bool shouldHideSellButton);
  // Whether this panel is the bag (its template made it so).
  bool IsBag() const { return isBag_; }
  // What the sell button does now: "sell", "cant-sell" or "" when it is hidden.
  const std::string& SellButtonState() const { return sellButtonState_; }

  // The inventory's bag lists by category.
  static std::map<ItemCategory, ItemInstanceList> BagItemLists();
  // The bag now open, or null.
  static BagPanel* Current();
  // When a bag is open, it shows its current subtype again.
  static void RefreshItems();

  // The parts of a bag-style screen under its root (the derived screens' templates call it).
  static void BuildParts(BagPanel& panel, lv::engine::GameObject* root);
  // The bag's template (node Bag) and its registration (composition root).
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 protected:
  // Loads the grid with the picker's records (rebuilt or refreshed).
  void LoadGrid(bool regenerateCells);

 private:
  std::string shownItemInfoId_;
  std::string sellButtonState_;
  bool isBag_ = false;
  bool opened_ = false;
};

}  // namespace Lumaville
