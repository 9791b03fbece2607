#pragma once
// The gates of a quest: requirements (QuestRequirement) decide whether it is offered; conditions
// (QuestCondition) are the item steps of a running quest. Both are built once from the master
// record and evaluated on demand against the player's live state, leaving the result in
// IsFulFilled (and a condition's progress).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/time_span.hpp"
#include "data/records/base_quest_condition.hpp"
#include "data/records/requirement_extension.hpp"
#include "quest/core/quest_types.hpp"

namespace Lumaville {

struct QuestPrototypeRequirement;
struct QuestPrototypeCondition;

class BaseQuestRequirement : public BaseQuestCondition {
 public:
  lv::TimeSpan timeStart;  // the daily window (TimeOfDay), from midnight
  lv::TimeSpan timeEnd;
};

class QuestRequirement : public BaseQuestRequirement {
 public:
  static constexpr std::string_view AllCareer = "car_0000";
  static constexpr double SecondsMultiplier = 1e-9;
  // The length of a quest id: a holding key starts with the id of the quest it belongs to.
  static constexpr std::size_t QuestIdLength = 7;

  // Quest: the quest ids to have finished; SpecialKey: the keys to hold.
  std::vector<std::string> values;
  // SpecialKey: the hours a key must have been held.
  std::int32_t delayHours = 0;

  // The requirements of a record in the kinds' order; none for no record.
  static std::vector<std::shared_ptr<QuestRequirement>> Convert(const QuestPrototypeRequirement* rawData,
                                                                const std::string& questId, std::uint32_t questUid);

  static bool TryGetQuestRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                     std::shared_ptr<QuestRequirement>& requirement);
  static bool TryGetSpecialKeyRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                          std::shared_ptr<QuestRequirement>& requirement);
  // One per item with an id; false (none) when there is no item.
  static bool TryGetItemRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                    std::vector<std::shared_ptr<QuestRequirement>>& requirements);
  static bool TryGetTimeRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                    std::shared_ptr<QuestRequirement>& requirement);
  static bool TryGetGenderRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                      std::shared_ptr<QuestRequirement>& requirement);
  static bool TryGetCareerRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                      std::shared_ptr<QuestRequirement>& requirement);
  static bool TryGetMinJobLevelRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                           std::shared_ptr<QuestRequirement>& requirement);
  static bool TryGetMinPlayerLevelRequirement(const QuestPrototypeRequirement& rawData, std::uint32_t questUid,
                                              std::shared_ptr<QuestRequirement>& requirement);
  static bool TryGetProgressingQuestAtSpecificDialogKeyRequirement(const QuestPrototypeRequirement& rawData,
                                                                   const std::string& questId, std::uint32_t questUid,
                                                                   std::shared_ptr<QuestRequirement>& requirement);

  // Evaluates the requirement against the player now (a TimeOfDay requirement also offers the
  // quest manager its next edge to check again).
  void Checking() override;
  using BaseCondition::Checking;
};

class QuestCondition : public BaseQuestCondition {
 public:
  std::string conditionId;  // the master's keyProgressId
  float progress = 0.f;

  static std::vector<std::shared_ptr<QuestCondition>> Convert(const std::vector<QuestPrototypeCondition>* conditionDatas,
                                                              const std::string& questId, std::uint32_t questUid);
  // False for an empty item id or one that is no item id.
  static bool TryGetItemCondition(const std::string& itemId, std::int32_t amount, const std::string& conditionId,
                                  std::uint32_t questUid, std::shared_ptr<QuestCondition>& condition);

  // An Item condition: met already in the log (progress 1, the flag kept), else the inventory's
  // amount against the target.
  void Checking() override;
  using BaseCondition::Checking;
  // Checking, then progress.
  float Progress();
};

}  // namespace Lumaville
