/*
 * Turns the achievement manager's active achievements into tabs and ordered rows. InitializeModule
 * must set the manager before LoadProgressList can fill masters_ and records_, which are parallel:
 * the same index in both is the same achievement, so they have to be filled and erased together.
 * Types gives the tabs, GetFilteredDataListByType builds the rows of one of them from both lists,
 * and CategoryTag gives the tab's tag. Claimed rows leave through TryRemoveData.
 */
#include "quest/ui/achievement_module_panel.hpp"

#include <algorithm>
#include <cctype>

#include "core/time_utils.hpp"
#include "data/achievement_records.hpp"
#include "data/base_reward.hpp"
#include "localization/localization_system.hpp"
#include "quest/achievement_master_data.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/quest_manager.hpp"

namespace Lumaville {

// Only the first condition feeds the amounts, and Checking runs before its progress is read. With
// no condition the amounts stay 0, and without a record the state stays cannotClaim.
AchievementRow AchievementRow::Of(const AchievementMasterData& master, const AchievementData* record,
                                  const AchievementManager& manager) {
  AchievementRow row;
  row.uid = master.id;
  row.achievementId = master.questId;
  row.title = LocalizationSystem::GetAchievementTitle(master.questId);
  row.description = LocalizationSystem::GetAchievementDescription(master.questId);
  if (!master.questConditions.empty()) {
    const auto& condition = master.questConditions.front();
    condition->Checking();
    row.progress = condition->progress;
    const std::int32_t* target = condition->value.AsInt32();
    row.target = target ? *target : 0;
    // A target of 10 at progress 0.55 gives 5.5, shown as 5.
    row.have = static_cast<std::int32_t>(static_cast<float>(row.target) * row.progress);
  }
  if (record != nullptr) row.state = AchievementProgress::GetAchievemetClaimState(*record, master);
  row.rewards = manager.GetRewards(master.id);
  return row;
}

void AchievementModulePanel::InitializeModule(AchievementManager* manager) {
  manager_ = manager;
  displayQueue_.clear();
}

void AchievementModulePanel::LoadProgressList() {
  // Cleared first, so that without a manager the list is empty instead of stale.
  masters_.clear();
  records_.clear();
  if (manager_ != nullptr) manager_->GetPlayerAndClubActiveAchievementProgress(masters_, records_);
}

std::vector<std::uint32_t> AchievementModulePanel::Types() const {
  std::vector<std::uint32_t> types;
  for (const auto& master : masters_) {
    if (std::find(types.begin(), types.end(), master->type) == types.end()) types.push_back(master->type);
  }
  std::sort(types.begin(), types.end());
  return types;
}

std::vector<AchievementRow> AchievementModulePanel::GetFilteredDataListByType(std::uint32_t type) {
  std::vector<AchievementRow> rows;
  // An empty list must return here: types.front() below needs at least one type.
  if (!HasMasterData() || manager_ == nullptr) return rows;
  const std::vector<std::uint32_t> types = Types();
  // With types 2 and 5 listed, asking for 7 selects 2, since Types sorts ascending.
  SelectedCategory = std::find(types.begin(), types.end(), type) != types.end() ? type : types.front();
  // The tag travels beside the row because sorting needs it and AchievementRow does not hold it.
  struct Entry {
    AchievementRow row;
    AchievementTag tag;
  };
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < masters_.size(); ++i) {
    const auto& master = masters_[i];
    if (master->type != SelectedCategory) continue;
    const AchievementData* record = i < records_.size() ? records_[i].get() : nullptr;
    entries.push_back({AchievementRow::Of(*master, record, *manager_), master->tag});
  }
  // Uid 9 at progress 1 comes before uids 4 and 6 at 0.5, which with equal tags follow in uid
  // order: 9, 4, 6.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.row.progress != b.row.progress) return a.row.progress > b.row.progress;
    if (a.tag != b.tag) return static_cast<int>(a.tag) > static_cast<int>(b.tag);
    return a.row.uid < b.row.uid;
  });
  for (Entry& entry : entries) rows.push_back(std::move(entry.row));
  return rows;
}

bool AchievementModulePanel::TryRemoveData(std::uint32_t uid) {
  for (std::size_t i = 0; i < masters_.size(); ++i) {
    if (masters_[i]->id != uid) continue;
    masters_.erase(masters_.begin() + static_cast<std::ptrdiff_t>(i));
    // Without this erase each later achievement would be paired with the record of the one before
    // it.
    if (i < records_.size()) records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

void AchievementModulePanel::SetCurrentAchievementDataId(std::uint32_t uid) {
  // With ids 11 to 15 in turn, the focus is 11 up to id 14; then 15 pushes 11 out and the focus is
  // 12.
  if (displayQueue_.size() >= DisplayQueueLength) displayQueue_.pop_front();
  displayQueue_.push_back(uid);
  FocusDataId = displayQueue_.front();
}

std::string AchievementModulePanel::GetCategoryTextKeyByType(std::uint32_t type) {
  const std::string text(AchievementType::ToString(type));
  const std::size_t underscore = text.find('_');
  return underscore == std::string::npos ? text : text.substr(underscore + 1);
}

std::uint32_t AchievementModulePanel::GetParentCategoryByType(std::uint32_t type) {
  return AchievementCategory::GetCategory(AchievementType(type));
}

std::optional<AchievementModulePanel::TabTag> AchievementModulePanel::CategoryTag(std::uint32_t type) const {
  if (manager_ == nullptr) return std::nullopt;
  std::vector<std::uint32_t> uids;
  for (const auto& master : masters_) {
    if (master->type == type) uids.push_back(master->id);
  }
  const std::vector<const AchievementExtra*> tags = manager_->GetTagsByAchievementIds(uids);
  if (tags.empty()) return std::nullopt;
  const AchievementExtra& extra = *tags.front();
  if (!TimeUtils::IsNowInRange(extra.startAt, extra.endAt) &&
      extra.outOfRangeDisplayOption == AchievementDisplayOption::HideOnlyTag) {
    return std::nullopt;
  }
  std::string name = extra.tag == AchievementTag::Event ? "Event" : extra.tag == AchievementTag::Total ? "Total" : "None";
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return TabTag{"tag_" + name, extra.TagColor(), extra.LabelColor()};
}

}  // namespace Lumaville
