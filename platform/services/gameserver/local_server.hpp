#pragma once
// LocalServer: the game server in process, with real state, so the client, its tests and the
// embedded world run with no network; it also records requests and fails on demand.
#include <boost/json/fwd.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/gameserver/errors.hpp"
#include "services/gameserver/realtime.hpp"
#include "services/gameserver/records.hpp"
#include "services/gameserver/server_api.hpp"

namespace lv::services::gameserver {

class LocalServer;
class StateSaver;
namespace detail {
class Store;
struct KeptHistory;
}  // namespace detail

// The text of a JSON object as boost::json::serialize writes it, which the server-side writes
// that take it keep as a JSON object without reading it again.
class JsonObjectText {
 public:
  explicit JsonObjectText(const boost::json::object& object);
  const std::string& Text() const& { return text_; }
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
};

// What a remote-procedure handler knows of its call.
struct RpcContext {
  std::string userId;
  std::string username;
  SessionVars sessionVars;
  std::string rpcId;
  // The caller's id of this logical request, the same through its retries ("" for none).
  std::string requestId;
  std::int64_t now = 0;  // the server's clock, Unix seconds
  // The caller's session as its auth token has it (no refresh token), to call the server back as
  // the caller.
  Session session;
  LocalServer* server = nullptr;  // the server answering
};

// Thrown by a handler to fail the call: the caller gets an ApiResponseException whose message is
// the handler's text and whose status follows the gRPC code.
struct RpcError : std::exception {
  RpcError(int code, std::string message) : code(code), message(std::move(message)) {}
  RpcError(GrpcCode code, std::string message)
      : RpcError(static_cast<int>(code), std::move(message)) {}
  const char* what() const noexcept override { return message.c_str(); }
  int code;
  std::string message;
};

// Answers one remote procedure: the answer text (may be empty), or throws RpcError.
using RpcHandler = std::function<std::string(const RpcContext&, const std::string& payload)>;

enum class FaultKind {
  ServerError,         // ApiResponseException with the fault's message and code
  ServiceUnavailable,  // the gateway's 503
  Offline,             // HttpRequestException, inner text with "ConnectFailure"
  NameResolution,      // HttpRequestException, inner text with "NameResolutionFailure"
  TimeOut,             // TaskCanceledException "A task was canceled."
  Cancel,              // TaskCanceledException "A task was canceled."
};

struct Fault {
  FaultKind kind = FaultKind::ServerError;
  int times = 1;  // how many calls fail; below 0: every call until the faults are cleared
  // ServerError: the server's text (default "Internal Server Error"); TimeOut and Cancel: the
  // cancellation's message (default "A task was canceled.", "" gives the empty form).
  std::optional<std::string> message;
  int code = static_cast<int>(GrpcCode::Internal);  // ServerError: the gRPC code
  // The operation takes effect and only its answer is lost (a time-out after the server acted).
  bool afterWork = false;
};

// One request as the server saw it. payload: the arguments as JSON text (no token ever), or the
// remote procedure's payload; userId: the signed-in caller ("" before sign-in or for a bad token).
struct RequestLogEntry {
  std::string operation;
  std::string userId;
  std::string payload;
  bool failed = false;
};

struct LocalServerSettings {
  std::int64_t authTokenLifetimeSec = 3600;
  std::int64_t refreshTokenLifetimeSec = 30 * 24 * 3600;
  // The key tokens are signed with. Empty: a random key, kept in the state file so that saved
  // sessions stay valid across runs.
  std::string tokenSecret;
  std::size_t requestLogCapacity = 10000;  // oldest entries are dropped beyond it
  // How long the auto-save waits after a change for the changes that follow it, so that they are
  // written together.
  std::chrono::milliseconds autoSaveDelay{250};
  // The store's commits (OpenStore): false syncs them to its write-ahead log only, so a commit
  // survives a kill of the process; true syncs every commit to the disk (synchronous FULL), so it
  // also survives a power loss of the machine, for a few milliseconds a commit.
  bool durable = false;
  // Told, besides the log, what the operator of the store has to see at once: acknowledged
  // commits the open found missing from it, a write refused because its disk is full. Called on
  // the thread that met it, with the server's lock held: it must not call the server.
  std::function<void(const std::string&)> storeNotice;
  // A store shared with other processes (AdoptStore) holds back their starts from this one's look
  // at it until StartWritten, not only until the world is read or written: what the world writes
  // at its start (its master data, its sample players) is made by one start, and the next one
  // reads it.
  bool holdStoreStart = false;
};

// The state file could not be read or written; the message names the file and the fault.
class StateFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using UnixClock = std::function<std::int64_t()>;

// Told of every successful sign-in by custom or device id, after the server's lock is released (it
// may call the server); created: the sign-in made the account. What it throws is logged, and the
// sign-in stands.
using SignInHandler = std::function<void(const std::string& userId, bool created)>;
// The proof of an id that signs in or is linked: true when the credential the request carries
// proves it. device: a device id (its requests carry no credential), else a custom id.
using IdCheck = std::function<bool(bool device, const std::string& id, const std::string& credential)>;
// The game's rule for the session variables a client signs in or renews its session with, and that
// its socket connects with (those its auth token carries): empty when they are accepted, else the
// refusal's message (the sign-in, renewal or connection fails as a failed precondition).
using SessionVarsRule = std::function<std::string(const SessionVars& vars)>;
// The game's own rule for a new user name: empty when the name is accepted, else the refusal's
// message (the update fails as an invalid argument, the account unchanged).
using UsernameRule = std::function<std::string(const std::string& username)>;
// The game's own rule for a client's account update, given the account as it is: empty when the
// update is accepted, else the refusal's message (the update fails as an invalid argument, the
// account unchanged). The server side's AdminUpdateAccount is not asked.
using AccountUpdateRule = std::function<std::string(const User& account, const AccountUpdate& update)>;
// The game's own rule for what a chat message a client writes (or updates) holds, its content a
// JSON object text of at most 8 KiB: empty when it is accepted, else the refusal's message (the
// write fails as an invalid argument, nothing sent).
using ChatContentRule = std::function<std::string(const std::string& content)>;

// What an authoritative match's handler may do while it handles one call. Its pushes are sent when
// the call returns.
class MatchDispatcher {
 public:
  virtual ~MatchDispatcher() = default;
  virtual const std::string& MatchId() const = 0;
  virtual std::vector<UserPresence> Presences() const = 0;
  // Sends to the presences given (empty: every presence), as from the sender (nullopt: the server).
  virtual void BroadcastMessage(std::int64_t opCode, const std::string& state,
                                const std::vector<UserPresence>& presences = {},
                                const std::optional<UserPresence>& sender = std::nullopt) = 0;
  virtual void SetLabel(const std::string& label) = 0;
  // Ends the match after this call: every presence gets a leave, the match is gone.
  virtual void Terminate() = 0;
};

// The logic of one authoritative match. Its calls come one at a time, with the realtime lock held:
// a handler must not call the server's socket functions (request-side calls are fine).
class MatchHandler {
 public:
  virtual ~MatchHandler() = default;
  virtual void Joined(MatchDispatcher& dispatcher, const UserPresence& presence) {
    (void)dispatcher;
    (void)presence;
  }
  virtual void Left(MatchDispatcher& dispatcher, const UserPresence& presence) {
    (void)dispatcher;
    (void)presence;
  }
  // A request (opcode type 1) of a presence; the handler answers with BroadcastMessage.
  virtual void Received(MatchDispatcher& dispatcher, const UserPresence& sender,
                        std::int64_t opCode, const std::string& state) = 0;
  // A client-to-client message (opcode type 0) of a presence to the presences it named (empty:
  // every presence). The default relays it as it is; a handler may send it to fewer presences or
  // not at all.
  virtual void Relay(MatchDispatcher& dispatcher, const UserPresence& sender, std::int64_t opCode,
                     const std::string& state, const std::vector<UserPresence>& presences) {
    dispatcher.BroadcastMessage(opCode, state, presences, sender);
  }
  // A presence asks to join with the metadata its join carried, before it is one of the match's
  // presences: nullopt admits it (Joined follows), a text refuses it and the join fails as
  // PermissionDenied with that text as its message.
  virtual std::optional<std::string> JoinAttempt(MatchDispatcher& dispatcher, const UserPresence& presence,
                                                 const std::map<std::string, std::string>& metadata) {
    (void)dispatcher;
    (void)presence;
    (void)metadata;
    return std::nullopt;
  }
  // The milliseconds between the match's ticks on the server's match clock; 0 (the default): the
  // match has no ticks. Asked once, when the match is made.
  virtual std::int64_t TickIntervalMs() const { return 0; }
  // One elapsed interval: nowMs is the interval's end on the match clock (AdvanceMatches).
  virtual void Tick(MatchDispatcher& dispatcher, std::int64_t nowMs) {
    (void)dispatcher;
    (void)nowMs;
  }
};

// Makes the handler of a new match; params: what the creator gave.
using MatchHandlerFactory =
    std::function<std::unique_ptr<MatchHandler>(const std::map<std::string, std::string>& params)>;

// The faults of the realtime side, for tests.
struct SocketFaults {
  int refuseConnects = 0;      // the next connects fail as a connect failure
  bool hangConnects = false;   // connects never answer (the socket times out)
  int duplicateMessages = 0;   // the next match messages are delivered twice to each receiver
  int reorderMessages = 0;     // the next match messages each swap with the one after them
  int failLeaves = 0;          // the next match leaves fail with a server error (the presence stays)
};

// Accounts, sessions, storage, friends, groups and leaderboards; remote procedures answered by
// handlers registered by name; a request log and fault injection for tests; the state saved to and
// loaded from a file, so the embedded world keeps a player's progress between runs. Every call is
// safe from any thread (one mutex; remote-procedure handlers run outside it).
class LocalServer final : public GameServerApi, public RealtimeServerApi {
 public:
  explicit LocalServer(LocalServerSettings settings = {});
  ~LocalServer() override;
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // ---- GameServerApi
  Session AuthenticateCustom(const std::string& id, const std::optional<std::string>& username,
                             bool create, const SessionVars& vars,
                             const std::string& credential = std::string()) override;
  Session AuthenticateDevice(const std::string& id, const std::optional<std::string>& username,
                             bool create, const SessionVars& vars) override;
  Session SessionRefresh(const Session& session, const SessionVars& vars) override;
  void SessionLogout(const Session& session) override;
  void LinkCustom(const Session& session, const std::string& id,
                  const std::string& credential = std::string()) override;
  void UnlinkCustom(const Session& session, const std::string& id) override;
  void LinkDevice(const Session& session, const std::string& id) override;
  void UnlinkDevice(const Session& session, const std::string& id) override;
  Account GetAccount(const Session& session) override;
  void UpdateAccount(const Session& session, const AccountUpdate& update) override;

