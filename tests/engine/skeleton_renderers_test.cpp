/*
 * Checks that scene components built on a skeleton keep up with it: what the renderer draws, where
 * point and bone followers end up, and how a separator hands slots to other renderers. The
 * fixture's MakeAvatar parses kRig onto a game object at (10, 20, 5); the tests then change the
 * skeleton, its state or a component. Some results are read straight after a call such as Follow()
 * or SetEnabled(), others after Tick(), which runs a frame. Expected positions are sums of the
 * avatar's position and the rig's bone offsets, so an edit to either moves them.
 */
#include "engine/skeleton/skeleton_renderers.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/transform.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine::skeleton {
namespace {

// Slots are numbered in this order: 0 back_wing, 1 body, 2 vfx_aura, 3 front_hair, 4 weapon_r; the
// separator test lists these numbers. Bones count the same way, so hand_r is 2. In the setup pose
// hand_r lies 1 + 0 + 3 = 4 across and 2 up from the skeleton's origin, turned 30 degrees. idle
// has no keys and serves to count loops.
constexpr const char* kRig = R"({
  "bones": [{"name": "root", "x": 1}, {"name": "body", "parent": "root", "y": 2}, {"name": "hand_r", "parent": "body", "x": 3, "rotation": 30}],
  "slots": [
    {"name": "back_wing", "bone": "body", "attachment": "wing"},
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "vfx_aura", "bone": "body", "attachment": "aura_point"},
    {"name": "front_hair", "bone": "body", "attachment": "hair"},
    {"name": "weapon_r", "bone": "hand_r", "attachment": "tool"}
  ],
  "skins": [{"name": "default", "attachments": [
    {"slot": "back_wing", "name": "wing"}, {"slot": "body", "name": "body"},
    {"slot": "vfx_aura", "name": "aura_point", "type": "point", "x": 0.5, "y": 4, "rotation": 10},
    {"slot": "front_hair", "name": "hair"}, {"slot": "weapon_r", "name": "tool"}]}],
  "animations": [{"name": "idle", "duration": 0.5},
                 {"name": "raise", "duration": 1, "bones": [{"bone": "body", "rotate": [{"time": 0, "angle": 90}]}]}]
})";

class SkeletonRenderersTest : public test::SceneFixture {
 protected:
  // The data goes in before the renderer is initialized. The position is not zero on any axis, so
  // a follower that left out the avatar's own transform, or its depth, would miss the expected
  // place.
  SkeletonAnimation* MakeAvatar() {
    auto* go = GameObject::Create("Avatar");
    go->transform()->SetPosition(Vector3(10, 20, 5));
    auto* a = go->AddComponent<SkeletonAnimation>();
    a->Initialize(SkeletonData::Parse(kRig));
    a->InitializeRenderer();
    return a;
  }
};

TEST_F(SkeletonRenderersTest, TheWorldSkeletonStepsItsStateEachFrameAndKeepsWhatItDraws) {
  SkeletonAnimation* a = MakeAvatar();
  ASSERT_NE(a->meshRenderer(), nullptr);
  int completes = 0;
  // SetAnimation gives null for a name the data lacks, so this chained call needs idle to be in
  // kRig. Steps of 0.25 s and a duration of 0.5 s are exact in binary, so rounding cannot shift a
  // loop's end to another frame.
  a->state()->SetAnimation(0, "idle", true)->Complete.Add([&](TrackEntry&) { ++completes; });
  for (int i = 0; i < 4; ++i) Tick(0.25);  // one second: two loops
  EXPECT_EQ(completes, 2);
  a->freeze = true;
  for (int i = 0; i < 60; ++i) Tick();
  EXPECT_EQ(completes, 2);

  a->skeleton()->FindSlot("front_hair")->color.a = 0;  // invisible slots are not drawn
  a->skeleton()->SetAttachment("weapon_r", "");
  std::vector<std::string> drawn;
  // No frame runs between the slot changes and this read, so drawn() follows them at once: five
  // slots less the transparent one and the emptied one. vfx_aura counts although it holds a point.
  for (const auto& d : a->drawn()) drawn.push_back(d.slotName);
  EXPECT_EQ(drawn, (std::vector<std::string>{"back_wing", "body", "vfx_aura"}));

  int overrides = 0;
  std::size_t slotsSeen = 0;
  a->GenerateMeshOverride.Add([&](SkeletonRenderInstruction& i) {
    ++overrides;
    slotsSeen = i.slots.size();
  });
  // Counted relative to the frames already run. The avatar is still frozen, yet one frame builds
  // one mesh.
  const int before = a->meshGenerations();
  Tick();
  EXPECT_EQ(a->meshGenerations(), before + 1);
  EXPECT_EQ(overrides, 1);
  EXPECT_EQ(slotsSeen, 3u);
}

