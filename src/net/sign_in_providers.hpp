#pragma once
// Signing the player in to the identity service: as a guest (an anonymous identity user) or with
// one of three social sign-ins, each of which gets a token from the provider's own sign-in on the
// device and signs in with a credential built from it; linking and unlinking social sign-ins; and
// the current identity user's wrapper. The identity user id is the game-server account's only
// credential: no token, nonce, credential or user id is ever written to a log.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tasks.hpp"
#include "services/identity/credential.hpp"

namespace lv::services::identity {
class IdentityUser;
}

namespace Lumaville {

class FirebaseFunctionManager;

enum class SignInMethod { None = 0, Facebook = 1, Google = 2, Apple = 3, Guest = 4 };
// "Facebook", "Google", "Apple", "Guest", "None"; the number for another value.
std::string SignInMethodName(SignInMethod method);

using Credential = lv::services::identity::Credential;

// One sign-in or link attempt.
class BaseCustomAuth {
 public:
  virtual ~BaseCustomAuth() = default;

  virtual SignInMethod GetSignInMethod() const = 0;
  // The credential built from the tokens this object holds; nothing when it holds none.
  virtual std::optional<Credential> GetCredential() = 0;
  // A credential built from the texts; nothing when there are too few. The guest has none and
  // throws std::logic_error.
  virtual std::optional<Credential> GetCredential(const std::vector<std::string>& ids) = 0;
  // Gets the provider's token (the guest: signs in anonymously and reports the sign-up).
  virtual lv::engine::Task<bool> Authenticate() = 0;
  // The whole sign-in of this provider; the base only awaits Authenticate.
  virtual lv::engine::Task<void> AuthenticateProvider();

  // Signs in with the credential; isAuthSuccess becomes the outcome.
  lv::engine::Task<void> AuthWithCredential(Credential credential);
  void SetIsAuthSuccess(bool success) { isAuthSuccess = success; }
  bool IsAuthSuccess() const { return isAuthSuccess; }
  // The identity service's current user id after a successful sign-in, else empty.
  std::string GetUserId() const;

 protected:
  // The social providers' sign-in: Authenticate, GetCredential, AuthWithCredential.
  lv::engine::Task<void> SocialAuthenticateProvider();

  bool isAuthSuccess = false;
};

class FacebookAuth final : public BaseCustomAuth {
 public:
  SignInMethod GetSignInMethod() const override { return SignInMethod::Facebook; }
  std::optional<Credential> GetCredential() override;
  std::optional<Credential> GetCredential(const std::vector<std::string>& ids) override;
  lv::engine::Task<bool> Authenticate() override;
  lv::engine::Task<void> AuthenticateProvider() override;

 private:
  std::string token;
  std::string rawNonce;
};

class GoogleAuth final : public BaseCustomAuth {
 public:
  SignInMethod GetSignInMethod() const override { return SignInMethod::Google; }
  std::optional<Credential> GetCredential() override;
  std::optional<Credential> GetCredential(const std::vector<std::string>& ids) override;
  lv::engine::Task<bool> Authenticate() override;
  lv::engine::Task<void> AuthenticateProvider() override;

 private:
  std::string idToken;
};

class AppleAuth final : public BaseCustomAuth {
 public:
  SignInMethod GetSignInMethod() const override { return SignInMethod::Apple; }
  std::optional<Credential> GetCredential() override;
  std::optional<Credential> GetCredential(const std::vector<std::string>& ids) override;
  lv::engine::Task<bool> Authenticate() override;
  lv::engine::Task<void> AuthenticateProvider() override;

 private:
  std::pair<std::string, std::string> authenToken;  // identity token, raw nonce
};

class GuestAuth final : public BaseCustomAuth {
 public:
  explicit GuestAuth(FirebaseFunctionManager* firebaseFunctionManager)
      : firebaseFunctionManager(firebaseFunctionManager) {}
  SignInMethod GetSignInMethod() const override { return SignInMethod::Guest; }
  std::optional<Credential> GetCredential() override;
  std::optional<Credential> GetCredential(const std::vector<std::string>& ids) override;
  // Signs in anonymously and reports "SignUpWithGuest"; an error shows its popup and gives false.
  lv::engine::Task<bool> Authenticate() override;

 private:
  FirebaseFunctionManager* firebaseFunctionManager;
};

// Shared steps of the sign-ins (static).
class AuthProvider {
 public:
  static constexpr std::string_view FacebookProviderId =
      lv::services::identity::ProviderIds::kSocialNetwork;
  static constexpr std::string_view GoogleProviderId =
      lv::services::identity::ProviderIds::kDeviceAccount;
  static constexpr std::string_view AppleProviderId =
      lv::services::identity::ProviderIds::kPlatformId;
  static constexpr std::string_view kAlreadyLinkedMessage =
      "This credential is already associated with a different user account.";

  // Signs in with the credential: true, or the "AuthWithCredential" popup and false.
  static lv::engine::Task<bool> AuthWithCredential(Credential credential);
  // Links the credential to the current identity user: true, or (on the main thread)
  // LogLinkException and false.
  static lv::engine::Task<bool> LinkWithCredentialAsync(SignInMethod signInMethod,
                                                        Credential credential);
  // Unlinks the provider from the current identity user: true, or its popup and false.
  static lv::engine::Task<bool> UnlinkProvider(std::string providerIdString);
  // True when the list holds one of the three social provider ids; an absent list is false.
  static bool IsMatchAnyProviderId(const std::vector<std::string>* providerIds);

  static Credential GetFacebookCredential(std::string token, std::string rawNonce);
  static Credential GetGoogleCredential(std::string idToken);
  static Credential GetAppleCredential(std::string identityToken, std::string rawNonce);

  static lv::engine::Task<std::pair<std::string, std::string>> SignInFacebookAsync();
  static lv::engine::Task<std::string> SignInGoogleAsync();

  // The error log line source + " : " + message and an alert popup with the message and the
  // localized "menu_confirm" button.
  static void ShowErrorPopup(std::string_view source, std::string_view message);
  // "account_already_linked" with the provider's name for a credential used by another user,
  // otherwise the error's own message; shown with the source "LinkWithCredentialAsync".
  static void LogLinkException(const std::exception& exception, SignInMethod signInMethod);
};

// The sign-in front.
class CustomFirebaseAuth {
 public:
  explicit CustomFirebaseAuth(FirebaseFunctionManager* firebaseFunctionManager)
      : firebaseFunctionManager(firebaseFunctionManager) {}

  // The identity user id; empty when the provider's sign-in did not succeed; nothing for None or
  // an unknown method.
  lv::engine::Task<std::optional<std::string>> SignIn(SignInMethod signInMethod);
  bool TryGetAuth(SignInMethod signInMethod, std::unique_ptr<BaseCustomAuth>& baseCustomAuth);

 private:
  FirebaseFunctionManager* firebaseFunctionManager;
};

// Link and unlink of social sign-ins on the current identity user.
class CustomLinkProvider {
 public:
  using Callback = std::function<void(bool)>;

  // Gets the provider's token and links its credential; the outcome goes to onLinkSuccess. None,
  // Guest or an unknown method finish without calling back.
  lv::engine::Task<void> LinkProvider(SignInMethod signInMethod, Callback onLinkSuccess);
  bool TryGetAuth(SignInMethod signInMethod, std::unique_ptr<BaseCustomAuth>& baseCustomAuth);
  lv::engine::Task<void> UnkinkProvider(std::string providerIdString, Callback finishAction);
};

}  // namespace Lumaville