  Rpc CallRpc(const Session& session, const std::string& id, const std::string& payload,
              const std::string& requestId = std::string()) override;

  std::vector<StorageObject> ReadStorageObjects(const Session& session,
                                                const std::vector<StorageObjectId>& ids) override;
  std::vector<StorageObjectAck> WriteStorageObjects(
      const Session& session, const std::vector<StorageObjectWrite>& writes) override;
  void DeleteStorageObjects(const Session& session,
                            const std::vector<StorageObjectId>& ids) override;
  StorageObjectList ListStorageObjects(const Session& session, const std::string& collection,
                                       const std::string& userId, int limit,
                                       const std::string& cursor) override;

  std::vector<User> GetUsers(const Session& session, const std::vector<std::string>& ids,
                             const std::vector<std::string>& usernames,
                             const std::vector<std::string>& facebookIds) override;

  FriendList ListFriends(const Session& session, std::optional<FriendState> state, int limit,
                         const std::string& cursor) override;
  void AddFriends(const Session& session, const std::vector<std::string>& ids,
                  const std::vector<std::string>& usernames) override;
  void DeleteFriends(const Session& session, const std::vector<std::string>& ids,
                     const std::vector<std::string>& usernames) override;
  void BlockFriends(const Session& session, const std::vector<std::string>& ids,
                    const std::vector<std::string>& usernames) override;

