#pragma once
// QuestDialogs: the quest manager's answers to the NPC conversations (the door of
// town/dialog_quests.hpp): the quests' records and state as a conversation reads them, and the
// saving of an answered line's keys and status through the manager's requests.
#include "town/dialog_quests.hpp"

namespace Lumaville {

class QuestManager;

class QuestDialogs final : public DialogQuests {
 public:
  explicit QuestDialogs(QuestManager& manager) : manager_(manager) {}

  std::optional<DialogQuest> Quest(std::uint32_t uid) const override;
  bool IsFinished(const std::string& questId) override;
  bool IsCompleted(const std::string& questId) const override;
  bool IsReleased(const std::string& questId) override;
  std::string RequirementText(const std::string& questId) override;
  bool CheckRequirements(const std::vector<std::shared_ptr<BaseQuestCondition>>& requirements) override;
  const std::vector<std::string>* CurrentDialogKeys(const std::string& questId) const override;
  bool CheckQuestCondition(std::uint32_t uid, std::string& conditionId) override;
  std::string StatusIconName(const std::string& npcId, std::uint32_t uid) override;
  lv::engine::Task<bool> SaveLineProgress(std::shared_ptr<DialogueMasterData> line, std::uint32_t uid,
                                          std::vector<std::shared_ptr<DialogueMasterData>> questLines) override;
  lv::engine::Task<std::int64_t> ServerAchievementCount(std::uint32_t category) override;
  void Log(std::string_view text) override;
  void LogWarning(std::string_view text) override;
  void LogError(std::string_view text) override;

 private:
  static lv::engine::Task<std::int64_t> ReadServerCount(std::uint32_t category);
  static lv::engine::Task<bool> Save(QuestManager* manager, std::shared_ptr<DialogueMasterData> line, std::uint32_t uid,
                                     std::vector<std::shared_ptr<DialogueMasterData>> questLines);

  QuestManager& manager_;
};

}  // namespace Lumaville
