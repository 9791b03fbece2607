// VuduvAdido's round in the world, on the virtual clock of the match ticks: the draw and the
// spawns, searches within reach and their contents, the generator's break and repair, the cipher
// tried in every order, the exit with the four keys, the logs, the picks and the rewards, and the
// lobby again; a defeat at the time limit; refusals that change nothing. The ghosts: the boss and
// its babies roaming, chasing what they see, striking and downing; the revive; the round lost
// when nobody stands; the boss's skills and what the world keeps of them; heaven and hell at the
// circle. Every message the world sends in these rounds keeps the shape pinned in
// vuduvadido_wire.txt.
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "engine/file_io.hpp"
#include "server/player_records.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "protocol/vuduvadido_records.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "match_inbox.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

using Inbox = MatchInbox;

// The shape of a payload as the world writes it, whatever the round drew: member names in their
// order (an item id as a key is "<item>", a run of them one), every string "s", every boolean b, a number 0, 0.0 or 0E0
// as it is spelled, an array its first element. Two writers that spell the same payload alike give the same shape.
class WireShape {
 public:
  static std::string Of(std::string_view text) {
    WireShape shape(text);
    std::string out = shape.Value();
    shape.Space();
    if (shape.at_ != text.size()) throw std::runtime_error("trailing text in " + std::string(text));
    return out;
  }

 private:
  explicit WireShape(std::string_view text) : text_(text) {}
  void Space() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  char Next() {
    Space();
    if (at_ >= text_.size()) throw std::runtime_error("the text ends early");
    return text_[at_];
  }
  std::string String() {
    const std::size_t from = at_++;
    while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
    ++at_;
    return std::string(text_.substr(from, at_ - from));
  }
  // An item id as a key ("eis00002__") is any item; a run of them reads as one.
  static std::string Key(std::string key) {
    const auto is = [&key](std::size_t from, std::size_t to, int (*kind)(int)) {
      return std::all_of(key.begin() + from, key.begin() + to,
                         [kind](char c) { return kind(static_cast<unsigned char>(c)) != 0; });
    };
    const bool item = key.size() == 12 && is(1, 4, std::islower) && is(4, 9, std::isdigit) && key.substr(9) == "__\"";
    return item ? std::string("\"<item>\"") : key;
  }
  std::string Value() {
    const char c = Next();
    if (c == '{') {
      ++at_;
      std::string out;
      std::string last;
      while (Next() != '}') {
        std::string member = Key(String());
        Next();
        ++at_;  // ':'
        member += ':' + Value();
        if (member != last) out += (out.empty() ? "" : ",") + member;
        last = std::move(member);
        if (Next() == ',') ++at_;
      }
      ++at_;
      return "{" + out + "}";
    }
    if (c == '[') {
      ++at_;
      std::string first;
      while (Next() != ']') {
        std::string element = Value();
        if (first.empty()) first = std::move(element);
        if (Next() == ',') ++at_;
      }
      ++at_;
      return "[" + first + "]";
    }
    if (c == '"') {
      String();
      return "\"s\"";
    }
    const std::size_t from = at_;
    while (at_ < text_.size() && std::string_view(",]} \t\r\n").find(text_[at_]) == std::string_view::npos) ++at_;
    const std::string_view token = text_.substr(from, at_ - from);
    if (token == "true" || token == "false") return "b";
    if (token == "null") return "null";
    if (token.find_first_of("eE") != std::string_view::npos) return "0E0";
    if (token.find('.') != std::string_view::npos) return "0.0";
    return "0";
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// vuduvadido_wire.txt beside this source: one line per shape the world was seen to send, its wire
// opcode, a tab and the shape.
std::filesystem::path WireFile() {
  return MasterdataBundle::SourceTreeFolder().parent_path().parent_path().parent_path() / "tests" / "server" /
         "vuduvadido_wire.txt";
}
std::set<std::string> PinnedShapes() {
  std::set<std::string> lines;
  std::ifstream in(WireFile());
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.insert(line);
  }
  return lines;
}

struct Player {
  gs::Session session;
  std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
  gs::UserPresence self;
  std::string Id() const { return session.UserId; }
};

struct Spot {
  std::string id;
  std::string type;
  double x = 0;
  double z = 0;
};

class VuduvAdidoTest : public WorldFixture {
 protected:
  // Every message the players received has a pinned shape; LV_WRITE_WIRE_SHAPES=1 adds the shapes
  // seen to the file instead (run the suite alone, then read the difference before committing it).
  void TearDown() override {
    std::set<std::string> seen;
    for (const auto& p : players) {
      std::lock_guard lock(p->inbox->mutex);
      for (const auto& state : p->inbox->states) {
        std::string text = state.State;
        for (std::size_t i = 0; i < players.size(); ++i) {
          const std::string& id = players[i]->Id();
          for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id, at)) {
            text.replace(at, id.size(), "<p" + std::to_string(i) + ">");
          }
        }
        seen.insert(std::to_string(state.OpCode) + "\t" + WireShape::Of(text));
      }
    }
    std::set<std::string> pinned = PinnedShapes();
    if (std::getenv("LV_WRITE_WIRE_SHAPES") != nullptr) {
      pinned.insert(seen.begin(), seen.end());
      std::ofstream out(WireFile());
      out << "# opcode\tshape of a payload the world sends in a VuduvAdido round (tests/server/vuduvadido_test.cpp)\n";
      for (const std::string& line : pinned) out << line << '\n';
      return;
    }
    for (const std::string& line : seen) EXPECT_TRUE(pinned.count(line)) << "a shape not pinned: " << line;
  }

  Player& NewPlayer(const std::string& name) {
    Player p;
    p.session = SignIn("custom-" + name);
    world->SetUpAccount(p.session.UserId);
    p.self = server.SocketConnect(p.session, false, "en", p.inbox);
    players.push_back(std::make_unique<Player>(std::move(p)));
    return *players.back();
  }
  void Send(const Player& p, std::int64_t code, const std::string& payload = "null") {
    server.SocketSendMatchState(p.self.SessionId, matchId, 1000 + code, payload, {});
  }
  void Advance(std::int64_t ms) {
    now += ms;
    server.AdvanceMatches(now);
  }
  // The ghosts' master data as the next round reads it, changed by `change` (every ghost, every
  // skill).
  void TuneGhosts(const std::function<void(json::object& ghost)>& ghost,
                  const std::function<void(json::object& skill)>& skill = nullptr) {
    json::object data = SystemObject(server, "Static", "MinigameVuduvAdido");
    for (json::value& g : data.at("ghostDatas").as_array()) ghost(g.as_object());
    if (skill) {
      for (json::value& k : data.at("skillData").as_array()) skill(k.as_object());
    }
    WriteSystemObject(server, "Static", "MinigameVuduvAdido", data);
  }
  // No baby ghost at any stage.
  void NoBabies() {
    json::object data = SystemObject(server, "Static", "MinigameVuduvAdido");
    for (json::value& stage : data.at("stageDatas").as_array()) stage.as_object()["babyGhostSpawn"] = 0;
    WriteSystemObject(server, "Static", "MinigameVuduvAdido", data);
  }
  // Ghosts that see nobody: rounds about the house alone.
  void CalmGhosts() {
    TuneGhosts([](json::object& g) { ObjectMember(g, "ai")["vision"] = 0; });
  }
  // A round of these players at difficulty 3, the first the host; the ghosts calm unless asked.
  void Start(const std::vector<Player*>& who, const std::string& ghost = "ghost_030", bool calm = true) {
    if (calm) CalmGhosts();
    spots.clear();
    server.AdvanceMatches(now);
    const Reply reply = Call(who[0]->session, "party_game_create_kkr",
                             R"({"ghostType":")" + ghost + R"(","difficulty":3,"matchName":"Haunt","maxPlayer":4})");
    ASSERT_TRUE(reply.ok) << reply.message;
    matchId = std::string(reply.data.at("matchId").as_string());
    // The match's ticks run from here.
    server.AdvanceMatches(now);
    for (Player* p : who) server.SocketJoinMatch(p->self.SessionId, matchId, {});
    for (std::size_t i = 1; i < who.size(); ++i) Send(*who[i], 611);
    Send(*who[0], 617);
    ASSERT_EQ(who[0]->inbox->Of(2617).size(), 1u);
    // The furniture at its world places: zone i holds room randomZone[i].
    const std::filesystem::path file = MasterdataBundle::SourceTreeFolder().parent_path() / "resources" / "Data" /
                                       "GameData" / "VuduvAdido" / "House.json";
    const json::object house = json::parse(lv::engine::File::ReadAllText(file)).as_object();
    const json::array zones = json::parse(who[0]->inbox->Of(5631).at(0)).at("randomZone").as_array();
    for (std::size_t i = 0; i < zones.size(); ++i) {
      const json::object& zone = house.at("zones").as_array()[i].as_object();
      const double zx = zone.at("x").to_number<double>();
      const double zz = zone.at("z").to_number<double>();
      for (const json::value& room : house.at("rooms").as_array()) {
        if (room.at("id").as_string() != std::to_string(zones[i].as_int64())) continue;
        for (const json::value& f : room.at("furniture").as_array()) {
          spots.push_back(Spot{std::string(f.at("id").as_string()), std::string(f.at("type").as_string()),
                               zx + f.at("x").to_number<double>(), zz + f.at("z").to_number<double>()});
        }
        if (const json::value* door = room.as_object().if_contains("exitDoor")) {
          exitDoor = Spot{"EXIT", "Door", zx + door->at("x").to_number<double>(), zz + door->at("z").to_number<double>()};
        }
        if (const json::value* c = room.as_object().if_contains("magicCircle")) {
          circle = Spot{"CIRCLE", "Circle", zx + c->at("x").to_number<double>(), zz + c->at("z").to_number<double>()};
        }
      }
    }
  }
  void MoveTo(const Player& p, double x, double z) {
    Send(p, 633, json::serialize(json::object{{"PlayerId", p.Id()}, {"PosX", x}, {"PosY", z}, {"roomId", ""}}));
  }
  const Spot& SpotOf(const std::string& id) {
    for (const Spot& s : spots) {
      if (s.id == id) return s;
    }
    throw std::runtime_error("no spot " + id);
  }
  void At(const Player& p, const std::string& id) {
    const Spot& s = SpotOf(id);
    MoveTo(p, s.x + 0.5, s.z);
  }
  static json::object Object(const std::string& text) { return json::parse(text).as_object(); }
  // The player searches every piece of furniture, a second for each.
  void SearchAll(const Player& p) {
    for (const Spot& s : spots) {
      if (s.type != "Furniture") continue;
      At(p, s.id);
      Send(p, 635, json::serialize(json::object{{"playerId", p.Id()}, {"decorateId", s.id}}));
      Advance(1100);
    }
  }
  void Repair(const Player& p) {
    At(p, "LIGHT");
    Send(p, 637, json::serialize(json::object{{"playerId", p.Id()}, {"decorateId", "LIGHT"}}));
    Advance(1100);
  }

  std::vector<std::unique_ptr<Player>> players;
  std::string matchId;
  std::vector<Spot> spots;
  Spot exitDoor;
  Spot circle;
  std::int64_t now = 0;
};

