// The plots as the machines read them: a plot's state from its record at the edges of growing,
// starving, ripeness and protection, and the answered plots put into the room's plant states.
#include "minigame/farming/plant_execute.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "room/function/room_states.hpp"

namespace Lumaville {
namespace {

// Every plot time below is an offset from this fixed instant, and FarmingStateOf receives the same
// instant as its now. An offset of 0 is therefore an exact tie that does not depend on the wall
// clock.
const lv::DateTimeOffset kNow = lv::DateTimeOffset::FromUnixTimeSeconds(1'798'347'600);

// The offsets are seconds from kNow, negative for the past. Hunger begins with the planting, and
// collectedAt stays unset unless asked for. The second test recognises an untouched plot by the
// resultId set here.
PlantStateData Plot(double begin, double ripe, double hungryEnd, double protectedEnd, bool collected = false) {
  PlantStateData plot;
  plot.seedId = "fip00001__";
  plot.resultId = "mat00003__";
  plot.plantBeginAt = kNow.AddSeconds(begin);
  plot.hungryBeginAt = kNow.AddSeconds(begin);
  plot.plantRipeAt = kNow.AddSeconds(ripe);
  plot.hungryEndAt = kNow.AddSeconds(hungryEnd);
  plot.protectedEndAt = kNow.AddSeconds(protectedEnd);
  if (collected) plot.collectedAt = kNow.AddSeconds(-1);
  return plot;
}

TEST(FarmingStateOf, ThePlotsRecordGivesItsState) {
  PlantStateData unplanted;
  struct Case {
    const char* name;
    std::optional<PlantStateData> plot;
    FarmingState state;
  };
  // Two rows pin the ties: a hunger end at 0 is already dead, and a ripeness at 0 is already ripe.
  // With ripeness at -10 and hunger ending at -5 the plot ripened first, so it lives, and its
  // protection, over at -1, makes it unProtect. The collected row repeats the protected row's
  // times, so only collectedAt changes the result.
  const std::vector<Case> cases = {
      {"no record", std::nullopt, FarmingState::idle},
      {"an empty record", unplanted, FarmingState::idle},
      {"growing", Plot(-10, 100, 50, 200), FarmingState::growing},
      {"starved before ripeness", Plot(-100, 100, -1, 200), FarmingState::dead},
      {"starving this second", Plot(-100, 100, 0, 200), FarmingState::dead},
      {"ripe, protected", Plot(-100, -10, 50, 30), FarmingState::protect},
      {"ripe, hunger after ripeness does not count", Plot(-100, -10, -5, -1), FarmingState::unProtect},
      {"ripe this second", Plot(-100, 0, 50, 30), FarmingState::protect},
      {"collected", Plot(-100, -10, 50, 30, true), FarmingState::dead},
  };
  for (const Case& c : cases) EXPECT_EQ(FarmingStateOf(c.plot, kNow), c.state) << c.name;

  // The states seed, young and grow come from none of the records above, so their grouping is
  // checked only here. Growing and harvest must stay disjoint, and idle and dead belong to
  // neither.
  for (FarmingState s : {FarmingState::seed, FarmingState::young, FarmingState::grow, FarmingState::growing}) {
    EXPECT_TRUE(IsGrowingState(s));
    EXPECT_FALSE(IsHarvestState(s));
  }
  for (FarmingState s : {FarmingState::protect, FarmingState::unProtect, FarmingState::harvest}) {
    EXPECT_TRUE(IsHarvestState(s));
    EXPECT_FALSE(IsGrowingState(s));
  }
  for (FarmingState s : {FarmingState::idle, FarmingState::dead}) {
    EXPECT_FALSE(IsHarvestState(s) || IsGrowingState(s)) << "nothing for either machine";
  }
}

TEST(PlantExecute, TheAnsweredPlotsReplaceTheirsInTheRoom) {
  RoomPlantState plants(nullptr, nullptr);
  plants.TrySetOrInitailizePlantAreaDatas(RoomPlantState::PlantMap{{"a", Plot(-10, 100, 50, 200)},
                                                                    {"b", Plot(-10, 100, 50, 200)}});
  const std::vector<PlantResponseData> answer = lv::json::Parse<std::vector<PlantResponseData>>(
      R"([{"furnitureId":"a","action":3,"areaPlant":{"seedId":"fip00001__","resultId":"x"}},)"
      R"({"furnitureId":"c","action":3,"areaPlant":{"seedId":"fip00001__","resultId":"first"}},)"
      R"({"furnitureId":"c","action":3,"areaPlant":{"seedId":"fip00001__","resultId":"second"}},)"
      R"({"furnitureId":"d","action":3}])");
  // The refused code has to go first: the next check reads the resultId that plot "a" was built
  // with, which the accepted call below overwrites with "x".
  EXPECT_FALSE(PlantExecute::UpdatePlantDataAndArea(11, answer, &plants)) << "a single plot's code";
  EXPECT_EQ(plants.GetPlantStateData("a")->resultId, "mat00003__");

  ASSERT_TRUE(PlantExecute::UpdatePlantDataAndArea(17, answer, &plants));
  EXPECT_EQ(plants.GetPlantStateData("a")->resultId, "x");
  EXPECT_EQ(plants.GetPlantStateData("b")->resultId, "mat00003__") << "a plot not answered stays";
  EXPECT_EQ(plants.GetPlantStateData("c")->resultId, "second") << "the later entry of a plot";
  EXPECT_FALSE(plants.GetPlantStateData("d")) << "an entry without a state";
  EXPECT_FALSE(PlantExecute::UpdatePlantDataAndArea(15, answer, nullptr)) << "outside a room";
}

}  // namespace
}  // namespace Lumaville
