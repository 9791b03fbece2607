// The room machines against the world: water-all and harvest-all over the plots of the room the
// match is (own room, club room, marital house), with the push of the new states to the others; the
// gacha machines' draws; the club's craft machine set to a recipe, filled, started, claimed and cleaned; every refusal leaves the plots, the machine and the bag
// as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "services/realtime_fixture.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server {
namespace {

namespace json = boost::json;
namespace gs = lv::services::gameserver;
using lv::test::Player;

// A request goes out as 1000 plus its code and is answered as 2000 plus it, so watering is sent as
// 1015 and answered as 2015. The push to the other players is 5015 for both requests, so it
// doesn't follow the request's code.
constexpr std::int64_t kWaterAll = 15;
constexpr std::int64_t kHarvestAll = 17;
// The stored form of a time that is not set. A plot with it in collectedAt has not been collected,
// and a machine with it in craftEndAt has not been started; tests compare it as text, so its exact
// spelling matters.
constexpr const char* kZero = "0001-01-01T00:00:00+00:00";

// The shared ground of the machine tests: a world installed on the realtime fixture's server, a
// clock that stands still, and helpers that write documents directly and read them back. Tests set
// up a state, send one request, then compare the reply with what is stored.
class MachinesTest : public lv::test::RealtimeTest {
 protected:
  // The features are added before the world is installed. The member now takes the server's time
  // before the clock is replaced by one that reads it; the other way round, the server would be
  // asked for a time that is still 0.
  MachinesTest() : world(std::make_unique<World>(server, WorldRules::Load(WorldRules::SourceTreeFile()))) {
    AddFeatures(*world);
    world->Install();
    // The plot pieces' plant.
    WriteSystemObject(server, "Static", "Plants", json::object{{"fip00001__", json::object{{"stamina", 2}}}});
    // The server's clock stands still, so the times a request stamps are the test's.
    now = server.Now();
    server.SetClock([this] { return now; });
  }
  // The clock set in the constructor captures this object, while the server belongs to the base
  // class and outlives it. Resetting the clock here keeps the server from reading now after this
  // part of the object is gone.
  ~MachinesTest() override { server.SetClock(nullptr); }

  Player& NewPlayer(const std::string& name) {
    Player& p = AddPlayer(name);
    world->SetUpAccount(p.Id());
    return p;
  }
  // Clearing the received states after the join means that what a test later finds in p.states
  // came after it, which the exact counts of pushes rely on.
  void Join(Player& p, const std::string& match) {
    Await(p.socket->JoinMatchAsync(match));
    Ticks(3);
    p.states.clear();
  }

  // A plot's record: planted `begin` seconds from now, ripe at `ripe`, hungry until `hungryEnd`.
  json::object Plot(std::int64_t begin, std::int64_t ripe, std::int64_t hungryEnd, bool collected = false) {
    // All offsets are in seconds from the frozen now. Hunger begins with the planting, so
    // Plot(-100, 500, 300) has a hunger span of 400 seconds; the protection ends 60 seconds after
    // ripening. An uncollected plot has the zero time in collectedAt, a collected one the second
    // before now.
    return json::object{{"plantBeginAt", IsoTime(now + begin)}, {"plantRipeAt", IsoTime(now + ripe)},
                        {"hungryBeginAt", IsoTime(now + begin)}, {"hungryEndAt", IsoTime(now + hungryEnd)},
                        {"protectedEndAt", IsoTime(now + ripe + 60)},
                        {"collectedAt", collected ? IsoTime(now - 1) : std::string(kZero)},
                        {"resultId", "mat00003__"},             {"seedId", "fip00001__"},
                        {"animationId", 1},                     {"resultAmount", 2}};
  }
  // A room with a plot of each kind: growing, ready, empty, starved, collected.
  json::object MixedPlots() {
    // Each plot differs from its neighbours in what a machine must check. "ready" ripened 100
    // seconds ago and its hunger has 600 seconds left; "collected" has the same times but was
    // taken; "starved" ran out of hunger time 10 seconds ago, 500 seconds before it would ripen.
    return json::object{{"growing", Plot(-100, 500, 300)},   {"ready", Plot(-900, -100, 600)},
                        {"empty", json::object{{"seedId", ""}}}, {"starved", Plot(-900, 500, -10)},
                        {"collected", Plot(-900, -100, 600, true)}};
  }
  // The room's floor of that zone with a plot piece under the id of each of the plots.
  void PlacePlots(const std::string& collection, const std::string& key, const std::string& owner, const std::string& zone,
                  const json::object& plots) {
    // The keys of the plots become the ids of the floor's pieces. Passing the same plots here and
    // to WritePlots therefore makes the layout and the activity document agree on which plots
    // exist.
    json::array pieces;
    for (const auto& plot : plots) pieces.push_back(json::object{{"id", plot.key()}, {"itemId", "fip00001__"}});
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = collection;
    writes[0].Key = key;
    writes[0].Value = json::serialize(json::object{{zone, json::object{{"areaId", zone}, {"furnitures", std::move(pieces)}}}});
    writes[0].PermissionRead = gs::kStoragePublicRead;
    server.AdminWriteStorage(owner, writes);
  }
  // The owner decides whose plots these are: a player's id for an own room or a member's plots in
  // a club, and an empty owner for the couple's shared document, whose key then carries the group
  // id.
  void WritePlots(const std::string& key, const std::string& owner, const json::object& plots) {
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = "AreaActivities";
    writes[0].Key = key;
    writes[0].Value = json::serialize(json::object{{"areaPlants", plots}});
    writes[0].PermissionRead = gs::kStoragePublicRead;
    server.AdminWriteStorage(owner, writes);
  }
  // Returns the stored text itself, so comparing it before and after a refused request catches any
  // change in it. A document that is not stored reads as an empty string.
  std::string Document(const std::string& key, const std::string& owner) {
    const auto found = server.AdminReadStorage({{"AreaActivities", key, owner}});
    return found.empty() ? std::string() : found.front().Value;
  }
  // Needs a stored document: parsing the empty string that Document gives for a missing one
  // throws, which ends the test. The result is a copy, so it does not follow later writes.
  json::object Plots(const std::string& key, const std::string& owner) {
    return json::parse(Document(key, owner)).at("areaPlants").as_object();
  }
  // An item that was never in the bag counts as 0, the same as an entry whose amount is 0. Tests
  // can therefore ask for items without first putting them there.
  std::int64_t Held(Player& p, const std::string& itemId) {
    const json::object info = PlayerRecords(server).Read(p.Id());
    const json::value* items = info.if_contains("items");
    if (!items || !items->is_object() || !items->as_object().contains(itemId)) return 0;
    return IntMember(items->as_object().at(itemId).as_object(), "amount");
  }

