// The avatar's effect points: which are costume points and which stay shown in a face close-up.
#include "avatar/effects/avatar_vfx_points.hpp"

#include <gtest/gtest.h>

namespace Orvenic::Hollowmere::Avatar {
namespace {

using P = Lumaville::eEffectSubFeature;

// Runs a table of points through both checks of AvatarVfxPoints, costume and close-up. In the
// table each close-up point is also a costume point, while AuraBag or AuraRightHand are costume
// points that a close-up hides.
TEST(AvatarVfxPointsTest, CostumeAndCloseUpPointsAtTheirEdges) {
  struct Case {
    P point;
    bool costume;
    bool closeUp;
  };
  // The rows cast from plain numbers must count as neither kind, so both checks have to cope with
  // values outside their ranges.
  const Case cases[] = {
      {P::AuraFloor, false, false},      {P::AuraBag, true, false},        {P::AuraUpper, true, false},
      {P::AuraEarring, true, true},      {P::AuraGlassesLeft, true, true}, {P::AuraRightHand, true, false},
      {P::AuraBanner, true, false},      {static_cast<P>(21), false, false}, {static_cast<P>(55), false, false},
      {P::AuraWingLeft, true, false},    {P::AuraFacelow, true, true},     {static_cast<P>(61), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AvatarVfxPoints::IsCostumePoint(c.point), c.costume) << static_cast<int>(c.point);
    EXPECT_EQ(AvatarVfxPoints::IsCloseUpPoint(c.point), c.closeUp) << static_cast<int>(c.point);
  }
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
