// The facade's sign-in and session statics: the identity front, the restore of the saved session
// (with the repair of a vanished identity user) and the signed-in account's getters.
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/firebase_analytics_manager.hpp"
#include "engine/debug.hpp"
#include "net/custom_firebase_user.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_authentication.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/network_service.hpp"
#include "net/sign_in_providers.hpp"
#include "net/social_sign_in_managers.hpp"
#include "services/crash/crash_reporter.hpp"
#include "player/local_save_manager.hpp"
#include "services/identity/identity_service.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

FirebaseService& NetworkService::firebaseService() {
  static FirebaseService service;
  return service;
}

// RestoreSession reaches RestoreSavedSession only through the slot filled here; until then it logs
// a warning and answers false. Calling this again just stores the same function.
void NetworkService::InstallSessionRestore() { SetSessionRestorer(&NetworkService::RestoreSavedSession); }

// Repairs an account whose identity user has vanished: restore the game session, sign in a new
// guest, then link the guest's id to the restored account. Each step runs only if the one before
// succeeded.
lv::engine::Task<bool> NetworkService::TryLinkWithNewFirebaseAccount() {
  NakamaService& nakama = nakamaService();
  // The restore still signs in as the old identity user id, the account's custom id.
  const bool restored = co_await nakama.RestoreSessionWithAuthTokenAndRefreshToken();
  // Without a restored session there is no account to attach a new id to, so no guest is signed
  // in.
  if (!restored) co_return false;
  std::optional<std::string> newId = co_await firebaseService().GetCustomFirebaseAuth().SignIn(SignInMethod::Guest);
  if (!newId || newId->empty()) co_return false;
  const bool linked = co_await nakama.LinkWithNewCustomIdAsyncAndSaveToken(*newId);
  co_return linked;
}

// This device signed in before (its id is saved) but the identity service holds no signed-in user:
// its store is missing, or was damaged and moved aside (its error names where). The link to the
// account is recovered only with what the game server itself verifies, the saved session's
// tokens; the saved id alone proves nothing and is not used.
lv::engine::Task<bool> NetworkService::TryRecoverLostIdentity() {
  lv::engine::Debug::LogWarning(
      "The identity service holds no signed-in user for this device, which was signed in before: its "
      "identity store is missing or was damaged. Recovering the account with the saved session");
  // This must come before the guest sign-in: the new id may be linked only to an account that the
  // tokens have proven.
  const bool proven = co_await nakamaService().RestoreSessionWithTokensOnly();
  if (!proven) {
    lv::engine::Debug::LogWarning(std::string(kLostIdentityNotRecovered));
    NavigatorState::ShowNotification(std::string(kLostIdentityNotRecovered));
    co_return false;
  }
  std::optional<std::string> newId = co_await firebaseService().GetCustomFirebaseAuth().SignIn(SignInMethod::Guest);
  // Starting from false lets a missing id, an empty id and a refused link share the one failure
  // branch below.
  bool linked = false;
  if (newId && !newId->empty()) linked = co_await nakamaService().LinkWithNewCustomIdAsyncAndSaveToken(*newId);
  if (!linked) {
    lv::engine::Debug::LogWarning(std::string(kLostIdentityNotRecovered));
    NavigatorState::ShowNotification(std::string(kLostIdentityNotRecovered));
    co_return false;
  }
  lv::engine::Debug::LogWarning(std::string(kLostIdentityRecovered));
  NavigatorState::ShowNotification(std::string(kLostIdentityRecovered));
  co_return true;
}

