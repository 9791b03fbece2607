// VuduvAdido's round in the world, on the virtual clock of the match ticks: the draw and the
// spawns, searches within reach and their contents, the generator's break and repair, the cipher
// tried in every order, the exit with the four keys, the logs, the picks and the rewards, and the
// lobby again; a defeat at the time limit; refusals that change nothing.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "engine/file_io.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "match_inbox.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

using Inbox = MatchInbox;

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
  // A round of these players at difficulty 3, the first the host.
  void Start(const std::vector<Player*>& who) {
    server.AdvanceMatches(now);
    const Reply reply = Call(who[0]->session, "party_game_create_kkr",
                             R"({"ghostType":"ghost_030","difficulty":3,"matchName":"Haunt","maxPlayer":4})");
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
  std::int64_t now = 0;
};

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
  EXPECT_EQ(guest.inbox->Of(5671).back(), "2");
  const json::object ready = Object(guest.inbox->Of(5616).back());
  EXPECT_TRUE(ready.at(host.Id()).as_bool());
  EXPECT_FALSE(ready.at(guest.Id()).as_bool());
  // In the lobby again: ready, and the host may start another round.
  Send(guest, 611);
  Send(host, 617);
  EXPECT_EQ(host.inbox->Of(2617).size(), 2u);
  EXPECT_EQ(guest.inbox->Of(5631).size(), 2u);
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
  Advance(8'000);
  ASSERT_EQ(third.inbox->Of(5680).size(), 1u) << "the picks end after 8 s without them";
  EXPECT_EQ(Object(third.inbox->Of(5680).at(0)).at("players").as_array().size(), 3u);
  EXPECT_EQ(third.inbox->Of(5671).back(), "2");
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

}  // namespace
}  // namespace Lumaville::Server::test