  Group CreateGroup(const Session& session, const GroupCreate& group) override;
  void UpdateGroup(const Session& session, const std::string& groupId,
                   const GroupUpdate& update) override;
  void DeleteGroup(const Session& session, const std::string& groupId) override;
  GroupList ListGroups(const Session& session, const GroupQuery& query) override;
  UserGroupList ListUserGroups(const Session& session, const std::string& userId,
                               std::optional<GroupUserState> state, int limit,
                               const std::string& cursor) override;
  GroupUserList ListGroupUsers(const Session& session, const std::string& groupId,
                               std::optional<GroupUserState> state, int limit,
                               const std::string& cursor) override;
  void JoinGroup(const Session& session, const std::string& groupId) override;
  void LeaveGroup(const Session& session, const std::string& groupId) override;
  void AddGroupUsers(const Session& session, const std::string& groupId,
                     const std::vector<std::string>& userIds) override;
  void KickGroupUsers(const Session& session, const std::string& groupId,
                      const std::vector<std::string>& userIds) override;
  void PromoteGroupUsers(const Session& session, const std::string& groupId,
                         const std::vector<std::string>& userIds) override;

  LeaderboardRecordList ListLeaderboardRecords(const Session& session, const std::string& boardId,
                                               const std::vector<std::string>& ownerIds, int limit,
                                               const std::string& cursor) override;
  LeaderboardRecordList ListLeaderboardRecordsAroundOwner(const Session& session,
                                                          const std::string& boardId,
                                                          const std::string& ownerId,
                                                          int limit) override;
  LeaderboardRecord WriteLeaderboardRecord(const Session& session, const std::string& boardId,
                                           std::int64_t score, std::int64_t subscore,
                                           const std::string& metadata) override;
  void DeleteLeaderboardRecord(const Session& session, const std::string& boardId) override;

  // ---- clock and tokens
  // The source of Unix seconds; an empty function restores the system clock. It is called with the
  // server's lock held and must not call the server.
  void SetClock(UnixClock clock);
  std::int64_t Now() const;
  // The same clock in milliseconds (a clock set gives whole seconds).
  std::int64_t NowMs() const;
  // Lifetimes of tokens issued from now on; std::invalid_argument unless both are positive (also
  // for the settings given to the constructor).
  void SetTokenLifetimes(std::int64_t authTokenSec, std::int64_t refreshTokenSec);

  // ---- remote procedures (a new handler under a used id replaces the old one)
  void RegisterRpc(const std::string& id, RpcHandler handler);
  // Returns once no call of the removed handler is still running, so what the handler refers to
  // may go right after; a handler must not remove itself.
  bool UnregisterRpc(const std::string& id);
  bool HasRpc(const std::string& id) const;

