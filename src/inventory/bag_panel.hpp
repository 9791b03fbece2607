#pragma once
// BagPanel: the bag screen and the base of the screens that pick one item from a bag-style grid
// (the gift screen, the profile's item pickers). It keeps the offered items by item category,
// one category tab per category, the subtype tabs of the chosen category, the item grid of the
// chosen subtype through a BagItemPicker, the item-info box of the selected item, the confirm
// button and the sort button with its label. A derived screen fills itemDictionaryDict and uiData
// and overrides the steps it shows differently. Main thread.
#include <map>
#include <memory>
#include <string>

#include "data/item/category_data.hpp"
#include "engine/object.hpp"
#include "inventory/bag_item_picker.hpp"
#include "ui/items/show_item_node.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class BagPanel : public ShowItemNode {
 public:
  // The general-table key of the sort label ("sort_" + the sort's member name) and the sort
  // button's icon prefix.
  static constexpr std::string_view SortTextKeyPrefix = "sort_";
  static constexpr std::string_view SortIconPrefix = "icon_sort_";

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
  void WhenClose() override;

  // The parts of a bag-style screen under its root (the derived screens' templates call it).
  static void BuildParts(BagPanel& panel, lv::engine::GameObject* root);

 protected:
  // Loads the grid with the picker's records (rebuilt or refreshed).
  void LoadGrid(bool regenerateCells);

 private:
  std::string shownItemInfoId_;
};

}  // namespace Lumaville
