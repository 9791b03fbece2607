#pragma once
// How every avatar animation is asked for: its kind, variant and view (AnimationTypeData), one
// entry of the avatar animation table (AvatarAnimation, the content asset "AvatarAnimations"),
// the replacements of a costume set (SetAnimationData) and the four facings of a character.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

enum class AvatarAnimationType : std::int32_t {
  Unknown = 0,
  Idle = 1,
  Sit = 2,
  Sleep = 3,
  Walk = 4,
  Run = 5,
  Work = 6,
  Fishing = 7,
  Mining = 8,
  InsectCatching = 9,
  BirdWatching = 10,
  LoyKratong = 11,
  SweepLeaves = 12,
  SeaFishing = 13,
  Splashing = 14,
  Happy = 15,
  Sad = 16,
  Search = 17,
  Resurrect = 18,
  Repair = 19,
  Dead = 20,
  Cheer = 21,
  Draw = 22,
  Balloon = 23,
  Stargazing = 24,
  FightPirate = 25
};
LV_JSON_ENUM(AvatarAnimationType, Unknown, Idle, Sit, Sleep, Walk, Run, Work, Fishing, Mining, InsectCatching,
             BirdWatching, LoyKratong, SweepLeaves, SeaFishing, Splashing, Happy, Sad, Search, Resurrect, Repair, Dead,
             Cheer, Draw, Balloon, Stargazing, FightPirate)

enum class AvatarAnimationSubtype : std::int32_t { None = 0, Floor = 1, Pray = 2, Start = 3, Complete = 4, Naruto = 5 };
LV_JSON_ENUM(AvatarAnimationSubtype, None, Floor, Pray, Start, Complete, Naruto)

// The avatar seen from the front or from the back.
enum class AvatarAnimationDirection : std::int32_t { Forward = 0, Backward = 1 };
LV_JSON_ENUM(AvatarAnimationDirection, Forward, Backward)

// The four diagonal views of a character: 0 and 1 face the viewer, 2 and 3 face away; a right view
// is the left one mirrored.
enum class FacingDirection : std::int32_t { ForwardRight = 0, ForwardLeft = 1, BackwardLeft = 2, BackwardRight = 3 };
LV_JSON_ENUM(FacingDirection, ForwardRight, ForwardLeft, BackwardLeft, BackwardRight)

struct AnimationTypeData {
  AvatarAnimationType type = AvatarAnimationType::Unknown;
  AvatarAnimationSubtype subtype = AvatarAnimationSubtype::None;
  AvatarAnimationDirection direction = AvatarAnimationDirection::Forward;

  AnimationTypeData() = default;
  AnimationTypeData(AvatarAnimationType t, AvatarAnimationSubtype s, AvatarAnimationDirection d)
      : type(t), subtype(s), direction(d) {}
  AvatarAnimationType Type() const { return type; }
  AvatarAnimationSubtype Subtype() const { return subtype; }
  AvatarAnimationDirection Direction() const { return direction; }
  friend bool operator==(const AnimationTypeData&, const AnimationTypeData&) = default;
};
LV_JSON_STRUCT(AnimationTypeData, (), (type, subtype, direction))

struct AnimationTypeDataHash {
  std::size_t operator()(const AnimationTypeData& d) const noexcept {
    return (static_cast<std::size_t>(d.type) * 31u + static_cast<std::size_t>(d.subtype)) * 31u +
           static_cast<std::size_t>(d.direction);
  }
};

struct AnimationTypeDataExtension {
  static bool IsEqual(const AnimationTypeData& a, const AnimationTypeData& b) { return a == b; }
  static bool IsEqualIgnoringDirection(const AnimationTypeData& a, const AnimationTypeData& b) {
    return a.type == b.type && a.subtype == b.subtype;
  }
};

// One entry of the avatar animation table.
struct AvatarAnimation {
  AnimationTypeData animationTypeData;
  // The animation's name in the avatar skeleton.
  std::string animationId;
  // Set while a costume set replaces this entry; never read from data.
  std::string ReplaceAnimationId;

  AvatarAnimationType Type() const { return animationTypeData.type; }
  AvatarAnimationSubtype Subtype() const { return animationTypeData.subtype; }
  AvatarAnimationDirection Direction() const { return animationTypeData.direction; }
  const ::Lumaville::AnimationTypeData& GetAnimationTypeData() const { return animationTypeData; }
  const std::string& AnimationId() const { return animationId; }
  const std::string& CurrentAnimationId() const { return ReplaceAnimationId.empty() ? animationId : ReplaceAnimationId; }
};
LV_JSON_STRUCT(AvatarAnimation, (), (animationTypeData, animationId))

// The document of the content asset "AvatarAnimations".
struct AvatarAnimationsScriptObject {
  std::vector<AvatarAnimation> AvatarAnimations;
};
LV_JSON_STRUCT(AvatarAnimationsScriptObject, (), (AvatarAnimations))

// One replacement of a costume set: the animation `Id` in place of the entry of `Type` and
// `Direction` (the subtype is Floor for Sit, None for every other type).
struct SetAnimationData {
  std::string Id;
  AvatarAnimationType Type = AvatarAnimationType::Unknown;
  AvatarAnimationDirection Direction = AvatarAnimationDirection::Forward;
  AvatarAnimationSubtype GetAvatarAnimationSubtype() const {
    return Type == AvatarAnimationType::Sit ? AvatarAnimationSubtype::Floor : AvatarAnimationSubtype::None;
  }

  // The replacements of an item set's raw "animations": an array of objects with "id", "type" and
  // "direction" in either case ("Id", "Type", "Direction"); types and directions by name or number.
  // Entries that are not objects or whose members do not read are skipped with a log line.
  static std::vector<SetAnimationData> ReadList(const boost::json::value& animations);
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AnimationTypeData, Lumaville::AvatarAnimation, Lumaville::AvatarAnimationsScriptObject)
