// Room layouts against the embedded world on the virtual clock: a segment's layout read from the
// storage document of its kind (an own room, a club floor, a marital house, a system area) with its
// floor count, the defaults of floors never saved, a failed read as an error; saves by the type
// recorded for build mode, accepted and refused, read back from the world's storage, with the
// protection flag and end times sent as last read.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "net/response_error_type.hpp"
#include "player/player_data.hpp"
#include "room/interaction/world_control.hpp"
#include "room/room_manager.hpp"
#include "core/time_utils.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "support/game/world_groups.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/segment.hpp"
#include "world/travel/travel_fixture.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
using lv::engine::Task;
using SaveResult = std::pair<bool, ResponseErrorType>;

// Owner id passed to Load for club floors, marital houses and system areas. Their storage
// documents are written under an empty owner id instead, so the two must not be swapped between
// Load and Store.
constexpr const char* kSystemOwner = "00000000-0000-0000-0000-000000000000";
// The piece that saves are tried with. An ordinary player's save of it passes only when the server
// record holds one, and a club's save when the club's metadata does, so each such test grants it
// first or expects a refusal.
constexpr const char* kTable = "fit00001__";

// Rotation is 1 where the default spawn point has 0, so a test can tell that the stored value was
// read and not filled in.
json::object Piece(const std::string& id, const std::string& itemId, int x, int y) {
  return json::object{{"id", id}, {"itemId", itemId}, {"position", json::object{{"x", x}, {"y", y}}},
                      {"rotation", 1}, {"height", 0}};
}

// The background, walking area and floor ids equal those of the default own room. A test that must
// tell a stored floor from a default one therefore has to pass another wall id or look at the
// pieces.
json::object Floor(const std::string& zoneId, const std::string& wallId, std::vector<json::object> pieces) {
  json::array list;
  for (json::object& piece : pieces) list.push_back(std::move(piece));
  return json::object{{"areaId", zoneId},   {"backgroundId", "fob00001__"}, {"walkingAreaId", "fow00001__"},
                      {"wallId", wallId},   {"floorId", "fif00001__"},      {"isProtected", false},
                      {"furnitures", std::move(list)}};
}

// Tests write documents with Store, open a segment with Load, change the shown layout and send it
// with Save, then compare the manager's layouts with what Stored reads back. Save works on the
// segment that was loaded last, so a Load has to come before it. The area data, the server time
// and the editing flag are static and outlive a test, which is why set-up and tear-down both deal
// with them.
class RoomLayoutTest : public lv::test::TravelFixture {
 protected:
  // The world checks saved pieces against its master data.
  RoomLayoutTest() {
    AreaData::ResetForTests();
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    // The end times used by the protection test are later than this: the protection ends exactly
    // seven days on, at 2027-01-03 12:00 in the same offset. An earlier end time would make that
    // test about expired protection.
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
  }
  void TearDown() override {
    TimeUtils::ResetForTests();
    RoomManager::IsEditing = false;
    AreaData::ResetForTests();
    TravelFixture::TearDown();
  }

  // Goes through the level at each call, because the mid-load test destroys the level and makes
  // another. A reference kept across that would belong to the old one.
  RoomManager& Room() { return level->RoomManager; }

