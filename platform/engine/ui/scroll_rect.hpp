#pragma once
// ScrollRect: moves a content rectangle inside a viewport by dragging, with elastic or clamped
// edges and inertia. Positions are normalised: 0 shows the content's left / bottom edge, 1 its
// right / top edge. onValueChanged reports the normalised position whenever the content or the
// view moved, once per frame (in LateUpdate); setting a normalised position moves the content at
// once and stops the movement along that axis. The drag handlers are virtual so that a derived
// list can add to them; onBeginDrag, onDrag and onEndDrag let other code follow the gesture.
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine::ui {

class ScrollRect : public Cloneable<ScrollRect, UIBehaviour>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  UiEvent<Vector2> onValueChanged;
  UiEvent<const PointerEventData&> onBeginDrag;
  UiEvent<const PointerEventData&> onDrag;
  UiEvent<const PointerEventData&> onEndDrag;

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* rect) { content_ = rect; }
  // The visible area; null means the scroll view's own rectangle.
  RectTransform* viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* rect) { viewport_ = rect; }
  RectTransform* viewRect() const;
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType value) { movementType_ = value; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float value) { elasticity_ = value; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  // The share of velocity left after one second.
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float value) { decelerationRate_ = value; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }
  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 value) { velocity_ = value; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 1); }
  // Stops the content where it is (velocity zero).
  void StopMovement() { velocity_ = {}; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  void RemapReferences(const ReferenceRemap& remap) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  virtual void SetContentAnchoredPosition(Vector2 position);

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetNormalizedPositionAxis(float value, int axis);
  static float RubberDelta(float overStretching, float viewSize);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocalCursor_;
  Vector2 contentStartPosition_;
  // What LateUpdate compares with to tell whether the view moved.
  Vector2 prevPosition_;
  Bounds prevContentBounds_;
  Bounds prevViewBounds_;
  bool hasPrev_ = false;
};

}  // namespace lv::engine::ui
