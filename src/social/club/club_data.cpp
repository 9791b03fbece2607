/*
 * Fills a club holder from the club service, merges later server answers into it and answers
 * questions about membership. A public load takes a turn number, waits until it is served, works
 * through the functions ending in InTurn and then passes the turn on. Those functions call one
 * another directly: a public load awaited from inside a turn would wait for itself forever. The
 * two ClubManager reads turn server groups and users into records and keep no state. For the
 * player's own holder, InitSelf and UpdateClubInfo also write the club service's summary and the
 * warehouse bonus.
 */
#include "social/club/club_data.hpp"

#include <exception>
#include <type_traits>
#include <utility>

#include "base/exception_text.hpp"
#include "core/periodic_stats.hpp"
#include "core/time_utils.hpp"
#include "data/json_conventions.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/community.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "player/reward_set_data.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville {

namespace {

// The number is carried over unchanged, so ClubMemberState has to number its states as the
// server's enum does.
ClubMemberState StateOf(lv::services::gameserver::GroupUserState state) {
  return static_cast<ClubMemberState>(static_cast<std::int32_t>(state));
}

// The kicked handler: the player's records once more, behind the alpha overlay, which comes down
// on every ending.
lv::engine::Task<void> RefreshAfterKick() {
  ClubTown::Overlays().ShowAlphaOverlay();
  std::exception_ptr error;
  try {
    const bool refreshed = co_await PlayerHub::RefreshPlayerInfo(true);
    (void)refreshed;
    ::Lumaville::Metadata none;
    co_await PlayerHub::RefreshMetadata(true, none);
  } catch (...) {
    error = std::current_exception();
  }
  ClubTown::Overlays().HideAlphaOverlay();
  if (error) {
    lv::engine::Debug::LogWarning("The player's records did not refresh after the kick: " +
                                  lv::DescribeException(error, "unknown error"));
  }
}

// A plain function, so the subscription holds no pointer to a holder. The task logs its own
// failure, so nothing is lost by not awaiting it.
void OnGotKick() { RefreshAfterKick().Forget(); }

// The summary a club group keeps in its metadata; none when it does not read.
std::shared_ptr<ClubMetadata> SummaryOf(const NetworkService::Group& group) {
  std::vector<ClubMetadata> read = JsonConvertExtension::DeserializeObjects<ClubMetadata>({group.Metadata});
  if (read.empty()) return nullptr;
  return std::make_shared<ClubMetadata>(std::move(read.front()));
}

}  // namespace

// ---- the club service's reads

template <class T>
lv::engine::Task<std::pair<std::shared_ptr<T>, std::shared_ptr<std::map<std::string, std::shared_ptr<ClubMetadata>>>>>
ClubManager::GetClubInfoAndJoinRequestsByUserId(std::string userId) {
  using Requests = std::map<std::string, std::shared_ptr<ClubMetadata>>;
  using Result = std::pair<std::shared_ptr<T>, std::shared_ptr<Requests>>;
  // An empty id gives null for both results, while a read that brings no groups gives a null
  // record with an empty request map.
  if (userId.empty()) co_return Result();
  NetworkService::UserClubs clubs = co_await NetworkService::GetUserClubsRawData(userId);
  auto requests = std::make_shared<Requests>();
  if (!clubs.first || !clubs.second) co_return Result(nullptr, requests);
  std::shared_ptr<T> record;
  for (const auto& [state, groups] : *clubs.first) {
    if (groups.empty()) continue;
    const bool member = state == ClubMemberState::Superadmin || state == ClubMemberState::Admin || state == ClubMemberState::Member;
    // Only the first group of a member state is tried. If it yields no record, the next member
    // state gets its turn; once there is a record, further memberships are passed over.
    if (member && !record) {
      const NetworkService::Group& group = groups.front();
      if constexpr (std::is_same_v<T, ::Lumaville::ClubInfo>) {
        if (userId == PlayerData::UserId) record = co_await GetFullClubInfo(group.Id);
      } else {
        record = SummaryOf(group);
      }
      if (record) record->InitClubData(group);
    } else if (state == ClubMemberState::JoinRequest) {
      for (const NetworkService::Group& group : groups) {
        if (requests->count(group.Id) != 0) continue;
        std::shared_ptr<ClubMetadata> summary = SummaryOf(group);
        // A request whose metadata does not read still gets an entry: GetMemberStateByClubId looks
        // only for the id, and without it the club would seem not to have been asked.
        if (!summary) summary = std::make_shared<ClubMetadata>();
        summary->InitClubData(group);
        requests->emplace(group.Id, std::move(summary));
      }
    }
  }
  co_return Result(std::move(record), std::move(requests));
}

