// The world's match base: the handler every segment match runs on. Client-to-client messages
// (type 0) pass through it, the duel's under its rules (server/duel_relay.hpp) and every other as
// it is; requests (type 1) are answered here by code.
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "server/duel_relay.hpp"
#include "server/player_notices.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;

// Ties the match handlers to their World without owning it: one link is shared by every handler
// InstallMatches makes, and UninstallMatches empties it. A handler holds the mutex for the whole
// of a call into the world, so the world cannot be taken away in the middle of one. The order is
// this mutex first, then World::mutex_; taking them the other way round can deadlock.
struct World::MatchLink {
  std::mutex mutex;
  // Null once UninstallMatches has run, so read it under the mutex and test it on every use.
  World* world = nullptr;
};

namespace {

// Compares user ids, not sessions: a second presence of the same user is left out too.
std::vector<gs::UserPresence> OthersThan(const gs::MatchDispatcher& match, const std::string& userId) {
  std::vector<gs::UserPresence> others;
  for (const gs::UserPresence& p : match.Presences()) {
    if (p.UserId != userId) others.push_back(p);
  }
  return others;
}

// One instance serves one match. Whatever needs the world goes through link_ and is dropped once
// the world is gone, while the duel relay goes on without it.
class SegmentMatch final : public gs::MatchHandler {
 public:
  SegmentMatch(std::shared_ptr<World::MatchLink> link, std::string zoneId, std::string label)
      : link_(std::move(link)), zoneId_(std::move(zoneId)), label_(std::move(label)) {}

  void Joined(gs::MatchDispatcher& match, const gs::UserPresence& presence) override {
    std::lock_guard lock(link_->mutex);
    if (!link_->world) return;
    link_->world->JoinMatch(match, presence, zoneId_, label_);
    // An arrival may give the steps something to do before the time they last asked for, so the
    // next tick runs them.
    stepDue_ = true;
  }

  void Received(gs::MatchDispatcher& match, const gs::UserPresence& sender, std::int64_t opCode,
                const std::string& state) override {
    std::lock_guard lock(link_->mutex);
    if (!link_->world) return;
    link_->world->AnswerMatchRequest(match, sender, opCode, state, zoneId_, label_);
    // Set after a refused or failed request as well, since AnswerMatchRequest does not tell how it
    // ended.
    stepDue_ = true;
  }

  void Relay(gs::MatchDispatcher& match, const gs::UserPresence& sender, std::int64_t opCode, const std::string& state,
             const std::vector<gs::UserPresence>& presences) override {
    if (!DuelRelay::IsDuelCode(opCode)) {
      match.BroadcastMessage(opCode, state, presences, sender);
      return;
    }
    // Takes the lock for one name at a time, so Relay must not be called with link_'s mutex held:
    // std::mutex is not recursive. Without a world the name is empty.
    const DuelRelay::NameOf nameOf = [this](const std::string& userId) {
      std::lock_guard lock(link_->mutex);
      return link_->world ? ShownNameOf(link_->world->Server(), userId) : std::string();
    };
    for (const DuelRelay::Delivery& d : duel_.Relay(sender, opCode, state, presences, match.Presences(), nameOf)) {
      match.BroadcastMessage(d.opCode, d.state, d.to, d.sender);
    }
  }

  void Left(gs::MatchDispatcher& match, const gs::UserPresence& presence) override {
    // Comes before the world check, so the duel learns of the departure even when the world is
    // gone.
    duel_.Left(presence.UserId);
    std::lock_guard lock(link_->mutex);
    if (!link_->world) return;
    link_->world->LeaveMatch(match.MatchId(), presence.UserId);
  }

  // The duel's tick also drives Step, which can therefore run no more often than this.
  std::int64_t TickIntervalMs() const override { return DuelRelay::kTickMs; }
  void Tick(gs::MatchDispatcher& match, std::int64_t) override {
    duel_.Tick();
    Step(match);
  }

 private:
  // The world's match steps, once a second of the server's clock at most: when a step asked for
  // this second, or after a request or a join; the window starts at the last step.
  void Step(gs::MatchDispatcher& match) {
    std::lock_guard lock(link_->mutex);
    if (!link_->world) return;
    const std::int64_t now = link_->world->Server().Now();
    // The first tick opens an empty window, since equal to now: time before it is not stepped.
    if (!steppedAt_) steppedAt_ = now;
    if (now < *steppedAt_) steppedAt_ = now;  // the clock went back: its seconds are not stepped again
    const bool due = stepDue_ || (nextStepAt_ && now >= *nextStepAt_);
    // Say a step at 100 asked for 105: the ticks of 101 to 104 return here, and the one at 105
    // steps the window 100 to 105. A step that asked for 100 again waits for 101, while a request
    // or join gets a step even within second 100, with since equal to now.
    if (!due || (now == *steppedAt_ && !stepDue_)) return;
    if (match.Presences().empty()) {
      // Nobody to tell: a joiner learns the area as it is.
      steppedAt_ = now;
      nextStepAt_.reset();
      // Keeps an empty match due, so each tick moves steppedAt_ on. If it stands empty from 100 to
      // 160, the first step after a join starts near 160 and not at 100.
      stepDue_ = true;
      return;
    }
    nextStepAt_ = link_->world->StepMatch(match, *steppedAt_, now, zoneId_, label_);
    steppedAt_ = now;
    stepDue_ = false;
  }

