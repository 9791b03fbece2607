#pragma once
// NakamaService: the game-server service object. It builds the one game-server client of the
// process (scheme, host, port, server key, global retry 300 ms / 2 retries, 30 s time-out), holds
// the request table (each request's remote-procedure name, automatic retries and manual-retry flag)
// and the request executor, and carries the request operations: the remote procedure, storage
// objects, users, friends and groups.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"
#include "net/network_api.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/response_data.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/realtime.hpp"
#include "services/gameserver/records.hpp"
#include "services/gameserver/server_api.hpp"
#include "services/gameserver/socket.hpp"

namespace Lumaville {

class NetworkRequestExecute;
class NakamaAuthentication;

// The game server's build settings. The host name is what the network start-up passes to Init;
// the server key is presented by the client and is never logged.
struct NakamaSettings {
  std::string host = "localhost";
  std::string serverKey;
  // The host of the remote-configuration document (NetworkService::RemoteConfigUrl) and its scheme:
  // the game's https; a world on loopback serves it over http.
  std::string remoteConfigHost = "localhost";
  std::string remoteConfigScheme = "https";
};

// A page of a public storage listing failed: the listing has no result.
class StorageListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The end of a match join: joined, or refused by the match with the server's text (empty for a join
// that failed otherwise: no socket, no match, a failed request).
struct MatchJoinOutcome {
  bool joined = false;
  std::string refusal;
};

class NakamaService {
 public:
  // One row of the request table, copied by value. The retry configuration is the row's own
  // (never changed); the empty record (no row) has none, no name and no manual retry.
  struct ApiRequestConfig {
    eNetworkApi api = eNetworkApi::None;
    std::optional<std::string> rpcName;
    lv::services::gameserver::RetryConfigurationPtr retry;
    bool hasManualRetry = false;

    ApiRequestConfig() = default;
    // A row: retry with base delay 300 ms, maxAutoRetryAttempt retries, full jitter and the rows'
    // shared retry listener.
    ApiRequestConfig(eNetworkApi api, std::optional<std::string> rpcName, int maxAutoRetryAttempt,
                     bool askManualRetry);
  };

  static constexpr std::string_view defaultNakamaLangTag = "en";
  static constexpr int kRetryBaseDelayMs = 300;
  static constexpr int kGlobalMaxRetries = 2;
  static constexpr std::chrono::seconds kRequestTimeout{30};
  static constexpr std::string_view kAutoRetryLogFormat =
      "about to retry count <{0}>, ExponentialBackoff <{1}>, JitterBackoff <{2}>";

  // Creates the request executor (and with it the error handler); builds no client.
  NakamaService();
  ~NakamaService();
  NakamaService(const NakamaService&) = delete;
  NakamaService& operator=(const NakamaService&) = delete;

  // The request executor every call of this service runs through.
  NetworkRequestExecute& requestExecute() { return *requestExecute_; }

  // ---- session (the holder of the one current session and of the saved tokens)
  NakamaAuthentication& nakamaAuthentication() { return *nakamaAuthentication_; }
  NakamaSocket& nakamaSocket() { return *nakamaSocket_; }
  // Gives the session holder and the socket wrapper the client (Init does it after building the
  // client; the holder then loads the saved tokens and id from the local save store).
  void InitSession();
  // Drops the socket and the session holder's client (before the backend they use goes).
  void ResetSession();
  // Authenticate, then load the account.
  lv::engine::Task<bool> AuthenticateCustomIdAsyncAndSaveToken(std::string firebaseUId);
  // Restore, then load the account.
  lv::engine::Task<bool> RestoreSessionWithAuthTokenAndRefreshToken();
  // Restore with the saved tokens only (never the saved id), then load the account.
  lv::engine::Task<bool> RestoreSessionWithTokensOnly();
  // Link, then load the account.
  lv::engine::Task<bool> LinkWithNewCustomIdAsyncAndSaveToken(std::string newFirebaseUId);
  // Loads the current session's account into Account (request GetAccountAsync, "LoadAccount");
  // the executor's success flag; a failure keeps the previous Account.
  lv::engine::Task<bool> LoadAccoutAsync();
  // Updates the account (display name = user name; a value given as none is left unchanged;
  // request entry of GetAccountAsync, "UpdateAccount"), then renews the session.
  lv::engine::Task<bool> UpdateAccount(std::optional<std::string> username,
                                       std::optional<std::string> avatarUrl,
                                       std::optional<std::string> langTag,
                                       std::optional<std::string> location,
                                       std::optional<std::string> timezone);
  // Logs out, starts closing the socket, and authenticates again with the saved identity user id.
  lv::engine::Task<bool> RefreshAccountAndConnection();
  // Deletes the saved tokens and id (sign-out, account deletion).
  void DeleteAuthenToken();

