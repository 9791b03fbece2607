// Character-profile, ring-bell and UI data containers, unit types and sound-effect clip names:
// the popularity walk (which stops at the first step above the count, sorted or not), fame ranks
// at the ends of their tables, the start items read again at every call, unit texts and parsing,
// and the clip names at and past the ends of the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_fixture.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/master_data_error.hpp"
#include "data/ring_bell_data_container.hpp"
#include "data/sfx_data.hpp"
#include "data/ui_data_container.hpp"
#include "data/unit_type.hpp"

namespace Lumaville::test {
namespace {

using CharacterProfileTest = ContainerFixture;

// Runs lookups against small master tables that come from two sources: local files for the
// popularity steps and the start items, and a delivered storage value for the fame ranks.
// Popularity and fame data are kept after a load and survive a failed one, while the start items
// are not kept at all and follow the file on every call. The unit and clip-name tests need no
// fixture, since those tables are fixed in code and are probed by number, inside and outside their
// range.
TEST_F(CharacterProfileTest, PopularityStepIsTheLastReachedBeforeTheFirstAboveTheCount) {
  struct Case {
    const char* steps;
    float count;
    const char* id;
  };
  const char* ascending = R"([{"id": "pop0", "point": 0}, {"id": "pop1", "point": 100}, {"id": "pop2", "point": 500}])";
  // A step is reached when the count is equal to or above its point: 100 gives pop1 and 99.5 still
  // pop0. A count below the first step, or an empty table, gives the empty id.
  const std::vector<Case> cases = {
      {ascending, 99.5f, "pop0"},
      {ascending, 100.0f, "pop1"},
      {ascending, 10000.0f, "pop2"},
      {ascending, -1.0f, ""},
      {R"([{"id": "pop10", "point": 10}])", 5.0f, ""},
      // Not sorted here: the walk stops at 500 and keeps the first id.
      {R"([{"id": "a", "point": 0}, {"id": "b", "point": 500}, {"id": "c", "point": 100}])", 300.0f, "a"},
      {"[]", 50.0f, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps << " @ " << c.count);
    files_->SetData("Data/PopularData", c.steps);
    CharacterProfileDataContainer profile;
    ASSERT_TRUE(Await(profile.InitAsync()));
    EXPECT_EQ(profile.GetCurrentPopularId(c.count), c.id);
  }
}

// The two failures are reported differently: a missing file makes InitAsync return false, while a
// null row throws MasterDataError out of the task.
TEST_F(CharacterProfileTest, MissingFileFailsAndNullStepThrowsBothKeepingTheSteps) {
  CharacterProfileDataContainer profile;
  EXPECT_FALSE(Await(profile.InitAsync()));
  EXPECT_FALSE(profile.PopularDatas().has_value());
  EXPECT_EQ(profile.GetCurrentPopularId(1000.0f), "");

  files_->SetData("Data/PopularData", R"([{"id": "pop0", "point": 0}])");
  ASSERT_TRUE(Await(profile.InitAsync()));
  // The row before the null is valid and would also match a count of 1, so getting "pop0" at the
  // end shows that no part of the rejected table was taken over.
  files_->SetData("Data/PopularData", R"([{"id": "x", "point": 0}, null])");
  auto task = profile.InitAsync();
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_THROW(task.GetResult(), MasterDataError);
  files_->Remove("Data/PopularData");
  EXPECT_FALSE(Await(profile.InitAsync()));
  EXPECT_EQ(profile.GetCurrentPopularId(1.0f), "pop0");
}

// The three tables hold three, one and zero rows, so the same rank can be valid for one kind of
// house and out of range for another.
constexpr const char* kFame = R"({
  "PlayerFame": [{"Point": 0, "Name": "p0"}, {"Point": 100, "Name": "p1"}, {"Point": 900, "Name": "p2",
                 "Rewards": [{"rewardClass": "item", "itemId": "cht10001__", "amount": 1}]}],
  "ClubFame": [{"Point": 0, "Name": "c0"}],
  "CoupleFame": []
})";

using RingBellTest = ContainerFixture;