  // Belongs to this match alone and is used outside link_'s mutex, which guards the world pointer.
  DuelRelay duel_;
  std::optional<std::int64_t> steppedAt_;
  std::optional<std::int64_t> nextStepAt_;
  bool stepDue_ = true;
  std::shared_ptr<World::MatchLink> link_;
  std::string zoneId_;
  std::string label_;
};

}  // namespace

const boost::json::object& MatchCall::PayloadObject() const {
  if (!payload.is_object()) throw Refusal(ReplyCode::BadRequest, "The payload is not a JSON object");
  return payload.get_object();
}

// Sends nothing when the sender is alone, so BroadcastMessage is never handed an empty list from
// here.
void MatchCall::PushToOthers(std::int64_t pushCode, const boost::json::value& data) const {
  const std::vector<gs::UserPresence> others = OthersThan(match, sender.UserId);
  if (others.empty()) return;
  match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, pushCode), boost::json::serialize(data), others, sender);
}

// A code has one owner: emplace leaves the first request in place and the second registration
// throws. AnswerMatchRequest looks codes up before it takes mutex_, so add them before matches
// run.
void World::AddMatchRequest(std::int64_t code, MatchRequest request) {
  if (!matchRequests_.emplace(code, std::move(request)).second) {
    throw std::logic_error("The match request " + std::to_string(code) + " is added twice");
  }
}

void World::AddMatchLeaveListener(std::function<void(const std::string&, const std::string&)> listener) {
  matchLeaveListeners_.push_back(std::move(listener));
}

void World::AddMatchJoinListener(MatchRequestListener listener) { matchJoinListeners_.push_back(std::move(listener)); }

void World::JoinMatch(gs::MatchDispatcher& match, const gs::UserPresence& joiner, const std::string& zoneId,
                      const std::string& label) {
  std::lock_guard lock(mutex_);
  // In a transaction of its own, so that it runs between the procedures, not beside one.
  gs::LocalServer::Transaction transaction(server_);
  // MatchCall holds references, so this null payload needs a name that outlives the calls. A
  // listener that asks for PayloadObject gets a Refusal.
  const boost::json::value none;
  const MatchCall call{joiner, 0, none, match, *this, zoneId, label};
  for (const auto& listener : matchJoinListeners_) {
    // Caught per listener, so one that throws does not stop those after it, and the commit below
    // is still tried.
    try {
      listener(call);
    } catch (const std::exception& e) {
      lv::engine::Debug::LogError("Joining match " + match.MatchId() + " failed: " + e.what());
    }
  }
  try {
    transaction.Commit();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError("Joining match " + match.MatchId() + " was not kept: " + e.what());
  }
}

void World::AddMatchStep(MatchStep step) { matchSteps_.push_back(std::move(step)); }

std::optional<std::int64_t> World::StepMatch(gs::MatchDispatcher& match, std::int64_t since, std::int64_t now,
                                             const std::string& zoneId, const std::string& label) {
  std::lock_guard lock(mutex_);
  // In a transaction of its own, so that it runs between the procedures, not beside one.
  gs::LocalServer::Transaction transaction(server_);
  const MatchStepCall call{match, *this, zoneId, label, since, now};
  std::optional<std::int64_t> next;
  for (const MatchStep& step : matchSteps_) {
    try {
      const std::optional<std::int64_t> at = step(call);
      // Keeps the earliest time asked for: answers of 130, none and 110 give 110. A step that
      // throws adds no time.
      if (at && (!next || *at < *next)) next = at;
    } catch (const std::exception& e) {
      lv::engine::Debug::LogError("A step of match " + match.MatchId() + " failed: " + e.what());
    }
  }
  try {
    transaction.Commit();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError("A step of match " + match.MatchId() + " was not kept: " + e.what());
  }
  return next;
}

// Unlike JoinMatch, the listeners stand or fall together: the first that throws ends the loop and
// skips the commit, so the transaction is left uncommitted.
void World::LeaveMatch(const std::string& matchId, const std::string& userId) {
  std::lock_guard lock(mutex_);
  gs::LocalServer::Transaction transaction(server_);
  try {
    for (const auto& listener : matchLeaveListeners_) listener(matchId, userId);
    transaction.Commit();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError("Leaving match " + matchId + " failed: " + e.what());
  }
}

