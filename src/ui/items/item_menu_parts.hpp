#pragma once
// The parts the item screens share: the category tabs made from their template, the pooled subtype
// buttons of the subtype column, and the new-item marks by category and subtype.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/item/category_data.hpp"
#include "data/item_instance.hpp"
#include "protocol/item_enums.hpp"
#include "engine/object.hpp"
#include "base/event.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/widgets/menu_button.hpp"

namespace Lumaville::ItemMenuParts {

using TypeMenu = std::map<ItemType, std::vector<ItemSubtype>>;
using CategoryMenu = std::map<ItemCategory, TypeMenu>;
using NotiItems = std::map<ItemCategory, std::map<ItemSubtype, std::vector<std::string>>>;
using Tabs = std::vector<std::pair<ItemCategory, lv::engine::Ref<MenuButton>>>;
using SubtypeButtons = std::vector<lv::engine::Ref<SubtypeMenuButton>>;

// Whether the marks name the subtype of the category.
bool HasNoti(const std::optional<NotiItems>& noti, ItemCategory category, ItemSubtype subtype);
// A copy of the tab template under the container, its parts pointed at the copy; null without one.
MenuButton* MakeTab(MenuButton* prefab, lv::engine::Transform* container);
// The tab of the category, or null.
MenuButton* FindTab(const Tabs& tabs, ItemCategory category);
// Selects the tab and deselects every other one.
void SelectOnly(const Tabs& tabs, const MenuButton* selected);
// A subtype button from the pool named after its template, in the column's content, initialised.
SubtypeMenuButton* TakeSubtypeButton(SubtypeMenuButton* prefab, lv::engine::ui::ScrollRect* column,
                                     const CategoryData& categoryData,
                                     std::function<void(const CategoryData&)> onClick, bool isNoti);
// Every button back to the template's pool; the list is emptied.
void ReturnSubtypeButtons(SubtypeButtons& buttons, const SubtypeMenuButton* prefab);
// Calls `make` for each subtype of the category: types by value, each type's subtypes sorted by
// value in place. False when the category has no entry.
// Each press of a snap button moves the column up / down by speed() (no move past its ends); the
// connections keep the listeners for as long as their owner lives.
struct SnapButtons {
  lv::ScopedConnection up;
  lv::ScopedConnection down;
  void Wire(lv::engine::ui::Button* upButton, lv::engine::ui::Button* downButton,
            lv::engine::Ref<lv::engine::ui::ScrollRect> column, std::function<float()> speed);
};
// Enables or disables the no-item picture when there is one and it is not already so, and shows or
// hides what lies under it (its words) with it.
void SetNoItemShown(lv::engine::ui::Image* noItemImage, bool shown);
bool ForEachSubtype(CategoryMenu& menu, ItemCategory category, const std::function<void(const CategoryData&)>& make);
// The bag's category layout (ItemUtils::GetCategoryUIData), with the categories and subtypes that
// it does not name taken from the held items, each subtype once per type.
CategoryMenu LayoutWithHeldItems(const std::map<ItemCategory, std::vector<std::shared_ptr<ItemInstance>>>& held);

}  // namespace Lumaville::ItemMenuParts
