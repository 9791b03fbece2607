/*
 * Runs the megaphone row of the HUD, from opening the input to sending a line to the server and
 * echoing it into the world chat. Showing the row is gated by player level, sending by owning the
 * item; a missing item leads to a shop offer instead of a request. isGoToCashShop links that offer
 * to the hide logic, so the typed line survives the trip to the shop. Build must come before Init,
 * which attaches the button listeners.
 */
#include "app/hud/ui_maingame_megaphone.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "app/hud/hud_widgets.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/main_game_message.hpp"
#include "core/navigation_hooks.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/player_data.hpp"
#include "player/wallet.hpp"
#include "protocol/hud_records.hpp"
#include "protocol/text_limits.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "social/chat/profanity_checker.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

using hud::SetShown;

namespace {


void ShowTextPopup(std::string message) { NavigatorState::ShowMessagePopup(std::move(message)); }

}  // namespace

// Call once: listeners add up, and with two on the show button a single click would open the row
// and close it again.
void UiMaingameMegaphone::Init() {
  // The world takes a line of at most this many characters.
  if (auto* input = inputText.Get()) input->SetCharacterLimit(static_cast<int>(TextLimits::kMegaphoneLine));
  if (auto* send = sendTextButton.Get()) send->onClick.AddListener([this] { SendMegaphoneMessage().Forget(); });
  if (auto* show = showButton.Get()) show->onClick.AddListener([this] { ShowMegaphonePanel(); });
  if (auto* hide = hideButton.Get()) hide->onClick.AddListener([this] { HideMegaphonePanel(); });
}

// The row's active state is the record of open or closed; there is no separate flag. A missing row
// counts as closed.
bool UiMaingameMegaphone::IsOpeningInput() const {
  const lv::engine::GameObject* row = inputObject.Get();
  return row != nullptr && row->activeSelf();
}

void UiMaingameMegaphone::ShowMegaphonePanel() {
  if (!CheckPlayerLevelCanMegaphone()) return;
  if (IsOpeningInput()) {
    // A second click closes through the common hide path, so the shop exception there applies to
    // it as well.
    HideMegaphonePanel();
    return;
  }
  SetShown(inputObject, true);
  SetShown(hideButton, true);
}

void UiMaingameMegaphone::HideMegaphonePanel() {
  // The flag excuses one hide. After a confirmed shop offer the first call clears it and leaves
  // row and text alone; the next call empties and closes as usual.
  if (isGoToCashShop) {
    // Back from the shop: the typed line is still wanted.
    isGoToCashShop = false;
    return;
  }
  if (!IsOpeningInput()) return;
  if (auto* input = inputText.Get()) input->SetText("");
  SetShown(inputObject, false);
  SetShown(hideButton, false);
}

void UiMaingameMegaphone::HideItneractButton() {
  SetShown(sendTextButton, false);
  SetShown(showButton, false);
  SetShown(hideButton, false);
}

// The hide button is left out because it belongs to the open row and is shown by
// ShowMegaphonePanel.
void UiMaingameMegaphone::ShowInteractButton() {
  SetShown(sendTextButton, true);
  SetShown(showButton, true);
}

bool UiMaingameMegaphone::CheckPlayerLevelCanMegaphone() const {
  const std::int32_t minimum = Config::MegaphoneMinLevel();
  // The minimum itself is enough: with a minimum of 5, level 5 passes and level 4 gets the popup
  // naming 5.
  if (PlayerData::LevelAndExp.Level() >= minimum) return true;
  ShowTextPopup(LocalizationSystem::GetTextFormat("megaphone_lock", minimum));
  return false;
}

// Returns true just when the item can be used now. On each false path the player has already been
// told why, so the caller can stop silently. Accepting the offer opens the shop and does not
// resend the line; the player has to press send again.
bool UiMaingameMegaphone::CheckResource() {
  std::int32_t amount = 0;
  bool isLock = false;
  if (PlayerData::Inventory.IsItemAvailable(Config::MegaPhoneItem(), amount, isLock, true, false)) return true;
  if (isLock) return false;  // the inventory has shown its locked-item popup
  const MainGameMessage message = MainGameMessageState::CurrentMessage();
  // During work or a minigame the shop is not offered, and a plain message takes the place of the
  // offer.
  if (message == MainGameMessage::Working || message == MainGameMessage::Minigame) {
    ShowTextPopup(LocalizationSystem::GetText("block_shop_activity"));
    return false;
  }
  UIAlertPopupData offer;
  offer.message = LocalizationSystem::GetText("confirm_buy_megaphone");
  offer.confirm = LocalizationSystem::GetText("ok");
  offer.cancel = LocalizationSystem::GetText("cancel");
  offer.OnConfirm = [this] { OpenBuyMegaphonePanel(); };
  NavigatorState::ShowAlertPopup(std::move(offer));
  return false;
}

