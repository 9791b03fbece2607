#pragma once
// FurnitureManager: the furniture objects of the loaded segment by unique id (a GUID text). It hands
// out ids for new pieces, finds, lists and removes pieces. Main thread.
#include <string>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class BaseFurnitureObject;
class Segment;

class FurnitureManager {
 public:
  // The segment whose furniture container holds the pieces (may be null in tests).
  explicit FurnitureManager(Segment* segment = nullptr);

  // Tracks the piece: without an id yet it takes uniqueId (not new), or a new GUID and IsNew when
  // uniqueId is empty. A tracked id is refused with the error "Tracked object have duplicate
  // uniqueId " + id.
  void AddNewTrackObject(BaseFurnitureObject* furniture, const std::string& uniqueId);
  static std::string GenerateGuid();
  // The tracked piece, or null after the warning "trackedObject not contain the request object ID" + id.
  BaseFurnitureObject* GetObjectById(const std::string& id) const;
  bool TryGetFurnitureObjectById(const std::string& id, BaseFurnitureObject*& furnitureObject) const;
  // Every tracked piece, in tracking order.
  std::vector<BaseFurnitureObject*> GetAllTrackedObjects() const;
  void RemoveIsNewAllFurniture();
  // Removes every tracked piece; with clearRemain also every piece left under the container.
  void DiscardAllObjects(bool clearRemain);
  void DiscardObject(BaseFurnitureObject* removedObject);
  void DiscardAllNewObjects();
  // The tracked pieces without an anchor cell.
  std::vector<BaseFurnitureObject*> GetFurnitureOutSideWalkingArea() const;

  lv::engine::GameObject* FurnitureContainer() const;
  std::size_t Count() const { return trackedFurnitures.size(); }

 private:
  lv::OrderedMap<std::string, lv::engine::Ref<BaseFurnitureObject>> trackedFurnitures;
  lv::engine::Ref<Segment> currentSegment;
};

}  // namespace Lumaville
