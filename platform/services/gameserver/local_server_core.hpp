#pragma once
// The inside of LocalServer: its records, indexes and the work of each operation, split over
// local_server_*.cpp by subject. Every Core member runs with the server's lock held.
#include <boost/json/fwd.hpp>
#include <atomic>

#include <compare>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "services/gameserver/grouped_commits.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_store.hpp"
#include "services/gameserver/local_server_versions.hpp"
#include "services/gameserver/token.hpp"

namespace lv::json {
class StrictObject;
}  // namespace lv::json

namespace lv::services::gameserver {
namespace detail {

// A stored text (an object's value, an account's metadata and wallet): immutable, shared by the
// copies of its row (the journal's entry from before a change, a server-side read), so none of
// them copies the text itself. A change replaces the whole text.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}
  SharedText& operator=(std::string text) { return *this = SharedText(std::move(text)); }
  const std::string& str() const { return text_ ? *text_ : Empty(); }
  operator const std::string&() const { return str(); }
  std::size_t size() const { return str().size(); }
  // The text itself, kept alive for as long as the holder wants it.
  std::shared_ptr<const std::string> Share() const { return text_ ? text_ : std::make_shared<const std::string>(); }
  bool operator==(const SharedText& other) const { return text_ == other.text_ || str() == other.str(); }
  bool operator==(const std::string& other) const { return str() == other; }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  std::shared_ptr<const std::string> text_;
};

struct AccountRec {
  std::string id;
  std::string username;
  std::string displayName;
  std::string avatarUrl;
  std::string langTag;
  std::string location;
  std::string timezone;
  SharedText metadata = "{}";
  SharedText wallet = "{}";
  std::string customId;
  std::vector<std::string> deviceIds;
  std::int64_t createTime = 0;
  std::int64_t updateTime = 0;
  std::int64_t disableTime = 0;  // 0 unless banned
  bool operator==(const AccountRec&) const = default;
};

struct StorageKey {
  std::string collection;
  std::string key;
  std::string userId;
  auto operator<=>(const StorageKey&) const = default;
};

struct StorageRec {
  SharedText value;
  std::string version;
  int read = kStorageOwnerRead;
  int write = kStorageOwnerWrite;
  std::int64_t createTime = 0;
  std::int64_t updateTime = 0;
  bool operator==(const StorageRec&) const = default;
};

struct FriendEdge {
  FriendState state = FriendState::Friend;
  std::int64_t updateTime = 0;
  std::uint64_t seq = 0;  // order within its state: the order of the last change
  bool operator==(const FriendEdge&) const = default;
};

struct MemberRec {
  GroupUserState state = GroupUserState::Member;
  std::int64_t updateTime = 0;
  std::uint64_t seq = 0;
  bool operator==(const MemberRec&) const = default;
};

struct GroupRec {
  std::string id;
  std::string creatorId;
  std::string name;
  std::string description;
  std::string langTag;
  std::string metadata = "{}";
  std::string avatarUrl;
  bool open = true;
  std::int32_t maxCount = 100;
  std::int64_t createTime = 0;
  std::int64_t updateTime = 0;
  std::map<std::string, MemberRec> members;  // by user id, join requests included
  std::string kind;  // set by the server side only; "" a plain group
  bool operator==(const GroupRec&) const = default;
};

struct BoardRecordRec {
  std::string ownerId;
  std::string username;
  std::int64_t score = 0;
  std::int64_t subscore = 0;
  std::int32_t numScore = 0;
  std::string metadata = "{}";
  std::int64_t createTime = 0;
  std::int64_t updateTime = 0;
  std::uint64_t seq = 0;  // ties rank by who reached the score first
  bool operator==(const BoardRecordRec&) const = default;
};

// A board's records by owner, with the board's order of them kept beside them (score, subscore,
// then who reached them first), so that a record's rank, and the place a page or a window starts
// at, cost a logarithmic walk, not a pass over the board. Every change goes through Put and Erase,
// which keep the two together.
class BoardRecords {
 public:
  using Map = std::map<std::string, BoardRecordRec>;
  using const_iterator = Map::const_iterator;

  explicit BoardRecords(LeaderboardSortOrder order = LeaderboardSortOrder::Descending);
  BoardRecords(const BoardRecords& other);
  BoardRecords(BoardRecords&& other) noexcept;
  BoardRecords& operator=(const BoardRecords& other);
  BoardRecords& operator=(BoardRecords&& other) noexcept;
  ~BoardRecords();

  const_iterator begin() const { return byOwner_.begin(); }
  const_iterator end() const { return byOwner_.end(); }
  const_iterator find(const std::string& ownerId) const { return byOwner_.find(ownerId); }
  std::size_t count(const std::string& ownerId) const { return byOwner_.count(ownerId); }
  std::size_t size() const { return byOwner_.size(); }
  bool empty() const { return byOwner_.empty(); }

