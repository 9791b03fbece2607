#pragma once
// NetworkService: the facade to the game server: the server clock, the session in use, the
// connection check and the session-restore slot, the remote-procedure road from a payload record
// to a typed result, the typed storage readers and the friend writes; it also installs the storage
// reader of core's Config.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "engine/tasks.hpp"
#include "net/nakama_service.hpp"
#include "net/response_data.hpp"
#include "data/records/board_game_records.hpp"
#include "net/realtime/chat_records.hpp"
#include "net/realtime/match_message.hpp"
#include "protocol/match_codes.hpp"
#include "net/response_error_type.hpp"
#include "services/gameserver/records.hpp"

namespace lv::services::identity {
class IdentityUser;
}

namespace lv::services::gameserver {
class GameServerApi;
}

namespace Lumaville {

class SlotList;

class NakamaService;
class FirebaseService;
class AvatarData;
class ClubMetadata;
struct Metadata;
struct AccountBulk;
struct CommonResponse;
struct SaveData;
enum class SignInMethod;
enum class ClubMemberState : std::int32_t;

// What a storage record tells to be written: its collection, key and permissions.
class IStorageData {
 public:
  virtual ~IStorageData() = default;
  virtual std::string CollectionId() const = 0;
  virtual std::string KeyId() const = 0;
  virtual std::int32_t PermissionRead() const = 0;
  virtual std::int32_t PermissionWrite() const = 0;
  // The record's own JSON text (its public members).
  virtual std::string ToJson() const = 0;
};

// The envelope of every remote-procedure answer: "ok", "code", "message" and "data" (kept as JSON
// text).
struct BaseResponse {
  bool Success = false;
  std::int32_t Code = 0;
  std::string Message;
  std::optional<std::string> Data;  // nothing when "data" is absent or null

  // Nothing when the text is not a JSON object. An "ok" that is not true counts as a refusal.
  static std::optional<BaseResponse> Read(std::string_view text);
};

// The outcome of the remote-procedure road: the typed result (T's default when there is none), the
// reply's "ok", and the error class (the executor's, or Other set on this road).
template <class T>
struct RpcOutcome {
  T result{};
  bool success = false;
  ResponseErrorType error = ResponseErrorType::None;
};

// A storage read that failed (as opposed to one that found no object).
class StorageReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Stands for "no payload": sent as the empty text.
struct NoPayload {};

// The read and write permissions of a storage write.
enum class PermissionRead : std::int32_t { NoRead = 0, OwnerRead = 1, PublicRead = 2 };
enum class PermissionWrite : std::int32_t { NoWrite = 0, OwnerWrite = 1 };

class NetworkService {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  using Session = lv::services::gameserver::Session;
  using StorageObject = lv::services::gameserver::StorageObject;
  // (collection, key) of one system-owned storage object.
  using CollectionKey = std::pair<std::string, std::string>;

  static constexpr std::string_view kBulkReadError =
      "Something wrong with bulk reading storage objects!";

  // The session requests are made with (none until sign-in sets it). Main thread.
  static const std::optional<Session>& CurrentSession();
  static void SetSession(std::optional<Session> session);

  // Asks the server's clock (RpcNow, no payload, on the remote-procedure road) and, when the reply
  // envelope's "data" is a text that reads as a date-time (with or without offset), gives it to
  // TimeUtils::SetServerTime. A failed request (a warning), a refused envelope (a warning), or
  // "data" missing, not a text or not a date-time (an error line) leave the clock as it was; the
  // task does not fault for them.
  static Task<void> SyncServerTime();

  // The JSON value text of the first storage object of collection and key owned by userId ("" = a
  // system object), or nothing when there is none. The read runs through the request executor
  // (row ReadStorageObjectsAsync); a failed read faults the task with StorageReadError.
  static Task<std::optional<std::string>> ReadStorageObjectValueAsync(std::string collectionId,
                                                                      std::string keyId,
                                                                      std::string userId);