  // ---- sign-in observer (one; an empty function removes it)
  void SetSignInHandler(SignInHandler handler);
  // ---- the proof of ids (one; an empty function removes it). While one is set, a sign-in or a
  // link by custom or device id it does not accept fails as Unauthenticated (a malformed id still
  // as an invalid argument) before any account is looked up or changed. Without one an id is its
  // own proof (a server of tests). It is called with the server's lock held and must not call the
  // server.
  void SetIdCheck(IdCheck check);
  // ---- the game's rule for session variables (one; an empty function removes it). It is called
  // with the server's lock held and must not call the server.
  void SetSessionVarsRule(SessionVarsRule rule);
  // ---- the game's rule for names set by an account update (one; an empty function removes it)
  void SetUsernameRule(UsernameRule rule);
  // ---- the game's rule for a client's account update (one; an empty function removes it)
  void SetAccountUpdateRule(AccountUpdateRule rule);
  // ---- the game's rule for a chat message's content (one; an empty function removes it)
  void SetChatContentRule(ChatContentRule rule);
  // ---- the game's cap on mutual friends: an accepted invite that would take either side past it
  // fails as a failed precondition, nothing changed (0: no cap)
  void SetFriendLimit(std::int32_t limit);

  // ---- fault injection. operation: a name of `operation`, RpcOperation(id), or "*" for any.
  // Faults of one operation fire in the order they were added; an operation's own faults come
  // before those of "*".
  void InjectFault(std::string_view operation, Fault fault);
  void ClearFaults();
  // While offline every request fails as a connect failure.
  void SetOffline(bool offline);
  bool Offline() const;

  // ---- request log
  std::vector<RequestLogEntry> RequestLog() const;
  std::vector<RequestLogEntry> RequestLog(std::string_view operation) const;
  int RequestCount(std::string_view operation) const;
  void ClearRequestLog();

  // ---- server-side access, for handlers and the embedded world's set-up: no session, no
  // permission checks, no faults, not in the request log. Unknown users or groups raise the same
  // ApiResponseException as the client calls.
  std::optional<Account> AdminGetAccount(const std::string& userId) const;
  std::optional<std::string> AdminFindUserByCustomId(const std::string& customId) const;
  // The state of userId's friend relation with otherId as userId's list holds it (3: userId
  // blocked otherId); none when userId's list has no such entry.
  std::optional<FriendState> AdminGetFriendState(const std::string& userId, const std::string& otherId) const;
  // Every account's id, in id order.
  std::vector<std::string> AdminListUserIds() const;
  void AdminSetWallet(const std::string& userId, const std::string& walletJson);
  void AdminSetMetadata(const std::string& userId, const std::string& metadataJson);
  void AdminSetMetadata(const std::string& userId, const JsonObjectText& metadata);
  // The account update of a client, without the game's rules (a user name must still be free and
  // every field within its bounds).
  void AdminUpdateAccount(const std::string& userId, const AccountUpdate& update);
  // A banned account cannot sign in ("User account banned."); its tokens stop working.
  void AdminSetBanned(const std::string& userId, bool banned);
  // ownerId "" writes system objects, else it must be an account. Version preconditions still
  // apply.
  std::vector<StorageObjectAck> AdminWriteStorage(const std::string& ownerId,
                                                  const std::vector<StorageObjectWrite>& writes);
  // One object whose value is the JSON object's text (the write's own Value is not read).
  StorageObjectAck AdminWriteStorage(const std::string& ownerId, StorageObjectWrite write, JsonObjectText value);
  std::vector<StorageObject> AdminReadStorage(const std::vector<StorageObjectId>& ids) const;
  void AdminDeleteStorage(const std::vector<StorageObjectId>& ids);
  // Every object of the collection owned by userId ("" = system objects), whatever its permission.
  StorageObjectList AdminListStorage(const std::string& collection, const std::string& userId,
                                     int limit, const std::string& cursor) const;
  void AdminSetGroupMetadata(const std::string& groupId, const std::string& metadataJson);
  // How many members the group takes from now on (at least 1; members over it stay).
  void AdminSetGroupMaxCount(const std::string& groupId, std::int32_t maxCount);
  // The groups the user is in (join requests too, by their state), as the server side reads them.
  UserGroupList AdminListUserGroups(const std::string& userId) const;
  // Sets the state of a user already in the group (a member or a join request), whatever the
  // roles: a rise posts the promotion event (7) into the group's channel, a fall the demotion (9),
  // a join request made a member the addition (4). NotFound for a user not in the group.
  void AdminSetGroupUserState(const std::string& groupId, const std::string& userId, GroupUserState state);
  // Creates a board; false (and nothing changed) when the id exists. An authoritative board takes
  // writes from the server side only.
  bool CreateLeaderboard(const std::string& id,
                         LeaderboardSortOrder order = LeaderboardSortOrder::Descending,
                         LeaderboardOperator op = LeaderboardOperator::Best,
                         bool authoritative = false);
  LeaderboardRecord AdminWriteLeaderboardRecord(const std::string& boardId,
                                                const std::string& ownerId, std::int64_t score,
                                                std::int64_t subscore, const std::string& metadata);

