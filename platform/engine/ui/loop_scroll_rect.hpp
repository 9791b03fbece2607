#pragma once
// LoopScrollRect: a scroll view over a long list that keeps alive only the cells its viewport
// shows. The list has a cell template, a total count and a data provider; the content rectangle is
// sized to the whole list (so dragging, inertia and the normalised positions span every item),
// while cells exist only for the lines in view: a cell that leaves the view goes back to an idle
// stock under the content and is handed to the next line that comes in (cells are copies made
// with InstantiateWidget, so their widget references lead into their own copy), and the provider is asked
// to show item i on a cell whenever cell i is filled (refill, refresh, or scrolled into view).
//
// Cells are placed by the list, line by line along its direction: a grid layout on the content
// gives the cell size, spacing, padding and cells per line (its fixed count, or as many as fit);
// a horizontal or vertical layout gives spacing and padding with the template's own size. The
// content's layout group is switched off, since the list places the cells itself. The content is
// anchored at the top-left of the view (its top edge for a vertical list, its left edge for a
// horizontal one). Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace lv::engine::ui {

class LoopScrollRect : public Cloneable<LoopScrollRect, ScrollRect> {
 public:
  enum class Direction { Vertical, Horizontal };
  // Shows item `index` on `cell`. A provider that throws is logged and the list goes on.
  using CellProvider = std::function<void(GameObject* cell, int index)>;

  LoopScrollRect();
  // A copy keeps the settings (direction, template, count) and starts with no cells and no
  // provider.
  LoopScrollRect(const LoopScrollRect& other);

  Direction direction() const { return direction_; }
  // Also limits dragging to that axis.
  void SetDirection(Direction direction);
  GameObject* prefabSource() const { return prefabSource_.Get(); }
  void SetPrefabSource(GameObject* prefab) { prefabSource_ = prefab; }
  // The number of items; a negative count is 0. Takes effect at the next refill or refresh: the
  // cells shown stay as they are until then.
  int totalCount() const { return totalCount_; }
  void SetTotalCount(int count) { totalCount_ = count < 0 ? 0 : count; }
  const CellProvider& dataProvider() const { return provider_; }
  void SetDataProvider(CellProvider provider) { provider_ = std::move(provider); }

  // Drops the cells and builds them again with the line of item `offset` at the start of the view
  // (or as near as the list's end allows).
  void RefillCells(int offset = 0);
  // The same so that the item `offset` places before the last one ends the view.
  void RefillCellsFromEnd(int offset = 0);
  // Keeps the position and shows every cell in view again (after a change of the items or of the
  // count); the content is resized to the count.
  void RefreshCells();
  // Removes every cell and sets the count to 0.
  void ClearCells();
  // Moves the view towards the line of item `index` (clamped to the list) by at most
  // speed x frame time per frame until it is there; a speed of 0 or less jumps at once. A drag or
  // another refill stops the movement.
  void ScrollToCell(int index, float speed);
  bool isScrollingToCell() const { return scrollingToCell_; }

  // The cells in view, in item order, and the item the first of them shows (0 when none).
  std::vector<GameObject*> cells() const;
  int firstCellIndex() const { return first_; }
  // The item a live cell shows, or -1.
  int IndexOfCell(const GameObject* cell) const;
  // How many cells were ever made from the template (cells are reused, so this stays bounded by
  // the view).
  std::int64_t cellsCreated() const { return cellsCreated_; }
  // The distance scrolled from the start along the list's direction.
  float scrollOffset() const;

  void OnBeginDrag(PointerEventData& eventData) override;

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  struct Metrics {
    Vector2 cell;
    Vector2 spacing;
    RectOffset padding;
    int perLine = 1;
    float pitch = 0;      // cell size plus spacing along the direction
    float lead = 0;       // padding before the first line along the direction
    float extent = 0;     // content length along the direction
    float viewSize = 0;   // viewport length along the direction
  };

  int Axis() const { return direction_ == Direction::Vertical ? 1 : 0; }
  Metrics ReadMetrics() const;
  void LayContent();
  // What both refills do first: stop the movements, drop the cells, lay the content out again.
  void BeginRefill();
  void SetScrollOffset(float offset);
  float MaxOffset() const { return metrics_.extent > metrics_.viewSize ? metrics_.extent - metrics_.viewSize : 0; }
  // The items the view shows at the current position: [begin, end).
  void VisibleRange(int& begin, int& end) const;
  void UpdateCells();
  GameObject* Acquire(int index);
  void Release(GameObject* cell);
  void ReleaseAll();
  void Place(GameObject* cell, int index) const;
  void Provide(GameObject* cell, int index) const;

  Direction direction_ = Direction::Vertical;
  Ref<GameObject> prefabSource_;
  int totalCount_ = 0;
  CellProvider provider_;
  Metrics metrics_;
  std::deque<Ref<GameObject>> live_;  // live_[k] shows item first_ + k
  std::vector<Ref<GameObject>> idle_;
  int first_ = 0;
  float lastOffset_ = 0;
  bool scrollingToCell_ = false;
  float targetOffset_ = 0;
  float scrollSpeed_ = 0;
  std::int64_t cellsCreated_ = 0;
};

}  // namespace lv::engine::ui
