/*
 * Turns the storage form of a quest's gates and goals into typed objects and evaluates them
 * against the player's current state. Each TryGet builder fills its output and returns whether the
 * record really sets that gate; Convert keeps just the ones that do. What key, value and values
 * hold depends on the type, so a builder and its case in Checking have to change together.
 * Checking stores its result in IsFulFilled for other code to read, so a flag is only as fresh as
 * the last Checking.
 */
#include "quest/core/quest_requirement.hpp"

#include <algorithm>
#include <charconv>

#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/item_utils.hpp"
#include "data/player_state_hooks.hpp"
#include "data/quest_data_container.hpp"
#include "player/player_data.hpp"
#include "quest/quest_manager.hpp"

namespace Lumaville {

namespace {

// Makes a new object on each call. Convert passes the same pointer to one builder after another,
// so a builder that altered the old object would also change a requirement already in the list.
std::shared_ptr<QuestRequirement> NewRequirement(ConditionType type, std::uint32_t questUid) {
  auto requirement = std::make_shared<QuestRequirement>();
  requirement->type = type.type;
  requirement->questUid = questUid;
  return requirement;
}

// Whole seconds of a nanosecond count (the same second for every nanosecond of it).
lv::TimeSpan WholeSecondsOf(std::int64_t nanoseconds) {
  // The cast cuts off the fraction, so a product of 1.9 becomes 1 second before it is turned into
  // ticks.
  const std::int64_t seconds = static_cast<std::int64_t>(static_cast<double>(nanoseconds) * QuestRequirement::SecondsMultiplier);
  return lv::TimeSpan::FromTicks(seconds * lv::TimeSpan::TicksPerSecond);
}

// A positive whole number of 1 or more ("0001" is 1).
bool IsPositiveNumber(std::string_view text) {
  // Signs are refused as well, so "-5" and "+5" fail. The text is never converted to a number, so
  // its length cannot overflow anything.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  return text.find_first_not_of('0') != std::string_view::npos;
}

// The return value says whether the operator is known; the outcome of the comparison goes into
// result. For an unknown operator result is not touched.
bool Compare(std::int64_t amount, std::int32_t target, std::uint32_t operatorType, bool& result) {
  switch (operatorType) {
    case OperatorType::Equal.type: result = amount == target; return true;
    case OperatorType::Greater.type: result = amount > target; return true;
    case OperatorType::Lesser.type: result = amount < target; return true;
    case OperatorType::GreaterEqual.type: result = amount >= target; return true;
    case OperatorType::LesserEqual.type: result = amount <= target; return true;
    case OperatorType::NotEqual.type: result = amount != target; return true;
    default: return false;
  }
}

// A value that holds no integer counts as 0, which an "at least" comparison meets with an amount
// of 0.
std::int32_t TargetOf(const ConditionValue& value) {
  const std::int32_t* target = value.AsInt32();
  return target ? *target : 0;
}

}  // namespace

bool QuestRequirement::TryGetQuestRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                              std::shared_ptr<QuestRequirement>& requirement) {
  requirement = NewRequirement(ConditionType::Quest, questUid);
  // One id in the list form, so that Checking can treat it like any number of quests. The object
  // is filled even when the id is empty; the return value then tells Convert to drop it.
  requirement->values = {rawData.completedQuestId};
  return !rawData.completedQuestId.empty();
}

bool QuestRequirement::TryGetSpecialKeyRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                                   std::shared_ptr<QuestRequirement>& requirement) {
  requirement = NewRequirement(ConditionType::SpecialKey, questUid);
  // The keys form one requirement that needs all of them, not one requirement per key.
  requirement->values = rawData.keyIds;
  requirement->delayHours = rawData.keyDelayHr;
  return !rawData.keyIds.empty();
}

