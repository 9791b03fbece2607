/*
 * Turns follow requests and realtime presence events into a local picture of who is online, held
 * in one container that both paths share. A follow asks the server first, then GetAndAddOnlineUser
 * writes the records and marks the users named in the answer as online. Presence events arrive
 * through the handler that Initialize registers, move to the main thread and change only records
 * that already exist, so a user has to be followed before its events count. Unfollowing also asks
 * the server first, for users with no other reason to be followed, and then takes the reason out
 * of the local records.
 */
#include "social/community/online_status.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/debug.hpp"
#include "engine/tasks/awaiters.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "services/gameserver/realtime.hpp"
#include "localization/localization_system.hpp"
#include "social/community/community_town.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;
using lv::engine::Debug;
using lv::engine::Task;

namespace {

bool Holds(const std::vector<CommunitySubtype>& subtypes, CommunitySubtype subtype) {
  return std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end();
}

}  // namespace

// ---- OnlineStatusDataContainer

namespace OnlineStatusData {

// A user without a record counts as offline, so false does not tell "offline" from "not followed".
bool OnlineStatusDataContainer::IsUserOnline(const std::string& userId) const {
  const FollowStatusUserData* record = TryGetFollowStatusData(userId);
  return record && record->isOnline;
}

// The pointer leads into the map itself. It stays valid while other users are added, but not once
// this user's record is erased or ClearDatas runs, so don't hold it across an await.
const OnlineStatusDataContainer::FollowStatusUserData* OnlineStatusDataContainer::TryGetFollowStatusData(
    const std::string& userId) const {
  auto it = followStatusUserDict.find(userId);
  return it == followStatusUserDict.end() ? nullptr : &it->second;
}

bool OnlineStatusDataContainer::IsFollowOnlineStatus(const std::string& userId) const {
  return followStatusUserDict.count(userId) != 0;
}

void OnlineStatusDataContainer::SetOnlineStatus(const std::string& userId, bool isOnline) {
  auto it = followStatusUserDict.find(userId);
  if (it != followStatusUserDict.end()) it->second.isOnline = isOnline;
}

void OnlineStatusDataContainer::AddOnlineUsers(const std::vector<std::string>& userIds) {
  for (const std::string& id : userIds) SetOnlineStatus(id, true);
}

// Creates the subtype's list on first use and keeps each id in it once, so following the same user
// again under one subtype adds nothing.
void OnlineStatusDataContainer::AddFollowUserBySubtype(CommunitySubtype subtype, const std::string& userId) {
  std::vector<std::string>& ids = followStatusUserBySubtype[subtype];
  if (std::find(ids.begin(), ids.end(), userId) == ids.end()) ids.push_back(userId);
}

void OnlineStatusDataContainer::AddFollowUserData(CommunitySubtype subtype, const std::string& userId,
                                                  const std::string& username) {
  auto it = followStatusUserDict.find(userId);
  if (it == followStatusUserDict.end()) {
    // A new record starts offline; only the server's answer or a join event turns it online.
    followStatusUserDict.emplace(userId, FollowStatusUserData{username, {subtype}, false});
    return;
  }
  // The online flag is left alone here: a friend already online who is now also followed as a club
  // member stays online.
  FollowStatusUserData& record = it->second;
  if (!Holds(record.communitySubtypes, subtype)) record.communitySubtypes.push_back(subtype);
  if (record.username.empty() && !username.empty()) record.username = username;
}

// Takes the reason out of both indexes, the user's record and the subtype's id list. For a user
// followed as friend and club, removing friend leaves the record with club and its online flag;
// removing club afterwards erases the record.
bool OnlineStatusDataContainer::RemoveFollowingUserData(CommunitySubtype subtype, const std::string& userId) {
  auto it = followStatusUserDict.find(userId);
  if (it == followStatusUserDict.end()) return false;
  std::vector<CommunitySubtype>& reasons = it->second.communitySubtypes;
  auto reason = std::find(reasons.begin(), reasons.end(), subtype);
  if (reason == reasons.end()) return false;
  reasons.erase(reason);
  if (reasons.empty()) {
    it->second.isOnline = false;
    followStatusUserDict.erase(it);
  }
  RemoveFollowBySubtype(subtype, userId);
  return true;
}

const std::vector<CommunitySubtype>* OnlineStatusDataContainer::TryGetStatusDataByUserId(
    const std::string& userId) const {
  const FollowStatusUserData* record = TryGetFollowStatusData(userId);
  return record ? &record->communitySubtypes : nullptr;
}

// The subtype's list stays in the map even when its last id goes, so TryGetUserIdsBySubtype can
// return an empty list as well as null.
void OnlineStatusDataContainer::RemoveFollowBySubtype(CommunitySubtype subtype, const std::string& userId) {
  auto it = followStatusUserBySubtype.find(subtype);
  if (it != followStatusUserBySubtype.end()) std::erase(it->second, userId);
}

const std::vector<std::string>* OnlineStatusDataContainer::TryGetUserIdsBySubtype(CommunitySubtype subtype) const {
  auto it = followStatusUserBySubtype.find(subtype);
  return it == followStatusUserBySubtype.end() ? nullptr : &it->second;
}

// Forgets the local records only; no unfollow is sent from here.
void OnlineStatusDataContainer::ClearDatas() {
  followStatusUserDict.clear();
  followStatusUserBySubtype.clear();
}

}  // namespace OnlineStatusData

