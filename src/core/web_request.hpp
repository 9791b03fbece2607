#pragma once
// WebRequest: one HTTP(S) exchange (services/web/http_client.hpp) on a thread of its own, read from the main
// thread frame by frame (done flag, download progress, result class, error text, status, body),
// and the JSON REST helper on it (HTTP Basic authorization from settings); WebForm: the fields of
// an HTML form post. Only http and https addresses are fetched (also when redirected); the server's
// certificate and host name are always verified; a transfer is aborted and its thread joined when
// the request is destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "engine/tasks.hpp"

namespace lv::services::web {
class InProcessHost;
}  // namespace lv::services::web

namespace Lumaville {

class CertificateHandler;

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

// The settings of the REST endpoint the JSON helper talks to. The password is a secret: never
// logged, and no error text carries it or the authorization header.
struct WebRequestSettings {
  static constexpr std::string_view kDefaultId = "admin";
  static constexpr const char* kIdVariable = "LUMAVILLE_REST_ID";
  static constexpr const char* kPasswordVariable = "LUMAVILLE_REST_PASSWORD";
  static constexpr const char* kBaseUriVariable = "LUMAVILLE_REST_BASE_URI";

  std::string id{kDefaultId};  // user name of the Basic authorization
  std::string password;        // password of the Basic authorization; no built-in value
  std::string baseUri;         // the server's scheme and host followed by "/api/db"
};

class WebRequest {
 public:
  static constexpr std::size_t kDefaultMaxResponseBytes = std::size_t{256} * 1024 * 1024;

  // ---- the JSON REST helper (static; main thread)
  static constexpr std::string_view authorizationHeaderKey = "AUTHORIZATION";
  static constexpr std::string_view contentTypeHeaderKey = "Content-Type";
  static constexpr std::string_view contentTypeHeaderValue = "application/json";
  static constexpr std::int32_t minimumSuccessfulResponseCode = 200;
  static constexpr std::int32_t maximumSuccessfulResponseCode = 299;

  static WebRequestSettings Settings();
  static void SetSettings(WebRequestSettings settings);
  // Takes the settings named in the environment (the others keep their values); true when one
  // was read.
  static bool LoadFromEnvironment();

  // Prepares the authorization header from the settings' id and password: "Basic " and the Base64
  // of their ISO-8859-1 bytes joined by ":" (a character beyond ISO-8859-1 becomes "?").
  static void Init();
  // The prepared header value; empty before Init.
  static std::string AuthorizationHeaderValue();

  // Sends one request to baseUri + "/" + api with the authorization and JSON content-type
  // headers and yields the body of an answer with status 200 to 299, or nothing. method is
  // "GET", "POST", "PUT" or "DELETE" exactly; POST and PUT send bodyJson (the empty text when
  // none). Another method, or a helper used before Init, fails the task with
  // std::invalid_argument / std::logic_error and sends nothing.
  static lv::engine::Task<std::optional<std::string>> GetRequest(
      std::string method, std::string api, std::optional<std::string> bodyJson);
  // The same with the JSON text of data (the process-wide default JSON settings).
  template <class T>
    requires(!std::is_convertible_v<const T&, std::optional<std::string>>)
  static lv::engine::Task<std::optional<std::string>> GetRequest(std::string method,
                                                                 std::string api, const T& data) {
    return GetRequest(std::move(method), std::move(api),
                      std::optional<std::string>(lv::json::WriteText(data)));
  }
  // Sends the prepared request (unless sent already), waits frame by frame until it is done and
  // yields SendRequestComplete.
  static lv::engine::Task<std::optional<std::string>> SendRequest(
      std::shared_ptr<WebRequest> webRequest);
  // The body of a finished answer whose status is 200 to 299; nothing otherwise (no answer: 0).
  static std::optional<std::string> SendRequestComplete(const WebRequest& webRequest);

  // A GET of the address (no body, no extra headers).
  static std::unique_ptr<WebRequest> Get(std::string url);
  // A POST of the form, encoded as application/x-www-form-urlencoded.
  static std::unique_ptr<WebRequest> Post(std::string url, const WebForm& form);
  // A request of the method ("GET", "POST", "PUT" or "DELETE", compared exactly): POST and PUT
  // send the body's bytes as they are, GET and DELETE send none. Another method throws
  // std::invalid_argument.
  static std::unique_ptr<WebRequest> Create(std::string method, std::string url,
                                            std::string body = std::string());

  // Adds a request header (before SendWebRequest). Header values are never logged.
  void SetRequestHeader(std::string name, std::string value);
  const std::vector<std::pair<std::string, std::string>>& requestHeaders() const {
    return headers_;
  }

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }

  // Seconds the whole transfer may take; 0 (the default) waits without limit.
  int timeout = 0;
  // A body larger than this ends the transfer with DataProcessingError.
  std::size_t maxResponseBytes = kDefaultMaxResponseBytes;
  // A further check of the server's certificate (after the standard one): the secure connection
  // fails, as a ConnectionError, unless it accepts the certificate. With a handler, redirects are
  // not followed (the handler is asked about the host of the address). Set before sending.
  std::shared_ptr<CertificateHandler> certificateHandler;

  // A PEM file of the roots the standard check trusts instead of the system's (a setting; empty:
  // the system's roots).
  static void SetCaBundleFile(std::string file);
  static std::string CaBundleFile();
  // The host in this process whose addresses every request reaches without a connection (the
  // embedded world's content host, a setting of the wiring); null: every request goes over the
  // network. The host outlives the requests made while it is set.
  static void SetInProcessHost(lv::services::web::InProcessHost* host);
  static lv::services::web::InProcessHost* InProcessHostInUse();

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

  std::string method_;
  std::string url_;
  std::string body_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  bool sent_ = false;
};

}  // namespace Lumaville
