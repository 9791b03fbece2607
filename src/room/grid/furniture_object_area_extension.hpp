#pragma once
// FurnitureObjectAreaExtension: a piece's seats and work cells on the grid. A piece's box
// colliders are its seats or slots, each collider's object named by its slot index ("0", "1", ...);
// slot n sits n cells from the anchor along the piece's width.
#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"

namespace lv::engine {
class Collider;
struct RaycastHit;
}  // namespace lv::engine

namespace Lumaville {

class BaseFurnitureObject;

class FurnitureObjectAreaExtension {
 public:
  FurnitureObjectAreaExtension() = delete;

  // The slot index named by the hit collider's object; 0 without a hit or a whole-number name.
  static int GetActiveAreaIndex(const BaseFurnitureObject& furniture, const lv::engine::RaycastHit* hit);
  // The point on top of the slot's cell: (cell local x, its stack height, cell local z). A slot
  // whose cell does not exist falls back to the anchor cell; a piece without an anchor gives its
  // own local position.
  static lv::engine::Vector3 GetCenterArea(const BaseFurnitureObject& furniture, const lv::engine::Collider* collider);
  // The anchor's neighbour in the direction (facing + target) mod 4 (0 +x, 1 -y, 2 -x, 3 +y): true
  // with the point on top of it when it exists and its stack is as high as the piece's base.
  static bool TryGetWorkArea(const BaseFurnitureObject& furniture, lv::engine::Vector3& position,
                             FacingDirection targetFacingDirection = FacingDirection::ForwardRight);
  static FacingDirection GetFurnitureDirection(FacingDirection furnitureFacingDirection,
                                               FacingDirection targetFacingDirection);
  // A slot's index from its object's name (0 when the name is no whole number).
  static int SlotIndexOf(const lv::engine::Collider* collider);
};

}  // namespace Lumaville
