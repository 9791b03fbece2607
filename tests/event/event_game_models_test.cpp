// The event games' models: the scratch card's dressing over many seeded deals (one line of the
// prize, distinct fillers, no line for the last prize), the dice board's loop and node tiers and its
// variants, and the matching page's view of the new-year record over its sheet.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "data/game_database.hpp"
#include "engine/random.hpp"
#include "event/games/dice_event_component.hpp"
#include "event/games/matching_card_datas.hpp"
#include "event/games/scratch_card_deal.hpp"
#include "player/player_data.hpp"

namespace Lumaville::Event {
namespace {

using Match = ScratchCardDeal::MatchType;

// Works out which cells of the 3x3 board, numbered row by row from 0, should hold the prize for a
// match type and focus cell. Focus 5 gives 2, 5, 8 for Vertical and 3, 4, 5 for Horizontal.
// Match::None gives an empty set.
std::set<int> LineOf(Match match, int focus, const std::vector<int>& cells) {
  std::set<int> expected;
  for (int cell = 0; cell < 9; ++cell) {
    if (match == Match::Vertical && cell % 3 == focus % 3) expected.insert(cell);
    if (match == Match::Horizontal && cell / 3 == focus / 3) expected.insert(cell);
  }
  if (match == Match::Cross) {
    const std::set<int> left{0, 4, 8};
    const std::set<int> right{2, 4, 6};
    // The focus alone does not settle the diagonal, because the centre lies on both, so the dealt
    // cells choose it. Cells that are neither diagonal are compared with the left one and still
    // fail in the caller.
    return std::set<int>(cells.begin(), cells.end()) == right ? right : left;
  }
  return expected;
}

TEST(ScratchCardDeal, EveryDealShowsThePrizeOnOneLineAndDistinctFillers) {
  // A fixed seed makes the run repeatable. The 3000 deals cycle through seven prizes, about 428
  // deals for a prize, which gives the tallies at the end room to meet each match type.
  lv::engine::Random::InitState(71);
  std::map<Match, int> matches;
  for (int deal = 0; deal < 3000; ++deal) {
    const int prize = deal % 7;  // 0: a reward not in the list; 1: the last prize, no line
    const ScratchCardDeal card = ScratchCardDeal::Deal(prize);
    std::vector<int> fillers;
    for (int cell = 0; cell < 9; ++cell) {
      const int symbol = card.patterns[static_cast<std::size_t>(cell)];
      const bool onLine = std::find(card.rewardCells.begin(), card.rewardCells.end(), cell) != card.rewardCells.end();
      if (onLine) {
        EXPECT_EQ(symbol, prize);
      } else {
        EXPECT_GE(symbol, 1);
        EXPECT_LE(symbol, 9);
        fillers.push_back(symbol);
      }
    }
    // The set drops duplicates, so the sizes agree only when no filler symbol repeats.
    EXPECT_EQ(std::set<int>(fillers.begin(), fillers.end()).size(), fillers.size()) << "fillers differ";
    // With no line, nine distinct fillers between 1 and 9 must use each symbol once, symbol 1
    // included. The check below that no filler equals the prize would therefore fail here, which
    // is why this case leaves the loop early.
    if (prize == 1) {
      EXPECT_TRUE(card.rewardCells.empty());
      EXPECT_EQ(fillers.size(), 9u);
      continue;
    }
    EXPECT_EQ(std::count(fillers.begin(), fillers.end(), prize), 0) << "no filler takes the prize symbol";
    ASSERT_EQ(card.rewardCells.size(), 3u);
    EXPECT_EQ(std::set<int>(card.rewardCells.begin(), card.rewardCells.end()), LineOf(card.match, card.focus, card.rewardCells));
    if (card.match == Match::Cross) {
      const std::set<int> cells(card.rewardCells.begin(), card.rewardCells.end());
      // Corners 0 and 8 sit on the left diagonal. Cell 1 lies on neither, and the test pins it to
      // the left one.
      if (card.focus == 0 || card.focus == 1 || card.focus == 8) {
        EXPECT_EQ(cells, (std::set<int>{0, 4, 8}));
      }
      // Corners 2 and 6 sit on the right diagonal, and the edge cells 3 and 7, which lie on
      // neither, are pinned to it as well.
      if (card.focus == 2 || card.focus == 3 || card.focus == 6 || card.focus == 7) {
        EXPECT_EQ(cells, (std::set<int>{2, 4, 6}));
      }
      // None is borrowed here as a tally key for centre crosses that hold cell 0. The key is free
      // for this: prize 1 has already left the loop, and a three-cell card whose match is None
      // fails against LineOf's empty set.
      if (card.focus == 4) matches[cells.count(0) ? Match::None : Match::Cross] += 1;  // left / right from the centre
    }
    matches[card.match] += 1;
  }
  EXPECT_GT(matches[Match::Vertical], 0);
  EXPECT_GT(matches[Match::Horizontal], 0);
  EXPECT_GT(matches[Match::Cross], 0);
  EXPECT_GT(matches[Match::None], 0) << "a cross from the centre takes either diagonal";
}

// Deal draws from a shared generator, so the seed is set again before the second deal; otherwise
// that deal would go on from where the first one stopped.
TEST(ScratchCardDeal, TheSameSeedDealsTheSameCardAndRewardsMapToPatterns) {
  lv::engine::Random::InitState(5);
  const ScratchCardDeal first = ScratchCardDeal::Deal(4);
  lv::engine::Random::InitState(5);
  const ScratchCardDeal again = ScratchCardDeal::Deal(4);
  EXPECT_EQ(first.patterns, again.patterns);

  // The master list reversed: the last master reward has pattern 1.
  const std::vector<BaseReward> reversed{{"currency", "currency01", 50}, {"currency", "currency01", 200},
                                         {"item", "con00001__", 3}};
  // The pattern is the one-based position in the reversed list: the first entry gives 1 and the
  // third gives 3. That leaves 0 free to mean that no entry matches in class, item and amount.
  EXPECT_EQ(ScratchCardDeal::GetCardPatternFromRewardAmount(reversed, {"currency", "currency01", 50}), 1);
  EXPECT_EQ(ScratchCardDeal::GetCardPatternFromRewardAmount(reversed, {"item", "con00001__", 3}), 3);
  EXPECT_EQ(ScratchCardDeal::GetCardPatternFromRewardAmount(reversed, {"item", "con00001__", 2}), 0) << "amount differs";
  EXPECT_EQ(ScratchCardDeal::SpriteName(7), "card_pattern_07");
}

TEST(DiceBoard, TheLoopWrapsAndNodesShowTheirTier) {
  // A section without a sheet: the loop's numbers alone.
  DicePanelData data(SectionEventType::sectionevent00001, 12);
  EXPECT_EQ(data.nodeCount, 13);
  // With a loop of 12, stepping on from 11 gives 12, then 1 rather than 13, then 2. Passing true
  // stores the new position, while passing false returns the following one and leaves ClaimCount
  // as it was.
  data.ClaimCount = 11;
  std::vector<int> walk;
  for (int step = 0; step < 3; ++step) walk.push_back(data.GetNextClaimCount(true));
  EXPECT_EQ(walk, (std::vector<int>{12, 1, 2}));
  EXPECT_EQ(data.ClaimCount, 2);
  EXPECT_EQ(data.GetNextClaimCount(false), 3);
  EXPECT_EQ(data.ClaimCount, 2) << "a look ahead moves nothing";

  RewardDataContainer::RewardEntry entry;
  entry.rewards = {{"currency", "currency01", 300}, {"currency", "currency01", 150}, {"currency", "currency01", 50}};
  data.ClaimDatas = std::make_shared<Event1YearMap>();
  struct Case {
    std::optional<int> claims;
    std::int64_t shown;
  };
  // GetReward(3) looks up its claims under key 2, one below the node number. No entry under that
  // key shows the first reward (300), counts 1 and 4 the second (150), and 5 the third (50). A
  // stored 0 is not the same as no entry: it shows 50, not 300.
  for (const Case& c : {Case{std::nullopt, 300}, Case{1, 150}, Case{4, 150}, Case{5, 50}, Case{0, 50}}) {
    data.ClaimDatas->Clear();
    if (c.claims) data.ClaimDatas->Set(2, EventClaimCount{*c.claims});
    const std::optional<BaseReward> reward = data.GetReward(3, entry);
    ASSERT_TRUE(reward);
    // The -1 appears only in the failure message, where it marks the case without an entry.
    EXPECT_EQ(reward->amount, c.shown) << (c.claims ? *c.claims : -1);
  }
  // Dropping the whole map is a different case from the cleared map above, and both must lead to
  // the first reward.
  data.ClaimDatas.reset();
  EXPECT_EQ(data.GetReward(3, entry)->amount, 300) << "no claim record at all: the first reward";
}

TEST(DiceBoard, TheVariantsOfTheTwoSections) {
  EXPECT_EQ(DiceEventComponent::Instance(), nullptr) << "no dice page";
  // IsEnoughCostItem is static and can be called without a page, so it must answer false here
  // rather than reach through a null instance.
  EXPECT_FALSE(DiceEventComponent::IsEnoughCostItem()) << "no variant: the roll stays disabled";
  const std::unique_ptr<DiceEventComponent> hunt = DiceEventComponent::Create(SectionEventType::sectionevent00049);
  ASSERT_NE(hunt, nullptr);
  EXPECT_TRUE(hunt->NodeImageKeys().empty());
  EXPECT_EQ(hunt->CharacterYOffset(), 45.0f);
  EXPECT_EQ(hunt->IconCostumeName(), "sectionevent00049_costume");
  EXPECT_EQ(hunt->GetTooltipType(), TooltipType::sectionevent00049);
  const std::unique_ptr<DiceEventComponent> anniversary = DiceEventComponent::Create(SectionEventType::sectionevent00002);
  ASSERT_NE(anniversary, nullptr);
  EXPECT_EQ(anniversary->CharacterYOffset(), 30.0f);
  // at() throws if the Special node has no image, so a missing key fails the test instead of
  // adding an empty entry.
  EXPECT_EQ(anniversary->NodeImageKeys().at(DiceNodeType::Special), "Event[checkin02]");
  EXPECT_EQ(DiceEventComponent::Create(SectionEventType::sectionevent00007), nullptr) << "another section has no variant";
}

// The new-year sheet of three boards of five pairs ("rwe00019_01" to "_15", time 1 to 15, mint 10 x
// time each) and the player's record, without the world.
class MatchingCardDatasTest : public ::testing::Test {
 protected:
  // Writes the sheet as JSON text and passes it through the parser into the shared game database.
  // Time 9, for example, becomes "rwe00019_09" with an amount of 90.
  MatchingCardDatasTest() {
    std::string entries;
    for (int time = 1; time <= 15; ++time) {
      // The comma goes in front of each entry but the first, since JSON allows no trailing comma.
      if (!entries.empty()) entries += ",";
      const std::string id = std::string("rwe00019_") + (time < 10 ? "0" : "") + std::to_string(time);
      entries += R"({"rewardId":")" + id + R"(","time":)" + std::to_string(time) +
                 R"(,"rewards":[{"rewardClass":"currency","itemId":"currency01","amount":)" + std::to_string(10 * time) + "}]}";
    }
    GameDatabase::Instance().RewardDataContainer().ReadStorageData(lv::json::Parse<RewardDataContainer::RewardStorage>(
        R"({"rewards":{"rwe00019":{"id":"rwe00019","gender":"all","rewardFeature":"matching","entries":[)" + entries + "]}}}"));
  }
  // The database and the player data are shared statics that outlive the fixture. Resetting them
  // keeps this sheet and record out of the tests that follow.
  ~MatchingCardDatasTest() override {
    GameDatabase::ResetForTests();
    PlayerData::ResetForTests();
  }
  // Puts a new object in the player's data instead of editing the old one. The record is taken by
  // value, so the caller's copy stays usable. A MatchingCardDatas built earlier is brought up to
  // date with UpdateData afterwards.
  void SetRecord(EventNewYear2025Data record) {
    if (!PlayerData::PlayerInfo.Activity) PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
    PlayerData::PlayerInfo.Activity->EventNewYear2025 = std::make_shared<EventNewYear2025Data>(std::move(record));
  }
};

TEST_F(MatchingCardDatasTest, CardsReadTheirRewardsAndAFinishedBoardMovesOn) {
  EventNewYear2025Data record;
  record.CurrentSet = 2;
  record.CardIds = {0, -1, 3, 4, 0, -1, -1, -1, -1, -1};
  record.RevealCards = {0, 4};
  record.PendingCard = "2";
  SetRecord(record);
  MatchingCardDatas datas(SectionEventType::sectionevent00019, 5, 2);
  EXPECT_EQ(datas.cardCount, 10);
  EXPECT_EQ(datas.RewardSheetId, "rwe00019");
  EXPECT_EQ(datas.MatchingRewards.size(), 15u);
  ASSERT_TRUE(datas.GetReward(0));
  // The entry index is (set - 1) * 5 + pair: (2 - 1) * 5 + 0 = 5, the sixth entry. Card 2 holds
  // pair 3, so it gets index 8, the ninth entry.
  EXPECT_EQ(datas.GetReward(0)->rewardId, "rwe00019_06") << "board 2, pair 0";
  EXPECT_EQ(datas.GetReward(2)->rewardId, "rwe00019_09");
  EXPECT_FALSE(datas.GetReward(1)) << "a card the record does not give";
  EXPECT_FALSE(datas.GetReward(10)) << "past the record";
  EXPECT_TRUE(datas.IsPending(2));
  EXPECT_FALSE(datas.IsPending(0));
  EXPECT_TRUE(datas.IsClaimed(4));
  EXPECT_FALSE(datas.IsClaimed(2));
  // Fifteen entries at five pairs a board make three boards, so board 2 has one after it.
  EXPECT_TRUE(datas.HasNextSet());

  // Before the first board: board 1 in the text, no card with a reward.
  record = EventNewYear2025Data{};
  record.CardIds = std::vector<std::int32_t>(10, 0);
  SetRecord(record);
  datas.UpdateData(false);
  EXPECT_FALSE(datas.GetReward(0)) << "CurrentSet 0 looks before the first entry";

  // A complete board 2 while board 3 exists: cleared locally, one set on.
  record.CurrentSet = 2;
  record.RevealCards = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  SetRecord(record);
  // The constructor itself moves a finished board on, with no separate UpdateData call.
  MatchingCardDatas finished(SectionEventType::sectionevent00019, 5, 2);
  ASSERT_TRUE(finished.EventData);
  EXPECT_EQ(finished.EventData->CurrentSet, 3);
  EXPECT_TRUE(finished.EventData->RevealCards.empty());
  // Board 3 is not dealt yet. If the zeros in CardIds were kept, card 0 would count as pair 0 of
  // board 3 and show "rwe00019_11".
  EXPECT_FALSE(finished.GetReward(0));
  // The last board complete stays revealed.
  record.CurrentSet = 3;
  // SetRecord was given a copy, so the local record still has its ten revealed cards although the
  // stored one was cleared. With no fourth board, UpdateData must leave them alone.
  SetRecord(record);
  datas.UpdateData(false);
  EXPECT_FALSE(datas.HasNextSet());
  EXPECT_EQ(datas.EventData->RevealCards.size(), 10u);
  EXPECT_EQ(datas.EventData->CurrentSet, 3);
  const auto components = datas.GenerateMachineCardComponents(nullptr, nullptr);
  ASSERT_EQ(components.size(), 10u);
  EXPECT_TRUE(components[9]->IsClaimed);
  EXPECT_EQ(components[9]->Index, 9);
}

}  // namespace
}  // namespace Lumaville::Event
