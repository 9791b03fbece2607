#pragma once
// Selectable: the base of the interactive widgets (Button, Toggle, Slider, InputField, Dropdown).
// It is interactable when its own flag is on and every canvas group above it allows interaction;
// its target graphic shows the state by a colour tint (Normal, Pressed, Selected, Disabled).
#include "engine/math.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine::ui {

class Image;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;

  static ColorBlock defaultColorBlock() { return {}; }
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap, Animation };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // The graphic that shows the state; an Image by default when set through SetImage.
  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  Image* image() const;
  void SetImage(Image* image);
  Transition transition() const { return transition_; }
  void SetTransition(Transition value);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& value);

  // interactable and every canvas group above allows interaction.
  bool IsInteractable() const;
  // Pressed by a pointer right now.
  bool IsPressed() const { return pointerDown_ && IsActive() && IsInteractable(); }
  SelectionState currentSelectionState() const;
  // Makes this the event system's selected object.
  virtual void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

  void RemapReferences(const ReferenceRemap& remap) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);
  void OnEnable() override;
  void OnDisable() override;
  // Applies the state to the target graphic.
  void UpdateSelectionState();
  bool hasSelection() const { return hasSelection_; }

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace lv::engine::ui
