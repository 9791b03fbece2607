#pragma once
// The game server as the client library sees it, one synchronous call per operation; LocalServer
// implements it in process, the asynchronous client wraps each call in a task and adds retries.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {

// Operation names, as the request log records them and fault injection addresses them.
// A remote procedure is "rpc:" followed by its id (RpcOperation).
namespace operation {
inline constexpr std::string_view AuthenticateCustom = "authenticate_custom";
inline constexpr std::string_view AuthenticateDevice = "authenticate_device";
inline constexpr std::string_view SessionRefresh = "session_refresh";
inline constexpr std::string_view SessionLogout = "session_logout";
inline constexpr std::string_view LinkCustom = "link_custom";
inline constexpr std::string_view UnlinkCustom = "unlink_custom";
inline constexpr std::string_view LinkDevice = "link_device";
inline constexpr std::string_view UnlinkDevice = "unlink_device";
inline constexpr std::string_view GetAccount = "get_account";
inline constexpr std::string_view UpdateAccount = "update_account";
inline constexpr std::string_view ReadStorage = "read_storage";
inline constexpr std::string_view WriteStorage = "write_storage";
inline constexpr std::string_view DeleteStorage = "delete_storage";
inline constexpr std::string_view ListStorage = "list_storage";
inline constexpr std::string_view GetUsers = "get_users";
inline constexpr std::string_view ListFriends = "list_friends";
inline constexpr std::string_view AddFriends = "add_friends";
inline constexpr std::string_view DeleteFriends = "delete_friends";
inline constexpr std::string_view BlockFriends = "block_friends";
inline constexpr std::string_view CreateGroup = "create_group";
inline constexpr std::string_view UpdateGroup = "update_group";
inline constexpr std::string_view DeleteGroup = "delete_group";
inline constexpr std::string_view ListGroups = "list_groups";
inline constexpr std::string_view ListUserGroups = "list_user_groups";
inline constexpr std::string_view ListGroupUsers = "list_group_users";
inline constexpr std::string_view JoinGroup = "join_group";
inline constexpr std::string_view LeaveGroup = "leave_group";
inline constexpr std::string_view AddGroupUsers = "add_group_users";
inline constexpr std::string_view KickGroupUsers = "kick_group_users";
inline constexpr std::string_view PromoteGroupUsers = "promote_group_users";
inline constexpr std::string_view ListLeaderboardRecords = "list_leaderboard_records";
inline constexpr std::string_view ListLeaderboardRecordsAroundOwner =
    "list_leaderboard_records_around_owner";
inline constexpr std::string_view WriteLeaderboardRecord = "write_leaderboard_record";
inline constexpr std::string_view DeleteLeaderboardRecord = "delete_leaderboard_record";
}  // namespace operation

inline std::string RpcOperation(std::string_view rpcId) { return "rpc:" + std::string(rpcId); }
// The HTTP header a remote procedure's request id travels in.
inline constexpr std::string_view kRequestIdHeader = "X-Request-Id";

using SessionVars = std::map<std::string, std::string>;

// Each call takes the session (only its tokens are read: the server trusts nothing else in it) and
// plain records, and returns a record or throws one of the failures of errors.hpp.
class GameServerApi {
 public:
  virtual ~GameServerApi() = default;

  // ---- sessions and accounts
  // Signs in by custom id (6 to 128 bytes) or device id (10 to 128 bytes). An unknown id creates
  // an account when create is set (with the given user name, or a generated one), else fails with
  // a not-found error. The user name of an existing account is left as it is. credential: the
  // proof of the custom id a server with an id check asks for (the identity's id token of the user
  // the id names; LocalServer::SetIdCheck); a secret, never logged.
  virtual Session AuthenticateCustom(const std::string& id,
                                     const std::optional<std::string>& username, bool create,
                                     const SessionVars& vars,
                                     const std::string& credential = std::string()) = 0;
  virtual Session AuthenticateDevice(const std::string& id,
                                     const std::optional<std::string>& username, bool create,
                                     const SessionVars& vars) = 0;
  // New tokens from the session's refresh token; vars replace the session's when not empty.
  virtual Session SessionRefresh(const Session& session, const SessionVars& vars) = 0;
  // Revokes both tokens of the session.
  virtual void SessionLogout(const Session& session) = 0;
  // The custom id of the account is replaced by the new one (proven by the credential as for a
  // sign-in); a device id is added.
  virtual void LinkCustom(const Session& session, const std::string& id,
                          const std::string& credential = std::string()) = 0;
  virtual void UnlinkCustom(const Session& session, const std::string& id) = 0;
  virtual void LinkDevice(const Session& session, const std::string& id) = 0;
  virtual void UnlinkDevice(const Session& session, const std::string& id) = 0;
  virtual Account GetAccount(const Session& session) = 0;
  virtual void UpdateAccount(const Session& session, const AccountUpdate& update) = 0;

