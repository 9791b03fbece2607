// PlayerDataContainer: stat rows by level at the table's ends, the experience arrays, hot-spring
// outfits, the palette index and its type texts, and the initialisation steps.
#include "data/player_data_container.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/player_asset_hooks.hpp"
#include "data/default_animation.hpp"
#include "local_data_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

using Container = PlayerDataContainer;

// Feeds local data files to the container, runs its initialisation and queries the tables through
// the getters. Each initialisation reads the files as they stand at that moment, so a test changes
// a file first and runs InitAsync afterwards. An unreadable player file gives false with a log
// line and leaves the earlier tables in place, whereas a missing animation table or a failing
// colour loader surfaces as an exception. The animation table and the colour loader are static
// state shared by all containers, so they have to be reset between tests.
std::string StatRows(const std::vector<std::vector<long long>>& rows) {
  std::string text = "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) text += ",";
    // A row needs four numbers in this order: {2, 100, 50, 110} is level 2, base 100, career 50,
    // stamina cap 110.
    text += R"({"level":)" + std::to_string(rows[i][0]) + R"(,"baseExp":)" + std::to_string(rows[i][1]) +
            R"(,"careerExp":)" + std::to_string(rows[i][2]) + R"(,"staminaCap":)" + std::to_string(rows[i][3]) + "}";
  }
  return text + "]";
}

// The outfits are keyed by gender text, and there is no entry for "all", which is why that lookup
// finds nothing.
constexpr const char* kOnsen = R"({"male":{"costumes":{"upper":"sbd10001__"},"info":{"gender":"male"},"skin":""},)"
                               R"("female":{"costumes":{"upper":"sbd20001__"},"info":{"gender":"female"}}})";
// Two rows with identical contents (both kept), appearance and costume, default and neon.
constexpr const char* kPalettes = R"([
  {"paletteId":"p1","code":"ffffff","type":"appearance","colorPaletteType":"Default"},
  {"paletteId":"p1","code":"ffffff","type":"appearance","colorPaletteType":"Default"},
  {"paletteId":"p2","code":"000000","type":"costume","colorPaletteType":1},
  {"paletteId":"n1","code":"39ff14","type":"appearance","colorPaletteType":"Neon"}
])";

// Gives every test a complete set of the files that InitAsync reads, so a test only replaces or
// removes the one it is about.
class PlayerDataContainerTest : public LocalDataFixture {
 protected:
  PlayerDataContainerTest() {
    assets_->SetData(Container::PlayerStatDataPath, StatRows({{1, 0, 0, 100}, {2, 100, 50, 110}, {3, 400, 200, 120}}));
    assets_->SetData(Container::OnsenAvatarDataPath, kOnsen);
    assets_->SetData(Container::ColorPalettetDataPath, kPalettes);
    assets_->SetData(DefaultAnimation::AvatarAnimationsKey,
                     R"({"AvatarAnimations":[{"animationTypeData":{"type":"Idle"},"animationId":"idle_front"}]})");
  }
  // The animation table is static and outlives the container, so without this reset one test's
  // rows would still be loaded in the next.
  ~PlayerDataContainerTest() override { DefaultAnimation::ResetForTests(); }
};

// Everything here comes from local files, so no storage key is requested. Before the first load
// the getters answer with null, nullopt or an empty list and don't throw.
TEST_F(PlayerDataContainerTest, AsksForNoStorageKey) {
  Container container;
  StorageRequestList requests;
  container.AddStaticStorageObjects(requests);
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(container.PlayerStatDatas().has_value());
  EXPECT_EQ(container.GetPlayerStatDataByLevel(1), nullptr);
  EXPECT_TRUE(container.GetBaseExpArray().empty());
}

