// The party games of the world: creating a VuduvAdido or a RuDiruDivove match, listing the open
// matches of a game (those of every world process: a match's label is its listing), and the base
// every party-game match runs on: join attempts (full, started, a private room's password), the
// lobby's ready map, the host's edits and start, and the match's end when its host leaves. The
// caller of a procedure and the sender of a request are the acting players, never an id of a
// payload; no answer ever carries a room's password.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/text.hpp"
#include "engine/debug.hpp"
#include "protocol/party_game_codes.hpp"
#include "protocol/party_game_records.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/world_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/match_requests.hpp"
#include "server/party_game_round.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
namespace pg = PartyGameProtocol;

namespace {

constexpr const char* kVuduvAdido = "vuduvadidorun";
constexpr const char* kRuDiruDivove = "hideandseek";
// An empty match (its creator never came) ends after this many ticks (a minute); a game's round
// runs on the same ticks.
constexpr std::int64_t kTickMs = 100;
constexpr std::int64_t kEmptyMatchTicks = 60000 / kTickMs;

// What the configuration sets for the party games.
struct PartyGameRules {
  std::int64_t ticketPerDay = 0;
  std::string ticketItem;
  std::int64_t hideandseekMinPlayer = 0;
  std::int64_t hideandseekMatchLimit = 0;
};

PartyGameRules ReadRules(gs::LocalServer& server) {
  const PartyGameServerConfigs config = ConfigTable<PartyGameServerConfigs>(server, StorageDocuments::kServerConfigs);
  PartyGameRules rules;
  rules.ticketPerDay = config.partyGame.ticketPerDay;
  rules.ticketItem = config.partyGame.ticketItem;
  rules.hideandseekMinPlayer = config.partyGame.hideandseek.minPlayer;
  rules.hideandseekMatchLimit = config.matchLimit.hideandseek;
  return rules;
}

// A room's settings: what the creator and the host's edits give.
struct RoomMeta {
  std::int64_t maxPlayer = 0;
  std::string matchName;
  std::string password;
  std::int64_t difficulty = 0;
  std::string ghostType;
};

// The settings within the creation's limits for the game; Refusal BadRequest otherwise.
void CheckMeta(const RoomMeta& meta, const std::string& gameId, const PartyGameRules& rules) {
  if (gameId == kVuduvAdido) {
    if (meta.maxPlayer < 1 || meta.maxPlayer > 4) throw Refusal(ReplyCode::BadRequest, "maxPlayer is out of 1..4");
    const bool boss = std::find(pg::kGhostTypes.begin() + 1, pg::kGhostTypes.end(), meta.ghostType) != pg::kGhostTypes.end();
    if (!boss) throw Refusal(ReplyCode::BadRequest, "No ghost " + meta.ghostType);
  } else {
    const std::int64_t most = std::min<std::int64_t>(20, rules.hideandseekMatchLimit);
    if (meta.maxPlayer < 5 || meta.maxPlayer > most) {
      throw Refusal(ReplyCode::BadRequest, "maxPlayer is out of 5.." + std::to_string(most));
    }
  }
  if (meta.difficulty < 1 || meta.difficulty > 6) throw Refusal(ReplyCode::BadRequest, "difficulty is out of 1..6");
  if (lv::Utf16Length(meta.matchName) > pg::kMatchNameLimit) {
    throw Refusal(ReplyCode::BadRequest, "matchName is longer than " + std::to_string(pg::kMatchNameLimit));
  }
  if (lv::Utf16Length(meta.password) > pg::kPasswordLimit) {
    throw Refusal(ReplyCode::BadRequest, "password is longer than " + std::to_string(pg::kPasswordLimit));
  }
}

// The host's edit (615 {matchId, meta}) as the shared record the client sends; Refusal BadRequest
// when it is no object, names no meta object or a member does not fit.
PartyGameMatchData ReadEdit(const json::value& payload) {
  if (!payload.is_object()) throw Refusal(ReplyCode::BadRequest, "The payload is not an object");
  const json::value* meta = payload.as_object().if_contains("meta");
  if (!meta || !meta->is_object()) throw Refusal(ReplyCode::BadRequest, "meta is not an object");
  try {
    return lv::json::Read<PartyGameMatchData>(payload, lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& error) {
    throw Refusal(ReplyCode::BadRequest, std::string("The edit does not fit: ") + error.what());
  }
}

bool IsLocked(const json::object& item) {
  const json::value* locked = item.if_contains("isLocked");
  return locked && locked->is_bool() && locked->as_bool();
}

// A match's settings as every client may read them: the shared record written without its password.
json::object WithoutPassword(json::object& written) {
  json::object shown;
  shown.reserve(written.size());
  for (auto& member : written) {
    if (member.key() != "password") shown.emplace(member.key(), std::move(member.value()));
  }
  return shown;
}

json::object PublicMetaOf(const PartyGameMatchMeta& meta) {
  json::value written = AnswerOf(meta);
  return WithoutPassword(written.as_object());
}

// One party-game match as the world keeps it.
struct Room {
  std::string gameId;
  std::string hostUserId;
  RoomMeta meta;
  bool playing = false;
  // The presences' ready flags by user id (the host always ready), in the order they joined.
  std::vector<std::pair<std::string, bool>> ready;
  std::int64_t emptyTicks = 0;
  // The game's round while the match plays (VuduvAdido), none otherwise.
  std::shared_ptr<PartyGameRound> round;
  std::int64_t rounds = 0;

  std::int64_t Population() const { return static_cast<std::int64_t>(ready.size()); }
  bool* ReadyOf(const std::string& userId) {
    for (auto& [id, flag] : ready) {
      if (id == userId) return &flag;
    }
    return nullptr;
  }
  // The room as the listing shows it (the shared record; its meta's password stays empty).
  PartyGameMatchData Listed(const std::string& matchId) const {
    PartyGameMatchMeta shown;
    shown.maxPlayer = static_cast<std::int32_t>(meta.maxPlayer);
    shown.matchName = meta.matchName;
    shown.hasPassword = !meta.password.empty();
    shown.hostUserId = hostUserId;
    shown.gameId = gameId;
    shown.isPlaying = playing;
    shown.playerCount = static_cast<std::int32_t>(Population());
    shown.difficulty = static_cast<std::int32_t>(meta.difficulty);
    shown.ghostType = meta.ghostType;
    return PartyGameMatchData{matchId, std::move(shown), static_cast<std::int32_t>(Population()), playing};
  }
  // The meta as every client may read it (the match's label, the listing): the record's members
  // but the password, which no answer carries.
  json::object PublicMeta() const { return PublicMetaOf(Listed(std::string()).meta); }
};

// The party-game matches of the world by match id. Its lock is taken after the realtime lock
// (the handlers' calls hold it), never before it.
struct Rooms {
  std::mutex mutex;
  std::map<std::string, Room> rooms;
};

// The base of both games' matches.
class PartyGameMatch final : public gs::MatchHandler {
 public:
  PartyGameMatch(std::shared_ptr<Rooms> rooms, gs::LocalServer& server) : rooms_(std::move(rooms)), server_(server) {}
  ~PartyGameMatch() override {
    if (matchId_.empty()) return;
    std::lock_guard lock(rooms_->mutex);
    rooms_->rooms.erase(matchId_);
  }

  std::optional<std::string> JoinAttempt(gs::MatchDispatcher& d, const gs::UserPresence& presence,
                                         const std::map<std::string, std::string>& metadata) override {
    std::lock_guard lock(rooms_->mutex);
    Room* room = RoomOf(d);
    if (room == nullptr) return std::string(pg::kMatchIsExpaired);
    if (room->ReadyOf(presence.UserId) != nullptr) return std::nullopt;
    if (room->Population() >= room->meta.maxPlayer) return std::string(pg::kRoomIsFull);
    if (room->playing) return std::string(pg::kGameHasStarted);
    if (presence.UserId != room->hostUserId && !room->meta.password.empty()) {
      const auto given = metadata.find(std::string(pg::kPasswordMetadata));
      if (given == metadata.end() || given->second != room->meta.password) return std::string(pg::kPasswordIncorrect);
    }
    return std::nullopt;
  }

  void Joined(gs::MatchDispatcher& d, const gs::UserPresence& presence) override {
    std::lock_guard lock(rooms_->mutex);
    Room* room = RoomOf(d);
    if (room == nullptr) return;
    if (room->ReadyOf(presence.UserId) == nullptr) room->ready.emplace_back(presence.UserId, presence.UserId == room->hostUserId);
    room->emptyTicks = 0;
    Changed(d, *room);
  }

  void Left(gs::MatchDispatcher& d, const gs::UserPresence& presence) override {
    std::lock_guard lock(rooms_->mutex);
    Room* room = RoomOf(d);
    if (room == nullptr) return;
    // Another connection of the same player still in the match keeps the player's place.
    for (const gs::UserPresence& other : d.Presences()) {
      if (other.UserId == presence.UserId) return;
    }
    if (presence.UserId == room->hostUserId) {
      d.Terminate();
      return;
    }
    std::erase_if(room->ready, [&](const auto& entry) { return entry.first == presence.UserId; });
    if (room->round) {
      room->round->Left(d, presence.UserId);
      AfterRound(*room);
    }
    Changed(d, *room);
  }

  void Received(gs::MatchDispatcher& d, const gs::UserPresence& sender, std::int64_t opCode,
                const std::string& state) override {
    const std::int64_t code = MatchOpCode::CodeOf(opCode);
    const std::vector<gs::UserPresence> toSender{sender};
    std::lock_guard lock(rooms_->mutex);
    Room* room = RoomOf(d);
    if (room == nullptr) return;
    json::value answer = nullptr;
    std::shared_ptr<PartyGameRound> started;
    bool roundRequest = false;  // a request of the running round, which leaves the lobby as it is
    try {
      json::value payload;
      if (!state.empty()) {
        boost::system::error_code error;
        payload = json::parse(state, error);
        if (error) throw Refusal(ReplyCode::BadRequest, "The payload is not JSON");
      }
      switch (static_cast<PartyGameLobbyOpCode>(code)) {
        case PartyGameLobbyOpCode::MarkReady:
        case PartyGameLobbyOpCode::MarkNotReady:
          MarkReady(*room, sender, code == static_cast<std::int64_t>(PartyGameLobbyOpCode::MarkReady));
          break;
        case PartyGameLobbyOpCode::EditMatch:
          Edit(*room, sender, payload);
          break;
        case PartyGameLobbyOpCode::StartGame:
          started = MakeRound(*room, d);
          Start(*room, sender);
          room->round = started;
          break;
        default:
          if (room->round && room->playing) {
            answer = room->round->Received(d, sender.UserId, code, payload);
            roundRequest = true;
            break;
          }
          throw Refusal(ReplyCode::NotFound, "No such party-game request: " + std::to_string(code));
      }
    } catch (const Refusal& refusal) {
      d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::RpcError, code), ErrorReply(refusal.Code(), refusal.what()), toSender);
      return;
    } catch (const std::exception& e) {
      lv::engine::Debug::LogError("Party-game request " + std::to_string(code) + " failed: " + e.what());
      d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::RpcError, code), ErrorReply(ReplyCode::Internal, "The request failed"), toSender);
      return;
    }
    d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerResponse, code), OkReply(answer), toSender);
    if (roundRequest) {
      if (AfterRound(*room)) Changed(d, *room);
      return;
    }
    if (code == static_cast<std::int64_t>(PartyGameLobbyOpCode::StartGame)) {
      if (started) {
        started->Begin(d);
      } else {
        // A game without a round of its own here is in its playing state.
        d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, pg::kGameStatePush), std::to_string(pg::kPlayingState));
      }
    }
    if (room->round) AfterRound(*room);
    Changed(d, *room);
  }

  std::int64_t TickIntervalMs() const override { return kTickMs; }

  void Tick(gs::MatchDispatcher& d, std::int64_t nowMs) override {
    std::lock_guard lock(rooms_->mutex);
    Room* room = RoomOf(d);
    if (room == nullptr) return;
    nowMs_ = nowMs;
    ticked_ = true;
    if (room->round) {
      try {
        room->round->Tick(d, nowMs);
      } catch (const std::exception& e) {
        lv::engine::Debug::LogError("The party game's round failed: " + std::string(e.what()));
      }
      if (AfterRound(*room)) Changed(d, *room);
    }
    if (!d.Presences().empty()) return;
    if (++room->emptyTicks >= kEmptyMatchTicks) d.Terminate();
  }

 private:
  Room* RoomOf(gs::MatchDispatcher& d) {
    if (matchId_.empty()) matchId_ = d.MatchId();
    auto it = rooms_->rooms.find(matchId_);
    return it == rooms_->rooms.end() ? nullptr : &it->second;
  }

  // The ready map to every presence and the label to the room's public meta.
  void Changed(gs::MatchDispatcher& d, const Room& room) {
    PartyGameReadyMap map;
    for (const auto& [id, flag] : room.ready) map.Set(id, flag);
    d.BroadcastMessage(
        MatchOpCode::Compose(OpCodeType::ServerPush, static_cast<std::int64_t>(PartyGameLobbyOpCode::UpdateReadyState)),
        WriteReadyMap(map));
    d.SetLabel(json::serialize(room.PublicMeta()));
  }

  // VuduvAdido's round for a start (read before anything is charged), none for another game.
  std::shared_ptr<PartyGameRound> MakeRound(Room& room, gs::MatchDispatcher& d) {
    if (room.playing) return nullptr;
    if (room.gameId == kRuDiruDivove) {
      // RuDiruDivove's games run here, on a draw of their own per game.
      std::vector<std::string> ids;
      for (const auto& [id, flag] : room.ready) ids.push_back(id);
      const std::uint64_t seed = std::hash<std::string>{}(d.MatchId()) ^ (static_cast<std::uint64_t>(++room.rounds) * 0x9E3779B97F4A7C15ull);
      return MakeRuDiruDivoveRound(server_, std::move(ids), seed, ticked_ ? nowMs_ : -1);
    }
    if (room.gameId != kVuduvAdido) return nullptr;
    VuduvAdidoStart start;
    for (const auto& [id, flag] : room.ready) start.players.push_back(id);
    start.difficulty = room.meta.difficulty;
    start.ghostId = room.meta.ghostType;
    start.seed = std::hash<std::string>{}(d.MatchId()) + static_cast<std::uint64_t>(++room.rounds);
    start.nowMs = nowMs_;
    try {
      return MakeVuduvAdidoRound(server_, start);
    } catch (const std::runtime_error& e) {
      lv::engine::Debug::LogError("VuduvAdido's round cannot start: " + std::string(e.what()));
      throw Refusal(ReplyCode::Internal, "The round cannot start");
    }
  }

  // A round that is over hands the match back to its lobby: every ready flag but the host's
  // cleared. True when it did.
  static bool AfterRound(Room& room) {
    if (!room.round || !room.round->Over()) return false;
    room.round.reset();
    room.playing = false;
    for (auto& [id, flag] : room.ready) flag = id == room.hostUserId;
    return true;
  }

  static void RequireLobby(const Room& room) {
    if (room.playing) throw Refusal(ReplyCode::Forbidden, std::string(pg::kGameHasStarted));
  }
  static void RequireHost(const Room& room, const gs::UserPresence& sender) {
    if (sender.UserId != room.hostUserId) throw Refusal(ReplyCode::Forbidden, "Only the host may do this");
  }

  void MarkReady(Room& room, const gs::UserPresence& sender, bool ready) {
    RequireLobby(room);
    bool* flag = room.ReadyOf(sender.UserId);
    if (flag == nullptr) throw Refusal(ReplyCode::NotFound, "Not a player of this match");
    *flag = ready || sender.UserId == room.hostUserId;
  }

  void Edit(Room& room, const gs::UserPresence& sender, const json::value& payload) {
    RequireHost(room, sender);
    RequireLobby(room);
    const PartyGameMatchMeta sent = ReadEdit(payload).meta;
    RoomMeta edited{sent.maxPlayer, sent.matchName, sent.password, sent.difficulty, sent.ghostType};
    // No client ever reads the password: an edit without one keeps it while the edit still says
    // the room is private, and opens the room when it says it is not.
    if (edited.password.empty() && sent.hasPassword) edited.password = room.meta.password;
    // RuDiruDivove keeps its one ghost, whatever an edit names.
    if (room.gameId != kVuduvAdido) edited.ghostType = room.meta.ghostType;
    CheckMeta(edited, room.gameId, ReadRules(server_));
    if (edited.maxPlayer < room.Population()) {
      throw Refusal(ReplyCode::BadRequest, "maxPlayer is below the players in the match");
    }
    room.meta = std::move(edited);
  }

  void Start(Room& room, const gs::UserPresence& sender) {
    RequireHost(room, sender);
    RequireLobby(room);
    for (const auto& [id, flag] : room.ready) {
      if (!flag) throw Refusal(ReplyCode::Forbidden, std::string(pg::kPlayerIsNotReadyYet));
    }
    const PartyGameRules rules = ReadRules(server_);
    if (room.gameId == kRuDiruDivove && room.Population() < rules.hideandseekMinPlayer) {
      throw Refusal(ReplyCode::Forbidden, std::string(pg::kPlayerIsNotEnough));
    }
    // The host's free play of the day, or one of its tickets. The transaction waits for any other
    // thread's open one (every procedure of the world runs in one), so the record cannot change
    // between this read and its write.
    gs::LocalServer::Transaction transaction(server_);
    PlayerRecords records(server_);
    json::object info = records.Read(room.hostUserId);
    ApplyDailyReset(info, server_.Now());
    json::object& counts = ObjectMember(info, "rewardCount");
    if (IntMember(counts, "partyGame") < rules.ticketPerDay) {
      counts["partyGame"] = IntMember(counts, "partyGame") + 1;
    } else {
      json::value* ticket = rules.ticketItem.empty() ? nullptr : ObjectMember(info, "items").if_contains(rules.ticketItem);
      if (ticket == nullptr || !ticket->is_object() || IntMember(ticket->as_object(), "amount") < 1 ||
          IsLocked(ticket->as_object())) {
        throw Refusal(ReplyCode::NotEnough, std::string(pg::kTicketNotEnough));
      }
      ticket->as_object()["amount"] = IntMember(ticket->as_object(), "amount") - 1;
    }
    records.Write(room.hostUserId, info);
    transaction.Commit();
    room.playing = true;
  }

  std::shared_ptr<Rooms> rooms_;
  gs::LocalServer& server_;
  std::string matchId_;
  std::int64_t nowMs_ = 0;
  bool ticked_ = false;  // nowMs_ is a tick's time
};

