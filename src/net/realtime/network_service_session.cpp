// The facade's sign-in and session statics: the identity front, the restore of the saved session
// (with the repair of a vanished identity user) and the signed-in account's getters.
#include <utility>

#include "engine/debug.hpp"
#include "net/custom_firebase_user.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_authentication.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/network_service.hpp"
#include "net/sign_in_providers.hpp"
#include "player/local_save_manager.hpp"
#include "services/identity/identity_service.hpp"

namespace Lumaville {

FirebaseService& NetworkService::firebaseService() {
  static FirebaseService service;
  return service;
}

void NetworkService::InstallSessionRestore() { SetSessionRestorer(&NetworkService::RestoreSavedSession); }

namespace {

lv::engine::Task<NetworkService::RestoreResult> LinkNewGuestIdentity(ErrorResponse error) {
  using Result = NetworkService::RestoreResult;
  NakamaService& nakama = NetworkService::nakamaService();
  // The restore still signs in as the old identity user id, the account's custom id.
  const bool restored = co_await nakama.RestoreSessionWithAuthTokenAndRefreshToken();
  if (!restored) co_return Result(false, error);
  std::optional<std::string> newId =
      co_await NetworkService::firebaseService().GetCustomFirebaseAuth().SignIn(SignInMethod::Guest);
  if (!newId || newId->empty()) co_return Result(false, error);
  const bool linked = co_await nakama.LinkWithNewCustomIdAsyncAndSaveToken(*newId);
  co_return Result(linked, error);
}

}  // namespace

lv::engine::Task<NetworkService::RestoreResult> NetworkService::RestoreSavedSession() {
  std::string firebaseUId;
  LocalSaveManager& save = LocalSaveManager::Instance();
  if (save.IsInitialized()) {
    firebaseUId = save.LoadString(NakamaAuthentication::FirebaseUIdSaveKey).value_or(std::string());
  }
  if (firebaseUId.empty()) co_return RestoreResult(false, ErrorResponse(ResponseErrorType::None, 0));
  std::pair<bool, ErrorResponse> exists =
      co_await firebaseService().GetCustomFirebaseUser().IsAccountExistByFirebaseUId(firebaseUId);
  if (!exists.first) {
    if (exists.second.ErrorType == ResponseErrorType::FirebaseRefreshUserNotFound) {
      RestoreResult repaired = co_await LinkNewGuestIdentity(exists.second);
      co_return repaired;
    }
    co_return RestoreResult(false, exists.second);
  }
  const bool restored = co_await nakamaService().RestoreSessionWithAuthTokenAndRefreshToken();
  co_return RestoreResult(restored, ErrorResponse(ResponseErrorType::None, 0));
}

std::shared_ptr<lv::services::identity::IdentityUser> NetworkService::GetCurrentFirebaseUser() {
  auto* identity = FirebasePlatform::Installed().identity;
  return identity ? identity->CurrentUser() : nullptr;
}

std::string NetworkService::GetMainPlayerUserName() {
  const auto& account = nakamaService().Account();
  return account ? account->User.Username : std::string();
}

std::string NetworkService::GetMainPlayerDisplayName() {
  const auto& account = nakamaService().Account();
  return account ? account->User.DisplayName : std::string();
}

std::string NetworkService::GetMainPlayerUserId() {
  const auto& account = nakamaService().Account();
  return account ? account->User.Id : std::string();
}

std::optional<lv::DateTimeOffset> NetworkService::GetMainPlayerCreateTime() {
  const auto& account = nakamaService().Account();
  if (!account) return std::nullopt;
  return lv::DateTimeOffset::TryParse(account->User.CreateTime);
}

std::string NetworkService::GetMainPlayerWallet() {
  const auto& account = nakamaService().Account();
  return account ? account->Wallet : std::string("{}");
}

lv::engine::Task<bool> NetworkService::UpdateLocalAccount() {
  const bool loaded = co_await nakamaService().LoadAccoutAsync();
  co_return loaded;
}

}  // namespace Lumaville