TEST_F(SkeletonRenderersTest, PointFollowerKeepsToItsPointThroughFlipsAndDepth) {
  SkeletonAnimation* a = MakeAvatar();
  auto* effect = GameObject::Create("Aura", a->transform());
  // No skeletonRenderer is set: the effect is a child of the avatar, and the follower finds the
  // skeleton from there. Followers in the other tests sit on objects without a parent and are
  // given it.
  auto* follower = effect->AddComponent<PointFollower>();
  follower->slotName = "vfx_aura";
  follower->pointAttachmentName = "aura_point";
  Tick();
  // root (1, 0) + body (0, 2) + point (0.5, 4) from the skeleton at (10, 20, 5).
  EXPECT_EQ(effect->transform()->position(), Vector3(11.5f, 26, 5));
  EXPECT_NEAR(effect->transform()->eulerAngles().z, 10, 1e-3);

  // Mirroring turns the x offset of 1.5 into -1.5, so x becomes 10 - 1.5 = 8.5 while y stays 26.
  // With followZPosition off, the z of -3 set below survives the frame.
  a->skeleton()->scaleX = -1;  // the mirrored view
  follower->followZPosition = false;
  effect->transform()->SetPosition(Vector3(0, 0, -3));
  Tick();
  EXPECT_EQ(effect->transform()->position(), Vector3(8.5f, 26, -3));
  EXPECT_LT(effect->transform()->localScale().x, 0);
  a->skeleton()->scaleX = 1;
  Tick();
  EXPECT_GT(effect->transform()->localScale().x, 0);

  follower->pointAttachmentName = "missing";
  effect->transform()->SetPosition(Vector3(7, 7, 7));
  // Called directly to read its result: an attachment that cannot be found gives false and must
  // leave the transform where it was.
  EXPECT_FALSE(follower->Follow());
  EXPECT_EQ(effect->transform()->position(), Vector3(7, 7, 7));
}

TEST_F(SkeletonRenderersTest, BoneFollowersAndUtilityBonesFindTheirBoneByName) {
  SkeletonAnimation* a = MakeAvatar();
  auto* tool = GameObject::Create("Tool");
  auto* follower = tool->AddComponent<BoneFollower>();
  follower->skeletonRenderer = a;
  follower->boneName = "hand_r";
  // hand_r is turned 30 degrees; with this off the tool takes the position alone and keeps its own
  // angle of 0.
  follower->followRotation = false;
  ASSERT_TRUE(follower->Follow());
  EXPECT_EQ(tool->transform()->position(), Vector3(14, 22, 5));
  EXPECT_NEAR(tool->transform()->eulerAngles().z, 0, 1e-3);
  follower->boneName = "tail";
  EXPECT_FALSE(follower->Follow());

  auto* holder = GameObject::Create("Bone", a->transform());
  auto* bone = holder->AddComponent<SkeletonUtilityBone>();
  bone->boneName = "hand_r";
  EXPECT_EQ(bone->boneIndex(), 2);
  // The same component gets another name, and the next read must give -1, not the 2 found before.
  bone->boneName = "tail";
  EXPECT_EQ(bone->boneIndex(), -1);
  Object::DestroyImmediate(a->gameObject());
  EXPECT_FALSE(follower->Follow());  // the skeleton is gone
}

// The frame loop poses the skeleton from its state: a follower of a bone goes where the animation
// turns its parent, and back when the track is cleared.
TEST_F(SkeletonRenderersTest, EachFramePosesTheBonesThatFollowersFollow) {
  SkeletonAnimation* a = MakeAvatar();
  auto* tool = GameObject::Create("Tool");
  auto* follower = tool->AddComponent<BoneFollower>();
  follower->skeletonRenderer = a;
  follower->boneName = "hand_r";
  struct Case {
    const char* animation;  // "" clears the track
    Vector3 at;
    float angle;
  };
  const Case cases[] = {
      {"raise", Vector3(11, 25, 5), 120},  // the body turned a quarter carries the hand above it
      {"", Vector3(14, 22, 5), 30},        // the setup pose again
  };
  // Both rows run on one avatar, in order: the second needs the turned body that the first leaves.
  // raise has a single key, so the body's angle is 90 wherever in the loop the frame lands; the
  // hand's offset (3, 0) becomes (0, 3) and its angle 90 + 30.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    if (*c.animation) {
      a->state()->SetAnimation(0, c.animation, true);
    } else {
      a->state()->ClearTrack(0);
    }
    Tick(0.5);  // past the cross-fade
    ASSERT_TRUE(follower->Follow());
    EXPECT_EQ(tool->transform()->position(), c.at);
    EXPECT_NEAR(tool->transform()->eulerAngles().z, c.angle, 1e-3);
  }
}

