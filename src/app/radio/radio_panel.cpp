/*
 * Turns the radio panel's buttons and slider into calls on RadioController and shows the player's
 * progress as text. The first opening subscribes to the player and binds the controls; later
 * openings only take new parameters and refresh the station name. Next, previous and the slider
 * change what is heard locally. Confirming leads through a popup to a charge by the server, and
 * only after that is the station saved and announced. Closing hands playback back to the saved
 * station, and destruction ends the subscriptions and the waiting slider change.
 */
#include "app/radio/radio_panel.hpp"
#include "ui_state/navigator_state.hpp"

#include <any>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/radio/radio_controller.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/wallet.hpp"
#include "services/radio/radio_player.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::services::radio::IRadioPlayer;

std::int32_t RadioPanel::radioCost() { return Config::RadioCost(); }

// Splits the slider into equal shares, one per station. With 23 stations, 0.5 gives 11.5, rounded
// up to 12, so index 11; 1 gives 22. An empty list gives 0, which also keeps the clamp below from
// getting an upper bound of -1.
int RadioPanel::StationIndexOfSlider(float value, int stationCount) {
  if (stationCount <= 0) return 0;
  // value / (1 / count), rounded up, less one: computed as value x count so that a full slider
  // names the last station and not one past it.
  const double share = std::ceil(static_cast<double>(value) * stationCount - 1e-6);
  // The 1e-6 taken off above absorbs float rounding: 2/23 times 23 may come out just over 2 and
  // would otherwise round up to 3. A slider at 0 gives -1 here, which the clamp raises to 0.
  const int index = static_cast<int>(share) - 1;
  return std::clamp(index, 0, stationCount - 1);
}

// Meant to run once per panel, since each run adds another set of subscriptions. Without a player
// the panel still opens, but gets no progress updates.
void RadioPanel::TakePlayer() {
  radioController = &RadioController::Instance();
  if (player == nullptr) player = radioController->player();
  if (player == nullptr) {
    Debug::LogError("'Player' is null!");
    return;
  }
  // The player is shared and can outlive the panel, so the handlers hold a Ref and check it
  // instead of capturing this.
  const lv::engine::Ref<RadioPanel> self(this);
  playerEvents_.push_back(player->OnPlaybackEnd.Add([self] {
    if (RadioPanel* panel = self.Get()) {
      panel->stopped_ = true;
      panel->ShowElapsed(IRadioPlayer::kStoppedText);
    }
  }));
  playerEvents_.push_back(player->OnAudioStart.Add([self] {
    if (RadioPanel* panel = self.Get()) panel->stopped_ = false;
  }));
  playerEvents_.push_back(player->OnAudioEnd.Add([self] {
    if (RadioPanel* panel = self.Get()) panel->stopped_ = true;
  }));
  playerEvents_.push_back(player->OnPlaybackTimeUpdate.Add([self](float seconds) {
    RadioPanel* panel = self.Get();
    if (panel == nullptr) return;
    // The time is cut to whole seconds so that the text changes at most once per second: 12.1 and
    // 12.9 both count as 12. lastWholeSeconds_ starts at -1, so second 0 is shown too.
    const int whole = static_cast<int>(seconds);
    if (whole == panel->lastWholeSeconds_) return;
    panel->lastWholeSeconds_ = whole;
    panel->ShowElapsed(IRadioPlayer::SecondsToHRF(seconds));
  }));
  playerEvents_.push_back(player->OnBufferingProgressUpdate.Add([self](float progress) {
    RadioPanel* panel = self.Get();
    if (panel == nullptr) return;
    char percent[16];
    // Progress is taken as a fraction: 0.42 is shown as 42%.
    std::snprintf(percent, sizeof percent, "%.0f%%", static_cast<double>(progress) * 100);
    panel->ShowElapsed(std::string(IRadioPlayer::kBufferingText) + percent);
  }));
  playerEvents_.push_back(player->OnRecordChange.Add([self](std::string record) {
    if (RadioPanel* panel = self.Get()) panel->currentRecord_ = std::move(record);
  }));
  playerEvents_.push_back(player->OnRecordPlayTimeUpdate.Add([self](float seconds) {
    if (RadioPanel* panel = self.Get()) panel->recordPlayTime_ = seconds;
  }));
  playerEvents_.push_back(player->OnNextRecordChange.Add([self](std::string record, float) {
    if (RadioPanel* panel = self.Get()) panel->nextRecord_ = std::move(record);
  }));
}

void RadioPanel::ShowElapsed(std::string text) {
  if (lv::engine::ui::Text* elapsed = elapsedTime.Get()) elapsed->SetText(std::move(text));
}

