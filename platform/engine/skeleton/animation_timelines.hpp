#pragma once
// The keys of a skeleton animation: per bone its rotation (degrees added to the setup rotation),
// translation (added to the setup place) and scale (times the setup scale); per slot the attachment
// it shows and its colour; and the animation's events. Between two keys a value moves linearly, or
// holds the earlier key's value until the next one (a stepped key). Before the first key a timeline
// holds its first value, after the last its last.
#include <string>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine::skeleton {

class Skeleton;

enum class CurveType { Linear, Stepped };

struct FloatKey {
  float time = 0;
  float value = 0;
  CurveType curve = CurveType::Linear;
};

struct Vector2Key {
  float time = 0;
  Vector2 value;
  CurveType curve = CurveType::Linear;
};

struct ColorKey {
  float time = 0;
  Color value = Color::white();
  CurveType curve = CurveType::Linear;
};

// From its time the slot shows the named attachment ("" hides it).
struct AttachmentKey {
  float time = 0;
  std::string name;
};

struct BoneTimeline {
  int boneIndex = 0;
  std::vector<FloatKey> rotate;
  std::vector<Vector2Key> translate;
  std::vector<Vector2Key> scale;
};

struct SlotTimeline {
  int slotIndex = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<ColorKey> color;
};

// A named moment of an animation, raised once each time the play position passes it.
struct AnimationEvent {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// The value of keys sorted by time at `time`; the keys must not be empty.
float SampleKeys(const std::vector<FloatKey>& keys, float time);
Vector2 SampleKeys(const std::vector<Vector2Key>& keys, float time);
Color SampleKeys(const std::vector<ColorKey>& keys, float time);
// The last attachment key at or before `time`; null before the first.
const AttachmentKey* KeyAt(const std::vector<AttachmentKey>& keys, float time);

// The shorter way from one angle to another, in -180..180 degrees.
float AngleBetween(float from, float to);

}  // namespace lv::engine::skeleton