  // Builds the client on the first call (InitClient); later calls change nothing until Reset. The
  // backend answers the client's calls (the in-process server, or a transport).
  void Init(std::string scheme, std::string host, int port,
            lv::services::gameserver::GameServerApi& backend);
  // Builds the client from scheme, host, port and the server key setting, gives it the global
  // retry configuration and the time-out, and stores it as the process's client.
  void InitClient(std::string scheme, std::string host, int port,
                  lv::services::gameserver::GameServerApi& backend);
  // Forgets the client: the next Init builds a new one.
  static void Reset();

  // The client of the process, or null before Init. Holders that keep it keep it alive.
  static std::shared_ptr<lv::services::gameserver::Client> client();
  static void SetClient(std::shared_ptr<lv::services::gameserver::Client> client);

  // The account last loaded after sign-in.
  const std::optional<lv::services::gameserver::Account>& Account() const { return account_; }
  void SetAccount(std::optional<lv::services::gameserver::Account> account) {
    account_ = std::move(account);
  }

  // The settings the client is built from.
  static NakamaSettings Settings();
  static void SetSettings(NakamaSettings settings);

  // ---- request table
  // A copy of the row of api, or the empty record. Never fails; safe from any thread.
  static ApiRequestConfig GetApiConfig(eNetworkApi api);
  // The whole table (built once, on first use; read-only afterwards).
  static const std::map<eNetworkApi, ApiRequestConfig>& ApiConfigDefine();

  // The rows' retry listener: queues one action on the main-thread dispatcher that runs the
  // loading-screen hook (ShowLoadingNetwork of the scene navigator, with no progress callback).
  // Safe from any thread; the arguments are not used.
  static void OnRowAutoRetry(int numRetry, const lv::services::gameserver::Retry& retry);
  // The hook the rows' listener runs on the main thread; empty: the navigator's network loading
  // panel.
  static void SetShowLoadingNetworkHook(std::function<void()> hook);

  // The global configuration's listener: one debug-log line per automatic retry, nothing shown.
  static void OnAutoRetryInvoke(int numRetry, const lv::services::gameserver::Retry& retry);

  // ---- the realtime socket (its wrapper is created with the service; the socket with the client)
  std::shared_ptr<lv::services::gameserver::ISocket> socket() const;
  // Closes the socket through the wrapper.
  lv::engine::Task<void> DisconnectSocket();
  // Connects the socket with the current session (NetworkService::CurrentSession); false without
  // one or when the connect failed.
  lv::engine::Task<bool> ReconnectSocket();
  lv::Connection AddOnSocketClosedListener(std::function<void()> callback);
  void RemoveSocketClosedListener(lv::Connection& connection);
  lv::Connection AddOnSocketConnectedListener(std::function<void()> callback);
  void RemoveSocketConnectedListener(lv::Connection& connection);
  // The session holder's logout, run after a lost connection; empty: none is run.
  void SetSocketLogout(NakamaSocket::Logout logout);

