/*
 * Sorts a fixed list of slots into unlocked and locked ones by the player's effects and rent, and
 * keeps the jobs chosen for the unlocked ones. WorkSlotUnlocks is a snapshot taken beforehand, so
 * the sort in InitWorkSlotDatas reads no global state. Taps and drops both end in CreateWorkSlot,
 * which stores the job and reports the change. The job methods take a slot's position in the
 * unlocked list, so an index from before a new sort may mean another slot.
 */
#include "work/board/work_slots.hpp"

#include <algorithm>
#include <utility>

#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"
#include "work/work_town.hpp"

namespace Lumaville {

const char* WorkSlotTypeName(WorkSlotType type) {
  switch (type) {
    case WorkSlotType::Default: return "Default";
    case WorkSlotType::Rent: return "Rent";
    case WorkSlotType::Vip: return "Vip";
    case WorkSlotType::Quest: return "Quest";
    case WorkSlotType::Level: return "Level";
    case WorkSlotType::Subscribe: return "Subscribe";
  }
  return "Default";
}

const char* WorkSlotStatusName(WorkSlotStatus status) {
  switch (status) {
    case WorkSlotStatus::Waiting: return "Waiting";
    case WorkSlotStatus::Processing: return "Processing";
    case WorkSlotStatus::Complete: return "Complete";
  }
  return "Waiting";
}

WorkSlotUnlocks WorkSlotUnlocks::OfLocalPlayer() {
  using SkillAndEffect::RawEffectValueType;
  WorkSlotUnlocks unlocks;
  unlocks.vipWorkSlot = LocalSkillAndEffect::GetEffectValueInt(RawEffectValueType::VipWorkSlot);
  unlocks.levelWorkSlot = LocalSkillAndEffect::HasEffectValue(RawEffectValueType::LevelWorkSlot);
  unlocks.subscribeWorkSlot = LocalSkillAndEffect::HasEffectValue(RawEffectValueType::SubscribeWorkSlot);
  unlocks.rentExpire = WorkTown::Effects().GetExpireTimeOfSkill(Config::WorkboardRentSkillId());
  unlocks.now = TimeUtils::Now();
  return unlocks;
}

std::vector<DropWorkSlotData> SelectWorkSlotPanel::StartWorkSlotDatas() {
  return {{WorkSlotType::Default, 0, {}, false}, {WorkSlotType::Default, 0, {}, false},
          {WorkSlotType::Quest, 0, {}, false},   {WorkSlotType::Subscribe, 0, {}, false},
          {WorkSlotType::Vip, 0, {}, false},     {WorkSlotType::Vip, 1, {}, false},
          {WorkSlotType::Level, 0, {}, false},   {WorkSlotType::Rent, 0, {}, false}};
}

void SelectWorkSlotPanel::Initialize(std::function<void()> onChange) {
  onSlotChange = std::move(onChange);
  InitWorkSlotDatas(WorkSlotUnlocks::OfLocalPlayer());
}

void SelectWorkSlotPanel::InitWorkSlotDatas(const WorkSlotUnlocks& unlocks) {
  workSlotDatas.clear();
  lockedWorkSlotDatas.clear();
  rentEndAt.reset();
  for (DropWorkSlotData data : StartWorkSlotDatas()) {
    bool unlocked = false;
    switch (data.type) {
      case WorkSlotType::Default: unlocked = true; break;
      // The end must lie strictly after now: a rent ending exactly now is locked, which agrees
      // with the >= in IsRentSlotExpired.
      case WorkSlotType::Rent: unlocked = unlocks.rentExpire && *unlocks.rentExpire > unlocks.now; break;
      // The effect value is a count of VIP slots: 1 unlocks index 0 alone, 2 unlocks indices 0 and
      // 1.
      case WorkSlotType::Vip: unlocked = data.index < unlocks.vipWorkSlot; break;
      case WorkSlotType::Quest: unlocked = false; break;
      case WorkSlotType::Level: unlocked = unlocks.levelWorkSlot; break;
      case WorkSlotType::Subscribe: unlocked = unlocks.subscribeWorkSlot; break;
    }
    if (!unlocked) {
      lockedWorkSlotDatas.push_back(data);
      continue;
    }
    data.isUnlocked = true;
    if (data.type == WorkSlotType::Rent) {
      data.rentEndAt = *unlocks.rentExpire;
      rentEndAt = *unlocks.rentExpire;
    }
    workSlotDatas.push_back(data);
  }
  // One job entry per unlocked slot, at the same position. With no effects and no rent just the
  // two default slots remain, so slotItems holds two empty entries.
  slotItems.assign(workSlotDatas.size(), std::nullopt);
}

void SelectWorkSlotPanel::RefreshDropSlot() { InitWorkSlotDatas(WorkSlotUnlocks::OfLocalPlayer()); }

bool SelectWorkSlotPanel::OnClickCreateWorkSlot(const std::string& workId) {
  // An entry is empty only when it is nullopt; with {A, empty, B} the job goes to index 1.
  const auto empty = std::find(slotItems.begin(), slotItems.end(), std::nullopt);
  if (empty == slotItems.end()) return false;
  CreateWorkSlot(workId, static_cast<std::int32_t>(empty - slotItems.begin()));
  return true;
}

void SelectWorkSlotPanel::CreateWorkSlot(const std::string& workId, std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(slotItems.size())) return;
  // A job already in the slot is replaced, and the same job may sit in several slots.
  slotItems[static_cast<std::size_t>(index)] = workId;
  if (onSlotChange) onSlotChange();
}

void SelectWorkSlotPanel::RemoveSlot(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(slotItems.size())) return;
  slotItems[static_cast<std::size_t>(index)].reset();
  if (onSlotChange) onSlotChange();
}

void SelectWorkSlotPanel::OnDropCardOnPlaceHolder(std::int32_t index) {
  if (!currentDragWorkCardId) return;
  // The copy must come before the reset, since CreateWorkSlot takes a reference and the reset
  // destroys the string it would refer to. Clearing the drag first also means that onSlotChange
  // already sees no drag under way.
  const std::string workId = *currentDragWorkCardId;
  currentDragWorkCardId.reset();
  CreateWorkSlot(workId, index);
}

bool SelectWorkSlotPanel::IsRentSlotExpired(const lv::DateTimeOffset& now) const {
  if (!rentEndAt) return false;
  if (std::find(slotItems.begin(), slotItems.end(), std::nullopt) != slotItems.end()) return false;
  return now >= *rentEndAt;
}

std::vector<std::string> SelectWorkSlotPanel::SelectedWorkIds() const {
  std::vector<std::string> ids;
  for (const std::optional<std::string>& item : slotItems) {
    // Gaps close up: {A, empty, B} gives {A, B}, so a position in the result is not a slot index.
    if (item) ids.push_back(*item);
  }
  return ids;
}

std::vector<DropWorkSlotData> SelectWorkSlotPanel::ShownLockedSlots() const {
  return std::vector<DropWorkSlotData>(lockedWorkSlotDatas.rbegin(), lockedWorkSlotDatas.rend());
}

}  // namespace Lumaville
