#pragma once
// The small shared values of characters: what a character is doing (sent to the other players in
// its stop records), the controller state that movement respects, and the walk and idle animation
// ids every character carries (they travel inside the movement record).
#include <cstdint>
#include <string>

#include "data/records/avatar_animation_records.hpp"
#include "protocol/shared_enums.hpp"

namespace Orvenic::Hollowmere::Avatar {
enum class eAnimationOffsetTarget : int;
}  // namespace Orvenic::Hollowmere::Avatar

namespace Lumaville {

using ::Orvenic::Hollowmere::Avatar::eAnimationOffsetTarget;

// What the character is doing, as the animator keeps it and the stop record carries it.
enum class CharacterAnimationState : std::int32_t { Normal = 0, Action = 1, Sit = 2, Emotion = 3 };

namespace Player {

// The walk and idle animation ids of a character; any of them may be empty.
struct MoveAnimationData {
  std::string MoveFowardAnimationId;
  std::string MoveBackwardAnimationId;
  std::string IdleFrontAnimationId;
  std::string IdleBackAnimationId;

  // False for the two back facings, true otherwise.
  static bool IsFront(FacingDirection facing);
  // The backward walk id for back facings, the forward one otherwise.
  const std::string& GetMoveAnimation(FacingDirection facing) const;
  // The id is one of the two walk ids.
  bool IsMoveAnimation(const std::string& animationId) const;
  // The idle id of the facing's half; the default idle of that half when it is empty.
  std::string GetIdleAnimation(FacingDirection facing) const;
  // The default (never costume-replaced) idle id of the front or back half.
  static std::string GetDefaultIdle(bool isFront);
  static std::string GetDefaultIdle(FacingDirection facing) { return GetDefaultIdle(IsFront(facing)); }

  friend bool operator==(const MoveAnimationData&, const MoveAnimationData&) = default;
};

}  // namespace Player

using Player::MoveAnimationData;

}  // namespace Lumaville