  // Writes straight to the world's storage, past the checks a save goes through, so a layout may
  // hold pieces nobody owns. A later write to the same key replaces the whole document, which
  // means all floors of a room go in one call.
  void Store(const std::string& collection, const std::string& key, const std::string& ownerId, const json::object& value) {
    Lumaville::Server::WritePublicDocument(server, {collection, key, ownerId}, value);
  }
  // An absent document and an empty one both come back as an empty object. Tests that expect
  // nothing to be stored rely on this.
  json::object Stored(const std::string& collection, const std::string& key, const std::string& ownerId) {
    const std::vector<gs::StorageObject> objects = server.AdminReadStorage({gs::StorageObjectId{collection, key, ownerId, ""}});
    return objects.empty() ? json::object() : json::parse(objects.front().Value).as_object();
  }
  // The account set-up writes a new player's own room (its spawn point and plots): taken away, the
  // player's room is one never saved, as a player's who began before the world wrote rooms.
  void ForgetOwnRoom(const std::string& userId) {
    server.AdminDeleteStorage({gs::StorageObjectId{"Metadata", "MyroomAreas", userId, ""}});
  }
  // A failed ASSERT here leaves only this helper and the test goes on, so tests check the layout
  // again before they use it. GetResult rethrows what the load failed with, so a test of a failing
  // load has to drive the task itself.
  void Load(const std::string& zone, const std::string& owner, const std::string& key = "") {
    Task<void> load = level->LoadSegmentAsync(zone, owner, 1, key);
    ASSERT_TRUE(Drive(load));
    load.GetResult();
  }
  // The type is set before the save starts, since the save picks its request by it. The check is
  // an EXPECT because ASSERT returns without a value and cannot be used in a function that returns
  // one.
  SaveResult Save(SegmentType type) {
    Room().SetEditSegmentType(type);
    Task<SaveResult> save = Room().SaveCurrentRoomDataAsync();
    EXPECT_TRUE(Drive(save));
    return save.GetResult();
  }
  // Changes the server's record and leaves the client's PlayerData alone. The amount is set, not
  // added, and the rest of the record is written back as it was read.
  void GiveServerItem(const std::string& userId, const std::string& itemId, std::int64_t amount) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(userId);
    Server::ObjectMember(Server::ObjectMember(info, "items"), itemId)["amount"] = amount;
    records.Write(userId, info);
  }
  // Adds to the shown layout, which is the one a save sends. The last saved layout keeps its count
  // until a save is accepted. Rotation and height stay at the defaults of the type.
  static void AddShownPiece(RoomManager& room, const std::string& id, const std::string& itemId, int x, int y) {
    auto piece = std::make_shared<FurnitureInstanceData>();
    piece->id = id;
    piece->itemId = itemId;
    piece->position = CellPosition{x, y};
    room.ShownRoomData()->Furnitures.push_back(std::move(piece));
  }
  // A club of the leader as the world makes one, with those members.
  std::string ClubOf(const gs::Session& leader, const std::string& name, const std::vector<std::string>& members = {}) {
    return lv::test::WorldClub(server, leader.UserId, "Club:" + name, members).Id;
  }
};

// With the document gone the look and the single spawn point have to come from defaults, and the
// floor count is still 1, not 0.
TEST_F(RoomLayoutTest, AnOwnFloorNeverSavedLoadsAsTheDefaultRoomWithOneFloor) {
  ForgetOwnRoom(session.UserId);
  Load("zone_myroom01", session.UserId);
  const std::shared_ptr<RoomData>& room = Room().CurrentRoomData();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->AreaId, "zone_myroom01");
  EXPECT_EQ(room->WallId, "fiw00001__");
  EXPECT_EQ(room->FloorId, "fif00001__");
  EXPECT_EQ(room->BackgroundId, "fob00001__");
  EXPECT_EQ(room->WalkingAreaId, "fow00001__");
  ASSERT_EQ(room->Furnitures.size(), 1u);
  const FurnitureInstanceData& spawn = *room->Furnitures[0];
  EXPECT_EQ(spawn.itemId, "foe00001__");
  EXPECT_EQ(spawn.position, (CellPosition{22, 0}));
  EXPECT_EQ(spawn.rotation, 0);
  EXPECT_EQ(spawn.height, 0);
  // A GUID in text is 32 hex digits and 4 hyphens, 36 characters. The version digit opens the
  // third group, at index 8 + 1 + 4 + 1 = 14. The size is asserted first so that the indexing
  // below stays in range.
  ASSERT_EQ(spawn.id.size(), 36u);
  EXPECT_EQ(spawn.id[8], '-');
  EXPECT_EQ(spawn.id[14], '4') << "a version-4 GUID";
  EXPECT_EQ(Room().FloorCount(), 1);
  EXPECT_EQ(level->CurrentSegment()->FloorCount(), 1);

  // Another load draws a new id for the default spawn point.
  const std::string first = spawn.id;
  // The first id was copied as a string because spawn refers into the loaded room, which this load
  // may replace.
  Load("zone_myroom01", session.UserId);
  EXPECT_NE(Room().CurrentRoomData()->Furnitures.at(0)->id, first);
}

