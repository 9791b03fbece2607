/*
 * Keeps one value inside its bounds and shows it by moving anchors. Value changes from the setters
 * and from the pointer end in Set, which clamps, stores, redraws and then raises the event, while
 * UpdateVisuals reads the stored state and writes the anchors of the fill and the handle. Pointer
 * input goes through MayDrag, then UpdateDrag, which turns a screen position into a place from 0
 * to 1. Direction matters only through axis and reverseValue, so both paths treat it alike.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

#include "engine/ui/rect_transform_utility.hpp"

namespace lv::engine::ui {

// The result indexes a Vector2: 0 is x and 1 is y.
int Slider::axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reverseValue() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

float Slider::ClampValue(float input) const {
  float v = Mathf::Clamp(input, minValue_, maxValue_);
  if (wholeNumbers_) v = Mathf::Round(v);
  return v;
}

void Slider::Set(float input, bool sendCallback) {
  // Clamping would not reliably remove a NaN, and since NaN equals nothing, the comparison below
  // would see a change on every call.
  if (std::isnan(input)) {
    Debug::LogWarning("Slider '" + name() + "': a value that is not a number is ignored.");
    return;
  }
  const float newValue = ClampValue(input);
  // Compared after clamping: with bounds 0 to 1 and a value of 1, setting 5 changes nothing and
  // raises no event.
  if (value_ == newValue) return;
  value_ = newValue;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(newValue);
}

void Slider::SetMinValue(float value) {
  if (minValue_ == value) return;
  minValue_ = value;
  Set(value_, true);
  // Set returns early when the value still fits, yet its place has moved: 5 in 0 to 10 stands at
  // 0.5, but in 4 to 10 at about 0.17.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (maxValue_ == value) return;
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  if (wholeNumbers_ == value) return;
  wholeNumbers_ = value;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Equal bounds would make the division below 0 / 0.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0;
  return Mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(value))); }

void Slider::SetDirection(Direction value) {
  direction_ = value;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float nv = normalizedValue();
  if (RectTransform* fill = fillRect()) {
    // Only the component along the axis is replaced, so the anchors across the slider keep their
    // layout. At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    Vector2 anchorMin = fill->anchorMin();
    Vector2 anchorMax = fill->anchorMax();
    if (reverseValue()) {
      anchorMin[a] = 1 - nv;
      anchorMax[a] = 1;
    } else {
      anchorMin[a] = 0;
      anchorMax[a] = nv;
    }
    fill->SetAnchorMin(anchorMin);
    fill->SetAnchorMax(anchorMax);
  }
  if (RectTransform* handle = handleRect()) {
    Vector2 anchorMin = handle->anchorMin();
    Vector2 anchorMax = handle->anchorMax();
    anchorMin[a] = anchorMax[a] = reverseValue() ? 1 - nv : nv;
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
  }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && eventData.button == InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* area = nullptr;
  if (RectTransform* handle = handleRect()) area = dynamic_cast<RectTransform*>(handle->parent());
  if (!area) {
    if (RectTransform* fill = fillRect()) area = dynamic_cast<RectTransform*>(fill->parent());
  }
  if (!area) area = rectTransform();
  if (!area) return;
  const Rect r = area->rect();
  const int a = axis();
  // An area without length along the axis gives no place to compute and would divide by zero.
  if (r.size()[a] <= 0) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, eventData.pressEventCamera(),
                                                                local)) {
    return;
  }
  // With an area starting at -50 and 200 long, a local coordinate of 0 gives 0.25, or 0.75 once
  // reversed. Points beyond the ends are held at 0 or 1.
  const float t = Mathf::Clamp01((local[a] - r.position()[a]) / r.size()[a]);
  SetNormalizedValue(reverseValue() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::RemapReferences(const ReferenceRemap& remap) {
  Selectable::RemapReferences(remap);
  fillRect_ = remap(fillRect_);
  handleRect_ = remap(handleRect_);
}

}  // namespace lv::engine::ui