  // The order the records rank in; a change of it ranks them all again.
  void SetOrder(LeaderboardSortOrder order);
  LeaderboardSortOrder Order() const { return order_; }
  // The record becomes the owner's, in place of the one held; the one now held.
  const BoardRecordRec& Put(const std::string& ownerId, BoardRecordRec record);
  // Adds the owner's record; false (and nothing changed) when the owner holds one.
  bool Insert(const std::string& ownerId, BoardRecordRec record);
  void Erase(const std::string& ownerId);
  // 1 and the number of records that rank before the one held (by its score, subscore and seq).
  std::int64_t RankOf(const BoardRecordRec& record) const;
  // The place in the order (0 the first) of the record an iterator of this board holds.
  std::size_t PlaceOf(const_iterator held) const;
  // The number of records that rank before a place in the order (a score, subscore and seq), and
  // the number that do not rank after it (those before and any held at it).
  std::size_t CountBefore(const BoardRecordRec& place) const;
  std::size_t CountNotAfter(const BoardRecordRec& place) const;
  // The records at places [begin, end) of the order, in it; fewer where the board ends first.
  std::vector<const BoardRecordRec*> Ranked(std::size_t begin, std::size_t end) const;

 private:
  class Ranks;
  LeaderboardSortOrder order_;
  Map byOwner_;
  std::unique_ptr<Ranks> ranks_;
};

struct BoardRec {
  std::string id;
  LeaderboardSortOrder order = LeaderboardSortOrder::Descending;
  LeaderboardOperator op = LeaderboardOperator::Best;
  bool authoritative = false;
  std::int64_t createTime = 0;
  BoardRecords records;  // by owner id, ranked in `order`
};

// Everything the state file holds.
struct Data {
  std::string secret;  // token signing key (raw bytes)
  bool secretFromSettings = false;
  std::uint64_t seq = 0;
  std::map<std::string, AccountRec> accounts;
  std::map<std::string, std::string> byCustomId;
  std::map<std::string, std::string> byDeviceId;
  std::map<std::string, std::string> byUsername;
  std::map<StorageKey, StorageRec> storage;
  std::map<std::string, std::map<std::string, FriendEdge>> friends;  // user -> other -> edge
  std::map<std::string, GroupRec> groups;
  std::map<std::string, std::string> byGroupName;
  std::map<std::string, BoardRec> boards;
  std::map<std::string, std::int64_t> revoked;  // token id -> its expiry
};

boost::json::value DataToJson(const Data& data);
// Throws StateFileError naming what is wrong.
Data DataFromJson(const boost::json::value& json);

// The state's records one at a time, each by the rules of DataFromJson and with its faults (a
// StateFileError naming the member: "state.storage[3].value is not a JSON object text"); `index`
// is the record's place in its list of the state document. Records come in the document's
// order: every account before the friends and groups that name them.
class DataReader {
 public:
  // objectTextsChecked: the record's JSON object texts (metadata, wallets, storage values) were
  // checked when they were written or last read, as those of a store unchanged since the close of
  // the run that checked them: they are taken as they are.
  // usersElsewhere: the accounts a friend edge or a member names are not read with it (one row
  // read again on its own); they are not checked.
  explicit DataReader(bool objectTextsChecked = false, bool usersElsewhere = false)
      : objectTextsChecked_(objectTextsChecked), usersElsewhere_(usersElsewhere) {}
  // The key as the state's hexadecimal text.
  void Secret(std::string_view hex);
  // The state's sequence counter, before the records.
  void Seq(std::uint64_t seq) { seq_ = seq; }
  void Account(const boost::json::value& json, std::size_t index);
  void Storage(const boost::json::value& json, std::size_t index);
  void Friend(const boost::json::value& json, std::size_t index);
  void Group(const boost::json::value& json, std::size_t index);
  // A board with its "records".
  void Board(const boost::json::value& json, std::size_t index);
  void Revoked(const std::string& token, std::int64_t expiry);
  // The state read; the reader is then spent.
  Data Finish();

 private:
  void RequireUser(const std::string& id, const std::string& where) const;
  // The member `key` of `in`, a JSON object's text (checked unless objectTextsChecked_).
  std::string ObjectText(const lv::json::StrictObject& in, std::string_view key) const;

