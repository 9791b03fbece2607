#pragma once
// CharacterRadar: the trigger volume a character carries, collecting the interactables within its
// reach (those of type OnCollide or OnAutoInteract) in order of arrival. Its size is the reach.
#include <functional>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/physics/physics.hpp"
#include "world/characters/base_interactable_object.hpp"

namespace Lumaville {

class CharacterRadar : public lv::engine::Behaviour, public lv::engine::ITriggerHandler {
 public:
  std::vector<lv::engine::Ref<BaseInteractableObject>> interactablesInRange;
  std::function<void()> OnRadarUpdate;
  std::function<void(lv::engine::Collider&)> OnRadarEnter;
  std::function<void(lv::engine::Collider&)> OnRadarExit;

  // The interactable the radar offers: the list without destroyed objects, ordered by distance on
  // x and y (ties: objects that are not InteractableObjectByCondition first, then arrival); the
  // first whose object carries an InteractableObjectByCondition, when it is a T; otherwise none.
  template <class T>
  T* GetNearestInteractObject() {
    return dynamic_cast<T*>(NearestInteractObject());
  }
  BaseInteractableObject* NearestInteractObject();
  void ClearCharacterInRange() { interactablesInRange.clear(); }
  void Dispose();

  void OnTriggerEnter(lv::engine::Collider& other) override;
  void OnTriggerExit(lv::engine::Collider& other) override;
};

}  // namespace Lumaville
