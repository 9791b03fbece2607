#pragma once
// The records of the realtime channel (matches, chat, status, notifications, parties) and the
// synchronous realtime server interface a socket talks to; LocalServer implements it in process.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "services/gameserver/errors.hpp"
#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {

// One socket of one user, as others see it. SessionId names the socket connection.
struct UserPresence {
  std::string UserId;
  std::string SessionId;
  std::string Username;
  bool Persistence = false;
  std::string Status;
  bool operator==(const UserPresence& o) const {
    return UserId == o.UserId && SessionId == o.SessionId;
  }
};

// A match as its joiner sees it. Presences: the others in the match; Self: the joiner.
struct IMatch {
  std::string Id;
  bool Authoritative = false;
  std::string Label;  // whatever text the match carries (JSON by custom), may be empty
  std::int32_t Size = 0;
  std::vector<UserPresence> Presences;
  UserPresence Self;
};

// One message of a match. UserPresence: the sender (a handler's push names one, or none).
struct IMatchState {
  std::string MatchId;
  std::int64_t OpCode = 0;
  std::string State;  // the payload bytes
  std::optional<gameserver::UserPresence> UserPresence;
};

// A match message as the server pushes it: made once per message and shared by all its receivers.
using SharedMatchState = std::shared_ptr<const IMatchState>;

struct IMatchPresenceEvent {
  std::string MatchId;
  std::vector<UserPresence> Joins;
  std::vector<UserPresence> Leaves;
};

// An entry of a match listing.
struct IApiMatch {
  std::string MatchId;
  bool Authoritative = false;
  std::string Label;
  std::int32_t Size = 0;
  // The authoritative match's handler; empty for a relayed match.
  std::string HandlerName;
};

struct IApiMatchList {
  std::vector<IApiMatch> Matches;
};

enum class ChannelType : int { Room = 1, DirectMessage = 2, Group = 3 };

struct IChannel {
  std::string Id;
  std::vector<UserPresence> Presences;  // the others in the channel (hidden ones left out)
  UserPresence Self;
  std::string RoomName;   // Room
  std::string GroupId;    // Group
  std::string UserIdOne;  // DirectMessage: the pair, in id order
  std::string UserIdTwo;
};

// Message codes: 0 a chat message, 1 an update of one, 2 its removal.
struct IApiChannelMessage {
  std::string ChannelId;
  std::string MessageId;
  std::int32_t Code = 0;
  std::string SenderId;
  std::string Username;
  std::string Content;  // JSON object text
  std::string CreateTime;
  std::string UpdateTime;
  bool Persistent = false;
  std::string RoomName;
  std::string GroupId;
  std::string UserIdOne;
  std::string UserIdTwo;
};

struct IChannelMessageAck {
  std::string ChannelId;
  std::string MessageId;
  std::int32_t Code = 0;
  std::string Username;
  std::string CreateTime;
  std::string UpdateTime;
  bool Persistent = false;
};

// A page of channel history. NextCursor continues in the listing's direction, PrevCursor goes
// back; both are empty at the ends.
struct IApiChannelMessageList {
  std::vector<IApiChannelMessage> Messages;
  std::string NextCursor;
  std::string PrevCursor;
};

struct IChannelPresenceEvent {
  std::string ChannelId;
  std::vector<UserPresence> Joins;
  std::vector<UserPresence> Leaves;
};

struct IApiNotification {
  std::string Id;
  std::string Subject;
  std::string Content;  // JSON object text
  std::int32_t Code = 0;
  std::string SenderId;
  std::string CreateTime;
  bool Persistent = false;
};

struct IApiNotificationList {
  std::vector<IApiNotification> Notifications;
  std::string CacheableCursor;  // empty when no page follows
};

// The online followed users and their status, as a follow answers it.
struct IStatus {
  std::vector<UserPresence> Presences;
};

