/*
 * Runs the two-level menu of an item list: category tabs made from uiData, and a column of subtype
 * buttons for the category in view. Tabs are kept in menuButtonDict once made, while the subtype
 * column is cleared and filled again for each category and cleared on close. Badges are worked out
 * from notiItemDict when a button is made or refreshed, so a change to that data shows only after
 * one of the refresh methods runs. The Build methods create the templates and containers that the
 * Place methods then size, so Build has to come first.
 */
#include "ui/items/show_item_node.hpp"

#include <utility>

#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "ui/items/base_show_item.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

float ShowItemNode::SnapSpeed() const {
  return SubtypeSnapSpeed(currentSubtypeButtonList.size(), maxSubtypeButtonInsideMask);
}

void ShowItemNode::WhenOpen() {
  SetupScroll();
  NavigationNode::WhenOpen();
}

void ShowItemNode::SetupScroll() {
  // The speed is passed as a callable, not a number, because the column's button count changes
  // with the category. It captures this node, so it must not be called after the node is gone.
  snapButtons.Wire(snapUpButton.Get(), snapDownButton.Get(), subtypeButtonScrollRect, [this] { return SnapSpeed(); });
  if (loopScrollRect) startInfiniteLoop.SetLoopScrollRect(loopScrollRect.Get());
}

// The subtype buttons and list cells are cleared before the base class closes the node.
void ShowItemNode::WhenClose() {
  ClearSubtypeButton();
  startInfiniteLoop.ClearCells();
  NavigationNode::WhenClose();
}

// The two lists go to opposite ends of their range: 1 for the subtype column, 0 for the item list.
void ShowItemNode::OnUiAnimationComplete() {
  if (subtypeButtonScrollRect) subtypeButtonScrollRect->SetVerticalNormalizedPosition(1);
  if (loopScrollRect) loopScrollRect->SetVerticalNormalizedPosition(0);
}

void ShowItemNode::CreateMenuButton() {
  for (const auto& [category, types] : uiData) {
    // A category that already has a tab is passed over, so calling this again adds only the
    // missing ones. A tab that could not be made is not recorded and is tried again on the next
    // call.
    if (ItemMenuParts::FindTab(menuButtonDict, category) != nullptr) continue;
    MenuButton* tab = ItemMenuParts::MakeTab(menuButtonPrefab.Get(), menuButtonContainer.Get());
    if (tab == nullptr) continue;
    tab->Init([this](MenuButton* b) { ShowSubtypeMenuByMenuButton(b); }, category, GetNotiStatusByCategory(category));
    menuButtonDict.emplace_back(category, tab);
  }
}

// Keeps one entry per category: a second button for the same category takes over the entry in its
// old position instead of adding another.
void ShowItemNode::AddMenuButton(ItemCategory category, MenuButton* button) {
  for (auto& [recorded, tab] : menuButtonDict) {
    if (recorded == category) {
      tab = button;
      return;
    }
  }
  menuButtonDict.emplace_back(category, button);
}

void ShowItemNode::UpdateMenuButton(MenuButton* menuBtn) { ItemMenuParts::SelectOnly(menuButtonDict, menuBtn); }

// An unknown category returns before anything is cleared, so the column in view stays. Otherwise
// the column is rebuilt and the callback runs once with the first button's data, so choosing a
// category also opens its first subtype. With three subtypes that is three buttons and one call.
void ShowItemNode::InitSubtypeButton(ItemCategory category, std::function<void(const CategoryData&)> showItemBySubtype) {
  if (uiData.find(category) == uiData.end()) return;
  ClearSubtypeButton();
  // The callback is borrowed by reference and copied into each CreateSubtypeButton call, which
  // leaves the original usable for the first subtype below.
  ItemMenuParts::ForEachSubtype(uiData, category, [this, &showItemBySubtype](const CategoryData& data) {
    CreateSubtypeButton(data, showItemBySubtype, GetNotiStatusByCategoryData(data.category, data.subtype));
  });
  if (currentSubtypeButtonList.empty() || !showItemBySubtype) return;
  if (SubtypeMenuButton* first = currentSubtypeButtonList.front().Get()) showItemBySubtype(first->CategoryData());
}

void ShowItemNode::CreateSubtypeButton(const CategoryData& categoryData,
                                       std::function<void(const CategoryData&)> showItemBySubtype, bool isNoti) {
  SubtypeMenuButton* button = ItemMenuParts::TakeSubtypeButton(
      subtypeButtonPrefab.Get(), subtypeButtonScrollRect.Get(), categoryData, std::move(showItemBySubtype), isNoti);
  // A button that could not be made is left out, so SnapSpeed, which goes by the size of this
  // list, does not count it.
  if (button != nullptr) currentSubtypeButtonList.emplace_back(button);
}

// InitSubtypeButton appends to this list and then takes its front as the new first subtype, so it
// depends on the old entries being gone after this call.
void ShowItemNode::ClearSubtypeButton() {
  ItemMenuParts::ReturnSubtypeButtons(currentSubtypeButtonList, subtypeButtonPrefab.Get());
}