// Unlike the other builders this one gives one requirement per row, so each item is checked on its
// own. True means that there were rows; rows without an item id are logged and skipped.
bool QuestRequirement::TryGetItemRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                             std::vector<std::shared_ptr<QuestRequirement>>& requirements) {
  requirements.clear();
  if (rawData.items.empty()) return false;
  for (const ItemAmount& item : rawData.items) {
    if (item.itemId.empty()) {
      QuestManager::Debug::LogError("Please check quest requirement: " + StringExtension::ToStringList(rawData.keyIds) +
                                    " some item id are wrong....");
      continue;
    }
    auto requirement = NewRequirement(ConditionType::Item, questUid);
    requirement->key = item.itemId;
    requirement->value = item.itemAmount;
    // The player needs at least the amount: with a target of 3, holding 3 or 5 passes and 2 does
    // not.
    requirement->operatorType = OperatorType::GreaterEqual.type;
    requirements.push_back(std::move(requirement));
  }
  return true;
}

bool QuestRequirement::TryGetTimeRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                             std::shared_ptr<QuestRequirement>& requirement) {
  requirement = NewRequirement(ConditionType::TimeOfDay, questUid);
  requirement->timeStart = WholeSecondsOf(rawData.timeBegin);
  requirement->timeEnd = WholeSecondsOf(rawData.timeEnd);
  // Only two zeros mean no time window, so one that begins at 0 and ends later still counts.
  return rawData.timeBegin != 0 || rawData.timeEnd != 0;
}

bool QuestRequirement::TryGetGenderRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                               std::shared_ptr<QuestRequirement>& requirement) {
  requirement = NewRequirement(ConditionType::Gender, questUid);
  requirement->value = static_cast<std::int32_t>(rawData.gender);
  // Gender::all restricts nobody, so no requirement is kept for it.
  return rawData.gender != Gender::all;
}

bool QuestRequirement::TryGetCareerRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t,
                                               std::shared_ptr<QuestRequirement>& requirement) {
  requirement = NewRequirement(ConditionType::Career, 0);
  requirement->value = rawData.career;
  const std::string& career = rawData.career;
  if (career.empty() || career == AllCareer) return false;
  const std::size_t cut = career.find('_');
  // A name without an underscore is kept as it stands.
  if (cut == std::string::npos) return true;
  const std::string_view prefix = std::string_view(career).substr(0, cut);
  std::string_view rest = std::string_view(career).substr(cut + 1);
  rest = rest.substr(0, rest.find('_'));
  // Drops the gate when the part after the first underscore is a positive number and the prefix is
  // not "car". So "car_12" and "abc_x" are kept and "abc_12" is not; "abc_12_x" is dropped too,
  // since only "12" is looked at.
  return !(IsPositiveNumber(rest) && prefix != "car");
}

bool QuestRequirement::TryGetMinJobLevelRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                                    std::shared_ptr<QuestRequirement>& requirement) {
  requirement = NewRequirement(ConditionType::MinLevelJob, questUid);
  requirement->value = rawData.jobLevel;
  // Levels 0 and 1 add no gate; 2 is the first that does.
  return rawData.jobLevel >= 2;
}

bool QuestRequirement::TryGetMinPlayerLevelRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                                       std::shared_ptr<QuestRequirement>& requirement) {
  requirement = NewRequirement(ConditionType::MinLevelPlayer, questUid);
  requirement->value = rawData.baseLevel;
  return rawData.baseLevel >= 2;
}

bool QuestRequirement::TryGetProgressingQuestAtSpecificDialogKeyRequirement(const QuestPrototypeRequirement& rawData,
                                                                            const std::string& questId,
                                                                            std::uint32_t questUid,
                                                                            std::shared_ptr<QuestRequirement>& requirement) {
  requirement = NewRequirement(ConditionType::ProgressingQuestAtSpecificDialogKey, questUid);
  requirement->operatorType = OperatorType::Equal.type;
  const std::string& holding = rawData.holdingQuestKey;
  if (holding.size() < QuestIdLength) {
    // No quest id can be cut from the key: the whole key stands for it, a quest with no log, so the
    // gate stays closed.
    if (!holding.empty()) {
      QuestManager::Debug::Log("Quest " + questId + " holds the dialog key \"" + holding +
                               "\", too short to name its quest; the quest stays closed", true);
    }
    requirement->key = holding;
  } else {
    // The start of the dialog key names the quest whose log is searched, while value keeps the
    // whole key to look for in it.
    requirement->key = holding.substr(0, QuestIdLength);
  }
  requirement->value = holding;
  return !holding.empty();
}

