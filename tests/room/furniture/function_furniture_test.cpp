// Function furniture built from the world's items: each main function's handler (NPCs, posed
// characters, hot springs, fillers, spawn points, warps, custom colliders, event objects, statues,
// trees, interactive pieces), the active windows, and the minigame spots in both value forms.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/client_room_kinds.hpp"
#include "core/time_utils.hpp"
#include "data/item/master_item_data.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/npc_data_container.hpp"
#include "data/source_tree.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"
#include "engine/physics/collider.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "event/leader_statue.hpp"
#include "minigame/gathering_spot.hpp"
#include "player/player_records.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/function/christmas_tree_furniture.hpp"
#include "room/furniture/function/function_furniture_setup.hpp"
#include "room/room_town.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "support/log_capture.hpp"
#include "room/furniture/machines/event_machines.hpp"
#include "minigame/minigame_town.hpp"
#include "minigame/minigame_furniture.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/onsen/onsen_area.hpp"
#include "room/room_content_fixture.hpp"
#include "room/room_manager.hpp"
#include "support/game/world_master_data.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "engine/ui/text.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/dummy_character.hpp"
#include "world/level/segment.hpp"
#include "world/npc_character.hpp"
#include "world/warp_area.hpp"

namespace Lumaville::test {
namespace {

using Function::ItemFunction;
using Function::MainItemFunction;
using lv::engine::BoxCollider;
using lv::engine::GameObject;

// Monday 2026-12-28, 12:00 at UTC+7: outside the pirate fight's evening, inside the shopkeeper's hours.
lv::DateTimeOffset MondayNoon() {
  // The instant is 05:00 UTC, Unix second 1798434000. The window tests below compare their start
  // and end seconds with this number.
  return lv::DateTimeOffset(lv::DateTime(2026, 12, 28, 12, 0, 0), lv::TimeSpan::FromHours(7));
}

// Every test starts in a town segment owned by the system, at Monday noon, with the NPC data
// loaded and the client's handlers in place. Much of what is set here is static or a singleton and
// outlives the fixture object, so whatever a test changes there has to be put back in TearDown.
class FunctionFurnitureTest : public FurnitureRoomFixture {
 protected:
  // The checks in here are EXPECT and not ASSERT because gtest's fatal assertions return from the
  // function, which a constructor does not allow. A failed load is therefore reported, but the
  // test body still runs.
  FunctionFurnitureTest() {
    GameDatabase& db = GameDatabase::Instance();
    TextAssets::SetFolder(ResourcesFolder());
    db.NpcDataContainer().SetItemDataContainer(&db.ItemDataContainer());
    lv::test::DeliverWorldMasterData(db.NpcDataContainer(), "Npcs");
    auto loaded = db.NpcDataContainer().InitAsync();
    EXPECT_TRUE(RunUntilCompleted(loaded));
    // The clock has to stand before a piece is built: opening hours, event evenings and active
    // windows are judged during the set-up. A test that moves the clock must build a new piece to
    // see the effect.
    TimeUtils::SetServerTime(MondayNoon());
    SelfieFurniture::PendingQuestSpots().clear();
    // Zone and owner are read when a piece is set up. The spawn point test changes both halfway
    // and gets a different result from the same item.
    segment->SetZoneId("zone_town01");
    segment->SetSegmentOwnerId(std::string(Segment::kSystemOwnerId));
    // This has to come before the set-up is constructed again, since a set-up picks its handlers
    // on construction: one made without the makeMinigameFurniture hook has no minigame handler, as
    // the first test shows.
    HandClientRoomKinds();  // the pirate fight's schedule, the statue's leaderboard, the minigame pieces
    // The room's construction again, now with the minigame pieces' handler.
    setup.emplace(db.ItemDataContainer(), *manager, segment, grid, &roomManager, materials);
  }
  // Tests may leave static state changed and rely on this. The spawn point test, for one, switches
  // IsEditing on and never off, and without the reset the next test would run in build mode.
  void TearDown() override {
    TakeBackClientRoomKinds();
    RoomManager::IsEditing = false;
    SelfieFurniture::PendingQuestSpots().clear();
    TimeUtils::ResetForTests();
    TextAssets::ResetForTests();
    FurnitureRoomFixture::TearDown();
    GameDatabase::ResetForTests();
  }