  // ---- transactions
  // Every change the constructing thread makes through the server until Commit is one transaction:
  // the store writes it whole at the commit, and a transaction that ends without one (an
  // exception) puts every changed record back as it was. While it is open, the client requests
  // of other threads and their server-side changes wait for its end; the thread's own calls join
  // it, and a transaction made inside another joins the outer one (ended without a commit, it
  // takes back only its own changes). Each request is such a transaction of its own.
  //
  // A Shared one only reads: it runs beside the other shared ones (never beside one of the turn,
  // which waits for them to end; on a store other processes share, in the order of asking, after a
  // look at their changes that one of them makes for all those waiting), and its first change, or
  // a ClaimTurn, throws NeedsTurn. Every change after that (and
  // every transaction or request joining it) throws it again, and so does its Commit: the caller
  // takes it back and runs it again as a transaction of the turn. It answers once the commits of
  // the transactions it read are written, and fails as they do when the store refused one.
  enum class Turn { Own, Shared };
  // Not a failure (no std::exception): the shared transaction that threw it is taken back whole and
  // run again in the turn.
  struct NeedsTurn {};
  class Transaction {
   public:
    explicit Transaction(LocalServer& server, Turn turn = Turn::Own);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Ends it; the outermost writes it to the store. A failed write rolls everything back and
    // throws ApiResponseException Internal (the store's fault is logged).
    void Commit();
    // Ends it, putting its changes back.
    void Rollback();
    // Whether it changed a row so far (a transaction made inside it counts with it); never for a
    // shared one.
    bool Changed() const;

   private:
    // Ended here when it is inside the thread's shared transaction; false otherwise.
    bool EndedInsideShared();

    LocalServer& server_;
    bool open_ = true;
    std::size_t level_ = 0;  // its place in the thread's transaction of the turn (0: shared)
  };
  // A change of state kept beside the server's (a map of the world's own) is made in the turn:
  // in a shared transaction of the calling thread this throws NeedsTurn.
  void ClaimTurn();
  // Whether the calling thread's transaction here is a shared one: what it runs only reads.
  bool ReadsShared() const;

  // ---- the store
  enum class StoreStart {
    Loaded,    // the store held a world: the server's state is now its own
    Imported,  // the store was new and the state file named was read into it
    Created,   // the store was new: the server's state was written into it
  };
  // Keeps the state in the SQLite store at `file` from now on (one row per record, each
  // transaction written at its commit before the request answers, WAL mode, synchronous NORMAL
  // or FULL as `durable` asks), created when missing. A store that holds no world yet takes the
  // state file `importFile` when one is there (in one transaction), else the server's present
  // state. Throws StateFileError naming the file and what is wrong when the store or the state
  // file to import cannot be read, and when the store is empty or holds no world while one of
  // `worldSigns` (files its world wrote after it) or a side file of its own says a world was kept
  // in it; the server's state is then unchanged. A full disk throws std::runtime_error naming the
  // store and the full disk. The open checks the commits the store holds against those recorded
  // beside it: acknowledged commits missing (a damaged log) are logged and told the storeNotice.
  // The chat history and the notifications kept come back with the world.
  StoreStart OpenStore(const std::filesystem::path& file, const std::filesystem::path& importFile = {},
                       const std::vector<std::filesystem::path>& worldSigns = {});
  // The store's file and its side files ("-wal", "-shm", "-journal", "-checked", "-commits") for a
  // store at `file`.
  static std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& file);
  // Keeps the state in `store` from now on, as OpenStore does with its file (a store made by a
  // library of its own: postgresql/postgres_store.hpp).
  StoreStart AdoptStore(std::unique_ptr<detail::Store> store, const std::filesystem::path& importFile = {});
  // The world's start-up writes are made: another process's start on the shared store may read it
  // (with `holdStoreStart`; nothing otherwise, or when no store is kept).
  void StartWritten();
  // The next number of the store's sequence `name` (one of detail::Store::kSequences), shared by
  // every process on the store; nullopt when the store keeps none (the caller counts on its own).
  std::optional<std::uint64_t> NextInSequence(std::string_view name);
  // A collection (or, with a key, one object name of it) that belongs to the game: a client's
  // storage write or delete of it is refused with the permission error and changes nothing,
  // whatever the object's permissions; the server side writes it as before.
  void RegisterServerCollection(const std::string& collection, const std::string& key = std::string());

  // ---- persistence
  // Writes the whole state (not the handlers, faults or log) atomically: a temporary file beside
  // the target, flushed, then renamed over it. Throws StateFileError.
  void SaveToFile(const std::filesystem::path& path) const;
  // Replaces the state by the file's. False when the file does not exist; StateFileError when it
  // cannot be read or is not a valid state (the state is then left unchanged).
  bool LoadFromFile(const std::filesystem::path& path);
  // Saves to the path on a thread of its own, within the auto-save delay of a change (a failure is
  // logged, the change stands); nullopt stops, once what is pending is written. It saves at once
  // too, unless `saveNow` is false: the file holds the state already (it was loaded from it and
  // nothing has changed since). The server's end writes what is pending.
  void SetAutoSave(std::optional<std::filesystem::path> path, bool saveNow = true);
  // Writes the changes the auto-save has not written yet, now.
  void FlushAutoSave();

