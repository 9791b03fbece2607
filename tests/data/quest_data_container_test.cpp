// QuestDataContainer: the prototypes in storage order, the two local files that complete them, the
// reward index built once per delivered table, and the quest dialog status of a key.
#include "data/quest_data_container.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce_fixture.hpp"
#include "data/master_data_error.hpp"

namespace Lumaville::test {
namespace {

// Delivers a quest table as a storage value, then runs the initialisation, which merges the rows
// of two local files into the prototypes and moves the rewards into an index of their own. The
// order matters: the table has to be fed and the files set before InitAsync runs. The index is
// rebuilt only after a fresh table has arrived, because the prototypes no longer hold their
// rewards once these have been moved.
constexpr const char* kPrototypes = R"({
  "qss0002": {"questId": "qss0002", "npcId": "npc00002", "repeat": 1, "category": "side", "duration": 60,
              "rewards": {"r_main": [{"rewardClass": "currency", "itemId": "currency01", "amount": 300}],
                          "r_bonus": [{"rewardClass": "item", "itemId": "cht10001__", "amount": 1},
                                      {"rewardClass": "item", "itemId": "eis00002__", "amount": 2}]},
              "condition": {"startAt": "2024-01-01T00:00:00+07:00", "baseLevel": 3, "keyIds": ["k1"], "delay": 2},
              "progresses": [{"keyProgressId": "qss0002_p", "items": [{"itemId": "eis00001__", "itemAmount": 1}]}]},
  "qss0001": {"questId": "qss0001", "condition": {}},
  "qsd0001": {"questId": "qsd0001"}
})";

class QuestDataContainerTest : public CommerceFixture {
 protected:
  // Feeding alone only stores the table; the merge with the local files and the reward index come
  // with InitAsync.
  void Load(const char* prototypes = kPrototypes) {
    FeedOk(quests, "QuestPrototypes", prototypes);
    ASSERT_TRUE(Run(quests.InitAsync()));
  }
  QuestDataContainer quests;
};

TEST_F(QuestDataContainerTest, PrototypesKeepStorageOrderAndTheirFields) {
  Load();
  EXPECT_EQ(KeysOf(quests), (std::vector<std::string>{"QuestPrototypes"}));
  std::vector<std::string> ids;
  for (const auto& [id, p] : *quests.QuestPrototypes()) ids.push_back(id);
  // qss0002 comes first as in the delivered text, where sorting by id would put qsd0001 first.
  EXPECT_EQ(ids, (std::vector<std::string>{"qss0002", "qss0001", "qsd0001"}));
  const QuestPrototypeData& q = *quests.QuestPrototypes()->Find("qss0002");
  EXPECT_EQ(q.npcId, "npc00002");
  EXPECT_EQ(q.duration, 60);
  // Some wire names differ from the members: "condition" is read into requirement, its "delay"
  // into keyDelayHr, and "progresses" into conditions.
  ASSERT_TRUE(q.requirement.has_value());
  EXPECT_EQ(q.requirement->baseLevel, 3);
  EXPECT_EQ(q.requirement->keyDelayHr, 2);
  EXPECT_EQ(q.requirement->keyIds, (std::vector<std::string>{"k1"}));
  EXPECT_EQ(q.requirement->startAt, Th(2024, 1, 1));
  ASSERT_EQ(q.conditions.size(), 1u);
  EXPECT_EQ(q.conditions[0].items.at(0).itemAmount, 1);
  // No local files: nothing handed out, no dialog key required.
  EXPECT_FALSE(q.recievedItems.has_value());
  EXPECT_EQ(q.requirement->holdingQuestKey, "");
}

