#pragma once
// The records of the game-server client API. Times are ISO 8601 texts in UTC
// ("2024-05-01T09:30:00Z") where the client reads texts, Unix seconds where a field says so.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lv::services::gameserver {

// Unix seconds as "YYYY-MM-DDTHH:MM:SSZ".
std::string ToIsoTime(std::int64_t unixSeconds);

// A signed-in player's session: the two tokens and what the auth token carries. The tokens are
// "header.payload.signature" texts (base64url) whose payload holds {uid, usn, exp, vrs?}.
struct Session {
  std::string AuthToken;
  std::string RefreshToken;
  std::string UserId;
  std::string Username;
  std::map<std::string, std::string> Vars;
  std::int64_t ExpireTime = 0;         // Unix seconds: the auth token's expiry
  std::int64_t RefreshExpireTime = 0;  // Unix seconds: the refresh token's expiry; 0 without one
  bool Created = false;                // the authentication that made it created the account

  // True when t (Unix seconds) is later than the expiry; the expiry second itself is still valid.
  bool HasExpired(std::int64_t t) const { return t > ExpireTime; }
  bool HasRefreshExpired(std::int64_t t) const { return t > RefreshExpireTime; }

  // Rebuilds a session from saved tokens (the signatures are the server's business and are not
  // checked here). Nothing when the auth token, or a non-empty refresh token, does not decode.
  static std::optional<Session> Restore(const std::string& authToken,
                                        const std::string& refreshToken);
};

struct User {
  std::string Id;
  std::string Username;
  std::string DisplayName;
  std::string AvatarUrl;
  std::string LangTag;
  std::string Location;
  std::string Timezone;
  std::string Metadata = "{}";  // JSON object text, written by the server only
  std::string FacebookId;
  bool Online = false;
  std::int32_t EdgeCount = 0;  // number of friends
  std::string CreateTime;
  std::string UpdateTime;
};

struct Account {
  gameserver::User User;
  std::string Wallet = "{}";  // JSON object text
  std::string CustomId;
  std::vector<std::string> DeviceIds;
  std::string DisableTime;  // "" unless the account is banned
};

// An account change: a field left empty (nullopt) keeps its value.
struct AccountUpdate {
  std::optional<std::string> Username;
  std::optional<std::string> DisplayName;
  std::optional<std::string> AvatarUrl;
  std::optional<std::string> LangTag;
  std::optional<std::string> Location;
  std::optional<std::string> Timezone;
};

// Storage read permissions: 0 no client may read, 1 the owner may read, 2 anyone may read.
// Storage write permissions: 0 no client may write, 1 the owner may write.
inline constexpr int kStorageNoRead = 0;
inline constexpr int kStorageOwnerRead = 1;
inline constexpr int kStoragePublicRead = 2;
inline constexpr int kStorageNoWrite = 0;
inline constexpr int kStorageOwnerWrite = 1;

struct StorageObject {
  std::string Collection;
  std::string Key;
  std::string UserId;  // "" for a system object
  std::string Value;   // JSON object text
  std::string Version;
  int PermissionRead = kStorageOwnerRead;
  int PermissionWrite = kStorageOwnerWrite;
  std::string CreateTime;
  std::string UpdateTime;
};

// Names an object: for a read, collection, key and owner ("" = system object); for a delete,
// collection, key and (when not empty) the version the object must still have.
struct StorageObjectId {
  std::string Collection;
  std::string Key;
  std::string UserId;
  std::string Version;
};

// A write of one object into the writer's own storage. Version: "" writes unconditionally, "*"
// only creates, any other text must equal the stored object's version.
struct StorageObjectWrite {
  std::string Collection;
  std::string Key;
  std::string Value;
  std::string Version;
  int PermissionRead = kStorageOwnerRead;
  int PermissionWrite = kStorageOwnerWrite;
};

struct StorageObjectAck {
  std::string Collection;
  std::string Key;
  std::string UserId;
  std::string Version;
};

// One page of a listing; an empty cursor means no page follows.
struct StorageObjectList {
  std::vector<StorageObject> Objects;
  std::string Cursor;
};

enum class FriendState : int { Friend = 0, InviteSent = 1, InviteReceived = 2, Blocked = 3 };

struct Friend {
  gameserver::User User;
  FriendState State = FriendState::Friend;
  std::string UpdateTime;
};

struct FriendList {
  std::vector<Friend> Friends;
  std::string Cursor;
};

struct Group {
  std::string Id;
  std::string CreatorId;
  std::string Name;
  std::string Description;
  std::string LangTag;
  std::string Metadata = "{}";  // JSON object text, written by the server only
  std::string AvatarUrl;
  bool Open = true;
  std::int32_t EdgeCount = 0;  // members, join requests not counted
  std::int32_t MaxCount = 100;
  std::string CreateTime;
  std::string UpdateTime;
  // What the server side made the group as ("" a plain group): set by the server only, never by a
  // client's call (local_server_groups.hpp).
  std::string Kind;
};

struct GroupCreate {
  std::string Name;
  std::string Description;
  std::string AvatarUrl;
  std::string LangTag;
  bool Open = true;
  std::int32_t MaxCount = 100;
};

// A group change: a field left empty keeps its value.
struct GroupUpdate {
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  std::optional<std::string> AvatarUrl;
  std::optional<std::string> LangTag;
  std::optional<bool> Open;
};

// A group listing's filters. Name: "%" matches any run of characters ("Club:%"); empty = any name.
// Members: only groups with at least that many members.
struct GroupQuery {
  std::string Name;
  std::string LangTag;
  std::optional<std::int32_t> Members;
  std::optional<bool> Open;
  int Limit = 100;
  std::string Cursor;
};

struct GroupList {
  std::vector<Group> Groups;
  std::string Cursor;
};

enum class GroupUserState : int { Superadmin = 0, Admin = 1, Member = 2, JoinRequest = 3 };

struct UserGroup {
  gameserver::Group Group;
  GroupUserState State = GroupUserState::Member;
};

struct UserGroupList {
  std::vector<UserGroup> UserGroups;
  std::string Cursor;
};

struct GroupUser {
  gameserver::User User;
  GroupUserState State = GroupUserState::Member;
};

struct GroupUserList {
  std::vector<GroupUser> GroupUsers;
  std::string Cursor;
};

enum class LeaderboardSortOrder : int { Ascending = 0, Descending = 1 };
// How a new score meets the stored one: keep the better, replace it, or add to it.
enum class LeaderboardOperator : int { Best = 0, Set = 1, Increment = 2 };

struct LeaderboardRecord {
  std::string LeaderboardId;
  std::string OwnerId;
  std::string Username;
  std::int64_t Score = 0;
  std::int64_t Subscore = 0;
  std::int32_t NumScore = 0;  // how many writes the record has had
  std::string Metadata = "{}";
  std::string CreateTime;
  std::string UpdateTime;
  std::int64_t Rank = 0;  // 1 for the best record
};

struct LeaderboardRecordList {
  std::vector<LeaderboardRecord> Records;
  std::vector<LeaderboardRecord> OwnerRecords;
  std::string NextCursor;
  std::string PrevCursor;
};

// The answer of a remote procedure.
struct Rpc {
  std::string Id;
  std::string Payload;
};

}  // namespace lv::services::gameserver
