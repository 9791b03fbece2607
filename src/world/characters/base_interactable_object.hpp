#pragma once
// BaseInteractableObject: the base of everything the player can interact with in the world (the
// characters, NPCs, furniture interactions, gathering spots): when its interaction runs, the
// interaction itself and its end, and its initialisation.
#include <cstdint>

#include "engine/component.hpp"
#include "engine/tasks/task.hpp"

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

class BaseInteractableObject : public lv::engine::Behaviour {
 public:
  virtual ExecuteType GetExecuteType() const { return executeType; }
  virtual void SetExecuteType(ExecuteType value) { executeType = value; }
  // The interaction; nothing here.
  virtual void ExecuteInteraction() {}
  virtual void EndExecuteInteraction() {}
  virtual void Init() {}
  virtual lv::engine::Task<void> InitAsync();

 protected:
  BaseInteractableObject() = default;
  BaseInteractableObject(const BaseInteractableObject&) = default;

  ExecuteType executeType = ExecuteType::OnMouseUp;
};

}  // namespace Lumaville
