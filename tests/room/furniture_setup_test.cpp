// Construction of furniture from the world's items and content: templates by subtype and width,
// the model of the asset record with its materials, effects, colliders and the navigation
// obstacle; a new piece placed near the origin cell or refused with "popup_cant_place"; the content
// a piece loaded released with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/addressable_helper.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "engine/animator.hpp"
#include "engine/layer_mask.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/texture.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/furniture/machines/craft_machine_state.hpp"
#include "room/furniture/texture_and_material_setup.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/grid/grid_object.hpp"
#include "room/grid/grid_system.hpp"
#include "room/room_manager.hpp"
#include "room/room_content_fixture.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/test_texts.hpp"
#include "support/game/world_master_data.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/level/segment.hpp"

namespace Lumaville::test {
namespace {

using lv::engine::GameObject;
using lv::engine::Vector3;

// Fixture for furniture built through `setup`. It gives the refusal popup a known text and starts
// from an empty navigator state, so the popup message read in the last test can't be left over
// from another one.
class FurnitureSetupTest : public FurnitureRoomFixture {
 protected:
  FurnitureSetupTest() {
    lv::test::UseTexts({{"popup_cant_place", "Can't place"}});
    NavigatorState::ResetForTests();
  }
  // GoogleTest calls just the most derived TearDown, so this override has to call the room
  // fixture's itself; without that call the room would not be torn down.
  void TearDown() override {
    lv::test::ResetTexts();
    NavigatorState::ResetForTests();
    FurnitureRoomFixture::TearDown();
  }
  // The result is null both for a piece without a model and for a model whose own object has no
  // MeshRenderer. Tests that go straight on to sharedMaterials() rely on a non-null result.
  static lv::engine::Renderer* ModelRenderer(BaseFurnitureObject* piece) {
    return piece->ModelTransform() ? piece->ModelTransform()->gameObject()->GetComponent<lv::engine::MeshRenderer>()
                                   : nullptr;
  }
};

TEST(FurniturePrefabTypeTest, SeatsOfWidthTwoAndThreeHaveTheirOwnTemplates) {
  using Type = FurnitureSetup::FurniturePrefabType;
  struct Case {
    ItemSubtype subtype;
    int width;
    Type type;
  };
  // Widths 1 and 4 lie just outside the two special ones and fall back to the general template.
  // The table of width 2 shows that the subtype decides as well as the width.
  for (const Case& c : {Case{ItemSubtype::seat, 2, Type::FurnitureSeat2Prefab}, Case{ItemSubtype::seat, 3, Type::FurnitureSeat3Prefab},
                        Case{ItemSubtype::seat, 1, Type::FurniturePrefab}, Case{ItemSubtype::seat, 4, Type::FurniturePrefab},
                        Case{ItemSubtype::table, 2, Type::FurniturePrefab}}) {
    EXPECT_EQ(FurnitureSetup::GetFurniturePrefabType(c.subtype, c.width), c.type) << c.width;
  }
  // The path is the enumerator's own name below "Prefabs/Furniture/", so renaming an enumerator
  // means renaming its template too.
  EXPECT_EQ(FurnitureSetup::TemplatePath(Type::FurnitureSeat2Prefab), "Prefabs/Furniture/FurnitureSeat2Prefab");
}

TEST_F(FurnitureSetupTest, AWorldTableIsBuiltWithItsModelMaterialsAndColliders) {
  // The second argument becomes the piece's UniqueId unchanged. An empty one is replaced by a
  // generated id, as the decor test below shows.
  BaseFurnitureObject* table = setup->CreateAndSetupFurniture("fit00001__", "table-1");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->UniqueId, "table-1");
  EXPECT_EQ(table->transform()->parent(), segment->furnitureContainer->transform());
  ASSERT_NE(table->ModelTransform(), nullptr);
  GameObject* model = table->ModelTransform()->gameObject();
  EXPECT_EQ(model->name(), "fit00001_model");
  // Index 0 makes the model the first child of the piece, ahead of whatever else the template
  // holds.
  EXPECT_EQ(model->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(model->layer(), lv::engine::LayerMask::NameToLayer("ModelFurniture"));
  // For this piece of 2 x 2 cells the offset is -2 / 2 = -1 in x and 2 / 2 = 1 in z.
  EXPECT_EQ(model->transform()->localPosition(), (Vector3{-1, 0, 1})) << "(-long / 2, 0, width / 2)";
  auto* animator = model->GetComponent<lv::engine::Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(animator->runtimeAnimatorController()->name(), "AnimState");
  // Every state a piece plays: at rest and in use, and the craft machine's steps.
  std::vector<std::string> states;
  // The names are copied into std::string, so the searches below compare the text and not the
  // pointers of the key constants.
  for (const auto& state : animator->runtimeAnimatorController()->states()) states.push_back(state.name);
  for (const char* played : {FurnitureInteraction::IDLE_KEY, FurnitureInteraction::ACTION_KEY}) {
    EXPECT_NE(std::find(states.begin(), states.end(), played), states.end()) << played;
  }
  for (const FurnitureInteractType type :
       {FurnitureInteractType::Idle, FurnitureInteractType::Input, FurnitureInteractType::Process,
        FurnitureInteractType::Reward, FurnitureInteractType::Dirty}) {
    // The craft machine reaches its states through AnimationNameOf, so a new name there needs a
    // state in the shared controller as well.
    EXPECT_NE(std::find(states.begin(), states.end(), AnimationNameOf(type)), states.end()) << AnimationNameOf(type);
  }
  // One texture entry on a one-slot model.
  const auto& slots = ModelRenderer(table)->sharedMaterials();
  // An ASSERT, because the checks below index slot 0 and would read past the end of an empty list.
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0]->name, "fit00001_tex_material");
  EXPECT_EQ(slots[0]->shaderName(), "Shader Graphs/FurnitureDefault");
  ASSERT_NE(slots[0]->GetTexture("_BaseMap"), nullptr);
  // A single texture entry fills `_BaseMap` and leaves the second map empty; the decor piece with
  // two entries is the opposite case.
  EXPECT_EQ(slots[0]->GetTexture("_BaseMap2"), nullptr);
  // The model's colour (a table's, from its record) stays with the material that replaced its slot's.
  EXPECT_EQ(slots[0]->color(), lv::engine::Color(0xB5 / 255.0f, 0x83 / 255.0f, 0x5A / 255.0f));
  // The main collider from the furniture data: 2 x 2 cells, height 1 (half units).
  auto* box = table->MainBoxCollider();
  ASSERT_NE(box, nullptr);
  // The record's height of 1 counts half units, so the box is 0.5 high and its centre lies at
  // 0.25. With the centre at x -1 and z 1 the box covers x -2..0 and z 0..2, which means the piece
  // extends from its origin towards negative x and positive z.
  EXPECT_EQ(box->size, (Vector3{2, 0.5f, 2}));
  EXPECT_EQ(box->center, (Vector3{-1, 0.25f, 1}));
  EXPECT_EQ(table->FurnitureHeight, 0.5f);
  EXPECT_EQ(table->GetComponent<lv::engine::NavMeshModifier>(), nullptr) << "a table lets pieces stand under it";
}

