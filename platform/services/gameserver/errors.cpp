/*
 * Builds the failures of a game-server request as chains of inner failures, renders them as text
 * and decides which ones deserve another attempt. The factories nest a cause inside the failure a
 * caller catches, and FullText walks that chain from the outermost inwards. IsTransient looks at
 * the outer failure's dynamic type and HTTP status, never at its text. Each derived class repeats
 * Clone and Throw with its own type, since copying or throwing through the base would slice the
 * object down to Exception.
 */
#include "services/gameserver/errors.hpp"

#include <boost/json.hpp>

#include <utility>

namespace lv::services::gameserver {

// The result also decides retries, because IsTransient reads the status: Unavailable (503),
// DeadlineExceeded (504) and Internal (500) become retryable, while ResourceExhausted (429) and
// Aborted (409) do not. A code outside the enum, such as 42, matches no case and falls through to
// 500, so it is retryable too.
int HttpStatusForGrpc(int grpcCode) {
  switch (static_cast<GrpcCode>(grpcCode)) {
    case GrpcCode::Ok: return 200;
    case GrpcCode::Canceled: return 499;
    case GrpcCode::Unknown: return 500;
    case GrpcCode::InvalidArgument: return 400;
    case GrpcCode::DeadlineExceeded: return 504;
    case GrpcCode::NotFound: return 404;
    case GrpcCode::AlreadyExists: return 409;
    case GrpcCode::PermissionDenied: return 403;
    case GrpcCode::ResourceExhausted: return 429;
    case GrpcCode::FailedPrecondition: return 400;
    case GrpcCode::Aborted: return 409;
    case GrpcCode::OutOfRange: return 400;
    case GrpcCode::Unimplemented: return 501;
    case GrpcCode::Internal: return 500;
    case GrpcCode::Unavailable: return 503;
    case GrpcCode::DataLoss: return 500;
    case GrpcCode::Unauthenticated: return 401;
  }
  return 500;
}

// ---- Exception

Exception::Exception(std::string message, std::shared_ptr<const Exception> inner)
    : message_(std::move(message)), inner_(std::move(inner)) {}

std::string Exception::FullText() const {
  std::string text(TypeName());
  text += ": ";
  text += message_;
  // Recursion ends at the failure without an inner one. A connect failure reads
  // "HttpRequestException: An error occurred while sending the request. ---> WebException: Error:
  // ConnectFailure (Connection refused)".
  if (inner_) {
    text += " ---> ";
    text += inner_->FullText();
  }
  return text;
}

std::string Exception::InnerText() const { return inner_ ? inner_->FullText() : std::string(); }

// The copy shares the inner failure instead of duplicating the chain, which works because inner
// failures are const.
std::shared_ptr<const Exception> Exception::Clone() const {
  return std::make_shared<Exception>(*this);
}

// A throw expression uses the static type of its operand, so a derived class without its own
// override would reach handlers as a plain Exception.
void Exception::Throw() const { throw *this; }

// ---- ApiResponseException

std::string ApiResponseException::BodyJson(int grpcStatusCode, std::string_view message) {
  boost::json::object body;
  body["code"] = grpcStatusCode;
  body["message"] = boost::json::string_view(message.data(), message.size());
  return boost::json::serialize(body);
}

ApiResponseException::ApiResponseException(GrpcCode code, std::string message)
    : ApiResponseException(HttpStatusForGrpc(static_cast<int>(code)), std::move(message),
                           static_cast<int>(code)) {}

// The message is copied, not moved: the base's message and the JSON body both read it, and the
// order in which the two arguments are evaluated is unspecified.
ApiResponseException::ApiResponseException(std::int64_t statusCode, std::string message,
                                           int grpcStatusCode)
    : Exception(message, std::make_shared<Exception>(BodyJson(grpcStatusCode, message))),
      statusCode_(statusCode),
      grpcStatusCode_(grpcStatusCode) {}

ApiResponseException::ApiResponseException(std::int64_t statusCode, std::string message,
                                           int grpcStatusCode,
                                           std::shared_ptr<const Exception> inner)
    : Exception(std::move(message), std::move(inner)),
      statusCode_(statusCode),
      grpcStatusCode_(grpcStatusCode) {}

// Status and gRPC code survive only because the copy is made as ApiResponseException; a base copy
// would no longer count as transient.
std::shared_ptr<const Exception> ApiResponseException::Clone() const {
  return std::make_shared<ApiResponseException>(*this);
}

void ApiResponseException::Throw() const { throw *this; }

// ---- transport

namespace {

std::string WebMessage(WebExceptionStatus status) {
  switch (status) {
    case WebExceptionStatus::NameResolutionFailure: return "Error: NameResolutionFailure";
    case WebExceptionStatus::ConnectFailure: return "Error: ConnectFailure (Connection refused)";
  }
  return "Error: ConnectFailure";
}

}  // namespace

WebException::WebException(WebExceptionStatus status)
    : Exception(WebMessage(status)), status_(status) {}

std::shared_ptr<const Exception> WebException::Clone() const {
  return std::make_shared<WebException>(*this);
}

void WebException::Throw() const { throw *this; }

HttpRequestException::HttpRequestException(std::shared_ptr<const Exception> inner)
    : Exception(std::string(kMessage), std::move(inner)) {}

std::shared_ptr<const Exception> HttpRequestException::Clone() const {
  return std::make_shared<HttpRequestException>(*this);
}

void HttpRequestException::Throw() const { throw *this; }

TaskCanceledException::TaskCanceledException(std::string message) : Exception(std::move(message)) {}

std::shared_ptr<const Exception> TaskCanceledException::Clone() const {
  return std::make_shared<TaskCanceledException>(*this);
}

void TaskCanceledException::Throw() const { throw *this; }

// ---- factories

HttpRequestException MakeConnectFailure() {
  return HttpRequestException(std::make_shared<WebException>(WebExceptionStatus::ConnectFailure));
}

HttpRequestException MakeNameResolutionFailure() {
  return HttpRequestException(
      std::make_shared<WebException>(WebExceptionStatus::NameResolutionFailure));
}

ApiResponseException MakeGatewayUnavailable() {
  // What a reverse proxy in front of the server sends while the server is down: a page, not JSON.
  auto page = std::make_shared<Exception>(
      "<html><head><title>503 Service Temporarily Unavailable</title></head><body><center>"
      "<h1>503 Service Temporarily Unavailable</h1></center></body></html>");
  // Status 503 makes this failure transient, and passing the page explicitly keeps the constructor
  // from building a JSON body.
  return ApiResponseException(503, "Service Temporarily Unavailable",
                              static_cast<int>(GrpcCode::Unavailable), std::move(page));
}

// A WebException counts only when wrapped in HttpRequestException; on its own it gives false, as
// does a cancellation.
bool IsTransient(const Exception& error) noexcept {
  if (dynamic_cast<const HttpRequestException*>(&error)) return true;
  if (auto* api = dynamic_cast<const ApiResponseException*>(&error)) {
    auto s = api->StatusCode();
    return s == 500 || s == 502 || s == 503 || s == 504;
  }
  return false;
}

}  // namespace lv::services::gameserver
