#include "room/interaction/world_control.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_records.hpp"
#include "room/room_manager.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace {

struct CollectedMessage {
  std::optional<MatchOperationCode> code;
  RoomMatchData data;
};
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
  Collected().code = code;
  Collected().data = std::move(data);
}

std::optional<MatchOperationCode> LocalWorldControl::CurrentCode() { return Collected().code; }
const RoomMatchData& LocalWorldControl::CurrentData() { return Collected().data; }

void WorldControl::EditRoomSendReceive(const RoomMatchData& data, const std::string& targetUserId) {
  static_cast<void>(data);
  LevelController* level = LevelController::Current();
  if (level == nullptr || level->CurrentSegment() == nullptr) return;
  if (level->CurrentSegment()->Type() == SegmentType::System) return;
  EditRoomReload(level, targetUserId).Forget();
}

lv::engine::Task<void> WorldControl::EditRoomReload(LevelController* level, std::string targetUserId) {
  co_await level->LoadCurrentRoomSegment();
  Segment* segment = level->CurrentSegment();
  if (segment == nullptr) co_return;
  level->RoomManager.SyncOwnerEditMode();
  if (segment->Type() != SegmentType::MyRoom || targetUserId.empty() || targetUserId == PlayerData::UserId) co_return;
  ::Lumaville::Metadata metadata = co_await NetworkService::GetPlayerInfoAsyncByUserId(targetUserId);
  static_cast<void>(metadata);
  lv::engine::Debug::Log("opcode ReloadPsnAndRecalculate " + targetUserId);
}

}  // namespace Lumaville
