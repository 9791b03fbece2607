#pragma once
// Paging scrollers. ScrollSnap (horizontal) and ScrollSnapVertical sit on the object of a scroll
// view whose content is one row (or column) of equal cells laid out by a grid layout. While the
// user drags, the scroll view moves the content freely; when the drag ends the snap picks a cell
// (a fast drag event, or a drag further than triggerPercent of a cell, changes it) and glides the
// content there in lerpTimeMilliSeconds. With wrapAround on it pages endlessly, moving a cell from
// one end of the row to the other when a glide ends at an end.
//
// Geometry: the elements are the content's direct children that are active and carry a
// LayoutElement; the pitch is the grid's cell size along the axis (spacing not counted); cell i
// rests at content x = -pitch * i (horizontal) or y = +pitch * i (vertical); as many cells fit as
// floor(scroll view's own extent / pitch), and the maximum index is count - fitting (at least 0).
// The glide runs in LateUpdate; while it runs the canvas group on the object blocks pointer input
// to the content and the scroll view's own movement (inertia, elastic pull) is stopped.
#include <vector>

#include "core/callback.hpp"
#include "core/callback_event.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville {

// What both snaps share; axis 0 is horizontal, 1 vertical.
class ScrollSnapBase : public lv::engine::ui::UIBehaviour,
                       public lv::engine::ui::IDragHandler,
                       public lv::engine::ui::IEndDragHandler {
 public:
  // The cell placed at each refresh.
  int startingIndex = 0;
  // Endless paging.
  bool wrapAround = false;
  // The duration of one glide.
  float lerpTimeMilliSeconds = 200;
  // Percent of a pitch the content must be off its rest position for a drag to change the cell.
  float triggerPercent = 5;
  // Drag speed in pixels per millisecond above which a drag changes the cell.
  float triggerAcceleration = 1;

  // The logical index: it keeps counting while wrapping, so it may leave 0..count-1.
  int actualIndex = 0;
  // The current cell among the elements as they are now ordered.
  int cellIndex = 0;
  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect;
  lv::engine::Ref<lv::engine::ui::CanvasGroup> canvasGroup;
  // The grid's cell size, read at each refresh.
  lv::engine::Vector2 cellSize;
  // A drag event faster than triggerAcceleration was seen.
  bool indexChangeTriggered = false;
  bool isLerping = false;
  // Game time (seconds) at the start of the glide.
  float lerpStartedAt = 0;
  lv::engine::Vector2 releasedPosition;
  lv::engine::Vector2 targetPosition;

  // actualIndex modulo the element count, made non-negative; actualIndex itself with no elements.
  int CurrentIndex() const;

  // Re-reads the pitch, places the content at cellIndex, resizes the content, then jumps to
  // startingIndex when it is below the element count.
  void RefreshScrollPositionCalculate();

  // Chooses a cell and glides to it: with wrap-around (and a maximum index of at least 1) any
  // index, one beyond either end included, and WrapElementAround is attached to the glide's end;
  // otherwise the index is clamped to 0..maximum. The release callback hears the new cellIndex.
  void SnapToIndex(int newCellIndex);
  void SnapToNext() { SnapToIndex(cellIndex + 1); }
  void SnapToPrev() { SnapToIndex(cellIndex - 1); }
  // Chooses a cell (an index outside 0..maximum keeps the current one) and places the content
  // there at once; the release callback hears cellIndex either way.
  void MoveToIndex(int newCellIndex);

  // Element operations (no feature calls them): append, remove the last, insert in front, remove
  // the first. Removal takes effect at the end of the frame, as every destruction does.
  void PushLayoutElement(lv::engine::ui::LayoutElement* element);
  void PopLayoutElement();
  void UnshiftLayoutElement(lv::engine::ui::LayoutElement* element);
  void ShiftLayoutElement();
  int LayoutElementCount() const;

  // The steps of the above, public for the screens that drive them.
  void StartLerping();
  void LerpToElement();
  bool ShouldStopLerping();
  void WrapElementAround();
  int CalculateMaxIndex() const;
  // A drag event faster than triggerAcceleration (the flag is cleared), or the content more than
  // triggerPercent of a pitch off the rest position of cellIndex.
  bool IndexShouldChangeFromDrag();
  // Whole cells of the offset: 1 below one cell, else k, or k + 1 when the part beyond k cells is
  // more than triggerPercent.
  int CalculateScrollingAmount() const;
  lv::engine::Vector2 CalculateTargetPoisition(int index) const;
  void SetContentSize(int elementCount);

  // Notes a drag event faster than triggerAcceleration: |delta along the axis / (frame time x 1000)|.
  void OnDrag(lv::engine::ui::PointerEventData& data) override;
  // Glides back to the current cell, or snaps by the amount in the direction of the finger.
  void OnEndDrag(lv::engine::ui::PointerEventData& data) override;

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  explicit ScrollSnapBase(int axis) : axis_(axis) {}
  ScrollSnapBase(const ScrollSnapBase&) = default;

  void LateUpdate() override;

  // The content of the scroll view (null without one).
  virtual lv::engine::RectTransform* SnapContent() const = 0;
  virtual void RaiseRelease(int index) = 0;
  virtual bool HasLerpCompleteSubscribers() const = 0;
  virtual void RaiseLerpComplete() = 0;
  virtual void AttachWrapElementAround() = 0;
  virtual void DetachWrapElementAround() = 0;

  // Everything a refresh needs is there (logs an error line when not).
  bool CheckSetUp() const;
  // How many cells fit in the scroll view's own rectangle.
  int FittingCells() const;
  // -1 horizontal (cells rest at negative x), +1 vertical.
  float Sign() const { return axis_ == 0 ? -1.f : 1.f; }
  // The content's position along the axis shifted by `cells` pitches in the sign's direction.
  void ShiftContent(float cells);
  // The offset of the content from the rest position of cellIndex, in cells.
  float OffsetInCells() const;
  // The direct children of the content that count as elements, in hierarchy order.
  std::vector<lv::engine::RectTransform*> Elements() const;
  float Pitch() const { return cellSize[axis_]; }
  void SetBlocking(bool blocking);

 private:
  int axis_;
};

