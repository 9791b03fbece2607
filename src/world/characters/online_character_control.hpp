#pragma once
// OnlineCharacterControl: another player's character, the receiver of that player's match messages:
// it replays the movement, poses, actions, emotions, work, minigames and duels of the messages its
// player sends, and routes the other codes to the features they serve. The party games derive their
// own online controls from it.
#include <string>

#include "world/characters/character_control.hpp"

namespace Lumaville {

class OnlineCharacterControl : public CharacterControl {
 public:
  // While set, received movement records are ignored.
  bool IsLockPosition = false;

  void InitCharacter(Character* character) override;
  void ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) override;
  virtual void ReceivePartyGameMsg(MatchOperationCode code, const MatchData& data, const std::string& targetUserId);
  // The reported position is walked to through the agent.
  void MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection, const std::string& animationId) override;
  void SetCharacterPosition(lv::engine::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                            FacingDirection facingDirection) override;
  // Back to where the player was last reported.
  void SetCharacterToLastSyncPosition();
};

}  // namespace Lumaville
