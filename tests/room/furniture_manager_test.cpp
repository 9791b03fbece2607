// The furniture manager's tracking by unique id, its removals, the selection of the piece on top and
// the using-state answer that blocks it, and the active period of function furniture.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/renderer.hpp"
#include "room/furniture/active_furniture_property.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/furniture_select_and_action.hpp"
#include "room_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

class FurnitureManagerTest : public RoomFixture {
 protected:
  FurnitureManagerTest() {
    // The numbers after the subtype are the footprint and the height in half units; the flags say
    // whether pieces may stand on the item and whether it may stand on others. The table is one
    // unit high, the lamp half a unit, and the last item is a flat rug of two cells.
    AddItem("fit00001__", ItemSubtype::table, 1, 1, 2, true, false);
    AddItem("fid00001__", ItemSubtype::decor, 1, 1, 1, true, true);
    AddItem("fir00001__", ItemSubtype::decor, 2, 1, 0, false, true);
    BuildFullGrid();
  }
  // This manager tracks just what a test hands to it; placing a piece on the grid does not add it
  // here.
  FurnitureManager manager;
};

TEST_F(FurnitureManagerTest, TrackingGivesNewPiecesAGuidAndRefusesADuplicateId) {
  BaseFurnitureObject* fresh = MakePiece("fit00001__");
  // An empty id marks a piece as new and makes the manager generate one. The pattern below is a
  // version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or b.
  manager.AddNewTrackObject(fresh, "");
  EXPECT_TRUE(fresh->IsNew);
  EXPECT_TRUE(std::regex_match(fresh->UniqueId, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  BaseFurnitureObject* stored = MakePiece("fit00001__");
  // A piece that arrives with an id counts as already stored, so the id is kept and the new flag
  // stays off.
  manager.AddNewTrackObject(stored, "stored-id");
  EXPECT_EQ(stored->UniqueId, "stored-id");
  EXPECT_FALSE(stored->IsNew);

  lv::test::LogCapture log;
  BaseFurnitureObject* twin = MakePiece("fit00001__");
  // The id is taken, so the first owner keeps it and the twin is left out of the tracking with a
  // log line. The twin is not destroyed, so it stays in the scene without being reachable by id.
  manager.AddNewTrackObject(twin, "stored-id");
  EXPECT_TRUE(log.Contains("Tracked object have duplicate uniqueId stored-id"));
  EXPECT_EQ(manager.GetObjectById("stored-id"), stored);
  EXPECT_NE(lv::engine::Ref<BaseFurnitureObject>(twin), nullptr) << "the second object still exists";
  // Comparing whole vectors checks the order as well as the absence of the twin.
  EXPECT_EQ(manager.GetAllTrackedObjects(), (std::vector<BaseFurnitureObject*>{fresh, stored}));

  EXPECT_EQ(manager.GetObjectById("missing"), nullptr);
  EXPECT_TRUE(log.Contains("trackedObject not contain the request object IDmissing"));
  manager.RemoveIsNewAllFurniture();
  EXPECT_FALSE(fresh->IsNew);
}

TEST_F(FurnitureManagerTest, RemovalLeavesTheCellsAndDestroysThePiecesOwnMaterials) {
  BaseFurnitureObject* table = PlacePiece("fit00001__", 4, 4);
  auto* model = lv::engine::GameObject::Create("model", table->transform());
  auto material = std::make_shared<lv::engine::Material>("Universal Render Pipeline/Lit");
  model->AddComponent<lv::engine::MeshRenderer>()->SetSharedMaterials({material});
  table->SetModelTransform(model->transform());
  manager.AddNewTrackObject(table, table->UniqueId);
  auto* renderer = model->GetComponent<lv::engine::MeshRenderer>();
  // Asking for materials() gives the renderer its own copies of the shared ones. They are fetched
  // before the removal because the renderer goes with the piece, and the shared pointers held here
  // keep the copies readable so that destroyed() can be asked afterwards.
  std::vector<std::shared_ptr<lv::engine::Material>> own = renderer->materials();

  manager.DiscardObject(table);
  EXPECT_EQ(manager.Count(), 0u);
  // Removal also takes the piece off its cell and brings the stack height back to 0; otherwise the
  // next piece placed there would float.
  EXPECT_TRUE(Cell(4, 4)->objectOnGridList.empty());
  EXPECT_EQ(Cell(4, 4)->stackHeightLevel, 0.0f);
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(own.size(), 1u);
  EXPECT_TRUE(own[0]->destroyed());
  EXPECT_FALSE(material->destroyed()) << "the shared material stays";
  // A null piece is accepted and ignored; the check is that the call returns.
  manager.DiscardObject(nullptr);
}

TEST_F(FurnitureManagerTest, DiscardingNewPiecesKeepsTheStoredOnesAndAllPiecesCanGo) {
  BaseFurnitureObject* stored = PlacePiece("fit00001__", 4, 4);
  manager.AddNewTrackObject(stored, stored->UniqueId);
  BaseFurnitureObject* fresh = MakePiece("fid00001__");
  manager.AddNewTrackObject(fresh, "");
  // A Ref compares equal to null once its object is destroyed, so the checks below can ask about
  // pieces whose raw pointers would already dangle.
  lv::engine::Ref<BaseFurnitureObject> untracked = PlacePiece("fid00001__", 6, 6);
  lv::engine::Ref<BaseFurnitureObject> freshRef = fresh;
  lv::engine::Ref<BaseFurnitureObject> storedRef = stored;
  // Just the piece that was tracked with an empty id goes; the stored one keeps its place in the
  // tracking.
  manager.DiscardAllNewObjects();
  EXPECT_EQ(manager.GetAllTrackedObjects(), (std::vector<BaseFurnitureObject*>{stored}));
  EXPECT_EQ(freshRef, nullptr);
  manager.DiscardAllObjects(false);
  EXPECT_EQ(manager.Count(), 0u);
  EXPECT_EQ(storedRef, nullptr);
  EXPECT_NE(untracked, nullptr) << "not tracked, and no container to sweep";
}

TEST_F(FurnitureManagerTest, PiecesOutsideTheWalkingAreaAreListed) {
  // This replaces the full grid from the constructor. World coordinates start at -12, so a 4 by 4
  // area there gives cells 0 to 3 on both axes, and (10, 10) has no cell.
  grid.Init(MakeWalkingArea({{-12, -12, 4, 4}}), gridContainer->transform());
  BaseFurnitureObject* inside = PlacePiece("fit00001__", 1, 1);
  BaseFurnitureObject* outside = PlacePiece("fit00001__", 10, 10);
  manager.AddNewTrackObject(inside, inside->UniqueId);
  manager.AddNewTrackObject(outside, outside->UniqueId);
  EXPECT_EQ(manager.GetFurnitureOutSideWalkingArea(), (std::vector<BaseFurnitureObject*>{outside}));
}

TEST_F(FurnitureManagerTest, ATapSelectsThePieceOnTopOfTheTallestStack) {
  RoomManager::IsEditing = true;
  BaseFurnitureObject* rug = PlacePiece("fir00001__", 5, 5);  // (5, 5) and (4, 5)
  BaseFurnitureObject* table = PlacePiece("fit00001__", 4, 5);
  // Height 2 is in half units, so the lamp stands one unit up, on the table's top.
  BaseFurnitureObject* lamp = PlacePiece("fid00001__", 4, 5, 0, 2);
  // The rug spans two stacks: (5, 5) holds the rug alone, while (4, 5) holds rug, table and lamp.
  // The taller stack wins, so tapping the rug selects the lamp.
  EXPECT_TRUE(rug->ExecuteInteraction());
  EXPECT_EQ(rug->SelectAndAction().TopFurniture.Get(), lamp);
  EXPECT_EQ(roomManager.CurrentObject.Get(), lamp);
  EXPECT_TRUE(lamp->SelectAndAction().EnableDrag);
  // The tapped piece is not the selected one, so it must not become draggable; dragging it would
  // pull the rug out from under the others.
  EXPECT_FALSE(rug->SelectAndAction().EnableDrag);
  // A tap on the table selects the lamp on it as well; outside build mode nothing is selected.
  table->SelectAndAction().SetTopFurnitureByGridRequire();
  EXPECT_EQ(table->SelectAndAction().TopFurniture.Get(), lamp);
  RoomManager::IsEditing = false;
  EXPECT_FALSE(table->ExecuteInteraction());
}

TEST_F(FurnitureManagerTest, SelectingAnotherPieceEndsTheEditOfTheFirst) {
  RoomManager::IsEditing = true;
  BaseFurnitureObject* first = PlacePiece("fit00001__", 5, 5);
  BaseFurnitureObject* second = PlacePiece("fit00001__", 8, 8);
  ASSERT_TRUE(first->ExecuteInteraction());
  first->EnableEdiFurniture();
  EXPECT_EQ(Cell(5, 5)->MarkerColor(), GridObject::kValidColor);
  // Selecting the second piece closes the edit of the first, which clears its marker. The level on
  // the cell must stop being valid for editing too, which is why SetColorGrid returns false below.
  ASSERT_TRUE(second->ExecuteInteraction());
  EXPECT_EQ(roomManager.CurrentObject.Get(), second);
  EXPECT_EQ(Cell(5, 5)->MarkerColor(), GridObject::kClearColor);
  EXPECT_FALSE(Cell(5, 5)->SetColorGrid(0, false));
}

// The data is inserted as raw JSON, so a caller passes a quoted string, an object or null, already
// escaped.
std::string Reply(bool ok, const std::string& data) {
  return std::string("{\"ok\":") + (ok ? "true" : "false") + ",\"code\":0,\"message\":\"\",\"data\":" + data + "}";
}

TEST(FurnitureUsingStateAnswerTest, OnlyASuccessfulAnswerWithValueTrueReportsUse) {
  struct Case {
    std::optional<std::string> answer;
    bool held;
  };
  const std::string held = R"({"key":"UsingState_a_0","value":true,"owner":"u2","persist":false})";
  // The data may be an object or a string that itself contains JSON; the raw literals keep their
  // backslashes so that the inner quotes stay escaped within that string. A missing value counts
  // as not held, and a failed answer counts as not held even when its value is true.
  const std::vector<Case> cases = {
      {std::nullopt, false},
      {"", false},
      {Reply(true, "\"" + std::string(R"({\"key\":\"UsingState_a_0\",\"value\":true})") + "\""), true},
      {Reply(true, "\"" + std::string(R"({\"key\":\"UsingState_a_0\",\"value\":false})") + "\""), false},
      {Reply(true, "\"" + std::string(R"({\"key\":\"UsingState_a_0\"})") + "\""), false},
      {Reply(false, "\"" + std::string(R"({\"key\":\"UsingState_a_0\",\"value\":true})") + "\""), false},
      {Reply(true, "null"), false},
      {Reply(true, held), true},
      {"not json", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FurnitureSelectAndAction::IsOtherPlayerInteract(c.answer), c.held) << c.answer.value_or("<none>");
  }
  const std::string answer = Reply(true, "\"" + std::string(R"({\"key\":\"UsingState_a_0\",\"value\":true})") + "\"");
  // With a list of keys, the answer must also name one of them, so a reply about another piece's
  // key cannot block this one.
  EXPECT_TRUE(FurnitureSelectAndAction::IsOtherPlayerInteract(answer, {"UsingState_a_0", "UsingState_a_1"}));
  EXPECT_FALSE(FurnitureSelectAndAction::IsOtherPlayerInteract(answer, {"UsingState_b_0"}))
      << "an answer for a key not asked for";
}

TEST(ActiveFurniturePropertyTest, TheActivePeriodIncludesBothEndsAndTheReverseOrderKeepsOnlyTheEnd) {
  TimeUtils::ResetForTests();
  lv::DateTimeOffset start, end;
  // Entries that carry neither prefix, such as "x", are passed over.
  const std::vector<std::string> values = {"x", "active1700000000", "inactive1700086400"};
  ActiveFurnitureProperty::ParseActiveTime(values, start, end);
  EXPECT_EQ(start, TimeUtils::UnixToDateTimeOffsetTh("1700000000"));
  EXPECT_EQ(end, TimeUtils::UnixToDateTimeOffsetTh("1700086400"));

  // A single entry is not enough for a period, so even its readable start is dropped. Both outputs
  // still hold the times of the previous call, so the default values below show that they are
  // reset, and the answer is active.
  EXPECT_TRUE(ActiveFurnitureProperty::ParseActiveTime(std::vector<std::string>{"active1700000000"}, start, end));
  EXPECT_EQ(start, lv::DateTimeOffset());
  EXPECT_EQ(end, lv::DateTimeOffset());

  // The first entry also contains "active". Taking that word out of "inactive1700086400" leaves
  // "in1700086400", which is no number, so the start stays at its default while the end is still
  // read.
  const std::vector<std::string> reversed = {"inactive1700086400", "active1700000000"};
  ActiveFurnitureProperty::ParseActiveTime(reversed, start, end);
  EXPECT_EQ(start, lv::DateTimeOffset()) << "in1700086400 does not read";
  EXPECT_EQ(end, TimeUtils::UnixToDateTimeOffsetTh("1700086400"));
}

}  // namespace
}  // namespace Lumaville::test
