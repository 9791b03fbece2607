/*
 * Fills one dictionary per community list from the friend list, the follow lists and the server,
 * then keeps them current from change records. A refresh runs in a fixed order: reload, clear,
 * sort by state, play times, follow users. Entries are shared pointers, so one user in several
 * lists can be a single object. Every coroutine that uses members after a wait takes a lifetime
 * token first and stops when the lists are gone. Wallets come in a separate, later read.
 */
#include "social/community/community_raw_data.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/extensions.hpp"
#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/community.hpp"
#include "player/game_data.hpp"
#include "player/player_social.hpp"
#include "services/gameserver/records.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/follow.hpp"

namespace Lumaville::CommunityUI {

namespace gs = lv::services::gameserver;
using lv::engine::Debug;
using lv::engine::Task;

namespace {

constexpr CommunitySubtype kLists[] = {CommunitySubtype::friend_, CommunitySubtype::pending,
                                       CommunitySubtype::request,  CommunitySubtype::block,
                                       CommunitySubtype::following, CommunitySubtype::follower};

}  // namespace

// Indexing creates an empty dictionary under each key. Later code reaches the lists through at(),
// which would throw if one of these keys were absent.
CommunityRawData::CommunityRawData() {
  for (const CommunitySubtype subtype : kLists) FriendDataDict[subtype];
}

// The token is taken before the first wait, because afterwards this object may no longer exist and
// even reading a member would be invalid. Clearing comes after UpdateData, so the old lists stay
// filled while the server answers. Sorting must precede GetFriendLastOnline, which takes its ids
// from the friend list.
Task<void> CommunityRawData::RefreshRawData() {
  const lv::core::LifetimeToken alive = AliveToken();
  co_await UpdateData();
  if (!alive) co_return;
  ClearFriendData();
  SortFriendDataBySubtype();
  co_await GetFriendLastOnline();
  if (!alive) co_return;
  co_await InitFollowUserData();
  if (!alive) co_return;
  IsWalletInit = false;
}

// Touches no member of this object, so it needs no lifetime check of its own; the caller checks
// after it returns. The follow reload is skipped while the community has no follow lists.
Task<void> CommunityRawData::UpdateData() {
  if (Follow* follow = CommunityParts::Following()) co_await follow->UpdateFollowUserAsync();
  co_await PlayerSocial::Community().UpdateFriendsData();
}

// Empties the dictionaries but keeps their keys, which the at() lookups rely on.
void CommunityRawData::ClearFriendData() {
  for (auto& [subtype, dict] : FriendDataDict) dict.Clear();
}

// Each entry goes into the list its State names; one whose State has no list is left out. The
// pointer is stored, not a copy, so play times and wallets set here reach the friend list's entry
// too.
void CommunityRawData::SortFriendDataBySubtype() {
  for (const auto& [id, entry] : CommunityParts::Friends().FriendsDataDict) {
    if (FriendDict* dict = GetDataOrDefault(entry->State)) dict->Set(id, entry);
  }
}

Task<void> CommunityRawData::GetFriendLastOnline() {
  const FriendDict& friends = FriendDataDict.at(CommunitySubtype::friend_);
  if (friends.empty()) co_return;
  std::vector<gs::StorageObjectId> ids;
  ids.reserve(friends.size());
  for (const auto& [id, entry] : friends) ids.push_back(gs::StorageObjectId{"game", "game", id, ""});
  const lv::core::LifetimeToken alive = AliveToken();
  std::optional<std::vector<gs::StorageObject>> objects = co_await NetworkService::ReadStorageObjectsAsync(std::move(ids));
  if (!alive) co_return;
  if (!objects) {
    Debug::LogWarning("The friends' save objects did not load; their account update times are shown");
    co_return;
  }
  FriendDict& listed = FriendDataDict.at(CommunitySubtype::friend_);
  // Matched by user id, since the friend list may have changed during the read: an object for
  // someone no longer listed is skipped.
  for (const gs::StorageObject& object : *objects) {
    std::shared_ptr<FriendData>* entry = listed.Find(object.UserId);
    if (!entry) continue;
    // Parsing throws before the assignment, so an unreadable save leaves that friend's previous
    // time in place and the loop goes on to the next one.
    try {
      (*entry)->LastUpdateTime = lv::json::Parse<SaveData>(object.Value).lastPlayedTimeUpdate;
    } catch (const std::exception& error) {
      Debug::LogWarning("The save object of user " + object.UserId + " does not read: " + error.what());
    }
  }
}

// Both id lists are local copies and are passed on by value, because they are needed again after
// the wait to decide where each record belongs. A user who is in both lists is added to both.
Task<void> CommunityRawData::InitFollowUserData() {
  const Follow* follow = CommunityParts::Following();
  if (!follow) co_return;
  std::vector<std::string> following = follow->Followings();
  std::vector<std::string> followers = follow->Followers();
  if (following.empty() && followers.empty()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  std::optional<std::vector<gs::User>> users = co_await GetFollowingUserMetadatas(following, followers);
  if (!alive) co_return;
  if (!users) {
    Debug::LogWarning("The followed users and followers did not load; nobody is listed under them");
    co_return;
  }
  for (const gs::User& record : *users) {
    if (StringExtension::Contain(following, record.Id)) AddUserToFriendDict(CommunitySubtype::following, record);
    if (StringExtension::Contain(followers, record.Id)) AddUserToFriendDict(CommunitySubtype::follower, record);
  }
}

Task<std::optional<std::vector<gs::User>>> CommunityRawData::GetFollowingUserMetadatas(
    std::vector<std::string> followingUsers, std::vector<std::string> followerUsers) {
  std::vector<std::string> ids = std::move(followingUsers);
  // Followed a, b and followers b, c give the request a, b, c.
  for (std::string& id : followerUsers) {
    if (!StringExtension::Contain(ids, id)) ids.push_back(std::move(id));
  }
  std::optional<std::vector<gs::User>> users = co_await NetworkService::GetUsersById(std::move(ids));
  // An empty reply becomes nullopt, so the caller has one failure case to test.
  if (users && users->empty()) users.reset();
  co_return users;
}

// An entry the friend list already has is preferred and keeps its own State: a friend who is also
// followed stays marked as a friend in the followed list. Only users unknown there get an entry
// made from the record, with the list's type.
void CommunityRawData::AddUserToFriendDict(CommunitySubtype type, const gs::User& record) {
  if (record.DisplayName.empty()) return;
  FriendDict* dict = GetDataOrDefault(type);
  if (!dict) return;
  std::shared_ptr<FriendData> entry = CommunityParts::Friends().GetFriendDataByUserId(record.Id);
  if (!entry) entry = ExtensionIApiFriend::ToFriendData(type, record);
  dict->Set(record.Id, std::move(entry));
}

// Uses find rather than indexing, which would add a key for a subtype that has no list.
FriendDict* CommunityRawData::GetDataOrDefault(CommunitySubtype subtype) {
  auto it = FriendDataDict.find(subtype);
  return it == FriendDataDict.end() ? nullptr : &it->second;
}

const FriendDict* CommunityRawData::GetDataOrDefault(CommunitySubtype subtype) const {
  auto it = FriendDataDict.find(subtype);
  return it == FriendDataDict.end() ? nullptr : &it->second;
}

std::int32_t CommunityRawData::GetFriendCountBySubtype(CommunitySubtype subtype) const {
  const FriendDict* dict = GetDataOrDefault(subtype);
  return dict ? static_cast<std::int32_t>(dict->size()) : 0;
}

bool CommunityRawData::HasFriend() const { return !FriendDataDict.at(CommunitySubtype::friend_).empty(); }

// Accepting a request, with request as the current state and friend_ as the replacement, takes the
// entry out of the request list, sets its State and puts the same object in the friend list. A
// null record changes nothing.
bool CommunityRawData::TryUpdateDataByActionData(const CommunityActionData* actionData, CommunitySubtype showSubtype,
                                                 const User& profileUser) {
  if (!actionData) return false;
  std::shared_ptr<FriendData> entry;
  // Removal comes before the add further down. In the reverse order, a record whose two states are
  // equal would drop the user it had just stored.
  if (TryGetDataAndRemoveFriend(actionData->CurrentFriendState, actionData->UserId, actionData->IsUpdateFriendState,
                                entry)) {
    entry->State = actionData->ReplaceFriendState;
  } else {
    entry = std::make_shared<FriendData>(actionData->ReplaceFriendState, profileUser);
  }
  if (actionData->IsUpdateFriendState) TryAddFriendData(actionData->ReplaceFriendState, actionData->UserId, entry);
  UpdateFollowFriend(*actionData, entry);
  // The followed tab depends only on follow changes, the follower tab is never redrawn from here,
  // and every other tab follows the friend state flag.
  if (showSubtype == CommunitySubtype::following) return actionData->IsFollowListUpdate();
  if (showSubtype == CommunitySubtype::follower) return false;
  return actionData->IsUpdateFriendState;
}

bool CommunityRawData::TryGetDataAndRemoveFriend(CommunitySubtype state, const std::string& userId,
                                                 bool isUpdateFriendState, std::shared_ptr<FriendData>& entry) {
  entry = nullptr;
  FriendDict* dict = GetDataOrDefault(state);
  if (!dict) return false;
  std::shared_ptr<FriendData>* found = dict->Find(userId);
  if (!found) return false;
  // Copied before the removal, because found points into the dictionary and the copy keeps the
  // entry alive.
  entry = *found;
  if (isUpdateFriendState) dict->Remove(userId);
  return true;
}

// A state without a list stores nothing, so a user moved to one disappears from the old list and
// shows up in no other.
void CommunityRawData::TryAddFriendData(CommunitySubtype state, const std::string& userId,
                                        std::shared_ptr<FriendData> entry) {
  if (FriendDict* dict = GetDataOrDefault(state)) dict->Set(userId, std::move(entry));
}

// Adding stores the same entry the friend state step used, so both lists show later changes to it.
void CommunityRawData::UpdateFollowFriend(const CommunityActionData& actionData,
                                          const std::shared_ptr<FriendData>& entry) {
  if (!actionData.IsFollowListUpdate()) return;
  FriendDict& following = FriendDataDict.at(CommunitySubtype::following);
  if (actionData.IsAddFollowing) {
    following.Set(actionData.UserId, entry);
  } else {
    following.Remove(actionData.UserId);
  }
}

// The rows are taken by value so they outlive the wait, but their elements are shared pointers:
// the caller's rows receive the wallets as well. Nullopt means either that nobody is listed or
// that the lists were gone when the reply came. The flag is set only after the wallets are in
// place.
Task<std::optional<UserButtonList>> CommunityRawData::InitWalletData(UserButtonList targetDatas) {
  std::map<std::string, std::vector<CommunitySubtype>> binds;
  std::vector<std::string> userIds = GetFriendUserTypeBindDict(binds);
  if (userIds.empty()) co_return std::nullopt;
  const lv::core::LifetimeToken alive = AliveToken();
  std::optional<std::vector<AccountBulk>> accounts = co_await NetworkService::GetAccounts(userIds);
  if (!alive) co_return std::nullopt;
  if (!accounts) throw std::runtime_error("The wallets of the listed users did not load");
  const std::vector<std::shared_ptr<WalletData>> wallets = GetFriendWallets(*accounts);
  SetWalletToFriendDatas(binds, userIds, *accounts, wallets, targetDatas);
  IsWalletInit = true;
  co_return targetDatas;
}

// A user in the friend and the followed list gives one id in the result and two subtypes in binds.
// Every returned id therefore has a key in binds, which SetWalletToFriendDatas counts on.
std::vector<std::string> CommunityRawData::GetFriendUserTypeBindDict(
    std::map<std::string, std::vector<CommunitySubtype>>& binds) const {
  std::vector<std::string> userIds;
  binds.clear();
  for (const auto& [subtype, dict] : FriendDataDict) {
    for (const auto& [id, entry] : dict) {
      auto [bind, added] = binds.try_emplace(id);
      if (added) userIds.push_back(id);
      bind->second.push_back(subtype);
    }
  }
  return userIds;
}

std::vector<std::shared_ptr<WalletData>> CommunityRawData::GetFriendWallets(const std::vector<AccountBulk>& accounts) {
  std::vector<std::shared_ptr<WalletData>> wallets;
  wallets.reserve(accounts.size());
  for (const AccountBulk& account : accounts) {
    try {
      wallets.push_back(std::make_shared<WalletData>(Wallet::ParseWallet(account.WalletString)));
    } catch (const std::exception& error) {
      Debug::LogWarning("The wallet of user " + account.User.Id + " does not read: " + error.what());
      // Keeps positions aligned. If the second of three accounts does not read, the result is
      // wallet, null, wallet, and the third account still finds its own at index 2.
      wallets.push_back(nullptr);
    }
  }
  return wallets;
}

// Accounts are searched by id, so neither their order nor a user missing from the reply matters.
// Users without an account or a readable wallet keep what they had.
void CommunityRawData::SetWalletToFriendDatas(const std::map<std::string, std::vector<CommunitySubtype>>& binds,
                                              const std::vector<std::string>& userIds,
                                              const std::vector<AccountBulk>& accounts,
                                              const std::vector<std::shared_ptr<WalletData>>& wallets,
                                              UserButtonList& targetDatas) {
  for (const std::string& id : userIds) {
    auto account = std::find_if(accounts.begin(), accounts.end(),
                                [&](const AccountBulk& candidate) { return candidate.User.Id == id; });
    if (account == accounts.end()) continue;
    const std::size_t position = static_cast<std::size_t>(account - accounts.begin());
    if (position >= wallets.size() || !wallets[position]) continue;
    // Each list is visited because the same user can have separate entries in two of them. The
    // entry is looked up again, as it may have left the list during the read.
    for (const CommunitySubtype subtype : binds.at(id)) {
      std::shared_ptr<FriendData>* entry = FriendDataDict.at(subtype).Find(id);
      if (!entry) continue;
      (*entry)->SetWallet(*wallets[position]);
      for (const std::shared_ptr<UserButtonData>& button : targetDatas) {
        if (button && button->userId == id) button->wallet = (*entry)->Wallet;
      }
    }
  }
}

}  // namespace Lumaville::CommunityUI
