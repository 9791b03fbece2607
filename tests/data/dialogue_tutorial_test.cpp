// Dialogue, wedding-dialogue and tutorial containers: line numbering within each quest, grouping
// of tutorial steps by key in first-appearance order, and files that are missing or hold null
// entries, which fail without touching what was loaded before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_fixture.hpp"
#include "data/dialogue_data_container.hpp"
#include "data/master_data_error.hpp"
#include "data/tutorial_data_container.hpp"
#include "data/wedding_dialogue_data_container.hpp"

namespace Lumaville::test {
namespace {

// Builds the file text with ids counted from the row position: {"A", "B"} gives d0 for quest A and
// d1 for quest B, and an empty list gives an empty array. Quest ids are inserted without escaping,
// so they must not contain quotes or backslashes.
std::string DialogueRows(const std::vector<std::string>& questIds) {
  std::string json = "[";
  for (std::size_t i = 0; i < questIds.size(); ++i) {
    if (i > 0) json += ",";
    json += R"({"dialogueId": "d)" + std::to_string(i) + R"(", "questId": ")" + questIds[i] + R"("})";
  }
  return json + "]";
}

using DialogueTest = ContainerFixture;

TEST_F(DialogueTest, LinesAreNumberedWithinEachQuest) {
  struct Case {
    std::vector<std::string> quests;
    std::vector<std::int32_t> indexes;
  };
  // The index counts on while the quest stays the same as in the row before and returns to 0 when
  // it changes: A, B, B, C gives 0, 0, 1, 0.
  const std::vector<Case> cases = {
      {{"A", "B", "B", "C"}, {0, 0, 1, 0}},
      {{"A", "A", "A"}, {0, 1, 2}},
      // A quest whose rows come back later starts again: the rows of one quest stand together.
      {{"A", "B", "A"}, {0, 0, 0}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DialogueRows(c.quests));
    files_->SetData("Data/DialogueLoadedData", DialogueRows(c.quests));
    // A new container for each case keeps lines of an earlier case out of the result. That matters
    // most for the empty list, which must give no lines.
    DialogueDataContainer dialogue;
    ASSERT_TRUE(Await(dialogue.InitAsync()));
    std::vector<std::int32_t> indexes;
    for (const auto& line : dialogue.DialogueList()) indexes.push_back(line->index);
    EXPECT_EQ(indexes, c.indexes);
    for (std::size_t i = 0; i < dialogue.DialogueList().size(); ++i) {
      EXPECT_EQ(dialogue.DialogueList()[i]->dialogueId, "d" + std::to_string(i));
      EXPECT_EQ(dialogue.DialogueList()[i]->questId, c.quests[i]);
    }
  }
}

TEST_F(DialogueTest, ConvertCopiesTheRowAndAMissingRowGivesNothing) {
  RawDialogData raw;
  raw.dialogueId = "d1";
  raw.questId = "q1";
  raw.eventParameters = {"a", "b"};
  raw.shouldClose = true;
  // Convert does no counting of its own. It stores the index it is handed, here 4, so the
  // numbering within a quest is up to the caller.
  auto line = DialogueMasterData::Convert(&raw, 4);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->index, 4);
  EXPECT_EQ(line->eventParameters, raw.eventParameters);
  EXPECT_TRUE(line->shouldClose);
  EXPECT_EQ(DialogueMasterData::Convert(nullptr, 0), nullptr);
}

TEST_F(DialogueTest, BadFilesKeepThePreviousLines) {
  files_->SetData("Data/DialogueLoadedData", DialogueRows({"A", "A"}));
  DialogueDataContainer dialogue;
  ASSERT_TRUE(Await(dialogue.InitAsync()));

  // The first row is valid and only the second is null. Lines put in place one by one would leave
  // a single new line behind, while the two old ones must remain.
  files_->SetData("Data/DialogueLoadedData", "[{\"questId\": \"A\"}, null]");
  // A null row is reported by an exception, not by false. The task is run to its end first, and
  // the exception comes out when its result is taken.
  auto nullRow = dialogue.InitAsync();
  ASSERT_TRUE(RunUntilCompleted(nullRow));
  EXPECT_THROW(nullRow.GetResult(), MasterDataError);
  EXPECT_EQ(dialogue.DialogueList().size(), 2u);

  // Text that does not parse and valid JSON that is no array both end in false without an
  // exception, the same answer as for a missing file below.
  for (const char* text : {"not json", "{\"questId\": \"A\"}"}) {
    files_->SetData("Data/DialogueLoadedData", text);
    EXPECT_FALSE(Await(dialogue.InitAsync())) << text;
    EXPECT_EQ(dialogue.DialogueList().size(), 2u);
  }
  files_->Remove("Data/DialogueLoadedData");
  EXPECT_FALSE(Await(dialogue.InitAsync()));
  EXPECT_EQ(dialogue.DialogueList().size(), 2u);
}

using WeddingDialogueTest = ContainerFixture;

TEST_F(WeddingDialogueTest, LinesInFileOrderAndBadFilesKeepThem) {
  // The second line gives its mention as the number 3, which must read as order01_order02, so
  // names and numbers may be mixed within one file.
  files_->SetData("Data/DialogueWeddingData", R"([
      {"talkId": "w1", "npcId": "npc_priest", "mention": "order01", "duration": 3},
      {"talkId": "w2", "npcId": "npc_priest", "mention": 3, "duration": 4}])");
  WeddingDialogueDataContainer wedding;
  ASSERT_TRUE(Await(wedding.InitAsync()));
  ASSERT_EQ(wedding.DialogueList().size(), 2u);
  EXPECT_EQ(wedding.DialogueList()[0].talkId, "w1");
  EXPECT_EQ(wedding.DialogueList()[0].mention, MentionType::order01);
  EXPECT_EQ(wedding.DialogueList()[1].mention, MentionType::order01_order02);
  EXPECT_EQ(wedding.DialogueList()[1].duration, 4);

