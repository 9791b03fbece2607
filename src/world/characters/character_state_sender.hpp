#pragma once
// CharacterControlStateSender: what the local player's character tells the other clients of the
// match: movement records (one data map reused for all of them) and the other client-to-client
// messages of the character.
#include <map>
#include <string>

#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "engine/tasks/task.hpp"
#include "net/realtime/match_message.hpp"
#include "world/characters/unit_move_component.hpp"

namespace Lumaville {

class Character;

class CharacterControlStateSender {
 public:
  using MoveType = UnitMoveType;

  void InitCharacter(Character* character) { character_ = character; }

  // Sends the movement record of the character at the position; an empty receiveUserId reaches
  // every client of the match, a user id only that client.
  void SendPositionDataAsync(lv::engine::Vector3 position, FacingDirection currentFacingDirection, bool isStop,
                             std::string receiveUserId, MoveType moveType);
  // Sends the message to every client of the match (targetUserId is not used: the receivers find
  // the character by the sender).
  void SendMessage(MatchOperationCode code, std::map<OperationHashKey, MatchValue> data, std::string targetUserId);

  const std::map<OperationHashKey, MatchValue>& PositionData() const { return positionDataDict_; }

 private:
  static lv::engine::Task<void> Send(MatchOperationCode code, std::map<OperationHashKey, MatchValue> data,
                                     std::string receiveUserId);

  std::map<OperationHashKey, MatchValue> positionDataDict_;
  Character* character_ = nullptr;
};

}  // namespace Lumaville
