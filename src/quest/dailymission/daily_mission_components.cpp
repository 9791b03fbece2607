/*
 * Works out which missions of a board can be handed in and which of its milestones can be claimed,
 * and turns that into badge states. The base class does the reading and testing, while the derived
 * classes supply the category id that selects the record, missions' milestones and so on, plus the
 * daily submission cap. HasSomethingToDo joins both tests and is what the badge code asks. The
 * object serving two boards picks its id and cap from IsOnSpecialBoard, so that flag has to be
 * right before any query is made. The code here only reads the player's board record and does not
 * change it.
 */
#include "quest/dailymission/daily_mission_components.hpp"

#include <algorithm>

#include "core/config.hpp"
#include "data/game_database.hpp"
#include "data/item_instance.hpp"
#include "data/records/shop_records.hpp"
#include "data/store_purchase_data_container.hpp"
#include "engine/debug.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "quest/quest_town.hpp"
#include "ui/widgets/noti_point.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {

// ---- BaseDailyMissionComponents

std::int32_t BaseDailyMissionComponents::MaxShowCount() { return Config::DailyMissionAppearPerDay(); }
std::int32_t BaseDailyMissionComponents::RerollMoonCost() { return Config::DailyMissionRerollCost(); }
const DailyMissionDataContainer& BaseDailyMissionComponents::Container() {
  return QuestTown::Database().DailyMissionDataContainer();
}

const DailyMissionDataContainer::MilestoneMap* BaseDailyMissionComponents::GetMilestoneRewards() const {
  return Container().GetMissionMilestoneRewards(GetCategoryId());
}

// Null covers three cases: no activity data, no daily-mission map, or no entry for this category.
// The queries below treat all three as a board with nothing assigned, finished or earned. The
// pointer is borrowed from the player's data, so use it at once rather than keeping it.
const PlayerAssignedDailyMission* BaseDailyMissionComponents::Record() const {
  const auto& activity = PlayerData::Activities();
  if (!activity || !activity->DailyMissions) return nullptr;
  const auto* found = activity->DailyMissions->Find(GetCategoryId());
  return found && *found ? found->get() : nullptr;
}

const std::vector<std::string>* BaseDailyMissionComponents::GetPlayerDailyMissionIds() const {
  const PlayerAssignedDailyMission* record = Record();
  return record ? &record->MissionIds : nullptr;
}

// Returns a copy, unlike GetPlayerDailyMissionIds, which points into the record itself.
std::vector<std::string> BaseDailyMissionComponents::GetPlayerFinishedDailyMissions() const {
  const PlayerAssignedDailyMission* record = Record();
  return record ? record->FinishedIds : std::vector<std::string>{};
}

bool BaseDailyMissionComponents::IsDailyMissionClaimed(std::string_view missionId) const {
  const PlayerAssignedDailyMission* record = Record();
  if (!record) return false;
  return std::find(record->FinishedIds.begin(), record->FinishedIds.end(), missionId) != record->FinishedIds.end();
}

bool BaseDailyMissionComponents::CheckCanMakeMoreSubmissionToday() const {
  const PlayerAssignedDailyMission* record = Record();
  const std::size_t finished = record ? record->FinishedIds.size() : 0;
  // Compared as signed numbers: against an unsigned size, a negative cap would turn into a huge
  // one and let everything through.
  return static_cast<std::int64_t>(finished) < GetMaxSubmitCount();
}

// The ratio is not clamped: 15 owned of 10 required gives 1.5, so callers test for 1 or more. The
// three outputs are reset first and so are defined on every path; an item the bag lacks leaves
// owned at 0 and locked false.
float BaseDailyMissionComponents::GetProgress(std::string_view missionId, std::int32_t& required, std::int32_t& owned,
                                              bool& locked) const {
  required = 0;
  owned = 0;
  locked = false;
  const MissionMasterData* mission = Container().GetMissionData(missionId);
  if (mission == nullptr) {
    lv::engine::Debug::LogWarning("Daily mission " + std::string(missionId) + " of board " + GetCategoryId() +
                                  " is not in the master data");
    return 0.0f;
  }
  required = static_cast<std::int32_t>(mission->requirement.amount);
  if (const std::shared_ptr<ItemInstance> item = PlayerData::Inventory.GetItemInstanceById(mission->requirement.itemId)) {
    owned = item->amount;
    locked = item->isLocked;
  }
  // A requirement of zero or less counts as met, which also keeps the division below away from
  // zero.
  if (required <= 0) return 1.0f;
  return static_cast<float>(owned) / static_cast<float>(required);
}

bool BaseDailyMissionComponents::CheckSubmitableByMissionId(std::string_view missionId) const {
  if (missionId.empty() || IsDailyMissionClaimed(missionId)) return false;
  // GetProgress would give 0 for an unknown mission as well, but it would log a warning on each
  // check.
  if (Container().GetMissionData(missionId) == nullptr) return false;  // never submittable
  std::int32_t required = 0;
  std::int32_t owned = 0;
  bool locked = false;
  return GetProgress(missionId, required, owned, locked) >= 1.0f;
}

// The daily cap is tested here and not in CheckSubmitableByMissionId, which can still be true for
// a single mission once the cap is reached.
bool BaseDailyMissionComponents::CheckAnySubmitableMission() const {
  const std::vector<std::string>* ids = GetPlayerDailyMissionIds();
  if (ids == nullptr || ids->empty() || !CheckCanMakeMoreSubmissionToday()) return false;
  return std::any_of(ids->begin(), ids->end(), [this](const std::string& id) { return CheckSubmitableByMissionId(id); });
}

