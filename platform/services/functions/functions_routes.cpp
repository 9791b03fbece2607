#include "services/functions/functions_routes.hpp"

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "engine/tasks/awaiters.hpp"
#include "services/functions/local_functions.hpp"
#include "services/net/http_routes.hpp"

namespace lv::services::functions {

namespace {

int FunctionsStatusOf(FunctionsErrorCode code) {
  switch (code) {
    case FunctionsErrorCode::InvalidArgument:
    case FunctionsErrorCode::FailedPrecondition:
    case FunctionsErrorCode::OutOfRange: return 400;
    case FunctionsErrorCode::Unauthenticated: return 401;
    case FunctionsErrorCode::PermissionDenied: return 403;
    case FunctionsErrorCode::NotFound: return 404;
    case FunctionsErrorCode::AlreadyExists:
    case FunctionsErrorCode::Aborted: return 409;
    case FunctionsErrorCode::ResourceExhausted: return 429;
    case FunctionsErrorCode::Cancelled: return 499;
    case FunctionsErrorCode::Unimplemented: return 501;
    case FunctionsErrorCode::Unavailable: return 503;
    case FunctionsErrorCode::DeadlineExceeded: return 504;
    default: return 500;
  }
}

net::HttpServerReply FunctionsFailure(FunctionsErrorCode code, const std::string& message) {
  boost::json::object body;
  body["code"] = FunctionsErrorCodeName(code);
  body["message"] = message;
  return net::HttpServerReply{FunctionsStatusOf(code), "application/json", boost::json::serialize(body), {}};
}

std::string_view BearerOf(const net::HttpServerRequest& request) {
  const std::string_view header = request.Header("authorization");
  constexpr std::string_view kBearer = "Bearer ";
  if (header.substr(0, kBearer.size()) != kBearer) return {};
  return header.substr(kBearer.size());
}

std::optional<FunctionsErrorCode> FunctionsCodeNamed(std::string_view name) {
  for (int i = 0; i <= static_cast<int>(FunctionsErrorCode::Unauthenticated); ++i) {
    const auto code = static_cast<FunctionsErrorCode>(i);
    if (FunctionsErrorCodeName(code) == name) return code;
  }
  return std::nullopt;
}

}  // namespace

void AddFunctionsRoutes(net::HttpRoutes& routes, LocalFunctionsService& functions, TokenUser tokenUser) {
  routes.Add("POST", std::string(kFunctionsCallPath),
             [&functions, tokenUser = std::move(tokenUser)](const net::HttpServerRequest& request) {
               const std::string name = request.path.substr(kFunctionsCallPath.size());
               if (name.empty() || name.find('/') != std::string::npos) {
                 return FunctionsFailure(FunctionsErrorCode::NotFound, "No function is named in the address.");
               }
               std::string caller;
               if (const std::string_view token = BearerOf(request); !token.empty()) {
                 std::optional<std::string> user = tokenUser ? tokenUser(token) : std::nullopt;
                 if (!user) {
                   return FunctionsFailure(FunctionsErrorCode::Unauthenticated,
                                           "The call's identity token is not valid.");
                 }
                 caller = std::move(*user);
               }
               boost::system::error_code ec;
               const boost::json::value body = boost::json::parse(request.body, ec);
               const boost::json::object* object = ec ? nullptr : body.if_object();
               if (object == nullptr) {
                 return FunctionsFailure(FunctionsErrorCode::InvalidArgument, "The call's body is not a JSON object.");
               }
               const boost::json::value* data = object->if_contains("data");
               const std::string dataText = data == nullptr ? std::string("null") : boost::json::serialize(*data);
               try {
                 const HttpsCallableResult result = functions.Serve(name, dataText, std::move(caller));
                 boost::json::object answer;
                 answer["data"] = result.Data;
                 return net::HttpServerReply{200, "application/json", boost::json::serialize(answer), {}};
               } catch (const FunctionsException& e) {
                 return FunctionsFailure(e.ErrorCode(), e.Message());
               }
             });
}

NetworkFunctionsService::NetworkFunctionsService(std::string baseUrl, IdTokenSource idToken, web::JsonCallOptions options)
    : baseUrl_(std::move(baseUrl)), idToken_(std::move(idToken)), options_(options) {}

HttpsCallableResult NetworkFunctionsService::Call(const std::string& name, const std::string& dataText) const {
  web::JsonCallRequest request;
  request.url = web::JoinUrl(baseUrl_, std::string(kFunctionsCallPath) + name);
  request.body = "{\"data\":" + dataText + "}";
  if (idToken_) request.bearerToken = idToken_();
  const web::HttpOutcome outcome = web::JsonCall(request, options_);
  if (outcome.failure != web::HttpFailure::None) {
    throw FunctionsException(FunctionsErrorCode::Unavailable,
                             "The world could not be reached for the function " + name + " (" + outcome.Detail() + ").");
  }
  boost::system::error_code ec;
  const boost::json::value answer = boost::json::parse(outcome.body, ec);
  const boost::json::object* object = ec ? nullptr : answer.if_object();
  if (outcome.status == 200 && object != nullptr) {
    const boost::json::value* data = object->if_contains("data");
    return HttpsCallableResult{data == nullptr ? boost::json::value(nullptr) : *data};
  }
  if (object != nullptr) {
    const boost::json::value* code = object->if_contains("code");
    const boost::json::value* message = object->if_contains("message");
    if (code != nullptr && code->is_string() && message != nullptr && message->is_string()) {
      if (const auto known = FunctionsCodeNamed(code->as_string())) {
        throw FunctionsException(*known, std::string(message->as_string()));
      }
    }
  }
  throw FunctionsException(FunctionsErrorCode::Internal, "The world answered the function " + name +
                                                             " with status " + std::to_string(outcome.status) +
                                                             " and no result.");
}

namespace {

struct FunctionsCallJob {
  const NetworkFunctionsService* service;
  std::string name;
  std::string dataText;
  HttpsCallableResult operator()() const { return service->Call(name, dataText); }
};

engine::Task<HttpsCallableResult> NetworkFunctionsCallTask(FunctionsCallJob job) {
  HttpsCallableResult result = co_await engine::RunOnThreadPool(std::move(job));
  co_return result;
}

}  // namespace

engine::Task<HttpsCallableResult> NetworkFunctionsService::CallAsync(std::string name, boost::json::value data) {
  FunctionsCallJob job{this, std::move(name), boost::json::serialize(data)};
  return NetworkFunctionsCallTask(std::move(job));
}

}  // namespace lv::services::functions
