#pragma once
// ShowItemNode: the base of the panels that list items by category (bag, avatar and costume
// panels, room editor, craft book, fusion, ...): a row of category buttons, a scrolling column of
// pooled subtype buttons with up and down snap buttons, and new-item marks on both; the derived
// panel fills uiData and notiItemDict and the item grid through the node's list filler.
// Main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/item/category_data.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "ui/items/item_menu_parts.hpp"
#include "ui/lists/start_infinite_loop.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class ShowItemNode : public NavigationNode {
 public:
  using TypeMenu = ItemMenuParts::TypeMenu;
  using CategoryMenu = ItemMenuParts::CategoryMenu;
  using NotiItems = ItemMenuParts::NotiItems;

  Qv::StartInfiniteLoop startInfiniteLoop;
  float maxSubtypeButtonInsideMask = 1;
  lv::engine::Ref<lv::engine::ui::ScrollRect> subtypeButtonScrollRect;
  lv::engine::Ref<SubtypeMenuButton> subtypeButtonPrefab;
  lv::engine::Ref<lv::engine::ui::Button> snapUpButton;
  lv::engine::Ref<lv::engine::ui::Button> snapDownButton;
  lv::engine::Ref<lv::engine::Transform> menuButtonContainer;
  lv::engine::Ref<MenuButton> menuButtonPrefab;
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> loopScrollRect;  // optional
  lv::engine::Ref<lv::engine::ui::Text> subtypeText;
  lv::engine::Ref<lv::engine::ui::Image> noItemImage;  // optional

  CategoryMenu uiData;
  std::optional<NotiItems> notiItemDict;

  const CategoryData& CurrentCategoryData() const { return currentCategoryData; }
  void SetCurrentCategoryData(CategoryData data) { currentCategoryData = std::move(data); }
  const ItemMenuParts::SubtypeButtons& CurrentSubtypeButtonList() const { return currentSubtypeButtonList; }
  const ItemMenuParts::Tabs& MenuButtons() const { return menuButtonDict; }

  // 1 / (buttons - window), 0 when all fit.
  float SnapSpeed() const;

  void WhenOpen() override;
  void WhenClose() override;
  void SetupScroll();
  virtual void OnUiAnimationComplete();
  virtual void CreateMenuButton();
  virtual void ShowSubtypeMenuByMenuButton(MenuButton* menuButton) { UpdateMenuButton(menuButton); }
  virtual void UpdateSubtypeButton(const CategoryData& categoryData);
  void UpdateMenuButton(MenuButton* menuBtn);
  // Rebuilds the column for the category (a category missing from uiData keeps the current
  // buttons) and shows the first subtype's items.
  void InitSubtypeButton(ItemCategory category, std::function<void(const CategoryData&)> showItemBySubtype);
  void CreateSubtypeButton(const CategoryData& categoryData, std::function<void(const CategoryData&)> showItemBySubtype,
                           bool isNoti);
  void ClearSubtypeButton();
  bool GetNotiStatusByCategory(ItemCategory category) const;
  bool GetNotiStatusByCategoryData(ItemCategory category, ItemSubtype subtype) const;
  std::optional<std::vector<std::string>> GetNotiItems(const CategoryData& categoryData) const;
  void RefreshCurrentCategoryDataNoti();
  void RefreshNoti();
  void ShowNoItem();
  void HideNoItem();
  // The subtype column (a vertical scroll list) and its pooled button template under `at`, set as
  // this node's (the item screens' templates call it).
  void BuildSubtypeColumn(lv::engine::Transform* at);
  // That column placed with its top left corner at `topLeft` from its parent's, `size` large, its
  // tabs stacked down it and as wide as the column leaves room for.
  void PlaceSubtypeColumn(lv::engine::Vector2 topLeft, lv::engine::Vector2 size);
  // The category tabs' container "Categories" and their hidden template "MenuButton" (a button
  // with its image and a "Label" text) under `at`, set as this node's.
  void BuildCategoryTabs(lv::engine::Transform* at);
  // Those tabs placed in a row with its top left corner at `topLeft` from its parent's, `rowSize`
  // large, each tab `tabSize` with its name centred on it.
  void PlaceCategoryTabs(lv::engine::Vector2 topLeft, lv::engine::Vector2 rowSize, lv::engine::Vector2 tabSize);

 protected:
  // Records a tab that the panel laid out itself as the category's (in place of one it had).
  void AddMenuButton(ItemCategory category, MenuButton* button);

 private:
  ItemMenuParts::SubtypeButtons currentSubtypeButtonList;
  ItemMenuParts::Tabs menuButtonDict;
  CategoryData currentCategoryData{ItemCategory::unknown, ItemType::unknown, ItemSubtype::unknown};
  ItemMenuParts::SnapButtons snapButtons;
};

}  // namespace Lumaville
