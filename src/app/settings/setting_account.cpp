/*
 * Builds the account page's widgets, wires their clicks and runs the linking of a sign-in provider
 * from tap to gift. Build creates the widgets and LayOut places them, then Initialize gathers the
 * link widgets by sign-in method and attaches the actions. InitLinkButton sorts Facebook and
 * Google into linked or unlinked from the signed-in user's provider list. A tap on an unlinked one
 * goes through ManageProvider to the network service, and the result returns on the main thread to
 * OnLinkFinishedBySignInMethod, which marks the button linked and starts the gift claim. Work that
 * outlasts the page checks a lifetime token before touching it.
 */
#include "app/settings/setting_account.hpp"
#include "ui_state/navigator_state.hpp"

#include <algorithm>
#include <string>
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
#include "app/settings/base_setting_component.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "net/sign_in_providers.hpp"
#include <utility>

namespace Lumaville {

namespace {

// Without reward counts this answers false, so the marker stays hidden and no claim is sent until
// the counts are there.
bool GiftPending() {
  const auto& counts = PlayerData::RewardCount();
  return counts != nullptr && !counts->HaveRecieveGivawayMoon();
}

// The hub's claim of the account-binding gift (its one road to the gift); once it went through,
// the player record and the wallet are read again so that the counter and the gift show, and the
// marker follows the counter.
lv::engine::Task<void> ClaimGift(lv::core::LifetimeToken alive, SettingAccount* page) {
  // A link made when the gift is already taken, or before the counts are there, ends here without
  // a request.
  if (!GiftPending()) co_return;
  co_await PlayerHub::CheckGivawayMoon();
  co_await PlayerHub::RefreshPlayerInfo(true);
  // GiftPending is asked again on the refreshed record. If the claim did not go through it is
  // still true: the wallet is not reloaded and the marker stays on.
  if (!GiftPending()) co_await PlayerHub::ReloadWallet();
  // The page may have gone during the awaits above, so the raw pointer is used only after the
  // token is checked.
  if (alive) page->CheckLinkGivawayWarning();
}

}  // namespace

// Needs the widgets from Build, because the references are copied into signInUIDict here. The
// dictionary must be filled before InitLinkButton, whose helpers find their widgets through it.
// AddListener adds to what is already registered, so a second run would make a click act twice.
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
  // This listener and those below capture nothing and call static functions or the navigator, so
  // they need no lifetime token.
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

// The three addresses are read from TitlePages() at the click, not kept from Initialize.
void SettingAccount::RedirectToCustomerService() { lv::engine::Application::OpenURL(TitlePages().customerSupportUrl); }
void SettingAccount::RedirectToTerms() { lv::engine::Application::OpenURL(TitlePages().termsUrl); }
void SettingAccount::RedirectToPrivacyPolicy() { lv::engine::Application::OpenURL(TitlePages().privacyPolicyUrl); }

void SettingAccount::InitLinkButton() {
  const auto user = NetworkService::GetCurrentFirebaseUser();
  // With no signed-in user the link buttons stay as LayOut left them: they get no click action,
  // and signInButtonDict gets no entries.
  if (user == nullptr) return;
  std::vector<std::string> linked;
  for (const auto& info : user->ProviderData()) linked.push_back(info.ProviderId);
  for (SignInMethod method : {SignInMethod::Facebook, SignInMethod::Google}) {
    if (method == SignInMethod::Google) {
      if (auto* google = linkGoogleBtn.Get()) google->gameObject()->SetActive(true);
    }
    // The lookup by operator[] relies on Initialize having filled both methods; a missing key
    // would insert an empty entry. For example, if the user's list holds just Google's id,
    // Facebook goes to SetUnlinkLoginButton and Google to SetLinkedLoginButton.
    const std::string& providerId = signInUIDict[method].providerId;
    if (std::find(linked.begin(), linked.end(), providerId) != linked.end()) {
      SetLinkedLoginButton(method);
    } else {
      SetUnlinkLoginButton(method);
    }
  }
  CheckLinkGivawayWarning();
}

// Used both when the page opens and right after a successful link, so the two give the same look.
// The true stored at the end is what makes ManageProvider turn down a further attempt for this
// method.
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
  // The false recorded here is what lets ManageProvider go on: a method with no entry is turned
  // away like a linked one.
  signInButtonDict[method] = {entry->second.providerId, false};
  if (auto* label = entry->second.linkText.Get()) label->SetFormat("game_setting_login", "", false, SignInMethodName(method));
  if (auto* unlink = entry->second.unlinkButton.Get()) unlink->gameObject()->SetActive(false);
  if (auto* button = entry->second.linkButton.Get()) {
    button->SetInteractable(true);
    BindOnlyClick(button, [this, method] { ManageProvider(method); });
  }
}

