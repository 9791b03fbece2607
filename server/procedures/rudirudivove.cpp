// RuDiruDivove's side of a party-game match. A game: the init phase, the waiting phase until every
// player reported ready (or its limit passed), the roles (one seeker per four players, at least
// one, drawn) and the bush set, then per match its rounds of hide, seek and round result, the
// match result, and after the last match the scores, the rewards and the end state; the match is
// back in its lobby a while later. Phase lengths, rounds, matches, the points and the rewards come
// from the master data ("Static"/"MinigameRuDiruDivove"); the reach and the bush sets from the
// game's data asset, the file the client's scene reads ("Data/GameData/RuDiruDivove/Bushes").
// Requests count only for their sender and only in their phase; a refusal changes nothing.
#include "server/procedures/rudirudivove.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "protocol/rudirudivove_codes.hpp"
#include "server/match_requests.hpp"
#include "server/party_game_round.hpp"
#include "protocol/storage_documents.hpp"
#include "server/player_records.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/reply.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
namespace mtf = MTFProtocol;

namespace {

// Serves as the leaderboard id and as this game's member name in the top-leaderboards document, so
// both follow a change here.
constexpr const char* kBoard = "rank0038";

// JSON numbers arrive as one of three kinds (2 is an integer, 2.5 a double), so each is tried. A
// missing or non-numeric member gives the fallback instead of throwing.
double NumberMember(const json::object& object, std::string_view key, double fallback) {
  const json::value* member = object.if_contains(key);
  if (member == nullptr) return fallback;
  if (member->is_double()) return member->as_double();
  if (member->is_int64()) return static_cast<double>(member->as_int64());
  if (member->is_uint64()) return static_cast<double>(member->as_uint64());
  return fallback;
}

// Gives a shared empty object for a missing or non-object member, so callers can chain lookups
// without null checks. The returned reference may point into the argument, which has to outlive
// it.
const json::object& ObjectOf(const json::object& object, std::string_view key) {
  static const json::object kEmpty;  // NOLINT: an immutable empty object
  const json::value* member = object.if_contains(key);
  return member != nullptr && member->is_object() ? member->as_object() : kEmpty;
}

// A spot on the ground plane; a move request's posX and posY end up in x and z.
struct Point {
  double x = 0;
  double z = 0;
};

// The game's settings as the master data gives them.
struct Settings {
  double initSec = 2, waitingLimitSec = 10, hideSec = 15, seekSec = 20, roundResultSec = 4, matchResultSec = 4;
  double endToLobbySec = 20;
  std::int32_t roundsPerMatch = 2;
  std::int32_t matchesPerGame = 2;
  // In the units of the bush and player coordinates; a distance equal to it still counts as within
  // reach.
  double reach = 3;
  std::int64_t hiderRoundPoint = 100;
  std::int64_t seekerFindPoint = 150;
  // Keyed by the number of bushes in play. Bush ids start at 1 and are positions in the list: bush
  // 1 is element 0, so the order in the asset matters.
  std::map<std::int32_t, std::vector<Point>> bushSets;
  json::array cards;  // the card rewards: {"rewardClass", "itemId", "amount", "tier"}
  json::object bonus;  // rank 1's "box"
};

// The bush sets and the reach: the data asset of the world's content that the client reads too.
json::object ReadBushAsset() {
  const std::filesystem::path file = MasterdataBundle::SourceTreeFolder().parent_path() / "resources" / "Data" /
                                     "GameData" / "RuDiruDivove" / "Bushes.json";
  // A read that throws and text that does not parse end alike: one log line and an empty object.
  // The game then runs with the default reach and no bush set, and InReach turns down every bush.
  try {
    boost::system::error_code error;
    json::value value = json::parse(lv::engine::File::ReadAllText(file), error);
    if (!error && value.is_object()) return std::move(value.as_object());
  } catch (const std::exception&) {
  }
  lv::engine::Debug::LogError("The RuDiruDivove bushes do not read: " + file.string());
  return {};
}

// Runs once, when the game's state is built; a running game keeps these values even if the master
// data changes meanwhile. Each phase length falls back to the default already in the struct.
Settings ReadSettings(gs::LocalServer& server) {
  const json::object data = SystemObject(server, StorageDocuments::kStatic, std::string(mtf::kMasterDataKey));
  const json::object bushes = ReadBushAsset();
  Settings s;
  const json::object& phases = ObjectOf(data, "phases");
  s.initSec = NumberMember(phases, "gameInit", s.initSec);
  s.waitingLimitSec = NumberMember(phases, "waitingLimit", s.waitingLimitSec);
  s.hideSec = NumberMember(phases, "hide", s.hideSec);
  s.seekSec = NumberMember(phases, "seek", s.seekSec);
  s.roundResultSec = NumberMember(phases, "roundResult", s.roundResultSec);
  s.matchResultSec = NumberMember(phases, "matchResult", s.matchResultSec);
  s.endToLobbySec = NumberMember(phases, "endToLobby", s.endToLobbySec);
  // At least one round and one match: a value of 0 or -3 becomes 1.
  s.roundsPerMatch = static_cast<std::int32_t>(std::max<std::int64_t>(1, IntMember(data, "roundsPerMatch")));
  s.matchesPerGame = static_cast<std::int32_t>(std::max<std::int64_t>(1, IntMember(data, "matchesPerGame")));
  s.reach = NumberMember(bushes, "reach", s.reach);
  // IntMember takes no fallback, so the default points survive only if the member's presence is
  // checked first.
  if (data.contains("hiderRoundPoint")) s.hiderRoundPoint = IntMember(data, "hiderRoundPoint");
  if (data.contains("seekerFindPoint")) s.seekerFindPoint = IntMember(data, "seekerFindPoint");
  for (const auto& set : ObjectOf(bushes, "bushSets")) {
    if (!set.value().is_array()) continue;
    std::vector<Point> points;
    for (const json::value& p : set.value().as_array()) {
      if (!p.is_object()) continue;
      points.push_back({NumberMember(p.as_object(), "x", 0), NumberMember(p.as_object(), "z", 0)});
    }
    // std::stoi throws on a name without a leading number or out of int range; only that set is
    // dropped and the others still load.
    try {
      s.bushSets[std::stoi(std::string(set.key()))] = std::move(points);
    } catch (const std::exception&) {
      lv::engine::Debug::LogWarning("A RuDiruDivove bush set is not named by its count: " + std::string(set.key()));
    }
  }
  const json::object& rewards = ObjectOf(data, "rewards");
  if (const json::value* cards = rewards.if_contains("cards"); cards && cards->is_array()) s.cards = cards->as_array();
  s.bonus = ObjectOf(rewards, "bonus");
  return s;
}

json::object ItemOf(const json::object& reward) {
  return json::object{{"itemId", TextMember(reward, "itemId")}, {"tier", IntMember(reward, "tier")}};
}

// One entry per player for the whole game. Leavers are flagged and not erased, so pointers to
// entries stay valid and the indexes do not shift.
struct PlayerState {
  std::string id;
  eMTFPlayerRole role = eMTFPlayerRole::RoleUnassign;
  // Cleared when a seeker breaks the player's bush and set again only by NextMatch, so a found
  // hider sits out the remaining rounds of that match.
  bool alive = true;
  bool left = false;
  bool ready = false;  // reported 682
  std::int32_t hiddenIn = 0;  // the bush id, 0 when not hiding
  // Empty until the first accepted move; until then InReach fails and the player can neither hide
  // nor attack. It carries over between rounds and matches.
  std::optional<Point> position;
  bool attacked = false;  // this seek phase
  // Not cleared between rounds or matches, which makes each skill a once-per-game choice.
  std::set<std::string> usedSkills;
  std::int64_t score = 0;
  std::int32_t rank = 0;
  // Number of matches dealt as a seeker, the sort key of DealRoles.
  std::int32_t seekerTurns = 0;
};

}  // namespace

