// Avatar auras: interface effects placed per facing, world effects on the skeleton's points with
// their offsets, the wing exchange of the back view, the clears by kind of point, and a point set
// again.
#include <gtest/gtest.h>

#include "avatar/avatar_templates.hpp"
#include "avatar/effects/avatar_vfx.hpp"
#include "avatar/effects/avatar_vfx_data.hpp"
#include "core/content_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "content/addressable_helper.hpp"
#include "support/content_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/effects/particle_factory.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector3;
using E = eEffectSubFeature;
namespace vfx = Avatar::Vfx;

// The effect templates come from the world's content, as in the client.
class AvatarVfxTest : public lv::test::ContentFixture {
 protected:
  // The catalog comes up first, then the templates are registered. The effect data is static, so
  // it is reset before each test, and tests that need other data set it themselves. The effects
  // need a parent object before a point can be made, since the points are created under it.
  void SetUp() override {
    BringUpCatalog();
    ::Orvenic::Hollowmere::Avatar::AvatarTemplates::Register();
    vfx::AvatarVfxConst::ResetForTests();
    parent_ = lv::engine::GameObject::Create("Vfx");
    effects_.vfxParent = parent_->transform();
  }
  // The effect data, the particle factory and the addressable helper hold state beyond one test,
  // so they are reset before the base fixture takes the content down.
  void TearDown() override {
    vfx::AvatarVfxConst::ResetForTests();
    ParticleFactory::ResetForTests();
    AddressableHelper::ResetForTests();
    ContentFixture::TearDown();
  }
  // Throws when the point was not set, so tests that expect a missing point ask points.contains
  // instead.
  lv::engine::Transform* Point(E point) const { return effects_.points.at(point)->transform(); }
  // Gives the first child of the point, or null when the point exists without an effect. It
  // answers by place, so after the wings are exchanged it returns the other wing's effect.
  lv::engine::GameObject* Effect(E point) const {
    lv::engine::Transform* t = Point(point);
    return t->childCount() ? t->GetChild(0)->gameObject() : nullptr;
  }
  lv::engine::GameObject* parent_ = nullptr;
  AvatarVfx effects_;
};

// The same point is placed anew for each facing: the hat sits at x -0.4 in the right front view
// and at 0.4 in the left one. For the right hand seen from behind on the right, the mirroring
// shows as a negative y scale.
TEST_F(AvatarVfxTest, InterfaceEffectsArePlacedForTheFacingAndMirroredForTheRightViews) {
  effects_.SetActiveVfxForUi(E::AuraHat, "vfx_sparkle", FacingDirection::ForwardRight, "");
  EXPECT_EQ(Point(E::AuraHat)->localPosition(), Vector3(-0.4f, 5, 0));
  EXPECT_EQ(Point(E::AuraHat)->localEulerAngles(), Vector3(0, 0, 270));
  EXPECT_EQ(Point(E::AuraHat)->localScale(), Vector3(2, 1.7f, 2));
  ASSERT_NE(Effect(E::AuraHat), nullptr);
  EXPECT_EQ(Effect(E::AuraHat)->layer(), 5);
  effects_.SetActiveVfxForUi(E::AuraHat, "vfx_sparkle", FacingDirection::ForwardLeft, "");
  EXPECT_EQ(Point(E::AuraHat)->localPosition(), Vector3(0.4f, 5, 0));

  effects_.SetActiveVfxForUi(E::AuraRightHand, "vfx_sparkle", FacingDirection::BackwardRight, "");
  EXPECT_EQ(Point(E::AuraRightHand)->localPosition(), Vector3(1.2f, 1.4f, 0));
  EXPECT_EQ(Point(E::AuraRightHand)->localScale(), Vector3(2, -1.7f, 2));
  EXPECT_EQ(Point(E::AuraRightHand)->localEulerAngles(), Vector3(0, 0, 335));

  effects_.SetActiveVfxForUi(E::AuraWingLeft, "vfx_sparkle", FacingDirection::BackwardLeft, "");
  EXPECT_EQ(Point(E::AuraWingLeft)->localPosition(), Vector3(0.9f, 2.3f, 0)) << "the backward place of the left wing";
}

