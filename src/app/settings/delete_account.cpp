/*
 * Takes the player from the delete button to a deactivated account and a restarted game. A tap is
 * refused for club members; others get a popup where a set phrase must be typed. A match closes
 * the popup and sends the deactivation behind an overlay, and only when the server agrees are the
 * linked sign-ins and the identity account cleaned up. The success alert then leads to the
 * restart. Build has to run before SetComponent, which attaches the handlers to the buttons Build
 * makes.
 */
#include "app/settings/delete_account.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <utility>

#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "base/json/json.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/club/club_membership.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::Setting {

using lv::engine::Debug;

namespace {

// Turns an empty string into an absent value, so the request tells "none" apart from an id.
std::optional<std::string> NullWhenEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// The local clean-up after the server deactivated the account: logged, never stopping the road.
lv::engine::Task<void> CleanUpLocalAccount() {
  try {
    // Caught on its own, so a failed sign-out does not keep the identity account below from being
    // deleted.
    NetworkService::LogoutAllLinked();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[DeleteAccount] The sign-out of the linked providers failed: ") + e.what());
  }
  std::exception_ptr error;
  try {
    co_await NetworkService::DeleteAndClearFirebaseAccount();
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) co_return;
  try {
    // Rethrown only to reach the message: what() for a standard exception, a plain line for
    // anything else. The error goes no further, since the server has already deactivated the
    // account.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[DeleteAccount] The identity account could not be deleted: ") + e.what());
  } catch (...) {
    Debug::LogError("[DeleteAccount] The identity account could not be deleted");
  }
}

// Runs the two steps in the order that matters: the server first, the local clean-up only after it
// says yes. A refusal returns false with the local sign-in untouched. The result does not depend
// on how the clean-up went.
lv::engine::Task<bool> Deactivate(DeleteAccount::DeactivateRequest request) {
  const bool deactivated =
      co_await NetworkService::SendRpcAsync<DeleteAccount::DeactivateRequest>(eNetworkApi::RpcAccountDeactivate,
                                                                              std::move(request));
  if (!deactivated) co_return false;
  co_await CleanUpLocalAccount();
  co_return true;
}

// The confirmation card's size and colours.
constexpr lv::engine::Vector2 kCardSize{900, 480};
constexpr lv::engine::Vector2 kButtonSize{300, 80};
constexpr float kFieldWidth = 520;
constexpr lv::engine::Color kVeilColor{0.05f, 0.06f, 0.1f, 0.85f};
constexpr lv::engine::Color kCardColor{0.2f, 0.23f, 0.32f, 1};
constexpr lv::engine::Color kFieldColor{0.92f, 0.93f, 0.96f, 1};
constexpr lv::engine::Color kInkColor{0.12f, 0.14f, 0.2f, 1};
constexpr lv::engine::Color kHintColor{0.45f, 0.48f, 0.55f, 1};
constexpr lv::engine::Color kDeleteColor{0.72f, 0.22f, 0.2f, 1};

}  // namespace

// Call once after Build: each call adds listeners, so a second one would make every tap run twice.
// The listeners hold a bare this, so this object must live as long as its buttons can be tapped.
void DeleteAccount::SetComponent() {
  if (auto* button = accountDeletionButton.Get()) button->onClick.AddListener([this] { OnClickDeleteAccount(); });
  if (auto* button = closePopupButton.Get()) button->onClick.AddListener([this] { HidePopup(); });
  if (auto* button = confirmDeleteButton.Get()) button->onClick.AddListener([this] { OnClickConfirm().Forget(); });
}

bool DeleteAccount::IsUserJoinedClub() { return ClubMembership::IsUserJoinedClub(); }

void DeleteAccount::OnClickDeleteAccount() {
  // Checked at the tap, before the popup opens, so a club member sees only the message and never
  // the phrase field.
  if (IsUserJoinedClub()) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("delete_account_club"));
    return;
  }
  ShowPopup();
}

void DeleteAccount::ShowPopup() {
  if (auto* popup = popupGameObject.Get()) popup->SetActive(true);
}

void DeleteAccount::HidePopup() {
  // Emptied on closing, so the phrase has to be typed again the next time the popup opens.
  if (auto* input = textInput.Get()) input->SetText("");
  if (auto* popup = popupGameObject.Get()) popup->SetActive(false);
}

bool DeleteAccount::IsConfirmMessageMatch() const {
  const lv::engine::ui::InputField* input = textInput.Get();
  // The whole text is compared with the phrase in the current language, the same key the field
  // shows as its hint. Nothing is trimmed here, so an extra space is a mismatch, and so is a
  // missing field.
  return input != nullptr && input->text() == LocalizationSystem::GetText("confirm_delete_message");
}

lv::engine::Task<void> DeleteAccount::OnClickConfirm() {
  if (!IsConfirmMessageMatch()) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("confirm_message_mismatch"));
    // Only the field is cleared; the popup stays open for another try.
    if (auto* input = textInput.Get()) input->SetText("");
    co_return;
  }
  // Comes before the await, while the page's widgets may still be used; it also takes the confirm
  // button away during the request.
  HidePopup();
  // Nothing of the page is touched after the request: the road goes on without it.
  const bool deleted = co_await SendRequestDeleteAccount();
  // A refusal shows nothing from here, and the player stays in the game.
  if (deleted) ShowPopupDeleteSuccess();
}

