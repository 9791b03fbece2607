#pragma once
// Which effect points are costume points (worn items' auras) and which stay shown when an interface
// avatar zooms on the face.
#include "protocol/shared_enums.hpp"

namespace Orvenic::Hollowmere::Avatar {

struct AvatarVfxPoints {
  static constexpr Lumaville::eEffectSubFeature ToolPoint = Lumaville::eEffectSubFeature::AuraRightHand;
  static constexpr Lumaville::eEffectSubFeature LeftEyePoint = Lumaville::eEffectSubFeature::AuraGlassesLeft;

  // 7 to 20 and 56 to 60; every other point is a skill point.
  static constexpr bool IsCostumePoint(Lumaville::eEffectSubFeature point) {
    const auto v = static_cast<int>(point);
    return (v >= 7 && v <= 20) || (v >= 56 && v <= 60);
  }
  // 12 to 16 and 60.
  static constexpr bool IsCloseUpPoint(Lumaville::eEffectSubFeature point) {
    const auto v = static_cast<int>(point);
    return (v >= 12 && v <= 16) || v == 60;
  }
};

}  // namespace Orvenic::Hollowmere::Avatar