// A follower resolves its names once per skeleton data: a name changed back and forth, or new data
// whose bones and slots stand in another order, is found again.
TEST_F(SkeletonRenderersTest, FollowersFindTheirNamesAgainAfterANewNameOrNewData) {
  SkeletonAnimation* a = MakeAvatar();
  auto* tool = GameObject::Create("Tool");
  auto* bone = tool->AddComponent<BoneFollower>();
  bone->skeletonRenderer = a;
  bone->boneName = "hand_r";
  auto* effect = GameObject::Create("Aura");
  auto* point = effect->AddComponent<PointFollower>();
  point->skeletonRenderer = a;
  point->slotName = "vfx_aura";
  point->pointAttachmentName = "aura_point";
  ASSERT_TRUE(bone->Follow());
  ASSERT_TRUE(point->Follow());
  EXPECT_EQ(tool->transform()->position(), Vector3(14, 22, 5));
  EXPECT_EQ(effect->transform()->position(), Vector3(11.5f, 26, 5));
  bone->boneName = "body";
  ASSERT_TRUE(bone->Follow());
  EXPECT_EQ(tool->transform()->position(), Vector3(11, 22, 5));
  bone->boneName = "hand_r";
  ASSERT_TRUE(bone->Follow());
  EXPECT_EQ(tool->transform()->position(), Vector3(14, 22, 5));

  // The same names at other indices, and other offsets.
  a->Initialize(SkeletonData::Parse(R"({
    "bones": [{"name": "root", "x": 2}, {"name": "hand_r", "parent": "root", "x": 5}, {"name": "body", "parent": "root"}],
    "slots": [{"name": "vfx_aura", "bone": "hand_r", "attachment": "aura_point"}],
    "skins": [{"name": "default", "attachments": [
      {"slot": "vfx_aura", "name": "aura_point", "type": "point", "x": 1, "y": 1}]}]
  })"), true);
  // hand_r went from bone 2 to bone 1. An index kept from the old data would now mean body, at
  // (12, 20, 5); the right one gives x = 10 + 2 + 5 = 17.
  ASSERT_TRUE(bone->Follow());
  EXPECT_EQ(tool->transform()->position(), Vector3(17, 20, 5));
  // The slot went from 2 to 0 in data that has just one slot. The point adds its (1, 1) to
  // hand_r's (17, 20).
  ASSERT_TRUE(point->Follow());
  EXPECT_EQ(effect->transform()->position(), Vector3(18, 21, 5));
  point->slotName = "weapon_r";  // not in the new data
  EXPECT_FALSE(point->Follow());
}

TEST_F(SkeletonRenderersTest, TheSeparatorSplitsTheDrawOrderIntoItsPartsRenderers) {
  SkeletonAnimation* a = MakeAvatar();
  auto* separator = a->gameObject()->AddComponent<SkeletonRenderSeparator>();
  // Switched off while its lists are filled. Once it is enabled below, the parts renderers hold
  // their slots without waiting for a frame.
  separator->SetEnabled(false);
  separator->skeletonRenderer = a;
  separator->separatorSlotNames = {"body", "front_hair"};
  auto* back = GameObject::Create("Back", a->transform())->AddComponent<SkeletonPartsRenderer>();
  auto* front = GameObject::Create("Front", a->transform())->AddComponent<SkeletonPartsRenderer>();
  separator->partsRenderers = {back, front};
  separator->SetEnabled(true);
  EXPECT_FALSE(a->meshRenderer()->enabled);
  // A new part begins at each separator slot, body being 1 and front_hair 3.
  EXPECT_EQ(separator->Parts(), (std::vector<std::vector<int>>{{0}, {1, 2}, {3, 4}}));
  EXPECT_EQ(back->slots(), (std::vector<int>{0}));
  EXPECT_EQ(front->slots(), (std::vector<int>{1, 2, 3, 4}));  // parts past the renderers go to the last
  // With body first in the draw order nothing stands before it, and no empty part is made for
  // that: the first part is now {1, 0, 2}.
  a->skeleton()->drawOrder() = {1, 0, 2, 3, 4};
  Tick();
  EXPECT_EQ(back->slots(), (std::vector<int>{1, 0, 2}));
  separator->SetEnabled(false);
  EXPECT_TRUE(a->meshRenderer()->enabled);
}

}  // namespace
}  // namespace lv::engine::skeleton
