#include "social/club/club_manager.hpp"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/match/main_game_match_manager.hpp"
#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "data/json_conventions.hpp"
#include "net/network_api.hpp"
#include "net/realtime/chat_records.hpp"
#include "net/realtime/network_service.hpp"
#include "player/club_records.hpp"
#include "player/inventory.hpp"
#include "player/player_records.hpp"
#include "player/player_data.hpp"
#include "player/reward_set_data.hpp"
#include "room/interaction/editing_room.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/state/navigator_state.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville {

lv::engine::Task<std::shared_ptr<BaseClubInfo>> ClubManager::GetClubInfo(std::string clubId) {
  std::string key = clubId + std::string(ClubInfoTag);
  std::optional<BaseClubInfo> record = co_await NetworkService::ReadStorageObjectAsync<BaseClubInfo>(
      std::string(ClubMetadataCollection), std::move(key), std::string());
  if (!record) co_return nullptr;
  co_return std::make_shared<BaseClubInfo>(std::move(*record));
}

namespace {
ClubManager*& Slot() {
  static ClubManager* instance = nullptr;
  return instance;
}
}  // namespace

ClubManager::ClubManager() : myMemberState_(ClubMemberState::None), warehouse_(std::make_shared<ClubInventory>()) {}

ClubManager& ClubManager::Instance() {
  if (Slot() == nullptr) Slot() = new ClubManager();  // lives for the whole run
  return *Slot();
}

void ClubManager::SetVisitingClub(std::string clubId, std::shared_ptr<const ClubMetadata> clubMeta) {
  if (!clubMeta && !clubId.empty()) {
    const auto& ownClub = PlayerData::ClubInfo();
    if (ownClub && ownClub->ClubUid == clubId && MyClubMetadata) {
      clubMeta = MyClubMetadata;
    } else if (visitingClubMetadata_) {
      clubMeta = visitingClubMetadata_;
    } else {
      visitingClubId_.clear();
      visitingClubName_.clear();
    }
  }
  visitingClubMetadata_ = std::move(clubMeta);
  visitingClubId_ = std::move(clubId);
  visitingClubName_ = visitingClubMetadata_ ? visitingClubMetadata_->Name() : std::string();
}

void ClubManager::OnLeaveMatchResetVisitingClub() {
  SetVisitingClub(std::string(), nullptr);
  roomEditorInfo_.ResetInfo();
  leaveHandler_.Disconnect();
}

void ClubManager::ResetVisitOnNextLeave() {
  leaveHandler_.Disconnect();
  leaveHandler_ = MainGameMatchManager::OnLeaveMatchSuccess.Add([] { Instance().OnLeaveMatchResetVisitingClub(); });
}

void ClubManager::SendEditingClub() { EditingRoom::SendEditingRoom(SegmentType::MyClub, true); }

void ClubManager::SendEndEditClub() { EditingRoom::SendEditingRoom(SegmentType::MyClub, false); }

void ClubManager::SendClubChatActivity(ClubActivityAction action, const std::vector<std::string>& values) {
  MainGameChatManager* chat = MainGameChatManager::Current();
  if (chat == nullptr) return;
  LogMessage line;
  line.localizeKey = "club_log_" + std::string(lv::EnumName(action));
  std::vector<boost::json::value> args;
  for (const std::string& value : values) args.emplace_back(value);
  line.args = std::move(args);
  chat->ManualSendChatMessage(lv::json::WriteText(line), ChatRoomCategory::club, MessageCode::GroupActivity, true);
}

void ClubManager::UpdateClubInfo(std::shared_ptr<ClubInfo> clubInfo, const ClubRewardSetData& clubRewardSet) {
  if (clubInfo && clubRewardSet.items) {
    if (!clubInfo->items) clubInfo->items = std::make_shared<ItemInstanceMap>();
    for (const auto& [itemId, item] : *clubRewardSet.items) (*clubInfo->items)[itemId] = item;
  }
  if (clubInfo) lastClubInfo_ = std::move(clubInfo);
}

namespace {

struct ClubJoinRequest {
  std::string GroupId;
};
LV_JSON_STRUCT(ClubJoinRequest, (), (GroupId))
LV_JSON_RENAME(ClubJoinRequest, {"GroupId", "groupId"})

}  // namespace

bool ClubManager::CheckPlayerCanRequestJoinClub() {
  const auto& club = PlayerData::ClubInfo();
  return club == nullptr || club->AvailableAt <= TimeUtils::Now();
}

lv::engine::Task<bool> ClubManager::RequestJoinClub(std::string clubId) {
  ClubJoinRequest request;
  request.GroupId = clubId;
  const bool sent = co_await NetworkService::SendRpcAsync<ClubJoinRequest>(eNetworkApi::RpcClubJoin, std::move(request));
  if (!sent) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("club_join_failed"), nullptr);
    co_return false;
  }
  Instance().joinRequestClubIds_.insert(clubId);
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("club_join_request_sent"), nullptr);
  co_return true;
}

