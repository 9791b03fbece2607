/*
 * Turns two-finger touches into scaling and turning of the selected sticker. Update fetches the
 * frame's touches and hands them to ApplyTouches, which compares them with the step before. The
 * earlier distance comes from each touch's deltaPosition, the earlier direction from
 * startPosition, which is kept between calls.
 */
#include "world/photo/sticker_tranform_hadler.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/photo/sticker_edit_transform.hpp"

namespace Lumaville {

void StickerTranformHadler::SetStickerTransform(StickerEditTransform* sticker) { stickerEditTransform = sticker; }

void StickerTranformHadler::PitchZoom(float increment) {
  if (StickerEditTransform* sticker = stickerEditTransform.Get()) sticker->SetScaleImage(increment);
}

void StickerTranformHadler::Update() {
  const std::vector<lv::engine::Touch> touches = touchSource ? touchSource() : lv::engine::Input::touches();
  ApplyTouches(touches);
}

float StickerTranformHadler::SignedAngle(lv::engine::Vector2 from, lv::engine::Vector2 to) {
  const double root = std::sqrt(static_cast<double>(from.sqrMagnitude()) * static_cast<double>(to.sqrMagnitude()));
  if (root < 1e-15) return 0;
  // Rounding can push the quotient just past 1, where acos gives no number. From (1, 0) to (0, 1)
  // the cosine is 0 and the cross product 1, so the result is +90; the reverse gives -90.
  const double cosine = std::clamp(static_cast<double>(lv::engine::Vector2::Dot(from, to)) / root, -1.0, 1.0);
  const double degrees = std::acos(cosine) * 180.0 / std::numbers::pi;
  const float cross = from.x * to.y - from.y * to.x;
  return static_cast<float>(cross >= 0 ? degrees : -degrees);
}

void StickerTranformHadler::ApplyTouches(std::span<const lv::engine::Touch> touches) {
  StickerEditTransform* sticker = stickerEditTransform.Get();
  if (sticker == nullptr || isDrag || touches.size() != 2) return;
  const lv::engine::Touch& first = touches[0];
  const lv::engine::Touch& second = touches[1];
  const lv::engine::Vector2 before = (first.position - first.deltaPosition) - (second.position - second.deltaPosition);
  const lv::engine::Vector2 now = first.position - second.position;
  // Fingers going from 200 to 230 pixels apart add 30 * 0.01 = 0.3 to the scale.
  sticker->SetScaleImage((now.magnitude() - before.magnitude()) * kScalePerPixel);

  // A new touch resets the reference, so this frame turns by 0 instead of by the difference from
  // an earlier gesture.
  if (first.phase == lv::engine::TouchPhase::Began || second.phase == lv::engine::TouchPhase::Began) {
    startPosition = second.position - first.position;
  }
  if (first.phase != lv::engine::TouchPhase::Moved && second.phase != lv::engine::TouchPhase::Moved) return;
  const lv::engine::Vector2 direction = second.position - first.position;
  sticker->RotateImage(SignedAngle(startPosition, direction));
  // Moving the reference on makes each step turn by its own change only; otherwise the whole angle
  // would be added again every time.
  startPosition = direction;
}

}  // namespace Lumaville