// A free play left today or an unlocked ticket; Refusal NotEnough otherwise.
void RequirePlay(gs::LocalServer& server, const std::string& userId, const PartyGameRules& rules, std::int64_t now) {
  json::object info = PlayerRecords(server).Read(userId);
  ApplyDailyReset(info, now);
  if (IntMember(ObjectMember(info, "rewardCount"), "partyGame") < rules.ticketPerDay) return;
  if (!rules.ticketItem.empty()) {
    const json::value* ticket = ObjectMember(info, "items").if_contains(rules.ticketItem);
    if (ticket && ticket->is_object() && IntMember(ticket->as_object(), "amount") > 0 && !IsLocked(ticket->as_object())) {
      return;
    }
  }
  throw Refusal(ReplyCode::NotEnough, std::string(pg::kTicketNotEnough));
}

// "party_game_create_kkr" / "party_game_create_hideandseek" {ghostType, difficulty, matchName,
// maxPlayer}: a new match of the procedure's game hosted by the caller: {"matchId"}.
PartyGameCreateResponse CreatePartyGame(const Call& call, const QueryMinigameMatchRequest& request,
                                        const std::shared_ptr<Rooms>& rooms, const std::string& gameId) {
  gs::LocalServer& server = call.world.Server();
  const PartyGameRules rules = ReadRules(server);
  // The creation names no password: the host sets one by an edit in the lobby.
  RoomMeta meta;
  meta.maxPlayer = request.maxPlayer;
  meta.matchName = request.matchName;
  meta.difficulty = request.difficulty;
  meta.ghostType = request.ghostType;
  CheckMeta(meta, gameId, rules);
  RequirePlay(server, call.userId, rules, call.now);
  Room room;
  room.gameId = gameId;
  room.hostUserId = call.userId;
  room.meta = std::move(meta);
  const std::string label = json::serialize(room.PublicMeta());
  const std::string matchId = server.CreateAuthoritativeMatch(std::string(pg::kMatchHandler), label);
  {
    std::lock_guard lock(rooms->mutex);
    rooms->rooms.emplace(matchId, std::move(room));
  }
  return PartyGameCreateResponse{matchId};
}