  // Reads in one batch the system-owned objects of the pairs through the request executor (row
  // ReadStorageObjectsAsync). Nothing (and the error "Something wrong with bulk reading storage
  // objects!" logged) when the read failed or brought back another number of objects than pairs
  // were asked for.
  static Task<std::optional<std::vector<StorageObject>>> ReadStorageObjectsAsync(
      std::vector<CollectionKey> collectionKeys);

  // Installs the storage reader of core's Config (ConfigStorage) on this facade.
  static void InstallStorageHooks();

  // ---- the game-server service object (its client, request executor and request operations)
  static NakamaService& nakamaService();

  // ---- connection check
  // (connected, text key of the message to show when not): offline when the platform's
  // reachability (NetworkEnvironment) says the internet is not reachable.
  static Task<std::pair<bool, std::string>> CheckInternetConnection();
  // True when connected; otherwise sets IsShowNoInternet, shows the restart popup with the check's
  // message (ShowErrorPopup) and yields false.
  static Task<bool> EnsureInternetConnection();
  // True while the facade's no-internet popup is shown; cleared when the game restarts. Any thread.
  static bool IsShowNoInternet();
  static void SetShowNoInternet(bool shown);
  static constexpr std::string_view kNoInternetMessageKey = "error_network_message";
  // The restart popup with the localized text of the key.
  static void ShowErrorPopup(std::string errorMessageKey);

  // ---- session restore: the session layer installs the restorer; without one the restore fails
  // cleanly with (false, ErrorResponse(None, 0)) and a warning.
  using RestoreResult = std::pair<bool, ErrorResponse>;
  using SessionRestorer = std::function<Task<RestoreResult>()>;
  static void SetSessionRestorer(SessionRestorer restorer);
  static bool HasSessionRestorer();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
  // Runs the installed restorer; its exception faults the task.
  static Task<RestoreResult> RestoreSession();

  // ---- the realtime socket
  // Closes the socket (no lost-connection handling follows); the pause handler's form is the same.
  static Task<void> DisconnectSocket();
  static Task<void> DisconnectSocketAsync();
  // Connects the socket with the current session; true when connected afterwards.
  static Task<bool> ReconnectSocket();
  static bool IsSocketConnected();

  // Back to no restorer and no no-internet popup (tests).
  static void ResetRequestHooksForTests();

  // ---- sign-in and session (the session layer)
  // The one identity and cloud-functions front of the process (InitializeFirebaseService is run by
  // the network start-up).
  static FirebaseService& firebaseService();
  // Installs RestoreSavedSession as the session restore above.
  static void InstallSessionRestore();
  // The restore of the saved session: no saved identity user id ("firebase.uId") -> (false,
  // ErrorResponse(None, 0)). Otherwise the identity service is asked whether that user still
  // exists: when it is gone (FirebaseRefreshUserNotFound), the saved session is restored, a new
  // guest identity is signed in and linked to the same game-server account, giving (linked, that
  // error); another failure gives (false, the error); when it exists, the saved session is
  // restored (renewed when expired) with its account load: (restored, ErrorResponse(None, 0)).
  // An exception of any step faults the task.
  static Task<RestoreResult> RestoreSavedSession();
  // The identity service's current user, or null.
  static std::shared_ptr<lv::services::identity::IdentityUser> GetCurrentFirebaseUser();
  // Of the signed-in game-server account; std::logic_error before the account is loaded.
  static std::string GetMainPlayerUserName();
  static std::string GetMainPlayerDisplayName();
  static std::string GetMainPlayerUserId();
  // The account's creation time; nothing when its text does not read as a date-time.
  static std::optional<lv::DateTimeOffset> GetMainPlayerCreateTime();
  // The account's wallet JSON text, unparsed.
  static std::string GetMainPlayerWallet();
  // The account's metadata as a Metadata record; with no account loaded, or metadata that does
  // not read, the record with every member at its default (the latter with an error line).
  static ::Lumaville::Metadata GetMainPlayerMetadata();
  // Whether an account is loaded (the getters above answer only then).
  static bool HasMainPlayerAccount();
  // Reloads the signed-in account (user, wallet, metadata) into NakamaService::Account; false when
  // the load failed (the previous account is kept).
  static Task<bool> UpdateLocalAccount();

