#include "protocol/storage_documents.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "protocol/protocol_version.hpp"
#include "server/area_data.hpp"
#include "server/club_memberships.hpp"
#include "server/chat_content.hpp"
#include "server/player_names.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "services/gameserver/grouped_commits.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/iap/iap_receipt.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;

const boost::json::object& Call::PayloadObject() const {
  if (object == nullptr) throw Refusal(ReplyCode::BadRequest, "The payload is not a JSON object");
  return *object;
}

struct CallStorage {
  // The first block: a new player's record and its metadata fit in it, a full record takes a few
  // more.
  static constexpr std::size_t kFirstBlock = 16 * 1024;
  std::optional<boost::json::monotonic_resource> blocks;
};

boost::json::storage_ptr Call::Storage() const {
  if (callStorage == nullptr) return {};
  if (!callStorage->blocks) callStorage->blocks.emplace(CallStorage::kFirstBlock);
  return boost::json::storage_ptr(&*callStorage->blocks);
}

namespace {

// Where the once-only procedures keep their last answer (owner: the caller, key: the procedure).
constexpr const char* kRequestAnswers = "RequestAnswers";

// A payload is a JSON object, or empty for a request that sends none (the procedures that read
// members refuse an empty one through Call::PayloadObject). Anything else is refused before any
// procedure sees it.
std::optional<boost::json::object> ReadPayload(const std::string& payload) {
  if (payload.empty()) return std::nullopt;
  boost::system::error_code error;
  boost::json::value value = boost::json::parse(payload, error);
  if (error || !value.is_object()) throw Refusal(ReplyCode::BadRequest, "The payload is not a JSON object");
  if (const std::string over = World::PayloadOverBounds(value); !over.empty()) {
    throw Refusal(ReplyCode::BadRequest, over);
  }
  return std::move(value.as_object());
}

// A client whose protocol version this world does not serve is refused at sign-in, at a renewal
// of its session and when its socket connects; each refusal is logged.
std::string ProtocolVersionRefusal(const gs::SessionVars& vars) {
  const auto sent = vars.find(ProtocolVersion::kSessionVar);
  const std::string version = sent == vars.end() ? std::string() : sent->second;
  const ProtocolVersion::Verdict verdict = ProtocolVersion::Judge(version);
  if (verdict == ProtocolVersion::Verdict::Served) return {};
  std::string refusal = ProtocolVersion::RefusalOf(verdict, version);
  lv::engine::Debug::LogWarning("A client was refused: " + refusal);
  return refusal;
}

}  // namespace

std::string World::PayloadOverBounds(const boost::json::value& payload) {
  std::vector<const boost::json::value*> open{&payload};
  while (!open.empty()) {
    const boost::json::value* value = open.back();
    open.pop_back();
    if (value->is_string() && value->as_string().size() > kPayloadTextLimit) {
      return "A text of the payload is over the world's limit of " + std::to_string(kPayloadTextLimit) + " bytes";
    }
    if (const boost::json::array* list = value->if_array()) {
      if (list->size() > kPayloadEntriesLimit) {
        return "A list of the payload is over the world's limit of " + std::to_string(kPayloadEntriesLimit) +
               " entries";
      }
      for (const boost::json::value& entry : *list) open.push_back(&entry);
    } else if (const boost::json::object* object = value->if_object()) {
      if (object->size() > kPayloadEntriesLimit) {
        return "An object of the payload is over the world's limit of " + std::to_string(kPayloadEntriesLimit) +
               " members";
      }
      for (const auto& member : *object) {
        if (member.key().size() > kPayloadTextLimit) {
          return "A text of the payload is over the world's limit of " + std::to_string(kPayloadTextLimit) + " bytes";
        }
        open.push_back(&member.value());
      }
    }
  }
  return {};
}

World::World(gs::LocalServer& server, WorldRules rules)
    : server_(server), rules_(std::move(rules)), iapReceiptKey_(lv::services::iap::kDefaultReceiptKey) {}

World::~World() {
  UninstallMatches();
  if (!installed_) return;
  server_.SetSignInHandler(nullptr);
  server_.SetSessionVarsRule(nullptr);
  server_.SetUsernameRule(nullptr);
  UninstallGroupKinds(server_);
  server_.SetAccountUpdateRule(nullptr);
  server_.SetChatContentRule(nullptr);
  for (const auto& [name, procedure] : procedures_) server_.UnregisterRpc(name);
}

std::uint64_t World::CountGachaPull() {
  // A pull drawn is not given back: a procedure that only read so far runs in the turn first, so
  // that it draws once.
  server_.ClaimTurn();
  if (const std::optional<std::uint64_t> pull = server_.NextInSequence("gacha_pulls")) return *pull;
  return ++gachaPulls_;
}