void UiMaingameMegaphone::OpenBuyMegaphonePanel() {
  // Set before the shop opens, because opening a panel can itself trigger HideMegaphonePanel,
  // which would clear the typed line.
  isGoToCashShop = true;
  NavigationHooks::OpenNode(std::string(Wallet::StoreNodeName));
}

UiMaingameMegaphone::UiMaingameMegaphone() = default;
UiMaingameMegaphone::~UiMaingameMegaphone() { EndLifetime(); }

lv::engine::Task<void> UiMaingameMegaphone::SendMegaphoneMessage() {
  lv::engine::ui::InputField* input = inputText.Get();
  // Empty input is tested before the item, so a click with nothing typed never brings up the shop
  // offer.
  if (input == nullptr || input->text().empty()) return lv::engine::CompletedTask();
  if (!CheckResource()) return lv::engine::CompletedTask();
  // The text is handed over by value, so typing during the request does not alter what is sent.
  return Send(this, AliveToken(), input->text());
}

lv::engine::Task<void> UiMaingameMegaphone::Send(UiMaingameMegaphone* self, lv::core::LifetimeToken alive,
                                                 std::string text) {
  // Nothing below returns early, so the hide call at the end matches this one for accepted,
  // refused and thrown requests alike. Keep it that way when adding branches.
  NavigatorState::ShowAlphaOverlay();
  MegaphoneRequest request{ProfanityChecker::Censoring(std::move(text)), false};
  // Copied before the request is moved into the call; the log and the world chat need the censored
  // text after the answer arrives.
  const std::string censored = request.text;
  RpcOutcome<BaseRewardResponse> answer;
  std::exception_ptr error;
  try {
    answer = co_await NetworkService::_SendRpcAsyncCommon<BaseRewardResponse>(eNetworkApi::RpcMegaphone,
                                                                               std::move(request), true);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) lv::engine::Debug::LogError("[UiMaingameMegaphone] The megaphone request failed");
  // The road shows its own popup for an unknown failure; a refusal gets the same one here.
  if (error || (!answer.success && answer.error != ResponseErrorType::Unknown)) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
  }
  if (!error && answer.success) {
    lv::engine::Debug::Log("[UiMaingameMegaphone] Sent: " + censored);
    // Just the input field depends on the HUD still being there. The player's data and the chat
    // line are handled even when it is gone.
    if (alive) {
      if (auto* field = self->inputText.Get()) field->SetText("");
    }
    PlayerData::UpdatePlayerInfoData(std::move(answer.result.playerInfo), answer.result.rewardSet);
    // The line also goes into the world chat (already censored).
    if (MainGameChatManager* chat = MainGameChatManager::Current()) {
      chat->ManualSendChatMessage(censored, ChatRoomCategory::world, MessageCode::Megaphone, false);
    }
  }
  // Reached after failed requests too, so the event counts attempts and not accepted lines.
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::Megaphone));
  NavigatorState::HideAlphaOverlay();
}

void UiMaingameMegaphone::Build(lv::engine::Transform* parent) {
  lv::engine::GameObject* root = setting_page::MakePage("Megaphone", parent);
  lv::engine::GameObject* row = setting_page::MakePage("InputRow", root->transform());
  inputObject = row;
  inputText = setting_page::MakeInput("InputText", row->transform());
  // The buttons hang under the root and not the row, so closing the row leaves send and show in
  // place, while the hide button has to be switched separately.
  sendTextButton = setting_page::MakeButton("Send", root->transform());
  showButton = setting_page::MakeButton("Show", root->transform());
  hideButton = setting_page::MakeButton("Hide", root->transform());
  // Row and hide button start hidden together, which is the closed state that IsOpeningInput
  // reports.
  row->SetActive(false);
  hideButton->gameObject()->SetActive(false);
}

}  // namespace Lumaville
