/*
 * Converts achievement records into masters and measures their progress against the stat maps.
 * Convert derives the uid, the stat key and the period, then attaches one counting condition and,
 * for a later step, a requirement on the step before. AchievementCondition::Checking reads the
 * stat that key names and stores the outcome in the condition; the AchievementProgress functions
 * average or test those outcomes for the claim state. Uids depend on state shared through
 * AchievementManager: the first id parsed in a category fixes the prefix length for the ids after
 * it.
 */
#include "protocol/achievement_rules.hpp"
#include "quest/achievement_master_data.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/conditions.hpp"
#include "data/achievement_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/quest_manager.hpp"
#include "quest/quest_town.hpp"

namespace Lumaville {

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string_view ToString(AchievementKeySource source) {
  switch (source) {
    case AchievementKeySource::Personal:
      return "Personal";
    case AchievementKeySource::EventPersonal:
      return "EventPersonal";
    case AchievementKeySource::Server:
      return "Server";
  }
  return {};
}

bool AchievementConditionType::IsCollectiveType(std::string_view typeId) {
  return AchievementRules::IsCollectiveType(typeId);
}

// Does nothing for a type other than CheckKeyCount. A collective stat runs on across the steps, so
// the earlier amounts are taken off first: with a stat of 14 and prevStepTargetValue 10, this step
// is measured with 4.
void AchievementCondition::Checking() {
  if (type != AchievementConditionType::CheckKeyCount) return;
  const TextMap<std::int32_t>* stats = AchievementManager::StatMapOf(category, keySource, manager);
  const std::string statKey = key.ToString();
  const std::int32_t* stat = stats != nullptr && !stats->empty() ? stats->Find(statKey) : nullptr;
  if (stat == nullptr) {
    // Both results are reset, so that nothing from an earlier check survives once the stat is
    // gone.
    progress = 0.f;
    IsFulFilled = false;
    return;
  }
  progress = BaseCondition::Checking(*stat - prevStepTargetValue);
}

// A null manager leaves AchievementDone unfulfilled. Other types keep the flag they had.
void AchievementRequirement::Checking() {
  if (type == AchievementConditionType::AchievementSumCount) {
    IsFulFilled = true;
  } else if (type == AchievementConditionType::AchievementDone) {
    IsFulFilled = manager != nullptr && manager->IsCompleted(previousId);
  }
}

// An id such as "daily_m_12", first in its category, stores a prefix length of 8 and gives 12.
// Later ids in that category are cut at 8 without looking for an underscore, so their prefixes
// must be equally long.
std::uint32_t AchievementMasterData::GetParseId(std::string_view id, std::string_view categoryId) {
  if (id.empty()) return 0;
  auto& lengths = AchievementManager::KeyFormatLengthDefine();
  std::size_t prefix = 0;
  if (const auto known = lengths.find(std::string(categoryId)); known != lengths.end()) {
    prefix = known->second;
  } else {
    const std::size_t underscore = id.rfind('_');
    prefix = underscore == std::string_view::npos ? 0 : underscore + 1;
    // Stored before the gender and number checks, so even an id that is then rejected fixes the
    // length.
    lengths.emplace(std::string(categoryId), prefix);
  }
  // substr throws when it starts past the end, so a shorter id has to leave here.
  if (prefix > id.size()) return 0;
  if (!PassGenderIdNameCondition(id.substr(0, prefix))) return 0;
  const std::string_view digits = id.substr(prefix);
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole rest must be a number: "12a", an empty rest or a value too large for 32 bits gives
  // 0. A parsed 0 looks the same as a failure, so numbers start at 1.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
  return number;
}

// A gender other than these two passes both tests. The profile is read at each call, so the uids
// reflect the player at conversion time.
bool AchievementMasterData::PassGenderIdNameCondition(std::string_view prefix) {
  const Gender gender = PlayerData::Profile().Gender();
  if (gender == Gender::female && Contains(prefix, MaleIdCondition)) return false;
  if (gender == Gender::male && Contains(prefix, FemaleIdCondition)) return false;
  return true;
}

// Only the type's own text is lowered, so the categoryId must already be lower-case to match.
std::uint32_t AchievementMasterData::GetTypeFromCategory(std::string_view categoryId) {
  for (std::uint32_t t = 1; t <= AchievementType::Total; ++t) {
    if (Lower(AchievementType::ToString(t)) == categoryId) return t;
  }
  return 0;
}

std::uint32_t AchievementMasterData::GetIdFromAchievementId(std::string_view id, std::string_view categoryId) {
  const std::uint32_t number = GetParseId(id, categoryId);
  if (number == 0) return 0;
  const std::uint32_t type = GetTypeFromCategory(categoryId);
  if (type == 0) return 0;
  // Each type has its own block of uids: number 12 is 12 for type 1 and 12 + 2 x
  // IdNumberMultiplier for type 3. A number above the multiplier would land in the next type's
  // block.
  return number + (type - 1) * IdNumberMultiplier;
}

AchievementTag AchievementMasterData::GetTag(std::string_view id) {
  for (const AchievementExtraDetailData& detail :
       QuestTown::Database().AchievementDataContainer().AchievementExtraList()) {
    if (detail.achievementId == id) return detail.tag;
  }
  return AchievementTag::None;
}

// Types with a fixed period are settled first. Of the rest, only those numbered above ClubMonthly
// take their period from the text of requestItemId, with daily tested before weekly and monthly.
eAchievementPeriodicType AchievementMasterData::GetPeriodicType(std::uint32_t type, std::string_view requestItemId) {
  if (type == AchievementType::Daily || type == AchievementType::ClubDaily) return eAchievementPeriodicType::Daily;
  if (type == AchievementType::Weekly || type == AchievementType::ClubWeekly) return eAchievementPeriodicType::Weekly;
  if (type == AchievementType::Monthly || type == AchievementType::ClubMonthly) return eAchievementPeriodicType::Monthly;
  if (type < AchievementType::ClubMonthly) return eAchievementPeriodicType::None;
  if (Contains(requestItemId, AchievementType::DailyConst)) return eAchievementPeriodicType::Daily;
  if (Contains(requestItemId, AchievementType::WeeklyConst)) return eAchievementPeriodicType::Weekly;
  if (Contains(requestItemId, AchievementType::MonthlyConst)) return eAchievementPeriodicType::Monthly;
  return eAchievementPeriodicType::None;
}

void AchievementMasterData::ResetKeyFormatLengthForTests() { AchievementManager::KeyFormatLengthDefine().clear(); }

// The manager pointer is kept as it is in the condition and the requirement, so it must outlive
// the master.
std::shared_ptr<AchievementMasterData> AchievementMasterData::Convert(const AchievementPrototypeData& record,
                                                                      std::int32_t previousStepCollectiveValue,
                                                                      AchievementKeySource keySource,
                                                                      AchievementManager* manager) {
  auto master = std::make_shared<AchievementMasterData>();
  // Comes first because the gender filter sits inside the uid: a record for the other gender ends
  // here without a log line.
  master->id = GetIdFromAchievementId(record.id, record.categoryId);
  if (master->id == 0) return nullptr;
  if (record.typeId.empty()) {
    // Without a stat family there is nothing to count: no master without its one condition.
    lv::engine::Debug::LogWarning("Achievement " + record.id + " has no typeId: it is not loaded");
    return nullptr;
  }
  master->questId = record.id;
  master->type = GetTypeFromCategory(record.categoryId);
  master->statId = record.typeId + "." + record.requestItemId;
  master->trophyId = record.trophyId;
  master->keySource = keySource;
  master->tag = GetTag(record.id);
  master->periodicType = GetPeriodicType(master->type, record.requestItemId);
  // Event and server stats are kept per event: "item.wood" becomes "item.wood.e1" for eventId
  // "e1", while a Personal key stays "item.wood". The key must be complete before the condition
  // copies it below.
  if ((keySource == AchievementKeySource::EventPersonal || keySource == AchievementKeySource::Server) &&
      !record.eventId.empty()) {
    master->statId += "." + record.eventId;
  }
  // The record's condition is the string id of the previous step. It goes to the requirement for
  // the check and to previousUid for the series link.
  if (!record.condition.empty()) {
    auto requirement = std::make_shared<AchievementRequirement>();
    requirement->type = AchievementConditionType::AchievementDone;
    requirement->operatorType = static_cast<std::uint32_t>(OperatorType::GreaterEqual);
    requirement->value = record.condition;
    requirement->previousId = record.condition;
    requirement->manager = manager;
    master->requirements.push_back(std::move(requirement));
    master->previousUid = record.condition;
  }
  auto condition = std::make_shared<AchievementCondition>();
  condition->type = AchievementConditionType::CheckKeyCount;
  condition->id = master->id;
  condition->key = master->statId;
  // An amount of 0 counts as 1. The value is stored as an int32 because AchievementItem reads its
  // target with AsInt32.
  condition->value = static_cast<std::int32_t>(record.requestAmount == 0 ? 1 : record.requestAmount);
  condition->operatorType = static_cast<std::uint32_t>(OperatorType::GreaterEqual);
  // Category, key source and manager together select the stat map in
  // AchievementCondition::Checking, and the category needs the type set above.
  condition->category = AchievementCategory::GetCategory(AchievementType(master->type));
  condition->prevStepTargetValue = previousStepCollectiveValue;
  condition->keySource = keySource;
  condition->manager = manager;
  master->category = condition->category;
  master->questConditions.push_back(std::move(condition));
  return master;
}

// Trusts the caller's progress and runs no check. Unlike GetAchievemetClaimState, a finished
// status alone does not make the reward claimable; progress must be exactly 1.
eRewardClaimState AchievementData::GetRewardClaimState(float progress) const {
  if (status == QuestStatus::Rewarded) return eRewardClaimState::alreadyClaimed;
  return progress == 1.f ? eRewardClaimState::canClaim : eRewardClaimState::cannotClaim;
}

eRewardClaimState AchievementProgress::GetAchievemetClaimState(const AchievementData& data,
                                                               const AchievementMasterData& master) {
  if (data.status != QuestStatus::Active) {
    return data.status == QuestStatus::Rewarded ? eRewardClaimState::alreadyClaimed : eRewardClaimState::canClaim;
  }
  // Only an Active record gets this far, so for other statuses the conditions are not checked and
  // keep their last progress.
  return GetProgress(master.questConditions) == 1.f ? eRewardClaimState::canClaim : eRewardClaimState::cannotClaim;
}

// Item and quest conditions count with any operator, other types only with Greater or
// GreaterEqual, which Convert sets. Two eligible conditions at 1 and 0.5 give 0.75, and ineligible
// ones do not lower the mean.
float AchievementProgress::GetProgress(const std::vector<std::shared_ptr<AchievementCondition>>& conditions) {
  float sum = 0.f;
  int count = 0;
  for (const auto& condition : conditions) {
    if (!condition) continue;
    const bool ordering = condition->operatorType == static_cast<std::uint32_t>(OperatorType::Greater) ||
                          condition->operatorType == static_cast<std::uint32_t>(OperatorType::GreaterEqual);
    const bool kind = condition->type == ConditionType::Item.type || condition->type == ConditionType::Quest.type;
    if (!ordering && !kind) continue;
    condition->Checking();
    sum += condition->progress;
    ++count;
  }
  // No eligible condition is never complete.
  return count == 0 ? 0.f : sum / static_cast<float>(count);
}

// A null condition fails the whole list here, while the two mean functions skip it. The loop stops
// at the first failure, leaving later conditions unchecked; without needCheck the flags of the
// last check decide.
bool AchievementProgress::CheckIfFulFilled(const std::vector<std::shared_ptr<AchievementCondition>>& conditions,
                                           bool needCheck) {
  for (const auto& condition : conditions) {
    if (!condition) return false;
    if (needCheck) condition->Checking();
    if (!condition->IsFulFilled) return false;
  }
  return true;
}

float AchievementProgress::GetOverallProgress(const std::vector<std::shared_ptr<AchievementCondition>>& conditions) {
  if (conditions.empty()) return 0.f;
  float sum = 0.f;
  for (const auto& condition : conditions) {
    if (!condition) continue;
    condition->Checking();
    sum += condition->progress;
  }
  // Divides by the full list size with no filter on operator or type, so a null entry weighs as 0:
  // 1, 1 and null give 2/3.
  return sum / static_cast<float>(conditions.size());
}

}  // namespace Lumaville
