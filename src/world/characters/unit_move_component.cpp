/*
 * Builds the movement record of a character and converts it to and from JSON. The sending side
 * takes a snapshot with GetUnitMoveComponent and writes it with ToJson; the receiving side reads
 * it with FromJson and then asks the record for its position or its work. The keys and enum
 * numbers are the format shared by the clients, so both ends must agree on them. Text that fails
 * to parse yields no record and a warning instead of an exception.
 */
#include "world/characters/unit_move_component.hpp"

#include "base/json/json.hpp"
#include "core/main_game_message.hpp"
#include "data/career_records.hpp"
#include "data/game_database.hpp"
#include "data/work_master_data_container.hpp"
#include "engine/debug.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace Player {
// Each rename pairs a member with its key in the message. The member can change its name if the
// pair is updated, but a changed key breaks reading by clients that still use the old one.
LV_JSON_STRUCT(MoveAnimationData, (), (MoveFowardAnimationId, MoveBackwardAnimationId, IdleFrontAnimationId, IdleBackAnimationId))
LV_JSON_RENAME(MoveAnimationData, {"MoveFowardAnimationId", "moveForward"}, {"MoveBackwardAnimationId", "moveBackward"},
               {"IdleFrontAnimationId", "idleFront"}, {"IdleBackAnimationId", "idleBack"})
}  // namespace Player

// The names listed must be the enumerators as declared, which is why SetPositiom is spelt this way
// here.
LV_JSON_ENUM(UnitMoveType, Unknown, MoveDirection, MovePosition, SetPositiom)
LV_JSON_ENUM(CharacterAnimationState, Normal, Action, Sit, Emotion)
LV_JSON_STRUCT(UnitMoveComponent, (),
               (PosX, PosY, PosZ, MoveAnimationData, MoveType, IsVisible, FacingDirection, WorkId, AnimationId, State,
                HasAnimationState))
LV_JSON_RENAME(UnitMoveComponent, {"PosX", "posX"}, {"PosY", "posY"}, {"PosZ", "posZ"},
               {"MoveAnimationData", "animationData"}, {"MoveType", "moveType"}, {"IsVisible", "isVisible"},
               {"FacingDirection", "facingDirection"}, {"WorkId", "workId"}, {"AnimationId", "animationId"},
               {"State", "state"}, {"HasAnimationState", "hasAnimationState"})

UnitMoveComponent UnitMoveComponent::GetUnitMoveComponent(lv::engine::Vector3 position, const Character& character,
                                                          ::Lumaville::FacingDirection currentFacingDirection, bool isStop,
                                                          UnitMoveType moveType) {
  UnitMoveComponent record;
  record.PosX = position.x;
  record.PosY = position.y;
  record.PosZ = position.z;
  CharacterControl* control = character.Control();
  if (control) record.MoveAnimationData = control->GetMoveAnimationData();
  record.MoveType = moveType;
  record.IsVisible = character.IsVisible;
  CharacterAnimator* animator = character.Animator();
  if (isStop) {
    record.FacingDirection = currentFacingDirection;
    // While working, only the work id is filled in. AnimationId stays absent and HasAnimationState
    // false, even if the animator has no current work to name.
    if (MainGameMessageState::CurrentMessage() == MainGameMessage::Working) {
      std::optional<::Lumaville::WorkAnimationData> work = animator ? animator->GetCurrentWorkAnimation() : std::nullopt;
      if (work) record.WorkId = work->workAnimationId;
    } else {
      std::string animation = animator ? animator->GetCurrentAnimation() : std::string();
      // With no current animation the record falls back to the front idle, so a standing character
      // still names one to play.
      if (animation.empty() && control) animation = control->GetMoveAnimationData().IdleFrontAnimationId;
      record.AnimationId = animation;
      // State is Normal by default, so this flag is what separates a Normal that was really
      // reported from a record that says nothing about the state.
      record.HasAnimationState = true;
      record.State = animator ? animator->GetCharacterAnimationState() : CharacterAnimationState::Normal;
    }
  } else if (moveType == UnitMoveType::MoveDirection) {
    // A walk to a position that is not a stop skips this and keeps the default ForwardRight, which
    // then says nothing about the character's real facing.
    record.FacingDirection = currentFacingDirection;
  }
  return record;
}

bool UnitMoveComponent::TryGetPosition(lv::engine::Vector3& position) const {
  // All three must be exactly -1 to mean no position: (-1, 0, -1) is a real place and returns
  // true.
  if (PosX == -1 && PosY == -1 && PosZ == -1) {
    position = {};
    return false;
  }
  position = {PosX, PosY, PosZ};
  return true;
}

std::optional<::Lumaville::WorkAnimationData> UnitMoveComponent::WorkAnimationData() const {
  // This check also protects the dereference of WorkId below, since it fails for an absent id as
  // well as an empty one.
  if (!IsWorking()) return std::nullopt;
  const ::Lumaville::WorkAnimationData* data =
      WorldTown::Database().WorkMasterDataContainer().GetWorkAnimationData(*WorkId);
  // An id that the master data does not know gives none. A found record is returned as a copy, so
  // the caller holds no pointer into the master data.
  if (!data) return std::nullopt;
  return *data;
}

std::string UnitMoveComponent::ToJson() const { return lv::json::WriteText(*this); }

std::optional<UnitMoveComponent> UnitMoveComponent::FromJson(const std::string& json) {
  try {
    return lv::json::Parse<UnitMoveComponent>(json);
  } catch (const lv::json::JsonError& error) {
    lv::engine::Debug::LogWarning(std::string("A movement record that does not read was dropped: ") + error.what());
    return std::nullopt;
  }
}

std::string WorkAnimationJson(const ::Lumaville::WorkAnimationData& work) { return lv::json::WriteText(work); }

std::optional<::Lumaville::WorkAnimationData> ReadWorkAnimation(const std::string& json) {
  try {
    return lv::json::Parse<::Lumaville::WorkAnimationData>(json);
  } catch (const lv::json::JsonError& error) {
    lv::engine::Debug::LogWarning(std::string("A work record that does not read was dropped: ") + error.what());
    return std::nullopt;
  }
}

}  // namespace Lumaville
