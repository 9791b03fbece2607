// The level and its segment without a server: the kind of a place from its owner and zone, the
// spawn-point lookups, the one segment made on the first load and rebuilt afterwards (the onsen
// flag, the music overrides, the spawn list bound), the play area's response to the main-game
// messages, the owner the room's machines name, the segment's camera clones, the cutscene level,
// the travel factory and the travel turns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "world/level/area_spawner.hpp"
#include "world/level/cut_scene_level.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "world/travel/base_travel.hpp"
#include "world/travel_controller.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::Task;
using lv::engine::Vector3;

// The owner id given to places that belong to no user. With it the zone decides the kind; with
// another owner the zone is not looked at.
constexpr const char* kSystem = "00000000-0000-0000-0000-000000000000";

// Builds the bare scene a level needs, a root with a play area and a segment area, and a level
// over it. No segment exists until a test calls Load, so CurrentSegment is null before that.
class LevelTest : public lv::test::EngineFixture {
 protected:
  LevelTest() {
    // Area data is static and outlives a test, so it is reset before the level is built and again
    // in TearDown.
    AreaData::ResetForTests();
    // The segment template must be registered before the first load, which makes the segment from
    // it.
    AreaSpawner::RegisterTemplate();
    root = GameObject::Create("MainGameController");
    playArea = GameObject::Create("PlayArea", root->transform());
    segmentArea = GameObject::Create("SegmentArea", root->transform());
    level.emplace(&RoomManager::MakeLevelRoom);
    level->SetSceneAreas(playArea, segmentArea);
    level->InitializeModule({}, nullptr);
  }
  void TearDown() override {
    // The level goes first, while the engine objects it refers to still exist; the registry and
    // the engine follow. This is why the level is held in an optional.
    level.reset();
    AreaData::ResetForTests();
    lv::engine::PrefabRegistry::ClearForTests();
    EngineFixture::TearDown();
  }

  void Load(const std::string& zone, const std::string& owner) {
    Task<void> load = level->LoadSegmentAsync(zone, owner, 1, "");
    // A failed assertion here leaves only this helper, not the calling test. GetResult then
    // rethrows whatever the load threw, so a failed load does not pass unnoticed.
    ASSERT_TRUE(RunUntilCompleted(load));
    load.GetResult();
  }
  // Appends to the segment's own list, so a point's index is the order of the calls. A segment
  // must be loaded first, and the next load throws these points away.
  PlayerSpawnPoint* AddSpawnPoint(std::int32_t id, Vector3 at) {
    GameObject* point = GameObject::Create("Spawn" + std::to_string(id), level->CurrentSegment()->transform());
    point->transform()->SetPosition(at);
    auto* spawn = point->AddComponent<PlayerSpawnPoint>();
    spawn->pointId = id;
    level->CurrentSegment()->SpawnPointList().emplace_back(spawn);
    return spawn;
  }

  GameObject* root = nullptr;
  GameObject* playArea = nullptr;
  GameObject* segmentArea = nullptr;
  std::optional<LevelController> level;
};

// The kind follows the owner and zone of the moment: one load is enough, and each row only sets
// the two ids anew.
TEST_F(LevelTest, APlacesKindComesFromItsOwnerFirstThenItsZone) {
  struct Case {
    const char* owner;
    const char* zone;
    SegmentType type;
  };
  // Any owner other than the system id gives MyRoom, even the empty one in the last row. For the
  // system owner the zone name picks club or marital house, and whatever matches neither, the
  // empty zone included, is System.
  const Case cases[] = {
      {"user-1", "zone_myroom01", SegmentType::MyRoom},
      {"user-1", "zone_myclub02", SegmentType::MyRoom},  // a user id wins over a club zone
      {kSystem, "zone_myclub02", SegmentType::MyClub},
      {kSystem, "zone_myclub12", SegmentType::MyClub},
      {kSystem, "zone_coupleroom01", SegmentType::MaritalHouse},
      {kSystem, "zone_mypark01", SegmentType::System},
      {kSystem, "", SegmentType::System},
      {"", "zone_town01", SegmentType::MyRoom},  // only the system owner's id is a system place
  };
  Load("zone_myroom01", "user-1");
  Segment& segment = *level->CurrentSegment();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owner) + " " + c.zone);
    segment.SetSegmentOwnerId(c.owner);
    segment.SetZoneId(c.zone);
    EXPECT_EQ(segment.Type(), c.type);
    EXPECT_EQ(segment.IsSystemSegment(), c.type == SegmentType::System);
  }
}

