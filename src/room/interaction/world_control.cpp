/*
 * Sends room messages to the match through NetworkService and applies arriving ones to the current
 * room. On the way in, the key-value map is first read into a plain struct, then the piece is
 * looked up by id, and only then does anything in the room change, so unreadable messages and
 * unknown pieces are dropped early. A room edit instead starts a reload coroutine that its caller
 * does not wait for. The one piece of state held here is the last collected message, which the
 * send methods neither read nor write.
 */
#include "room/interaction/world_control.hpp"

#include <utility>

#include <climits>
#include <stdexcept>
#include <vector>

#include "base/culture.hpp"
#include "base/text.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_records.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/machines/craft_machine_interact.hpp"
#include "room/function/room_states.hpp"
#include "room/layout/segment_spawner.hpp"
#include "room/room_manager.hpp"
#include "room/room_town.hpp"
#include "town/room_doors.hpp"
#include "world/characters/interactable_object_by_condition.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace {

// The code stays empty until the first message is collected, which tells "nothing collected yet"
// from a message with an empty map.
struct CollectedMessage {
  std::optional<MatchOperationCode> code;
  RoomMatchData data;
};
// One instance for the whole process, built on first use. CurrentData hands out a reference into
// it, so what a caller holds changes with the next CollectCurrectMessage.
CollectedMessage& Collected() {
  static CollectedMessage message;
  return message;
}

}  // namespace

void LocalWorldControl::SendMessage(MatchOperationCode code, RoomMatchData data, const std::string& targetUserId) {
  static_cast<void>(targetUserId);
  NetworkService::SendMatchMessageStateData(code, std::move(data), std::string(), std::string()).Forget();
}

void LocalWorldControl::SendMessageWithReceiveUserId(MatchOperationCode code, RoomMatchData data,
                                                     const std::string& targetUserId) {
  NetworkService::SendMatchMessageStateData(code, std::move(data), targetUserId, std::string()).Forget();
}

void LocalWorldControl::CollectCurrectMessage(MatchOperationCode code, RoomMatchData data, const std::string& targetUserId) {
  static_cast<void>(targetUserId);
  // Replaces the earlier message without sending anything; there is no queue, so of two collected
  // messages the second remains.
  Collected().code = code;
  Collected().data = std::move(data);
}

void LocalWorldControl::FurnitureInteractSendReceive(MatchOperationCode code, RoomMatchData data,
                                                     const std::string& targetUserId, bool saveMessage) {
  static_cast<void>(saveMessage);
  // Goes through SendMessage, so the target is dropped there and the message is not narrowed to
  // one user.
  SendMessage(code, std::move(data), targetUserId);
}

std::optional<MatchOperationCode> LocalWorldControl::CurrentCode() { return Collected().code; }
const RoomMatchData& LocalWorldControl::CurrentData() { return Collected().data; }

namespace {

// Null when there is no level, no spawner or no such piece. Both furniture handlers treat the
// three cases alike and drop the message.
BaseFurnitureObject* FurnitureOfCurrentRoom(const std::string& furnitureId) {
  LevelController* level = RoomTown::Level();
  SegmentSpawner* spawner = level ? level->RoomManager.SegmentSpawner() : nullptr;
  return spawner ? spawner->FurnitureManager().GetObjectById(furnitureId) : nullptr;
}

// The position in kNames is cast straight to ExecuteType, so the list must keep the enum's order
// and values: "OnCamera" is at index 4 and becomes the member with value 4. The match is exact and
// case-sensitive.
std::optional<ExecuteType> ExecuteTypeFromName(const std::string& name) {
  static constexpr std::string_view kNames[] = {"OnMouseUp", "OnMouseDown", "OnMouseUpAsButton", "OnAutoInteract",
                                                "OnCamera",  "OnCollide",   "OnRemoteInteraction", "Ignore"};
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<ExecuteType>(i);
  }
  return std::nullopt;
}

// A missing key and an empty text look the same to callers, since both come back as an empty
// string.
std::string TextOf(const RoomMatchData& data, OperationHashKey key) {
  return MessageStateData::TryGetText(data, key).value_or(std::string());
}