TEST_F(RoomLayoutTest, ANewPlayersOwnRoomLoadsWithItsSpawnPointAndTwoPlots) {
  Load("zone_myroom01", session.UserId);
  const std::shared_ptr<RoomData>& room = Room().CurrentRoomData();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->WallId, "fiw00001__") << "the default room's look";
  std::vector<std::string> pieces;
  // Item id and piece id are joined into one string, so a single comparison checks the ids, their
  // number and their order.
  for (const auto& piece : room->Furnitures) pieces.push_back(piece->itemId + " " + piece->id);
  EXPECT_EQ(pieces, (std::vector<std::string>{"foe00001__ 00000000-0000-0000-0000-000000000001",
                                              std::string("fip00002__ ") + Server::kOwnRoomPlots[0],
                                              std::string("fip00002__ ") + Server::kOwnRoomPlots[1]}));
  EXPECT_EQ(Room().FloorCount(), 1);
  // The stored room: a second load gives the same ids.
  Load("zone_myroom01", session.UserId);
  EXPECT_EQ(Room().CurrentRoomData()->Furnitures.at(0)->id, "00000000-0000-0000-0000-000000000001");
}

// The documents hold two own floors, three club floors and two marital floors. Own rooms and clubs
// report the number of stored floors, while the marital house reports 1 although its document has
// two.
TEST_F(RoomLayoutTest, StoredFloorsGiveTheLayoutAndTheFloorCountOfEachKindOfRoom) {
  Store("Metadata", "MyroomAreas", session.UserId,
        json::object{{"zone_myroom01", Floor("zone_myroom01", "fiw00002_a3c4f3_", {Piece("p-1", kTable, 3, 4)})},
                     {"zone_myroom02", Floor("zone_myroom02", "fiw00001__", {})}});
  Store("ClubMetadata", "club-1:ClubArea", "",
        json::object{{"zone_myclub01", Floor("zone_myclub01", "fiw00001__", {Piece("c-1", kTable, 1, 1)})},
                     {"zone_myclub02", Floor("zone_myclub02", "fiw00001__", {})},
                     {"zone_myclub03", Floor("zone_myclub03", "fiw00001__", {})}});
  Store("MarryMetadata", "couple-1:MarryArea", "",
        json::object{{"zone_coupleroom01", Floor("zone_coupleroom01", "fiw00001__", {Piece("m-1", kTable, 2, 2)})},
                     {"zone_coupleroom02", Floor("zone_coupleroom02", "fiw00001__", {})}});
  struct Case {
    const char* name;
    const char* zone;
    std::string owner;
    const char* key;
    const char* areaId;  // AreaData::CurrentAreaId
    std::size_t pieces;
    std::int32_t floors;
  };
  // The floor that is not stored gets one piece, the default spawn point, yet its room still
  // counts the two floors that are stored. In the second club case the key is empty and the
  // current area id names the document.
  const Case cases[] = {
      {"an own room's first floor", "zone_myroom01", session.UserId, "", "", 1, 2},
      {"an own room's second floor", "zone_myroom02", session.UserId, "", "", 0, 2},
      {"an own room's floor not stored", "zone_myroom03", session.UserId, "", "", 1, 2},
      {"a club floor by its key", "zone_myclub01", kSystemOwner, "club-1:ClubArea", "", 1, 3},
      {"a club floor by the current area id", "zone_myclub01", kSystemOwner, "", "club-1:ClubArea", 1, 3},
      {"a marital house", "zone_coupleroom01", kSystemOwner, "couple-1:MarryArea", "", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in every case, also to empty, so that the id from the club case does not carry over into
    // the one after it.
    AreaData::CurrentAreaId = c.areaId;
    Load(c.zone, c.owner, c.key);
    ASSERT_TRUE(Room().CurrentRoomData());
    EXPECT_EQ(Room().CurrentRoomData()->AreaId, c.zone);
    EXPECT_EQ(Room().CurrentRoomData()->Furnitures.size(), c.pieces);
    EXPECT_EQ(Room().FloorCount(), c.floors);
    EXPECT_EQ(level->CurrentSegment()->FloorCount(), c.floors);
  }
  Load("zone_myroom01", session.UserId);
  // This wall id differs from the default fiw00001__, so it can only have come from the document.
  EXPECT_EQ(Room().CurrentRoomData()->WallId, "fiw00002_a3c4f3_");
  const FurnitureInstanceData& piece = *Room().CurrentRoomData()->Furnitures.at(0);
  EXPECT_EQ(piece.id, "p-1");
  EXPECT_EQ(piece.position, (CellPosition{3, 4}));
  EXPECT_EQ(piece.rotation, 1);
  // The shown and the last saved layouts start as the loaded one.
  EXPECT_EQ(Room().ShownRoomData()->WallId, "fiw00002_a3c4f3_");
  EXPECT_EQ(Room().PreviousRoomData()->Furnitures.size(), 1u);
}

// The second area is missing from the document. Unlike an own room it gets no spawn point, and its
// wall and floor defaults are other ids than those of an own room.
TEST_F(RoomLayoutTest, ASystemAreaReadsThePublicDocumentAndKeepsTheFloorCount) {
  Store("Configs", "SystemAreas", "",
        json::object{{"zone_town01", Floor("zone_town01", "fiw00000__", {Piece("s-1", kTable, 9, 9)})}});
  Load("zone_town01", kSystemOwner);
  ASSERT_TRUE(Room().CurrentRoomData());
  EXPECT_EQ(Room().CurrentRoomData()->Furnitures.size(), 1u);
  const std::int32_t floors = level->CurrentSegment()->FloorCount();

  Load("zone_town02", kSystemOwner);
  const std::shared_ptr<RoomData>& plain = Room().CurrentRoomData();
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->AreaId, "zone_town02");
  EXPECT_EQ(plain->WallId, "fiw00000__");
  EXPECT_EQ(plain->FloorId, "fif00000__");
  EXPECT_TRUE(plain->Furnitures.empty());
  EXPECT_EQ(level->CurrentSegment()->FloorCount(), floors) << "a system area leaves the floor count";
}

