#pragma once
// World: the game's server side over the local game server. Each feature adds its remote
// procedures (by name, one registry) and the set-up a new account needs; Install hands them to the
// server. A procedure acts for the caller's own account (the session's user, never an id of the
// payload) and answers in the reply envelope; one request changes the world at a time (those that
// only read run beside each other).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json/fwd.hpp>

#include "server/match_requests.hpp"
#include "server/world_rules.hpp"

namespace lv::services::gameserver {
class LocalServer;
struct RpcContext;
struct Session;
}  // namespace lv::services::gameserver

namespace Lumaville::Server {

class World;
struct AreaData;
// The block a call's JSON values are kept in (Call::Storage), let go whole at the call's end.
struct CallStorage;

// One call of a procedure.
struct Call {
  const std::string& userId;   // the session's account
  std::int64_t now;            // the server's clock, Unix seconds
  const std::string& payload;  // the request's JSON text ("" for none)
  World& world;
  // The caller's session, to read the server as the caller (its permissions apply); null outside
  // a request.
  const lv::services::gameserver::Session* session = nullptr;
  // The payload read as a JSON object (World::Answer reads it before the procedure runs); null for
  // an empty payload.
  const boost::json::object* object = nullptr;
  // Where the answer's data text is kept (KeepDataText); null where no answer is sent.
  std::string* dataText = nullptr;
  // Where Storage keeps the call's values; null where the call has none.
  CallStorage* callStorage = nullptr;

  // The payload as a JSON object; Refusal BadRequest when there is none.
  const boost::json::object& PayloadObject() const;
  // Keeps the JSON text of the data the procedure answers, when it wrote that text already (the
  // bytes boost::json::serialize gives of that data): an answer whose data no answer step changed
  // sends it as it is, instead of writing the data again.
  void KeepDataText(std::string text) const {
    if (dataText != nullptr) *dataText = std::move(text);
  }
  // Where the procedure may keep JSON values for the call, its answer's data among them: blocks the
  // call lets go whole once its answer is written (made at the first ask), so that what is kept
  // there is neither allocated nor freed value by value. Nothing kept there outlives the call. The
  // default storage where the call has none.
  boost::json::storage_ptr Storage() const;
};

// Gives the answer's data; refuses with a Refusal (before it changes anything).
using Procedure = std::function<boost::json::value(const Call&)>;
// Makes the records of a new account: the set-ups run, in the order added, at the first sign-in of
// an account without a player record (the player feature's set-up, added last, writes it).
using AccountSetUp = std::function<void(World&, const std::string& userId, std::int64_t now)>;
// Runs after every procedure that answered, inside its transaction, over the answer's data (what
// a feature adds to every answer that gave the caller something); true when it changed the data,
// false when it left the data as it was (it may have changed records): an answer no step changed
// sends the text its procedure kept (Call::KeepDataText).
using AnswerStep = std::function<bool(const Call&, boost::json::value& data)>;
// Runs before every procedure, inside its transaction (what a feature notes of the caller's records
// to compare with after the answer). The steps of a procedure that only reads run beside those of
// others (Answer): what a step keeps of its own is kept per thread or under a lock of its own.
using CallStep = std::function<void(const Call&)>;
// Runs as the world's clock moves on (World::AdvanceClock), under the world's lock inside a
// transaction: what a feature does at a time of the clock rather than at a request (an hour's new
// set of spots told to the online players). The procedures run the steps too, those that only read
// beside each other: what a step keeps of its own is atomic or under a lock of its own.
using ClockStep = std::function<void(World&, std::int64_t now)>;

class World {
 public:
  // The largest payload a procedure or match request takes: a longer one is refused (400) before
  // anything runs (a floor's layout of 300 pieces is far below it).
  static constexpr std::size_t kPayloadLimit = 256 * 1024;
  // The longest text (in bytes) and the most entries of a list, or members of an object, anywhere
  // in a payload: a payload past them is refused as a longer one is. The features bound their own
  // texts and lists more narrowly (a name, a chat line, a profile's lists); these bound the rest
  // (ids, keys, a room's pieces). The JSON reader takes 32 levels of nesting at most.
  static constexpr std::size_t kPayloadTextLimit = 4 * 1024;
  static constexpr std::size_t kPayloadEntriesLimit = 1000;
  // Why the payload is past those bounds; empty when it is within them.
  static std::string PayloadOverBounds(const boost::json::value& payload);