TEST_F(FurnitureSetupTest, TwoTextureEntriesOnAFourSlotModelGiveTwoMaterialsAndTwoShadows) {
  BaseFurnitureObject* decor = setup->CreateAndSetupFurniture("fid00001__", "");
  ASSERT_NE(decor, nullptr);
  // The empty id passed in asks for a generated one: 32 hex digits and 4 hyphens make 36
  // characters.
  EXPECT_EQ(decor->UniqueId.size(), 36u) << "a new GUID";
  const auto& slots = ModelRenderer(decor)->sharedMaterials();
  // The two texture entries take slots 0 and 1, and the two slots left over become shadows.
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[0]->shaderName(), "Shader Graphs/FurnitureDefault");
  EXPECT_EQ(slots[1]->shaderName(), "VertexColorAlpha");
  EXPECT_EQ(slots[1]->name, "fid00001_tex02_material");
  EXPECT_NE(slots[1]->GetTexture("_BaseMap2"), nullptr);
  // Checked before the comparisons, since two empty slots would otherwise equal a missing shadow
  // material and pass.
  ASSERT_NE(materials.shadowMaterial, nullptr);
  // This compares pointers: both shadow slots share the one material held by `materials`, not
  // copies of it. A change to it therefore shows on both slots.
  EXPECT_EQ(slots[2], materials.shadowMaterial);
  EXPECT_EQ(slots[3], materials.shadowMaterial);
}

