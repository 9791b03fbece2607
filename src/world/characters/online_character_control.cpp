/*
 * Applies the match messages of another player to that player's character.
 * ReceiveMatchStateMessage is the way in: it ignores messages meant for a different user, then
 * routes by operation code to the state receiver, the duel component, the world doors or the sound
 * manager. Duel codes must also pass a check of their sender. The remaining methods move or place
 * the character, and the last reported position kept by the state receiver serves to put it back.
 */
#include "world/characters/online_character_control.hpp"

#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_duel.hpp"
#include "town/world_doors.hpp"
#include "world/characters/character_state_receiver.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

void LogDropped(MatchOperationCode code, const std::string& userId) {
  lv::engine::Debug::Log("The match message " + std::to_string(static_cast<int>(code)) + " of " + userId +
                         " has no handler here and was dropped");
}

// A duel message counts only when the player who sent it is the one it acts for and names itself in
// its sender entry: no player can speak for another in a duel.
bool IsOwnDuelMessage(const Character& character, const MessageStateData& message, OperationHashKey senderKey) {
  // An absent sender id never equals the user id, so such a message is refused like one from
  // another player, without a log. A warning is written only when the sender matches but the entry
  // inside the data names someone else.
  if (message.SenderUserId != character.UserId) return false;
  if (MessageStateData::TryGetText(message.data, senderKey) == character.UserId) return true;
  lv::engine::Debug::LogWarning("A duel message of " + message.SenderUserId.value_or(std::string()) + " for " +
                                character.UserId + " names another sender; dropped");
  return false;
}

}  // namespace

void OnlineCharacterControl::InitCharacter(Character* character) {
  // The lock is cleared on each initialisation, so a control that is set up again does not go on
  // ignoring movement because of an earlier lock.
  IsLockPosition = false;
  CharacterControl::InitCharacter(character);
  InitCharacterAction();
}