// Any text will do as a label. The parse reports through an error code instead of throwing, and a
// label that is not a JSON object, or whose zoneId is not a string, just sets no zone:
// {"zoneId":"a1"} gives zone a1, while plain text leaves it empty.
std::string CreateSegmentMatch(gs::LocalServer& server, const std::string& label) {
  std::map<std::string, std::string> params{{"label", label}};
  // A label naming a zone makes a match of that zone.
  boost::system::error_code error;
  const boost::json::value parsed = boost::json::parse(label, error);
  if (!error && parsed.is_object()) {
    if (const boost::json::value* zone = parsed.get_object().if_contains("zoneId"); zone && zone->is_string()) {
      params[kMatchZoneParam] = std::string(zone->as_string());
    }
  }
  // A segment match is named by its label: on several processes it runs on the one that claims it.
  return server.NamedAuthoritativeMatch(kSegmentMatchHandler, label, params);
}

// Checks run from cheap to costly, before the lock and the transaction: known code, size, JSON,
// bounds. Failures there and MatchRequestError go out as RpcError with plain text; every other
// outcome is a ServerResponse.
void World::AnswerMatchRequest(gs::MatchDispatcher& match, const gs::UserPresence& sender, std::int64_t opCode,
                               const std::string& payload, const std::string& zoneId, const std::string& label) {
  const std::int64_t code = MatchOpCode::CodeOf(opCode);
  const std::vector<gs::UserPresence> toSender{sender};
  auto error = [&](const std::string& message) {
    match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::RpcError, code), message, toSender);
  };
  const auto it = matchRequests_.find(code);
  if (it == matchRequests_.end()) {
    error("No such match request: " + std::to_string(code));
    return;
  }
  if (payload.size() > kPayloadLimit) {
    error("The payload of match request " + std::to_string(code) + " is over the world's limit");
    return;
  }
  boost::system::error_code parseError;
  const boost::json::value body = boost::json::parse(payload, parseError);
  if (parseError) {
    error("The payload of match request " + std::to_string(code) + " is not JSON");
    return;
  }
  if (const std::string over = PayloadOverBounds(body); !over.empty()) {
    error(over);
    return;
  }
  std::lock_guard lock(mutex_);
  std::string answer;
  // The request is one transaction, committed before its response goes out or taken back whole.
  std::optional<gs::LocalServer::Transaction> transaction(std::in_place, server_);
  try {
    const MatchCall call{sender, code, body, match, *this, zoneId, label};
    // The reply is built before the commit, so a failure in building it still takes the request
    // back.
    answer = OkReply(it->second(call));
    try {
      transaction->Commit();
    } catch (const gs::ApiResponseException& refused) {
      // The store did not take the commit (a full disk says so): rolled back, and told.
      answer = ErrorReply(ReplyCode::Internal, refused.Message());
    }
  } catch (const MatchRequestError& bad) {
    // This handler must stay ahead of the std::exception one, which would also catch this type and
    // replace its text with the general one.
    transaction.reset();
    error(bad.what());
    return;
  } catch (const Refusal& refusal) {
    transaction.reset();
    answer = ErrorReply(refusal.Code(), refusal.what());
  } catch (const std::exception& e) {
    transaction.reset();
    // The details go to the log; the sender gets a fixed text.
    lv::engine::Debug::LogError("Match request " + std::to_string(code) + " failed: " + e.what());
    answer = ErrorReply(ReplyCode::Internal, "The request failed");
  }
  // Sent with mutex_ still held, so responses leave in the order the requests were served.
  match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerResponse, code), answer, toSender);
}

void World::InstallMatches() {
  matchLink_ = std::make_shared<MatchLink>();
  matchLink_->world = this;
  std::shared_ptr<MatchLink> link = matchLink_;
  // Captures the link and not this, so the factory may outlive the world. A missing parameter
  // becomes an empty string.
  server_.RegisterMatchHandler(kSegmentMatchHandler, [link](const std::map<std::string, std::string>& params) {
    const auto zone = params.find(kMatchZoneParam);
    const auto label = params.find("label");
    return std::unique_ptr<gs::MatchHandler>(std::make_unique<SegmentMatch>(
        link, zone == params.end() ? std::string() : zone->second, label == params.end() ? std::string() : label->second));
  });
}

void World::UninstallMatches() {
  if (!matchLink_) return;
  // Waits for a handler's call in progress; later ones find no world and return. Do not call this
  // from inside such a call or with mutex_ held, as either can deadlock.
  std::lock_guard lock(matchLink_->mutex);
  matchLink_->world = nullptr;
}

}  // namespace Lumaville::Server
