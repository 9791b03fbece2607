// RewardDataContainer: the boards of the document, a missing board as a fresh empty sheet, the
// monthly range by day index, the section events' boards (one by the player's gender), the longest
// online duration and the claim request of an event board.
#include "data/reward_data_container.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

using lv::test::LogCapture;
using Entry = RewardDataContainer::RewardEntry;

// Builds one member of the "rewards" object as JSON text: each time t becomes an entry with the id
// and t joined as its reward id, and t * 10 as its amount. With id "rwd00001" and time 3 that
// gives "rwd00001_3" and amount 30. The times keep the order given, so a board can be written
// unsorted.
std::string Board(const std::string& id, const std::string& feature, const std::vector<int>& times,
                  const std::string& gender = "all") {
  std::string entries;
  for (int t : times) {
    // JSON allows no comma after the last element, so the comma goes before every entry but the
    // first. An empty list of times gives "entries":[].
    if (!entries.empty()) entries += ",";
    entries += R"({"rewardId":")" + id + "_" + std::to_string(t) + R"(","time":)" + std::to_string(t) +
               R"(,"rewards":[{"rewardClass":"currency","itemId":"currency01","amount":)" + std::to_string(t * 10) +
               "}]}";
  }
  return "\"" + id + R"(":{"id":")" + id + R"(","gender":")" + gender + R"(","claimPerDay":1,"rewardFeature":")" +
         feature + R"(","entries":[)" + entries + "]}";
}

// Keeps the order of the entries, so comparing the result checks the order as well as the days.
std::vector<int> TimesOf(const std::vector<Entry>& entries) {
  std::vector<int> times;
  for (const auto& e : entries) times.push_back(e.time);
  return times;
}

class RewardDataContainerTest : public CommerceFixture {
 protected:
  // Every test starts from this one document. It holds no board under BoardIdWeekly, which lets
  // the first test use that id as the missing board. Board rwe00015 has the feature "Daily" with a
  // capital D, unlike the "daily" of rwe00013; the claim request test depends on that difference.
  RewardDataContainerTest() {
    const std::string document =
        R"({"rewards":{)" + Board("rwd00001", "daily", {1, 2, 3}) + "," +
        Board("rwd00003", "monthly", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) + "," +
        Board("rwd00004", "online", {600, 3600, 1800}) + "," + Board("rwe00005", "event_1year", {1}, "male") + "," +
        Board("rwe00006", "event_1year", {1, 2}, "female") + "," + Board("rwe00013", "daily", {1}) + "," +
        Board("rwe00015", "Daily", {1}) + "," + Board("rwe00016", "vip", {1, 2, 3}) + "," +
        Board("rwe00017", "online", {1}) + "," + Board("rwe00018", "weekly", {1}) + "," +
        Board("rwe00019", "matching", {1, 2}) + "," + Board("rwe00028", "bingo", {1}) + "}}";
    FeedOk(rewards, "DailyRewards", document);
  }
  RewardDataContainer rewards;
};

TEST_F(RewardDataContainerTest, BoardsAreReadAndAMissingBoardIsAFreshEmptySheet) {
  EXPECT_EQ(KeysOf(rewards), (std::vector<std::string>{"DailyRewards"}));
  const auto daily = rewards.GetRewardSheet(RewardDataContainer::BoardIdDaily);
  EXPECT_EQ(daily.id, "rwd00001");
  EXPECT_EQ(daily.claimPerDay, 1);
  EXPECT_EQ(daily.RpcFeature, "daily");
  // Stops the test here if the size is wrong, since the next lines index entry 2.
  ASSERT_EQ(daily.entries.size(), 3u);
  EXPECT_EQ(daily.entries[2].rewardId, "rwd00001_3");
  EXPECT_EQ(daily.entries[2].rewards.at(0).amount, 30);

  auto missing = rewards.GetRewardSheet(RewardDataContainer::BoardIdWeekly);
  EXPECT_TRUE(missing.entries.empty());
  EXPECT_EQ(missing.id, "");
  EXPECT_EQ(missing.gender, Gender::all);
  EXPECT_EQ(missing.claimPerDay, 0);
  // Not kept: changing one answer does not change the next.
  missing.entries.push_back(Entry{});
  // The edited sheet was a copy, so a new lookup of the same id must still give no entries.
  EXPECT_TRUE(rewards.GetRewardSheet(RewardDataContainer::BoardIdWeekly).entries.empty());
}

