// The appearance shops in a segment match: requests 5 and 9 buy an appearance in a colour its
// subtype comes in and wear it, priced by the shops' rule; request 6 draws the appearance gacha in
// the colour asked for. Refusals answer "ok" false and change nothing; a bad payload is an error.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "services/realtime_fixture.hpp"

namespace Lumaville::Server {
namespace {

namespace json = boost::json;
using lv::test::Player;

// Runs the shops through a live match: a player joins the town, sends a request as match state,
// and the helpers read the answer and the stored records. Time stands still unless a test moves
// it.
class AppearanceShopTest : public lv::test::RealtimeTest {
 protected:
  AppearanceShopTest() : world(std::make_unique<World>(server, WorldRules::Load(WorldRules::SourceTreeFile()))) {
    // The master data is seeded and the features are added before the world is installed, and the
    // match is created after that.
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    AddFeatures(*world);
    world->Install();
    // The server's own time is the starting point, so the fixed clock does not jump away from
    // times already stored.
    now = server.Now();
    server.SetClock([this] { return now; });
    town = server.CreateAuthoritativeMatch(kSegmentMatchHandler, R"({"zoneId":"zone_town01"})", {{kMatchZoneParam, "zone_town01"}});
  }
  // The clock function reads a member of this fixture, so it is taken off the server before that
  // member is gone.
  ~AppearanceShopTest() override { server.SetClock(nullptr); }

  // A player in the town, of that gender, with that much money.
  Player& Newcomer(const std::string& name, const char* gender, std::int64_t mint, std::int64_t moon) {
    Player& p = AddPlayer(name);
    // The account is set up first, because the gender and the money are written over the record
    // and wallet that this creates.
    world->SetUpAccount(p.Id());
    PlayerRecords records(server);
    json::object info = records.Read(p.Id());
    ObjectMember(ObjectMember(info, "avatar"), "info")["gender"] = gender;
    // The whole record is written back, so the edit starts from a fresh read to keep the other
    // members as they were.
    records.Write(p.Id(), info);
    json::object wallet = records.Wallet(p.Id());
    wallet["currency01"] = mint;
    wallet["currency02"] = moon;
    records.WriteWallet(p.Id(), wallet);
    // The player joins after the record and the wallet are stored, so the match meets them with
    // the gender and money asked for.
    Await(p.socket->JoinMatchAsync(town));
    Ticks(3);
    return p;
  }
  // The sender's answer to one request: its opcode and envelope.
  std::pair<std::int64_t, json::object> Send(Player& p, std::int64_t code, const std::string& payload) {
    // Earlier states are dropped, so what arrives after the ticks can be counted as the answer to
    // this request.
    p.states.clear();
    // Requests go out as 1000 plus the code. The answer comes back as 2000 plus the code, or 3000
    // plus the code for an error: request 5 gives 2005 or 3005.
    Await(p.socket->SendMatchStateAsync(town, 1000 + code, payload));
    Ticks(3);
    EXPECT_EQ(p.states.size(), 1u);
    // The expectation above does not stop the function, and calling back() on an empty list would
    // be undefined.
    if (p.states.empty()) return {0, {}};
    boost::system::error_code error;
    const json::value answer = json::parse(p.states.back().State, error);
    // An answer that is not a JSON object becomes an empty one, so a test looking up "ok" in it
    // fails there.
    return {p.states.back().OpCode, !error && answer.is_object() ? answer.as_object() : json::object()};
  }
  static std::string Order(const std::string& shopId, const std::vector<std::pair<std::string, std::string>>& lines) {
    json::array items;
    for (const auto& [itemId, colorId] : lines) items.push_back(json::object{{"itemId", itemId}, {"colorId", colorId}});
    return json::serialize(json::object{{"shopId", shopId}, {"items", std::move(items)}});
  }
  json::object Info(Player& p) { return PlayerRecords(server).Read(p.Id()); }
  // Record and wallet together, as text, so one comparison covers the items, the worn looks and
  // the money.
  std::string Snapshot(Player& p) {
    PlayerRecords records(server);
    return json::serialize(records.Read(p.Id())) + json::serialize(records.Wallet(p.Id()));
  }
  static std::string Worn(const json::object& info, const char* subtype) {
    return std::string(info.at("avatar").at("appearances").at(subtype).as_string());
  }