  // The sender's reply envelope to a request of the match.
  json::object Request(Player& p, const std::string& match, std::int64_t code) {
    p.states.clear();
    Await(p.socket->SendMatchStateAsync(match, 1000 + code, R"({"userId":"","furnitureId":"","channelId":1})"));
    Ticks(3);
    EXPECT_EQ(p.states.size(), 1u);
    if (p.states.empty()) return {};
    EXPECT_EQ(p.states.back().OpCode, 2000 + code);
    return json::parse(p.states.back().State).as_object();
  }
  // The way in for requests that are not tied to a match: the procedure runs under the player's
  // own session, and its answer is the same kind of envelope with ok, code and data.
  json::object Procedure(Player& p, const std::string& name, const std::string& payload) {
    return json::parse(server.CallRpc(p.session, name, payload).Payload).as_object();
  }

  // The label is what tells a match which room it is. This one names the player who owns the room;
  // GroupLabel names a group instead, and a match labelled "{}" stands for no room at all.
  std::string RoomLabel(Player& owner) {
    return json::serialize(json::object{{"segment", "MyRoom"}, {"zoneId", "zone_myroom01"}, {"ownerId", owner.Id()}});
  }
  std::string GroupLabel(const char* segment, const char* zone, const std::string& groupId) {
    return json::serialize(json::object{{"segment", segment}, {"zoneId", zone}, {"groupId", groupId}});
  }
  // A club or a couple's group (by the name's mark) as the world makes one, head and members.
  std::string MakeGroup(Player& head, const std::vector<Player*>& members, const std::string& name) {
    // The head is passed apart from the member ids. The kind follows from the name: rfind with
    // position 0 matches just at the start, so a name that begins with the club mark makes a club
    // and any other name makes a couple.
    std::vector<std::string> ids;
    for (Player* member : members) ids.push_back(member->Id());
    const char* kind = name.rfind(kClubMark, 0) == 0 ? kClubKind : kCoupleKind;
    return test::WorldGroup(server, kind, head.Id(), name, ids).Id;
  }

  // ann's own room with mixed plots, ann and her visitor bob in its match.
  std::tuple<Player&, Player&, std::string> OwnRoomWithVisitor() {
    // The plots are stored and placed before anyone joins. Both players are returned by reference,
    // so the caller sees the states that arrive later; bob's list is empty at that point, which
    // lets a test count the pushes he gets from a single request.
    Player& ann = NewPlayer("ann");
    Player& bob = NewPlayer("bob");
    WritePlots("zone_myroom01-1", ann.Id(), MixedPlots());
    PlacePlots("Metadata", "MyroomAreas", ann.Id(), "zone_myroom01", MixedPlots());
    const std::string room = CreateSegmentMatch(server, RoomLabel(ann));
    Join(ann, room);
    Join(bob, room);
    return {ann, bob, room};
  }

