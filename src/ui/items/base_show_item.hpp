#pragma once
// BaseSubModuleUI: the plain base of a panel's sub-modules (a root object shown and hidden).
// BaseShowItem: the arrangement of item screens: a row of category tabs (MenuButton), a vertical
// list of pooled subtype buttons (SubtypeMenuButton) for the chosen category, and a recycling grid
// of item tiles for the chosen subtype, with a picture shown when the grid is empty. The derived
// screen fills uiData (and notiItemDict), then calls Init, SetupScroll, CreateMenuButtons and
// ShowFirstMenu; its ShowItemBySubtype fills the grid and calls UpdateSubtype. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "data/item/category_data.hpp"
#include "protocol/item_enums.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "ui/items/item_menu_parts.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/lists/base_loop_scroll_controller.hpp"
#include "ui/widgets/menu_button.hpp"

namespace Lumaville {

class BaseSubModuleUI {
 public:
  virtual ~BaseSubModuleUI() = default;

  lv::engine::Ref<lv::engine::GameObject> panelObject;
  bool IsInit = false;

  virtual void Init() {}
  virtual void Show();
  virtual void Hide();
  virtual void Dispose() {}
};

// How far one press of a snap button moves a column of `count` buttons of which `insideMask` fit
// in the window: 1 / (count - insideMask), and 0 when all of them fit.
float SubtypeSnapSpeed(std::size_t count, float insideMask);

class BaseShowItem : public BaseSubModuleUI {
 public:
  using TypeMenu = ItemMenuParts::TypeMenu;
  using CategoryMenu = ItemMenuParts::CategoryMenu;
  using NotiItems = ItemMenuParts::NotiItems;

  BaseShowItem() = default;
  BaseShowItem(const BaseShowItem&) = delete;
  BaseShowItem& operator=(const BaseShowItem&) = delete;

  // The template's parts.
  lv::engine::Ref<lv::engine::ui::ScrollRect> subtypeButtonScrollRect;
  lv::engine::Ref<SubtypeMenuButton> subtypeButtonPrefab;
  lv::engine::Ref<lv::engine::ui::Button> snapUpButton;
  lv::engine::Ref<lv::engine::ui::Button> snapDownButton;
  lv::engine::Ref<lv::engine::Transform> menuButtonContainer;
  lv::engine::Ref<MenuButton> menuButtonPrefab;
  lv::engine::Ref<lv::engine::ui::Image> noItemImage;  // optional
  VerticalScrollController verticalScrollController;
  lv::engine::Ref<lv::engine::ui::Text> subtypeText;  // optional
  float maxSubtypeButtonInsideMask = 1;
  int itemPerRow = 1;
  float itemSpaceHeight = 0;
  float itemButtonWidthSize = 0;

  // Filled by the derived screen. The categories keep the order of the map (their value order).
  CategoryMenu uiData;
  std::optional<NotiItems> notiItemDict;

  void Init() override;
  void Hide() override;
  void Dispose() override;

  virtual float MaxSubtypeButtonInsideMask() const { return maxSubtypeButtonInsideMask; }
  virtual int ItemPerRow() const { return itemPerRow; }
  virtual float ItemSpaceHeight() const { return itemSpaceHeight; }
  virtual float ItemButtonWidthSize() const { return itemButtonWidthSize; }
  virtual void ShowItemBySubtype(const CategoryData& categoryData) { (void)categoryData; }
  virtual void UpdateSubtype(const CategoryData& categoryData);
  virtual void CreateMenuButtons();
  virtual void CreateSubtypeButtonsByMenuButton(MenuButton* menuButton);

  float SnapSpeed() const;
  void SetupScroll();
  void ShowFirstMenu();
  void UpdateMenuButton(MenuButton* menuButton);
  void CreateNewSubtypeButtonsByCategoryAndSelectFirst(ItemCategory category);
  void ClearSubtypeButton();
  // Forgets the subtype tabs taken from the pool without handing them back: for a screen whose
  // objects are being destroyed, where the tabs go with them.
  void ForgetSubtypeButtons() { currentSubtypeButtonList.clear(); }
  bool GetNotiStatusByCategoryData(ItemCategory category, ItemSubtype subtype) const;
  void CreateSubtypeButton(const CategoryData& categoryData, std::function<void(const CategoryData&)> onClick,
                           bool isNoti = false);
  void ShowFirstSubtypeItemButtons();
  void UpdateSubtypeButton(const CategoryData& categoryData);
  void ClearItemAndShowNoItem();
  void ShowNoItem();
  void HideNoItem();

  const CategoryData& CurrentShowCategoryData() const { return currentShowCategoryData; }
  void SetCurrentShowCategoryData(CategoryData data) { currentShowCategoryData = std::move(data); }
  const std::vector<lv::engine::Ref<SubtypeMenuButton>>& CurrentSubtypeButtonList() const {
    return currentSubtypeButtonList;
  }
  // The tabs by category, in the order they were made.
  const std::vector<std::pair<ItemCategory, lv::engine::Ref<MenuButton>>>& MenuButtons() const {
    return menuButtonDict;
  }

 private:
  ItemMenuParts::Tabs menuButtonDict;
  CategoryData currentShowCategoryData;
  std::vector<lv::engine::Ref<SubtypeMenuButton>> currentSubtypeButtonList;
  ItemMenuParts::SnapButtons snapButtons;
};

}  // namespace Lumaville
