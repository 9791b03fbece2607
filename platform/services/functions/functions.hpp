#pragma once
// Cloud functions the game calls by name: a callable takes a JSON value (usually an object of
// named values) and answers a JSON value, or fails with an error code and a message.
#include <boost/json/value.hpp>
#include <exception>
#include <string>
#include <string_view>

#include "base/json/describe.hpp"
#include "base/json/enum_names.hpp"
#include "engine/tasks/task.hpp"

namespace lv::services::functions {

// The codes of a failed call (the status codes of the calls' protocol).
enum class FunctionsErrorCode : int {
  OK = 0,
  Cancelled = 1,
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
LV_JSON_ENUM(FunctionsErrorCode, OK, Cancelled, Unknown, InvalidArgument, DeadlineExceeded,
             NotFound, AlreadyExists, PermissionDenied, ResourceExhausted, FailedPrecondition,
             Aborted, OutOfRange, Unimplemented, Internal, Unavailable, DataLoss, Unauthenticated)

// The member's name ("NotFound"); the number as text for a code without a member.
std::string FunctionsErrorCodeName(FunctionsErrorCode code);

class FunctionsException : public std::exception {
 public:
  FunctionsException(FunctionsErrorCode code, std::string message,
                     boost::json::value details = nullptr);

  FunctionsErrorCode ErrorCode() const noexcept { return code_; }
  const std::string& Message() const noexcept { return message_; }
  const boost::json::value& Details() const noexcept { return details_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  FunctionsErrorCode code_;
  std::string message_;
  boost::json::value details_;
};

struct HttpsCallableResult {
  boost::json::value Data;
};

class FunctionsService;

// A function by name. Cheap to copy; it refers to its service, which must outlive it.
class HttpsCallable {
 public:
  HttpsCallable(FunctionsService& service, std::string name)
      : service_(&service), name_(std::move(name)) {}

  const std::string& Name() const noexcept { return name_; }
  // Calls the function with the data; the task fails with FunctionsException.
  engine::Task<HttpsCallableResult> CallAsync(boost::json::value data = nullptr) const;

 private:
  FunctionsService* service_;
  std::string name_;
};

// Completion: the real service answers on its own threads; an awaiting coroutine continues on the
// main thread either way. The service must outlive its tasks.
class FunctionsService {
 public:
  virtual ~FunctionsService() = default;

  HttpsCallable Callable(std::string name) { return HttpsCallable(*this, std::move(name)); }
  virtual engine::Task<HttpsCallableResult> CallAsync(std::string name,
                                                      boost::json::value data) = 0;
};

}  // namespace lv::services::functions