TEST_F(LevelTest, TheFirstLoadMakesTheSegmentUnderTheSegmentAreaAndLaterLoadsRebuildIt) {
  EXPECT_EQ(level->CurrentSegment(), nullptr);
  Load("zone_myroom01", "user-1");
  Segment* first = level->CurrentSegment();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), segmentArea->transform());
  EXPECT_EQ(first->FloorContainer()->transform()->parent(), first->transform());
  EXPECT_EQ(level->LevelSpawnPoint.SpawnPointList, &first->SpawnPointList()) << "the segment's own list";
  // Held by Ref because the next load destroys the point; the Ref then reads as empty instead of
  // dangling.
  const lv::engine::Ref<PlayerSpawnPoint> handMade(AddSpawnPoint(7, Vector3(1, 0, 1)));
  // Set by hand so that the next load has something to clear; both must be back at their defaults
  // afterwards.
  level->AreaBgm.IsOverrideBgm = true;
  level->AreaBgm.OverrideBgmOnLoadFinish = "festival";

  Load("zone_onsen01", kSystem);
  EXPECT_EQ(level->CurrentSegment(), first) << "one segment for the whole run";
  EXPECT_EQ(first->ZoneId(), "zone_onsen01");
  EXPECT_EQ(first->SegmentOwnerId(), kSystem);
  // Lets a frame pass, so that objects the rebuild has given up are really gone before they are
  // looked for.
  Tick();
  EXPECT_FALSE(handMade) << "the old room's points are gone";
  ASSERT_EQ(first->SpawnPointList().size(), 2u) << "the onsen's own two";
  EXPECT_EQ(first->SpawnPointList()[0]->pointId, 1);
  EXPECT_EQ(first->SpawnPointList()[0]->transform()->position(), Vector3(0, 0, -5));
  EXPECT_EQ(first->FloorCount(), 1);
  EXPECT_TRUE(AreaConfig::IsOnsenMode);
  EXPECT_FALSE(level->AreaBgm.IsOverrideBgm);
  EXPECT_EQ(level->AreaBgm.OverrideBgmOnLoadFinish, "");
  // A second segment made by mistake would show up here as a second child.
  EXPECT_EQ(segmentArea->transform()->childCount(), 1);

  Load("zone_onsen02", kSystem);
  EXPECT_FALSE(AreaConfig::IsOnsenMode) << "exactly zone_onsen01";
}

TEST_F(LevelTest, ALostSegmentIsMadeAgainAndAMissingTemplateFailsTheLoad) {
  Load("zone_myroom01", "user-1");
  // Destroys the segment behind the level's back. The level must notice this and answer null, so
  // that the next load makes a new one.
  GameObject::DestroyImmediate(level->CurrentSegment()->gameObject());
  EXPECT_EQ(level->CurrentSegment(), nullptr);
  Load("zone_myroom02", "user-1");
  ASSERT_NE(level->CurrentSegment(), nullptr);
  EXPECT_EQ(level->CurrentSegment()->ZoneId(), "zone_myroom02");

  // Without a live segment the load has to make one, and that is the step that needs the template.
  GameObject::DestroyImmediate(level->CurrentSegment()->gameObject());
  lv::engine::PrefabRegistry::Unregister(AreaSpawner::kDefaultSegmentKey);
  lv::test::LogCapture log;
  Task<void> load = level->LoadSegmentAsync("zone_myroom01", "user-1", 1, "");
  // The load completes even when it fails; the exception stays in the task until GetResult is
  // called. The Load helper would rethrow it outside EXPECT_THROW.
  ASSERT_TRUE(RunUntilCompleted(load));
  EXPECT_THROW(load.GetResult(), std::runtime_error);
}

