/*
 * Places, drags, turns and stacks pieces on the room grid. A drag frame goes from the pointer
 * through a ground raycast to a target cell, then through the start-cell test to a new anchor.
 * Dragging, and turning with tryPlace, meet in TryPlaceFurnitureOnGrid, which tests the place,
 * registers the piece on its cells and paints them. Loading goes through SetDataToFurniture
 * instead, which takes the stored place without the stacking rules. The functions are static and
 * keep their state in the piece: OriginalGrid is the anchor, StartGrid the grabbed cell,
 * GridRequire the cells taken, beside FacingDirection and BaseHeight.
 */
#include "room/furniture/furniture_moves.hpp"

#include <limits>
#include <optional>

#include "data/item/raw_item_data.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/grid/grid_system.hpp"
#include "world/characters/dummy_character.hpp"
#include "world/npc_character.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Vector3;

namespace {

using CellList = std::vector<Ref<GridObject>>;

// Without RawData the answer is head, which is neither table nor seat, so the table and seat rules
// below do not apply to such a piece.
ItemSubtype SubtypeOf(const BaseFurnitureObject& furniture) {
  return furniture.RawData ? furniture.RawData->CategoryData().subtype : ItemSubtype::head;
}

// An empty result counts as no permission: such a piece cannot go on top of others, and it carries
// others only when its height is 0.
std::optional<CategoryFurnitureData> CategoryFurnitureOf(const BaseFurnitureObject& furniture) {
  if (!furniture.RawData) return std::nullopt;
  return furniture.RawData->CategoryData().furniture;
}

// Every footprint cell of the piece at the anchor with its facing, or none when one is missing.
bool CollectFootprint(const BaseFurnitureObject& furniture, const GridObject& anchor, CellList& cells,
                      bool& allExist) {
  allExist = true;
  if (furniture.gridSystem == nullptr) return false;
  const FootprintSize fp = FurnitureOnBaseExtension::GetFurnitureSizeVectorByDirection(furniture, anchor);
  for (int i = 0; i < fp.sizeX; ++i) {
    for (int j = 0; j < fp.sizeY; ++j) {
      GridObject* cell = furniture.gridSystem->GetGridByIndex(fp.originX - i, fp.originY + j);
      if (cell == nullptr) {
        // A missing cell is skipped and only clears allExist; the cells that do exist are still
        // collected. The function returns false only when the piece has no grid system.
        allExist = false;
        continue;
      }
      cells.emplace_back(cell);
    }
  }
  return true;
}

// The colour index is the piece's position in the cell's stack, so the piece has to be registered
// on the cells before this runs.
void PaintByLevel(const CellList& cells, const BaseFurnitureObject& furniture) {
  for (const auto& cell : cells) {
    if (cell) cell->SetColorGrid(cell->GetIndexOfFurniture(&furniture), true);
  }
}

}  // namespace

// ---- FurnitureOnBaseExtension

FootprintSize FurnitureOnBaseExtension::GetFurnitureSizeVectorByDirection(int sizeLong, int sizeWidth, int ax, int ay,
                                                                         FacingDirection facing) {
  const int l = sizeLong;
  const int w = sizeWidth;
  // Cells are walked as (originX - i, originY + j), so the origin is the corner with the highest x
  // and the lowest y, and the anchor stays a corner of the footprint in each facing. A 2 x 1 piece
  // anchored at (5, 5) covers (5,5) and (4,5) for ForwardRight, (5,5) and (5,6) for ForwardLeft,
  // (6,5) and (5,5) for BackwardLeft, (5,4) and (5,5) for BackwardRight.
  switch (facing) {
    case FacingDirection::ForwardRight:
      return {ax, ay, l, w};
    case FacingDirection::ForwardLeft:
      return {ax + w - 1, ay, w, l};
    case FacingDirection::BackwardLeft:
      return {ax + l - 1, ay - w + 1, l, w};
    case FacingDirection::BackwardRight:
      return {ax, ay - l + 1, w, l};
  }
  return {};
}

FootprintSize FurnitureOnBaseExtension::GetFurnitureSizeVectorByDirection(const BaseFurnitureObject& furniture,
                                                                         const GridObject& anchor) {
  const FurnitureData size = furniture.GetFurnitureData();
  return GetFurnitureSizeVectorByDirection(size.sizeLong, size.sizeWidth, anchor.IndexX(), anchor.IndexY(),
                                           furniture.FacingDirection);
}

