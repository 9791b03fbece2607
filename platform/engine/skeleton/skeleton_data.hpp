#pragma once
// SkeletonData: the shared, read-only description of a skeleton: bones, slots (with their setup
// attachment and colours), skins and animations. Read from the JSON document a content asset holds:
//   {"name": "...",
//    "bones": [{"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}],
//    "slots": [{"name", "bone", "color": "RRGGBBAA", "dark": "RRGGBB", "attachment"}],
//    "skins": [{"name", "bones": [...], "constraints": [...],
//               "attachments": [{"slot", "name", "type": "region"|"mesh"|"point", "path",
//                                "x", "y", "rotation", "scaleX", "scaleY", "width", "height",
//                                "color", "uvs", "vertices", "triangles"}]}],
//    "animations": [{"name", "duration",
//                    "bones": [{"bone", "rotate": [{"time", "angle", "curve"}],
//                               "translate": [{"time", "x", "y", "curve"}], "scale": [...]}],
//                    "slots": [{"slot", "attachment": [{"time", "name"}],
//                               "color": [{"time", "color", "curve"}]}],
//                    "events": [{"time", "name", "intValue", "floatValue", "stringValue"}]}]}
// A key's curve is "linear" (the default) or "stepped". An animation without a duration lasts until
// its last key. The first skin named "default" (or, without one, the first skin) is the default skin.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/skeleton/animation_timelines.hpp"

namespace lv::engine::skeleton {

class Skin;

class SkeletonDataException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int index = 0;
  int boneIndex = 0;
  Color color = Color::white();
  bool hasDarkColor = false;
  Color darkColor = Color::black();
  // The attachment shown in the setup pose ("" for none).
  std::string attachmentName;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  // Sorted by time.
  std::vector<AnimationEvent> events;
  // For each bone of the skeleton, the index of its timeline in `bones`, or -1.
  std::vector<int> timelineOfBone;
  const BoneTimeline* TimelineOf(int boneIndex) const {
    if (boneIndex < 0 || static_cast<std::size_t>(boneIndex) >= timelineOfBone.size()) return nullptr;
    const int t = timelineOfBone[static_cast<std::size_t>(boneIndex)];
    return t < 0 ? nullptr : &bones[static_cast<std::size_t>(t)];
  }
};

class SkeletonData {
 public:
  // Throws SkeletonDataException naming what is wrong (bad JSON, an unknown bone or slot, a
  // duplicate name).
  static std::shared_ptr<SkeletonData> Parse(std::string_view json, std::string name = {});

  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<std::shared_ptr<Skin>> skins;
  std::vector<AnimationData> animations;

  const std::shared_ptr<Skin>& defaultSkin() const { return defaultSkin_; }
  std::shared_ptr<Skin> FindSkin(std::string_view name) const;
  // Index or -1.
  int FindSlotIndex(std::string_view name) const;
  int FindBoneIndex(std::string_view name) const;
  const AnimationData* FindAnimation(std::string_view name) const;

 private:
  std::shared_ptr<Skin> defaultSkin_;
};

}  // namespace lv::engine::skeleton