struct HideAndSeekGame::State {
  gs::LocalServer& server;
  Settings settings;
  // The role deals and the card draws share this generator, so adding or reordering a draw changes
  // the results of all later ones for the same seed.
  std::mt19937_64 random;
  // Filled in the constructor and not resized afterwards; the pointers from Find and DealRoles
  // depend on that.
  std::vector<PlayerState> players;
  eMTFParseStateType phase = eMTFParseStateType::ParseGameInit;
  bool started = false;
  bool ended = false;
  bool lobby = false;
  // Both match and round count from 0 and are sent to the clients that way.
  std::int32_t match = 0;
  std::int32_t round = 0;
  // Set by BeginRounds and then fixed, even if players leave. It picks the bush set and is the
  // highest bush id a request may name.
  std::int32_t bushCount = 0;
  // Deadline of the current phase; once the game has ended, the time of the return to the lobby.
  std::int64_t phaseEndMs = 0;
  // Time of the latest tick. A phase opened by a request between two ticks is timed from here.
  std::int64_t nowMs = 0;
  // False until the first tick when the game started before the match's first tick: times are
  // then counted from 0 and moved onto the match clock by that tick.
  bool clockKnown = true;
  // Cleared per match and not per round: a bush broken in the first round stays unusable in the
  // second.
  std::set<std::int32_t> broken;
  std::set<std::int32_t> blocked;  // this round
  std::set<std::int32_t> cameras;  // this match