void ShowItemNode::UpdateSubtypeButton(const CategoryData& categoryData) {
  for (const auto& ref : currentSubtypeButtonList) {
    SubtypeMenuButton* b = ref.Get();
    if (b == nullptr) continue;
    // The category is not compared, since InitSubtypeButton fills the column from one category at
    // a time. Subtype and type must both match, and each live button that differs is deselected.
    const bool same = b->CategoryData().subtype == categoryData.subtype && b->CategoryData().type == categoryData.type;
    if (same) {
      b->Select();
    } else {
      b->Deselect();
    }
  }
}

// The category's key alone lights the tab; what lies under it is not examined. Code that removes
// the last subtype of a category therefore has to remove the category's key too for the tab's
// badge to go out.
bool ShowItemNode::GetNotiStatusByCategory(ItemCategory category) const {
  return notiItemDict && notiItemDict->count(category) > 0;
}

bool ShowItemNode::GetNotiStatusByCategoryData(ItemCategory category, ItemSubtype subtype) const {
  return ItemMenuParts::HasNoti(notiItemDict, category, subtype);
}

std::optional<std::vector<std::string>> ShowItemNode::GetNotiItems(const CategoryData& categoryData) const {
  // This check has to come first: the lookups below go straight through notiItemDict and need both
  // keys to exist. The caller gets nullopt for no badge, otherwise a copy of the list of ids.
  if (!GetNotiStatusByCategoryData(categoryData.category, categoryData.subtype)) return std::nullopt;
  return notiItemDict->at(categoryData.category).at(categoryData.subtype);
}

// The narrow form of RefreshNoti, for a change within the category in view: it updates that tab
// and the first button whose subtype matches, then stops. Other buttons keep their badges.
void ShowItemNode::RefreshCurrentCategoryDataNoti() {
  const CategoryData& current = currentCategoryData;
  if (MenuButton* tab = ItemMenuParts::FindTab(menuButtonDict, current.category)) {
    tab->SetNoti(GetNotiStatusByCategory(current.category));
  }
  for (const auto& ref : currentSubtypeButtonList) {
    SubtypeMenuButton* b = ref.Get();
    if (b == nullptr || b->CategoryData().subtype != current.subtype) continue;
    b->SetNotiStatus(GetNotiStatusByCategoryData(current.category, current.subtype));
    break;
  }
}

void ShowItemNode::RefreshNoti() {
  for (const auto& [category, tab] : menuButtonDict) {
    if (MenuButton* b = tab.Get()) b->SetNoti(GetNotiStatusByCategory(category));
  }
  for (const auto& ref : currentSubtypeButtonList) {
    if (SubtypeMenuButton* b = ref.Get()) {
      // Each button is asked about its own category and subtype, so this does not depend on
      // currentCategoryData.
      b->SetNotiStatus(GetNotiStatusByCategoryData(b->CategoryData().category, b->CategoryData().subtype));
    }
  }
}

// Sizes the column, its content and the button template together. A width of 124 gives buttons of
// 114 by 56, and the spacing of 6 puts each one 62 below the last. It adds a layout group, so it
// is a setup step to run once, before buttons are made from the template.
void ShowItemNode::PlaceSubtypeColumn(lv::engine::Vector2 topLeft, lv::engine::Vector2 size) {
  if (lv::engine::ui::ScrollRect* column = subtypeButtonScrollRect.Get()) {
    setting_page::Place(column->GetComponent<lv::engine::RectTransform>(), {0, 1}, topLeft, size);
    setting_page::Place(column->content(), {0, 1}, {0, 0}, size);
    auto* stack = column->content()->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
    stack->SetSpacing(6);
    // Expanding and size control are off so that the buttons keep the size set on the template
    // instead of being stretched by the group.
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
  }
  if (SubtypeMenuButton* subtype = subtypeButtonPrefab.Get()) {
    subtype->GetComponent<lv::engine::RectTransform>()->SetSizeDelta({size.x - 10, 56});
  }
}

// Like PlaceSubtypeColumn, this adds a layout group and belongs to setup. The row and the template
// are handled apart, so either may be absent; tabs made earlier do not take on the new tabSize
// from here.
void ShowItemNode::PlaceCategoryTabs(lv::engine::Vector2 topLeft, lv::engine::Vector2 rowSize,
                                     lv::engine::Vector2 tabSize) {
  namespace ui = lv::engine::ui;
  if (menuButtonContainer) {
    auto* row = menuButtonContainer->GetComponent<lv::engine::RectTransform>();
    setting_page::Place(row, {0, 1}, topLeft, rowSize);
    auto* tabs = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    tabs->SetSpacing(12);
    tabs->SetChildForceExpandWidth(false);
    tabs->SetChildForceExpandHeight(false);
    tabs->SetChildControlWidth(false);
    tabs->SetChildControlHeight(false);
  }
  if (MenuButton* tab = menuButtonPrefab.Get()) {
    tab->GetComponent<lv::engine::RectTransform>()->SetSizeDelta(tabSize);
    if (ui::Text* label = tab->menuText.Get()) {
      setting_page::Fill(label->rectTransform(), 4);
      label->SetFontSize(26);
      label->SetAlignment(ui::TextAnchor::MiddleCenter);
    }
  }
}