  // A null is reported but still returned, because a function with a return value cannot use
  // ASSERT. Most callers dereference the result at once, so the id must be one the world's items
  // contain.
  BaseFurnitureObject* Build(const std::string& itemId) {
    BaseFurnitureObject* piece = setup->CreateAndSetupFurniture(itemId, "");
    EXPECT_NE(piece, nullptr) << itemId;
    return piece;
  }
  // A piece of the item with another function: the handler of that function sets it up.
  BaseFurnitureObject* BuildAs(const std::string& itemId, const std::string& functionId) {
    // The base is always foe00007__, whatever itemId says, so the piece starts as a marker and
    // whatever its own set-up does not undo below is still there. Only the id and the function
    // come from the arguments.
    BaseFurnitureObject* piece = setup->CreateAndSetupFurniture("foe00007__", "");
    if (piece == nullptr) return nullptr;
    // The marker's placeholder has to go at once. If it lingered, the checks that a piece stays
    // plain, such as the one for npc-nobody, would find this old placeholder and fail. The loop
    // runs over a returned vector, so destroying objects does not disturb it.
    for (FunctionPlaceholder* placeholder : piece->GetComponentsInChildren<FunctionPlaceholder>(true)) {
      lv::engine::Object::DestroyImmediate(placeholder->gameObject());
    }
    // With the old model forgotten, a model transform found later can only come from the handler
    // under test.
    piece->SetModelTransform(nullptr);
    piece->ItemId = itemId;
    // The id is a list of parts joined by dashes with the main function first. In
    // chara-gm_guide-active1735689600-inactive1767225599 that is chara, then the character, then
    // the two ends of the window.
    const ItemFunction function(functionId);
    // The handler is run directly on the finished piece, so the item's own function is never
    // consulted. Handlers belong to the set-up and are reused, so what one parsed for an earlier
    // piece is overwritten by this call.
    setup->FunctionFurnitureSetup().SetupFunctionFurniture(*piece, function);
    return piece;
  }
  static FunctionPlaceholder* Placeholder(const BaseFurnitureObject& piece) {
    return AlphaFurnitureProperty::PlaceholderOf(piece);
  }
  // Only the object's own renderer counts, not those of its children, and only its enabled flag,
  // not whether the object is active. An object without a renderer counts as not shown, so tests
  // first assert that the placeholder exists.
  static bool RendererShown(const GameObject& object) {
    const auto* renderer = object.GetComponent<lv::engine::MeshRenderer>();
    return renderer != nullptr && renderer->enabled;
  }
  static bool AllBoxes(const BaseFurnitureObject& piece, bool (*test)(const BoxCollider&)) {
    const std::vector<BoxCollider*> boxes = piece.GetComponentsInChildren<BoxCollider>(true);
    // A piece without boxes fails the test instead of passing it with nothing checked, so both
    // "all enabled" and "all disabled" prove that colliders are there.
    if (boxes.empty()) return false;
    for (const BoxCollider* box : boxes) {
      if (!test(*box)) return false;
    }
    return true;
  }
};

// The two lists below sort main functions by whether a handler exists. A function that gains a
// handler has to move from the second list to the first.
TEST_F(FunctionFurnitureTest, EveryMainFunctionWithAHandlerHasOneAndTheOthersStayPlain) {
  using M = MainItemFunction;
  for (M handled : {M::chara, M::christmastree, M::interact, M::minigame, M::npc, M::onsen, M::space, M::spawn, M::top,
                    M::warp, M::customcollider, M::eventfurniture}) {
    EXPECT_NE(setup->FunctionFurnitureSetup().HandlerOf(handled), nullptr) << static_cast<int>(handled);
  }
  for (M plain : {M::unknown, M::bag, M::box, M::gift_box, M::invitationCard, M::gasha, M::shopColor, M::trigger,
                  M::functional, M::Profile}) {
    EXPECT_EQ(setup->FunctionFurnitureSetup().HandlerOf(plain), nullptr) << static_cast<int>(plain);
  }
  // Clearing the hook is followed by a new set-up on the next line, because the fixture's set-up
  // was constructed while the hook was still there.
  RoomTown::Own().makeMinigameFurniture = nullptr;
  EXPECT_EQ(FunctionFurnitureSetup(&roomManager, segment).HandlerOf(M::minigame), nullptr)
      << "without the minigames the room has no handler for their pieces";
  // A world item whose main function has no handler is a plain piece.
  BaseFurnitureObject* table = Build("fit00001__");
  EXPECT_EQ(Placeholder(*table), nullptr);
  EXPECT_EQ(table->GetComponentInChildren<InteractableObjectByCondition>(true), nullptr);
}

// The checks go by dynamic type: the sub-function decides which class of interaction is attached,
// and a null means the piece has none.
TEST_F(FunctionFurnitureTest, InteractivePiecesGetTheComponentOfTheirSubFunction) {
  BaseFurnitureObject* bed = Build("fii00001__");
  EXPECT_NE(dynamic_cast<Bed*>(RestingFurniture::InteractionOf(*bed)), nullptr);
  // The interaction has to point back to the piece it sits on, not only be found from it.
  EXPECT_EQ(RestingFurniture::InteractionOf(*bed)->RefFurniture.Get(), bed);
  // A seat item whose sub-function is spine, and the VIP counter, get no interaction.
  EXPECT_EQ(RestingFurniture::InteractionOf(*Build("fis00001__")), nullptr);
  EXPECT_NE(dynamic_cast<GachaponMachine*>(RestingFurniture::InteractionOf(*Build("fii00002__"))), nullptr)
      << "the gachapon is its machine";
  BaseFurnitureObject* vip = Build("foe00025__");
  EXPECT_EQ(RestingFurniture::InteractionOf(*vip), nullptr);
  EXPECT_EQ(Placeholder(*vip), nullptr);
  // No sub-function: a plain interaction on an item that is no seat.
  BaseFurnitureObject* plain = BuildAs("fid00001__", "interact");
  FurnitureInteraction* interaction = RestingFurniture::InteractionOf(*plain);
  // The assertion keeps the next check honest: a dynamic_cast of null is null too, so a missing
  // interaction would otherwise pass as "no seat".
  ASSERT_NE(interaction, nullptr);
  EXPECT_EQ(dynamic_cast<Seat*>(interaction), nullptr);
}

// The same item is built twice, first in the system's town and then in a player's room, so every
// difference between the two halves comes from the segment's owner and zone.
TEST_F(FunctionFurnitureTest, ASpawnPointJoinsTheSegmentAndIsSwitchedOffOutsideSystemSegments) {
  BaseFurnitureObject* town = Build("foe00002__");
  auto* point = town->GetComponent<PlayerSpawnPoint>();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->pointId, 4);
  ASSERT_EQ(segment->SpawnPointList().size(), 1u);
  EXPECT_EQ(segment->SpawnPointList()[0].Get(), point);
  EXPECT_EQ(town->gameObject()->layer(), lv::engine::LayerMask::NameToLayer("Default"));
  EXPECT_TRUE(AllBoxes(*town, [](const BoxCollider& box) { return box.enabled(); }));
  ASSERT_NE(Placeholder(*town), nullptr);
  // The flag alone does not change a placeholder that is already built; Refresh applies it. It
  // stays on for the rest of the test, so the room's piece below is also judged in build mode.
  RoomManager::IsEditing = true;
  Placeholder(*town)->Refresh();
  EXPECT_TRUE(RendererShown(*Placeholder(*town)->gameObject())) << "build mode shows a town's spawn point";

