#pragma once
// The work board's slots: the eight slots of the select state (two default, quest, subscription, two
// VIP, level, rent), which of them the player's effects and rent unlock, and the jobs put into the
// unlocked ones in run order. Main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

enum class WorkSlotType : std::int32_t { Default = 0, Rent = 1, Vip = 2, Quest = 3, Level = 4, Subscribe = 5 };
const char* WorkSlotTypeName(WorkSlotType type);

// WorkSlotStatus (a slot's progress while working) is the shared enum of protocol/shared_enums.hpp.
const char* WorkSlotStatusName(WorkSlotStatus status);

struct DropWorkSlotData {
  WorkSlotType type = WorkSlotType::Default;
  std::int32_t index = 0;
  lv::DateTimeOffset rentEndAt;
  bool isUnlocked = false;
};

// What unlocks the slots, read once per sort: the effect values and the rent's end.
struct WorkSlotUnlocks {
  std::int32_t vipWorkSlot = 0;
  bool levelWorkSlot = false;
  bool subscribeWorkSlot = false;
  std::optional<lv::DateTimeOffset> rentExpire;
  lv::DateTimeOffset now;
  // The local player's: LocalSkillAndEffect's values, the rent skill's end, TimeUtils::Now.
  static WorkSlotUnlocks OfLocalPlayer();
};

class SelectWorkSlotPanel {
 public:
  // The eight slots in their order.
  static std::vector<DropWorkSlotData> StartWorkSlotDatas();

  // Stores the change callback and sorts the slots by the local player's unlocks.
  void Initialize(std::function<void()> onSlotChange);
  // Sorts the eight slots into unlocked and locked ones (each in list order) and empties the jobs.
  void InitWorkSlotDatas(const WorkSlotUnlocks& unlocks);
  // Sorts again by the local player's unlocks; the chosen jobs are dropped.
  void RefreshDropSlot();

  // The job into the first empty slot; false when every slot is filled.
  bool OnClickCreateWorkSlot(const std::string& workId);
  // The job into that slot (nothing for a position outside the slots).
  void CreateWorkSlot(const std::string& workId, std::int32_t index);
  void RemoveSlot(std::int32_t index);
  void OnDragCard(const std::string& workId) { currentDragWorkCardId = workId; }
  void OnDropCardOnPlaceHolder(std::int32_t index);
  void OnEndDragCard() { currentDragWorkCardId.reset(); }

  // False while any slot is empty or no rent end is known; else whether now reached the rent's end.
  bool IsRentSlotExpired(const lv::DateTimeOffset& now) const;
  // The jobs of the filled slots in slot order.
  std::vector<std::string> SelectedWorkIds() const;

  const std::vector<DropWorkSlotData>& WorkSlotDatas() const { return workSlotDatas; }
  // The locked slots as shown: after the free ones, last locked first.
  std::vector<DropWorkSlotData> ShownLockedSlots() const;
  const std::vector<std::optional<std::string>>& SlotItems() const { return slotItems; }

 private:
  std::vector<DropWorkSlotData> workSlotDatas;
  std::vector<DropWorkSlotData> lockedWorkSlotDatas;
  std::vector<std::optional<std::string>> slotItems;
  std::optional<lv::DateTimeOffset> rentEndAt;
  std::optional<std::string> currentDragWorkCardId;
  std::function<void()> onSlotChange;
};

}  // namespace Lumaville
