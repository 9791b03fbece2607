/*
 * Keeps the registry of joined chat channels and runs the joins and leaves that change it. The
 * group indexes ordinary channels by id and by category, private ones by id alone, and parks user
 * presences that arrive for channels not yet registered. JoinLeaveChat asks the network service
 * for a room, wraps the result in a channel and registers it; a leave unregisters only after the
 * service confirms it. A new match always rejoins the zone, while the system, world and club rooms
 * are joined again only while isInit_ is false. The joins suspend, so the JoinLeaveChat object and
 * its group must outlive them.
 */
#include "social/chat/chat_channel.hpp"

#include <algorithm>
#include <exception>

#include "base/exception_text.hpp"
#include "engine/debug.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

using lv::engine::Task;

// ============================================================ ChatChannelGroup

void ChatChannelGroup::AddChannel(ChannelPtr channel) {
  if (!channel) return;
  byId_[channel->ChannelId()] = channel;
  // One channel per category: a later channel of the same category takes the slot.
  byCategory_[channel->RoomCategory()] = channel;
}

void ChatChannelGroup::AddPrivateChannel(PrivateChannelPtr channel) {
  if (!channel) return;
  // An id already registered keeps its existing channel object, unlike in AddChannel, so a rejoin
  // does not replace the object that others may hold.
  privateById_.try_emplace(channel->ChannelId(), channel);
}

// The two maps are erased separately by the given keys, so id and category must belong to the same
// channel. Direct channels live only in the private map.
void ChatChannelGroup::RemoveChannel(const std::string& channelId, ChatRoomCategory category) {
  if (category == ChatRoomCategory::direct) {
    privateById_.erase(channelId);
    return;
  }
  byId_.erase(channelId);
  byCategory_.erase(category);
}

std::string ChatChannelGroup::GetChannelIdByCategory(ChatRoomCategory category) const {
  ChannelPtr channel = GetChannelByCategory(category);
  return channel ? channel->ChannelId() : std::string();
}

ChatChannelGroup::ChannelPtr ChatChannelGroup::GetChannelByCategory(ChatRoomCategory category) const {
  // Many private channels share the direct category, so none can stand for it. They have to be
  // looked up by id.
  if (category == ChatRoomCategory::direct) return nullptr;
  auto it = byCategory_.find(category);
  return it == byCategory_.end() ? nullptr : it->second;
}

// Searches ordinary channels first, then private ones. An empty id never matches.
ChatChannelGroup::ChannelPtr ChatChannelGroup::GetChannelByChannelId(const std::string& channelId) const {
  if (channelId.empty()) return nullptr;
  if (auto it = byId_.find(channelId); it != byId_.end()) return it->second;
  if (auto it = privateById_.find(channelId); it != privateById_.end()) return it->second;
  return nullptr;
}

ChatChannelGroup::PrivateChannelPtr ChatChannelGroup::GetPrivateChatChannel(const std::string& channelId) const {
  auto it = privateById_.find(channelId);
  return it == privateById_.end() ? nullptr : it->second;
}

// A linear scan, since private channels are keyed by channel id and not by user. channelId is
// written only when a match is found.
bool ChatChannelGroup::IsPrivateChannelExistByUserId(const std::string& userId, std::string& channelId) const {
  for (const auto& [id, channel] : privateById_) {
    if (channel->RemoteUserId == userId) {
      channelId = id;
      return true;
    }
  }
  return false;
}

// Looks through category slots only, so the id of a private channel gives false and none.
bool ChatChannelGroup::GetCategoryByChannelId(const std::string& channelId, ChatRoomCategory& category) const {
  for (const auto& [registered, channel] : byCategory_) {
    if (channel->ChannelId() == channelId) {
      category = registered;
      return true;
    }
  }
  category = ChatRoomCategory::none;
  return false;
}

void ChatChannelGroup::OnReceiveMissingChannelUserPresence(const std::string& channelId,
                                                           const std::vector<UserPresence>& joins,
                                                           const std::vector<UserPresence>& leaves) {
  auto it = missingUsers_.find(channelId);
  if (it != missingUsers_.end()) {
    std::vector<std::string>& users = it->second;
    // Joins are applied before leaves, so a user named in both lists ends up absent. The search
    // before each insert keeps ids unique.
    for (const UserPresence& join : joins) {
      if (std::find(users.begin(), users.end(), join.UserId) == users.end()) users.push_back(join.UserId);
    }
    for (const UserPresence& leave : leaves) {
      auto pos = std::find(users.begin(), users.end(), leave.UserId);
      if (pos != users.end()) users.erase(pos);
    }
    return;
  }
  // With no list yet there is nobody to remove, so the leaves are ignored. The local player is not
  // recorded, and an event with no other joins creates no entry.
  for (const UserPresence& join : joins) {
    if (join.UserId != PlayerData::UserId) AddMissingUser(channelId, join.UserId);
  }
}

void ChatChannelGroup::AddMissingUser(const std::string& channelId, const std::string& userId) {
  std::vector<std::string>& users = missingUsers_[channelId];
  if (std::find(users.begin(), users.end(), userId) == users.end()) users.push_back(userId);
}