// The list has a fixed order: quest, special keys, items, time, gender, career, job level, player
// level, dialog key. A null record gives an empty list, which the managers take as no gate at all.
std::vector<std::shared_ptr<QuestRequirement>> QuestRequirement::Convert(const QuestPrototypeRequirement* rawData,
                                                                         const std::string& questId,
                                                                         std::uint32_t questUid) {
  std::vector<std::shared_ptr<QuestRequirement>> requirements;
  if (!rawData) return requirements;
  std::shared_ptr<QuestRequirement> one;
  // After a false return the pointer still holds a filled object, so the push must depend on the
  // result.
  if (TryGetQuestRequirement(*rawData, questUid, one)) requirements.push_back(one);
  if (TryGetSpecialKeyRequirement(*rawData, questUid, one)) requirements.push_back(one);
  std::vector<std::shared_ptr<QuestRequirement>> items;
  if (TryGetItemRequirement(*rawData, questUid, items)) requirements.insert(requirements.end(), items.begin(), items.end());
  if (TryGetTimeRequirement(*rawData, questUid, one)) requirements.push_back(one);
  if (TryGetGenderRequirement(*rawData, questUid, one)) requirements.push_back(one);
  if (TryGetCareerRequirement(*rawData, questUid, one)) requirements.push_back(one);
  if (TryGetMinJobLevelRequirement(*rawData, questUid, one)) requirements.push_back(one);
  if (TryGetMinPlayerLevelRequirement(*rawData, questUid, one)) requirements.push_back(one);
  if (TryGetProgressingQuestAtSpecificDialogKeyRequirement(*rawData, questId, questUid, one)) requirements.push_back(one);
  return requirements;
}

// Evaluates one requirement by its type and overwrites the flag, so a gate that was open can close
// again, for example when items are spent.
void QuestRequirement::Checking() {
  QuestManager& manager = QuestManager::Instance();
  switch (type) {
    case ConditionType::Career.type:
      IsFulFilled = PlayerData::ActiveCareer() == value.ToString();
      break;
    case ConditionType::Gender.type:
      IsFulFilled = static_cast<std::int32_t>(PlayerData::Info()) == TargetOf(value);
      break;
    case ConditionType::Item.type: {
      const std::string itemId = key.ToString();
      // The key may name an inventory item or a reward counter, and its format decides which
      // amount is read.
      if (ItemUtils::IsInItemFormat(itemId)) {
        bool result = false;
        // With an unknown operator the flag keeps its previous value.
        if (Compare(PlayerStateHooks::GetItemAmount(itemId), TargetOf(value), operatorType, result)) {
          IsFulFilled = result;
        }
      } else {
        // A reward counter (an event point): at least the target, whatever the operator.
        const auto& activities = PlayerData::Activities();
        // Without activities the amount is 0, so a target of 1 or more stays unmet.
        const std::int64_t amount = activities ? activities->GetRewardAmount(itemId) : 0;
        IsFulFilled = amount >= TargetOf(value);
      }
      break;
    }
    case ConditionType::MaxLevelPlayer.type:
      // Both level bounds are inclusive: level 10 passes a maximum of 10 as well as a minimum of
      // 10.
      IsFulFilled = PlayerData::LevelAndExp.Level() <= TargetOf(value);
      break;
    case ConditionType::MinLevelPlayer.type:
      IsFulFilled = PlayerData::LevelAndExp.Level() >= TargetOf(value);
      break;
    case ConditionType::MinLevelJob.type: {
      const auto& jobs = PlayerData::PlayerInfo.JobLevels;
      const ExpData* level = jobs ? jobs->Find(PlayerData::ActiveCareer()) : nullptr;
      // The null test has to come first. A player with no job levels, or none for the active
      // career, fails whatever the target is.
      IsFulFilled = level != nullptr && level->Level >= TargetOf(value);
      break;
    }
    case ConditionType::SpecialKey.type:
      // Starts as true and falls at the first missing key, so an empty list is fulfilled.
      IsFulFilled = true;
      for (const std::string& specialKey : values) {
        // The delay and the uid go along, so the answer depends on this quest and not on the key
        // alone.
        if (!manager.HasKey(specialKey, delayHours, questUid)) {
          IsFulFilled = false;
          break;
        }
      }
      break;
    case ConditionType::Quest.type:
      IsFulFilled = true;
      for (const std::string& questId : values) {
        if (!manager.IsCompleted(questId)) {
          IsFulFilled = false;
          break;
        }
      }
      break;
    case ConditionType::TimeOfDay.type: {
      IsFulFilled = TimeUtils::IsNowInRange(timeStart, timeEnd, true);
      // Asks for another check at the next edge of the window. For 08:00 to 17:00, a check at
      // 10:00 passes and schedules 17:00, when the quest closes; one at 20:00 fails and schedules
      // 08:00.
      manager.AddScheduleCheckUnlockTimedQuest(IsFulFilled ? timeEnd : timeStart, questUid);
      break;
    }
    case ConditionType::ProgressingQuestAtSpecificDialogKey.type: {
      // The same length limit as in the builder. Without it the shortened key would be looked up
      // as if it were a quest id.
      if (value.ToString().size() < QuestIdLength) {
        IsFulFilled = false;  // names no quest (logged when built)
        break;
      }
      const std::vector<std::string>* keys = manager.GetCurrentDialogKeys(key.ToString());
      // A null list and a list without the key both leave the gate closed. The whole dialog key
      // must match, not just its quest part.
      IsFulFilled = keys != nullptr && std::find(keys->begin(), keys->end(), value.ToString()) != keys->end();
      break;
    }
    // An unknown type leaves the flag as it was.
    default:
      break;
  }
}

