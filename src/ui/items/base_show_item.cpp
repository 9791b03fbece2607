#include "ui/items/base_show_item.hpp"

#include <algorithm>
#include <utility>

#include "base/json/enum_names.hpp"
#include "core/pooling.hpp"
#include "core/scroll_rect_extension.hpp"
#include "engine/debug.hpp"
#include "ui/localization/localization_system.hpp"

namespace Lumaville {

void BaseSubModuleUI::Show() {
  if (lv::engine::GameObject* go = panelObject.Get()) go->SetActive(true);
}

void BaseSubModuleUI::Hide() {
  if (lv::engine::GameObject* go = panelObject.Get()) go->SetActive(false);
}

float SubtypeSnapSpeed(std::size_t count, float insideMask) {
  const float n = static_cast<float>(count);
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
  if (snapUpButton) {
    snapUpConnection = snapUpButton->onClick.AddListener(
        [this] { ScrollRectExtension::ScrollUpScrollRect(subtypeButtonScrollRect.Get(), SnapSpeed()); });
  }
  if (snapDownButton) {
    snapDownConnection = snapDownButton->onClick.AddListener(
        [this] { ScrollRectExtension::ScrollDownScrollRect(subtypeButtonScrollRect.Get(), SnapSpeed()); });
  }
  verticalScrollController.SetupScroll();
  verticalScrollController.SetContentGridSize(ItemButtonWidthSize(), ItemPerRow(), ItemSpaceHeight());
}

void BaseShowItem::CreateMenuButtons() {
  MenuButton* prefab = menuButtonPrefab.Get();
  if (prefab == nullptr) return;
  for (const auto& [category, types] : uiData) {
    const auto known = std::find_if(menuButtonDict.begin(), menuButtonDict.end(),
                                    [category = category](const auto& entry) { return entry.first == category; });
    if (known != menuButtonDict.end()) {
      lv::engine::Debug::LogError("Category tab already made: " + lv::EnumToString(category));
      continue;
    }
    lv::engine::GameObject* made = lv::engine::ui::InstantiateWidget(prefab->gameObject(), menuButtonContainer.Get());
    MenuButton* tab = made ? made->GetComponent<MenuButton>() : nullptr;
    if (tab == nullptr) continue;
    // A tab is a plain behaviour: its parts are pointed at the copy here.
    const lv::engine::ui::ReferenceRemap remap(prefab->gameObject(), made);
    tab->buttonRect = remap(tab->buttonRect);
    tab->button = remap(tab->button);
    tab->buttonImage = remap(tab->buttonImage);
    tab->menuText = remap(tab->menuText);
    tab->notiPoint = remap(tab->notiPoint);
    tab->Init([this](MenuButton* b) { CreateSubtypeButtonsByMenuButton(b); }, category, false);
    menuButtonDict.emplace_back(category, tab);
  }
}

void BaseShowItem::ShowFirstMenu() {
  if (menuButtonDict.empty()) return;
  MenuButton* first = menuButtonDict.front().second.Get();
  if (first == nullptr) return;
  UpdateMenuButton(first);
  CreateSubtypeButtonsByMenuButton(first);
}

void BaseShowItem::UpdateMenuButton(MenuButton* menuButton) {
  for (const auto& [category, tab] : menuButtonDict) {
    MenuButton* b = tab.Get();
    if (b == nullptr) continue;
    if (b == menuButton) {
      b->Select();
    } else {
      b->Deselect();
    }
  }
}

void BaseShowItem::CreateSubtypeButtonsByMenuButton(MenuButton* menuButton) {
  if (menuButton == nullptr || menuButton->Category() == currentShowCategoryData.category) return;
  UpdateMenuButton(menuButton);
  CreateNewSubtypeButtonsByCategoryAndSelectFirst(menuButton->Category());
}

void BaseShowItem::CreateNewSubtypeButtonsByCategoryAndSelectFirst(ItemCategory category) {
  ClearSubtypeButton();
  const auto types = uiData.find(category);
  if (types != uiData.end()) {
    // The map walks the types in ascending value.
    for (auto& [type, subtypes] : types->second) {
      std::sort(subtypes.begin(), subtypes.end());
      for (ItemSubtype subtype : subtypes) {
        CreateSubtypeButton(CategoryData(category, type, subtype),
                            [this](const CategoryData& data) { ShowItemBySubtype(data); },
                            GetNotiStatusByCategoryData(category, subtype));
      }
    }
  }
  ShowFirstSubtypeItemButtons();
}

void BaseShowItem::ClearSubtypeButton() {
  const std::string poolName = subtypeButtonPrefab ? subtypeButtonPrefab->gameObject()->name() : std::string();
  for (const auto& ref : currentSubtypeButtonList) {
    if (SubtypeMenuButton* b = ref.Get()) b->ReturnPool(poolName);
  }
  currentSubtypeButtonList.clear();
}

bool BaseShowItem::GetNotiStatusByCategoryData(ItemCategory category, ItemSubtype subtype) const {
  if (!notiItemDict) return false;
  const auto byCategory = notiItemDict->find(category);
  return byCategory != notiItemDict->end() && byCategory->second.count(subtype) > 0;
}

void BaseShowItem::CreateSubtypeButton(const CategoryData& categoryData,
                                       std::function<void(const CategoryData&)> onClick, bool isNoti) {
  SubtypeMenuButton* prefab = subtypeButtonPrefab.Get();
  if (prefab == nullptr) return;
  lv::engine::Transform* parent = nullptr;
  if (lv::engine::ui::ScrollRect* scroll = subtypeButtonScrollRect.Get()) parent = scroll->content();
  SubtypeMenuButton* button = PoolHelper::GetPoolUI(prefab, parent);
  if (button == nullptr) return;
  // The pool copies without pointing the copy's parts at itself; a reused button is unchanged.
  lv::engine::ui::RemapWidgetReferences(prefab->gameObject(), button->gameObject());
  button->Init(std::move(onClick), categoryData, isNoti);
  currentSubtypeButtonList.emplace_back(button);
}

void BaseShowItem::ShowFirstSubtypeItemButtons() {
  if (currentSubtypeButtonList.empty()) return;
  if (SubtypeMenuButton* first = currentSubtypeButtonList.front().Get()) ShowItemBySubtype(first->CategoryData());
}

void BaseShowItem::UpdateSubtype(const CategoryData& categoryData) {
  if (subtypeText) subtypeText->SetText(LocalizationSystem::GetText(lv::EnumToString(categoryData.subtype)));
  UpdateSubtypeButton(categoryData);
  currentShowCategoryData = categoryData;
}

void BaseShowItem::UpdateSubtypeButton(const CategoryData& categoryData) {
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

void BaseShowItem::ShowNoItem() {
  if (noItemImage && !noItemImage->enabled()) noItemImage->SetEnabled(true);
}

void BaseShowItem::HideNoItem() {
  if (noItemImage && noItemImage->enabled()) noItemImage->SetEnabled(false);
}

void BaseShowItem::Hide() {
  currentShowCategoryData = CategoryData();
  BaseSubModuleUI::Hide();
}

void BaseShowItem::Dispose() {
  verticalScrollController.Dispose();
  ClearSubtypeButton();
}

}  // namespace Lumaville
