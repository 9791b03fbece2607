// The step display of an advanced craft machine (MachineStep's effects and its once-a-second loop).
#include <utility>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/interactable_object_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/machines/craft_machine_state.hpp"
#include "room/room_town.hpp"
#include "ui/effects/particle_factory.hpp"

namespace Lumaville {

namespace {

// Looks the item up among the advanced craft data; without an entry GetMachineStep answers None.
bool HasRecipe(const std::string& itemId) {
  return RoomTown::Database().InteractableObjectDataContainer().GetAdvanceCraftDatasByItemId(itemId) != nullptr;
}

}  // namespace

MachineStep::MachineStep(BaseFurnitureObject* furniture, lv::engine::Transform* particleContainer)
    : furniture(furniture), particleContainer(particleContainer) {}

MachineStep::~MachineStep() { Dispose(); }

// The old loop is cancelled before the new source replaces its own, so two loops never drive the
// same effects. The new loop shares ownership of the step, which therefore outlives its other
// owners until the loop ends.
void MachineStep::ShowMachineStep(const std::shared_ptr<MachineStep>& step, AdvanceCraftStateData data) {
  if (!step) return;
  step->TryCancel();
  step->cts.emplace();
  StepLoop(step, std::move(data), step->cts->Token()).Forget();
}

lv::engine::Task<void> MachineStep::StepLoop(std::shared_ptr<MachineStep> self, AdvanceCraftStateData data,
                                             lv::engine::CancellationToken token) {
  // The record is a copy and the recipe is looked up once, so a later change to the stored craft
  // is seen only through a new ShowMachineStep call.
  const std::optional<AdvanceCraftStateData> state(data);
  const bool hasRecipe = HasRecipe(data.itemId);
  StepCraftMachine previous = StepCraftMachine::None;
  while (!token.IsCancellationRequested()) {
    const StepCraftMachine step = GetMachineStep(state, hasRecipe, TimeUtils::Now());
    if (step != previous) {
      previous = step;
      self->SetupByStep(step, data.itemId);
      if (step == StepCraftMachine::Reward) break;
      // After a change the step is read again without waiting; once it matches the previous one,
      // the loop goes on to the delay.
      continue;
    }
    co_await lv::engine::Delay(StepCheckIntervalMS, false, token);
  }
  // A finished loop lets go of its source, unless a newer display owns it already.
  if (!token.IsCancellationRequested() && self->cts) self->cts.reset();
}

// Start and Process share one process effect and differ only in its picture, while Reward swaps
// that effect for the finish effect. The picture is set last because the effect must exist first.
void MachineStep::SetupByStep(StepCraftMachine step, const std::string& itemId) {
  if (step == StepCraftMachine::None) return;
  const BaseFurnitureObject* machine = furniture.Get();
  const std::string machineItemId = machine != nullptr ? machine->ItemId : std::string();
  const std::string picture = PictureName(step, machineItemId, itemId);
  shownStep_ = step;
  if (step == StepCraftMachine::Reward) {
    ClearProcessParticle();
    SetFinishParticle();
    // The machine is fetched again and checked, as the piece may be gone while its step display is
    // still running.
    if (BaseFurnitureObject* piece = furniture.Get()) piece->PlayAnimation("Reward");
    SetPicture(finishParticle.Get(), picture);
    return;
  }
  SetProcessParticle();
  SetPicture(processParticle.Get(), picture);
}

void MachineStep::SetPicture(lv::engine::GameObject* effect, const std::string& picture) {
  shownPicture_ = picture;
  if (effect != nullptr) ParticleFactory::SetParticleSprite(effect, picture, 0);
}

void MachineStep::SetProcessParticle() {
  // An effect already in place is kept, so moving from Start to Process changes the picture
  // without generating a second one. Without a container there is nothing to hang it on.
  if (processParticle || particleContainer.Get() == nullptr) return;
  processParticle = ParticleFactory::GenerateParticle(ProcessParticleName, ProcessParticlePos, particleContainer.Get(),
                                                      lv::engine::Vector3::one());
}

void MachineStep::SetFinishParticle() {
  if (finishParticle || particleContainer.Get() == nullptr) return;
  finishParticle = ParticleFactory::GenerateParticle(FinishParticleName, ProcessParticlePos, particleContainer.Get(),
                                                     lv::engine::Vector3::one());
}

// The handle is emptied after the effect goes back to the factory, so a second call returns
// nothing twice and the next SetProcessParticle generates a new one.
void MachineStep::ClearProcessParticle() {
  if (lv::engine::GameObject* effect = processParticle.Get()) ParticleFactory::ReturnParticle(effect);
  processParticle = nullptr;
}

void MachineStep::ClearFinishParticle() {
  if (lv::engine::GameObject* effect = finishParticle.Get()) ParticleFactory::ReturnParticle(effect);
  finishParticle = nullptr;
}

void MachineStep::TryCancel() {
  if (!cts) return;
  // Cancel comes while the source still exists, so the loop holding its token is told to stop
  // before the source is dropped.
  cts->Cancel();
  cts.reset();
}

// May run more than once, as the destructor calls it again: returned effects and a dropped source
// are skipped. The last picture name stays.
void MachineStep::Dispose() {
  ClearFinishParticle();
  ClearProcessParticle();
  TryCancel();
  shownStep_ = StepCraftMachine::None;
}

}  // namespace Lumaville