// A listed match as the listing shows it, read from its label (its public meta); nullopt, logged,
// for a label that does not read as one.
std::optional<PartyGameMatchData> ListedRoom(const gs::IApiMatch& match) {
  boost::system::error_code error;
  const json::value label = json::parse(match.Label, error);
  if (!error && label.is_object()) {
    try {
      PartyGameMatchMeta meta = lv::json::Read<PartyGameMatchMeta>(label, lv::json::ReadOptions{});
      meta.password.clear();
      const std::int32_t population = meta.playerCount;
      const bool playing = meta.isPlaying;
      return PartyGameMatchData{match.MatchId, std::move(meta), population, playing};
    } catch (const lv::json::JsonError&) {
    }
  }
  lv::engine::Debug::LogWarning("The party-game match " + match.MatchId + " is not listed: its label does not read");
  return std::nullopt;
}

// "party_game_query_match" {gameId}: the matches of that game ("" or none: of every game), on any
// world process, oldest first: {"matchInfos": [{matchId, meta, population, isPlaying}]}.
json::value QueryPartyGames(const Call& call) {
  // An empty payload asks for the matches of every game.
  const std::string gameId = call.object ? PayloadAs<QueryMinigameMatchRequest>(call).gameId : std::string();
  QueryMinigameMatchResponse listing;
  for (const gs::LocalServer::ListedMatch& listed : call.world.Server().ListedMatches(std::string(pg::kMatchHandler))) {
    std::optional<PartyGameMatchData> room = ListedRoom(listed.match);
    if (!room || (!gameId.empty() && room->meta.gameId != gameId)) continue;
    listing.matchInfos.push_back(std::move(*room));
  }
  json::value written = AnswerOf(listing);
  for (json::value& info : written.at("matchInfos").as_array()) {
    json::object& match = info.as_object();
    match["meta"] = WithoutPassword(match["meta"].as_object());
  }
  return written;
}

}  // namespace

void AddPartyGameFeature(World& world) {
  auto rooms = std::make_shared<Rooms>();
  gs::LocalServer& server = world.Server();
  server.RegisterMatchHandler(std::string(pg::kMatchHandler), [rooms, &server](const std::map<std::string, std::string>&) {
    return std::unique_ptr<gs::MatchHandler>(std::make_unique<PartyGameMatch>(rooms, server));
  });
  // A player picks a room from those of every world process; it runs on the one that made it.
  server.ListAcrossProcesses(std::string(pg::kMatchHandler));
  const auto create = [rooms](const char* gameId) {
    return [rooms, gameId](const Call& call, const QueryMinigameMatchRequest& request) {
      return CreatePartyGame(call, request, rooms, gameId);
    };
  };
  AddProcedure<ProcedureId::RpcCreatePartyGameKKR>(world, create(kVuduvAdido), ProcedureRun::MatchLookUp);
  AddProcedure<ProcedureId::RpcCreatePartyGameHideAndSeek>(world, create(kRuDiruDivove), ProcedureRun::MatchLookUp);
  AddProcedure<ProcedureId::RpcQueryPartyGame>(world, &QueryPartyGames, ProcedureRun::MatchLookUp);
}

}  // namespace Lumaville::Server