TEST_F(RoomLayoutTest, AFailedReadFaultsTheLoadAndLeavesNoLayout) {
  gs::Fault fault;
  fault.kind = gs::FaultKind::ServerError;
  fault.times = -1;
  server.InjectFault(gs::operation::ReadStorage, fault);
  Task<void> load = level->LoadSegmentAsync("zone_myroom01", session.UserId, 1, "");
  // The load waits on a popup when its reads fail, so each one has to be answered or the loop
  // would not end. Cancel is tried first, and confirm is used for a popup that cannot be
  // cancelled.
  while (!load.IsCompleted()) {
    if (DriveUntilPopup(load) && !NavigatorState::CancelPopup()) NavigatorState::ConfirmPopup();
  }
  EXPECT_THROW(load.GetResult(), StorageReadError);
  // A failed read must not look like a room never saved: falling back to the default here would
  // let a later save overwrite the real layout.
  EXPECT_FALSE(Room().CurrentRoomData());
}

// The plants of an own room are in a document owned by the player. The machines are in one with an
// empty owner, whose key has a colon before the zone, so the two near-identical keys name
// different documents.
TEST_F(RoomLayoutTest, ALoadReadsThePlantsOnceAndTheCraftMachinesEveryTime) {
  AreaData::CurrentZoneId = "zone_myroom01";
  Store("AreaActivities", "zone_myroom01-1", session.UserId,
        json::object{{"areaPlants", json::object{{"plot-1", json::object{{"seedId", "sed00001__"}}}}}});
  Store("AreaActivities", ":zone_myroom01-1", "",
        json::object{{"areaAdvancedCrafts", json::object{{"machine-1", json::object{{"itemId", "mat00001__"}, {"amount", 2}}}}}});
  Load("zone_myroom01", session.UserId);
  ASSERT_TRUE(Room().RoomPlantState->AreaPlantDict().has_value());
  EXPECT_EQ(Room().RoomPlantState->GetPlantStateData("plot-1")->seedId, "sed00001__");
  EXPECT_EQ(Room().RoomCraftState->GetCraftMachineData("machine-1")->amount, 2);

  // A later load reads the machines again but keeps the plants it has.
  Store("AreaActivities", "zone_myroom01-1", session.UserId, json::object{{"areaPlants", json::object()}});
  Store("AreaActivities", ":zone_myroom01-1", "", json::object());
  Load("zone_myroom01", session.UserId);
  EXPECT_TRUE(Room().RoomPlantState->GetPlantStateData("plot-1").has_value());
  EXPECT_TRUE(Room().RoomCraftState->AreaCraftMachineDict()->empty()) << "a document without the member: no machines";
}

