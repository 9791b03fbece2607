#pragma once
// UnitMoveComponent: the movement record of character synchronisation, the value of Value1 in a
// UnitMove message, written as a JSON object with fixed keys in a fixed order (enums as numbers,
// texts possibly null). A record at (-1, -1, -1) carries no position.
#include <cstdint>
#include <optional>
#include <string>

#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "world/characters/character_types.hpp"

namespace Lumaville {

class Character;
struct WorkAnimationData;

// How a movement record moves the character.
enum class UnitMoveType : std::int32_t { Unknown = 0, MoveDirection = 1, MovePosition = 2, SetPositiom = 3 };

struct UnitMoveComponent {
  float PosX = -1;
  float PosY = -1;
  float PosZ = -1;
  std::optional<::Lumaville::MoveAnimationData> MoveAnimationData;
  UnitMoveType MoveType = UnitMoveType::Unknown;
  bool IsVisible = false;
  ::Lumaville::FacingDirection FacingDirection = ::Lumaville::FacingDirection::ForwardRight;
  std::optional<std::string> WorkId;
  std::optional<std::string> AnimationId;
  CharacterAnimationState State = CharacterAnimationState::Normal;
  bool HasAnimationState = false;

  // The record of the character at the position: a stop record carries the facing and either the
  // work id (while the main game is working) or the animation and its state; a direction record
  // carries the facing only.
  static UnitMoveComponent GetUnitMoveComponent(lv::engine::Vector3 position, const Character& character,
                                                ::Lumaville::FacingDirection currentFacingDirection, bool isStop,
                                                UnitMoveType moveType);
  // False and the zero vector for (-1, -1, -1).
  bool TryGetPosition(lv::engine::Vector3& position) const;
  bool IsWorking() const { return WorkId && !WorkId->empty(); }
  // The work record of WorkId from the work master data (none without a work id).
  std::optional<::Lumaville::WorkAnimationData> WorkAnimationData() const;

  // The record's JSON text, and a record read from one (none for text that is not such a record).
  std::string ToJson() const;
  static std::optional<UnitMoveComponent> FromJson(const std::string& json);

  friend bool operator==(const UnitMoveComponent&, const UnitMoveComponent&) = default;
};

// The JSON text of a work animation record (the Work message's Value1), and a record read from one.
std::string WorkAnimationJson(const WorkAnimationData& work);
std::optional<WorkAnimationData> ReadWorkAnimation(const std::string& json);

}  // namespace Lumaville
