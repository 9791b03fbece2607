#pragma once
// BaseCraftBookPanel<TItemData, TItemPicker>: the list machinery of a recipe book (the craft book,
// the exchange shop): category tabs and subtype tabs over the listed items (or one tab per
// category holding every subtype), the item grid of the chosen tab through the picker, the
// chosen item's information block with one condition line per resource, and the confirm button,
// shown while every resource is available. New items (by category and subtype) carry red dots; the
// subtypes whose new items were shown are remembered in selectedNotiItemIds for the owner to save.
// A normal player sees only the items of their own gender (or of both); a developer sees all.
// The member definitions are instantiated once per kind, in the kind's own source.
// Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/panel/base_item_picker.hpp"
#include "data/base_reward.hpp"
#include "data/item/category_data.hpp"
#include "inventory/craft/craft_recipe_info.hpp"
#include "ui/items/show_item_node.hpp"

namespace Lumaville {

class BaseUsableItemButton;
class ShopComponentUI;

template <class TItemData, class TItemPicker>
class BaseCraftBookPanel : public ShowItemNode {
 public:
  // The subtype tabs visible at once.
  static constexpr float MaxSubtype = 7;
  using GetSelectedItemDataDelegate = std::function<std::shared_ptr<const TItemData>(const UsableItemButtonDataPtr&)>;
  using SubtypeItemIds = std::map<ItemSubtype, std::vector<std::string>>;

  // The listed items by category, in input order.
  std::map<ItemCategory, RawItemList> itemDictionaryDict;
  // The new item ids by category and subtype.
  NotiItems notiPointDataDict;
  // The new item ids the player has been shown, by subtype.
  SubtypeItemIds selectedNotiItemIds;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  CraftItemInfo craftItemInfo;
  std::unique_ptr<TItemPicker> itemPicker;
  std::shared_ptr<const TItemData> currentSelectCraftItemData;
  std::shared_ptr<const RawItemData> currentRawItemData;
  std::vector<BaseReward> currentCraftItemResources;
  GetSelectedItemDataDelegate GetSelectedItemData;
  bool isRefresh = false;
  bool isCombineAllSubtype = false;
  bool canCraft = false;

  // The tabs of the items (an id missing from the master data is logged and left out); the first
  // category is shown.
  virtual void GenerateCategoryAndSubTypeButton(const std::vector<std::string>& itemIdArray, bool combineAllSubtype);
  void CreateMenuButton() override;
  // A tab of another category than the shown one: highlighted, and its subtype tabs built.
  void ShowSubtypeMenuByMenuButton(MenuButton* menuButton) override;
  void InitSubtypeButton(ItemCategory category);
  void InitAllSubtypeButton(ItemCategory category);
  // The items of the tab's subtype (nothing when that tab is already shown and no refresh was
  // asked); the first item is selected.
  void ShowItemBySubtype(const CategoryData& categoryData);
  // The same over every subtype of the tab's category.
  void ShowAllItem(const CategoryData& categoryData);
  virtual std::string GetShopId() const { return {}; }
  virtual void ShowItemButtons();
  virtual void OnSelectItem(const UsableItemButtonDataPtr& itemData);
  // True when the picker has a selection and it is not this cell.
  virtual bool CheckIfCurrentlySelected(const std::string& currentSelectItemId, const UsableItemButtonDataPtr& itemData);
  std::vector<std::string> GetNotiItemIdList(const CategoryData& categoryData) const;

  // The cells of the shown tab, in grid order.
  const std::vector<UsableItemButtonDataPtr>& ShownItems() const;
  bool IsConfirmShown() const;
  // How many times the grid was filled.
  int FillCount() const { return fillCount_; }

 protected:
  void ShowListedItems(const CategoryData& categoryData, bool wholeCategory);
  void SetConfirmShown(bool shown);
  // The selection's steps: the cell's recipe and its information block; the condition lines and
  // the confirm button; the picker's bookkeeping of the new selection.
  void ShowSelectedItemInfo(const UsableItemButtonDataPtr& itemData);
  void ShowSelectedConditions();
  void TrackSelection(const UsableItemButtonDataPtr& itemData);

 private:
  int fillCount_ = 0;
};

}  // namespace Lumaville