DeleteAccount::DeactivateRequest DeleteAccount::RequestOfPlayer() {
  const PlayerMarryInfo& marry = PlayerData::PlayerInfo.Marry;
  // Copies both ids out of the player's data when the request is made; an empty one is sent as
  // absent.
  return DeactivateRequest{NullWhenEmpty(marry.MarryUid), NullWhenEmpty(marry.PartnerUid)};
}

lv::engine::Task<bool> DeleteAccount::SendRequestDeleteAccount() {
  DeactivateRequest request = RequestOfPlayer();
  // The job owns a copy of the request, and Deactivate takes another by value, so the running
  // coroutine relies neither on this frame nor on the lambda's capture.
  OverlayUITaskExecute::TaskFunction<bool> job = [request] { return Deactivate(request); };
  const bool deleted = co_await OverlayUITaskExecute::Instance().ExecuteWithAlphaOverlay<bool>(std::move(job));
  co_return deleted;
}

void DeleteAccount::ShowPopupDeleteSuccess() {
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("delete_account_success");
  data.confirm = LocalizationSystem::GetText("ok");
  // The alert is not closable, so confirming it is the way on, and that runs the restart.
  data.canClose = false;
  data.OnConfirm = [] { OnDeleteAccountSuccess(); };
  NavigatorState::ShowAlertPopup(std::move(data));
}

void DeleteAccount::OnDeleteAccountSuccess() {
  // The overlay goes up before the nodes are cleared and comes down after the restart call,
  // covering the steps between. Without a navigator the restart is skipped, yet the overlay is
  // still taken down.
  NavigatorState::ShowClearOverlay();
  SceneNavigator::ClearNode();
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->RestartGame();
  NavigatorState::HideClearOverlay();
}

void DeleteAccount::Build(lv::engine::Transform* parent) {
  // Only created here, with neither place nor label; the popup's own buttons get both below.
  accountDeletionButton = setting_page::MakeButton("DeleteAccount", parent);
  lv::engine::GameObject* popup = setting_page::MakePage("DeleteAccountPopup", parent);
  // Starts hidden; ShowPopup turns it on.
  popup->SetActive(false);
  popupGameObject = popup;
  // A veil over the page that takes its taps, and on it a card in the middle: the title, what to
  // type, the field and the two ways out.
  using lv::engine::ui::TextAnchor;
  auto* popupRect = popup->GetComponent<lv::engine::RectTransform>();
  setting_page::Fill(popupRect);
  popup->AddComponent<lv::engine::ui::Image>()->SetColor(kVeilColor);
  lv::engine::GameObject* card = setting_page::MakePage("Card", popup->transform());
  setting_page::Place(card->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 0}, kCardSize);
  card->AddComponent<lv::engine::ui::Image>()->SetColor(kCardColor);
  lv::engine::Transform* at = card->transform();
  lv::engine::ui::Text* title = setting_page::MakeKeyText("Title", "game_setting_delete_account", at, 40);
  // The offsets count down from the card's top edge: title at 32, message at 110, field at 236.
  // The two buttons are placed from the bottom edge instead.
  setting_page::Place(title->rectTransform(), {0.5f, 1}, {0, -32}, {kCardSize.x - 80, 60});
  title->SetAlignment(TextAnchor::MiddleCenter);
  lv::engine::ui::Text* words = setting_page::MakeKeyText("Message", "game_setting_delete_account_desc", at, 28);
  setting_page::Place(words->rectTransform(), {0.5f, 1}, {0, -110}, {kCardSize.x - 100, 100});
  words->SetAlignment(TextAnchor::MiddleCenter);
  words->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Wrap);
  lv::engine::ui::InputField* field = setting_page::MakeInput("ConfirmText", at);
  setting_page::Place(field->rectTransform(), {0.5f, 1}, {0, -236}, {kFieldWidth, 70});
  auto* face = field->gameObject()->AddComponent<lv::engine::ui::Image>();
  face->SetColor(kFieldColor);
  field->SetTargetGraphic(face);
  if (lv::engine::ui::Text* typed = field->textComponent()) {
    setting_page::Fill(typed->rectTransform(), 12);
    typed->SetFontSize(30);
    typed->SetColor(kInkColor);
    typed->SetAlignment(TextAnchor::MiddleCenter);
  }
  // The field shows the text to type, faintly, until the player types.
  lv::engine::ui::Text* hint =
      setting_page::MakeKeyText("Placeholder", "confirm_delete_message", field->transform(), 30);
  setting_page::Fill(hint->rectTransform(), 12);
  hint->SetColor(kHintColor);
  hint->SetAlignment(TextAnchor::MiddleCenter);
  field->SetPlaceholder(hint);
  textInput = field;
  closePopupButton = setting_page::MakeButton("ClosePopup", at);
  // Half a button plus 20 to each side of the middle: 300 / 2 + 20 = 170, which leaves 40 between
  // the two buttons.
  setting_page::Place(closePopupButton->rectTransform(), {0.5f, 0}, {-(kButtonSize.x / 2 + 20), 36}, kButtonSize);
  setting_page::LabelWithKey(closePopupButton->transform(), "cancel", 28);
  confirmDeleteButton = setting_page::MakeButton("ConfirmDelete", at);
  setting_page::Place(confirmDeleteButton->rectTransform(), {0.5f, 0}, {kButtonSize.x / 2 + 20, 36}, kButtonSize);
  setting_page::LabelWithKey(confirmDeleteButton->transform(), "game_setting_delete_account", 28);
  if (auto* image = confirmDeleteButton->gameObject()->GetComponent<lv::engine::ui::Image>()) {
    image->SetColor(kDeleteColor);
  }
}

}  // namespace Lumaville::Setting