void OnlineCharacterControl::ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) {
  Character* character = GetCharacter();
  // An absent target becomes an empty text and is refused below, so a message without a target is
  // never applied. A message targeting "b" does nothing on the character of "a".
  const std::string target = matchData.TargetToExecuteUserId.value_or(std::string());
  if (!character || target.empty() || target != character->UserId) return;
  const MatchData& data = matchData.data;
  // The protocol's minigame set leaves Mining (4) out, yet the mining spots speak that code and the
  // receiver has their animation: without it nobody would see another player mine.
  if (MatchOperationCodeExtensions::IsMinigame(operationCode) || operationCode == MatchOperationCode::Mining) {
    StateReceiver().MinigameStateRecieve(operationCode, data, target);
    return;
  }
  switch (operationCode) {
    case MatchOperationCode::UnitMove:
      // The lock holds back movement records only; poses, work, duels and the other codes are
      // still handled while it is set.
      if (!IsLockPosition) StateReceiver().UnitMoveReceiver(data);
      return;
    case MatchOperationCode::ActionEmotion:
      StateReceiver().ActionStateRecieve(operationCode, data, target);
      return;
    case MatchOperationCode::Work:
      // The work is started without waiting for its result, so code after this call must not count
      // on it having finished.
      StateReceiver().WorkStateRecieve(data).Forget();
      return;
    case MatchOperationCode::PartyGameMsg:
      ReceivePartyGameMsg(operationCode, data, target);
      return;
    case MatchOperationCode::Invisible:
      StateReceiver().OnGetSetVisibleMessage(data);
      return;
    case MatchOperationCode::SendInvitation: {
      if (!IsOwnDuelMessage(*character, matchData, OperationHashKey::Value2)) return;
      CharacterDuel* duel = ActionGameController();
      if (duel == nullptr) return;
      // The duel component may run the callback after this method has returned. The reference is
      // therefore checked before use, and the data is copied because it otherwise belongs to the
      // caller's message. The state receiver sees the invitation only if the callback runs.
      lv::engine::Ref<CharacterControl> self(this);
      MatchData invitation = data;
      duel->ReceiveInvitation(data, [self, invitation] {
        if (self) self->StateReceiver().ActionGameReceiver(MatchOperationCode::SendInvitation, invitation);
      });
      return;
    }
    case MatchOperationCode::ConfirmInvitation:
      if (!IsOwnDuelMessage(*character, matchData, OperationHashKey::Value2)) return;
      // The duel component learns of the acceptance before the state receiver does. Unlike an
      // invitation, the message reaches the receiver even when there is no duel component.
      if (CharacterDuel* duel = ActionGameController()) duel->ReceiveAcceptance(data, target);
      StateReceiver().ActionGameReceiver(operationCode, data);
      return;
    case MatchOperationCode::RpsActionGame:
      // The sender's name is under Value3 for this code, not under Value2 as in the two invitation
      // codes.
      if (!IsOwnDuelMessage(*character, matchData, OperationHashKey::Value3)) return;
      lv::engine::Debug::Log("Rps message of " + character->UserId + " to the local player " + PlayerData::UserId);
      StateReceiver().ActionGameReceiver(operationCode, data);
      return;
    case MatchOperationCode::RejectConfirm:
      if (data.count(OperationHashKey::State) == 0) return;
      LogDropped(operationCode, target);
      return;
    case MatchOperationCode::MarryRegis:
    case MatchOperationCode::Divorce: {
      // Both codes share one path, and the flag passed to the door is true for Divorce and false
      // for MarryRegis. A record without Value1 ends silently, while an empty id, a missing door
      // or a refusal by the door is logged as dropped.
      const auto value = data.find(OperationHashKey::Value1);
      if (value == data.end()) return;
      const std::string userId = value->second.Text();
      WorldDoors* doors = WorldTown::Door<WorldDoors>();
      if (userId.empty() || doors == nullptr ||
          !doors->ChangeCoupleLine(userId, operationCode == MatchOperationCode::Divorce)) {
        LogDropped(operationCode, target);
      }
      return;
    }
    case MatchOperationCode::RingBell:
      if (auto* sound = WorldTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::bellring));
      return;
    case MatchOperationCode::EditRoom:
    case MatchOperationCode::FurnitureInteract:
    case MatchOperationCode::FurnitureParticle:
      if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->ReceiveRoomMessage(operationCode, data, target);
      return;
    case MatchOperationCode::WeddingCeremony:
      // This door and the couple activity one take the whole message, sender and target included,
      // where the room door gets only the data and the target.
      if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->ReceiveWeddingCeremony(matchData);
      return;
    case MatchOperationCode::CoupleActivity:
      if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->ReceiveCoupleActivity(matchData);
      return;
    case MatchOperationCode::RejectRequest:
      LogDropped(operationCode, target);
      return;
    // Codes not listed above are ignored without a log entry.
    default:
      return;
  }
}

// Party messages do nothing at this level; a derived control overrides this to handle them. The
// casts only keep the compiler from warning about unused parameters.
void OnlineCharacterControl::ReceivePartyGameMsg(MatchOperationCode code, const MatchData& data, const std::string& targetUserId) {
  static_cast<void>(code);
  static_cast<void>(data);
  static_cast<void>(targetUserId);
}

void OnlineCharacterControl::MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection,
                                             const std::string& animationId) {
  characterMoveController.MoveToReceiveDirection(direction, facingDirection, animationId);
}

void OnlineCharacterControl::SetCharacterPosition(lv::engine::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                                                  FacingDirection facingDirection) {
  CharacterControl::SetCharacterPosition(position, std::move(moveAnimationData), facingDirection);
  // Cleared once the base has placed the character, so that a direction from before the jump is
  // not carried over to the new position.
  tempDirection = {};
}

void OnlineCharacterControl::SetCharacterToLastSyncPosition() {
  // The current facing is passed back in and no animation data is given, so the call asks for a
  // change of position only.
  SetCharacterPosition(StateReceiver().LastSyncPosition(), std::nullopt, CurrentFaceDirection());
}

}  // namespace Lumaville
