/*
 * Gives the text form of a ResponseErrorType through one switch over its enumerators, with the
 * number as the fallback; it keeps no state.
 */
#include "net/response_error_type.hpp"

#include <string>

namespace Lumaville {

// Holds one case per enumerator and no default, so a compiler that warns about unhandled enum
// values can point out a newly added one. Without a case here a new member would still compile and
// would come out as its number.
std::string ResponseErrorTypeName(ResponseErrorType type) {
  switch (type) {
    case ResponseErrorType::None: return "None";
    case ResponseErrorType::Other: return "Other";
    case ResponseErrorType::AccountBanned: return "AccountBanned";
    case ResponseErrorType::ExceptionIgnore: return "ExceptionIgnore";
    case ResponseErrorType::Inventory: return "Inventory";
    case ResponseErrorType::Redeem: return "Redeem";
    case ResponseErrorType::ClubNotFound: return "ClubNotFound";
    case ResponseErrorType::ItemAmountExceedRequirement: return "ItemAmountExceedRequirement";
    case ResponseErrorType::NoUnlockableCraftRecipe: return "NoUnlockableCraftRecipe";
    case ResponseErrorType::NotEnoughUnlockableCraftRecipe: return "NotEnoughUnlockableCraftRecipe";
    case ResponseErrorType::ServerUnavailable: return "ServerUnavailable";
    case ResponseErrorType::ExceededMaxRetry: return "ExceededMaxRetry";
    case ResponseErrorType::Unknown: return "Unknown";
    case ResponseErrorType::HttpRequestError: return "HttpRequestError";
    case ResponseErrorType::RetryableError: return "RetryableError";
    case ResponseErrorType::TaskCanceled: return "TaskCanceled";
    case ResponseErrorType::ResponseVersionCheckFailed: return "ResponseVersionCheckFailed";
    case ResponseErrorType::MatchNotFound: return "MatchNotFound";
    case ResponseErrorType::ChatSendChannel: return "ChatSendChannel";
    case ResponseErrorType::RefreshToken: return "RefreshToken";
    case ResponseErrorType::Internet: return "Internet";
    case ResponseErrorType::FirebaseRefreshUserNotFound: return "FirebaseRefreshUserNotFound";
    case ResponseErrorType::FirebaseCurrentUserNotFound: return "FirebaseCurrentUserNotFound";
    case ResponseErrorType::FirebaseFetchError: return "FirebaseFetchError";
    case ResponseErrorType::FirebaseServiceUnavailable: return "FirebaseServiceUnavailable";
  }
  // Reached when the value matches no enumerator, which a cast from a plain integer can produce
  // because the enum has a fixed underlying type. For instance 2001 lies between RetryableError
  // and TaskCanceled, matches neither and yields "2001".
  return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace Lumaville