// The overlay goes up before anything else, so each way out has to take it down: the early return
// here, the branch for a page that has gone, and OnLinkFinishedBySignInMethod.
void SettingAccount::ManageProvider(SignInMethod method) {
  NavigatorState::ShowAlphaOverlay();
  auto entry = signInButtonDict.find(method);
  if (entry == signInButtonDict.end() || entry->second.second) {
    NavigatorState::HideAlphaOverlay();
    return;
  }
  // The token is taken before the request starts and travels with the callback, since the page can
  // be destroyed while the provider's sign-in is open.
  const lv::core::LifetimeToken alive = AliveToken();
  NetworkService::LinkProvider(method, [this, alive, method](bool success) {
    // The result may come on another thread: handled on the main thread.
    lv::engine::MainThreadDispatcher::Enqueue([this, alive, method, success] {
      // Checked after the hop to the main thread, not before it, because the page could still go
      // while the work is queued. The overlay does not belong to the page, so it is hidden even
      // then.
      if (!alive) {
        NavigatorState::HideAlphaOverlay();
        return;
      }
      OnLinkFinishedBySignInMethod(success, method);
    });
  });
}

void SettingAccount::OnLinkFinishedBySignInMethod(bool success, SignInMethod method) {
  // Hidden before the result is looked at, so a failed link frees the screen too. After a failure
  // the entry still says unlinked and the button stays enabled, so the player can try again.
  NavigatorState::HideAlphaOverlay();
  if (!success) return;
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("popup_link", SignInMethodName(method)));
  SetLinkedLoginButton(method);
  // Not awaited: the popup and the disabled button show at once, while the claim runs on with its
  // own token for the page.
  ClaimGift(AliveToken(), this).Forget();
}

void SettingAccount::CheckLinkGivawayWarning() {
  if (auto* warning = linkGivawayWarning.Get()) warning->SetActive(GiftPending());
}

void SettingAccount::CopyId() {
  lv::engine::Application::SetClipboardText(PlayerData::UserId);
  // The popup shows what the clipboard returns rather than the id itself, so the player sees what
  // a paste would give.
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
        // The navigator is looked up again when the player confirms, because the one that opened
        // the popup may be gone by then.
        if (SceneNavigator* current = SceneNavigator::Instance()) current->RestartGame();
      },
      nullptr);
}

namespace {

// A localized label on the engine's text itself, so that the screen shows what it is given.
LocalizedTextUI* ShownLabel(const std::string& name, lv::engine::Transform* parent) {
  // The localized label sits on the same object as its Text; LayOut relies on this when it fetches
  // the Text from the label with GetComponent.
  return setting_page::MakeText(name, parent)->gameObject()->AddComponent<LocalizedTextUI>();
}

}  // namespace

// Creates the widgets and stores them in the page, without click actions for the page's own
// buttons; those come with Initialize. Each link label is a child of its button, so the button has
// to be made first.
lv::engine::GameObject* SettingAccount::Build(SettingAccount& page, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = setting_page::MakePage("SettingAccount", parent);
  lv::engine::Transform* at = object->transform();
  page.gameVersionText = setting_page::MakeText("Version", at);
  page.gameIDText = setting_page::MakeText("Id", at);
  page.copyIdButton = setting_page::MakeButton("CopyId", at);
  page.linkFacebookBtn = setting_page::MakeButton("LinkFacebook", at);
  page.linkFacebookText = ShownLabel("LinkFacebookText", page.linkFacebookBtn->transform());
  page.linkGoogleBtn = setting_page::MakeButton("LinkGoogle", at);
  page.linkGoogleText = ShownLabel("LinkGoogleText", page.linkGoogleBtn->transform());
  page.linkAppleBtn = setting_page::MakeButton("LinkApple", at);
  page.linkAppleText = ShownLabel("LinkAppleText", page.linkAppleBtn->transform());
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
  // Comes last because LayOut places widgets made above, among them the deletion button from
  // deleteAccount.Build.
  LayOut(page, at);
  return object;
}

