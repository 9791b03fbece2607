// The conversations' manager asks its quests through the door the quests hand it: without one it
// knows no quest (no lines grouped, no condition, no log, nothing finished); with one it groups the
// lines of the quests the door names only; and a quest manager takes its door back when it goes,
// so no conversation asks a manager that is gone.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/dialogue_master_data.hpp"
#include "dialog/dialog_manager.hpp"
#include "quest/quest_manager.hpp"
#include "support/task_fixture.hpp"
#include "town/dialog_quests.hpp"

namespace Lumaville {
namespace {

std::shared_ptr<DialogueMasterData> Line(const std::string& questId, const std::string& dialogueId,
                                         std::vector<std::string> keys) {
  auto line = std::make_shared<DialogueMasterData>();
  line->questId = questId;
  line->dialogueId = dialogueId;
  line->saveKeys = std::move(keys);
  return line;
}

// Quests of fixed uids; a quest holds the keys given for it.
class FixedQuests final : public DialogQuests {
 public:
  std::map<std::uint32_t, std::string> ids;
  std::map<std::string, std::vector<std::string>> held;
  std::vector<std::string> finished;

  std::optional<DialogQuest> Quest(std::uint32_t uid) const override {
    const auto it = ids.find(uid);
    if (it == ids.end()) return std::nullopt;
    return DialogQuest{uid, it->second, {}};
  }
  bool IsFinished(const std::string& questId) override {
    return std::find(finished.begin(), finished.end(), questId) != finished.end();
  }
  bool IsCompleted(const std::string&) const override { return false; }
  bool IsReleased(const std::string&) override { return true; }
  std::string RequirementText(const std::string&) override { return {}; }
  bool CheckRequirements(const std::vector<std::shared_ptr<BaseQuestCondition>>&) override { return true; }
  const std::vector<std::string>* CurrentDialogKeys(const std::string& questId) const override {
    const auto it = held.find(questId);
    return it == held.end() ? nullptr : &it->second;
  }
  bool CheckQuestCondition(std::uint32_t, std::string&) override { return false; }
  std::string StatusIconName(const std::string&, std::uint32_t) override { return "Active"; }
  lv::engine::Task<bool> SaveLineProgress(std::shared_ptr<DialogueMasterData>, std::uint32_t,
                                          std::vector<std::shared_ptr<DialogueMasterData>>) override {
    return Done();
  }
  lv::engine::Task<std::int64_t> ServerAchievementCount(std::uint32_t) override { return Zero(); }
  void Log(std::string_view) override {}
  void LogWarning(std::string_view) override {}
  void LogError(std::string_view) override {}

 private:
  static lv::engine::Task<bool> Done() { co_return true; }
  static lv::engine::Task<std::int64_t> Zero() { co_return 0; }
};

class DialogQuestsDoor : public lv::test::TaskFixture {
 protected:
  DialogLines lines{Line("qss0001", "d1", {"qss0001_accept"}), Line("qss0001", "d2", {"qss0001_done"}),
                    Line("qss0002", "d3", {"qss0002_accept"})};
};

TEST_F(DialogQuestsDoor, WithoutQuestsTheConversationsKnowNoQuest) {
  DialogManager dialogs;
  dialogs.Initialize(&lines, true);
  const auto dict = dialogs.GetDialogDict({1, 2});
  ASSERT_NE(dict, nullptr);
  EXPECT_TRUE(dict->empty());
  EXPECT_EQ(dialogs.GetCurrentConditionId("qss0001"), "");
  EXPECT_FALSE(dialogs.GetCurrentQuestLogIds("qss0001").has_value());
  EXPECT_FALSE(dialogs.IsQuestFinished("qss0001"));
}

TEST_F(DialogQuestsDoor, TheLinesAreGroupedForTheQuestsTheDoorNamesAndTheLogFollowsTheHeldKeys) {
  DialogManager dialogs;
  dialogs.Initialize(&lines, true);
  FixedQuests quests;
  quests.ids = {{1, "qss0001"}};
  quests.held = {{"qss0001", {"qss0001_accept"}}};
  quests.finished = {"qss0002"};
  dialogs.SetQuests(&quests);
  const auto dict = dialogs.GetDialogDict({1, 2});
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(dict->size(), 1u);
  EXPECT_EQ(dict->at("qss0001").size(), 2u);
  EXPECT_EQ(dialogs.GetCurrentQuestLogIds("qss0001"), std::optional<std::vector<std::string>>({"d1"}));
  EXPECT_TRUE(dialogs.IsQuestFinished("qss0002"));
  EXPECT_FALSE(dialogs.IsQuestFinished("qss0001"));
}

TEST_F(DialogQuestsDoor, AQuestManagerHandsItsDoorAndTakesItBackWhenItGoes) {
  DialogManager dialogs;
  {
    QuestManager quests(dialogs);
    ASSERT_NE(dialogs.Quests(), nullptr);
    EXPECT_EQ(&quests.dialogManager(), &dialogs);
    EXPECT_FALSE(dialogs.IsQuestFinished("qss0001"));
  }
  EXPECT_EQ(dialogs.Quests(), nullptr);
  // A manager of its own conversations hands its door to them, not to the process's.
  QuestManager alone;
  EXPECT_NE(&alone.dialogManager(), &DialogManager::Instance());
  EXPECT_NE(alone.dialogManager().Quests(), nullptr);
  EXPECT_EQ(&QuestManager::Instance().dialogManager(), &DialogManager::Instance());
}

}  // namespace
}  // namespace Lumaville
