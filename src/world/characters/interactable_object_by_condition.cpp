/*
 * Keeps a map of interactables by id, resolves the record each one serves, and walks the executing
 * character to the spot where it uses the object. OnAutoExecute picks the spot and starts the
 * walk; the end of the walk comes back through OnStopMove, which places and turns the character
 * and then runs the caller's action. activeAreaPosition is shared by both halves, so a write to it
 * during the walk changes where a Center or Seat character lands. The furniture senders stand
 * apart from the walk: they are static and do nothing for a null piece.
 */
#include "world/characters/interactable_object_by_condition.hpp"

#include <utility>

#include "base/culture.hpp"
#include "base/format.hpp"
#include "base/json/document.hpp"
#include "core/main_game_message.hpp"
#include "data/item_data_container.hpp"
#include "data/records/craft_machine_records.hpp"
#include "town/beginner_guide_events.hpp"
#include "data/game_database.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/interaction_records.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/transform.hpp"
#include "net/realtime/network_service.hpp"
#include "town/world_doors.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/character_state_receiver.hpp"
#include "world/characters/interactable_furniture.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {
// Built on the first call, so the map is usable whatever order the program's statics are set up
// in. A handle in it can be empty, so a reader of AllObject has to test each one before use.
std::map<std::string, lv::engine::Ref<InteractableObjectByCondition>>& Registry() {
  static std::map<std::string, lv::engine::Ref<InteractableObjectByCondition>> registry;
  return registry;
}

// A furniture message to everyone in the current match (not awaited).
void SendToMatch(MatchOperationCode code, std::map<OperationHashKey, MatchValue> data) {
  NetworkService::SendMatchMessageStateData(code, std::move(data), std::string(), std::string()).Forget();
}
}  // namespace

InteractableObjectByCondition::~InteractableObjectByCondition() = default;

const std::map<std::string, lv::engine::Ref<InteractableObjectByCondition>>& InteractableObjectByCondition::AllObject() {
  return Registry();
}

// A null object still takes the key: Find then returns null as for an unknown id, while AllObject
// keeps listing it. ObjectId is written here because OnDestroy looks up its own entry by it.
void InteractableObjectByCondition::Register(const std::string& objectId, InteractableObjectByCondition* object) {
  if (objectId.empty()) return;
  if (object) object->ObjectId = objectId;
  Registry()[objectId] = object;
}

// An unknown id is ignored. The object keeps its ObjectId, so its later OnDestroy still searches
// for an entry under that id.
void InteractableObjectByCondition::Unregister(const std::string& objectId) { Registry().erase(objectId); }

InteractableObjectByCondition* InteractableObjectByCondition::Find(const std::string& objectId) {
  const auto it = Registry().find(objectId);
  return it == Registry().end() ? nullptr : it->second.Get();
}

void InteractableObjectByCondition::Init() { SetInteractable(); }

// RefFurniture has to be set before this runs for the seat default to apply. The default is
// written into FunctionId itself, so a later call finds it filled and skips the category lookup.
void InteractableObjectByCondition::SetInteractable() {
  if (FunctionId.empty()) {
    FurniturePiece* furniture = RefFurniture.Get();
    if (furniture != nullptr) {
      const std::optional<CategoryData> category =
          WorldTown::Database().ItemDataContainer().TryGetCategoryFromItemId(furniture->ItemId);
      if (category && category->subtype == ItemSubtype::seat) FunctionId = "seat";
    }
  }
  // Dropping the record matters on a repeated call: an object whose FunctionId was emptied must
  // not keep the record of its former function.
  if (FunctionId.empty()) {
    InteractableObjectData = nullptr;
    return;
  }
  InteractableObjectData = WorldTown::Database().InteractableObjectDataContainer().GetInteractableDataById(FunctionId);
}

namespace {
// The position in this table is the enum value, so both must change together: "Animation" stands
// at index 3 because FurnitureInteractState::Animation is 3. An entry out of place would send
// another state's name.
constexpr std::string_view kInteractStateNames[] = {"Enter", "Leave", "SetRadioStation", "Animation",
                                                    "ChangeExecuteType", "MachineRewardClaim", "MachineCraft"};
}  // namespace

