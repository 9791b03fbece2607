/*
 * Static coroutines here read club records from storage, under keys made of the club id and a tag,
 * while instance methods work on the run-long manager's state: the player's club holder, the
 * visited club, the warehouse and the event connections. Privileges are computed from the holder
 * and the visited club id, so both must be current before a gate is asked. Static code that needs
 * that state reaches the manager through ClubTown::Clubs().
 */
#include "social/club/club_manager.hpp"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "world/match/main_game_match_manager.hpp"
#include "base/exception_text.hpp"
#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "social/chat/chat_manager.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/gacha_data_container.hpp"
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
#include "localization/localization_system.hpp"
#include "social/club/club_town.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville {

// Reads the same key as GetFullClubInfo and differs only in the type parsed, so a change to the
// key has to be made in both.
lv::engine::Task<std::shared_ptr<BaseClubInfo>> ClubManager::GetClubInfo(std::string clubId) {
  std::string key = clubId + std::string(ClubInfoTag);
  std::optional<BaseClubInfo> record = co_await NetworkService::ReadStorageObjectAsync<BaseClubInfo>(
      std::string(ClubMetadataCollection), std::move(key), std::string());
  if (!record) co_return nullptr;
  co_return std::make_shared<BaseClubInfo>(std::move(*record));
}

lv::engine::Task<std::shared_ptr<ClubInfo>> ClubManager::GetFullClubInfo(std::string clubId) {
  std::string key = clubId + std::string(ClubInfoTag);
  std::optional<ClubInfo> record = co_await NetworkService::ReadStorageObjectAsync<ClubInfo>(
      std::string(ClubMetadataCollection), std::move(key), std::string());
  if (!record) co_return nullptr;
  co_return std::make_shared<ClubInfo>(std::move(*record));
}

namespace {

// The stored object keeps its entries under the field "activityLogs", so this wrapper exists to
// match that shape; renaming the member changes the JSON name it reads.
struct ClubActivityLogList {
  std::vector<ClubActivityLog> activityLogs;
};
LV_JSON_STRUCT(ClubActivityLogList, (), (activityLogs))

}  // namespace

lv::engine::Task<std::vector<ClubActivityLog>> ClubManager::GetClubActivityLogs(std::string clubId) {
  std::string key = clubId + std::string(ClubActivityTag);
  std::exception_ptr error;
  std::vector<ClubActivityLog> logs;
  try {
    std::optional<ClubActivityLogList> read = co_await NetworkService::ReadStorageObjectAsync<ClubActivityLogList>(
        std::string(ClubMetadataCollection), std::move(key), std::string());
    // logs is filled only once the read has succeeded, so a failure leaves it empty and never half
    // filled.
    if (read) logs = std::move(read->activityLogs);
  } catch (...) {
    error = std::current_exception();
  }
  // A log that does not read is an empty board, with a line in the log.
  if (error) lv::engine::Debug::LogWarning("The club's activity log did not read: " + lv::DescribeException(error, "unknown error"));
  co_return logs;
}

namespace {
// The function-local static is set up on first use, so it does not depend on the initialization
// order of other source files.
ClubManager*& Slot() {
  static ClubManager* instance = nullptr;
  return instance;
}
}  // namespace

// Both objects are made at once because PlayerClub(), MyClubId() and Warehouse() dereference them
// without a null check.
ClubManager::ClubManager()
    : playerClub_(std::make_unique<ClubData<ClubInfo>>()), warehouse_(std::make_shared<ClubInventory>()) {}

ClubManager& ClubManager::Instance() {
  if (Slot() == nullptr) Slot() = new ClubManager();  // lives for the whole run
  return *Slot();
}

void ClubManager::SetVisitingClub(std::string clubId, std::shared_ptr<const ClubMetadata> clubMeta) {
  // An empty id with null metadata skips this fallback, which is how leaving a match clears the
  // id, the name and the record together.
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
  // The name is derived from the record just stored, so this has to follow that assignment.
  visitingClubName_ = visitingClubMetadata_ ? visitingClubMetadata_->Name() : std::string();
}