// The return value and canPlaceOnBase answer different questions: an occupied footprint still
// returns true with canPlaceOnBase false, and the caller then tries the on-top rules on the cells
// taken here.
bool FurnitureOnBaseExtension::CheckCanBuildInGridRequire(BaseFurnitureObject& furniture, GridObject& grid,
                                                          bool& canPlaceOnBase) {
  canPlaceOnBase = true;
  if (furniture.gridSystem == nullptr) {
    canPlaceOnBase = false;
    return false;
  }
  const FootprintSize fp = GetFurnitureSizeVectorByDirection(furniture, grid);
  // -1 means no cell has been counted yet; the first call of CheckFurnitureLevel replaces it.
  int level = -1;
  CellList list;
  for (int i = 0; i < fp.sizeX; ++i) {
    for (int j = 0; j < fp.sizeY; ++j) {
      GridObject* cell = furniture.gridSystem->GetGridByIndex(fp.originX - i, fp.originY + j);
      // Leaving here comes before SetNewGridRequire, so a piece pushed over the edge of the grid
      // keeps its old cells.
      if (cell == nullptr) {
        canPlaceOnBase = false;
        return false;
      }
      list.emplace_back(cell);
      // A failed test does not end the loop, because the on-top rules need the complete cell list.
      if (!CheckBaseFurniture(furniture, *cell)) canPlaceOnBase = false;
      if (!CheckFurnitureLevel(furniture, *cell, level)) canPlaceOnBase = false;
      if (cell->playerGrid) canPlaceOnBase = false;
    }
  }
  // The piece leaves its old cells only after the tests, which is why they have to allow for
  // finding the piece itself on a cell.
  SetNewGridRequire(furniture, std::move(list));
  return true;
}

bool FurnitureOnBaseExtension::CheckBaseFurniture(const BaseFurnitureObject& furniture, const GridObject& cell) {
  // Only the piece itself may be on the cell: a piece already standing on others (a chair dragged
  // onto a bed and then turned) stands on them, not on the floor, and passes the on-top rules.
  return cell.objectOnGridList.empty() ||
         (cell.objectOnGridList.size() == 1 && cell.GetTopFurniture() == &furniture);
}

// Compares how many other pieces lie on each cell. The first cell sets the level and the rest must
// match it: counts of 0 and 0 pass, 0 and 1 fail. The piece is discounted only where it is on top
// of the cell.
bool FurnitureOnBaseExtension::CheckFurnitureLevel(const BaseFurnitureObject& furniture, const GridObject& cell,
                                                   int& level) {
  int others = static_cast<int>(cell.objectOnGridList.size());
  if (cell.GetTopFurniture() == &furniture) others -= 1;
  if (level == -1) {
    level = others;
    return true;
  }
  return level == others;
}

void FurnitureOnBaseExtension::SetNewGridRequire(BaseFurnitureObject& furniture, CellList list) {
  // The old cells are released while GridRequire still lists them; the assignment below replaces
  // that list.
  furniture.RemoveReferenceFurOnGrid();
  furniture.ClearInterfaceGridRequire();
  furniture.GridRequire = std::move(list);
}

// ---- FurnitureOnTopExtension

bool FurnitureOnTopExtension::CheckCanPlaceOnTopGridRequire(BaseFurnitureObject& furniture, GridObject& grid,
                                                            bool isSetHeightToDefault) {
  const float b = grid.stackHeightLevel;
  const std::optional<CategoryFurnitureData> settings = CategoryFurnitureOf(furniture);
  if (!settings || !settings->top) return false;
  const CellList& list = furniture.GridRequire;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const GridObject* cell = list[k].Get();
    if (cell == nullptr) return false;
    if (cell->playerGrid) return false;
    // One shared height keeps the piece level: with the anchor at 0.5, a cell at 0 refuses the
    // place. The comparison is exact, with no tolerance.
    if (cell->stackHeightLevel != b) {
      SetHeightToDefault(furniture, isSetHeightToDefault, b);
      return false;
    }
    if (furniture.FurnitureHeight == 0 && !CheckPlaceZeroHeight(furniture, *cell)) return false;
    if (k > 0) {
      const GridObject* previous = list[k - 1].Get();
      if (previous == nullptr || !CheckTopWithPreviousGridRequire(*previous, *cell)) {
        SetHeightToDefault(furniture, isSetHeightToDefault, b);
        return false;
      }
    } else if (!CheckTopFurnitureCanPlaceOnTop(furniture, *cell)) {
      return false;
    }
  }
  return true;
}

