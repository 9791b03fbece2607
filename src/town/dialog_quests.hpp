#pragma once
// DialogQuests: what the NPC conversations ask of the quests they are about: which quest a uid
// names, what the player has finished, which save keys a quest holds, and the saving of an answered
// line's progress. The quests stand above the conversations; their manager hands this door to the
// conversations' manager it uses (DialogManager::SetQuests). Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

class BaseQuestCondition;
class DialogueMasterData;

// A quest as a conversation names it: its uid, its id and the NPCs that talk about it.
struct DialogQuest {
  std::uint32_t uid = 0;
  std::string questId;
  std::vector<std::string> npcTalkList;
};

class DialogQuests {
 public:
  // The quest of the tutorial: once finished, an NPC no longer offers it.
  static constexpr std::string_view TutorialQuestId = "qss0215";

  virtual ~DialogQuests() = default;

  // The quest of the uid; none for a uid no quest has.
  virtual std::optional<DialogQuest> Quest(std::uint32_t uid) const = 0;
  // The player finished (or was rewarded for) the quest.
  virtual bool IsFinished(const std::string& questId) = 0;
  virtual bool IsCompleted(const std::string& questId) const = 0;
  // The quest is offered at this time of the season.
  virtual bool IsReleased(const std::string& questId) = 0;
  // The text that says what the quest still requires ("" for nothing).
  virtual std::string RequirementText(const std::string& questId) = 0;
  // Every requirement met, each processed against the player's live state.
  virtual bool CheckRequirements(const std::vector<std::shared_ptr<BaseQuestCondition>>& requirements) = 0;
  // The save keys the running quest holds; none for a quest not running.
  virtual const std::vector<std::string>* CurrentDialogKeys(const std::string& questId) const = 0;
  // Whether the running quest's current step is met, and which condition it waits for.
  virtual bool CheckQuestCondition(std::uint32_t uid, std::string& conditionId) = 0;
  // The name of the quest's icon over the NPC ("Completed").
  virtual std::string StatusIconName(const std::string& npcId, std::uint32_t uid) = 0;
  // Saves what the answered line of the quest's conversation progressed (its keys, the quest's
  // status, the server's progress); false when the conversation may not go on (the quest's items
  // cannot be handed in). `questLines` are the quest's lines the conversation shows.
  virtual lv::engine::Task<bool> SaveLineProgress(std::shared_ptr<DialogueMasterData> line, std::uint32_t uid,
                                                  std::vector<std::shared_ptr<DialogueMasterData>> questLines) = 0;
  // Reads the server-wide achievements again: the count of the stat of the first one running under
  // the category (0 for none).
  virtual lv::engine::Task<std::int64_t> ServerAchievementCount(std::uint32_t category) = 0;
  // The quests' log channel ("Quest| " and the text, while the quests' log is on).
  virtual void Log(std::string_view text) = 0;
  virtual void LogWarning(std::string_view text) = 0;
  virtual void LogError(std::string_view text) = 0;
};

}  // namespace Lumaville
