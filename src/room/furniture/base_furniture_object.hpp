#pragma once
// BaseFurnitureObject: one piece of furniture standing in a room: its item, its unique id, its
// place on the room grid (anchor cell, facing, footprint cells, the height it stands at), its
// last committed placement and its build-mode companions. The steps that place, move, turn and
// stack it are the extension groups of furniture_place_extension.hpp and furniture_moves.hpp.
//
// Geometry: the root stands at the anchor's pos + (0, BaseHeight, 0) under the segment's furniture
// container, turned by FacingDirection x 90 degrees about the vertical axis; the model (the first
// child) starts at (-sizeLong / 2, 0, sizeWidth / 2) and shifts one unit at each facing step.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/item/master_item_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "data/records/room_records.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "room/grid/grid_object.hpp"
#include "world/characters/interactable_furniture.hpp"

namespace lv::engine {
class BoxCollider;
}  // namespace lv::engine

namespace Lumaville {

class FurnitureSelectAndAction;
class FurnitureVfx;
class GridSystem;
class RoomManager;

// The item and unique ids, the item record, the facing and the use count are the piece's as the
// world sees it (FurniturePiece).
class BaseFurnitureObject : public lv::engine::Cloneable<BaseFurnitureObject, FurniturePiece> {
 public:
  BaseFurnitureObject();
  BaseFurnitureObject(const BaseFurnitureObject& other);
  ~BaseFurnitureObject() override;

  // The room's piece behind the world's (null for none).
  static BaseFurnitureObject* Of(FurniturePiece* piece) { return dynamic_cast<BaseFurnitureObject*>(piece); }

  // ---- data
  // The master item's furniture sizes (zero without item data).
  FurnitureData GetFurnitureData() const;
  GridSystem* gridSystem = nullptr;
  RoomManager* roomManager = nullptr;
  lv::engine::Ref<GridObject> OriginalGrid;
  // The footprint cells the piece is registered on, in footprint order.
  std::vector<lv::engine::Ref<GridObject>> GridRequire;
  float FurnitureHeight = 0;
  float BaseHeight = 0;
  bool CanBuild = true;
  lv::engine::Ref<GridObject> StartGrid;
  bool IsStartOriginal = false;
  bool IsNew = false;
  FurnitureInstanceData DefaultData;
  bool CanEdit = true;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> VfxObjects;
  lv::engine::Ref<lv::engine::Transform> CustomColliderTransform;
  std::map<std::string, std::string> UserExecuting;

  // The model (the first child once built), or null.
  lv::engine::Transform* ModelTransform() const { return modelTransform_.Get(); }
  void SetModelTransform(lv::engine::Transform* model) { modelTransform_ = model; }
  // The piece's box colliders: the root's main collider first, then one per seat or slot.
  const std::vector<lv::engine::Ref<lv::engine::BoxCollider>>& BoxColliders() const { return boxColliders_; }
  lv::engine::BoxCollider* MainBoxCollider() const;
  // Finds the box colliders again (after colliders were added).
  void RefreshBoxColliders();
  FurnitureSelectAndAction& SelectAndAction() const { return *furnitureSelectAndAction_; }
  FurnitureVfx& Vfx() const { return *furnitureVfx_; }
  bool IsHold() const { return isHold_; }

  // ---- life and data
  // Item, grid and height from the item data container: FurnitureHeight = sizeHeight x 0.5.
  void SetData(const std::string& itemId, GridSystem* grid);
  // Placement of a stored piece (after SetData and after the manager gave it its id).
  void InitFurniture(RoomManager* manager, const FurnitureInstanceData& data);
  // First step of a new piece: anchor and height (in half units).
  void InitFurniture(GridObject* gridOriginal, RoomManager* manager, std::int32_t height);
  // The stored record of the placement. A piece without an anchor cell (a stored piece whose cell
  // does not exist) gives its stored record unchanged, so a save writes it back as it was.
  FurnitureInstanceData ToFurnitureData() const;
  // Whether the piece stands on a cell of the grid.
  bool IsPlaced() const { return OriginalGrid != nullptr; }

  void SetupModelTransformPosition();
  void SetBoxCollidersEnable(bool isEnable);
  void SetExecutionType(ExecuteType type);
  void SetSpawnPointGrid();
  void PlayAnimation(const std::string& anim) override;
  void SetupAnimation() {}
  void ShowParticleEffect(const std::string& effectName, lv::engine::Vector3 offsetPos, lv::engine::Vector3 scale,
                          float secDalay) override;
  void SetParticleEffectSprite(const std::string& spriteName, int spriteIndex) override;
  // The slot's centre and the work cell, on the room's grid (FurnitureObjectAreaExtension).
  lv::engine::Vector3 CenterArea(const lv::engine::Collider* collider) const override;
  bool TryGetWorkArea(lv::engine::Vector3& position, ::Lumaville::FacingDirection targetFacingDirection) const override;
  bool ExecuteEnter(const std::string& userId);
  void ExecuteLeave(const std::string& userId);
  bool GetFreeSlotByIndex(int index);
  void SetFreeSlotByIndex(int index, bool isFree);
  void HoldFurniture() { isHold_ = true; }
  void ReleaseFurniture() { isHold_ = false; }
  void DisableDrag();

  // ---- grid registration
  void ClearInterfaceGridRequire();
  void RemoveReferenceFurOnGrid();
  void SetInterfaceGrid(int level);
  void EndEditFuriniture();

  // ---- build-mode input
  bool ExecuteInteraction() override;
  void EndExecuteInteraction() override;
  void SelectThisFurniture();
  void EnableEdiFurniture();
  void RotateFurniture();
  // The facing step: facing + 1 (mod 4) and the model (and custom collider) shifted by the new
  // facing.
  void SetNewFacingDirectionAndPosition(lv::engine::Transform* model);

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::unique_ptr<FurnitureSelectAndAction> furnitureSelectAndAction_;
  std::unique_ptr<FurnitureVfx> furnitureVfx_;
  lv::engine::Ref<lv::engine::Transform> modelTransform_;
  std::vector<lv::engine::Ref<lv::engine::BoxCollider>> boxColliders_;
  std::vector<bool> freeSlots_;
  bool isHold_ = false;
};

}  // namespace Lumaville