  World(lv::services::gameserver::LocalServer& server, WorldRules rules);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Under its name of ProcedureNames (protocol/procedure_names.hpp); std::logic_error for a name
  // used twice.
  void AddProcedure(std::string_view name, Procedure procedure);
  // A procedure that acts at most once per request id: a call with the request id of the caller's
  // last accepted call of that procedure gets that call's answer again, nothing done (an answer
  // lost after the world acted and the call retried). The answer is kept, per account and
  // procedure, in the same change as the procedure's own ("RequestAnswers", owner-less reads).
  void AddOnceProcedure(std::string_view name, Procedure procedure);
  // The longest request id the world takes; a longer one is refused (400).
  static constexpr std::size_t kRequestIdLimit = 128;
  // A procedure that finds or makes matches. It runs outside the world's lock and outside a
  // transaction: making or listing a match takes the realtime lock, which a match request holds
  // while it takes the world's. Look-ups run beside each other; one that must not race another of
  // the same thing takes its turn (TakeLookUpTurn). It may throw
  // lv::services::gameserver::RpcError to fail the call itself.
  void AddMatchProcedure(std::string_view name, Procedure procedure);
  // The look-ups' turn for one key (a match's label, a couple's wedding): look-ups of that key run
  // one at a time, those of other keys go on meanwhile, so a process that is slow to answer one
  // look-up stalls only the look-ups of the same key.
  class LookUpTurn {
   public:
    LookUpTurn(World& world, std::string key);
    ~LookUpTurn();
    LookUpTurn(const LookUpTurn&) = delete;
    LookUpTurn& operator=(const LookUpTurn&) = delete;

   private:
    World& world_;
    std::string key_;
  };
  // Runs `change` under the world's lock as one transaction: committed when it returns, taken back
  // whole when it throws (the exception goes on). For the part of a match procedure that changes
  // records; it must not make or list matches.
  void ChangeUnderWorldLock(const std::function<void()>& change);
  void AddAccountSetUp(AccountSetUp setUp);
  void AddAnswerStep(AnswerStep step);
  void AddCallStep(CallStep step);
  void AddClockStep(ClockStep step);
  // A clock step that changes nothing of the server's state (it may tell the players something):
  // the procedures that only read run it beside each other. With any other step added, every
  // procedure runs in the server's turn.
  void AddReadingClockStep(ClockStep step);
  // Runs the clock steps at the server's time, unless they ran at its present second already: the
  // world process's loop and the client's frame loop call it; every procedure runs them first as
  // well, so a world without a loop keeps up. A failing step is logged and the others run.
  void AdvanceClock();
  // The answer of a request of that code inside a segment match; std::logic_error for a code
  // added twice.
  void AddMatchRequest(std::int64_t code, MatchRequest request);
  // Told, under the world's lock, of every presence that leaves a segment match (the match and the
  // leaving presence's user id).
  void AddMatchLeaveListener(std::function<void(const std::string& matchId, const std::string& userId)> listener);
  // Told, under the world's lock, of every presence that has joined a segment match: the call names
  // the joiner as its sender, code 0 and no payload. A listener may send the joiner what it sees.
  void AddMatchJoinListener(MatchRequestListener listener);
  // Runs in every segment match that has presences as the server's clock moves on, under the
  // world's lock (the match's tick, at most once a second): what a feature tells a match at a time
  // rather than at a request (a plot's plant ripening). A step runs again at the second it gave,
  // and after every request and join of the match; a failing step is logged and the others run.
  void AddMatchStep(MatchStep step);
  // One step of the match: the match steps over the seconds after `since`; the earliest second a
  // step gave, or none.
  std::optional<std::int64_t> StepMatch(lv::services::gameserver::MatchDispatcher& match, std::int64_t since,
                                        std::int64_t now, const std::string& zoneId, const std::string& label);
  // Registers every procedure and the segment match base with the server and sets accounts up as
  // they sign in; reserves the club's and the couple's group names to their kinds and gives the
  // clubs and couples of an earlier store their kind (club_memberships.hpp).
  void Install();

  // The envelope text the procedure answers (what the server's handler gives back).
  std::string Answer(const std::string& name, const lv::services::gameserver::RpcContext& context,
                     const std::string& payload);
  // Runs the set-ups for an account that has no player record yet.
  void SetUpAccount(const std::string& userId);