// Chooses the way back by what the identity service says of the saved id. A known user takes the
// ordinary restore, a missing current user goes to TryRecoverLostIdentity, a user not found on
// refresh goes to TryLinkWithNewFirebaseAccount, and any other error ends the restore.
lv::engine::Task<NetworkService::RestoreResult> NetworkService::RestoreSavedSession() {
  std::string firebaseUId;
  LocalSaveManager& save = LocalSaveManager::Instance();
  // A save manager that is not initialised is treated like a device with no saved id: the restore
  // ends quietly with None.
  if (save.IsInitialized()) {
    firebaseUId = save.LoadString(NakamaAuthentication::FirebaseUIdSaveKey).value_or(std::string());
  }
  if (firebaseUId.empty()) co_return RestoreResult(false, ErrorResponse(ResponseErrorType::None, 0));
  std::pair<bool, ErrorResponse> exists =
      co_await firebaseService().GetCustomFirebaseUser().IsAccountExistByFirebaseUId(firebaseUId);
  if (!exists.first) {
    if (exists.second.ErrorType == ResponseErrorType::FirebaseCurrentUserNotFound) {
      const bool recovered = co_await TryRecoverLostIdentity();
      // The original error is returned even when the recovery worked, so a result can be true and
      // still carry FirebaseCurrentUserNotFound. Callers must read the flag first; the repair
      // below answers in the same way.
      co_return RestoreResult(recovered, exists.second);
    }
    if (exists.second.ErrorType == ResponseErrorType::FirebaseRefreshUserNotFound) {
      const bool repaired = co_await TryLinkWithNewFirebaseAccount();
      co_return RestoreResult(repaired, exists.second);
    }
    // Other errors do not report the user as missing, so neither repair is tried; both would sign
    // in a new guest and relink the account.
    co_return RestoreResult(false, exists.second);
  }
  const bool restored = co_await nakamaService().RestoreSessionWithAuthTokenAndRefreshToken();
  co_return RestoreResult(restored, ErrorResponse(ResponseErrorType::None, 0));
}

// Null means either that no identity service is installed or that it has no current user.
// IsAccountLinked and LogoutAllLinked both rely on this check.
std::shared_ptr<lv::services::identity::IdentityUser> NetworkService::GetCurrentFirebaseUser() {
  auto* identity = FirebasePlatform::Installed().identity;
  return identity ? identity->CurrentUser() : nullptr;
}

namespace {

// The getters below go through here, so calling one before the account is loaded throws instead of
// returning empty text. The reference points into the account held by the service, so it should
// not be kept across a SetAccount; the getters return copies.
const lv::services::gameserver::Account& RequireAccount() {
  const auto& account = NetworkService::nakamaService().Account();
  if (!account) throw std::logic_error("The signed-in account is not loaded");
  return *account;
}

}  // namespace

// The check to make before the getters below, which throw without an account. It turns false again
// after LogoutAllLinked.
bool NetworkService::HasMainPlayerAccount() { return nakamaService().Account().has_value(); }

std::string NetworkService::GetMainPlayerUserName() { return RequireAccount().User.Username; }

std::string NetworkService::GetMainPlayerDisplayName() { return RequireAccount().User.DisplayName; }

std::string NetworkService::GetMainPlayerUserId() { return RequireAccount().User.Id; }

// Two failures differ here: a missing account throws, while a creation time that does not parse
// gives nullopt.
std::optional<lv::DateTimeOffset> NetworkService::GetMainPlayerCreateTime() {
  return lv::DateTimeOffset::TryParse(RequireAccount().User.CreateTime);
}

std::string NetworkService::GetMainPlayerWallet() { return RequireAccount().Wallet; }

// ---- sign-in, sign-out and linking

lv::engine::Task<bool> NetworkService::SignInWith(SignInMethod method) {
  std::optional<std::string> id = co_await firebaseService().GetCustomFirebaseAuth().SignIn(method);
  // A sign-in that yields no id, or an empty one, stops here, before the game server is asked.
  // Otherwise the identity user's id becomes the custom id used to authenticate there.
  if (!id || id->empty()) co_return false;
  const bool authenticated = co_await AuthenticateCustomIdAsync(*id);
  co_return authenticated;
}

lv::engine::Task<bool> NetworkService::SignInWithGuest() {
  const bool done = co_await SignInWith(SignInMethod::Guest);
  co_return done;
}

lv::engine::Task<bool> NetworkService::SignInWithFacbook() {
  const bool done = co_await SignInWith(SignInMethod::Facebook);
  co_return done;
}

lv::engine::Task<bool> NetworkService::SignInWithGoogle() {
  const bool done = co_await SignInWith(SignInMethod::Google);
  co_return done;
}

