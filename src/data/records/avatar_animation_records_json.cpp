/*
 * Instantiates the JSON code of the animation table types and reads a costume set's replacement
 * list by hand, because its member names come in two spellings. One bad entry costs only itself,
 * and input that is not an array gives an empty list.
 */
#include "data/records/avatar_animation_records.hpp"

#include <boost/json/serialize.hpp>

#include "engine/debug.hpp"

LV_JSON_INSTANTIATE(Lumaville::AnimationTypeData, Lumaville::AvatarAnimation, Lumaville::AvatarAnimationsScriptObject)

namespace Lumaville {
namespace {

// The lower-case spelling wins by being present, even when it is null: with "id" null and "Id"
// set, the caller sees the null and keeps the default.
const boost::json::value* MemberEitherCase(const boost::json::object& o, const char* lower, const char* upper) {
  if (const auto* v = o.if_contains(lower)) return v;
  return o.if_contains(upper);
}

}  // namespace

std::vector<SetAnimationData> SetAnimationData::ReadList(const boost::json::value& animations) {
  std::vector<SetAnimationData> out;
  const auto* list = animations.if_array();
  if (!list) return out;
  for (const auto& item : *list) {
    const auto* o = item.if_object();
    if (!o) {
      lv::engine::Debug::LogWarning("Costume set animation is not an object: " + boost::json::serialize(item));
      continue;
    }
    // A fresh record for each entry keeps values from leaking into the next one; when a later
    // member throws, the members already read are dropped with it.
    SetAnimationData data;
    try {
      if (const auto* id = MemberEitherCase(*o, "id", "Id"); id && !id->is_null()) data.Id = lv::json::Read<std::string>(*id);
      if (const auto* type = MemberEitherCase(*o, "type", "Type"); type && !type->is_null()) {
        data.Type = lv::json::Read<AvatarAnimationType>(*type);
      }
      if (const auto* dir = MemberEitherCase(*o, "direction", "Direction"); dir && !dir->is_null()) {
        data.Direction = lv::json::Read<AvatarAnimationDirection>(*dir);
      }
    } catch (const std::exception& e) {
      lv::engine::Debug::LogWarning(std::string("Costume set animation skipped: ") + e.what());
      continue;
    }
    out.push_back(std::move(data));
  }
  return out;
}

}  // namespace Lumaville