template lv::engine::Task<std::pair<std::shared_ptr<ClubInfo>, std::shared_ptr<std::map<std::string, std::shared_ptr<ClubMetadata>>>>>
ClubManager::GetClubInfoAndJoinRequestsByUserId<ClubInfo>(std::string);
template lv::engine::Task<std::pair<std::shared_ptr<ClubMetadata>, std::shared_ptr<std::map<std::string, std::shared_ptr<ClubMetadata>>>>>
ClubManager::GetClubInfoAndJoinRequestsByUserId<ClubMetadata>(std::string);

lv::engine::Task<ClubManager::MemberMap> ClubManager::GetAllMembers(std::string clubId, std::string cursor) {
  std::vector<NetworkService::GroupUser> entries;
  // An empty cursor, or the same one again, marks the last page: cursors "a", "b" and then an
  // empty one make three reads. The limit of 1000 ends the loop if the server keeps sending new
  // cursors; what was read until then is kept.
  for (int page = 0; page < 1000; ++page) {
    std::pair<std::vector<NetworkService::GroupUser>, std::string> read = co_await NetworkService::GetClubMemberList(clubId, cursor);
    for (NetworkService::GroupUser& entry : read.first) entries.push_back(std::move(entry));
    if (read.second.empty() || read.second == cursor) break;
    cursor = read.second;
  }
  MemberMap members;
  std::vector<CommunityMember> others;
  for (NetworkService::GroupUser& entry : entries) {
    ::Lumaville::Metadata metadata;
    std::vector<::Lumaville::Metadata> read = JsonConvertExtension::DeserializeObjects<::Lumaville::Metadata>({entry.User.Metadata});
    if (!read.empty()) metadata = std::move(read.front());
    const ClubMemberState state = StateOf(entry.State);
    // Join requesters and the player are left out of the online status query. The id and name are
    // copied here because entry.User is moved away below.
    if (state != ClubMemberState::JoinRequest && entry.User.Id != PlayerData::UserId) {
      others.emplace_back(entry.User.Id, entry.User.Username);
    }
    members[state].emplace_back(state, std::move(metadata), std::move(entry.User));
  }
  co_await PlayerSocial::Community().InitClubMemberOnlineStatus(std::move(others));
  co_return members;
}

// ---- the holder

template <class T>
ClubData<T>::ClubData() : Inventory(std::make_shared<ClubInventory>()) {}

template <class T>
lv::engine::Task<void> ClubData<T>::AwaitTurn(std::uint64_t turn) {
  const ClubData* self = this;
  // The first caller takes 0, which servingTurn_ already is, and goes on; the second takes 1 and
  // waits until EndTurn has counted up to 1. The condition reads the holder through a raw pointer,
  // so the holder must outlive the loads that wait on it.
  co_await lv::engine::WaitUntil([self, turn] { return self->servingTurn_ == turn; });
}

template <class T>
lv::engine::Task<void> ClubData<T>::Init(std::string user) {
  co_await LoadClubData(std::move(user), false);
}

template <class T>
lv::engine::Task<void> ClubData<T>::LoadClubData(std::string user, bool initMembers) {
  const std::uint64_t turn = nextTurn_++;
  co_await AwaitTurn(turn);
  std::exception_ptr error;
  try {
    co_await LoadInTurn(std::move(user), initMembers);
  } catch (...) {
    error = std::current_exception();
  }
  // Runs before the exception is passed on. If a failed load kept its turn, the loads after it
  // would wait forever; InitSelf and RefreshClubMemberList follow the same order.
  EndTurn();
  if (error) std::rethrow_exception(error);
}

template <class T>
lv::engine::Task<void> ClubData<T>::InitSelf(bool initMembers, bool subscribeOnGotKick) {
  const std::uint64_t turn = nextTurn_++;
  co_await AwaitTurn(turn);
  std::exception_ptr error;
  try {
    co_await InitSelfInTurn(initMembers, subscribeOnGotKick);
  } catch (...) {
    error = std::current_exception();
  }
  EndTurn();
  if (error) std::rethrow_exception(error);
}

template <class T>
lv::engine::Task<std::shared_ptr<typename ClubData<T>::MemberMap>> ClubData<T>::RefreshClubMemberList() {
  const std::uint64_t turn = nextTurn_++;
  co_await AwaitTurn(turn);
  std::exception_ptr error;
  std::shared_ptr<MemberMap> members;
  try {
    members = co_await MembersInTurn();
  } catch (...) {
    error = std::current_exception();
  }
  EndTurn();
  if (error) std::rethrow_exception(error);
  co_return members;
}

template <class T>
lv::engine::Task<void> ClubData<T>::RefreshClubInfo() {
  // Leaves MembersDict and MemberState as the last member load set them, because the reset inside
  // the load spares both.
  co_await InitSelf(false, false);
}