lv::engine::Task<bool> NetworkService::SignInWithApple() {
  const bool done = co_await SignInWith(SignInMethod::Apple);
  co_return done;
}

// The id is taken by value so that the coroutine frame owns it; a reference could dangle once the
// caller's string is gone.
lv::engine::Task<bool> NetworkService::AuthenticateCustomIdAsync(std::string id) {
  lv::engine::Debug::Log("AuthenticateCustomIdAsync Start");
  const bool done = co_await nakamaService().AuthenticateCustomIdAsyncAndSaveToken(std::move(id));
  co_return done;
}

void NetworkService::FirebaseSignOut() { firebaseService().GetCustomFirebaseUser().SignOut(); }

// The disconnect is started but not awaited, so the socket may still be open when this returns.
void NetworkService::FirebaseSignOutAndCleanLocalSave() {
  FirebaseSignOut();
  nakamaService().DeleteAuthenToken();
  DisconnectSocket().Forget();
}

lv::engine::Task<void> NetworkService::DeleteAndClearFirebaseAccount() {
  // Awaited first, so the token is deleted and the socket closed only after the deletion call has
  // finished; if it throws, neither happens.
  co_await firebaseService().GetCustomFirebaseUser().DeleteFirebaseAccount();
  nakamaService().DeleteAuthenToken();
  DisconnectSocket().Forget();
}

// The task is detached, so finishAction is the caller's only way to learn the outcome.
// UnlinkProvider works the same way.
void NetworkService::LinkProvider(SignInMethod signInMethod, std::function<void(bool)> finishAction) {
  firebaseService().GetCustomLinkProvider().LinkProvider(signInMethod, std::move(finishAction)).Forget();
}

void NetworkService::UnlinkProvider(std::string providerIdString, std::function<void(bool)> finishAction) {
  firebaseService().GetCustomLinkProvider().UnkinkProvider(std::move(providerIdString), std::move(finishAction)).Forget();
}

bool NetworkService::IsAccountLinked() {
  auto user = GetCurrentFirebaseUser();
  if (!user) return false;
  std::vector<std::string> providers;
  for (const auto& info : user->ProviderData()) providers.push_back(info.ProviderId);
  return AuthProvider::IsMatchAnyProviderId(&providers);
}

void NetworkService::LogoutAllLinked() {
  // Cleared before the user check, so the account is dropped even when no identity user exists.
  // From here the main player's getters throw until an account is set again.
  nakamaService().SetAccount(std::nullopt);
  auto user = GetCurrentFirebaseUser();
  if (!user) return;
  // A user may have several providers linked, so the loop does not stop at the first match. Other
  // provider ids are passed over, and the identity user itself is not signed out here.
  for (const auto& info : user->ProviderData()) {
    if (info.ProviderId == AuthProvider::FacebookProviderId) {
      lv::engine::Debug::Log("Sign out of the linked provider " + info.ProviderId);
      FacebookManager::Instance().FacebookSignOut();
    } else if (info.ProviderId == AuthProvider::GoogleProviderId) {
      lv::engine::Debug::Log("Sign out of the linked provider " + info.ProviderId);
      GoogleSigninManager::Instance().SignOutFromGoogle();
    }
  }
}

lv::engine::Task<void> NetworkService::SetUpAnalytic() {
  // Throws if no account is loaded, so this must run after the account has arrived; nothing has
  // been reported by then.
  const std::string userId = GetMainPlayerUserId();
  const std::string environment(kAnalyticsEnvironment);
  FirebaseAnalyticsManager::Login(userId, environment);
  // The crash reporter is optional: without one, analytics and the device log still go ahead.
  if (auto* reporter = FirebasePlatform::Installed().crashReporter) {
    reporter->SetUserId(userId);
    reporter->SetCustomKey("Environment", environment);
  }
  co_await firebaseService().GetFirebaseFunctionManager().EventLogDeviceInfo();
}

lv::engine::Task<bool> NetworkService::UpdateLocalAccount() {
  const bool loaded = co_await nakamaService().LoadAccoutAsync();
  co_return loaded;
}

}  // namespace Lumaville
