#pragma once
// SettingAccount: the account page. The application version and the player's id (copied to the
// clipboard on request), the social links (a linked provider's button is disabled; a link that
// succeeds claims the one-time account-binding gift through the player hub), sign-out through the
// navigator's confirmation, the return to the title after a confirmation, the customer-service,
// terms and privacy pages, and the account's deletion.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/settings/base_setting_component.hpp"
#include "app/settings/delete_account.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "net/sign_in_providers.hpp"

namespace Lumaville {

class LocalizedTextUI;

class SettingAccount final : public BaseSettingComponent, public lv::core::WithLifetime {
 public:
  struct SignInUI {
    lv::engine::Ref<lv::engine::ui::Button> linkButton;
    lv::engine::Ref<lv::engine::ui::Button> unlinkButton;
    lv::engine::Ref<LocalizedTextUI> linkText;
    std::string providerId;
  };

  std::map<SignInMethod, std::pair<std::string, bool>> signInButtonDict;
  lv::engine::Ref<lv::engine::ui::Text> gameVersionText;
  lv::engine::Ref<lv::engine::ui::Text> gameIDText;
  lv::engine::Ref<lv::engine::ui::Button> copyIdButton;
  lv::engine::Ref<lv::engine::ui::Button> linkFacebookBtn;
  lv::engine::Ref<LocalizedTextUI> linkFacebookText;
  lv::engine::Ref<lv::engine::ui::Button> linkGoogleBtn;
  lv::engine::Ref<LocalizedTextUI> linkGoogleText;
  lv::engine::Ref<lv::engine::ui::Button> linkAppleBtn;
  lv::engine::Ref<LocalizedTextUI> linkAppleText;
  lv::engine::Ref<lv::engine::ui::Button> customerCenterButton;
  lv::engine::Ref<lv::engine::ui::Button> tosButton;
  lv::engine::Ref<lv::engine::ui::Button> privacyPolicyButton;
  lv::engine::Ref<lv::engine::ui::Button> logoutButton;
  lv::engine::Ref<lv::engine::ui::Button> returnToTitleButton;
  lv::engine::Ref<lv::engine::ui::Button> unlinkFacebook;
  lv::engine::Ref<lv::engine::ui::Button> unlinkGoogle;
  lv::engine::Ref<lv::engine::ui::Button> unlinkApple;
  lv::engine::Ref<lv::engine::GameObject> linkGivawayWarning;
  Setting::DeleteAccount deleteAccount;
  std::map<SignInMethod, SignInUI> signInUIDict;

  // Without the base: the page reads nothing from the settings record.
  void Initialize() override;
  void InitLinkButton();
  void SetLinkedLoginButton(SignInMethod method);
  void SetUnlinkLoginButton(SignInMethod method);
  void ManageProvider(SignInMethod method);
  void OnLinkFinishedBySignInMethod(bool success, SignInMethod method);
  void CheckLinkGivawayWarning();
  static void CopyId();
  static void AskToConfirmReturnToTitle();
  // The pages of the title's settings, in the device's browser.
  static void RedirectToCustomerService();
  static void RedirectToTerms();
  static void RedirectToPrivacyPolicy();

  static lv::engine::GameObject* Build(SettingAccount& page, lv::engine::Transform* parent);

 private:
  // Stands the page's widgets in its rows, each labelled.
  static void LayOut(SettingAccount& page, lv::engine::Transform* at);
};

}  // namespace Lumaville