TEST_F(LevelTest, TheSpawnPositionIsTheFirstPointOfTheIdOrTheOrigin) {
  LevelSpawnPoint unbound;
  unbound.SpawnId = 1;
  EXPECT_EQ(unbound.GetCurrentSpawnPointPosition(), Vector3(0, 0, 0)) << "no list yet";
  EXPECT_EQ(unbound.GetSpawnPointPosition(0), Vector3(0, 0, 0));

  // A zone that brings no spawn points of its own, so the indexes below count only the points
  // added here.
  Load("zone_without_layout", "user-1");
  ASSERT_TRUE(level->CurrentSegment()->SpawnPointList().empty());
  // Added out of id order, so that id and index disagree: index 0 has id 2, while indexes 1 and 2
  // both have id 1.
  AddSpawnPoint(2, Vector3(5, 0, 5));
  AddSpawnPoint(1, Vector3(1, 0, 2));
  PlayerSpawnPoint* second = AddSpawnPoint(1, Vector3(9, 0, 9));
  LevelSpawnPoint& spawns = level->LevelSpawnPoint;
  struct Case {
    std::int32_t id;
    Vector3 expected;
  };
  // Looks up by id. Id 1 matches two points and gives the earlier, (1, 0, 2), not (9, 0, 9); id 5
  // matches none and gives the origin.
  for (const Case c : {Case{1, Vector3(1, 0, 2)}, Case{2, Vector3(5, 0, 5)}, Case{5, Vector3(0, 0, 0)}}) {
    spawns.SpawnId = c.id;
    EXPECT_EQ(spawns.GetCurrentSpawnPointPosition(), c.expected) << c.id;
  }
  // This lookup goes by index, not by id: 2 is the third entry, although its id is 1.
  EXPECT_EQ(spawns.GetSpawnPointPosition(2), Vector3(9, 0, 9));
  EXPECT_EQ(spawns.GetSpawnPointPosition(3), Vector3(0, 0, 0)) << "past the end";
  EXPECT_EQ(spawns.GetSpawnPointPosition(-1), Vector3(0, 0, 0));
  // The list keeps its entry for the destroyed point, so index 2 is still in range and the lookup
  // has to test the entry itself.
  GameObject::DestroyImmediate(second->gameObject());
  EXPECT_EQ(spawns.GetSpawnPointPosition(2), Vector3(0, 0, 0)) << "an entry that no longer exists";
}

TEST_F(LevelTest, PlayingShowsThePlayAreaRoomEditingHidesItAndOtherMessagesChangeNothing) {
  struct Case {
    MainGameMessage message;
    bool shownAfter;
  };
  // The order of the rows matters, since each starts from the state the one before left.
  // LoadingSegment comes while the area is hidden and Working while it is shown, so a message that
  // wrongly switched it would be seen.
  const Case cases[] = {{MainGameMessage::RoomEditing, false}, {MainGameMessage::LoadingSegment, false},
                        {MainGameMessage::Playing, true},      {MainGameMessage::Working, true},
                        {MainGameMessage::RoomEditing, false}, {MainGameMessage::Playing, true}};
  for (const Case& c : cases) {
    level->OnMessageReceived(c.message);
    EXPECT_EQ(playArea->activeSelf(), c.shownAfter) << MainGameMessageName(c.message);
  }
  level->ActiveSegmentArea(false);
  EXPECT_FALSE(segmentArea->activeSelf());
  // Never given its scene areas, so both calls have to cope with missing containers.
  LevelController bare{&RoomManager::MakeLevelRoom};
  bare.ActivePlayArea(false);  // no containers: nothing to do
  bare.ActiveSegmentArea(false);
}

