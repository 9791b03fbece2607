/*
 * Carries a tap on the bell or compliment button to the server and back to the button. OnClick
 * goes through StartAction, which disables the button and runs RunAction under the overlay; that
 * checks level and target, awaits the static RingBell or Compliment, and ends in RefreshUI, which
 * reads the house again and calls SetButton. The button may be destroyed during an await, so these
 * coroutines are static, take a Ref and test it again before touching the button.
 */
#include "social/community/ring_bell_button.hpp"
#include "social/community/community_town.hpp"
#include "ui/widgets/button_binding.hpp"

#include <map>
#include <utility>

#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/ui/button.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_set_data.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville::RingBell {

namespace {

std::string_view SegmentName(SegmentType type) {
  switch (type) {
    case SegmentType::MyRoom: return "MyRoom";
    case SegmentType::MyClub: return "MyClub";
    case SegmentType::MaritalHouse: return "MaritalHouse";
    case SegmentType::System: break;
  }
  return "System";
}

// The request of a house's action: the server's answer when it accepted it, none otherwise.
lv::engine::Task<std::optional<CommonResponse>> SendAction(eNetworkApi api, std::string targetId) {
  RingBellRequest request{std::move(targetId)};
  std::pair<CommonResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse>(api, std::move(request));
  // Callers see one empty result for every error type, so the reason for a failure does not get
  // past this line.
  if (answer.second != ResponseErrorType::None) co_return std::nullopt;
  co_return std::move(answer.first);
}

}  // namespace

// Reaching the condition is enough: with a condition of 10, level 10 passes and level 9 gets the
// popup. RunAction stops on false before the request function repeats this check, so one tap does
// not show the message twice.
bool IsPassLevelCondition(std::int32_t levelCondition) {
  if (static_cast<std::int32_t>(PlayerData::LevelAndExp.Level()) >= levelCondition) return true;
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("ring_level_notpassed", levelCondition), nullptr);
  return false;
}

std::int32_t RingBellButton::LevelCondition() { return Config::RingVisitMinLevel(); }
std::int32_t ComplimentButton::LevelCondition() { return Config::RingComplimentMinLevel(); }

lv::engine::Task<bool> RingBellButton::RingBell(std::shared_ptr<BaseRingBellInfo> info) {
  std::string targetId;
  // The order matters: info is tested before it is dereferenced, and the level comes before the
  // target, so a player below the level is told so even when the house gives no target.
  if (!info || !IsPassLevelCondition(LevelCondition()) || !info->TryGetRequestTargetId(targetId)) co_return false;
  std::optional<CommonResponse> answer = co_await SendAction(info->RingBellApi(), targetId);
  // A refused bell is not heard, played or counted.
  if (!answer) co_return false;
  std::map<OperationHashKey, MatchValue> noData;
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::RingBell, std::move(noData), std::string(),
                                                     std::string());
  if (SoundManager* sound = CommunityTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::bellring));
  // PlayerInfo is moved out of the answer while RewardSetData is a separate member, still intact
  // when it is read in the same call.
  PlayerData::UpdatePlayerInfoData(std::move(answer->PlayerInfo), answer->RewardSetData);
  FirebaseAnalyticsManager::LogEvent(AnalyticsEvent, SegmentName(info->GetSegmentType()));
  co_return true;
}

lv::engine::Task<bool> ComplimentButton::Compliment(std::shared_ptr<BaseRingBellInfo> info) {
  std::string targetId;
  if (!info || !IsPassLevelCondition(LevelCondition()) || !info->TryGetRequestTargetId(targetId)) co_return false;
  std::optional<CommonResponse> answer = co_await SendAction(info->ComplimentApi(), targetId);
  if (!answer) co_return false;
  PlayerData::UpdatePlayerInfoData(std::move(answer->PlayerInfo), answer->RewardSetData);
  FirebaseAnalyticsManager::LogEvent(AnalyticsEvent, SegmentName(info->GetSegmentType()));
  co_return true;
}

void BaseRingBellButton::OnClick() {
  if (button) button->SetInteractable(false);
}

void BaseRingBellButton::Initialize(std::shared_ptr<BaseRingBellInfo> houseInfo, std::function<void()> refresh) {
  if (houseInfo) info = std::move(houseInfo);
  if (refresh) refreshUI = std::move(refresh);
  SetButton();
}

void BaseRingBellButton::SetButton() {
  if (!TrySetInteractableButton()) return;
  if (button) {
    // The listener holds a Ref and tests it, because a bare this would dangle if the component
    // went before the button did.
    const lv::engine::Ref<BaseRingBellButton> self(this);
    BindOnlyClick(button, [self] {
      if (self) self->OnClick();
    });
  }
  if (notiPoint) notiPoint->SetNotiStatus(true);
}

lv::engine::Task<void> BaseRingBellButton::RefreshUI(lv::engine::Ref<BaseRingBellButton> self) {
  if (!self || !self->info) co_return;
  // This shared pointer keeps the house alive through the read, even if the button is destroyed or
  // given another house.
  std::shared_ptr<BaseRingBellInfo> house = self->info;
  const bool read = co_await house->RefreshAllData(false);
  if (!read || !self) co_return;
  // The dot goes off before SetButton, which turns it on again for a button that is still usable.
  // In the reverse order a usable button would lose its dot.
  if (self->notiPoint) self->notiPoint->SetNotiStatus(false);
  self->SetButton();
  if (self->refreshUI) self->refreshUI();
}

lv::engine::Task<void> BaseRingBellButton::RunAction(lv::engine::Ref<BaseRingBellButton> self, ActionRequest action) {
  if (!self || !self->info) co_return;
  std::shared_ptr<BaseRingBellInfo> house = self->info;
  std::string targetId;
  // Stopped: the button stays not interactable until the scene opens again.
  if (!IsPassLevelCondition(self->GetLevelCondition()) || !house->TryGetRequestTargetId(targetId)) co_return;
  (void)co_await action(house);
  // The action's result is dropped on purpose of the flow: after a refusal the button was disabled
  // by the tap, and the refresh is what can enable it again.
  if (!self) co_return;
  co_await RefreshUI(self);
}

bool BaseRingBellButton::SetUsable(bool usable) {
  if (button) button->SetInteractable(usable);
  return usable;
}

void BaseRingBellButton::StartAction(ActionRequest action) {
  // The qualified call is needed: a plain OnClick() would dispatch to the derived override, which
  // calls StartAction again without end.
  BaseRingBellButton::OnClick();
  const lv::engine::Ref<BaseRingBellButton> self(this);
  CommunityTown::Overlays().ExecuteWithAlphaOverlayVoid([self, action] { return RunAction(self, action); });
}

bool RingBellButton::TrySetInteractableButton() {
  return SetUsable(info && info->IsPassRingBellCondition() && !info->IsOwnRoom());
}

void RingBellButton::OnClick() { StartAction(&RingBellButton::RingBell); }

bool ComplimentButton::TrySetInteractableButton() {
  return SetUsable(info && info->IsPassComplimentCondition() && !info->IsOwnRoom());
}

void ComplimentButton::OnClick() { StartAction(&ComplimentButton::Compliment); }

}  // namespace Lumaville::RingBell