  // ---- RealtimeServerApi (local_server_realtime.cpp)
  UserPresence SocketConnect(const Session& session, bool appearOnline, const std::string& langTag,
                             std::shared_ptr<RealtimeSink> sink) override;
  void SocketDisconnect(const std::string& sessionId) override;
  IMatch SocketCreateMatch(const std::string& sessionId,
                           const std::optional<std::string>& name) override;
  IMatch SocketJoinMatch(const std::string& sessionId, const std::string& matchId,
                         const std::map<std::string, std::string>& metadata) override;
  IMatch SocketJoinMatchByToken(const std::string& sessionId, const std::string& token) override;
  void SocketLeaveMatch(const std::string& sessionId, const std::string& matchId) override;
  void SocketSendMatchState(const std::string& sessionId, const std::string& matchId,
                            std::int64_t opCode, const std::string& state,
                            const std::vector<UserPresence>& presences) override;
  IChannel SocketJoinChat(const std::string& sessionId, const std::string& target,
                          ChannelType type, bool persistence, bool hidden) override;
  void SocketLeaveChat(const std::string& sessionId, const std::string& channelId) override;
  IChannelMessageAck SocketWriteChatMessage(const std::string& sessionId,
                                            const std::string& channelId,
                                            const std::string& content) override;
  IChannelMessageAck SocketUpdateChatMessage(const std::string& sessionId,
                                             const std::string& channelId,
                                             const std::string& messageId,
                                             const std::string& content) override;
  IChannelMessageAck SocketRemoveChatMessage(const std::string& sessionId,
                                             const std::string& channelId,
                                             const std::string& messageId) override;
  IStatus SocketFollowUsers(const std::string& sessionId, const std::vector<std::string>& userIds,
                            const std::vector<std::string>& usernames) override;
  void SocketUnfollowUsers(const std::string& sessionId,
                           const std::vector<std::string>& userIds) override;
  void SocketUpdateStatus(const std::string& sessionId,
                          const std::optional<std::string>& status) override;
  IParty SocketCreateParty(const std::string& sessionId, bool open, std::int32_t maxSize) override;
  IParty SocketJoinParty(const std::string& sessionId, const std::string& partyId) override;
  void SocketLeaveParty(const std::string& sessionId, const std::string& partyId) override;
  void SocketCloseParty(const std::string& sessionId, const std::string& partyId) override;
  void SocketSendPartyData(const std::string& sessionId, const std::string& partyId,
                           std::int64_t opCode, const std::string& data) override;
  IApiChannelMessageList ListChannelMessages(const Session& session, const std::string& channelId,
                                             int limit, bool forward,
                                             const std::string& cursor) override;
  IApiMatchList ListMatches(const Session& session, std::optional<std::int32_t> min,
                            std::optional<std::int32_t> max, int limit,
                            std::optional<bool> authoritative,
                            const std::optional<std::string>& label) override;
  IApiNotificationList ListNotifications(const Session& session, int limit,
                                         const std::string& cacheableCursor) override;
  void DeleteNotifications(const Session& session, const std::vector<std::string>& ids) override;

