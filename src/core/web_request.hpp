#pragma once
// WebRequest: one HTTP(S) exchange through libcurl on a thread of its own, read from the main
// thread frame by frame (done flag, download progress, result class, error text, status, body);
// WebForm: the fields of an HTML form post. Only http and https addresses are fetched (also when
// redirected); a transfer is aborted and its thread joined when the request is destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Lumaville {

enum class WebRequestResult {
  InProgress = 0,
  Success = 1,
  ConnectionError = 2,      // no answer: refused, unreachable, timed out, aborted, bad address
  ProtocolError = 3,        // an answer with an HTTP error status (400 and above)
  DataProcessingError = 4,  // an answer that could not be taken in (larger than the limit)
};

// The error a failed request is reported with; what() is the request's error text.
class WebRequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WebForm {
 public:
  void AddField(std::string fieldName, std::string value);
  void AddField(std::string fieldName, std::int32_t value);
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  // "name=value&..." as application/x-www-form-urlencoded: letters, digits and "-._~" stay, a
  // blank becomes "+", every other byte "%XX".
  std::string Encode() const;
  static std::string EscapeComponent(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

class WebRequest {
 public:
  static constexpr std::size_t kDefaultMaxResponseBytes = std::size_t{256} * 1024 * 1024;

  // A GET of the address (no body, no extra headers).
  static std::unique_ptr<WebRequest> Get(std::string url);
  // A POST of the form, encoded as application/x-www-form-urlencoded.
  static std::unique_ptr<WebRequest> Post(std::string url, const WebForm& form);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }

  // Seconds the whole transfer may take; 0 (the default) waits without limit.
  int timeout = 0;
  // A body larger than this ends the transfer with DataProcessingError.
  std::size_t maxResponseBytes = kDefaultMaxResponseBytes;

  // Starts the transfer; a second call does nothing.
  void SendWebRequest();
  // Stops a running transfer: it is done at once, as a ConnectionError "Request aborted".
  void Abort();

  // The reads below may be made from the main thread at any time; the answer's values are final
  // once isDone() is true.
  bool isDone() const;
  WebRequestResult result() const;
  // Empty unless the request failed: curl's reason for a connection error, the status line
  // ("HTTP/1.1 404 Not Found") for a protocol error.
  std::string error() const;
  long responseCode() const;
  // Received bytes over the announced length (0 while the length is unknown); 1 when done.
  float downloadProgress() const;
  std::uint64_t downloadedBytes() const;
  // The body of the answer (also of an HTTP error answer).
  std::string text() const;
  // The first header of that name (any letter case) of the final answer.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;

 private:
  struct Shared;
  WebRequest(std::string method, std::string url, std::string body);
  static void Run(std::shared_ptr<Shared> shared);
  static int Perform(Shared& shared, void* easy);

  std::string method_;
  std::string url_;
  std::string body_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  bool sent_ = false;
};

}  // namespace Lumaville
