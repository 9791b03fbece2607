#pragma once
// The room messages of a match. LocalWorldControl sends them to the current match, never while the
// player is alone in it; WorldControl receives them from the sender's character: FurnitureInteract
// (10) and FurnitureParticle (11) act on the piece of the current room they name (a piece that is
// not there drops the message), EditRoom (12) means a peer saved the room's layout, so the room
// reloads it. Main thread.
#include <map>
#include <optional>
#include <string>

#include "engine/math.hpp"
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
  // The furniture's road: as SendMessage (saveMessage is not used).
  static void FurnitureInteractSendReceive(MatchOperationCode code, RoomMatchData data, const std::string& targetUserId,
                                           bool saveMessage);
  // Remembers the last message.
  static void CollectCurrectMessage(MatchOperationCode code, RoomMatchData data, const std::string& targetUserId);
  static std::optional<MatchOperationCode> CurrentCode();
  static const RoomMatchData& CurrentData();
};

// A FurnitureInteract message as read: Value1 the piece, Value2 the animation, Value3 and Value4
// the state's values as text (a JSON object as its JSON text); a missing State reads as Enter.
struct FurnitureInteractStateData {
  std::string FurnitureId;
  std::string AnimationName;
  std::string Value1;
  std::string Value2;
  int State = 0;  // a FurnitureInteractState
};

// A FurnitureParticle message as read.
struct FurnitureParticleData {
  std::string FurnitureId;
  std::string EffectName;
  lv::engine::Vector3 OffsetPos{};
  lv::engine::Vector3 Scale{};
  std::string SpriteName;
  float SecDelay = 0;
  int FurnitureParticleState = 0;
};

class WorldControl {
 public:
  WorldControl() = delete;

  // Reads the message; std::invalid_argument for a State that names no member.
  static FurnitureInteractStateData ReadFurnitureInteract(const RoomMatchData& data);
  // FurnitureInteract from targetUserId: nothing when the current room has no piece of that id;
  // SetRadioStation plays the station of Value3 (0 when it does not parse), Animation plays it,
  // ChangeExecuteType sets the piece's execute type by member name; then, for every state, a
  // non-empty animation name plays on the piece. A State that names no member is logged and nothing
  // is applied. MachineRewardClaim plays the craft machine's claim effect for Value3,
  // then, as MachineCraft, Value4's state is stored for the piece and its machine shows it; a state
  // that does not read is logged and nothing is applied.
  static void FurnitureInteractSendReceive(const RoomMatchData& data, const std::string& targetUserId);
  // "(x, y, z)" read back; anything else gives the zero vector and the error log "Could not convert
  // string to Vector3: " with the reason.
  static lv::engine::Vector3 ReadVector(const std::string& text);
  static FurnitureParticleData ReadFurnitureParticle(const RoomMatchData& data);
  // FurnitureParticle: the effect on the piece with its offset, scale and delay (0 when the text
  // does not parse), its sprite set when a name is given; nothing for a piece not in the room.
  static void FurnitureParticleSendReceive(const RoomMatchData& data, const std::string& targetUserId);

  // EditRoom from targetUserId: nothing in a system area; otherwise the current room reloads from
  // its stored layout (not awaited; a failure is logged). In a player's room another sender's
  // metadata is read again ("opcode ReloadPsnAndRecalculate " + id).
  static void EditRoomSendReceive(const RoomMatchData& data, const std::string& targetUserId);
  static lv::engine::Task<void> EditRoomReload(LevelController* level, std::string targetUserId);
};

}  // namespace Lumaville