// The handlers hold a Ref, so a click that comes after the panel is gone does nothing. A control
// that is not set is skipped.
void RadioPanel::InitButton() {
  const lv::engine::Ref<RadioPanel> self(this);
  if (auto* confirm = confirmButton.Get()) {
    BindOnlyClick(confirm, [self] {
      if (RadioPanel* panel = self.Get()) panel->AskConfirmChangeStation();
    });
  }
  if (auto* next = nextButton.Get()) {
    BindOnlyClick(next, [self] {
      if (RadioPanel* panel = self.Get()) panel->ChangeStation(true).Forget();
    });
  }
  if (auto* previous = prevButton.Get()) {
    BindOnlyClick(previous, [self] {
      if (RadioPanel* panel = self.Get()) panel->ChangeStation(false).Forget();
    });
  }
  // The close cross is the node's own: the opening binds it to the node's close.
  if (closeButton != nullptr) closeButton->onClick.RemoveAllListeners();
  if (auto* slider = radioSilder.Get()) {
    // Old listeners go first, so a second call does not make one slider move count twice.
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener([self](float value) {
      if (RadioPanel* panel = self.Get()) panel->OnSlideChange(value);
    });
  }
}

void RadioPanel::WhenOpen() {
  // Subscriptions and bindings last for the panel's life, so reopening must not repeat them.
  if (!created_) {
    created_ = true;
    TakePlayer();
    ShowElapsed(IRadioPlayer::kStoppedText);
    InitButton();
  }
  NavigationNode::WhenOpen();
  if (!initParameters.empty()) {
    // The pointer form of any_cast gives null for another type instead of throwing. Only an exact
    // std::string is taken; otherwise furnitureInteract keeps its earlier value.
    if (const auto* id = std::any_cast<std::string>(&initParameters[0])) furnitureInteract = *id;
  }
  SetStationText();
}

void RadioPanel::SetStationText() {
  if (auto* label = station.Get()) label->SetText(RadioController::Instance().GetStationName());
}

// The panel may be destroyed while the switch is awaited, so the label is set only through the
// Ref. The controller is a singleton and needs no such check.
lv::engine::Task<void> RadioPanel::ChangeStation(bool next) {
  const lv::engine::Ref<RadioPanel> self(this);
  RadioController& controller = RadioController::Instance();
  if (next) {
    co_await controller.NextStation();
  } else {
    co_await controller.PreviousStation();
  }
  if (RadioPanel* panel = self.Get()) panel->SetStationText();
}

// Each move cancels the wait of the one before, so dragging across many stations does not start
// each of them; a value has to rest for 500 ms. The source is replaced because a cancelled one
// stays cancelled.
void RadioPanel::OnSlideChange(float value) {
  slideChange_.Cancel();
  slideChange_ = lv::engine::CancellationTokenSource();
  DelayedStationChange(value, slideChange_.Token()).Forget();
}

// Uses no panel member after the wait. The index is worked out only then, from the list as it is
// at that moment.
lv::engine::Task<void> RadioPanel::DelayedStationChange(float value, lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(500, false, token);
  RadioController& controller = RadioController::Instance();
  const int index = StationIndexOfSlider(value, controller.GetStationListCount());
  // A small move within the share of the current station must not restart its stream.
  if (index != controller.CurrentStationIndex()) co_await controller.PlayByStationIndex(index, false);
}

void RadioPanel::AskConfirmChangeStation() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return;
  const lv::engine::Ref<RadioPanel> self(this);
  navigator->ShowConfirmationPopup(
      LocalizationSystem::GetText("radio_change_station"),
      LocalizationSystem::GetTextFormat("radio_station_confirm", radioCost()), LocalizationSystem::GetText("ok"),
      LocalizationSystem::GetText("cancel"),
      [self] {
        if (RadioPanel* panel = self.Get()) panel->OnConfirm();
      },
      nullptr);
}

void RadioPanel::OnConfirm() { RequsetRadioConfirmChannelAsync().Forget(); }

namespace {

// The paid change once the server took the price: the station saved on the server and announced to
// the match (which plays and keeps it here too).
lv::engine::Task<void> KeepPaidStation(std::string furnitureId) {
  RadioController& controller = RadioController::Instance();
  // Read before the first await, so the announced index is the one SaveRadioState sends, even if
  // the current index moves while the request is under way.
  const int index = controller.CurrentStationIndex();
  const bool saved = co_await controller.SaveRadioState();
  // A failed save is only logged: the price is already taken, so the match still gets the new
  // station.
  if (!saved) Debug::LogWarning("[RadioPanel] The paid station could not be saved: the client is in no match");
  co_await controller.ConfirmRadioStationSendMessage(std::move(furnitureId), index);
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::Interact,
                                     FirebaseAnalyticsManager::EventCountType::Radio);
}

}  // namespace