  // Both values change before the second piece is built, since the set-up looks at the segment at
  // that moment. The town's piece stays registered, which is why the list then holds two points.
  segment->SetSegmentOwnerId("9b7e0c6e-1d2a-4c55-9a43-5f1e2f3a4b5c");
  segment->SetZoneId("MyRoom");
  BaseFurnitureObject* room = Build("foe00002__");
  EXPECT_EQ(segment->SpawnPointList().size(), 2u) << "a room's spawn point still counts";
  EXPECT_TRUE(AllBoxes(*room, [](const BoxCollider& box) { return !box.enabled(); }));
  Placeholder(*room)->Refresh();
  EXPECT_FALSE(RendererShown(*Placeholder(*room)->gameObject())) << "not even build mode shows it";
  EXPECT_FALSE(room->CanEdit) << "a placeholder in the own room is not editable";

  // Without an id the piece is plain.
  BaseFurnitureObject* bare = Build("foe00001__");
  EXPECT_EQ(bare->GetComponent<PlayerSpawnPoint>(), nullptr);
  EXPECT_EQ(Placeholder(*bare), nullptr);
}

TEST_F(FunctionFurnitureTest, AWarpPointNeedsAZoneAndANumericSpawnPoint) {
  BaseFurnitureObject* warp = Build("foi00002__");
  auto* area = warp->GetComponent<WarpArea>();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->ZoneId, "zone_town01");
  EXPECT_EQ(area->spawnPointId, 4);
  ASSERT_NE(Placeholder(*warp), nullptr);
  EXPECT_EQ(Placeholder(*warp)->label, "warp zone_town01 4");
  auto* modifier = warp->GetComponent<lv::engine::NavMeshModifier>();
  ASSERT_NE(modifier, nullptr);
  // A warp left in the navigation mesh build could block the walkable ground, and the character
  // has to be able to step into it.
  EXPECT_TRUE(modifier->ignoreFromBuild);
  EXPECT_TRUE(AllBoxes(*warp, [](const BoxCollider& box) { return box.isTrigger; })) << "the character walks in";

  // Each of these items lacks a usable zone or spawn point. Neither a warp nor a placeholder may
  // appear, so a half-filled function leaves no trace on the piece.
  for (const char* plain : {"foi00001__", "foi00003__"}) {
    BaseFurnitureObject* piece = Build(plain);
    EXPECT_EQ(piece->GetComponent<WarpArea>(), nullptr) << plain;
    EXPECT_EQ(Placeholder(*piece), nullptr) << plain;
  }
}

