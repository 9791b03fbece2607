// The room's plant and craft-machine states as dictionaries by piece: absent until loaded, partial
// replacement keeping the other entries, an empty update dropping them all, and the cleaning of a
// machine that only touches an entry already there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "room/function/room_states.hpp"

namespace Lumaville {
namespace {

// Fills in the seed id alone, since that is the field by which the tests tell one plot's entry
// from another; the rest keep their defaults.
PlantStateData Seed(const std::string& seedId) {
  PlantStateData data;
  data.seedId = seedId;
  return data;
}

TEST(RoomPlantStateTest, ReplacingSomePlotsKeepsTheOthersAndAnEmptyUpdateDropsThemAll) {
  RoomPlantState plants(nullptr, nullptr);
  EXPECT_FALSE(plants.AreaPlantDict().has_value()) << "absent until the first load";
  EXPECT_FALSE(plants.GetPlantStateData("a").has_value());

  // "c" enters through the load and is missing from the update below, so the count of 3 is this
  // entry kept plus "a" and "b" added.
  RoomPlantState::PlantMap first;
  first["c"] = Seed("seed-c");
  plants.TrySetOrInitailizePlantAreaDatas(first);
  RoomPlantState::PlantMap update;
  update["a"] = Seed("seed-a");
  update["b"] = Seed("seed-b");
  plants.ReplacePlantAreaDatas(update);
  ASSERT_TRUE(plants.AreaPlantDict().has_value());
  EXPECT_EQ(plants.AreaPlantDict()->size(), 3u);
  EXPECT_EQ(plants.GetPlantStateData("c")->seedId, "seed-c") << "an entry the update lacks stays";

  // The update still holds "b" with its old value, so "a" is the entry that changes. Removing "b"
  // then leaves "a" and "c"; removing an unknown plot does nothing and raises no error.
  update["a"] = Seed("seed-a2");
  plants.ReplacePlantAreaDatas(update);
  EXPECT_EQ(plants.GetPlantStateData("a")->seedId, "seed-a2");
  plants.TryRemovePlantStateData("b");
  plants.TryRemovePlantStateData("no-such-plot");
  EXPECT_EQ(plants.AreaPlantDict()->size(), 2u);

  // An empty map does not mean "no changes" here, unlike a merge: it clears the dictionary. A
  // caller with nothing to update must not pass one.
  plants.ReplacePlantAreaDatas(RoomPlantState::PlantMap());
  EXPECT_TRUE(plants.AreaPlantDict()->empty());
  // One entry goes back in first, as the next check would otherwise pass on a dictionary that was
  // already empty.
  plants.ReplacePlantAreaData("d", Seed("seed-d"));
  plants.ReplacePlantAreaDatas(std::nullopt);
  EXPECT_TRUE(plants.AreaPlantDict()->empty()) << "none drops every entry too";
  plants.TrySetOrInitailizePlantAreaDatas(std::nullopt);
  EXPECT_TRUE(plants.AreaPlantDict().has_value()) << "an empty dictionary, no longer absent";
}

TEST(RoomCraftStateTest, CleaningAMachineTouchesOnlyAnEntryThatExists) {
  RoomCraftState crafts(nullptr);
  // Cleaning before any load must not create the dictionary, because absent means "not loaded
  // yet".
  crafts.CleanItemForAdvanceCraftStateData("m-1");
  EXPECT_FALSE(crafts.AreaCraftMachineDict().has_value());

  AdvanceCraftStateData machine;
  machine.itemId = "mat00001__";
  machine.amount = 4;
  // A real end time, so that the comparison with a default one further down shows that cleaning
  // reset it.
  machine.craftEndAt = lv::DateTimeOffset::Parse("2026-12-27T15:00:00+07:00");
  crafts.UpdateCraftMachineData("m-1", machine);
  crafts.CleanItemForAdvanceCraftStateData("m-2");
  EXPECT_EQ(crafts.AreaCraftMachineDict()->size(), 1u) << "no entry is added";
  crafts.CleanItemForAdvanceCraftStateData("m-1");
  const std::optional<AdvanceCraftStateData> cleaned = crafts.GetCraftMachineData("m-1");
  ASSERT_TRUE(cleaned.has_value());
  EXPECT_EQ(cleaned->itemId, "");
  EXPECT_EQ(cleaned->craftEndAt, lv::DateTimeOffset());
  EXPECT_EQ(cleaned->amount, 4) << "the other fields stay";

  // No data empties the dictionary but leaves it present, unlike the absent state at the start of
  // the test.
  crafts.UpdateCraftMachineDatas(std::nullopt);
  ASSERT_TRUE(crafts.AreaCraftMachineDict().has_value());
  EXPECT_TRUE(crafts.AreaCraftMachineDict()->empty());
}

}  // namespace
}  // namespace Lumaville