  Data data_;
  std::uint64_t seq_ = 0;
  bool objectTextsChecked_ = false;
  bool usersElsewhere_ = false;
};
// The members of an account's and of a storage object's record, in their order: the one list that
// the state file's members (AccountJson, StorageJson) and the store's row texts are written from.
// `out` takes Text(name, text), Int(name, number) and Texts(name, texts), each returning `out`.
template <class Out>
void AccountMembers(const AccountRec& a, Out& out) {
  out.Text("id", a.id)
      .Text("username", a.username)
      .Text("display_name", a.displayName)
      .Text("avatar_url", a.avatarUrl)
      .Text("lang_tag", a.langTag)
      .Text("location", a.location)
      .Text("timezone", a.timezone)
      .Text("metadata", a.metadata.str())
      .Text("wallet", a.wallet.str())
      .Text("custom_id", a.customId)
      .Texts("device_ids", a.deviceIds)
      .Int("create_time", a.createTime)
      .Int("update_time", a.updateTime)
      .Int("disable_time", a.disableTime);
}
template <class Out>
void StorageMembers(const StorageKey& k, const StorageRec& r, Out& out) {
  out.Text("collection", k.collection)
      .Text("key", k.key)
      .Text("user_id", k.userId)
      .Text("value", r.value.str())
      .Text("version", r.version)
      .Int("read", r.read)
      .Int("write", r.write)
      .Int("create_time", r.createTime)
      .Int("update_time", r.updateTime);
}
// The state file's member of one record (the store keeps each row in the same shape); a board's
// without its records.
boost::json::object AccountJson(const AccountRec& a);
boost::json::object StorageJson(const StorageKey& k, const StorageRec& r);
boost::json::object FriendJson(const std::string& user, const std::string& other, const FriendEdge& e);
boost::json::object GroupJson(const GroupRec& g);
boost::json::object BoardJson(const BoardRec& b);
boost::json::object BoardRecordJson(const BoardRecordRec& r);
// Reads a state file: nullopt when there is none; StateFileError when it cannot be read or is not
// a valid state (texts that are not UTF-8 are logged and read as U+FFFD).
std::optional<Data> ReadStateFile(const std::filesystem::path& path);

// What a row held before a change of the open transaction (monostate: it was not there; a
// board: without its records).
using RowValue = std::variant<std::monostate, AccountRec, StorageRec, FriendEdge, GroupRec, BoardRec,
                              BoardRecordRec, std::int64_t>;
struct JournalEntry {
  RowId row;
  RowValue old;
};

[[noreturn]] void Fail(GrpcCode code, std::string message);
bool IsUuid(std::string_view text);
// Fails with "... is not a valid system ID." unless the text is a user or group id.
void RequireSystemId(const std::string& id);
std::string NewUuid();
// Fails with InvalidArgument "<subject> invalid, must be valid UTF-8." unless the text is UTF-8.
void RequireUtf8(std::string_view text, std::string_view subject);
// The same for the payload of a request of that operation: the subject is the payload member
// holding the bad text ("display_name" gives "Display name invalid, ...").
void RequireUtf8Payload(std::string_view payload, std::string_view op);
// Throws InvalidArgument when the text is not a JSON object.
void RequireJsonObject(const std::string& text, std::string_view what);
// Page size: 0 gives the default, outside [1, max] fails.
int PageLimit(int limit, int max, int fallback = 100);
std::string MakeCursor(const boost::json::array& position);
// The position a cursor holds, its first element being the tag; fails with "Malformed cursor".
boost::json::array ReadCursor(const std::string& cursor, std::string_view tag, std::size_t size);

}  // namespace detail

// The signed-in caller of one request.
struct LocalServer::Call {
  std::uint64_t entry = 0;  // its request-log entry
  std::string userId;
  std::string username;
  SessionVars vars;
  std::string authTokenId;
  std::int64_t authExpiry = 0;
  std::optional<Fault> after;
  // The server side acting for userId (local_server_groups.hpp): a group of a kind and a reserved
  // group name are its to use.
  bool serverSide = false;
};

struct LocalServer::Core {
  explicit Core(LocalServerSettings s);

  LocalServerSettings settings;
  UnixClock clock;
  detail::Data data;
  bool dirty = false;  // the data changed since the auto-save last took it
  std::optional<std::filesystem::path> autoSavePath;

