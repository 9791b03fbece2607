#pragma once
// The cloud functions over HTTP: the world's handler (POST /functions/v1/call/<name>, the body
// {"data": <value>}, the caller's identity token as a bearer token) and the client's network form
// of FunctionsService. An answer is {"data": <value>}; a failure an HTTP status with
// {"code": "<FunctionsErrorCode name>", "message": "..."}, which the client raises again as the same
// FunctionsException.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/functions/functions.hpp"
#include "services/web/json_call.hpp"

namespace lv::services::net {
class HttpRoutes;
}

namespace lv::services::functions {

class LocalFunctionsService;

inline constexpr std::string_view kFunctionsCallPath = "/functions/v1/call/";

// The user an identity token names, or nothing when the token is not one of the world's (or has
// expired). Called on the gateway's threads.
using TokenUser = std::function<std::optional<std::string>(std::string_view token)>;

// A call without a token runs for nobody (as in process when nobody is signed in); a token that
// names nobody is refused as Unauthenticated.
void AddFunctionsRoutes(net::HttpRoutes& routes, LocalFunctionsService& functions, TokenUser tokenUser);

// The identity token of the signed-in user ("" when nobody is); called on a worker thread.
using IdTokenSource = std::function<std::string()>;

class NetworkFunctionsService final : public FunctionsService {
 public:
  NetworkFunctionsService(std::string baseUrl, IdTokenSource idToken, web::JsonCallOptions options = {});

  // Fails with FunctionsException: the world's code, or Unavailable when the world cannot be
  // reached, Internal for an answer that is not the protocol's.
  engine::Task<HttpsCallableResult> CallAsync(std::string name, boost::json::value data) override;

  // The exchange on this thread (CallAsync runs it on a worker).
  HttpsCallableResult Call(const std::string& name, const std::string& dataText) const;

 private:
  std::string baseUrl_;
  IdTokenSource idToken_;
  web::JsonCallOptions options_;
};

}  // namespace lv::services::functions
