/*
 * Keeps the furniture pieces in an ordered map from id to Ref, and answers lookups, listings and
 * removals from that map. A piece enters through AddNewTrackObject, which also settles its id and
 * whether it counts as new; the IsNew flag later decides what DiscardAllNewObjects takes away.
 * Removal erases the map entry and hands the piece to BaseFurnitureObjectExtension::Remove.
 */
#include "room/furniture/furniture_manager.hpp"

#include "base/guid.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_moves.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

FurnitureManager::FurnitureManager(Segment* segment) : currentSegment(segment) {}

lv::engine::GameObject* FurnitureManager::FurnitureContainer() const {
  const Segment* segment = currentSegment.Get();
  return segment ? segment->FurnitureContainer() : nullptr;
}

std::string FurnitureManager::GenerateGuid() { return lv::NewGuidText(); }

// A piece that already has an id keeps it, and its IsNew flag is left as it was; uniqueId is then
// ignored.
void FurnitureManager::AddNewTrackObject(BaseFurnitureObject* furniture, const std::string& uniqueId) {
  if (furniture == nullptr) return;
  if (furniture->UniqueId.empty()) {
    if (uniqueId.empty()) {
      furniture->UniqueId = GenerateGuid();
      furniture->IsNew = true;
    } else {
      furniture->UniqueId = uniqueId;
      furniture->IsNew = false;
    }
  }
  // The id has been settled by now, so a refused piece keeps its UniqueId but is not in the map.
  if (trackedFurnitures.ContainsKey(furniture->UniqueId)) {
    lv::engine::Debug::LogError("Tracked object have duplicate uniqueId " + furniture->UniqueId);
    return;
  }
  trackedFurnitures.Set(furniture->UniqueId, lv::engine::Ref<BaseFurnitureObject>(furniture));
}

BaseFurnitureObject* FurnitureManager::GetObjectById(const std::string& id) const {
  BaseFurnitureObject* found = nullptr;
  if (!TryGetFurnitureObjectById(id, found)) {
    lv::engine::Debug::LogWarning("trackedObject not contain the request object ID" + id);
    return nullptr;
  }
  return found;
}

// A tracked id whose Ref yields null answers false, just like an unknown id; furnitureObject is
// then set to null.
bool FurnitureManager::TryGetFurnitureObjectById(const std::string& id, BaseFurnitureObject*& furnitureObject) const {
  const lv::engine::Ref<BaseFurnitureObject>* ref = trackedFurnitures.Find(id);
  furnitureObject = ref ? ref->Get() : nullptr;
  return furnitureObject != nullptr;
}

// Entries whose Ref yields null are skipped, so the list can be shorter than Count().
std::vector<BaseFurnitureObject*> FurnitureManager::GetAllTrackedObjects() const {
  std::vector<BaseFurnitureObject*> all;
  for (const auto& [id, ref] : trackedFurnitures) {
    if (BaseFurnitureObject* furniture = ref.Get()) all.push_back(furniture);
  }
  return all;
}

// After this DiscardAllNewObjects finds nothing to remove until another new piece is tracked.
void FurnitureManager::RemoveIsNewAllFurniture() {
  for (BaseFurnitureObject* furniture : GetAllTrackedObjects()) furniture->IsNew = false;
}

void FurnitureManager::DiscardAllObjects(bool clearRemain) {
  // The pointers are copied out first, since clearing the map drops the Refs that lead to them.
  const std::vector<BaseFurnitureObject*> all = GetAllTrackedObjects();
  trackedFurnitures.Clear();
  for (BaseFurnitureObject* furniture : all) BaseFurnitureObjectExtension::Remove(furniture);
  if (!clearRemain) return;
  if (lv::engine::GameObject* container = FurnitureContainer()) {
    for (BaseFurnitureObject* furniture : container->GetComponentsInChildren<BaseFurnitureObject>(true)) {
      BaseFurnitureObjectExtension::Remove(furniture);
    }
  }
}

void FurnitureManager::DiscardObject(BaseFurnitureObject* removedObject) {
  if (removedObject == nullptr) return;
  const std::string id = removedObject->UniqueId;
  BaseFurnitureObject* tracked = nullptr;
  // A different piece tracked under the same id goes too, because the entry erased below is found
  // by id alone.
  if (TryGetFurnitureObjectById(id, tracked) && tracked != removedObject) BaseFurnitureObjectExtension::Remove(tracked);
  trackedFurnitures.Remove(id);
  BaseFurnitureObjectExtension::Remove(removedObject);
}

void FurnitureManager::DiscardAllNewObjects() {
  // The loop walks a copied list, so erasing map entries does not disturb it. The entry goes first
  // because its key is read from the piece.
  for (BaseFurnitureObject* furniture : GetAllTrackedObjects()) {
    if (!furniture->IsNew) continue;
    trackedFurnitures.Remove(furniture->UniqueId);
    BaseFurnitureObjectExtension::Remove(furniture);
  }
}

std::vector<BaseFurnitureObject*> FurnitureManager::GetFurnitureOutSideWalkingArea() const {
  std::vector<BaseFurnitureObject*> outside;
  for (BaseFurnitureObject* furniture : GetAllTrackedObjects()) {
    // SetDataToFurniture leaves a piece in this state when its stored cell does not exist.
    if (!furniture->IsPlaced()) outside.push_back(furniture);
  }
  return outside;
}

}  // namespace Lumaville
