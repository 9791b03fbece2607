// The world avatar on the virtual clock: loops that are not restarted, one-shots with their finish,
// walk speeds, model and shadow offsets, facing, face emotions ending on time, work animations; and
// with the world's effects, the costume effects of worn items.
#include <gtest/gtest.h>

#include "avatar/avatar_templates.hpp"
#include "avatar/effects/avatar_vfx_data.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "content/addressable_helper.hpp"
#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "support/content_fixture.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/effects/particle_factory.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

namespace sk = lv::engine::skeleton;
using lv::engine::Vector3;
using Lumaville::AvatarAnimation;
using Lumaville::AvatarAnimationDirection;
using Lumaville::AvatarAnimationSubtype;
using Lumaville::AvatarAnimationType;
using Lumaville::FacingDirection;

// A small body for the world avatar. Each animation lasts one second, so a test can work out in
// ticks when a one-shot ends. The names must agree with the rows of SetAnimationTable and with the
// names the tests play; "work" is on the skeleton without a row in that table. The string pieces
// join into one JSON text, so the comma that ends a piece belongs to the data and has to move with
// it.
std::shared_ptr<const sk::SkeletonData> Body() {
  return sk::SkeletonData::Parse(
      R"({"bones":[{"name":"root"},{"name":"tool_l","parent":"root"},{"name":"tool_r","parent":"root"},{"name":"rotate","parent":"root"}],)"
      R"("slots":[{"name":"skn_head","bone":"root","attachment":"skn_head"}],)"
      R"("skins":[{"name":"default","attachments":[{"slot":"skn_head","name":"skn_head","width":8,"height":8}]},{"name":"template","attachments":[]}],)"
      R"("animations":[{"name":"idle_front","duration":1},{"name":"idle_back","duration":1},{"name":"walk_front","duration":1},)"
      R"({"name":"walk_back","duration":1},{"name":"sit_floor_front","duration":1},{"name":"work","duration":1}]})");
}

// The two emotions differ in length: one pass of the smile takes one second, the cry two, and the
// face test counts its ticks from these numbers. emo_wink is missing from the list, which makes it
// the unknown emotion of that test; adding it here would break the check of the log.
std::shared_ptr<const sk::SkeletonData> Face() {
  return sk::SkeletonData::Parse(R"({"bones":[{"name":"root"}],"slots":[],"skins":[{"name":"default","attachments":[]}],)"
                                 R"("animations":[{"name":"emo_smile","duration":1},{"name":"emo_cry","duration":2}]})");
}

// Fills a static table, so the rows outlive the test that set them until ResetForTests is called;
// the fixture does that in its destructor. Sitting has a forward row only, while idle and walk
// have one for each direction.
void SetAnimationTable() {
  auto row = [](AvatarAnimationType t, AvatarAnimationSubtype s, AvatarAnimationDirection d, const char* id) {
    AvatarAnimation a;
    a.animationTypeData.type = t;
    a.animationTypeData.subtype = s;
    a.animationTypeData.direction = d;
    a.animationId = id;
    return a;
  };
  using T = AvatarAnimationType;
  using S = AvatarAnimationSubtype;
  using D = AvatarAnimationDirection;
  Lumaville::DefaultAnimation::SetAvatarAnimations(std::make_shared<std::vector<AvatarAnimation>>(std::vector<AvatarAnimation>{
      row(T::Idle, S::None, D::Forward, "idle_front"), row(T::Idle, S::None, D::Backward, "idle_back"),
      row(T::Walk, S::None, D::Forward, "walk_front"), row(T::Walk, S::None, D::Backward, "walk_back"),
      row(T::Sit, S::Floor, D::Forward, "sit_floor_front")}));
  // The rows have to be handed over first: the mapping works on the table as it stands at this
  // call.
  Lumaville::DefaultAnimation::MapAvatarAnimations();
}