  // ---- the remote-procedure road. The payload record is written as JSON with the process-wide
  // settings (NoPayload: the empty text); a record that cannot be written faults the task.
  // Outcomes: a failed call (default, false, its class; "request_failed" shown for Unknown); a reply
  // that is not a JSON envelope or whose "ok" is false (default, false, Other); "data" absent or not
  // read (default, true, the class); "data" that does not read as T (default, true, Other).
  template <class T, class P = NoPayload>
  static Task<RpcOutcome<T>> _SendRpcAsyncCommon(eNetworkApi api, P payloadObject,
                                                 bool deserializeResult);
  template <class T, class P = NoPayload>
  static Task<T> SendAndReceiveRpcAsync(eNetworkApi api, P payloadObject = P());
  template <class T, class P = NoPayload>
  static Task<std::pair<T, ResponseErrorType>> SendAndReceiveRpcAsyncAndGetResponse(
      eNetworkApi api, P payloadObject = P());
  // Only the reply's "ok"; "data" is never read.
  template <class P = NoPayload>
  static Task<bool> SendRpcAsync(eNetworkApi api, P payloadObject = P());
  // The road after the call (exposed for the templates).
  static RpcOutcome<std::string> ReadRpcAnswer(
      const ResponseData<std::optional<lv::services::gameserver::Rpc>>& answer,
      bool deserializeResult);

  // ---- typed storage readers (JSON with the process-wide settings)
  // The first of the owner's objects of the collection whose key equals keyId exactly, as T;
  // nothing when there is none.
  template <class T>
  static Task<std::optional<T>> GetSingleUserStorageDataAsync(std::string collectionId,
                                                              std::string keyId,
                                                              std::string userId,
                                                              std::int32_t itemPerCall);
  // Every object of the owner's collection under its key. A key that occurs twice faults the task.
  template <class T>
  static Task<std::map<std::string, T>> GetUserStorageDataDictAsync(std::string id,
                                                                    std::string userId,
                                                                    std::int32_t itemPerCall);
  // Every public object of the collection under its key; a failed page faults the task.
  template <class T>
  static Task<std::map<std::string, T>> GetStorageObjectAsync(std::string collectionId);
  // The first object read, as T, where JSON members holding null, 0 or false leave the record's
  // own values; nothing when there is none or the read failed. A value that does not read as T
  // faults the task.
  template <class T>
  static Task<std::optional<T>> ReadStorageObjectAsync(std::string collectionId, std::string keyId,
                                                       std::string userId);
  // The JSON text with every object member holding null, 0 or false removed (at every depth).
  static std::string WithoutDefaultMembers(std::string_view json);

  // ---- storage write and friends (the facade's own forms)
  static Task<bool> SaveStorageDataAsync(std::string collectionId, std::string keyId,
                                         std::string value, PermissionRead permissionRead,
                                         PermissionWrite permissionWrite);
  static Task<bool> AddFriendAsync(std::string userId);
  static Task<bool> RemoveFriendAsync(std::string userId);

  // ---- start-up and readiness
  static constexpr std::string_view Scheme = "https";
  static constexpr int Port = 443;
  // The game server's host (NakamaSettings::host).
  static std::string Host();
  // NakamaSettings::remoteConfigScheme ("https") + "://" + remoteConfigHost + "/v2/rpc/game_configs".
  static std::string RemoteConfigUrl();
  static constexpr std::string_view kRemoteConfigPath = "/v2/rpc/game_configs";
  // True once the signed-in account and its user record are loaded; never false again in a run.
  static bool IsReady();
  // Makes the identity objects again, initialises the social sign-in helpers, builds the
  // game-server client on its first run (backend answers its calls; later runs keep the client,
  // socket and session holder), starts the account-ready watcher and has every restart clear the
  // relays' callbacks. The composition root runs it once, at start-up. A failing step faults the
  // task; the later steps do not run.
  static Task<void> InitNetworkService(lv::services::gameserver::GameServerApi& backend);
  // Starts the watcher that sets IsReady once the account is loaded (checked once a frame, no
  // time limit). Returns at once.
  static void CheckAccountReady();

