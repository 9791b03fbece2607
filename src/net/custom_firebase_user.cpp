#include "net/custom_firebase_user.hpp"

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "net/firebase_service.hpp"
#include "services/crash/crash_reporter.hpp"
#include "services/identity/identity_service.hpp"

namespace Lumaville {

namespace identity = lv::services::identity;

CustomFirebaseUser::CustomFirebaseUser() : firebaseAuth(&FirebasePlatform::Identity()) {}

std::shared_ptr<identity::IdentityUser> CustomFirebaseUser::GetCurrentUser() const {
  return firebaseAuth->CurrentUser();
}

void CustomFirebaseUser::SignOut() {
  if (firebaseAuth->CurrentUser()) firebaseAuth->SignOut();
}

lv::engine::Task<void> CustomFirebaseUser::DeleteFirebaseAccount() {
  auto user = firebaseAuth->CurrentUser();
  if (!user) co_return;
  co_await user->DeleteAsync();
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