  std::map<std::string, std::shared_ptr<const RpcHandler>> rpcs;
  // The unregistrations waiting for a handler's calls to end: a call that ends tells rpcEnded_
  // only while one waits, so a call takes the server's lock once.
  std::atomic<int> rpcWaiters{0};
  UsernameRule usernameRule;  // empty: every well-formed name
  IdCheck idCheck;            // empty: an id is its own proof
  SessionVarsRule varsRule;   // empty: every session's variables
  // Group name marks reserved to a kind: only the server side names a group with one, and a
  // client's listing shows a group whose name holds one only when it is of that kind.
  std::map<std::string, std::string> reservedGroupNames;
  AccountUpdateRule accountUpdateRule;  // empty: every well-formed update
  ChatContentRule chatContentRule;      // empty: every content within the bound
  std::int32_t friendLimit = 0;  // 0: no cap on mutual friends
  std::map<std::string, std::deque<Fault>> faults;
  // A storage object's version: new at each write that changes it, and met nowhere else (eight
  // random bytes drawn when the server is made, then the count of versions it made), so a version
  // read names one write, even when a later write puts the same value back; and a write costs no
  // digest of its value.
  std::string versionStart = token::Hex(token::RandomBytes(8));
  std::uint64_t versionsMade = 0;
  std::string NewVersion();
  bool offline = false;
  // The auth tokens whose signature this run checked, by their text, with the key they were
  // checked with: a token seen again is not decoded and signed again under the lock (its expiry,
  // revocation and account are checked at every call). Emptied when it holds kVerifiedTokenLimit
  // tokens or the key changes.
  static constexpr std::size_t kVerifiedTokenLimit = 4096;
  mutable std::unordered_map<std::string, token::Claims> verifiedTokens;
  mutable std::string verifiedTokensKey;
  // Membership events of group operations, posted into the groups' channels once what made them
  // is committed: those of the open transaction (taken back with the changes a rollback takes
  // back), and those committed and not yet posted.
  struct GroupEvent {
    std::string groupId;
    std::int32_t code = 0;
    std::string userId;
    std::string content = "{}";
  };
  std::vector<GroupEvent> groupEvents;
  std::vector<GroupEvent> committedGroupEvents;
  // Whether committedGroupEvents holds any: set with them under the lock, read without it, so a
  // commit that made none (nearly all) does not take the lock again to find none.
  std::atomic<bool> groupEventsCommitted{false};
  void NoteGroupEventsCommitted() {
    if (!committedGroupEvents.empty()) groupEventsCommitted.store(true, std::memory_order_release);
  }
  std::deque<std::pair<std::uint64_t, RequestLogEntry>> log;
  std::uint64_t logSeq = 0;

  // The store the state is kept in (none: in memory, or the state file of the auto-save).
  std::unique_ptr<detail::Store> store;
  // The store once adopted, when it keeps the history's changes and the sequences apart: they are
  // given to it without the server's lock.
  std::atomic<detail::Store*> storeApart{nullptr};
  // Collections (or single keys of one, "collection\x1fkey") a client may neither write nor
  // delete: the game's own documents.
  std::set<std::string> serverOwned;
  // The open transaction: its thread, its nesting (the savepoints of the journal) and the rows'
  // values from before each change, in order.
  std::thread::id txOwner;
  std::vector<std::size_t> savepoints;
  // The number of groupEvents at each savepoint.
  std::vector<std::size_t> groupEventMarks;
  std::vector<detail::JournalEntry> journal;
  // The journal holds, in order, the rows of the commit being written (`writing`), those of the
  // transactions that ended while it was written (`pendingGroup`: the next commit, which stands on
  // it) and those of the open transaction. A commit is written outside the server's lock by the
  // thread of the transaction that ends with none being written, or, once the one being written is
  // done, by one of the next group's; each transaction answers once the commit holding it is
  // written, and a commit that fails fails every transaction of it, of the group after it and the
  // open one, which read what it wrote.
  struct CommitGroup {
    bool ended = false;
    std::size_t members = 0;
    // Its members wait on it: told all at its end, one when it is left for one of them to write.
    std::condition_variable done;
    // A member may not wait for a transaction after it (no GroupedCommits, the group full, nobody
    // waiting to begin then): the group is written once the commit before it is.
    bool urgent = false;
    // Left for one of its members to write.
    bool handed = false;
    // The store's refusal, as StoreRefused gave it: each member throws a copy of its own.
    std::optional<ApiResponseException> failure;
    // The members waiting on `done` now; the others' answers wait without their threads (`later`,
    // settled once the group is written), so a group none waits for is written by whoever would
    // have left it to one of them.
    std::size_t waiting = 0;
    std::vector<std::shared_ptr<AnswerLater::Pending>> later;
  };
  // What a transaction's end and a commit's woke, left to be woken once the thread lets the server's
  // lock go (a thread woken while it is held would only block on it again).
  struct Wakes {
    bool txFree = false;
    bool readers = false;  // the threads waiting to begin a shared transaction
    bool groupEnded = false;
    std::vector<std::shared_ptr<CommitGroup>> groups;  // each member of each
  };
  Wakes wakes;
  // Set by a Transaction for its Leave: the transaction lets the lock go and then wakes them
  // (WakeAfter); any other Leave wakes them before it returns (WakeNow).
  bool wakeAfterLock = false;
  static void WakeNow(LocalServer& server);
  static void WakeAfter(LocalServer& server, std::unique_lock<std::mutex>& lock);
  // A Transaction's end: its Leave leaves the waking to it, done as it lets the lock go, however
  // the end goes.
  class LetGo {
   public:
    LetGo(LocalServer& server, std::unique_lock<std::mutex>& lock);
    ~LetGo();
    LetGo(const LetGo&) = delete;
    LetGo& operator=(const LetGo&) = delete;