  // ---- realtime, server side
  // A new handler under a used name replaces the old one for matches made from now on.
  void RegisterMatchHandler(const std::string& name, MatchHandlerFactory factory);
  // A new authoritative match run by the named handler; its id. ApiResponseException NotFound for
  // an unknown name.
  std::string CreateAuthoritativeMatch(const std::string& handlerName, const std::string& label,
                                       const std::map<std::string, std::string>& params = {});
  // Moves the match clock to nowMs (milliseconds, any origin, never going back): every match with
  // ticks gets one Tick for each of its intervals that ended by then, in order. A match's first
  // interval starts at the first advance it sees. The assembly calls it each frame in process, the
  // world process by its own clock.
  void AdvanceMatches(std::int64_t nowMs);
  // A one-use token that joins the match (what a matchmaker hands out).
  std::string MakeMatchToken(const std::string& matchId);
  // ---- the other processes of one world (over NATS, apps/world)
  // What is published to them: a subject (kPeerChat, kPeerNotification) and its body.
  using PeerPublish = std::function<void(const std::string& subject, const std::string& body)>;
  static constexpr const char* kPeerChat = "lumaville.world.chat";
  static constexpr const char* kPeerNotification = "lumaville.world.notification";
  // From now on each message written into a channel and each notification sent is published to
  // the other processes too (nullptr: to none), and so are the forwarded match traffic's bodies.
  void SetPeerPublish(PeerPublish publish);
  // What another process published: a channel's message reaches the members connected here (and
  // the channel's history here, when kept), a notification the user's sockets here (and its
  // list), a listing (kPeerListing) replaces that process's matches listed here. A body that does
  // not read, or a listing naming a match of another process, is logged and dropped.
  void FromPeer(const std::string& subject, const std::string& body);
  // ---- the matches of several processes (apps/world): a named match runs on one process, the
  // holder; a player whose socket is on another joins it there, that process forwarding the
  // player's joins, leaves and messages to the holder and the holder's pushes back.
  // Where names are held by one holder at a time with a lease (NATS's key-value store): claim
  // answers the name's holder (`holder` when it was free or held by it already), holderOf the
  // holder or nullopt, renew false when another holds it, release lets a name of `holder` go.
  struct MatchDirectory {
    std::function<std::string(const std::string& name, const std::string& holder)> claim;
    std::function<std::optional<std::string>(const std::string& name)> holderOf;
    std::function<bool(const std::string& name, const std::string& holder)> renew;
    std::function<void(const std::string& name, const std::string& holder)> release;
  };
  // A request to another process and its answer's body; throws when none answers in time.
  using PeerRequest = std::function<std::string(const std::string& subject, const std::string& body)>;
  // Each followed by a process's node name: the joins it answers (requests), the leaves and
  // messages for its matches, the pushes for its sockets.
  static constexpr const char* kPeerMatchJoin = "lumaville.world.join.";
  static constexpr const char* kPeerMatch = "lumaville.world.match.";
  static constexpr const char* kPeerSocket = "lumaville.world.socket.";
  // This process is the node `node` (letters and digits, at most 32) among the others the peer
  // publish reaches: its matches' ids end in ".node" from now on, a match named by its label is
  // claimed in the directory, and a match id of another node is joined on that node.
  // invalid_argument for a node name that is not one.
  void SetMatchHome(const std::string& node, MatchDirectory directory, PeerRequest request);
  // The authoritative match named by the label: the one made for it here or on another process
  // (claimed in the directory), else a new one here. Without a match home, a new match. A match
  // whose label changes (MatchDispatcher::SetLabel) lets its name go: it is given for it no more.
  std::string NamedAuthoritativeMatch(const std::string& handlerName, const std::string& label,
                                      const std::map<std::string, std::string>& params = {});
  // Renews the node's lease and its named matches' claims, and lets go of what a process whose
  // lease lapsed held here: its players leave the matches here, and the players here in its
  // matches are told those matches are gone and their connections closed by the server (their
  // clients come back as from a lost world). Called every few seconds of the lease.
  void KeepMatchLeases();
  // Answers another process's request (kPeerMatchJoin): a body that does not read, or a join
  // refused, answers an error ({"error": {"code", "message"}}).
  std::string AnswerPeer(const std::string& subject, const std::string& body);
  // The directory's name of a node's lease.
  static std::string NodeLeaseName(const std::string& node);
  // ---- matches listed on every process: the open rooms a player picks from wherever it is
  // connected. Each process publishes the list of its own (kPeerListing) when one of them is made,
  // ends, or changes its label or its presences, and again each KeepMatchLeases; a process whose
  // lease lapsed is listed no more.
  static constexpr const char* kPeerListing = "lumaville.world.listing";
  // ---- statuses seen on every process: a socket's status change is published (kPeerStatus,
  // {node, joins, leaves}) and each KeepMatchLeases the statuses of every socket of the process
  // ({node, presences}); a follow on another process sees them and its followers hear their
  // changes, until they end or the process's lease lapses.
  static constexpr const char* kPeerStatus = "lumaville.world.status";
  // The handler's matches are listed across the processes from now on (beside ListMatches's own).
  void ListAcrossProcesses(const std::string& handlerName);
  // A match of a listing and when it was made: milliseconds of the Unix clock of its process, and
  // its place in the store's sequence shared by the processes (0: the store keeps none).
  struct ListedMatch {
    IApiMatch match;
    std::int64_t madeMs = 0;
    std::uint64_t madePlace = 0;
  };
  // The authoritative matches of the handler, this process's and, for a handler listed across
  // processes, the others', in the order they were made: by their places in the store's shared
  // sequence, on a store that keeps none by their processes' clocks (this process's in the order
  // they were made).
  std::vector<ListedMatch> ListedMatches(const std::string& handlerName) const;
  // The number of presences of the authoritative match, wherever it runs: this process's own, or
  // what the process named in its id answers (a request on kPeerMatchJoin). nullopt when no process
  // holds it (not here, its holder has none, or the holder's lease lapsed); std::runtime_error when
  // its holder cannot be asked or its answer does not read (it may still hold the match).
  std::optional<std::int32_t> MatchPopulation(const std::string& matchId);
  // Sends a notification to the user: delivered to the user's sockets when online, and kept for
  // ListNotifications (and the store) when persistent. senderId "" is the system. Its id. While
  // the thread holds a HeldDeliveries of this server, it is delivered only when that ends.
  std::string SendNotification(const std::string& userId, const std::string& subject,
                               const std::string& content, std::int32_t code,
                               const std::string& senderId, bool persistent);
  // The connections of a user (their session ids), and every match id in play.
  std::vector<std::string> SocketsOf(const std::string& userId) const;
  // The users with at least one connection, by id.
  std::vector<std::string> OnlineUserIds() const;
  std::vector<std::string> MatchIds() const;

  // What a thread sends to the sockets while one of these is open on it (its notifications and
  // the group channels' events of its commits) waits for its end, and is delivered then (a
  // persistent notification also kept), outside the locks its owner took after making it;
  // Discard() drops the notifications, when the change that sent them is taken back. The world
  // opens one before its own lock: nothing then takes the realtime lock under the world's, which a
  // match's handlers take under the realtime lock. One made inside another hands what it holds to
  // the outer one.
  class HeldDeliveries {
   public:
    explicit HeldDeliveries(LocalServer& server);
    ~HeldDeliveries();
    HeldDeliveries(const HeldDeliveries&) = delete;
    HeldDeliveries& operator=(const HeldDeliveries&) = delete;
    // Drops those held after the first `from`.
    void Discard(std::size_t from = 0) {
      held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(std::min(from, held_.size())), held_.end());
    }
    std::size_t Count() const { return held_.size(); }
    // Takes those held, for the caller to deliver (once the commit its answer waits for is written).
    std::vector<std::function<void()>> Take() {
      std::vector<std::function<void()>> taken;
      taken.swap(held_);
      return taken;
    }

