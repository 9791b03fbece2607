#include "core/ui_layout_group_utils.hpp"

#include <string>
#include <vector>

#include "engine/debug.hpp"

namespace Lumaville {

void UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(lv::engine::GameObject* root) {
  if (!root) return;
  const std::vector<lv::engine::ui::LayoutGroup*> groups = root->GetComponentsInChildren<lv::engine::ui::LayoutGroup>();
  std::vector<lv::engine::Ref<lv::engine::RectTransform>> rects;
  rects.reserve(groups.size());
  for (lv::engine::ui::LayoutGroup* group : groups) rects.emplace_back(group->rectTransform());
  for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
    if (lv::engine::RectTransform* rect = it->Get()) lv::engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  }
}

void UILayoutGroupUtils::RefreshLayoutGroupsImmediate(lv::engine::RectTransform* rect) {
  if (rect) lv::engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void UILayoutGroupUtils::SetGridSize(lv::engine::ui::GridLayoutGroup* grid, int row, int col, int padding, int space,
                                     lv::engine::Rect rect) {
  if (!grid) return;
  if (row < 1 || col < 1) {
    lv::engine::Debug::LogError("SetGridSize needs at least one row and one column (rows " + std::to_string(row) +
                                ", columns " + std::to_string(col) + ")");
    return;
  }
  const float width =
      (rect.width - static_cast<float>(padding * 2) - static_cast<float>(space * (col - 1))) / static_cast<float>(col);
  const float height =
      (rect.height - static_cast<float>(padding * 2) - static_cast<float>(space * (row - 1))) / static_cast<float>(row);
  grid->SetCellSize({width, height});
}

}  // namespace Lumaville
