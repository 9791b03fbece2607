/*
 * Signs the player in, and links or unlinks social accounts, through one short-lived provider
 * object per attempt. For a social sign-in, Authenticate fetches the provider's token into the
 * object, GetCredential turns it into a credential, and AuthWithCredential exchanges that with the
 * identity service; a guest does it all in Authenticate. The outcome travels in isAuthSuccess,
 * which GetUserId checks before it reads the current user. Linking shares the first two steps but
 * attaches the credential to the user already signed in. Errors from the identity service are
 * caught in these steps, shown as a popup and reduced to false.
 */
#include "net/sign_in_providers.hpp"

#include <exception>
#include <stdexcept>

#include "base/exception_text.hpp"
#include "base/format.hpp"
#include "engine/debug.hpp"
#include "net/firebase_service.hpp"
#include "net/social_sign_in_managers.hpp"
#include "services/identity/identity_service.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace identity = lv::services::identity;

// The switch names every enumerator, so the number is used just for a value cast from outside the
// enum: 7 gives "7".
std::string SignInMethodName(SignInMethod method) {
  switch (method) {
    case SignInMethod::None: return "None";
    case SignInMethod::Facebook: return "Facebook";
    case SignInMethod::Google: return "Google";
    case SignInMethod::Apple: return "Apple";
    case SignInMethod::Guest: return "Guest";
  }
  return std::to_string(static_cast<int>(method));
}

namespace {
// Rethrows the stored exception so that its type can pick the text: an AuthException gives its own
// Message(), anything else goes to the general description. The pointer must not be null, since
// rethrowing a null exception_ptr is undefined; callers test it first.
std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const identity::AuthException& e) {
    return e.Message();
  } catch (...) {
    return lv::DescribeException(std::current_exception(), "Unknown error");
  }
}
}  // namespace

// ---- base

lv::engine::Task<void> BaseCustomAuth::AuthenticateProvider() { (void)co_await Authenticate(); }

lv::engine::Task<void> BaseCustomAuth::SocialAuthenticateProvider() {
  const bool gotToken = co_await Authenticate();
  // isAuthSuccess needs no reset here, because the social Authenticate overrides clear it before
  // they give false.
  if (!gotToken) co_return;
  std::optional<Credential> credential = GetCredential();
  if (!credential) {
    isAuthSuccess = false;
    co_return;
  }
  co_await AuthWithCredential(std::move(*credential));
}

lv::engine::Task<void> BaseCustomAuth::AuthWithCredential(Credential credential) {
  // The AuthProvider:: qualification is needed: the unqualified name would find this member
  // itself, which yields no bool.
  const bool success = co_await AuthProvider::AuthWithCredential(std::move(credential));
  isAuthSuccess = success;
}

// Empty has two causes: the attempt did not succeed, or the identity service has no current user
// even though it did.
std::string BaseCustomAuth::GetUserId() const {
  if (!isAuthSuccess) return std::string();
  auto user = FirebasePlatform::Identity().CurrentUser();
  return user ? user->UserId() : std::string();
}

// ---- social network

std::optional<Credential> FacebookAuth::GetCredential() {
  return GetCredential(std::vector<std::string>{token, rawNonce});
}

std::optional<Credential> FacebookAuth::GetCredential(const std::vector<std::string>& ids) {
  if (ids.empty()) return std::nullopt;
  // The nonce is optional: a list with just a token passes an empty string in its place.
  return AuthProvider::GetFacebookCredential(ids[0], ids.size() > 1 ? ids[1] : std::string());
}

lv::engine::Task<bool> FacebookAuth::Authenticate() {
  auto answer = co_await AuthProvider::SignInFacebookAsync();
  token = std::move(answer.first);
  rawNonce = std::move(answer.second);
  // Only the token decides; an empty nonce is accepted. True means that a token is held, not that
  // the player is signed in, so isAuthSuccess is left for AuthWithCredential to set.
  if (token.empty()) {
    isAuthSuccess = false;
    co_return false;
  }
  co_return true;
}

