#pragma once
// What an advanced craft machine shows and does, read from its stored state: the interaction type
// (StateChecker: idle, filling its materials, crafting, holding its item, dirty) and the step of a
// running craft (MachineStep: the first half, the second half, finished), both against a given
// clock so that they read the same on every client.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "data/records/craft_machine_records.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/widgets_fwd.hpp"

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

class BaseFurnitureObject;

// Also the step display of one machine: the process effect while the craft runs (a picture of
// the step on it) and the finish effect once it is over, under the interaction's object. A running
// craft is followed once a second until it finishes; every new display cancels the last one.
class MachineStep {
 public:
  enum class StepCraftMachine : std::int32_t { None = 0, Start = 1, Process = 2, Reward = 3 };

  static constexpr const char* ProcessParticleName = "056_machine_craft_processing";
  static constexpr const char* FinishParticleName = "057_machine_craft_finish";
  static constexpr lv::engine::Vector3 ProcessParticlePos{0.0f, 2.0f, 0.0f};
  static constexpr int StepCheckIntervalMS = 1000;

  MachineStep(BaseFurnitureObject* furniture, lv::engine::Transform* particleContainer);
  ~MachineStep();
  MachineStep(const MachineStep&) = delete;
  MachineStep& operator=(const MachineStep&) = delete;

  // Starts following the craft (not awaited); an earlier loop is cancelled first.
  static void ShowMachineStep(const std::shared_ptr<MachineStep>& step, AdvanceCraftStateData data);
  void Dispose();
  void ClearFinishParticle();
  void ClearProcessParticle();
  void TryCancel();
  lv::engine::GameObject* ProcessParticle() const { return processParticle.Get(); }
  lv::engine::GameObject* FinishParticle() const { return finishParticle.Get(); }
  // The step last shown (None before any, and after Dispose).
  StepCraftMachine ShownStep() const { return shownStep_; }
  // The picture last put on an effect ("" before any).
  const std::string& ShownPicture() const { return shownPicture_; }
  bool IsFollowing() const { return cts.has_value(); }

  // None without a state or a recipe for its item (hasRecipe); otherwise Reward once the craft time
  // is over, Process after its half, Start before.
  static StepCraftMachine GetMachineStep(const std::optional<AdvanceCraftStateData>& data, bool hasRecipe,
                                         const lv::DateTimeOffset& now);
  // The sprite a step shows: the machine's own item id + "Start", the crafted item id + "Process"
  // or + "Reward"; "" for None.
  static std::string PictureName(StepCraftMachine step, const std::string& machineItemId,
                                 const std::string& craftedItemId);

 private:
  static lv::engine::Task<void> StepLoop(std::shared_ptr<MachineStep> self, AdvanceCraftStateData data,
                                         lv::engine::CancellationToken token);
  void SetupByStep(StepCraftMachine step, const std::string& itemId);
  void SetProcessParticle();
  void SetFinishParticle();
  void SetPicture(lv::engine::GameObject* effect, const std::string& picture);

  lv::engine::Ref<BaseFurnitureObject> furniture;
  lv::engine::Ref<lv::engine::Transform> particleContainer;
  lv::engine::Ref<lv::engine::GameObject> processParticle;
  lv::engine::Ref<lv::engine::GameObject> finishParticle;
  std::optional<lv::engine::CancellationTokenSource> cts;
  StepCraftMachine shownStep_ = StepCraftMachine::None;
  std::string shownPicture_;
};

}  // namespace Lumaville
