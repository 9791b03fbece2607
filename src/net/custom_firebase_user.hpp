#pragma once
// CustomFirebaseUser: the game's wrapper of the identity service's current user: sign-out,
// deletion, and the start-up check that the saved identity user still exists, with its failure
// classified for the session restore.
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/tasks.hpp"
#include "net/response_error_type.hpp"

namespace lv::services::identity {
class IdentityUser;
class IdentityService;
}

namespace Lumaville {

class CustomFirebaseUser {
 public:
  CustomFirebaseUser();

  // The identity service's current user, or null.
  std::shared_ptr<lv::services::identity::IdentityUser> GetCurrentUser() const;
  // Signs out of the identity service when a user is signed in.
  void SignOut();
  // Deletes the current identity user when there is one; a failure faults the task.
  lv::engine::Task<void> DeleteFirebaseAccount();

  // Whether the identity service's current user still exists: (false, FirebaseCurrentUserNotFound)
  // without a current user (no request); otherwise the user is reloaded: (true, None), or after an
  // identity error (false, its classification) with the error recorded by the crash reporter.
  // Any other exception faults the task. The given id is logged only as its fingerprint.
  lv::engine::Task<std::pair<bool, ErrorResponse>> IsAccountExistByFirebaseUId(
      std::string localSaveFirebaseUId);
  // From the identity error code: none (0) -> FirebaseServiceUnavailable, user not found (14) ->
  // FirebaseRefreshUserNotFound, any other -> Other; AuthError carries the code.
  static ErrorResponse GetFirebaseResponseErrorType(const std::exception& exception);

  // Records the exception with the crash reporter, with the line "ReloadAsync FirebaseException :
  // {0}" naming the identity error code.
  static void SendLogException(const std::exception& exception);

 private:
  // The identity service installed now (read at each use: a later install replaces it). Throws
  // std::logic_error while none is installed.
  static lv::services::identity::IdentityService& FirebaseAuth();
};

}  // namespace Lumaville