  std::unique_ptr<World> world;
  // Seconds, as IsoTime takes them. A test may expect exact stamps such as now + 400 because no
  // time passes between the request and the check.
  std::int64_t now = 0;
};

// Of the five plots just one may be watered: "ready" and "collected" are already ripe, "starved"
// is past its hunger time and "empty" has no seed. The growing plot's hunger ran from -100 to 300,
// so its 400 seconds start again from now.
TEST_F(MachinesTest, WaterAllTendsTheGrowingPlotsOfTheOwnRoomAndShowsThemToTheOthers) {
  auto [ann, bob, room] = OwnRoomWithVisitor();

  const json::object reply = Request(ann, room, kWaterAll);
  ASSERT_TRUE(reply.at("ok").as_bool()) << json::serialize(reply);
  const json::array& answered = reply.at("data").at("responses").as_array();
  ASSERT_EQ(answered.size(), 1u) << "only the growing plot is watered";
  EXPECT_EQ(answered[0].at("furnitureId"), "growing");
  EXPECT_EQ(answered[0].at("action").as_int64(), 5);
  const json::object& watered = answered[0].at("areaPlant").as_object();
  EXPECT_EQ(ParseTime(watered, "hungryBeginAt"), now);
  EXPECT_EQ(ParseTime(watered, "hungryEndAt"), now + 400) << "hunger starts again, as long as before";
  // Objects in Boost.JSON are equal when they hold the same members, in whatever order, so the
  // answer and the stored plot need not be written alike.
  EXPECT_EQ(json::value(watered), Plots("zone_myroom01-1", ann.Id()).at("growing")) << "stored";
  EXPECT_TRUE(reply.at("data").at("rewardSet").at("items").as_object().empty()) << "watering gives nothing";

  // A count of exactly one shows that the visitor gets a single push for the whole room, whose
  // body is the same array of responses that the sender was answered with.
  ASSERT_EQ(bob.states.size(), 1u);
  EXPECT_EQ(bob.states[0].OpCode, 5015);
  EXPECT_EQ(json::parse(bob.states[0].State), json::value(answered));
}

// The plot's resultAmount of 2 must show up in three places that could drift apart: the stored
// bag, the reply's rewardSet, and the playerInfo sent along with it.
TEST_F(MachinesTest, HarvestAllCollectsTheReadyPlotsIntoTheOwnersBag) {
  auto [ann, bob, room] = OwnRoomWithVisitor();

  const json::object reply = Request(ann, room, kHarvestAll);
  ASSERT_TRUE(reply.at("ok").as_bool()) << json::serialize(reply);
  const json::array& answered = reply.at("data").at("responses").as_array();
  ASSERT_EQ(answered.size(), 1u) << "the collected and starved plots are not ready";
  EXPECT_EQ(answered[0].at("furnitureId"), "ready");
  EXPECT_EQ(answered[0].at("action").as_int64(), 3);
  EXPECT_EQ(ParseTime(answered[0].at("areaPlant").as_object(), "collectedAt"), now);
  EXPECT_EQ(Held(ann, "mat00003__"), 2);
  EXPECT_EQ(reply.at("data").at("rewardSet").at("items").at("mat00003__").at("amount").as_int64(), 2);
  EXPECT_EQ(reply.at("data").at("playerInfo").at("items").at("mat00003__").at("amount").as_int64(), 2);
  ASSERT_EQ(bob.states.size(), 1u);
  EXPECT_EQ(bob.states[0].OpCode, 5015);

  // Nothing is ready any more: a second harvest is refused and gives nothing.
  const std::string before = Document("zone_myroom01-1", ann.Id());
  // bob still holds the push of the first harvest. Without this the check that a refusal pushes
  // nothing would fail on that old state.
  bob.states.clear();
  const json::object again = Request(ann, room, kHarvestAll);
  EXPECT_FALSE(again.at("ok").as_bool());
  EXPECT_EQ(again.at("code").as_int64(), 404);
  EXPECT_EQ(Document("zone_myroom01-1", ann.Id()), before);
  EXPECT_EQ(Held(ann, "mat00003__"), 2);
  EXPECT_TRUE(bob.states.empty()) << "no push for a refusal";
}

// The two rooms differ in where their plots live. bob's club plots are under his own id with a
// plain zone key, while the couple's plots have no owner and put the group id in the key. Acting
// for bob in one and ann in the other covers both a member and a head.
TEST_F(MachinesTest, TheClubAndTheMaritalHouseTendTheirOwnDocuments) {
  Player& ann = NewPlayer("ann");
  Player& bob = NewPlayer("bob");
  const std::string club = MakeGroup(ann, {&bob}, "Club:Pond");
  const std::string couple = MakeGroup(ann, {&bob}, "Couple:Ann and Bob");
  // In the club each member has plots of their own; the couple's house has one shared document.
  WritePlots("zone_myclub01-1", bob.Id(), MixedPlots());
  WritePlots(couple + ":zone_coupleroom01-1", "", MixedPlots());
  PlacePlots("ClubMetadata", club + ":ClubArea", "", "zone_myclub01", MixedPlots());
  PlacePlots("MarryMetadata", couple + ":MarryArea", "", "zone_coupleroom01", MixedPlots());

  const std::string clubRoom = CreateSegmentMatch(server, GroupLabel("MyClub", "zone_myclub01", club));
  Join(bob, clubRoom);
  ASSERT_TRUE(Request(bob, clubRoom, kHarvestAll).at("ok").as_bool());
  EXPECT_EQ(Held(bob, "mat00003__"), 2);
  EXPECT_TRUE(ParseTime(Plots("zone_myclub01-1", bob.Id()).at("ready").as_object(), "collectedAt") == now);

  const std::string house = CreateSegmentMatch(server, GroupLabel("MaritalHouse", "zone_coupleroom01", couple));
  Join(ann, house);
  ASSERT_TRUE(Request(ann, house, kWaterAll).at("ok").as_bool());
  EXPECT_EQ(ParseTime(Plots(couple + ":zone_coupleroom01-1", "").at("growing").as_object(), "hungryBeginAt"), now);
}

// cid neither owns the room nor belongs to either group. The third player is needed because ann
// and bob share both the club and the couple.
TEST_F(MachinesTest, PlotsOfARoomTheSenderMayNotTendAreRefusedUnchanged) {
  Player& ann = NewPlayer("ann");
  Player& bob = NewPlayer("bob");
  Player& cid = NewPlayer("cid");
  const std::string club = MakeGroup(ann, {&bob}, "Club:Pond");
  const std::string couple = MakeGroup(ann, {&bob}, "Couple:Ann and Bob");
  WritePlots("zone_myroom01-1", ann.Id(), MixedPlots());
  WritePlots("zone_myclub01-1", cid.Id(), MixedPlots());
  WritePlots(couple + ":zone_coupleroom01-1", "", MixedPlots());
  struct Case {
    const char* name;
    std::string label;
    std::string document;
    std::string owner;
  };
  // Each row pairs a match with the document a wrongly accepted request could change. In the club
  // row the plots are cid's own and one is ready, so the refusal has to come from the missing
  // membership and not from a lack of plots.
  const std::vector<Case> cases = {
      {"a visitor of another's room", RoomLabel(ann), "zone_myroom01-1", ann.Id()},
      {"a stranger in a club room", GroupLabel("MyClub", "zone_myclub01", club), "zone_myclub01-1", cid.Id()},
      {"a stranger in a marital house", GroupLabel("MaritalHouse", "zone_coupleroom01", couple),
       couple + ":zone_coupleroom01-1", ""},
      {"a match that is no room", "{}", "zone_myroom01-1", ann.Id()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string match = CreateSegmentMatch(server, c.label);
    // Joining works even for a stranger, so being present in a match does not give the right to
    // tend its plots; each request has to be checked for itself.
    Join(cid, match);
    const std::string before = Document(c.document, c.owner);
    for (std::int64_t code : {kWaterAll, kHarvestAll}) {
      const json::object reply = Request(cid, match, code);
      EXPECT_FALSE(reply.at("ok").as_bool());
      // The code matters as much as the refusal: a sender who may harvest but finds nothing ready
      // gets 404, so 403 shows that the sender was turned away and not the state of the plots.
      EXPECT_EQ(reply.at("code").as_int64(), 403);
    }
    EXPECT_EQ(Document(c.document, c.owner), before);
    EXPECT_EQ(Held(cid, "mat00003__"), 0);
  }
}

// A club with ann as its head, bob as a member and cid as a stranger, around one craft machine.
// The machine has no field that names its state; the tests set it and read it through itemId and
// craftEndAt together.
class CraftMachineTest : public MachinesTest {
 protected:
  // Members are initialised in the order they are declared, so ann and bob exist by the time
  // MakeGroup uses them for the club. Moving club above the players in the class would pass it
  // references that are not yet bound.
  CraftMachineTest()
      : ann(NewPlayer("ann")), bob(NewPlayer("bob")), cid(NewPlayer("cid")), club(MakeGroup(ann, {&bob}, "Club:Pond")) {}

  // The machine belongs to the club as a whole, so its document has the group id in the key and no
  // owner, unlike the members' plots in the same zone.
  std::string Key() const { return club + ":zone_myclub01-1"; }
  // The machine "m1" with that item, its craft ending and its protection ending so many seconds from now.
  void WriteMachine(const std::string& itemId, std::optional<std::int64_t> end, std::int64_t protectedEnd = -60) {
    // The item and the end choose the state. An item without an end is filling, with an end ahead
    // it is running, and with a past end it is ready to claim; no item with a past end is dirty.
    // An end of -10 gives a craft that ran from -610 to -10. The whole document is replaced, so
    // nothing of an earlier machine is left.
    json::object machine{{"itemId", itemId},
                         {"amount", 2},
                         {"clubPoint", 5},
                         {"craftBeginAt", end ? IsoTime(now + *end - 600) : std::string(kZero)},
                         {"craftEndAt", end ? IsoTime(now + *end) : std::string(kZero)},
                         {"protectedEndAt", IsoTime(now + protectedEnd)},
                         {"collectedAt", kZero},
                         {"storageItems", json::object{{"mat00001__", 3}}}};
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = "AreaActivities";
    writes[0].Key = Key();
    writes[0].Value = json::serialize(json::object{{"areaAdvancedCrafts", json::object{{"m1", machine}}}});
    writes[0].PermissionRead = gs::kStoragePublicRead;
    server.AdminWriteStorage("", writes);
  }
  // Replaces the floor with a protected one. It stays for the rest of the test, since WriteMachine
  // writes another document, so cases that follow it in a table also run on a protected floor.
  void ProtectFloor() {
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = "ClubMetadata";
    writes[0].Key = club + ":ClubArea";
    writes[0].Value = R"({"zone_myclub01":{"areaId":"zone_myclub01","isProtected":true,"furnitures":[]}})";
    writes[0].PermissionRead = gs::kStoragePublicRead;
    server.AdminWriteStorage("", writes);
  }
  std::string Payload(const std::string& machine = "m1") const {
    return json::serialize(json::object{{"groupId", club}, {"areaId", "zone_myclub01"}, {"furnitureUid", machine}});
  }
  // Reads the stored machine afresh at each call and throws if "m1" has no record, so it suits
  // tests where the machine has been set or written before.
  json::object Machine() { return json::parse(Document(Key(), "")).at("areaAdvancedCrafts").at("m1").as_object(); }

  Player& ann;
  Player& bob;
  Player& cid;
  std::string club;
};

// Walks one machine from finished to dirty to idle. bob claims and ann cleans, because any member
// may do either, and each reply is compared with the stored record so that the caller and the
// others see the same state.
TEST_F(CraftMachineTest, AClaimedMachineIsDirtyUntilAMemberCleansIt) {
  WriteMachine("fit00001__", -10);
  const json::object claim = Procedure(bob, "club_advanced_craft_claim", Payload());
  ASSERT_TRUE(claim.at("ok").as_bool()) << json::serialize(claim);
  EXPECT_EQ(Held(bob, "fit00001__"), 2);
  EXPECT_EQ(claim.at("data").at("rewardSet").at("items").at("fit00001__").at("amount").as_int64(), 2);
  const json::object& dirty = claim.at("data").at("areaAdvancedCraft").as_object();
  EXPECT_EQ(dirty.at("itemId"), "");
  EXPECT_EQ(ParseTime(dirty, "craftEndAt"), now - 10) << "a finished craft without its item reads as dirty";
  EXPECT_EQ(json::value(Machine()), json::value(dirty)) << "what every other member reads now";

  // ann is a member, so her refusal comes from the state alone. Its code is 409, apart from the
  // 403 that a running or filling machine answers, and nothing reaches her bag.
  const json::object twice = Procedure(ann, "club_advanced_craft_claim", Payload());
  EXPECT_EQ(twice.at("code").as_int64(), 409);
  EXPECT_EQ(Held(ann, "fit00001__"), 0);

  const json::object clean = Procedure(ann, "club_advanced_craft_clean", Payload());
  ASSERT_TRUE(clean.at("ok").as_bool()) << json::serialize(clean);
  const json::object idle = Machine();
  EXPECT_EQ(idle.at("itemId"), "");
  EXPECT_EQ(idle.at("craftEndAt"), kZero) << "not started: idle";
  EXPECT_TRUE(idle.at("storageItems").as_object().empty());
  EXPECT_EQ(json::value(idle), clean.at("data").at("areaAdvancedCraft"));
  EXPECT_EQ(Procedure(ann, "club_advanced_craft_clean", Payload()).at("code").as_int64(), 403) << "idle already";
}

// Each row spoils one condition of a request that would otherwise pass: the craft's state, the
// caller, the floor, the machine's id or the payload. A new row should do the same, so that its
// code can be traced to a single cause.
TEST_F(CraftMachineTest, AClaimOrCleanTheMachineDoesNotAllowChangesNothing) {
  struct Case {
    const char* name;
    std::string itemId;
    std::optional<std::int64_t> end;
    std::int64_t protectedEnd;
    bool protectedFloor;
    Player* caller;
    const char* procedure;
    std::string payload;
    std::int64_t code;
  };
  const std::vector<Case> cases = {
      {"a running craft", "fit00001__", 100, -60, false, &bob, "club_advanced_craft_claim", Payload(), 403},
      {"a machine filling its materials", "fit00001__", std::nullopt, -60, false, &bob, "club_advanced_craft_claim",
       Payload(), 403},
      {"a stranger before the protection ends", "fit00001__", -10, 60, false, &cid, "club_advanced_craft_claim",
       Payload(), 403},
      {"a stranger on a protected floor", "fit00001__", -10, -60, true, &cid, "club_advanced_craft_claim", Payload(),
       403},
      {"an unknown machine", "fit00001__", -10, -60, false, &bob, "club_advanced_craft_claim", Payload("m2"), 404},
      {"no machine named", "fit00001__", -10, -60, false, &bob, "club_advanced_craft_claim",
       R"({"groupId":"x","areaId":"zone_myclub01"})", 400},
      {"a stranger cleaning", "", -10, -60, false, &cid, "club_advanced_craft_clean", Payload(), 403},
      {"cleaning a machine that holds its item", "fit00001__", -10, -60, false, &bob, "club_advanced_craft_clean",
       Payload(), 403},
      {"cleaning a running craft", "", 100, -60, false, &bob, "club_advanced_craft_clean", Payload(), 403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The machine is written anew for each case, so no row depends on what an earlier one did to
    // it. The snapshot comes after all the setup, which leaves the request as the one thing that
    // could change the document.
    WriteMachine(c.itemId, c.end, c.protectedEnd);
    if (c.protectedFloor) ProtectFloor();
    const std::string before = Document(Key(), "");
    const json::object reply = Procedure(*c.caller, c.procedure, c.payload);
    EXPECT_FALSE(reply.at("ok").as_bool());
    EXPECT_EQ(reply.at("code").as_int64(), c.code);
    EXPECT_EQ(Document(Key(), ""), before);
    EXPECT_EQ(Held(*c.caller, "fit00001__"), 0);
  }
}

// The protection ended one second ago, the nearest past time the offsets allow. The same stranger
// is refused in the table above while 60 seconds are left, so the two tests bracket the limit.
TEST_F(CraftMachineTest, AStrangerMayClaimOnceTheProtectionHasEnded) {
  WriteMachine("fit00001__", -10, -1);
  ASSERT_TRUE(Procedure(cid, "club_advanced_craft_claim", Payload()).at("ok").as_bool());
  EXPECT_EQ(Held(cid, "fit00001__"), 2);
}

// The club's floor with the craft bench "m1", so that its recipes apply.
class CraftRecipeTest : public CraftMachineTest {
 protected:
  // The recipes come from the shipped tables, and the floor ties the id "m1" to the bench item
  // they are looked up for. No machine record is written, so a test starts with a bench that is
  // placed but idle.
  CraftRecipeTest() {
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = "ClubMetadata";
    writes[0].Key = club + ":ClubArea";
    writes[0].Value = R"({"zone_myclub01":{"areaId":"zone_myclub01","furnitures":[{"id":"m1","itemId":"fii00003__"}]}})";
    writes[0].PermissionRead = gs::kStoragePublicRead;
    server.AdminWriteStorage("", writes);
  }
  // Sets the entry instead of adding to it: Give with 5 leaves exactly 5, whatever was held
  // before. A locked entry counts as held but may not be spent.
  void Give(Player& p, const std::string& itemId, std::int64_t amount, bool locked = false) {
    PlayerRecords records(server);
    json::object info = records.Read(p.Id());
    ObjectMember(info, "items")[itemId] = json::object{{"amount", amount}, {"isLocked", locked}};
    records.Write(p.Id(), info);
  }
  // Members of extra replace those of the same name in the basic payload, so a case can change a
  // field as well as add one.
  std::string With(const json::object& extra, const std::string& machine = "m1") const {
    json::object payload = json::parse(Payload(machine)).as_object();
    for (const auto& [key, value] : extra) payload[key] = value;
    return json::serialize(payload);
  }
  std::string Recipe(const std::string& itemId = "fit00001__", const std::string& machine = "m1") const {
    return With(json::object{{"itemId", itemId}}, machine);
  }
  std::string Fill(const std::string& material, std::int64_t amount) const {
    return With(json::object{{"itemId", "fit00001__"}, {"fillItemId", material}, {"fillItemAmount", amount}});
  }
};

// The recipe takes 3 of mat00001__ and 2 of mat00002__. Filling and starting are open to different
// members: bob pays for the materials and ann starts the craft.
TEST_F(CraftRecipeTest, AMemberSetsARecipeFillsItsMaterialsAndStartsTheCraft) {
  Give(bob, "mat00001__", 5);
  Give(bob, "mat00002__", 2);
  const json::object set = Procedure(bob, "club_advanced_craft_set", Recipe());
  ASSERT_TRUE(set.at("ok").as_bool()) << json::serialize(set);
  EXPECT_EQ(Machine().at("itemId"), "fit00001__");
  EXPECT_EQ(Machine().at("craftEndAt"), kZero) << "filling: not started";
  EXPECT_EQ(json::value(Machine()), set.at("data").at("areaAdvancedCraft"));
  EXPECT_EQ(Procedure(ann, "club_advanced_craft_set", Recipe()).at("code").as_int64(), 403) << "no longer idle";

  // bob holds 5, so the 4 could be paid; the refusal is 400 because the recipe takes 3, not the
  // 402 for holding too little. The next fill of 3 leaves him 2.
  EXPECT_EQ(Procedure(bob, "club_advanced_craft_fill", Fill("mat00001__", 4)).at("code").as_int64(), 400)
      << "more than the recipe takes";
  const json::object fill = Procedure(bob, "club_advanced_craft_fill", Fill("mat00001__", 3));
  ASSERT_TRUE(fill.at("ok").as_bool()) << json::serialize(fill);
  EXPECT_EQ(Held(bob, "mat00001__"), 2);
  // finalItems gives what is left in the bag after the request, here 5 - 3 = 2, and not the amount
  // that was moved.
  EXPECT_EQ(fill.at("data").at("rewardSet").at("finalItems").at("mat00001__").at("amount").as_int64(), 2);
  EXPECT_EQ(Machine().at("storageItems").at("mat00001__").as_int64(), 3);
  EXPECT_EQ(Procedure(bob, "club_advanced_craft_craft", Recipe()).at("code").as_int64(), 403) << "the nails are missing";

  ASSERT_TRUE(Procedure(bob, "club_advanced_craft_fill", Fill("mat00002__", 2)).at("ok").as_bool());
  const json::object craft = Procedure(ann, "club_advanced_craft_craft", Recipe());
  ASSERT_TRUE(craft.at("ok").as_bool()) << json::serialize(craft);
  const json::object running = Machine();
  EXPECT_EQ(ParseTime(running, "craftBeginAt"), now);
  EXPECT_EQ(ParseTime(running, "craftEndAt"), now + 3600) << "the recipe's time";
  // The protection counts from the end of the craft, not from its start: 3600 seconds of crafting
  // and 600 of protection put it at now + 4200.
  EXPECT_EQ(ParseTime(running, "protectedEndAt"), now + 3600 + 600) << "then the club's for its protection time";
  EXPECT_EQ(json::value(running), craft.at("data").at("areaAdvancedCraft"));
  EXPECT_EQ(Procedure(bob, "club_advanced_craft_fill", Fill("mat00001__", 1)).at("code").as_int64(), 403)
      << "a running craft takes nothing more";
  EXPECT_EQ(Procedure(bob, "club_advanced_craft_clean", Payload()).at("code").as_int64(), 403)
      << "a running craft is not abandoned";
}

// ann may abandon what bob has paid for. All 3 of his mat00001__ are in the machine at that point,
// and cleaning empties the storage without giving any back.
TEST_F(CraftRecipeTest, AbandoningAFillingRecipeMakesTheMachineIdle) {
  Give(bob, "mat00001__", 3);
  ASSERT_TRUE(Procedure(bob, "club_advanced_craft_set", Recipe()).at("ok").as_bool());
  ASSERT_TRUE(Procedure(bob, "club_advanced_craft_fill", Fill("mat00001__", 3)).at("ok").as_bool());
  const json::object clean = Procedure(ann, "club_advanced_craft_clean", Payload());
  ASSERT_TRUE(clean.at("ok").as_bool()) << json::serialize(clean);
  EXPECT_EQ(Machine().at("itemId"), "");
  EXPECT_TRUE(Machine().at("storageItems").as_object().empty());
  EXPECT_EQ(Held(bob, "mat00001__"), 0) << "the stored materials are spent";
}

TEST_F(CraftRecipeTest, ARecipeRequestTheMachineDoesNotAllowChangesNothing) {
  // The two materials make two different refusals possible: mat00001__ can be spent, while
  // mat00002__ is held in the needed amount but locked, so that 403 cannot be mistaken for a
  // shortage.
  Give(bob, "mat00001__", 5);
  Give(bob, "mat00002__", 2, true);
  struct Case {
    const char* name;
    bool filling;
    Player* caller;
    const char* procedure;
    std::string payload;
    std::int64_t code;
  };
  // The filling rows start with 3 of mat00001__ stored. Adding INT64_MAX to that would overflow,
  // so the amount has to be checked without forming the sum; the answer is 400, before what the
  // player holds comes into it. ann holds no mat00002__, which gives the 402.
  const std::vector<Case> cases = {
      {"a stranger's recipe", false, &cid, "club_advanced_craft_set", Recipe(), 403},
      {"a recipe of no machine of this kind", false, &bob, "club_advanced_craft_set", Recipe("fid00001__"), 404},
      {"a recipe whose licence is not held", false, &bob, "club_advanced_craft_set", Recipe("fis00001__"), 403},
      {"a piece not on the floor", false, &bob, "club_advanced_craft_set", Recipe("fit00001__", "m2"), 404},
      {"no recipe named", false, &bob, "club_advanced_craft_set", Payload(), 400},
      {"filling an idle machine", false, &bob, "club_advanced_craft_fill", Fill("mat00001__", 1), 404},
      {"a stranger filling", true, &cid, "club_advanced_craft_fill", Fill("mat00001__", 1), 403},
      {"a material the recipe does not take", true, &bob, "club_advanced_craft_fill", Fill("mat00003__", 1), 400},
      {"more than is held", true, &ann, "club_advanced_craft_fill", Fill("mat00002__", 1), 402},
      {"a locked material", true, &bob, "club_advanced_craft_fill", Fill("mat00002__", 1), 403},
      {"an amount whose sum with what is stored does not fit", true, &bob, "club_advanced_craft_fill",
       Fill("mat00001__", INT64_MAX), 400},
      {"no amount", true, &bob, "club_advanced_craft_fill",
       With(json::object{{"itemId", "fit00001__"}, {"fillItemId", "mat00002__"}}), 400},
      {"another recipe than the machine's", true, &bob, "club_advanced_craft_craft", Recipe("fis00001__"), 403},
      {"a start before the materials are in", true, &bob, "club_advanced_craft_craft", Recipe(), 403},
      {"a stranger starting", true, &cid, "club_advanced_craft_craft", Recipe(), 403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.filling) {
      WriteMachine("fit00001__", std::nullopt);
    } else {
      WriteMachine("", std::nullopt);
      // An idle machine here has no record at all, just its piece on the floor. Setting a recipe
      // can start from that, while filling finds no machine and answers 404.
      std::vector<gs::StorageObjectWrite> writes(1);
      writes[0].Collection = "AreaActivities";
      writes[0].Key = Key();
      writes[0].Value = R"({"areaAdvancedCrafts":{}})";
      writes[0].PermissionRead = gs::kStoragePublicRead;
      server.AdminWriteStorage("", writes);
    }
    const std::string before = Document(Key(), "");
    const json::object reply = Procedure(*c.caller, c.procedure, c.payload);
    EXPECT_FALSE(reply.at("ok").as_bool());
    EXPECT_EQ(reply.at("code").as_int64(), c.code) << reply.at("message").as_string();
    EXPECT_EQ(Document(Key(), ""), before);
    // bob's stock is checked whoever the caller was, since he is the one with something to lose:
    // his 5 must survive every refused fill.
    EXPECT_EQ(Held(bob, "mat00001__"), 5);
  }
}

// A gacha machine's draw in a room's match: the shipped box "gacha_lucky01" (25 currency02 or one
// con00003__ a pull).
class GachaMachineTest : public MachinesTest {
 protected:
  GachaMachineTest() : ann(NewPlayer("ann")) {
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    room = CreateSegmentMatch(server, RoomLabel(ann));
    Join(ann, room);
  }
  // Like Request, but with a payload of the caller's choice, sent as 1010. The reply's own code is
  // not checked here, just that one state came back.
  json::object Draw(const std::string& payload) {
    ann.states.clear();
    Await(ann.socket->SendMatchStateAsync(room, 1000 + 10, payload));
    Ticks(3);
    EXPECT_EQ(ann.states.size(), 1u);
    if (ann.states.empty()) return {};
    return json::parse(ann.states.back().State).as_object();
  }
  std::int64_t Money(const char* currency) {
    return IntMember(PlayerRecords(server).Wallet(ann.Id()), currency);
  }
  // Sets the amount and does not add to it, so Hold with 0 leaves an entry that exists but cannot
  // pay for a ticket pull.
  void Hold(const std::string& itemId, std::int64_t amount) {
    PlayerRecords records(server);
    json::object info = records.Read(ann.Id());
    ObjectMember(info, "items")[itemId] = json::object{{"amount", amount}};
    records.Write(ann.Id(), info);
  }
  // The wallet is read first and written back whole, so the other currencies keep their amounts.
  void SetMoney(std::int64_t amount) {
    PlayerRecords records(server);
    json::object wallet = records.Wallet(ann.Id());
    wallet["currency02"] = amount;
    records.WriteWallet(ann.Id(), wallet);
  }

  Player& ann;
  std::string room;
};

// The draw is not fixed, so the test accepts any reward of the box and works out the expected tier
// itself. If the two pulls give ecs00001__ (1) and cht20002_ff6699_ (2), rewardTier must be 2, the
// higher of the two and not their sum.
TEST_F(GachaMachineTest, APullIsPaidAndGivesOneOfTheBoxsRewardsWithItsTier) {
  SetMoney(60);
  const json::object paid = Draw(R"({"boxId":"gacha_lucky01","useTicket":false,"multiple":2})");
  ASSERT_TRUE(paid.at("ok").as_bool()) << json::serialize(paid);
  EXPECT_EQ(Money("currency02"), 10) << "two pulls of 25";
  const json::object& data = paid.at("data").as_object();
  ASSERT_EQ(data.at("rewards").as_array().size(), 2u);
  std::int64_t best = 0;
  for (const json::value& reward : data.at("rewards").as_array()) {
    const std::string item(reward.at("itemId").as_string());
    const std::map<std::string, std::int64_t> tiers{
        {"cwg00001__", 4}, {"cht20002_ff6699_", 2}, {"ecs00001__", 1}, {"currency01", 0}};
    ASSERT_TRUE(tiers.count(item)) << item << " is none of the box's rewards";
    best = std::max(best, tiers.at(item));
  }
  EXPECT_EQ(data.at("rewardTier").as_int64(), best) << "the best tier drawn";

  // One ticket is held and one pull made, so the ticket count must fall to 0 while the 10 left
  // from the paid pulls stays as it is.
  Hold("con00003__", 1);
  const json::object ticket = Draw(R"({"boxId":"gacha_lucky01","useTicket":true,"multiple":1})");
  ASSERT_TRUE(ticket.at("ok").as_bool()) << json::serialize(ticket);
  EXPECT_EQ(Held(ann, "con00003__"), 0);
  EXPECT_EQ(Money("currency02"), 10) << "a ticket pull costs no money";
}

TEST_F(GachaMachineTest, ADrawThatCannotBePaidOrNamesNoBoxChangesNothing) {
  // 20 is below the price of one pull, 25. That makes the order of the checks visible: a wrongly
  // typed useTicket read as a choice of money would end in 402, and 11 pulls could not be paid
  // either, yet both must answer 400.
  SetMoney(20);
  Hold("con00003__", 0);
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {R"({"boxId":"gacha_lucky01","useTicket":false,"multiple":1})", 402},
      {R"({"boxId":"gacha_lucky01","useTicket":true,"multiple":1})", 402},
      {R"({"boxId":"gacha_none","useTicket":false,"multiple":1})", 404},
      {R"({"boxId":"gacha_lucky01","useTicket":false,"multiple":11})", 400},
      {R"({"useTicket":false,"multiple":1})", 400},
      // A ticket choice of the wrong kind is no choice of money.
      {R"({"boxId":"gacha_lucky01","useTicket":"true","multiple":1})", 400},
      {R"({"boxId":"gacha_lucky01","useTicket":1,"multiple":1})", 400},
      {R"({"boxId":"gacha_lucky01","useTicket":[],"multiple":1})", 400},
      {R"({"boxId":"gacha_lucky01","useTicket":{},"multiple":1})", 400},
  };
  // The box's three items are summed, so a reward given by mistake shows up whichever of them it
  // was, and items held from the start do no harm because the sum is compared with itself.
  const std::int64_t held = Held(ann, "cwg00001__") + Held(ann, "ecs00001__") + Held(ann, "cht20002_ff6699_");
  for (const auto& [payload, code] : cases) {
    SCOPED_TRACE(payload);
    const json::object reply = Draw(payload);
    EXPECT_FALSE(reply.at("ok").as_bool());
    EXPECT_EQ(reply.at("code").as_int64(), code);
    EXPECT_EQ(Money("currency02"), 20);
    EXPECT_EQ(Held(ann, "cwg00001__") + Held(ann, "ecs00001__") + Held(ann, "cht20002_ff6699_"), held);
  }
}

}  // namespace
}  // namespace Lumaville::Server

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Adds nothing to the world fixture but a name of its own for the test below, which checks the
// sample data instead of documents written by hand.
class SampleMachinesTest : public WorldFixture {};