// A peer's claim or craft-state change: the claim effect for the reward, then the state it carries
// stored for the machine and shown. A state that does not read is logged and nothing changes.
bool ApplyCraftMachineState(BaseFurnitureObject& furniture, const FurnitureInteractStateData& read) {
  AdvanceCraftStateData state;
  try {
    // Parsed before anything is touched, so a bad text leaves the effect, the stored state and the
    // animation as they were.
    state = lv::json::Parse<AdvanceCraftStateData>(read.Value2);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError("FurnitureInteract craft state of " + read.FurnitureId + " does not read: " + e.what());
    return false;
  }
  CraftMachineInteract* machine = CraftMachineInteract::Of(furniture);
  if (read.State == static_cast<int>(FurnitureInteractState::MachineRewardClaim) && machine != nullptr) {
    machine->ClaimRewardProcessParticle(read.Value1);
  }
  LevelController* level = RoomTown::Level();
  // The state is stored even when the piece has no craft machine. Storing comes before
  // SetMachineAnimation, which is passed no state of its own.
  if (level != nullptr && level->RoomManager.RoomCraftState) {
    level->RoomManager.RoomCraftState->UpdateCraftMachineData(read.FurnitureId, std::move(state));
  }
  if (machine != nullptr) machine->SetMachineAnimation();
  return true;
}

}  // namespace

// The struct's names are shifted by two against the message keys: message Value3 lands in
// read.Value1 and message Value4 in read.Value2. Keep this in mind when comparing a handler with
// the sender's map.
FurnitureInteractStateData WorldControl::ReadFurnitureInteract(const RoomMatchData& data) {
  FurnitureInteractStateData read;
  read.FurnitureId = TextOf(data, OperationHashKey::Value1);
  read.AnimationName = TextOf(data, OperationHashKey::Value2);
  read.Value1 = TextOf(data, OperationHashKey::Value3);
  read.Value2 = TextOf(data, OperationHashKey::Value4);
  if (const auto state = data.find(OperationHashKey::State); state != data.end()) {
    const std::string name = state->second.Text();
    const std::optional<FurnitureInteractState> member = FurnitureInteractStateFromName(name);
    // Throwing keeps an unknown state from passing as the default 0; FurnitureInteractSendReceive
    // catches it and logs the sender.
    if (!member) throw std::invalid_argument("No furniture interact state is named \"" + name + "\"");
    read.State = static_cast<int>(*member);
  }
  return read;
}

void WorldControl::FurnitureInteractSendReceive(const RoomMatchData& data, const std::string& targetUserId) {
  FurnitureInteractStateData read;
  try {
    read = ReadFurnitureInteract(data);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError(std::string("FurnitureInteract from ") + targetUserId + ": " + e.what());
    return;
  }
  BaseFurnitureObject* furniture = FurnitureOfCurrentRoom(read.FurnitureId);
  if (furniture == nullptr) return;
  // A case that ends in break goes on to the shared animation call after the switch; a case that
  // returns has failed and skips it.
  switch (static_cast<FurnitureInteractState>(read.State)) {
    case FurnitureInteractState::SetRadioStation: {
      int index = 0;
      if (const std::optional<std::int64_t> number = MatchValue::Of(read.Value1).AsInt64();
          number && *number >= 0 && *number <= INT32_MAX) {
        index = static_cast<int>(*number);
      }
      if (RoomDoors* doors = RoomTown::Door<RoomDoors>()) doors->PlayRadioStation(index);
      break;
    }
    case FurnitureInteractState::Animation: furniture->PlayAnimation(read.AnimationName); break;
    case FurnitureInteractState::ChangeExecuteType: {
      const std::optional<ExecuteType> type = ExecuteTypeFromName(read.Value1);
      if (!type) {
        lv::engine::Debug::LogError("FurnitureInteract names no execute type: " + read.Value1);
        return;
      }
      furniture->SetExecuteType(*type);
      furniture->SetExecutionType(*type);
      break;
    }
    case FurnitureInteractState::MachineRewardClaim:
    case FurnitureInteractState::MachineCraft:
      if (!ApplyCraftMachineState(*furniture, read)) return;
      break;
    case FurnitureInteractState::Enter:
    case FurnitureInteractState::Leave: break;
  }
  furniture->PlayAnimation(read.AnimationName);
}

