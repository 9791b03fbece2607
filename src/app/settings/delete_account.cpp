#include "app/settings/delete_account.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "base/json/json.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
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

std::optional<std::string> NullWhenEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// The local clean-up after the server deactivated the account: logged, never stopping the road.
lv::engine::Task<void> CleanUpLocalAccount() {
  try {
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
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[DeleteAccount] The identity account could not be deleted: ") + e.what());
  } catch (...) {
    Debug::LogError("[DeleteAccount] The identity account could not be deleted");
  }
}

lv::engine::Task<bool> Deactivate(DeleteAccount::DeactivateRequest request) {
  const bool deactivated =
      co_await NetworkService::SendRpcAsync<DeleteAccount::DeactivateRequest>(eNetworkApi::RpcAccountDeactivate,
                                                                              std::move(request));
  if (!deactivated) co_return false;
  co_await CleanUpLocalAccount();
  co_return true;
}

}  // namespace

void DeleteAccount::SetComponent() {
  if (auto* button = accountDeletionButton.Get()) button->onClick.AddListener([this] { OnClickDeleteAccount(); });
  if (auto* button = closePopupButton.Get()) button->onClick.AddListener([this] { HidePopup(); });
  if (auto* button = confirmDeleteButton.Get()) button->onClick.AddListener([this] { OnClickConfirm().Forget(); });
}

bool DeleteAccount::IsUserJoinedClub() { return ClubMembership::IsUserJoinedClub(); }

void DeleteAccount::OnClickDeleteAccount() {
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
  if (auto* input = textInput.Get()) input->SetText("");
  if (auto* popup = popupGameObject.Get()) popup->SetActive(false);
}

bool DeleteAccount::IsConfirmMessageMatch() const {
  const lv::engine::ui::InputField* input = textInput.Get();
  return input != nullptr && input->text() == LocalizationSystem::GetText("confirm_delete_message");
}

lv::engine::Task<void> DeleteAccount::OnClickConfirm() {
  if (!IsConfirmMessageMatch()) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("confirm_message_mismatch"));
    if (auto* input = textInput.Get()) input->SetText("");
    co_return;
  }
  HidePopup();
  // Nothing of the page is touched after the request: the road goes on without it.
  const bool deleted = co_await SendRequestDeleteAccount();
  if (deleted) ShowPopupDeleteSuccess();
}

DeleteAccount::DeactivateRequest DeleteAccount::RequestOfPlayer() {
  const PlayerMarryInfo& marry = PlayerData::PlayerInfo.Marry;
  return DeactivateRequest{NullWhenEmpty(marry.MarryUid), NullWhenEmpty(marry.PartnerUid)};
}

lv::engine::Task<bool> DeleteAccount::SendRequestDeleteAccount() {
  DeactivateRequest request = RequestOfPlayer();
  OverlayUITaskExecute::TaskFunction<bool> job = [request] { return Deactivate(request); };
  const bool deleted = co_await OverlayUITaskExecute::Instance().ExecuteWithAlphaOverlay<bool>(std::move(job));
  co_return deleted;
}

void DeleteAccount::ShowPopupDeleteSuccess() {
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("delete_account_success");
  data.confirm = LocalizationSystem::GetText("ok");
  data.canClose = false;
  data.OnConfirm = [] { OnDeleteAccountSuccess(); };
  NavigatorState::ShowAlertPopup(std::move(data));
}

void DeleteAccount::OnDeleteAccountSuccess() {
  NavigatorState::ShowClearOverlay();
  SceneNavigator::ClearNode();
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->RestartGame();
  NavigatorState::HideClearOverlay();
}

void DeleteAccount::Build(lv::engine::Transform* parent) {
  accountDeletionButton = setting_page::MakeButton("DeleteAccount", parent);
  lv::engine::GameObject* popup = setting_page::MakePage("DeleteAccountPopup", parent);
  popup->SetActive(false);
  popupGameObject = popup;
  textInput = setting_page::MakeInput("ConfirmText", popup->transform());
  confirmDeleteButton = setting_page::MakeButton("ConfirmDelete", popup->transform());
  closePopupButton = setting_page::MakeButton("ClosePopup", popup->transform());
}

}  // namespace Lumaville::Setting
