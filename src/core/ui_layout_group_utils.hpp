#pragma once
// UILayoutGroupUtils: immediate layout rebuilds (inner groups before the groups that hold them)
// and a grid cell size worked out from rows, columns, padding and spacing.
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/layout.hpp"

namespace Lumaville {

class UILayoutGroupUtils {
 public:
  // Collects the layout groups on root and its descendants on active objects, in hierarchy order,
  // and rebuilds each one's rectangle at once from the last to the first.
  static void RefreshLayoutGroupsImmediateAndRecursive(lv::engine::GameObject* root);
  // Rebuilds the rectangle's layout now.
  static void RefreshLayoutGroupsImmediate(lv::engine::RectTransform* rect);
  // cell = ((width - 2 padding - space (col - 1)) / col, (height - 2 padding - space (row - 1)) / row).
  // A row or column count below 1 leaves the grid as it is, with an error line.
  static void SetGridSize(lv::engine::ui::GridLayoutGroup* grid, int row, int col, int padding, int space,
                          lv::engine::Rect rect);
};

}  // namespace Lumaville
