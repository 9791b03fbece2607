/*
 * Lays out the category tabs and the column of pooled subtype buttons that item screens share, and
 * keeps no state of its own: tabs, buttons and menu belong to the caller. LayoutWithHeldItems
 * makes the menu, ForEachSubtype walks one category of it, and each subtype reported there can be
 * given a button by TakeSubtypeButton. ReturnSubtypeButtons later gives the buttons back by the
 * name of the same template.
 */
#include "ui/items/item_menu_parts.hpp"

#include <algorithm>

#include "core/pooling.hpp"
#include "core/scroll_rect_extension.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville::ItemMenuParts {

bool HasNoti(const std::optional<NotiItems>& noti, ItemCategory category, ItemSubtype subtype) {
  if (!noti) return false;
  const auto byCategory = noti->find(category);
  // Being present as a key is the mark, so a subtype with an empty list of strings counts as well.
  return byCategory != noti->end() && byCategory->second.count(subtype) > 0;
}

MenuButton* MakeTab(MenuButton* prefab, lv::engine::Transform* container) {
  if (prefab == nullptr) return nullptr;
  lv::engine::GameObject* made = lv::engine::ui::InstantiateWidget(prefab->gameObject(), container);
  return made ? made->GetComponent<MenuButton>() : nullptr;
}

MenuButton* FindTab(const Tabs& tabs, ItemCategory category) {
  for (const auto& [c, tab] : tabs) {
    if (c == category) return tab.Get();
  }
  return nullptr;
}

void SelectOnly(const Tabs& tabs, const MenuButton* selected) {
  for (const auto& [category, tab] : tabs) {
    MenuButton* b = tab.Get();
    // Null tabs are passed over before the comparison, so a null selected matches none and the
    // remaining tabs are all deselected.
    if (b == nullptr) continue;
    if (b == selected) {
      b->Select();
    } else {
      b->Deselect();
    }
  }
}

SubtypeMenuButton* TakeSubtypeButton(SubtypeMenuButton* prefab, lv::engine::ui::ScrollRect* column,
                                     const CategoryData& categoryData,
                                     std::function<void(const CategoryData&)> onClick, bool isNoti) {
  if (prefab == nullptr) return nullptr;
  lv::engine::Transform* parent = column ? column->content() : nullptr;
  SubtypeMenuButton* button = PoolHelper::GetPoolUI(prefab, parent);
  if (button == nullptr) return nullptr;
  // The pool copies without pointing the copy's parts at itself; a reused button is unchanged.
  lv::engine::ui::RemapWidgetReferences(prefab->gameObject(), button->gameObject());
  // The pool goes by the template's name, which every item screen's column shares: a button another
  // screen's column gave back takes this column's size.
  const auto* from = prefab->GetComponent<lv::engine::RectTransform>();
  auto* to = button->GetComponent<lv::engine::RectTransform>();
  if (from != nullptr && to != nullptr) to->SetSizeDelta(from->sizeDelta());
  button->Init(std::move(onClick), categoryData, isNoti);
  return button;
}

void ReturnSubtypeButtons(SubtypeButtons& buttons, const SubtypeMenuButton* prefab) {
  const std::string poolName = prefab ? prefab->gameObject()->name() : std::string();
  for (const auto& ref : buttons) {
    if (SubtypeMenuButton* b = ref.Get()) b->ReturnPool(poolName);
  }
  // A reference left in the list would give the same button back a second time on the next call.
  buttons.clear();
}

void SnapButtons::Wire(lv::engine::ui::Button* upButton, lv::engine::ui::Button* downButton,
                       lv::engine::Ref<lv::engine::ui::ScrollRect> column, std::function<float()> speed) {
  if (upButton != nullptr) {
    // The column and the speed are both asked for at the press, so a changed speed applies without
    // wiring again. speed must hold a callable: an empty std::function throws when called.
    up = upButton->onClick.AddListener(
        [column, speed] { ScrollRectExtension::ScrollUpScrollRect(column.Get(), speed()); });
  }
  if (downButton != nullptr) {
    down = downButton->onClick.AddListener(
        [column, speed] { ScrollRectExtension::ScrollDownScrollRect(column.Get(), speed()); });
  }
}

void SetNoItemShown(lv::engine::ui::Image* noItemImage, bool shown) {
  if (noItemImage == nullptr) return;
  if (noItemImage->enabled() != shown) noItemImage->SetEnabled(shown);
  // What the screen put under the picture (its words) comes and goes with it.
  for (lv::engine::Transform* child : noItemImage->transform()->children()) {
    // Each child is checked by its own state, so one out of step is corrected even when the
    // picture needs no change.
    if (child->gameObject()->activeSelf() != shown) child->gameObject()->SetActive(shown);
  }
}

bool ForEachSubtype(CategoryMenu& menu, ItemCategory category, const std::function<void(const CategoryData&)>& make) {
  const auto types = menu.find(category);
  if (types == menu.end()) return false;
  for (auto& [type, subtypes] : types->second) {
    // The sort changes the caller's menu, and the loop below iterates that same vector, so make
    // must not add to or remove from this category's entry.
    std::sort(subtypes.begin(), subtypes.end());
    for (ItemSubtype subtype : subtypes) make(CategoryData(category, type, subtype));
  }
  return true;
}

CategoryMenu LayoutWithHeldItems(const std::map<ItemCategory, std::vector<std::shared_ptr<ItemInstance>>>& held) {
  CategoryMenu menu;
  if (const auto layout = ItemUtils::GetCategoryUIData()) {
    for (const auto& [category, types] : *layout) {
      // The entry is made even for a category without types; ForEachSubtype then returns true
      // without calling make.
      TypeMenu& typeMenu = menu[category];
      for (const auto& [type, subtypes] : types) typeMenu[type] = subtypes;
    }
  }
  for (const auto& [category, items] : held) {
    for (const std::shared_ptr<ItemInstance>& item : items) {
      const std::shared_ptr<const RawItemData> raw = item ? item->RawItemData() : nullptr;
      if (!raw) continue;
      const CategoryData& data = raw->CategoryData();
      std::vector<ItemSubtype>& subtypes = menu[category][data.type];
      // With 2 and 5 in the layout and held items of subtypes 5, 7 and 7, the list becomes 2, 5,
      // 7.
      if (std::find(subtypes.begin(), subtypes.end(), data.subtype) == subtypes.end()) subtypes.push_back(data.subtype);
    }
  }
  return menu;
}

}  // namespace Lumaville::ItemMenuParts
