/*
 * Runs a timed splash round and the panel that repeats it while an event window lasts. The
 * gameplay fills a progress value and then calls Gather on its controller; the controller sends
 * the round's request, and OnGetRewardId plays the end animation and either starts the next turn
 * or closes. The window is tested on opening and again after each turn.
 */
#include "minigame/gathering/songkran.hpp"

#include <any>
#include <utility>

#include "core/time_utils.hpp"
#include "engine/player_loop.hpp"
#include "localization/localization_system.hpp"
#include "minigame/gathering/gathering_parts.hpp"
#include "minigame/gathering/gathering_resources.hpp"
#include "minigame/gathering_spot.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_hub.hpp"
#include "player/reward_set_data.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Task;

namespace {

using gathering_parts::AnimatorOf;

}  // namespace

// ---- the Songkran splash

void SongkranGameplay::Setup() {
  isFever = false;
  progress_ = 0;
}

void SongkranGameplay::Update() {
  if (!isPlaying) return;
  // Progress grows by 1.5 / 5 = 0.3 per second and reaches 1 after about 3.3 s.
  progress_ += lv::engine::Time::DeltaTime() * SpeedMultiplier / GameplayDuration;
  if (progress_ < MaxSimplifiedValue) return;
  // Cleared before the wait, so the next Update cannot start a second hand-over.
  isPlaying = false;
  Ref<BaseGatheringMinigameGameplay> self(this);
  // The reference is a parameter and not a capture, because the lambda object is gone once this
  // statement ends while the coroutine still waits.
  [](Ref<BaseGatheringMinigameGameplay> gameplay) -> Task<void> {
    co_await lv::engine::Delay(500);
    if (!gameplay) co_return;
    if (BaseGatheringMinigameController* owner = gameplay->Controller()) owner->Gather(false);
  }(self).Forget();
}

bool SongkranController::IsInWindow() const { return hasWindow && TimeUtils::IsNowInRange(start, end); }

void SongkranController::WhenOpen() {
  if (initParameters.size() >= 2) {
    const auto* from = std::any_cast<lv::DateTimeOffset>(&initParameters[0]);
    const auto* to = std::any_cast<lv::DateTimeOffset>(&initParameters[1]);
    // A parameter of another type casts to null, and then the window is left as it was. With an
    // end of 12:00:00 the window closes at 11:59:55.
    if (from != nullptr && to != nullptr) {
      start = *from;
      end = to->AddSeconds(-5);
      hasWindow = true;
    }
  }
  if (IsInWindow()) {
    BaseGatheringMinigameController::WhenOpen();
    return;
  }
  NavigatorState::ShowNotification(LocalizationSystem::GetText(NotActiveKey), true, true);
  OnClose();
}

Task<void> SongkranController::SendEndMinigameAsync(bool fever) {
  static_cast<void>(fever);
  Ref<BaseGatheringMinigameController> self = Self();
  MinigameRequest request = BaseGatheringMinigameController::BuildRequest(false);
  // The splash uses neither equipment nor bait, so both ids are emptied before sending.
  request.equipmentId.clear();
  request.baitId.clear();
  CommonResponse answer =
      co_await NetworkService::SendAndReceiveRpcAsync<CommonResponse>(eNetworkApi::RpcEventSongkranSplash, request);
  if (!self) co_return;
  co_await ReceiveServerResponse(std::move(answer));
}

Task<void> SongkranController::OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) {
  static_cast<void>(rewardSet);
  Ref<BaseGatheringMinigameController> self = Self();
  ChangeGatheringState(GatheringState::Reward);
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot != nullptr) co_await spot->PlayEndAnimation(AnimatorOf(spot->CurrentExecuteChatacter));
  if (!self) co_return;
  co_await lv::engine::Delay(DelayEndRound);
  if (!self) co_return;
  // The animation and the delay took time, so the window may have closed since the turn began.
  if (!IsInWindow()) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText(NotActiveKey), true, true);
    OnClose();
    co_return;
  }
  // Read again, as the spot may have gone during the waits; without a spot or validator the panel
  // closes.
  spot = gatheringSpot.Get();
  ResourceValidator* validator = spot != nullptr ? spot->Validator() : nullptr;
  if (validator != nullptr && validator->VerifyResourceConsumptionAndHandleErrors()) {
    StartGather();
  } else {
    OnClose();
  }
}

}  // namespace Lumaville