  State(gs::LocalServer& s, std::vector<std::string> ids, std::uint64_t seed) : server(s), settings(ReadSettings(s)), random(seed) {
    for (std::string& id : ids) players.push_back(PlayerState{.id = std::move(id)});
  }

  // Players who left are treated as unknown, so they get nullptr and their late requests are
  // refused.
  PlayerState* Find(const std::string& id) {
    for (PlayerState& p : players) {
      if (p.id == id && !p.left) return &p;
    }
    return nullptr;
  }

  static void Push(gs::MatchDispatcher& d, MTFGameOpCode code, const std::string& payload) {
    d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, static_cast<std::int64_t>(code)), payload);
  }
  // Serializes first. A std::string argument picks the overload above and goes out as it is, which
  // keeps the bare number of GameStateChanged from being quoted as a JSON string.
  static void Push(gs::MatchDispatcher& d, MTFGameOpCode code, const json::value& payload) { Push(d, code, json::serialize(payload)); }

  // The deadline counts from the current tick and not from the old deadline, so a late tick moves
  // the rest of the schedule: a phase due at 10000 ms but ended at 10040 gives a 15 s successor
  // until 25040.
  void ChangePhase(gs::MatchDispatcher& d, eMTFParseStateType next, double seconds) {
    phase = next;
    phaseEndMs = nowMs + static_cast<std::int64_t>(std::llround(seconds * 1000));
    Push(d, MTFGameOpCode::GameParseChanged,
         json::object{{"parseId", static_cast<std::int32_t>(next)}, {"match", match}, {"round", round},
                      {"duration", seconds}, {"duration_sec", seconds}});
  }

  // One seeker per four players (at least one), drawn among those who sought least so far: a new
  // match gets other seekers while there are players who have not sought.
  void DealRoles(gs::MatchDispatcher& d) {
    std::vector<PlayerState*> present;
    for (PlayerState& p : players) {
      if (!p.left) present.push_back(&p);
    }
    // The order of these two steps makes the draw fair: the shuffle randomizes everyone, then the
    // stable sort puts the fewest seeker turns first and keeps the shuffled order among equals. An
    // unstable sort would not promise that.
    std::shuffle(present.begin(), present.end(), random);
    std::stable_sort(present.begin(), present.end(), [](const PlayerState* a, const PlayerState* b) { return a->seekerTurns < b->seekerTurns; });
    // Integer division: 3 or 7 players give one seeker, 8 give two.
    const std::size_t seekers = std::max<std::size_t>(1, present.size() / 4);
    json::object roles;
    for (std::size_t i = 0; i < present.size(); ++i) {
      present[i]->role = i < seekers ? eMTFPlayerRole::RoleSeeker : eMTFPlayerRole::RoleHider;
      if (i < seekers) ++present[i]->seekerTurns;
    }
    for (const PlayerState& p : players) {
      if (!p.left) roles[p.id] = static_cast<std::int32_t>(p.role);
    }
    Push(d, MTFGameOpCode::RoleUpdate, json::object{{"roles", std::move(roles)}});
  }

  // Reached when the waiting time runs out, when the last player reports ready, or when the last
  // unready player leaves. Roles and bush count go out before the hide phase opens, because hide
  // requests are checked against both.
  void BeginRounds(gs::MatchDispatcher& d) {
    std::int32_t present = 0;
    for (const PlayerState& p : players) present += p.left ? 0 : 1;
    DealRoles(d);
    bushCount = present < mtf::kLargeSetPlayers ? mtf::kSmallBushSet : mtf::kLargeBushSet;
    Push(d, MTFGameOpCode::ParseHideUpdate, json::object{{"parameter", json::object{{"jar", bushCount}}}});
    BeginRound(d);
  }

  // Lifts blocks and empties the hides but leaves broken bushes and dead players as they are;
  // those last until NextMatch.
  void BeginRound(gs::MatchDispatcher& d) {
    blocked.clear();
    for (PlayerState& p : players) p.hiddenIn = 0;
    ChangePhase(d, eMTFParseStateType::ParseHide, settings.hideSec);
  }

  // Each living hider scores, whether hidden in a bush or not: with the default 100 points,
  // surviving two rounds brings 200. The points are added before PushScores so the pushed ranks
  // include them.
  void EndRound(gs::MatchDispatcher& d) {
    for (PlayerState& p : players) {
      p.hiddenIn = 0;
      if (!p.left && p.alive && p.role == eMTFPlayerRole::RoleHider) p.score += settings.hiderRoundPoint;
    }
    blocked.clear();
    ChangePhase(d, eMTFParseStateType::ParseRoundResult, settings.roundResultSec);
    PushScores(d);
  }

  // Everyone is revived before the new deal, since DealRoles does not look at who is alive. Only
  // the dead get a revive push.
  void NextMatch(gs::MatchDispatcher& d) {
    ++match;
    round = 0;
    broken.clear();
    cameras.clear();
    for (PlayerState& p : players) {
      if (p.left || p.alive) continue;
      p.alive = true;
      Push(d, MTFGameOpCode::PlayerRevive, json::object{{"playerId", p.id}});
    }
    DealRoles(d);
    BeginRound(d);
  }

  // 1 for the highest score among the players still in the match; equal scores share a rank.
  void Rank() {
    std::vector<std::int64_t> scores;
    for (const PlayerState& p : players) {
      if (!p.left) scores.push_back(p.score);
    }
    for (PlayerState& p : players) {
      // Counts the strictly higher scores: 300, 300 and 150 rank 1, 1 and 3.
      p.rank = 1 + static_cast<std::int32_t>(std::count_if(scores.begin(), scores.end(), [&](std::int64_t s) { return s > p.score; }));
    }
  }

  // Ranks are recomputed here first; EndGame relies on this for the rank it rewards.
  void PushScores(gs::MatchDispatcher& d) {
    Rank();
    json::array scores;
    for (const PlayerState& p : players) {
      if (!p.left) scores.push_back(json::object{{"userId", p.id}, {"score", p.score}, {"rank", p.rank}});
    }
    Push(d, MTFGameOpCode::UpdateScore, json::object{{"scores", std::move(scores)}});
  }

  // Each card has the same chance and stays in the pool, so repeated draws can give the same card.
  // The empty check has to come first, because size() - 1 would wrap around to a huge upper bound.
  json::object DrawCard() {
    if (settings.cards.empty()) return {};
    std::uniform_int_distribution<std::size_t> pick(0, settings.cards.size() - 1);
    const json::value& card = settings.cards[pick(random)];
    return card.is_object() ? card.as_object() : json::object{};
  }

  // The rewards of every player still in the match, written to their records, then pushed.
  void EndGame(gs::MatchDispatcher& d) {
    // Has to come before the rewards: it sets the final ranks that decide the bonus.
    PushScores(d);
    json::array rewards;
    // Everything written for all players lies between here and Commit. The reward push waits until
    // after the commit, so clients hear of rewards only once they are stored.
    gs::LocalServer::Transaction transaction(server);
    PlayerRecords records(server);
    // With the Increment operator, a game's score is added to the player's standing on the board
    // and does not replace it.
    server.CreateLeaderboard(kBoard, gs::LeaderboardSortOrder::Descending, gs::LeaderboardOperator::Increment, true);
    for (const PlayerState& p : players) {
      if (p.left) continue;
      const json::object card = DrawCard();
      json::array leftOver;
      // Three more draws that are only shown to the player as the cards not taken; they do not
      // enter the given rewards.
      for (int i = 0; i < 3; ++i) leftOver.push_back(ItemOf(DrawCard()));
      json::array given;
      if (!card.empty()) given.push_back(card);
      // Equal top scores share rank 1, so several players can get the bonus in one game.
      const bool bonus = p.rank == 1 && !settings.bonus.empty();
      if (bonus) given.push_back(settings.bonus);
      json::object info = records.Read(p.id);
      json::object wallet = records.Wallet(p.id);
      RewardSetRecord rewardSet = GiveRewards(info, wallet, given);
      // Taken after GiveRewards and done with before the next lookup in info: adding a member to a
      // JSON object can move the others and leave this reference dangling.
      json::object& activities = ObjectMember(info, "activities");
      activities["hideAndSeekTotalPoint"] = IntMember(activities, "hideAndSeekTotalPoint") + p.score;
      const std::int64_t finalCount = IntMember(ObjectMember(info, "rewardCount"), "partyGame");
      records.Write(p.id, info);
      records.WriteWallet(p.id, wallet);
      const gs::LeaderboardRecord written = server.AdminWriteLeaderboardRecord(kBoard, p.id, p.score, 0, "{}");
      // Reads the whole document, replaces this board's entry and writes it back, which keeps the
      // other boards' entries. If two players take the lead in turn within this loop, the later
      // one stands.
      if (written.Rank == 1) {
        const AreaDocument top{std::string(StorageDocuments::kConfigs), std::string(StorageDocuments::kTopLeaderboards), ""};
        json::object leaders = ReadDocument(server, top);
        leaders[kBoard] = json::object{{"score", written.Score}, {"userId", p.id}, {"username", written.Username},
                                       {"playerMetadata", PlayerRecords::MetadataOf(info)}};
        WritePublicDocument(server, top, leaders);
      }
      rewards.push_back(json::object{{"userId", p.id},
                                     {"rewardSet", WriteRewardSet(rewardSet)},
                                     {"finalRewardCount", finalCount},
                                     {"item", ItemOf(card)},
                                     {"box", bonus ? json::value(ItemOf(settings.bonus)) : json::value(nullptr)},
                                     {"leftOverItems", std::move(leftOver)},
                                     {"rank", p.rank},
                                     {"score", p.score}});
    }
    transaction.Commit();
    Push(d, MTFGameOpCode::EndGameReward, json::object{{"players", std::move(rewards)}});
    Push(d, MTFGameOpCode::GameStateChanged, std::to_string(static_cast<int>(eMTFMainStateType::End)));
    // The phase itself stays at the match result; this flag is what stops phase-bound requests and
    // sends the next Advance to the lobby.
    ended = true;
    phaseEndMs = nowMs + static_cast<std::int64_t>(std::llround(settings.endToLobbySec * 1000));
  }

  // The phase after the current one, once its time is up.
  void Advance(gs::MatchDispatcher& d) {
    // Checked before the switch, because the phase still reads as match result after the end;
    // without this, EndGame would run again and pay out twice.
    if (ended) {
      lobby = true;
      Push(d, MTFGameOpCode::GameStateChanged, std::to_string(static_cast<int>(eMTFMainStateType::Lobby)));
      return;
    }
    switch (phase) {
      case eMTFParseStateType::ParseGameInit:
        ChangePhase(d, eMTFParseStateType::ParseWaiting, settings.waitingLimitSec);
        break;
      case eMTFParseStateType::ParseWaiting:
        BeginRounds(d);
        break;
      case eMTFParseStateType::ParseHide:
        // Gives each seeker a new attack for the seek phase about to open.
        for (PlayerState& p : players) p.attacked = false;
        ChangePhase(d, eMTFParseStateType::ParseSeek, settings.seekSec);
        break;
      case eMTFParseStateType::ParseSeek:
        EndRound(d);
        break;
      case eMTFParseStateType::ParseRoundResult:
        // The round counts from 0: with two rounds per match, round 0 leads to round 1, and round
        // 1 to the match result.
        if (round + 1 < settings.roundsPerMatch) {
          ++round;
          BeginRound(d);
        } else {
          ChangePhase(d, eMTFParseStateType::ParseMatchResult, settings.matchResultSec);
        }
        break;
      case eMTFParseStateType::ParseMatchResult:
        if (match + 1 < settings.matchesPerGame) {
          NextMatch(d);
        } else {
          EndGame(d);
        }
        break;
    }
  }

  // The id is checked against the list itself, since the asset may hold fewer points than
  // bushCount. With reach 3, a player at (0, 0) gets to a bush at (2, 2), about 2.83 away, but not
  // to one at (3, 1), about 3.16 away.
  bool InReach(const PlayerState& p, std::int32_t bush) const {
    const auto set = settings.bushSets.find(bushCount);
    if (set == settings.bushSets.end() || bush < 1 || bush > static_cast<std::int32_t>(set->second.size())) return false;
    if (!p.position) return false;
    const Point& at = set->second[static_cast<std::size_t>(bush - 1)];
    return std::hypot(at.x - p.position->x, at.z - p.position->z) <= settings.reach;
  }

  // The range is checked on the 64-bit value before narrowing, so a huge index is refused and
  // cannot wrap to a valid id.
  std::int32_t BushOf(const json::object& payload, std::string_view key) const {
    const std::int64_t index = IntMember(payload, key);
    if (index < 1 || index > bushCount) throw Refusal(ReplyCode::BadRequest, "No bush " + std::to_string(index));
    return static_cast<std::int32_t>(index);
  }

  // The phase keeps its last value after the game's end, so the ended flag is tested as well.
  void RequirePhase(eMTFParseStateType wanted) const {
    if (ended || phase != wanted) throw Refusal(ReplyCode::Forbidden, "Not in this phase");
  }
};