TEST_F(FunctionFurnitureTest, AnNpcStandsOnItsPieceInsideItsHoursAndIsAPlaceholderOutside) {
  BaseFurnitureObject* mayor = Build("foe00003__");
  auto* npc = mayor->GetComponentInChildren<NpcCharacter>(true);
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->npcId(), "npc001");
  EXPECT_EQ(npc->RefFurniture.Get(), mayor);
  EXPECT_EQ(npc->GetExecuteType(), ExecuteType::OnAutoInteract);
  // The character takes the place of the piece's model, so code that works on the model transform
  // reaches the NPC itself.
  EXPECT_EQ(mayor->ModelTransform(), npc->transform());
  ASSERT_EQ(roomManager.NpcList.size(), 1u);
  EXPECT_EQ(roomManager.NpcList[0], npc);
  auto* box = npc->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  // A height of 2 with the centre at 1 makes the box reach from 0 to 2, so it stands on the
  // piece's floor instead of sinking halfway into it.
  EXPECT_FLOAT_EQ(box->size.y, 2.0f);
  EXPECT_FLOAT_EQ(box->center.y, 1.0f);

  // The shopkeeper works from 10:00 to 20:00.
  EXPECT_NE(Build("foe00004__")->GetComponentInChildren<NpcCharacter>(true), nullptr);
  // 21:00 is one hour after closing. The item is built again because the shopkeeper from the noon
  // build is not what this check is about.
  TimeUtils::SetServerTime(lv::DateTimeOffset(lv::DateTime(2026, 12, 28, 21, 0, 0), lv::TimeSpan::FromHours(7)));
  BaseFurnitureObject* closed = Build("foe00004__");
  EXPECT_EQ(closed->GetComponentInChildren<NpcCharacter>(true), nullptr);
  ASSERT_NE(Placeholder(*closed), nullptr);
  EXPECT_TRUE(AllBoxes(*closed, [](const BoxCollider& box) { return box.isTrigger; })) << "a walk-through placeholder";
  EXPECT_FALSE(RendererShown(*Placeholder(*closed)->gameObject()));
  // The two entries are the mayor and the shopkeeper built at noon. The piece built after closing
  // must not add a third.
  EXPECT_EQ(roomManager.NpcList.size(), 2u);
  // An unknown NPC leaves the piece plain.
  EXPECT_EQ(Placeholder(*BuildAs("foe00003__", "npc-nobody")), nullptr);
}

// An NPC and a posed character are seen: each has a world avatar (the skeleton the view draws) on
// an "Avatar" child with its animator, and its name over its head on the overhead canvas.
TEST_F(FunctionFurnitureTest, AnNpcAndAPosedCharacterHaveAFigureWithTheirNameOverIt) {
  auto* npc = Build("foe00003__")->GetComponentInChildren<NpcCharacter>(true);
  ASSERT_NE(npc, nullptr);
  ASSERT_NE(npc->Animator(), nullptr);
  EXPECT_EQ(npc->Animator()->gameObject()->name(), "Avatar");
  EXPECT_TRUE(npc->Animator()->avatarManager) << "the NPC's look has an avatar to wear it";
  EXPECT_TRUE(npc->view().avatarActive);
  ASSERT_TRUE(npc->nameText);
  // This comes before the comparison so that two empty names cannot pass as equal.
  EXPECT_FALSE(npc->CharacterName.empty());
  EXPECT_EQ(npc->nameText->text(), npc->CharacterName);
  EXPECT_TRUE(npc->playerCanvasObject);

  auto* dummy = Build("foe00010__")->GetComponentInChildren<DummyCharacter>(true);
  ASSERT_NE(dummy, nullptr);
  ASSERT_NE(dummy->Animator(), nullptr);
  EXPECT_TRUE(dummy->avatarManager);
  // The character and its animator must hold the same avatar manager. With two separate ones, a
  // look put on one would not be the figure that is animated.
  EXPECT_EQ(dummy->avatarManager.Get(), dummy->Animator()->avatarManager.Get());
  ASSERT_TRUE(dummy->nameText);
  EXPECT_FALSE(dummy->nameText->text().empty());
}

TEST_F(FunctionFurnitureTest, APosedCharacterIsTheModelInsideItsWindowAndAPlaceholderOutside) {
  BaseFurnitureObject* guide = Build("foe00010__");
  auto* dummy = guide->GetComponentInChildren<DummyCharacter>(true);
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(guide->ModelTransform(), dummy->transform());
  EXPECT_EQ(dummy->GetExecuteType(), ExecuteType::OnAutoInteract);
  EXPECT_TRUE(dummy->IsPosing());

  // A window that closed in 2025 (Unix seconds, both ends included).
  BaseFurnitureObject* past = BuildAs("foe00010__", "chara-gm_guide-active1735689600-inactive1767225599");
  // The window runs from 1735689600, the start of 2025 in UTC, to 1767225599, the last second of
  // that year. The clock stands at 1798434000, so it is over.
  EXPECT_EQ(past->GetComponentInChildren<DummyCharacter>(true), nullptr);
  ASSERT_NE(Placeholder(*past), nullptr);
  EXPECT_TRUE(AllBoxes(*past, [](const BoxCollider& box) { return box.isTrigger; }));
  // A window around now keeps the character.
  EXPECT_NE(BuildAs("foe00010__", "chara-gm_guide-active1767225600-inactive1798761600")->GetComponentInChildren<DummyCharacter>(true),
            nullptr);
  // An id that names no character gives none, even though no window is set and the piece would
  // otherwise be active.
  EXPECT_EQ(BuildAs("foe00010__", "chara-nobody")->GetComponentInChildren<DummyCharacter>(true), nullptr);
}

