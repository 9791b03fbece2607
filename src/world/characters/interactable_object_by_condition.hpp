#pragma once
// InteractableObjectByCondition: a character that is an interactable of the world (NPCs, dummies,
// furniture interactions, gathering spots): the registry of every such object by its object id, the
// function it serves and its interaction record, whether it is enabled, the facing toward it from a
// spot, the walk of the executing character to it before its interaction, and the side buttons.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

struct InteractableObjectData;
class CharacterControlPanel;

// How an interaction is approached (the default suits every interactable built so far).
struct InteractSetting {
  bool isAutoWalk = true;
  static InteractSetting Default() { return {}; }
};

// Where around the object the executing character stands.
enum class SpotType : std::int32_t { Around = 0, Front = 1 };

class InteractableObjectByCondition : public Character {
 public:
  ~InteractableObjectByCondition() override;

  // Every registered object by its object id.
  static const std::map<std::string, lv::engine::Ref<InteractableObjectByCondition>>& AllObject();
  // Registers the object under the id (an earlier object of that id is replaced); an empty id is
  // not registered.
  static void Register(const std::string& objectId, InteractableObjectByCondition* object);
  static void Unregister(const std::string& objectId);
  // The living object of that id, or null.
  static InteractableObjectByCondition* Find(const std::string& objectId);

  std::string ObjectId;
  std::string FunctionId;
  bool IsEnable = true;
  std::shared_ptr<const ::Lumaville::InteractableObjectData> InteractableObjectData;
  FacingDirection LookDirection = FacingDirection::ForwardRight;

  std::string CutsceneRefId() const override { return ObjectId; }
  // Looks up the interaction record of FunctionId.
  void Init() override;
  bool IsInteractableDataExist() const { return InteractableObjectData != nullptr; }
  void SetInteractable();
  // ForwardLeft when (target.x - self.x) >= -(target.z - self.z), otherwise ForwardRight.
  static FacingDirection GetDirectionToSpot(lv::engine::Vector3 targetPos, lv::engine::Vector3 selfPos);
  // Nothing and false unless the main game is playing; otherwise the executing character walks to
  // the active area (when there is one) and onReadyToExecute runs once it has arrived, or clearAction
  // runs; then true.
  bool OnAutoExecute(std::function<void()> onReadyToExecute, InteractSetting setting, SpotType spotType,
                     FacingDirection facingDirection, std::function<void()> clearAction,
                     std::function<std::optional<lv::engine::Vector3>()> getActiveAreaPosition);
  virtual void ExecuteSubInteractionLeft(CharacterControlPanel* panel);
  virtual void ExecuteSubInteractionRight(CharacterControlPanel* panel);
  virtual std::string GetSubinteractionLeftImageId() const { return {}; }
  virtual std::string GetSubinteractionRightImageId() const { return {}; }

 protected:
  InteractableObjectByCondition() = default;
  void OnDestroy() override;
};

}  // namespace Lumaville
