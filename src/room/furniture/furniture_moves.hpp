#pragma once
// The extension groups that place, move, turn and stack a piece on the room grid: where a drag may
// start, how the anchor follows the pointer, the floor-level and on-top tests, the footprint rule
// and turning by quarter turns. A place that is not valid is still taken during a drag (red cells,
// CanBuild false); the release commits or puts back (FurnitureSelectAndAction).
#include <vector>

#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
struct Ray;
struct RaycastHit;
}  // namespace lv::engine

namespace Lumaville {

class BaseFurnitureObject;
class GridObject;
class GridSystem;

struct FootprintSize {
  // Origin index and extent of the footprint.
  int originX = 0;
  int originY = 0;
  int sizeX = 0;
  int sizeY = 0;
};

class FurnitureOnBaseExtension {
 public:
  FurnitureOnBaseExtension() = delete;
  // The footprint of a piece of sizeLong x sizeWidth anchored at (ax, ay) with a facing.
  static FootprintSize GetFurnitureSizeVectorByDirection(int sizeLong, int sizeWidth, int ax, int ay,
                                                         FacingDirection facing);
  // The footprint of the piece at the anchor with its current facing.
  static FootprintSize GetFurnitureSizeVectorByDirection(const BaseFurnitureObject& furniture, const GridObject& anchor);
  // True when the whole footprint exists; onBase tells whether it can stand at floor level.
  static bool CheckCanBuildInGridRequire(BaseFurnitureObject& furniture, GridObject& grid, bool& canPlaceOnBase);
  static bool CheckBaseFurniture(const BaseFurnitureObject& furniture, const GridObject& cell);
  static bool CheckFurnitureLevel(const BaseFurnitureObject& furniture, const GridObject& cell, int& level);
  // Leaves the old cells and takes the list (not yet registered).
  static void SetNewGridRequire(BaseFurnitureObject& furniture, std::vector<lv::engine::Ref<GridObject>> list);
};

class FurnitureOnTopExtension {
 public:
  FurnitureOnTopExtension() = delete;
  static bool CheckCanPlaceOnTopGridRequire(BaseFurnitureObject& furniture, GridObject& grid,
                                            bool isSetHeightToDefault);
  static bool CheckPlaceZeroHeight(const BaseFurnitureObject& furniture, const GridObject& cell);
  static bool CheckTopWithPreviousGridRequire(const GridObject& previous, const GridObject& cell);
  static bool CheckTopFurnitureCanPlaceOnTop(const BaseFurnitureObject& furniture, const GridObject& cell);
  static bool IsSeatOnSeat(const BaseFurnitureObject& furniture, const BaseFurnitureObject& top);
  static void SetHeightToDefault(BaseFurnitureObject& furniture, bool isSetHeightToDefault, float originStackHeight);
};

class FurnitureObjectMovePositionExtension {
 public:
  FurnitureObjectMovePositionExtension() = delete;
  // One frame of a drag towards the pointer (screen pixels).
  static void MoveObjectToPosition(BaseFurnitureObject& furniture, lv::engine::Vector3 pointer);
  // The move to targetGrid of a drag that started on startGrid (or on the anchor).
  static void TryPlaceFurniture(BaseFurnitureObject& furniture, GridObject* startGrid, GridObject& targetGrid,
                                GridObject* originalGrid, bool isStartOriginal);
  // The test of a place: registers the piece there (valid or not) and answers whether it is valid.
  static bool TryPlaceFurnitureOnGrid(BaseFurnitureObject& furniture, GridObject& grid, bool& footprintExists,
                                      bool setHeightDefault);
  static bool CheckPlaceFurnitureOnTop(BaseFurnitureObject& furniture, GridObject& grid, bool setHeightDefault);
  static void SetPositionAndCollider(BaseFurnitureObject& furniture, lv::engine::Vector3 pos);
};

class FurnitureValidateStartPointExtension {
 public:
  FurnitureValidateStartPointExtension() = delete;
  // The main camera's ray through the pointer against the "Ground" layer, triggers ignored.
  static bool TryGetGroundPosition(lv::engine::Vector3 pointer, lv::engine::Vector3& point);
  static bool CheckStartGrid(BaseFurnitureObject& furniture, GridObject*& start, GridObject& target,
                             GridObject* anchor, bool fromAnchor);
  static bool IsPointToOrigin(BaseFurnitureObject& furniture, GridObject& target, GridObject* anchor, bool fromAnchor);
  static bool IsPointToGridRequire(const BaseFurnitureObject& furniture, const GridObject& target);
  static void SetStartPointGrid(BaseFurnitureObject& furniture, GridObject& target);
  static bool ValidateStartGrid(const GridObject* start, const GridObject& target, const GridObject* anchor,
                                bool fromAnchor);
  static bool RaycastWithDebug(const lv::engine::Ray& ray, lv::engine::RaycastHit& hit, float distance,
                               int layerMask);
};

class FurnitureObjectRotationExtension {
 public:
  FurnitureObjectRotationExtension() = delete;
  // The rotate button: character furniture toggles between 0 and 1; any other piece takes up to
  // four facing steps, stopping at the first valid place when tryPlace.
  static void RotateFurniture(BaseFurnitureObject& furniture, bool tryPlace);
  // Loading and restoring: steps to the direction (a direction outside 0..3 changes nothing).
  static void SetRotationFurniture(BaseFurnitureObject& furniture, int direction);
  // Whether the piece's main item function is chara or npc (false when it cannot be read).
  static bool GetIsNpc(const BaseFurnitureObject& furniture);
  static void SetRotationForNpc(BaseFurnitureObject& furniture, FacingDirection direction, lv::engine::Transform* model);
  static void RotateNpc(BaseFurnitureObject& furniture, lv::engine::Transform* model);
  static void SetFurnitureRotationAndBoxColliderCenter(BaseFurnitureObject& furniture, FacingDirection direction,
                                                       lv::engine::Transform* model);
  static lv::engine::Vector3 GetPositionAfterRotate(FacingDirection facing, lv::engine::Vector3 modelPosition);
};

class FurniturePlaceExtension {
 public:
  FurniturePlaceExtension() = delete;
  // The footprint cells in footprint order: i outer, j inner, cell (Ox - i, Oy + j); missing cells
  // are left out.
  static std::vector<lv::engine::Ref<GridObject>> GetGridByOriginIndexAndSize(const GridSystem& grid,
                                                                             const FootprintSize& footprint);
  static void SetFurnitureToGridRequire(BaseFurnitureObject& furniture, std::vector<lv::engine::Ref<GridObject>> list,
                                        bool canBuildOnGrid, bool setColor);
  // Restores anchor, height, facing, cells and position from DefaultData.
  static void SetDataToFurniture(BaseFurnitureObject& furniture, GridObject* anchor, bool setColor);
  static void CheckCanBuildAndPlaceOnBaseGridRequire(BaseFurnitureObject& furniture, GridObject& anchor);
  static bool CheckCanBuildAndPlaceForNewFurniture(BaseFurnitureObject& furniture, GridObject* candidate);
  // The place of a new piece near its anchor; "popup_cant_place" and false when there is none.
  static bool GenPlaceFurniture(BaseFurnitureObject& furniture);
};

// Removal of a piece: content released, cells left, material copies destroyed, object destroyed.
class BaseFurnitureObjectExtension {
 public:
  BaseFurnitureObjectExtension() = delete;
  static void Remove(BaseFurnitureObject* furniture);
  static void DestroyMaterials(BaseFurnitureObject& furniture);
};

}  // namespace Lumaville