// Creates the scrolling column and, beside it under `at`, the button template. The content gets no
// layout group here: until PlaceSubtypeColumn adds one, nothing in this code stacks the buttons.
void ShowItemNode::BuildSubtypeColumn(lv::engine::Transform* at) {
  using lv::engine::GameObject;
  GameObject* column = GameObject::Create("Subtypes", at);
  // A column down the left of the panel's sheet, its buttons from its top.
  setting_page::Place(column->AddComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {-610, -30}, {124, 660});
  auto* scroll = column->AddComponent<lv::engine::ui::ScrollRect>();
  GameObject* content = GameObject::Create("Content", column->transform());
  scroll->SetContent(content->AddComponent<lv::engine::RectTransform>());
  scroll->SetVertical(true);
  scroll->SetHorizontal(false);
  subtypeButtonScrollRect = scroll;
  GameObject* subtype = GameObject::Create("SubtypeButton", at);
  subtype->AddComponent<lv::engine::RectTransform>();
  auto* subtypeButton = subtype->AddComponent<SubtypeMenuButton>();
  subtypeButton->button = subtype->AddComponent<lv::engine::ui::Button>();
  subtypeButton->buttonImg = subtype->AddComponent<lv::engine::ui::Image>();
  // The subtype's icon on the tab's background (sub-menu tabs show icons only).
  GameObject* icon = GameObject::Create("Icon", subtype->transform());
  icon->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({56, 56});
  auto* iconImage = icon->AddComponent<lv::engine::ui::Image>();
  // The icon and the name take no raycasts, so a press on them is left to the button's own image
  // beneath.
  iconImage->SetRaycastTarget(false);
  subtypeButton->iconImg = iconImage;
  // The subtype's name where it has no icon, dark on the tab's light and its blue faces alike, in
  // a size that keeps the longest names ("Consumables", "Backgrounds") whole on the narrowest
  // column's tab: a word wider than the tab would be cut inside.
  lv::engine::ui::Text* name = setting_page::MakeText("Name", subtype->transform());
  setting_page::Fill(name->GetComponent<lv::engine::RectTransform>(), 4);
  name->SetFontSize(15);
  name->SetColor({0.08f, 0.12f, 0.22f, 1});
  name->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  name->SetRaycastTarget(false);
  // The name starts hidden, so a button shows it only once it is switched on.
  name->gameObject()->SetActive(false);
  subtypeButton->nameText = name;
  GameObject* noti = GameObject::Create("Noti", subtype->transform());
  noti->AddComponent<lv::engine::RectTransform>();
  subtypeButton->notiPoint = noti->AddComponent<NotiPoint>();
  // The template itself stays inactive, so it does not appear on the panel next to the buttons
  // made from it.
  subtype->SetActive(false);
  subtypeButtonPrefab = subtypeButton;
}

// Creates the tab row and the tab template without sizes or layout; PlaceCategoryTabs supplies
// both. The template is a sibling of the row, not a child, so the row's layout holds only real
// tabs.
void ShowItemNode::BuildCategoryTabs(lv::engine::Transform* at) {
  using lv::engine::GameObject;
  GameObject* tabs = GameObject::Create("Categories", at);
  tabs->AddComponent<lv::engine::RectTransform>();
  menuButtonContainer = tabs->transform();
  GameObject* tab = GameObject::Create("MenuButton", at);
  tab->AddComponent<lv::engine::RectTransform>();
  auto* menuButton = tab->AddComponent<MenuButton>();
  menuButton->button = tab->AddComponent<lv::engine::ui::Button>();
  menuButton->buttonImage = tab->AddComponent<lv::engine::ui::Image>();
  // A tab starts in the look of one not chosen; the chosen one turns white, its dark label read on
  // either colour.
  menuButton->buttonImage->SetColor(InGameColor::InGameColorConst::Active());
  GameObject* label = GameObject::Create("Label", tab->transform());
  label->AddComponent<lv::engine::RectTransform>();
  menuButton->menuText = label->AddComponent<lv::engine::ui::Text>();
  menuButton->menuText->SetColor(MenuButton::LabelColor);
  tab->SetActive(false);
  menuButtonPrefab = menuButton;
}

void ShowItemNode::ShowNoItem() { ItemMenuParts::SetNoItemShown(noItemImage.Get(), true); }

void ShowItemNode::HideNoItem() { ItemMenuParts::SetNoItemShown(noItemImage.Get(), false); }

}  // namespace Lumaville
