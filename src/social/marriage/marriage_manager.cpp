#include "social/marriage/marriage_manager.hpp"
#include "ui_state/navigator_state.hpp"

#include <optional>
#include <utility>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/op_code_const.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "room/interaction/editing_room.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

LV_JSON_STRUCT(EngageRequest, (), (senderName, senderUserId))

namespace {

struct EngageRequestPayload {
  std::string toUid;
};
LV_JSON_STRUCT(EngageRequestPayload, (), (toUid))

struct EngageAnswer {
  bool ok = false;
};
LV_JSON_STRUCT(EngageAnswer, (), (ok))

EngageRequest& LastRequest() {
  static EngageRequest request;
  return request;
}

}  // namespace

lv::engine::Task<bool> MarriageManager::SendRequestEngage(std::string targetUserId) {
  EngageRequestPayload payload;
  payload.toUid = std::move(targetUserId);
  const bool sent = co_await NetworkService::SendMatchMessageState(
      OpCodeType::ClientRequest, Code(OpCodeConst::OpCodeMarryEngageRequest), lv::json::WriteText(payload), std::string());
  co_return sent;
}

void MarriageManager::OnEngageRequestReceived(const ServerMessage& push) {
  EngageRequest request;
  try {
    request = lv::json::Parse<EngageRequest>(push.data);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("An engagement request that does not read was dropped: ") + e.what());
    return;
  }
  if (request.senderUserId.empty()) {
    lv::engine::Debug::LogWarning("An engagement request without its sender was dropped");
    return;
  }
  LastRequest() = request;
  NavigatorState::ShowNotification(LocalizationSystem::GetTextFormat("propose_notify_received", request.senderName), true, true);
}

void MarriageManager::OnEngageRequestAnswered(const ServerMessage& response) {
  bool ok = false;
  try {
    ok = lv::json::Parse<EngageAnswer>(response.data).ok;
  } catch (const std::exception&) {
    ok = false;
  }
  if (ok) return;
  lv::engine::Debug::LogWarning("The engagement request was refused: " + response.data);
  NavigatorState::ShowNotification(LocalizationSystem::GetText("propose_notify_target_not_available"), true, true);
}

const EngageRequest& MarriageManager::LastEngageRequest() { return LastRequest(); }

void MarriageManager::ResetForTests() { LastRequest() = EngageRequest(); }

MaritalHouseManager& MaritalHouseManager::Instance() {
  static MaritalHouseManager instance;
  return instance;
}

bool MaritalHouseManager::CheckPermissionEditMyRoom(const std::string& areaId) {
  const std::string uid = PlayerData::Marry.Info().MarryUid;
  return !uid.empty() && uid + std::string(MarriageManager::MarryAreaTag) == areaId;
}

void MaritalHouseManager::SendEditingMaritalHouse() { EditingRoom::SendEditingRoom(SegmentType::MaritalHouse, true); }

void MaritalHouseManager::SendEndEditMaritalHouse() { EditingRoom::SendEditingRoom(SegmentType::MaritalHouse, false); }


lv::engine::Task<std::shared_ptr<MarryProfileInfo>> MarriageManager::GetMarryInfoAsync(std::string marriageUid) {
  std::string key = marriageUid + std::string(MarryInfoTag);
  std::optional<MarryProfileInfo> record = co_await NetworkService::ReadStorageObjectAsync<MarryProfileInfo>(
      std::string(MarryMetadataCollection), std::move(key), std::string());
  if (!record) co_return nullptr;
  co_return std::make_shared<MarryProfileInfo>(std::move(*record));
}

lv::engine::Task<std::string> MarriageManager::GetCoupleNameAsync(std::string ownerId1, std::string ownerId2) {
  std::string first = co_await NetworkService::GetUserDisplayNameFromUserId(std::move(ownerId1));
  std::string second = co_await NetworkService::GetUserDisplayNameFromUserId(std::move(ownerId2));
  co_return first + " " + LocalizationSystem::GetText("and") + " " + second;
}

}  // namespace Lumaville