// Works once per subscription: after the disconnect, a later visit needs ResetVisitOnNextLeave
// again.
void ClubManager::OnLeaveMatchResetVisitingClub() {
  SetVisitingClub(std::string(), nullptr);
  roomEditorInfo_.ResetInfo();
  leaveHandler_.Disconnect();
}

void ClubManager::ResetVisitOnNextLeave() {
  // Dropping the earlier connection first leaves one handler at most, however often this is
  // called.
  leaveHandler_.Disconnect();
  leaveHandler_ = MainGameMatchManager::OnLeaveMatchSuccess.Add([this] { OnLeaveMatchResetVisitingClub(); });
}

void ClubManager::SendEditingClub() { EditingRoom::SendEditingRoom(SegmentType::MyClub, true); }

void ClubManager::SendEndEditClub() { EditingRoom::SendEditingRoom(SegmentType::MyClub, false); }

void ClubManager::SendClubChatActivity(ClubActivityAction action, const std::vector<std::string>& values) {
  // The conversion to ActivityValue selects the other overload; passing values on unchanged would
  // call this one again.
  std::vector<ActivityValue> all(values.begin(), values.end());
  SendClubChatActivity(action, all);
}

void ClubManager::SendClubChatActivity(ClubActivityAction action, const std::vector<ActivityValue>& values) {
  TownChat* chat = ClubTown::Chat();
  if (chat == nullptr || !chat->HasChat()) return;
  LogMessage line;
  // The enumerator's name becomes part of the text key, so kick gives "club_log_kick", and
  // renaming an enumerator also changes the key.
  line.localizeKey = "club_log_" + std::string(lv::EnumName(action));
  std::vector<boost::json::value> args;
  for (const ActivityValue& value : values) {
    if (const std::string* text = std::get_if<std::string>(&value)) {
      args.emplace_back(*text);
    } else {
      // Numbers stay JSON numbers instead of becoming text. The variant has two alternatives, so
      // what is not a string is an int64; with a third one, std::get would throw here.
      args.emplace_back(std::get<std::int64_t>(value));
    }
  }
  line.args = std::move(args);
  chat->SendComposedLine(lv::json::WriteText(line), ChatRoomCategory::club, MessageCode::GroupActivity, true);
}

void ClubManager::UpdateClubInfo(std::shared_ptr<ClubInfo> clubInfo, const ClubRewardSetData& clubRewardSet) {
  playerClub_->UpdateClubInfo(std::move(clubInfo), &clubRewardSet);
}

void ClubManager::SubscribeOnGotKick(void (*handler)()) {
  // The first handler stays: a later call with a different one is ignored while the connection
  // holds.
  if (kickHandler_.Connected()) return;
  kickHandler_ = ChatMessageManager::OnKick.Add([handler] { handler(); });
}

void ClubManager::SubscribeDailyReset() {
  if (dailyHandler_.Connected()) return;
  dailyHandler_ = PlayerClubInfo::OnDailyReset.Add([this] { PlayerClub().RefreshClubInfo().Forget(); });
}

ClubMemberState ClubManager::GetMemberStateByClubId(const std::string& clubId) const {
  return playerClub_->GetMemberStateByClubId(clubId);
}

void ClubManager::SetMyClub(std::string clubId, ClubMemberState state) {
  playerClub_->Id = std::move(clubId);
  // Tests the stored Id because clubId has been moved from. An empty id forces None, so
  // SetMyClub("", Admin) does not leave a role without a club.
  playerClub_->MemberState = playerClub_->Id.empty() ? ClubMemberState::None : state;
}

lv::engine::Task<void> ClubManager::RefreshMyClub() { co_await ClubTown::Clubs().PlayerClub().RefreshAllClubData(); }

bool ClubManager::GetPrivilege(ClubActivityAction action, const std::string& clubId) const {
  const std::string& myClubId = MyClubId();
  const ClubMemberState myState = MyMemberState();
  // The empty check matters for a player without a club, whose own id is empty too and would
  // otherwise equal an empty clubId.
  const bool ownClub = !clubId.empty() && clubId == myClubId;
  const bool managing = ownClub && (myState == ClubMemberState::Superadmin || myState == ClubMemberState::Admin);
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
      return ownClub && myState == ClubMemberState::Superadmin;
    case ClubActivityAction::purchase_floor:
    case ClubActivityAction::roomEdit:
      // These two also depend on where the player is: an admin of "c1" visiting "c2" may approve
      // applicants for "c1" but may not edit its room until the visited id is "c1".
      return managing && visitingClubId_ == myClubId;
    // Any action not listed above is allowed, even to a player without a club, so a new action
    // that needs a role must get its own case.
    default:
      return true;
  }
}