  // ---- socket-event relays. Each slot holds one callback (a new registration replaces it); the
  // facade's handler is subscribed to the socket once, however often a feature registers, and a
  // socket made anew gets the subscriptions again. ClearActionCallBack unsubscribes every handler
  // (the game's restart); the slots keep their callbacks until the next registration.
  using NotificationCallback = std::function<void(std::int32_t code, std::string senderId, std::string content)>;
  using ChannelMessageCallback = std::function<void(const MessageContent&)>;
  using ChannelPresenceCallback = std::function<void(const lv::services::gameserver::IChannelPresenceEvent&)>;
  using StatusPresenceCallback = std::function<void(const lv::services::gameserver::IStatusPresenceEvent&)>;
  using PartyJoinedCallback = std::function<void(std::map<std::string, std::string> joined)>;
  using PartyLeftCallback = std::function<void(std::vector<std::string> left)>;
  static void AddEventReceivedNotification(NotificationCallback callback);
  static void AddEventOnReceiveChannelMessageUpdate(ChannelMessageCallback callback);
  static void AddEventOnReceiveChannelPresenceUpdate(ChannelPresenceCallback callback);
  static void SetOnReceivedStatusPresence(StatusPresenceCallback callback);
  static void AddEventReceivedPartyPresence(PartyJoinedCallback onJoined, PartyLeftCallback onLeave);
  // The presences joining (user id to user name) and leaving (user ids) the current match.
  using MatchJoinedCallback = std::function<void(std::map<std::string, std::string> joined)>;
  using MatchLeftCallback = std::function<void(std::vector<std::string> left)>;
  static void AddEventReceivedMatchPresence(MatchJoinedCallback onJoined, MatchLeftCallback onLeave);
  static void ClearActionCallBack();
  // The handlers (called by the socket's events).
  static void OnReceiveNotification(const lv::services::gameserver::IApiNotification& notification);
  // The content read as MessageContent and completed from the envelope
  // (MessageContent::CompleteFromLiveMessage: the sender id is the server's whenever it gives one).
  // Content that does not read is dropped with a warning.
  static void OnReceiveMessage(const lv::services::gameserver::IApiChannelMessage& message);
  static void OnReceiveChannelPresence(const lv::services::gameserver::IChannelPresenceEvent& presence);
  static void CallBackReceivedStatusPresence(const lv::services::gameserver::IStatusPresenceEvent& presence);
  static void CallBackReceivedPartyPresence(const lv::services::gameserver::IPartyPresenceEvent& presence);
  // The joins as a map user id to user name (a repeated id keeps its last name) to the joined
  // callback, then the leaves' user ids to the left callback, each only when not empty. An event of
  // another match than the current one (or with none current) is dropped with a log line.
  static void CallBackReceivedMatchPresence(const lv::services::gameserver::IMatchPresenceEvent& presence);
  // Whether the handler of that kind is subscribed to the current socket (tests).
  enum class Relay {
    PartyPresence,
    Notification,
    ChannelPresence,
    ChannelMessage,
    StatusPresence,
    MatchState,
    MatchPresence
  };
  static bool IsRelaySubscribed(Relay relay);