HideAndSeekGame::HideAndSeekGame(gs::LocalServer& server, std::vector<std::string> players, std::uint64_t seed)
    : state_(std::make_unique<State>(server, std::move(players), seed)) {}

// Defined here because the unique_ptr needs the complete State to delete it, and the header only
// declares that type.
HideAndSeekGame::~HideAndSeekGame() = default;

bool HideAndSeekGame::IsGameRequest(std::int64_t code) {
  switch (static_cast<MTFGameOpCode>(code)) {
    case MTFGameOpCode::PlayerMoved:
    case MTFGameOpCode::PlayerHide:
    case MTFGameOpCode::PlayerAttack:
    case MTFGameOpCode::PlayerUseSkill:
    case MTFGameOpCode::CheatSetSeed:
    case MTFGameOpCode::CheatNextParse:
    case MTFGameOpCode::WaitingReady:
      return true;
    default:
      return false;
  }
}

// A negative time means the match clock is not known yet; the game then counts from 0 and the
// first Tick moves the deadline.
void HideAndSeekGame::Start(gs::MatchDispatcher& d, std::int64_t nowMs) {
  State& s = *state_;
  s.clockKnown = nowMs >= 0;
  s.nowMs = std::max<std::int64_t>(0, nowMs);
  s.started = true;
  State::Push(d, MTFGameOpCode::GameStateChanged, std::to_string(static_cast<int>(eMTFMainStateType::Playing)));
  s.ChangePhase(d, eMTFParseStateType::ParseGameInit, s.settings.initSec);
}