// Placement is looked up by item first. The necklace entry sets just a position for one facing, so
// its scale falls back to 1.
TEST_F(AvatarVfxTest, InterfaceDataOfAnItemWinsAndAPointWithoutAnyPlacementIsRefusedWithItsLine) {
  vfx::AvatarUIVfxScriptableObject ui;
  vfx::AvatarUIVfxTransform necklace;
  necklace.ItemId = "cnl00001__";
  necklace.ForwardLeftTransform.IsSetPosition = true;
  necklace.ForwardLeftTransform.LocalPosition = {0.2f, 2.6f, 0};
  ui.avatarVfxUIComponents.push_back({E::AuraNecklace, {necklace}});
  vfx::AvatarVfxConst::SetData({}, ui);
  effects_.SetActiveVfxForUi(E::AuraNecklace, "vfx_sparkle", FacingDirection::ForwardLeft, "cnl00001__");
  EXPECT_EQ(Point(E::AuraNecklace)->localPosition(), Vector3(0.2f, 2.6f, 0));
  EXPECT_EQ(Point(E::AuraNecklace)->localScale(), Vector3(1, 1, 1)) << "unset parts are neutral";

  lv::test::LogCapture log;
  // The floor aura has no interface placement, neither in the data set above nor otherwise, so the
  // call logs the part's name and adds no point.
  effects_.SetActiveVfxForUi(E::AuraFloor, "vfx_sparkle", FacingDirection::ForwardLeft, "cnl00001__");
  EXPECT_TRUE(log.Contains("There is no such part implemented in avatar skeleton vfx: AuraFloor"));
  EXPECT_FALSE(effects_.points.contains(E::AuraFloor));
  // The hat does have a placement, as the test before shows, so it is the empty asset name that
  // stops this call.
  effects_.SetActiveVfxForUi(E::AuraHat, "", FacingDirection::ForwardLeft, "");
  EXPECT_FALSE(effects_.points.contains(E::AuraHat)) << "an empty asset name sets nothing";
}

TEST_F(AvatarVfxTest, AWorldEffectRidesOnItsPointWithTheOffsetOfItsItem) {
  vfx::AvatarVfxScriptableObject world;
  // The component carries its own offset for items in general, and one item, big, has a transform
  // of its own. The two set different parts, position and scale, so the checks can tell which one
  // was used.
  vfx::AvatarVfxComponent wing;
  wing.EffectSubFeature = E::AuraWing;
  wing.SlotName = "point_wing_m";
  wing.PointName = "point_wing_m";
  wing.IsFollowRotation = false;
  wing.Transform.IsSetPosition = true;
  wing.Transform.LocalPosition = {0, 0.2f, 0};
  vfx::AvatarVfxItemTransform big;
  big.ItemId = "cwg00001__";
  big.Transform.IsSetScale = true;
  big.Transform.LocalScale = {1.2f, 1.2f, 1};
  wing.ItemTransforms = {big};
  world.AvatarVfxComponents = {wing};
  vfx::AvatarVfxConst::SetData(world, {});
  auto* body = lv::engine::GameObject::Create("Body")->AddComponent<lv::engine::skeleton::SkeletonAnimation>();

  // Without an item id the component's own transform applies, which lifts the effect by 0.2.
  effects_.SetActiveVfx(E::AuraWing, "vfx_feather", "", body);
  auto* follower = effects_.points.at(E::AuraWing)->GetComponent<lv::engine::skeleton::PointFollower>();
  ASSERT_NE(follower, nullptr);
  EXPECT_TRUE(follower->enabled());
  EXPECT_FALSE(follower->followRotation);
  EXPECT_EQ(follower->pointAttachmentName, "point_wing_m");
  EXPECT_EQ(Effect(E::AuraWing)->transform()->localPosition(), Vector3(0, 0.2f, 0)) << "the depth follower offsets its effect";

  // The transform of the item replaces the component's as a whole and is not merged with it: the
  // scale becomes 1.2, and the position goes back to zero because the item sets none.
  effects_.SetActiveVfx(E::AuraWing, "vfx_feather", "cwg00001__", body);
  EXPECT_EQ(parent_->transform()->childCount(), 1) << "the point set again replaced its first object";
  EXPECT_EQ(Effect(E::AuraWing)->transform()->localScale(), Vector3(1.2f, 1.2f, 1));
  EXPECT_EQ(Effect(E::AuraWing)->transform()->localPosition(), Vector3(0, 0, 0));

  // The point is made even when its effect does not load. Code that finds a point in the map can
  // therefore not take it that an effect hangs there.
  effects_.SetActiveVfx(E::AuraWing, "no_such_effect", "", body);
  EXPECT_TRUE(effects_.points.contains(E::AuraWing));
  EXPECT_FALSE(effects_.points.at(E::AuraWing)->GetComponent<lv::engine::skeleton::PointFollower>()->enabled())
      << "an effect that did not come leaves its follower off";
}

