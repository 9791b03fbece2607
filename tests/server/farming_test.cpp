// The plant requests against the world: a plot of the own room seeded (stamina taken), watered,
// harvested into the bag and cleared, each told to the visitor by its push; every request the
// plot's state or the sender's rights refuse is an error of its code with the plot unchanged; the
// town's public plant harvested by anybody and growing again; its leaf pile swept for the pile's
// stamina, and refused without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "protocol/storage_documents.hpp"
#include "server/masterdata_world.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/world.hpp"
#include "services/realtime_fixture.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server {
namespace {

namespace json = boost::json;
namespace gs = lv::services::gameserver;
using lv::test::Player;

constexpr std::int64_t kSeed = 11, kWater = 12, kHarvest = 13, kClear = 14, kSystemHarvest = 16, kSweep = 20;
// A plot of the own room an account's set-up writes.
constexpr const char* kPlot = kOwnRoomPlots[0];

class FarmingTest : public lv::test::RealtimeTest {
 protected:
  FarmingTest() : world(std::make_unique<World>(server, WorldRules::Load(WorldRules::SourceTreeFile()))) {
    // The plants' master table and the first level's stamina.
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    AddFeatures(*world);
    world->Install();
    now = server.Now();
    server.SetClock([this] { return now; });
  }
  ~FarmingTest() override { server.SetClock(nullptr); }

  Player& NewPlayer(const std::string& name) {
    Player& p = AddPlayer(name);
    world->SetUpAccount(p.Id());
    return p;
  }
  void Join(Player& p, const std::string& match) {
    Await(p.socket->JoinMatchAsync(match));
    Ticks(3);
    p.states.clear();
  }
  std::string Document(const std::string& key, const std::string& owner) {
    const auto found = server.AdminReadStorage({{"AreaActivities", key, owner}});
    return found.empty() ? std::string() : found.front().Value;
  }
  json::object PlotOf(const std::string& key, const std::string& owner, const std::string& id) {
    const std::string text = Document(key, owner);
    if (text.empty()) return {};
    const json::value document = json::parse(text);
    const json::value* plot = document.at("areaPlants").as_object().if_contains(id);
    return plot != nullptr ? plot->as_object() : json::object();
  }
  std::int64_t Stamina(Player& p) {
    return IntMember(PlayerRecords(server).Read(p.Id()).at("stamina").as_object(), "stamina");
  }
  std::int64_t Held(Player& p, const std::string& itemId) {
    const json::object info = PlayerRecords(server).Read(p.Id());
    const json::value* items = info.if_contains("items");
    if (!items || !items->is_object() || !items->as_object().contains(itemId)) return 0;
    return IntMember(items->as_object().at(itemId).as_object(), "amount");
  }
  // What the sender got back: the answer's data, or the error's text (type 3) as {"error": text}.
  json::object Request(Player& p, const std::string& match, std::int64_t code, const std::string& furnitureId,
                       const std::string& seedId = "fip00002__") {
    p.states.clear();
    const std::string payload = json::serialize(json::object{
        {"userId", ""}, {"furnitureId", furnitureId}, {"seedId", seedId}, {"groupId", ""}, {"areaId", ""}, {"channelId", 1}});
    Await(p.socket->SendMatchStateAsync(match, 1000 + code, payload));
    Ticks(3);
    EXPECT_EQ(p.states.size(), 1u);
    if (p.states.empty()) return {};
    if (p.states.back().OpCode == 3000 + code) return json::object{{"error", p.states.back().State}};
    EXPECT_EQ(p.states.back().OpCode, 2000 + code);
    const json::object reply = json::parse(p.states.back().State).as_object();
    EXPECT_TRUE(reply.at("ok").as_bool()) << p.states.back().State;
    return reply.at("data").as_object();
  }
  // The push the other player got of the last request, or an empty object.
  json::object PushTo(Player& p) {
    for (const auto& state : p.states) {
      if (state.OpCode / 1000 == 5) return json::parse(state.State).as_object();
    }
    return {};
  }
  std::int64_t PushCode(Player& p) {
    for (const auto& state : p.states) {
      if (state.OpCode / 1000 == 5) return state.OpCode % 1000;
    }
    return 0;
  }
  std::string RoomLabel(Player& owner) {
    return json::serialize(json::object{{"segment", "MyRoom"}, {"zoneId", "zone_myroom01"}, {"ownerId", owner.Id()}});
  }