TEST_F(FunctionFurnitureTest, TheActiveWindowIncludesBothEnds) {
  // The window is parsed apart from what a handler builds, so a handler can be tested here without
  // any piece.
  BaseFunctionFurniture* handler = setup->FunctionFurnitureSetup().HandlerOf(MainItemFunction::space);
  ASSERT_NE(handler, nullptr);
  const std::int64_t now = MondayNoon().ToUnixTimeSeconds();
  struct Case {
    std::string functionId;
    bool active;
  };
  // The third case starts and ends at the current second and is active only if both ends count.
  // The last two miss by one second: one opens at now + 1, the other closed at now - 1.
  const std::vector<Case> cases = {
      {"space", true},
      {"space-active" + std::to_string(now), true},  // one entry alone: no window
      {"space-active" + std::to_string(now) + "-inactive" + std::to_string(now), true},
      {"space-active" + std::to_string(now + 1) + "-inactive" + std::to_string(now + 100), false},
      {"space-active" + std::to_string(now - 100) + "-inactive" + std::to_string(now - 1), false},
  };
  for (const Case& c : cases) {
    // One handler serves all cases and isActive holds the result of the latest parse. A closed
    // case must therefore be overwritten by the next one and not carry over.
    handler->ParseProperties(ItemFunction(c.functionId));
    EXPECT_EQ(handler->isActive, c.active) << c.functionId;
  }
}

TEST_F(FunctionFurnitureTest, AHotSpringGetsItsWaterAndFillersAndCollidersTheirLayersAndLooks) {
  BaseFurnitureObject* onsen = Build("foe00029__");
  EXPECT_EQ(onsen->GetExecuteType(), ExecuteType::OnCollide);
  auto* area = onsen->GetComponentInChildren<OnsenArea>(true);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->transform()->parent(), onsen->transform());
  auto* water = area->GetComponent<lv::engine::MeshCollider>();
  ASSERT_NE(water, nullptr) << "the trigger mesh is shipped";
  EXPECT_TRUE(water->isTrigger);
  EXPECT_TRUE(water->convex);
  // The piece's own box is switched off, which leaves the water mesh as the trigger. A bather
  // therefore counts as inside by the shape of the water, not by the box around the whole piece.
  EXPECT_FALSE(onsen->GetComponent<BoxCollider>()->enabled());

  BaseFurnitureObject* filler = Build("foe00006__");
  EXPECT_EQ(filler->GetExecuteType(), ExecuteType::Ignore);
  EXPECT_FALSE(filler->CanEdit);
  EXPECT_EQ(Placeholder(*filler), nullptr);
  BaseFurnitureObject* marker = Build("foe00007__");
  ASSERT_NE(Placeholder(*marker), nullptr);
  EXPECT_TRUE(Placeholder(*marker)->label.empty());
  // An empty label switches its object off instead of leaving an active text with nothing in it.
  EXPECT_FALSE(Placeholder(*marker)->transform()->Find("Label")->gameObject()->activeSelf());
  EXPECT_FALSE(RendererShown(*Placeholder(*marker)->gameObject())) << "hidden outside build mode";

  EXPECT_EQ(Build("foe00008__")->gameObject()->layer(), lv::engine::LayerMask::NameToLayer("FurnitureBlock"));
}

// The schedule needs both the right day and the right hour: Monday fails at noon and passes at
// 18:00, while Tuesday fails even at 19:00. Each check builds a new ship because the clock is read
// during the set-up.
TEST_F(FunctionFurnitureTest, ThePirateShipIsShownOnlyOnThePirateFightsEvenings) {
  EXPECT_FALSE(Build("foe00009__")->gameObject()->activeSelf()) << "Monday noon";
  TimeUtils::SetServerTime(lv::DateTimeOffset(lv::DateTime(2026, 12, 28, 18, 0, 0), lv::TimeSpan::FromHours(7)));
  EXPECT_TRUE(Build("foe00009__")->gameObject()->activeSelf()) << "Monday 18:00";
  // The clock stays on Tuesday for the last check as well. At that time the pirate ship would be
  // hidden, so a visible piece shows that the other sub-function ignores this schedule.
  TimeUtils::SetServerTime(lv::DateTimeOffset(lv::DateTime(2026, 12, 29, 19, 0, 0), lv::TimeSpan::FromHours(7)));
  EXPECT_FALSE(Build("foe00009__")->gameObject()->activeSelf()) << "Tuesday evening";
  // Another event sub-function does nothing.
  EXPECT_TRUE(BuildAs("foe00009__", "eventfurniture-vipshop")->gameObject()->activeSelf());
}

