/*
 * Runs three device sign-ins, each over a platform service held by raw pointer, and turns callback
 * or task answers into awaitable results. An empty token is how a sign-in reports that it brought
 * nothing. The services have to be set first, and the platform id's service counts only once
 * Initialized has picked it up. AddSignInSlots registers how each service is checked for and
 * removed.
 */
#include "net/social_sign_in_managers.hpp"

#include "core/slot_list.hpp"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "base/crypto.hpp"
#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "services/identity/provider_tokens.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace social = lv::services::social;

// ---- the social network

void FacebookManager::Initialized() {
  if (sdk_ == nullptr) {
    lv::engine::Debug::LogError("Failed to Initialize the Facebook SDK");
    return;
  }
  // An SDK that is already initialised is only activated, so calling this again does not run Init
  // a second time.
  if (sdk_->IsInitialized()) {
    sdk_->ActivateApp();
    return;
  }
  // The callback captures the SDK pointer instead of this, so it talks to the SDK that was
  // initialised even if SetSdk has changed sdk_ meanwhile. That SDK must still be alive when the
  // callback runs.
  social::SocialNetworkSdk* sdk = sdk_;
  sdk_->Init(
      [sdk] {
        // Init calling back does not by itself mean success, so the state is asked again before
        // activation.
        if (sdk->IsInitialized()) {
          sdk->ActivateApp();
        } else {
          lv::engine::Debug::LogError("Failed to Initialize the Facebook SDK");
        }
      },
      [](bool isGameShown) { lv::engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); });
}

// Bridges the SDK's login callback to a coroutine: the callback completes a source, and the
// coroutine resumes with the stored result. The second half of the pair, the nonce, is empty on
// each path because this login uses none.
lv::engine::Task<std::pair<std::string, std::string>> FacebookManager::FacebookSignin() {
  using Pair = std::pair<std::string, std::string>;
  if (sdk_ == nullptr) co_return Pair();
  // Ends the session of an earlier login first, so the token returned below comes from the login
  // started here.
  sdk_->LogOut();
  lv::engine::CompletionSource<social::LoginResult> done;
  std::vector<std::string> permissions{std::string(kReadPermission)};
  // The callback holds its own copy of the completion source, which refers to the same task as the
  // local one. The Try form lets a repeated answer pass without effect, as its return value is
  // dropped.
  sdk_->LogInWithReadPermissions(std::move(permissions),
                                 [done](const social::LoginResult& result) mutable {
                                   (void)done.TrySetResult(result);
                                 });
  auto waiting = done.GetTask();
  social::LoginResult result = co_await std::move(waiting);
  // A token object may be present with empty text; that counts as a failed login too.
  if (result.AccessToken && !result.AccessToken->TokenString.empty()) {
    co_return Pair(result.AccessToken->TokenString, std::string());
  }
  // A player who cancelled knows why nothing happened, so only the other failures raise the alert.
  if (!result.Cancelled) {
    UIAlertPopupData popup;
    popup.message = result.Error;
    popup.confirm = LocalizationSystem::GetText("menu_confirm");
    NavigatorState::ShowAlertPopup(popup);
  }
  co_return Pair();
}

void FacebookManager::FacebookSignOut() {
  if (sdk_ != nullptr) sdk_->LogOut();
}

// ---- the device account

namespace {
struct WebClientIdSlot {
  std::mutex mutex;
  std::string id;
};
// The function-local static is built on first use, so the id can be set from other start-up code
// whatever the order in which globals are initialised.
WebClientIdSlot& ClientId() {
  static WebClientIdSlot slot;
  return slot;
}
}  // namespace

std::string GoogleSigninManager::WebClientId() {
  // The returned copy is made before the lock is released, so a concurrent SetWebClientId cannot
  // change the text while it is being read.
  std::lock_guard lock(ClientId().mutex);
  return ClientId().id;
}

// Has to run before the first sign-in: Initialized copies the id into configuration_, and OnSignIn
// passes that configuration to the service once. A later change alone does not reach a service
// already configured.
void GoogleSigninManager::SetWebClientId(std::string webClientId) {
  std::lock_guard lock(ClientId().mutex);
  ClientId().id = std::move(webClientId);
}