TEST_F(LevelTest, TheRoomsMachinesNameTheLastMaritalHouseInAMaritalHouseOtherwiseTheOwner) {
  // A static call, as the machines have no level at hand; it answers with an empty id until a
  // segment is loaded.
  EXPECT_EQ(LevelController::GetOwnerSegmentId(), "") << "no segment yet";
  // In a marital house the segment's owner is the system id, which does not tell whose house it
  // is, so the id comes from the last visit instead.
  AreaData::LastVisitedMaritalHouseId = "marriage-7";
  Load("zone_coupleroom01", kSystem);
  EXPECT_EQ(LevelController::GetOwnerSegmentId(), "marriage-7");
  Load("zone_myroom01", "user-1");
  EXPECT_EQ(LevelController::GetOwnerSegmentId(), "user-1");
  Load("zone_myclub01", kSystem);
  // A club is owned by the system as well but gets no such replacement, so the system id comes
  // back as it is.
  EXPECT_EQ(LevelController::GetOwnerSegmentId(), kSystem);
}

TEST_F(LevelTest, ReloadingTheCurrentRoomKeepsItsZoneOwnerAndOnsenMode) {
  Load("zone_onsen01", kSystem);
  // Set after the load, because a full load clears both and the reload is meant to treat them
  // differently.
  level->AreaBgm.OverrideBgmOnLoadFinish = "festival";
  level->AreaBgm.IsOverrideBgm = true;
  Task<void> reload = level->LoadCurrentRoomSegment();
  ASSERT_TRUE(RunUntilCompleted(reload));
  EXPECT_EQ(level->CurrentSegment()->ZoneId(), "zone_onsen01");
  EXPECT_EQ(level->CurrentSegment()->SegmentOwnerId(), kSystem);
  EXPECT_TRUE(AreaConfig::IsOnsenMode);
  EXPECT_EQ(level->AreaBgm.OverrideBgmOnLoadFinish, "");
  EXPECT_TRUE(level->AreaBgm.IsOverrideBgm) << "only the one-shot override is dropped";
}

TEST_F(LevelTest, EachCameraRegistrationClonesTheTemplateAndDropsTheOldClone) {
  Load("zone_myroom01", "user-1");
  Segment& segment = *level->CurrentSegment();
  // Gives the template a parent of its own, so the child count at the end covers cameras only.
  GameObject* rig = GameObject::Create("Cameras", segment.transform());
  GameObject* camera = GameObject::Create("TempCamera", rig->transform());
  // The template is off in two ways, by its component and by its object. A clone copies both, so
  // registration must switch both on, as checked below.
  camera->AddComponent<lv::engine::VirtualCamera>()->SetEnabled(false);
  camera->SetActive(false);
  segment._tempCamera = camera;

  segment.RegisterNewCamera();
  lv::engine::VirtualCamera* first = segment.CurrentCamera();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_TRUE(first->enabled());
  EXPECT_EQ(first->transform()->parent(), rig->transform()) << "beside its template";
  segment.RegisterNewCamera();
  lv::engine::VirtualCamera* second = segment.CurrentCamera();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // The replaced clone is counted only after a frame has passed, when its destruction has taken
  // effect.
  Tick();
  EXPECT_EQ(rig->transform()->childCount(), 2) << "the template and the one live clone";
}

TEST_F(LevelTest, TheCutsceneLevelBuildsItsOwnSegmentOnceAZone) {
  CutSceneLevel& cutscene = level->AreaCutScene.cutSceneLevel();
  // The area stays null in this scene, yet the load below still has to build a segment.
  EXPECT_EQ(cutscene.CutsceneArea(), nullptr) << "no main game controller's transform";
  Task<void> first = level->AreaCutScene.LoadCutsceneSegment("zone_cutscene01");
  ASSERT_TRUE(RunUntilCompleted(first));
  Segment* timeline = cutscene.TimelineSegment();
  ASSERT_NE(timeline, nullptr);
  EXPECT_EQ(timeline->ZoneId(), "zone_cutscene01");
  EXPECT_EQ(timeline->SegmentOwnerId(), kSystem);
  EXPECT_EQ(level->CurrentSegment(), nullptr) << "the main segment is another";

  lv::test::LogCapture log;
  // Asking for the zone already loaded ends early with a log line; rebuilding would replace the
  // room under a running cutscene.
  Task<void> again = level->AreaCutScene.LoadCutsceneSegment("zone_cutscene01");
  ASSERT_TRUE(RunUntilCompleted(again));
  EXPECT_TRUE(log.Contains("LoadCutsceneSegment already loaded zone:zone_cutscene01"));
  EXPECT_EQ(cutscene.TimelineSegment(), timeline);
}