class AvatarManagerTest : public lv::test::EngineFixture {
 protected:
  // googletest makes a new fixture object for each test, so every test starts with a fresh avatar
  // and a freshly filled table. The table comes before the avatar, so that lookups made while
  // building or playing find their rows.
  AvatarManagerTest() {
    SetAnimationTable();
    avatar_ = AvatarTemplates::BuildWorldAvatar(lv::engine::GameObject::Create("Avatar"), Body(), Face());
  }
  ~AvatarManagerTest() override { Lumaville::DefaultAnimation::ResetForTests(); }
  // Goes through the avatar to the live state at each call, so a check after a Play call sees its
  // effect. Nothing here tests for null: the helpers can be used only once the constructor has
  // filled avatar_.
  sk::AnimationState& State() { return *avatar_->MainSkeletonAnimation()->state(); }
  lv::engine::GameObject* FaceObject() { return avatar_->FaceSkeletonAnimation()->gameObject(); }
  // A plain pointer that the fixture never deletes; it refers to the avatar built on the game
  // object made in the constructor.
  AvatarManager* avatar_ = nullptr;
};

TEST_F(AvatarManagerTest, ARunningLoopIsNotRestartedButItsSpeedIsSetAgain) {
  avatar_->PlayLoopAnimationWithOffset("idle_front", true, eAnimationOffsetTarget::Unspecified, true, false);
  // Kept to compare identity later: a restarted loop would put a new entry on track 0, even with
  // the same name and loop flag.
  auto entry = State().GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animationName, "idle_front");
  EXPECT_TRUE(entry->loop);
  // Speed 5 is a trace that the next call must wipe out. If that call returned early on seeing the
  // same loop, timeScale would still be 5 below; it has to be 1 again while the entry stays the
  // same one.
  avatar_->SetAnimationSpeed(5);
  avatar_->PlayLoopAnimationWithOffset("idle_front", true, eAnimationOffsetTarget::Unspecified, true, false);
  EXPECT_EQ(State().GetCurrent(0), entry);
  EXPECT_FLOAT_EQ(State().timeScale, 1);

  // Names that cannot be played leave the running loop alone, both in the loop call and in the
  // one-time call: the current name and the track entry are the same after all the rounds as
  // before them.
  for (const char* bad : {"", "  ", "no_such_animation"}) {
    avatar_->PlayLoopAnimation(bad, true, true);
    avatar_->PlayOneTimeAnimation(bad, nullptr, true);
  }
  EXPECT_EQ(avatar_->CurrentAnimationName(), "idle_front");
  EXPECT_EQ(State().GetCurrent(0), entry);
}

TEST_F(AvatarManagerTest, AOneTimeAnimationOfTheCurrentLoopRestartsItOnceAndCallsItsFinish) {
  avatar_->PlayLoopAnimation("idle_front", true, true);
  auto loop = State().GetCurrent(0);
  int finished = 0;
  avatar_->PlayOneTimeAnimation("idle_front", [&] { ++finished; }, true);
  auto once = State().GetCurrent(0);
  // The name is that of the running loop, yet the rule against restarting a loop must not apply to
  // a one-shot: with the old entry kept, the animation would go on looping instead of ending.
  EXPECT_NE(once, loop);
  EXPECT_FALSE(once->loop);
  // At 60 ticks a second, 50 ticks are 0.83 s of the one-second animation, so the finish is still
  // to come; 15 more make 65 ticks, or 1.08 s, which is past the end. Expecting exactly 1 also
  // catches a finish that is called twice.
  Ticks(50);
  EXPECT_EQ(finished, 0);
  Ticks(15);
  EXPECT_EQ(finished, 1);
}