// Every case makes all its checks before its first change, which is how a Refusal leaves the game
// as it was. New checks belong above the writes.
void HideAndSeekGame::Received(gs::MatchDispatcher& d, const std::string& senderId, std::int64_t code,
                               const json::value& payload) {
  State& s = *state_;
  PlayerState* sender = s.Find(senderId);
  if (sender == nullptr) throw Refusal(ReplyCode::NotFound, "Not a player of this game");
  static const json::object kNone;  // NOLINT: an immutable empty payload
  const json::object& body = payload.is_object() ? payload.as_object() : kNone;
  switch (static_cast<MTFGameOpCode>(code)) {
    case MTFGameOpCode::WaitingReady: {
      s.RequirePhase(eMTFParseStateType::ParseWaiting);
      sender->ready = true;
      // Leavers count as ready. The last report opens the rounds at once, without waiting for a
      // tick.
      const bool all = std::all_of(s.players.begin(), s.players.end(), [](const PlayerState& p) { return p.left || p.ready; });
      if (all) s.BeginRounds(d);
      return;
    }
    // Taken in any phase and from dead players too, since it only updates the position.
    case MTFGameOpCode::PlayerMoved: {
      const json::value* x = body.if_contains("posX");
      const json::value* z = body.if_contains("posY");
      if (x == nullptr || z == nullptr || !x->is_number() || !z->is_number()) throw Refusal(ReplyCode::BadRequest, "No position");
      const Point at{x->to_number<double>(), z->to_number<double>()};
      if (!std::isfinite(at.x) || !std::isfinite(at.z)) throw Refusal(ReplyCode::BadRequest, "No position");
      sender->position = at;
      // Only a move in the hide phase brings a player out of the bush; during the seek phase a
      // hider stays hidden in it whatever moves arrive.
      if (sender->hiddenIn != 0 && !s.ended && s.phase == eMTFParseStateType::ParseHide) {
        const std::int32_t was = sender->hiddenIn;
        sender->hiddenIn = 0;
        State::Push(d, MTFGameOpCode::PlayerHide, json::object{{"playerId", sender->id}, {"isHide", false}, {"index", was}});
      }
      return;
    }
    // Several hiders may share a bush, and a hider may switch straight to another one: from 3 to 5
    // just replaces the id, with one push for bush 5.
    case MTFGameOpCode::PlayerHide: {
      s.RequirePhase(eMTFParseStateType::ParseHide);
      if (sender->role != eMTFPlayerRole::RoleHider || !sender->alive) throw Refusal(ReplyCode::Forbidden, "Only a living hider hides");
      if (!FlagMember(body, "isHide")) throw Refusal(ReplyCode::BadRequest, "A bush is left by a move");
      const std::int32_t bush = s.BushOf(body, "index");
      if (s.broken.contains(bush)) throw Refusal(ReplyCode::Forbidden, "The bush is broken");
      if (s.blocked.contains(bush)) throw Refusal(ReplyCode::Forbidden, "The bush is blocked");
      if (sender->hiddenIn == bush) throw Refusal(ReplyCode::Forbidden, "Hiding there already");
      if (!s.InReach(*sender, bush)) throw Refusal(ReplyCode::Forbidden, "The bush is out of reach");
      sender->hiddenIn = bush;
      State::Push(d, MTFGameOpCode::PlayerHide, json::object{{"playerId", sender->id}, {"isHide", true}, {"index", bush}});
      return;
    }
    case MTFGameOpCode::PlayerAttack: {
      s.RequirePhase(eMTFParseStateType::ParseSeek);
      if (sender->role != eMTFPlayerRole::RoleSeeker || !sender->alive) throw Refusal(ReplyCode::Forbidden, "Only a seeker attacks");
      if (sender->attacked) throw Refusal(ReplyCode::Forbidden, "One attack per seek phase");
      const std::int32_t bush = s.BushOf(body, "index");
      if (s.broken.contains(bush)) throw Refusal(ReplyCode::Forbidden, "The bush is broken");
      if (!s.InReach(*sender, bush)) throw Refusal(ReplyCode::Forbidden, "The bush is out of reach");
      // The attack is spent and the bush broken even if nobody was inside. A block does not stop
      // an attack; it goes away with the bush.
      sender->attacked = true;
      s.broken.insert(bush);
      s.blocked.erase(bush);
      s.cameras.erase(bush);
      State::Push(d, MTFGameOpCode::PlayerAttack, json::object{{"playerId", sender->id}, {"index", bush}});
      State::Push(d, MTFGameOpCode::JarBreak, json::object{{"index", bush}});
      // Every living hider in the bush is found, each worth the full points: two hiders bring the
      // seeker 300 with the default 150.
      for (PlayerState& p : s.players) {
        if (p.left || !p.alive || p.role != eMTFPlayerRole::RoleHider || p.hiddenIn != bush) continue;
        p.alive = false;
        p.hiddenIn = 0;
        sender->score += s.settings.seekerFindPoint;
        State::Push(d, MTFGameOpCode::PlayerDead, json::object{{"playerId", p.id}});
      }
      s.PushScores(d);
      return;
    }
    case MTFGameOpCode::PlayerUseSkill: {
      const std::string skillId = TextMember(body, "skillId");
      const auto& own = sender->role == eMTFPlayerRole::RoleSeeker ? mtf::kSeekerSkills : mtf::kHiderSkills;
      // An unassigned player would fall into the hider list chosen above, so that role is refused
      // explicitly.
      if (sender->role == eMTFPlayerRole::RoleUnassign || std::find(own.begin(), own.end(), skillId) == own.end()) {
        throw Refusal(ReplyCode::Forbidden, "Not a skill of the player's role: " + skillId);
      }
      if (!sender->alive) throw Refusal(ReplyCode::Forbidden, "A spirit casts nothing");
      if (sender->usedSkills.contains(skillId)) throw Refusal(ReplyCode::Forbidden, "The skill was used this game");
      s.RequirePhase(sender->role == eMTFPlayerRole::RoleSeeker ? eMTFParseStateType::ParseSeek : eMTFParseStateType::ParseHide);
      // The block closes the caster's own bush to newcomers, so it needs a current hide, and the
      // target below has to be that same bush.
      if (skillId == mtf::kBlockSkill && sender->hiddenIn == 0) throw Refusal(ReplyCode::Forbidden, "The block needs a hide");
      // Stays 0, which is no bush id, for skills without a target, and is pushed that way.
      std::int32_t target = 0;
      if (mtf::NeedsTarget(skillId)) {
        target = s.BushOf(body, "targetIndex");
        if (s.broken.contains(target)) throw Refusal(ReplyCode::Forbidden, "The bush is broken");
        if (skillId == mtf::kBlockSkill && target != sender->hiddenIn) throw Refusal(ReplyCode::Forbidden, "The block is on the own bush");
      }
      sender->usedSkills.insert(skillId);
      // Only these two skills leave a mark in the game's state; the others are recorded as used
      // and announced to the players.
      if (skillId == mtf::kBlockSkill) s.blocked.insert(target);
      if (skillId == mtf::kCameraSkill) s.cameras.insert(target);
      State::Push(d, MTFGameOpCode::PlayerUseSkill,
                  json::object{{"playerId", sender->id}, {"skillId", skillId}, {"targetIndex", target}});
      return;
    }
    case MTFGameOpCode::CheatNextParse: {
      // The flags are read from the stored record at each request; either one is enough.
      json::object info = PlayerRecords(s.server).Read(senderId);
      if (!FlagMember(info, "isGameMaster") && !FlagMember(info, "isCustomerService")) {
        throw Refusal(ReplyCode::Forbidden, "For developers only");
      }
      s.Advance(d);
      return;
    }
    default:
      throw Refusal(ReplyCode::Forbidden, "Not a request of this game: " + std::to_string(code));
  }
}