bool ClubManager::CheckPermission(ClubActivityAction action, const std::string& targetClubId) const {
  const std::string& clubId = targetClubId.empty() ? MyClubId() : targetClubId;
  // Stricter than GetPrivilege: with no club at all, even an action without a rule is refused
  // here.
  if (clubId.empty()) return false;
  return GetPrivilege(action, clubId);
}

lv::engine::Task<std::vector<std::shared_ptr<ItemInstance>>> ClubManager::GetCurrentClubInventoryItems() {
  // Copied before the wait, so the read and the own-club test below concern one club even if the
  // last visited club changes meanwhile.
  const std::string clubId = AreaData::LastVisitedClubId;
  std::vector<std::shared_ptr<ItemInstance>> list;
  std::shared_ptr<ClubInfo> record;
  if (!clubId.empty()) record = co_await GetFullClubInfo(clubId);
  ClubManager& manager = ClubTown::Clubs();
  // The bonus is local to the player's own club, so looking into another club's warehouse leaves
  // it as it was.
  if (record && !clubId.empty() && clubId == manager.MyClubId()) ClubInventory::SetLocalClubCapacityBonus(record->itemCapacityBonus);
  // Replaced even when no record was read, so Warehouse() does not go on showing an earlier club's
  // items. Do not keep a reference from Warehouse() across this call.
  manager.warehouse_ = std::make_shared<ClubInventory>();
  const std::shared_ptr<ItemInstanceMap> held = manager.warehouse_->Init(record ? record->items : nullptr, nullptr);
  if (!held) co_return list;
  for (const auto& [itemId, entry] : *held) {
    if (!entry || entry->amount <= 0) continue;
    // The caller gets copies, so changing an entry of the list does not alter the warehouse. The
    // id is then taken from the map key.
    auto copy = std::make_shared<ItemInstance>(*entry);
    copy->ItemId = itemId;
    list.push_back(std::move(copy));
  }
  co_return list;
}

lv::engine::Task<GachaMachineCount> ClubManager::GetOwnClubGachaCount(std::string gachaId) {
  GachaMachineCount count;
  const std::string clubId = ClubTown::Clubs().MyClubId();
  if (clubId.empty()) co_return count;
  std::shared_ptr<ClubInfo> record = co_await GetFullClubInfo(clubId);
  if (record && record->activities.gachaMachine) {
    // A stored counter wins over the gacha's own data, and it is copied out because found points
    // into the record.
    if (const GachaMachineCount* found = record->activities.gachaMachine->Find(gachaId)) co_return *found;
  }
  const GachaCostData* gacha = nullptr;
  if (!ClubTown::Database().GachaDataContainer().GetGachaDataById(gachaId, gacha) || gacha == nullptr ||
      !gacha->Rewards) {
    co_return count;
  }
  for (const GachaReward& reward : *gacha->Rewards) {
    if (!reward.IsGuaranteed()) continue;
    if (reward.Reward) count.target = reward.Reward->itemId;
    // The break ends the search at the first guaranteed reward, even one without a Reward, in
    // which case target keeps its default. With a normal reward, then guaranteed A and B, the
    // target is A's item.
    break;
  }
  co_return count;
}

// Disconnects the handlers first, then assigns a fresh manager over the old one. The instance
// keeps its address, so references to it stay valid, but the holder and warehouse are new objects
// and references to the old ones must not be used afterwards.
void ClubManager::ResetForTests() {
  ClubManager& manager = Instance();
  manager.leaveHandler_.Disconnect();
  manager.kickHandler_.Disconnect();
  manager.dailyHandler_.Disconnect();
  manager = ClubManager();
}

}  // namespace Lumaville
