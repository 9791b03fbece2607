// The facade's chat channels, friends, follows and presence, parties and clubs: each forwards to
// one operation of NakamaService and reshapes its answer.
#include <algorithm>
#include <utility>

#include "base/json/json.hpp"
#include "data/json_conventions.hpp"
#include "engine/debug.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/network_service.hpp"
#include "player/club_records.hpp"
#include "player/player_records.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;
using lv::engine::Task;

// ---- chat

Task<std::optional<ChatChannel>> NetworkService::JoinChatRoomAsync(std::string roomName, ChatRoomCategory roomCategory,
                                                                   bool persistence, bool hidden) {
  // The category travels as the decimal text of its enum number, so a category of value 2 is sent
  // as "2" and renumbering ChatRoomCategory changes what is sent. The name is not moved here
  // because the returned record still needs it after the await.
  std::optional<gs::IChannel> channel = co_await nakamaService().JoinChatASync(
      roomName, std::to_string(static_cast<int>(roomCategory)), gs::ChannelType::Room, persistence, hidden);
  if (!channel) co_return std::nullopt;
  // A room's record starts with no present users.
  co_return ChatChannel(std::move(roomName), channel->Id, roomCategory);
}

Task<std::optional<ChatChannel>> NetworkService::JoinChatGroupAsync(std::string groupId, ChatRoomCategory roomCategory,
                                                                    bool persistence, bool hidden) {
  std::optional<gs::IChannel> channel = co_await nakamaService().JoinChatASync(
      groupId, std::to_string(static_cast<int>(roomCategory)), gs::ChannelType::Group, persistence, hidden);
  if (!channel) co_return std::nullopt;
  // Unlike a room's record, a group's starts from the presences the join returned. The pointer
  // leads into the local channel, which ends with this coroutine, so it must not be kept beyond
  // the construction of the record.
  co_return ChatChannel(std::move(groupId), channel->Id, roomCategory, &channel->Presences);
}

Task<std::optional<PrivateChatChannel>> NetworkService::JoinDirectMessageAsync(std::string userId, std::string userName,
                                                                               ChatRoomCategory roomCategory,
                                                                               bool persistence, bool hidden) {
  // The other user's id takes the place a room gives to its name. The user name is not sent; it
  // only goes into the returned record.
  std::optional<gs::IChannel> channel = co_await nakamaService().JoinChatASync(
      userId, std::to_string(static_cast<int>(roomCategory)), gs::ChannelType::DirectMessage, persistence, hidden);
  if (!channel) co_return std::nullopt;
  co_return PrivateChatChannel(std::move(userId), std::move(userName), channel->Id, channel->Presences, roomCategory);
}

Task<bool> NetworkService::LeaveChatAsync(std::string channelId) {
  const bool left = co_await nakamaService().LeaveChatAsync(std::move(channelId));
  co_return left;
}

Task<std::optional<gs::IApiChannelMessageList>> NetworkService::GetChatMessageHistory(std::string channelId, int limit,
                                                                                      bool forward, std::string cursor) {
  // The page is handed on as it came, whatever its cursors hold; none passes through too.
  auto page = co_await nakamaService().GetChannelMessageHistory(std::move(channelId), limit, forward, std::move(cursor));
  co_return page;
}

Task<std::optional<gs::IApiChannelMessageList>> NetworkService::GetNextChatMessageHistory(std::string channelId,
                                                                                          int limit, std::string cursor,
                                                                                          bool forward) {
  auto page = co_await nakamaService().GetChannelMessageHistory(std::move(channelId), limit, forward, std::move(cursor));
  // None means either that no page came or that the page has an empty PrevCursor; the messages of
  // such a page are not handed on. GetChatMessageHistory makes the same request without this test.
  if (!page || page->PrevCursor.empty()) co_return std::nullopt;
  co_return page;
}

Task<ResponseData<std::optional<gs::IChannelMessageAck>>> NetworkService::SendChatMessageAsync(std::string channelId,
                                                                                               std::string content) {
  auto answer = co_await nakamaService().WriteMessageAsync(std::move(channelId), std::move(content));
  co_return answer;
}

// ---- friends, follows and presence