// The main scene goes (a return to the title) while a room is still being read and built: the load
// ends with its level, at whichever of its waits it stood, and nothing it left touches what is gone.
TEST_F(RoomLayoutTest, ALevelThatGoesMidLoadEndsItsRoomLoadQuietly) {
  Store("AreaActivities", ":zone_myroom01-1", "",
        json::object{{"areaAdvancedCrafts", json::object{{"machine-1", json::object{{"itemId", "mat00001__"}}}}}});
  AreaData::CurrentZoneId = "zone_myroom01";
  bool finishedBeforeTheLevelWent = false;
  // Each round lets the load run one tick longer than the last before the level goes: none in the
  // first round, three in the fourth, and so on until a load finishes within its ticks. That way
  // every tick of the load is tried as the moment of the cut. The limit of 200 keeps a load that
  // hangs from looping forever.
  for (int ticks = 0; ticks < 200 && !finishedBeforeTheLevelWent; ++ticks) {
    Task<void> load = level->LoadSegmentAsync("zone_myroom01", session.UserId, 1, "");
    for (int i = 0; i < ticks && !load.IsCompleted(); ++i) Tick();
    finishedBeforeTheLevelWent = load.IsCompleted();
    level.reset();
    // Gives what the load left pending time to resume while there is no level, which is when a
    // stale access would show. The task itself is still held here and outlives the level.
    Ticks(30);
    // The next round needs a level to load into, and code after the loop finds one too.
    level = std::make_unique<LevelController>(&RoomManager::MakeLevelRoom);
    level->InitializeModule({}, &manager);
  }
  EXPECT_TRUE(finishedBeforeTheLevelWent) << "a load that never ends";
}

// The key starts with the uid of the last joined custom match and the owner is empty, so the
// plants belong to the match and not to the player who loads them.
TEST_F(RoomLayoutTest, AMaritalHousesPlantsAreTheSystemsDocument) {
  AreaData::CurrentZoneId = "zone_coupleroom01";
  AreaData::LastJoinedCustomMatchUid = "wedding-7";
  Store("AreaActivities", "wedding-7:zone_coupleroom01-1", "",
        json::object{{"areaPlants", json::object{{"plot-9", json::object{{"seedId", "sed00002__"}}}}}});
  Load("zone_coupleroom01", kSystemOwner, "couple-1:MarryArea");
  EXPECT_EQ(Room().RoomPlantState->GetKeyId(), "wedding-7:zone_coupleroom01-1");
  EXPECT_EQ(Room().RoomPlantState->GetUserId(), "");
  EXPECT_EQ(Room().RoomPlantState->GetPlantStateData("plot-9")->seedId, "sed00002__");
}