TEST_F(AvatarManagerTest, WalksPlayAtOnePointEightAndOtherLoopsAtTheirOwnSpeed) {
  avatar_->PlayLoopAnimation("walk_front", true, true);
  EXPECT_FLOAT_EQ(State().timeScale, 1.8f);
  // The given speed multiplies the walking speed and does not replace it: 1.8 x 0.5 = 0.9. The
  // idle that follows has to come back to 1, so neither factor may linger in timeScale.
  avatar_->PlayAnimationSpeed("walk_back", 0.5f);
  EXPECT_FLOAT_EQ(State().timeScale, 0.9f);
  avatar_->PlayLoopAnimation("idle_front", true, true);
  EXPECT_FLOAT_EQ(State().timeScale, 1);
}

TEST_F(AvatarManagerTest, OffsetsFollowTheTargetOrTheAnimation) {
  struct Case {
    eAnimationOffsetTarget target;
    const char* animation;
    Vector3 skeleton;
    Vector3 shadow;
    bool shadowShown;
  };
  // A position that no offset in the table uses. Finding it again after the call means the
  // position was not written at all, which a start at zero could not tell from an offset of zero.
  const Vector3 kept{9, 9, 9};
  // The first two rows let the animation decide: sitting on the floor lowers the body by 0.25 and
  // raises the shadow to 0.7. The work targets hide the shadow, and of these WorkBoard also leaves
  // the body where it is. Skipped touches neither position.
  for (const Case& c : {Case{eAnimationOffsetTarget::Unspecified, "sit_floor_front", {0, -0.25f, 0}, {0, 0.7f, 0}, true},
                        Case{eAnimationOffsetTarget::Unspecified, "idle_front", {0, 0, 0}, {0, 0.25f, 0}, true},
                        Case{eAnimationOffsetTarget::WorkBoard, "idle_front", kept, {0, 0.25f, 0}, false},
                        Case{eAnimationOffsetTarget::WorkingInWorld, "idle_front", {0, 0, 0}, {0, 0.25f, 0}, false},
                        Case{eAnimationOffsetTarget::Skipped, "idle_front", kept, kept, true}}) {
    // One avatar serves all the cases, so positions and shadow are put back before each. Without
    // this the shadow hidden by the two work cases would still be hidden in the Skipped case,
    // which expects it shown.
    avatar_->MainSkeletonAnimation()->transform()->SetLocalPosition(kept);
    avatar_->shadowObject->transform()->SetLocalPosition(kept);
    avatar_->shadowObject->SetActive(true);
    avatar_->SetOffsetAnimation(c.animation, c.target);
    EXPECT_EQ(avatar_->MainSkeletonAnimation()->transform()->localPosition(), c.skeleton) << static_cast<int>(c.target) << c.animation;
    EXPECT_EQ(avatar_->shadowObject->transform()->localPosition(), c.shadow) << static_cast<int>(c.target) << c.animation;
    EXPECT_EQ(avatar_->shadowObject->activeSelf(), c.shadowShown) << static_cast<int>(c.target) << c.animation;
  }
}

TEST_F(AvatarManagerTest, TheRightFacingViewsAreMirrored) {
  avatar_->Flip(FacingDirection::ForwardRight);
  EXPECT_EQ(avatar_->Skeleton()->scaleX, -1);
  // A left view has to write 1 again, or the mirroring of the view before it would stay.
  avatar_->Flip(FacingDirection::BackwardLeft);
  EXPECT_EQ(avatar_->Skeleton()->scaleX, 1);
  avatar_->Flip(FacingDirection::BackwardRight);
  EXPECT_EQ(avatar_->Skeleton()->scaleX, -1);
  // scaleX is -1 for both right-hand views, so it cannot tell front from back; the customizer has
  // to hold the full direction.
  EXPECT_EQ(avatar_->GetAvatarCustomizer().facingDirection(), FacingDirection::BackwardRight);
}