// The world's pushes are written from the shared records; each gives the bytes of the object the
// world built member by member before, doubles to their last digit.
TEST(VuduvAdidoWire, EachPushRecordWritesTheBytesOfTheObjectTheWorldBuilt) {
  const auto bytes = [](const auto& record) {
    return json::serialize(lv::json::Write(record, lv::json::WriteOptions{}));
  };
  const double x = 12.345678901234567;
  const double z = -0.1;
  const json::object stat{{"hp", 100}, {"moveSpeed", 3.5}};
  EXPECT_EQ(bytes(PlayerSpawnMessage{"p", x, z, stat}),
            json::serialize(json::object{{"playerId", "p"}, {"posX", x}, {"posY", z}, {"stat", stat}}));
  EXPECT_EQ(bytes(GhostSpawnMessage{"ghost_030", 0, "", x, z}),
            json::serialize(
                json::object{{"typeId", "ghost_030"}, {"ghostBabyId", 0}, {"ghostId", ""}, {"posX", x}, {"posY", z}}));
  EXPECT_EQ(bytes(GhostMoveMessage{"p", 3, x, z}),
            json::serialize(json::object{{"targetingPlayerId", "p"}, {"ghostId", 3}, {"posX", x}, {"posY", z}}));
  EXPECT_EQ(bytes(GhostActiveSkillMessage{0, "p", "skill_001", 1.5, 10, x, "a", 0.25, "r", z}),
            json::serialize(json::object{{"ghostId", 0},
                                         {"targetId", "p"},
                                         {"skillId", "skill_001"},
                                         {"castTime", 1.5},
                                         {"duration", 10.0},
                                         {"cooldown", x},
                                         {"addId", "a"},
                                         {"addAmount", 0.25},
                                         {"reduceId", "r"},
                                         {"reduceAmount", z}}));
  EXPECT_EQ(bytes(std::vector<DarkSideGirlShadowsMessage>{{x, z}}),
            json::serialize(json::array{json::object{{"x", x}, {"y", z}}}));
  EXPECT_EQ(bytes(UpdateHpOrAttackMessage{"p", 80, -1}),
            json::serialize(json::object{{"playerId", "p"}, {"hp", 80}, {"Attacker", -1}}));
  EXPECT_EQ(bytes(UnspawnGhostBossMessage{SendGhostOption::SendToHell, "p"}),
            json::serialize(json::object{{"type", 2}, {"playerId", "p"}}));
  EXPECT_EQ(bytes(GenerateMapMassage{{1, 4, 2}}), R"({"randomZone":[1,4,2]})");
  EXPECT_EQ(bytes(DecipherStatus{true}), R"({"success":true})");
  EndGameInfoMessage end{{}, "s", true, false};
  end.playLogs["b"] = PlayLog{30, 1, 0, 2, 3};
  end.playLogs["a"] = PlayLog{};
  EXPECT_EQ(bytes(end), R"({"playLogs":{"b":{"uniqueSearch":30,"revive":1,"death":0,"turnOnLight":2,"itemConsumed":3},)"
                        R"("a":{"uniqueSearch":0,"revive":0,"death":0,"turnOnLight":0,"itemConsumed":0}},)"
                        R"("rank":"s","isThankyou":true,"isHoly":false})");
}