lv::engine::Task<bool> ClubManager::WithdrawJoinRequest(std::string clubId) {
  const bool left = co_await NetworkService::LeaveClubAsync(clubId);
  if (left) Instance().joinRequestClubIds_.erase(clubId);
  co_return left;
}

ClubMemberState ClubManager::GetMemberStateByClubId(const std::string& clubId) const {
  if (clubId.empty()) return ClubMemberState::None;
  if (clubId == myClubId_) return myMemberState_;
  return joinRequestClubIds_.count(clubId) != 0 ? ClubMemberState::JoinRequest : ClubMemberState::None;
}

void ClubManager::SetMyClub(std::string clubId, ClubMemberState state) {
  myClubId_ = std::move(clubId);
  myMemberState_ = myClubId_.empty() ? ClubMemberState::None : state;
}

namespace {

// The roles, from the most rights down, in which a user is a member of a club.
constexpr ClubMemberState kMemberRoles[] = {ClubMemberState::Superadmin, ClubMemberState::Admin,
                                            ClubMemberState::Member};

}  // namespace

lv::engine::Task<void> ClubManager::RefreshMyClub() {
  NetworkService::UserClubs clubs = co_await NetworkService::GetUserClubsRawData(PlayerData::UserId);
  if (clubs.first) {
    for (ClubMemberState role : kMemberRoles) {
      auto groups = clubs.first->find(role);
      if (groups == clubs.first->end() || groups->second.empty()) continue;
      Instance().SetMyClub(groups->second.front().Id, role);
      co_return;
    }
  }
  Instance().SetMyClub(std::string(), ClubMemberState::None);
}

bool ClubManager::GetPrivilege(ClubActivityAction action, const std::string& clubId) const {
  const bool ownClub = !clubId.empty() && clubId == myClubId_;
  const bool managing = ownClub && (myMemberState_ == ClubMemberState::Superadmin || myMemberState_ == ClubMemberState::Admin);
  switch (action) {
    case ClubActivityAction::approve:
    case ClubActivityAction::kick:
    case ClubActivityAction::announce:
    case ClubActivityAction::notice:
    case ClubActivityAction::reject:
      return managing;
    case ClubActivityAction::promote:
    case ClubActivityAction::demote:
    case ClubActivityAction::rename:
    case ClubActivityAction::disband:
      return ownClub && myMemberState_ == ClubMemberState::Superadmin;
    case ClubActivityAction::purchase_floor:
    case ClubActivityAction::roomEdit:
      return managing && visitingClubId_ == myClubId_;
    default:
      return true;
  }
}

bool ClubManager::CheckPermission(ClubActivityAction action, const std::string& targetClubId) const {
  const std::string& clubId = targetClubId.empty() ? myClubId_ : targetClubId;
  if (clubId.empty()) return false;
  return GetPrivilege(action, clubId);
}

lv::engine::Task<std::vector<std::shared_ptr<ItemInstance>>> ClubManager::GetCurrentClubInventoryItems() {
  const std::string clubId = AreaData::LastVisitedClubId;
  NetworkService::UserClubs clubs = co_await NetworkService::GetUserClubsRawData(PlayerData::UserId);
  if (!clubs.first) throw std::runtime_error("The club's warehouse could not be read");
  // The warehouse is kept with the club's summary in its server group.
  std::shared_ptr<ItemInstanceMap> items;
  std::int32_t capacityBonus = 0;
  bool found = false;
  for (ClubMemberState role : kMemberRoles) {
    auto groups = clubs.first->find(role);
    if (groups == clubs.first->end()) continue;
    for (const lv::services::gameserver::Group& group : groups->second) {
      if (group.Id != clubId) continue;
      std::vector<ClubInfo> read = JsonConvertExtension::DeserializeObjects<ClubInfo>({group.Metadata});
      if (!read.empty()) {
        items = read.front().items;
        capacityBonus = read.front().itemCapacityBonus;
      }
      found = true;
      break;
    }
    if (found) break;
  }
  ClubManager& manager = Instance();
  if (!clubId.empty() && clubId == manager.myClubId_) ClubInventory::SetLocalClubCapacityBonus(capacityBonus);
  manager.warehouse_ = std::make_shared<ClubInventory>();
  const std::shared_ptr<ItemInstanceMap> held = manager.warehouse_->Init(items, nullptr);
  std::vector<std::shared_ptr<ItemInstance>> list;
  if (!held) co_return list;
  for (const auto& [itemId, entry] : *held) {
    if (!entry || entry->amount <= 0) continue;
    auto copy = std::make_shared<ItemInstance>(*entry);
    copy->ItemId = itemId;
    list.push_back(std::move(copy));
  }
  co_return list;
}

void ClubManager::ResetForTests() {
  ClubManager& manager = Instance();
  manager.leaveHandler_.Disconnect();
  manager = ClubManager();
}

}  // namespace Lumaville