TEST_F(AvatarManagerTest, AFaceEmotionEndsOnTimeAndASecondOneReplacesItWithoutHidingTheFace) {
  lv::test::LogCapture log;
  avatar_->PlayFaceEmotion("emo_wink", true, 1);
  EXPECT_TRUE(log.Contains("Animation Not Found emo_wink"));
  EXPECT_FALSE(FaceObject()->activeSelf());

  avatar_->PlayFaceEmotion("emo_smile", true, 3);
  EXPECT_TRUE(FaceObject()->activeSelf());
  // The smile is one second long, so after two seconds it has been through twice. The face must
  // outlast each pass, because a looping emotion is bounded by the three seconds it was given and
  // not by its own length.
  Ticks(120);  // 2 s of a looping smile
  EXPECT_TRUE(FaceObject()->activeSelf());
  avatar_->PlayFaceEmotion("emo_cry", false, 0);
  EXPECT_TRUE(FaceObject()->activeSelf()) << "the replaced track's end does not hide the face";
  // 110 ticks are 1.83 s of the cry, so it is still running. The smile began 230 ticks, or 3.83 s,
  // ago: its three seconds are over too, and that old limit must not hide the face that now shows
  // the cry.
  Ticks(110);
  EXPECT_TRUE(FaceObject()->activeSelf());
  Ticks(15);  // past the cry's own two seconds
  EXPECT_FALSE(FaceObject()->activeSelf());

  avatar_->PlayFaceEmotion("emo_smile", true, 3);
  // 175 ticks are 2.92 s and the 10 that follow make 3.08 s, so the two checks stand on either
  // side of the three-second limit.
  Ticks(175);
  EXPECT_TRUE(FaceObject()->activeSelf());
  Ticks(10);  // a looping emotion ends after its time
  EXPECT_FALSE(FaceObject()->activeSelf());
}

TEST_F(AvatarManagerTest, EveryAvatarsShadowIsOneSharedSoftOval) {
  AvatarManager* other = AvatarTemplates::BuildWorldAvatar(lv::engine::GameObject::Create("Other"), Body(), Face());
  // Gives null where the shadow has no sprite renderer or no sprite. The ASSERT below has to come
  // before the comparison, since two nulls would count as one shared texture.
  auto textureOf = [](AvatarManager* avatar) {
    auto* renderer = avatar->shadowObject->GetComponent<lv::engine::SpriteRenderer>();
    return renderer != nullptr && renderer->sprite ? renderer->sprite->texture() : nullptr;
  };
  const auto mine = textureOf(avatar_);
  const auto theirs = textureOf(other);
  ASSERT_TRUE(mine && theirs);
  EXPECT_EQ(mine, theirs) << "one picture for every shadow";
  EXPECT_NE(avatar_->shadowObject->GetComponent<lv::engine::SpriteRenderer>()->sprite,
            other->shadowObject->GetComponent<lv::engine::SpriteRenderer>()->sprite)
      << "a sprite of its own";
  ASSERT_EQ(mine->width(), 64);
  ASSERT_EQ(mine->height(), 32);
  // Dark, most opaque over the middle, fading towards the ends of its axes, clear in the corners.
  const struct {
    // The middle of a 64 x 32 picture lies between pixels 31 and 32 across and 15 and 16 down, so
    // (32,16) and (31,15) mirror each other and must match. Along the long axis the alpha stays 90
    // at x = 16, then falls to 66 at x = 8 and to 4 at the edge.
    int x, y;
    int alpha;
  } pixels[] = {{32, 16, 90}, {31, 15, 90}, {0, 0, 0}, {63, 31, 0}, {0, 16, 4}, {32, 0, 8}, {16, 16, 90}, {8, 16, 66}};
  for (const auto& p : pixels) {
    // Converted to eight bits a channel first, so the comparison is exact. The message casts the
    // alpha to int because a stream prints a byte as a character.
    const lv::engine::Color32 c(mine->GetPixel(p.x, p.y));
    EXPECT_EQ(c, lv::engine::Color32(0, 0, 0, static_cast<std::uint8_t>(p.alpha))) << p.x << "," << p.y << " alpha " << int(c.a);
  }
}