// Parentheses are removed wherever they stand, then the rest is split at commas: "(1, 2.5, -3)"
// becomes "1", " 2.5" and " -3", and trimming each gives 1, 2.5 and -3. Numbers must use a decimal
// point, because "(1,5, 2, 3)" splits into four parts and is rejected.
lv::engine::Vector3 WorldControl::ReadVector(const std::string& text) {
  std::string inner;
  for (char c : text) {
    if (c != '(' && c != ')') inner.push_back(c);
  }
  std::vector<std::string> parts;
  std::string part;
  for (char c : inner) {
    if (c == ',') {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  // The last part has no comma after it, so it is added here. An empty text still yields one empty
  // part and fails the count check.
  parts.push_back(part);
  if (parts.size() != 3) {
    lv::engine::Debug::LogError("Could not convert string to Vector3: Input string must contain 3 values separated by commas.");
    return {};
  }
  float values[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> number = lv::TryParseDouble(lv::Trim(parts[i]));
    if (!number) {
      lv::engine::Debug::LogError("Could not convert string to Vector3: \"" + parts[i] + "\" is not a number.");
      // One unreadable part discards the whole vector, so a caller does not get a half-filled one.
      return {};
    }
    values[i] = static_cast<float>(*number);
  }
  return {values[0], values[1], values[2]};
}

FurnitureParticleData WorldControl::ReadFurnitureParticle(const RoomMatchData& data) {
  FurnitureParticleData read;
  read.FurnitureId = TextOf(data, OperationHashKey::Value1);
  read.EffectName = TextOf(data, OperationHashKey::Value2);
  read.OffsetPos = ReadVector(TextOf(data, OperationHashKey::Value3));
  read.Scale = ReadVector(TextOf(data, OperationHashKey::Value4));
  // A JSON null counts as no sprite; the name stays empty and the receiver then leaves the sprite
  // alone.
  if (const auto sprite = data.find(OperationHashKey::Value5); sprite != data.end() && sprite->second.Json() != "null") {
    read.SpriteName = sprite->second.Text();
  }
  const std::optional<double> delay =
      lv::TryParseDouble(lv::Trim(TextOf(data, OperationHashKey::Value6)));
  read.SecDelay = delay ? static_cast<float>(*delay) : 0.0f;
  // A missing State keeps the default 0, the same as "GenerateParticle". Any other name becomes
  // -1, which the receiver ignores, rather than throwing as ReadFurnitureInteract does.
  if (const auto state = data.find(OperationHashKey::State); state != data.end() && state->second.Text() != "GenerateParticle") {
    read.FurnitureParticleState = -1;
  }
  return read;
}

void WorldControl::FurnitureParticleSendReceive(const RoomMatchData& data, const std::string& targetUserId) {
  static_cast<void>(targetUserId);
  const FurnitureParticleData read = ReadFurnitureParticle(data);
  if (read.FurnitureParticleState != 0) return;
  BaseFurnitureObject* furniture = FurnitureOfCurrentRoom(read.FurnitureId);
  if (furniture == nullptr) return;
  furniture->ShowParticleEffect(read.EffectName, read.OffsetPos, read.Scale, read.SecDelay);
  // Set after ShowParticleEffect, so the effect has been requested before its sprite is changed.
  if (!read.SpriteName.empty()) furniture->SetParticleEffectSprite(read.SpriteName, 0);
}

void WorldControl::EditRoomSendReceive(const RoomMatchData& data, const std::string& targetUserId) {
  static_cast<void>(data);
  LevelController* level = RoomTown::Level();
  // The message body is not read; its arrival and the sender's id are all that is used.
  if (level == nullptr || level->CurrentSegment() == nullptr) return;
  if (level->CurrentSegment()->Type() == SegmentType::System) return;
  EditRoomReload(level, targetUserId).Forget();
}

// The id is taken by value because the coroutine outlives the call that started it; a reference to
// the caller's string could dangle after the first await.
lv::engine::Task<void> WorldControl::EditRoomReload(LevelController* level, std::string targetUserId) {
  co_await level->LoadCurrentRoomSegment();
  // Fetched after the reload, since a segment pointer taken before the await may no longer be the
  // current one.
  Segment* segment = level->CurrentSegment();
  if (segment == nullptr) co_return;
  level->RoomManager.SyncOwnerEditMode();
  // The edit mode has been synced for any segment type by now; just the metadata request is
  // limited to a player's room and to a sender other than this player.
  if (segment->Type() != SegmentType::MyRoom || targetUserId.empty() || targetUserId == PlayerData::UserId) co_return;
  ::Lumaville::Metadata metadata = co_await NetworkService::GetPlayerInfoAsyncByUserId(targetUserId);
  // The result is not used here; awaiting it places the log line after the request has finished.
  static_cast<void>(metadata);
  lv::engine::Debug::Log("opcode ReloadPsnAndRecalculate " + targetUserId);
}

}  // namespace Lumaville
