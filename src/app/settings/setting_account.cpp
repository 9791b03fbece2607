#include "app/settings/setting_account.hpp"
#include "ui_state/navigator_state.hpp"

#include <algorithm>
#include <vector>

#include "ui/widgets/setting_page_widgets.hpp"
#include "app/title_popups.hpp"
#include "core/config.hpp"
#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "services/identity/identity_service.hpp"
#include "localization/localization_system.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

namespace {

bool GiftPending() {
  const auto& counts = PlayerData::RewardCount();
  return counts != nullptr && !counts->HaveRecieveGivawayMoon();
}

// The hub's claim of the account-binding gift (its one road to the gift); once it went through,
// the player record and the wallet are read again so that the counter and the gift show, and the
// marker follows the counter.
lv::engine::Task<void> ClaimGift(lv::core::LifetimeToken alive, SettingAccount* page) {
  if (!GiftPending()) co_return;
  co_await PlayerHub::CheckGivawayMoon();
  co_await PlayerHub::RefreshPlayerInfo(true);
  if (!GiftPending()) co_await PlayerHub::ReloadWallet();
  if (alive) page->CheckLinkGivawayWarning();
}

}  // namespace

void SettingAccount::Initialize() {
  signInUIDict[SignInMethod::Facebook] =
      SignInUI{linkFacebookBtn, unlinkFacebook, linkFacebookText, std::string(AuthProvider::FacebookProviderId)};
  signInUIDict[SignInMethod::Google] =
      SignInUI{linkGoogleBtn, unlinkGoogle, linkGoogleText, std::string(AuthProvider::GoogleProviderId)};
  // Apple's widgets are the layout's: the page does not set them up.
  signInUIDict[SignInMethod::Apple] =
      SignInUI{linkAppleBtn, unlinkApple, linkAppleText, std::string(AuthProvider::AppleProviderId)};
  if (auto* version = gameVersionText.Get()) version->SetText(Config::ApplicationVersion());
  if (auto* id = gameIDText.Get()) id->SetText(PlayerData::UserId);
  if (auto* copy = copyIdButton.Get()) copy->onClick.AddListener([] { CopyId(); });
  if (auto* title = returnToTitleButton.Get()) title->onClick.AddListener([] { AskToConfirmReturnToTitle(); });
  if (auto* logout = logoutButton.Get()) {
    logout->onClick.AddListener([] {
      if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->ShowSignOutConfirmationPopup(true);
    });
  }
  if (auto* button = tosButton.Get()) button->onClick.AddListener([] { RedirectToTerms(); });
  if (auto* button = customerCenterButton.Get()) button->onClick.AddListener([] { RedirectToCustomerService(); });
  if (auto* button = privacyPolicyButton.Get()) button->onClick.AddListener([] { RedirectToPrivacyPolicy(); });
  InitLinkButton();
  deleteAccount.SetComponent();
}

void SettingAccount::RedirectToCustomerService() { lv::engine::Application::OpenURL(TitlePages().customerSupportUrl); }
void SettingAccount::RedirectToTerms() { lv::engine::Application::OpenURL(TitlePages().termsUrl); }
void SettingAccount::RedirectToPrivacyPolicy() { lv::engine::Application::OpenURL(TitlePages().privacyPolicyUrl); }

void SettingAccount::InitLinkButton() {
  const auto user = NetworkService::GetCurrentFirebaseUser();
  if (user == nullptr) return;
  std::vector<std::string> linked;
  for (const auto& info : user->ProviderData()) linked.push_back(info.ProviderId);
  for (SignInMethod method : {SignInMethod::Facebook, SignInMethod::Google}) {
    if (method == SignInMethod::Google) {
      if (auto* google = linkGoogleBtn.Get()) google->gameObject()->SetActive(true);
    }
    const std::string& providerId = signInUIDict[method].providerId;
    if (std::find(linked.begin(), linked.end(), providerId) != linked.end()) {
      SetLinkedLoginButton(method);
    } else {
      SetUnlinkLoginButton(method);
    }
  }
  CheckLinkGivawayWarning();
}

void SettingAccount::SetLinkedLoginButton(SignInMethod method) {
  auto entry = signInUIDict.find(method);
  if (entry == signInUIDict.end()) return;
  if (auto* button = entry->second.linkButton.Get()) button->SetInteractable(false);
  if (auto* label = entry->second.linkText.Get()) label->SetFormat("game_setting_linked", "", false, SignInMethodName(method));
  signInButtonDict[method] = {entry->second.providerId, true};
}

