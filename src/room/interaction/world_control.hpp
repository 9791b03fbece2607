#pragma once
// The room messages of a match. LocalWorldControl sends them to the current match, never while the
// player is alone in it; WorldControl receives EditRoom (12) from the sender's character: a peer
// saved the room's layout, so the room reloads it. Main thread.
#include <map>
#include <optional>
#include <string>

#include "engine/tasks.hpp"
#include "net/realtime/match_message.hpp"

namespace Lumaville {

class LevelController;

using RoomMatchData = std::map<OperationHashKey, MatchValue>;

class LocalWorldControl {
 public:
  LocalWorldControl() = delete;

  // To everyone in the current match (not awaited); the target is not used.
  static void SendMessage(MatchOperationCode code, RoomMatchData data, const std::string& targetUserId);
  // To that user only (not awaited).
  static void SendMessageWithReceiveUserId(MatchOperationCode code, RoomMatchData data, const std::string& targetUserId);
  // Remembers the last message.
  static void CollectCurrectMessage(MatchOperationCode code, RoomMatchData data, const std::string& targetUserId);
  static std::optional<MatchOperationCode> CurrentCode();
  static const RoomMatchData& CurrentData();
};

class WorldControl {
 public:
  WorldControl() = delete;

  // EditRoom from targetUserId: nothing in a system area; otherwise the current room reloads from
  // its stored layout (not awaited; a failure is logged). In a player's room another sender's
  // metadata is read again ("opcode ReloadPsnAndRecalculate " + id).
  static void EditRoomSendReceive(const RoomMatchData& data, const std::string& targetUserId);
  static lv::engine::Task<void> EditRoomReload(LevelController* level, std::string targetUserId);
};

}  // namespace Lumaville