TEST_F(FurnitureSetupTest, ABedIsAnObstacleAndTheBakedSurfaceGoesAroundIt) {
  BaseFurnitureObject* bed = setup->CreateAndSetupFurniture("fii00001__", "bed");
  ASSERT_NE(bed, nullptr);
  auto* modifier = bed->GetComponent<lv::engine::NavMeshModifier>();
  // The modifier is already there before the bed has a cell: it comes from the setup and not from
  // InitFurniture below.
  ASSERT_NE(modifier, nullptr);
  EXPECT_TRUE(modifier->overrideArea);
  EXPECT_EQ(modifier->area, lv::engine::NavMeshModifier::kNotWalkableArea);
  FurnitureInstanceData record;
  record.id = "bed";
  record.itemId = "fii00001__";
  // The record's cell is the corner with the highest x and the lowest y. A bed of 3 x 2 cells at
  // (12, 12) therefore takes x 10, 11, 12 and y 12, 13.
  record.position = CellPosition{12, 12};
  bed->InitFurniture(&roomManager, record);

  auto* surface = floor->AddComponent<lv::engine::NavMeshSurface>();
  // The bake has to follow InitFurniture, because the hole in the surface is cut where the bed
  // stands at this moment.
  surface->BuildNavMesh();
  ASSERT_TRUE(surface->HasData());
  // The bed covers cells x 10..12, y 12..13: world x -2..1, z 0..2.
  lv::engine::NavMeshHit hit;
  // The probe is the middle of the covered area: x (-2 + 1) / 2 = -0.5 and z (0 + 2) / 2 = 1. The
  // nearest edge is 1 unit away, so a radius of 0.01 can't reach the floor beside the bed.
  ASSERT_TRUE(lv::engine::NavMesh::SamplePosition(Vector3{-0.5f, 0, 1}, hit, 0.01f) == false);
  EXPECT_TRUE(lv::engine::NavMesh::SamplePosition(Vector3{5, 0, 5}, hit, 0.01f));
  // The same point that was walkable a line earlier must fail after the removal, which shows that
  // the hit came from this surface and that its data doesn't outlive the test.
  surface->RemoveData();
  EXPECT_FALSE(lv::engine::NavMesh::SamplePosition(Vector3{5, 0, 5}, hit, 0.01f));
}

TEST_F(FurnitureSetupTest, ASeatGetsItsFirstChildsColliderAndAFlatOrUnderPieceNoObstacle) {
  BaseFurnitureObject* seat = setup->CreateAndSetupFurniture("fis00001__", "seat");
  ASSERT_NE(seat, nullptr);
  // This box sits on the model's object, so its centre is relative to the model: x and z are 0,
  // where the table's main box has -1 and 1.
  auto* first = seat->ModelTransform()->gameObject()->GetComponent<lv::engine::BoxCollider>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size, (Vector3{1, 0.5f, 1}));
  EXPECT_EQ(first->center, (Vector3{0, 0.25f, 0}));
  EXPECT_EQ(seat->BoxColliders().size(), 2u);
  EXPECT_NE(seat->GetComponent<lv::engine::NavMeshModifier>(), nullptr);
  BaseFurnitureObject* spawn = setup->CreateAndSetupFurniture("foe00001__", "spawn");
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->GetComponent<lv::engine::NavMeshModifier>(), nullptr) << "a flat piece";
}

TEST_F(FurnitureSetupTest, TheDoubleBedIsATwoSidedCoupleBedWithItsModel) {
  BaseFurnitureObject* bed = setup->CreateAndSetupFurniture("fis00002__", "double-bed");
  ASSERT_NE(bed, nullptr);
  EXPECT_NE(ModelRenderer(bed), nullptr);
  FurnitureInteraction* interaction = RestingFurniture::InteractionOf(*bed);
  // InteractionOf returns the base type; the cast proves that the double bed got the Couplebed
  // class and not a plain resting one.
  ASSERT_NE(dynamic_cast<Couplebed*>(interaction), nullptr);
  ASSERT_NE(interaction->FurnitureUsingState, nullptr);
  EXPECT_EQ(interaction->FurnitureUsingState->SlotCount(), 2) << "one side for each partner";
  ASSERT_NE(bed->RawData, nullptr);
  EXPECT_TRUE(bed->RawData->masterItem.isActiveAreaCenter) << "each partner lies on the side tapped, not both at its foot";
}