void HideAndSeekGame::Tick(gs::MatchDispatcher& d, std::int64_t nowMs) {
  State& s = *state_;
  if (!s.clockKnown) {
    // Moves the deadline by the gap between the provisional and the real clock: started at 0 with
    // a 2 s init phase, a first tick at 50000 turns 2000 into 52000. Done once, before nowMs is
    // overwritten.
    s.phaseEndMs += nowMs - s.nowMs;
    s.clockKnown = true;
  }
  s.nowMs = nowMs;
  // At most one phase ends per tick, however late it comes, and the next gets its full length from
  // now. After the return to the lobby, ticks do nothing.
  if (!s.started || s.lobby || nowMs < s.phaseEndMs) return;
  s.Advance(d);
}

// An unknown or already departed player is ignored, so a repeated call does no harm. A hidden
// leaver is first announced as out of the bush, then flagged.
void HideAndSeekGame::Left(gs::MatchDispatcher& d, const std::string& userId) {
  State& s = *state_;
  PlayerState* p = s.Find(userId);
  if (p == nullptr) return;
  if (p->hiddenIn != 0) {
    const std::int32_t was = p->hiddenIn;
    p->hiddenIn = 0;
    State::Push(d, MTFGameOpCode::PlayerHide, json::object{{"playerId", p->id}, {"isHide", false}, {"index", was}});
  }
  p->left = true;
  // The waiting phase does not wait for a player who left.
  if (s.started && !s.ended && s.phase == eMTFParseStateType::ParseWaiting &&
      std::all_of(s.players.begin(), s.players.end(), [](const PlayerState& q) { return q.left || q.ready; })) {
    s.BeginRounds(d);
  }
}