Task<std::vector<gs::Friend>> NetworkService::GetFriendDatas(std::optional<FriendState> state) {
  std::vector<gs::Friend> friends = co_await nakamaService().GetFriendsList(100, state);
  co_return friends;
}

Task<std::map<std::string, gs::Friend>> NetworkService::GetFriendDict(std::optional<FriendState> state) {
  // The state filter is applied by the request behind GetFriendDatas; this method only indexes the
  // answer by user id.
  std::vector<gs::Friend> friends = co_await GetFriendDatas(state);
  std::map<std::string, gs::Friend> byId;
  for (auto& entry : friends) {
    // The id is copied out first because the next line moves the whole entry, id included, into
    // the map. If an id occurs twice, the later entry replaces the earlier one.
    std::string id = entry.User.Id;
    byId.insert_or_assign(std::move(id), std::move(entry));
  }
  co_return byId;
}

Task<bool> NetworkService::BlockUserAsync(std::string userId) {
  const bool done = co_await nakamaService().BlockUserByIdAsync(std::move(userId));
  co_return done;
}

Task<std::string> NetworkService::GetUserIdFromDisplayName(std::string displayName) {
  std::string id = co_await nakamaService().GetUserIdFromDisplayName(std::move(displayName));
  co_return id;
}

// Follows the users in batches and collects those whose returned status is the online one. An
// empty id list sends no request and gives an empty list, which is different from none.
Task<std::optional<std::vector<std::string>>> NetworkService::FollowAndGetOnlineUsersAsync(
    std::vector<std::string> userIds) {
  std::vector<std::string> online;
  for (std::size_t position = 0; position < userIds.size(); position += kFollowBatchSize) {
    // The last batch may be shorter. If the batch size were 50, 120 ids would go out as the ranges
    // 0 to 50, 50 to 100 and 100 to 120, each end excluded.
    const std::size_t end = std::min(userIds.size(), position + kFollowBatchSize);
    std::vector<std::string> batch(userIds.begin() + static_cast<std::ptrdiff_t>(position),
                                   userIds.begin() + static_cast<std::ptrdiff_t>(end));
    std::optional<gs::IStatus> status = co_await nakamaService().FollowUserAsync(std::move(batch));
    // One failed batch discards the whole result, but nothing is unfollowed: the batches sent
    // before it have already been answered.
    if (!status) co_return std::nullopt;
    for (const auto& presence : status->Presences) {
      // The comparison is exact, against the same constant that SetStatusOnline sends, so both
      // sides must keep using it. A user with two online presences in an answer is listed twice.
      if (presence.Status == kOnlineStatus) online.push_back(presence.UserId);
    }
  }
  co_return online;
}

Task<bool> NetworkService::UnFollowUserAsync(std::vector<std::string> userIds) {
  const bool done = co_await nakamaService().UnFollowUserByIdAsync(std::move(userIds));
  co_return done;
}

Task<void> NetworkService::SetStatusOnline() {
  // A failure is only logged, since the task returns nothing: a caller that awaits it cannot tell
  // whether the status went out.
  const bool sent = co_await nakamaService().SetStatusAsync(std::string(kOnlineStatus));
  if (!sent) lv::engine::Debug::LogWarning("The online status was not sent");
}

std::optional<std::map<std::string, std::string>> NetworkService::GetUserPresenceIdList() {
  const auto& match = Match::JoinedMatch::Data;
  // An empty match id stands for no joined match and gives none, whereas a joined match without
  // presences gives an empty map.
  if (match.MatchId().empty()) return std::nullopt;
  std::map<std::string, std::string> users;
  // Several presences of one user collapse into one entry, and the last one read supplies the
  // name.
  for (const auto& presence : match.Presences()) users[presence.UserId] = presence.Username;
  return users;
}

// ---- parties

Task<std::optional<gs::IParty>> NetworkService::CreateParty(bool privacy, std::int32_t size) {
  auto party = co_await nakamaService().CreatePartyAsync(privacy, size);
  co_return party;
}

Task<bool> NetworkService::FindParty(std::string id) {
  const bool done = co_await nakamaService().FindPartyAsync(std::move(id));
  co_return done;
}

