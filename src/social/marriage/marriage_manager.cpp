#include "social/marriage/marriage_manager.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/exception_text.hpp"
#include "core/config.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "player/player_hub.hpp"
#include "world/level/level_controller.hpp"
#include "world/npc_character.hpp"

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

// The engagement request received last and the partner's record as last read.
struct MarriageState {
  EngageRequest lastRequest;
  ::Lumaville::Metadata partner;
};

MarriageState& State() {
  static MarriageState state;
  return state;
}

EngageRequest& LastRequest() { return State().lastRequest; }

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

void MarriageManager::ResetForTests() {
  LastRequest() = EngageRequest();
  State().partner = ::Lumaville::Metadata();
}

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

namespace {

// The display name of the user; a user that cannot be fetched faults.
lv::engine::Task<std::string> FetchedName(std::string userId) {
  std::optional<lv::services::gameserver::User> user = co_await NetworkService::GetUserById(userId);
  if (!user) throw std::runtime_error("The user " + userId + " could not be fetched");
  co_return user->DisplayName;
}

::Lumaville::Metadata& PartnerRecord() { return State().partner; }

bool IsMarriageNpc(std::string_view npcId) {
  return npcId == MarriageManager::Office_NpcId || npcId == MarriageManager::Nun_NpcId ||
         npcId == MarriageManager::Priest_Npc;
}

}  // namespace

lv::engine::Task<std::string> MarriageManager::GetCoupleNameAsync(std::string ownerId1, std::string ownerId2) {
  std::string first = co_await FetchedName(std::move(ownerId1));
  std::string second = co_await FetchedName(std::move(ownerId2));
  co_return first + " " + LocalizationSystem::GetText("and") + " " + second;
}

PlayerMarryInfo MarriageManager::playerMarry() { return PlayerData::PlayerInfo.Marry; }

const std::string& MarriageManager::WeddingCreateRoomTicketId() { return Config::WeddingCreateRoomTicketId(); }

const ::Lumaville::Metadata& MarriageManager::Partner() { return PartnerRecord(); }

void MarriageManager::CheckNpcToUpdateMarriageInfo(std::string npcId) {
  if (!IsMarriageNpc(npcId)) return;
  UpdateMarriageInfo(std::move(npcId)).Forget();
}

lv::engine::Task<void> MarriageManager::UpdateMarriageInfo(std::string npcId) {
  const PlayerMarryInfo marry = playerMarry();
  if (marry.PartnerUid.empty()) co_return;
  ::Lumaville::Metadata partner = co_await NetworkService::GetPlayerInfoAsyncByUserId(marry.PartnerUid);
  PartnerRecord() = std::move(partner);
  const bool refreshed = co_await PlayerHub::RefreshPlayerInfo(true);
  if (!refreshed) lv::engine::Debug::LogWarning("The player's record was not taken again after the partner's read");
  if (PartnerRecord().Marry.PartnerUid != PlayerData::UserId) UpdateMarriageFeature(npcId);
}

void MarriageManager::UpdateMarriageFeature(const std::string& npcId) {
  LevelController* level = LevelController::Current();
  if (level == nullptr) return;
  for (NpcCharacter* npc : level->RoomManager.NpcList) {
    if (npc == nullptr) continue;
    if (npcId.empty()) {
      if (IsMarriageNpc(npc->npcId())) npc->UpdateFeature();
    } else if (npc->npcId() == npcId) {
      npc->UpdateFeature();
      return;
    }
  }
}

lv::engine::Task<void> MarriageManager::LoadCoupleRecord() {
  MarryData& marry = PlayerData::Marry;
  if (marry.Uid.empty()) {
    marry.SetCoupleRecord(nullptr, std::string());
    co_return;
  }
  std::shared_ptr<MarryProfileInfo> record = co_await GetMarryInfoAsync(marry.Uid);
  std::string coupleName;
  if (record && record->Owners.size() >= 2) {
    std::exception_ptr failure;
    try {
      coupleName = co_await GetCoupleNameAsync(record->Owners[0], record->Owners[1]);
    } catch (const lv::engine::OperationCanceled&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      coupleName.clear();
      lv::engine::Debug::LogWarning("The couple's name is left empty: " + lv::DescribeException(failure, "unknown error"));
    }
  }
  marry.SetCoupleRecord(std::move(record), std::move(coupleName));
}

bool MarriageManager::LoveActivityConfirmValidator::IsValidate() {
  const Stamina& stamina = PlayerHub::Stamina();
  if (stamina.CurrentStaminaAmount >= stamina.StaminaCapacity) return true;
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("couple_bed_activity_not_enough_stamina");
  data.confirm = LocalizationSystem::GetText("ok");
  NavigatorState::ShowAlertPopup(std::move(data));
  return false;
}

}  // namespace Lumaville