// ---- OnlineStatus

namespace {

// Started for each event: a failure goes to the handler of unobserved task errors.
void StartStatusPresence(const lv::core::LifetimePtr<OnlineStatus>& anchor, const gs::IStatusPresenceEvent& statusEvent) {
  // The anchor yields null once the OnlineStatus has ended its lifetime, and the event is then
  // dropped.
  OnlineStatus* target = anchor.Get();
  if (target == nullptr) return;
  target->OnReceivedStatusPresence(statusEvent).Forget();
}

}  // namespace

OnlineStatus::OnlineStatus() = default;

OnlineStatus::~OnlineStatus() { EndLifetime(); }

// The handler is registered only after the status call has finished; if that call throws, no
// handler is set. It captures a lifetime anchor instead of this, because NetworkService may still
// hold it after the object is gone.
Task<void> OnlineStatus::Initialize() {
  co_await NetworkService::SetStatusOnline();
  const lv::core::LifetimePtr<OnlineStatus> anchor = AliveSelf(this);
  NetworkService::SetOnReceivedStatusPresence(
      [anchor](const gs::IStatusPresenceEvent& statusEvent) { StartStatusPresence(anchor, statusEvent); });
}

// Takes the event by value: the coroutine goes on after the thread switch, when the handler's
// reference may no longer be valid.
Task<void> OnlineStatus::OnReceivedStatusPresence(gs::IStatusPresenceEvent statusEvent) {
  co_await lv::engine::SwitchToMainThread();
  ApplyStatusPresence(statusEvent);
}

void OnlineStatus::ApplyStatusPresence(const gs::IStatusPresenceEvent& statusEvent) {
  const std::string& self = PlayerData::UserId;
  for (const gs::UserPresence& presence : statusEvent.Joins) {
    if (presence.UserId == self) continue;
    onlineStatusData_.SetOnlineStatus(presence.UserId, true);
    SendOnlineStatusToSystemText(presence.UserId, presence.Username);
  }
  // Leaves come last, so a followed user listed in both joins and leaves gets the chat line but
  // ends up offline.
  for (const gs::UserPresence& presence : statusEvent.Leaves) {
    if (presence.UserId == self) continue;
    onlineStatusData_.SetOnlineStatus(presence.UserId, false);
  }
}

std::optional<std::string> OnlineStatus::OnlineText(const std::string& userId, const std::string& username) const {
  const std::vector<CommunitySubtype>* reasons = onlineStatusData_.TryGetStatusDataByUserId(userId);
  if (!reasons) return std::nullopt;
  const char* key = nullptr;
  // The order of the tests is the priority, not the order in which reasons were added: a user
  // followed as {following, club} gets the club member line.
  if (Holds(*reasons, CommunitySubtype::friend_)) {
    key = FriendOnlineKey;
  } else if (Holds(*reasons, CommunitySubtype::club)) {
    key = ClubMemberOnlineKey;
  } else if (Holds(*reasons, CommunitySubtype::following)) {
    key = FollowingOnlineKey;
  } else {
    return std::nullopt;
  }
  return LocalizationSystem::GetTextFormat(key, username);
}