std::shared_ptr<const AreaData> World::Areas() {
  std::lock_guard lock(areasMutex_);
  if (!areas_) areas_ = std::make_shared<const AreaData>(AreaData::Load(AreaData::SourceTreeFile()));
  return areas_;
}

void World::AddProcedure(std::string_view name, Procedure procedure) {
  if (!procedures_.emplace(std::string(name), std::move(procedure)).second) {
    throw std::logic_error("The procedure \"" + std::string(name) + "\" is added twice");
  }
  changes_[std::string(name)];
}

void World::AddOnceProcedure(std::string_view name, Procedure procedure) {
  AddProcedure(name, std::move(procedure));
  once_[std::string(name)] = true;
}

void World::AddMatchProcedure(std::string_view name, Procedure procedure) {
  AddProcedure(name, std::move(procedure));
  underMatchLock_[std::string(name)] = true;
}

void World::AddAnswerStep(AnswerStep step) { answerSteps_.push_back(std::move(step)); }
void World::AddCallStep(CallStep step) { callSteps_.push_back(std::move(step)); }

void World::AddClockStep(ClockStep step) {
  clockSteps_.push_back(std::move(step));
  stepsChange_ = true;
}

void World::AddReadingClockStep(ClockStep step) { clockSteps_.push_back(std::move(step)); }

void World::AdvanceClock() {
  if (clockSteps_.empty()) return;
  // What the steps notify goes out once the world's lock is let go (see Answer).
  gs::LocalServer::HeldDeliveries held(server_);
  std::lock_guard lock(mutex_);
  // In a transaction, as the procedures run the steps in theirs.
  gs::LocalServer::Transaction transaction(server_);
  // The steps ran at this second already (a frame's loop calls in many times a second).
  const std::int64_t now = server_.Now();
  if (now != clockStepsAt_.load(std::memory_order_relaxed)) RunClockSteps(now);
  try {
    transaction.Commit();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError(std::string("The steps of the world's clock were not kept: ") + e.what());
  }
}

void World::RunClockSteps(std::int64_t now) {
  clockStepsAt_.store(now, std::memory_order_relaxed);
  for (const ClockStep& step : clockSteps_) {
    // Inside the caller's transaction: a step that fails takes back only its own changes.
    gs::LocalServer::Transaction transaction(server_);
    try {
      step(*this, now);
      transaction.Commit();
    } catch (const std::exception& e) {
      // The transaction's end takes the step's changes back.
      lv::engine::Debug::LogError(std::string("A step of the world's clock failed: ") + e.what());
    }
  }
}

void World::AddAccountSetUp(AccountSetUp setUp) { setUps_.push_back(std::move(setUp)); }

void World::Install() {
  for (const auto& [name, procedure] : procedures_) {
    server_.RegisterRpc(name, [this, name = name](const gs::RpcContext& context, const std::string& payload) {
      return Answer(name, context, payload);
    });
  }
  server_.SetSignInHandler([this](const std::string& userId, bool) { SetUpAccount(userId); });
  server_.SetSessionVarsRule(&ProtocolVersionRefusal);
  InstallMatches();
  server_.SetUsernameRule(&UsernameRefusal);
  InstallGroupKinds(server_);
  server_.SetAccountUpdateRule(&AccountUpdateRefusal);
  server_.SetChatContentRule(&ChatContentRefusal);
  for (const std::string& collection : OwnedCollections()) server_.RegisterServerCollection(collection);
  installed_ = true;
}

const std::vector<std::string>& World::OwnedCollections() {
  static const std::vector<std::string> collections{
      StorageDocuments::kMetadata,        // the player record ("PlayerInfo") and the own room's floors ("MyroomAreas")
      StorageDocuments::kClubMetadata,    // a club's floors, warehouse and record
      StorageDocuments::kMarryMetadata,   // a couple's house floors and record
      StorageDocuments::kAreaActivities,  // the plots and machines of a room
      StorageDocuments::kZoneActivities,  // a room's bell log
      StorageDocuments::kConfigs,         // the world's public tables (master data, the town's areas, the leaders)
      StorageDocuments::kSystemActivities,  // the world's event counters
      "FurnitureState",                     // match values kept with persist
      StorageDocuments::kMails,             // a player's mails
      "Follows",                            // who follows whom
      "Redeemed",                           // the codes a player redeemed
      "Reviews",                            // the players' reviews
      StorageDocuments::kStatic,            // the master data's tables
      "RequestAnswers",                     // the last answer of a player's once-only procedures, by request id
      "IapTransactions",                    // the in-app store's transactions redeemed, by transaction id
      "EventGames",                         // the event games' cards dealt face down
      "Weddings",                           // the couples' live weddings, by couple id
  };
  return collections;
}