TEST_F(FurnitureSetupTest, UnknownItemsMissingModelsAndMissingTemplatesBuildNoPiece) {
  // Counted first so that the check below compares with the state before the failed builds.
  const int before = segment->furnitureContainer->transform()->childCount();
  EXPECT_EQ(setup->CreateAndSetupFurniture("fit09999__", ""), nullptr);
  // Item and texture names are good ones and just the model is unknown, so the build fails part of
  // the way through. SetupFurnitureObject takes the record from its caller, which lets the test
  // pass a broken one without changing the game data.
  AssetData3D missing{"fit00001__", "fit00001_tex", "fit09999_model"};
  EXPECT_EQ(setup->SetupFurnitureObject("fit00001__", &missing, "x"), nullptr);
  EXPECT_EQ(segment->furnitureContainer->transform()->childCount(), before) << "the half-built piece is gone";
  EXPECT_FALSE(AddressableHelper::HasKeptHandle(
      "Graphic/furniture/indoor/table/model/fit09999_model", "x"));
  // Without an asset record the piece is built without a model.
  BaseFurnitureObject* bare = setup->SetupFurnitureObject("fit00001__", nullptr, "bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->ModelTransform(), nullptr);
  // The main box comes from the furniture data and not from the asset record, so it has the same
  // size as the full table's.
  EXPECT_EQ(bare->MainBoxCollider()->size, (Vector3{2, 0.5f, 2}));
}

TEST_F(FurnitureSetupTest, AMissingObjectTemplateBuildsNoPiece) {
  // Only the template registry is emptied. The item is the one that builds in the tests above, so
  // the null result comes from the template.
  lv::engine::PrefabRegistry::ClearForTests();
  EXPECT_EQ(setup->CreateAndSetupFurniture("fit00001__", "t"), nullptr);
  EXPECT_EQ(segment->furnitureContainer->transform()->childCount(), 0);
}

TEST_F(FurnitureSetupTest, RemovingAPieceReleasesWhatItLoaded) {
  BaseFurnitureObject* table = setup->CreateAndSetupFurniture("fit00001__", "table-2");
  ASSERT_NE(table, nullptr);
  // The test registers the piece itself, so that the count of 0 at the end shows RemoveFurniture
  // taking it out of the manager.
  manager->AddNewTrackObject(table, table->UniqueId);
  const std::string model = "Graphic/furniture/indoor/table/model/fit00001_model";
  // A kept handle is looked up by the asset's address together with the id of the piece that
  // loaded it.
  EXPECT_TRUE(AddressableHelper::HasKeptHandle(model, "table-2"));
  // `table` must not be used after this call; the checks below need just the strings and the
  // manager.
  setup->RemoveFurniture(table);
  EXPECT_FALSE(AddressableHelper::HasKeptHandle(model, "table-2"));
  EXPECT_EQ(manager->Count(), 0u);
}

TEST_F(FurnitureSetupTest, ANewPieceIsPlacedNearTheOriginCellOrRefused) {
  // The search starts at cell (10, 10), and the piece ends up one cell further in x, at (11, 10).
  roomManager.OriginGrid = grid.GetGridByIndex(10, 10);
  auto placed = setup->InstantiateNewFurniture("fid00001__");
  ASSERT_TRUE(RunUntilCompleted(placed));
  EXPECT_TRUE(placed.GetResult());
  ASSERT_EQ(manager->Count(), 1u);
  BaseFurnitureObject* piece = manager->GetAllTrackedObjects().front();
  EXPECT_TRUE(piece->IsNew);
  // The build guide's last step looks the piece up by the name of its template's copy.
  lv::engine::Transform* named = segment->furnitureContainer->transform()->Find("FurniturePrefab(Clone)");
  EXPECT_EQ(named, piece->transform());
  EXPECT_EQ(piece->OriginalGrid.Get(), grid.GetGridByIndex(11, 10));

  // A room of one cell, held by the player: no place.
  floor->GetComponent<lv::engine::MeshCollider>()->SetSharedMesh(lv::engine::Mesh::Quad("one", 0, 0, 1, 1));
  // The grid is built again from the changed floor, so the origin cell is fetched anew below
  // instead of keeping the pointer from the old layout. The quad covers world 0..1, which is cell
  // (12, 12).
  grid.Init(floor->GetComponent<lv::engine::MeshRenderer>(), segment->gridContainer->transform());
  roomManager.OriginGrid = grid.GetGridByIndex(12, 12);
  roomManager.OriginGrid->playerGrid = true;
  const int before = segment->furnitureContainer->transform()->childCount();
  auto refused = setup->InstantiateNewFurniture("fid00001__");
  ASSERT_TRUE(RunUntilCompleted(refused));
  EXPECT_FALSE(refused.GetResult());
  // The one piece still tracked is the first one, placed before the room shrank.
  EXPECT_EQ(manager->Count(), 1u);
  EXPECT_EQ(segment->furnitureContainer->transform()->childCount(), before) << "nothing left behind";
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Can't place");
  // An item that doesn't exist ends in the same false result and not in an exception.
  auto unknown = setup->InstantiateNewFurniture("fit09999__");
  ASSERT_TRUE(RunUntilCompleted(unknown));
  EXPECT_FALSE(unknown.GetResult());
}

}  // namespace
}  // namespace Lumaville::test
