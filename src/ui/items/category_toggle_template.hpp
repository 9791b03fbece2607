#pragma once
// The category column's toggle templates as the list screens draw them: a tab the column's width
// with its plate, the mark of the selected tab at its left edge, its label, its badge in the top
// right corner and, where the screen tags its categories, the tag at its right; and the column
// that stands its tabs one under the other.
#include <string>

#include "engine/math.hpp"
#include "ui/items/category_buttons_module.hpp"

namespace Lumaville::LeftCategory {

// The tab's size on the 1920 x 1080 canvas.
inline constexpr float kTabWidth = 320;
inline constexpr float kTabHeight = 80;
// The badge's red.
inline constexpr lv::engine::Color kBadgeColor{0.9f, 0.22f, 0.21f, 1};

// Builds the parts of `tab` under its object and sizes it.
void BuildToggleParts(BaseLeftCategoryToggle& tab, bool withTag);

// A category head's plate: darker than any tab, so that the head of the chosen tab does not read
// as a second chosen tab.
inline constexpr lv::engine::Color kHeadColor{0.24f, 0.28f, 0.38f, 1};

// Makes a tab built by BuildToggleParts a category head: its plate keeps the head's colour and only
// its label follows the colour rules, taking the active colour while one of its tabs is chosen.
void MakeHead(BaseLeftCategoryToggle& tab);

// Stands the column's tabs one under the other from the top of `holder`, each its width.
void LayOutColumn(lv::engine::Transform* holder);

// A toggle template `name` under `parent`, of the kind T.
template <class T>
T* MakeToggleTemplate(const std::string& name, lv::engine::Transform* parent, bool withTag = false) {
  lv::engine::GameObject* go = lv::engine::GameObject::Create(name, parent);
  auto* tab = go->AddComponent<T>();
  BuildToggleParts(*tab, withTag);
  return tab;
}

}  // namespace Lumaville::LeftCategory