TEST_F(FunctionFurnitureTest, TheStatueAndTheTreeReadTheirRecords) {
  // The text maps each leaderboard's name to one leading record. Only the first record carries
  // playerMetadata.
  const std::string leaders =
      R"({"rank_level":{"score":42,"userId":"u-1","username":"Ann","playerMetadata":{"IsGameMaster":true}},)"
      R"("rank_fame":{"score":7,"userId":"u-2","username":"Bo"}})";
  const std::optional<TopLeaderboardEntry> top = TopLeaderboardFurniture::EntryOf(leaders, "rank_level");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->userId, "u-1");
  EXPECT_EQ(top->username, "Ann");
  EXPECT_EQ(top->score, 42);
  ASSERT_NE(top->playerMetadata, nullptr);
  EXPECT_TRUE(top->playerMetadata->IsGameMaster);
  // A board that is not in the text and a text that is not JSON both end as an empty optional, so
  // a caller needs only one check.
  EXPECT_FALSE(TopLeaderboardFurniture::EntryOf(leaders, "club_donation"));
  EXPECT_FALSE(TopLeaderboardFurniture::EntryOf("not json", "rank_level"));

  EXPECT_EQ(ChristmasTreeShow::CountOf(std::nullopt), 0) << "a missing record counts 0";
  EXPECT_EQ(ChristmasTreeShow::CountOf(std::string(R"({"count":150000})")), 150000);
  // A count that cannot be read gives no value, unlike the missing record above that gives 0. A
  // caller can thus tell "nobody has given yet" from "unreadable".
  EXPECT_FALSE(ChristmasTreeShow::CountOf(std::string(R"({"count":"many"})")));

  // The tree grows: each level's model takes the place of the one before, with its animation.
  lv::test::LogCapture log;
  // A Ref is used instead of a plain pointer because the piece is destroyed at the end of the
  // test. The Ref then reads as null, where a plain pointer would dangle.
  lv::engine::Ref<BaseFurnitureObject> tree = Build("foe00011__");
  ASSERT_NE(tree.Get(), nullptr);
  for (const auto& [level, model] : {std::pair{1, "fid00376_model"}, std::pair{2, "fid00362_model"}}) {
    ASSERT_TRUE(ChristmasTreeShow::ShowChristmasTreeByLevel(*tree, level)) << level;
    ASSERT_NE(tree->ModelTransform(), nullptr);
    EXPECT_EQ(tree->ModelTransform()->gameObject()->name(), model);
    // The children are counted only after a frame has passed, which gives the replaced model time
    // to disappear.
    Tick();
    int models = 0;
    // Only direct children are looked at, by the ending of their names. Two hits would mean that
    // the old level's model still stands beside the new one.
    for (int i = 0; i < tree->transform()->childCount(); ++i) {
      if (tree->transform()->GetChild(i)->gameObject()->name().ends_with("_model")) ++models;
    }
    EXPECT_EQ(models, 1) << "level " << level << " replaces the model";
  }
  // The capture started before the tree was built, so it covers the first model as well as both
  // level changes.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("No content location"), std::string::npos)
        << "every level's model has its content: " << line.text;
  }
  // A model that does not load takes the piece with it.
  AssetData3D missing;
  missing.model = "fid09999_model";
  // The call returns false and also destroys the piece it was given. Callers must not touch the
  // piece after a failure, which the next check shows through the Ref.
  EXPECT_FALSE(FurnitureSetup::SetupModelFurnitureByAsset3D(missing, tree.Get()));
  EXPECT_EQ(tree.Get(), nullptr);
}

// ---- minigame spots

TEST_F(FunctionFurnitureTest, AShortFormKeyBecomesTheSpotOfItsMinigame) {
  BaseFurnitureObject* pier = Build("foe00013__");
  auto* fishing = pier->GetComponentInChildren<FishingSpot>(true);
  ASSERT_NE(fishing, nullptr);
  EXPECT_EQ(fishing->FunctionId, "fishing_01");
  EXPECT_EQ(fishing->node, Node::Fishing);
  EXPECT_EQ(fishing->GetExecuteType(), ExecuteType::OnCollide);
  EXPECT_EQ(fishing->rewardPopupPath, "Prefabs/Minigame/Fishing/FishingPopup");
  EXPECT_EQ(fishing->spotAnimationPath, "Prefabs/Minigame/Fishing/SpotFishingAnimation");
  EXPECT_EQ(fishing->RefFurniture.Get(), pier);
  auto* box = fishing->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  // A height of 0.5 with the centre at 0.25 puts the bottom of the box at 0, level with the piece.
  EXPECT_FLOAT_EQ(box->size.x, 2.0f);
  EXPECT_FLOAT_EQ(box->size.y, 0.5f);
  EXPECT_FLOAT_EQ(box->size.z, 1.0f);
  EXPECT_FLOAT_EQ(box->center.y, 0.25f);

  struct Case {
    const char* itemId;
    const char* functionId;
    Node node;
    ExecuteType type;
  };
  // The execute type differs by minigame: spots entered by touch use OnCollide, the others offer
  // themselves through OnAutoInteract.
  for (const Case& c : {Case{"foe00014__", "mining_02", Node::Mining, ExecuteType::OnAutoInteract},
                        Case{"foe00018__", "bird_01", Node::BirdWatching, ExecuteType::OnAutoInteract},
                        Case{"foe00019__", "insect_01", Node::InsectCatching, ExecuteType::OnAutoInteract},
                        Case{"foe00020__", "stargazing_01", Node::Stargazing, ExecuteType::OnAutoInteract},
                        Case{"foe00021__", "sea_fishing_01", Node::SeaFishing, ExecuteType::OnCollide},
                        Case{"foe00022__", "loykratong_01", Node::Loykratong, ExecuteType::OnCollide}}) {
    // The lookup asks for the base class, so it finds every kind of spot. The Loykratong check
    // further down asks for the derived class to prove the exact type.
    auto* spot = Build(c.itemId)->GetComponentInChildren<GatheringSpot>(true);
    ASSERT_NE(spot, nullptr) << c.itemId;
    EXPECT_EQ(spot->FunctionId, c.functionId);
    EXPECT_EQ(spot->node, c.node) << c.functionId;
    EXPECT_EQ(spot->GetExecuteType(), c.type) << c.functionId;
  }
  EXPECT_NE(Build("foe00022__")->GetComponentInChildren<LoykratongSpot>(true), nullptr);
  EXPECT_EQ(Build("foe00022__")->GetComponentInChildren<LoykratongSpot>(true)->rewardPopupPath,
            "Prefabs/Minigame/Loykratong/LoykratongPopup");
  // A key that names no spot, and no value at all, leave the piece plain.
  EXPECT_EQ(BuildAs("foe00013__", "minigame-fishing_99-3")->GetComponentInChildren<GatheringSpot>(true), nullptr);
  // With no key there is nothing to look up, and the handler has to stop before it reads further
  // parts.
  EXPECT_EQ(BuildAs("foe00013__", "minigame")->GetComponentInChildren<GatheringSpot>(true), nullptr);
}

