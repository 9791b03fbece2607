#pragma once
// The crash reporter: log lines and caught exceptions that go with a crash or error report, the
// user they belong to, and custom keys.
#include <exception>
#include <string>
#include <string_view>

namespace lv::services::crash {

// A caught exception as the reporter keeps it.
struct ExceptionRecord {
  std::string Type;      // the exception's type name ("std::runtime_error", "ApiResponseException")
  std::string Message;   // what()
  std::string FullText;  // type and message, then the inner (nested) exceptions: "T: m ---> U: n"

  bool operator==(const ExceptionRecord&) const = default;
};

// The record of an exception: the game-server layer's exceptions give their own type name and
// full text; others their demangled type, and the exceptions nested in them.
ExceptionRecord DescribeException(const std::exception& error);
ExceptionRecord DescribeException(
    const std::exception_ptr& error);  // "Unknown exception" for a non-standard one

class CrashReporter {
 public:
  virtual ~CrashReporter() = default;

  virtual void Log(std::string line) = 0;
  void LogException(const std::exception& error) { Record(DescribeException(error)); }
  void LogException(const std::exception_ptr& error) {
    if (error) Record(DescribeException(error));
  }
  virtual void SetUserId(std::string userId) = 0;
  virtual void SetCustomKey(std::string key, std::string value) = 0;

 protected:
  virtual void Record(ExceptionRecord exception) = 0;
};

}  // namespace lv::services::crash
