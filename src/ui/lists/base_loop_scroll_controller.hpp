#pragma once
// BaseLoopScrollController: a plain object a screen owns to drive one recycling scroll list: it
// binds the list to its StartInfiniteLoop, sets the cell template, sizes the grid cells, fills or
// refreshes the list from a data list and clears it. HorizontalScrollController and
// VerticalScrollController bind a list of their own direction and reset it to its start.
#include <vector>

#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville {

class BaseLoopScrollController {
 public:
  virtual ~BaseLoopScrollController() = default;

  // The list's content, or null.
  lv::engine::RectTransform* Content() const;
  // Keeps the list and binds the StartInfiniteLoop to it; null changes nothing.
  void SetScrollRect(lv::engine::ui::LoopScrollRect* list);
  // Keeps the template and applies it.
  void SetPrefab(lv::engine::GameObject* prefab);
  // With both a list and a template, the template becomes the list's cell template.
  void SetPrefab();
  // Applies the template; the subclasses first bind their own list.
  virtual void SetupScroll() { SetPrefab(); }
  // SetupScroll; keep and apply the template; with a grid on the content, its cell size becomes
  // (content width - widthPaddingSize, gridHeight); otherwise an error line.
  void InitializeScrollAndGridSize(float gridHeight, float widthPaddingSize, lv::engine::GameObject* prefab);
  // Spreads itemPerRow cells of that width evenly across the content: when the content is wider
  // than the cells, gap = (width - cells) / (itemPerRow + 1), truncated; left and right padding =
  // gap, spacing = (gap, itemSpaceHeight).
  void SetContentGridSize(float itemButtonWidthSize, int itemPerRow, float itemSpaceHeight);

  // Count and data, then a refill from the first item.
  template <class T>
  void SetAndFillScrollByData(std::vector<T> data) {
    if (!loopScrollRect) return;
    startInfiniteLoop.SetData(std::move(data));
    startInfiniteLoop.RefillCells();
  }
  // Count and data, then the visible cells show them in place.
  template <class T>
  void SetAndRefreshScrollByData(std::vector<T> data) {
    if (!loopScrollRect) return;
    startInfiniteLoop.SetData(std::move(data));
    startInfiniteLoop.RefreshCells();
  }

  // Back to the list's start; nothing without a list.
  virtual void TryResetScroll() = 0;
  void ClearCells() { startInfiniteLoop.ClearCells(); }
  virtual void Dispose() { ClearCells(); }

  Qv::StartInfiniteLoop startInfiniteLoop;
  lv::engine::Ref<lv::engine::GameObject> prefabGameObject;
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> loopScrollRect;
};

class HorizontalScrollController : public BaseLoopScrollController {
 public:
  void SetupScroll() override;
  void TryResetScroll() override;

  lv::engine::Ref<lv::engine::ui::LoopScrollRect> loopHorizontalScrollRect;
};

class VerticalScrollController : public BaseLoopScrollController {
 public:
  void SetupScroll() override;
  void TryResetScroll() override;

  lv::engine::Ref<lv::engine::ui::LoopScrollRect> loopVerticalScrollRect;
};

}  // namespace Lumaville
