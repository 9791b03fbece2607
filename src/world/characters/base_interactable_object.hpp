#pragma once
// BaseInteractableObject: the base of everything the player can interact with in the world (the
// characters, NPCs, furniture interactions, gathering spots, the walkable floor): when its
// interaction runs, the interaction itself and its end, its initialisation, the last touch that hit
// it, and the box volumes of furniture.
#include <cstdint>
#include <vector>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {
class BoxCollider;
}

namespace Lumaville {

// When an interactable object's interaction runs.
enum class ExecuteType : std::int32_t {
  OnMouseUp = 0,
  OnMouseDown = 1,
  OnMouseUpAsButton = 2,
  OnAutoInteract = 3,
  OnCamera = 4,
  OnCollide = 5,
  OnRemoteInteraction = 6,
  Ignore = 7,
};

// The furniture sizes a box volume is made from.
struct FurnitureBoxSize {
  int sizeLong = 0;
  int sizeHeight = 0;
  int sizeWidth = 0;
};

class BaseInteractableObject : public lv::engine::Behaviour {
 public:
  using DestroyEvent = lv::Event<>;

  virtual ExecuteType GetExecuteType() const { return executeType; }
  virtual void SetExecuteType(ExecuteType value) { executeType = value; }
  // The interaction: the beginner guide hears of the click, and the interaction was taken (true).
  virtual bool ExecuteInteraction();
  virtual void EndExecuteInteraction() {}
  virtual void Init() {}
  virtual lv::engine::Task<void> InitAsync();

  // The last touch ray hit on this object.
  lv::engine::RaycastHit HitCollider;
  // Raised when the object is destroyed.
  DestroyEvent OnObjectDestroy;

  // Sizes the box (this object's own when none is given) from the furniture's sizes: size (long,
  // height x 0.5, width); centre (-long x 0.5, height x 0.25, width x 0.5) with setXYCenter, else
  // (0, height x 0.25, 0).
  void SetupBoxColliderFromRawData(const FurnitureBoxSize& furniture, lv::engine::BoxCollider* boxCollider,
                                   bool setXYCenter);
  // Splits the furniture's width over its boxes: with n boxes and w = width / n (whole division),
  // box i gets size (long, height x 0.5, w) and centre (-long x 0.5, height x 0.25,
  // i x w + w x 0.5 - n x 0.5 + width x 0.5).
  static void SetupBoxColliderForMultiActiveArea(const FurnitureBoxSize& furniture,
                                                 const std::vector<lv::engine::BoxCollider*>& boxColliders);

 protected:
  BaseInteractableObject() = default;
  BaseInteractableObject(const BaseInteractableObject& other) : Behaviour(other), executeType(other.executeType) {}
  void OnDestroy() override;

  ExecuteType executeType = ExecuteType::OnMouseUp;
};

}  // namespace Lumaville
