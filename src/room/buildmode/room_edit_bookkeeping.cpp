/*
 * Keeps the furniture count and the list of owned items in step while a room is edited, so that
 * the edit can be undone. Begin starts a session with empty records. Spawning and removing then
 * note the net change per item in furniturePlaceDict, and ReturnItemToInstance applies those
 * changes backwards. An entry that runs out is parked in tmpItemInstance so the same object can
 * return to the list.
 */
#include "room/buildmode/room_edit_bookkeeping.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"

namespace Lumaville {

std::int32_t RoomEditBookkeeping::MaxFurniture(SegmentType type, std::int32_t currentFloor) {
  // Floor 1 of MyClub and every floor of MaritalHouse get the club limit; floor 2 of MyClub gets
  // the ordinary one.
  if ((type == SegmentType::MyClub && currentFloor == 1) || type == SegmentType::MaritalHouse) {
    return MaxClubFurnitureFirstFloor;
  }
  return MaxFurnitureCount;
}

void RoomEditBookkeeping::Begin(SegmentType type, bool isGameMaster, std::int32_t furnitureCount,
                                std::int32_t maxFurnitureCount) {
  segmentType_ = type;
  isGameMaster_ = isGameMaster;
  // Begin always leaves shop mode off, so it has to be switched on afterwards.
  isShop_ = false;
  currentFurnitureCount = furnitureCount;
  maxFurniture = maxFurnitureCount;
  furniturePlaceDict.clear();
  componentAddDict.clear();
  tmpItemInstance.clear();
}

std::shared_ptr<ItemInstance> RoomEditBookkeeping::Entry(const std::string& itemId) const {
  for (const auto& entry : inventoryItemInstanceList) {
    if (entry && entry->ItemId == itemId) return entry;
  }
  return nullptr;
}

void RoomEditBookkeeping::FurnitureOnSpawnNewItem(const std::string& itemId) {
  furniturePlaceDict[itemId] += 1;
  if (!IsSystem()) currentFurnitureCount += 1;
  // In these cases the piece does not come out of the inventory list, so only the counts above
  // change.
  if (isShop_ || (isGameMaster_ && IsSystem())) return;
  RemoveInventoryInstance(itemId);
}

void RoomEditBookkeeping::RemoveInventoryInstance(const std::string& itemId) {
  const auto it = std::find_if(inventoryItemInstanceList.begin(), inventoryItemInstanceList.end(),
                               [&itemId](const auto& entry) { return entry && entry->ItemId == itemId; });
  if (it == inventoryItemInstanceList.end()) return;
  std::shared_ptr<ItemInstance> entry = *it;
  // Read before the decrement: an amount of 3 becomes 2 and stays listed, while 1 becomes 0 and
  // the entry moves to tmpItemInstance. The shared pointer copied above keeps it alive through the
  // erase.
  const bool wasLast = entry->amount == 1;
  entry->amount -= 1;
  if (wasLast) {
    tmpItemInstance[itemId] = entry;
    inventoryItemInstanceList.erase(it);
  }
}

bool RoomEditBookkeeping::RemoveFurniture(const std::string& itemId, bool isNew, bool isComponent,
                                          const CanTakeBack& canTakeBack, std::string* failureKey) {
  if (IsSystem()) return isGameMaster_;
  // Asked before anything changes, so a refusal leaves counts and list as they were.
  if (canTakeBack && !canTakeBack(itemId)) {
    if (failureKey) *failureKey = "noti_cap_max";
    return false;
  }
  if (isShop_) {
    // In shop mode only pieces placed in this session can be taken away, and they do not go to the
    // inventory list.
    if (!isNew) {
      if (failureKey) *failureKey = "noti_room_edit_cannot_remove_in_shop";
      return false;
    }
    furniturePlaceDict[itemId] -= 1;
    if (!isComponent) currentFurnitureCount -= 1;
    return true;
  }
  // The item goes back to its listed entry, else to the parked one, else to a new entry with
  // amount 1.
  if (std::shared_ptr<ItemInstance> entry = Entry(itemId)) {
    entry->amount += 1;
  } else if (const auto kept = tmpItemInstance.find(itemId); kept != tmpItemInstance.end()) {
    kept->second->amount += 1;
    inventoryItemInstanceList.push_back(kept->second);
    tmpItemInstance.erase(kept);
  } else {
    auto fresh = std::make_shared<ItemInstance>(itemId);
    fresh->amount = 1;
    inventoryItemInstanceList.push_back(std::move(fresh));
  }
  // May go below zero: removing a piece that stood there at the start gives -1, which
  // ReturnItemToInstance later reverses.
  furniturePlaceDict[itemId] -= 1;
  if (!isComponent) currentFurnitureCount -= 1;
  return true;
}

bool RoomEditBookkeeping::OnSpawnNewRoomComponent(ItemSubtype subtype, const std::string& itemId,
                                                  const std::string& savedId, const CanTakeBack& canTakeBack) {
  if (isGameMaster_ && IsSystem()) return true;
  const auto added = componentAddDict.find(subtype);
  // The component now shown is the one chosen in this session, or the saved one when none was
  // chosen. Choosing it again changes nothing and gives false.
  const std::string current = added != componentAddDict.end() ? added->second : savedId;
  if (current == itemId) return false;
  if (!isShop_) {
    const bool hadEntry = Entry(current) != nullptr;
    if (!RemoveFurniture(current, true, true, canTakeBack) && !hadEntry) return false;
    RemoveInventoryInstance(itemId);
  } else {
    furniturePlaceDict.erase(current);
  }
  if (added != componentAddDict.end()) tmpItemInstance.erase(added->second);
  componentAddDict[subtype] = itemId;
  furniturePlaceDict[itemId] += 1;
  return true;
}

void RoomEditBookkeeping::ReturnItemToInstance() {
  for (const auto& [itemId, n] : furniturePlaceDict) {
    if (n == 0) continue;
    // For a piece placed twice n is 2: the count drops by 2 and the entry gains 2. For one taken
    // back n is -1: the count rises by 1 and the entry loses 1.
    currentFurnitureCount -= n;
    std::shared_ptr<ItemInstance> entry = Entry(itemId);
    if (!entry) {
      const auto kept = tmpItemInstance.find(itemId);
      if (kept == tmpItemInstance.end()) continue;
      entry = kept->second;
      inventoryItemInstanceList.push_back(entry);
    }
    entry->amount += n;
    // Taking back a piece that was not owned before made a new entry with amount 1; undoing it
    // brings that to 0, and the entry is removed.
    if (n < 0 && entry->amount <= 0) {
      inventoryItemInstanceList.erase(
          std::remove(inventoryItemInstanceList.begin(), inventoryItemInstanceList.end(), entry),
          inventoryItemInstanceList.end());
    }
  }
  tmpItemInstance.clear();
  furniturePlaceDict.clear();
}

// Forgets the session's changes without reversing them; the furniture count and the inventory list
// stay as edited.
void RoomEditBookkeeping::Clear() {
  furniturePlaceDict.clear();
  componentAddDict.clear();
  tmpItemInstance.clear();
}

std::string RoomEditBookkeeping::FurnitureCountText() const {
  return lv::Format("{0}/{1}", currentFurnitureCount, maxFurniture);
}

}  // namespace Lumaville