  files_->SetData("Data/DialogueWeddingData", "[null]");
  auto nullLine = wedding.InitAsync();
  ASSERT_TRUE(RunUntilCompleted(nullLine));
  EXPECT_THROW(nullLine.GetResult(), MasterDataError);
  files_->Remove("Data/DialogueWeddingData");
  EXPECT_FALSE(Await(wedding.InitAsync()));
  // The two lines have by now survived both kinds of failure, the exception for a null entry and
  // the false for a missing file.
  EXPECT_EQ(wedding.DialogueList().size(), 2u);
}

using TutorialTest = ContainerFixture;

TEST_F(TutorialTest, StepsAreGroupedByKeyInFirstAppearanceOrder) {
  // K2 comes before K1, so sorted keys would fail the order check. The third step joins the
  // existing K2 group and does not start a new one. The empty key is a valid key with its own
  // group, unlike a missing key, which is refused.
  files_->SetData("Data/TutorialData", R"([
      {"step": "1", "key": "K2", "messageId": "first"},
      {"step": "1", "key": "K1", "messageId": "second"},
      {"step": "2", "key": "K2", "messageId": "third"},
      {"step": "1", "key": "", "messageId": "fourth"}])");
  TutorialDataContainer tutorial;
  ASSERT_TRUE(Await(tutorial.InitAsync()));
  const auto& groups = tutorial.tutorialMessageDict();
  std::vector<std::string> keys;
  for (const auto& [key, steps] : groups) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"K2", "K1", ""}));
  ASSERT_NE(groups.Find("K2"), nullptr);
  ASSERT_EQ(groups.Find("K2")->size(), 2u);
  EXPECT_EQ((*groups.Find("K2"))[0].messageId, "first");
  EXPECT_EQ((*groups.Find("K2"))[1].messageId, "third");
  EXPECT_EQ(groups.Find("K1")->front().messageId, "second");
}

TEST_F(TutorialTest, NullStepsStepsWithoutKeyAndMissingFilesKeepThePreviousGroups) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool throws;
  };
  // A file that is an array but holds a bad step throws, while a file that is missing or is no
  // array gives false. In the first case the valid K9 step stands before the null one, so a load
  // that filled the groups as it went would leave K9 behind.
  const std::vector<Case> cases = {
      {"null step", std::string(R"([{"key": "K9"}, null])"), true},
      {"step without key", std::string(R"([{"step": "1"}])"), true},
      {"step with a null key", std::string(R"([{"step": "1", "key": null}])"), true},
      {"missing file", std::nullopt, false},
      {"not an array", std::string(R"({"key": "K1"})"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a good load into a new container, so there is always one group, K1,
    // that the failing load could damage.
    files_->SetData("Data/TutorialData", R"([{"step": "1", "key": "K1"}])");
    TutorialDataContainer tutorial;
    ASSERT_TRUE(Await(tutorial.InitAsync()));
    if (c.file) {
      files_->SetData("Data/TutorialData", *c.file);
    } else {
      files_->Remove("Data/TutorialData");
    }
    // The task is kept and run by hand because its outcome differs by case: taking the result
    // either throws or gives false.
    auto task = tutorial.InitAsync();
    ASSERT_TRUE(RunUntilCompleted(task));
    if (c.throws) {
      EXPECT_THROW(task.GetResult(), MasterDataError);
    } else {
      EXPECT_FALSE(task.GetResult());
    }
    // The size shows that nothing was added and the lookup below that K1 itself stayed. Either
    // check alone would miss a group swapped for another or one added beside it.
    EXPECT_EQ(tutorial.tutorialMessageDict().size(), 1u);
    EXPECT_NE(tutorial.tutorialMessageDict().Find("K1"), nullptr);
  }
}

}  // namespace
}  // namespace Lumaville::test