// The sample club's room holds the seeded machine and plots, and the seeds are what the machines act on.
TEST_F(SampleMachinesTest, TheSampleClubHasAFinishedCraftAndEachMemberPlots) {
  SeedSampleWorld(*world);
  const auto somchai = server.AdminFindUserByCustomId("sample-player-somchai");
  const auto malee = server.AdminFindUserByCustomId("sample-player-malee");
  ASSERT_TRUE(somchai && malee);
  const gs::Session reader = SignIn("custom-reader");
  gs::GroupQuery query;
  // The pattern finds the club by the start of its name, because its id is not known before the
  // seeding. The first match is taken, and at(0) throws if there is none.
  query.Name = "Club:%";
  const std::string club = server.ListGroups(reader, query).Groups.at(0).Id;

  const auto layout = server.AdminReadStorage({{"ClubMetadata", club + ":ClubArea", ""}});
  ASSERT_EQ(layout.size(), 1u);
  const std::string floor = layout[0].Value;
  for (const char* piece : {kSampleClubPlots[0], kSampleClubPlots[1], kSampleClubCraftMachine, kSampleClubHarvestMachine,
                            kSampleClubWaterMachine, kSampleClubCapsuleMachine}) {
    EXPECT_NE(floor.find(piece), std::string::npos) << piece << " is placed in the club room";
  }
  // The plots are stored under each member's own id, so both members are looked up; two plots each
  // match the two plot pieces that were just found on the floor.
  for (const std::string& member : {*somchai, *malee}) {
    const auto plots = server.AdminReadStorage({{"AreaActivities", "zone_myclub01-1", member}});
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(json::parse(plots[0].Value).at("areaPlants").as_object().size(), 2u);
  }

  const gs::Session malees = server.AuthenticateCustom("sample-player-malee", std::nullopt, false, {});
  const std::string payload = json::serialize(
      json::object{{"groupId", club}, {"areaId", "zone_myclub01"}, {"furnitureUid", kSampleClubCraftMachine}});
  // This runs the seeded record through the real procedure, so it must be a craft that has ended.
  // The clean after it succeeds because the claim took the item out and left the machine dirty.
  const Reply claim = Call(malees, "club_advanced_craft_claim", payload);
  ASSERT_TRUE(claim.ok) << claim.message;
  EXPECT_TRUE(claim.data.at("rewardSet").at("items").as_object().contains("fit00001__"));
  EXPECT_TRUE(Call(malees, "club_advanced_craft_clean", payload).ok);

  const auto leaders = server.AdminReadStorage({{"Configs", "TopLeaderboards", ""}});
  ASSERT_EQ(leaders.size(), 1u);
  // The seed names the sample leader; a record that later leads the level board takes its place.
  const json::value top = json::parse(leaders[0].Value);
  EXPECT_FALSE(top.at("rank_level").at("userId").as_string().empty());
  EXPECT_EQ(top.at("rank0026").at("userId").as_string(), *somchai) << "the party games' boards keep the seed's leader";
  // The halls of fame draw the leader's look from the entry's metadata: the look the account shows.
  const auto account = server.AdminGetAccount(*somchai);
  ASSERT_TRUE(account);
  const json::value look = json::parse(account->User.Metadata).at("avatar");
  // An empty look is ruled out first, since otherwise two empty avatars would be equal below and
  // the comparison would prove nothing.
  ASSERT_TRUE(look.is_object() && !look.as_object().empty());
  for (const char* board : {"rank0026", "rank0038"}) {
    const json::object& metadata = top.at(board).at("playerMetadata").as_object();
    ASSERT_TRUE(metadata.contains("avatar")) << board;
    EXPECT_EQ(metadata.at("avatar"), look) << board;
  }
  const auto tree = server.AdminReadStorage({{"SystemActivities", "EventChismasActivity", ""}});
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(json::parse(tree[0].Value).at("count").as_int64(), 160000);
}

}  // namespace
}  // namespace Lumaville::Server::test