   private:
    LocalServer& server_;
    std::unique_lock<std::mutex>& lock_;
  };
  // LocalServer::PassTurn, the thread waiting on txFree_ left to be woken once the lock is let go.
  static void PassTurnLater(LocalServer& server);
  // What goes to the sockets: held by the thread's HeldDeliveries of this server when one is open on
  // it (delivered at its end), else delivered now.
  static void HoldOrDeliver(LocalServer& server, std::function<void()> deliver);
  std::shared_ptr<CommitGroup> writing;       // null while no commit is being written
  std::shared_ptr<CommitGroup> pendingGroup;  // null while no ended transaction waits
  // A commit's end (written or refused), which the store's other users wait for.
  std::condition_variable groupEnded;
  // The groups a thread writes one after another before it leaves the next to one of its members:
  // waking a thread costs more than a commit of the file.
  static constexpr int kWritesInARow = 8;
  // The refusal of a commit the open transaction stood on: every row is put back at its end.
  std::optional<ApiResponseException> refusedUnder;
  // The threads waiting for the open transaction's end to begin one of theirs.
  std::size_t entering = 0;
  // Of those, one at a time watches for the turn's end without sleeping, so the turn goes on
  // without a wake-up between its holders: on a store of this process alone the others sleep on
  // txFree_, and the one woken at a turn's end watches for the next end when it finds the turn
  // taken; on a shared store the first in the turn's queue watches, woken as the one before it
  // begins. `turnsFreed` counts the moments the turn may have come free, read without the lock.
  bool turnWatched = false;
  std::size_t turnSleepers = 0;
  std::atomic<std::uint64_t> turnsFreed{0};
  // The watch (the lock let go meanwhile, taken again at its end): whether the turn may have come
  // free within it.
  bool WatchTurn(std::unique_lock<std::mutex>& lock);
  // On a store other processes share, those threads by the number of their transaction's asking:
  // the turn goes in that order, so those one look at the other processes' changes serves go before
  // one that needs a new look. (On any other, they wait for the server's txFree_.)
  std::map<std::uint64_t, std::condition_variable*> turnQueue;
  // There, the shared transactions waiting to begin, by the number of their asking: one of the turn
  // asked for after one of them waits for it.
  std::set<std::uint64_t> sharedAsked;
  // The transactions asked for, counted as each asks (before it waits for its turn), and the count
  // when the last look at other processes' changes began: a transaction asked for before that look
  // began stands on it, as it stands on everything committed before it was asked for.
  std::uint64_t transactionsAsked = 0;
  std::uint64_t askedBeforeChangesRead = 0;
  // The shared transactions open, by their threads: they only read, beside each other, while no
  // transaction of the turn is open (one waits for them to end). Each stands on the transactions
  // ended before it began: it answers once their commits are written, and fails when one of them
  // was refused.
  struct Reader {
    int depth = 1;
    bool needsTurn = false;      // it tried a change: it is taken back and run again in the turn
    std::uint64_t standsOn = 0;  // the transactions ended with a commit to write before it began
    std::uint64_t doneAtBegin = 0;
    std::uint64_t refusalsAtBegin = 0;
    // Joins it; once it tried a change, nothing more of it runs.
    void Join() {
      if (needsTurn) throw NeedsTurn{};
      ++depth;
    }
  };
  std::map<std::thread::id, Reader> readers;
  // The shared transaction of `thread` begins, standing on the transactions ended so far.
  Reader& BeginReader(std::thread::id thread);
  // Begins the calling thread's shared transaction, the `asked`th, on a store other processes
  // share: in the order of asking, after a look at their changes that serves it.
  static void BeginSharedInOrder(LocalServer& server, std::unique_lock<std::mutex>& lock, std::uint64_t asked);
  // A shared one's look at the other processes' changes: its round trip is under way without the
  // lock (`looking`: the store is in use, no transaction of the turn begins), or what it read waits
  // for the shared ones open to end before it is taken in (`lookWaiting`: none begins meanwhile).
  bool looking = false;
  bool lookWaiting = false;
  // A look sent and not yet received (`looking` meanwhile), for the transactions asked for before
  // it was sent (`sentServes`): the first shared one waiting that may begin once it is taken in
  // receives it.
  bool lookSent = false;
  std::uint64_t sentServes = 0;
  // Sends the next look, once one was taken in, when a shared one waits that it did not serve.
  void SendNextLook();
  // Those shared ones waiting, by the number of their asking, each its thread's and waiting with
  // the lock let go, on `state`; `woken`: told to go on, and not at its wait again yet. One that
  // may begin is begun by whoever wakes it, its reader's entry made under the lock (`begun`), so
  // that it goes on without taking the lock again (those a look lets go would each wait for it
  // at once, one after another).
  struct SharedWaiter {
    static constexpr std::uint32_t kWaiting = 0, kWoken = 1, kBegun = 2;
    std::atomic<std::uint32_t> state{kWaiting};
    bool woken = false;
    std::thread::id thread;
    Reader* begun = nullptr;
    // After the lock is let go.
    void Wake() { state.notify_one(); }
  };
  std::map<std::uint64_t, std::shared_ptr<SharedWaiter>> sharedWaiting;
  // Marks those of them that may go on now (under the lock), begins those that may begin, and
  // gives them `into`, to be woken (after the lock is let go, where the caller can).
  void WakeSharedInOrder(std::vector<std::shared_ptr<SharedWaiter>>& into);
  // The threads waiting to begin a shared transaction, told when a transaction of the turn ends.
  std::condition_variable readersMay;
  std::size_t readersWaiting = 0;
  // Transactions of the turn ended so far: a reader that waited through one of their ends begins
  // even while others wait for the turn, so reads and writes take turns under load.
  std::uint64_t turnsEnded = 0;
  // The transactions ended with a commit to write, counted as each ends; those whose commits the
  // store has written (or refused) so far; and the refusals.
  std::uint64_t commitsAsked = 0;
  std::uint64_t commitsDone = 0;
  std::uint64_t refusals = 0;
  std::optional<ApiResponseException> lastRefusal;
  // The calling thread's shared transaction, or null.
  Reader* ReaderOfThisThread() {
    if (readers.empty()) return nullptr;
    const auto it = readers.find(std::this_thread::get_id());
    return it == readers.end() ? nullptr : &it->second;
  }
  // The calling thread's shared transaction here, found without the lock: only its own thread
  // reads or changes a reader's depth and needsTurn, and its node stays while other entries come
  // and go. Null when the thread reads nothing of this server's (or reads another server's).
  Reader* OwnReaderUnlocked() const;
  // The calling thread's shared transaction began (`reader`, its entry) or ended.
  void NoteOwnReader(Reader& reader) const;
  void ForgetOwnReader() const;
  // Whether the calling thread has a shared transaction open on some server.
  static bool ReadsAnyServer();
  // No transaction is open, shared or not.
  bool NoneOpen() const { return savepoints.empty() && readers.empty(); }