TEST_F(RingBellTest, FameRanksByKindOfHouseAndRank) {
  RingBellDataContainer ringBell;
  ASSERT_TRUE(Deliver(ringBell, "RingABells", kFame));
  struct Case {
    SegmentType segment;
    std::int32_t rank;
    const char* name;  // null: no entry
  };
  // The rank is a zero-based index into the table of that kind of house. With three player rows, 2
  // is the last valid rank and 3 gives null; the single club row makes rank 1 invalid there.
  // Negative ranks and segments without a table give null as well.
  const std::vector<Case> cases = {
      {SegmentType::MyRoom, -1, nullptr}, {SegmentType::MyRoom, 0, "p0"},
      {SegmentType::MyRoom, 2, "p2"},     {SegmentType::MyRoom, 3, nullptr},
      {SegmentType::MyRoom, -7, nullptr}, {SegmentType::MyClub, 0, "c0"},
      {SegmentType::MyClub, 1, nullptr},  {SegmentType::MaritalHouse, 0, nullptr},
      {SegmentType::System, 0, nullptr},  {static_cast<SegmentType>(9), 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.segment) << "/" << c.rank);
    const FameReward* reward = ringBell.GetFameReward(c.segment, c.rank);
    if (c.name == nullptr) {
      EXPECT_EQ(reward, nullptr);
    } else {
      ASSERT_NE(reward, nullptr);
      EXPECT_EQ(reward->Name, c.name);
    }
  }
  // A segment without a table gives null, but the couple table exists and is merely empty, so it
  // gives a valid pointer to an empty list. Callers can tell the two apart.
  EXPECT_EQ(ringBell.GetFameRewards(SegmentType::System), nullptr);
  ASSERT_NE(ringBell.GetFameRewards(SegmentType::MaritalHouse), nullptr);
  EXPECT_TRUE(ringBell.GetFameRewards(SegmentType::MaritalHouse)->empty());
  EXPECT_EQ(ringBell.GetFameReward(SegmentType::MyRoom, 2)->Rewards.at(0).itemId, "cht10001__");
}

TEST_F(RingBellTest, AbsentOrMalformedValueFailsAndKeepsTheTables) {
  RingBellDataContainer ringBell;
  EXPECT_EQ(ringBell.GetFameRewards(SegmentType::MyRoom), nullptr) << "nothing before a load";
  EXPECT_EQ(ringBell.fameData(), nullptr);
  ASSERT_TRUE(Deliver(ringBell, "RingABells", kFame));
  // Both a null value and a row whose Point is text are refused, and the three player rows from
  // the good delivery stay readable.
  EXPECT_FALSE(Deliver(ringBell, "RingABells", "null"));
  EXPECT_FALSE(Deliver(ringBell, "RingABells", R"({"PlayerFame": [{"Point": "many"}]})"));
  ASSERT_NE(ringBell.fameData(), nullptr);
  EXPECT_EQ(ringBell.fameData()->PlayerFame.size(), 3u);
  EXPECT_EQ(ringBell.GetFameReward(SegmentType::MyRoom, 1)->Point, 100);
}

TEST_F(RingBellTest, FameTablesReadInEitherSpelling) {
  RingBellDataContainer ringBell;
  // Member names are accepted with a small or a capital first letter, decided for each member
  // separately: the couple row mixes "point" with "Name" and still reads 20.
  ASSERT_TRUE(Deliver(ringBell, "RingABells", R"({
    "playerFame": [{"point": 0, "name": "p0"}, {"point": 100, "rewardId": "rrb1", "trophyId": "trp1", "name": "p1",
                    "rewards": [{"rewardClass": "currency", "itemId": "currency01", "amount": 5}]}],
    "clubFame": [{"Point": 0, "Name": "c0"}],
    "CoupleFame": [{"point": 20, "Name": "m0"}]
  })"));
  const FameReward* reached = ringBell.GetFameReward(SegmentType::MyRoom, 1);
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->Point, 100);
  EXPECT_EQ(reached->RewardId, "rrb1");
  EXPECT_EQ(reached->TrophyId, "trp1");
  EXPECT_EQ(reached->Name, "p1");
  ASSERT_EQ(reached->Rewards.size(), 1u);
  EXPECT_EQ(reached->Rewards[0].amount, 5);
  EXPECT_EQ(ringBell.GetFameReward(SegmentType::MyClub, 0)->Name, "c0");
  EXPECT_EQ(ringBell.GetFameReward(SegmentType::MaritalHouse, 0)->Point, 20);
}

using UiDataTest = ContainerFixture;