// Limits only tables of height 0: they may lie on an empty cell or on a single piece whose execute
// type is Ignore. Other subtypes pass.
bool FurnitureOnTopExtension::CheckPlaceZeroHeight(const BaseFurnitureObject& furniture, const GridObject& cell) {
  if (SubtypeOf(furniture) != ItemSubtype::table) return true;
  if (cell.objectOnGridList.empty()) return true;
  return cell.objectOnGridList.size() == 1 && cell.objectOnGridList.front() != nullptr &&
         cell.objectOnGridList.front()->GetExecuteType() == ExecuteType::Ignore;
}

// Neighbouring cells match when the same piece tops both, or when each is bare or topped by a
// piece of height 0. A piece can therefore span a rug's edge, but not two separate tables that
// have height.
bool FurnitureOnTopExtension::CheckTopWithPreviousGridRequire(const GridObject& previous, const GridObject& cell) {
  const BaseFurnitureObject* a = previous.GetTopFurniture();
  const BaseFurnitureObject* b = cell.GetTopFurniture();
  if (a == b) return true;
  const bool aFlat = a == nullptr || a->FurnitureHeight == 0;
  const bool bFlat = b == nullptr || b->FurnitureHeight == 0;
  return aFlat && bFlat;
}

bool FurnitureOnTopExtension::CheckTopFurnitureCanPlaceOnTop(const BaseFurnitureObject& furniture,
                                                             const GridObject& cell) {
  const BaseFurnitureObject* top = cell.GetTopFurniture();
  if (top == nullptr) return true;
  const std::optional<CategoryFurnitureData> settings = CategoryFurnitureOf(*top);
  const bool allowsUnder = settings && settings->under;
  // The lower piece must allow others on it or have height 0; even then a seat is refused on a
  // seat.
  if (allowsUnder || top->FurnitureHeight == 0) return !IsSeatOnSeat(furniture, *top);
  return false;
}

bool FurnitureOnTopExtension::IsSeatOnSeat(const BaseFurnitureObject& furniture, const BaseFurnitureObject& top) {
  return SubtypeOf(furniture) == ItemSubtype::seat && SubtypeOf(top) == ItemSubtype::seat;
}

// Despite its name this gives either the passed stack height or 0, depending on the flag.
void FurnitureOnTopExtension::SetHeightToDefault(BaseFurnitureObject& furniture, bool isSetHeightToDefault,
                                                 float originStackHeight) {
  furniture.BaseHeight = isSetHeightToDefault ? originStackHeight : 0;
}

// ---- FurnitureObjectMovePositionExtension

void FurnitureObjectMovePositionExtension::MoveObjectToPosition(BaseFurnitureObject& furniture, Vector3 pointer) {
  Vector3 point;
  if (!FurnitureValidateStartPointExtension::TryGetGroundPosition(pointer, point)) return;
  if (furniture.gridSystem == nullptr) return;
  GridObject* target = furniture.gridSystem->GetGridByWorldSpace(point);
  if (target == nullptr) return;
  GridObject* start = furniture.StartGrid.Get();
  GridObject* anchor = furniture.OriginalGrid.Get();
  // Read before CheckStartGrid, which may set IsStartOriginal. The frame that first hits the
  // anchor therefore still carries false here and moves nothing; the next frame over another cell
  // starts the move.
  const bool fromAnchor = furniture.IsStartOriginal;
  if (!FurnitureValidateStartPointExtension::CheckStartGrid(furniture, start, *target, anchor, fromAnchor)) return;
  TryPlaceFurniture(furniture, start, *target, anchor, fromAnchor);
}