template <class T>
lv::engine::Task<void> ClubData<T>::RefreshAllClubData() {
  co_await InitSelf(true, false);
}

template <class T>
lv::engine::Task<void> ClubData<T>::InitSelfInTurn(bool initMembers, bool subscribeOnGotKick) {
  co_await LoadInTurn(PlayerData::UserId, initMembers);
  if constexpr (std::is_same_v<T, ::Lumaville::ClubInfo>) {
    if (HasClub() && ClubInfo) {
      // A missing map is created in the record first, so that AchievementStats and the record
      // share one map and a count changed through either shows in both.
      if (!ClubInfo->quest.achievementStats) ClubInfo->quest.achievementStats = std::make_shared<TextMap<std::int32_t>>();
      AchievementStats = ClubInfo->quest.achievementStats;
      CheckAndResetPeriodicValue(ClubInfo->resetTimer);
    }
    // The club service's own summary of the player's club and the warehouse's room.
    std::shared_ptr<ClubMetadata> summary;
    if (HasClub() && ClubInfo) {
      summary = std::make_shared<ClubMetadata>();
      summary->CopyFrom(*ClubInfo);
    }
    // Written without a club too: the null summary and the bonus of 0 replace those of a club the
    // player has left.
    ClubTown::Clubs().MyClubMetadata = summary;
    ClubInventory::SetLocalClubCapacityBonus(HasClub() && ClubInfo ? ClubInfo->itemCapacityBonus : 0);
  }
  if (subscribeOnGotKick) ClubTown::Clubs().SubscribeOnGotKick(&OnGotKick);
}

template <class T>
lv::engine::Task<void> ClubData<T>::LoadInTurn(std::string user, bool initMembers) {
  // Clears the old club before the read, so HasClub() is false while the answer is awaited and
  // stays false if the read throws.
  Reset(false);
  if (user.empty()) co_return;
  userId = user;
  auto read = co_await ClubManager::GetClubInfoAndJoinRequestsByUserId<T>(user);
  ClubInfo = std::move(read.first);
  userRequestJoinClubDict = std::move(read.second);
  if (!ClubInfo) co_return;
  Id = ClubInfo->clubRawData ? ClubInfo->clubRawData->Id : std::string();
  Name = ClubInfo->Name();
  UpdateInventoryAll();
  if (!initMembers) co_return;
  ResetMemberData();
  std::shared_ptr<MemberMap> members = co_await MembersInTurn();
  (void)members;
}

template <class T>
lv::engine::Task<std::shared_ptr<typename ClubData<T>::MemberMap>> ClubData<T>::MembersInTurn() {
  // A club not read yet (a join request's notice can come before the creation's own refresh) is
  // read first (the player's own holder is the player's club); without one there are no members
  // to ask the server for.
  if (Id.empty()) {
    if constexpr (std::is_same_v<T, ::Lumaville::ClubInfo>) {
      // Passing false for the members ends the recursion, since LoadInTurn would otherwise call
      // back into this function. The turn is already held here, so InitSelf cannot be used.
      co_await InitSelfInTurn(false, false);
    } else if (!userId.empty()) {
      co_await LoadInTurn(userId, false);
    }
  }
  if (Id.empty()) {
    MembersDict = std::make_shared<MemberMap>();
    MemberState = ClubMemberState::None;
    co_return MembersDict;
  }
  MemberMap read = co_await ClubManager::GetAllMembers(Id, std::string());
  // Replaced only once the whole read has succeeded; if it throws during RefreshClubMemberList,
  // the former list stays.
  MembersDict = std::make_shared<MemberMap>(std::move(read));
  MemberState = ClubMemberState::None;
  for (const auto& [state, list] : *MembersDict) {
    bool found = false;
    for (const ClubMemberData& member : list) {
      if (member.UserId() != userId) continue;
      MemberState = member.State;
      found = true;
      break;
    }
    if (found) break;
  }
  co_return MembersDict;
}