  std::int64_t Now() const;
  std::uint64_t NextSeq() { return ++data.seq; }
  void Changed() { dirty = true; }

  // ---- transactions (local_server_journal.cpp)
  // Records the row's value before a change; every change of the state goes through one.
  void Touch(detail::RowId row);
  detail::AccountRec& EditAccount(const std::string& userId);
  detail::GroupRec& EditGroup(const std::string& groupId);
  void TouchStorage(const detail::StorageKey& key) {
    Touch({detail::RowKind::Storage, key.collection, key.key, key.userId});
  }
  void TouchFriend(const std::string& userId, const std::string& otherId) {
    Touch({detail::RowKind::Friend, userId, otherId, {}});
  }
  // Puts the rows back as they were when the journal had `mark` entries.
  void RollbackTo(std::size_t mark);
  // Takes in the rows other processes on the store changed since the last look (the whole world
  // again when the store no longer lists them all), before a transaction begins (with nothing
  // uncommitted in the state); a store that cannot be read is logged and the transaction goes on
  // with what this process holds (its commit still checks the rows it writes). `served`: the
  // transactions asked for before the look began, which it serves.
  void ReadOthersChanges();
  void ReadOthersChanges(std::uint64_t served);
  // The same in two steps: the store's read (its round trip, which needs nothing of the state and
  // may run without the lock while the store is used by nothing else), and the taking in of what it
  // read (no transaction open, and nothing uncommitted in the state, or nothing of it on the rows
  // read: LookApart).
  struct OthersChanges {
    std::optional<std::vector<detail::JournalEntry>> changes;
    std::optional<std::string> failure;  // the store could not be read
  };
  OthersChanges FetchOthersChanges() const;
  void TakeInOthersChanges(OthersChanges fetched, std::uint64_t served);
  // While a commit is being written, the first in turn that needs a look makes it on the store's
  // connection apart (one such look a commit), under the lock: what it read is taken in when none
  // of its rows is one this process has still to write (the journal's: those of the commit under
  // way and of the transactions after it; a board's whose board or records are), and the
  // transactions it serves then run while the commit is written, standing on it. Else they wait for
  // the commit and the list read with it, as before. No transaction may be open, and no other look
  // under way.
  bool MayLookApart(std::uint64_t asked) const;
  void LookApart();
  // The commits sent to the store so far, and the count when the last look apart was made.
  std::uint64_t writesSent = 0;
  std::uint64_t lookedApartAt = 0;
  // The rows the journal's first `count` entries changed, as they were before the open
  // transaction's entries after them (as the state has them now when none is open), for the store's
  // commit.
  detail::PreparedCommit PrepareCommit(std::size_t count) const;
  // The journal's first `count` entries are written: they are let go, the marks after them moved.
  void DropCommitted(std::size_t count);
  // Moves the membership events recorded before the open transaction began (all of them when none
  // is open) into `into`, the marks after them moved.
  void TakeGroupEvents(std::vector<GroupEvent>& into);
  // The answer to a write the store refused (`what` was not kept): a full disk is told the
  // operator (the log, the storeNotice) and the caller by name, any other fault is logged and
  // answered as the server's internal error. The change is rolled back already.
  [[noreturn]] void StoreRefused(const std::exception& fault, std::string_view what) const;
  // Whether the store may be used by the thread holding the lock (no commit is written outside it,
  // nor a look made there or waiting to be taken in).
  bool StoreIdle() const { return !writing && !looking && !lookWaiting; }
  bool ServerOwned(const std::string& collection, const std::string& key) const;