std::string World::Answer(const std::string& name, const gs::RpcContext& context, const std::string& payload) {
  auto it = procedures_.find(name);
  if (it == procedures_.end()) return ErrorReply(ReplyCode::NotFound, "No such procedure");
  if (context.userId.empty()) return ErrorReply(ReplyCode::Forbidden, "The call has no account");
  if (payload.size() > kPayloadLimit) return ErrorReply(ReplyCode::BadRequest, "The payload is over the world's limit");
  if (context.requestId.size() > kRequestIdLimit) return ErrorReply(ReplyCode::BadRequest, "The request id is too long");
  const bool once = once_.count(name) > 0 && !context.requestId.empty();
  const bool matchLookUp = underMatchLock_.count(name) > 0;
  // The payload is read before anything is held; a payload refused is answered after the check of
  // a repeated request id (whose kept answer it gets).
  std::optional<boost::json::object> object;
  std::optional<Refusal> badPayload;
  try {
    object = ReadPayload(payload);
  } catch (const Refusal& refusal) {
    badPayload = refusal;
  }
  // The notifications the procedure sends reach their players after its transaction ends, and
  // only when it commits: a match's handlers take the world's lock under the realtime lock, so
  // nothing under the world's lock, nor in a transaction, may wait for the realtime lock.
  gs::LocalServer::HeldDeliveries held(server_);
  // The request is one transaction: the clock's steps at its time, then the procedure, whose
  // changes are committed before it answers, or taken back whole (the steps' kept) when it
  // refuses or fails. The server has one transaction of its turn open at a time, so the procedures
  // that change something, the match requests and the clock's steps change the world one after
  // another, and no lock of the world's is held: its commit is written with those of the requests
  // waiting behind it, when some are. A procedure that changed nothing when it last ran runs in a
  // shared transaction, beside the others that read (when no clock step changes the world); its
  // first change takes it back whole (the notifications it held with it, those of the steps kept
  // when it was past them) and it runs again in the turn, as it does until a run of it changes
  // nothing.
  std::atomic<bool>& changes = changes_.at(name);
  // The notifications the clock's steps held, once they ran.
  std::optional<std::size_t> stepsHeld;
  const auto answerIn = [&](gs::LocalServer::Turn turn) -> std::string {
    // A match look-up takes the realtime lock, which a match request holds while it waits for a
    // transaction, and may wait for another process's answer: it writes nothing and runs outside one,
    // beside the other look-ups (each takes its own turn where two must not race).
    std::optional<gs::LocalServer::Transaction> transaction;
    std::optional<gs::LocalServer::Transaction> procedure;
    if (!matchLookUp) {
      transaction.emplace(server_, turn);
      if (!clockSteps_.empty()) RunClockSteps(context.now);
      stepsHeld = held.Count();
      procedure.emplace(server_);
    }
    // Commits the request's transaction; the store's refusal, when it refused it. With
    // `answerLater`, the commit may be left to be written after the call returns, when the caller
    // sends the answer later (gs::AnswerLater): the answer goes out once it is written.
    const auto commit = [&](bool answerLater = false) -> std::optional<std::string> {
      if (!transaction) return std::nullopt;
      try {
        std::optional<gs::GroupedCommits> grouped;
        if (answerLater) {
          grouped.emplace(gs::GroupedCommits::kMayAnswerLater);
        } else {
          grouped.emplace();
        }
        transaction->Commit();
      } catch (const gs::ApiResponseException& refused) {
        // Everything is rolled back, and the player is told why (a full disk says so).
        held.Discard();
        return refused.Message();
      }
      return std::nullopt;
    };
    // The procedure's changes taken back, the steps' kept.
    const auto takeBack = [&] {
      if (procedure) procedure->Rollback();
      held.Discard();
      (void)commit();
    };
    try {
      if (once) {
        const boost::json::object kept = StoredObject(server_, kRequestAnswers, name, context.userId);
        if (TextMember(kept, "requestId") == context.requestId) {
          if (procedure) procedure->Rollback();
          if (const std::optional<std::string> refused = commit()) return ErrorReply(ReplyCode::Internal, *refused);
          return TextMember(kept, "answer");
        }
      }
      if (badPayload) throw *badPayload;
      // What the call keeps in its storage goes after everything made of it (the data), and the
      // data's text, when the procedure wrote it already (a record's metadata it stored).
      CallStorage storage;
      std::string dataText;
      const boost::json::object* read = object ? &*object : nullptr;
      const Call call{context.userId, context.now, payload, *this, &context.session, read, &dataText, &storage};
      for (const CallStep& step : callSteps_) step(call);
      boost::json::value data = it->second(call);
      bool dataChanged = false;
      for (const AnswerStep& step : answerSteps_) dataChanged = step(call, data) || dataChanged;
      // The data as a step left it, or as the procedure wrote it.
      const auto reply = [&] { return dataChanged || dataText.empty() ? OkReply(data) : OkReplyOfText(dataText); };
      std::string answer;
      if (once) {
        answer = reply();
        gs::StorageObjectWrite kept;
        kept.Collection = std::string(kRequestAnswers);
        kept.Key = name;
        kept.Value = boost::json::serialize(boost::json::object{{"requestId", context.requestId}, {"answer", answer}});
        kept.PermissionRead = gs::kStorageNoRead;
        kept.PermissionWrite = gs::kStorageNoWrite;
        server_.AdminWriteStorage(context.userId, {kept});
      }
      // A procedure that changed nothing this time runs beside the others that read next time.
      if (procedure && turn == gs::LocalServer::Turn::Own && !procedure->Changed()) {
        changes.store(false, std::memory_order_relaxed);
      }
      if (procedure) procedure->Commit();
      gs::AnswerLater* later = gs::AnswerLater::OnThisThread();
      const std::shared_ptr<gs::AnswerLater::Pending> waitingBefore = later ? later->Waiting() : nullptr;
      if (const std::optional<std::string> refused = commit(true)) return ErrorReply(ReplyCode::Internal, *refused);
      // The answer of a procedure not kept is encoded outside its transaction.
      if (!once) answer = reply();
      if (later != nullptr && later->Waiting() && later->Waiting() != waitingBefore) {
        // Its commit is still to be written: the notifications go out with the answer once it is,
        // and the store's refusal is answered in its place.
        later->Waiting()->kept = held.Take();
        later->Waiting()->instead = [](const std::string& refusal) { return ErrorReply(ReplyCode::Internal, refusal); };
      }
      return answer;
    } catch (const Refusal& refusal) {
      takeBack();
      return ErrorReply(refusal.Code(), refusal.what());
    } catch (const gs::RpcError&) {
      takeBack();
      throw;  // the call itself fails, as the procedure asked
    } catch (const std::exception& error) {
      takeBack();
      lv::engine::Debug::LogError("The procedure " + name + " failed: " + error.what());
      return ErrorReply(ReplyCode::Internal, "The request could not be carried out");
    }
  };
  if (!matchLookUp && !stepsChange_ && !changes.load(std::memory_order_relaxed)) {
    try {
      return answerIn(gs::LocalServer::Turn::Shared);
    } catch (const gs::LocalServer::NeedsTurn&) {
      changes.store(true, std::memory_order_relaxed);
      held.Discard(stepsHeld.value_or(0));
    }
  }
  return answerIn(gs::LocalServer::Turn::Own);
}

