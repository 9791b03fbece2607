/*
 * Turns calls on two game server interfaces into traffic to another process, with everything the
 * object holds kept behind one private pointer. Control starts with an authenticate call, whose
 * Session goes into the account, storage and social calls and into SocketConnect. After that the
 * Socket calls name their connection by a session id string. Pushes travel the other way, on
 * reader threads, to the sink given at connect or to a handler registered for their kind.
 * CallOnSocket takes no id: with A connected before B it uses B, and A again once B has closed.
 */
#pragma once
// RemoteGameServer: the game server of a world process reached over HTTP and WebSocket (the
// gateway's protocol, docs/server.md "The world over the network"). Each call is synchronous and
// raises the same failures, with the same classes, messages and codes, as the in-process server;
// a refused connection is the ConnectFailure the client's error classification knows. Every
// SocketConnect opens one WebSocket; its pushes reach the sink from a reader thread, and a closed
// WebSocket (the world stopped or gone) delivers SocketClosedByServer. Safe from any thread.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/gameserver/realtime.hpp"
#include "services/gameserver/server_api.hpp"

namespace lv::services::net {

// Plain settings handed to the constructor by value, so a change to the caller's copy afterwards
// has no effect on a server already built. Only the timeouts carry a ready default; baseUrl must
// be filled in.
struct RemoteServerOptions {
  std::string baseUrl;  // "http://127.0.0.1:PORT"
  // The unit is part of the type: assigning std::chrono::seconds{2} stores 2000. A finer unit such
  // as microseconds needs an explicit duration_cast, because the conversion could lose precision.
  std::chrono::milliseconds connectTimeout{5000};
  // 30000 ms is 30 s, six times the connect limit. Calls are synchronous, so a thread that must
  // stay responsive should not make them directly.
  std::chrono::milliseconds requestTimeout{30000};
  // The local address the connections leave from (on a machine with several); empty: the system's
  // choice.
  std::string localAddress;
};

// One object serves as both interfaces, so a session obtained through the first half can be used
// for sockets through the second. Code that needs only one half can hold a pointer to that base.
class RemoteGameServer final : public gameserver::GameServerApi,
                               public gameserver::RealtimeServerApi {
 public:
  // std::invalid_argument for a base address that is not "http://HOST:PORT".
  explicit RemoteGameServer(RemoteServerOptions options);
  // Closing the sockets is a step of its own because impl_ is a shared_ptr: dropping this
  // reference destroys the Impl only when no other copy of the pointer is left.
  ~RemoteGameServer() override;  // closes the open sockets (their sinks get nothing more)
  // A copy would share the same Impl, and the first of the two to be destroyed would close the
  // other's sockets. Declaring these also suppresses the implicit moves, so an owner that has to
  // pass the server around holds it through a smart pointer.
  RemoteGameServer(const RemoteGameServer&) = delete;
  RemoteGameServer& operator=(const RemoteGameServer&) = delete;

  using Session = gameserver::Session;
  using SessionVars = gameserver::SessionVars;

  // ---- GameServerApi
  Session AuthenticateCustom(const std::string& id, const std::optional<std::string>& username,
                             bool create, const SessionVars& vars,
                             const std::string& credential = std::string()) override;
  Session AuthenticateDevice(const std::string& id, const std::optional<std::string>& username,
                             bool create, const SessionVars& vars) override;
  // The session passed in is const and stays as it was. Callers must store the returned one and
  // use it from then on.
  Session SessionRefresh(const Session& session, const SessionVars& vars) override;
  void SessionLogout(const Session& session) override;
  // Default arguments are chosen by the static type at the call, not by the override that runs. A
  // call through GameServerApi takes that interface's default, so the two declarations must stay
  // equal; the same holds for requestId in CallRpc.
  void LinkCustom(const Session& session, const std::string& id,
                  const std::string& credential = std::string()) override;
  void UnlinkCustom(const Session& session, const std::string& id) override;
  void LinkDevice(const Session& session, const std::string& id) override;
  void UnlinkDevice(const Session& session, const std::string& id) override;
  gameserver::Account GetAccount(const Session& session) override;
  void UpdateAccount(const Session& session, const gameserver::AccountUpdate& update) override;
  gameserver::Rpc CallRpc(const Session& session, const std::string& id,
                          const std::string& payload,
                          const std::string& requestId = std::string()) override;
  std::vector<gameserver::StorageObject> ReadStorageObjects(
      const Session& session, const std::vector<gameserver::StorageObjectId>& ids) override;
  std::vector<gameserver::StorageObjectAck> WriteStorageObjects(
      const Session& session, const std::vector<gameserver::StorageObjectWrite>& writes) override;
  void DeleteStorageObjects(const Session& session,
                            const std::vector<gameserver::StorageObjectId>& ids) override;
  // The position in a listing travels in the cursor argument, so the caller keeps it between
  // pages.
  gameserver::StorageObjectList ListStorageObjects(const Session& session,
                                                   const std::string& collection,
                                                   const std::string& userId, int limit,
                                                   const std::string& cursor) override;
  // The three lists have the same type, so swapped arguments still compile. The order is ids,
  // usernames, facebookIds, and the friend calls below keep ids before usernames too.
  std::vector<gameserver::User> GetUsers(const Session& session,
                                         const std::vector<std::string>& ids,
                                         const std::vector<std::string>& usernames,
                                         const std::vector<std::string>& facebookIds) override;
  // std::nullopt means that no state is given. It is not the same as a value-initialised
  // FriendState, which names whichever state has the value zero.
  gameserver::FriendList ListFriends(const Session& session,
                                     std::optional<gameserver::FriendState> state, int limit,
                                     const std::string& cursor) override;
  void AddFriends(const Session& session, const std::vector<std::string>& ids,
                  const std::vector<std::string>& usernames) override;
  void DeleteFriends(const Session& session, const std::vector<std::string>& ids,
                     const std::vector<std::string>& usernames) override;
  void BlockFriends(const Session& session, const std::vector<std::string>& ids,
                    const std::vector<std::string>& usernames) override;
  gameserver::Group CreateGroup(const Session& session,
                                const gameserver::GroupCreate& group) override;
  void UpdateGroup(const Session& session, const std::string& groupId,
                   const gameserver::GroupUpdate& update) override;
  void DeleteGroup(const Session& session, const std::string& groupId) override;
  gameserver::GroupList ListGroups(const Session& session,
                                   const gameserver::GroupQuery& query) override;
  gameserver::UserGroupList ListUserGroups(const Session& session, const std::string& userId,
                                           std::optional<gameserver::GroupUserState> state,
                                           int limit, const std::string& cursor) override;
  gameserver::GroupUserList ListGroupUsers(const Session& session, const std::string& groupId,
                                           std::optional<gameserver::GroupUserState> state,
                                           int limit, const std::string& cursor) override;
  void JoinGroup(const Session& session, const std::string& groupId) override;
  void LeaveGroup(const Session& session, const std::string& groupId) override;
  void AddGroupUsers(const Session& session, const std::string& groupId,
                     const std::vector<std::string>& userIds) override;
  void KickGroupUsers(const Session& session, const std::string& groupId,
                      const std::vector<std::string>& userIds) override;
  void PromoteGroupUsers(const Session& session, const std::string& groupId,
                         const std::vector<std::string>& userIds) override;
  gameserver::LeaderboardRecordList ListLeaderboardRecords(
      const Session& session, const std::string& boardId,
      const std::vector<std::string>& ownerIds, int limit, const std::string& cursor) override;
  // Unlike the listing above it takes no cursor, so the limit alone sets how much one call can ask
  // for.
  gameserver::LeaderboardRecordList ListLeaderboardRecordsAroundOwner(
      const Session& session, const std::string& boardId, const std::string& ownerId,
      int limit) override;
  // No owner is passed; the session is the only argument that says whose record this is. Score and
  // subscore share a type, so a swap goes unnoticed by the compiler.
  gameserver::LeaderboardRecord WriteLeaderboardRecord(const Session& session,
                                                       const std::string& boardId,
                                                       std::int64_t score, std::int64_t subscore,
                                                       const std::string& metadata) override;
  void DeleteLeaderboardRecord(const Session& session, const std::string& boardId) override;

  // ---- RealtimeServerApi
  gameserver::UserPresence SocketConnect(const Session& session, bool appearOnline,
                                         const std::string& langTag,
                                         std::shared_ptr<gameserver::RealtimeSink> sink) override;
  // Takes the id string rather than the Session, as the other Socket calls after SocketConnect do.
  void SocketDisconnect(const std::string& sessionId) override;
  gameserver::IMatch SocketCreateMatch(const std::string& sessionId,
                                       const std::optional<std::string>& name) override;
  gameserver::IMatch SocketJoinMatch(const std::string& sessionId, const std::string& matchId,
                                     const std::map<std::string, std::string>& metadata) override;
  gameserver::IMatch SocketJoinMatchByToken(const std::string& sessionId,
                                            const std::string& token) override;
  void SocketLeaveMatch(const std::string& sessionId, const std::string& matchId) override;
  // The payload is a std::string with its own length, so it can hold zero bytes; building it from
  // a bare char pointer would cut it at the first one.
  void SocketSendMatchState(const std::string& sessionId, const std::string& matchId,
                            std::int64_t opCode, const std::string& state,
                            const std::vector<gameserver::UserPresence>& presences) override;
  // Persistence comes before hidden, and two adjacent bools can be swapped without a compile
  // error.
  gameserver::IChannel SocketJoinChat(const std::string& sessionId, const std::string& target,
                                      gameserver::ChannelType type, bool persistence,
                                      bool hidden) override;
  void SocketLeaveChat(const std::string& sessionId, const std::string& channelId) override;
  gameserver::IChannelMessageAck SocketWriteChatMessage(const std::string& sessionId,
                                                        const std::string& channelId,
                                                        const std::string& content) override;
  gameserver::IChannelMessageAck SocketUpdateChatMessage(const std::string& sessionId,
                                                         const std::string& channelId,
                                                         const std::string& messageId,
                                                         const std::string& content) override;
  gameserver::IChannelMessageAck SocketRemoveChatMessage(const std::string& sessionId,
                                                         const std::string& channelId,
                                                         const std::string& messageId) override;
  gameserver::IStatus SocketFollowUsers(const std::string& sessionId,
                                        const std::vector<std::string>& userIds,
                                        const std::vector<std::string>& usernames) override;
  // Accepts user ids only, while SocketFollowUsers also takes usernames. A caller that followed by
  // name needs the matching id to undo it.
  void SocketUnfollowUsers(const std::string& sessionId,
                           const std::vector<std::string>& userIds) override;
  // An absent status and a present but empty one are different arguments; keep that distinction
  // when passing the value on.
  void SocketUpdateStatus(const std::string& sessionId,
                          const std::optional<std::string>& status) override;
  gameserver::IParty SocketCreateParty(const std::string& sessionId, bool open,
                                       std::int32_t maxSize) override;
  gameserver::IParty SocketJoinParty(const std::string& sessionId,
                                     const std::string& partyId) override;
  void SocketLeaveParty(const std::string& sessionId, const std::string& partyId) override;
  void SocketCloseParty(const std::string& sessionId, const std::string& partyId) override;
  void SocketSendPartyData(const std::string& sessionId, const std::string& partyId,
                           std::int64_t opCode, const std::string& data) override;
  gameserver::IApiChannelMessageList ListChannelMessages(const Session& session,
                                                         const std::string& channelId, int limit,
                                                         bool forward,
                                                         const std::string& cursor) override;
  // Each optional filter separates "not given" from a value: min of 0 is a bound, nullopt is none.
  // Authoritative therefore has three cases: nullopt, true and false.
  gameserver::IApiMatchList ListMatches(const Session& session, std::optional<std::int32_t> min,
                                        std::optional<std::int32_t> max, int limit,
                                        std::optional<bool> authoritative,
                                        const std::optional<std::string>& label) override;
  gameserver::IApiNotificationList ListNotifications(const Session& session, int limit,
                                                     const std::string& cacheableCursor) override;
  void DeleteNotifications(const Session& session, const std::vector<std::string>& ids) override;

  // ---- the realtime socket's further operations (the voice channels)
  // A frame of the kind with the arguments' JSON text on the socket connected last that is still
  // open; the result's JSON text. Throws what the world answered; SocketNotConnectedException
  // when no socket is open.
  std::string CallOnSocket(std::string_view op, std::string argsJson);
  // The pushes of that kind ({"push": KIND, "event": {...}}) of every socket go to the handler
  // (the event's JSON text), on a reader thread. Set before the sockets connect.
  using PushHandler = std::function<void(const std::string& eventJson)>;
  // For {"push": "k", "event": {"a": 1}} the handler set for "k" receives {"a": 1}, without the
  // wrapper. It runs off the caller's thread, so whatever it captures must outlive the pushes and
  // be guarded if other threads use it.
  void SetPushHandler(std::string kind, PushHandler handler);
  // The handler hears that a realtime socket connected, on the connecting thread, after the
  // socket is the one CallOnSocket uses (null: nobody).
  void SetSocketOpenedHandler(std::function<void()> handler);

  // Only declared here, so its layout can change without recompiling the users of this header.
  // Being public lets helpers outside the class name the type, though they need its definition to
  // do anything with its contents.
  struct Impl;

 private:
  // The only data member, so both interfaces work on the same state. A shared_ptr accepts the
  // incomplete type because its deleter is fixed where the Impl is created.
  std::shared_ptr<Impl> impl_;
};

}  // namespace lv::services::net
