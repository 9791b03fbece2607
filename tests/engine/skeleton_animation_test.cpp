// Skeleton animations posing bones and slots: the keys and their interpolation, the world
// transforms down a chain, cross-fades between animations, a higher track over a lower one and the
// events of a looping animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace lv::engine::skeleton {
namespace {

// A hip with a leg and an arm; "arm" starts at 10 degrees, the leg one unit right of the hip.
constexpr const char* kLimbs = R"({
  "bones": [{"name": "root"}, {"name": "hip", "parent": "root", "y": 2},
            {"name": "leg", "parent": "hip", "x": 1}, {"name": "arm", "parent": "hip", "rotation": 10}],
  "slots": [{"name": "hand", "bone": "arm", "color": "ffffffff", "attachment": "open"}],
  "skins": [{"name": "default", "attachments": [
    {"slot": "hand", "name": "open", "width": 4, "height": 4},
    {"slot": "hand", "name": "fist", "width": 3, "height": 3}]}],
  "animations": [
    {"name": "keys", "duration": 2, "bones": [
       {"bone": "arm", "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 40, "curve": "stepped"}, {"time": 2, "angle": 80}]},
       {"bone": "leg", "translate": [{"time": 0.5, "x": 0, "y": 0}, {"time": 1.5, "x": 2, "y": -4}],
                       "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 0.5}]}],
     "slots": [{"slot": "hand", "attachment": [{"time": 1, "name": "fist"}, {"time": 1.5, "name": ""}],
                "color": [{"time": 0, "color": "ffffffff"}, {"time": 2, "color": "00000000"}]}]},
    {"name": "reach", "duration": 1, "bones": [
       {"bone": "arm", "rotate": [{"time": 0, "angle": 40}]},
       {"bone": "leg", "rotate": [{"time": 0, "angle": 30}]}]},
    {"name": "lift", "duration": 1, "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 80}]}]},
    {"name": "stride", "duration": 1, "bones": [
       {"bone": "leg", "rotate": [{"time": 0, "angle": -20}, {"time": 1, "angle": 20}]},
       {"bone": "arm", "rotate": [{"time": 0, "angle": 5}]}],
     "events": [{"time": 0, "name": "step", "intValue": 1}, {"time": 0.5, "name": "step", "intValue": 2}]},
    {"name": "lasts", "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 0}, {"time": 3, "angle": 1}]}]}
  ]
})";

std::shared_ptr<const SkeletonData> Limbs() {
  static auto data = SkeletonData::Parse(kLimbs);
  return data;
}

struct Posed {
  Skeleton skeleton{Limbs()};
  AnimationState state{Limbs()};
  Posed() { state.defaultMix = 0; }
  void Step(float delta) {
    state.Update(delta);
    state.Apply(skeleton);
  }
  Bone& bone(const char* name) { return *skeleton.FindBone(name); }
};

TEST(SkeletonAnimationTest, KeysInterpolateLinearlyOrHoldWhenStepped) {
  struct Case {
    float time;
    float armRotation;  // the setup's 10 plus the key
    float legX, legY, legScaleX;
    const char* attachment;
    float alpha;
  };
  const Case cases[] = {
      {0.0f, 10, 1, 0, 1, "open", 1},                // the first keys
      {0.25f, 20, 1, 0, 1.25f, "open", 0.875f},      // a translation holds its first key before it
      {1.0f, 50, 2, -2, 2, "fist", 0.5f},            // a stepped key is reached...
      {1.25f, 50, 2.5f, -3, 2.25f, "fist", 0.375f},  // ...and held until the next
      {1.5f, 50, 3, -4, 2.5f, "", 0.25f},            // an empty attachment key hides the slot
      {2.0f, 90, 3, -4, 3, "", 0},                   // the last keys
      {5.0f, 90, 3, -4, 3, "", 0},                   // a loop wraps; at 5 s of a 2 s loop: 1 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    Posed p;
    const bool loop = c.time > 2;
    p.state.SetAnimation(0, "keys", loop);
    p.Step(c.time);
    const float expectArm = loop ? 50 : c.armRotation;
    EXPECT_NEAR(p.bone("arm").rotation, expectArm, 1e-4);
    if (loop) continue;
    EXPECT_NEAR(p.bone("leg").x, c.legX, 1e-4);
    EXPECT_NEAR(p.bone("leg").y, c.legY, 1e-4);
    EXPECT_NEAR(p.bone("leg").scaleX, c.legScaleX, 1e-4);
    const Slot& hand = *p.skeleton.FindSlot("hand");
    EXPECT_EQ(hand.attachment ? hand.attachment->name() : std::string(), c.attachment);
    EXPECT_NEAR(hand.color.a, c.alpha, 1e-4);
  }
}

TEST(SkeletonAnimationTest, WorldTransformsComposeDownTheChain) {
  auto data = SkeletonData::Parse(R"({"bones": [
    {"name": "root", "x": 1, "y": 1, "rotation": 90},
    {"name": "upper", "parent": "root", "x": 2, "scaleX": 2},
    {"name": "lower", "parent": "upper", "x": 1, "rotation": -90}]})");
  Skeleton skeleton(data);
  const Bone& upper = *skeleton.FindBone("upper");
  const Bone& lower = *skeleton.FindBone("lower");
  // The root's turn carries the upper bone's offset up; its scale doubles the lower's offset.
  EXPECT_NEAR(upper.worldX, 1, 1e-5);
  EXPECT_NEAR(upper.worldY, 3, 1e-5);
  EXPECT_NEAR(upper.worldRotation(), 90, 1e-4);
  EXPECT_NEAR(lower.worldX, 1, 1e-5);
  EXPECT_NEAR(lower.worldY, 5, 1e-5);
  EXPECT_NEAR(lower.worldRotation(), 0, 1e-4);
  // The upper bone's x axis (world up) is doubled; the lower's lies along the upper's unscaled y.
  const Vector2 alongUpper = upper.LocalToWorld({1, 0});
  EXPECT_NEAR(alongUpper.x, 1, 1e-5);
  EXPECT_NEAR(alongUpper.y, 5, 1e-5);
  const Vector2 tip = lower.LocalToWorld({1, 0});
  EXPECT_NEAR(tip.x, 2, 1e-5);
  EXPECT_NEAR(tip.y, 5, 1e-5);
}

TEST(SkeletonAnimationTest, ACrossFadeWeighsTheOldPoseAgainstTheNew) {
  struct Case {
    float into;  // seconds into a 0.4 s mix
    float arm;   // keyed by both: from reach's 50 to lift's 90
    float leg;   // keyed by reach only: from 30 back to the setup's 0
  };
  const Case cases[] = {{0, 50, 30}, {0.1f, 60, 22.5f}, {0.2f, 70, 15}, {0.3f, 80, 7.5f}, {0.4f, 90, 0}, {1.0f, 90, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.into);
    Posed p;
    p.state.SetAnimation(0, "reach", true);
    p.Step(0.5f);
    p.state.defaultMix = 0.4f;
    auto lift = p.state.SetAnimation(0, "lift", true);
    p.Step(c.into);
    EXPECT_NEAR(p.bone("arm").rotation, c.arm, 1e-3);
    EXPECT_NEAR(p.bone("leg").rotation, c.leg, 1e-3);
    EXPECT_EQ(lift->mixingFrom != nullptr, c.into < 0.4f);
  }
}

TEST(SkeletonAnimationTest, EmptyingATrackFadesItsPoseOutOverTheMix) {
  Posed p;
  p.state.SetAnimation(0, "reach", true);
  p.Step(0.1f);
  p.state.SetEmptyAnimation(0, 0.5f);
  p.Step(0.25f);
  EXPECT_NEAR(p.bone("leg").rotation, 15, 1e-3);
  EXPECT_NEAR(p.bone("arm").rotation, 30, 1e-3);
  p.Step(0.25f);
  EXPECT_EQ(p.state.GetCurrent(0), nullptr);
  EXPECT_NEAR(p.bone("leg").rotation, 0, 1e-3);
  EXPECT_NEAR(p.bone("arm").rotation, 10, 1e-3);
}

TEST(SkeletonAnimationTest, AHigherTrackTakesOnlyTheBonesItKeys) {
  Posed p;
  p.state.SetAnimation(0, "stride", true);
  p.state.SetAnimation(1, "lift", true);
  p.Step(0.75f);
  EXPECT_NEAR(p.bone("leg").rotation, 10, 1e-3);  // the stride's legs at 0.75 s
  EXPECT_NEAR(p.bone("arm").rotation, 90, 1e-3);  // the lift's arm over the stride's
  p.state.ClearTrack(1);
  p.Step(0);
  EXPECT_NEAR(p.bone("arm").rotation, 15, 1e-3);  // the stride's arm again
  // World transforms follow the pose.
  const Bone& leg = p.bone("leg");
  EXPECT_NEAR(leg.worldX, 1, 1e-5);
  EXPECT_NEAR(leg.worldY, 2, 1e-5);
  EXPECT_NEAR(leg.worldRotation(), 10, 1e-3);
}

TEST(SkeletonAnimationTest, EventsFireOncePerLoopInTimeOrder) {
  struct Case {
    const char* name;
    bool loop;
    std::vector<float> steps;
    std::vector<int> fired;  // the events' int values in order
  };
  const Case cases[] = {
      {"small steps over two loops", true, std::vector<float>(15, 0.125f), {1, 2, 1, 2}},
      {"one step over two and a half loops", true, {2.6f}, {1, 2, 1, 2, 1, 2}},
      {"a step ending on an event leaves it to the next", true, {0.5f, 0.1f}, {1, 2}},
      {"no loop: once, then never again", false, {0.3f, 0.3f, 0.3f, 3.0f}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Posed p;
    std::vector<int> fired;
    std::vector<int> fromState;
    auto entry = p.state.SetAnimation(0, "stride", c.loop);
    entry->EventFired.Add([&](TrackEntry&, const AnimationEvent& e) { fired.push_back(e.intValue); });
    p.state.EventFired.Add([&](TrackEntry&, const AnimationEvent& e) { fromState.push_back(e.intValue); });
    for (float s : c.steps) p.Step(s);
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(fromState, c.fired);
  }
}

TEST(SkeletonAnimationTest, AnAnimationWithoutADurationLastsToItsLastKey) {
  EXPECT_FLOAT_EQ(Limbs()->FindAnimation("lasts")->duration, 3.0f);
  EXPECT_FLOAT_EQ(Limbs()->FindAnimation("keys")->duration, 2.0f);
}

TEST(SkeletonAnimationTest, BrokenTimelinesAreRefusedNamingTheFault) {
  struct Case {
    const char* animation;
    const char* says;
  };
  const Case cases[] = {
      {R"({"name": "a", "bones": [{"bone": "nope", "rotate": [{"time": 0}]}]})", "unknown bone 'nope'"},
      {R"({"name": "a", "slots": [{"slot": "nope"}]})", "unknown slot 'nope'"},
      {R"({"name": "a", "bones": [{"bone": "b", "rotate": [{"time": 1}, {"time": 0.5}]}]})", "keys out of time order"},
      {R"({"name": "a", "bones": [{"bone": "b", "rotate": [{"time": 0, "curve": "bouncy"}]}]})",
       "unknown curve 'bouncy'"},
      {R"({"name": "a", "bones": [{"bone": "b"}, {"bone": "b"}]})", "two timelines for bone 'b'"},
      {R"({"name": "a", "events": [{"time": 0}]})", "an event without a name"},
      {R"({"name": "a", "slots": [{"slot": "s", "color": [{"time": 0, "color": "red"}]}]})", "invalid colour 'red'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const std::string json =
        std::string(R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}], "animations": [)") +
        c.animation + "]}";
    try {
      SkeletonData::Parse(json);
      ADD_FAILURE() << "parsed";
    } catch (const SkeletonDataException& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace lv::engine::skeleton