lv::engine::Task<void> FacebookAuth::AuthenticateProvider() {
  co_await SocialAuthenticateProvider();
}

// ---- device account

std::optional<Credential> GoogleAuth::GetCredential() {
  return GetCredential(std::vector<std::string>{idToken});
}

std::optional<Credential> GoogleAuth::GetCredential(const std::vector<std::string>& ids) {
  if (ids.empty()) return std::nullopt;
  return AuthProvider::GetGoogleCredential(ids[0]);
}

lv::engine::Task<bool> GoogleAuth::Authenticate() {
  idToken = co_await AuthProvider::SignInGoogleAsync();
  if (idToken.empty()) {
    isAuthSuccess = false;
    co_return false;
  }
  co_return true;
}

lv::engine::Task<void> GoogleAuth::AuthenticateProvider() { co_await SocialAuthenticateProvider(); }

// ---- platform id

std::optional<Credential> AppleAuth::GetCredential() {
  return GetCredential(std::vector<std::string>{authenToken.first, authenToken.second});
}

std::optional<Credential> AppleAuth::GetCredential(const std::vector<std::string>& ids) {
  // Both the identity token and the raw nonce are needed, so a single text gives nothing. The
  // check counts entries and does not look for empty ones; Authenticate does that.
  if (ids.size() < 2) return std::nullopt;
  return AuthProvider::GetAppleCredential(ids[0], ids[1]);
}

lv::engine::Task<bool> AppleAuth::Authenticate() {
  authenToken = co_await AppleSigninManager::Instance().SignIn();
  // Unlike the Facebook sign-in, a missing second text also fails the attempt, because the
  // credential is built from both.
  if (authenToken.first.empty() || authenToken.second.empty()) {
    isAuthSuccess = false;
    co_return false;
  }
  co_return true;
}

lv::engine::Task<void> AppleAuth::AuthenticateProvider() { co_await SocialAuthenticateProvider(); }

// ---- guest

std::optional<Credential> GuestAuth::GetCredential() {
  // Throws rather than giving nothing, so asking a guest for a credential counts as a programming
  // error. The guest sign-in uses the base AuthenticateProvider, which never asks, and
  // CustomLinkProvider does not create a GuestAuth.
  throw std::logic_error("A guest has no credential");
}

std::optional<Credential> GuestAuth::GetCredential(const std::vector<std::string>&) {
  throw std::logic_error("A guest has no credential");
}