TEST_F(PlayerDataContainerTest, StatRowsByLevelAtBothEndsOfTheTable) {
  struct Case {
    const char* name;
    std::vector<std::vector<long long>> rows;
    std::int32_t level;
    std::optional<std::int32_t> found;  // the level of the row found
  };
  const std::vector<std::vector<long long>> small = {{1, 0, 0, 100}, {2, 100, 50, 110}, {3, 400, 200, 120}};
  const std::vector<std::vector<long long>> sparse = {{10, 0, 0, 100}, {20, 1, 1, 100}, {30, 2, 2, 100}};
  // The level is held against the number of rows first and against the rows' own levels only after
  // that. At or past the count the last row is returned, at zero or below the first, and in
  // between the row with exactly that level. In the sparse table, level 3 equals the row count and
  // gives the row of level 30, while level 2 is searched for and not found.
  const std::vector<Case> cases = {
      {"at the row count", small, 3, 3},
      {"past the row count", small, 4, 3},
      {"far past", small, 100, 3},
      {"inside", small, 2, 2},
      {"zero", small, 0, 1},
      {"negative", small, -5, 1},
      {"no row of that level", sparse, 2, std::nullopt},
      {"row count of a sparse table", sparse, 3, 30},
      {"empty table", {}, 1, std::nullopt},
      {"empty table, level 0", {}, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    assets_->SetData(Container::PlayerStatDataPath, StatRows(c.rows));
    // A fresh container per case keeps a row of the previous table from answering for this one.
    Container container;
    ASSERT_TRUE(Run(container.InitAsync()));
    const PlayerStatData* row = container.GetPlayerStatDataByLevel(c.level);
    ASSERT_EQ(row != nullptr, c.found.has_value());
    if (row) {
      EXPECT_EQ(row->level, *c.found);
    }
  }
}

// A row counts for the career list when both experience values are zero or both are non-zero.
// Level 1 (0, 0) gives 0, levels 2 and 3 drop out, level 4 gives 50 and level 5 gives 70. The base
// list keeps all five rows, so the two arrays can differ in length and an index in one doesn't
// point to the same level in the other.
TEST_F(PlayerDataContainerTest, CareerExpLeavesOutRowsWithExactlyOneZero) {
  assets_->SetData(Container::PlayerStatDataPath,
               StatRows({{1, 0, 0, 1}, {2, 100, 0, 1}, {3, 0, 50, 1}, {4, 100, 50, 1}, {5, 70, 70, 1}}));
  Container container;
  ASSERT_TRUE(Run(container.InitAsync()));
  EXPECT_EQ(container.GetCareerExpArray(), (std::vector<std::int64_t>{0, 50, 70}));
  EXPECT_EQ(container.GetBaseExpArray(), (std::vector<std::int64_t>{0, 100, 0, 100, 70}));
}

TEST_F(PlayerDataContainerTest, OnsenOutfitsByGender) {
  Container container;
  ASSERT_TRUE(Run(container.InitAsync()));
  ASSERT_NE(container.GetOnsenDataByGender(Gender::male), nullptr);
  EXPECT_EQ(container.GetOnsenDataByGender(Gender::female)->info.gender, Gender::female);
  EXPECT_EQ(container.GetOnsenDataByGender(Gender::all), nullptr);
}

TEST_F(PlayerDataContainerTest, PalettesByTypeTextAndItemType) {
  Container container;
  ASSERT_TRUE(Run(container.InitAsync()));
  struct Case {
    const char* type;
    ItemType itemType;
    std::vector<std::string> ids;  // empty: none
  };
  // A type text may be a name or a number, so "Neon" and "2" select the same list. Text that
  // doesn't parse, such as "neon" in the wrong case or the empty text, falls back to Default and
  // finds both p1 rows. The number 7 does parse but has no palettes, so it gets nothing instead of
  // the fallback.
  const std::vector<Case> cases = {
      {"Neon", ItemType::appearance, {"n1"}},       {"2", ItemType::appearance, {"n1"}},
      {"neon", ItemType::appearance, {"p1", "p1"}}, {"", ItemType::appearance, {"p1", "p1"}},
      {"Default", ItemType::costume, {"p2"}},       {"Neon", ItemType::costume, {}},
      {"Unknown", ItemType::appearance, {}},        {"7", ItemType::appearance, {}},
  };
  for (const auto& c : cases) {
    const auto* list = container.GetColorPalettetDatasByItemType(c.type, c.itemType);
    std::vector<std::string> ids;
    if (list) {
      for (const auto& palette : *list) ids.push_back(palette->paletteId);
    }
    EXPECT_EQ(ids, c.ids) << '"' << c.type << '"';
    // A type without palettes answers with null, not with an empty list, so callers have to test
    // the pointer before they iterate.
    EXPECT_EQ(list != nullptr, !c.ids.empty()) << '"' << c.type << '"';
  }
}

TEST_F(PlayerDataContainerTest, SplitKeepsEqualEntriesButNotTheSameEntryTwice) {
  Container container;
  auto a = std::make_shared<const ColorPalettetData>(
      ColorPalettetData{"a", "", "", "", {}, ItemType::appearance, {}, ColorPalettetType::Default});
  auto copy = std::make_shared<const ColorPalettetData>(*a);
  // Duplicates are recognised by pointer, not by content: the second a is dropped, while copy
  // stays although its fields are equal.
  container.SplitColorPalettetType({a, copy, a});
  const auto* list = container.GetColorPalettetDatasByItemType("Default", ItemType::appearance);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0], a);
  EXPECT_EQ((*list)[1], copy);
  // A new split replaces the index.
  container.SplitColorPalettetType({});
  EXPECT_EQ(container.GetColorPalettetDatasByItemType("Default", ItemType::appearance), nullptr);
}