  // ---- requests (local_server.cpp)
  std::uint64_t LogRequest(std::string_view op, std::string payload);
  void SetLogUser(std::uint64_t entry, const std::string& userId);
  void MarkFailed(std::uint64_t entry);
  std::optional<Fault> TakeFault(std::string_view op);
  [[noreturn]] void Raise(const Fault& fault) const;
  Call Begin(std::string_view op, const Session* session, std::uint64_t entry);

  // ---- tokens and accounts (local_server.cpp)
  std::optional<token::Claims> CheckAuthToken(const std::string& token) const;
  // Whether the token is a valid one of an account this process does not know (on a store other
  // processes share, one may have made it since this one last looked).
  bool NamesUnknownAccount(const std::string& token) const;
  // The token's claims when its signature holds and it is neither expired nor revoked, whatever
  // the account.
  std::optional<token::Claims> VerifiedClaims(const std::string& token) const;
  // A session whose token names an account this process does not know, on a store other processes
  // share: another process may have made it since this one last looked (its sign-in served there,
  // its next requests sent here), so what the others committed is read first, as a transaction's
  // beginning reads it, with the server's lock let go meanwhile. Nothing otherwise.
  static void SeeAccountMadeElsewhere(LocalServer& server, const Session& session, std::unique_lock<std::mutex>& lock);
  Session Issue(const detail::AccountRec& account, const SessionVars& vars, bool created);
  void Revoke(const std::string& tokenId, std::int64_t expiry);
  detail::AccountRec& AccountOf(const std::string& userId);
  const detail::AccountRec& AccountOf(const std::string& userId) const;
  std::string ResolveUser(const std::string& idOrEmpty, const Call& call) const;
  User ToUser(const detail::AccountRec& account) const;
  Account ToAccount(const detail::AccountRec& account) const;
  std::string GenerateUsername() const;
  Session Authenticate(bool device, const std::string& id,
                       const std::optional<std::string>& username, bool create,
                       const SessionVars& vars, const std::string& credential);
  Session Refresh(const Session& session, const SessionVars& vars);
  void Logout(const Call& call, const Session& session);
  void Link(const Call& call, bool device, const std::string& id, const std::string& credential);
  void Unlink(const Call& call, bool device, const std::string& id);
  // byClient: a client's own update, which the game's account rule is asked about.
  void UpdateAccount(const std::string& userId, const AccountUpdate& update, bool byClient);
  std::vector<User> GetUsers(const std::vector<std::string>& ids,
                             const std::vector<std::string>& usernames,
                             const std::vector<std::string>& facebookIds) const;

  // ---- storage (local_server_storage.cpp); caller nullptr = server side, no permission checks
  std::vector<StorageObject> ReadStorage(const std::string* caller,
                                         const std::vector<StorageObjectId>& ids) const;
  // `objects`: every value is a JsonObjectText's, taken as a JSON object without reading it.
  std::vector<StorageObjectAck> WriteStorage(const std::string* caller, const std::string& owner,
                                             const std::vector<StorageObjectWrite>& writes, bool objects = false);
  void DeleteStorage(const std::string* caller, const std::vector<StorageObjectId>& ids);
  StorageObjectList ListStorage(const std::string* caller, const std::string& collection,
                                const std::string& userId, int limit,
                                const std::string& cursor) const;

  // ---- friends and groups (local_server_social.cpp)
  std::vector<std::string> ResolveTargets(const Call& call, const std::vector<std::string>& ids,
                                          const std::vector<std::string>& usernames,
                                          std::string_view selfMessage) const;
  std::int32_t FriendCount(const std::string& userId) const;
  FriendList ListFriends(const Call& call, std::optional<FriendState> state, int limit,
                         const std::string& cursor) const;
  void AddFriends(const Call& call, const std::vector<std::string>& targets);
  void DeleteFriends(const Call& call, const std::vector<std::string>& targets);
  void BlockFriends(const Call& call, const std::vector<std::string>& targets);