TEST_F(FunctionFurnitureTest, OnlySongkranTakesTheLongFormAndItsWindowDecidesTheZone) {
  // The world's splash zone runs in April 2025: closed now.
  BaseFurnitureObject* closed = Build("foe00015__");
  EXPECT_EQ(closed->GetComponentInChildren<GatheringSpot>(true), nullptr);
  ASSERT_NE(Placeholder(*closed), nullptr);
  EXPECT_TRUE(AllBoxes(*closed, [](const BoxCollider& box) { return box.isTrigger; }));
  // A closed zone keeps its placeholder so that a builder can still find and move it. The flag
  // goes back to false before the open zone is built.
  RoomManager::IsEditing = true;
  Placeholder(*closed)->Refresh();
  EXPECT_TRUE(RendererShown(*Placeholder(*closed)->gameObject())) << "a closed zone is shown in build mode";
  RoomManager::IsEditing = false;

  const std::int64_t now = MondayNoon().ToUnixTimeSeconds();
  // The window reaches 60 seconds to either side of the fixed clock, so the zone is open whatever
  // the real time is.
  const std::string window = "-active" + std::to_string(now - 60) + "-inactive" + std::to_string(now + 60);
  // In the long form the key is the third part: minigame, then zone, then songkran_03, followed by
  // the window. The short form has the key second.
  BaseFurnitureObject* open = BuildAs("foe00015__", "minigame-zone-songkran_03" + window);
  auto* spot = open->GetComponentInChildren<GatheringSpot>(true);
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->FunctionId, "songkran_03");
  EXPECT_EQ(spot->node, Node::Songkran);
  // The spot receives both ends of the window, start first, and can judge by itself when the event
  // is over.
  ASSERT_EQ(spot->nodeParameters.size(), 2u);
  EXPECT_EQ(spot->nodeParameters[0].ToUnixTimeSeconds(), now - 60);
  EXPECT_EQ(spot->nodeParameters[1].ToUnixTimeSeconds(), now + 60);
  RoomManager::IsEditing = true;
  Placeholder(*open)->Refresh();
  EXPECT_FALSE(RendererShown(*Placeholder(*open)->gameObject())) << "an open zone is invisible but triggers";
  EXPECT_TRUE(AllBoxes(*open, [](const BoxCollider& box) { return box.isTrigger; }));
  RoomManager::IsEditing = false;

  // The short form does nothing for a Songkran key; the long form nothing for another key, but
  // that key's set-up still gets the window.
  EXPECT_EQ(BuildAs("foe00015__", "minigame-songkran_01")->GetComponentInChildren<GatheringSpot>(true), nullptr);
  auto* minigame = dynamic_cast<MinigameFurniture*>(setup->FunctionFurnitureSetup().HandlerOf(MainItemFunction::minigame));
  ASSERT_NE(minigame, nullptr);
  EXPECT_EQ(BuildAs("foe00013__", "minigame-x-fishing_01-active1735689600-inactive1767225599")
                ->GetComponentInChildren<GatheringSpot>(true),
            nullptr);
  // No spot was built, yet the window of 2025 has reached the set-up of fishing_01. The set-up is
  // kept per key, so its state tells what was parsed last.
  EXPECT_FALSE(minigame->SpotFurnitureOf(MinigameFurnitureKey::fishing_01)->isActive);
}

TEST_F(FunctionFurnitureTest, ThePirateFightSpotIsTriggeredOnlyOnItsEveningsAndHiddenOutsideBuildMode) {
  // Outside the event the spot still exists but is set to Ignore. Code that looks for it finds it
  // at any hour and has to check the execute type.
  auto* noon = Build("foe00017__")->GetComponentInChildren<FightPirateSpot>(true);
  ASSERT_NE(noon, nullptr);
  EXPECT_EQ(noon->GetExecuteType(), ExecuteType::Ignore);
  EXPECT_EQ(noon->node, Node::FightPirate);
  // 1 January 2027 is a Friday, so this also shows that the fight has evenings other than
  // Monday's.
  TimeUtils::SetServerTime(lv::DateTimeOffset(lv::DateTime(2027, 1, 1, 18, 0, 0), lv::TimeSpan::FromHours(7)));
  BaseFurnitureObject* friday = Build("foe00017__");
  EXPECT_EQ(friday->GetComponentInChildren<FightPirateSpot>(true)->GetExecuteType(), ExecuteType::OnAutoInteract);
  EXPECT_NE(Placeholder(*friday), nullptr) << "shown in build mode only";
}