World::LookUpTurn::LookUpTurn(World& world, std::string key) : world_(world), key_(std::move(key)) {
  std::unique_lock lock(world_.lookUpsMutex_);
  world_.lookUpDone_.wait(lock, [&] { return !world_.lookUpsRunning_.contains(key_); });
  world_.lookUpsRunning_.insert(key_);
}

World::LookUpTurn::~LookUpTurn() {
  {
    std::lock_guard lock(world_.lookUpsMutex_);
    world_.lookUpsRunning_.erase(key_);
  }
  world_.lookUpDone_.notify_all();
}

void World::NoteGameStart(const std::string& userId, std::int64_t now) {
  server_.ClaimTurn();
  gameStarts_[userId] = now;
}

void World::ChangeUnderWorldLock(const std::function<void()>& change) {
  gs::LocalServer::HeldDeliveries held(server_);
  std::lock_guard lock(mutex_);
  gs::LocalServer::Transaction transaction(server_);
  try {
    change();
  } catch (...) {
    transaction.Rollback();
    held.Discard();
    throw;
  }
  transaction.Commit();
}

void World::SetUpAccount(const std::string& userId) {
  // The starting mails' notices go out once the account is set up and the lock let go.
  gs::LocalServer::HeldDeliveries held(server_);
  std::lock_guard lock(mutex_);
  // The player record marks an account as set up: an account that has one is left as it is.
  if (PlayerRecords(server_).Find(userId)) return;
  const std::int64_t now = server_.Now();
  // The set-ups are one transaction: an account is set up whole or not at all (its next sign-in
  // sets it up again).
  gs::LocalServer::Transaction transaction(server_);
  try {
    for (const AccountSetUp& setUp : setUps_) setUp(*this, userId, now);
    transaction.Commit();
  } catch (...) {
    held.Discard();
    throw;
  }
}

std::vector<std::string> World::ProcedureNames() const {
  std::vector<std::string> names;
  names.reserve(procedures_.size());
  for (const auto& [name, procedure] : procedures_) names.push_back(name);
  return names;
}

}  // namespace Lumaville::Server
