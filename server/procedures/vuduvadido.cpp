// VuduvAdido's round in the world: the house from its description and a seeded draw, the players'
// places, the furniture's contents and searches, the shared bag, the generator that breaks and is
// repaired, the jars, the flame towers and the magic circle, the consumables, revives, the cipher
// machine, the exit door and its countdown, and the end: the play logs, the rank, the face-down
// reward cards and the totals. Requests count for their sender only, while the round plays, from a
// living player who has not escaped; a refusal changes nothing. The ghosts: the match's boss and
// the stage's baby ghosts roam the house, chase and strike the players they see, the boss casts
// its skills, and the magic circle sends the boss to heaven or to hell.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "protocol/storage_documents.hpp"
#include "protocol/vuduvadido_codes.hpp"
#include "protocol/vuduvadido_records.hpp"
#include "server/match_requests.hpp"
#include "server/party_game_round.hpp"
#include "server/player_records.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/reply.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
namespace kkr = VuduvAdidoProtocol;

namespace {

using Code = kkr::Code;

// Distances are in the units of the house file's coordinates. This reach covers furniture, the
// generator, jars, towers, the magic circle, the cipher machine and the exit door alike, so
// changing it moves every one of those limits together.
constexpr double kSearchReach = 2.2;
constexpr double kReviveReach = 2.8;
constexpr std::int64_t kSearchPotionMs = 20000;
// The wait after a wrong item. It is kept per tower, so the other towers can still be tried
// meanwhile.
constexpr std::int64_t kTowerCooldownMs = 20000;
constexpr std::int64_t kHpPotionGain = 20;
constexpr const char* kBoard = "rank0026";

struct Point {
  double x = 0;
  double z = 0;
};
double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Boost.JSON keeps a whole number in a file as an integer, so 2 and 2.0 arrive as different kinds;
// all three numeric kinds are accepted here. A missing member, a text or a boolean reads as 0, so
// callers cannot tell absent from zero.
double Number(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (v == nullptr) return 0;
  if (v->is_double()) return v->as_double();
  if (v->is_int64()) return static_cast<double>(v->as_int64());
  if (v->is_uint64()) return static_cast<double>(v->as_uint64());
  return 0;
}

// A request's body as its record: a body that is no object reads as an empty one, a member of the
// wrong kind is refused with its name.
template <class T>
T BodyAs(const json::value& payload) {
  // The reader's error is turned into a Refusal so that a misshapen payload is answered as
  // BadRequest. BodyAs runs before the caller changes any state, which keeps a refused request
  // without effect.
  try {
    return lv::json::Read<T>(payload.is_object() ? payload : json::value(json::object()), lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& error) {
    throw Refusal(ReplyCode::BadRequest, std::string("The payload does not fit: ") + error.what());
  }
}

// Throws std::runtime_error, not a Refusal: these are the server's own data files, and a broken
// one stops the round from being constructed.
json::value ParseFile(const std::filesystem::path& file) {
  const std::string text = lv::engine::File::ReadAllText(file);
  boost::system::error_code error;
  json::value value = json::parse(text, error);
  if (error) throw std::runtime_error(file.string() + " is not JSON");
  return value;
}

// One piece of furniture of the drawn house, at its world place.
struct Furniture {
  // The id a request names as decorateId. Reachable returns the first piece that bears it, and a
  // timed search or repair keeps it as its target.
  std::string id;
  std::string type;
  Point at;
  std::string item;  // what a search finds ("" when empty)
  // Set by the first finished search, also when nothing was inside; from then on a search finds
  // nothing, though item keeps its value.
  bool searched = false;
  // Towers: lit, cooling down until.
  bool lit = false;
  // Set when a wrong item is put in, and compared with nowMs_; 0 means the tower can be tried at
  // once.
  std::int64_t coolUntilMs = 0;
};

// One participant's state for the whole round. Entries are never removed: someone who leaves is
// marked as not connected, so play logs and rewards still cover them.
struct Player {
  std::string id;
  Point at;
  // False until Begin has given the player a spawn point; ghosts ignore a player without a place.
  bool placed = false;
  std::int64_t hp = 0;
  bool down = false;
  bool escaped = false;
  // A hidden player is neither seen nor hit by ghosts. Walking is what ends it, through an
  // accepted PlayerMoved.
  bool hidden = false;
  // Cleared by Left and not set again in this class. The end checks and the wait for picked cards
  // skip players who are not connected.
  bool connected = true;
  bool picked = false;
  std::int64_t searchPotionUntilMs = 0;
  // A timed action: its kind (635 search, 637 repair, 636 revive), target and end.
  std::int64_t action = 0;
  // A furniture id for a search or repair, a player id for a revive. It is meaningful only while
  // action is not 0.
  std::string actionTarget;
  std::int64_t actionEndMs = 0;
  // The play log.
  std::int64_t uniqueSearch = 0;
  // Counts the revives this player gave, not those received.
  std::int64_t revive = 0;
  std::int64_t death = 0;
  std::int64_t turnOnLight = 0;
  std::int64_t itemConsumed = 0;
  // The ghosts' spells: frozen (no request at all), charmed (no request but a move), slowed
  // searches and revives (by the factor) until these times.
  std::int64_t frozenUntilMs = 0;
  std::int64_t charmedUntilMs = 0;
  std::int64_t slowUntilMs = 0;
  // Multiplies the length of searches and revives, so 1.5 turns 2 seconds into 3. It counts only
  // while slowUntilMs lies ahead and keeps its old value afterwards; read it through SpellFactor.
  double slowFactor = 1;
};

// A ghost in the house, known by its index (the boss 0): its place and what it is doing.
struct Ghost {
  std::int32_t index = 0;
  std::string id;
  bool boss = false;
  Point at;
  // From here to waitingSeconds the values come from the master data. Speed is in house units per
  // second, and the times are in seconds, converted to milliseconds where they are used.
  double moveSpeed = 0;
  double attackRange = 0;
  double attackDamage = 0;
  // The pause after a strike, in seconds, before the next can begin. attackTime below is the delay
  // between the start of a strike and its hit.
  double attackSpeed = 0;
  double attackTime = 0;
  double vision = 0;
  double waitingSeconds = 0;
  // Where an idle walk leads. Empty while the ghost chases, or while it waits before choosing a
  // new goal.
  std::optional<Point> roamTo;
  std::int64_t waitUntilMs = 0;
  // Remembers the last player chased so that a change of target is pushed at once instead of
  // waiting for the next move interval.
  std::string chasing;
  std::string attacking;  // the player of the strike under way
  // Counts only while attacking is not empty.
  std::int64_t hitAtMs = 0;
  std::int64_t readyAtMs = 0;
  std::int64_t leavesAtMs = 0;  // a baby's end of life (0: none)
  // Starts far in the past so that the first move passes the interval test at any clock: even at
  // time 0 the difference is 1,000,000 ms.
  std::int64_t lastMovePushMs = -1'000'000;
};

// One of the boss's skills and when it is cast next.
struct SkillTimer {
  // A copy of the skill's master record, from which Cast and the cooldown take their numbers.
  json::object skill;
  std::int64_t nextMs = 0;
};

// A victory goes from Playing through Picking to Over, a defeat straight from Playing to Over.
// Phase::Over is not the same as over_, which tells the match that the round is finished with.
enum class Phase { Playing, Picking, Over };

// The constructor loads data, Begin draws the house and announces it, and then Received and Tick
// drive the play until End. The clock is nowMs_, which Tick moves forward, so a request is timed
// as of the latest tick. The class takes no lock of its own, so its methods count on being called
// one at a time.
class VuduvAdidoRound final : public PartyGameRound {
 public:
  // Nothing is pushed here. A missing or broken data file throws before the round exists, so no
  // client has heard of it yet.
  VuduvAdidoRound(gs::LocalServer& server, const VuduvAdidoStart& start) : server_(server), difficulty_(start.difficulty) {
    // Every draw of the round comes from this one generator. The house follows from the seed and
    // the order of the draws in DrawHouse, so adding or moving a draw there gives another house
    // for the same seed.
    random_.seed(start.seed);
    nowMs_ = start.nowMs;
    lastGhostTickMs_ = start.nowMs;
    startMs_ = start.nowMs;
    const std::filesystem::path assets = MasterdataBundle::SourceTreeFolder().parent_path();
    house_ = ParseFile(assets / "resources" / "Data" / "GameData" / "VuduvAdido" / "House.json").as_object();
    rules_ = ParseFile(assets / "server" / "vuduvadido.json").as_object();
    master_ = SystemObject(server_, StorageDocuments::kStatic, MasterTables::kMinigameVuduvAdido);
    if (const json::value* stats = master_.if_contains("playerStat"); stats && stats->is_object()) {
      stats_ = stats->as_object();
    }
    defaultHp_ = static_cast<std::int64_t>(Number(stats_, "hp"));
    // If no stage has this difficulty as its rank, stage_ stays empty; if several have it, the
    // last one wins.
    if (const json::value* stages = master_.if_contains("stageDatas"); stages && stages->is_array()) {
      for (const json::value& stage : stages->as_array()) {
        if (stage.is_object() && IntMember(stage.as_object(), "rank") == difficulty_) stage_ = stage.as_object();
      }
    }
    // A limit of 0 or less switches the time limit off, as CheckEnd tests for a positive value.
    timeLimitMs_ = IntMember(rules_, "timeLimitSeconds") * 1000;
    bossId_ = start.ghostId.empty() ? std::string("ghost_030") : start.ghostId;
    escapeMs_ = IntMember(rules_, "escapeSeconds") * 1000;
    for (const std::string& id : start.players) {
      Player player;
      player.id = id;
      player.hp = defaultHp_;
      players_.push_back(player);
    }
  }

  // The house must be drawn before the map, the totems and the spawn points are read, since
  // DrawHouse fills all three. The boss comes last, so the clients know the rooms and the players
  // before a ghost appears in them.
  void Begin(gs::MatchDispatcher& d) override {
    Push(d, Code::GameStateChanged, std::to_string(kkr::kPlayingState));
    DrawHouse();
    GenerateMapMassage map;
    // Room ids have to be numeric texts: std::stoi throws on anything else. The list is in zone
    // order, so the position in it tells a client which zone the room stands in.
    for (const std::string& room : roomOfZone_) map.randomZone.push_back(std::stoi(room));
    Push(d, Code::GenerateMap, map);
    Push(d, Code::TutorialInfo, TutorialInfoMessage{totems_, relic_});
    const std::vector<Point> spawns = SpawnPoints();
    for (std::size_t i = 0; i < players_.size(); ++i) {
      Player& player = players_[i];
      // More players than spawn points share them in turn: with 3 points, the fourth player (i =
      // 3) stands on point 0.
      player.at = spawns.empty() ? Point{} : spawns[i % spawns.size()];
      player.placed = true;
      Push(d, Code::PlayerSpawn, PlayerSpawnMessage{player.id, player.at.x, player.at.z, stats_});
    }
    lightRunning_ = true;
    // The generator starts running, and its first failure is timed from here in the same way as
    // after a repair.
    lightBreaksMs_ = nowMs_ + LightingMs();
    SpawnBoss(d);
  }

  // The checks go from the general to the particular: phase, membership, escape, ghost spells,
  // down, and then the request's own rules. Each refusal is thrown before the request has changed
  // anything. The returned value answers the sender, while Push tells everyone.
  json::value Received(gs::MatchDispatcher& d, const std::string& senderId, std::int64_t code,
                       const json::value& payload) override {
    // Handled ahead of the Playing check because cards are picked after the play has ended. A
    // repeated pick leaves the same state.
    if (code == static_cast<std::int64_t>(Code::MarkPickedReward)) {
      Player& player = Require(senderId);
      if (phase_ != Phase::Picking) throw Refusal(ReplyCode::Forbidden, "No reward to pick now");
      player.picked = true;
      // The last connected player to pick closes the phase early; otherwise Tick closes it at
      // pickEndsMs_.
      if (std::all_of(players_.begin(), players_.end(), [](const Player& p) { return p.picked || !p.connected; })) {
        GiveRewards(d);
      }
      return nullptr;
    }
    // Developer requests go before the phase check, since the status request is answered in every
    // phase. Developer checks the phase itself for the others.
    if (IsDeveloperRequest(code)) return Developer(d, senderId, code, payload);
    if (phase_ != Phase::Playing) throw Refusal(ReplyCode::Forbidden, "The round is not playing");
    Player& player = Require(senderId);
    if (player.escaped) throw Refusal(ReplyCode::Forbidden, "The player escaped");
    // Comes before the move branch so that a frozen player cannot walk either.
    RefuseUnderGhostSpell(player, code);
    if (code == static_cast<std::int64_t>(Code::PlayerMoved)) {
      if (player.down) throw Refusal(ReplyCode::Forbidden, "The player is down");
      // The client's place is a float: the double of its shortest text, as it was written.
      const auto moved = BodyAs<PlayerMovedMessage>(payload);
      // The message's PosY carries the place along z; the house is flat and height is not kept.
      const Point to{lv::json::FloatToDouble(moved.PosX), lv::json::FloatToDouble(moved.PosY)};
      if (!InHouse(to)) return nullptr;  // outside the house: ignored
      player.at = to;
      player.action = 0;  // walking away ends a timed action
      if (player.hidden) {
        // Walking out is how a jar is left, so a client has no separate request for it. The push
        // goes out only on the change, not on every step.
        player.hidden = false;
        Push(d, Code::HideInJar, HideInJarMessage{player.id, false});
      }
      return nullptr;
    }
    if (player.down) throw Refusal(ReplyCode::Forbidden, "The player is down");
    switch (static_cast<Code>(code)) {
      case Code::StartGetItem: {
        Furniture& furniture = Reachable(player, BodyAs<StartGetItemMessage>(payload).decorateId, kSearchReach);
        if (furniture.type != "Furniture") throw Refusal(ReplyCode::BadRequest, "Not a furniture to search");
        // A player has room for one timed action. Starting another would overwrite the first one's
        // target and end.
        if (player.action != 0) throw Refusal(ReplyCode::Forbidden, "The player is busy");
        // The request's code is stored as the action's kind, and Finish compares with the same
        // codes.
        StartAction(player, code, furniture.id, SearchMs(player));
        return nullptr;
      }
      case Code::StartLightOn: {
        Furniture& generator = Reachable(player, BodyAs<StartGetItemMessage>(payload).decorateId, kSearchReach);
        if (generator.type != "Generator") throw Refusal(ReplyCode::BadRequest, "Not the generator");
        if (lightRunning_) throw Refusal(ReplyCode::Forbidden, "The generator runs");
        if (player.action != 0) throw Refusal(ReplyCode::Forbidden, "The player is busy");
        // A repair takes the plain search time: neither the search potion nor a slowing spell
        // changes it. A searchSpeed of 3 gives 3000 ms.
        StartAction(player, code, generator.id, static_cast<std::int64_t>(Number(stats_, "searchSpeed") * 1000));
        return nullptr;
      }
      case Code::HideInJar: {
        Furniture& jar = Reachable(player, BodyAs<StartGetItemMessage>(payload).decorateId, kSearchReach);
        if (jar.type != "HidePoint") throw Refusal(ReplyCode::BadRequest, "Not a jar");
        player.hidden = true;
        Push(d, Code::HideInJar, HideInJarMessage{player.id, true});
        return nullptr;
      }
      case Code::PutMythicToTorch:
        Torch(d, player, BodyAs<PutInTorchMessage>(payload));
        return nullptr;
      case Code::StartMythicCircle: {
        const std::string item = BodyAs<StartUseItemMessage>(payload).itemId;
        // The ring is enabled in Torch by the fourth lit tower. Until then the circle takes no
        // item, not even the right one.
        if (!ringEnabled_) throw Refusal(ReplyCode::Forbidden, "The magic ring is not there");
        if (circleMade_) throw Refusal(ReplyCode::AlreadyDone, "The circle is made");
        if (!circle_ || Distance(player.at, *circle_) > kSearchReach) throw Refusal(ReplyCode::Forbidden, "Not at the circle");
        CastAtCircle(d, player, item);
        return nullptr;
      }
      case Code::StartUseItem:
        Use(d, player, BodyAs<StartUseItemMessage>(payload).itemId);
        return nullptr;
      case Code::StartResurrect: {
        Player& target = Require(BodyAs<StartResurrectMessage>(payload).playerId);
        // Compared by address: Require returns references into players_, so the same player is the
        // same object.
        if (&target == &player || !target.down) throw Refusal(ReplyCode::Forbidden, "No one down to revive");
        if (Distance(player.at, target.at) > kReviveReach) throw Refusal(ReplyCode::Forbidden, "Too far to revive");
        if (player.action != 0) throw Refusal(ReplyCode::Forbidden, "The player is busy");
        // A slowed player revives more slowly: a pullUpSpeed of 2 under a factor of 1.5 takes 3000
        // ms.
        StartAction(player, code, target.id, static_cast<std::int64_t>(Number(stats_, "pullUpSpeed") * 1000 * SpellFactor(player)));
        return nullptr;
      }
      case Code::Decipher:
        return Decipher(d, player, BodyAs<DecipherMessage>(payload));
      case Code::InteractExitDoor: {
        if (!exitDoor_ || Distance(player.at, *exitDoor_) > kSearchReach) throw Refusal(ReplyCode::Forbidden, "Not at the exit door");
        // The keys are checked but not taken out of the shared bag, so the players who follow can
        // leave with the same ones.
        for (const char* key : kkr::kKeyItems) {
          if (Count(key) < 1) throw Refusal(ReplyCode::Forbidden, "The four keys are not held");
        }
        if (!lightRunning_) throw Refusal(ReplyCode::Forbidden, "The generator is broken");
        player.escaped = true;
        player.action = 0;
        // The id is serialized first because the text overload of Push sends its argument as it
        // stands; without this the body would lack the quotes of a JSON string.
        Push(d, Code::InteractExitDoor, json::serialize(json::value(player.id)));
        // Only the first escape starts the countdown; later ones must not prolong it.
        if (!escapeEndsMs_) escapeEndsMs_ = nowMs_ + escapeMs_;
        // Ends the round at once when this was the last connected player still standing inside,
        // instead of waiting for the countdown.
        CheckEnd(d);
        return nullptr;
      }
      default:
        throw Refusal(ReplyCode::NotFound, "No such VuduvAdido request: " + std::to_string(code));
    }
  }

  // Time-driven changes happen here in a fixed order: the light, finished actions, the ghosts, and
  // the end check last, so that it sees what all the others did in this tick.
  void Tick(gs::MatchDispatcher& d, std::int64_t nowMs) override {
    nowMs_ = nowMs;
    if (phase_ == Phase::Picking) {
      if (nowMs_ >= pickEndsMs_) GiveRewards(d);
      return;
    }
    if (phase_ == Phase::Over) {
      if (lobbyAtMs_ && nowMs_ >= *lobbyAtMs_) BackToLobby(d);
      return;
    }
    // Runs before the finished actions, so a repair that ends in the very tick of the failure
    // still finds the generator broken and restarts it.
    if (lightRunning_ && nowMs_ >= lightBreaksMs_) {
      lightRunning_ = false;
      Push(d, Code::SetLight, SetLightMessage{false});
    }
    for (Player& player : players_) {
      if (player.action == 0 || nowMs_ < player.actionEndMs) continue;
      const std::int64_t action = player.action;
      // Cleared before Finish so that the action cannot be carried out a second time on the next
      // tick.
      player.action = 0;
      Finish(d, player, action, player.actionTarget);
    }
    TickGhosts(d);
    CheckEnd(d);
  }

  // Works in every phase, and leaves the player's entry, its counters and a possible escape in
  // place.
  void Left(gs::MatchDispatcher& d, const std::string& userId) override {
    Player* player = Find(userId);
    if (player == nullptr) return;
    player->connected = false;
    player->action = 0;
    if (phase_ == Phase::Playing) CheckEnd(d);
    // The phase is read again because CheckEnd may just have opened the picking. If one player
    // escaped and left earlier and the last one leaves now, the round is won with nobody to pick,
    // and the rewards are given at once.
    if (phase_ == Phase::Picking &&
        std::all_of(players_.begin(), players_.end(), [](const Player& p) { return p.picked || !p.connected; })) {
      GiveRewards(d);
    }
  }

  // True once the rewards were handed out or the lobby push was sent, not already when the play
  // ends.
  bool Over() const override { return over_; }

 private:
  // ---- the house
  void DrawHouse() {
    // Members read with at() are required: a house file without them throws, and the round cannot
    // begin.
    const json::array& zones = house_.at("zones").as_array();
    const json::array& rooms = house_.at("rooms").as_array();
    std::vector<std::string> ids;
    for (const json::value& room : rooms) ids.emplace_back(room.at("id").as_string());
    if (ids.size() < zones.size()) throw std::runtime_error("The house has fewer rooms than zones");
    // Room "1" stands in the first zone, where the players come in; the others are drawn.
    std::erase(ids, std::string("1"));
    // For example, with rooms 1 to 5 and 3 zones: room 1 is taken out, the rest may shuffle to 4,
    // 2, 5, 3, room 1 goes back in front, and the cut to 3 leaves 1, 4, 2. Rooms 5 and 3 are not
    // in this house.
    std::shuffle(ids.begin(), ids.end(), random_);
    ids.insert(ids.begin(), "1");
    ids.resize(zones.size());
    roomOfZone_ = ids;
    zoneSize_ = Number(house_, "zoneSize");
    std::vector<Furniture*> searchable;
    for (std::size_t zone = 0; zone < zones.size(); ++zone) {
      const json::object& z = zones[zone].as_object();
      const Point origin{Number(z, "x"), Number(z, "z")};
      // Stored for every zone, before the room is looked up, so that zoneOrigins_ and roomOfZone_
      // share their indexes.
      zoneOrigins_.push_back(origin);
      const json::object* room = nullptr;
      for (const json::value& r : rooms) {
        if (r.at("id").as_string() == roomOfZone_[zone]) room = &r.as_object();
      }
      if (room == nullptr) continue;
      for (const json::value& f : room->at("furniture").as_array()) {
        Furniture furniture;
        furniture.id = std::string(f.at("id").as_string());
        furniture.type = std::string(f.at("type").as_string());
        // The file gives places relative to the room; adding the zone's origin makes them world
        // places, comparable with the players' positions.
        furniture.at = Point{origin.x + Number(f.as_object(), "x"), origin.z + Number(f.as_object(), "z")};
        furniture_.push_back(furniture);
      }
      if (const json::value* c = room->if_contains("magicCircle")) {
        circle_ = Point{origin.x + Number(c->as_object(), "x"), origin.z + Number(c->as_object(), "z")};
      }
      if (const json::value* e = room->if_contains("exitDoor")) {
        exitDoor_ = Point{origin.x + Number(e->as_object(), "x"), origin.z + Number(e->as_object(), "z")};
      }
      // Spawn points are taken from room 1 alone, so everyone starts in the first zone.
      if (roomOfZone_[zone] == "1") {
        if (const json::value* s = room->if_contains("spawnPoints")) {
          for (const json::value& p : s->as_array()) {
            spawns_.push_back(Point{origin.x + Number(p.as_object(), "x"), origin.z + Number(p.as_object(), "z")});
          }
        }
      }
    }
    // The pointers are collected only after furniture_ is complete. Taken during the loop above,
    // they would dangle as soon as a push_back moved the vector.
    for (Furniture& f : furniture_) {
      if (f.type == "Furniture") searchable.push_back(&f);
    }
    // The contents: 4 keys, 10 mystic items, the stage's potions and 4 distinct cipher digits whose
    // drawn order is the code.
    std::vector<std::string> items(kkr::kKeyItems.begin(), kkr::kKeyItems.end());
    std::vector<std::string> mystic;
    for (int i = 1; i <= 10; ++i) mystic.push_back(ItemId(i));
    // All ten mystic items are hidden in the house, so whichever of them become totems or relic
    // below can be found.
    items.insert(items.end(), mystic.begin(), mystic.end());
    for (const char* potion : {"item015", "item016", "item017"}) {
      for (std::int64_t n = 0; n < IntMember(stage_, potion); ++n) items.emplace_back(potion);
    }
    std::vector<std::string> digits;
    for (int i = 30; i <= 39; ++i) digits.push_back(ItemId(i));
    std::shuffle(digits.begin(), digits.end(), random_);
    // The order after the shuffle is the code itself. Only the shuffled furniture decides where
    // the digits lie, so where they are found says nothing about their order.
    digits.resize(4);
    code_ = digits;
    items.insert(items.end(), digits.begin(), digits.end());
    std::shuffle(mystic.begin(), mystic.end(), random_);
    // The first four of the shuffled ten light the towers and the fifth is the relic, so the relic
    // can never also be a totem. The shuffle does not touch items, which holds its own copies.
    totems_.assign(mystic.begin(), mystic.begin() + 4);
    relic_ = mystic[4];
    // With 4 keys, 10 mystic items and 4 digits, 18 pieces are needed before any potion. The check
    // also keeps the loop below within the vector.
    if (items.size() > searchable.size()) throw std::runtime_error("The house has too little furniture for its items");
    std::shuffle(searchable.begin(), searchable.end(), random_);
    // One item per piece; the pieces beyond the number of items stay empty.
    for (std::size_t i = 0; i < items.size(); ++i) searchable[i]->item = items[i];
  }

  // Pads to three digits: 7 gives item007 and 30 gives item030. The min keeps the unsigned
  // subtraction from wrapping for longer numbers, which stay unpadded.
  static std::string ItemId(int n) {
    std::string text = std::to_string(n);
    return "item" + std::string(3 - std::min<std::size_t>(3, text.size()), '0') + text;
  }

  std::vector<Point> SpawnPoints() const { return spawns_; }

  // The origin is the centre of a square zone and the edges count as inside: with a size of 16, a
  // zone at x = 16 reaches from 8 to 24. Places between zones are outside.
  bool InHouse(Point p) const {
    const double half = zoneSize_ / 2;
    for (const Point& origin : zoneOrigins_) {
      if (std::abs(p.x - origin.x) <= half && std::abs(p.z - origin.z) <= half) return true;
    }
    return false;
  }

  // At least one second, so a stage without a positive value does not break the generator again in
  // the tick that started it.
  std::int64_t LightingMs() const { return std::max<std::int64_t>(1, IntMember(stage_, "lighting")) * 1000; }

  // ---- developer requests: for developer accounts only, their outcome through the pushes
  // every player gets (the items as finds without furniture, the generator as its state)
  static bool IsDeveloperRequest(std::int64_t code) {
    switch (static_cast<Code>(code)) {
      case Code::CheatGetKeys:
      case Code::CheatGetHolyItem:
      case Code::CheatSetLight:
      case Code::CheatGetMythicItem:
      case Code::CheatGetCipherItem:
      case Code::DebugMatchMessage:
        return true;
      default:
        return false;
    }
  }
  json::value Developer(gs::MatchDispatcher& d, const std::string& senderId, std::int64_t code, const json::value& payload) {
    // The flags are read from the stored record on each request, not remembered from the start of
    // the round.
    const json::object info = PlayerRecords(server_).Read(senderId);
    if (!FlagMember(info, "isGameMaster") && !FlagMember(info, "isCustomerService")) {
      lv::engine::Debug::LogWarning("A VuduvAdido developer request " + std::to_string(code) + " from a player: refused");
      throw Refusal(ReplyCode::Forbidden, "For developers only");
    }
    // Being a developer is not enough; the sender must also be one of the round's players, whose
    // id the pushes carry.
    Player& player = Require(senderId);
    // The status goes back to the asker alone and changes nothing, which is why it is answered
    // before the phase check.
    if (code == static_cast<std::int64_t>(Code::DebugMatchMessage)) {
      DebugMatchStatus status{
          phase_ == Phase::Playing, lightRunning_, solved_, static_cast<std::int64_t>(players_.size()), {}};
      for (const auto& [item, count] : bag_) status.bag.push_back(KKRBagCount{item, count});
      return lv::json::Write(status, lv::json::WriteOptions{});
    }
    if (phase_ != Phase::Playing) throw Refusal(ReplyCode::Forbidden, "The round is not playing");
    const auto grant = [&](const std::string& item) {
      ++bag_[item];
      Push(d, Code::GetItem, GetItemMessage{player.id, item, ""});
    };
    switch (static_cast<Code>(code)) {
      case Code::CheatGetKeys:
        for (const char* key : kkr::kKeyItems) {
          // Tops up to one of each key, so asking again grants nothing while the keys are held.
          if (Count(key) < 1) grant(key);
        }
        break;
      case Code::CheatGetHolyItem:
        if (Count(relic_) < 1) grant(relic_);
        break;
      case Code::CheatSetLight: {
        // The state asked for (true: running); a payload that is no boolean toggles it.
        const bool on = payload.is_bool() ? payload.as_bool() : !lightRunning_;
        lightRunning_ = on;
        // Switching on restarts the failure timer even if the generator already ran. Switching off
        // needs no timer, as Tick looks at it only while the light runs.
        if (on) lightBreaksMs_ = nowMs_ + LightingMs();
        Push(d, Code::SetLight, SetLightMessage{on});
        break;
      }
      case Code::CheatGetMythicItem: {
        // A totem not held first, then any mystic item not held.
        std::vector<std::string> order = totems_;
        for (int i = 1; i <= 10; ++i) order.push_back(ItemId(i));
        // The totems appear twice in the order, which does no harm: the first item not held is
        // granted and the loop stops. The relic is passed over because it has its own request.
        for (const std::string& item : order) {
          if (Count(item) > 0 || item == relic_) continue;
          grant(item);
          break;
        }
        break;
      }
      case Code::CheatGetCipherItem:
        for (const std::string& digit : code_) {
          if (Count(digit) < 1) grant(digit);
        }
        break;
      default:
        break;
    }
    return nullptr;
  }

  // ---- players and the bag
  Player* Find(const std::string& id) {
    for (Player& p : players_) {
      if (p.id == id) return &p;
    }
    return nullptr;
  }
  // For lookups where an unknown id is the request's error; Find is for those where it is
  // ordinary. The reference stays valid through the round, since players_ does not change its size
  // after the constructor.
  Player& Require(const std::string& id) {
    Player* p = Find(id);
    if (p == nullptr) throw Refusal(ReplyCode::NotFound, "Not a player of this round");
    return *p;
  }
  // Tells an unknown id (NotFound) from one too far away (Forbidden). The type is left to the
  // caller, which knows what the request needs.
  Furniture& Reachable(const Player& player, const std::string& id, double reach) {
    for (Furniture& f : furniture_) {
      if (f.id != id) continue;
      if (Distance(player.at, f.at) > reach) throw Refusal(ReplyCode::Forbidden, "Too far from " + id);
      return f;
    }
    throw Refusal(ReplyCode::NotFound, "No furniture " + id);
  }
  std::int64_t Count(const std::string& item) const {
    const auto it = bag_.find(item);
    return it == bag_.end() ? 0 : it->second;
  }
  // Callers check Count first. An entry is erased at zero, so the bag lists only items that are
  // held, as the developer status shows it.
  void Take(const std::string& item) {
    if (--bag_[item] <= 0) bag_.erase(item);
  }
  // The potion halves the time and a spell stretches it: 3 seconds with both, at a factor of 1.5,
  // make 3 / 2 * 1.5 = 2.25 seconds. The length is fixed when the search starts; a potion drunk
  // later does not shorten it.
  std::int64_t SearchMs(const Player& player) const {
    double seconds = Number(stats_, "searchSpeed");
    if (nowMs_ < player.searchPotionUntilMs) seconds /= 2;
    return static_cast<std::int64_t>(seconds * 1000 * SpellFactor(player));
  }
  // Only notes the end; the effect comes from Finish in a later Tick. Even a length of 0 therefore
  // waits for the next tick, and whatever sets action back to 0 before then cancels it without a
  // trace.
  void StartAction(Player& player, std::int64_t action, const std::string& target, std::int64_t lengthMs) {
    player.action = action;
    player.actionTarget = target;
    player.actionEndMs = nowMs_ + std::max<std::int64_t>(0, lengthMs);
  }

  // Conditions are looked at again here because the world may have changed since the start:
  // another player may have emptied the furniture, repaired the generator or revived the same
  // player.
  void Finish(gs::MatchDispatcher& d, Player& player, std::int64_t action, const std::string& target) {
    if (action == static_cast<std::int64_t>(Code::StartGetItem)) {
      for (Furniture& f : furniture_) {
        if (f.id != target) continue;
        std::string item;
        // When two players search the same piece, the one whose search finishes first gets the
        // item. The other still gets the GetItem push, with an empty item, so that its client can
        // end the search.
        if (!f.searched) {
          f.searched = true;
          item = f.item;
          ++player.uniqueSearch;
          if (!item.empty()) ++bag_[item];
        }
        Push(d, Code::GetItem, GetItemMessage{player.id, item, f.id});
      }
    } else if (action == static_cast<std::int64_t>(Code::StartLightOn)) {
      // Of two players repairing together only the first counts as having turned on the light, and
      // the failure timer is not restarted by the second.
      if (lightRunning_) return;
      lightRunning_ = true;
      lightBreaksMs_ = nowMs_ + LightingMs();
      ++player.turnOnLight;
      Push(d, Code::SetLight, SetLightMessage{true});
    } else if (action == static_cast<std::int64_t>(Code::StartResurrect)) {
      Player* down = Find(target);
      if (down == nullptr || !down->down) return;
      down->down = false;
      // A revived player has full health again. The distance needs no second check: walking
      // cancels the reviver's action, and a player who is down cannot move.
      down->hp = defaultHp_;
      ++player.revive;
      Push(d, Code::Resurrected, RessurectedMessage{player.id, down->id});
      PushHp(d, Code::UpdatePlayerHp, *down, -1);
    }
  }

  void Torch(gs::MatchDispatcher& d, Player& player, const PutInTorchMessage& request) {
    Furniture& tower = Reachable(player, request.decorateId, kSearchReach);
    const std::string& item = request.itemId;
    if (tower.type != "FlameTower") throw Refusal(ReplyCode::BadRequest, "Not a flame tower");
    if (tower.lit) throw Refusal(ReplyCode::AlreadyDone, "The tower is lit");
    if (nowMs_ < tower.coolUntilMs) throw Refusal(ReplyCode::Forbidden, "The tower cools down");
    if (Count(item) < 1) throw Refusal(ReplyCode::Forbidden, "The item is not in the bag");
    // A wrong item stays in the bag and costs only the tower's cooldown; a totem is used up. Each
    // totem therefore lights one tower.
    const bool totem = std::find(totems_.begin(), totems_.end(), item) != totems_.end();
    if (totem) {
      Take(item);
      tower.lit = true;
    } else {
      tower.coolUntilMs = nowMs_ + kTowerCooldownMs;
    }
    Push(d, Code::PutMythicToTorch, PutInTorchMessage{player.id, tower.id, item, totem});
    // The count includes the tower just lit. The ring is announced once, when the fourth one
    // burns.
    const auto lit = std::count_if(furniture_.begin(), furniture_.end(), [](const Furniture& f) { return f.lit; });
    if (totem && lit == 4 && !ringEnabled_) {
      ringEnabled_ = true;
      Push(d, Code::EnableMagicRing, json::value(nullptr));
    }
  }

  // Every check stands before Take, so a refused use costs nothing. The use is announced before
  // its effect, and the health push follows it.
  void Use(gs::MatchDispatcher& d, Player& player, const std::string& item) {
    if (item != "item015" && item != "item016" && item != "item017") throw Refusal(ReplyCode::BadRequest, "Not a consumable");
    if (Count(item) < 1) throw Refusal(ReplyCode::NotEnough, "The item is not in the bag");
    Take(item);
    ++player.itemConsumed;
    Push(d, Code::StartUseItem, GetItemMessage{player.id, item, ""});
    if (item == "item015") {
      // Capped at the starting health: with 100 at the start, a player at 90 goes to 100, not 110.
      player.hp = std::min(defaultHp_, player.hp + kHpPotionGain);
      PushHp(d, Code::UpdatePlayerHp, player, -1);
    } else if (item == "item017") {
      // Sets the end instead of adding to it, so a second potion starts the 20 seconds again and
      // does not stack.
      player.searchPotionUntilMs = nowMs_ + kSearchPotionMs;
    }
  }

  // A wrong code is an ordinary answer, success false, and can be tried again; only the conditions
  // around the attempt are refused. The digits stay in the bag either way.
  json::value Decipher(gs::MatchDispatcher& d, Player& player, const DecipherMessage& request) {
    const Furniture* machine = nullptr;
    for (const Furniture& f : furniture_) {
      if (f.type == "Decipher") machine = &f;
    }
    if (machine == nullptr || Distance(player.at, machine->at) > kSearchReach) throw Refusal(ReplyCode::Forbidden, "Not at the machine");
    if (!lightRunning_) throw Refusal(ReplyCode::Forbidden, "The generator is broken");
    if (solved_) throw Refusal(ReplyCode::AlreadyDone, "The code is solved");
    // The comparison covers length and order, so the right digits in another order fail.
    bool success = request.itemIds == code_;
    // Knowing the code is not enough: each digit must also have been found and be in the shared
    // bag.
    for (const std::string& digit : code_) success = success && Count(digit) > 0;
    if (success) {
      // Besides closing the machine, this adds the thank-you item to every player's rewards at the
      // end.
      solved_ = true;
      Push(d, Code::Decipher, DecipherStatus{true});
    }
    return lv::json::Write(DecipherStatus{success}, lv::json::WriteOptions{});
  }

  // ---- the ghosts
  static bool IsOneOf(const std::string& id, std::initializer_list<const char*> ids) {
    return std::any_of(ids.begin(), ids.end(), [&id](const char* each) { return id == each; });
  }
  double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }
  // The count must be at least 1, as 0 would wrap around to a huge upper bound. Callers check for
  // empty lists first.
  std::size_t Draw(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }

  // The zone holding the point, or -1 outside the house.
  int ZoneOf(Point p) const {
    const double half = zoneSize_ / 2;
    for (std::size_t i = 0; i < zoneOrigins_.size(); ++i) {
      if (std::abs(p.x - zoneOrigins_[i].x) <= half && std::abs(p.z - zoneOrigins_[i].z) <= half) return static_cast<int>(i);
    }
    return -1;
  }
  Point PointIn(std::size_t zone) {
    // Keeps drawn places 2 units away from the zone's edge: a size of 16 gives -6 to 6 around the
    // centre. The lower bound of 0.5 keeps the range valid for very small zones.
    const double reach = std::max(0.5, zoneSize_ / 2 - 2);
    const Point origin = zoneOrigins_.at(zone);
    return Point{origin.x + Uniform(-reach, reach), origin.z + Uniform(-reach, reach)};
  }
  std::vector<std::size_t> LinkedZones(std::size_t zone) const {
    std::vector<std::size_t> linked;
    const json::array& zones = house_.at("zones").as_array();
    if (zone >= zones.size()) return linked;
    if (const json::value* links = zones[zone].as_object().if_contains("links"); links && links->is_array()) {
      for (const json::value& link : links->as_array()) {
        const std::int64_t to = IntMember(link.as_object(), "zone");
        // Links to zones that do not exist are dropped here, so PointIn can take any returned
        // index.
        if (to >= 0 && static_cast<std::size_t>(to) < zoneOrigins_.size()) linked.push_back(static_cast<std::size_t>(to));
      }
    }
    return linked;
  }

  // A ghost's record of the master data (its stat and ai), empty when it has none.
  json::object GhostRecord(const std::string& ghostId) const {
    if (const json::value* ghosts = master_.if_contains("ghostDatas"); ghosts && ghosts->is_array()) {
      for (const json::value& ghost : ghosts->as_array()) {
        if (ghost.is_object() && TextMember(ghost.as_object(), "ghostId") == ghostId) return ghost.as_object();
      }
    }
    lv::engine::Debug::LogWarning("VuduvAdido has no master data of ghost " + ghostId);
    // The empty record leaves every stat at 0. Such a ghost has no vision and no speed, so it
    // stands still and attacks nobody, while the round goes on.
    return {};
  }
  std::optional<json::object> SkillRecord(const std::string& skillId) const {
    if (const json::value* skills = master_.if_contains("skillData"); skills && skills->is_array()) {
      for (const json::value& skill : skills->as_array()) {
        if (skill.is_object() && TextMember(skill.as_object(), "id") == skillId) return skill.as_object();
      }
    }
    lv::engine::Debug::LogWarning("VuduvAdido has no master data of skill " + skillId);
    // Unlike a ghost, an unknown skill is left out altogether: SpawnBoss makes no timer for it.
    return std::nullopt;
  }

  Ghost MakeGhost(std::int32_t index, const std::string& ghostId, bool boss, Point at) const {
    const json::object record = GhostRecord(ghostId);
    const json::value* statValue = record.if_contains("stat");
    const json::value* aiValue = record.if_contains("ai");
    // Stands in for a missing stat or ai. It has to outlive the two references below, which may be
    // bound to it.
    const json::object empty;
    const json::object& stat = statValue && statValue->is_object() ? statValue->as_object() : empty;
    const json::object& ai = aiValue && aiValue->is_object() ? aiValue->as_object() : empty;
    Ghost ghost;
    ghost.index = index;
    ghost.id = ghostId;
    ghost.boss = boss;
    ghost.at = at;
    ghost.moveSpeed = Number(stat, "moveSpeed");
    ghost.attackRange = Number(stat, "attackRange");
    ghost.attackDamage = Number(stat, "attackDamage");
    ghost.attackSpeed = Number(stat, "attackSpeed");
    ghost.attackTime = Number(stat, "attackTime");
    ghost.vision = Number(ai, "vision");
    ghost.waitingSeconds = Number(ai, "waitingTime");
    return ghost;
  }

  // The boss in a room other than the hall, its skills timed from now, the babies to come.
  void SpawnBoss(gs::MatchDispatcher& d) {
    // With a single zone there is no room apart from the players' own, so no boss appears. ghosts_
    // then stays empty, and TickGhosts returns early without babies either.
    if (zoneOrigins_.size() < 2) return;
    // Draw over one less than the number of zones, plus 1, leaves out zone 0: with 9 zones it
    // gives 1 to 8.
    Ghost boss = MakeGhost(0, bossId_, true, PointIn(1 + Draw(zoneOrigins_.size() - 1)));
    Push(d, Code::GhostBossSpawned, GhostSpawnMessage{boss.id, 0, "", boss.at.x, boss.at.z});
    ghosts_.push_back(boss);
    if (const json::value* skills = rules_.if_contains("bossSkills"); skills && skills->is_object()) {
      if (const json::value* ids = skills->as_object().if_contains(bossId_); ids && ids->is_array()) {
        for (const json::value& id : ids->as_array()) {
          if (!id.is_string()) continue;
          if (std::optional<json::object> skill = SkillRecord(std::string(id.as_string()))) {
            // Each skill has its own first delay and runs on its own timer from then on.
            skills_.push_back(SkillTimer{*skill, nowMs_ + static_cast<std::int64_t>(Number(*skill, "delayFirstCast") * 1000)});
          }
        }
      }
    }
    if (IsDarkSide()) PushShadows(d);
    nextBabyMs_ = nowMs_ + IntMember(rules_, "babyFirstSpawnSeconds") * 1000;
  }
  bool IsDarkSide() const { return IsOneOf(bossId_, {"ghost_005", "ghost_028"}); }

  // The places are drawn and sent but not kept: the shadows have no part in the server's ghosts,
  // and a new push brings new places.
  void PushShadows(gs::MatchDispatcher& d) {
    std::vector<DarkSideGirlShadowsMessage> shadows;
    const std::int64_t count = IntMember(rules_, "shadowCount");
    for (std::int64_t i = 0; i < count && !zoneOrigins_.empty(); ++i) {
      const Point at = PointIn(Draw(zoneOrigins_.size()));
      shadows.push_back(DarkSideGirlShadowsMessage{at.x, at.z});
    }
    Push(d, Code::DarkSideGirlShadows, shadows);
  }

  void SpawnBaby(gs::MatchDispatcher& d, const std::string& ghostId, Point at, std::int64_t lifeMs) {
    // Indexes start at 1, because 0 is the boss, and are not reused within a round, so a late push
    // cannot be taken for a newer baby.
    Ghost baby = MakeGhost(nextBaby_++, ghostId, false, at);
    // At least one second of life, whatever the data say.
    baby.leavesAtMs = nowMs_ + std::max<std::int64_t>(1000, lifeMs);
    Push(d, Code::GhostBabySpawned, GhostSpawnMessage{"", baby.index, baby.id, at.x, at.z});
    ghosts_.push_back(baby);
  }

  void RemoveBaby(gs::MatchDispatcher& d, std::int32_t index) {
    Push(d, Code::DespawnGhostBaby, std::to_string(index));
    // The boss test protects it from removal by index. Erasing shifts the vector, so this must not
    // be called while iterating over ghosts_.
    std::erase_if(ghosts_, [index](const Ghost& g) { return g.index == index && !g.boss; });
  }

  // The match tick of the ghosts: babies come and go, every ghost roams, chases or strikes, the
  // boss casts what is due and the nightmare ends in its time.
  void TickGhosts(gs::MatchDispatcher& d) {
    // The time since the last step, held between 0 and one second. After a pause of 5 seconds the
    // ghosts walk one second's distance instead of jumping across the house.
    const std::int64_t stepMs = std::clamp<std::int64_t>(nowMs_ - lastGhostTickMs_, 0, 1000);
    lastGhostTickMs_ = nowMs_;
    if (ghosts_.empty()) return;
    // Indexes are collected first and removed after the loop, since RemoveBaby erases from the
    // vector being read.
    std::vector<std::int32_t> gone;
    std::int64_t babies = 0;
    for (const Ghost& g : ghosts_) {
      if (!g.boss && g.leavesAtMs > 0 && nowMs_ >= g.leavesAtMs) gone.push_back(g.index);
      // Babies leaving in this tick are still counted, so their replacement comes in a later tick
      // at the earliest. ghost_024, which the boss also makes as clones, does not count toward the
      // stage's number.
      if (!g.boss && g.id != "ghost_024") ++babies;
    }
    for (std::int32_t index : gone) RemoveBaby(d, index);
    if (babies < IntMember(stage_, "babyGhostSpawn") && nowMs_ >= nextBabyMs_ && zoneOrigins_.size() > 1) {
      const std::string babyId = bossId_ == "ghost_023" ? "ghost_024" : (Draw(2) == 0 ? "ghost_001" : "ghost_021");
      const json::object record = GhostRecord(babyId);
      const json::value* ai = record.if_contains("ai");
      SpawnBaby(d, babyId, PointIn(1 + Draw(zoneOrigins_.size() - 1)), IntMember(rules_, "babyLifetimeSeconds") * 1000);
      // The next birth is timed by the new baby's own respawnTime, or 15 seconds when its record
      // has no ai part.
      nextBabyMs_ = nowMs_ + static_cast<std::int64_t>((ai && ai->is_object() ? Number(ai->as_object(), "respawnTime") : 15) * 1000);
    }
    for (std::size_t i = 0; i < ghosts_.size(); ++i) StepGhost(d, ghosts_[i], stepMs);
    // Each skill comes once at its time, then after its cooldown; one with nobody to aim at is
    // spent all the same. The boss casts one skill a tick: another one due waits for the next.
    bool cast = false;
    for (SkillTimer& timer : skills_) {
      // A skill held back because another was cast keeps its due time and is tried again on the
      // next tick.
      if (cast || nowMs_ < timer.nextMs || phase_ != Phase::Playing) continue;
      cast = Cast(d, timer.skill);
      const double range = Number(timer.skill, "cooldownRandomRange");
      // The spread goes both ways: a cooldown of 10 with a range of 3 gives 7 to 13 seconds. The
      // minimum of 1 second keeps a wide range from making the skill due at once.
      const double seconds = std::max(1.0, Number(timer.skill, "cooldown") + (range > 0 ? Uniform(-range, range) : 0));
      timer.nextMs = nowMs_ + static_cast<std::int64_t>(seconds * 1000);
    }
    if (nightmareUntilMs_ > 0 && nowMs_ >= nightmareUntilMs_) {
      nightmareUntilMs_ = 0;
      // The shadows are drawn anew after each nightmare, at other places than before.
      if (IsDarkSide() && !ghosts_.empty()) PushShadows(d);
    }
  }

  // Whom a ghost sees: the nearest player in its room within its vision who is alive, not hidden,
  // not escaped and still in the match.
  Player* Seen(const Ghost& ghost) {
    if (ghost.vision <= 0) return nullptr;
    const int zone = ZoneOf(ghost.at);
    Player* nearest = nullptr;
    for (Player& p : players_) {
      // Comparing zones is what makes walls count: a player just behind one is not seen, however
      // near.
      if (!p.placed || p.down || p.escaped || p.hidden || !p.connected || ZoneOf(p.at) != zone) continue;
      const double distance = Distance(p.at, ghost.at);
      if (distance > ghost.vision) continue;
      // At equal distance the player earlier in players_ is kept, so the choice does not flicker
      // between two.
      if (nearest == nullptr || distance < Distance(nearest->at, ghost.at)) nearest = &p;
    }
    return nearest;
  }

  // Never goes past the goal: from (0, 0) to (3, 4), 5 units away, a reach of 2 gives (1.2, 1.6),
  // and a reach of 5 or more gives the goal itself. The early return also avoids dividing by a
  // distance of 0.
  static Point StepTowards(Point from, Point to, double reach) {
    const double distance = Distance(from, to);
    if (distance <= reach || distance <= 0) return to;
    return Point{from.x + (to.x - from.x) * reach / distance, from.z + (to.z - from.z) * reach / distance};
  }

  void PushMove(gs::MatchDispatcher& d, Ghost& ghost, const std::string& chased) {
    // Noting the time here, with the push, makes each push restart the interval, whether it was
    // due or sent early. An empty chased id tells the clients that the ghost merely roams.
    ghost.lastMovePushMs = nowMs_;
    Push(d, Code::GhostMoved, GhostMoveMessage{chased, ghost.index, ghost.at.x, ghost.at.z});
  }

  // One step of one ghost, by priority: finish a strike, chase whoever is seen, walk on to the
  // roaming goal, wait, choose a new goal. Each stage returns, so a ghost does one of them per
  // tick.
  void StepGhost(gs::MatchDispatcher& d, Ghost& ghost, std::int64_t stepMs) {
    // Places change every tick but are sent at most about every 100 ms per ghost, or less often if
    // the rules say so; arrivals and new chases are sent at once.
    const std::int64_t movePushMs = std::max<std::int64_t>(100, IntMember(rules_, "ghostMovePushMs"));
    if (!ghost.attacking.empty()) {
      // The ghost stands still between the start of a strike and its hit, which gives the player
      // time to get away.
      if (nowMs_ < ghost.hitAtMs) return;
      // Takes the target and clears the strike in one step, so the strike ends whether it hits or
      // misses.
      const std::string target = std::exchange(ghost.attacking, std::string());
      // The pause runs from the moment of the hit, and a miss costs it as well.
      ghost.readyAtMs = nowMs_ + static_cast<std::int64_t>(ghost.attackSpeed * 1000);
      Player* player = Find(target);
      // A player who went down, hid, escaped or ran meanwhile is missed.
      if (player != nullptr && !player->down && !player->hidden && !player->escaped && player->connected &&
          Distance(player->at, ghost.at) <= ghost.attackRange * 1.5) {
        Strike(d, *player, ghost.attackDamage, ghost.index);
      }
      return;
    }
    // Units per second times the step: a speed of 3 over 200 ms is 0.6 units.
    const double reach = ghost.moveSpeed * static_cast<double>(stepMs) / 1000.0;
    if (Player* seen = Seen(ghost)) {
      ghost.roamTo.reset();
      const bool newChase = ghost.chasing != seen->id;
      ghost.chasing = seen->id;
      if (Distance(seen->at, ghost.at) <= ghost.attackRange) {
        // Within range but not ready: the ghost keeps its place and its target and waits out the
        // pause.
        if (nowMs_ < ghost.readyAtMs) return;
        ghost.attacking = seen->id;
        ghost.hitAtMs = nowMs_ + static_cast<std::int64_t>(ghost.attackTime * 1000);
        PushHp(d, Code::GhostBeginAttack, *seen, ghost.index);
        return;
      }
      const double distance = Distance(seen->at, ghost.at);
      // The chase stops at 0.8 of the attack range, safely inside the limit tested above. With a
      // range of 2 and a player 5 units away, the ghost may close at most 5 - 1.6 = 3.4 units, or
      // its reach if that is less.
      ghost.at = StepTowards(ghost.at, seen->at, std::min(reach, std::max(0.0, distance - ghost.attackRange * 0.8)));
      if (newChase || nowMs_ - ghost.lastMovePushMs >= movePushMs) PushMove(d, ghost, seen->id);
      return;
    }
    ghost.chasing.clear();
    if (ghost.roamTo) {
      ghost.at = StepTowards(ghost.at, *ghost.roamTo, reach);
      const bool arrived = Distance(ghost.at, *ghost.roamTo) < 0.01;
      if (arrived || nowMs_ - ghost.lastMovePushMs >= movePushMs) PushMove(d, ghost, std::string());
      if (arrived) {
        ghost.roamTo.reset();
        // The rest begins on arrival. A ghost that loses sight of a player has no goal either and
        // soon chooses one.
        ghost.waitUntilMs = nowMs_ + static_cast<std::int64_t>(ghost.waitingSeconds * 1000);
      }
      return;
    }
    if (nowMs_ < ghost.waitUntilMs) return;
    const int zone = ZoneOf(ghost.at);
    if (zone < 0) {
      ghost.roamTo = PointIn(0);
      return;
    }
    const std::vector<std::size_t> linked = LinkedZones(static_cast<std::size_t>(zone));
    // Roaming goes to a random linked room, so ghosts wander through neighbouring rooms; a room
    // without links is walked within.
    ghost.roamTo = PointIn(linked.empty() ? static_cast<std::size_t>(zone) : linked[Draw(linked.size())]);
  }

  // A ghost's damage on a player (678 with the ghost's index); at 0 or below the player is down.
  void Strike(gs::MatchDispatcher& d, Player& player, double damage, std::int32_t attacker) {
    // The damage is rounded to a whole number, halves upwards, and health stops at 0: 10 minus
    // 12.5 counts as 10 - 13 and leaves 0.
    player.hp = std::max<std::int64_t>(0, player.hp - static_cast<std::int64_t>(std::lround(damage)));
    // The snow ghost's own blow thaws the player it froze, as every client shows.
    if (attacker == 0 && bossId_ == "ghost_014") player.frozenUntilMs = 0;
    PushHp(d, Code::UpdatePlayerHp, player, attacker);
    // The health push above goes out in both cases; the clients learn of a player going down from
    // the value 0.
    if (player.hp > 0) return;
    player.down = true;
    player.action = 0;
    // The spells end with the fall, so a revived player is free at once.
    player.frozenUntilMs = player.charmedUntilMs = player.slowUntilMs = 0;
    ++player.death;
    // Counts falls for the whole team and is not lowered by a revive; Rank takes points off for
    // each.
    ++downs_;
  }

  // A skill of the boss (656) and what the world keeps of it; false when it had nobody to aim at.
  bool Cast(gs::MatchDispatcher& d, const json::object& skill) {
    auto bossAt = std::find_if(ghosts_.begin(), ghosts_.end(), [](const Ghost& g) { return g.boss; });
    if (bossAt == ghosts_.end()) return false;
    // A copy, not a reference: SpawnBaby below adds to ghosts_ and may move its elements.
    const Ghost boss = *bossAt;
    const std::string skillId = TextMember(skill, "id");
    const int zone = ZoneOf(boss.at);
    std::vector<Player*> inRoom;
    for (Player& p : players_) {
      if (p.placed && !p.down && !p.escaped && !p.hidden && p.connected && zone >= 0 && ZoneOf(p.at) == zone) inRoom.push_back(&p);
    }
    // These skills work without a target, on the house or on the boss itself, and are cast even
    // when the room is empty.
    const bool aimless = skillId == "skill_017" || IsOneOf(bossId_, {"ghost_003", "ghost_027", "ghost_023"}) || IsDarkSide();
    // Returns before anything is pushed, so the tick is still free for another skill that is due.
    if (inRoom.empty() && !aimless) return false;
    Player* target = inRoom.empty() ? nullptr : inRoom[Draw(inRoom.size())];
    const std::int64_t durationMs = static_cast<std::int64_t>(Number(skill, "duration") * 1000);
    const std::string reduceId = TextMember(skill, "reduceId");
    // Announced before the effects, so the clients see the skill ahead of the health changes or
    // babies it causes.
    Push(d, Code::GhostBossActiveSkill,
         GhostActiveSkillMessage{0, target ? target->id : std::string(), skillId, Number(skill, "castTime"),
                                 Number(skill, "duration"), Number(skill, "cooldown"), TextMember(skill, "addId"),
                                 Number(skill, "addAmount"), reduceId, Number(skill, "reduceAmount")});
    if (IsDarkSide()) nightmareUntilMs_ = nowMs_ + durationMs;
    if (bossId_ == "ghost_023") {
      for (std::int64_t i = 0; i < IntMember(rules_, "cloneCount"); ++i) {
        // Each clone starts at most 2 units from the boss, towards its own random point in the
        // room, and lives as long as the skill lasts.
        SpawnBaby(d, "ghost_024", StepTowards(boss.at, PointIn(static_cast<std::size_t>(std::max(zone, 0))), 2), durationMs);
      }
    }
    if (bossId_ == "ghost_022" && skillId == "skill_018") {
      for (Player* p : inRoom) Strike(d, *p, boss.attackDamage, 0);
    } else if (bossId_ == "ghost_022" && skillId == "skill_019") {
      for (Player* p : inRoom) p->charmedUntilMs = nowMs_ + durationMs;
    } else if (target != nullptr && reduceId == "Freeze") {
      target->frozenUntilMs = nowMs_ + durationMs;
      // Freezing cancels a timed action. Without this, a search would still finish while the
      // player is frozen.
      target->action = 0;
    } else if (target != nullptr && reduceId == "Charm") {
      target->charmedUntilMs = nowMs_ + durationMs;
    } else if (target != nullptr && reduceId == "SS,PU") {
      target->slowUntilMs = nowMs_ + durationMs;
      // The amount is added to 1: 0.5 gives a factor of 1.5, so a search of 3 seconds takes 4.5. A
      // negative amount counts as 0 and cannot make the player faster.
      target->slowFactor = 1 + std::max(0.0, Number(skill, "reduceAmount"));
    }
    return true;
  }

  // What the ghosts' spells refuse: a frozen player asks nothing, a charmed one only moves, and the
  // nightmare bars the generator, the searches, the cipher and the exit.
  void RefuseUnderGhostSpell(const Player& player, std::int64_t code) const {
    // The frozen test comes first, so a player both frozen and charmed cannot move either.
    if (nowMs_ < player.frozenUntilMs) throw Refusal(ReplyCode::Forbidden, "The player is frozen");
    if (nowMs_ < player.charmedUntilMs && code != static_cast<std::int64_t>(Code::PlayerMoved)) {
      throw Refusal(ReplyCode::Forbidden, "The player is charmed");
    }
    const bool barred = code == static_cast<std::int64_t>(Code::StartLightOn) || code == static_cast<std::int64_t>(Code::StartGetItem) ||
                        code == static_cast<std::int64_t>(Code::Decipher) || code == static_cast<std::int64_t>(Code::InteractExitDoor);
    // The nightmare applies to every player, not just those in the boss's room. It is checked when
    // a request arrives, so searches already under way still finish.
    if (barred && nowMs_ < nightmareUntilMs_) throw Refusal(ReplyCode::Forbidden, "IsOnNightmareMode");
  }
  // Returns 1 as soon as the spell has run out, so slowFactor needs no reset.
  double SpellFactor(const Player& player) const { return nowMs_ < player.slowUntilMs ? player.slowFactor : 1.0; }

  // A cast at the circle leaves the item in the bag: the piece of relationship sends the boss to
  // heaven; the third distinct one of the other mystic items to hell (an item cast already is
  // refused). Either way the round is won.
  void CastAtCircle(gs::MatchDispatcher& d, const Player& player, const std::string& item) {
    if (Count(item) < 1) throw Refusal(ReplyCode::Forbidden, "The item is not held");
    const bool relic = item == relic_;
    if (!relic && KKRMysticItem(item) == false) throw Refusal(ReplyCode::Forbidden, "Not a mystic item");
    if (!relic && hellCasts_.contains(item)) throw Refusal(ReplyCode::Forbidden, "The item was cast already");
    Push(d, Code::CreateMythicCircle, GetItemMessage{player.id, item, "CIRCLE"});
    // The insert runs first, then the size is tested: the first and second distinct items return
    // here, the third goes on. The relic skips both and ends the round at the first cast.
    if (!relic && (hellCasts_.insert(item), hellCasts_.size() < 3)) return;
    circleMade_ = true;
    holy_ = relic;
    Push(d, Code::UnspawnGhostBoss,
         UnspawnGhostBossMessage{relic ? SendGhostOption::SendToHeaven : SendGhostOption::SendToHell, player.id});
    // RemoveBaby changes ghosts_, so the indexes are gathered before the first removal.
    std::vector<std::int32_t> babies;
    for (const Ghost& g : ghosts_) {
      if (!g.boss) babies.push_back(g.index);
    }
    for (std::int32_t index : babies) RemoveBaby(d, index);
    // The boss goes without a despawn push of its own, since UnspawnGhostBoss already told the
    // clients. Skills and nightmare are cleared with it, so no spell outlasts its caster.
    ghosts_.clear();
    skills_.clear();
    nightmareUntilMs_ = 0;
    End(d, true);
  }
  static bool KKRMysticItem(const std::string& item) {
    for (int i = 1; i <= 10; ++i) {
      if (item == ItemId(i)) return true;
    }
    return false;
  }

  // ---- the end
  void CheckEnd(gs::MatchDispatcher& d) {
    // The checks are made after several events and on every tick; this guard keeps a round from
    // ending twice.
    if (phase_ != Phase::Playing) return;
    bool anyEscaped = false;
    bool allOut = true;
    bool anyDown = false;
    for (const Player& p : players_) {
      anyEscaped = anyEscaped || p.escaped;
      // allOut turns false when someone connected is still standing inside. Players who left count
      // neither as standing nor as down.
      if (p.connected && !p.down && !p.escaped) allOut = false;
      anyDown = anyDown || (p.connected && p.down);
    }
    // One escape is enough to win: if A escaped and B lies down, nobody is left standing and the
    // round is won at once; if B still stands, it is won when the countdown ends.
    if (anyEscaped && (allOut || (escapeEndsMs_ && nowMs_ >= *escapeEndsMs_))) {
      End(d, true);
    } else if (!anyEscaped && allOut && anyDown) {
      // Nobody is left standing: the ghosts won.
      End(d, false);
    } else if (timeLimitMs_ > 0 && nowMs_ - startMs_ >= timeLimitMs_) {
      End(d, false);
    } else if (std::none_of(players_.begin(), players_.end(), [](const Player& p) { return p.connected; })) {
      End(d, false);
    }
  }

  std::string Rank() const {
    std::int64_t escaped = 0;
    for (const Player& p : players_) escaped += p.escaped ? 1 : 0;
    // The share is taken of everyone who started, including those who left.
    const double share = players_.empty() ? 0 : static_cast<double>(escaped) / static_cast<double>(players_.size());
    const double minutes = static_cast<double>(nowMs_ - startMs_) / 60000.0;
    // The first five minutes are free. With 3 of 4 escaped, one fall and 7 minutes: 75 - 15 - 10 =
    // 50 points, which is a c.
    const double points = 100 * share - 15 * static_cast<double>(downs_) - 5 * std::max(0.0, minutes - 5);
    if (points >= 90) return "s";
    if (points >= 75) return "a";
    if (points >= 60) return "b";
    if (points >= 45) return "c";
    if (points >= 30) return "d";
    return "f";
  }

  void End(gs::MatchDispatcher& d, bool victory) {
    victory_ = victory;
    // Set before the end message is built, and read again later by DrawReward and GiveRewards. A
    // defeat is an f without any counting.
    rank_ = victory ? Rank() : "f";
    for (Player& p : players_) p.action = 0;
    EndGameInfoMessage end{{}, rank_, solved_, holy_};
    for (const Player& p : players_) {
      end.playLogs[p.id] =
          PlayLog{Log(p.uniqueSearch), Log(p.revive), Log(p.death), Log(p.turnOnLight), Log(p.itemConsumed)};
    }
    Push(d, Code::EndGame, end);
    // The results go out before the state change, so the clients have them when they switch to the
    // end screen.
    Push(d, Code::GameStateChanged, std::to_string(victory ? kkr::kVictoryState : kkr::kLoseState));
    if (victory) {
      phase_ = Phase::Picking;
      pickEndsMs_ = nowMs_ + IntMember(rules_, "pickSeconds") * 1000;
    } else {
      phase_ = Phase::Over;
      // Only a defeat sets this. It skips the picking and pays no rewards, and Tick sends the
      // lobby state when the time has come.
      lobbyAtMs_ = nowMs_ + IntMember(rules_, "lobbyAfterDefeatSeconds") * 1000;
    }
  }

  json::object DrawReward() {
    const json::array& rewards = rules_.at("rewards").as_array();
    // Difficulties outside 1 to 6 use the nearest group, so 8 draws from star6.
    const std::string group = "star" + std::to_string(std::clamp<std::int64_t>(difficulty_, 1, 6));
    std::vector<double> weights;
    for (const json::value& r : rewards) {
      const json::value* g = r.as_object().if_contains(group);
      // The weight is the reward's number for this rank in the difficulty's group; a missing or
      // negative one counts as 0 and is not drawn.
      weights.push_back(g && g->is_object() ? std::max(0.0, Number(g->as_object(), rank_)) : 0.0);
    }
    // If no reward has a weight, all become equally likely: a discrete distribution needs a
    // positive sum.
    if (std::all_of(weights.begin(), weights.end(), [](double w) { return w <= 0; })) std::fill(weights.begin(), weights.end(), 1.0);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    // A reward's chance is its share of the sum: weights 1 and 3 give a quarter and three
    // quarters. A copy is returned, and the same reward can be drawn again.
    return rewards[pick(random_)].as_object();
  }

  static KKRRewardCard Card(const json::object& reward) {
    return KKRRewardCard{TextMember(reward, "rewardId"), TextMember(reward, "itemId"),
                         Int32Of(IntMember(reward, "tier")), Int32Of(IntMember(reward, "amount"))};
  }
  // Clamps to the range before narrowing, so a too large amount shows as the largest value instead
  // of wrapping into a negative one.
  static std::int32_t Int32Of(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
  }

  void GiveRewards(gs::MatchDispatcher& d) {
    // Picks, departures and the timeout can all lead here. Leaving Picking at once makes sure that
    // the rewards are paid a single time.
    if (phase_ != Phase::Picking) return;
    phase_ = Phase::Over;
    constexpr std::array<std::int64_t, 6> kRankFactor = {6, 5, 4, 3, 2, 1};  // s .. f
    const std::string ranks = "sabcdf";
    // The place of the rank's letter selects the factor: b is at index 2, so 4. An unknown letter
    // is not found, and the min brings it to the last factor, 1.
    const std::int64_t factor = kRankFactor[std::min<std::size_t>(5, ranks.find(rank_))];
    const json::object currency = rules_.at("currencyReward").as_object();
    const std::int64_t coins = IntMember(currency, "amount") * factor;
    // For example, rank b at difficulty 3 scores 4 * 100 * 3 = 1200.
    const std::int64_t score = factor * 100 * std::max<std::int64_t>(1, difficulty_);
    EndGameRewardMessage results;
    PlayerRecords records(server_);
    // With the increment operator the board adds up the scores of a player's rounds instead of
    // keeping the best one.
    server_.CreateLeaderboard(kBoard, gs::LeaderboardSortOrder::Descending, gs::LeaderboardOperator::Increment, true);
    // Everyone who started is paid, including players who left or did not pick.
    for (const Player& p : players_) {
      const json::object item = DrawReward();
      KKRPlayerReward entry;
      entry.userId = p.id;
      entry.item = Card(item);
      // The three further cards only show what else could have come up; they are not added to the
      // given rewards.
      for (int i = 0; i < 3; ++i) entry.leftOverItems.push_back(Card(DrawReward()));
      entry.currency01 = coins;
      std::vector<RewardRecord> given{{"item", TextMember(item, "itemId"), IntMember(item, "amount")},
                                      {"currency", TextMember(currency, "itemId"), coins}};
      if (solved_) {
        const json::object thanks = rules_.at("thankyouReward").as_object();
        given.push_back({"item", TextMember(thanks, "itemId"), IntMember(thanks, "amount")});
        entry.thankyouItem = Card(thanks);
      }
      // Each player is paid in a separate try, so one record that fails is logged and the others
      // still get their rewards.
      try {
        json::object info = records.Read(p.id);
        json::object wallet = records.Wallet(p.id);
        // The qualifier is needed because the member function of the same name hides the
        // namespace's. It changes info and wallet in memory; the writes follow once the points are
        // added too.
        entry.rewardSet = WriteRewardSet(Server::GiveRewards(info, wallet, given));
        json::object& activities = ObjectMember(info, "activities");
        activities["kkrTotalPoint"] = IntMember(activities, "kkrTotalPoint") + score;
        records.Write(p.id, info);
        records.WriteWallet(p.id, wallet);
        const gs::LeaderboardRecord written = server_.AdminWriteLeaderboardRecord(kBoard, p.id, score, 0, "{}");
        // The public document names the leader with score, name and metadata, and is rewritten
        // only when this player now stands first. Other boards' entries are kept, since the
        // document is read and changed in place.
        if (written.Rank == 1) {
          const AreaDocument top{std::string(StorageDocuments::kConfigs), std::string(StorageDocuments::kTopLeaderboards), ""};
          json::object leaders = ReadDocument(server_, top);
          leaders[kBoard] = json::object{{"score", written.Score}, {"userId", p.id}, {"username", written.Username},
                                         {"playerMetadata", PlayerRecords::MetadataOf(info)}};
          WritePublicDocument(server_, top, leaders);
        }
      } catch (const std::exception& e) {
        lv::engine::Debug::LogError("VuduvAdido rewards of " + p.id + " failed: " + e.what());
        // The player still gets an entry with the drawn cards, but with an empty reward set, so
        // the result message stays complete.
        entry.rewardSet = json::object();
      }
      entry.finalRewardCount = static_cast<std::int32_t>(given.size());
      results.players.push_back(std::move(entry));
    }
    Push(d, Code::EndGameReward, results);
    // The clients go back to their lobby on their own countdown after the rewards: the match's lobby
    // is open again without a state push.
    over_ = true;
  }

  void BackToLobby(gs::MatchDispatcher& d) {
    // Makes a second call harmless; the push goes out once.
    if (over_) return;
    over_ = true;
    Push(d, Code::GameStateChanged, std::to_string(kkr::kLobbyState));
  }

  void Push(gs::MatchDispatcher& d, Code code, const json::value& payload) {
    // Sent to everyone in the match. The operation code combines the kind, a server push, with the
    // message's own number.
    d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, static_cast<std::int64_t>(code)), json::serialize(payload));
  }
  // A record as the push's body (enums as numbers, every member written).
  template <class T>
  requires(!std::is_convertible_v<const T&, json::value>) void Push(gs::MatchDispatcher& d, Code code,
                                                                    const T& record) {
    // Turns the record into a JSON value and hands it to the overload above. The constraint keeps
    // texts and JSON values out of this template, so they reach their own overloads.
    Push(d, code, lv::json::Write(record, lv::json::WriteOptions{}));
  }
  // The attacker is a ghost's index, 0 for the boss, or -1 when nobody struck, as after a potion
  // or a revive. The same body also announces the start of an attack, with the health still
  // unchanged.
  void PushHp(gs::MatchDispatcher& d, Code code, const Player& player, std::int32_t attacker) {
    Push(d, code, UpdateHpOrAttackMessage{player.id, static_cast<std::int32_t>(player.hp), attacker});
  }
  static std::int32_t Log(std::int64_t count) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
  }
  void Push(gs::MatchDispatcher& d, Code code, const std::string& text) {
    // The text is the body as it stands, without quoting: a number such as a state or an index is
    // already valid JSON.
    d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, static_cast<std::int64_t>(code)), text);
  }

  gs::LocalServer& server_;
  std::int64_t difficulty_ = 1;
  std::mt19937_64 random_;
  // Kept after the draw, because LinkedZones reads the rooms' links from it during the play.
  json::object house_;
  json::object rules_;
  json::object master_;
  json::object stats_;
  json::object stage_;
  std::int64_t defaultHp_ = 0;
  std::int64_t nowMs_ = 0;
  std::int64_t startMs_ = 0;
  std::int64_t timeLimitMs_ = 0;
  std::int64_t escapeMs_ = 0;
  // Filled in the constructor and never resized, so pointers and references to players stay valid
  // within the round.
  std::vector<Player> players_;
  // Index is the zone, value the room placed there; parallel to zoneOrigins_.
  std::vector<std::string> roomOfZone_;
  std::vector<Point> zoneOrigins_;
  double zoneSize_ = 16;
  // Complete after DrawHouse. Only the state of the pieces changes afterwards, not their number.
  std::vector<Furniture> furniture_;
  std::vector<Point> spawns_;
  std::optional<Point> circle_;
  std::optional<Point> exitDoor_;
  // The four digits in the order the machine expects.
  std::vector<std::string> code_;
  std::vector<std::string> totems_;
  std::string relic_;
  // Shared by all players: whatever one finds, any other can use.
  std::map<std::string, std::int64_t> bag_;
  bool lightRunning_ = false;
  std::int64_t lightBreaksMs_ = 0;
  bool ringEnabled_ = false;
  bool circleMade_ = false;
  bool solved_ = false;
  std::int64_t downs_ = 0;
  // Empty until the first escape.
  std::optional<std::int64_t> escapeEndsMs_;
  Phase phase_ = Phase::Playing;
  bool victory_ = false;
  std::string rank_ = "f";
  std::int64_t pickEndsMs_ = 0;
  // Stays empty after a victory, so Tick sends no lobby state then.
  std::optional<std::int64_t> lobbyAtMs_;
  bool over_ = false;
  // The ghosts.
  std::string bossId_;
  // The boss and the babies together, the boss first. Empty before SpawnBoss and after the circle
  // was made.
  std::vector<Ghost> ghosts_;
  std::vector<SkillTimer> skills_;
  std::int32_t nextBaby_ = 1;
  std::int64_t nextBabyMs_ = 0;
  std::int64_t lastGhostTickMs_ = 0;
  // 0 when there is no nightmare; TickGhosts sets it back when the time is up.
  std::int64_t nightmareUntilMs_ = 0;
  std::set<std::string> hellCasts_;
  bool holy_ = false;
};

}  // namespace

// Throws if the data files cannot be read. The round pushes nothing until Begin is called.
std::unique_ptr<PartyGameRound> MakeVuduvAdidoRound(gs::LocalServer& server, const VuduvAdidoStart& start) {
  return std::make_unique<VuduvAdidoRound>(server, start);
}

}  // namespace Lumaville::Server