TEST_F(RewardDataContainerTest, MonthlyRangeIsByDayIndexBothEndsIncluded) {
  struct Case {
    int min;
    int max;
    std::vector<int> days;
  };
  // The monthly board has times 1 to 10 at indexes 0 to 9, so each day is its index plus one. The
  // range 8..20 is cut at index 9 and gives days 9 and 10, -5..0 is cut at 0 and gives day 1, and
  // the reversed range 5..2 gives nothing.
  const std::vector<Case> cases = {
      {0, 6, {1, 2, 3, 4, 5, 6, 7}}, {3, 3, {4}}, {8, 20, {9, 10}}, {5, 2, {}}, {-5, 0, {1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimesOf(rewards.GetMonthlyReward(c.min, c.max)), c.days) << c.min << ".." << c.max;
}

TEST_F(RewardDataContainerTest, EventBoardsFollowTheTableAndTheGenderOfEachCall) {
  struct Case {
    SectionEventType event;
    Gender gender;
    const char* board;  // "" for none
  };
  // Only sectionevent00015 has a board per gender here: male gives rwe00005, while both female and
  // all give rwe00006. For the other events the gender plays no part in the expected board.
  const std::vector<Case> cases = {
      {SectionEventType::sectionevent00015, Gender::male, "rwe00005"},
      {SectionEventType::sectionevent00015, Gender::female, "rwe00006"},
      {SectionEventType::sectionevent00015, Gender::all, "rwe00006"},
      {SectionEventType::sectionevent00032, Gender::male, "rwe00013"},
      {SectionEventType::sectionevent00040, Gender::all, "rwe00015"},
      {SectionEventType::sectionevent00041, Gender::all, "rwe00016"},
      {SectionEventType::sectionevent00049, Gender::all, "rwe00017"},
      {SectionEventType::sectionevent00060, Gender::all, "rwe00018"},
      {SectionEventType::sectionevent00019, Gender::all, "rwe00019"},
      {SectionEventType::sectionevent00028, Gender::female, "rwe00028"},
      {SectionEventType::sectionevent00016, Gender::all, ""},
      {SectionEventType::sectionevent00000, Gender::all, ""},
  };
  for (const auto& c : cases) {
    // The gender is set before the lookups of each case, on the same container, so a board
    // remembered from the male case would fail the female one.
    SetPlayer({}, {}, c.gender);
    const auto* sheet = rewards.GetEventRewardSheet(c.event);
    const auto entries = rewards.GetEventReward(c.event);
    // Wrapped in a string because == on a const char* would compare addresses, not text.
    if (std::string(c.board).empty()) {
      EXPECT_EQ(sheet, nullptr) << static_cast<int>(c.event);
      EXPECT_TRUE(entries.empty());
    } else {
      ASSERT_NE(sheet, nullptr) << c.board;
      EXPECT_EQ(sheet->id, c.board);
      EXPECT_EQ(entries.size(), sheet->entries.size());
    }
  }
}

TEST_F(RewardDataContainerTest, LongestOnlineDurationIsTheGreatestTime) {
  // The times are listed as 600, 3600, 1800, so taking the first or the last entry instead of the
  // greatest would fail.
  EXPECT_EQ(rewards.GetMaxOnlineRewardDurationInSecond(), 3600);
  RewardDataContainer noOnline;
  // A board that is there but has no entries gives 0, the same answer as the document without
  // boards below.
  FeedOk(noOnline, "DailyRewards", R"({"rewards":{"rwd00004":{"entries":[]}}})");
  EXPECT_EQ(noOnline.GetMaxOnlineRewardDurationInSecond(), 0);
  RewardDataContainer noBoards;
  FeedOk(noBoards, "DailyRewards", R"({"rewards":{}})");
  EXPECT_EQ(noBoards.GetMaxOnlineRewardDurationInSecond(), 0);
  EXPECT_TRUE(noBoards.GetMonthlyReward(0, 30).empty());
}

TEST_F(RewardDataContainerTest, ClaimRequestByExactFeatureText) {
  struct Case {
    SectionEventType event;
    std::int32_t rpc;          // the eNetworkApi number
    const char* errorFeature;  // nullptr: no error line
  };
  SetPlayer({}, {}, Gender::male);
  // The feature text of the event's board picks the number: daily 1056, weekly 1057, online 1059,
  // vip 1060, event_1year 1061. A text that matches none of them, or an event without a board,
  // falls back to 1058 and writes an error line.
  const std::vector<Case> cases = {
      {SectionEventType::sectionevent00032, 1056, nullptr},
      {SectionEventType::sectionevent00060, 1057, nullptr},
      {SectionEventType::sectionevent00041, 1060, nullptr},
      {SectionEventType::sectionevent00049, 1059, nullptr},
      {SectionEventType::sectionevent00015, 1061, nullptr},
      {SectionEventType::sectionevent00040, 1058, "Daily"},  // letter case differs
      {SectionEventType::sectionevent00016, 1058, ""},       // no board
  };
  for (const auto& c : cases) {
    // Made anew for each case, so that an error line from one case cannot count in the next.
    LogCapture log;
    EXPECT_EQ(static_cast<std::int32_t>(rewards.GetClaimingRewardRpc(c.event)), c.rpc) << static_cast<int>(c.event);
    // Tests the pointer, not the text: "" is not null, so the event without a board still has to
    // log the message, with nothing after the colon.
    if (c.errorFeature) {
      EXPECT_TRUE(log.Contains(std::string("There's no rpc define for reward feature: ") + c.errorFeature));
    } else {
      EXPECT_FALSE(log.Contains("There's no rpc define"));
    }
  }
}

TEST_F(RewardDataContainerTest, ANullDocumentFails) {
  RewardDataContainer empty;
  // The JSON text null converts without an error but is not received as a document, so the two
  // flags differ. The storage stays unset, and lookups then answer with an empty sheet or a null
  // pointer.
  const FeedResult result = Feed(empty, "DailyRewards", "null");
  EXPECT_TRUE(result.converted);
  EXPECT_FALSE(result.received);
  EXPECT_FALSE(empty.rewardStorage().has_value());
  EXPECT_TRUE(empty.GetRewardSheet("rwd00001").entries.empty());
  EXPECT_EQ(empty.GetEventRewardSheet(SectionEventType::sectionevent00032), nullptr);
}

}  // namespace
}  // namespace Lumaville::test