  // ---- sign-in, sign-out and linking
  // The identity sign-in with the method, then AuthenticateCustomIdAsync with its user id; false
  // (and no game-server call) when the identity sign-in gave no id.
  static Task<bool> SignInWithGuest();
  static Task<bool> SignInWithFacbook();
  static Task<bool> SignInWithGoogle();
  static Task<bool> SignInWithApple();
  static Task<bool> SignInWith(SignInMethod method);
  // Authenticates with the id as custom id (creating the account), saves the session, connects
  // the socket and loads the account; true only when all succeeded.
  static Task<bool> AuthenticateCustomIdAsync(std::string id);
  // The repair of a restore whose identity user is gone: restores the saved session, signs in a
  // new guest identity and links its id to the same game-server account.
  static Task<bool> TryLinkWithNewFirebaseAccount();
  // The identity service lost this device's signed-in user (see the source): recovers the link
  // to the account with the saved session's tokens, which the game server verifies, under a new
  // guest identity; says what it found and did in the log and in a notice.
  static Task<bool> TryRecoverLostIdentity();
  static constexpr std::string_view kLostIdentityRecovered =
      "The sign-in of this device was lost; your account was recovered with its saved session.";
  static constexpr std::string_view kLostIdentityNotRecovered =
      "The sign-in of this device was lost and its saved session cannot prove the account: "
      "sign in again (a new guest starts a new account).";
  static void FirebaseSignOut();
  // Sign-out of the identity user, removal of the saved session, and the socket's close (not
  // awaited).
  static void FirebaseSignOutAndCleanLocalSave();
  // Deletes the identity user, removes the saved session and starts closing the socket.
  static Task<void> DeleteAndClearFirebaseAccount();
  // Link or unlink a social provider; the outcome goes to finishAction. Return at once.
  static void LinkProvider(SignInMethod signInMethod, std::function<void(bool)> finishAction);
  static void UnlinkProvider(std::string providerIdString, std::function<void(bool)> finishAction);
  // Whether the current identity user has a Facebook, Apple or Google provider entry.
  static bool IsAccountLinked();
  // Forgets the loaded account and signs out of the social providers the identity user is linked
  // with.
  static void LogoutAllLinked();
  static constexpr std::string_view kAnalyticsEnvironment = "production";
  // Analytics login, the crash reporter's user id and "Environment" key, and the device report.
  // Faults (std::logic_error) when no account is loaded.
  static Task<void> SetUpAnalytic();

  // ---- users and accounts
  // Sets the account's user name only; the account refresh's result on failure.
  static Task<bool> UpdateNameToAccount(std::string nameToUpdate);
  // The user's metadata as a Metadata record (the empty record when no user came back or the
  // metadata does not read).
  static Task<::Lumaville::Metadata> GetPlayerInfoAsyncByUserId(std::string userId);
  // One record per metadata text returned, in the server's order; a text that does not read is
  // left out with an error line.
  static Task<std::vector<::Lumaville::Metadata>> GetMetadataAsyncByUserIds(std::vector<std::string> userIds);
  // The avatar of the user's metadata; null when it has none.
  static Task<std::shared_ptr<::Lumaville::AvatarData>> GetAvatarDataAsyncByUserId(std::string userId);
  // The display name of the first user returned; "" when none came back or the request failed.
  static Task<std::string> GetUserDisplayNameFromUserId(std::string userId);
  // The first user returned; nothing for an empty id (no request) or when none came back.
  static Task<std::optional<lv::services::gameserver::User>> GetUserById(std::string userId);
  // Nothing when an id is empty (no request) or when none came back.
  static Task<std::optional<std::vector<lv::services::gameserver::User>>> GetUsersById(std::vector<std::string> userIds);
  // "get_account" {targetId} / "get_accounts" {targetIds}; nothing on any failure.
  static Task<std::optional<::Lumaville::AccountBulk>> GetAccount(std::string userId);
  static Task<std::optional<std::vector<::Lumaville::AccountBulk>>> GetAccounts(std::vector<std::string> userIds);

