/*
 * Runs a machine's tap from the local check through the request to the answer, with an overlay
 * shown while the request is open. Both machines share this flow and differ by their Kind record.
 * ActivateFurnitureAction starts SendAsync, which leaves a MachineWaiter in the kind's slot and
 * starts the time-out; the answer, a failed send and the time-out all end in HandleResponse. The
 * piece can be destroyed during a wait, so the coroutines hold a Ref and fetch the machine again
 * after each co_await.
 */
#include "minigame/farming/plot_machines.hpp"

#include <utility>

#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "net/realtime/network_service.hpp"
#include "net/realtime/op_code_executors.hpp"
#include "protocol/match_codes.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/function/room_states.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/layout/segment_spawner.hpp"
#include "room/room_manager.hpp"
#include "room/room_town.hpp"
#include "ui/effects/particle_factory.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

namespace {

// Hands the executor's answer to the machine, if it is still there.
class MachineWaiter final : public IMachineRequester {
 public:
  explicit MachineWaiter(lv::engine::Ref<PlotMachine> machine) : machine_(std::move(machine)) {}
  void HandleResponse(bool success, std::optional<std::string> plantResponsesJson) override {
    PlotMachine* machine = machine_.Get();
    if (machine == nullptr) return;
    std::optional<PlantResponses> answer;
    if (success && plantResponsesJson && *plantResponsesJson != "null") {
      // An exception let through here would skip the machine's HandleResponse and leave it waiting
      // until the time-out. Unreadable, missing or "null" data keeps the success flag, so the
      // machine plays its success effect with no plots or rewards to apply.
      try {
        answer = lv::json::Parse<PlantResponses>(*plantResponsesJson);
      } catch (const std::exception& e) {
        lv::engine::Debug::LogWarning(std::string("The plots' answer does not read: ") + e.what());
      }
    }
    machine->HandleResponse(success, std::move(answer));
  }
  PlotMachine* Machine() const { return machine_.Get(); }

 private:
  lv::engine::Ref<PlotMachine> machine_;
};

// The slot may be empty or hold another machine's waiter, so the owner is compared before a
// machine clears it.
bool WaitsIn(const std::shared_ptr<IMachineRequester>& slot, const PlotMachine* machine) {
  const auto* waiter = dynamic_cast<const MachineWaiter*>(slot.get());
  return waiter != nullptr && waiter->Machine() == machine;
}

}  // namespace

// The child object is created inside the matching cases, so a piece with another function gets no
// empty "Interaction" child.
FurnitureInteraction* PlotMachine::TryAttach(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager) {
  if (furniture.RawData == nullptr) return nullptr;
  PlotMachine* machine = nullptr;
  lv::engine::GameObject* holder = nullptr;
  switch (furniture.RawData->masterItem.ItemFunction().SubItemFunction) {
    case Function::SubItemFunction::harvestmachine:
      holder = lv::engine::GameObject::Create("Interaction", furniture.transform());
      machine = holder->AddComponent<HarvestMachine>();
      break;
    case Function::SubItemFunction::watermachine:
      holder = lv::engine::GameObject::Create("Interaction", furniture.transform());
      machine = holder->AddComponent<WaterMachine>();
      break;
    default:
      return nullptr;
  }
  return RestingFurniture::Bind(furniture, manager, *holder, machine);
}

// The slot is shared by all harvest machines but separate from the water machines' slot, so one
// machine of each kind can wait at the same time.
HarvestMachine::HarvestMachine()
    : PlotMachine(Kind{static_cast<std::int32_t>(OpCodeConst::OpCodePlantHarvestAll), "harvest_not_found",
                       "harvest_success", HarvestParticleName, true, &IsHarvestState,
                       &PlantOpCodeExecute::HarvestMachineWaitingResponse}) {}

// With showRewards false the rewards are not displayed, though ShowSuccessAsync still passes them
// to the player's data.
WaterMachine::WaterMachine()
    : PlotMachine(Kind{static_cast<std::int32_t>(OpCodeConst::OpCodePlantWaterAll), "water_not_found", "water_success",
                       WaterParticleName, false, &IsGrowingState, &PlantOpCodeExecute::WaterMachineWaitingResponse}) {}

void PlotMachine::Init() {
  IntializePayload();
  FurnitureInteraction::Init();
}

// Filled at Init and not refreshed by a tap, so a request carries the owner, club, zone and
// channel of that moment. The furniture id is left empty because the request covers the room's
// plots and not one piece. Without a club the group id is empty too.
void PlotMachine::IntializePayload() {
  plantPayload.userId = LevelController::GetOwnerSegmentId();
  plantPayload.furnitureId.clear();
  const std::shared_ptr<PlayerClubInfo>& club = PlayerData::ClubInfo();
  plantPayload.groupId = club ? club->ClubUid : std::string();
  plantPayload.areaId = AreaData::CurrentZoneId;
  plantPayload.channelId = AreaData::CurrentChannel;
}

