#pragma once
// What an advanced craft machine shows and does, read from its stored state: the interaction type
// (StateChecker: idle, filling its materials, crafting, holding its item, dirty) and the step of a
// running craft (MachineStep: the first half, the second half, finished), both against a given
// clock so that they read the same on every client.
#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "data/records/craft_machine_records.hpp"

namespace Lumaville {

// The member's name is also the name of the machine's animation state.
enum class FurnitureInteractType : std::int32_t { Idle = 0, Action = 1, Input = 2, Process = 3, Reward = 4, Dirty = 5 };
const char* AnimationNameOf(FurnitureInteractType type);

class StateChecker {
 public:
  // Idle without a state or an item and a start; Input while the craft has not started; Process
  // until it ends; then Reward while the item waits, Dirty once it is claimed.
  static FurnitureInteractType GetFurnitureInteractType(const std::optional<AdvanceCraftStateData>& data,
                                                        const lv::DateTimeOffset& now);
  static bool IsMachineIdle(const AdvanceCraftStateData& data);
  // The craft has an end: craftEndAt is set (its year is above 1).
  static bool IsCraftStart(const AdvanceCraftStateData& data);
  static bool IsCraftFinish(const AdvanceCraftStateData& data, const lv::DateTimeOffset& now);
};

class MachineStep {
 public:
  enum class StepCraftMachine : std::int32_t { None = 0, Start = 1, Process = 2, Reward = 3 };

  static constexpr const char* ProcessParticleName = "056_machine_craft_processing";
  static constexpr const char* FinishParticleName = "057_machine_craft_finish";

  // None without a state or a recipe for its item (hasRecipe); otherwise Reward once the craft time
  // is over, Process after its half, Start before.
  static StepCraftMachine GetMachineStep(const std::optional<AdvanceCraftStateData>& data, bool hasRecipe,
                                         const lv::DateTimeOffset& now);
  // The sprite a step shows: the machine's own item id + "Start", the crafted item id + "Process"
  // or + "Reward"; "" for None.
  static std::string PictureName(StepCraftMachine step, const std::string& machineItemId,
                                 const std::string& craftedItemId);
};

}  // namespace Lumaville
