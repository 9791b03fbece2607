// StaminaAndExpDataContainer: the base-level table by level, the 6 x 20 job table by career tier,
// club levels by position, the guarded edges of each lookup and the tables it refuses whole.
#include "data/stamina_and_exp_data_container.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/game_database.hpp"
#include "local_data_fixture.hpp"

namespace Lumaville::test {
namespace {

// Job rows of 20 entries each; entry j of tier t needs 1000 * (t + 1) + j + 1 experience. A
// reversed row lists its levels 20, 19, ..., 1.
std::string JobRows(int rows = 6, int entries = 20, int reversedRow = -1) {
  std::string text = "[";
  for (int t = 0; t < rows; ++t) {
    if (t) text += ",";
    text += "[";
    for (int j = 0; j < entries; ++j) {
      if (j) text += ",";
      // The reversed row counts down from `entries`: with 20 entries, j = 0 gives level 20 and j =
      // 19 gives level 1.
      const int level = t == reversedRow ? entries - j : j + 1;
      // Experience is worked out from the level, not from the position, so a reversed row holds
      // the same pairs in another order. Tier index 5 at level 20 gives 1000 * 6 + 20 = 6020.
      text += R"({"currentLevel":)" + std::to_string(level) + R"(,"expRequirment":)" +
              std::to_string(1000 * (t + 1) + level) + "}";
    }
    text += "]";
  }
  return text + "]";
}

// Changes the first match alone, so a fault put into the job rows lands in tier index 0. When
// `from` is absent the text comes back unchanged, and a case that expects a refusal would then be
// handed a valid table and fail.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Base rows listed out of order: levels 2, 3, 1.
constexpr const char* kBaseRows = R"([{"currentLevel":2,"expRequirment":100,"staminaCapacity":110},)"
                                  R"({"currentLevel":3,"expRequirment":400,"staminaCapacity":120},)"
                                  R"({"currentLevel":1,"expRequirment":0,"staminaCapacity":100}])";

// The two arguments are pasted in as raw JSON, which lets a case hold null elements, short rows or
// empty arrays and still pass through the real reader.
std::optional<StaminaAndExpResponse> LevelsValue(const std::string& baseRows, const std::string& jobRows) {
  return lv::json::Parse<StaminaAndExpResponse>(R"({"baseLevels":)" + baseRows + R"(,"jobLevels":)" + jobRows + "}");
}

// The container under test belongs to the GameDatabase singleton, so its tables would outlive a
// test. Resetting in both the constructor and the destructor keeps one test's levels and careers
// from reaching the next.
class StaminaAndExpDataContainerTest : public LocalDataFixture {
 protected:
  StaminaAndExpDataContainerTest() { GameDatabase::ResetForTests(); }
  ~StaminaAndExpDataContainerTest() override { GameDatabase::ResetForTests(); }