// Flattens the rows into one condition per item, and the items of a row share its progress id. Two
// rows with two items and one item give three conditions.
std::vector<std::shared_ptr<QuestCondition>> QuestCondition::Convert(const std::vector<QuestPrototypeCondition>* conditionDatas,
                                                                     const std::string& questId, std::uint32_t questUid) {
  std::vector<std::shared_ptr<QuestCondition>> conditions;
  if (!conditionDatas) return conditions;
  for (const QuestPrototypeCondition& data : *conditionDatas) {
    // The progress id is what Checking uses to ask whether the condition was already met, so a row
    // without one is skipped with all its items.
    if (data.keyProgressId.empty()) {
      QuestManager::Debug::LogError("Error! Quest condition : " + data.keyProgressId + " has missing element! for " +
                                    questId + " (" + std::to_string(questUid) + ")");
      continue;
    }
    for (const ItemAmount& item : data.items) {
      std::shared_ptr<QuestCondition> condition;
      if (TryGetItemCondition(item.itemId, item.itemAmount, data.keyProgressId, questUid, condition)) {
        conditions.push_back(std::move(condition));
      } else if (!item.itemId.empty()) {
        QuestManager::Debug::LogError("Please check quest condition: " + data.keyProgressId + " some item id are wrong....");
      }
    }
  }
  return conditions;
}

bool QuestCondition::TryGetItemCondition(const std::string& itemId, std::int32_t amount, const std::string& conditionId,
                                         std::uint32_t questUid, std::shared_ptr<QuestCondition>& condition) {
  // Cleared first, so a false return never leaves an older condition in the caller's pointer.
  condition = nullptr;
  if (itemId.empty() || !ItemUtils::IsInItemFormat(itemId)) return false;
  condition = std::make_shared<QuestCondition>();
  condition->type = ConditionType::Item.type;
  condition->key = itemId;
  condition->value = amount;
  condition->operatorType = OperatorType::GreaterEqual.type;
  condition->conditionId = conditionId;
  condition->questUid = questUid;
  return true;
}

void QuestCondition::Checking() {
  if (type != ConditionType::Item.type) return;
  // Asked before the amount, so a condition once met stays at 1 even if the player has since given
  // the items away.
  if (QuestManager::Instance().HadMetCondition(questUid, conditionId)) {
    progress = 1.f;
    return;
  }
  // The current item amount is passed to the base class, which turns it into the progress.
  progress = BaseCondition::Checking(PlayerStateHooks::GetItemAmount(key.ToString()));
}

// Evaluates again on each call, so the result follows the inventory without a separate Checking
// before it.
float QuestCondition::Progress() {
  Checking();
  return progress;
}

}  // namespace Lumaville
