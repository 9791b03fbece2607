/*
 * Connects the title's terms, language and settings panels to what does their work: web pages, the
 * stored acceptance, the language system, alerts and the navigator. The wiring calls put listeners
 * on the buttons, and a press looks up the page address, the store or the navigator at that
 * moment, so a later change is picked up. Many listeners hold the popup's own address, so a wired
 * popup must stay where it is in memory. The page addresses and the in-memory acceptance are
 * shared by the whole process.
 */
#include "app/title_popups.hpp"

#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "app/setting_manager.hpp"
#include "content/addressable_update_dependency_cache.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/encrypted_prefs.hpp"
#include "player/local_save_manager.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// The mutex guards pages: TitlePages and SetTitlePages are the ways to it, and each holds the lock
// for one copy or move.
struct PagesHolder {
  std::mutex mutex;
  TitlePageSettings pages;
};
PagesHolder& Pages() {
  static PagesHolder holder;
  return holder;
}

// The acceptance when the local save store runs in memory (no encrypted file behind it).
bool& AcceptedInMemory() {
  // Lasts as long as the process: without a store the terms are asked again after the next launch.
  static bool accepted = false;
  return accepted;
}

void OpenPage(const std::string& url) { lv::engine::Application::OpenURL(url); }

}  // namespace

// A press on a hidden button does nothing, and the listener test keeps an empty std::function from
// being called, which would throw.
bool TitleButton::Click() const {
  if (!visible || !onClick) return false;
  onClick();
  return true;
}

TitlePageSettings TitlePages() {
  std::lock_guard lock(Pages().mutex);
  return Pages().pages;
}

void SetTitlePages(TitlePageSettings settings) {
  std::lock_guard lock(Pages().mutex);
  Pages().pages = std::move(settings);
}

// ---- ServiceAgreementPopup

void ServiceAgreementPopup::SetButton() {
  // The address is read at the press, not at the wiring, so SetTitlePages also reaches buttons
  // wired before it.
  tosButton1.onClick = [] { OpenPage(TitlePages().termsUrl); };
  privacyButton1.onClick = [] { OpenPage(TitlePages().privacyPolicyUrl); };
  acceptServiceButton.onClick = [this] { AcceptService(); };
  closeServiceButton.onClick = [this] { CloseServicePanel(); };
}

void ServiceAgreementPopup::TryShow() {
  if (!IsAlreadyAccept()) Show();
}

// With a store, only the presence of the key counts, not its value: a stored 0 would also read as
// accepted.
bool ServiceAgreementPopup::IsAlreadyAccept() const {
  const lv::engine::EncryptedPrefs* store = LocalSaveManager::Instance().Store();
  return store ? store->HasKey(kAcceptKey) : AcceptedInMemory();
}

void ServiceAgreementPopup::AcceptService() {
  lv::engine::EncryptedPrefs* store = LocalSaveManager::Instance().Store();
  if (store) {
    store->SetInt(kAcceptKey, 1);
  } else {
    AcceptedInMemory() = true;
  }
  Hide();
}

void ServiceAgreementPopup::CloseServicePanel() { lv::engine::Application::Quit(); }

// ---- TitleSceneLanguageSelectPopup

TitleSceneLanguageSelectPopup::TitleSceneLanguageSelectPopup() {
  for (Language language : LocalizationSystem::supportLanguages) {
    LanguageButtonConfig config;
    config.language = language;
    languageButtonConfigs.push_back(std::move(config));
  }
}

void TitleSceneLanguageSelectPopup::Initialize(bool showCloseButton,
                                               std::optional<LocalizationSystem::PreLoadTexts> preLoadTexts) {
  const auto text = [&preLoadTexts](const std::string& key) {
    return preLoadTexts ? LocalizationSystem::GetPreText(*preLoadTexts, key) : LocalizationSystem::GetText(key);
  };
  closeButton.onClick = [this] { Close(); };
  closeButton.visible = showCloseButton;
  titleLabel = text("language_setting");
  for (LanguageButtonConfig& config : languageButtonConfigs) {
    // Copied out of the config so that the listener keeps its own language rather than a reference
    // into the vector.
    const Language language = config.language;
    config.button.onClick = [this, language] { SwitchLanguage(language); };
    // The key ends in the enum's number: a language whose value is 5 gets the text of
    // language_label_5.
    config.button.label = text("language_label_" + std::to_string(static_cast<int>(language)));
  }
}

