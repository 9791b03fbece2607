#pragma once
// StickerTranformHadler: the two-finger gesture on the selected sticker. Each frame it takes the
// frame's touches (from the engine's input unless a source is set) and, with exactly two fingers,
// no sticker being dragged and a sticker selected, scales the sticker by the change of the
// fingers' distance (0.01 per pixel) and turns it by the change of their direction.
#include <functional>
#include <span>
#include <vector>

#include "engine/component.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace Lumaville {

class StickerEditTransform;

class StickerTranformHadler : public lv::engine::Cloneable<StickerTranformHadler, lv::engine::Behaviour> {
 public:
  static constexpr float kScalePerPixel = 0.01f;

  using TouchSource = std::function<std::vector<lv::engine::Touch>()>;

  lv::engine::Ref<StickerEditTransform> stickerEditTransform;
  // The vector from the first finger to the second at the last step.
  lv::engine::Vector2 startPosition;
  bool isDrag = false;
  // Where the frame's touches come from; the engine's input when empty.
  TouchSource touchSource;

  void SetStickerTransform(StickerEditTransform* sticker);
  void RemoveReference() { stickerEditTransform = nullptr; }
  void SetIsDrag(bool dragging) { isDrag = dragging; }
  // Scales the selected sticker by the increment.
  void PitchZoom(float increment);
  // One frame of touches.
  void ApplyTouches(std::span<const lv::engine::Touch> touches);

  // The signed angle in degrees from one vector to the other (0 when either is too short).
  static float SignedAngle(lv::engine::Vector2 from, lv::engine::Vector2 to);

 protected:
  void Update() override;
};

}  // namespace Lumaville
