#pragma once
// ResponseErrorType, the class of a failed request (below RetryableError final, from 2000 up
// retryable, 2401 to 2503 identity-service failures), and ErrorResponse, the error half of a
// result pair of the identity-service wrappers and the session restore.
#include <cstdint>
#include <string>

namespace Lumaville {

enum class ResponseErrorType : std::int32_t {
  None = 0,
  Other = 1,
  AccountBanned = 2,
  ExceptionIgnore = 3,
  Inventory = 4,
  Redeem = 5,
  ClubNotFound = 6,
  ItemAmountExceedRequirement = 7,
  NoUnlockableCraftRecipe = 8,
  NotEnoughUnlockableCraftRecipe = 9,
  ServerUnavailable = 10,
  ExceededMaxRetry = 11,
  Unknown = 12,
  HttpRequestError = 13,
  RetryableError = 2000,
  TaskCanceled = 2002,
  ResponseVersionCheckFailed = 2003,
  MatchNotFound = 2100,
  ChatSendChannel = 2101,
  RefreshToken = 2200,
  Internet = 2300,
  FirebaseRefreshUserNotFound = 2401,
  FirebaseCurrentUserNotFound = 2402,
  FirebaseFetchError = 2500,
  FirebaseServiceUnavailable = 2503,
};

// The member's name ("TaskCanceled"); the number as text for a value that names no member.
std::string ResponseErrorTypeName(ResponseErrorType type);

// True for the types from RetryableError (2000) up: a request failing so may be offered to the
// player for another try.
constexpr bool IsRetryable(ResponseErrorType type) {
  return static_cast<std::int32_t>(type) >= static_cast<std::int32_t>(ResponseErrorType::RetryableError);
}

// The error half of a result pair: the class and the identity service's error code (0: none).
class ErrorResponse {
 public:
  ErrorResponse() = default;
  ErrorResponse(ResponseErrorType errorType, std::int32_t authError)
      : ErrorType(errorType), AuthError(authError) {}

  ResponseErrorType ErrorType = ResponseErrorType::None;
  std::int32_t AuthError = 0;
};

}  // namespace Lumaville
