#include "net/custom_firebase_user.hpp"

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "net/firebase_service.hpp"
#include "services/crash/crash_reporter.hpp"
#include "services/identity/identity_service.hpp"

namespace Lumaville {

namespace identity = lv::services::identity;

CustomFirebaseUser::CustomFirebaseUser() { (void)FirebaseAuth(); }

identity::IdentityService& CustomFirebaseUser::FirebaseAuth() { return FirebasePlatform::Identity(); }

std::shared_ptr<identity::IdentityUser> CustomFirebaseUser::GetCurrentUser() const {
  return FirebaseAuth().CurrentUser();
}

void CustomFirebaseUser::SignOut() {
  if (FirebaseAuth().CurrentUser()) FirebaseAuth().SignOut();
}

lv::engine::Task<void> CustomFirebaseUser::DeleteFirebaseAccount() {
  auto user = FirebaseAuth().CurrentUser();
  if (!user) co_return;
  co_await user->DeleteAsync();
}

lv::engine::Task<std::pair<bool, ErrorResponse>> CustomFirebaseUser::IsAccountExistByFirebaseUId(
    std::string localSaveFirebaseUId) {
  using Result = std::pair<bool, ErrorResponse>;
  lv::engine::Debug::Log("localSaveFirebaseUId : " +
                         identity::UserIdFingerprint(localSaveFirebaseUId));
  auto user = FirebaseAuth().CurrentUser();
  if (!user) {
    if (auto* reporter = FirebasePlatform::Installed().crashReporter) {
      reporter->Log("firebaseAuth.CurrentUser : null");
    }
    co_return Result(false, ErrorResponse(ResponseErrorType::FirebaseCurrentUserNotFound, 0));
  }
  lv::engine::Debug::Log("firebaseAuth.CurrentUser : " +
                         identity::UserIdFingerprint(user->UserId()));
  std::exception_ptr failure;
  try {
    co_await user->ReloadAsync();
  } catch (const identity::AuthException&) {
    failure = std::current_exception();
  }
  if (!failure) co_return Result(true, ErrorResponse(ResponseErrorType::None, 0));
  ErrorResponse classified;
  try {
    std::rethrow_exception(failure);
  } catch (const identity::AuthException& error) {
    SendLogException(error);
    classified = GetFirebaseResponseErrorType(error);
  }
  co_return Result(false, classified);
}

ErrorResponse CustomFirebaseUser::GetFirebaseResponseErrorType(const std::exception& exception) {
  identity::AuthError code = identity::AuthError::None;
  if (const auto* auth = dynamic_cast<const identity::AuthException*>(&exception)) {
    code = auth->ErrorCode();
  }
  ResponseErrorType type = ResponseErrorType::Other;
  if (code == identity::AuthError::None) type = ResponseErrorType::FirebaseServiceUnavailable;
  if (code == identity::AuthError::UserNotFound) type = ResponseErrorType::FirebaseRefreshUserNotFound;
  return ErrorResponse(type, static_cast<std::int32_t>(code));
}

void CustomFirebaseUser::SendLogException(const std::exception& exception) {
  auto* reporter = FirebasePlatform::Installed().crashReporter;
  if (reporter == nullptr) return;
  reporter->LogException(exception);
  identity::AuthError code = identity::AuthError::None;
  if (const auto* auth = dynamic_cast<const identity::AuthException*>(&exception)) {
    code = auth->ErrorCode();
  }
  reporter->Log(lv::Format("ReloadAsync FirebaseException : {0}", identity::AuthErrorName(code)));
}

}  // namespace Lumaville
