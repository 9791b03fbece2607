/*
 * Answers a conversation's questions about quests by asking the quest manager, and saves what an
 * answered line changes. Save compares the line with the keys the player holds and with the
 * quest's other lines, and turns the result into a single manager request. The object has no state
 * beyond its manager reference, so the manager must outlive it.
 */
#include "quest/quest_dialogs.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "data/dialogue_master_data.hpp"
#include "data/records/requirement_extension.hpp"
#include "dialog/dialog_manager.hpp"
#include "engine/debug.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/quest_manager.hpp"

namespace Lumaville {

namespace {

bool Holds(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

std::optional<DialogQuest> QuestDialogs::Quest(std::uint32_t uid) const {
  const std::shared_ptr<QuestMasterData> master = manager_.GetData(uid);
  if (!master) return std::nullopt;
  return DialogQuest{master->id, master->questId, master->npcTalkList};
}

bool QuestDialogs::IsFinished(const std::string& questId) { return manager_.IsFinished(questId); }

bool QuestDialogs::IsCompleted(const std::string& questId) const { return manager_.IsCompleted(questId); }

bool QuestDialogs::IsReleased(const std::string& questId) { return manager_.IsQuestReleased(questId); }

std::string QuestDialogs::RequirementText(const std::string& questId) {
  return manager_.GetQuestRequirementText(questId);
}

bool QuestDialogs::CheckRequirements(const std::vector<std::shared_ptr<BaseQuestCondition>>& requirements) {
  return manager_.CheckRequirements(requirements);
}

const std::vector<std::string>* QuestDialogs::CurrentDialogKeys(const std::string& questId) const {
  return manager_.GetCurrentDialogKeys(questId);
}

bool QuestDialogs::CheckQuestCondition(std::uint32_t uid, std::string& conditionId) {
  return manager_.CheckQuestCondition(uid, conditionId);
}

std::string QuestDialogs::StatusIconName(const std::string& npcId, std::uint32_t uid) {
  // The caller gets the status as a name such as "Completed". An unknown uid passes a null master,
  // which GetQuestStatusIcon answers with Locked.
  return QuestStatusName(manager_.GetQuestStatusIcon(npcId, manager_.GetData(uid)));
}

lv::engine::Task<bool> QuestDialogs::SaveLineProgress(std::shared_ptr<DialogueMasterData> line, std::uint32_t uid,
                                                      std::vector<std::shared_ptr<DialogueMasterData>> questLines) {
  // The coroutine gets the manager itself, so once started it does not use this object.
  return Save(&manager_, std::move(line), uid, std::move(questLines));
}

// False means nothing was sent, because there was no line or the required items cannot be taken.
// True does not tell whether a request succeeded, as the results are not passed on.
lv::engine::Task<bool> QuestDialogs::Save(QuestManager* manager, std::shared_ptr<DialogueMasterData> current,
                                          std::uint32_t uid, std::vector<std::shared_ptr<DialogueMasterData>> lines) {
  if (!current) co_return false;
  QuestManager& quests = *manager;
  std::vector<std::string> keys = current->saveKeys;
  // A line of one key that no later line requires ends the quest's conversation.
  bool finishes = false;
  // If the line saves "a" and some line of the quest requires "a", the quest stays Active; if none
  // does, it becomes Rewarded. A line that saves two keys does not finish the quest, whatever the
  // others require.
  if (current->saveKeys.size() == 1) {
    finishes = true;
    for (const auto& line : lines) {
      if (Holds(RequirementExtension::GetKeyArray(line->requirements), current->saveKeys.front())) finishes = false;
    }
  }
  const bool hadMet = quests.HadMetCondition(current->questId, current->questConditionId);
  // A condition already in the quest's log is not sent again.
  const bool sendProgress = !current->questConditionId.empty() && !hadMet;
  if (sendProgress) {
    bool canRemove = true;
    // The items are checked once the current condition is fulfilled, and before any request, so a
    // refusal leaves the quest as it was. The alert is put off until the conversation ends.
    if (quests.GetQuestStatus(uid, true) == QuestStatus::Completed) {
      std::function<void()> alert;
      canRemove = quests.CheckRequiredItemsCanBeRemove(uid, alert);
      if (!canRemove && alert) quests.dialogManager().OnEndDialog.Add("RequiredItemsAlert", std::move(alert));
    }
    if (!canRemove) co_return false;
  }
  if (current->saveKeys.empty()) {
    if (sendProgress) {
      const bool progressed = co_await quests.RequestQuestProgressAndUpdatePlayerInfo(uid);
      (void)progressed;
    }
    co_return true;
  }
  // The keys of the nearest earlier line with requirements that this line does not keep go.
  std::vector<std::string> removing;
  if (!lines.empty()) {
    // The start is clamped to the last line: index 7 among 5 lines starts at 4. The counter is
    // signed so that it can pass 0 and end the loop.
    for (long i = std::min<long>(current->index, static_cast<long>(lines.size()) - 1); i >= 0; --i) {
      const auto& line = lines[static_cast<std::size_t>(i)];
      if (line->requirements.empty()) continue;
      for (const std::string& key : RequirementExtension::GetKeyArray(line->requirements)) {
        // If that line requires "a" and "b" and the current one saves "b" and "c", then "a" is
        // removed.
        if (!Holds(current->saveKeys, key)) removing.push_back(key);
      }
      break;
    }
  }
  if (const std::vector<std::string>* held = quests.GetCurrentDialogKeys(current->questId)) {
    for (const std::string& key : *held) {
      if (!Holds(current->saveKeys, key)) continue;
      // Keys the player already holds are not sent as new: with "b" held and "b" and "c" saved,
      // "c" alone goes out.
      if (const auto at = std::find(keys.begin(), keys.end(), key); at != keys.end()) keys.erase(at);
    }
  }
  QuestManager::CheckPlayTutorialQuestReward(current->questId);
  const std::vector<std::string> rewardKeys = quests.GetRewardKeysByQuestId(current->questId);
  // This tests all the line's keys and not the reduced list, so a reward key that is already held
  // still counts.
  const bool hasReward = std::any_of(current->saveKeys.begin(), current->saveKeys.end(),
                                     [&rewardKeys](const std::string& key) { return Holds(rewardKeys, key); });
  const QuestStatus status = finishes ? QuestStatus::Rewarded : QuestStatus::Active;
  QuestManager::Keys newKeys = keys;
  QuestManager::Keys removingKeys = removing;
  QuestManager::FinishCallback done = nullptr;
  co_await quests.RequestSetStatus(uid, std::move(newKeys), std::move(removingKeys), status, hasReward, sendProgress,
                                   std::move(done));
  co_return true;
}

lv::engine::Task<std::int64_t> QuestDialogs::ServerAchievementCount(std::uint32_t category) {
  return ReadServerCount(category);
}

lv::engine::Task<std::int64_t> QuestDialogs::ReadServerCount(std::uint32_t category) {
  AchievementManager& server = AchievementManager::Server();
  // The refresh has to finish first, since both the active list and the count are read from the
  // refreshed data. The first active achievement of the category supplies the statistic; with none
  // active the answer is 0.
  co_await server.RefeshData();
  const std::vector<AchievementManager::ActiveAchievement> active =
      server.GetActiveAchievementProgressByCategory(AchievementCategory(category));
  std::int64_t count = 0;
  if (!active.empty()) count = server.GetStat(active.front().statId);
  co_return count;
}

void QuestDialogs::Log(std::string_view text) {
  // The flag is read from this object's manager, whereas QuestManager::Debug reads it from the
  // shared instance.
  if (manager_.enableLog) lv::engine::Debug::Log(std::string(QuestManager::Debug::kPrefix) + std::string(text));
}

void QuestDialogs::LogWarning(std::string_view text) {
  if (manager_.enableLog) lv::engine::Debug::LogWarning(std::string(QuestManager::Debug::kPrefix) + std::string(text));
}

void QuestDialogs::LogError(std::string_view text) {
  if (manager_.enableLog) lv::engine::Debug::LogError(std::string(QuestManager::Debug::kPrefix) + std::string(text));
}

}  // namespace Lumaville