  // ---- storage, the remote save and the play session
  // The objects of the ids (collection, key, owner); nothing when the read failed. No count check.
  static Task<std::optional<std::vector<StorageObject>>> ReadStorageObjectsAsync(
      std::vector<lv::services::gameserver::StorageObjectId> storageObjectIds);
  // The player's save object (collection and key `key`), created with its defaults only when the
  // server answered that there is none (GameData::ReadOrCreateSave); a failed read faults the
  // task and writes nothing.
  static Task<::Lumaville::SaveData> GetSaveDataAsync(std::string key);
  // One write of the record under its collection, key and permissions.
  static Task<bool> SaveStorageDataAsync(const IStorageData& storageData);
  // "trigger_game_start" {clubId, marryId} (null for an empty id); the empty record on failure.
  static Task<::Lumaville::CommonResponse> TriggerGameStart(std::string clubId, std::string marryId);
  // The equipment as a client request (type 1, code 2: wire opcode 1002) to the current match.
  static Task<bool> SaveAvatarEquipment(const ::Lumaville::AvatarData& avatarData);
  // A match-state message: wire opcode type x 1000 + code, the payload text as given ("null" for
  // none), to matchId or, when empty, the current match. False when not sent (no match, socket
  // not connected, a failed send).
  static Task<bool> SendMatchMessageState(OpCodeType type, std::int64_t code, std::optional<std::string> payloadJson,
                                          std::string matchId);
  static std::int64_t WireOpCode(OpCodeType type, std::int64_t code);
  // A client-to-client message acted on by the character of the local player, addressed to
  // clientUserId ("" for every client), to matchId ("" for the current match). Skipped while the
  // player is alone in the match, and when no match is current and none is named.
  static Task<void> SendMatchMessageStateData(MatchOperationCode code, std::map<OperationHashKey, MatchValue> data,
                                              std::string clientUserId, std::string matchId);
  // A system message (no acting player, every client applies it); sent even when alone.
  static Task<void> SendSystemMatchMessageStateData(MatchOperationCode code,
                                                    std::map<OperationHashKey, MatchValue> data, std::string matchId);
  // The body of a client-to-client message as the senders write it (tests read it back).
  static std::string MatchMessageBody(const std::optional<std::string>& targetUserId, std::string clientUserId,
                                      std::map<OperationHashKey, MatchValue> data);
  // The one handler of received match state (a later call replaces it); the facade's handler is
  // subscribed to the socket once.
  using MatchStateCallback = std::function<void(const MatchMessageData&)>;
  static void AddEventReceiveMatchStateMessage(MatchStateCallback handler);
  // The socket's handler: hands the message to the main-thread dispatcher, where it is decoded into
  // a MatchMessageData and given to the stored handler.
  static void OnReceiveMatchMessage(const lv::services::gameserver::IMatchState& matchState);
  // The event as the receiver takes it: the sender presence's id and name (none without one), the
  // state as text, the opcode and the match id.
  static MatchMessageData ToMatchMessageData(const lv::services::gameserver::IMatchState& matchState);

  // ---- matches
  // Joins the match; on success the joined-match record takes it (Match::JoinedMatch). False when
  // no match came back (socket not connected, unknown match, a declined retry).
  static Task<bool> JoinMatchAsync(std::string targetMatchId);
  // The same with the join's metadata; a refusal of the match comes back with the server's text.
  static Task<MatchJoinOutcome> JoinMatchAsync(std::string targetMatchId, std::map<std::string, std::string> metadata);
  // Leaves the match the joined-match record names; true also on a closed socket (nothing to send).
  static Task<bool> LeaveMatchAsync();
  // At most 100 authoritative matches whose player count lies between min and max; nothing when
  // the listing failed.
  static Task<std::optional<lv::services::gameserver::IApiMatchList>> GetMatchList(std::int32_t min, std::int32_t max);
  // A new board-game match of that type for the player ("create_boardgame_match" with meta
  // {"GameType": the type's name}): its id, none when the call failed or the id is empty.
  static Task<std::optional<std::string>> CreateBoardGameMatch(std::string playerId, BoardGameType type);

  // ---- chat
  static Task<std::optional<ChatChannel>> JoinChatRoomAsync(std::string roomName, ChatRoomCategory roomCategory,
                                                            bool persistence, bool hidden);
  static Task<std::optional<ChatChannel>> JoinChatGroupAsync(std::string groupId, ChatRoomCategory roomCategory,
                                                             bool persistence, bool hidden);
  static Task<std::optional<PrivateChatChannel>> JoinDirectMessageAsync(std::string userId, std::string userName,
                                                                        ChatRoomCategory roomCategory,
                                                                        bool persistence, bool hidden);
  static Task<bool> LeaveChatAsync(std::string channelId);
  static Task<std::optional<lv::services::gameserver::IApiChannelMessageList>> GetChatMessageHistory(
      std::string channelId, int limit, bool forward, std::string cursor);
  // The page only when it has a previous-page cursor; nothing otherwise (also when no page came).
  static Task<std::optional<lv::services::gameserver::IApiChannelMessageList>> GetNextChatMessageHistory(
      std::string channelId, int limit, std::string cursor, bool forward);
  static Task<ResponseData<std::optional<lv::services::gameserver::IChannelMessageAck>>> SendChatMessageAsync(
      std::string channelId, std::string content);