void FurnitureObjectMovePositionExtension::TryPlaceFurniture(BaseFurnitureObject& furniture, GridObject* startGrid,
                                                             GridObject& targetGrid, GridObject* originalGrid,
                                                             bool isStartOriginal) {
  GridObject* newAnchor = nullptr;
  Vector3 newPosition;
  // Grabbed at the anchor, the piece puts its anchor right on the pointed cell. Grabbed elsewhere,
  // the anchor moves by the same index step as the pointer: anchor (5,5), start (4,5) and target
  // (6,7) give (7,7).
  if (isStartOriginal) {
    newAnchor = &targetGrid;
    newPosition = targetGrid.pos;
  } else {
    if (startGrid == nullptr || originalGrid == nullptr || furniture.gridSystem == nullptr) return;
    newAnchor = furniture.gridSystem->GetGridByIndex(originalGrid->IndexX() + targetGrid.IndexX() - startGrid->IndexX(),
                                                     originalGrid->IndexY() + targetGrid.IndexY() - startGrid->IndexY());
    if (newAnchor == nullptr) return;
    newPosition = originalGrid->pos + (targetGrid.pos - startGrid->pos);
    // Anchor and start advance together, so the next frame measures its step from here and the
    // grabbed cell stays under the pointer.
    furniture.OriginalGrid = newAnchor;
    furniture.StartGrid = &targetGrid;
  }
  bool footprintExists = false;
  furniture.CanBuild = TryPlaceFurnitureOnGrid(furniture, *newAnchor, footprintExists, false);
  // Only a missing footprint holds the piece back; an invalid place still moves it, with CanBuild
  // false.
  if (footprintExists) SetPositionAndCollider(furniture, newPosition);
}

// Runs in a fixed order: take the cells, choose the height, register, paint. The on-top test must
// come before registration, since it reads the top piece and stack height of each cell, which have
// to be those of the other pieces.
bool FurnitureObjectMovePositionExtension::TryPlaceFurnitureOnGrid(BaseFurnitureObject& furniture, GridObject& grid,
                                                                   bool& footprintExists, bool setHeightDefault) {
  bool onBase = false;
  if (!FurnitureOnBaseExtension::CheckCanBuildInGridRequire(furniture, grid, onBase)) {
    footprintExists = false;
    return false;
  }
  footprintExists = true;
  furniture.OriginalGrid = &grid;
  bool onTop = false;
  if (onBase) {
    furniture.BaseHeight = setHeightDefault ? grid.stackHeightLevel : 0;
  } else {
    onTop = CheckPlaceFurnitureOnTop(furniture, grid, setHeightDefault);
  }
  const bool valid = onBase || onTop;
  for (const auto& cell : furniture.GridRequire) {
    if (cell) cell->SetFunitureToGrid(&furniture, furniture.FurnitureHeight, valid);
  }
  PaintByLevel(furniture.GridRequire, furniture);
  return valid;
}

bool FurnitureObjectMovePositionExtension::CheckPlaceFurnitureOnTop(BaseFurnitureObject& furniture, GridObject& grid,
                                                                    bool setHeightDefault) {
  if (!FurnitureOnTopExtension::CheckCanPlaceOnTopGridRequire(furniture, grid, setHeightDefault)) return false;
  // The test has shown that all cells share the anchor's stack height, so this one value fits the
  // whole footprint.
  furniture.BaseHeight = grid.stackHeightLevel;
  return true;
}

// BaseHeight has to be final before this call, as both the position and the box depend on it.
void FurnitureObjectMovePositionExtension::SetPositionAndCollider(BaseFurnitureObject& furniture, Vector3 pos) {
  furniture.transform()->SetLocalPosition(pos + Vector3{0, furniture.BaseHeight, 0});
  if (lv::engine::BoxCollider* box = furniture.MainBoxCollider()) {
    // The box reaches from BaseHeight below its origin up to FurnitureHeight. With height 1 and
    // base 0.5 the centre is 0.25 and the size 1.5, spanning -0.5 to 1, so a stacked piece's box
    // extends down to the floor.
    box->center.y = (furniture.FurnitureHeight - furniture.BaseHeight) * 0.5f;
    box->size.y = furniture.FurnitureHeight + furniture.BaseHeight;
  }
}

// ---- FurnitureValidateStartPointExtension