bool ChatChannelGroup::HasMissingUser(const std::string& channelId, const std::string& userId) const {
  auto it = missingUsers_.find(channelId);
  return it != missingUsers_.end() && std::find(it->second.begin(), it->second.end(), userId) != it->second.end();
}

// Emptying the list keeps the channel's entry; only RemoveMissingEntry drops it.
void ChatChannelGroup::RemoveMissingUser(const std::string& channelId, const std::string& userId) {
  auto it = missingUsers_.find(channelId);
  if (it == missingUsers_.end()) return;
  auto pos = std::find(it->second.begin(), it->second.end(), userId);
  if (pos != it->second.end()) it->second.erase(pos);
}

// The pointer leads into the map and is invalid once the entry is removed. Null means no entry,
// which differs from an entry with an empty list.
const std::vector<std::string>* ChatChannelGroup::MissingUsers(const std::string& channelId) const {
  auto it = missingUsers_.find(channelId);
  return it == missingUsers_.end() ? nullptr : &it->second;
}

void ChatChannelGroup::RemoveMissingEntry(const std::string& channelId) { missingUsers_.erase(channelId); }

// ============================================================ JoinLeaveChat

JoinLeaveChat::JoinLeaveChat(ChatChannelGroup& group, HistoryLoader historyLoader)
    : group_(group), historyLoader_(std::move(historyLoader)) {}

bool JoinLeaveChat::LoadsHistory(ChatRoomCategory category) {
  return category == ChatRoomCategory::world || category == ChatRoomCategory::club;
}

Task<void> JoinLeaveChat::TryLoadHistory(std::shared_ptr<ChatChannel> channel) {
  // The loader is optional; without one the channel simply starts with no history loaded.
  if (historyLoader_) co_await historyLoader_(channel);
}

// Failures end here as a warning, so the caller cannot tell from the task whether the rooms were
// joined.
Task<void> JoinLeaveChat::InitChatRoomOnJoinedNewMatch(std::string joinedMatchId) {
  std::exception_ptr error;
  try {
    co_await InitSteps(std::move(joinedMatchId));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    lv::engine::Debug::LogWarning("Init chat room new match fail <" + lv::DescribeException(error, "unknown error") +
                                  ">");
  }
}

Task<void> JoinLeaveChat::InitSteps(std::string joinedMatchId) {
  // The zone belongs to the match and is joined each time, before the isInit_ check. Its result
  // does not affect the flag.
  const bool zone = co_await JoinZoneChat(std::move(joinedMatchId));
  (void)zone;
  if (isInit_) co_return;
  // Set before the first wait so that a second match joined meanwhile does not start the same
  // joins again. Any failed join clears it: if system and club succeed but world fails, it ends
  // false and the next match tries all three again.
  isInit_ = true;
  const bool system = co_await JoinSystemChat();
  isInit_ = isInit_ && system;
  const bool world = co_await JoinWorldChat();
  isInit_ = isInit_ && world;
  const bool club = co_await JoinClubChat();
  isInit_ = isInit_ && club;
}

Task<void> JoinLeaveChat::RefreshChatChannelOnReconnectSocket() {
  const bool system = co_await JoinSystemChat();
  // A refresh can clear the flag but never set it, so a failure here makes the next match join
  // these rooms again.
  isInit_ = isInit_ && system;
  const bool world = co_await JoinWorldChat();
  isInit_ = isInit_ && world;
  const bool club = co_await JoinClubChat();
  isInit_ = isInit_ && club;
  if (ChatChannelGroup::ChannelPtr zone = group_.GetChannelByCategory(ChatRoomCategory::zone)) {
    // The old zone is dropped locally without a leave request. With its slot empty, the next
    // JoinZoneChat goes straight to joining.
    group_.RemoveChannel(zone->ChannelId(), ChatRoomCategory::zone);
  }
  // The remote users are copied first because each join below waits and may change the private
  // map, which would break a loop running over it directly.
  std::vector<std::pair<std::string, std::string>> remotes;
  for (const auto& [id, channel] : group_.PrivateChatChannelIdByChannelIdDict()) {
    remotes.emplace_back(channel->RemoteUserId, channel->RemoteUsername);
  }
  for (const auto& [userId, username] : remotes) {
    auto joined = co_await JoinPrivateChat(userId, username);
    (void)joined;
  }
}

Task<bool> JoinLeaveChat::JoinZoneChat(std::string matchId) {
  if (ChatChannelGroup::ChannelPtr zone = group_.GetChannelByCategory(ChatRoomCategory::zone)) {
    if (!zone->ChannelId().empty()) {
      // The previous match's zone is left first. A failed leave does not stop the new join.
      const bool left = co_await LeaveChatRoomByChannelId(zone->ChannelId(), ChatRoomCategory::zone);
      (void)left;
    }
  }
  auto id = co_await JoinRoom(std::move(matchId), ChatRoomCategory::zone);
  co_return id.has_value();
}