TEST_F(VuduvAdidoTest, AWholeRoundFromTheDrawToTheRewardsAndBackToTheLobby) {
  Player& host = NewPlayer("host");
  Player& guest = NewPlayer("guest");
  Start({&host, &guest});
  const json::array zones = Object(guest.inbox->Of(5631).at(0)).at("randomZone").as_array();
  ASSERT_EQ(zones.size(), 6u);
  EXPECT_EQ(zones[0].as_int64(), 1) << "the players come in through room 1";
  EXPECT_EQ(Object(guest.inbox->Of(5681).at(0)).at("totemItemIds").as_array().size(), 4u);
  ASSERT_EQ(guest.inbox->Of(5632).size(), 2u);
  EXPECT_EQ(Object(guest.inbox->Of(5632).at(0)).at("stat").at("hp").to_number<double>(), 100);

  // Out of reach, a search is refused and nothing is found.
  Send(host, 635, R"({"playerId":"x","decorateId":"r2_f1"})");
  EXPECT_EQ(ReadReply(host.inbox->Of(3635).at(0)).code, static_cast<std::int64_t>(ReplyCode::Forbidden));
  // The exit is refused without the keys.
  MoveTo(host, exitDoor.x, exitDoor.z);
  Send(host, 639);
  EXPECT_EQ(host.inbox->Of(3639).size(), 1u);

  // Every piece of furniture, searched once a second; a second search of one finds nothing.
  std::map<std::string, int> found;
  std::vector<std::string> digits;
  for (const Spot& s : spots) {
    if (s.type != "Furniture") continue;
    At(host, s.id);
    Send(host, 635, json::serialize(json::object{{"playerId", host.Id()}, {"decorateId", s.id}}));
    Advance(1100);
    ASSERT_FALSE(guest.inbox->Of(5672).empty()) << s.id << ": " << host.inbox->Of(3635).back();
    const json::object got = Object(guest.inbox->Of(5672).back());
    EXPECT_EQ(got.at("decorateId").as_string(), s.id);
    const std::string item(got.at("itemId").as_string());
    if (!item.empty()) ++found[item];
    if (item >= "item030" && item <= "item039") digits.push_back(item);
  }
  EXPECT_EQ(found.size(), 4u + 10u + 3u + 4u) << "4 keys, 10 mystic items, 3 potions, 4 digits";
  EXPECT_EQ(found["item015"], 2);
  EXPECT_EQ(found["item016"], 2);
  EXPECT_EQ(found["item017"], 1);
  ASSERT_EQ(digits.size(), 4u);
  At(guest, spots.front().id);
  Send(guest, 635, json::serialize(json::object{{"playerId", guest.Id()}, {"decorateId", spots.front().id}}));
  Advance(1100);
  EXPECT_EQ(Object(guest.inbox->Of(5672).back()).at("itemId").as_string(), "");

  // The generator broke 20 s after the start (difficulty 3): the cipher waits for its repair.
  ASSERT_FALSE(host.inbox->Of(5673).empty());
  EXPECT_EQ(host.inbox->Of(5673).back(), R"({"isActive":false})");
  At(host, "CIPHER");
  Send(host, 642, json::serialize(json::object{{"userId", host.Id()}, {"itemIds", json::array(digits.begin(), digits.end())}}));
  EXPECT_EQ(host.inbox->Of(3642).size(), 1u);
  At(guest, "LIGHT");
  Send(guest, 637, json::serialize(json::object{{"playerId", guest.Id()}, {"decorateId", "LIGHT"}}));
  Advance(1100);
  EXPECT_EQ(host.inbox->Of(5673).back(), R"({"isActive":true})");

  // Every order of the digits: one opens the machine, the others are answered "success" false.
  std::sort(digits.begin(), digits.end());
  int wrong = 0;
  do {
    Send(host, 642, json::serialize(json::object{{"userId", host.Id()}, {"itemIds", json::array(digits.begin(), digits.end())}}));
    const Reply answer = ReadReply(host.inbox->Of(2642).back());
    if (answer.data.at("success").as_bool()) break;
    ++wrong;
  } while (std::next_permutation(digits.begin(), digits.end()));
  EXPECT_LT(wrong, 24);
  EXPECT_EQ(guest.inbox->Of(5642).size(), 1u) << "the solved code is pushed to everyone";

  // The keys open the exit door: the first escape starts the countdown, the last living player's
  // ends the round.
  MoveTo(host, exitDoor.x, exitDoor.z);
  Send(host, 639);
  EXPECT_EQ(guest.inbox->Of(5639), std::vector<std::string>{"\"" + host.Id() + "\""});
  Send(host, 635, json::serialize(json::object{{"playerId", host.Id()}, {"decorateId", "r1_f1"}}));
  EXPECT_EQ(host.inbox->Of(3635).size(), 2u) << "an escaped player's requests are refused";
  EXPECT_TRUE(guest.inbox->Of(5677).empty());
  MoveTo(guest, exitDoor.x, exitDoor.z);
  Send(guest, 639);
  ASSERT_EQ(guest.inbox->Of(5677).size(), 1u);
  const json::object logs = Object(guest.inbox->Of(5677).at(0));
  EXPECT_TRUE(logs.at("isThankyou").as_bool());
  EXPECT_EQ(logs.at("playLogs").at(host.Id()).at("uniqueSearch").as_int64(), 30);
  EXPECT_EQ(logs.at("playLogs").at(guest.Id()).at("turnOnLight").as_int64(), 1);
  EXPECT_EQ(guest.inbox->Of(5671).back(), "4");

  // The picks: the rewards once both picked, then the lobby with the guest not ready.
  const std::int64_t coinsBefore = IntMember(Wallet(guest.Id()), "currency01");
  Send(guest, 618);
  EXPECT_TRUE(guest.inbox->Of(5680).empty());
  Send(host, 618);
  ASSERT_EQ(guest.inbox->Of(5680).size(), 1u);
  const json::array rewards = Object(guest.inbox->Of(5680).at(0)).at("players").as_array();
  ASSERT_EQ(rewards.size(), 2u);
  for (const json::value& r : rewards) {
    EXPECT_EQ(r.at("leftOverItems").as_array().size(), 3u);
    EXPECT_GT(r.at("currency01").as_int64(), 0);
    EXPECT_TRUE(r.as_object().contains("thankyouItem"));
  }
  const std::int64_t won = rewards[1].at("userId").as_string() == guest.Id() ? rewards[1].at("currency01").as_int64()
                                                                             : rewards[0].at("currency01").as_int64();
  EXPECT_EQ(IntMember(Wallet(guest.Id()), "currency01"), coinsBefore + won);
  json::object info = PlayerInfo(guest.Id());
  EXPECT_GT(IntMember(ObjectMember(info, "activities"), "kkrTotalPoint"), 0);
  EXPECT_EQ(guest.inbox->Of(5671).back(), "4") << "the clients return to the lobby by themselves after a victory";
  const json::object ready = Object(guest.inbox->Of(5616).back());
  EXPECT_TRUE(ready.at(host.Id()).as_bool());
  EXPECT_FALSE(ready.at(guest.Id()).as_bool());
  // In the lobby again: ready, and the host may start another round.
  Send(guest, 611);
  Send(host, 617);
  EXPECT_EQ(host.inbox->Of(2617).size(), 2u);
  EXPECT_EQ(guest.inbox->Of(5631).size(), 2u);
}