  // ---- friends, follows and presence
  using Friend = lv::services::gameserver::Friend;
  using FriendState = lv::services::gameserver::FriendState;
  static Task<std::vector<Friend>> GetFriendDatas(std::optional<FriendState> state = std::nullopt);
  static Task<std::map<std::string, Friend>> GetFriendDict(std::optional<FriendState> state = std::nullopt);
  static Task<bool> BlockUserAsync(std::string userId);
  static Task<std::string> GetUserIdFromDisplayName(std::string displayName);
  static constexpr std::size_t kFollowBatchSize = 50;
  static constexpr std::string_view kOnlineStatus = "online";
  // Follows in batches of 50, one after the other; the ids whose status is exactly "online";
  // nothing as soon as a batch brings no status.
  static Task<std::optional<std::vector<std::string>>> FollowAndGetOnlineUsersAsync(std::vector<std::string> userIds);
  static Task<bool> UnFollowUserAsync(std::vector<std::string> userIds);
  static Task<void> SetStatusOnline();
  // User id to user name of the joined match's presences; nothing before any match was joined.
  static std::optional<std::map<std::string, std::string>> GetUserPresenceIdList();

  // ---- parties
  static Task<std::optional<lv::services::gameserver::IParty>> CreateParty(bool privacy, std::int32_t size);
  static Task<bool> FindParty(std::string id);
  static std::optional<lv::services::gameserver::IParty> GetCurrentParty();
  static std::optional<std::map<std::string, lv::services::gameserver::UserPresence>> GetUserPresoncsParty();
  static Task<bool> SendPartyMessageState(OpCodeType type, std::int64_t opCode, std::string payloadJson);

  // ---- clubs (groups named "Club:..." with ClubMetadata)
  using Group = lv::services::gameserver::Group;
  using GroupUser = lv::services::gameserver::GroupUser;
  static constexpr std::string_view kClubNameMark = "Club:";
  static constexpr std::string_view kClubFilter = "Club:%";
  static constexpr std::int32_t kClubListPageSize = 40;
  static constexpr std::int32_t kClubMemberPageSize = 60;
  using UserClubs = std::pair<std::optional<std::map<ClubMemberState, std::vector<Group>>>,
                              std::optional<std::vector<::Lumaville::ClubMetadata>>>;
  // The user's club groups by state and their metadata in the server's order; (none, none) when
  // the request failed or the user is in no group. Metadata that does not read faults the task.
  static Task<UserClubs> GetUserClubsRawData(std::string userId);
  // (the groups, the next cursor); (none, the cursor given) for a failed or empty page.
  static Task<std::pair<std::optional<std::vector<Group>>, std::string>> GetClubList(std::string cursor);
  // (the members, the next cursor); (empty list, the cursor given) for a failed or empty page.
  static Task<std::pair<std::vector<GroupUser>, std::string>> GetClubMemberList(std::string clubId, std::string cursor);
  static Task<bool> LeaveClubAsync(std::string clubId);
  static Task<bool> UpdateClubProfileAvatar(Group clubData, std::string imageKey);

  // Back to no relays subscribed, no callbacks and IsReady false (tests).
  static void ResetFacadeForTests();