TEST_F(RoomLayoutTest, AnOwnRoomSaveIsReadBackAndMergesThePlayersRecord) {
  // Without this the save would be refused, as in the test of a refused save.
  GiveServerItem(session.UserId, kTable, 1);
  ASSERT_TRUE(PlayerData::PlayerInfo.IsEmpty());
  Load("zone_myroom01", session.UserId);
  // The new player's room as it came (its first piece and the plots), and one piece more.
  ASSERT_TRUE(Room().CurrentRoomData());
  const std::size_t pieces = Room().CurrentRoomData()->Furnitures.size() + 1;
  AddShownPiece(Room(), "new-1", kTable, 6, 6);
  // A wrong area id in the shown layout, to prove that the save replaces it. Sent as it stands, it
  // would put the floor under a key that no load looks up.
  Room().ShownRoomData()->AreaId = "somewhere-else";
  const SaveResult saved = Save(SegmentType::MyRoom);
  EXPECT_TRUE(saved.first);
  EXPECT_EQ(saved.second, ResponseErrorType::None);

  const json::object stored = Stored("Metadata", "MyroomAreas", session.UserId);
  ASSERT_TRUE(stored.contains("zone_myroom01")) << "the area id is forced to the segment's zone";
  EXPECT_EQ(stored.at("zone_myroom01").at("furnitures").as_array().size(), pieces);
  ASSERT_TRUE(Room().CurrentRoomData());
  EXPECT_EQ(Room().CurrentRoomData()->Furnitures.size(), pieces);
  EXPECT_EQ(Room().PreviousRoomData()->Furnitures.size(), pieces) << "the sent layout is the last saved one";
  // The answer's player record is the player's now.
  EXPECT_FALSE(PlayerData::PlayerInfo.IsEmpty()) << "the answer's player record was merged";

  // The checks above look at the manager after the save. This load goes through storage again and
  // shows that the piece was kept, still in last place.
  Load("zone_myroom01", session.UserId);
  EXPECT_EQ(Room().CurrentRoomData()->Furnitures.size(), pieces);
  EXPECT_EQ(Room().CurrentRoomData()->Furnitures.back()->id, "new-1");
}

TEST_F(RoomLayoutTest, AGameMasterSavingAnotherPlayersRoomKeepsTheirOwnRecord) {
  OtherPlayer& owner = AddOtherPlayer("owner");
  // The client's own flag. The server goes by its own record of the player, which is changed
  // separately below, and both must agree for this save.
  PlayerData::PlayerInfo.IsGameMaster = true;
  Load("zone_myroom01", owner.session.UserId);
  ASSERT_TRUE(Room().CurrentRoomData());
  const std::size_t pieces = Room().CurrentRoomData()->Furnitures.size() + 1;
  // No table is granted to either player here, yet the save is accepted, while the same piece is
  // refused to an ordinary player who holds none.
  AddShownPiece(Room(), "gm-1", kTable, 2, 2);
  {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    info["isGameMaster"] = true;
    records.Write(session.UserId, info);
  }
  const SaveResult saved = Save(SegmentType::MyRoom);
  EXPECT_TRUE(saved.first);
  EXPECT_EQ(Stored("Metadata", "MyroomAreas", owner.session.UserId).at("zone_myroom01").at("furnitures").as_array().size(),
            pieces);
  EXPECT_EQ(Room().CurrentRoomData()->Furnitures.size(), pieces);
  EXPECT_EQ(PlayerData::PlayerInfo.BaseLevel.Level, 0) << "no player record was merged (a merge brings level 1)";
}

