#pragma once
// Slider: a value between minValue and maxValue (whole numbers rounded half to even when asked),
// raising onValueChanged when it changes. A press or drag on the slider sets the value from the
// pointer's place along the slider's rectangle (the handle's or fill's parent when set); the fill
// and handle rectangles follow the value through their anchors.
#include "engine/ui/selectable.hpp"

namespace lv::engine::ui {

class Slider : public Cloneable<Slider, Selectable>, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UiEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  // Changing a bound clamps the value again (raising onValueChanged when that changes it).
  void SetMinValue(float value);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);
  float value() const { return value_; }
  // Clamped to the bounds (and rounded with wholeNumbers); raises onValueChanged when it changes.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The value's place between the bounds, 0 to 1 (0 when the bounds are equal).
  float normalizedValue() const;
  void SetNormalizedValue(float value);
  Direction direction() const { return direction_; }
  void SetDirection(Direction value);
  RectTransform* fillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  void RemapReferences(const ReferenceRemap& remap) override;

 private:
  void Set(float input, bool sendCallback);
  float ClampValue(float input) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  bool MayDrag(const PointerEventData& eventData) const;
  int axis() const;
  bool reverseValue() const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

}  // namespace lv::engine::ui
