/*
 * Builds the texts of content errors: an exception keeps its message and inner text apart and
 * joins them with an arrow, ProtocolError words an HTTP status, and FullTextOf turns any captured
 * exception into text.
 */
#include "services/content/content_errors.hpp"

#include <exception>

#include "base/exception_text.hpp"

namespace lv::services::content {

// The base is initialised before the members, so what() is built from both strings before they are
// moved away.
ContentException::ContentException(std::string message, std::string inner)
    : std::runtime_error(inner.empty() ? message : message + " ---> " + inner),
      message_(std::move(message)),
      inner_(std::move(inner)) {}

std::string ContentException::FullText() const {
  std::string text = "ContentException: " + message_;
  if (!inner_.empty()) text += " ---> " + inner_;
  return text;
}

namespace error_text {

namespace {
std::string_view ReasonPhrase(long status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 410:
      return "Gone";
    case 416:
      return "Range Not Satisfiable";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    // An empty phrase tells ProtocolError to leave out the separating space too.
    default:
      return "";
  }
}
}  // namespace

// 404 gives "ProtocolError : HTTP/1.1 404 Not Found"; an unlisted 418 ends after the number.
std::string ProtocolError(long status) {
  std::string text = "ProtocolError : HTTP/1.1 " + std::to_string(status);
  const std::string_view reason = ReasonPhrase(status);
  if (!reason.empty()) {
    text += ' ';
    text += reason;
  }
  return text;
}

}  // namespace error_text

std::string FullTextOf(const std::exception_ptr& error) {
  // rethrow_exception must not be given a null pointer, so no error yields empty text.
  if (!error) return "";
  try {
    std::rethrow_exception(error);
  } catch (const ContentException& e) {
    // Caught ahead of the catch-all, so the text carries the "ContentException: " prefix.
    return e.FullText();
  } catch (...) {
    return lv::DescribeException(std::current_exception());
  }
}

}  // namespace lv::services::content