struct MistypedRequest {
  std::int64_t code;
  const char* body;
  const char* member;  // named in the refusal
};

TEST_F(VuduvAdidoTest, ARequestWhoseMemberIsOfTheWrongKindIsRefusedWithItsNameAndChangesNothing) {
  Player& host = NewPlayer("host");
  Start({&host});
  const std::vector<MistypedRequest> cases = {
      {633, R"({"PlayerId":"p","PosX":"far","PosY":1})", "PosX"},
      {635, R"({"playerId":null,"decorateId":5})", "decorateId"},
      {637, R"({"decorateId":["LIGHT"]})", "decorateId"},
      {640, R"({"decorateId":true})", "decorateId"},
      {641, R"({"decorateId":"r1_f1","itemId":7})", "itemId"},
      {634, R"({"itemId":{"id":"item015"}})", "itemId"},
      {638, R"({"itemId":1})", "itemId"},
      {636, R"({"playerId":2})", "playerId"},
      {642, R"({"userId":"u","itemIds":"item030"})", "itemIds"},
      {642, R"({"userId":"u","itemIds":[30]})", "itemIds[0]"},
  };
  const std::size_t moved = host.inbox->Of(5633).size();
  for (const MistypedRequest& c : cases) {
    const std::size_t before = host.inbox->Of(3000 + c.code).size();
    Send(host, c.code, c.body);
    const std::vector<std::string> refused = host.inbox->Of(3000 + c.code);
    ASSERT_EQ(refused.size(), before + 1) << c.body;
    const Reply reply = ReadReply(refused.back());
    EXPECT_EQ(reply.code, static_cast<std::int64_t>(ReplyCode::BadRequest)) << c.body;
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.body << ": " << reply.message;
  }
  Advance(1100);
  EXPECT_TRUE(host.inbox->Of(5672).empty()) << "nothing was searched";
  EXPECT_TRUE(host.inbox->Of(5640).empty()) << "nobody hid";
  EXPECT_EQ(host.inbox->Of(5633).size(), moved);
  // A body that is no object reads as an empty one: no furniture is named.
  Send(host, 635, "[1]");
  EXPECT_EQ(ReadReply(host.inbox->Of(3635).back()).code, static_cast<std::int64_t>(ReplyCode::NotFound));
}