void SettingAccount::LayOut(SettingAccount& page, lv::engine::Transform* at) {
  using lv::engine::ui::TextAnchor;
  // Row by row, each under its caption: the version, the player's id with its copy button, the
  // sign-in methods to link, the help pages, and leaving (sign out, back to the title, deletion).
  setting_rows::Caption(at, "game_setting_version", 0);
  setting_rows::Caption(at, "game_setting_player_id", 1);
  setting_rows::Caption(at, "game_setting_link_account", 2);
  setting_rows::Caption(at, "game_setting_help", 3);
  setting_rows::Caption(at, "game_setting_leave", 4);
  // Sets a plain value text in its row. The id spans 2 where the version spans 3, which leaves the
  // last place of row 1 to the copy button.
  const auto value = [](lv::engine::ui::Text* text, int row, float size, int span) {
    if (text == nullptr) return;
    setting_rows::Value(text, row, span);
    text->SetFontSize(size);
    text->SetAlignment(TextAnchor::MiddleLeft);
  };
  value(page.gameVersionText.Get(), 0, 28, 3);
  value(page.gameIDText.Get(), 1, 20, 2);
  setting_rows::Choice(page.copyIdButton.Get(), "copy_id_button", 1, 2);
  // A link button shows "Link with ..." until the sign-in service tells it is linked; its unlink
  // button, which this page offers no action for, stays hidden.
  const std::pair<lv::engine::ui::Button*, LocalizedTextUI*> links[] = {
      {page.linkFacebookBtn.Get(), page.linkFacebookText.Get()},
      {page.linkGoogleBtn.Get(), page.linkGoogleText.Get()},
      {page.linkAppleBtn.Get(), page.linkAppleText.Get()}};
  // Paired with links by index, so both lists must keep the same order; at i = 1 Google's button
  // gets Google's name.
  const SignInMethod methods[] = {SignInMethod::Facebook, SignInMethod::Google, SignInMethod::Apple};
  for (int i = 0; i < 3; ++i) {
    setting_rows::Choice(links[i].first, "", 2, i);
    if (LocalizedTextUI* label = links[i].second) {
      setting_page::Fill(label->GetComponent<lv::engine::RectTransform>(), 6);
      if (auto* text = label->GetComponent<lv::engine::ui::Text>()) {
        text->SetFontSize(24);
        text->SetAlignment(TextAnchor::MiddleCenter);
      }
      // This first text holds for Apple's button, which InitLinkButton does not visit, and for all
      // three when no user is signed in.
      label->SetFormat("game_setting_login", "", true, SignInMethodName(methods[i]));
    }
  }
  for (lv::engine::ui::Button* unlink : {page.unlinkFacebook.Get(), page.unlinkGoogle.Get(), page.unlinkApple.Get()}) {
    if (unlink != nullptr) unlink->gameObject()->SetActive(false);
  }
  // The link gift's marker: a dot at the end of the link row's caption while the gift waits.
  if (lv::engine::GameObject* marker = page.linkGivawayWarning.Get()) {
    setting_page::Place(marker->GetComponent<lv::engine::RectTransform>(), {0, 1},
                        {setting_rows::kCaptionWidth - 30, setting_rows::RowMiddle(2) + 11}, {22, 22});
    auto* dot = marker->AddComponent<lv::engine::ui::Image>();
    dot->SetColor({0.9f, 0.22f, 0.21f, 1});
    // The dot is only a sign, so it must not catch taps.
    dot->SetRaycastTarget(false);
  }
  setting_rows::Choice(page.customerCenterButton.Get(), "game_setting_customer_service", 3, 0);
  setting_rows::Choice(page.tosButton.Get(), "game_setting_terms", 3, 1);
  setting_rows::Choice(page.privacyPolicyButton.Get(), "game_setting_privacy", 3, 2);
  setting_rows::Choice(page.logoutButton.Get(), "game_setting_logout", 4, 0);
  setting_rows::Choice(page.returnToTitleButton.Get(), "game_setting_return_to_title", 4, 1);
  setting_rows::Choice(page.deleteAccount.accountDeletionButton.Get(), "game_setting_delete_account", 4, 2);
}

}  // namespace Lumaville