Task<bool> JoinLeaveChat::JoinWorldChat() {
  auto id = co_await JoinRoom(std::string(WorldChatRoomname), ChatRoomCategory::world);
  co_return id.has_value();
}

Task<bool> JoinLeaveChat::JoinSystemChat() {
  // The system room is personal: its name is the prefix followed by the player's name.
  std::string name = std::string(SystemChatPrefix) + PlayerData::Name;
  auto id = co_await JoinRoom(std::move(name), ChatRoomCategory::system);
  co_return id.has_value();
}

Task<bool> JoinLeaveChat::JoinClubChat() {
  const auto& club = PlayerData::ClubInfo();
  // Having no club counts as success; returning false would keep isInit_ false and repeat the
  // joins at every match for a player without one.
  if (club == nullptr || club->ClubUid.empty()) co_return true;
  std::string clubId = club->ClubUid;
  const bool joined = co_await JoinGroupChat(std::move(clubId), ChatRoomCategory::club);
  co_return joined;
}

Task<std::optional<std::string>> JoinLeaveChat::JoinRoom(std::string roomName, ChatRoomCategory category) {
  auto joined = co_await NetworkService::JoinChatRoomAsync(std::move(roomName), category, true, false);
  // An empty result means the service did not join the room, and the group stays unchanged.
  if (!joined) co_return std::nullopt;
  auto channel = std::make_shared<ChatChannel>(std::move(*joined));
  // History is awaited before the channel is registered, so lookups do not find the new channel
  // until that step is over.
  if (LoadsHistory(category)) co_await TryLoadHistory(channel);
  group_.AddChannel(channel);
  co_return channel->ChannelId();
}

Task<bool> JoinLeaveChat::JoinGroupChat(std::string groupId, ChatRoomCategory category) {
  auto joined = co_await NetworkService::JoinChatGroupAsync(std::move(groupId), category, true, false);
  if (!joined) co_return false;
  auto channel = std::make_shared<ChatChannel>(std::move(*joined));
  // Registered before its history loads, the reverse of JoinRoom, so the club channel can be found
  // while the history is still on its way.
  group_.AddChannel(channel);
  if (const std::vector<std::string>* missing = group_.MissingUsers(channel->ChannelId())) {
    // Presences that came before the join was complete are handed to the channel now. The entry
    // must be removed after this call, because missing points into it.
    channel->AddJoinedUser(*missing);
    group_.RemoveMissingEntry(channel->ChannelId());
  }
  co_await TryLoadHistory(channel);
  co_return true;
}

Task<std::shared_ptr<PrivateChatChannel>> JoinLeaveChat::JoinPrivateChat(std::string targetUserId,
                                                                         std::string targetUsername) {
  auto joined = co_await NetworkService::JoinDirectMessageAsync(std::move(targetUserId), std::move(targetUsername),
                                                                ChatRoomCategory::direct, true, false);
  // A null result means the join failed.
  if (!joined) co_return nullptr;
  auto channel = std::make_shared<PrivateChatChannel>(std::move(*joined));
  group_.AddPrivateChannel(channel);
  co_return channel;
}

namespace {
// A join whose result nobody reads.
Task<void> Discard(Task<bool> join) {
  const bool joined = co_await std::move(join);
  (void)joined;
}
}  // namespace

// The remote user's id and name matter for direct chats alone. The zone is rejoined with the id of
// the currently joined match; categories without a case do nothing.
Task<void> JoinLeaveChat::ReJoinChatByCategory(ChatRoomCategory category, std::string remoteUserId,
                                               std::string remoteUsername) {
  switch (category) {
    case ChatRoomCategory::system: co_await Discard(JoinSystemChat()); break;
    case ChatRoomCategory::zone: {
      std::string matchId = Match::JoinedMatch::Data.MatchId();
      co_await Discard(JoinZoneChat(std::move(matchId)));
      break;
    }
    case ChatRoomCategory::world: co_await Discard(JoinWorldChat()); break;
    case ChatRoomCategory::direct: {
      auto joined = co_await JoinPrivateChat(std::move(remoteUserId), std::move(remoteUsername));
      (void)joined;
      break;
    }
    case ChatRoomCategory::club: co_await Discard(JoinClubChat()); break;
    default: break;
  }
}

Task<bool> JoinLeaveChat::LeaveChatRoomByChannelId(std::string channelId, ChatRoomCategory category) {
  const bool left = co_await NetworkService::LeaveChatAsync(channelId);
  // The channel stays registered when the service reports a failed leave, so it can still be found
  // and left again.
  if (left) group_.RemoveChannel(channelId, category);
  co_return left;
}

Task<void> JoinLeaveChat::LeaveChatRoom(ChatRoomCategory category) {
  ChatChannelGroup::ChannelPtr channel = group_.GetChannelByCategory(category);
  // Covers a category that was never joined, and also direct, for which the lookup gives null.
  // Private chats must be left by id.
  if (!channel) co_return;
  // A copy of the id is kept for use after the wait.
  std::string id = channel->ChannelId();
  const bool left = co_await NetworkService::LeaveChatAsync(id);
  if (left) group_.RemoveChannel(id, category);
}

}  // namespace Lumaville