   private:
    friend class LocalServer;
    LocalServer& server_;
    HeldDeliveries* outer_;
    std::vector<std::function<void()>> held_;
  };

  // ---- chat written by the server itself
  // A message in the room channel of that name, as from the server (no sender): kept in the
  // room's history and pushed to its members; the message.
  IApiChannelMessage PostRoomMessage(const std::string& roomName, const std::string& content);

  // ---- realtime fault injection
  // Closes the connections of the user from the server side (each socket raises Closed).
  void DropConnections(const std::string& userId);
  void RefuseConnects(int times);
  void FailLeaves(int times);
  void SetConnectHangs(bool hangs);
  // While held, every push is kept back; releasing sends what was kept, in order.
  void HoldDelivery(bool hold);
  void DuplicateMessages(int count);
  void ReorderMessages(int count);
  // Raises ReceivedError on every socket of the user.
  void RaiseSocketError(const std::string& userId, const Exception& error);
  SocketFaults CurrentSocketFaults() const;

  struct Core;      // the state and the work, private to the implementation
  struct Realtime;  // the realtime state, private to local_server_realtime.cpp
  class Scope;      // one level of a thread's transaction

 private:
  struct Call;
  // Enters the calling thread's transaction (waiting while another thread's is open) and leaves
  // it; the server's lock is held, and let go while the outermost's commit is written (Leave
  // returns once it is, and throws the store's refusal when it was refused). A shared one on a
  // store other processes share may return with the lock let go, begun by the thread that woke it.
  void Enter(std::unique_lock<std::mutex>& lock, Turn turn = Turn::Own);
  void Leave(bool commit, std::unique_lock<std::mutex>& lock);
  // A shared transaction's end: the commits it read are waited for.
  void LeaveShared(bool commit, std::unique_lock<std::mutex>& lock);
  // Writes the group of ended transactions waiting (none open): the lock is let go while the store
  // writes it. Never throws: the group's members are told the store's refusal.
  void WritePending(std::unique_lock<std::mutex>& lock);
  // Waits until no commit is being written, for a use of the store under the lock; and until no
  // transaction is open and none waits for its commit either, for the state taken whole.
  void AwaitStore(std::unique_lock<std::mutex>& lock);
  // The group of ended transactions waiting for one after them is left to one of its members to
  // write now (when no commit is being written), or written here when none of them waits (their
  // answers wait without them): true then, the lock let go meanwhile.
  bool HandPending(std::unique_lock<std::mutex>& lock);
  void AwaitQuiet(std::unique_lock<std::mutex>& lock);
  // Waits, on a store of this process alone, until no transaction is open, to begin one of the turn.
  void AwaitTurn(std::unique_lock<std::mutex>& lock);
  // The server's turn is free: the first transaction waiting for it in the order of asking is woken,
  // and one thread waiting on txFree_.
  void PassTurn();
  template <class Work>
  auto Serve(std::string_view op, const Session* session, std::string payload, Work&& work);
  void AfterChange() const;
  Session SignedIn(Session session) const;
  // The server side's writes of a metadata text and of objects; `objects`: the texts are
  // JsonObjectText's, taken as JSON objects without reading them.
  void SetMetadata(const std::string& userId, const std::string& metadataJson, bool object);
  std::vector<StorageObjectAck> WriteStorageAsServer(const std::string& ownerId,
                                                     const std::vector<StorageObjectWrite>& writes, bool objects);

  Realtime& Rt() const;
  // Writes a change of the chat history or the notifications kept to the store (when there is
  // one) as a commit of its own, before it is acknowledged; a failure (nothing written) throws the
  // store's refusal. The realtime lock may be held.
  void KeepInStore(const std::function<void(detail::Store&)>& write);
  // The chat history and notifications the store kept (nullopt: a new store, none), taken into
  // the realtime state; their places are numbered from then on by the store's order when it keeps
  // one for every process on it.
  void TakeHistory(std::optional<detail::KeptHistory> history);
  // Posts the membership events the last group operation recorded into the groups' channels (or
  // drops them after a failed operation).
  void PostGroupEvents(bool post);
  template <class Work>
  void GroupChange(Work&& work);

  mutable std::mutex mutex_;
  std::condition_variable txFree_;  // a transaction ended
  std::condition_variable rpcEnded_;  // a remote procedure's handler returned
  std::unique_ptr<Core> core_;
  std::shared_ptr<const SignInHandler> signIn_;  // guarded by mutex_
  // The realtime state has its own lock, taken before mutex_ when both are held.
  mutable std::once_flag rtOnce_;
  mutable std::shared_ptr<Realtime> rt_;
  // Last: it writes what is pending before the state goes.
  std::unique_ptr<StateSaver> saver_;
};

}  // namespace lv::services::gameserver