TEST_F(UiDataTest, StartItemsAreReadAgainAtEveryCall) {
  UiDataContainer ui;
  files_->SetData("Data/GameData/CreateCharacterData", R"([{"itemId": "chr10001__"}, {"itemId": "clw10002__"}])");
  EXPECT_EQ(ui.GetCreateCharacterStartPartItems(), (std::vector<std::string>{"chr10001__", "clw10002__"}));
  files_->SetData("Data/GameData/CreateCharacterData", R"([{"itemId": "cup20001__"}])");
  // The load count is taken just before the call, so exactly one more load proves that the file is
  // read again and not answered from a cache.
  const int loads = files_->Loads();
  EXPECT_EQ(ui.GetCreateCharacterStartPartItems(), (std::vector<std::string>{"cup20001__"}));
  EXPECT_EQ(files_->Loads(), loads + 1);

  // A null row, an object in place of the list and a numeric id all raise MasterDataError, as does
  // a missing file further down. This getter reports failure only by throwing; there is no empty
  // list to check for.
  for (const char* bad : {"[null]", "{}", "[{\"itemId\": 5}]"}) {
    files_->SetData("Data/GameData/CreateCharacterData", bad);
    EXPECT_THROW(static_cast<void>(ui.GetCreateCharacterStartPartItems()), MasterDataError) << bad;
  }
  files_->Remove("Data/GameData/CreateCharacterData");
  EXPECT_THROW(static_cast<void>(ui.GetCreateCharacterStartPartItems()), MasterDataError);
}

TEST(UnitTypeTest, TextsAndTitleKeysByNumber) {
  struct Case {
    std::uint32_t number;
    const char* text;
    const char* key;
  };
  // Number 10 is the "none" value and has empty texts, just like the numbers past the end. The key
  // for Fame doesn't follow the unit_title_ pattern, so keys can't be built from the unit's text.
  const std::vector<Case> cases = {
      {0, "", ""},
      {1, "Times", "unit_title_times"},
      {2, "Duration", "unit_title_duration"},
      {8, "Level", "unit_title_level"},
      {9, "Fame", "club_info_rep"},
      {10, "", ""},
      {11, "", ""},
      {0xFFFFFFFFu, "", ""},
  };
  for (const auto& c : cases) {
    const UnitType unit = UnitType::At(c.number);
    EXPECT_EQ(unit.ToString(), c.text) << c.number;
    EXPECT_EQ(unit.GetTitleLocalizedKey(), c.key) << c.number;
    // The number is kept as given, even 0xFFFFFFFF, and only the text lookups treat it as unknown.
    EXPECT_EQ(static_cast<std::uint32_t>(unit), c.number);
  }
  EXPECT_EQ(UnitType::Fame, UnitType(9));
  EXPECT_EQ(UnitType().type, 0u);
}

TEST(UnitTypeTest, ParsingIsExactAndTheEmptyTextIsNone) {
  struct Case {
    const char* text;
    bool parsed;
    std::uint32_t number;
  };
  // Matching is exact in case and spaces. The empty text is a successful parse to 10, while the
  // word "None" fails, so the result 10 alone doesn't tell success from failure; the returned flag
  // does.
  const std::vector<Case> cases = {
      {"Duration", true, 2}, {"duration", false, 10}, {"", true, 10},     {"Moon", true, 7},
      {"Fame ", false, 10},  {"None", false, 10},     {"Times", true, 1},
  };
  for (const auto& c : cases) {
    // Starting from Times shows that a failed parse overwrites the output with 10 and doesn't
    // leave the old value standing.
    UnitType unit = UnitType::Times;
    EXPECT_EQ(UnitType::TryParse(c.text, unit), c.parsed) << '"' << c.text << '"';
    EXPECT_EQ(unit.type, c.number) << '"' << c.text << '"';
  }
}

TEST(SfxDataTest, ClipNamesAtAndBeyondTheEndsOfTheTable) {
  // Several numbers may share a clip: 18 and 19 both give "rotateItem", 21 and 25 both "success".
  // Names are compared to the letter, including the capitals in "VoteOut" and "DuckHIt". The last
  // entry is 71, so 72 and -1 give the empty name.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "confirm"},
      {17, "placeItem"},
      {18, "rotateItem"},
      {19, "rotateItem"},
      {20, "deleteItem"},
      {21, "success"},
      {22, "fail"},
      {23, "crafting"},
      {24, "wheelTick"},
      {25, "success"},
      {26, "cardShuffle"},
      {34, "babyGhostSpawn"},
      {35, "doorKnock_v3"},
      {36, "swordSlash"},
      {39, "useMysticItem"},
      {40, "code_success"},
      {41, "code_fail"},
      {42, "voting"},
      {43, "VoteOut"},
      {54, "DuckHIt"},
      {61, "CardFlip"},
      {62, "transform_smoke"},
      {69, "partygame_scan"},
      {70, "partygame_scream"},
      {71, "bellring"},
      {72, ""},
      {-1, ""},
  };
  for (const auto& [number, clip] : cases) {
    EXPECT_EQ(SfxData::GetSfxName(static_cast<SfxEnum>(number)), clip) << number;
  }
}

}  // namespace
}  // namespace Lumaville::test