// Joins carry the new status; a status change is a leave of the old one and a join of the new.
struct IStatusPresenceEvent {
  std::vector<UserPresence> Joins;
  std::vector<UserPresence> Leaves;
};

struct IParty {
  std::string Id;
  bool Open = true;
  std::int32_t MaxSize = 0;
  UserPresence Self;
  UserPresence Leader;
  std::vector<UserPresence> Presences;  // every member, the leader included
};

struct IPartyPresenceEvent {
  std::string PartyId;
  std::vector<UserPresence> Joins;
  std::vector<UserPresence> Leaves;
};

struct IPartyData {
  std::string PartyId;
  UserPresence Presence;  // the sender
  std::int64_t OpCode = 0;
  std::string Data;
};

struct IPartyClose {
  std::string PartyId;
};

// The server closed the connection (a drop, a sign-out elsewhere...).
struct SocketClosedByServer {
  std::string reason;
};

// The server reports a failure on the connection.
struct SocketErrorEvent {
  std::shared_ptr<const Exception> error;
};

// What the server pushes to one socket. A match message is shared (SharedMatchState, never null).
using RealtimeEvent =
    std::variant<SharedMatchState, IMatchPresenceEvent, IApiChannelMessage, IChannelPresenceEvent,
                 IApiNotification, IStatusPresenceEvent, IParty, IPartyPresenceEvent, IPartyData,
                 IPartyClose, SocketClosedByServer, SocketErrorEvent>;

// Receives the pushes of one connection. Called from whatever thread made the server act, never
// with the server's lock held, so it may call the server back.
class RealtimeSink {
 public:
  virtual ~RealtimeSink() = default;
  virtual void Deliver(RealtimeEvent event) = 0;
};

// The opcode of a match message: type * 1000 + code, 0 <= code <= 999. Types: 0 client to client
// (relayed to every chosen presence, the sender included), 1 a request (only the match's handler
// gets it), 2 a response, 3 a request's error, 5 a push (2, 3 and 5 come from the server only).
inline constexpr std::int64_t kOpCodeTypeClientToClient = 0;
inline constexpr std::int64_t kOpCodeTypeClientRequest = 1;
inline constexpr std::int64_t kOpCodeTypeServerResponse = 2;
inline constexpr std::int64_t kOpCodeTypeRpcError = 3;
inline constexpr std::int64_t kOpCodeTypeServerPush = 5;
inline constexpr std::int64_t OpCodeType(std::int64_t opCode) { return opCode / 1000; }

// The failure of a realtime call on a socket that is not connected: nothing was sent.
class SocketNotConnectedException final : public Exception {
 public:
  SocketNotConnectedException() : Exception(std::string(kMessage)) {}
  std::string_view TypeName() const noexcept override { return kTypeName; }
  std::shared_ptr<const Exception> Clone() const override {
    return std::make_shared<SocketNotConnectedException>(*this);
  }
  [[noreturn]] void Throw() const override { throw *this; }
  static constexpr std::string_view kTypeName = "SocketNotConnectedException";
  static constexpr std::string_view kMessage = "Socket is not connected.";
};

// The server side of sockets. sessionId: the connection SocketConnect returned. Every call throws
// ApiResponseException for bad input (unknown match "Match not found", a chat write outside the
// channel "Must join channel before sending messages", ...) and SocketNotConnectedException for a
// connection the server no longer has.
class RealtimeServerApi {
 public:
  virtual ~RealtimeServerApi() = default;

  // A new connection for the session's user; its pushes go to the sink. Throws
  // ApiResponseException (Unauthenticated) for a bad or expired session, WebException
  // (ConnectFailure) when connects are refused, ConnectHangs when the connect never answers.
  virtual UserPresence SocketConnect(const Session& session, bool appearOnline,
                                     const std::string& langTag,
                                     std::shared_ptr<RealtimeSink> sink) = 0;
  // Ends the connection (its matches, chats, parties and status are left); unknown ids are ignored.
  virtual void SocketDisconnect(const std::string& sessionId) = 0;