TEST_F(FunctionFurnitureTest, SelfiePointsShareTheirSetUpButKeepTheirOwnSpots) {
  BaseFurnitureObject* first = Build("foe00016__");
  // The last part is the spot's number, 5 here and 2 for the item's own function. Both pieces pass
  // through the one set-up kept for selfie_01.
  BaseFurnitureObject* second = BuildAs("foe00016__", "minigame-selfie_01-5");
  auto* a = first->GetComponentInChildren<SelfieSpot>(true);
  auto* b = second->GetComponentInChildren<SelfieSpot>(true);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->selfieSpotId, 2);
  EXPECT_EQ(b->selfieSpotId, 5);
  EXPECT_EQ(a->GetExecuteType(), ExecuteType::OnCamera);
  EXPECT_EQ(a->FunctionId, "selfie_01");
  EXPECT_EQ(first->ModelTransform(), a->transform());
  // Each spot must keep its own piece although the shared set-up has moved on. If spots read their
  // piece through the set-up, the first would now point to the second's.
  EXPECT_EQ(a->RefFurniture.Get(), first);
  EXPECT_EQ(b->RefFurniture.Get(), second);
  ASSERT_NE(Placeholder(*first), nullptr);
  EXPECT_EQ(Placeholder(*first)->label, "selfie_01_2");
  auto* minigame = dynamic_cast<MinigameFurniture*>(setup->FunctionFurnitureSetup().HandlerOf(MainItemFunction::minigame));
  // The set-up remembers only the spot it made last, so its Spot must not be used to find the spot
  // of a particular piece.
  EXPECT_EQ(minigame->SpotFurnitureOf(MinigameFurnitureKey::selfie_01)->Spot.Get(), b) << "the set-up's spot is the last";

  EXPECT_EQ(BuildAs("foe00016__", "minigame-selfie_01-two")->GetComponentInChildren<SelfieSpot>(true), nullptr);
  // A quest's selfie point waits for its quest and is handed to the quests.
  static std::vector<std::pair<BaseFurnitureObject*, std::string>> handed;
  // The list is static so that the hook's lambda can fill it without a capture. It therefore
  // survives the test and is emptied first in case the test is repeated in the same process.
  handed.clear();
  MinigameTown::Own().registerQuestSelfieSpot = [](SelfieFurniture&, BaseFurnitureObject& furniture, const std::string&,
                                                   const std::string& spotId) {
    handed.emplace_back(&furniture, spotId);
  };
  BaseFurnitureObject* quest = Build("foe00024__");
  // The piece gets no spot yet. It is noted as pending and handed to the hook in the same build,
  // each with the value 7 still as text.
  EXPECT_EQ(quest->GetComponentInChildren<SelfieSpot>(true), nullptr);
  ASSERT_EQ(SelfieFurniture::PendingQuestSpots().size(), 1u);
  EXPECT_EQ(SelfieFurniture::PendingQuestSpots()[0].furniture.Get(), quest);
  EXPECT_EQ(SelfieFurniture::PendingQuestSpots()[0].value, "7");
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].first, quest);
  EXPECT_EQ(handed[0].second, "7");
}

// The template path is chosen from the plant type alone, without a piece. The type none gives an
// empty path, which stands for "no template".
TEST_F(FunctionFurnitureTest, FarmingTemplatesFollowThePlantType) {
  EXPECT_EQ(FarmingFurniture::TemplateOf(FarmingType::plot_04), "Prefabs/Furniture/FunctionFurniture/PlotFarmingFurniturePrefab");
  EXPECT_EQ(FarmingFurniture::TemplateOf(FarmingType::plot_02),
            "Prefabs/Furniture/FunctionFurniture/PlotSystemFarmingFurniturePrefab");
  EXPECT_EQ(FarmingFurniture::TemplateOf(FarmingType::chefplant), "Prefabs/Furniture/FunctionFurniture/ChefPlantFurniturePrefab");
  EXPECT_TRUE(FarmingFurniture::TemplateOf(FarmingType::none).empty());
  // Without a shipped template (or for an unknown plant type) the piece stays plain.
  EXPECT_EQ(Build("foe00023__")->GetComponentInChildren<GatheringSpot>(true), nullptr);
  // A plant name that matches no type ends the same way as a missing template: the piece is kept
  // and simply has no spot.
  EXPECT_EQ(BuildAs("foe00023__", "minigame-farming-cactus")->GetComponentInChildren<GatheringSpot>(true), nullptr);
}

}  // namespace
}  // namespace Lumaville::test