std::int32_t BaseDailyMissionComponents::GetPlayerTotalDailyMissionPoint() const {
  const PlayerAssignedDailyMission* record = Record();
  return record ? record->AccumulatedPoint : 0;
}

std::int32_t BaseDailyMissionComponents::GetPlayerClaimedPoint() const {
  const PlayerAssignedDailyMission* record = Record();
  return record ? record->ClaimedPoint : 0;
}

// ClaimedPoint acts as a high-water mark, not a list of claimed rewards. With milestones at 20, 50
// and 100, 60 points accumulated and 20 claimed, only the one at 50 qualifies, giving {1: its
// reward id}.
bool BaseDailyMissionComponents::CheckClaimableMilestoneRewards(std::map<std::int32_t, std::string>& claimable) const {
  claimable.clear();
  const DailyMissionDataContainer::MilestoneMap* milestones = GetMilestoneRewards();
  if (milestones == nullptr) return false;
  const std::int64_t accumulated = GetPlayerTotalDailyMissionPoint();
  const std::int64_t claimed = GetPlayerClaimedPoint();
  std::int32_t position = 0;
  for (const auto& [rewardId, milestone] : *milestones) {
    // A milestone without a condition counts as 0 points, so it is not claimable once claimed is 0
    // or more.
    const std::int64_t amount = milestone.condition ? milestone.condition->amount : 0;
    if (accumulated >= amount && claimed < amount) claimable.emplace(position, rewardId);
    // Advances for skipped milestones too, so the key stays the place on the whole strip.
    ++position;
  }
  return !claimable.empty();
}

bool BaseDailyMissionComponents::HasSomethingToDo() const {
  std::map<std::int32_t, std::string> claimable;
  return CheckAnySubmitableMission() || CheckClaimableMilestoneRewards(claimable);
}

// ---- DailyMissionComponents

std::int32_t DailyMissionComponents::GetMaxSubmitCount() const {
  const std::int32_t limit = Config::DailyMissionSubmitLimit();
  // The premium board keeps the plain limit; the effect bonus applies to the general board alone.
  if (IsOnSpecialBoard) return limit;
  return limit + LocalSkillAndEffect::GetEffectValueInt(SkillAndEffect::RawEffectValueType::DailyMissionCap);
}

std::string DailyMissionComponents::GetCategoryId() const {
  return std::string(IsOnSpecialBoard ? PlayerDailyMissionPremiumCategory : PlayerDailyMissionGenericCategory);
}

void DailyMissionComponents::CheckAccessToPremiumBoard() {
  // Cleared first so that the early return leaves no access or expiry from an earlier call.
  HasAccessToPremiumBoard = false;
  PremiumAccessExpireTime = lv::DateTimeOffset();
  const PackageConditionData* condition = nullptr;
  // The pack's condition is of the kind that holds while a skill is not active, and its value is
  // the key looked up here. Access is the opposite state: that key is in effect now.
  if (!QuestTown::Database().StorePurchaseContainer().TryGetSpecialConditionByProductId(PremiumPackId, condition) ||
      condition == nullptr || condition->conditionType != ePackageSpecialCondition::WhileSkillNotActive) {
    return;
  }
  std::string skillId;
  HasAccessToPremiumBoard = QuestTown::Effects().HasKeyAndEffecting(condition->value, skillId);
  if (HasAccessToPremiumBoard) {
    PremiumAccessExpireTime = QuestTown::Effects().GetExpireTimeOfSkill(skillId).value_or(lv::DateTimeOffset());
  }
}

// HasSomethingToDo sees one board at a time, so the flag is switched to each board in turn and put
// back before returning. The access fields keep their refreshed values. Premium stays false
// without access, whatever its record holds.
bool DailyMissionComponents::EvaluateNotiStatus(bool* generalOut, bool* premiumOut) {
  const bool wasSpecial = IsOnSpecialBoard;
  CheckAccessToPremiumBoard();
  IsOnSpecialBoard = false;
  const bool general = HasSomethingToDo();
  bool premium = false;
  if (HasAccessToPremiumBoard) {
    IsOnSpecialBoard = true;
    premium = HasSomethingToDo();
  }
  IsOnSpecialBoard = wasSpecial;
  if (generalOut) *generalOut = general;
  if (premiumOut) *premiumOut = premium;
  return general || premium;
}

bool DailyMissionComponents::RefreshNotiStatus() {
  bool general = false;
  bool premium = false;
  const bool status = EvaluateNotiStatus(&general, &premium);
  // The button leads to the other board, so it shows that board's state: general while on premium,
  // premium while on general.
  if (SwapButtonNoti != nullptr) SwapButtonNoti->SetNotiStatus(IsOnSpecialBoard ? general : premium);
  QuestTown::NotiPoints().SetStatusByCategory(NotiCategory::dailyMission, status, false);
  return status;
}

// ---- the other boards

std::int32_t HalloweenMissionComponents::GetMaxSubmitCount() const {
  return Config::DailyMissionSubmitLimit() +
         LocalSkillAndEffect::GetEffectValueInt(SkillAndEffect::RawEffectValueType::DailyMissionCap);
}

// Event boards get the configured limit without the effect bonus.
std::int32_t EventMissionComponents::GetMaxSubmitCount() const { return Config::DailyMissionSubmitLimit(); }

}  // namespace Lumaville