  // Taken from the database rather than built locally, because the job lookup is given a career id
  // and the tier behind it comes from the careers loaded into that same database.
  StaminaAndExpDataContainer& Levels() { return GameDatabase::Instance().StaminaAndExpDataContainer(); }
  // Has to return void for ASSERT_TRUE to compile. A failure here leaves this helper, not the test
  // that called it.
  void Careers(const char* text) {
    ASSERT_TRUE(GameDatabase::Instance().CareerMasterDataContainer().ReadStorageData(
        lv::json::Parse<CareerMasterDataContainer::CareerMap>(text)));
  }
};

TEST_F(StaminaAndExpDataContainerTest, AsksForLevelsThenClubLevels) {
  StorageRequestList requests;
  Levels().AddStaticStorageObjects(requests);
  // Fatal on a wrong count, since the next lines index both requests.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]->key(), "Levels");
  EXPECT_EQ(requests[1]->key(), "ClubLevels");
}

TEST_F(StaminaAndExpDataContainerTest, BaseLevelsAreFoundByTheirLevelAndGuardedAtBothEnds) {
  ASSERT_TRUE(Levels().GetStaminaAndExpData(LevelsValue(kBaseRows, JobRows())));
  // Three rows give a size of 4: the table is indexed by level, and index 0 stands for no level,
  // which is why level 0 finds nothing below.
  EXPECT_EQ(Levels().LevelDatas().size(), 4u);
  struct Case {
    std::int32_t level;
    std::optional<std::uint32_t> exp;
  };
  const std::vector<Case> cases = {{-1, std::nullopt}, {0, std::nullopt},   {1, 0u}, {2, 100u}, {3, 400u},
                                   {4, std::nullopt},  {1000, std::nullopt}};
  for (const auto& c : cases) {
    const LevelData* row = Levels().GetBaseLevelData(c.level);
    // Compares presence first, so an unexpected null stops the test here. The `if` below is still
    // needed, as null is the right answer for the levels outside 1 to 3.
    ASSERT_EQ(row != nullptr, c.exp.has_value()) << c.level;
    if (row) {
      EXPECT_EQ(row->expRequirment, *c.exp) << c.level;
      EXPECT_EQ(row->currentLevel, c.level);
    }
  }
  EXPECT_EQ(Levels().GetBaseLevelData(3)->staminaCapacity, 120);
}

TEST_F(StaminaAndExpDataContainerTest, JobLevelsAreReadByCareerTierAndGuarded) {
  // Tiers 1 and 6 are the first and last rows of the table, while 0 and 7 fall just outside it.
  // car_0009 is left out on purpose, to cover a career that is not known.
  Careers(R"({"car_0001":{"careerId":"car_0001","tier":1},"car_0006":{"careerId":"car_0006","tier":6},)"
          R"("car_0007":{"careerId":"car_0007","tier":7},"car_0000":{"careerId":"car_0000","tier":0}})");
  // Tier index 2 is the reversed row. No career above has tier 3, so its order is checked through
  // JobDatas at the end.
  ASSERT_TRUE(Levels().GetStaminaAndExpData(LevelsValue(kBaseRows, JobRows(6, 20, 2))));
  struct Case {
    const char* career;
    std::int32_t level;
    std::optional<std::uint32_t> exp;
  };
  // Tier t reads row t - 1: car_0006 at level 20 is the last entry of the last row, 6020. Levels
  // 0, 21 and -3 fall outside 1 to 20.
  const std::vector<Case> cases = {
      {"car_0001", 1, 1001u},        {"car_0001", 20, 1020u},        {"car_0006", 20, 6020u},
      {"car_0006", 0, std::nullopt}, {"car_0006", 21, std::nullopt}, {"car_0001", -3, std::nullopt},
      {"car_0007", 1, std::nullopt}, {"car_0000", 1, std::nullopt},  {"car_0009", 1, std::nullopt},
  };
  for (const auto& c : cases) {
    const BaseLevelData* entry = Levels().GetJobLevelData(c.career, c.level);
    ASSERT_EQ(entry != nullptr, c.exp.has_value()) << c.career << " " << c.level;
    if (entry) {
      EXPECT_EQ(entry->expRequirment, *c.exp) << c.career << " " << c.level;
    }
  }
  // The reversed row (tier index 2) is stored in level order.
  for (std::size_t j = 0; j < 20; ++j) {
    ASSERT_TRUE(Levels().JobDatas()[2][j].has_value());
    EXPECT_EQ(Levels().JobDatas()[2][j]->currentLevel, j + 1);
  }
}

TEST_F(StaminaAndExpDataContainerTest, RowsAndEntriesPastTheTableAreNotRead) {
  // The surplus is one row and two entries per row, with levels 21 and 22. They are accepted
  // because of where they stand; a level 21 among the first 20 entries is refused in the next
  // test.
  ASSERT_TRUE(Levels().GetStaminaAndExpData(LevelsValue(kBaseRows, JobRows(7, 22))));
  // The last cell of the 6 x 20 table still holds its own entry, 1000 * 6 + 20.
  EXPECT_EQ(Levels().JobDatas()[5][19]->expRequirment, 6020u);
}

TEST_F(StaminaAndExpDataContainerTest, TablesThatCannotBeBuiltAreRefusedWholeAndKeepThePreviousOnes) {
  // Loads a good table first, so that every refused read below has something to preserve.
  ASSERT_TRUE(Levels().GetStaminaAndExpData(LevelsValue(kBaseRows, JobRows())));
  struct Case {
    const char* name;
    std::string base;
    std::string jobs;
  };
  // The base faults use two rows, so level 3 is above the row count and level 0 is below the first
  // level. The commas that end the replaced job texts matter: without one, a search for level 1
  // could also match levels 10 to 19.
  const std::vector<Case> cases = {
      {"no base levels", "[]", JobRows()},
      {"base level above the row count", R"([{"currentLevel":1},{"currentLevel":3}])", JobRows()},
      {"base level 0", R"([{"currentLevel":1},{"currentLevel":0}])", JobRows()},
      {"empty base row", R"([{"currentLevel":1},null])", JobRows()},
      {"five job rows", kBaseRows, JobRows(5)},
      {"nineteen entries", kBaseRows, JobRows(6, 19)},
      {"job level 21", kBaseRows, Replaced(JobRows(), R"("currentLevel":20,)", R"("currentLevel":21,)")},
      {"job level 0", kBaseRows, Replaced(JobRows(), R"("currentLevel":1,)", R"("currentLevel":0,)")},
      {"empty job entry", kBaseRows, Replaced(JobRows(), R"({"currentLevel":1,"expRequirment":1001})", "null")},
      {"no job levels", kBaseRows, "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A table that cannot be built throws, whereas a missing value, tested after the loop, returns
    // false.
    EXPECT_THROW(Levels().GetStaminaAndExpData(LevelsValue(c.base, c.jobs)), std::invalid_argument);
    // The good table is not loaded again between cases, so a partial write by one of them would
    // show up here. Base and job tables are both checked, because a fault in one must leave the
    // other alone too.
    EXPECT_EQ(Levels().LevelDatas().size(), 4u);
    ASSERT_NE(Levels().GetBaseLevelData(3), nullptr);
    EXPECT_EQ(Levels().GetBaseLevelData(3)->expRequirment, 400u);
    EXPECT_EQ(Levels().JobDatas()[0][0]->expRequirment, 1001u);
  }
  EXPECT_FALSE(Levels().GetStaminaAndExpData(std::nullopt));
  EXPECT_EQ(Levels().JobDatas()[0][0]->expRequirment, 1001u);
}

TEST_F(StaminaAndExpDataContainerTest, ClubLevelsAreReadByPositionAndGuarded) {
  // Before any read the lookup gives null even for position 0.
  EXPECT_EQ(Levels().GetClubLevel(0), nullptr);
  ASSERT_TRUE(Levels().GetClubLevelData(lv::json::Parse<ClubLevels>(
      R"({"levels":[{"currentLevel":1,"memberCapacity":10,"rewardClubPoint":100},)"
      R"({"costs":[{"rewardClass":"currency","itemId":"currency01","amount":500}],"currentLevel":2,"memberCapacity":15}]})")));
  struct Case {
    std::int32_t position;
    std::optional<int> level;
  };
  // Positions count from 0 while the levels in this data start at 1, so position 1 holds level 2
  // and position 2 is just past the end.
  for (const Case& c : std::vector<Case>{{-1, std::nullopt}, {0, 1}, {1, 2}, {2, std::nullopt}}) {
    const ClubLevel* entry = Levels().GetClubLevel(c.position);
    ASSERT_EQ(entry != nullptr, c.level.has_value()) << c.position;
    if (entry) {
      EXPECT_EQ(entry->currentLevel, *c.level);
    }
  }
  EXPECT_EQ(Levels().GetClubLevel(1)->costs.at(0).amount, 500);

  // Without `levels` the read succeeds and leaves no table; no value at all fails.
  EXPECT_TRUE(Levels().GetClubLevelData(lv::json::Parse<ClubLevels>("{}")));
  // The two rows read earlier are gone: a value without `levels` replaces the table instead of
  // keeping it.
  EXPECT_EQ(Levels().GetClubLevel(0), nullptr);
  EXPECT_FALSE(Levels().GetClubLevelData(std::nullopt));
}

}  // namespace
}  // namespace Lumaville::test
