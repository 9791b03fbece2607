#include "world/characters/interactable_object_by_condition.hpp"

#include "core/main_game_message.hpp"
#include "data/game_database.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/interaction_records.hpp"
#include "engine/transform.hpp"
#include "world/characters/character_control.hpp"

namespace Lumaville {

namespace {
std::map<std::string, lv::engine::Ref<InteractableObjectByCondition>>& Registry() {
  static std::map<std::string, lv::engine::Ref<InteractableObjectByCondition>> registry;
  return registry;
}
}  // namespace

InteractableObjectByCondition::~InteractableObjectByCondition() = default;

const std::map<std::string, lv::engine::Ref<InteractableObjectByCondition>>& InteractableObjectByCondition::AllObject() {
  return Registry();
}

void InteractableObjectByCondition::Register(const std::string& objectId, InteractableObjectByCondition* object) {
  if (objectId.empty()) return;
  if (object) object->ObjectId = objectId;
  Registry()[objectId] = object;
}

void InteractableObjectByCondition::Unregister(const std::string& objectId) { Registry().erase(objectId); }

InteractableObjectByCondition* InteractableObjectByCondition::Find(const std::string& objectId) {
  const auto it = Registry().find(objectId);
  return it == Registry().end() ? nullptr : it->second.Get();
}

void InteractableObjectByCondition::Init() { SetInteractable(); }

void InteractableObjectByCondition::SetInteractable() {
  if (FunctionId.empty()) return;
  InteractableObjectData = GameDatabase::Instance().InteractableObjectDataContainer().GetInteractableDataById(FunctionId);
}

FacingDirection InteractableObjectByCondition::GetDirectionToSpot(lv::engine::Vector3 targetPos, lv::engine::Vector3 selfPos) {
  return (targetPos.x - selfPos.x) >= -(targetPos.z - selfPos.z) ? FacingDirection::ForwardLeft : FacingDirection::ForwardRight;
}

bool InteractableObjectByCondition::OnAutoExecute(std::function<void()> onReadyToExecute, InteractSetting setting,
                                                  SpotType spotType, FacingDirection facingDirection,
                                                  std::function<void()> clearAction,
                                                  std::function<std::optional<lv::engine::Vector3>()> getActiveAreaPosition) {
  static_cast<void>(setting);
  static_cast<void>(spotType);
  static_cast<void>(facingDirection);
  if (MainGameMessageState::CurrentMessage() != MainGameMessage::Playing) return false;
  std::optional<lv::engine::Vector3> area = getActiveAreaPosition ? getActiveAreaPosition() : std::nullopt;
  Character* executor = CurrentExecuteChatacter.Get();
  CharacterControl* control = executor ? executor->Control() : nullptr;
  if (!area || !control) {
    if (clearAction) clearAction();
    return true;
  }
  std::function<void(bool)> onStop = [onReadyToExecute = std::move(onReadyToExecute)](bool isPathComplete) {
    if (isPathComplete && onReadyToExecute) onReadyToExecute();
  };
  control->MoveToPosition(*area, nullptr, std::move(onStop), std::nullopt, false);
  return true;
}

void InteractableObjectByCondition::ExecuteSubInteractionLeft(CharacterControlPanel* panel) { static_cast<void>(panel); }

void InteractableObjectByCondition::ExecuteSubInteractionRight(CharacterControlPanel* panel) { static_cast<void>(panel); }

void InteractableObjectByCondition::OnDestroy() {
  if (!ObjectId.empty()) {
    const auto it = Registry().find(ObjectId);
    if (it != Registry().end() && (it->second.Get() == this || !it->second)) Registry().erase(it);
  }
  Character::OnDestroy();
}

}  // namespace Lumaville
