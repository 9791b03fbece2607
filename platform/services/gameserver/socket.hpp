#pragma once
// The realtime socket of the game-server client: one connection for matches, chat, status,
// notifications and parties, with its pushes raised as events (on the main thread by default).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "engine/tasks.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/realtime.hpp"

namespace lv::services::gameserver {

// The socket. Every operation is a task that fails (its exception rethrown at the await) with:
// SocketNotConnectedException when the socket is not connected (nothing was sent; LeaveMatchAsync
// is the exception: on a closed socket it completes, the server having dropped the presence
// already, so local clean-up runs); ApiResponseException for what the server refuses ("Match not
// found", "Must join channel before sending messages", ...).
//
// Events: with useMainThread, every push is queued on lv::engine::MainThreadDispatcher and raised
// in the next tick; without, it is raised on the thread that made the server act. Match-state and
// match-presence events are raised only for a match the socket is in when the event is raised:
// traffic of a match it has left (or of a former connection) is dropped.
class ISocket {
 public:
  virtual ~ISocket() = default;

  template <class T>
  using Task = lv::engine::Task<T>;

  // ---- connection
  // Connects as the session's user. Fails with ApiResponseException (Unauthenticated) for a bad
  // session, WebException (ConnectFailure) when refused, TaskCanceledException when no answer
  // comes within connectTimeoutSec (on the unscaled clock), lv::ArgumentOutOfRange for a time-out
  // below 1. Connecting a connected socket completes at once and keeps the connection.
  virtual Task<void> ConnectAsync(Session session, bool appearOnline = false,
                                  int connectTimeoutSec = 30, std::string langTag = "en") = 0;
  // Closes the connection (nothing happens when not connected); Closed is raised.
  virtual Task<void> CloseAsync() = 0;
  virtual bool IsConnected() const = 0;
  virtual bool IsConnecting() const = 0;
  // This connection's presence (empty when not connected).
  virtual UserPresence Self() const = 0;

  virtual lv::Event<>& Connected() = 0;
  // Raised once per connection that ends: by CloseAsync or by the server.
  virtual lv::Event<>& Closed() = 0;
  virtual lv::Event<std::shared_ptr<const Exception>>& ReceivedError() = 0;
  virtual lv::Event<const IMatchState&>& ReceivedMatchState() = 0;
  virtual lv::Event<const IMatchPresenceEvent&>& ReceivedMatchPresence() = 0;
  virtual lv::Event<const IApiChannelMessage&>& ReceivedChannelMessage() = 0;
  virtual lv::Event<const IChannelPresenceEvent&>& ReceivedChannelPresence() = 0;
  virtual lv::Event<const IApiNotification&>& ReceivedNotification() = 0;
  virtual lv::Event<const IStatusPresenceEvent&>& ReceivedStatusPresence() = 0;
  virtual lv::Event<const IParty&>& ReceivedParty() = 0;
  virtual lv::Event<const IPartyPresenceEvent&>& ReceivedPartyPresence() = 0;
  virtual lv::Event<const IPartyData&>& ReceivedPartyData() = 0;
  virtual lv::Event<const IPartyClose&>& ReceivedPartyClose() = 0;

  // ---- matches
  virtual Task<IMatch> CreateMatchAsync(std::optional<std::string> name = std::nullopt) = 0;
  virtual Task<IMatch> JoinMatchAsync(std::string matchId,
                                      std::map<std::string, std::string> metadata = {}) = 0;
  virtual Task<IMatch> JoinMatchByTokenAsync(std::string token) = 0;
  virtual Task<void> LeaveMatchAsync(std::string matchId) = 0;
  // presences empty: every presence of the match (the sender included).
  virtual Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode,
                                         std::string state,
                                         std::vector<UserPresence> presences = {}) = 0;
  // The matches this socket is in.
  virtual std::vector<std::string> JoinedMatches() const = 0;

  // ---- chat
  virtual Task<IChannel> JoinChatAsync(std::string target, ChannelType type,
                                       bool persistence = false, bool hidden = false) = 0;
  virtual Task<void> LeaveChatAsync(std::string channelId) = 0;
  virtual Task<IChannelMessageAck> WriteChatMessageAsync(std::string channelId,
                                                         std::string content) = 0;
  virtual Task<IChannelMessageAck> UpdateChatMessageAsync(std::string channelId,
                                                          std::string messageId,
                                                          std::string content) = 0;
  virtual Task<IChannelMessageAck> RemoveChatMessageAsync(std::string channelId,
                                                          std::string messageId) = 0;

  // ---- status
  virtual Task<IStatus> FollowUsersAsync(std::vector<std::string> userIds,
                                         std::vector<std::string> usernames = {}) = 0;
  virtual Task<void> UnfollowUsersAsync(std::vector<std::string> userIds) = 0;
  // nullopt: appear offline.
  virtual Task<void> UpdateStatusAsync(std::optional<std::string> status) = 0;

  // ---- parties
  virtual Task<IParty> CreatePartyAsync(bool open, std::int32_t maxSize) = 0;
  virtual Task<IParty> JoinPartyAsync(std::string partyId) = 0;
  virtual Task<void> LeavePartyAsync(std::string partyId) = 0;
  virtual Task<void> ClosePartyAsync(std::string partyId) = 0;
  virtual Task<void> SendPartyDataAsync(std::string partyId, std::int64_t opCode,
                                        std::string data) = 0;
};

// A socket over the client's backend, which must be a RealtimeServerApi (LocalServer is);
// std::invalid_argument otherwise. The backend must outlive the socket.
std::shared_ptr<ISocket> NewSocket(Client& client, bool useMainThread = true);

// ---- the request side of the realtime features, over the client's backend (run on a worker of
// the pool, continued on the main thread; the client's retries and time-out do not apply).
lv::engine::Task<IApiChannelMessageList> ListChannelMessagesAsync(
    Client& client, Session session, std::string channelId, int limit = 100,
    bool forward = true, std::string cursor = std::string());
lv::engine::Task<IApiMatchList> ListMatchesAsync(Client& client, Session session,
                                                 std::optional<std::int32_t> min,
                                                 std::optional<std::int32_t> max, int limit = 100,
                                                 std::optional<bool> authoritative = std::nullopt,
                                                 std::optional<std::string> label = std::nullopt);
lv::engine::Task<IApiNotificationList> ListNotificationsAsync(
    Client& client, Session session, int limit = 100, std::string cacheableCursor = std::string());
lv::engine::Task<void> DeleteNotificationsAsync(Client& client, Session session,
                                                std::vector<std::string> ids);

}  // namespace lv::services::gameserver