std::string_view FurnitureInteractStateName(FurnitureInteractState state) {
  // A negative value becomes a huge unsigned index, so the one comparison covers both ends: -1 and
  // 7 both give an empty name.
  const auto index = static_cast<std::size_t>(state);
  return index < std::size(kInteractStateNames) ? kInteractStateNames[index] : std::string_view();
}

// The match is exact, case included: "MachineCraft" gives the member of value 6, "machinecraft"
// gives none.
std::optional<FurnitureInteractState> FurnitureInteractStateFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kInteractStateNames); ++i) {
    if (kInteractStateNames[i] == name) return static_cast<FurnitureInteractState>(i);
  }
  return std::nullopt;
}

FacingDirection InteractableObjectByCondition::GetDirectionToSpot(lv::engine::Vector3 targetPos, lv::engine::Vector3 selfPos) {
  // The test splits the floor along the diagonal where the x and z differences cancel out. A
  // difference of x 3, z -1 gives 3 >= 1, so ForwardLeft; x -2, z -1 gives -2 >= 1, which fails,
  // so ForwardRight. Equal points give ForwardLeft.
  return (targetPos.x - selfPos.x) >= -(targetPos.z - selfPos.z) ? FacingDirection::ForwardLeft : FacingDirection::ForwardRight;
}

FacingDirection InteractableObjectByCondition::GetDirectionOutSpot(lv::engine::Vector3 targetPos, lv::engine::Vector3 selfPos) {
  // Equal z counts as not behind. A difference of x 1, z 2 passes the diagonal test and is behind,
  // so BackwardRight; x -3, z 1 fails it (-3 >= -1) and gives BackwardLeft.
  const bool behind = targetPos.z > selfPos.z;
  if ((targetPos.x - selfPos.x) >= -(targetPos.z - selfPos.z)) {
    return behind ? FacingDirection::BackwardRight : FacingDirection::ForwardRight;
  }
  return behind ? FacingDirection::BackwardLeft : FacingDirection::ForwardLeft;
}

FacingDirection InteractableObjectByCondition::Mirror(FacingDirection facing) {
  switch (facing) {
    case FacingDirection::ForwardRight: return FacingDirection::ForwardLeft;
    case FacingDirection::ForwardLeft: return FacingDirection::ForwardRight;
    case FacingDirection::BackwardLeft: return FacingDirection::BackwardRight;
    case FacingDirection::BackwardRight: return FacingDirection::BackwardLeft;
  }
  // Reached only by a value outside the four members, which is handed back unchanged.
  return facing;
}

void InteractableObjectByCondition::SetActiveAreaPosition(lv::engine::Vector3 position, bool isOverride) {
  activeAreaPosition = position;
  isOverrideActiveArea = isOverride;
}

bool InteractableObjectByCondition::TrySetActiveArea(
    const std::function<std::optional<lv::engine::Vector3>()>& getActiveAreaPosition) {
  // The override is spent here, so the next use works out its own spot. It is tested before the
  // piece, which lets it serve even a piece whose item does not centre its active area.
  if (isOverrideActiveArea) {
    isOverrideActiveArea = false;
    return true;
  }
  FurniturePiece* furniture = RefFurniture.Get();
  // An object of no piece (an NPC of the map) stands where its caller says.
  if (furniture != nullptr && (furniture->RawData == nullptr || !furniture->RawData->masterItem.isActiveAreaCenter)) {
    // activeAreaPosition keeps its old value on this path; the false result sends OnAutoExecute on
    // to the piece's work cell.
    return false;
  }
  if (furniture != nullptr && HitCollider.collider) {
    activeAreaPosition = furniture->CenterArea(HitCollider.collider.Get());
  } else {
    // A missing callback and one that returns nothing end alike: no spot was found.
    std::optional<lv::engine::Vector3> area = getActiveAreaPosition ? getActiveAreaPosition() : std::nullopt;
    if (!area) return false;
    activeAreaPosition = *area;
  }
  isOverrideActiveArea = false;
  return true;
}