// Asks for the charge and waits for the server's answer before keeping the station. After the
// first await no panel member is used, so the panel may close or be destroyed meanwhile; that is
// why the furniture id is copied at the start.
lv::engine::Task<void> RadioPanel::RequsetRadioConfirmChannelAsync() {
  // Run from the confirmation's button: the confirmation hides once the button's action returns,
  // and would take a shortage or a refusal shown before then with it. The change starts in the
  // next frame.
  std::string furnitureId = furnitureInteract;
  WalletData price;
  price[CurrencyType::currency01] = radioCost();
  co_await lv::engine::NextFrame();
  // Checked before the overlay goes up, so this early return leaves no overlay behind.
  if (!PlayerHub::Wallet().IsEnoughWallet(price, true)) co_return;
  NavigatorState::ShowAlphaOverlay();
  // Holds an exception until the overlay is hidden. Success, refusal and failure all pass the
  // single hide call below, and the exception is thrown on from there.
  std::exception_ptr error;
  try {
    RpcOutcome<CommonResponse> answer =
        co_await NetworkService::_SendRpcAsyncCommon<CommonResponse>(eNetworkApi::RpcRadioConfirmChannel, NoPayload{}, true);
    if (!answer.success) {
      // Not charged: the pub keeps its station.
      NavigatorState::ShowMessagePopup(std::string("Failed to set radio station"));
    } else {
      // The server took the price: the station is the pub's whatever happens to the answer here.
      try {
        // The inner try keeps a failure in the local wallet or player update from skipping
        // KeepPaidStation. It takes only std::exception; anything else goes to the outer catch.
        PlayerData::UpdatePlayerInfoDataPartial(answer.result.PlayerInfo);
        if (answer.result.RewardSetData) RewardSetDisplay::UpdateWallet(*answer.result.RewardSetData);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("[RadioPanel] The answer of the station change could not be applied: ") + e.what());
      }
      co_await KeepPaidStation(std::move(furnitureId));
    }
  } catch (...) {
    error = std::current_exception();
  }
  NavigatorState::HideAlphaOverlay();
  if (error) std::rethrow_exception(error);
}

// The close action is the second opening parameter and runs only if it is exactly a
// std::function<void()>. It is called before the radio goes back.
void RadioPanel::WhenClose() {
  NavigationNode::WhenClose();
  if (initParameters.size() >= 2) {
    if (const auto* action = std::any_cast<std::function<void()>>(&initParameters[1])) {
      onClose = *action;
      if (onClose) onClose();
    }
  }
  // A station that was only browsed is dropped here. After a confirmed change the saved index is
  // the new station, so it plays on.
  RadioController::Instance().PlaySavedStationIndex();
}

// The slider wait and the player's events could otherwise still fire for a panel that is gone, as
// the player does not end with it.
void RadioPanel::OnDestroy() {
  slideChange_.Cancel();
  for (lv::Connection& connection : playerEvents_) connection.Disconnect();
  playerEvents_.clear();
}

// Builds the object tree and sets the references but binds no handlers; InitButton does that at
// the first opening.
lv::engine::GameObject* RadioPanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Radio)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<RadioPanel>();
  lv::engine::Transform* at = root->transform();
  // Relies on the RectTransform added above, before the panel component.
  panel->popup = root->GetComponent<lv::engine::RectTransform>();
  panel->closeButton = setting_page::MakeButton("Close", at);
  panel->confirmButton = setting_page::MakeButton("Confirm", at);
  panel->nextButton = setting_page::MakeButton("Next", at);
  panel->prevButton = setting_page::MakeButton("Previous", at);
  panel->radioSilder = setting_page::MakeSlider("Stations", at);
  // StationIndexOfSlider reads the value as a share of the list, so the range has to stay 0 to 1.
  panel->radioSilder->SetMinValue(0);
  panel->radioSilder->SetMaxValue(1);
  panel->station = setting_page::MakeText("Station", at);
  panel->elapsedTime = setting_page::MakeText("ElapsedTime", at);
  return root;
}

void RadioPanel::RegisterTemplate() {
  // Passes the function itself, so registering builds no panel.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Radio), &RadioPanel::BuildTemplate);
}

}  // namespace Lumaville
