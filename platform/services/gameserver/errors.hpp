#pragma once
// The failures a game-server request raises, in the shapes the client's error classification reads.
// No text built here ever carries a token, the server key or an authorization header.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace lv::services::gameserver {

// gRPC status codes, as the server's error bodies carry them.
enum class GrpcCode : int {
  Ok = 0,
  Canceled = 1,
  Unknown = 2,
  InvalidArgument = 3,
  DeadlineExceeded = 4,
  NotFound = 5,
  AlreadyExists = 6,
  PermissionDenied = 7,
  ResourceExhausted = 8,
  FailedPrecondition = 9,
  Aborted = 10,
  OutOfRange = 11,
  Unimplemented = 12,
  Internal = 13,
  Unavailable = 14,
  DataLoss = 15,
  Unauthenticated = 16,
};

// The HTTP status a gateway answers for a gRPC code (unknown codes give 500).
int HttpStatusForGrpc(int grpcCode);

// Base of every failure of this layer: a message, an optional inner failure and the full text
// ("<type>: <message>" then " ---> " and the inner failure's full text) that the classifier reads.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message, std::shared_ptr<const Exception> inner = nullptr);

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  const Exception* InnerException() const noexcept { return inner_.get(); }
  const std::shared_ptr<const Exception>& Inner() const noexcept { return inner_; }

  // The exact type's name ("ApiResponseException", ...): the classifier's exact-class test.
  virtual std::string_view TypeName() const noexcept { return kTypeName; }
  std::string FullText() const;
  // The full text of the inner failure, or "" without one (the classifier's "inner text").
  std::string InnerText() const;

  // A copy of the same dynamic type (to keep a caught failure as another one's inner failure) and
  // a throw of that type.
  virtual std::shared_ptr<const Exception> Clone() const;
  [[noreturn]] virtual void Throw() const;

  static constexpr std::string_view kTypeName = "Exception";

 private:
  std::string message_;
  std::shared_ptr<const Exception> inner_;
};

// The server answered with an error. Message() is the server's error text; the inner failure's
// message is the answer's body {"code":<grpc>,"message":<text>} (a gateway sends its page).
class ApiResponseException final : public Exception {
 public:
  // Status from the code's HTTP mapping, body built from code and message.
  ApiResponseException(GrpcCode code, std::string message);
  ApiResponseException(std::int64_t statusCode, std::string message, int grpcStatusCode);
  // With an explicit inner failure (a body that is not the usual JSON).
  ApiResponseException(std::int64_t statusCode, std::string message, int grpcStatusCode,
                       std::shared_ptr<const Exception> inner);

  std::int64_t StatusCode() const noexcept { return statusCode_; }
  int GrpcStatusCode() const noexcept { return grpcStatusCode_; }

  std::string_view TypeName() const noexcept override { return kTypeName; }
  std::shared_ptr<const Exception> Clone() const override;
  [[noreturn]] void Throw() const override;

  static constexpr std::string_view kTypeName = "ApiResponseException";
  // The body text {"code":int,"message":text} for a code and a message.
  static std::string BodyJson(int grpcStatusCode, std::string_view message);

 private:
  std::int64_t statusCode_;
  int grpcStatusCode_;
};

enum class WebExceptionStatus { NameResolutionFailure, ConnectFailure };

// The socket layer's failure: the host name could not be resolved, or nothing answered.
// Its message names the status ("Error: ConnectFailure (Connection refused)").
class WebException final : public Exception {
 public:
  explicit WebException(WebExceptionStatus status);

  WebExceptionStatus Status() const noexcept { return status_; }
  std::string_view TypeName() const noexcept override { return kTypeName; }
  std::shared_ptr<const Exception> Clone() const override;
  [[noreturn]] void Throw() const override;

  static constexpr std::string_view kTypeName = "WebException";

 private:
  WebExceptionStatus status_;
};

// The request could not be sent: the transport failure, with the socket layer's failure inside.
class HttpRequestException final : public Exception {
 public:
  explicit HttpRequestException(std::shared_ptr<const Exception> inner);

  std::string_view TypeName() const noexcept override { return kTypeName; }
  std::shared_ptr<const Exception> Clone() const override;
  [[noreturn]] void Throw() const override;

  static constexpr std::string_view kTypeName = "HttpRequestException";
  static constexpr std::string_view kMessage = "An error occurred while sending the request.";
};

// A cancelled or timed-out request: "A task was canceled." (an empty message also occurs).
class TaskCanceledException final : public Exception {
 public:
  explicit TaskCanceledException(std::string message = std::string(kMessage));

  std::string_view TypeName() const noexcept override { return kTypeName; }
  std::shared_ptr<const Exception> Clone() const override;
  [[noreturn]] void Throw() const override;

  static constexpr std::string_view kTypeName = "TaskCanceledException";
  static constexpr std::string_view kMessage = "A task was canceled.";
};

// The standard failures, built the way the transport would raise them.
HttpRequestException MakeConnectFailure();         // offline: inner text has "ConnectFailure"
HttpRequestException MakeNameResolutionFailure();  // inner text has "NameResolutionFailure"
// A gateway in front of the server answered 503; its inner text has
// "503 Service Temporarily Unavailable".
ApiResponseException MakeGatewayUnavailable();

// True for the failures worth an automatic retry: a transport failure, or an API error whose status
// is 500, 502, 503 or 504. Never an API error of another status, nor a cancellation.
bool IsTransient(const Exception& error) noexcept;

}  // namespace lv::services::gameserver