TEST_F(AvatarManagerTest, TheFaceDrawsInFrontOrBehindWithTheView) {
  // The back view comes first, so that the front order checked afterwards is the result of a
  // change and not simply what the renderer started with.
  avatar_->PlayLoopAnimation("idle_back", false, true);
  EXPECT_EQ(avatar_->avatarFaceEmotion.emotionRenderer->sortingOrder, AvatarFaceEmotion::BackLayerOrder);
  avatar_->PlayLoopAnimation("idle_front", true, true);
  EXPECT_EQ(avatar_->avatarFaceEmotion.emotionRenderer->sortingOrder, AvatarFaceEmotion::FrontLayerOrder);
}

TEST_F(AvatarManagerTest, AWorkAnimationShowsTheWorkObjectUntilItEndsOnTheIdle) {
  Lumaville::WorkAnimationData work;
  work.workAnimationId = "job01";
  // The action is what gets played: it names an animation of the skeleton, while workAnimationId
  // names none there.
  work.action = "work";
  avatar_->PlayWorkAnimation(work, false, eAnimationOffsetTarget::WorkingInWorld);
  ASSERT_TRUE(avatar_->CurrentWorkAnimation().has_value());
  EXPECT_TRUE(avatar_->avatarWork.workAnimationObject->activeSelf());
  EXPECT_EQ(avatar_->CurrentAnimationName(), "work");
  // The same rule as in the offset cases: WorkingInWorld hides the shadow.
  EXPECT_FALSE(avatar_->shadowObject->activeSelf());
  // One call has to undo the whole work state: the stored work data, the visible work object and
  // the playing animation, which becomes the idle handed in.
  avatar_->EndWorkAnimation("idle_front");
  EXPECT_FALSE(avatar_->CurrentWorkAnimation().has_value());
  EXPECT_FALSE(avatar_->avatarWork.workAnimationObject->activeSelf());
  EXPECT_EQ(avatar_->CurrentAnimationName(), "idle_front");
  EXPECT_TRUE(avatar_->isFront);
}

// Costume effects need the world's effect templates.
class CostumeEffectsTest : public lv::test::ContentFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    AvatarTemplates::Register();
    Lumaville::Avatar::Vfx::AvatarVfxScriptableObject world;
    for (auto p : {Lumaville::eEffectSubFeature::AuraEarring, Lumaville::eEffectSubFeature::AuraEarringBack,
                   Lumaville::eEffectSubFeature::AuraHat, Lumaville::eEffectSubFeature::AuraWing,
                   Lumaville::eEffectSubFeature::AuraWingLeft, Lumaville::eEffectSubFeature::AuraWingRight}) {
      // Only the point is set in each component. These six are the points the two tests ask about,
      // including those that must stay dark.
      Lumaville::Avatar::Vfx::AvatarVfxComponent c;
      c.EffectSubFeature = p;
      world.AvatarVfxComponents.push_back(c);
    }
    Lumaville::Avatar::Vfx::AvatarVfxConst::SetData(world, {});
    Lumaville::ItemDataContainer::ItemDataMap items;
    // The map key is the full item id with its separators, the same text that a costume slot
    // carries; the master id is the bare code in front of them.
    auto add = [&](const char* id, const char* master, const char* function, const char* vfx) {
      Lumaville::RawItemData item;
      item.itemId = id;
      item.masterItemId = master;
      item.masterItem.functionId = function;
      item.masterItem.effect.vfx = vfx;
      items[id] = std::move(item);
    };
    add("cht00317__", "cht00317", "", "vfx_sparkle");
    // The last parts of the function id name the points to light: one wing here, both in the next
    // item. The hat above names no point there, and the test expects its effect on the two
    // earrings.
    add("cwg00003__", "cwg00003", "functional-spine-AuraWingRight", "vfx_feather");
    add("cwg00004__", "cwg00004", "functional-spine-AuraWingLeft-AuraWingRight", "vfx_feather");
    Lumaville::GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(items);
  }
  // The item container, the effect data, the particle factory and the addressable helper are
  // reached through statics, so what a test leaves in them would be seen by the next one. The base
  // fixture is taken down last, after everything that was set up on top of it.
  void TearDown() override {
    Lumaville::GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(Lumaville::ItemDataContainer::ItemDataMap());
    Lumaville::Avatar::Vfx::AvatarVfxConst::ResetForTests();
    Lumaville::ParticleFactory::ResetForTests();
    Lumaville::AddressableHelper::ResetForTests();
    ContentFixture::TearDown();
  }
  static std::string EffectName(const Lumaville::AvatarVfx& vfx, Lumaville::eEffectSubFeature p) {
    auto it = vfx.points.find(p);
    // The tests run from left to right, so the point is not followed before it is known to exist.
    // A missing point, a null object and a point without children end alike, and the caller's find
    // then fails as an ordinary expectation instead of a crash.
    if (it == vfx.points.end() || !it->second || it->second->transform()->childCount() == 0) return "";
    return it->second->transform()->GetChild(0)->gameObject()->name();
  }
};