TEST_F(QuestDataContainerTest, LocalFilesCompleteThePrototypes) {
  // Rows for the same quest are appended in file order, so qss0002 ends up with two items. The
  // null row and the row for a quest that isn't in the table are skipped without failing the load.
  assets_->SetData("Data/QuestItemRecieveLoadedData", R"([
    {"questId": "qss0002", "dialogSaveKeys": ["a"], "itemId": "eis00001__", "amount": 1},
    null,
    {"questId": "qzz9999", "itemId": "eis00001__", "amount": 1},
    {"questId": "qss0002", "dialogSaveKeys": ["b", "c"], "itemId": "eis00002__", "amount": 3}])");
  // A row sets the quest's holdingQuestKey from its inProgressDialogKey. Two rows name qss0002,
  // and "second" replaces "first". The row with an empty questId is ignored.
  assets_->SetData("Data/QuestDialogKeyRequirementLoadedData", R"([
    {"questId": "qss0002", "inProgressQuestId": "qss0001", "inProgressDialogKey": "first"},
    {"questId": "", "inProgressQuestId": "qss0001", "inProgressDialogKey": "ignored"},
    {"questId": "qss0002", "inProgressQuestId": "qsd0001", "inProgressDialogKey": "second"},
    {"questId": "qsd0001", "inProgressQuestId": "qss0001", "inProgressDialogKey": "no_conditions"},
    {"questId": "qss0001", "inProgressQuestId": "qss0002", "inProgressDialogKey": "own"}])");
  Load();
  const auto& table = *quests.QuestPrototypes();
  const auto& items = table.Find("qss0002")->recievedItems;
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0].itemId, "eis00001__");
  EXPECT_EQ((*items)[1].dialogSaveKeys, (std::vector<std::string>{"b", "c"}));
  // A quest without rows keeps an unset optional, not an empty list.
  EXPECT_FALSE(table.Find("qss0001")->recievedItems.has_value());

  EXPECT_EQ(table.Find("qss0002")->requirement->holdingQuestKey, "second");  // the later row wins
  EXPECT_EQ(table.Find("qss0001")->requirement->holdingQuestKey, "own");
  EXPECT_FALSE(table.Find("qsd0001")->requirement.has_value());  // a quest without conditions gets none
}

TEST_F(QuestDataContainerTest, RewardsMoveIntoTheIndexOncePerDeliveredTable) {
  Load();
  const QuestRewardMap rewards = quests.GetQuestReward("qss0002");
  std::vector<std::string> keys;
  for (const auto& [key, list] : rewards) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"r_main", "r_bonus"}));
  EXPECT_EQ(rewards.Find("r_bonus")->size(), 2u);
  EXPECT_EQ(rewards.Find("r_main")->at(0).amount, 300);
  // The rewards were moved, not copied, so after the initialisation they can only be read through
  // GetQuestReward.
  EXPECT_FALSE(quests.QuestPrototypes()->Find("qss0002")->rewards.has_value());

  // Quests without rewards and unknown ids: a fresh empty map each time.
  EXPECT_TRUE(quests.GetQuestReward("qss0001").empty());
  EXPECT_TRUE(quests.GetQuestReward("nope").empty());

  // A re-initialisation without a fresh table keeps the index.
  ASSERT_TRUE(Run(quests.InitAsync()));
  EXPECT_EQ(quests.GetQuestReward("qss0002").size(), 2u);

  // A new registration clears the flag until the table arrives again.
  StorageRequestList requests;
  quests.AddStaticStorageObjects(requests);
  // Registering clears the flag, so the InitAsync that follows without a new delivery leaves the
  // old index alone.
  EXPECT_FALSE(quests.shouldAssignRewards());
  ASSERT_TRUE(Run(quests.InitAsync()));
  EXPECT_EQ(quests.GetQuestReward("qss0002").size(), 2u);

  // A fresh table rebuilds the index from it.
  Load(R"({"qss0003": {"questId": "qss0003", "rewards": {"x": []}}})");
  EXPECT_TRUE(quests.GetQuestReward("qss0002").empty());
  EXPECT_EQ(quests.GetQuestReward("qss0003").size(), 1u);
}

TEST_F(QuestDataContainerTest, ANullTableIsTakenButFailsTheInitialisation) {
  const FeedResult result = Feed(quests, "QuestPrototypes", "null");
  // Delivery accepts the null value; the error appears only when InitAsync works on the table.
  EXPECT_TRUE(result.received);
  auto task = quests.InitAsync();
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_THROW(task.GetResult(), MasterDataError);
}

TEST_F(QuestDataContainerTest, DialogStatusOfAKeyByExactText) {
  struct Case {
    const char* key;
    std::uint32_t status;
  };
  // Keys are matched by exact case and spacing, and "Cutscene" is the only one with a capital
  // letter. Whatever doesn't match gives status 0, as "Reward" and "accept " do.
  const std::vector<Case> cases = {{"accept", 1}, {"choice", 2}, {"Cutscene", 3}, {"cutscene", 0}, {"progress", 4},
                                   {"finish", 5}, {"reward", 6}, {"Reward", 0},   {"", 0},         {"accept ", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(QuestDialogStatus::GetQuestDialogStatus(c.key)), c.status) << c.key;
  }
  EXPECT_EQ(QuestDialogStatus::Cutscene.KeyText(), "Cutscene");
  // Status 6 is the highest with a key, so 7 gives the empty text.
  EXPECT_EQ(QuestDialogStatus(7).KeyText(), "");
}

}  // namespace
}  // namespace Lumaville::test