std::optional<gs::IParty> NetworkService::GetCurrentParty() { return nakamaService().CurrentJoinedParty(); }

std::optional<std::map<std::string, gs::UserPresence>> NetworkService::GetUserPresoncsParty() {
  const auto& party = nakamaService().CurrentJoinedParty();
  // None means that there is no current party; a party without presences gives an empty map
  // instead.
  if (!party) return std::nullopt;
  std::map<std::string, gs::UserPresence> presences;
  // Keyed by user id, so a user present more than once keeps only the last presence of the list.
  for (const auto& presence : party->Presences) presences[presence.UserId] = presence;
  return presences;
}

Task<bool> NetworkService::SendPartyMessageState(OpCodeType type, std::int64_t opCode, std::string payloadJson) {
  // Type and code are folded into one wire code by WireOpCode before sending, so callers pass the
  // two parts and never a code that is already combined.
  const bool sent = co_await nakamaService().SendPartyMessageData(WireOpCode(type, opCode), std::move(payloadJson));
  co_return sent;
}

// ---- clubs

Task<NetworkService::UserClubs> NetworkService::GetUserClubsRawData(std::string userId) {
  std::optional<std::vector<gs::UserGroup>> groups = co_await nakamaService().GetUserGroupByUserId(std::move(userId));
  // Both halves are none only when the group request failed. A user without clubs gets an empty
  // map and the result of deserializing an empty list.
  if (!groups) co_return UserClubs(std::nullopt, std::nullopt);
  std::map<ClubMemberState, std::vector<Group>> byState;
  std::vector<std::string> metadataTexts;
  for (auto& entry : *groups) {
    // Clubs share the group list with other groups and are told apart by the mark in their name,
    // which may stand at any position.
    if (entry.Group.Name.find(kClubNameMark) == std::string::npos) continue;
    // The metadata must be copied before the next line moves the group away.
    metadataTexts.push_back(entry.Group.Metadata);
    byState[static_cast<ClubMemberState>(entry.State)].push_back(std::move(entry.Group));
  }
  // The texts follow the order of the server's list, not that of the map. If club A with state 2
  // comes before club B with state 0, the texts are A, B while walking the map meets B first, so
  // the two halves must not be paired by position.
  std::vector<ClubMetadata> metadata = JsonConvertExtension::DeserializeObjects<ClubMetadata>(metadataTexts);
  co_return UserClubs(std::move(byState), std::move(metadata));
}

Task<std::pair<std::optional<std::vector<gs::Group>>, std::string>> NetworkService::GetClubList(std::string cursor) {
  // Kept because the cursor itself is moved into the request; on failure the caller gets it back
  // and can ask for the same page again.
  std::string given = cursor;
  auto page = co_await nakamaService().GetUserGroups(std::string(kClubFilter), kClubListPageSize, std::move(cursor));
  if (!page.first) co_return std::pair<std::optional<std::vector<Group>>, std::string>(std::nullopt, std::move(given));
  co_return page;
}

Task<std::pair<std::vector<gs::GroupUser>, std::string>> NetworkService::GetClubMemberList(std::string clubId,
                                                                                          std::string cursor) {
  std::string given = cursor;
  auto page = co_await nakamaService().GetUserGroupMemberList(std::move(clubId), kClubMemberPageSize, std::move(cursor));
  // A failed or empty page is an empty page at the cursor given, never an error.
  if (!page.first) co_return std::pair<std::vector<GroupUser>, std::string>(std::vector<GroupUser>(), std::move(given));
  // On success the cursor returned is the one of the answer, so passing it to the next call
  // continues the list.
  co_return std::pair<std::vector<GroupUser>, std::string>(std::move(*page.first), std::move(page.second));
}

Task<bool> NetworkService::LeaveClubAsync(std::string clubId) {
  const bool done = co_await nakamaService().LeaveUserGroup(std::move(clubId));
  co_return done;
}

Task<bool> NetworkService::UpdateClubProfileAvatar(Group clubData, std::string imageKey) {
  const bool done = co_await nakamaService().UpdateGroupDetail(std::move(clubData), std::move(imageKey));
  co_return done;
}

}  // namespace Lumaville
