// The party rooms' authoring pieces: WorldObjectLayout's grid of children and its editor cubes,
// a room visual's cells, and the records' built sizes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "games/party/authoring/room_path_authoring.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville::test {
namespace {

using lv::engine::GameObject;
using lv::engine::Vector3;

class RoomPathAuthoringTest : public lv::test::EngineFixture {};

TEST_F(RoomPathAuthoringTest, TheLayoutPutsItsChildrenOnTheGridAndLeavesTheRestWhereTheyAre) {
  GameObject* grid = GameObject::Create("Grid");
  grid->transform()->SetPosition({10, 2, -4});
  std::vector<GameObject*> children;
  for (int n = 0; n < 6; ++n) {
    children.push_back(GameObject::Create("Child " + std::to_string(n), grid->transform()));
    children.back()->transform()->SetPosition({100, 100, 100});
  }
  auto* layout = grid->AddComponent<WorldObjectLayout>();
  layout->m_size = 2;
  layout->m_spacing = 3;
  layout->offset = {1, 0.5f, -1};
  layout->Calculate();
  // Child i × size + j: i along x, j along z.
  const std::vector<Vector3> expected = {{11, 2.5f, -5}, {11, 2.5f, -2}, {14, 2.5f, -5}, {14, 2.5f, -2}};
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(children[n]->transform()->position(), expected[n]) << n;
  EXPECT_EQ(children[4]->transform()->position(), (Vector3{100, 100, 100}));
  EXPECT_EQ(children[5]->transform()->position(), (Vector3{100, 100, 100}));
  // The editor's cubes stand on the same points, half a unit up.
  const std::vector<AuthoringCube> cubes = layout->OnDrawGizmos();
  ASSERT_EQ(cubes.size(), 4u);
  EXPECT_EQ(cubes[3].center, (Vector3{14, 3, -2}));
  EXPECT_EQ(cubes[3].size, (Vector3{1, 1, 1}));

  // Too few children for the grid: those there are placed (child 5 is i 1, j 2), nothing faults.
  layout->m_size = 3;
  layout->Calculate();
  EXPECT_EQ(children[5]->transform()->position(), (Vector3{14, 2.5f, 1}));
}

TEST_F(RoomPathAuthoringTest, ARoomVisualDrawsItsCellsAndTheRecordsHaveTheirBuiltSizes) {
  GameObject* room = GameObject::Create("Room");
  room->transform()->SetPosition({5, 0, 5});
  auto* visual = room->AddComponent<RoomVisual>();
  EXPECT_TRUE(visual->OnDrawGizmosSelected().empty());
  visual->gridWalkableVisualDatas = {{{0, 0, 0}, {1, 0, 2}, true}, {{1, 0, 0}, {-1, 0, 0}, false}};
  const std::vector<AuthoringCube> cubes = visual->OnDrawGizmosSelected();
  ASSERT_EQ(cubes.size(), 2u);
  EXPECT_EQ(cubes[0].center, (Vector3{6, 0, 7}));
  EXPECT_NEAR(cubes[0].size.x, 0.9f, 1e-5f);
  EXPECT_NEAR(cubes[0].size.y, 0.18f, 1e-5f);
  EXPECT_EQ(cubes[0].color, visual->gridUnWalakbleColor);
  EXPECT_EQ(cubes[1].color, visual->gridWalkableColor);

  EXPECT_EQ(RoomPathData("1", 144).gridPaths.size(), 144u);
  EXPECT_EQ(RoomPathDataBoolean("1", 12).raw.size(), 12u);
  EXPECT_EQ(GridPathDataBoolean(12).column.size(), 12u);
  const GridPathData cell(2, 3, true);
  EXPECT_EQ(cell.position, (lv::engine::Vector2{2, 3}));
  EXPECT_TRUE(cell.isWalkable);
  EXPECT_EQ(RoomPlacementViewer().roomMaxCount, 18);
  EXPECT_EQ(RoomPathBaker().fileName, "Untitled");
}

}  // namespace
}  // namespace Lumaville::test
