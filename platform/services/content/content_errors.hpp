#pragma once
// The failures of the content service: a message and an optional inner failure whose full text
// ("ContentException: <message> ---> <inner>") is what the client classifies download failures by.
// The fixed texts of the web and file layer live here so that the service and its tests agree.
#include <stdexcept>
#include <string>
#include <string_view>

namespace lv::services::content {

class ContentException : public std::runtime_error {
 public:
  explicit ContentException(std::string message, std::string inner = "");

  const std::string& Message() const noexcept { return message_; }
  // The full text of the cause ("" without one).
  const std::string& InnerText() const noexcept { return inner_; }
  // "ContentException: " + message, then " ---> " + the inner text when there is one.
  std::string FullText() const;

 private:
  std::string message_;
  std::string inner_;
};

// The texts of transfer and storage failures.
namespace error_text {
inline constexpr std::string_view CannotConnect = "Cannot connect to destination host";
inline constexpr std::string_view CannotResolve = "Cannot resolve destination host";
inline constexpr std::string_view UnableToWrite = "Unable to write data";
inline constexpr std::string_view ConnectionLost = "Connection lost during transfer";
// "ProtocolError : HTTP/1.1 403 Forbidden" (the reason phrase is left out for unknown codes).
std::string ProtocolError(long status);
}  // namespace error_text

// The full text of any failure: ContentException::FullText, else "<what>" of a standard exception,
// else "Unknown exception".
std::string FullTextOf(const std::exception_ptr& error);

}  // namespace lv::services::content