lv::engine::Task<bool> GuestAuth::Authenticate() {
  std::exception_ptr failure;
  try {
    (void)co_await FirebasePlatform::Identity().SignInAnonymouslyAsync();
    // Set before the sign-up is reported, but the report is part of the attempt: an exception from
    // it, or a null manager, lands in the same catch, and the flag is set back to false below.
    isAuthSuccess = true;
    if (firebaseFunctionManager == nullptr) {
      throw std::logic_error("No function manager to report the sign-up to");
    }
    co_await firebaseFunctionManager->EventLog("SignUp", "SignUpWithGuest");
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return true;
  AuthProvider::ShowErrorPopup(lv::Format("SignIn : {0}", SignInMethodName(GetSignInMethod())),
                               MessageOf(failure));
  isAuthSuccess = false;
  co_return false;
}

// ---- shared steps

lv::engine::Task<bool> AuthProvider::AuthWithCredential(Credential credential) {
  std::exception_ptr failure;
  try {
    (void)co_await FirebasePlatform::Identity().SignInWithCredentialAsync(std::move(credential));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return true;
  ShowErrorPopup("AuthWithCredential", MessageOf(failure));
  co_return false;
}

lv::engine::Task<bool> AuthProvider::LinkWithCredentialAsync(SignInMethod signInMethod,
                                                             Credential credential) {
  std::exception_ptr failure;
  try {
    auto user = FirebasePlatform::Identity().CurrentUser();
    // Throwing here sends a missing user down the same path as a failed link, so the caller gets
    // false and the player sees the error's message.
    if (!user) throw identity::AuthException(identity::AuthError::UserNotFound);
    (void)co_await user->LinkWithCredentialAsync(std::move(credential));
  } catch (...) {
    // The exception is kept rather than handled on the spot because C++ forbids co_await inside a
    // catch handler, and the switch to the main thread has to come before the popup.
    failure = std::current_exception();
  }
  if (!failure) co_return true;
  co_await lv::engine::SwitchToMainThread();
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    LogLinkException(error, signInMethod);
  } catch (...) {
    ShowErrorPopup("LinkWithCredentialAsync", "Unknown error");
  }
  co_return false;
}

lv::engine::Task<bool> AuthProvider::UnlinkProvider(std::string providerIdString) {
  std::exception_ptr failure;
  bool cancelled = false;
  try {
    auto user = FirebasePlatform::Identity().CurrentUser();
    if (!user) throw identity::AuthException(identity::AuthError::UserNotFound);
    (void)co_await user->UnlinkAsync(std::move(providerIdString));
  } catch (const lv::engine::OperationCanceled&) {
    // This handler must stay ahead of the catch-all, which would otherwise take the cancellation
    // and show it as an ordinary error. It sets no failure, so the flag is what keeps a cancelled
    // call from looking like a success.
    cancelled = true;
  } catch (...) {
    failure = std::current_exception();
  }
  // Comes before the outcome is examined, so the success path passes through the main thread too,
  // unlike in LinkWithCredentialAsync, which switches only after a failure.
  co_await lv::engine::SwitchToMainThread();
  if (cancelled) {
    ShowErrorPopup("UnlinkProvider", "UnlinkAsync was canceled.");
    co_return false;
  }
  if (failure) {
    ShowErrorPopup("UnlinkProvider",
                   lv::Format("UnlinkAsync encountered an error: {0}", MessageOf(failure)));
    co_return false;
  }
  co_return true;
}

// Ids are compared whole and case-sensitively, and one match is enough: a list with an unrelated
// id followed by GoogleProviderId gives true, an empty list false.
bool AuthProvider::IsMatchAnyProviderId(const std::vector<std::string>* providerIds) {
  if (providerIds == nullptr) return false;
  for (const std::string_view wanted : {FacebookProviderId, GoogleProviderId, AppleProviderId}) {
    for (const std::string& id : *providerIds) {
      if (id == wanted) return true;
    }
  }
  return false;
}

Credential AuthProvider::GetFacebookCredential(std::string token, std::string rawNonce) {
  (void)rawNonce;  // the social network's access token carries no nonce
  return identity::SocialNetworkAuthProvider::GetCredential(std::move(token));
}

Credential AuthProvider::GetGoogleCredential(std::string idToken) {
  return identity::DeviceAccountAuthProvider::GetCredential(std::move(idToken));
}

Credential AuthProvider::GetAppleCredential(std::string identityToken, std::string rawNonce) {
  return identity::PlatformIdAuthProvider::GetCredential(std::move(identityToken),
                                                         std::move(rawNonce));
}

lv::engine::Task<std::pair<std::string, std::string>> AuthProvider::SignInFacebookAsync() {
  auto result = co_await FacebookManager::Instance().FacebookSignin();
  co_return result;
}

lv::engine::Task<std::string> AuthProvider::SignInGoogleAsync() {
  auto result = co_await GoogleSigninManager::Instance().OnSignIn();
  co_return result;
}

// The source goes to the log line only; the player sees just the message. Callers on another
// thread switch to the main thread first, as the link and unlink steps do.
void AuthProvider::ShowErrorPopup(std::string_view source, std::string_view message) {
  lv::engine::Debug::LogError(std::string(source) + " : " + std::string(message));
  UIAlertPopupData popup;
  popup.message = std::string(message);
  popup.confirm = LocalizationSystem::GetText("menu_confirm");
  NavigatorState::ShowAlertPopup(popup);
}

void AuthProvider::LogLinkException(const std::exception& exception, SignInMethod signInMethod) {
  std::string message;
  if (const auto* auth = dynamic_cast<const identity::AuthException*>(&exception)) {
    message = auth->Message();
  } else {
    message = exception.what();
  }
  // The case is recognised by the exact text of the message, so kAlreadyLinkedMessage must match
  // the identity service's wording to the letter; any difference shows the raw message instead.
  // For a Google link the localized text is formatted with "Google".
  if (message == kAlreadyLinkedMessage) {
    message = lv::Format(LocalizationSystem::GetText("account_already_linked"),
                         SignInMethodName(signInMethod));
  }
  ShowErrorPopup("LinkWithCredentialAsync", message);
}

// ---- front

bool CustomFirebaseAuth::TryGetAuth(SignInMethod signInMethod,
                                    std::unique_ptr<BaseCustomAuth>& baseCustomAuth) {
  switch (signInMethod) {
    case SignInMethod::Facebook: baseCustomAuth = std::make_unique<FacebookAuth>(); return true;
    case SignInMethod::Google: baseCustomAuth = std::make_unique<GoogleAuth>(); return true;
    case SignInMethod::Apple: baseCustomAuth = std::make_unique<AppleAuth>(); return true;
    case SignInMethod::Guest:
      baseCustomAuth = std::make_unique<GuestAuth>(firebaseFunctionManager);
      return true;
    // Clears the caller's pointer, so a provider left from an earlier call cannot be mistaken for
    // the answer.
    default: baseCustomAuth.reset(); return false;
  }
}

lv::engine::Task<std::optional<std::string>> CustomFirebaseAuth::SignIn(
    SignInMethod signInMethod) {
  std::unique_ptr<BaseCustomAuth> auth;
  if (!TryGetAuth(signInMethod, auth)) co_return std::nullopt;
  // The awaited task carries no result; success is read back from the object through GetUserId.
  // The provider is owned by this coroutine's frame, so it stays alive while the sign-in is
  // suspended.
  co_await auth->AuthenticateProvider();
  co_return std::optional<std::string>(auth->GetUserId());
}

bool CustomLinkProvider::TryGetAuth(SignInMethod signInMethod,
                                    std::unique_ptr<BaseCustomAuth>& baseCustomAuth) {
  switch (signInMethod) {
    case SignInMethod::Facebook: baseCustomAuth = std::make_unique<FacebookAuth>(); return true;
    case SignInMethod::Google: baseCustomAuth = std::make_unique<GoogleAuth>(); return true;
    case SignInMethod::Apple: baseCustomAuth = std::make_unique<AppleAuth>(); return true;
    // Guest ends up here as well: it has no credential to link, and its GetCredential would throw.
    default: baseCustomAuth.reset(); return false;
  }
}

lv::engine::Task<void> CustomLinkProvider::LinkProvider(SignInMethod signInMethod,
                                                        Callback onLinkSuccess) {
  std::unique_ptr<BaseCustomAuth> auth;
  if (!TryGetAuth(signInMethod, auth)) co_return;
  // Calls Authenticate and not AuthenticateProvider, which would go on to sign in with the
  // credential instead of linking it to the current user.
  const bool gotToken = co_await auth->Authenticate();
  if (!gotToken) {
    if (onLinkSuccess) onLinkSuccess(false);
    co_return;
  }
  std::optional<Credential> credential = auth->GetCredential();
  if (!credential) {
    if (onLinkSuccess) onLinkSuccess(false);
    co_return;
  }
  const bool linked =
      co_await AuthProvider::LinkWithCredentialAsync(signInMethod, std::move(*credential));
  // The test guards against an empty std::function, whose call would throw std::bad_function_call.
  // By now a failed link has already shown its popup, so the callback only needs the outcome.
  if (onLinkSuccess) onLinkSuccess(linked);
}

lv::engine::Task<void> CustomLinkProvider::UnkinkProvider(std::string providerIdString,
                                                          Callback finishAction) {
  // The popup for a failure or cancellation is shown inside UnlinkProvider, before finishAction
  // runs with false.
  const bool unlinked = co_await AuthProvider::UnlinkProvider(std::move(providerIdString));
  if (finishAction) finishAction(unlinked);
}

}  // namespace Lumaville