TEST_F(CostumeEffectsTest, AnEarringHatLightsBothEarringsAndAnUnknownSlotDoesNotStopTheLaterOnes) {
  AvatarManager* avatar = AvatarTemplates::BuildWorldAvatar(lv::engine::GameObject::Create("Avatar"), Body(), Face());
  Lumaville::AvatarData look;
  look.costumes[Lumaville::ItemSubtype::upper] = "csh99999__";  // no such item
  look.costumes[Lumaville::ItemSubtype::hat] = "cht00317__";
  look.costumes[Lumaville::ItemSubtype::wing] = "cwg00003__";
  avatar->ApplyVfxOnCostume(look);
  using E = Lumaville::eEffectSubFeature;
  EXPECT_NE(EffectName(avatar->avatarVfx, E::AuraEarring).find("vfx_sparkle"), std::string::npos);
  // "vfx_sparkle_back" contains "vfx_sparkle", so the check before this one would accept either
  // effect; this one makes sure that the back point has the picture for the back.
  EXPECT_NE(EffectName(avatar->avatarVfx, E::AuraEarringBack).find("vfx_sparkle_back"), std::string::npos);
  EXPECT_FALSE(avatar->avatarVfx.points.contains(E::AuraHat));
  EXPECT_NE(EffectName(avatar->avatarVfx, E::AuraWingRight).find("vfx_feather_right"), std::string::npos);
  EXPECT_FALSE(avatar->avatarVfx.points.contains(E::AuraWingLeft));
  EXPECT_FALSE(avatar->avatarVfx.points.contains(E::AuraWing));
  // The back earring is created but inactive. Its point must be in the map, as at() throws for a
  // missing key.
  EXPECT_FALSE(avatar->avatarVfx.points.at(E::AuraEarringBack)->activeSelf()) << "a front view shows the front earring";
}

TEST_F(CostumeEffectsTest, AnInterfaceAvatarWithoutAHatStillLightsItsWings) {
  AvatarUiManager* ui = AvatarTemplates::BuildUiAvatar(lv::engine::GameObject::Create("Panel"), nullptr);
  Lumaville::AvatarDataV2 look;
  // Only the wing is set and the hat slot stays unset, so the code has to pass over slots without
  // an item. This record has named members where the world avatar's look has a map by subtype.
  look.Wing = "cwg00004__";
  ui->ApplyVfxOnCostume(look);
  using E = Lumaville::eEffectSubFeature;
  EXPECT_TRUE(ui->avatarVfx.points.contains(E::AuraWingLeft));
  EXPECT_TRUE(ui->avatarVfx.points.contains(E::AuraWingRight));
  EXPECT_FALSE(ui->avatarVfx.points.contains(E::AuraWing));
  EXPECT_NE(EffectName(ui->avatarVfx, E::AuraWingLeft).find("vfx_feather_left"), std::string::npos);
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