// Rebuilds the configuration from defaults, so nothing from an earlier call remains. It only
// prepares the values; the service receives them in OnSignIn.
void GoogleSigninManager::Initialized() {
  configuration_ = social::DeviceAccountConfiguration{};
  configuration_.WebClientId = WebClientId();
  configuration_.RequestIdToken = true;
  configuration_.RequestEmail = false;
  isInitialized_ = true;
}

// Initialises on demand, configures the service once, signs in and keeps only the id token.
// Without a service it returns an empty token before the configured flag is touched, so a service
// set later is still configured.
lv::engine::Task<std::string> GoogleSigninManager::OnSignIn() {
  if (!isInitialized_) Initialized();
  if (signIn_ == nullptr) co_return std::string();
  if (!isConfigSetup) {
    // Works on a copy, so the two settings forced here leave configuration_ as Initialized made
    // it.
    social::DeviceAccountConfiguration configuration = configuration_;
    configuration.UseGameSignIn = false;
    configuration.RequestIdToken = true;
    signIn_->Configure(configuration);
    // Set only after Configure returns: if that throws, the next sign-in configures again. The
    // flag is static and belongs to no particular service, so SetSignIn does not clear it.
    isConfigSetup = true;
  }
  std::string idToken;
  try {
    social::DeviceSignInResult result = co_await signIn_->SignIn();
    // Success without an account leaves idToken empty, which the caller sees as a failure.
    if (result.Status == social::DeviceSignInStatus::Success && result.Account) {
      idToken = result.Account->IdToken;
    }
  } catch (const lv::engine::OperationCanceled&) {
    idToken.clear();
  } catch (const std::exception&) {
    idToken.clear();
  }
  // Both handlers above fall through to this line instead of returning, so the sign-out also
  // follows a failed or cancelled attempt.
  signIn_->SignOut();
  co_return idToken;
}

void GoogleSigninManager::SignOutFromGoogle() { lv::engine::Debug::Log("Calling SignOut"); }

// ---- the platform id

void AppleSigninManager::Initialized() {
  // Has to be called again after each SetPlatform, because SignIn, Update and HasManager look at
  // appleAuthManager_ and not at platform_. An unsupported platform leaves it null, which SignIn
  // answers with an empty pair.
  appleAuthManager_ = (platform_ != nullptr && platform_->IsSupported()) ? platform_ : nullptr;
}

void AppleSigninManager::Update() {
  if (appleAuthManager_ != nullptr) appleAuthManager_->Update();
}

namespace {
// Shared between the login callbacks and the waiting coroutine. The flag is separate from the
// result because a failure also ends the wait, with the pair still empty.
struct AppleAnswer {
  bool done = false;
  std::pair<std::string, std::string> result;
};
}  // namespace

// Starts the login, then pumps the manager until one of the two callbacks has marked the answer
// done. The caller gets the raw nonce beside the token because the platform was given only its
// hash.
lv::engine::Task<std::pair<std::string, std::string>> AppleSigninManager::SignIn() {
  using Pair = std::pair<std::string, std::string>;
  if (appleAuthManager_ == nullptr) {
    lv::engine::Debug::LogError("The platform id sign-in is not available");
    co_return Pair();
  }
  // The raw nonce comes first: its hash goes with the login, so the identity token it gives
  // back is bound to this sign-in.
  std::string rawNonce = GenerateRandomString(static_cast<int>(kNonceLength));
  social::LoginArgs args;
  args.Options = social::LoginOptions::IncludeFullName;
  args.Nonce = lv::services::identity::NonceHash(rawNonce);
  // The callbacks share ownership of the answer, so one that arrives after this coroutine's frame
  // is gone still writes to live memory.
  auto answer = std::make_shared<AppleAnswer>();
  appleAuthManager_->Login(
      args,
      [answer, rawNonce](const social::SignInCredential& credential) {
        // Marked before the credential is examined, so a credential of another kind ends the wait
        // as well. A new path through the callbacks has to set this too, or the wait below would
        // not finish.
        answer->done = true;
        if (credential.PlatformId) {
          const lv::Bytes& token = credential.PlatformId->IdentityToken;
          // The token's bytes are taken over as text unchanged, with no decoding.
          answer->result = Pair(std::string(token.begin(), token.end()), rawNonce);
        } else {
          lv::engine::Debug::LogError("The platform id sign-in gave no id credential");
        }
      },
      [answer](const social::AuthorizationError& error) {
        answer->done = true;
        lv::engine::Debug::LogError(std::string(social::AuthorizationErrorCodeName(error.Code)) +
                                    " " + error.Text);
      });
  // A plain pointer is enough for the predicate: the shared pointer stays in this coroutine's
  // frame for the whole wait.
  AppleAnswer* state = answer.get();
  AppleSigninManager* self = this;
  auto delivered = [state, self] {
    // Update comes before the flag is read, so an answer delivered by this very call ends the wait
    // in the same check.
    self->Update();
    return state->done;
  };
  co_await lv::engine::WaitUntil(delivered);
  co_return answer->result;
}