  std::unique_ptr<World> world;
  std::int64_t now = 0;
  std::string town;
};

TEST_F(AppearanceShopTest, AnAppearanceIsBoughtInAColourOfItsSubtypeAndWornAtOnce) {
  Player& ann = Newcomer("ann", "male", 500, 0);
  // The salon (5) and the colour bar (9) both sell the short crop for 120 mint.
  const auto [code, reply] = Send(ann, 5, Order("shop_app_00001", {{"ahr10001__", "e2991a"}}));
  EXPECT_EQ(code, 2005);
  ASSERT_TRUE(reply.at("ok").as_bool()) << json::serialize(reply);
  const json::object info = Info(ann);
  // The colour goes between the two underscores of the item's id: ahr10001__ in e2991a becomes
  // ahr10001_e2991a_. That full id is what is owned and worn.
  EXPECT_EQ(Worn(info, "hair"), "ahr10001_e2991a_");
  EXPECT_EQ(IntMember(info.at("items").at("ahr10001_e2991a_").as_object(), "amount"), 1);
  // 500 less the price of 120 leaves 380.
  EXPECT_EQ(IntMember(PlayerRecords(server).Wallet(ann.Id()), "currency01"), 380);
  const json::object& rewardSet = reply.at("data").at("rewardSet").as_object();
  // The change set holds the difference, negative for a payment, not the new balance.
  EXPECT_EQ(IntMember(rewardSet.at("walletChangeSet").as_object(), "currency01"), -120);
  EXPECT_TRUE(rewardSet.at("finalItems").as_object().contains("ahr10001_e2991a_"));

  // Another colour at the colour bar: a second look, worn instead.
  const auto [colourCode, colour] = Send(ann, 9, Order("shop_appcolor_00001", {{"ahr10001__", "5585e5_"}}));
  EXPECT_EQ(colourCode, 2009);
  ASSERT_TRUE(colour.at("ok").as_bool()) << json::serialize(colour);
  EXPECT_EQ(Worn(Info(ann), "hair"), "ahr10001_5585e5_");
  // The second colour costs the full price again: 380 less 120 is 260.
  EXPECT_EQ(IntMember(PlayerRecords(server).Wallet(ann.Id()), "currency01"), 260);
}

TEST_F(AppearanceShopTest, RefusalsAnswerNotOkAndChangeNothing) {
  // 150 mint pays for one crop at 120 and leaves 30, too little for another.
  Player& ann = Newcomer("ann", "male", 150, 0);
  // This purchase has to succeed, since the first case below depends on the look being owned.
  ASSERT_TRUE(Send(ann, 5, Order("shop_app_00001", {{"ahr10001__", "e2991a"}})).second.at("ok").as_bool());
  struct Case {
    const char* name;
    std::int64_t code;
    std::string payload;
  };
  const std::vector<Case> cases = {
      {"the look already owned", 5, Order("shop_app_00001", {{"ahr10001__", "e2991a"}})},
      {"a colour hair does not come in", 5, Order("shop_app_00001", {{"ahr10001__", "123456"}})},
      {"too little money", 9, Order("shop_appcolor_00001", {{"ahr10001__", "222222"}})},
      {"the other gender's hair", 5, Order("shop_app_00001", {{"ahr20001__", "222222"}})},
      {"a colour shop's order sent as an appearance order", 5, Order("shop_appcolor_00001", {{"ahr10001__", "222222"}})},
      {"an item the shop does not sell", 9, Order("shop_appcolor_00001", {{"clw00001__", ""}})},
      {"an empty order", 5, Order("shop_app_00001", {})},
      {"a line twice", 5, Order("shop_app_00001", {{"ahr10001__", "222222"}, {"ahr10001__", "ffffff"}})},
  };
  // Taken after the purchase, so the refusals are measured against the owned look and the 30 mint
  // left.
  const std::string before = Snapshot(ann);
  for (const Case& c : cases) {
    const auto [code, reply] = Send(ann, c.code, c.payload);
    // A refusal still comes under the normal answer code, so a client has to look at "ok" and not
    // just at the opcode.
    EXPECT_EQ(code, 2000 + c.code) << c.name;
    EXPECT_FALSE(reply.at("ok").as_bool()) << c.name;
  }
  EXPECT_EQ(Snapshot(ann), before);
  // A payload that is not JSON is an error of the same code.
  EXPECT_EQ(Send(ann, 5, "{not json").first, 3005);
}

TEST_F(AppearanceShopTest, TheAppearanceGachaDrawsOnceInTheColourAskedForAndIsPaidOnce) {
  // Six pulls at 15 moon cost at most 90, so the 100 never run out and money cannot be the reason
  // for a refusal in the loop.
  Player& ann = Newcomer("ann", "male", 0, 100);
  int looks = 0;
  int currencies = 0;
  for (int pull = 0; pull < 6; ++pull) {
    // Read again before each pull, because whether the last one was paid depends on what it drew.
    const std::int64_t moonBefore = IntMember(PlayerRecords(server).Wallet(ann.Id()), "currency02");
    const auto [code, reply] = Send(ann, 6, R"({"boxId":"gacha_app_hair01","colorId":"39ff14","useTicket":false})");
    EXPECT_EQ(code, 2006);
    if (!reply.at("ok").as_bool()) {
      // Only a look won twice is refused, and then nothing is paid.
      EXPECT_EQ(reply.at("code").as_int64(), 409) << json::serialize(reply);
      EXPECT_EQ(IntMember(PlayerRecords(server).Wallet(ann.Id()), "currency02"), moonBefore);
      // The clock moves on after a refused pull as well, so no two pulls share a time.
      ++now;
      continue;
    }
    EXPECT_EQ(IntMember(PlayerRecords(server).Wallet(ann.Id()), "currency02"), moonBefore - 15);
    const std::string won(reply.at("data").at("rewardItemId").as_string());
    if (won.starts_with("ahr")) {
      ++looks;
      // The first eight characters are the look's own id. What follows must be the colour asked
      // for, between its underscores.
      EXPECT_EQ(won.substr(8), "_39ff14_");
      EXPECT_EQ(Worn(Info(ann), "hair"), won);
    } else {
      ++currencies;
      // Apart from hair, the box may give mint, and the colour plays no part in that prize.
      EXPECT_EQ(won, "currency01");
    }
    ++now;
  }
  // What is drawn is left to chance, so the test asks just that some pull won and not how often
  // each prize came.
  EXPECT_GT(looks + currencies, 0);

  // Without money or tickets, or in a colour hair lacks: refused, nothing changed.
  Player& bob = Newcomer("bob", "male", 0, 0);
  const std::string before = Snapshot(bob);
  EXPECT_FALSE(Send(bob, 6, R"({"boxId":"gacha_app_hair01","colorId":"39ff14","useTicket":false})").second.at("ok").as_bool());
  // Asking to pay by ticket does not help Bob, who holds none, and it must not fall back to money.
  EXPECT_FALSE(Send(bob, 6, R"({"boxId":"gacha_app_hair01","colorId":"39ff14","useTicket":true})").second.at("ok").as_bool());
  EXPECT_FALSE(Send(bob, 6, R"({"boxId":"gacha_none","useTicket":false})").second.at("ok").as_bool());
  EXPECT_EQ(Snapshot(bob), before);
}

}  // namespace
}  // namespace Lumaville::Server
