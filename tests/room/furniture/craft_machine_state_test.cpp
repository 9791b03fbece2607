// A craft machine's interaction type through its cycle (idle, filling, crafting, holding its item,
// dirty) and the step a running craft shows by time.
#include "room/furniture/machines/craft_machine_state.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Lumaville {
namespace {

// A fixed moment stands in for the clock, so the exact-second boundaries below give the same
// result on each run.
const lv::DateTimeOffset kNow = lv::DateTimeOffset::FromUnixTimeSeconds(1'798'347'600);

// Builds a stored state from an end given in seconds relative to kNow. The begin is counted back
// from the end, so the end must be set first: an endIn of 1 with the default length gives an end
// at kNow + 1 s and a begin at kNow - 99 s. With nullopt both times keep their default values,
// which the tests use for a craft that was not started.
AdvanceCraftStateData Machine(const std::string& itemId, std::optional<std::int64_t> endIn, std::int64_t length = 100) {
  AdvanceCraftStateData data;
  data.itemId = itemId;
  if (endIn) {
    data.craftEndAt = kNow.AddSeconds(static_cast<double>(*endIn));
    data.craftBeginAt = data.craftEndAt.AddSeconds(static_cast<double>(-length));
  }
  return data;
}

TEST(StateChecker, TheCycleReadsFromTheStoredState) {
  AdvanceCraftStateData yearOne = Machine("fit00001__", std::nullopt);
  // The end lies an hour past the first instant of year 1, so comparing with that exact instant
  // would not be enough to recognise a craft that has not started.
  yearOne.craftEndAt = lv::DateTimeOffset::FromUnixTimeSeconds(-62'135'596'800 + 3600);  // 0001-01-01 01:00
  struct Case {
    const char* name;
    std::optional<AdvanceCraftStateData> data;
    FurnitureInteractType type;
  };
  // The item id and the craft end together decide the type. The end is inclusive: one second left
  // is still Process, zero left is already Reward. Claiming empties the item id but leaves the
  // past end in place, which is what tells Dirty from Idle.
  const std::vector<Case> cases = {
      {"no stored state", std::nullopt, FurnitureInteractType::Idle},
      {"no item and no craft", Machine("", std::nullopt), FurnitureInteractType::Idle},
      {"a recipe being filled", Machine("fit00001__", std::nullopt), FurnitureInteractType::Input},
      {"a craft end in year 1 has not started", yearOne, FurnitureInteractType::Input},
      {"crafting", Machine("fit00001__", 1), FurnitureInteractType::Process},
      {"finished this second", Machine("fit00001__", 0), FurnitureInteractType::Reward},
      {"finished, the item waits", Machine("fit00001__", -50), FurnitureInteractType::Reward},
      {"finished and claimed", Machine("", -50), FurnitureInteractType::Dirty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StateChecker::GetFurnitureInteractType(c.data, kNow), c.type) << c.name;
  }
  EXPECT_STREQ(AnimationNameOf(FurnitureInteractType::Dirty), "Dirty");
}

TEST(MachineStep, AHundredSecondCraftStartsThenProcessesThenRewards) {
  // A craft that began at kNow and lasts 100 s, read at these seconds after its begin.
  const AdvanceCraftStateData craft = Machine("fit00001__", 100);
  struct Case {
    double at;
    MachineStep::StepCraftMachine step;
  };
  using S = MachineStep::StepCraftMachine;
  // The first half includes its last second: 50 of 100 s is still Start and 51 is Process. Reward
  // begins exactly at 100 and does not expire.
  for (const Case& c : std::vector<Case>{{0, S::Start}, {50, S::Start}, {51, S::Process}, {99, S::Process},
                                         {100, S::Reward}, {400, S::Reward}}) {
    EXPECT_EQ(MachineStep::GetMachineStep(craft, true, kNow.AddSeconds(c.at)), c.step) << c.at << " s";
  }
  EXPECT_EQ(MachineStep::GetMachineStep(craft, false, kNow), S::None) << "an item without a recipe";
  EXPECT_EQ(MachineStep::GetMachineStep(std::nullopt, true, kNow), S::None);

  // Start is pictured with the second argument's id, Process and Reward with the third's, and None
  // gives an empty name.
  EXPECT_EQ(MachineStep::PictureName(S::Start, "fii00003__", "fit00001__"), "fii00003__Start");
  EXPECT_EQ(MachineStep::PictureName(S::Process, "fii00003__", "fit00001__"), "fit00001__Process");
  EXPECT_EQ(MachineStep::PictureName(S::Reward, "fii00003__", "fit00001__"), "fit00001__Reward");
  EXPECT_EQ(MachineStep::PictureName(S::None, "fii00003__", "fit00001__"), "");
}

}  // namespace
}  // namespace Lumaville