  // ---- socket operations and the two list reads of the realtime features. Each runs through the
  // request executor; a socket operation on a socket that is not connected sends nothing and
  // reports that (false, none, or a ResponseData that is not a success).
  lv::engine::Task<std::optional<lv::services::gameserver::IApiChannelMessageList>>
  GetChannelMessageHistory(std::string channelId, int limit, bool forward, std::string cursor);
  // True when a match came back; it is then the joined-match record's match.
  lv::engine::Task<bool> JoinMatchAsync(std::string matchId);
  // The same with the join's metadata (a private room's password); a join the match's handler
  // refuses is not a request failure: it comes back unjoined with the server's text.
  lv::engine::Task<MatchJoinOutcome> JoinMatchAsync(std::string matchId, std::map<std::string, std::string> metadata);
  // The new match's id, or "" when none came back.
  lv::engine::Task<std::string> CreateUnAuthorityMatch(std::string playerId);
  lv::engine::Task<bool> LeaveMatchAsync(std::string matchId);
  lv::engine::Task<std::optional<lv::services::gameserver::IStatus>> FollowUserAsync(
      std::vector<std::string> userIds);
  lv::engine::Task<bool> SetStatusAsync(std::string status);
  lv::engine::Task<std::optional<lv::services::gameserver::IChannel>> JoinChatASync(
      std::string roomName, std::string roomCategory, lv::services::gameserver::ChannelType channelType,
      bool persistence, bool hidden);
  lv::engine::Task<bool> LeaveChatAsync(std::string channelId);
  lv::engine::Task<ResponseData<std::optional<lv::services::gameserver::IChannelMessageAck>>>
  WriteMessageAsync(std::string channelId, std::string content);
  lv::engine::Task<bool> SendMatchMessage(std::int64_t opCode, std::string data, std::string matchId);
  lv::engine::Task<bool> UnFollowUserByIdAsync(std::vector<std::string> userIds);
  // The new party, also kept as the current party (none when nothing came back).
  lv::engine::Task<std::optional<lv::services::gameserver::IParty>> CreatePartyAsync(
      bool privacy, std::int32_t size);
  lv::engine::Task<bool> JoinPartyAsync(std::string partyId);
  // Sets the own status to "Join party: " + the id; sends no party request.
  lv::engine::Task<bool> FindPartyAsync(std::string partyId);
  // Leave and close the current party; without one the task faults before anything is sent.
  lv::engine::Task<bool> LeavePartyAsync();
  lv::engine::Task<bool> SendPartyMessageData(std::int64_t opCode, std::string data);
  lv::engine::Task<bool> ClosePartyAsync();
  // At most 100 authoritative matches with sizes between the two.
  lv::engine::Task<std::optional<lv::services::gameserver::IApiMatchList>> GetMatchListing(
      std::int32_t minSize, std::int32_t maxSize);
  const std::optional<lv::services::gameserver::IParty>& CurrentJoinedParty() const {
    return currentJoinedParty_;
  }

  // The current session (the facade's session holder); nothing before sign-in.
  static std::optional<lv::services::gameserver::Session> session();

  // ---- requests. Each runs its one client call through the request executor under the row of
  // its request kind (GetApiConfig) with a log label, and reads the current session at every
  // attempt, so an attempt after a session renewal uses the renewed session. None raises for a
  // failed request; a missing client or session fails the attempt like a server error would.
  template <class T>
  using Task = lv::engine::Task<T>;
  using StorageObject = lv::services::gameserver::StorageObject;
  using StorageObjectId = lv::services::gameserver::StorageObjectId;

  // The remote procedure of the member's row with the payload text ("" for none), label
  // rpcName + " : " + payload. Result: the client's answer, nothing when the call failed.
  Task<ResponseData<std::optional<lv::services::gameserver::Rpc>>> RpcAsync(eNetworkApi method,
                                                                            std::string payload);

