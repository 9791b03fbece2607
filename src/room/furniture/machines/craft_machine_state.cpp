/*
 * Decides what a craft machine shows from a stored record and a clock reading, keeping nothing
 * between calls. The interaction type comes from a chain of tests in which each one relies on the
 * earlier ones having ruled their cases out. The step comes from elapsed time against the craft's
 * length, and that step then selects the picture name.
 */
#include "room/furniture/machines/craft_machine_state.hpp"

namespace Lumaville {

const char* AnimationNameOf(FurnitureInteractType type) {
  switch (type) {
    case FurnitureInteractType::Idle: return "Idle";
    case FurnitureInteractType::Action: return "Action";
    case FurnitureInteractType::Input: return "Input";
    case FurnitureInteractType::Process: return "Process";
    case FurnitureInteractType::Reward: return "Reward";
    case FurnitureInteractType::Dirty: return "Dirty";
  }
  return "Idle";
}

// An empty item alone is not idle: a claimed craft has no item but still has its end, and must
// come out as Dirty.
bool StateChecker::IsMachineIdle(const AdvanceCraftStateData& data) { return data.itemId.empty() && !IsCraftStart(data); }

bool StateChecker::IsCraftStart(const AdvanceCraftStateData& data) { return data.craftEndAt.Year() > 1; }

// A craftEndAt in year 1 lies before the present clock and would count as finished, so
// IsCraftStart has to be asked first. The exact end moment already counts as finished.
bool StateChecker::IsCraftFinish(const AdvanceCraftStateData& data, const lv::DateTimeOffset& now) {
  return (data.craftEndAt - now).TotalSeconds() <= 0;
}

FurnitureInteractType StateChecker::GetFurnitureInteractType(const std::optional<AdvanceCraftStateData>& data,
                                                             const lv::DateTimeOffset& now) {
  if (!data || IsMachineIdle(*data)) return FurnitureInteractType::Idle;
  if (!IsCraftStart(*data)) return FurnitureInteractType::Input;
  if (!IsCraftFinish(*data, now)) return FurnitureInteractType::Process;
  return data->itemId.empty() ? FurnitureInteractType::Dirty : FurnitureInteractType::Reward;
}

MachineStep::StepCraftMachine MachineStep::GetMachineStep(const std::optional<AdvanceCraftStateData>& data,
                                                          bool hasRecipe, const lv::DateTimeOffset& now) {
  if (!data || !hasRecipe) return StepCraftMachine::None;
  const float total = static_cast<float>((data->craftEndAt - data->craftBeginAt).TotalSeconds());
  const double elapsed = (now - data->craftBeginAt).TotalSeconds();
  // The end is tested before the half, since a finished craft passes both. With a total of 600
  // seconds, 300 is still Start, 301 is Process and 600 is Reward.
  if (elapsed >= total) return StepCraftMachine::Reward;
  if (elapsed > total * 0.5) return StepCraftMachine::Process;
  return StepCraftMachine::Start;
}

std::string MachineStep::PictureName(StepCraftMachine step, const std::string& machineItemId,
                                     const std::string& craftedItemId) {
  switch (step) {
    case StepCraftMachine::Start: return machineItemId + "Start";
    case StepCraftMachine::Process: return craftedItemId + "Process";
    case StepCraftMachine::Reward: return craftedItemId + "Reward";
    case StepCraftMachine::None: break;
  }
  return std::string();
}

}  // namespace Lumaville