  virtual IMatch SocketCreateMatch(const std::string& sessionId,
                                   const std::optional<std::string>& name) = 0;
  virtual IMatch SocketJoinMatch(const std::string& sessionId, const std::string& matchId,
                                 const std::map<std::string, std::string>& metadata) = 0;
  virtual IMatch SocketJoinMatchByToken(const std::string& sessionId, const std::string& token) = 0;
  virtual void SocketLeaveMatch(const std::string& sessionId, const std::string& matchId) = 0;
  // presences empty: every presence of the match.
  virtual void SocketSendMatchState(const std::string& sessionId, const std::string& matchId,
                                    std::int64_t opCode, const std::string& state,
                                    const std::vector<UserPresence>& presences) = 0;

  virtual IChannel SocketJoinChat(const std::string& sessionId, const std::string& target,
                                  ChannelType type, bool persistence, bool hidden) = 0;
  virtual void SocketLeaveChat(const std::string& sessionId, const std::string& channelId) = 0;
  virtual IChannelMessageAck SocketWriteChatMessage(const std::string& sessionId,
                                                    const std::string& channelId,
                                                    const std::string& content) = 0;
  virtual IChannelMessageAck SocketUpdateChatMessage(const std::string& sessionId,
                                                     const std::string& channelId,
                                                     const std::string& messageId,
                                                     const std::string& content) = 0;
  virtual IChannelMessageAck SocketRemoveChatMessage(const std::string& sessionId,
                                                     const std::string& channelId,
                                                     const std::string& messageId) = 0;

  virtual IStatus SocketFollowUsers(const std::string& sessionId,
                                    const std::vector<std::string>& userIds,
                                    const std::vector<std::string>& usernames) = 0;
  virtual void SocketUnfollowUsers(const std::string& sessionId,
                                   const std::vector<std::string>& userIds) = 0;
  // nullopt: appear offline.
  virtual void SocketUpdateStatus(const std::string& sessionId,
                                  const std::optional<std::string>& status) = 0;

  virtual IParty SocketCreateParty(const std::string& sessionId, bool open,
                                   std::int32_t maxSize) = 0;
  virtual IParty SocketJoinParty(const std::string& sessionId, const std::string& partyId) = 0;
  virtual void SocketLeaveParty(const std::string& sessionId, const std::string& partyId) = 0;
  virtual void SocketCloseParty(const std::string& sessionId, const std::string& partyId) = 0;
  virtual void SocketSendPartyData(const std::string& sessionId, const std::string& partyId,
                                   std::int64_t opCode, const std::string& data) = 0;

  // ---- the request side of the realtime features
  // forward true: oldest first. limit 0 gives 100; outside 1..100 fails.
  virtual IApiChannelMessageList ListChannelMessages(const Session& session,
                                                     const std::string& channelId, int limit,
                                                     bool forward, const std::string& cursor) = 0;
  // Matches with min <= size <= max (nullopt: no bound), of the authority asked (nullopt: both),
  // with exactly that label when one is given. limit 0 gives 100.
  virtual IApiMatchList ListMatches(const Session& session, std::optional<std::int32_t> min,
                                    std::optional<std::int32_t> max, int limit,
                                    std::optional<bool> authoritative,
                                    const std::optional<std::string>& label) = 0;
  // The caller's persistent notifications, oldest first.
  virtual IApiNotificationList ListNotifications(const Session& session, int limit,
                                                 const std::string& cacheableCursor) = 0;
  virtual void DeleteNotifications(const Session& session,
                                   const std::vector<std::string>& ids) = 0;
};

// A connect that never answers (fault injection): the socket waits out its connect time-out.
class ConnectHangs final : public std::exception {
 public:
  const char* what() const noexcept override { return "the connect was not answered"; }
};

}  // namespace lv::services::gameserver