namespace {

// How far from a spot the floor beside it may lie.
constexpr float kBesideSpotDistance = 1.5f;

// The search starts at the character's floor height because the spot may lie above it, but the
// result keeps the spot's own y. With spot (2, 0.6, 3), floor height 0 and nearest floor at (2, 0,
// 2.4), the walk goes to (2, 0.6, 2.4). With no floor in range the spot itself is the target.
lv::engine::Vector3 WalkTargetBeside(lv::engine::Vector3 spot, float floorHeight) {
  // A seat's, a bed's or a piece's spot lies on the piece, which the walkable surface keeps a
  // character's radius from: the walk ends on the floor nearest the spot, and the stop puts the
  // character on the spot itself.
  const lv::engine::Vector3 atFloor{spot.x, floorHeight, spot.z};
  lv::engine::NavMeshHit floor;
  if (!lv::engine::NavMesh::SamplePosition(atFloor, floor, kBesideSpotDistance, lv::engine::NavMesh::AllAreas)) {
    return spot;
  }
  return lv::engine::Vector3{floor.position.x, spot.y, floor.position.z};
}

}  // namespace

// True means the request was dealt with, not that a walk began: it is also returned after
// clearAction. On false neither callback runs, and a pending override stays in place because both
// checks come before TrySetActiveArea.
bool InteractableObjectByCondition::OnAutoExecute(
    std::function<void()> onReadyToExecute, InteractSetting setting, SpotType spotType, FacingDirection facingDirection,
    const std::function<void()>& clearAction,
    const std::function<std::optional<lv::engine::Vector3>()>& getActiveAreaPosition) {
  if (MainGameMessageState::CurrentMessage() != MainGameMessage::Playing) return false;
  if (BeginnerGuideEvents::LocationGuideMode()) return false;
  bool found = TrySetActiveArea(getActiveAreaPosition);
  if (!found) {
    FurniturePiece* furniture = RefFurniture.Get();
    lv::engine::Vector3 workArea{};
    if (furniture != nullptr && furniture->TryGetWorkArea(workArea, facingDirection)) {
      activeAreaPosition = workArea;
      found = true;
    }
  }
  Character* executor = CurrentExecuteChatacter.Get();
  CharacterControl* control = executor ? executor->Control() : nullptr;
  if (!found || control == nullptr) {
    if (clearAction) clearAction();
    return true;
  }
  // Recorded ahead of MoveToPosition, so the target is in place however soon the stop callback
  // runs.
  control->StateReceiver().SetCurrentTargetCharacter(this);
  // The walk can outlast this object, so the callback holds a Ref instead of a bare pointer. If
  // the object is gone on arrival, nothing is placed and onReadyToExecute does not run.
  lv::engine::Ref<InteractableObjectByCondition> self(this);
  std::function<void(bool)> onStop = [self, spotType, setting, onReadyToExecute = std::move(onReadyToExecute)](bool isPathComplete) {
    if (InteractableObjectByCondition* object = self.Get()) object->OnStopMove(isPathComplete, spotType, setting, onReadyToExecute);
  };
  // Only the walk target is shifted to the floor. activeAreaPosition still holds the exact spot,
  // which OnStopMove needs for Center and Seat.
  control->MoveToPosition(WalkTargetBeside(activeAreaPosition, executor->transform()->position().y), nullptr,
                          std::move(onStop), std::nullopt, IsManualStopMove(spotType));
  return true;
}

void InteractableObjectByCondition::OnStopMove(bool isPathComplete, SpotType spotType, InteractSetting setting,
                                               const std::function<void()>& onReadyToExecute) {
  // An interrupted walk ends the use here, without onReadyToExecute and without clearAction.
  if (!isPathComplete) return;
  Character* executor = CurrentExecuteChatacter.Get();
  CharacterControl* control = executor ? executor->Control() : nullptr;
  switch (spotType) {
    case SpotType::Seat:
      // The offset goes into the stored spot before the shared Center code reads it: (2, 0.5, 3)
      // with offset (0, 0.2, 0) places the character at (2, 0.7, 3).
      activeAreaPosition = activeAreaPosition + setting.offset;
      [[fallthrough]];
    case SpotType::Center:
      // The character is placed with the facing it already has; the turn follows in the next call.
      if (control != nullptr) control->SetCharacterPosition(activeAreaPosition, std::nullopt, control->CurrentFaceDirection());
      SetDirectionOutSpot(setting.isInvertDirection);
      break;
    case SpotType::Around:
      // No placement here: an Around character stays where its walk ended.
      SetDirectionToSpot(setting.isInvertDirection);
      break;
  }
  if (onReadyToExecute) onReadyToExecute();
}