void TitleSceneLanguageSelectPopup::AddOnSwitchLanguage(std::function<void()> callback) {
  if (callback) callbackOnSwitchLanguage.push_back(std::move(callback));
}

// The new language is set before the callbacks run, so that the texts they fetch can already be in
// it. Choosing the current language runs no callback and just closes the panel. A callback added
// during the run is first called at the next switch.
void TitleSceneLanguageSelectPopup::SwitchLanguage(Language language) {
  if (language != SettingManager::Instance().GetLanguage()) {
    LocalizationSystem::SetSystemLanguage(language);
    // A copy: a callback may register another.
    const std::vector<std::function<void()>> callbacks = callbackOnSwitchLanguage;
    for (const auto& callback : callbacks) callback();
  }
  Close();
}

// ---- TitleSettingPopup

void TitleSettingPopup::SetComponent(std::function<void()> refresh, std::function<void()> signOut) {
  refreshLoinButtonAndStartGameButton = std::move(refresh);
  onSignOut = std::move(signOut);
}

void TitleSettingPopup::SetupButton() {
  closeHomeSettingButton.onClick = [this] { CloseHomeSettingPanel(); };
  signOutButton.onClick = [this] { OnConfirmSignOut(); };
  tosButton2.onClick = [this] { RedirectToTerms(); };
  privacyButton2.onClick = [this] { RedirectToPrivacyPolicy(); };
  customerSupportButton.onClick = [this] { RedirectToCustomerSupport(); };
  cheatButton.onClick = [this] { OpenCheatPanel(); };
  clearCacheButton.onClick = [this] { OnClearCache(); };
}

void TitleSettingPopup::ShowAndSetSignOutButton(bool isAuthenticated) {
  homeSettingPanel = true;
  signOutButton.visible = isAuthenticated;
}

// Opening the panel from the title hid its login and start buttons; the refresh brings back the
// one that fits the sign-in state.
void TitleSettingPopup::CloseHomeSettingPanel() {
  Hide();
  if (refreshLoinButtonAndStartGameButton) refreshLoinButtonAndStartGameButton();
}

void TitleSettingPopup::OnConfirmSignOut() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    lv::engine::Debug::LogError("The sign-out needs the navigator, which is not loaded");
    return;
  }
  navigator->ShowSignOutConfirmationPopup(true, onSignOut, nullptr);
}

void TitleSettingPopup::OnClearCache() {
  UIAlertPopupData confirm;
  confirm.title = LocalizationSystem::GetText("clear_cache_confirm");
  confirm.message = LocalizationSystem::GetText("clear_cache_confirm_desc");
  confirm.confirm = LocalizationSystem::GetText("ok");
  confirm.cancel = LocalizationSystem::GetText("cancel");
  confirm.canClose = false;
  // The alert is told not to close itself on a choice, so each path has to deal with it: cancel
  // and failure hide it, success shows the finished message.
  confirm.hidePopupOnSelectChoice = false;
  confirm.OnCancel = [] { NavigatorState::HideAlertPopup(); };
  // Captures nothing, so the listener does not depend on this popup still existing when the player
  // answers.
  confirm.OnConfirm = [] {
    try {
      AddressableUpdateDependencyCache::ClearDependencyCache();
    } catch (const std::exception& error) {
      // Nothing was cleared: the player is not told it was.
      lv::engine::Debug::LogError(std::string("The downloaded content was not cleared: ") + error.what());
      NavigatorState::HideAlertPopup();
      return;
    }
    UIAlertPopupData done;
    done.title = LocalizationSystem::GetText("clear_cache_confirm");
    done.message = LocalizationSystem::GetText("clear_cache_confirm_done");
    done.canClose = false;
    NavigatorState::ShowAlertPopup(std::move(done));
  };
  NavigatorState::ShowAlertPopup(std::move(confirm));
}

void TitleSettingPopup::RedirectToTerms() { OpenPage(TitlePages().termsUrl); }
void TitleSettingPopup::RedirectToPrivacyPolicy() { OpenPage(TitlePages().privacyPolicyUrl); }
void TitleSettingPopup::RedirectToCustomerSupport() { OpenPage(TitlePages().customerSupportUrl); }

void TitleSettingPopup::OpenCheatPanel() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    lv::engine::Debug::LogError("The developer panel needs the navigator, which is not loaded");
    return;
  }
  navigator->GoTo(Node::Cheat, nullptr, false, true);
}

}  // namespace Lumaville