  // Answers one request of a segment match: the response (type 2) to the sender, or an error
  // (type 3) of the same code for an unknown code or a payload that is not JSON.
  void AnswerMatchRequest(lv::services::gameserver::MatchDispatcher& match,
                          const lv::services::gameserver::UserPresence& sender, std::int64_t opCode,
                          const std::string& payload, const std::string& zoneId = std::string(),
                          const std::string& label = std::string());
  // Tells the join listeners (a failing listener is logged; the join stands).
  void JoinMatch(lv::services::gameserver::MatchDispatcher& match, const lv::services::gameserver::UserPresence& joiner,
                 const std::string& zoneId, const std::string& label);
  // Tells the leave listeners.
  void LeaveMatch(const std::string& matchId, const std::string& userId);

  std::vector<std::string> ProcedureNames() const;
  // The collections the world alone writes (docs/server.md, "Who writes what"): Install
  // registers each with the server, which refuses a client's write or delete of them.
  static const std::vector<std::string>& OwnedCollections();
  lv::services::gameserver::LocalServer& Server() { return server_; }
  const WorldRules& Rules() const { return rules_; }
  // The shipped area data (AreaData::SourceTreeFile()), read at the first call and shared by every
  // feature after it; std::runtime_error as AreaData::Load.
  std::shared_ptr<const AreaData> Areas();
  // Counts one pull of a gacha machine and gives the number of pulls this world has made, this one
  // included (a draw's seed follows it): the store's sequence "gacha_pulls" when the store keeps
  // one for every process on it, else this process's count.
  std::uint64_t CountGachaPull();
  // The start of the account's play session as the world saw it ("trigger_game_start"), kept in
  // memory for the world's run; none before the account's first start.
  void NoteGameStart(const std::string& userId, std::int64_t now);
  std::optional<std::int64_t> GameStartOf(const std::string& userId) const {
    const auto found = gameStarts_.find(userId);
    if (found == gameStarts_.end()) return std::nullopt;
    return found->second;
  }
  // The key the in-app store signs its receipts with ("iap_purchase" verifies them); set before
  // the world answers anyone.
  void SetIapReceiptKey(std::string key) { iapReceiptKey_ = std::move(key); }
  const std::string& IapReceiptKey() const { return iapReceiptKey_; }

 private:
  lv::services::gameserver::LocalServer& server_;
  WorldRules rules_;
  std::shared_ptr<const AreaData> areas_;
  std::mutex areasMutex_;
  std::map<std::string, Procedure> procedures_;
  std::map<std::string, std::int64_t> gameStarts_;  // user id -> the session's start, Unix seconds
  std::map<std::string, bool> underMatchLock_;      // name -> a match look-up, run outside mutex_
  std::map<std::string, bool> once_;            // name -> answers a repeated request id from its store
  // name -> the procedure changed the world when it last ran: it runs in the server's turn, not
  // beside the others that read
  std::map<std::string, std::atomic<bool>> changes_;
  std::vector<AccountSetUp> setUps_;
  std::vector<AnswerStep> answerSteps_;
  std::vector<CallStep> callSteps_;
  std::vector<ClockStep> clockSteps_;
  bool stepsChange_ = false;  // a step added may change the world
  // The server's second the clock steps last ran at.
  std::atomic<std::int64_t> clockStepsAt_{std::numeric_limits<std::int64_t>::min()};
  void RunClockSteps(std::int64_t now);
  void InstallMatches();
  void UninstallMatches();

  std::map<std::int64_t, MatchRequest> matchRequests_;
  std::vector<std::function<void(const std::string&, const std::string&)>> matchLeaveListeners_;
  std::vector<MatchRequestListener> matchJoinListeners_;
  std::vector<MatchStep> matchSteps_;
  // What the segment matches' handlers reach the world through; cut when the world goes.
 public:
  struct MatchLink;

 private:
  std::shared_ptr<MatchLink> matchLink_;
  bool installed_ = false;
  std::atomic<std::uint64_t> gachaPulls_{0};
  std::string iapReceiptKey_;
  std::mutex mutex_;
  // The keys whose look-up runs now, and the look-ups waiting for one of them.
  std::mutex lookUpsMutex_;
  std::condition_variable lookUpDone_;
  std::set<std::string> lookUpsRunning_;
};

// Adds every feature's procedures and account set-up (server/features.cpp).
void AddFeatures(World& world);

}  // namespace Lumaville::Server