  // ---- storage objects
  // One user's objects of a collection (userId empty: the signed-in player's), page after page of
  // limitPerCall; a failed or empty page ends the listing with what was gathered before it.
  Task<std::vector<StorageObject>> GetUserStorageDataListByCollectionIdAsync(
      std::string collectionId, std::int32_t limitPerCall, std::string userId);
  // The publicly readable objects of a collection, 100 a page. A failed page faults the task
  // (StorageListError): there is no partial list. A cursor that repeats ends the listing.
  Task<std::vector<StorageObject>> GetSystemStorageObjectListByCollectionIdAsync(
      std::string collectionId);
  // The objects read of one id (none or one), or nothing when the read failed.
  Task<std::optional<std::vector<StorageObject>>> GetStorageObjectByCollectionIdAndKeyIdAsync(
      std::string collectionId, std::string keyId, std::string userId);
  // System objects by (collection, key) pairs in one read, or nothing when it failed.
  Task<std::optional<std::vector<StorageObject>>> GetStorageObjectByCollectionIdAndKeyIdAsync(
      std::vector<std::pair<std::string, std::string>> collectionKeys);
  Task<std::optional<std::vector<StorageObject>>> GetStorageObjectByStorageObjectIds(
      std::vector<StorageObjectId> storageObjectIds);
  // One unconditional write (no version); the executor's success flag.
  Task<bool> SaveStorageDataAsync(std::string collectionId, std::string keyId, std::string value,
                                  std::int32_t permissionRead, std::int32_t permissionWrite);

  // ---- users, friends and groups
  using User = lv::services::gameserver::User;
  using Friend = lv::services::gameserver::Friend;
  using FriendState = lv::services::gameserver::FriendState;
  using Group = lv::services::gameserver::Group;
  using UserGroup = lv::services::gameserver::UserGroup;
  using GroupUser = lv::services::gameserver::GroupUser;

  // The users found; nothing when the read failed or found none.
  Task<std::optional<std::vector<User>>> GetUsersById(std::vector<std::string> userIds);
  // The first user's metadata text; "" when none.
  Task<std::string> GetMetadata(std::string userId);
  // The metadata text of each user found, in the answer's order.
  Task<std::vector<std::string>> GetMetadatas(std::vector<std::string> userIds);
  // The id of the one user with that user name; "" for none or several.
  Task<std::string> GetUserIdFromDisplayName(std::string displayName);
  // Every friend (of the state, or of any state), limit a page; a failed page ends the listing with
  // what was gathered. A cursor that repeats ends it too.
  Task<std::vector<Friend>> GetFriendsList(std::int32_t limit, std::optional<FriendState> state);
  Task<bool> AddFriendByIdAsync(std::string userId);
  Task<bool> RemoveFriendByIdAsync(std::string userId);
  Task<bool> BlockUserByIdAsync(std::string userId);
  // The user's group entries (one page of at most 100, any state); nothing when failed or none.
  Task<std::optional<std::vector<UserGroup>>> GetUserGroupByUserId(std::string userId);
  // One page of groups whose name matches the filter, and the next cursor; (nothing, "") when the
  // request failed or the page is empty.
  Task<std::pair<std::optional<std::vector<Group>>, std::string>> GetUserGroups(
      std::string groupFilter, std::int32_t maxCount, std::string cursor);
  // One page of a group's members (any state) and the next cursor; (nothing, "") as above.
  Task<std::pair<std::optional<std::vector<GroupUser>>, std::string>> GetUserGroupMemberList(
      std::string groupId, std::int32_t maxCount, std::string cursor);
  Task<bool> LeaveUserGroup(std::string groupId);
  // Sends the group's id, name, open flag, description and language tag as given, and the avatar.
  Task<bool> UpdateGroupDetail(Group group, std::string avatarId);

 private:
  std::optional<lv::services::gameserver::Account> account_;
  std::unique_ptr<NetworkRequestExecute> requestExecute_;
  std::unique_ptr<NakamaAuthentication> nakamaAuthentication_;
  std::unique_ptr<NakamaSocket> nakamaSocket_;
  NakamaSocket::Logout socketLogout_;
  std::optional<lv::services::gameserver::IParty> currentJoinedParty_;
  lv::Connection partyLogConnection_;
};

}  // namespace Lumaville