 private:
  template <class P>
  static std::string PayloadText(const P& payloadObject) {
    if constexpr (std::is_same_v<P, NoPayload>) {
      return std::string();
    } else {
      return lv::json::WriteText(payloadObject);
    }
  }
  template <class T>
  static std::map<std::string, T> ToMap(std::vector<StorageObject> objects, const std::string& what);
};

// ---- templates

template <class T, class P>
lv::engine::Task<RpcOutcome<T>> NetworkService::_SendRpcAsyncCommon(eNetworkApi api,
                                                                     P payloadObject,
                                                                     bool deserializeResult) {
  std::string payload = PayloadText(payloadObject);
  ResponseData<std::optional<lv::services::gameserver::Rpc>> answer =
      co_await nakamaService().RpcAsync(api, std::move(payload));
  RpcOutcome<std::string> read = ReadRpcAnswer(answer, deserializeResult);
  RpcOutcome<T> outcome;
  outcome.success = read.success;
  outcome.error = read.error;
  if (!deserializeResult || read.result.empty()) co_return outcome;
  // "data" is read as T; as a text it must be a JSON text, given without its quotes.
  try {
    outcome.result = lv::json::Parse<T>(read.result);
  } catch (const std::exception&) {
    outcome.result = T{};
    outcome.error = ResponseErrorType::Other;
  }
  co_return outcome;
}

template <class T, class P>
lv::engine::Task<T> NetworkService::SendAndReceiveRpcAsync(eNetworkApi api, P payloadObject) {
  RpcOutcome<T> outcome = co_await _SendRpcAsyncCommon<T, P>(api, std::move(payloadObject), true);
  co_return std::move(outcome.result);
}

template <class T, class P>
lv::engine::Task<std::pair<T, ResponseErrorType>>
NetworkService::SendAndReceiveRpcAsyncAndGetResponse(eNetworkApi api, P payloadObject) {
  RpcOutcome<T> outcome = co_await _SendRpcAsyncCommon<T, P>(api, std::move(payloadObject), true);
  co_return std::pair<T, ResponseErrorType>(std::move(outcome.result), outcome.error);
}

template <class P>
lv::engine::Task<bool> NetworkService::SendRpcAsync(eNetworkApi api, P payloadObject) {
  RpcOutcome<std::string> outcome =
      co_await _SendRpcAsyncCommon<std::string, P>(api, std::move(payloadObject), false);
  co_return outcome.success;
}

template <class T>
std::map<std::string, T> NetworkService::ToMap(std::vector<StorageObject> objects,
                                               const std::string& what) {
  std::map<std::string, T> map;
  for (auto& object : objects) {
    T value = lv::json::Parse<T>(object.Value);
    if (!map.emplace(object.Key, std::move(value)).second) {
      throw std::runtime_error("The key \"" + object.Key + "\" occurs twice in " + what);
    }
  }
  return map;
}

template <class T>
lv::engine::Task<std::optional<T>> NetworkService::GetSingleUserStorageDataAsync(
    std::string collectionId, std::string keyId, std::string userId, std::int32_t itemPerCall) {
  std::vector<StorageObject> objects = co_await nakamaService().GetUserStorageDataListByCollectionIdAsync(
      std::move(collectionId), itemPerCall, std::move(userId));
  for (const auto& object : objects) {
    if (object.Key == keyId) co_return std::optional<T>(lv::json::Parse<T>(object.Value));
  }
  co_return std::nullopt;
}

template <class T>
lv::engine::Task<std::map<std::string, T>> NetworkService::GetUserStorageDataDictAsync(
    std::string id, std::string userId, std::int32_t itemPerCall) {
  std::string what = "the collection \"" + id + "\"";
  std::vector<StorageObject> objects = co_await nakamaService().GetUserStorageDataListByCollectionIdAsync(
      std::move(id), itemPerCall, std::move(userId));
  co_return ToMap<T>(std::move(objects), what);
}

template <class T>
lv::engine::Task<std::map<std::string, T>> NetworkService::GetStorageObjectAsync(
    std::string collectionId) {
  std::string what = "the collection \"" + collectionId + "\"";
  std::vector<StorageObject> objects =
      co_await nakamaService().GetSystemStorageObjectListByCollectionIdAsync(std::move(collectionId));
  co_return ToMap<T>(std::move(objects), what);
}

template <class T>
lv::engine::Task<std::optional<T>> NetworkService::ReadStorageObjectAsync(std::string collectionId,
                                                                          std::string keyId,
                                                                          std::string userId) {
  std::optional<std::vector<StorageObject>> objects =
      co_await nakamaService().GetStorageObjectByCollectionIdAndKeyIdAsync(
          std::move(collectionId), std::move(keyId), std::move(userId));
  if (!objects || objects->empty()) co_return std::nullopt;
  co_return std::optional<T>(lv::json::Parse<T>(WithoutDefaultMembers(objects->front().Value)));
}

}  // namespace Lumaville
