/*
 * Takes an item screen from category tab to subtype button to item grid. Choosing a tab rebuilds
 * the subtype buttons and passes the first one's data to the virtual ShowItemBySubtype, where a
 * derived screen fills the grid and calls back into UpdateSubtype. UpdateSubtype records the shown
 * category and subtype, and that record is what keeps a second press on the same tab from
 * rebuilding the column.
 */
#include "ui/items/base_show_item.hpp"

#include <algorithm>
#include <utility>

#include "base/json/enum_names.hpp"
#include "ui/items/item_menu_parts.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

void BaseSubModuleUI::Show() {
  if (lv::engine::GameObject* go = panelObject.Get()) go->SetActive(true);
}

void BaseSubModuleUI::Hide() {
  if (lv::engine::GameObject* go = panelObject.Get()) go->SetActive(false);
}

float SubtypeSnapSpeed(std::size_t count, float insideMask) {
  const float n = static_cast<float>(count);
  // With 8 buttons and 5 in the window, 3 are out of sight and the result is 1/3, so three presses
  // cross the whole column. This test comes first to keep the divisor above zero.
  if (insideMask >= n) return 0;
  return 1.0f / (n - insideMask);
}

float BaseShowItem::SnapSpeed() const {
  return SubtypeSnapSpeed(currentSubtypeButtonList.size(), MaxSubtypeButtonInsideMask());
}

void BaseShowItem::Init() {
  if (lv::engine::ui::ScrollRect* scroll = subtypeButtonScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
  verticalScrollController.TryResetScroll();
}

void BaseShowItem::SetupScroll() {
  // The speed is passed as a function, not as a number, because the column is still empty at this
  // point and its button count changes with each category.
  snapButtons.Wire(snapUpButton.Get(), snapDownButton.Get(), subtypeButtonScrollRect, [this] { return SnapSpeed(); });
  verticalScrollController.SetupScroll();
  verticalScrollController.SetContentGridSize(ItemButtonWidthSize(), ItemPerRow(), ItemSpaceHeight());
}

void BaseShowItem::CreateMenuButtons() {
  for (const auto& [category, types] : uiData) {
    // A second call makes no second set of tabs: each category that already has one is logged and
    // skipped.
    if (ItemMenuParts::FindTab(menuButtonDict, category) != nullptr) {
      lv::engine::Debug::LogError("Category tab already made: " + lv::EnumToString(category));
      continue;
    }
    MenuButton* tab = ItemMenuParts::MakeTab(menuButtonPrefab.Get(), menuButtonContainer.Get());
    if (tab == nullptr) continue;
    // The press goes through the virtual CreateSubtypeButtonsByMenuButton, so a derived screen can
    // change what a tab does.
    tab->Init([this](MenuButton* b) { CreateSubtypeButtonsByMenuButton(b); }, category, false);
    menuButtonDict.emplace_back(category, tab);
  }
}

void BaseShowItem::ShowFirstMenu() {
  if (menuButtonDict.empty()) return;
  MenuButton* first = menuButtonDict.front().second.Get();
  if (first == nullptr) return;
  // Marked here as well as in the next call, which returns before marking when the tab's category
  // is already the current one.
  UpdateMenuButton(first);
  CreateSubtypeButtonsByMenuButton(first);
}

void BaseShowItem::UpdateMenuButton(MenuButton* menuButton) { ItemMenuParts::SelectOnly(menuButtonDict, menuButton); }

void BaseShowItem::CreateSubtypeButtonsByMenuButton(MenuButton* menuButton) {
  // The current category is the one last stored by UpdateSubtype or SetCurrentShowCategoryData. A
  // ShowItemBySubtype that doesn't call UpdateSubtype leaves it stale, and this test then compares
  // with the wrong category.
  if (menuButton == nullptr || menuButton->Category() == currentShowCategoryData.category) return;
  UpdateMenuButton(menuButton);
  CreateNewSubtypeButtonsByCategoryAndSelectFirst(menuButton->Category());
}

void BaseShowItem::CreateNewSubtypeButtonsByCategoryAndSelectFirst(ItemCategory category) {
  // The list holds one category at a time, so the old buttons go back to the pool before new ones
  // are taken.
  ClearSubtypeButton();
  ItemMenuParts::ForEachSubtype(uiData, category, [this](const CategoryData& data) {
    CreateSubtypeButton(data, [this](const CategoryData& d) { ShowItemBySubtype(d); },
                        GetNotiStatusByCategoryData(data.category, data.subtype));
  });
  ShowFirstSubtypeItemButtons();
}

void BaseShowItem::ClearSubtypeButton() {
  ItemMenuParts::ReturnSubtypeButtons(currentSubtypeButtonList, subtypeButtonPrefab.Get());
}

bool BaseShowItem::GetNotiStatusByCategoryData(ItemCategory category, ItemSubtype subtype) const {
  return ItemMenuParts::HasNoti(notiItemDict, category, subtype);
}

void BaseShowItem::CreateSubtypeButton(const CategoryData& categoryData,
                                       std::function<void(const CategoryData&)> onClick, bool isNoti) {
  SubtypeMenuButton* button = ItemMenuParts::TakeSubtypeButton(
      subtypeButtonPrefab.Get(), subtypeButtonScrollRect.Get(), categoryData, std::move(onClick), isNoti);
  if (button != nullptr) currentSubtypeButtonList.emplace_back(button);
}

void BaseShowItem::ShowFirstSubtypeItemButtons() {
  // A category without subtypes ends here: no item is shown and the current category data stays as
  // it was.
  if (currentSubtypeButtonList.empty()) return;
  if (SubtypeMenuButton* first = currentSubtypeButtonList.front().Get()) ShowItemBySubtype(first->CategoryData());
}

void BaseShowItem::UpdateSubtype(const CategoryData& categoryData) {
  if (subtypeText) subtypeText->SetText(LocalizationSystem::GetText(lv::EnumToString(categoryData.subtype)));
  UpdateSubtypeButton(categoryData);
  currentShowCategoryData = categoryData;
}

void BaseShowItem::UpdateSubtypeButton(const CategoryData& categoryData) {
  // Comparing the subtype alone is enough, since the buttons in the list were made for a single
  // category.
  for (const auto& ref : currentSubtypeButtonList) {
    SubtypeMenuButton* b = ref.Get();
    if (b == nullptr) continue;
    if (b->CategoryData().subtype == categoryData.subtype) {
      b->Select();
    } else {
      b->Deselect();
    }
  }
}

void BaseShowItem::ClearItemAndShowNoItem() {
  ShowNoItem();
  verticalScrollController.ClearCells();
}

void BaseShowItem::ShowNoItem() { ItemMenuParts::SetNoItemShown(noItemImage.Get(), true); }

void BaseShowItem::HideNoItem() { ItemMenuParts::SetNoItemShown(noItemImage.Get(), false); }

void BaseShowItem::Hide() {
  // Forgetting the shown category lets the tab used last build its column again after the panel is
  // reopened, as long as its category differs from that of a default CategoryData.
  currentShowCategoryData = CategoryData();
  BaseSubModuleUI::Hide();
}

void BaseShowItem::Dispose() {
  verticalScrollController.Dispose();
  ClearSubtypeButton();
}

}  // namespace Lumaville
