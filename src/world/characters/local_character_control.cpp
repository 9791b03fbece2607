/*
 * Moves the player's own character through the base control and reports each start, stop and
 * placement to the other clients. Direction input and walks to a point are separate modes, and new
 * direction input cancels a walk to a point. tempDirection remembers that a direction walk is
 * under way, so its end is announced once. Position reports meet in SendPositionDataAsync, which
 * adds the current facing, so a turn has to be made before the report.
 */
#include "world/characters/local_character_control.hpp"

#include <map>
#include <string>
#include <utility>

#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "world/characters/character.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "town/world_doors.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

// The HUD's chat panel is open (tap walks wait for it to close); the HUD has no chat panel yet.
bool IsChatOpen() { return false; }

}  // namespace

void LocalCharacterControl::Awake() {
  // The callback captures this, so the control has to outlive the move controller's use of it.
  characterMoveController.Init(&AnimationController(), [this] { SendCurrentPosition(); });
}

void LocalCharacterControl::InitCharacter(Character* character) {
  // The sender gets its character first, so a report made during the base initialisation already
  // has one.
  characterControlStateSender.InitCharacter(character);
  CharacterControl::InitCharacter(character);
  InitMoveAnimation();
}

// The passed animationId is ignored; the animation comes from the move animation data for the
// facing. A zero direction means the input was released.
void LocalCharacterControl::MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection,
                                            const std::string& animationId) {
  static_cast<void>(animationId);
  Character* character = GetCharacter();
  if (direction.x == 0 && direction.y == 0 && direction.z == 0) {
    SetPositionValue(transform()->position());
    // Idle input must not disturb a walk to a point, or every such walk would end at the first
    // zero direction.
    if (IsMoveToPosition()) return;
    // Keeps the stop to one report: after (1, 0, 0) the first zero direction sends it and clears
    // tempDirection, and the next one returns here.
    if (tempDirection.x == 0 && tempDirection.y == 0 && tempDirection.z == 0) return;
    if (character) character->TriggerOnStop();
    tempDirection = {};
    SetIsMoveToDirection(false);
    SendPositionDataAsync(Position(), true, std::string(), UnitMoveType::MovePosition);
    return;
  }
  // The path is dropped as well as the flag; otherwise the agent would keep steering toward the
  // old point against the new direction.
  if (IsMoveToPosition()) {
    SetIsMoveToPosition(false);
    characterMoveController.navMeshAgentController.ResetPath();
    if (character) character->TriggerOnStop();
  }
  tempDirection = direction;
  CharacterControl::MoveToDirection(direction, facingDirection, GetMoveAnimationData().GetMoveAnimation(facingDirection));
  // The record interval counts on while the movement is locked.
  tmpTime += lv::engine::Time::DeltaTime();
  // Limits reports during a long walk. If roundTime were 0.5 and frames took 0.2, the sums 0.2 and
  // 0.4 would pass and 0.6 would send; the extra 0.1 is discarded by the reset.
  if (tmpTime > roundTime) {
    SendPositionDataAsync(transform()->position(), false, std::string(), UnitMoveType::MoveDirection);
    tmpTime = 0;
  }
}

void LocalCharacterControl::MoveToPosition(lv::engine::Vector3 position, std::function<void(lv::engine::Vector3)> onPathValidate,
                                           std::function<void(bool)> onStopMove, std::optional<MoveAnimationData> moveAnimationData,
                                           bool isManualStopMove) {
  if (IsChatOpen()) return;
  bool accepted = false;
  // The flag is captured by reference and read right after the base call, so the base has to run
  // this before it returns. The caller's own onPathValidate is still passed the destination.
  auto validate = [&accepted, onPathValidate = std::move(onPathValidate)](lv::engine::Vector3 destination) {
    accepted = true;
    if (onPathValidate) onPathValidate(destination);
  };
  CharacterControl::MoveToPosition(position, validate, std::move(onStopMove), std::move(moveAnimationData), isManualStopMove);
  // Only a walk that is under way is announced: the other clients would otherwise walk the
  // character to a point it never goes to. A refused walk tells them where it stands.
  if (accepted) {
    SendPositionDataAsync(position, false, std::string(), UnitMoveType::MovePosition);
  } else {
    SendCurrentPosition();
  }
}

void LocalCharacterControl::StopMoving(bool isPathComplete) {
  // In any other animation state the whole call is ignored: no report goes out and the base does
  // not stop.
  if (GetAnimationState() != AnimationState::Default) return;
  // Sent before the base stop, so that whatever the stop sets off, such as placing the character
  // on a seat, is reported after it.
  SendPositionDataAsync(transform()->position(), true, std::string(), UnitMoveType::MovePosition);
  CharacterControl::StopMoving(isPathComplete);
}

void LocalCharacterControl::SetCharacterPosition(lv::engine::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                                                 FacingDirection facingDirection) {
  CharacterControl::SetCharacterPosition(position, std::move(moveAnimationData), facingDirection);
  // The separate move type marks a direct placement, so it can be told from the end of a walk.
  SendPositionDataAsync(position, true, std::string(), UnitMoveType::SetPositiom);
}

void LocalCharacterControl::MinigameSendRecieve(MatchOperationCode code, MatchData data, std::string targetUserId) {
  characterControlStateSender.SendMessage(code, std::move(data), std::move(targetUserId));
}

void LocalCharacterControl::ActionSendRecieve(MatchOperationCode code, MatchData data, std::string targetUserId) {
  characterControlStateSender.SendMessage(code, std::move(data), std::move(targetUserId));
}

void LocalCharacterControl::SendPositionDataAsync(lv::engine::Vector3 position, bool isStop, std::string receiveUserId,
                                                  UnitMoveType moveType) {
  characterControlStateSender.SendPositionDataAsync(position, CurrentFaceDirection(), isStop, std::move(receiveUserId), moveType);
}

void LocalCharacterControl::SendCurrentPosition() {
  // Reports a standing character: it serves the move controller's callback, a refused walk and a
  // turn made on the spot.
  SendPositionDataAsync(transform()->position(), true, std::string(), UnitMoveType::MovePosition);
}

void LocalCharacterControl::SendCurrentStateDataToJoinedUser(const std::string& joinedUserId) {
  // A standing position would be wrong for a character in motion, so the joined user gets none
  // from here.
  if (IsMoveToDirection() || IsMoveToPosition()) return;
  SendPositionDataAsync(transform()->position(), true, joinedUserId, UnitMoveType::MovePosition);
  // The newcomer learns who edits the room it joined.
  WorldDoors* doors = WorldTown::Door<WorldDoors>();
  if (doors == nullptr || !doors->IsEditingRoom()) return;
  // Goes out for any room being edited, and the marital house notice below is added to it, not
  // sent in its place.
  doors->SendEditingClub();
  LevelController* level = WorldTown::Level();
  Segment* segment = level != nullptr ? level->CurrentSegment() : nullptr;
  // A missing level ends here too, since it leaves the segment null.
  if (segment == nullptr || segment->Type() != SegmentType::MaritalHouse) return;
  doors->SendEditingMaritalHouse();
}

}  // namespace Lumaville