  // ---- remote procedures: the handler's answer text, or an API error with the handler's text.
  // requestId names one logical request of the caller: its retries carry the same one, so the
  // server can answer a repeat without doing the work again ("" for none).
  virtual Rpc CallRpc(const Session& session, const std::string& id,
                      const std::string& payload, const std::string& requestId = std::string()) = 0;

  // ---- storage
  // The readable objects among the ids, in the order asked; missing or unreadable ones are left
  // out.
  virtual std::vector<StorageObject> ReadStorageObjects(
      const Session& session, const std::vector<StorageObjectId>& ids) = 0;
  // Writes into the caller's storage, all or nothing.
  virtual std::vector<StorageObjectAck> WriteStorageObjects(
      const Session& session, const std::vector<StorageObjectWrite>& writes) = 0;
  // Deletes the caller's own objects (UserId of the ids is not read), all or nothing.
  virtual void DeleteStorageObjects(const Session& session,
                                    const std::vector<StorageObjectId>& ids) = 0;
  // One page of a collection in key order. userId = the caller: all the caller's readable objects;
  // another user: that user's public objects; "": the public objects of every owner and the system.
  // limit 1 to 100 (0 = 100).
  virtual StorageObjectList ListStorageObjects(const Session& session,
                                               const std::string& collection,
                                               const std::string& userId, int limit,
                                               const std::string& cursor) = 0;

  // ---- users: by ids, user names and social ids; unknown ones are left out.
  virtual std::vector<User> GetUsers(const Session& session, const std::vector<std::string>& ids,
                                     const std::vector<std::string>& usernames,
                                     const std::vector<std::string>& facebookIds) = 0;

  // ---- friends (limit 1 to 1000, 0 = 100)
  virtual FriendList ListFriends(const Session& session, std::optional<FriendState> state,
                                 int limit, const std::string& cursor) = 0;
  // Invites; accepts when the other already invited the caller.
  virtual void AddFriends(const Session& session, const std::vector<std::string>& ids,
                          const std::vector<std::string>& usernames) = 0;
  // Removes friends, invites either way and the caller's own blocks.
  virtual void DeleteFriends(const Session& session, const std::vector<std::string>& ids,
                             const std::vector<std::string>& usernames) = 0;
  virtual void BlockFriends(const Session& session, const std::vector<std::string>& ids,
                            const std::vector<std::string>& usernames) = 0;

  // ---- groups (limits 1 to 100, 0 = 100)
  virtual Group CreateGroup(const Session& session, const GroupCreate& group) = 0;
  virtual void UpdateGroup(const Session& session, const std::string& groupId,
                           const GroupUpdate& update) = 0;
  virtual void DeleteGroup(const Session& session, const std::string& groupId) = 0;
  virtual GroupList ListGroups(const Session& session, const GroupQuery& query) = 0;
  virtual UserGroupList ListUserGroups(const Session& session, const std::string& userId,
                                       std::optional<GroupUserState> state, int limit,
                                       const std::string& cursor) = 0;
  virtual GroupUserList ListGroupUsers(const Session& session, const std::string& groupId,
                                       std::optional<GroupUserState> state, int limit,
                                       const std::string& cursor) = 0;
  // Open group: the caller becomes a member; closed group: a join request.
  virtual void JoinGroup(const Session& session, const std::string& groupId) = 0;
  virtual void LeaveGroup(const Session& session, const std::string& groupId) = 0;
  virtual void AddGroupUsers(const Session& session, const std::string& groupId,
                             const std::vector<std::string>& userIds) = 0;
  virtual void KickGroupUsers(const Session& session, const std::string& groupId,
                              const std::vector<std::string>& userIds) = 0;
  // One step up: join request -> member -> admin -> superadmin.
  virtual void PromoteGroupUsers(const Session& session, const std::string& groupId,
                                 const std::vector<std::string>& userIds) = 0;

  // ---- leaderboards
  // One page of the board in rank order (limit 1 to 100; 0 = no page, owner records only) and the
  // records of the given owners.
  virtual LeaderboardRecordList ListLeaderboardRecords(const Session& session,
                                                       const std::string& boardId,
                                                       const std::vector<std::string>& ownerIds,
                                                       int limit, const std::string& cursor) = 0;
  // Up to limit records with the owner's in the middle (empty when the owner has none).
  virtual LeaderboardRecordList ListLeaderboardRecordsAroundOwner(const Session& session,
                                                                  const std::string& boardId,
                                                                  const std::string& ownerId,
                                                                  int limit) = 0;
  virtual LeaderboardRecord WriteLeaderboardRecord(const Session& session,
                                                   const std::string& boardId, std::int64_t score,
                                                   std::int64_t subscore,
                                                   const std::string& metadata) = 0;
  virtual void DeleteLeaderboardRecord(const Session& session, const std::string& boardId) = 0;
};

}  // namespace lv::services::gameserver
