#pragma once
// The three small popups of the start-up scenes: the terms of service asked once per installation
// (ServiceAgreementPopup), the display-language choice (TitleSceneLanguageSelectPopup) and the
// title's settings (TitleSettingPopup). Each shows by switching its panel on and off; its buttons
// are kept as their labels, visibility and one listener, replaced whenever the popup wires them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system_language.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

// A button of a popup: its label, whether it shows, and the one listener a press runs.
struct TitleButton {
  std::string label;
  bool visible = true;
  std::function<void()> onClick;
  // Runs the listener when the button shows; false otherwise.
  bool Click() const;
};

// The addresses of the pages the popups open (settings of the build; the two popups share the
// terms and privacy addresses).
struct TitlePageSettings {
  std::string termsUrl = "https://lumaville.example/terms";
  std::string privacyPolicyUrl = "https://lumaville.example/privacy";
  std::string customerSupportUrl = "https://lumaville.example/support";
};
TitlePageSettings TitlePages();
void SetTitlePages(TitlePageSettings settings);

class ServiceAgreementPopup {
 public:
  static constexpr std::string_view kAcceptKey = "accept_service";

  void SetButton();
  // Shows the panel while the terms are not accepted.
  void TryShow();
  bool IsAlreadyAccept() const;
  // Stores the acceptance and hides the panel.
  void AcceptService();
  // Quits the application.
  void CloseServicePanel();
  void Show() { serviceAgreementPanel = true; }
  void Hide() { serviceAgreementPanel = false; }

  bool serviceAgreementPanel = false;  // the panel is active
  TitleButton tosButton1, privacyButton1, acceptServiceButton, closeServiceButton;
};

class TitleSceneLanguageSelectPopup {
 public:
  using Language = lv::engine::SystemLanguage;
  struct LanguageButtonConfig {
    Language language = Language::Thai;
    TitleButton button;  // its label is the language's name
  };

  // The offered languages in their order (Thai, English).
  TitleSceneLanguageSelectPopup();

  // Wires the buttons and sets the texts, from the pre-load texts when given, else the tables.
  void Initialize(bool showCloseButton, std::optional<LocalizationSystem::PreLoadTexts> preLoadTexts = std::nullopt);
  // Adds a callback run after a language switch (each registration runs once).
  void AddOnSwitchLanguage(std::function<void()> callback);
  // Switches to the language when it is not the current one, then runs the callbacks; closes.
  void SwitchLanguage(Language language);
  void Open() { panel = true; }
  void Close() { panel = false; }
  bool IsActive() const { return panel; }

  std::vector<LanguageButtonConfig> languageButtonConfigs;
  bool panel = false;
  TitleButton closeButton;
  std::string titleLabel;

 private:
  std::vector<std::function<void()>> callbackOnSwitchLanguage;
};

class TitleSettingPopup {
 public:
  // The title's refresh of its login and start buttons, and its sign-out.
  void SetComponent(std::function<void()> refresh, std::function<void()> onSignOut);
  void SetupButton();
  void ShowAndSetSignOutButton(bool isAuthenticated);
  // Hides the panel, then refreshes the title's buttons.
  void CloseHomeSettingPanel();
  void Hide() { homeSettingPanel = false; }
  // The navigator's sign-out confirmation, restarting after the sign-out.
  void OnConfirmSignOut();
  // Clears the downloaded content after a confirmation.
  void OnClearCache();
  void RedirectToTerms();
  void RedirectToPrivacyPolicy();
  void RedirectToCustomerSupport();
  // The developer panel, additive.
  void OpenCheatPanel();

  bool homeSettingPanel = false;
  TitleButton closeHomeSettingButton, signOutButton, switchLanguageButton, clearCacheButton, tosButton2,
      privacyButton2, customerSupportButton, cheatButton;

 private:
  std::function<void()> onSignOut;
  std::function<void()> refreshLoinButtonAndStartGameButton;
};

}  // namespace Lumaville