void InteractableObjectByCondition::SetDirectionToSpot(bool invert) {
  Character* executor = CurrentExecuteChatacter.Get();
  const lv::engine::Vector3 self = transform()->position();
  // The point compared with the object is where the character really stands, as an Around walk can
  // end beside the planned spot. For a character at (1, 0, -3) and an object at the origin, 1 >= 3
  // fails and the facing is ForwardRight. activeAreaPosition stands in when there is no executor,
  // and then only LookDirection changes.
  const lv::engine::Vector3 spot = executor ? executor->transform()->position() : activeAreaPosition;
  FacingDirection facing = GetDirectionToSpot(spot, self);
  if (invert) facing = Mirror(facing);
  LookDirection = facing;
  if (executor == nullptr) return;
  if (CharacterControl* control = executor->Control()) control->SetFacingDirectionValue(facing);
  if (CharacterAnimator* animator = executor->Animator()) animator->Flip(facing);
  executor->TriggerOnStop();
  // Comes last because the position message carries the control's current facing, which has to be
  // the new one. The cast gives null for any other kind of control, so only the local character
  // sends.
  if (auto* local = dynamic_cast<LocalCharacterControl*>(executor->Control())) local->SendCurrentPosition();
}

void InteractableObjectByCondition::SetDirectionOutSpot(bool invert) {
  FurniturePiece* furniture = RefFurniture.Get();
  // Without a piece the turn starts from the last LookDirection. Unlike SetDirectionToSpot, this
  // sends no position.
  FacingDirection facing = furniture ? furniture->FacingDirection : LookDirection;
  if (invert) facing = Mirror(facing);
  LookDirection = facing;
  Character* executor = CurrentExecuteChatacter.Get();
  if (CharacterAnimator* animator = executor ? executor->Animator() : nullptr) animator->Flip(facing);
}

bool InteractableObjectByCondition::HasReachedMaxExecuteCount() const {
  if (InteractableObjectData == nullptr || !InteractableObjectData->IsSaveInteract) return false;
  const FurniturePiece* furniture = RefFurniture.Get();
  // With a maximum of 1, a count of 0 is still usable and a count of 1 is full. An object without
  // a piece never counts as full.
  return furniture != nullptr && furniture->ExecuteCount >= FurniturePiece::MaxExecuteCount;
}

std::string InteractableObjectByCondition::VectorText(lv::engine::Vector3 value) {
  // A culture with decimal commas would blur the separators between the numbers; here 1.5, 0 and
  // -2.25 always read "(1.50, 0.00, -2.25)".
  return lv::Format(lv::CultureInfo::InvariantCulture(), "({0:F2}, {1:F2}, {2:F2})", value.x, value.y, value.z);
}

void InteractableObjectByCondition::SendFurnitureInteract(FurniturePiece* baseFurniture, FurnitureInteractState state,
                                                          const std::string& animationName) {
  if (baseFurniture == nullptr) return;
  baseFurniture->PlayAnimation(animationName);
  std::map<OperationHashKey, MatchValue> data;
  data[OperationHashKey::State] = MatchValue::Of(std::string(FurnitureInteractStateName(state)));
  // The piece travels as its unique id, since a pointer means nothing to another client.
  data[OperationHashKey::Value1] = MatchValue::Of(baseFurniture->UniqueId);
  data[OperationHashKey::Value2] = MatchValue::Of(animationName);
  SendToMatch(MatchOperationCode::FurnitureInteract, std::move(data));
}

void InteractableObjectByCondition::FurnitureInteractEnterSendMessage(FurniturePiece* baseFurniture,
                                                                      const std::string& animationName) {
  SendFurnitureInteract(baseFurniture, FurnitureInteractState::Enter, animationName);
}

void InteractableObjectByCondition::FurnitureInteractLeaveSendMessage(FurniturePiece* baseFurniture,
                                                                      const std::string& animationName) {
  SendFurnitureInteract(baseFurniture, FurnitureInteractState::Leave, animationName);
}

void InteractableObjectByCondition::FurnitureInteractAnimationSendMessage(FurniturePiece* baseFurniture,
                                                                          const std::string& animationName) {
  SendFurnitureInteract(baseFurniture, FurnitureInteractState::Animation, animationName);
}

void InteractableObjectByCondition::ConfirmRadioStationSendMessage(FurniturePiece* baseFurniture, int index) {
  if (baseFurniture == nullptr) return;
  // No message is built here; the doors object takes the station over, and without one the choice
  // is dropped.
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->ConfirmRadioStation(baseFurniture->UniqueId, index);
}