// The exchange moves the effect objects between the two points and notes it in IsSwapWing. That
// flag makes repeated calls for the same view harmless.
TEST_F(AvatarVfxTest, TheBackViewExchangesBothWingEffectsOnceAndTheFrontViewExchangesThemBack) {
  vfx::AvatarVfxScriptableObject world;
  // A component with just its point named is enough here, as the effects are set without a body to
  // follow.
  for (E p : {E::AuraWingLeft, E::AuraWingRight}) {
    vfx::AvatarVfxComponent c;
    c.EffectSubFeature = p;
    world.AvatarVfxComponents.push_back(c);
  }
  vfx::AvatarVfxConst::SetData(world, {});
  effects_.SetActiveVfx(E::AuraWingLeft, "vfx_feather_left", "", nullptr);
  effects_.SwapWing(false, false);
  EXPECT_FALSE(effects_.IsSwapWing) << "one wing alone is not exchanged";
  effects_.SetActiveVfx(E::AuraWingRight, "vfx_feather_right", "", nullptr);
  // Both effects are remembered before the exchange, because Effect() looks them up by point and
  // would give the other one afterwards.
  lv::engine::GameObject* left = Effect(E::AuraWingLeft);
  lv::engine::GameObject* right = Effect(E::AuraWingRight);

  effects_.SwapWing(false, false);
  EXPECT_TRUE(effects_.IsSwapWing);
  EXPECT_EQ(left->transform()->parent(), Point(E::AuraWingRight));
  EXPECT_EQ(right->transform()->parent(), Point(E::AuraWingLeft));
  // Without the flag this second call would bring both wings back to their own points while the
  // avatar still shows its back.
  effects_.SwapWing(false, false);
  EXPECT_EQ(left->transform()->parent(), Point(E::AuraWingRight)) << "a second back view changes nothing";
  // The first argument is true for the front view, which undoes the exchange made for the back.
  effects_.SwapWing(true, false);
  EXPECT_FALSE(effects_.IsSwapWing);
  EXPECT_EQ(left->transform()->parent(), Point(E::AuraWingLeft));
}

TEST_F(AvatarVfxTest, ClearsTakeCostumeOrSkillPointsAndCloseUpsStayShown) {
  vfx::AvatarVfxScriptableObject world;
  // One point of each kind: the floor aura belongs to skills, the hat to costumes, and the earring
  // to costumes and to close-ups as well.
  for (E p : {E::AuraFloor, E::AuraHat, E::AuraEarring}) {
    vfx::AvatarVfxComponent c;
    c.EffectSubFeature = p;
    world.AvatarVfxComponents.push_back(c);
  }
  vfx::AvatarVfxConst::SetData(world, {});
  for (E p : {E::AuraFloor, E::AuraHat, E::AuraEarring}) effects_.SetActiveVfx(p, "vfx_sparkle", "", nullptr);
  EXPECT_TRUE(AvatarVfx::IsCloseUpVfx("AuraEarring"));
  EXPECT_FALSE(AvatarVfx::IsCloseUpVfx("AuraHat"));
  // A name that is no effect point gives false and does not throw.
  EXPECT_FALSE(AvatarVfx::IsCloseUpVfx("Sparkles"));
  // The close-up view switches the other points off and keeps them in the map, so ShowAllVfx can
  // bring the hat back without loading it again.
  effects_.ShowOnlyCloseUpVfx();
  EXPECT_FALSE(effects_.points.at(E::AuraHat)->activeSelf());
  EXPECT_TRUE(effects_.points.at(E::AuraEarring)->activeSelf());
  effects_.ShowAllVfx();
  EXPECT_TRUE(effects_.points.at(E::AuraHat)->activeSelf());

  effects_.ClearCostumeVfx();
  EXPECT_EQ(effects_.points.size(), 1u);
  EXPECT_TRUE(effects_.points.contains(E::AuraFloor)) << "the floor aura is a skill point";
  // The child count shows that clearing removes the point objects from the scene as well, not just
  // their map entries.
  EXPECT_EQ(parent_->transform()->childCount(), 1);
  // The hat is set again so that the skill clear meets one point of each kind and has to leave the
  // costume one alone.
  effects_.SetActiveVfx(E::AuraHat, "vfx_sparkle", "", nullptr);
  effects_.ClearSkillVfx();
  EXPECT_TRUE(effects_.points.contains(E::AuraHat));
  EXPECT_FALSE(effects_.points.contains(E::AuraFloor));
}

}  // namespace
}  // namespace Lumaville