TEST_F(RoomLayoutTest, ARefusedSaveReportsFailureAndChangesNothing) {
  Load("zone_myroom01", session.UserId);
  // The whole document is kept for comparison, so any change to it would show, not just a new
  // piece.
  const json::object stored = Stored("Metadata", "MyroomAreas", session.UserId);
  const std::size_t pieces = Room().CurrentRoomData()->Furnitures.size();
  AddShownPiece(Room(), "new-1", kTable, 6, 6);  // a table the player does not hold
  const std::shared_ptr<RoomData> before = Room().CurrentRoomData();
  const SaveResult saved = Save(SegmentType::MyRoom);
  // The flag is what tells a refusal from a success here, because the error type is None in both
  // cases. A caller that looked at the error type alone would take this for a saved room.
  EXPECT_FALSE(saved.first);
  EXPECT_EQ(saved.second, ResponseErrorType::None) << "only a club save reports its error type";
  // Compares pointers: the current layout must be the same object, not an equal one made by a
  // reload.
  EXPECT_EQ(Room().CurrentRoomData(), before);
  EXPECT_EQ(Room().PreviousRoomData()->Furnitures.size(), pieces);
  EXPECT_EQ(Stored("Metadata", "MyroomAreas", session.UserId), stored);
}

TEST_F(RoomLayoutTest, ASaveSendsTheProtectionAndEndTimesAsLastRead) {
  json::object paid = Floor("zone_myroom01", "fiw00001__", {});
  paid["isProtected"] = true;
  paid["protectedEndAt"] = "2027-01-03T12:00:00+07:00";
  paid["waterEndAt"] = "2027-01-01T08:00:00+07:00";
  Store("Metadata", "MyroomAreas", session.UserId, json::object{{"zone_myroom01", paid}});
  Load("zone_myroom01", session.UserId);
  // Drops the requests of the load, so that what is found below was sent by the save.
  server.ClearRequestLog();
  ASSERT_TRUE(Save(SegmentType::MyRoom).first);
  std::string payload;
  for (const auto& entry : server.RequestLog()) {
    if (entry.operation == "rpc:set_my_room_area") payload = entry.payload;
  }
  ASSERT_FALSE(payload.empty());
  const json::object sent = json::parse(payload).as_object().at("areaInfo").as_object();
  EXPECT_TRUE(sent.at("isProtected").as_bool());
  // Both sides are parsed and compared as times, so the client may write the same moment in
  // another text form.
  EXPECT_EQ(lv::DateTimeOffset::Parse(std::string(sent.at("protectedEndAt").as_string())),
            lv::DateTimeOffset::Parse("2027-01-03T12:00:00+07:00"));
  EXPECT_EQ(lv::DateTimeOffset::Parse(std::string(sent.at("waterEndAt").as_string())),
            lv::DateTimeOffset::Parse("2027-01-01T08:00:00+07:00"));
  EXPECT_EQ(json::parse(payload).as_object().at("roomId").as_string(), session.UserId);
}

TEST_F(RoomLayoutTest, AClubFloorIsSavedByItsLeaderAndRefusedToAPlainMember) {
  const std::string club = ClubOf(session, "Harbour");
  // The table is put among the club's items and not the leader's, since a club floor is furnished
  // from what the club holds.
  server.AdminSetGroupMetadata(club, R"({"clubLevel":1,"items":{"fit00001__":{"amount":1}}})");
  AreaData::LastVisitedClubId = club;
  Load("zone_myclub01", kSystemOwner, club + ":ClubArea");
  AddShownPiece(Room(), "club-1", kTable, 4, 4);
  const SaveResult saved = Save(SegmentType::MyClub);
  EXPECT_TRUE(saved.first);
  // Two pieces: the one a club floor never saved already loads with, and the added table.
  EXPECT_EQ(Stored("ClubMetadata", club + ":ClubArea", "").at("zone_myclub01").at("furnitures").as_array().size(), 2u);

  // A club of another leader, the local player a plain member.
  OtherPlayer& leader = AddOtherPlayer("reef-leader");
  const std::string foreign = ClubOf(leader.session, "Reef", {session.UserId});
  AreaData::LastVisitedClubId = foreign;
  Load("zone_myclub01", kSystemOwner, foreign + ":ClubArea");
  // Nothing was added to this layout, so the refusal comes from the player's standing in the club
  // and not from a piece that is not held.
  const SaveResult refused = Save(SegmentType::MyClub);
  EXPECT_FALSE(refused.first);
  EXPECT_EQ(refused.second, ResponseErrorType::Other);
  EXPECT_TRUE(Stored("ClubMetadata", foreign + ":ClubArea", "").empty());
}

