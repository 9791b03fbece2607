/*
 * Turns key lists into values at a play time. The public overloads for floats, vectors and colours
 * share one template, which finds the two keys around the time and blends them through the
 * matching Mix overload. Nothing is stored between calls, so times may come in any order.
 */
#include "engine/skeleton/animation_timelines.hpp"

#include <algorithm>
#include <cmath>

namespace lv::engine::skeleton {
namespace {

float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Mix(Vector2 a, Vector2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
Color Mix(Color a, Color b, float t) {
  return Color(Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t));
}

template <typename Key>
auto Sample(const std::vector<Key>& keys, float time) {
  // Both ends return early, so the search below has a key on either side.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`: the one before it exists (time > the first key's).
  const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& before = *(next - 1);
  if (before.curve == CurveType::Stepped) return before.value;
  const float span = next->time - before.time;
  const float t = span > 0 ? (time - before.time) / span : 1.0f;
  // Keys 10 at 1s and 20 at 3s give t = 0.25 and 12.5 at 1.5s.
  return Mix(before.value, next->value, t);
}

}  // namespace

float SampleKeys(const std::vector<FloatKey>& keys, float time) { return Sample(keys, time); }
Vector2 SampleKeys(const std::vector<Vector2Key>& keys, float time) { return Sample(keys, time); }
Color SampleKeys(const std::vector<ColorKey>& keys, float time) { return Sample(keys, time); }

const AttachmentKey* KeyAt(const std::vector<AttachmentKey>& keys, float time) {
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AttachmentKey& k) { return t < k.time; });
  return next == keys.begin() ? nullptr : &*(next - 1);
}

float AngleBetween(float from, float to) {
  // fmod keeps the sign: 350 to 10 gives -340, which the last step turns into 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace lv::engine::skeleton