// Draws random bytes in rounds of 16 and keeps those that index the character set directly. Byte
// 10 gives 'A', byte 63 gives '_' and byte 200 is dropped. A quarter of the 256 byte values are
// usable, so a round yields about 4 characters and a 32-character nonce takes about 8 rounds.
std::string AppleSigninManager::GenerateRandomString(int length) {
  if (length < 1) throw std::invalid_argument("Expected nonce to have positive length");
  static constexpr std::string_view kCharset =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
  static_assert(kCharset.size() == 64);
  std::string result;
  result.reserve(static_cast<std::size_t>(length));
  while (result.size() < static_cast<std::size_t>(length)) {
    const lv::Bytes round = lv::RandomBytes(16);
    for (const std::uint8_t b : round) {
      // Checked for each byte, since the last round may hold more usable bytes than are still
      // needed.
      if (result.size() == static_cast<std::size_t>(length)) break;
      // Dropping large bytes keeps the characters equally likely. Folding them with a remainder
      // would favour the early characters as soon as the set's size no longer divided 256.
      if (b < kCharset.size()) result.push_back(kCharset[b]);
    }
  }
  return result;
}

// Each entry pairs a check that the slot is filled with a function that empties it; the texts show
// how to fill it.
void AddSignInSlots(SlotList& list) {
  list.Add("`FacebookManager::SetSdk` the social network's SDK (its login)", "net",
           "`FacebookManager::Instance().SetSdk(env.socialNetwork);`", [] { return FacebookManager::Instance().HasSdk(); },
           [] { FacebookManager::Instance().SetSdk(nullptr); });
  list.Add("`GoogleSigninManager::SetSignIn` the device account's sign-in and `SetWebClientId` the web client id its "
           "id token is for",
           "net",
           "`GoogleSigninManager::SetWebClientId(env.deviceAccountClientId);`, "
           "`GoogleSigninManager::Instance().SetSignIn(env.deviceAccount);`",
           [] { return GoogleSigninManager::Instance().HasSignIn(); },
           [] {
             GoogleSigninManager::Instance().SetSignIn(nullptr);
             // The client id belongs to the same slot, so it is emptied together with the service,
             // although the check looks at the service alone.
             GoogleSigninManager::SetWebClientId(std::string());
           });
  list.Add("`AppleSigninManager::SetPlatform` the platform id's sign-in (taken by `Initialized` where the platform "
           "supports it)",
           "net", "`AppleSigninManager::Instance().SetPlatform(env.platformId);`",
           [] { return AppleSigninManager::Instance().HasManager(); },
           [] {
             AppleSigninManager::Instance().SetPlatform(nullptr);
             // Setting the platform to null does not touch appleAuthManager_. Running Initialized
             // afterwards drops that pointer, so HasManager turns false and Update no longer
             // reaches the old service.
             AppleSigninManager::Instance().Initialized();
           });
}

}  // namespace Lumaville
