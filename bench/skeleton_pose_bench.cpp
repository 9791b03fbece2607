// Cost of posing the town's characters each frame: 50 skeletons shaped as the avatar's (hips,
// trunk, neck, head, two arms of four bones and two legs of three, 60 slots), each walking on track
// 0 with an emote over it on track 1 and half of them cross-fading into their walk, stepped by a
// frame and posed with their world transforms. Goal: under 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace {

namespace sk = lv::engine::skeleton;

// Writes count + 1 keys spread evenly over period, the angle at -amplitude on even keys and
// +amplitude on odd ones. Keys(8, 0.8f, 22) gives nine keys 0.1 s apart, from -22 to 22 and so on
// back to -22. An even count makes the last key equal the first, so a looped clip closes without a
// jump. The count divides the time and must not be 0.
std::string Keys(int count, float period, float amplitude) {
  std::string out = "[";
  for (int i = 0; i <= count; ++i) {
    const float t = period * static_cast<float>(i) / static_cast<float>(count);
    out += (i ? "," : "") + std::string(R"({"time":)") + std::to_string(t) + R"(,"angle":)" +
           std::to_string(i % 2 ? amplitude : -amplitude) + "}";
  }
  return out + "]";
}

// Builds the rig as JSON text and parses it once. It has 20 bones, six along the middle and seven
// on each side, with every parent written before its children.
std::shared_ptr<const sk::SkeletonData> AvatarRig() {
  std::string bones = R"([{"name":"root"},{"name":"body","parent":"root"},{"name":"hips","parent":"body","y":0.62},
    {"name":"trunk","parent":"hips","y":0.12},{"name":"neck","parent":"trunk","y":0.4},{"name":"head","parent":"neck","y":0.1})";
  for (const char* side : {"r", "l"}) {
    const std::string s = side;
    bones += R"(,{"name":"shoulder_)" + s + R"(","parent":"trunk","x":0.21,"y":0.31},{"name":"arm_upper_)" + s +
             R"(","parent":"shoulder_)" + s + R"("},{"name":"arm_lower_)" + s + R"(","parent":"arm_upper_)" + s +
             R"(","y":-0.22},{"name":"hand_)" + s + R"(","parent":"arm_lower_)" + s +
             R"(","y":-0.2},{"name":"leg_upper_)" + s + R"(","parent":"hips","x":0.09},{"name":"leg_lower_)" + s +
             R"(","parent":"leg_upper_)" + s + R"(","y":-0.22},{"name":"foot_)" + s + R"(","parent":"leg_lower_)" + s +
             R"(","y":-0.26})";
  }
  bones += "]";
  std::string slots = "[";
  const char* onBones[] = {"head", "trunk", "hips", "arm_upper_r", "arm_lower_r", "hand_r", "leg_upper_l", "foot_l"};
  // The eight bones take turns, so slot_0 and slot_8 both hang on the head. Sixty slots put eight
  // on each of the first four bones and seven on each of the others.
  for (int i = 0; i < 60; ++i) {
    slots += (i ? "," : "") + std::string(R"({"name":"slot_)") + std::to_string(i) + R"(","bone":")" + onBones[i % 8] +
             R"("})";
  }
  slots += "]";
  std::string walk = R"({"name":"walk","duration":0.8,"bones":[)";
  const char* walking[] = {"leg_upper_r", "leg_upper_l", "leg_lower_r", "leg_lower_l",
                           "arm_upper_r", "arm_upper_l", "head"};
  for (int i = 0; i < 7; ++i)
    walk += (i ? "," : "") + std::string(R"({"bone":")") + walking[i] + R"(","rotate":)" + Keys(8, 0.8f, 22) + "}";
  walk +=
      R"(,{"bone":"hips","translate":[{"time":0,"y":0},{"time":0.2,"y":0.04},{"time":0.4,"y":0}]}],"events":[{"time":0,"name":"footstep"},{"time":0.4,"name":"footstep"}]})";
  // Scales only the trunk, a bone the walk has no keys for, so the cross-fade mixes clips that
  // move different bones.
  std::string idle =
      R"({"name":"idle","duration":2,"bones":[{"bone":"trunk","scale":[{"time":0,"x":1,"y":1},{"time":1,"x":1,"y":1.02},{"time":2,"x":1,"y":1}]}]})";
  std::string wave = R"({"name":"wave","duration":1.2,"bones":[)";
  // The walk turns the upper arms too, so there track 1 meets a rotation from track 0; the lower
  // arms are turned by the wave alone.
  const char* waving[] = {"arm_upper_r", "arm_lower_r", "arm_upper_l", "arm_lower_l"};
  for (int i = 0; i < 4; ++i)
    wave += (i ? "," : "") + std::string(R"({"bone":")") + waving[i] + R"(","rotate":)" + Keys(4, 1.2f, 140) + "}";
  wave += "]}";
  return sk::SkeletonData::Parse(R"({"bones":)" + bones + R"(,"slots":)" + slots + R"(,"animations":[)" + walk + "," +
                                 idle + "," + wave + "]}");
}

void BM_PoseFiftyCharacters(benchmark::State& state) {
  auto rig = AvatarRig();
  struct Character {
    explicit Character(const std::shared_ptr<const sk::SkeletonData>& data) : skeleton(data), animation(data) {}
    sk::Skeleton skeleton;
    sk::AnimationState animation;
  };
  std::vector<std::unique_ptr<Character>> characters;
  for (int i = 0; i < 50; ++i) {
    auto c = std::make_unique<Character>(rig);
    c->animation.defaultMix = 1e6f;  // the half that cross-fade stay in their mix for the whole run
    // Odd characters get an idle for the walk to replace, so 25 of the 50 have a clip to fade
    // from. At 1/60 s a step, a mix of 1e6 s would take 60 million frames.
    if (i % 2) c->animation.SetAnimation(0, "idle", true);
    c->animation.SetAnimation(0, "walk", true);
    c->animation.SetAnimation(1, "wave", true);
    // Staggers the characters by 0.05 s so that they do not all sit on the same keys; the 0.8 s
    // walk comes round to the same phase every 16 characters.
    c->animation.Update(0.05f * static_cast<float>(i));
    characters.push_back(std::move(c));
  }
  for (auto _ : state) {
    for (auto& c : characters) {
      // Time moves before the pose is applied, so each skeleton shows the current frame and not
      // the one before. One iteration is one frame of all fifty characters.
      c->animation.Update(1.0f / 60);
      c->animation.Apply(c->skeleton);
    }
    benchmark::ClobberMemory();
  }
  state.counters["bones_posed"] = benchmark::Counter(static_cast<double>(50 * rig->bones.size()));
}

}  // namespace

BENCHMARK(BM_PoseFiftyCharacters)->Unit(benchmark::kMicrosecond);