bool FurnitureValidateStartPointExtension::TryGetGroundPosition(Vector3 pointer, Vector3& point) {
  lv::engine::Camera* camera = lv::engine::Camera::main();
  if (camera == nullptr) return false;
  const lv::engine::Ray ray = camera->ScreenPointToRay(pointer);
  lv::engine::RaycastHit hit;
  const int ground = lv::engine::LayerMask::NameToLayer("Ground");
  // An unknown layer name gives a negative number, which must not reach the shift below.
  if (ground < 0) return false;
  if (!RaycastWithDebug(ray, hit, std::numeric_limits<float>::infinity(), 1 << ground)) return false;
  point = hit.point;
  return true;
}

// Settles once per drag how the piece was grabbed. While start is null, pointing at the anchor
// marks an anchor drag, and pointing at another of the piece's cells makes that cell the start;
// pointing anywhere else changes nothing, so the piece stays put. start is passed by reference so
// that the caller goes on with the new value.
bool FurnitureValidateStartPointExtension::CheckStartGrid(BaseFurnitureObject& furniture, GridObject*& start,
                                                          GridObject& target, GridObject* anchor, bool fromAnchor) {
  if (start == nullptr && !IsPointToOrigin(furniture, target, anchor, fromAnchor) &&
      IsPointToGridRequire(furniture, target)) {
    SetStartPointGrid(furniture, target);
    start = &target;
  }
  return ValidateStartGrid(start, target, anchor, fromAnchor);
}

// Answers true for the rest of an anchor drag as well, which keeps a footprint cell passed on the
// way from becoming the start.
bool FurnitureValidateStartPointExtension::IsPointToOrigin(BaseFurnitureObject& furniture, GridObject& target,
                                                           GridObject* anchor, bool fromAnchor) {
  if (&target == anchor || fromAnchor) {
    furniture.IsStartOriginal = true;
    return true;
  }
  return false;
}

bool FurnitureValidateStartPointExtension::IsPointToGridRequire(const BaseFurnitureObject& furniture,
                                                                const GridObject& target) {
  for (const auto& cell : furniture.GridRequire) {
    if (cell.Get() == &target) return true;
  }
  return false;
}

void FurnitureValidateStartPointExtension::SetStartPointGrid(BaseFurnitureObject& furniture, GridObject& target) {
  furniture.StartGrid = &target;
}

// True only when there is a step to make. Without a start cell this takes an anchor drag and a
// target other than the anchor; with one, the target must differ from it. A cell just chosen as
// start therefore waits for the pointer to leave it.
bool FurnitureValidateStartPointExtension::ValidateStartGrid(const GridObject* start, const GridObject& target,
                                                             const GridObject* anchor, bool fromAnchor) {
  if (start == nullptr) return &target != anchor && fromAnchor;
  return &target != start;
}

bool FurnitureValidateStartPointExtension::RaycastWithDebug(const lv::engine::Ray& ray, lv::engine::RaycastHit& hit,
                                                            float distance, int layerMask) {
  return lv::engine::Physics::Raycast(ray, hit, distance, static_cast<std::uint32_t>(layerMask),
                                      lv::engine::QueryTriggerInteraction::Ignore);
}

// ---- FurnitureObjectRotationExtension

void FurnitureObjectRotationExtension::RotateFurniture(BaseFurnitureObject& furniture, bool tryPlace) {
  lv::engine::Transform* model = furniture.ModelTransform();
  if (model == nullptr) return;
  if (GetIsNpc(furniture)) {
    // Facings 0 and 1 alternate. A character stored with 2 goes to 1, and one with 3 goes to 0.
    // Its cells are not tested again.
    furniture.FacingDirection = static_cast<FacingDirection>((static_cast<int>(furniture.FacingDirection) + 1) % 2);
    RotateNpc(furniture, model);
    return;
  }
  // Four is the number of facings. When none of them is valid the loop simply ends with CanBuild
  // false; without tryPlace there is a single step and CanBuild is untouched.
  for (int step = 0; step < 4; ++step) {
    furniture.SetNewFacingDirectionAndPosition(model);
    if (!tryPlace) break;
    GridObject* anchor = furniture.OriginalGrid.Get();
    if (anchor == nullptr) break;
    bool footprintExists = false;
    const bool valid = FurnitureObjectMovePositionExtension::TryPlaceFurnitureOnGrid(furniture, *anchor,
                                                                                     footprintExists, true);
    furniture.CanBuild = valid;
    if (valid) break;
  }
  // Done once after the loop, because the collider centre uses the BaseHeight that the last
  // placing may have changed.
  SetFurnitureRotationAndBoxColliderCenter(furniture, furniture.FacingDirection, model);
}

