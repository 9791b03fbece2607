/*
 * Keeps a sliding window of cells over a long list as its content scrolls. LayContent reads the
 * layout into metrics_ and sizes the content; VisibleRange turns the scroll offset and those
 * metrics into an item range, and UpdateCells makes the live cells match it, trading cells with
 * the idle stock. Metrics must therefore be current before an offset is clamped or a range
 * computed. LateUpdate catches offset changes that did not go through UpdateCells.
 */
#include "engine/ui/loop_scroll_rect.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"

namespace lv::engine::ui {

LoopScrollRect::LoopScrollRect() { SetDirection(Direction::Vertical); }

// The metrics stay at their defaults too, and their pitch of 0 keeps VisibleRange empty until the
// copy reads its own layout.
LoopScrollRect::LoopScrollRect(const LoopScrollRect& other)
    : Cloneable(other),
      direction_(other.direction_),
      prefabSource_(other.prefabSource_),
      totalCount_(other.totalCount_) {}

void LoopScrollRect::SetDirection(Direction direction) {
  direction_ = direction;
  SetVertical(direction == Direction::Vertical);
  SetHorizontal(direction == Direction::Horizontal);
}

LoopScrollRect::Metrics LoopScrollRect::ReadMetrics() const {
  Metrics m;
  const RectTransform* c = content();
  const RectTransform* view = viewRect();
  const int axis = Axis();
  if (const auto* prefab = prefabSource_.Get()) {
    if (const auto* rect = prefab->GetComponent<RectTransform>()) m.cell = rect->rect().size();
  }
  if (c) {
    if (auto* grid = c->gameObject()->GetComponent<GridLayoutGroup>()) {
      m.cell = grid->cellSize();
      m.spacing = grid->spacing();
      m.padding = grid->padding();
      const bool fixed = direction_ == Direction::Vertical
                             ? grid->constraint() == GridLayoutGroup::Constraint::FixedColumnCount
                             : grid->constraint() == GridLayoutGroup::Constraint::FixedRowCount;
      if (fixed) {
        m.perLine = grid->constraintCount();
      } else {
        // Across the direction: as many cells as fit the content's (or the view's) width.
        const int across = 1 - axis;
        const float room = (view ? view->rect().size()[across] : 0) -
                           static_cast<float>(across == 0 ? m.padding.horizontal() : m.padding.vertical());
        const float step = m.cell[across] + m.spacing[across];
        // n cells need only n - 1 gaps, so one spacing is added to the room: 320 wide with cells
        // of 100 and spacing 10 gives 330 / 110 = 3, where 320 / 110 would give 2.
        m.perLine = step > 0 ? static_cast<int>(std::floor((room + m.spacing[across]) / step)) : 1;
      }
    } else if (auto* line = c->gameObject()->GetComponent<HorizontalOrVerticalLayoutGroup>()) {
      m.spacing[axis] = line->spacing();
      m.padding = line->padding();
    }
  }
  // perLine is a divisor from here on, so a view too narrow for one cell must still yield 1.
  if (m.perLine < 1) m.perLine = 1;
  m.pitch = m.cell[axis] + m.spacing[axis];
  m.lead = static_cast<float>(axis == 1 ? m.padding.top : m.padding.left);
  const float trail = static_cast<float>(axis == 1 ? m.padding.bottom : m.padding.right);
  // Rounds up, so 10 items at 4 per line make 3 lines. The last line has no spacing after it: with
  // pitch 110, spacing 10 and padding of 10 at both ends, the extent is 20 + 330 - 10 = 340.
  const int lines = (totalCount_ + m.perLine - 1) / m.perLine;
  m.extent = m.lead + trail + (lines > 0 ? lines * m.pitch - m.spacing[axis] : 0);
  m.viewSize = view ? view->rect().size()[axis] : 0;
  return m;
}

void LoopScrollRect::LayContent() {
  metrics_ = ReadMetrics();
  RectTransform* c = content();
  if (!c) return;
  // An enabled group could move the cells that Place has positioned.
  if (auto* group = c->gameObject()->GetComponent<LayoutGroup>()) {
    if (group->enabled()) group->SetEnabled(false);
  }
  if (direction_ == Direction::Vertical) {
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({1, 1});
    c->SetPivot({0, 1});
    c->SetSizeDelta({0, metrics_.extent});
  } else {
    c->SetAnchorMin({0, 0});
    c->SetAnchorMax({0, 1});
    c->SetPivot({0, 1});
    c->SetSizeDelta({metrics_.extent, 0});
  }
}

float LoopScrollRect::scrollOffset() const {
  const RectTransform* c = content();
  if (!c) return 0;
  // Scrolling forward moves the content up (y grows) or left (x falls), so the sign flips for a
  // horizontal list and the offset grows forward in both.
  return direction_ == Direction::Vertical ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

void LoopScrollRect::SetScrollOffset(float offset) {
  RectTransform* c = content();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  c->SetAnchoredPosition(direction_ == Direction::Vertical ? Vector2{now.x, offset} : Vector2{-offset, now.y});
}

void LoopScrollRect::VisibleRange(int& begin, int& end) const {
  begin = end = 0;
  if (totalCount_ <= 0 || metrics_.pitch <= 0 || !content()) return;
  const float offset = scrollOffset() - metrics_.lead;
  const int lines = (totalCount_ + metrics_.perLine - 1) / metrics_.perLine;
  int firstLine = static_cast<int>(std::floor(offset / metrics_.pitch));
  // A line is in view while any of its cell (not its trailing spacing) is.
  const float far = offset + metrics_.viewSize;
  int lastLine = static_cast<int>(std::ceil(far / metrics_.pitch)) - 1;
  // Content pulled past either end gives lines outside the list, such as -1 for an offset of -50;
  // clamping keeps at least one line in the range.
  firstLine = std::clamp(firstLine, 0, lines - 1);
  lastLine = std::clamp(lastLine, firstLine, lines - 1);
  begin = firstLine * metrics_.perLine;
  end = std::min(totalCount_, (lastLine + 1) * metrics_.perLine);
}

void LoopScrollRect::Place(GameObject* cell, int index) const {
  auto* rect = cell->GetComponent<RectTransform>();
  if (!rect) return;
  const int line = index / metrics_.perLine;
  const int slot = index % metrics_.perLine;
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  rect->SetPivot({0, 1});
  rect->SetSizeDelta(metrics_.cell);
  const float along = metrics_.lead + static_cast<float>(line) * metrics_.pitch;
  if (direction_ == Direction::Vertical) {
    const float x = static_cast<float>(metrics_.padding.left) + static_cast<float>(slot) * (metrics_.cell.x + metrics_.spacing.x);
    rect->SetAnchoredPosition({x, -along});
  } else {
    const float y = static_cast<float>(metrics_.padding.top) + static_cast<float>(slot) * (metrics_.cell.y + metrics_.spacing.y);
    rect->SetAnchoredPosition({along, -y});
  }
}

void LoopScrollRect::Provide(GameObject* cell, int index) const {
  if (!provider_) return;
  // Acquire calls this before the cell has joined live_, so an exception escaping here would lose
  // the cell and cut UpdateCells short.
  try {
    provider_(cell, index);
  } catch (const std::exception& error) {
    Debug::LogError("LoopScrollRect: the cell of item " + std::to_string(index) + " failed: " + error.what());
  }
}

GameObject* LoopScrollRect::Acquire(int index) {
  GameObject* cell = nullptr;
  while (!cell && !idle_.empty()) {
    cell = idle_.back().Get();
    idle_.pop_back();
  }
  if (!cell) {
    RectTransform* c = content();
    cell = InstantiateWidget(prefabSource_.Get(), c);
    // UpdateCells still stores the null in live_, which keeps live_[k] matched to item first_ + k.
    if (!cell) return nullptr;
    ++cellsCreated_;
  }
  Place(cell, index);
  cell->SetActive(true);
  Provide(cell, index);
  return cell;
}

void LoopScrollRect::Release(GameObject* cell) {
  if (!cell) return;
  cell->SetActive(false);
  idle_.emplace_back(cell);
}

void LoopScrollRect::ReleaseAll() {
  for (const Ref<GameObject>& cell : live_) Release(cell.Get());
  live_.clear();
  first_ = 0;
}

void LoopScrollRect::UpdateCells() {
  // Recorded here so that LateUpdate does not take the same offset for a new change.
  lastOffset_ = scrollOffset();
  int begin = 0;
  int end = 0;
  VisibleRange(begin, end);
  if (begin >= end || !prefabSource_ || !content()) {
    ReleaseAll();
    return;
  }
  const int size = static_cast<int>(live_.size());
  // The old and new windows do not overlap, such as items 10 to 19 live and 40 to 49 wanted, so
  // everything is released and filled again.
  if (live_.empty() || end <= first_ || begin >= first_ + size) {
    ReleaseAll();
    first_ = begin;
    for (int i = begin; i < end; ++i) live_.emplace_back(Acquire(i));
    return;
  }
  // Both ends are trimmed before either grows, so freed cells can serve the incoming items: going
  // from [4, 12) to [6, 14), cells 4 and 5 are released and then reused for 12 and 13.
  while (first_ < begin) {
    Release(live_.front().Get());
    live_.pop_front();
    ++first_;
  }
  while (first_ + static_cast<int>(live_.size()) > end) {
    Release(live_.back().Get());
    live_.pop_back();
  }
  while (first_ > begin) {
    --first_;
    live_.emplace_front(Acquire(first_));
  }
  while (first_ + static_cast<int>(live_.size()) < end) {
    live_.emplace_back(Acquire(first_ + static_cast<int>(live_.size())));
  }
}

void LoopScrollRect::BeginRefill() {
  scrollingToCell_ = false;
  StopMovement();
  ReleaseAll();
  if (!prefabSource_) {
    Debug::LogWarning("LoopScrollRect '" + gameObject()->name() + "' has no cell template: nothing to show");
  }
  LayContent();
}

void LoopScrollRect::RefillCells(int offset) {
  BeginRefill();
  const int index = std::clamp(offset, 0, totalCount_ > 0 ? totalCount_ - 1 : 0);
  const float at = metrics_.lead + static_cast<float>(index / metrics_.perLine) * metrics_.pitch;
  // Item 0 scrolls to 0 instead of its line's start, so the padding before it stays visible.
  SetScrollOffset(std::clamp(index == 0 ? 0.f : at, 0.f, MaxOffset()));
  UpdateCells();
}

void LoopScrollRect::RefillCellsFromEnd(int offset) {
  BeginRefill();
  const int index = std::clamp(totalCount_ - 1 - offset, 0, totalCount_ > 0 ? totalCount_ - 1 : 0);
  const float lineEnd = metrics_.lead + static_cast<float>(index / metrics_.perLine + 1) * metrics_.pitch -
                        metrics_.spacing[Axis()];
  const bool last = index == totalCount_ - 1;
  // The last item goes to the very end, trailing padding included; others align the end of their
  // line with the end of the view.
  SetScrollOffset(std::clamp(last ? MaxOffset() : lineEnd - metrics_.viewSize, 0.f, MaxOffset()));
  UpdateCells();
}

void LoopScrollRect::RefreshCells() {
  LayContent();
  // Cells past the new end go first; the others show their items again; lines that came into
  // view (a longer list, or a view no longer past its end) are filled after.
  while (!live_.empty() && first_ + static_cast<int>(live_.size()) > totalCount_) {
    Release(live_.back().Get());
    live_.pop_back();
  }
  if (live_.empty()) first_ = 0;
  for (std::size_t k = 0; k < live_.size(); ++k) {
    if (GameObject* cell = live_[k].Get()) {
      Place(cell, first_ + static_cast<int>(k));
      Provide(cell, first_ + static_cast<int>(k));
    }
  }
  const float offset = scrollOffset();
  // A shorter list can leave the position past its end, so it is pulled back before the range is
  // computed.
  if (offset > MaxOffset()) SetScrollOffset(MaxOffset());
  UpdateCells();
}

void LoopScrollRect::ClearCells() {
  scrollingToCell_ = false;
  StopMovement();
  // The cells go to the idle stock rather than being destroyed, so a later refill can reuse them.
  ReleaseAll();
  totalCount_ = 0;
  LayContent();
  SetScrollOffset(0);
  lastOffset_ = 0;
}

void LoopScrollRect::ScrollToCell(int index, float speed) {
  if (totalCount_ <= 0) return;
  metrics_ = ReadMetrics();
  const int clamped = std::clamp(index, 0, totalCount_ - 1);
  const float at = metrics_.lead + static_cast<float>(clamped / metrics_.perLine) * metrics_.pitch;
  targetOffset_ = std::clamp(clamped == 0 ? 0.f : at, 0.f, MaxOffset());
  StopMovement();
  if (speed <= 0) {
    scrollingToCell_ = false;
    SetScrollOffset(targetOffset_);
    UpdateCells();
    return;
  }
  scrollSpeed_ = speed;
  scrollingToCell_ = true;
}

void LoopScrollRect::OnBeginDrag(PointerEventData& eventData) {
  scrollingToCell_ = false;
  ScrollRect::OnBeginDrag(eventData);
}

void LoopScrollRect::Update() {
  if (!scrollingToCell_) return;
  StopMovement();
  const float step = scrollSpeed_ * Time::UnscaledDeltaTime();
  const float now = scrollOffset();
  const float distance = targetOffset_ - now;
  // Snapping within one step avoids overshooting: at speed 600 and a 0.02 s frame the step is 12,
  // so a remaining distance of 5 lands on the target.
  if (std::fabs(distance) <= step) {
    SetScrollOffset(targetOffset_);
    scrollingToCell_ = false;
  } else {
    SetScrollOffset(now + (distance > 0 ? step : -step));
  }
  UpdateCells();
}

void LoopScrollRect::LateUpdate() {
  ScrollRect::LateUpdate();
  if (scrollOffset() != lastOffset_) UpdateCells();
}

std::vector<GameObject*> LoopScrollRect::cells() const {
  std::vector<GameObject*> out;
  out.reserve(live_.size());
  for (const Ref<GameObject>& cell : live_) {
    // Null entries are skipped, so positions in this result need not line up with first_;
    // IndexOfCell gives the item.
    if (GameObject* go = cell.Get()) out.push_back(go);
  }
  return out;
}

int LoopScrollRect::IndexOfCell(const GameObject* cell) const {
  for (std::size_t k = 0; k < live_.size(); ++k) {
    // The check on cell keeps a null argument from matching a null entry in live_.
    if (live_[k].Get() == cell && cell) return first_ + static_cast<int>(k);
  }
  return -1;
}

}  // namespace lv::engine::ui