void OnlineStatus::SendOnlineStatusToSystemText(const std::string& userId, const std::string& username) const {
  std::optional<std::string> text = OnlineText(userId, username);
  if (!text) return;
  TownChat* chat = CommunityTown::Chat();
  // Without an open chat the line is dropped, not kept for later.
  if (chat == nullptr || !chat->HasChat()) return;
  chat->SendSystemMessage(std::move(*text));
}

// Only the first question about a user goes to the server. Later ones are answered from the
// record, which presence events keep current.
Task<bool> OnlineStatus::IsUserOnline(std::string userId, std::string username) {
  if (!onlineStatusData_.IsFollowOnlineStatus(userId)) {
    std::vector<CommunityMember> member(1, CommunityMember(userId, username));
    co_await FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype::unidentified, std::move(member));
  }
  co_return onlineStatusData_.IsUserOnline(userId);
}

Task<void> OnlineStatus::FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype subtype,
                                                               std::vector<CommunityMember> members) {
  if (members.empty()) co_return;
  co_await GetAndAddOnlineUser(subtype, std::move(members));
}

Task<void> OnlineStatus::GetAndAddOnlineUser(CommunitySubtype subtype, std::vector<CommunityMember> members) {
  std::vector<std::string> ids;
  ids.reserve(members.size());
  for (const CommunityMember& member : members) ids.push_back(member.first);
  // The ids are moved into the call, while members stays in the coroutine because the names are
  // needed after the await.
  std::optional<std::vector<std::string>> online = co_await NetworkService::FollowAndGetOnlineUsersAsync(std::move(ids));
  // The records must exist before AddOnlineUsers, which skips users without one. They are added
  // when no answer came too, so later presence events can still correct them.
  for (const auto& [userId, username] : members) AddUserToFollowStatusDatas(subtype, userId, username);
  if (!online) {
    Debug::LogWarning("The online status of " + std::to_string(members.size()) +
                      " followed users did not come back; they count as offline");
    co_return;
  }
  // An empty answer means nobody is online, unlike a missing one. Users absent from the answer are
  // not set offline; they keep the flag they had, which is false for new records.
  if (!online->empty()) onlineStatusData_.AddOnlineUsers(*online);
}

void OnlineStatus::AddUserToFollowStatusDatas(CommunitySubtype subtype, const std::string& userId,
                                              const std::string& username) {
  // The player itself never gets a record, which matches ApplyStatusPresence skipping its own
  // presence.
  if (userId == PlayerData::UserId) return;
  onlineStatusData_.AddFollowUserBySubtype(subtype, userId);
  onlineStatusData_.AddFollowUserData(subtype, userId, username);
}

Task<void> OnlineStatus::UnFollowOnlineStatusBySubtype(CommunitySubtype subtype) {
  const std::vector<std::string>* ids = onlineStatusData_.TryGetUserIdsBySubtype(subtype);
  if (!ids) co_return;
  // A copy is needed: removing the reason erases ids from this very list while the ids are being
  // walked.
  std::vector<std::string> copy = *ids;
  co_await UnFollowOnlineStatusBySubtypeAndUserId(subtype, std::move(copy));
}

Task<void> OnlineStatus::UnFollowOnlineStatusBySubtypeAndUserId(CommunitySubtype subtype,
                                                                std::vector<std::string> userIds) {
  if (userIds.empty()) co_return;
  std::vector<std::string> leftWithoutReason;
  for (const std::string& id : userIds) {
    const std::vector<CommunitySubtype>* reasons = onlineStatusData_.TryGetStatusDataByUserId(id);
    // Only users whose single reason is this subtype go to the server. Dropping friend for A
    // {friend} and B {friend, club} unfollows A alone; both then lose friend locally, and B keeps
    // its record under club.
    if (reasons && reasons->size() == 1 && reasons->front() == subtype) leftWithoutReason.push_back(id);
  }
  if (!leftWithoutReason.empty()) {
    // Counted before the vector is moved away, for the warning below.
    const std::size_t count = leftWithoutReason.size();
    const bool unfollowed = co_await NetworkService::UnFollowUserAsync(std::move(leftWithoutReason));
    if (!unfollowed) {
      Debug::LogWarning("The unfollow of " + std::to_string(count) + " users failed; they stay followed");
      co_return;
    }
  }
  // Covers all the given ids, also those still followed for another reason; an id that lacks this
  // reason is left as it is.
  for (const std::string& id : userIds) onlineStatusData_.RemoveFollowingUserData(subtype, id);
}

}  // namespace Lumaville
