/*
 * Keeps the interactables touched by the trigger volume in a list and picks the nearest one on
 * demand. Enter events add to the list and exit events take from it; both finish with
 * OnRadarUpdate, so a listener that asks for the nearest object there sees the changed list. A
 * query is not read-only: it drops destroyed entries and re-sorts the shared list in place.
 */
#include "world/input/character_radar.hpp"

#include <algorithm>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "world/characters/interactable_object_by_condition.hpp"

namespace Lumaville {

void CharacterRadar::Dispose() {
  OnRadarUpdate = nullptr;
  OnRadarEnter = nullptr;
  OnRadarExit = nullptr;
}

void CharacterRadar::OnTriggerEnter(lv::engine::Collider& other) {
  // OnRadarEnter may destroy the collider, so afterwards its object is reached through this
  // reference, which is tested again.
  lv::engine::Ref<lv::engine::Collider> keep(&other);
  if (OnRadarEnter) OnRadarEnter(other);
  lv::engine::GameObject* go = keep ? keep->gameObject() : nullptr;
  // Each interactable of the object is weighed: a piece without a model carries its gathering spot
  // beside the piece's own (tapped) interactable.
  const std::vector<BaseInteractableObject*> objects =
      go ? go->GetComponents<BaseInteractableObject>() : std::vector<BaseInteractableObject*>{};
  for (BaseInteractableObject* object : objects) {
    const ExecuteType type = object->GetExecuteType();
    const bool listed = std::any_of(interactablesInRange.begin(), interactablesInRange.end(),
                                    [&](const auto& entry) { return entry.Get() == object; });
    if ((type == ExecuteType::OnCollide || type == ExecuteType::OnAutoInteract) && !listed) {
      interactablesInRange.emplace_back(object);
    }
  }
  if (OnRadarUpdate) OnRadarUpdate();
}

void CharacterRadar::OnTriggerExit(lv::engine::Collider& other) {
  lv::engine::Ref<lv::engine::Collider> keep(&other);
  if (OnRadarExit) OnRadarExit(other);
  lv::engine::GameObject* go = keep ? keep->gameObject() : nullptr;
  if (go != nullptr) {
    // Entries are matched by game object rather than by component, so one exit removes every
    // interactable that object added.
    std::erase_if(interactablesInRange, [&](const auto& entry) { return entry && entry->gameObject() == go; });
  }
  if (OnRadarUpdate) OnRadarUpdate();
}

BaseInteractableObject* CharacterRadar::NearestInteractObject() {
  if (interactablesInRange.empty()) return nullptr;
  // Has to come before the sort: the distance and the comparator use entries without a null test.
  std::erase_if(interactablesInRange, [](const auto& entry) { return !entry; });
  const lv::engine::Vector3 self = transform()->position();
  auto distance = [&](const BaseInteractableObject* o) {
    const lv::engine::Vector3 p = o->transform()->position();
    const float dx = p.x - self.x;
    const float dy = p.y - self.y;
    // The squared distance is enough for ordering. Offsets of 3 and 4 give 25, whatever the
    // difference in z.
    return dx * dx + dy * dy;
  };
  auto isCondition = [](const BaseInteractableObject* o) {
    return dynamic_cast<const InteractableObjectByCondition*>(o) != nullptr;
  };
  std::stable_sort(interactablesInRange.begin(), interactablesInRange.end(), [&](const auto& a, const auto& b) {
    const float da = distance(a.Get());
    const float db = distance(b.Get());
    if (da != db) return da < db;
    return !isCondition(a.Get()) && isCondition(b.Get());
  });
  for (const auto& entry : interactablesInRange) {
    // The entry returned may be a different component beside the conditional one;
    // GetNearestInteractObject's cast then gives null and later entries are not tried.
    if (entry->gameObject()->GetComponent<InteractableObjectByCondition>()) return entry.Get();
  }
  return nullptr;
}

}  // namespace Lumaville