// Unlike the reward claim, this plays no animation. The craft record goes as JSON under Value4,
// the key the claim uses too, and Value2 and Value3 are left out.
void InteractableObjectByCondition::MachineCraftSendMessage(FurniturePiece* baseFurniture,
                                                            const AdvanceCraftStateData& advanceCraftStateData) {
  if (baseFurniture == nullptr) return;
  std::map<OperationHashKey, MatchValue> data;
  data[OperationHashKey::State] = MatchValue::Of(std::string(FurnitureInteractStateName(FurnitureInteractState::MachineCraft)));
  data[OperationHashKey::Value1] = MatchValue::Of(baseFurniture->UniqueId);
  data[OperationHashKey::Value4] = MatchValue::FromJson(lv::json::WriteText(advanceCraftStateData));
  SendToMatch(MatchOperationCode::FurnitureInteract, std::move(data));
}

void InteractableObjectByCondition::MachineRewardClaimSendMessage(FurniturePiece* baseFurniture,
                                                                  const std::string& rewardId,
                                                                  const AdvanceCraftStateData& advanceCraftStateData,
                                                                  const std::string& animationName) {
  if (baseFurniture == nullptr) return;
  // The animation name is used on the local piece only; it is not among the values sent below.
  baseFurniture->PlayAnimation(animationName);
  std::map<OperationHashKey, MatchValue> data;
  data[OperationHashKey::State] = MatchValue::Of(std::string(FurnitureInteractStateName(FurnitureInteractState::MachineRewardClaim)));
  data[OperationHashKey::Value1] = MatchValue::Of(baseFurniture->UniqueId);
  data[OperationHashKey::Value3] = MatchValue::Of(rewardId);
  data[OperationHashKey::Value4] = MatchValue::FromJson(lv::json::WriteText(advanceCraftStateData));
  SendToMatch(MatchOperationCode::FurnitureInteract, std::move(data));
}

void InteractableObjectByCondition::FurnitureInteractParticleSendMessage(
    FurniturePiece* baseFurniture, const std::string& effectName, lv::engine::Vector3 offsetPos,
    lv::engine::Vector3 scale, const std::string& spriteName, float secDelay) {
  if (baseFurniture == nullptr) return;
  baseFurniture->ShowParticleEffect(effectName, offsetPos, scale, secDelay);
  // Applied after ShowParticleEffect, so the effect has been requested before its sprite is set.
  if (!spriteName.empty()) baseFurniture->SetParticleEffectSprite(spriteName, 0);
  std::map<OperationHashKey, MatchValue> data;
  // Written out because the name belongs to FurnitureParticleState and is not in
  // kInteractStateNames.
  data[OperationHashKey::State] = MatchValue::Of(std::string("GenerateParticle"));
  data[OperationHashKey::Value1] = MatchValue::Of(baseFurniture->UniqueId);
  data[OperationHashKey::Value2] = MatchValue::Of(effectName);
  data[OperationHashKey::Value3] = MatchValue::Of(VectorText(offsetPos));
  data[OperationHashKey::Value4] = MatchValue::Of(VectorText(scale));
  // Without a sprite the key is still present, with an empty value.
  data[OperationHashKey::Value5] = spriteName.empty() ? MatchValue() : MatchValue::Of(spriteName);
  data[OperationHashKey::Value6] = MatchValue::Of(lv::Format(lv::CultureInfo::InvariantCulture(), "{0}", static_cast<double>(secDelay)));
  SendToMatch(MatchOperationCode::FurnitureParticle, std::move(data));
}

void InteractableObjectByCondition::ExecuteSubInteractionLeft(CharacterControlPanel* panel) { static_cast<void>(panel); }

void InteractableObjectByCondition::ExecuteSubInteractionRight(CharacterControlPanel* panel) { static_cast<void>(panel); }

void InteractableObjectByCondition::OnDestroy() {
  if (!ObjectId.empty()) {
    const auto it = Registry().find(ObjectId);
    // Another object may have registered under the same id since; its entry must survive, so only
    // an entry that is this object's or already empty is erased. Unregister would remove it by id
    // alone.
    if (it != Registry().end() && (it->second.Get() == this || !it->second)) Registry().erase(it);
  }
  Character::OnDestroy();
}

}  // namespace Lumaville