template <class T>
void ClubData<T>::UpdateClubInfo(std::shared_ptr<const ::Lumaville::ClubInfo> newClubInfo, const ClubRewardSetData* rewardSet) {
  if constexpr (std::is_same_v<T, ::Lumaville::ClubInfo>) {
    if (ClubInfo) {
      if (!newClubInfo) return;
      ClubInfo->PartialCopyFrom(*newClubInfo);
      // An answer without its server group falls back on the group of the held record, so that Id
      // is not emptied and HasClub() stays true.
      if (newClubInfo->clubRawData) Id = newClubInfo->clubRawData->Id;
      else if (ClubInfo->clubRawData) Id = ClubInfo->clubRawData->Id;
      Name = newClubInfo->name;
      UpdateInventoryChange(rewardSet ? rewardSet->items : nullptr);
      CheckAndResetPeriodicValue(ClubInfo->resetTimer);
      if (ClubTown::Clubs().MyClubMetadata) {
        // A new summary is made instead of changing the old one, so code that still holds the old
        // pointer keeps what it read.
        auto summary = std::make_shared<ClubMetadata>();
        summary->CopyFrom(*ClubInfo);
        ClubTown::Clubs().MyClubMetadata = summary;
      }
      ClubInventory::SetLocalClubCapacityBonus(ClubInfo->itemCapacityBonus);
      return;
    }
  }
  // Reached by a summary holder, or by the player's holder while it has no record. The latter
  // takes just the id and name; its record stays absent until a load brings it.
  if (!newClubInfo) return;
  Id = newClubInfo->clubRawData ? newClubInfo->clubRawData->Id : std::string();
  Name = newClubInfo->name;
  if constexpr (std::is_same_v<T, ClubMetadata>) {
    auto copy = std::make_shared<ClubMetadata>();
    copy->CopyFrom(*newClubInfo);
    ClubInfo = std::move(copy);
  }
}

template <class T>
void ClubData<T>::UpdateFromClubReward(const ClubRewardSetData& rewardSet) {
  if (!rewardSet.achievementStats && !rewardSet.items) return;
  if constexpr (std::is_same_v<T, ::Lumaville::ClubInfo>) {
    if (!ClubInfo) return;
    UpdateInventoryChange(rewardSet.items);
  }
}

template <class T>
ClubMemberState ClubData<T>::GetMemberStateByClubId(const std::string& clubId) const {
  // Has to come before the comparison: a holder without a club has an empty Id, so an empty clubId
  // would match it and return MemberState, which is Superadmin on a new holder.
  if (clubId.empty()) return ClubMemberState::None;
  if (clubId == Id) return MemberState;
  if (userRequestJoinClubDict && userRequestJoinClubDict->count(clubId) != 0) return ClubMemberState::JoinRequest;
  return ClubMemberState::None;
}

template <class T>
void ClubData<T>::Reset(bool resetMemberDict) {
  userId.clear();
  Id.clear();
  Name.clear();
  ClubInfo = nullptr;
  userRequestJoinClubDict = nullptr;
  // A new map, not a cleared one: the old map may belong to a club record that is still held
  // elsewhere, and clearing it would empty that record's counters.
  AchievementStats = std::make_shared<TextMap<std::int32_t>>();
  if (resetMemberDict) ResetMemberData();
}

template <class T>
void ClubData<T>::ResetMemberData() {
  MembersDict = nullptr;
  MemberState = ClubMemberState::None;
}

template <class T>
void ClubData<T>::CheckAndResetPeriodicValue(lv::DateTimeOffset lastActivityAt) {
  if constexpr (std::is_same_v<T, ::Lumaville::ClubInfo>) {
    if (!ClubInfo || !ClubInfo->quest.achievementStats) return;
    ResetPeriodicStats(ClubInfo->quest.achievementStats.get(), lastActivityAt);
  } else {
    (void)lastActivityAt;
  }
}

template <class T>
void ClubData<T>::UpdateInventoryAll() {
  UpdateInventoryChange(nullptr);
}

template <class T>
void ClubData<T>::UpdateInventoryChange(const std::shared_ptr<ItemInstanceMap>& changedItems) {
  if constexpr (std::is_same_v<T, ::Lumaville::ClubInfo>) {
    if (!ClubInfo) return;
    // The returned map becomes the record's own, so the next merge starts from the result of this
    // one. A null changedItems, as UpdateInventoryAll passes, means there are no changes to merge.
    ClubInfo->items = Inventory->Init(ClubInfo->items, changedItems);
  } else {
    (void)changedItems;
  }
}

template <class T>
bool ClubData<T>::IsHasRequest() const {
  if (!MembersDict) return false;
  auto requests = MembersDict->find(ClubMemberState::JoinRequest);
  return requests != MembersDict->end() && !requests->second.empty();
}

template <class T>
bool ClubData<T>::IsMember(const std::string& memberId) const {
  if (!MembersDict) return false;
  for (const auto& [state, list] : *MembersDict) {
    // MembersDict lists join requesters too, so without this test someone still waiting for an
    // answer would count as a member.
    if (state == ClubMemberState::JoinRequest || state == ClubMemberState::None) continue;
    for (const ClubMemberData& member : list) {
      if (member.UserId() == memberId) return true;
    }
  }
  return false;
}

// These match the extern declarations in the header; another record type needs a line in both
// places, because the method bodies are visible only here.
template class ClubData<ClubInfo>;
template class ClubData<ClubMetadata>;

}  // namespace Lumaville