// A cutscene staged in the zone the player stands in builds its room in its own segment: its
// unload leaves the level's room, its pieces and NPCs, as they were.
TEST_F(LevelTest, TheCutsceneRoomLeavesTheLevelsRoomAsItIs) {
  Load("zone_town01", kSystem);
  Segment* town = level->CurrentSegment();
  ASSERT_NE(town, nullptr);
  ASSERT_NE(town->FurnitureContainer(), nullptr);
  // Hung in the town's own furniture container, where an unload working on the wrong segment would
  // sweep it away.
  GameObject* piece = GameObject::Create("npc001 of the town", town->FurnitureContainer()->transform());
  lv::engine::Ref<BaseFurnitureObject> furniture(piece->AddComponent<BaseFurnitureObject>());
  furniture->UniqueId = "town-piece";

  CutSceneLevel& cutscene = level->AreaCutScene.cutSceneLevel();
  // The same zone as the town on purpose: the two rooms can then be told apart only by their
  // segments, not by the zone id.
  Task<void> load = level->AreaCutScene.LoadCutsceneSegment("zone_town01");
  ASSERT_TRUE(RunUntilCompleted(load));
  Segment* timeline = cutscene.TimelineSegment();
  ASSERT_NE(timeline, nullptr);
  ASSERT_NE(timeline, town);
  EXPECT_EQ(cutscene.TimelineRoomManager().CurrentSegment(), timeline) << "the cutscene's room is in its own segment";
  cutscene.UnloadCutsceneSegment();
  // Gives a delayed destruction time to happen, so the piece is not found alive merely because the
  // frame has not ended.
  Tick();
  EXPECT_TRUE(furniture) << "the level's pieces outlive the cutscene's room";
  EXPECT_EQ(level->CurrentSegment(), town);
}

TEST_F(LevelTest, TheFactoryMakesOneTravelOfEachListedKind) {
  struct Case {
    TravelType type;
    bool made;
  };
  // Unknown and a number outside the listed kinds both give null, so callers have to check the
  // result.
  const Case cases[] = {{TravelType::Unknown, false},     {TravelType::MyRoom, true},      {TravelType::MyClub, true},
                        {TravelType::MarriageRoom, true}, {TravelType::Warp, true},        {TravelType::WarpWedding, true},
                        {TravelType::SelectChannel, true}, {TravelType::Rejoin, true},     {static_cast<TravelType>(8), false}};
  for (const Case& c : cases) {
    std::shared_ptr<BaseTravel> travel = BaseTravel::GetTravel(c.type, nullptr, &*level);
    EXPECT_EQ(travel != nullptr, c.made) << static_cast<int>(c.type);
    if (travel) {
      EXPECT_EQ(travel->GetTravelType(), c.type);
    }
  }
  EXPECT_NE(BaseTravel::GetTravel(TravelType::MyRoom, nullptr, &*level),
            BaseTravel::GetTravel(TravelType::MyRoom, nullptr, &*level))
      << "a new object for every travel";
  // Without a travel object the call ends with false instead of throwing, and LastTravel stays
  // unset.
  Task<bool> none = level->Travel(TravelType::Unknown, TravelData());
  ASSERT_TRUE(RunUntilCompleted(none));
  EXPECT_FALSE(none.GetResult());
  EXPECT_EQ(level->LastTravel(), nullptr);
}

