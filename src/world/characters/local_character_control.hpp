#pragma once
// LocalCharacterControl: the local player's control in the main game: joystick steps and path
// walks, and the movement records that tell the other clients of the match about them. The party
// games derive their own local controls from it.
#include <string>

#include "world/characters/character_control.hpp"
#include "world/characters/character_state_sender.hpp"

namespace Lumaville {

class LocalCharacterControl : public CharacterControl {
 public:
  // The interval of the joystick's movement records, in seconds of summed frame time.
  static constexpr float roundTime = 0.05f;

  void InitCharacter(Character* character) override;
  // A joystick step (called each fixed step); the animation argument is not used.
  void MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection, const std::string& animationId) override;
  // Nothing while the chat panel is open; otherwise the walk, and the target told to the match (a
  // refused walk tells the current position as a stop instead).
  void MoveToPosition(lv::engine::Vector3 position, std::function<void(lv::engine::Vector3)> onPathValidate,
                      std::function<void(bool)> onStopMove, std::optional<MoveAnimationData> moveAnimationData,
                      bool isManualStopMove) override;
  // Nothing unless the pose is Default; otherwise the stop told to the match, then the stop.
  void StopMoving(bool isPathComplete) override;
  void SetCharacterPosition(lv::engine::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                            FacingDirection facingDirection) override;
  void MinigameSendRecieve(MatchOperationCode code, MatchData data, std::string targetUserId) override;
  void ActionSendRecieve(MatchOperationCode code, MatchData data, std::string targetUserId) override;
  virtual void SendPositionDataAsync(lv::engine::Vector3 position, bool isStop, std::string receiveUserId,
                                     UnitMoveType moveType);
  // A stop record with the current position to every client.
  void SendCurrentPosition();
  // The standing character's position to the user that joined (nothing while it walks), then the
  // room being edited.
  void SendCurrentStateDataToJoinedUser(const std::string& joinedUserId);

  CharacterControlStateSender& Sender() { return characterControlStateSender; }

 protected:
  void Awake() override;

  CharacterControlStateSender characterControlStateSender;
  float tmpTime = 0;
};

}  // namespace Lumaville
