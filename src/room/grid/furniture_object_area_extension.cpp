/*
 * Converts a piece's slot numbers and facing into points on the grid. A collider's object name
 * gives the slot, the slot and facing give a cell counted from the piece's anchor, and that cell's
 * stack height gives the y of the result. The work cell is found the same way, one step from the
 * anchor, but is refused when its height does not fit.
 */
#include "room/grid/furniture_object_area_extension.hpp"

#include <charconv>
#include <string>

#include "engine/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/grid/grid_system.hpp"

namespace Lumaville {

namespace {

lv::engine::Vector3 TopOf(const GridObject& cell) {
  const lv::engine::Vector3 local = cell.transform()->localPosition();
  return {local.x, cell.stackHeightLevel, local.z};
}

}  // namespace

// The whole name must parse: "3" gives 3, while "3a", an empty name or a number too large for int
// gives 0. A minus sign is accepted, so "-1" gives -1.
int FurnitureObjectAreaExtension::SlotIndexOf(const lv::engine::Collider* collider) {
  const lv::engine::GameObject* go = collider ? collider->gameObject() : nullptr;
  if (go == nullptr) return 0;
  const std::string& name = go->name();
  int value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  return error == std::errc() && end == name.data() + name.size() ? value : 0;
}

int FurnitureObjectAreaExtension::GetActiveAreaIndex(const BaseFurnitureObject& furniture,
                                                     const lv::engine::RaycastHit* hit) {
  (void)furniture;
  return hit ? SlotIndexOf(hit->collider.Get()) : 0;
}

// With the anchor at (5, 7) and slot 2, ForwardRight leads to cell (5, 9) and BackwardRight to (3,
// 7). Slot 0 is the anchor itself in any facing.
lv::engine::Vector3 FurnitureObjectAreaExtension::GetCenterArea(const BaseFurnitureObject& furniture,
                                                                const lv::engine::Collider* collider) {
  const GridObject* anchor = furniture.OriginalGrid.Get();
  if (anchor == nullptr) return furniture.transform()->localPosition();
  const int n = SlotIndexOf(collider);
  int x = anchor->IndexX();
  int y = anchor->IndexY();
  switch (furniture.FacingDirection) {
    case FacingDirection::ForwardRight:
      y += n;
      break;
    case FacingDirection::ForwardLeft:
      x += n;
      break;
    case FacingDirection::BackwardLeft:
      y -= n;
      break;
    case FacingDirection::BackwardRight:
      x -= n;
      break;
  }
  const GridObject* cell = furniture.gridSystem ? furniture.gridSystem->GetGridByIndex(x, y) : nullptr;
  return TopOf(cell != nullptr ? *cell : *anchor);
}

bool FurnitureObjectAreaExtension::TryGetWorkArea(const BaseFurnitureObject& furniture, lv::engine::Vector3& position,
                                                  FacingDirection targetFacingDirection) {
  // Cleared before the checks, so a caller that gets false finds zero here and not its earlier
  // value.
  position = lv::engine::Vector3{0, 0, 0};
  const GridObject* anchor = furniture.OriginalGrid.Get();
  if (anchor == nullptr || furniture.gridSystem == nullptr) return false;
  static constexpr int kSteps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  const int d = static_cast<int>(GetFurnitureDirection(furniture.FacingDirection, targetFacingDirection));
  const GridObject* cell =
      furniture.gridSystem->GetGridByIndex(anchor->IndexX() + kSteps[d][0], anchor->IndexY() + kSteps[d][1]);
  // The heights are compared exactly, without a tolerance.
  if (cell == nullptr || cell->stackHeightLevel != furniture.BaseHeight) return false;
  position = TopOf(*cell);
  return true;
}

// The sum wraps round: 3 + 2 gives 1, the step (0, -1). For non-negative inputs the result stays
// in 0..3, which TryGetWorkArea relies on to index its step table.
FacingDirection FurnitureObjectAreaExtension::GetFurnitureDirection(FacingDirection furnitureFacingDirection,
                                                                    FacingDirection targetFacingDirection) {
  return static_cast<FacingDirection>((static_cast<int>(furnitureFacingDirection) +
                                       static_cast<int>(targetFacingDirection)) % 4);
}

}  // namespace Lumaville
