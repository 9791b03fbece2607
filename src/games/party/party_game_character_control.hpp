#pragma once
// The party games' character controls. PartyGame::PartyGameLocalCharacterControl, the base of each
// game's local player control, drops moves while the character may not move and tells the other
// clients of a warp; PartyGameOnlineCharacterControl, the base of each game's control of another
// player's character, takes that player's party-game peer messages (code 13) and hands each to
// its level: the frame's own (the warp), the lobby's or the game's.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "data/records/party_game/party_game_peer_records.hpp"
#include "engine/math.hpp"
#include "engine/tasks/task.hpp"
#include "net/realtime/match_message.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/online_character_control.hpp"

namespace Lumaville {

using PartyGameMessage = std::map<OperationHashKey, MatchValue>;

// The envelope: State, Value1 and, when given, Value2.
PartyGameMessage CreatePartyGameMessage(PartyGameOpCodeState targetState, std::int64_t code,
                                        std::optional<MatchValue> message);

namespace PartyGame {

class PartyGameLocalCharacterControl : public LocalCharacterControl {
 public:
  virtual bool movementable() const { return movementable_; }
  virtual void SetMovementable(bool value) { movementable_ = value; }

  // Passed on only while the character may move; a dropped move is not kept.
  void MoveToDirection(lv::engine::Vector3 direction, FacingDirection facingDirection,
                       const std::string& animationId) override;
  // Passed on only while the character may move, always with the default walk.
  void MoveToPosition(lv::engine::Vector3 position, std::function<void(lv::engine::Vector3)> onPathValidate,
                      std::function<void(bool)> onStopMove, std::optional<MoveAnimationData> moveAnimationData,
                      bool isManualStopMove) override;
  // The games set speeds through their own stats.
  void SetCharacterSpeed(float speedMultiplier) override { static_cast<void>(speedMultiplier); }
  // The agent off and on again at the end of the frame: it seats itself where the character stands.
  virtual lv::engine::Task<void> ResetDetectNavMesh();

  // Tells the other clients that the local player was placed there (the caller places it).
  void WarpToPosition(lv::engine::Vector3 targetPosition);
  static PartyGameMessage CreateClientGameMessage(PartyGameOpCodeState targetState, std::int64_t code,
                                                  std::optional<MatchValue> message) {
    return CreatePartyGameMessage(targetState, code, std::move(message));
  }

 private:
  bool movementable_ = true;
};

}  // namespace PartyGame

class PartyGameOnlineCharacterControl : public OnlineCharacterControl {
 public:
  void SetCharacterSpeed(float speedMultiplier) override { static_cast<void>(speedMultiplier); }
  void ReceivePartyGameMsg(MatchOperationCode code, const MatchData& data, const std::string& targetUserId) override;
  // State read as a level (member name or number) and the message handed to it; a message without
  // a State that reads is dropped with a log line.
  void ExecuteMessage(const PartyGameMessage& data);
  // The frame's level: the warp; any other code is ignored.
  virtual void ExecuteCommnad(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data);
  virtual void ExecuteGameCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data) = 0;
  virtual void ExecuteLobbyCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data) = 0;
  // The character at the warp's position at once, facing forward-right.
  void ReceiveWarpPosition(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data);
  static std::optional<MatchValue> DeserializeValue(const PartyGameMessage& data);
  virtual lv::engine::Task<void> ResetDetectNavMesh();
};

}  // namespace Lumaville