void FurnitureObjectRotationExtension::SetRotationFurniture(BaseFurnitureObject& furniture, int direction) {
  // The loop below ends only when the facing equals the target, so a number that is no facing must
  // not get that far.
  if (direction < 0 || direction > 3) return;
  const auto target = static_cast<FacingDirection>(direction);
  lv::engine::Transform* model = furniture.ModelTransform();
  if (GetIsNpc(furniture)) {
    SetRotationForNpc(furniture, target, model);
    return;
  }
  while (furniture.FacingDirection != target) {
    furniture.SetNewFacingDirectionAndPosition(model);
    SetFurnitureRotationAndBoxColliderCenter(furniture, furniture.FacingDirection, model);
  }
}

bool FurnitureObjectRotationExtension::GetIsNpc(const BaseFurnitureObject& furniture) {
  if (!furniture.RawData) return false;
  // Reading the item function may throw; the piece then counts as ordinary furniture.
  try {
    const Function::MainItemFunction main = furniture.RawData->masterItem.ItemFunction().MainItemFunction;
    return main == Function::MainItemFunction::chara || main == Function::MainItemFunction::npc;
  } catch (const std::exception&) {
    return false;
  }
}

void FurnitureObjectRotationExtension::SetRotationForNpc(BaseFurnitureObject& furniture, FacingDirection direction,
                                                         lv::engine::Transform* model) {
  furniture.FacingDirection = direction;
  RotateNpc(furniture, model);
}

void FurnitureObjectRotationExtension::RotateNpc(BaseFurnitureObject& furniture, lv::engine::Transform* model) {
  if (model == nullptr) return;
  // The dummy character is looked for only when the model holds no NpcCharacter; with neither,
  // just the stored facing has changed.
  if (auto* npc = model->GetComponentInChildren<NpcCharacter>(true)) {
    npc->FlipNpc(furniture.FacingDirection);
  } else if (auto* dummy = model->GetComponentInChildren<DummyCharacter>(true)) {
    dummy->Flip(furniture.FacingDirection);
  }
}

void FurnitureObjectRotationExtension::SetFurnitureRotationAndBoxColliderCenter(BaseFurnitureObject& furniture,
                                                                                FacingDirection direction,
                                                                                lv::engine::Transform* model) {
  // Each facing number is a quarter turn about the y axis, so 3 gives 270 degrees.
  furniture.transform()->SetLocalEulerAngles(Vector3{0, static_cast<float>(static_cast<int>(direction)) * 90.f, 0});
  if (lv::engine::BoxCollider* box = furniture.MainBoxCollider()) {
    // The box follows the model sideways by taking its x and z; without a model it keeps its own.
    // The y formula matches SetPositionAndCollider, and the box's size is not touched.
    const Vector3 m = model ? model->localPosition() : box->center;
    box->center = Vector3{m.x, (furniture.FurnitureHeight - furniture.BaseHeight) * 0.5f, m.z};
  }
}

// Shifts the model by one unit along x or z according to the facing. The four shifts cancel out:
// from (0,0,0) through (-1,0,0), (-1,0,-1) and (0,0,-1) back to (0,0,0), so a full turn leaves no
// drift.
Vector3 FurnitureObjectRotationExtension::GetPositionAfterRotate(FacingDirection facing, Vector3 p) {
  switch (facing) {
    case FacingDirection::ForwardRight:
      return {p.x - 1, p.y, p.z};
    case FacingDirection::ForwardLeft:
      return {p.x, p.y, p.z - 1};
    case FacingDirection::BackwardLeft:
      return {p.x + 1, p.y, p.z};
    case FacingDirection::BackwardRight:
      return {p.x, p.y, p.z + 1};
  }
  return p;
}

// ---- FurniturePlaceExtension

CellList FurniturePlaceExtension::GetGridByOriginIndexAndSize(const GridSystem& grid, const FootprintSize& fp) {
  // A result shorter than sizeX * sizeY is the only sign that cells were missing.
  CellList cells;
  for (int i = 0; i < fp.sizeX; ++i) {
    for (int j = 0; j < fp.sizeY; ++j) {
      if (GridObject* cell = grid.GetGridByIndex(fp.originX - i, fp.originY + j)) cells.emplace_back(cell);
    }
  }
  return cells;
}