bool HideAndSeekGame::BackInLobby() const { return state_->lobby; }

namespace {

// The game as a round of the party-game match: its requests only while they are the game's.
class RuDiruDivoveRound final : public PartyGameRound {
 public:
  RuDiruDivoveRound(lv::services::gameserver::LocalServer& server, std::vector<std::string> players, std::uint64_t seed,
                    std::int64_t nowMs)
      : game_(server, std::move(players), seed), startMs_(nowMs) {}
  // The start time is kept from construction because the game starts only here, when the match
  // calls for it.
  void Begin(lv::services::gameserver::MatchDispatcher& d) override { game_.Start(d, startMs_); }
  // Codes outside the game are refused before they reach it. An accepted request answers with
  // null; its effects go out as pushes to the match.
  boost::json::value Received(lv::services::gameserver::MatchDispatcher& d, const std::string& senderId,
                              std::int64_t code, const boost::json::value& payload) override {
    if (!HideAndSeekGame::IsGameRequest(code)) {
      throw Refusal(ReplyCode::NotFound, "No such party-game request: " + std::to_string(code));
    }
    game_.Received(d, senderId, code, payload);
    return nullptr;
  }
  void Tick(lv::services::gameserver::MatchDispatcher& d, std::int64_t nowMs) override { game_.Tick(d, nowMs); }
  void Left(lv::services::gameserver::MatchDispatcher& d, const std::string& userId) override { game_.Left(d, userId); }
  bool Over() const override { return game_.BackInLobby(); }

 private:
  HideAndSeekGame game_;
  std::int64_t startMs_;
};

}  // namespace

// The only way to get this round, whose class is local to the file. A negative nowMs is allowed
// and means the match clock is not known yet.
std::unique_ptr<PartyGameRound> MakeRuDiruDivoveRound(lv::services::gameserver::LocalServer& server,
                                                       std::vector<std::string> players, std::uint64_t seed,
                                                       std::int64_t nowMs) {
  return std::make_unique<RuDiruDivoveRound>(server, std::move(players), seed, nowMs);
}

}  // namespace Lumaville::Server