void SettingAccount::SetUnlinkLoginButton(SignInMethod method) {
  auto entry = signInUIDict.find(method);
  if (entry == signInUIDict.end()) return;
  signInButtonDict[method] = {entry->second.providerId, false};
  if (auto* label = entry->second.linkText.Get()) label->SetFormat("game_setting_login", "", false, SignInMethodName(method));
  if (auto* unlink = entry->second.unlinkButton.Get()) unlink->gameObject()->SetActive(false);
  if (auto* button = entry->second.linkButton.Get()) {
    button->SetInteractable(true);
    BindOnlyClick(button, [this, method] { ManageProvider(method); });
  }
}

void SettingAccount::ManageProvider(SignInMethod method) {
  NavigatorState::ShowAlphaOverlay();
  auto entry = signInButtonDict.find(method);
  if (entry == signInButtonDict.end() || entry->second.second) {
    NavigatorState::HideAlphaOverlay();
    return;
  }
  const lv::core::LifetimeToken alive = AliveToken();
  NetworkService::LinkProvider(method, [this, alive, method](bool success) {
    // The result may come on another thread: handled on the main thread.
    lv::engine::MainThreadDispatcher::Enqueue([this, alive, method, success] {
      if (!alive) {
        NavigatorState::HideAlphaOverlay();
        return;
      }
      OnLinkFinishedBySignInMethod(success, method);
    });
  });
}

void SettingAccount::OnLinkFinishedBySignInMethod(bool success, SignInMethod method) {
  NavigatorState::HideAlphaOverlay();
  if (!success) return;
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("popup_link", SignInMethodName(method)));
  SetLinkedLoginButton(method);
  ClaimGift(AliveToken(), this).Forget();
}

void SettingAccount::CheckLinkGivawayWarning() {
  if (auto* warning = linkGivawayWarning.Get()) warning->SetActive(GiftPending());
}

void SettingAccount::CopyId() {
  lv::engine::Application::SetClipboardText(PlayerData::UserId);
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("copy_id", lv::engine::Application::ClipboardText()));
}

void SettingAccount::AskToConfirmReturnToTitle() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return;
  navigator->ShowConfirmationPopup(
      LocalizationSystem::GetText("game_setting_return_to_title"),
      LocalizationSystem::GetText("game_setting_return_to_title_desc"), LocalizationSystem::GetText("ok"),
      LocalizationSystem::GetText("cancel"),
      [] {
        if (SceneNavigator* current = SceneNavigator::Instance()) current->RestartGame();
      },
      nullptr);
}

lv::engine::GameObject* SettingAccount::Build(SettingAccount& page, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = setting_page::MakePage("SettingAccount", parent);
  lv::engine::Transform* at = object->transform();
  page.gameVersionText = setting_page::MakeText("Version", at);
  page.gameIDText = setting_page::MakeText("Id", at);
  page.copyIdButton = setting_page::MakeButton("CopyId", at);
  page.linkFacebookBtn = setting_page::MakeButton("LinkFacebook", at);
  page.linkFacebookText = setting_page::MakeLocalizedText("LinkFacebookText", page.linkFacebookBtn->transform());
  page.linkGoogleBtn = setting_page::MakeButton("LinkGoogle", at);
  page.linkGoogleText = setting_page::MakeLocalizedText("LinkGoogleText", page.linkGoogleBtn->transform());
  page.linkAppleBtn = setting_page::MakeButton("LinkApple", at);
  page.linkAppleText = setting_page::MakeLocalizedText("LinkAppleText", page.linkAppleBtn->transform());
  page.unlinkFacebook = setting_page::MakeButton("UnlinkFacebook", at);
  page.unlinkGoogle = setting_page::MakeButton("UnlinkGoogle", at);
  page.unlinkApple = setting_page::MakeButton("UnlinkApple", at);
  page.customerCenterButton = setting_page::MakeButton("CustomerService", at);
  page.tosButton = setting_page::MakeButton("Terms", at);
  page.privacyPolicyButton = setting_page::MakeButton("PrivacyPolicy", at);
  page.logoutButton = setting_page::MakeButton("Logout", at);
  page.returnToTitleButton = setting_page::MakeButton("ReturnToTitle", at);
  page.linkGivawayWarning = setting_page::MakePage("LinkGiftWarning", at);
  page.deleteAccount.Build(at);
  return object;
}

}  // namespace Lumaville