  detail::GroupRec& GroupOf(const std::string& groupId);
  Group ToGroup(const detail::GroupRec& group) const;
  Group CreateGroup(const Call& call, const GroupCreate& spec);
  void UpdateGroup(const Call& call, const std::string& groupId, const GroupUpdate& update);
  void DeleteGroup(const Call& call, const std::string& groupId);
  // client: the listing a client asks for (reserved names only on groups of their kind).
  GroupList ListGroups(const GroupQuery& query, bool client) const;
  // A client's call may not change a group of a kind, nor give a group a reserved name.
  void RequireClientMayChange(const Call& call, const detail::GroupRec& group) const;
  void RequireClientGroupName(const Call& call, const std::string& name) const;
  UserGroupList ListUserGroups(const std::string& userId, std::optional<GroupUserState> state,
                               int limit, const std::string& cursor) const;
  GroupUserList ListGroupUsers(const std::string& groupId, std::optional<GroupUserState> state,
                               int limit, const std::string& cursor);
  void JoinGroup(const Call& call, const std::string& groupId);
  void LeaveGroup(const Call& call, const std::string& groupId);
  void AddGroupUsers(const Call& call, const std::string& groupId,
                     const std::vector<std::string>& userIds);
  void KickGroupUsers(const Call& call, const std::string& groupId,
                      const std::vector<std::string>& userIds);
  void PromoteGroupUsers(const Call& call, const std::string& groupId,
                         const std::vector<std::string>& userIds);
  void SetGroupUserState(const std::string& groupId, const std::string& userId, GroupUserState state);
  // The server side's group changes without a session (local_server_groups.hpp), made under the
  // server's lock as the owner's own calls would make them.
  static Group CreateGroupAs(LocalServer& server, const std::string& ownerId, const GroupCreate& spec,
                             const std::vector<std::string>& memberIds, const std::string& kind);
  static void DeleteGroupAsSuperadmin(LocalServer& server, const std::string& groupId);
  // One group operation of the user's own, made by the server side (call.serverSide), with its
  // membership events.
  template <class Work>
  static void GroupCallAs(LocalServer& server, const std::string& userId, Work&& work);
  static void SetGroupKind(LocalServer& server, const std::string& groupId, const std::string& kind);
  // The stored versions of the objects (local_server_versions.hpp).
  static std::vector<std::string> StoredVersions(LocalServer& server, const std::vector<StorageObjectId>& ids);
  static StoredText ReadStoredText(LocalServer& server, const StorageObjectId& id);
  // The object's stored text and version (none when it is not there), under the server's lock.
  StoredText StoredTextOf(const StorageObjectId& id) const;
  static bool HasAccount(LocalServer& server, const std::string& userId);
  // The server side's calls made in one look (local_server_admin_calls.hpp).
  static StoredText ReadAccountStoredText(LocalServer& server, const StorageObjectId& id);
  static LeaderboardRecord WriteBoardRecord(LocalServer& server, const std::string& boardId, LeaderboardSortOrder order,
                                            LeaderboardOperator op, bool authoritative, const std::string& ownerId,
                                            std::int64_t score, std::int64_t subscore, const std::string& metadata);
  // The server side's write of a record as one transaction, committed; with `onlyOnABoardThere`
  // nothing is written (nullopt) when the board is missing, else the write fails as WriteRecord does.
  static std::optional<LeaderboardRecord> CommitRecord(LocalServer& server, bool onlyOnABoardThere,
                                                       const std::string& boardId, const std::string& ownerId,
                                                       std::int64_t score, std::int64_t subscore,
                                                       const std::string& metadata);
  static std::shared_ptr<const std::string> ReadWallet(LocalServer& server, const std::string& userId);
  static std::optional<Group> FindGroup(LocalServer& server, const std::string& groupId);
  static GroupList ListAllGroups(LocalServer& server, const GroupQuery& query);
  static void ReserveGroupNames(LocalServer& server, const std::string& mark, const std::string& kind);

  // ---- leaderboards (local_server_leaderboards.cpp)
  detail::BoardRec& BoardOf(const std::string& boardId);
  LeaderboardRecordList ListRecords(const std::string& boardId,
                                    const std::vector<std::string>& ownerIds, int limit,
                                    const std::string& cursor);
  LeaderboardRecordList ListAroundOwner(const std::string& boardId, const std::string& ownerId,
                                        int limit);
  LeaderboardRecord WriteRecord(const std::string& boardId, const std::string& ownerId,
                                std::int64_t score, std::int64_t subscore,
                                const std::string& metadata, bool serverSide);
  void DeleteRecord(const std::string& boardId, const std::string& ownerId);
};

// One level of the calling thread's transaction, entered with the server's lock held; ended
// without Commit it rolls its changes back.
class LocalServer::Scope {
 public:
  Scope(LocalServer& server, std::unique_lock<std::mutex>& lock) : server_(server), lock_(lock) { server_.Enter(lock); }
  ~Scope() {
    if (open_) server_.Leave(false, lock_);
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  // Ends it; the outermost returns once its commit is written (the lock let go meanwhile).
  void Commit() {
    open_ = false;
    server_.Leave(true, lock_);
  }

 private:
  LocalServer& server_;
  std::unique_lock<std::mutex>& lock_;
  bool open_ = true;
};

namespace detail {
// The state file's text (local_server_file.cpp).
std::string StateText(const LocalServer::Core& core);
// Writes a state file's text atomically (local_server_file.cpp); throws StateFileError, and writes
// nothing, when the text is not UTF-8.
void WriteStateText(const std::filesystem::path& path, const std::string& text);
}  // namespace detail

}  // namespace lv::services::gameserver
