/*
 * Snaps a scroll view's content to whole grid cells. The end of a drag is turned into a target
 * cell, SnapToIndex updates the indices, and StartLerping records a glide that LateUpdate advances
 * until ShouldStopLerping ends it. cellIndex is the position in the present sibling order, while
 * actualIndex is a running count that wrapping leaves alone. Code that reorders or adds cells at
 * the front changes cellIndex and shifts the content together, so the visible cell stays in place.
 * Callbacks may destroy the component, which is why a Ref to it is tested after raising them.
 */
#include "core/scroll_snap.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"

namespace Lumaville {

using lv::engine::RectTransform;
using lv::engine::Ref;
using lv::engine::Vector2;
namespace ui = lv::engine::ui;

// ---- geometry ---------------------------------------------------------------------------------

bool ScrollSnapBase::CheckSetUp() const {
  // Logs the first missing piece and stops there. RefreshScrollPositionCalculate relies on this
  // check, since it dereferences the grid layout without testing it.
  if (!scrollRect) {
    lv::engine::Debug::LogError("ScrollSnap '" + gameObject()->name() + "': no scroll view");
    return false;
  }
  RectTransform* content = SnapContent();
  if (!content) {
    lv::engine::Debug::LogError("ScrollSnap '" + gameObject()->name() + "': the scroll view has no content");
    return false;
  }
  if (!content->GetComponent<ui::GridLayoutGroup>()) {
    lv::engine::Debug::LogError("ScrollSnap '" + gameObject()->name() + "': the content has no grid layout");
    return false;
  }
  return true;
}

// Collects the cells afresh on each call, in child order: active rectangles that carry a
// LayoutElement. Other children are not counted, so an index here can differ from the sibling
// index.
std::vector<RectTransform*> ScrollSnapBase::Elements() const {
  std::vector<RectTransform*> elements;
  const RectTransform* content = SnapContent();
  if (!content) return elements;
  for (lv::engine::Transform* child : content->children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (rect && rect->gameObject()->activeSelf() && rect->GetComponent<ui::LayoutElement>()) elements.push_back(rect);
  }
  return elements;
}

int ScrollSnapBase::LayoutElementCount() const { return static_cast<int>(Elements().size()); }

int ScrollSnapBase::CurrentIndex() const {
  const int count = LayoutElementCount();
  if (count == 0) return actualIndex;
  const int index = actualIndex % count;
  // The remainder of a negative number is negative in C++: with 5 elements, actualIndex -1 gives
  // -1 and is lifted to 4.
  return index < 0 ? index + count : index;
}

int ScrollSnapBase::FittingCells() const {
  const ui::ScrollRect* view = scrollRect.Get();
  const RectTransform* rect = view ? view->rectTransform() : nullptr;
  const float pitch = Pitch();
  // Written as a negated comparison so that a NaN pitch is rejected along with zero and negative
  // ones.
  if (!rect || !(pitch > 0)) return 0;
  const float fitting = std::floor(rect->rect().size()[axis_] / pitch);
  // The cap keeps the float within int range, as converting a larger value is undefined. A view
  // 350 wide with a pitch of 100 fits 3 cells.
  return fitting > 0 ? static_cast<int>(std::min(fitting, 1e9f)) : 0;
}

int ScrollSnapBase::CalculateMaxIndex() const {
  // The last index at which the view is still filled: 8 elements with 3 fitting give 5. Fewer
  // elements than fit give 0, so the result is always a valid upper bound for a clamp.
  const int maxIndex = LayoutElementCount() - FittingCells();
  return maxIndex < 0 ? 0 : maxIndex;
}

Vector2 ScrollSnapBase::CalculateTargetPoisition(int index) const {
  const RectTransform* content = SnapContent();
  Vector2 position = content ? content->anchoredPosition() : Vector2::zero();
  // Just the scrolling axis is computed; the other keeps the content's present position. With Sign
  // -1 and a pitch of 100, index 3 rests at -300.
  position[axis_] = Sign() * Pitch() * static_cast<float>(index);
  return position;
}

void ScrollSnapBase::SetContentSize(int elementCount) {
  RectTransform* content = SnapContent();
  if (!content) return;
  Vector2 size = content->rect().size();
  size[axis_] = Pitch() * static_cast<float>(elementCount);
  content->SetSizeDelta(size);
}

void ScrollSnapBase::ShiftContent(float cells) {
  RectTransform* content = SnapContent();
  if (!content) return;
  Vector2 position = content->anchoredPosition();
  position[axis_] += Sign() * Pitch() * cells;
  content->SetAnchoredPosition(position);
}

float ScrollSnapBase::OffsetInCells() const {
  const RectTransform* content = SnapContent();
  const float pitch = Pitch();
  if (!content || !(pitch > 0)) return 0;
  // Signed distance from the current cell's rest position: at -250, with cell 2 resting at -200
  // and a pitch of 100, the result is -0.5. Callers take the absolute value.
  return (content->anchoredPosition()[axis_] - CalculateTargetPoisition(cellIndex)[axis_]) / pitch;
}

void ScrollSnapBase::SetBlocking(bool blocking) {
  if (ui::CanvasGroup* group = canvasGroup.Get()) group->SetBlocksRaycasts(!blocking);
}

// ---- refresh and choosing a cell ----------------------------------------------------------------

void ScrollSnapBase::RefreshScrollPositionCalculate() {
  if (!CheckSetUp()) return;
  RectTransform* content = SnapContent();
  cellSize = content->GetComponent<ui::GridLayoutGroup>()->cellSize();
  content->SetAnchoredPosition(CalculateTargetPoisition(cellIndex));
  SetContentSize(LayoutElementCount());
  // A starting index past the elements is skipped; one that passes here but exceeds the maximum
  // index is turned down by MoveToIndex.
  if (startingIndex < LayoutElementCount()) MoveToIndex(startingIndex);
}

// Jumps without a glide. An index out of range leaves both indices unchanged, yet the release
// callbacks still run and the content is still placed on the current cell.
void ScrollSnapBase::MoveToIndex(int newCellIndex) {
  if (newCellIndex >= 0 && newCellIndex <= CalculateMaxIndex()) {
    actualIndex += newCellIndex - cellIndex;
    cellIndex = newCellIndex;
  }
  const Ref<ScrollSnapBase> self(this);
  RaiseRelease(cellIndex);
  if (!self) return;
  if (RectTransform* content = SnapContent()) content->SetAnchoredPosition(CalculateTargetPoisition(cellIndex));
}

void ScrollSnapBase::SnapToIndex(int newCellIndex) {
  const int maxIndex = CalculateMaxIndex();
  if (maxIndex >= 1 && wrapAround) {
    // No clamp here: the index may step outside the range, and WrapElementAround reorders the
    // elements once the glide has ended.
    actualIndex += newCellIndex - cellIndex;
    cellIndex = newCellIndex;
    AttachWrapElementAround();
  } else {
    // Clamping comes before the difference is taken, so actualIndex counts the cells really moved:
    // from cell 4 with a maximum of 5, a request for 7 adds 1, not 3.
    newCellIndex = std::clamp(newCellIndex, 0, maxIndex);
    actualIndex += newCellIndex - cellIndex;
    cellIndex = newCellIndex;
  }
  const Ref<ScrollSnapBase> self(this);
  RaiseRelease(cellIndex);
  if (!self) return;
  StartLerping();
}

// ---- the glide --------------------------------------------------------------------------------

void ScrollSnapBase::StartLerping() {
  RectTransform* content = SnapContent();
  if (!content) return;
  releasedPosition = content->anchoredPosition();
  targetPosition = CalculateTargetPoisition(cellIndex);
  lerpStartedAt = lv::engine::Time::GameTime();
  SetBlocking(true);
  if (ui::ScrollRect* view = scrollRect.Get()) view->StopMovement();
  isLerping = true;
}

void ScrollSnapBase::LerpToElement() {
  RectTransform* content = SnapContent();
  if (!content) return;
  // A glide of no duration ends at once.
  float t = lerpTimeMilliSeconds > 0
                ? (lv::engine::Time::GameTime() - lerpStartedAt) * 1000.f / lerpTimeMilliSeconds
                : 1.f;
  // 50 ms into a 200 ms glide t is 0.25, so a move from 0 to -400 stands at -100. A late frame is
  // held at 1.
  t = lv::engine::Mathf::Clamp01(t);
  Vector2 position = content->anchoredPosition();
  const float from = releasedPosition[axis_];
  const float to = targetPosition[axis_];
  // The end is set exactly: far from the origin the blend's rounding could stay above the stop
  // tolerance and the glide would never end.
  position[axis_] = t >= 1 ? to : from + (to - from) * t;
  content->SetAnchoredPosition(position);
  // The snap moves the content while it glides: the scroll view's inertia and elastic pull would
  // carry it off the rest position after the glide.
  if (ui::ScrollRect* view = scrollRect.Get()) view->StopMovement();
}

bool ScrollSnapBase::ShouldStopLerping() {
  RectTransform* content = SnapContent();
  if (!content) return false;
  Vector2 position = content->anchoredPosition();
  if (!(std::fabs(position[axis_] - targetPosition[axis_]) < 0.001f)) return false;
  // The content comes to rest exactly on the cell (the clock's rounding can end the glide a few
  // millionths short of it).
  position[axis_] = targetPosition[axis_];
  content->SetAnchoredPosition(position);
  // The glide is closed and input restored before the callbacks run, so they see a component at
  // rest.
  isLerping = false;
  SetBlocking(false);
  const Ref<ScrollSnapBase> self(this);
  if (HasLerpCompleteSubscribers()) RaiseLerpComplete();
  if (!self) return true;
  // The wrap handler is attached per snap; removing it here keeps a later glide without wrapping
  // from reordering the elements.
  DetachWrapElementAround();
  return true;
}

void ScrollSnapBase::LateUpdate() {
  if (!isLerping) return;
  LerpToElement();
  // Tested in the same frame as the move, so the frame that reaches the target also ends the
  // glide.
  ShouldStopLerping();
}

// Keeps a neighbour on both sides of the current cell. With A B C D and cellIndex 0, D moves to
// the front and cellIndex becomes 1, which is still A; the content shifts by one cell to hide the
// reordering.
void ScrollSnapBase::WrapElementAround() {
  const std::vector<RectTransform*> elements = Elements();
  if (elements.empty()) return;
  if (cellIndex <= 0) {
    elements.back()->SetAsFirstSibling();
    cellIndex += 1;
    ShiftContent(1);
  } else if (cellIndex >= CalculateMaxIndex()) {
    elements.front()->SetAsLastSibling();
    cellIndex -= 1;
    ShiftContent(-1);
  }
}

// ---- drags ------------------------------------------------------------------------------------

void ScrollSnapBase::OnDrag(ui::PointerEventData& data) {
  const float frameMilliseconds = lv::engine::Time::DeltaTime() * 1000.f;
  const float speed = std::fabs(data.delta[axis_] / frameMilliseconds);
  // A frame time of zero makes the speed infinite or NaN, and neither may count as a flick. The
  // flag stays set until the drag ends, even if the finger slows down.
  if (speed > triggerAcceleration && std::isfinite(speed)) indexChangeTriggered = true;
}

bool ScrollSnapBase::IndexShouldChangeFromDrag() {
  if (indexChangeTriggered) {
    // Reading the flag consumes it, so one flick cannot trigger a page change on the next drag.
    indexChangeTriggered = false;
    return true;
  }
  return std::fabs(OffsetInCells()) * 100.f > triggerPercent;
}

int ScrollSnapBase::CalculateScrollingAmount() const {
  const float offset = std::fabs(OffsetInCells());
  const float whole = std::floor(offset);
  // A flick can end within the first cell and must still move by one.
  if (whole == 0) return 1;
  const int cells = static_cast<int>(std::min(whole, 1e9f));
  // With a triggerPercent of 20, an offset of 2.3 cells leaves 30 percent over and gives 3, while
  // 2.1 gives 2.
  return (offset - whole) * 100.f > triggerPercent ? cells + 1 : cells;
}

void ScrollSnapBase::OnEndDrag(ui::PointerEventData& data) {
  if (!SnapContent()) return;
  if (!IndexShouldChangeFromDrag()) {
    StartLerping();
    return;
  }
  const int amount = CalculateScrollingAmount();
  // The finger moved towards lower coordinates: the horizontal row pages forward (+1), the
  // vertical column back (-1).
  const int sign = static_cast<int>(Sign());
  // For a horizontal row (Sign -1), a drag from x 500 to x 200 gives +1, so cell 2 with an amount
  // of 1 snaps to cell 3.
  const int direction = data.pressPosition[axis_] > data.position[axis_] ? -sign : sign;
  SnapToIndex(cellIndex + direction * amount);
}

// ---- element operations -------------------------------------------------------------------------

void ScrollSnapBase::PushLayoutElement(ui::LayoutElement* element) {
  RectTransform* content = SnapContent();
  if (!element || !content) return;
  element->transform()->SetParent(content, false);
  SetContentSize(LayoutElementCount());
}

void ScrollSnapBase::PopLayoutElement() {
  const std::vector<RectTransform*> elements = Elements();
  if (elements.empty()) return;
  lv::engine::Object::Destroy(elements.back()->gameObject());
  // Taken from the list collected before Destroy, because a fresh count would still include the
  // element.
  const int remaining = static_cast<int>(elements.size()) - 1;
  SetContentSize(remaining);
  // The element is still counted until the end of the frame, so this is the maximum index before
  // the removal; the index never goes below the first cell.
  if (cellIndex == CalculateMaxIndex() && cellIndex > 0) cellIndex -= 1;
}

void ScrollSnapBase::UnshiftLayoutElement(ui::LayoutElement* element) {
  RectTransform* content = SnapContent();
  if (!element || !content) return;
  // The new element pushes the others back by one, so the index and the content move along with
  // them and the same cell stays in view.
  cellIndex += 1;
  element->transform()->SetParent(content, false);
  element->transform()->SetAsFirstSibling();
  SetContentSize(LayoutElementCount());
  ShiftContent(1);
}

void ScrollSnapBase::ShiftLayoutElement() {
  const std::vector<RectTransform*> elements = Elements();
  if (elements.empty()) return;
  lv::engine::Object::Destroy(elements.front()->gameObject());
  SetContentSize(static_cast<int>(elements.size()) - 1);
  cellIndex -= 1;
  // Removing the first cell pulls the rest forward; the opposite shift cancels that movement on
  // screen.
  ShiftContent(-1);
}

void ScrollSnapBase::RemapReferences(const ui::ReferenceRemap& remap) {
  scrollRect = remap(scrollRect);
  canvasGroup = remap(canvasGroup);
}

// ---- ScrollSnap ---------------------------------------------------------------------------------

void ScrollSnap::RefreshData() {
  actualIndex = startingIndex;
  cellIndex = startingIndex;
  // Clears earlier subscribers, so completion handlers have to be added after this call.
  onLerpComplete.Clear();
  scrollRect = GetComponent<ui::ScrollRect>();
  canvasGroup = GetComponent<ui::CanvasGroup>();
  content = scrollRect ? scrollRect->content() : nullptr;
  RefreshScrollPositionCalculate();
}

void ScrollSnap::AttachWrapElementAround() {
  // The cast to the base gives the same target and method as in DetachWrapElementAround, so the
  // removal there matches this entry.
  onLerpComplete += Callback<>::Bind(static_cast<ScrollSnapBase*>(this), &ScrollSnapBase::WrapElementAround);
}

void ScrollSnap::DetachWrapElementAround() {
  onLerpComplete -= Callback<>::Bind(static_cast<ScrollSnapBase*>(this), &ScrollSnapBase::WrapElementAround);
}

void ScrollSnap::RemapReferences(const ui::ReferenceRemap& remap) {
  ScrollSnapBase::RemapReferences(remap);
  content = remap(content);
}

// ---- ScrollSnapVertical ---------------------------------------------------------------------------

RectTransform* ScrollSnapVertical::Content() const {
  const ui::ScrollRect* view = scrollRect.Get();
  return view ? view->content() : nullptr;
}

void ScrollSnapVertical::RefreshData(int startingIndex) {
  // -1 keeps the configured start. The parameter hides the field of the same name, hence the
  // explicit this.
  if (startingIndex != -1) this->startingIndex = startingIndex;
  actualIndex = this->startingIndex;
  cellIndex = this->startingIndex;
  // Both events are emptied before the refresh, whose MoveToIndex raises a release; earlier
  // subscribers do not hear that one.
  OnRelease.Clear();
  OnLerpComplete.Clear();
  RefreshScrollPositionCalculate();
}

void ScrollSnapVertical::AttachWrapElementAround() {
  OnLerpComplete += Callback<>::Bind(static_cast<ScrollSnapBase*>(this), &ScrollSnapBase::WrapElementAround);
}

void ScrollSnapVertical::DetachWrapElementAround() {
  OnLerpComplete -= Callback<>::Bind(static_cast<ScrollSnapBase*>(this), &ScrollSnapBase::WrapElementAround);
}

}  // namespace Lumaville
