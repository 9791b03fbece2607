/*
 * Keeps one placed piece's state and passes most of the work on: selection and editing to its
 * select-and-action companion, effects to its effects companion, and placing, moving and turning
 * to the extension groups. SetData comes first, then one of the InitFurniture overloads, since
 * sizes and heights are read from the item record. Heights are stored as whole half units and held
 * here as floats. OriginalGrid and GridRequire tie the piece to the grid, and ToFurnitureData
 * turns that state back into a record for saving.
 */
#include "room/furniture/base_furniture_object.hpp"

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/transform.hpp"
#include "room/furniture/furniture_moves.hpp"
#include "room/furniture/furniture_select_and_action.hpp"
#include "room/furniture/furniture_vfx.hpp"
#include "room/grid/furniture_object_area_extension.hpp"
#include "room/grid/grid_system.hpp"
#include "room/room_town.hpp"
#include "town/beginner_guide_events.hpp"

namespace Lumaville {

using lv::engine::Vector3;

BaseFurnitureObject::BaseFurnitureObject()
    : furnitureSelectAndAction_(std::make_unique<FurnitureSelectAndAction>()),
      furnitureVfx_(std::make_unique<FurnitureVfx>()) {}

// A clone gets its own companions, since those are bound to one piece. Anchor, footprint cells,
// stored record, model, colliders and hold flag are not copied by this class, so a clone stands on
// no cell until it is placed.
BaseFurnitureObject::BaseFurnitureObject(const BaseFurnitureObject& other)
    : Cloneable(other),
      gridSystem(other.gridSystem),
      roomManager(other.roomManager),
      FurnitureHeight(other.FurnitureHeight),
      BaseHeight(other.BaseHeight),
      CanEdit(other.CanEdit),
      furnitureSelectAndAction_(std::make_unique<FurnitureSelectAndAction>()),
      furnitureVfx_(std::make_unique<FurnitureVfx>()) {}

// Defined here because the header only forward-declares the companions, and unique_ptr needs their
// complete types to delete them.
BaseFurnitureObject::~BaseFurnitureObject() = default;

void BaseFurnitureObject::Awake() {
  furnitureSelectAndAction_->Init(this);
  furnitureVfx_->Init(transform());
  RefreshBoxColliders();
}

void BaseFurnitureObject::RefreshBoxColliders() {
  boxColliders_.clear();
  for (lv::engine::BoxCollider* box : GetComponentsInChildren<lv::engine::BoxCollider>(true)) {
    boxColliders_.emplace_back(box);
  }
  // Slot flags are indexed like the colliders, so they are dropped with the old list and built
  // again at the new size on the next slot call. Flags set before are lost.
  freeSlots_.clear();
}

lv::engine::BoxCollider* BaseFurnitureObject::MainBoxCollider() const {
  return boxColliders_.empty() ? nullptr : boxColliders_.front().Get();
}

FurnitureData BaseFurnitureObject::GetFurnitureData() const { return RawData ? RawData->masterItem.furniture : FurnitureData{}; }

void BaseFurnitureObject::SetData(const std::string& itemId, GridSystem* grid) {
  ItemId = itemId;
  gridSystem = grid;
  RawData = RoomTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  // Must follow the RawData line, which GetFurnitureData reads. A sizeHeight of 3 gives 1.5;
  // without item data the height is 0.
  FurnitureHeight = static_cast<float>(GetFurnitureData().sizeHeight) * 0.5f;
}

// ItemId and UniqueId must be set by now, as they form the object's name, and gridSystem too, as
// it finds the anchor. DefaultData is stored before placement so that a piece whose cell is not
// found can still return its record.
void BaseFurnitureObject::InitFurniture(RoomManager* manager, const FurnitureInstanceData& data) {
  roomManager = manager;
  DefaultData = data;
  furnitureSelectAndAction_->SetAction();
  BaseHeight = static_cast<float>(data.height) * 0.5f;
  gameObject()->SetName(ItemId + "_" + UniqueId);
  // An Ignore type set earlier is kept, so such a piece does not start to react to clicks.
  if (GetExecuteType() != ExecuteType::Ignore) SetExecuteType(ExecuteType::OnMouseDown);
  GridObject* anchor = gridSystem ? gridSystem->GetGridByIndex(data.position.x, data.position.y) : nullptr;
  FurniturePlaceExtension::SetDataToFurniture(*this, anchor, false);
  furnitureSelectAndAction_->EndEditFuriniture();
}

// Unlike the stored form, this neither names the object nor registers it on cells; it only sets
// the anchor and the base height.
void BaseFurnitureObject::InitFurniture(GridObject* gridOriginal, RoomManager* manager, std::int32_t height) {
  if (GetExecuteType() != ExecuteType::Ignore) SetExecuteType(ExecuteType::OnMouseDown);
  roomManager = manager;
  OriginalGrid = gridOriginal;
  BaseHeight = static_cast<float>(height) * 0.5f;
  furnitureSelectAndAction_->SetAction();
}

FurnitureInstanceData BaseFurnitureObject::ToFurnitureData() const {
  const GridObject* anchor = OriginalGrid.Get();
  if (anchor == nullptr) return DefaultData;
  FurnitureInstanceData data;
  data.id = UniqueId;
  data.itemId = ItemId;
  data.position = CellPosition{anchor->IndexX(), anchor->IndexY()};
  data.rotation = static_cast<std::int32_t>(FacingDirection);
  // Undoes the halving done on load: a stored height of 3 becomes 1.5 and is saved as 3 again. The
  // cast cuts off fractions, so BaseHeight has to stay a multiple of 0.5.
  data.height = static_cast<std::int32_t>(BaseHeight * 2);
  return data;
}

void BaseFurnitureObject::SetupModelTransformPosition() {
  lv::engine::Transform* model = modelTransform_.Get();
  if (model == nullptr) return;
  const FurnitureData size = GetFurnitureData();
  // A piece with sizeLong 2 and sizeWidth 1 puts its model at (-1, 0, 0.5).
  model->SetLocalPosition(
      Vector3{-static_cast<float>(size.sizeLong) * 0.5f, 0, static_cast<float>(size.sizeWidth) * 0.5f});
}

void BaseFurnitureObject::SetBoxCollidersEnable(bool isEnable) {
  for (const auto& box : boxColliders_) {
    if (box) box->SetEnabled(isEnable);
  }
}

void BaseFurnitureObject::SetExecutionType(ExecuteType type) {
  // The piece's own type stands for its interaction's: no furniture interaction is attached.
  if (type == ExecuteType::OnRemoteInteraction) ExecuteCount = 0;
}

void BaseFurnitureObject::SetSpawnPointGrid() {
  // Needs the item data and the anchor, so it has an effect only after placement. Only the anchor
  // cell is marked, not the whole footprint.
  if (!RawData || RawData->masterItem.ItemFunction().MainItemFunction != Function::MainItemFunction::spawn) return;
  if (GridObject* anchor = OriginalGrid.Get()) {
    anchor->spawnGrid = true;
    anchor->ClearInterface();
  }
}

void BaseFurnitureObject::PlayAnimation(const std::string& anim) {
  if (anim.empty()) return;
  if (auto* animator = GetComponentInChildren<lv::engine::Animator>()) animator->Play(anim);
}

void BaseFurnitureObject::ShowParticleEffect(const std::string& effectName, Vector3 offsetPos, Vector3 scale,
                                             float secDalay) {
  furnitureVfx_->ShowParticleEffect(effectName, offsetPos, scale, secDalay);
}

Vector3 BaseFurnitureObject::CenterArea(const lv::engine::Collider* collider) const {
  return FurnitureObjectAreaExtension::GetCenterArea(*this, collider);
}

bool BaseFurnitureObject::TryGetWorkArea(Vector3& position, ::Lumaville::FacingDirection targetFacingDirection) const {
  return FurnitureObjectAreaExtension::TryGetWorkArea(*this, position, targetFacingDirection);
}

void BaseFurnitureObject::SetParticleEffectSprite(const std::string& spriteName, int spriteIndex) {
  furnitureVfx_->SetParticleEffectSprite(spriteName, spriteIndex);
}

// One user at a time: the first call raises the count from 0 to 1 and returns true, a second
// returns false and leaves it at 1.
bool BaseFurnitureObject::ExecuteEnter(const std::string& userId) {
  (void)userId;
  CanEdit = false;
  if (ExecuteCount > 0) return false;
  ExecuteCount += 1;
  return true;
}

void BaseFurnitureObject::ExecuteLeave(const std::string& userId) {
  (void)userId;
  CanEdit = true;
  // Nothing stops the count from going below zero, so call this once for each ExecuteEnter that
  // returned true.
  ExecuteCount -= 1;
}

bool BaseFurnitureObject::GetFreeSlotByIndex(int index) {
  // Sized on first use, one flag per box collider and all false. With four colliders the indexes 0
  // to 3 are valid, 0 being the main collider; other indexes read as false and are ignored when
  // set.
  if (freeSlots_.empty()) freeSlots_.assign(boxColliders_.size(), false);
  if (index < 0 || static_cast<std::size_t>(index) >= freeSlots_.size()) return false;
  return freeSlots_[static_cast<std::size_t>(index)];
}

void BaseFurnitureObject::SetFreeSlotByIndex(int index, bool isFree) {
  if (freeSlots_.empty()) freeSlots_.assign(boxColliders_.size(), false);
  if (index < 0 || static_cast<std::size_t>(index) >= freeSlots_.size()) return;
  freeSlots_[static_cast<std::size_t>(index)] = isFree;
}

void BaseFurnitureObject::DisableDrag() { furnitureSelectAndAction_->EnableDrag = false; }

void BaseFurnitureObject::ClearInterfaceGridRequire() {
  for (const auto& cell : GridRequire) {
    if (cell) cell->ClearInterface();
  }
}

// Takes the piece off its cells but leaves GridRequire itself filled.
void BaseFurnitureObject::RemoveReferenceFurOnGrid() {
  for (const auto& cell : GridRequire) {
    if (cell) cell->RemoveFuniture(this, FurnitureHeight);
  }
}

void BaseFurnitureObject::SetInterfaceGrid(int level) {
  for (const auto& cell : GridRequire) {
    if (cell) cell->SetColorGrid(level, true);
  }
}

void BaseFurnitureObject::EndEditFuriniture() { furnitureSelectAndAction_->EndEditFuriniture(); }

bool BaseFurnitureObject::ExecuteInteraction() {
  // An object guide ends at its own piece, whose interaction then runs again and selects it; while
  // the guide runs a piece is not selected.
  const bool guided = BeginnerGuideEvents::ObjectGuideMode();
  // The guide flag is read before this call because a listener may end the guide; read afterwards,
  // the same click could also select the piece. The root stands in while there is no model.
  BeginnerGuideEvents::ClickObjectGuide().Invoke(ModelTransform() ? ModelTransform() : transform());
  if (guided) return false;
  return furnitureSelectAndAction_->Select();
}

void BaseFurnitureObject::EndExecuteInteraction() { furnitureSelectAndAction_->DeSelect(); }

void BaseFurnitureObject::SelectThisFurniture() { furnitureSelectAndAction_->CheckEditableFurniture().Forget(); }

void BaseFurnitureObject::EnableEdiFurniture() { furnitureSelectAndAction_->EnableEditFurniture(); }

void BaseFurnitureObject::RotateFurniture() { FurnitureObjectRotationExtension::RotateFurniture(*this, true); }

void BaseFurnitureObject::SetNewFacingDirectionAndPosition(lv::engine::Transform* model) {
  // Facing wraps from 3 to 0. It changes before the shifts below, which are worked out from the
  // new facing, and it changes even when there is no model.
  FacingDirection = static_cast<::Lumaville::FacingDirection>((static_cast<int>(FacingDirection) + 1) % 4);
  if (model) {
    model->SetLocalPosition(FurnitureObjectRotationExtension::GetPositionAfterRotate(FacingDirection, model->localPosition()));
  }
  if (lv::engine::Transform* custom = CustomColliderTransform.Get()) {
    custom->SetLocalPosition(
        FurnitureObjectRotationExtension::GetPositionAfterRotate(FacingDirection, custom->localPosition()));
  }
}

void BaseFurnitureObject::Update() {
  if (BeginnerGuideEvents::TutorialMode() || BeginnerGuideEvents::UiGuideMode()) return;
  // The drag is checked before the button, so a press starts moving the piece on the next frame
  // and the release frame still moves it once. During a tutorial or UI guide neither the drag nor
  // the hold flag is updated.
  if (furnitureSelectAndAction_->EnableDrag && isHold_) {
    FurnitureObjectMovePositionExtension::MoveObjectToPosition(*this, lv::engine::Input::mousePosition());
  }
  if (lv::engine::Input::GetMouseButtonDown(0)) isHold_ = true;
  if (lv::engine::Input::GetMouseButtonUp(0)) isHold_ = false;
}

}  // namespace Lumaville