// The horizontal snap: scrollRect and canvasGroup are looked up on its object at each refresh.
class ScrollSnap : public lv::engine::Cloneable<ScrollSnap, ScrollSnapBase> {
 public:
  ScrollSnap() : Cloneable(0) {}
  ScrollSnap(const ScrollSnap& other) : Cloneable(other), content(other.content) {}

  // Raised when a glide ends.
  CallbackEvent<> onLerpComplete;
  // Called with cellIndex whenever a snap or a jump chooses a cell; owners assign it directly.
  Callback<int> onRelease;
  // The scroll view's content, taken at each refresh.
  lv::engine::Ref<lv::engine::RectTransform> content;

  // Both indices := startingIndex; onLerpComplete is cleared (onRelease stays); the scroll view
  // and canvas group are looked up on this object and the content taken from the scroll view;
  // then RefreshScrollPositionCalculate.
  void RefreshData();

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  // The one refresh on creation.
  void Start() override { RefreshData(); }

  lv::engine::RectTransform* SnapContent() const override { return content.Get(); }
  void RaiseRelease(int index) override { onRelease.Invoke(index); }
  bool HasLerpCompleteSubscribers() const override { return onLerpComplete.HasSubscribers(); }
  void RaiseLerpComplete() override { onLerpComplete.Invoke(); }
  void AttachWrapElementAround() override;
  void DetachWrapElementAround() override;
};

// The vertical snap: scrollRect and canvasGroup are set in the scene and never looked up.
class ScrollSnapVertical : public lv::engine::Cloneable<ScrollSnapVertical, ScrollSnapBase> {
 public:
  ScrollSnapVertical() : Cloneable(1) {}
  // A copy starts with no subscribers.
  ScrollSnapVertical(const ScrollSnapVertical& other) : Cloneable(other) {}

  // Raised when a glide ends.
  CallbackEvent<> OnLerpComplete;
  // Raised with cellIndex whenever a snap or a jump chooses a cell.
  CallbackEvent<int> OnRelease;

  // The scroll view's content.
  lv::engine::RectTransform* Content() const;

  // startingIndex := the argument unless it is -1; both indices := startingIndex; OnRelease and
  // OnLerpComplete are cleared (subscribers subscribe again after each refresh); then
  // RefreshScrollPositionCalculate.
  void RefreshData(int startingIndex = -1);

 protected:
  // The one refresh on creation, keeping the configured startingIndex.
  void Start() override { RefreshData(-1); }

  lv::engine::RectTransform* SnapContent() const override { return Content(); }
  void RaiseRelease(int index) override { OnRelease.Invoke(index); }
  bool HasLerpCompleteSubscribers() const override { return OnLerpComplete.HasSubscribers(); }
  void RaiseLerpComplete() override { OnLerpComplete.Invoke(); }
  void AttachWrapElementAround() override;
  void DetachWrapElementAround() override;
};

}  // namespace Lumaville