TEST_F(LevelTest, ATravelAskedForBeforeTheMatchModuleIsThereEndsWithoutStarting) {
  ASSERT_EQ(level->GetMainGameMatchManager(), nullptr);
  // The refusal must hold for different kinds of travel, each ending with false and leaving no
  // last travel behind.
  for (TravelType type : {TravelType::MyRoom, TravelType::SelectChannel, TravelType::Warp, TravelType::Rejoin}) {
    // A new capture for each kind, so a line logged by an earlier one cannot satisfy the check.
    lv::test::LogCapture log;
    Task<bool> travel = level->Travel(type, TravelData());
    ASSERT_TRUE(RunUntilCompleted(travel)) << static_cast<int>(type);
    EXPECT_FALSE(travel.GetResult()) << static_cast<int>(type);
    EXPECT_TRUE(log.Contains("before the main scene's match module is there")) << static_cast<int>(type);
  }
  EXPECT_EQ(level->LastTravel(), nullptr);
}

TEST_F(LevelTest, TravelTurnsPassInTheOrderTheyWereAskedFor) {
  // Shared, because Take is handed a pointer to the very object it is called on.
  auto turns = std::make_shared<TravelTurns>();
  std::vector<int> order;
  // Takes everything as parameters, since those are copied into the coroutine's frame, while
  // captures would stay in the lambda object. The copy of the shared pointer keeps the turns alive
  // while a task waits.
  const auto take = [](std::shared_ptr<TravelTurns> t, std::vector<int>* out, int id) -> Task<void> {
    co_await t->Take(t);
    out->push_back(id);
  };
  // The tasks run as soon as they are called. The first finds the turn free and records 1; the
  // other two stop at the co_await, which makes Waiting 2.
  Task<void> a = take(turns, &order, 1);
  Task<void> b = take(turns, &order, 2);
  Task<void> c = take(turns, &order, 3);
  EXPECT_EQ(order, std::vector<int>{1});
  EXPECT_EQ(turns->Waiting(), 2u);
  // Give resumes the next waiter within the call itself, so the order is already 1, 2 with no tick
  // in between.
  turns->Give();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // The first of these two passes the turn to 3, and the second ends that turn. With nobody left
  // waiting the turns are then free.
  turns->Give();
  turns->Give();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(turns->IsUnderWay());
  EXPECT_TRUE(a.IsCompleted() && b.IsCompleted() && c.IsCompleted());
}

TEST(TravelNamingTest, ARoomsZoneCarriesTheFloorWithAtLeastTwoDigits) {
  struct Case {
    std::int32_t floor;
    const char* zone;
  };
  // Floors below 10 get a leading zero, as 3 gives 03; 12 and 100 keep their digits, so the number
  // is padded but never cut.
  for (const Case c : {Case{1, "zone_myroom01"}, Case{3, "zone_myroom03"}, Case{12, "zone_myroom12"},
                       Case{100, "zone_myroom100"}}) {
    EXPECT_EQ(TravelController::MyRoomZoneId(c.floor), c.zone);
  }
}

TEST(TravelDataTest, ANewTravelLeavesTheCurrentMatchAndHasNothingElseSet) {
  // Callers fill in only the fields their kind of travel uses, so these defaults decide the rest.
  // Leaving the match is the one flag that starts as true.
  const TravelData data;
  EXPECT_TRUE(data.IsLeaveMatch);
  EXPECT_FALSE(data.IsCheckWorking);
  EXPECT_FALSE(data.IsResetPosition);
  EXPECT_EQ(data.Floor, 0);
  EXPECT_EQ(data.SpawnPointId, 0);
  EXPECT_TRUE(data.UserId.empty() && data.ClubId.empty() && data.MarriageUid.empty() && data.ZoneId.empty() &&
              data.MapId.empty() && data.LocationId.empty());
  EXPECT_FALSE(data.OnFinish);
  EXPECT_FALSE(data.CanChangeLocationByZoneId);
  EXPECT_EQ(data.ClubMetadata, nullptr);
}

}  // namespace
}  // namespace Lumaville
