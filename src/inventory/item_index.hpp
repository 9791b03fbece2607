#pragma once
// The item index (additive scene Index, its root IndexPanel): a catalogue of every item the master
// data marks for it (indexFlag), owned or not, in the categories avatar, furniture, consume,
// material and etc, by category and subtype, with the bag's sort switch (name, tier, price) and
// the information block showing the sell price with the player's bonus. The catalogue is built
// when the index opens. Main thread.
#include <map>
#include <string>

#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "avatar/panel/bag_item_picker.hpp"
#include "store/shop/base_item_info.hpp"
#include "ui/items/base_show_item.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class SceneManager;
}

namespace Lumaville {

using IndexCatalogue = std::map<ItemCategory, RawItemList>;

class IndexItemData {
 public:
  // The five categories' lists, each in the master data's order, of the records with indexFlag.
  static IndexCatalogue GetIndexItemDataFromRawData();
};

// The sort button of the index.
class UISortItem {
 public:
  static constexpr std::string_view SortIconName = "icon_sort_";

  lv::engine::Ref<lv::engine::ui::Button> switchSortButton;
  lv::engine::Ref<lv::engine::ui::Image> sortImage;
  lv::engine::Ref<lv::engine::ui::Text> sortText;

  void Init(BagItemPicker* bagItemPicker, std::function<void()> onSwitchSort);
  void SetCurrentSortText();
  void SwitchSort();

 private:
  BagItemPicker* itemPicker_ = nullptr;
  std::function<void()> onSwitchSort_;
};

class ShowItemIndex : public BaseShowItem {
 public:
  BagItemPicker itemPicker;
  IndexCatalogue itemDictionaryDict;
  BaseItemInfo* itemInfo = nullptr;
  UISortItem uiSortItem;

  using BaseShowItem::Init;
  void Init(BaseItemInfo* info);
  void SetData();
  void ShowItemBySubtype(const CategoryData& categoryData) override;
  static RawItemList GetItemDictionaryBySubtype(const RawItemList& items, ItemSubtype subtype);
  void OnSelectItem(const UsableItemButtonDataPtr& data);
  void Dispose() override;

  float MaxSubtypeButtonInsideMask() const override { return 6; }
  int ItemPerRow() const override { return 5; }
  float ItemSpaceHeight() const override { return 10; }
  float ItemButtonWidthSize() const override { return 188; }

  // The items of the subtype shown (the grid's records).
  const std::vector<UsableItemButtonDataPtr>& ShownItems() const { return itemPicker.usableItemDatas; }

 private:
  bool shownOnce_ = false;
};

class IndexPanel : public NavigationScene {
 public:
  BaseItemInfo itemInfo;
  ShowItemIndex showItemIndex;

  // The index now open, or null.
  static IndexPanel* Current();
  // The scene under node Index (composition root).
  static void RegisterScene(lv::engine::SceneManager& scenes);

 protected:
  void Initialize() override;
  void OnDestroy() override;
};

}  // namespace Lumaville
