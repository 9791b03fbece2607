#pragma once
// Mask and RectMask2D: clip the widgets below them to their rectangle. Nothing is drawn, so the
// clip shows only in pointer hits: a graphic under an enabled mask is hit only inside the mask's
// rectangle. Mask also says whether its own graphic is shown.
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine::ui {

class Mask : public Cloneable<Mask, UIBehaviour>, public ICanvasRaycastFilter {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }
  // Enabled on an active object.
  bool MaskEnabled() const { return IsActive(); }

  bool IsRaycastLocationValid(Vector2 screenPoint, const Ref<Camera>& eventCamera) const override;

 private:
  bool showMaskGraphic_ = true;
};

class RectMask2D : public Cloneable<RectMask2D, UIBehaviour>, public ICanvasRaycastFilter {
 public:
  bool IsRaycastLocationValid(Vector2 screenPoint, const Ref<Camera>& eventCamera) const override;
};

}  // namespace lv::engine::ui