// Does not release cells the piece already holds; a caller that moves a placed piece must do that
// first, as CheckCanBuildAndPlaceOnBaseGridRequire does.
void FurniturePlaceExtension::SetFurnitureToGridRequire(BaseFurnitureObject& furniture, CellList list,
                                                        bool canBuildOnGrid, bool setColor) {
  for (const auto& cell : list) {
    if (cell) cell->SetFunitureToGrid(&furniture, furniture.FurnitureHeight, canBuildOnGrid);
  }
  furniture.GridRequire = std::move(list);
  // Paints from GridRequire, since list has been moved from by now.
  if (setColor) PaintByLevel(furniture.GridRequire, furniture);
}

void FurniturePlaceExtension::SetDataToFurniture(BaseFurnitureObject& furniture, GridObject* anchor, bool setColor) {
  furniture.OriginalGrid = anchor;
  // The stored height counts half units: 3 becomes 1.5. It is set before the rotation because the
  // collider centre is worked out from it.
  furniture.BaseHeight = static_cast<float>(furniture.DefaultData.height) * 0.5f;
  // The facing must be restored before the cells are collected, since it decides which cells the
  // footprint covers.
  FurnitureObjectRotationExtension::SetRotationFurniture(furniture, furniture.DefaultData.rotation);
  if (anchor == nullptr) {
    // A stored piece whose cell does not exist: tracked but not placed, and not shown.
    furniture.RemoveReferenceFurOnGrid();
    furniture.ClearInterfaceGridRequire();
    furniture.GridRequire.clear();
    furniture.gameObject()->SetActive(false);
    return;
  }
  CheckCanBuildAndPlaceOnBaseGridRequire(furniture, *anchor);
  FurnitureObjectMovePositionExtension::SetPositionAndCollider(furniture, anchor->pos);
  furniture.SetSpawnPointGrid();
  if (setColor) furniture.SetInterfaceGrid(anchor->GetIndexOfFurniture(&furniture));
}

// Applies no level or stacking rule, so the stored place is taken as it is. Missing cells are left
// out, and the remaining ones are registered with canBuildOnGrid false. Without a grid system the
// piece keeps the cells it had.
void FurniturePlaceExtension::CheckCanBuildAndPlaceOnBaseGridRequire(BaseFurnitureObject& furniture,
                                                                     GridObject& anchor) {
  CellList cells;
  bool allExist = true;
  if (!CollectFootprint(furniture, anchor, cells, allExist)) return;
  furniture.RemoveReferenceFurOnGrid();
  furniture.ClearInterfaceGridRequire();
  SetFurnitureToGridRequire(furniture, std::move(cells), allExist, false);
}

// Tests a candidate cell for a piece not yet placed. It walks the footprint as for ForwardRight
// without reading the facing: 2 x 1 at (5, 5) needs (5,5) and (4,5). A refusal returns before
// anything on the piece is changed; success sets the height and cells, but not OriginalGrid or the
// position.
bool FurniturePlaceExtension::CheckCanBuildAndPlaceForNewFurniture(BaseFurnitureObject& furniture,
                                                                   GridObject* candidate) {
  if (candidate == nullptr || furniture.gridSystem == nullptr) return false;
  const FurnitureData size = furniture.GetFurnitureData();
  // -1 stands for no height yet; the same variable goes through every CanPlaceOnGrid call, and a
  // value still negative at the end becomes 0.
  float baseHeight = -1;
  CellList cells;
  for (int x = 0; x < size.sizeLong; ++x) {
    for (int y = 0; y < size.sizeWidth; ++y) {
      GridObject* cell = furniture.gridSystem->GetGridByIndex(candidate->IndexX() - x, candidate->IndexY() + y);
      if (cell == nullptr || !cell->CanPlaceOnGrid(baseHeight)) return false;
      cells.emplace_back(cell);
    }
  }
  furniture.BaseHeight = baseHeight < 0 ? 0 : baseHeight;
  SetFurnitureToGridRequire(furniture, std::move(cells), true, false);
  return true;
}

}  // namespace Lumaville