TEST_F(RoomLayoutTest, APeersSaveFollowedByEditRoomReloadsTheRoomHere) {
  OtherPlayer& bob = AddOtherPlayer("bob");
  GiveServerItem(bob.session.UserId, kTable, 1);
  ForgetOwnRoom(bob.session.UserId);
  Load("zone_myroom01", bob.session.UserId);
  ASSERT_EQ(Room().CurrentRoomData()->Furnitures.size(), 1u) << "bob's room as never saved";

  const std::string layout = json::serialize(json::object{
      {"areaInfo", Floor("zone_myroom01", "fiw00001__", {Piece("spawn", "foe00001__", 22, 0), Piece("t", kTable, 5, 5)})},
      {"roomId", bob.session.UserId}});
  // Bob's save goes directly to the server and this client is told nothing, so its layout stays at
  // one piece until the message below arrives.
  const std::string reply = server.CallRpc(bob.session, "set_my_room_area", layout).Payload;
  ASSERT_TRUE(json::parse(reply).at("ok").as_bool()) << reply;
  server.ClearRequestLog();
  // Stands in for the message a peer sends after saving. The reload it starts runs over later
  // ticks, hence the waits instead of direct checks.
  WorldControl::EditRoomSendReceive({}, bob.session.UserId);
  ASSERT_TRUE(Until([this] { return Room().ShownRoomData() && Room().ShownRoomData()->Furnitures.size() == 2u; }))
      << "the shown layout becomes the reloaded one";
  EXPECT_EQ(Room().CurrentRoomData()->Furnitures.size(), 2u);
  EXPECT_EQ(Room().PreviousRoomData()->Furnitures.size(), 2u);
  EXPECT_EQ(level->CurrentSegment()->SegmentOwnerId(), bob.session.UserId);
  EXPECT_FALSE(level->CurrentSegment()->SpawnPointList().empty()) << "the room keeps its spawn points";
  bool readBob = false;
  ASSERT_TRUE(Until([&] {
    for (const auto& entry : server.RequestLog()) {
      // Takes a request that names bob and whose operation does not begin with "rpc:", so a plain
      // read counts and a remote call does not.
      if (entry.payload.find(bob.session.UserId) != std::string::npos && entry.operation.rfind("rpc:", 0) != 0) readBob = true;
    }
    return readBob;
  })) << "the sender's metadata is read again";
}

TEST_F(RoomLayoutTest, EditRoomInASystemAreaChangesNothing) {
  Load("zone_town01", kSystemOwner);
  // Stored after the load on purpose: a reload would now bring in a piece and replace the layout,
  // so an unchanged one proves there was none.
  Store("Configs", "SystemAreas", "",
        json::object{{"zone_town01", Floor("zone_town01", "fiw00000__", {Piece("s-1", kTable, 9, 9)})}});
  const std::shared_ptr<RoomData> before = Room().CurrentRoomData();
  server.ClearRequestLog();
  WorldControl::EditRoomSendReceive({}, "someone");
  // A few ticks give a reload the chance to start. The request log then shows even one that has
  // not finished.
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Room().CurrentRoomData(), before);
  EXPECT_TRUE(server.RequestLog().empty()) << "nothing is read";
}

}  // namespace
}  // namespace Lumaville
