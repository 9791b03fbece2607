#pragma once
// The chat module's registry of joined channels (ChatChannelGroup) and the joins and leaves of each
// category (JoinLeaveChat): the system room "system_" + the player's name, the zone room of the
// current match, the one "World Chat" room, the club's group channel and the direct channels.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks.hpp"
#include "net/realtime/chat_records.hpp"

namespace Lumaville {

class ChatChannelGroup {
 public:
  using UserPresence = lv::services::gameserver::UserPresence;
  using ChannelPtr = std::shared_ptr<ChatChannel>;
  using PrivateChannelPtr = std::shared_ptr<PrivateChatChannel>;

  // Under its id and its category, replacing what was there.
  void AddChannel(ChannelPtr channel);
  // Under its id, only when no private channel has that id (an existing one stays).
  void AddPrivateChannel(PrivateChannelPtr channel);
  // direct: the private channel of that id; otherwise the id's entry and the category's entry.
  void RemoveChannel(const std::string& channelId, ChatRoomCategory category);

  // None (empty) for direct and for a category without a channel.
  std::string GetChannelIdByCategory(ChatRoomCategory category) const;
  ChannelPtr GetChannelByCategory(ChatRoomCategory category) const;
  // A non-private channel of that id, else a private one, else none; none for an empty id.
  ChannelPtr GetChannelByChannelId(const std::string& channelId) const;
  PrivateChannelPtr GetPrivateChatChannel(const std::string& channelId) const;
  // The id of the first private channel whose remote user is that user.
  bool IsPrivateChannelExistByUserId(const std::string& userId, std::string& channelId) const;
  // The category the channel of that id is registered under; false and none when not found.
  bool GetCategoryByChannelId(const std::string& channelId, ChatRoomCategory& category) const;

  // Presences seen in channels not (yet) registered.
  void OnReceiveMissingChannelUserPresence(const std::string& channelId, const std::vector<UserPresence>& joins,
                                           const std::vector<UserPresence>& leaves);
  void AddMissingUser(const std::string& channelId, const std::string& userId);
  bool HasMissingUser(const std::string& channelId, const std::string& userId) const;
  void RemoveMissingUser(const std::string& channelId, const std::string& userId);
  // The buffered users of a channel (none when the channel has no entry), and the entry's removal.
  const std::vector<std::string>* MissingUsers(const std::string& channelId) const;
  void RemoveMissingEntry(const std::string& channelId);

  const std::map<std::string, ChannelPtr>& ChatChannelIdByChannelIdDict() const { return byId_; }
  const std::map<std::string, PrivateChannelPtr>& PrivateChatChannelIdByChannelIdDict() const { return privateById_; }
  const std::map<ChatRoomCategory, ChannelPtr>& ChatChannelIdByCategoryDict() const { return byCategory_; }

 private:
  std::map<std::string, ChannelPtr> byId_;
  std::map<std::string, PrivateChannelPtr> privateById_;
  std::map<ChatRoomCategory, ChannelPtr> byCategory_;
  std::map<std::string, std::vector<std::string>> missingUsers_;
};

// Joins and leaves the chat module's channels. Every join asks for a persistent channel that is not
// hidden. Main thread.
class JoinLeaveChat {
 public:
  using Task = lv::engine::Task<void>;
  // Loads the newest history of a channel into it (the chat module's LoadChatHistory).
  using HistoryLoader = std::function<lv::engine::Task<void>(std::shared_ptr<ChatChannel>)>;

  static constexpr std::string_view WorldChatRoomname = kWorldChatRoom;
  static constexpr std::string_view SystemChatPrefix = "system_";

  JoinLeaveChat(ChatChannelGroup& group, HistoryLoader historyLoader);

  // The zone channel of the joined match; then, until all three have joined once, the system, world
  // and club channels. A failure is logged ("Init chat room new match fail <...>") and not passed on.
  lv::engine::Task<void> InitChatRoomOnJoinedNewMatch(std::string joinedMatchId);
  // After the socket came back: system, world and club again, the zone forgotten, every private
  // channel joined again (the registered objects stay).
  lv::engine::Task<void> RefreshChatChannelOnReconnectSocket();

  lv::engine::Task<bool> JoinZoneChat(std::string matchId);
  lv::engine::Task<bool> JoinWorldChat();
  lv::engine::Task<bool> JoinSystemChat();
  // True at once for a player in no club.
  lv::engine::Task<bool> JoinClubChat();
  // The channel's id, or none when the join (or a history load it needs) failed.
  lv::engine::Task<std::optional<std::string>> JoinRoom(std::string roomName, ChatRoomCategory category);
  lv::engine::Task<bool> JoinGroupChat(std::string groupId, ChatRoomCategory category);
  lv::engine::Task<std::shared_ptr<PrivateChatChannel>> JoinPrivateChat(std::string targetUserId,
                                                                        std::string targetUsername);
  // The channel of one category joined again (after a refused write); results are ignored.
  lv::engine::Task<void> ReJoinChatByCategory(ChatRoomCategory category, std::string remoteUserId,
                                              std::string remoteUsername);
  lv::engine::Task<bool> LeaveChatRoomByChannelId(std::string channelId, ChatRoomCategory category);
  // Leaves the channel registered under the category (the club's), when there is one.
  lv::engine::Task<void> LeaveChatRoom(ChatRoomCategory category);

  // Whether the system, world and club channels have all joined.
  bool IsInit() const { return isInit_; }

 private:
  lv::engine::Task<void> InitSteps(std::string joinedMatchId);
  lv::engine::Task<void> TryLoadHistory(std::shared_ptr<ChatChannel> channel);
  static bool LoadsHistory(ChatRoomCategory category);

  ChatChannelGroup& group_;
  HistoryLoader historyLoader_;
  bool isInit_ = false;
};

}  // namespace Lumaville