TEST_F(VuduvAdidoTest, TheTimeLimitEndsTheRoundInDefeatAndTheLobbyComesBack) {
  Player& host = NewPlayer("alone");
  Start({&host});
  // A consumable that is not in the bag is refused.
  Send(host, 634, R"({"playerId":"x","itemId":"item015"})");
  EXPECT_EQ(host.inbox->Of(3634).size(), 1u);
  EXPECT_TRUE(host.inbox->Of(5634).empty());
  // Outside the house a place is ignored: the player still stands at the spawn.
  MoveTo(host, -500, -500);
  At(host, "r1_f1");
  Send(host, 635, json::serialize(json::object{{"playerId", host.Id()}, {"decorateId", "r1_f1"}}));
  EXPECT_TRUE(host.inbox->Of(3635).empty());
  Advance(599'000);
  EXPECT_TRUE(host.inbox->Of(5677).empty());
  Advance(1'000);
  ASSERT_EQ(host.inbox->Of(5677).size(), 1u);
  EXPECT_EQ(Object(host.inbox->Of(5677).at(0)).at("rank").as_string(), "f");
  EXPECT_EQ(host.inbox->Of(5671).back(), "5");
  Advance(3'000);
  EXPECT_EQ(host.inbox->Of(5671).back(), "2");
  EXPECT_TRUE(host.inbox->Of(5680).empty()) << "a defeat has no rewards";
}

TEST_F(VuduvAdidoTest, APlayerWhoLeavesDuringPlayDoesNotHoldTheEndAndTheHostsLeaveEndsTheMatch) {
  Player& host = NewPlayer("host");
  Player& guest = NewPlayer("guest");
  Player& third = NewPlayer("third");
  Start({&host, &guest, &third});
  SearchAll(host);
  Repair(host);
  server.SocketLeaveMatch(guest.self.SessionId, matchId);
  // The leaver's requests no longer count.
  MoveTo(host, exitDoor.x, exitDoor.z);
  Send(host, 639);
  EXPECT_TRUE(host.inbox->Of(5677).empty()) << "the third player is still in the house";
  MoveTo(third, exitDoor.x, exitDoor.z);
  Send(third, 639);
  ASSERT_EQ(third.inbox->Of(5677).size(), 1u) << "every connected player is out";
  EXPECT_EQ(third.inbox->Of(5671).back(), "4");
  Advance(19'900);
  EXPECT_TRUE(third.inbox->Of(5680).empty()) << "the logs and the pick take the clients 17.5 s";
  Advance(100);
  ASSERT_EQ(third.inbox->Of(5680).size(), 1u) << "the picks end after 20 s without them";
  EXPECT_EQ(Object(third.inbox->Of(5680).at(0)).at("players").as_array().size(), 3u);
  EXPECT_EQ(third.inbox->Of(5671).back(), "4");
}

TEST_F(VuduvAdidoTest, TheEscapeCountdownEndsTheRoundSixtySecondsAfterTheFirstEscape) {
  Player& host = NewPlayer("host");
  Player& guest = NewPlayer("guest");
  Start({&host, &guest});
  SearchAll(host);
  Repair(host);
  MoveTo(host, exitDoor.x, exitDoor.z);
  Send(host, 639);
  Advance(59'000);
  EXPECT_TRUE(guest.inbox->Of(5677).empty());
  Advance(1'100);
  ASSERT_EQ(guest.inbox->Of(5677).size(), 1u);
  EXPECT_EQ(guest.inbox->Of(5671).back(), "4") << "someone escaped: a victory";
}

TEST_F(VuduvAdidoTest, DeveloperRequestsAreHonouredForADeveloperThroughEveryonesPushesAndRefusedForAPlayer) {
  Player& host = NewPlayer("host");
  Player& dev = NewPlayer("dev");
  json::object info = PlayerInfo(dev.Id());
  info["isGameMaster"] = true;
  PlayerRecords(server).Write(dev.Id(), info);
  Start({&host, &dev});
  const json::object tutorial = Object(host.inbox->Of(5681).at(0));
  const std::string relic(tutorial.at("pieceOfRelationshipItemId").as_string());

  // A player's developer requests: each an error with "ok" false, nothing pushed.
  struct Request {
    std::int64_t code;
    const char* payload;
  };
  const Request requests[] = {{691, "true"}, {692, "null"}, {694, "false"}, {695, "null"}, {699, "null"}, {901, "null"}};
  for (const Request& r : requests) {
    Send(host, r.code, r.payload);
    ASSERT_EQ(host.inbox->Of(3000 + r.code).size(), 1u) << r.code;
    const Reply refused = ReadReply(host.inbox->Of(3000 + r.code).at(0));
    EXPECT_FALSE(refused.ok) << r.code;
    EXPECT_EQ(refused.code, static_cast<std::int64_t>(ReplyCode::Forbidden)) << r.code;
    EXPECT_TRUE(host.inbox->Of(2000 + r.code).empty()) << r.code;
  }
  EXPECT_TRUE(dev.inbox->Of(5672).empty());
  EXPECT_TRUE(dev.inbox->Of(5673).empty());

  // The developer's: the items as finds without furniture, which both players get.
  const auto given = [&](std::size_t from) {
    std::vector<std::string> items;
    const std::vector<json::object> finds = host.inbox->Objects(5672);
    for (std::size_t i = from; i < finds.size(); ++i) {
      EXPECT_EQ(finds[i].at("playerId").as_string(), dev.Id());
      EXPECT_EQ(finds[i].at("decorateId").as_string(), "");
      items.emplace_back(finds[i].at("itemId").as_string());
    }
    return items;
  };
  Send(dev, 691, "true");
  EXPECT_EQ(given(0), (std::vector<std::string>{"item011", "item012", "item013", "item014"}));
  Send(dev, 691, "true");
  EXPECT_EQ(host.inbox->Of(5672).size(), 4u) << "the keys are held: none again";
  Send(dev, 692);
  EXPECT_EQ(given(4), (std::vector<std::string>{relic}));
  Send(dev, 695);
  EXPECT_EQ(given(5), (std::vector<std::string>{std::string(tutorial.at("totemItemIds").at(0).as_string())}));
  Send(dev, 699);
  const std::vector<std::string> digits = given(6);
  ASSERT_EQ(digits.size(), 4u);
  for (const std::string& d : digits) EXPECT_TRUE(d >= "item030" && d <= "item039") << d;
  EXPECT_EQ(dev.inbox->Of(5672).size(), 10u);

  // The generator to the state asked for.
  Send(dev, 694, "false");
  Send(dev, 694, "true");
  ASSERT_EQ(host.inbox->Objects(5673).size(), 2u);
  EXPECT_FALSE(host.inbox->Objects(5673).at(0).at("isActive").as_bool());
  EXPECT_TRUE(host.inbox->Objects(5673).at(1).at("isActive").as_bool());

  // The debug reply to the developer alone.
  Send(dev, 901);
  ASSERT_EQ(dev.inbox->Of(2901).size(), 1u);
  const Reply debug = ReadReply(dev.inbox->Of(2901).at(0));
  EXPECT_TRUE(debug.ok);
  EXPECT_TRUE(debug.data.at("light").as_bool());
  EXPECT_EQ(debug.data.at("bag").as_array().size(), 10u);
  EXPECT_TRUE(host.inbox->Of(2901).empty());
  for (std::int64_t code : {691, 692, 694, 695, 699}) EXPECT_TRUE(dev.inbox->Of(3000 + code).empty()) << code;

  // The granted items count as held: the four keys open the exit door.
  MoveTo(dev, exitDoor.x, exitDoor.z);
  Send(dev, 639);
  EXPECT_EQ(host.inbox->Of(5639).size(), 1u);
}

// The place of a ghost by its index as the pushes tell it (its spawn, then its last move).
struct GhostPlace {
  double x = 0;
  double z = 0;
};
GhostPlace LastPlaceOf(Inbox& inbox, std::int64_t index) {
  GhostPlace at;
  for (const json::object& spawn : inbox.Objects(index == 0 ? 5651 : 5652)) {
    if (index == 0 || spawn.at("ghostBabyId").as_int64() == index) at = {spawn.at("posX").to_number<double>(), spawn.at("posY").to_number<double>()};
  }
  for (const json::object& move : inbox.Objects(5653)) {
    if (move.at("ghostId").as_int64() == index) at = {move.at("posX").to_number<double>(), move.at("posY").to_number<double>()};
  }
  return at;
}
int ZoneAt(double x, double z) {
  for (int zone = 0; zone < 6; ++zone) {
    const double zx = 20.0 * (zone % 3);
    const double zz = 20.0 * (zone / 3);
    if (std::abs(x - zx) <= 8 && std::abs(z - zz) <= 8) return zone;
  }
  return -1;
}

TEST_F(VuduvAdidoTest, TheBossAndItsBabiesRoamTheHouseRoomByRoomAndTheBabiesLeaveAtTheEndOfTheirLives) {
  Player& host = NewPlayer("host");
  Start({&host});
  ASSERT_EQ(host.inbox->Of(5651).size(), 1u);
  const json::object boss = Object(host.inbox->Of(5651).at(0));
  EXPECT_EQ(boss.at("typeId").as_string(), "ghost_030");
  const int first = ZoneAt(boss.at("posX").to_number<double>(), boss.at("posY").to_number<double>());
  EXPECT_GT(first, 0) << "the boss comes in away from the hall";
  // Roaming: moves with no target, each step within one room or the next one's.
  std::set<int> zones{first};
  for (int i = 0; i < 240; ++i) Advance(250);
  for (const json::object& move : host.inbox->Objects(5653)) {
    EXPECT_EQ(move.at("targetingPlayerId").as_string(), "") << "the calm ghosts chase nobody";
    if (move.at("ghostId").as_int64() == 0) zones.insert(ZoneAt(move.at("posX").to_number<double>(), move.at("posY").to_number<double>()));
  }
  zones.erase(-1);  // between two rooms
  EXPECT_GE(zones.size(), 2u) << "a minute of roaming crosses a door";
  EXPECT_TRUE(host.inbox->Of(5654).empty());
  EXPECT_TRUE(host.inbox->Of(5678).empty());
  // The stage's three babies came from 10 s on, "ghost_001" or "ghost_021", each under its own index,
  // and the first left after its 40 s.
  const std::vector<json::object> babies = host.inbox->Objects(5652);
  ASSERT_GE(babies.size(), 3u);
  std::set<std::int64_t> indexes;
  for (const json::object& baby : babies) {
    const std::string id(baby.at("ghostId").as_string());
    EXPECT_TRUE(id == "ghost_001" || id == "ghost_021") << id;
    EXPECT_EQ(baby.at("typeId").as_string(), "");
    indexes.insert(baby.at("ghostBabyId").as_int64());
  }
  EXPECT_EQ(indexes.size(), babies.size());
  EXPECT_FALSE(indexes.contains(0));
  ASSERT_FALSE(host.inbox->Of(5657).empty());
  EXPECT_EQ(host.inbox->Of(5657).at(0), std::to_string(babies.at(0).at("ghostBabyId").as_int64()));
}

TEST_F(VuduvAdidoTest, AGhostChasesStrikesAndDownsWhomItSeesARevivedPlayerStandsAgainAndNobodyStandingLosesTheRound) {
  // The boss alone: no babies come.
  NoBabies();
  Player& host = NewPlayer("host");
  Player& guest = NewPlayer("guest");
  Start({&host, &guest}, "ghost_030", false);
  Advance(250);
  // The host stands beside the boss: it turns on him, strikes after its wind-up, once a second.
  GhostPlace hostAt;
  for (int i = 0; i < 80 && guest.inbox->Of(5678).size() < 5; ++i) {
    const GhostPlace now = LastPlaceOf(*host.inbox, 0);
    hostAt = {now.x + 1, now.z};
    MoveTo(host, hostAt.x, hostAt.z);
    Advance(250);
  }
  std::vector<json::object> chases;
  for (const json::object& move : guest.inbox->Objects(5653)) {
    if (move.at("targetingPlayerId").as_string() == host.Id()) chases.push_back(move);
  }
  ASSERT_FALSE(guest.inbox->Objects(5654).empty());
  EXPECT_EQ(guest.inbox->Objects(5654).at(0).at("playerId").as_string(), host.Id());
  EXPECT_EQ(guest.inbox->Objects(5654).at(0).at("Attacker").as_int64(), 0);
  const std::vector<json::object> hits = guest.inbox->Objects(5678);
  ASSERT_EQ(hits.size(), 5u) << "100 hit points, 20 a strike";
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].at("playerId").as_string(), host.Id());
    EXPECT_EQ(hits[i].at("hp").as_int64(), 80 - 20 * static_cast<std::int64_t>(i));
    EXPECT_EQ(hits[i].at("Attacker").as_int64(), 0);
  }
  // Down: his requests are refused, and the ghost leaves him be.
  Send(host, 633, json::serialize(json::object{{"PlayerId", host.Id()}, {"PosX", 0}, {"PosY", 0}}));
  ASSERT_FALSE(host.inbox->Of(3633).empty());
  EXPECT_EQ(ReadReply(host.inbox->Of(3633).back()).code, static_cast<std::int64_t>(ReplyCode::Forbidden));
  const std::size_t attacks = guest.inbox->Of(5654).size();
  Advance(3000);
  EXPECT_EQ(guest.inbox->Of(5654).size(), attacks);
  // The guest revives him beside him (the ghost, busy with the guest, may strike her meanwhile).
  // Beside him on whichever side the house has floor (a step outside the house is ignored; the draw
  // may have put him by a wall), or beside the ghost that struck him.
  const GhostPlace ghostAt = LastPlaceOf(*host.inbox, 0);
  std::vector<GhostPlace> besides;
  for (const GhostPlace& around : {hostAt, ghostAt}) {
    for (const auto& [dx, dz] : {std::pair{1.5, 0.0}, {-1.5, 0.0}, {0.0, 1.5}, {0.0, -1.5}, {0.7, 0.0}, {-0.7, 0.0}}) {
      besides.push_back({around.x + dx, around.z + dz});
    }
  }
  for (std::size_t i = 0; i < besides.size() * 4 && guest.inbox->Of(5679).empty(); ++i) {
    if (i % 4 == 0) {
      MoveTo(guest, besides[i / 4].x, besides[i / 4].z);
      Send(guest, 636, json::serialize(json::object{{"playerId", host.Id()}}));
    }
    Advance(250);
  }
  ASSERT_EQ(guest.inbox->Of(5679).size(), 1u) << (guest.inbox->Of(3636).empty() ? "" : guest.inbox->Of(3636).back());
  EXPECT_EQ(Object(guest.inbox->Of(5679).at(0)).at("targetPlayerId").as_string(), host.Id());
  bool standsAgain = false;
  for (const json::object& hp : guest.inbox->Objects(5678)) {
    standsAgain = standsAgain || (hp.at("playerId").as_string() == host.Id() && hp.at("hp").as_int64() == 100 &&
                                  hp.at("Attacker").as_int64() == -1);
  }
  EXPECT_TRUE(standsAgain) << "the revived player's hit points are whole again";
  // Both stay beside the ghost until neither stands: the round is lost, the downs counted.
  for (int i = 0; i < 200 && guest.inbox->Of(5677).empty(); ++i) {
    const GhostPlace now = LastPlaceOf(*host.inbox, 0);
    MoveTo(host, now.x + 1, now.z);
    MoveTo(guest, now.x - 1, now.z);
    Advance(250);
  }
  ASSERT_EQ(guest.inbox->Of(5677).size(), 1u);
  const json::object logs = Object(guest.inbox->Of(5677).at(0));
  EXPECT_EQ(logs.at("playLogs").at(host.Id()).at("death").as_int64(), 2);
  EXPECT_EQ(logs.at("playLogs").at(guest.Id()).at("death").as_int64(), 1);
  EXPECT_EQ(logs.at("playLogs").at(guest.Id()).at("revive").as_int64(), 1);
  EXPECT_FALSE(logs.at("isHoly").as_bool());
  EXPECT_EQ(guest.inbox->Of(5671).back(), "5");
}

TEST_F(VuduvAdidoTest, AGhostSeesNobodyHiddenOrOutOfItsVisionOrInAnotherRoom) {
  Player& host = NewPlayer("host");
  // Ghosts that stand still where they came in.
  TuneGhosts([](json::object& g) { ObjectMember(g, "stat")["moveSpeed"] = 0; });
  Start({&host}, "ghost_030", false);
  const GhostPlace at = LastPlaceOf(*host.inbox, 0);
  const int zone = ZoneAt(at.x, at.z);
  const double zx = 20.0 * (zone % 3);
  const double zz = 20.0 * (zone / 3);
  // Out of its vision of 6 in its own room, then in the hall: no chase, no strike.
  const double farX = at.x > zx ? zx - 7 : zx + 7;
  MoveTo(host, farX, at.z > zz ? zz - 7 : zz + 7);
  for (int i = 0; i < 12; ++i) Advance(250);
  MoveTo(host, 0, 0);
  for (int i = 0; i < 12; ++i) Advance(250);
  for (const json::object& move : host.inbox->Objects(5653)) EXPECT_EQ(move.at("targetingPlayerId").as_string(), "");
  EXPECT_TRUE(host.inbox->Of(5654).empty());
  // Within its vision it turns on him.
  MoveTo(host, at.x + 1, at.z);
  for (int i = 0; i < 8; ++i) Advance(250);
  EXPECT_FALSE(host.inbox->Of(5654).empty());
}

// The boss's skills from the master data: first after their delay, aimed at a player in its room,
// and what the world keeps of each.
TEST_F(VuduvAdidoTest, TheBossesSkillsAreCastAtAPlayerInTheirRoomAndTheWorldKeepsTheirConsequences) {
  struct Case {
    std::string ghost;
    std::string skill;
    std::function<void(Player&)> check;
  };
  const auto refused = [this](Player& p, std::int64_t code, const std::string& payload, const std::string& message) {
    const std::size_t before = p.inbox->Of(3000 + code).size();
    Send(p, code, payload);
    ASSERT_EQ(p.inbox->Of(3000 + code).size(), before + 1) << "request " << code;
    EXPECT_EQ(ReadReply(p.inbox->Of(3000 + code).back()).message, message);
  };
  const std::vector<Case> cases{
      {"ghost_014", "skill_009",
       [&](Player& p) {
         refused(p, 633, json::serialize(json::object{{"PlayerId", p.Id()}, {"PosX", 1}, {"PosY", 1}}), "The player is frozen");
       }},
      {"ghost_005", "skill_007",
       [&](Player& p) {
         EXPECT_GE(p.inbox->Of(5660).size(), 1u) << "the dark side's shadows";
         EXPECT_EQ(json::parse(p.inbox->Of(5660).at(0)).as_array().size(), 3u);
         refused(p, 635, R"({"decorateId":"r1_f1"})", "IsOnNightmareMode");
         refused(p, 637, R"({"decorateId":"LIGHT"})", "IsOnNightmareMode");
       }},
      {"ghost_022", "skill_018",
       [&](Player& p) {
         ASSERT_FALSE(p.inbox->Objects(5678).empty());
         EXPECT_EQ(p.inbox->Objects(5678).back().at("hp").as_int64(), 79) << "the boss's damage on everyone in its room";
       }},
      {"ghost_022", "skill_019",
       [&](Player& p) { refused(p, 640, R"({"decorateId":"r1_f1"})", "The player is charmed"); }},
      {"ghost_023", "skill_010",
       [&](Player& p) {
         std::size_t clones = 0;
         for (const json::object& baby : p.inbox->Objects(5652)) clones += baby.at("ghostId").as_string() == "ghost_024" ? 1 : 0;
         EXPECT_EQ(clones, 2u);
       }},
      {"ghost_002", "skill_004", [](Player&) {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ghost + " " + c.skill);
    // Still ghosts that see nobody, casting only this skill 2 s in; no babies.
    TuneGhosts(
        [](json::object& g) {
          ObjectMember(g, "stat")["moveSpeed"] = 0;
          ObjectMember(g, "ai")["vision"] = 0;
        },
        [&c](json::object& k) { k["delayFirstCast"] = TextMember(k, "id") == c.skill ? 2 : 1000; });
    Player& p = NewPlayer("caster" + std::to_string(++n));
    Start({&p}, c.ghost, false);
    const GhostPlace at = LastPlaceOf(*p.inbox, 0);
    MoveTo(p, at.x + 1, at.z);
    for (int i = 0; i < 12 && p.inbox->Of(5656).empty(); ++i) Advance(250);
    ASSERT_EQ(p.inbox->Of(5656).size(), 1u);
    const json::object cast = p.inbox->Objects(5656).at(0);
    EXPECT_EQ(cast.at("skillId").as_string(), c.skill);
    EXPECT_EQ(cast.at("ghostId").as_int64(), 0);
    if (c.ghost != "ghost_023" && c.ghost != "ghost_005") {
      EXPECT_EQ(cast.at("targetId").as_string(), p.Id());
    }
    c.check(p);
    server.SocketLeaveMatch(p.self.SessionId, matchId);
    Advance(250);
  }
}

TEST_F(VuduvAdidoTest, ASkillWithNobodyInTheBossRoomIsSpentUntilItsCooldownAndASkillMissingFromTheMasterDataIsNeverCast) {
  Player& p = NewPlayer("alone");
  TuneGhosts([](json::object& g) {
    ObjectMember(g, "stat")["moveSpeed"] = 0;
    ObjectMember(g, "ai")["vision"] = 0;
  }, [](json::object& k) {
    k["delayFirstCast"] = 1;
    k["cooldown"] = 6;
    k["cooldownRandomRange"] = 0;
  });
  // The lengthening skill of "ghost_026": the search in its room takes half as long again.
  Start({&p}, "ghost_026", false);
  for (int i = 0; i < 12; ++i) Advance(250);
  EXPECT_TRUE(p.inbox->Of(5656).empty()) << "nobody in the boss's room";
  const GhostPlace at = LastPlaceOf(*p.inbox, 0);
  MoveTo(p, at.x + 1, at.z);
  // The cast at 1 s found nobody: the skill is not tried again each second but comes back after
  // its cooldown, 7 s into the round.
  for (int i = 0; i < 12; ++i) Advance(250);
  EXPECT_TRUE(p.inbox->Of(5656).empty()) << "a missed cast waits its cooldown";
  for (int i = 0; i < 12 && p.inbox->Of(5656).empty(); ++i) Advance(250);
  ASSERT_EQ(p.inbox->Of(5656).size(), 1u);
  EXPECT_EQ(p.inbox->Objects(5656).at(0).at("reduceId").as_string(), "SS,PU");
  // A search now lasts 1.5 s: not over after 1.1 s, over after 1.6 s.
  At(p, "r1_f1");
  Send(p, 635, json::serialize(json::object{{"playerId", p.Id()}, {"decorateId", "r1_f1"}}));
  const std::size_t found = p.inbox->Of(5672).size();
  Advance(1100);
  EXPECT_EQ(p.inbox->Of(5672).size(), found);
  Advance(500);
  EXPECT_EQ(p.inbox->Of(5672).size(), found + 1);
  server.SocketLeaveMatch(p.self.SessionId, matchId);
  Advance(250);

  // Without its skill in the master data the boss casts nothing.
  json::object data = SystemObject(server, "Static", "MinigameVuduvAdido");
  json::array kept;
  for (json::value& k : data.at("skillData").as_array()) {
    if (k.at("id").as_string() != "skill_009") kept.push_back(k);
  }
  data["skillData"] = kept;
  WriteSystemObject(server, "Static", "MinigameVuduvAdido", data);
  Player& q = NewPlayer("second");
  Start({&q}, "ghost_014", false);
  const GhostPlace yuki = LastPlaceOf(*q.inbox, 0);
  MoveTo(q, yuki.x + 1, yuki.z);
  for (int i = 0; i < 40; ++i) Advance(250);
  EXPECT_TRUE(q.inbox->Of(5656).empty());
}

// The shape-shifting boss with its three skills due at once: one cast a tick, each skill once, and
// none again before its cooldown, however many ticks pass meanwhile.
TEST_F(VuduvAdidoTest, TheBossCastsEachSkillOnceAtItsTimeAndOneSkillATick) {
  TuneGhosts(
      [](json::object& g) {
        ObjectMember(g, "stat")["moveSpeed"] = 0;
        ObjectMember(g, "ai")["vision"] = 0;
      },
      [](json::object& k) {
        k["delayFirstCast"] = 2;
        k["cooldown"] = 20;
        k["cooldownRandomRange"] = 0;
      });
  NoBabies();
  Player& p = NewPlayer("target");
  Start({&p}, "ghost_022", false);
  const GhostPlace at = LastPlaceOf(*p.inbox, 0);
  MoveTo(p, at.x + 1, at.z);
  std::size_t seen = 0;
  // Tick by tick (a tenth of a second each) for 15 s.
  for (int i = 0; i < 150; ++i) {
    Advance(100);
    const std::size_t casts = p.inbox->Of(5656).size();
    EXPECT_LE(casts, seen + 1) << "two skills in one tick";
    seen = casts;
  }
  std::multiset<std::string> cast;
  for (const json::object& skill : p.inbox->Objects(5656)) cast.insert(std::string(skill.at("skillId").as_string()));
  EXPECT_EQ(cast, (std::multiset<std::string>{"skill_017", "skill_018", "skill_019"}));
  // 20 s after its first cast, each comes once more.
  for (int i = 0; i < 48; ++i) Advance(250);
  cast.clear();
  for (const json::object& skill : p.inbox->Objects(5656)) cast.insert(std::string(skill.at("skillId").as_string()));
  EXPECT_EQ(cast.count("skill_017"), 2u);
  EXPECT_EQ(cast.count("skill_018"), 2u);
  EXPECT_EQ(cast.count("skill_019"), 2u);
}

// The snow ghost's blow thaws the player it froze, as every client shows it: his requests are
// taken again at once, long before the freeze would have run out.
TEST_F(VuduvAdidoTest, TheSnowGhostsBlowThawsThePlayerItFroze) {
  // A still boss that strikes gently; its freeze comes 2 s in and would last 30 s.
  TuneGhosts(
      [](json::object& g) {
        ObjectMember(g, "stat")["moveSpeed"] = 0;
        ObjectMember(g, "stat")["attackDamage"] = 1;
      },
      [](json::object& k) {
        const bool freeze = TextMember(k, "id") == "skill_009";
        k["delayFirstCast"] = freeze ? 2 : 1000;
        if (freeze) k["duration"] = 30;
      });
  NoBabies();
  Player& p = NewPlayer("frozen");
  Start({&p}, "ghost_014", false);
  const GhostPlace at = LastPlaceOf(*p.inbox, 0);
  const auto stay = [&] { MoveTo(p, at.x + 1, at.z); };
  stay();
  for (int i = 0; i < 20 && p.inbox->Of(5656).empty(); ++i) Advance(250);
  ASSERT_EQ(p.inbox->Of(5656).size(), 1u);
  ASSERT_EQ(p.inbox->Objects(5656).at(0).at("reduceId").as_string(), "Freeze");
  // Frozen: a move is refused until the boss's next blow lands.
  const std::size_t hits = p.inbox->Of(5678).size();
  stay();
  ASSERT_EQ(p.inbox->Of(3633).size(), 1u);
  EXPECT_EQ(ReadReply(p.inbox->Of(3633).back()).message, "The player is frozen");
  for (int i = 0; i < 12 && p.inbox->Of(5678).size() == hits; ++i) Advance(250);
  ASSERT_GT(p.inbox->Of(5678).size(), hits) << "the boss strikes the frozen player";
  EXPECT_EQ(p.inbox->Objects(5678).back().at("Attacker").as_int64(), 0);
  stay();
  EXPECT_EQ(p.inbox->Of(3633).size(), 1u) << "thawed by the blow, the player moves again: "
                                           << ReadReply(p.inbox->Of(3633).back()).message;
}

// The circle once the four totems burn: the piece of relationship sends the boss to heaven, three
// other mystic items to hell; the babies go and the round is won either way.
TEST_F(VuduvAdidoTest, TheCircleSendsTheBossToHeavenWithThePieceOfRelationshipOrToHellWithThreeOtherMysticItems) {
  for (const bool heaven : {true, false}) {
    SCOPED_TRACE(heaven ? "heaven" : "hell");
    Player& p = NewPlayer(heaven ? "saint" : "sinner");
    Start({&p});
    SearchAll(p);
    for (int i = 0; i < 60 && p.inbox->Of(5652).empty(); ++i) Advance(250);
    ASSERT_FALSE(p.inbox->Of(5652).empty()) << "a baby ghost is in the house";
    const json::object tutorial = Object(p.inbox->Of(5681).at(0));
    std::vector<std::string> totems;
    for (const json::value& t : tutorial.at("totemItemIds").as_array()) totems.emplace_back(t.as_string());
    const std::string relic(tutorial.at("pieceOfRelationshipItemId").as_string());
    std::size_t tower = 0;
    for (const Spot& s : spots) {
      if (s.type != "FlameTower" || tower >= totems.size()) continue;
      At(p, s.id);
      Send(p, 641, json::serialize(json::object{{"playerId", p.Id()}, {"decorateId", s.id}, {"itemId", totems[tower++]}}));
    }
    ASSERT_EQ(p.inbox->Of(5674).size(), 1u) << "the magic ring";
    MoveTo(p, circle.x, circle.z);
    std::vector<std::string> casts;
    if (heaven) {
      casts.push_back(relic);
    } else {
      for (int i = 1; i <= 10 && casts.size() < 3; ++i) {
        const std::string id = i == 10 ? std::string("item010") : "item00" + std::to_string(i);
        if (id != relic && std::find(totems.begin(), totems.end(), id) == totems.end()) casts.push_back(id);
      }
    }
    for (std::size_t i = 0; i < casts.size(); ++i) {
      EXPECT_TRUE(p.inbox->Of(5655).empty()) << "not before the last cast";
      Send(p, 638, json::serialize(json::object{{"playerId", p.Id()}, {"itemId", casts[i]}}));
      ASSERT_EQ(p.inbox->Of(3638).size(), i == casts.size() - 1 && i > 0 ? 1u : 0u);
      ASSERT_EQ(p.inbox->Of(5675).size(), i + 1);
      if (i + 2 != casts.size()) continue;
      // The cast item stays in the bag, but a second cast of it does not count: refused.
      Send(p, 638, json::serialize(json::object{{"playerId", p.Id()}, {"itemId", casts[0]}}));
      ASSERT_EQ(p.inbox->Of(3638).size(), 1u);
      EXPECT_EQ(ReadReply(p.inbox->Of(3638).back()).message, "The item was cast already");
      EXPECT_EQ(p.inbox->Of(5675).size(), i + 1);
    }
    ASSERT_EQ(p.inbox->Of(5655).size(), 1u);
    EXPECT_EQ(p.inbox->Objects(5655).at(0).at("type").as_int64(), heaven ? 1 : 2);
    std::set<std::string> present;
    for (const json::object& baby : p.inbox->Objects(5652)) present.insert(std::to_string(baby.at("ghostBabyId").as_int64()));
    for (const std::string& gone : p.inbox->Of(5657)) present.erase(gone);
    EXPECT_TRUE(present.empty()) << "every baby goes with the boss";
    ASSERT_EQ(p.inbox->Of(5677).size(), 1u);
    EXPECT_EQ(Object(p.inbox->Of(5677).at(0)).at("isHoly").as_bool(), heaven);
    EXPECT_EQ(p.inbox->Of(5671).back(), "4");
    const std::size_t moves = p.inbox->Of(5653).size();
    Advance(2000);
    EXPECT_EQ(p.inbox->Of(5653).size(), moves) << "no ghost is left to move";
    Advance(10'000);
    server.SocketLeaveMatch(p.self.SessionId, matchId);
    Advance(250);
  }
}
}  // namespace
}  // namespace Lumaville::Server::test