  std::unique_ptr<World> world;
  std::int64_t now = 0;
};

TEST_F(FarmingTest, AnOwnRoomsPlotIsSeededWateredHarvestedAndClearedWhileTheVisitorSeesEachStep) {
  Player& ann = NewPlayer("ann");
  Player& bob = NewPlayer("bob");
  const std::string room = CreateSegmentMatch(server, RoomLabel(ann));
  Join(ann, room);
  Join(bob, room);
  const std::string key = "zone_myroom01-1";
  const std::int64_t stamina = Stamina(ann);

  // An empty plot refuses water, harvest and clear.
  for (std::int64_t code : {kWater, kHarvest, kClear}) {
    EXPECT_TRUE(Request(ann, room, code, kPlot).contains("error")) << code;
  }
  EXPECT_TRUE(Request(ann, room, kSeed, kPlot, "mat00001__").contains("error")) << "no plant";

  const json::object seeded = Request(ann, room, kSeed, kPlot);
  EXPECT_EQ(IntMember(seeded, "action"), 1);
  EXPECT_EQ(TextMember(seeded, "furnitureId"), kPlot);
  EXPECT_EQ(Stamina(ann), stamina - 2) << "the plant's stamina";
  EXPECT_EQ(IntMember(seeded.at("rewardSet").as_object(), "consumeStamina"), 2);
  const json::object plot = PlotOf(key, ann.Id(), kPlot);
  EXPECT_EQ(TextMember(plot, "seedId"), "fip00002__");
  EXPECT_EQ(*ParseTime(plot, "plantRipeAt"), now + 40);
  EXPECT_EQ(*ParseTime(plot, "protectedEndAt"), now + 70);
  EXPECT_EQ(PushCode(bob), kSeed);
  EXPECT_FALSE(PushTo(bob).contains("playerInfo")) << "the others learn the plant, not the sender's record";
  EXPECT_TRUE(Request(ann, room, kSeed, kPlot).contains("error")) << "a planted plot";

  // The visitor may not tend the owner's plots.
  EXPECT_TRUE(Request(bob, room, kWater, kPlot).contains("error"));

  now += 30;
  const json::object watered = Request(ann, room, kWater, kPlot);
  EXPECT_EQ(IntMember(watered, "action"), 2);
  EXPECT_EQ(*ParseTime(watered.at("areaPlant").as_object(), "hungryEndAt"), now + 600) << "the window starts again";
  EXPECT_EQ(PushCode(bob), 10);
  EXPECT_TRUE(Request(ann, room, kHarvest, kPlot).contains("error")) << "not ripe";

  now += 40;
  const std::string result = TextMember(PlotOf(key, ann.Id(), kPlot), "resultId");
  ASSERT_FALSE(result.empty());
  const std::int64_t before = Held(ann, result);
  const json::object harvested = Request(ann, room, kHarvest, kPlot);
  EXPECT_EQ(IntMember(harvested, "action"), 3);
  EXPECT_EQ(Held(ann, result), before + 1);
  EXPECT_TRUE(harvested.at("rewardSet").as_object().at("items").as_object().contains(result));
  EXPECT_EQ(PushCode(bob), 10);
  EXPECT_TRUE(Request(ann, room, kHarvest, kPlot).contains("error")) << "harvested once";

  const json::object cleared = Request(ann, room, kClear, kPlot);
  EXPECT_EQ(IntMember(cleared, "action"), 4);
  EXPECT_TRUE(cleared.at("areaPlant").is_null());
  EXPECT_TRUE(PlotOf(key, ann.Id(), kPlot).empty());
  EXPECT_EQ(PushCode(bob), 10);
}

TEST_F(FarmingTest, ANewPlayersOwnRoomComesWithTwoPlotsThatTakeASeed) {
  Player& ann = NewPlayer("ann");
  const auto stored = server.AdminReadStorage({{StorageDocuments::kMetadata, StorageDocuments::kMyroomAreas, ann.Id()}});
  ASSERT_EQ(stored.size(), 1u) << "the room is written when the account is set up";
  const json::value rooms = json::parse(stored.front().Value);
  std::vector<std::string> plots;
  for (const json::value& piece : rooms.at("zone_myroom01").at("furnitures").as_array()) {
    if (piece.at("itemId").as_string() == "fip00002__") plots.emplace_back(piece.at("id").as_string());
  }
  EXPECT_EQ(plots, (std::vector<std::string>{kOwnRoomPlots[0], kOwnRoomPlots[1]}));
  // A second set-up of the account leaves the room as it is.
  world->SetUpAccount(ann.Id());
  EXPECT_EQ(server.AdminReadStorage({{StorageDocuments::kMetadata, StorageDocuments::kMyroomAreas, ann.Id()}}).front().Value,
            stored.front().Value);

  const std::string room = CreateSegmentMatch(server, RoomLabel(ann));
  Join(ann, room);
  const json::object seeded = Request(ann, room, kSeed, kOwnRoomPlots[1]);
  EXPECT_EQ(IntMember(seeded, "action"), 1);
  EXPECT_FALSE(PlotOf("zone_myroom01-1", ann.Id(), kOwnRoomPlots[1]).empty());
}

// A seed goes only into a plot the room holds (a piece of its floor whose item is a plant), and the
// plot grows that piece's own plant: a made-up furniture id, a piece that is no plot and another
// plant are refused with nothing taken. A plot record of a piece the room does not hold (one an
// earlier world let a client make up, or a piece taken away since) is neither watered nor
// harvested, alone or with the others.
TEST_F(FarmingTest, OnlyTheRoomsOwnPlotsTakeTheirSeedAndGiveAHarvest) {
  Player& ann = NewPlayer("ann");
  const std::string room = CreateSegmentMatch(server, RoomLabel(ann));
  Join(ann, room);
  const std::string key = "zone_myroom01-1";
  const std::int64_t stamina = Stamina(ann);
  struct Case {
    const char* what;
    std::string furnitureId;
    std::string seedId;
  };
  const Case refused[] = {
      {"a made-up plot", "f1a70000-0000-4000-8000-000000000011", "fip00002__"},
      {"another made-up plot", "made-up-plot-2", "fip00001__"},
      {"the spawn point", "00000000-0000-0000-0000-000000000001", "fip00002__"},
      {"another plant", kOwnRoomPlots[0], "fip00001__"},
      {"no plant", kOwnRoomPlots[0], ""},
  };
  for (const Case& c : refused) {
    EXPECT_TRUE(Request(ann, room, kSeed, c.furnitureId, c.seedId).contains("error")) << c.what;
    EXPECT_TRUE(Document(key, ann.Id()).empty()) << c.what;
  }
  EXPECT_EQ(Stamina(ann), stamina) << "no stamina taken";

  // A ripe record of a made-up piece beside the room's own growing plot.
  ASSERT_FALSE(Request(ann, room, kSeed, kOwnRoomPlots[1]).contains("error"));
  json::value document = json::parse(Document(key, ann.Id()));
  json::object madeUp = document.at("areaPlants").at(kOwnRoomPlots[1]).as_object();
  madeUp["plantRipeAt"] = IsoTime(now - 1);
  madeUp["resultId"] = "mat00003__";
  document.at("areaPlants").as_object()["made-up-plot"] = madeUp;
  gs::StorageObjectWrite write{"AreaActivities", key, json::serialize(document), "", 2, 0};
  server.AdminWriteStorage(ann.Id(), {write});

  const std::int64_t held = Held(ann, "mat00003__");
  EXPECT_TRUE(Request(ann, room, kWater, "made-up-plot").contains("error"));
  EXPECT_TRUE(Request(ann, room, kHarvest, "made-up-plot").contains("error"));
  constexpr std::int64_t kWaterAll = 15, kHarvestAll = 17;
  const json::object watered = Request(ann, room, kWaterAll, "");
  ASSERT_EQ(watered.at("responses").as_array().size(), 1u);
  EXPECT_EQ(watered.at("responses").as_array()[0].at("furnitureId").as_string(), kOwnRoomPlots[1]);
  now += 41;
  const json::object harvested = Request(ann, room, kHarvestAll, "");
  ASSERT_EQ(harvested.at("responses").as_array().size(), 1u) << "only the room's own plot";
  EXPECT_EQ(harvested.at("responses").as_array()[0].at("furnitureId").as_string(), kOwnRoomPlots[1]);
  EXPECT_EQ(Held(ann, "mat00003__"), held + (TextMember(PlotOf(key, ann.Id(), kOwnRoomPlots[1]), "resultId") == "mat00003__"));
  EXPECT_EQ(TextMember(PlotOf(key, ann.Id(), "made-up-plot"), "collectedAt"), "0001-01-01T00:00:00+00:00");
}

TEST_F(FarmingTest, TheTownsPublicPlantIsHarvestedByAnybodyAndGrowsAgain) {
  SeedSystemAreas(*world);
  Player& ann = NewPlayer("ann");
  Player& bob = NewPlayer("bob");
  const std::string town = CreateSegmentMatch(
      server, json::serialize(json::object{{"segment", "System"}, {"zoneId", "zone_town01"}, {"channel", 1}}));
  Join(ann, town);
  Join(bob, town);
  EXPECT_TRUE(Request(ann, town, kSystemHarvest, "no-such-piece").contains("error"));
  EXPECT_TRUE(Request(ann, town, kSeed, kTownGardenPlant).contains("error")) << "public plants are not seeded";

  const json::object harvested = Request(ann, town, kSystemHarvest, kTownGardenPlant);
  EXPECT_EQ(IntMember(harvested, "action"), 3);
  const json::object& items = harvested.at("rewardSet").as_object().at("items").as_object();
  EXPECT_EQ(items.size(), 1u);
  const json::object& regrown = harvested.at("areaPlant").as_object();
  EXPECT_EQ(*ParseTime(regrown, "plantRipeAt"), now + 120);
  EXPECT_EQ(PushCode(bob), 10);
  EXPECT_EQ(TextMember(PushTo(bob), "furnitureId"), kTownGardenPlant);
  EXPECT_TRUE(Request(bob, town, kSystemHarvest, kTownGardenPlant).contains("error")) << "growing";

  // Who arrives later is told the shared plants with the push 1 (its client cleared its own at the load).
  Player& cid = NewPlayer("cid");
  Await(cid.socket->JoinMatchAsync(town));
  Ticks(3);
  ASSERT_EQ(PushCode(cid), 1);
  const json::object pushed = PushTo(cid);
  const json::object& seen = pushed.at("areaPlants").as_object();
  ASSERT_TRUE(seen.contains(kTownGardenPlant));
  EXPECT_EQ(*ParseTime(seen.at(kTownGardenPlant).as_object(), "plantRipeAt"), now + 120);

  now += 121;
  EXPECT_EQ(IntMember(Request(bob, town, kSystemHarvest, kTownGardenPlant), "action"), 3) << "ripe again, for anybody";
  // A room's plot is not harvested as a public plant.
  const std::string room = CreateSegmentMatch(server, RoomLabel(ann));
  Join(ann, room);
  EXPECT_TRUE(Request(ann, room, kSystemHarvest, kPlot).contains("error"));
  // A room without plants sends nothing on arrival.
  Await(bob.socket->JoinMatchAsync(room));
  Ticks(3);
  EXPECT_EQ(PushCode(bob), 0);
}

// The pile's stamina (its plant's, which the sweep's minigame asks of the player) is taken by the
// world too: a client that skips its own check is refused, and nothing changes.
TEST_F(FarmingTest, TheTownsLeafPileIsSweptForItsStaminaAndRefusedWithoutIt) {
  SeedSystemAreas(*world);
  Player& ann = NewPlayer("ann");
  Player& bob = NewPlayer("bob");
  const std::string town = CreateSegmentMatch(
      server, json::serialize(json::object{{"segment", "System"}, {"zoneId", "zone_town01"}, {"channel", 1}}));
  Join(ann, town);
  Join(bob, town);
  PlayerRecords records(server);
  json::object tired = records.Read(bob.Id());
  tired["stamina"].as_object()["stamina"] = 0;
  records.Write(bob.Id(), tired);
  const json::object refused = Request(bob, town, kSweep, kTownLeafPile);
  EXPECT_TRUE(refused.contains("error")) << "no stamina, no sweep";
  EXPECT_EQ(Stamina(bob), 0);
  EXPECT_TRUE(PlotOf("zone_town01-1", "", kTownLeafPile).empty()) << "the pile is still full";
  EXPECT_EQ(PushCode(ann), 0);

  const std::int64_t before = Stamina(ann);
  const json::object swept = Request(ann, town, kSweep, kTownLeafPile);
  ASSERT_FALSE(swept.contains("error")) << swept;
  EXPECT_EQ(Stamina(ann), before - 1) << "the pile's plant costs one";
  EXPECT_EQ(IntMember(swept.at("rewardSet").as_object(), "consumeStamina"), 1);
  EXPECT_EQ(IntMember(swept.at("playerInfo").as_object().at("stamina").as_object(), "stamina"), before - 1);
  EXPECT_EQ(swept.at("rewardSet").as_object().at("items").as_object().size(), 1u);
  EXPECT_EQ(PushCode(bob), 10);
  // A public plant's harvest takes none.
  const std::int64_t beforeHarvest = Stamina(ann);
  ASSERT_FALSE(Request(ann, town, kSystemHarvest, kTownGardenPlant).contains("error"));
  EXPECT_EQ(Stamina(ann), beforeHarvest);
}


// The world tells the room's match when a plot's growing time ends: each presence that sees the
// plot gets it once, at the second it ripens, one plot alone as the push 30 and the plots ripening
// together as the push 31; a plot that starves before then finishes nothing.
class FarmingFinishTest : public FarmingTest {
 protected:
  // One tick of the matches on their own clock (each half a second after the last).
  void Step() {
    matchMs += 500;
    server.AdvanceMatches(matchMs);
    Ticks(3);
  }
  // The finish pushes of codes 30 and 31 the player got since the last look.
  std::vector<std::pair<std::int64_t, json::value>> Finishes(Player& p) {
    std::vector<std::pair<std::int64_t, json::value>> found;
    for (const auto& state : p.states) {
      if (state.OpCode == 5030 || state.OpCode == 5031) found.emplace_back(state.OpCode % 1000, json::parse(state.State));
    }
    p.states.clear();
    return found;
  }
  std::int64_t matchMs = 0;
};

TEST_F(FarmingFinishTest, APlotRipeningIsToldOnceToEveryoneInTheRoomAndPlotsRipeningTogetherInOnePush) {
  Player& ann = NewPlayer("ann");
  Player& bob = NewPlayer("bob");
  const std::string room = CreateSegmentMatch(server, RoomLabel(ann));
  Join(ann, room);
  Join(bob, room);
  Step();
  Request(ann, room, kSeed, kOwnRoomPlots[0]);
  bob.states.clear();
  now += 39;
  Step();
  EXPECT_TRUE(Finishes(ann).empty()) << "still growing";
  EXPECT_TRUE(Finishes(bob).empty());

  now += 1;
  Step();
  for (Player* p : {&ann, &bob}) {
    const auto finishes = Finishes(*p);
    ASSERT_EQ(finishes.size(), 1u) << p->Id();
    EXPECT_EQ(finishes[0].first, 30);
    const json::object& push = finishes[0].second.as_object();
    EXPECT_EQ(TextMember(push, "furnitureId"), kOwnRoomPlots[0]);
    EXPECT_EQ(IntMember(push, "action"), 6) << "finish";
    EXPECT_EQ(*ParseTime(push.at("areaPlant").as_object(), "plantRipeAt"), now);
  }
  now += 5;
  Step();
  Step();
  EXPECT_TRUE(Finishes(ann).empty()) << "told once";

  // Both plots seeded at one second ripen together: one push with both.
  Request(ann, room, kHarvest, kOwnRoomPlots[0]);
  Request(ann, room, kClear, kOwnRoomPlots[0]);
  Request(ann, room, kSeed, kOwnRoomPlots[0]);
  Request(ann, room, kSeed, kOwnRoomPlots[1]);
  bob.states.clear();
  now += 40;
  Step();
  const auto together = Finishes(bob);
  ASSERT_EQ(together.size(), 1u);
  EXPECT_EQ(together[0].first, 31);
  ASSERT_TRUE(together[0].second.is_array());
  std::vector<std::string> ids;
  for (const json::value& entry : together[0].second.as_array()) {
    ids.emplace_back(TextMember(entry.as_object(), "furnitureId"));
    EXPECT_EQ(IntMember(entry.as_object(), "action"), 6);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{kOwnRoomPlots[0], kOwnRoomPlots[1]}));
}

TEST_F(FarmingFinishTest, APlotThatStarvesBeforeItsTimeFinishesNothing) {
  Player& ann = NewPlayer("ann");
  const std::string room = CreateSegmentMatch(server, RoomLabel(ann));
  Join(ann, room);
  Step();
  Request(ann, room, kSeed, kOwnRoomPlots[0]);
  // The plot's record starves before its ripeness (its hunger window ends first).
  json::value document = json::parse(Document("zone_myroom01-1", ann.Id()));
  json::object& plot = document.at("areaPlants").as_object().at(kOwnRoomPlots[0]).as_object();
  plot["hungryEndAt"] = IsoTime(now + 10);
  WritePublicDocument(server, AreaDocument{"AreaActivities", "zone_myroom01-1", ann.Id()}, document.as_object());
  Step();
  now += 60;
  Step();
  EXPECT_TRUE(Finishes(ann).empty()) << "a dead plant ripens to nothing";
}

}  // namespace
}  // namespace Lumaville::Server
