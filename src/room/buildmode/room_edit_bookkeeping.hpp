#pragma once
// The room editor's bookkeeping of one edit (since build mode opened): the pieces placed and given
// back per item id, the wallpaper and floor swapped in, the list entries that ran out, and the
// counter of pieces against the cap, so that closing without saving undoes the list exactly. The
// list entries are the editor's inventory list (in an own room and the marital house the player's
// own ItemInstance objects, in a club a fresh read of the warehouse). Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/segment_type.hpp"
#include "data/item_instance.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {

class RoomEditBookkeeping {
 public:
  using ItemList = std::vector<std::shared_ptr<ItemInstance>>;
  // Whether the bag (the player's or the club's) can take the item back.
  using CanTakeBack = std::function<bool(const std::string& itemId)>;

  static constexpr std::int32_t MaxFurnitureCount = 100;
  static constexpr std::int32_t MaxClubFurnitureFirstFloor = 300;

  // The cap: 300 on a club's first floor and in a marital house, 100 elsewhere.
  static std::int32_t MaxFurniture(SegmentType type, std::int32_t currentFloor);

  // A new edit: the segment, the player's rights, the pieces in the room and the cap.
  void Begin(SegmentType type, bool isGameMaster, std::int32_t furnitureCount, std::int32_t maxFurniture);
  void SetShop(bool isShop) { isShop_ = isShop; }
  bool IsShop() const { return isShop_; }

  // The cap test is equality: at exactly the cap no piece is placed.
  bool IsFull() const { return currentFurnitureCount == maxFurniture; }
  // A piece of itemId placed: booked, counted (not in a system area), and taken from the list
  // unless in shop mode or a game master's system area.
  void FurnitureOnSpawnNewItem(const std::string& itemId);
  // One of itemId out of the list; an entry at 1 leaves the list for tmpItemInstance.
  void RemoveInventoryInstance(const std::string& itemId);
  // A piece given back. False when it must stay: a system area for a player, a bag that cannot
  // take it ("noti_cap_max"), a piece of the saved room in shop mode
  // ("noti_room_edit_cannot_remove_in_shop"); failure names the text key in failureKey.
  bool RemoveFurniture(const std::string& itemId, bool isNew, bool isComponent, const CanTakeBack& canTakeBack,
                       std::string* failureKey = nullptr);
  // The wallpaper (34) or floor (35) swapped for itemId, the current one being componentAddDict's
  // or savedId; false when nothing is to be applied (the same id, or the old one cannot go back).
  bool OnSpawnNewRoomComponent(ItemSubtype subtype, const std::string& itemId, const std::string& savedId,
                               const CanTakeBack& canTakeBack);
  // Undoes the list changes of the edit and empties the records.
  void ReturnItemToInstance();
  // After a save or a purchase succeeded, or a switch of modes: nothing to undo.
  void Clear();

  // "{0}/{1}": count and cap.
  std::string FurnitureCountText() const;
  // The list entry of the item, or null.
  std::shared_ptr<ItemInstance> Entry(const std::string& itemId) const;

  ItemList inventoryItemInstanceList;
  std::map<std::string, std::int32_t> furniturePlaceDict;
  std::map<ItemSubtype, std::string> componentAddDict;
  std::map<std::string, std::shared_ptr<ItemInstance>> tmpItemInstance;
  std::int32_t currentFurnitureCount = 0;
  std::int32_t maxFurniture = MaxFurnitureCount;

 private:
  bool IsSystem() const { return segmentType_ == SegmentType::System; }

  SegmentType segmentType_ = SegmentType::MyRoom;
  bool isGameMaster_ = false;
  bool isShop_ = false;
};

}  // namespace Lumaville