TEST_F(PlayerDataContainerTest, AMissingFileIsFalseAndKeepsEveryTable) {
  struct Case {
    const char* name;
    std::string_view key;
    const char* text;  // none: missing
  };
  const std::vector<Case> cases = {
      {"no stat file", Container::PlayerStatDataPath, nullptr},
      {"no onsen file", Container::OnsenAvatarDataPath, nullptr},
      {"no palette file", Container::ColorPalettetDataPath, nullptr},
      {"palette file not JSON", Container::ColorPalettetDataPath, "[{"},
      {"onsen keyed by an unknown gender", Container::OnsenAvatarDataPath, R"({"robot":{}})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    assets_->SetData(Container::PlayerStatDataPath, StatRows({{1, 0, 0, 100}, {2, 100, 50, 110}, {3, 400, 200, 120}}));
    assets_->SetData(Container::OnsenAvatarDataPath, kOnsen);
    assets_->SetData(Container::ColorPalettetDataPath, kPalettes);
    Container container;
    ASSERT_TRUE(Run(container.InitAsync()));
    // A valid but different stat file makes a partial update visible: if the new stats were stored
    // before the onsen or palette file failed, the table would have one row instead of three.
    assets_->SetData(Container::PlayerStatDataPath, StatRows({{1, 5, 5, 5}}));
    // A null text stands for a missing file and removes the key; any other text replaces the
    // file's content.
    if (c.text) {
      assets_->SetData(c.key, c.text);
    } else {
      assets_->Remove(c.key);
    }
    // The capture starts after the good load, so the message can only come from the failing one.
    lv::test::LogCapture log;
    EXPECT_FALSE(Run(container.InitAsync()));
    EXPECT_TRUE(
        log.Contains("PlayerDataContainer: the local data file " + std::string(c.key) + " is missing or unreadable"));
    ASSERT_TRUE(container.PlayerStatDatas().has_value());
    EXPECT_EQ(container.PlayerStatDatas()->size(), 3u);
    EXPECT_NE(container.GetOnsenDataByGender(Gender::male), nullptr);
    EXPECT_NE(container.GetColorPalettetDatasByItemType("Neon", ItemType::appearance), nullptr);
  }
}

TEST_F(PlayerDataContainerTest, InitLoadsTheAvatarAnimationTableAndFailsWithoutOne) {
  Container container;
  ASSERT_TRUE(Run(container.InitAsync()));
  EXPECT_EQ(DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None),
            "idle_front");
  // Without this reset the table loaded by the first container would still be there, and the
  // missing file might go unnoticed.
  DefaultAnimation::ResetForTests();
  assets_->Remove(DefaultAnimation::AvatarAnimationsKey);
  Container fresh;
  auto task = fresh.InitAsync();
  // The task is driven to its end without taking the result, so the exception stays inside it
  // until GetResult, where the next line expects it.
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_THROW((void)task.GetResult(), std::logic_error);
}

}  // namespace
}  // namespace Lumaville::test

namespace Lumaville::test {
namespace {

// The tables await the in-game colours after the local files, and fail with them.
TEST_F(PlayerDataContainerTest, TheColoursAreAwaitedAfterTheFilesAndTheirFailureFailsTheTables) {
  // The loader is static, so this guard clears it on entry and again on exit, even when a failed
  // ASSERT leaves the test early.
  struct ColourHooks {
    ColourHooks() { PlayerAssetHooks::ResetForTests(); }
    ~ColourHooks() { PlayerAssetHooks::ResetForTests(); }
  } hooks;
  Container container;
  ASSERT_TRUE(Run(container.InitAsync())) << "without a loader nothing is loaded and the tables load";

  // The loader lambda captures nothing, so it reports through static locals, which it can use
  // without a capture. They keep their values if the test is repeated in one process, hence the
  // explicit assignments below.
  static int calls = 0;
  static bool palettesSeen = false;
  static const Container* seen = nullptr;
  calls = 0;
  seen = &container;
  PlayerAssetHooks::SetInGameColorLoader([]() -> lv::engine::Task<void> {
    ++calls;
    palettesSeen = seen->GetColorPalettetDatasByItemType("Neon", ItemType::appearance) != nullptr;
    co_return;
  });
  ASSERT_TRUE(Run(container.InitAsync()));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(palettesSeen) << "the files are read first";

  PlayerAssetHooks::SetInGameColorLoader([]() -> lv::engine::Task<void> {
    // The co_return after the throw is never reached, but it makes the lambda a coroutine, so the
    // exception travels in the task to whoever awaits it.
    throw std::runtime_error("the colour asset does not load");
    co_return;
  });
  EXPECT_THROW(Run(container.InitAsync()), std::runtime_error) << "the colours' failure reaches the database";
}

}  // namespace
}  // namespace Lumaville::test