bool PlotMachine::HasPlotToTend(const lv::DateTimeOffset& now) const {
  LevelController* level = RoomTown::Level();
  if (level == nullptr || !level->RoomManager.RoomPlantState) return false;
  const std::optional<RoomPlantState::PlantMap>& plots = level->RoomManager.RoomPlantState->AreaPlantDict();
  if (!plots) return false;
  SegmentSpawner* spawner = level->RoomManager.SegmentSpawner();
  if (spawner == nullptr) return false;
  for (const auto& [furnitureId, plot] : *plots) {
    // The plant map can hold a record whose piece is not in the room; it must not count as work
    // for the machine.
    if (spawner->FurnitureManager().GetObjectById(furnitureId) == nullptr) continue;
    if (kind_.accepts(FarmingStateOf(plot, now))) return true;
  }
  return false;
}

void PlotMachine::ActivateFurnitureAction() {
  if (!HasPlotToTend(TimeUtils::Now())) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(kind_.notFoundKey), nullptr);
    EndExecuteInteraction();
    return;
  }
  // From here every way out has to hide the overlay: SendAsync does it if the machine went during
  // the send, OnDestroy if it goes while waiting, and HandleResponse otherwise.
  RoomTown::Overlays().ShowAlphaOverlay();
  SendAsync(lv::engine::Ref<PlotMachine>(this), lv::json::WriteText(plantPayload)).Forget();
}

lv::engine::Task<void> PlotMachine::SendAsync(lv::engine::Ref<PlotMachine> self, std::string payload) {
  const std::int64_t code = self.Get()->kind_.code;
  std::optional<std::string> body(std::move(payload));
  std::string currentMatch;
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, body, currentMatch);
  PlotMachine* machine = self.Get();
  if (machine == nullptr) {
    // The piece went while the request was sent: nothing waits for the answer any more.
    RoomTown::Overlays().HideAlphaOverlay();
    co_return;
  }
  if (!sent) {
    machine->HandleResponse(false, std::nullopt);
    co_return;
  }
  // The slot is the kind's: a second machine that sends takes it over.
  *machine->kind_.waitingSlot = std::make_shared<MachineWaiter>(self);
  machine->waiting_ = true;
  // Each request gets a new source, because the token of an earlier one was cancelled with its
  // answer.
  machine->timeout_.emplace();
  TimeOutAsync(self, machine->timeout_->Token()).Forget();
}

lv::engine::Task<void> PlotMachine::TimeOutAsync(lv::engine::Ref<PlotMachine> self,
                                                 lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(ResponseTimeoutMS, true, token);
  PlotMachine* machine = self.Get();
  // If the answer came first, waiting_ is already false and HandleResponse must not run a second
  // time.
  if (machine == nullptr || !machine->waiting_) co_return;
  lv::engine::Debug::LogWarning("The plots' answer did not come in time");
  // Clears the slot only while it is still this machine's. If A sends and B of the same kind sends
  // 5 s later, the slot holds B's waiter; A's time-out then ends A alone and B goes on waiting.
  if (WaitsIn(*machine->kind_.waitingSlot, machine)) machine->kind_.waitingSlot->reset();
  machine->HandleResponse(false, std::nullopt);
}

void PlotMachine::HandleResponse(bool isSuccess, std::optional<PlantResponses> answer) {
  waiting_ = false;
  if (timeout_) {
    timeout_->Cancel();
    timeout_.reset();
  }
  RoomTown::Overlays().HideAlphaOverlay();
  // A failure frees the machine at once. On success ShowSuccessAsync frees it after the effect's
  // delay, so it stays occupied for those 2 s.
  if (!isSuccess) {
    EndExecuteInteraction();
    return;
  }
  ShowSuccessAsync(lv::engine::Ref<PlotMachine>(this), std::move(answer)).Forget();
}

lv::engine::Task<void> PlotMachine::ShowSuccessAsync(lv::engine::Ref<PlotMachine> self,
                                                     std::optional<PlantResponses> answer) {
  PlotMachine* machine = self.Get();
  machine->SetFurnitureInteractAnimation();
  lv::engine::GameObject* effect = ParticleFactory::GenerateParticle(
      machine->kind_.particleName, lv::engine::Vector3::zero(), machine->transform(), lv::engine::Vector3::one());
  // The lifetime of 2.0 s equals the 2000 ms delay below, so the effect ends about when the
  // notification appears.
  if (effect != nullptr) lv::engine::Object::Destroy(effect, particleLifetimeSec);
  co_await lv::engine::Delay(particleDelayMS);
  machine = self.Get();
  if (machine == nullptr) co_return;
  machine->EndExecuteInteraction();
  NavigatorState::ShowNotification(LocalizationSystem::GetText(machine->kind_.successKey), true, true);
  if (!answer || !answer->rewardSet) co_return;
  if (machine->kind_.showRewards) RewardSetDisplay::ShowRewardFromData(*answer->rewardSet);
  PlayerData::UpdatePlayerInfoData(std::move(answer->playerInfo), answer->rewardSet);
  // The kind's code, 17 or 15, selects the step the farming spots run for their new plots.
  PlantExecute::UpdatePlantDataAndArea(machine->kind_.code, answer->responses, PlantExecute::CurrentPlantState());
}

void PlotMachine::OnDestroy() {
  if (WaitsIn(*kind_.waitingSlot, this)) kind_.waitingSlot->reset();
  // Limited to waiting_ because during the send SendAsync hides the overlay itself, and after an
  // answer HandleResponse has already done so.
  if (waiting_) RoomTown::Overlays().HideAlphaOverlay();
  if (timeout_) timeout_->Cancel();
  FurnitureInteraction::OnDestroy();
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::PlantResponses)
