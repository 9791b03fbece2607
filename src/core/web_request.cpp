#include "core/web_request.hpp"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "base/base64.hpp"
#include "core/custom_certificate_handler.hpp"
#include "base/text.hpp"
#include "engine/debug.hpp"
#include "services/web/curl_library.hpp"
#include "services/web/http_client.hpp"
#include "services/web/tls_functions.hpp"

namespace Lumaville {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct HelperState {
  std::mutex mutex;
  WebRequestSettings settings;
  std::string authorizationHeaderValue;
};

HelperState& Helper() {
  static HelperState state;
  return state;
}

std::mutex& CaBundleMutex() {
  static std::mutex mutex;
  return mutex;
}
// What every transfer is made with (under CaBundleMutex).
struct TransferDefaults {
  std::string caBundle;
  lv::services::web::InProcessHost* inProcessHost = nullptr;
};
TransferDefaults& Defaults() {
  static TransferDefaults defaults;
  return defaults;
}

// What the certificate step of one transfer needs.
struct HandlerContext {
  CertificateHandler* handler = nullptr;
  std::string host;
};

lv::Bytes DerOf(const lv::services::web::TlsFunctions& tls, X509* certificate) {
  unsigned char* out = nullptr;
  const int n = tls.i2d_x509(certificate, &out);
  if (n <= 0 || out == nullptr) return {};
  lv::Bytes der(out, out + n);
  tls.crypto_free(out, __FILE__, __LINE__);
  return der;
}

// The TLS library's verification step: the standard check first, then the handler's.
int VerifyWithHandler(X509_STORE_CTX* store, void* arg) {
  // The library that calls this step is the one these functions come from.
  const lv::services::web::TlsFunctions* functions = lv::services::web::Tls();
  if (functions == nullptr) return 0;
  const lv::services::web::TlsFunctions& tls = *functions;
  if (tls.verify_cert(store) != 1) return 0;
  const auto* context = static_cast<const HandlerContext*>(arg);
  CertificateData data;
  X509* leaf = tls.store_ctx_get0_cert(store);
  if (leaf == nullptr) return 0;
  data.certificate = DerOf(tls, leaf);
  if (STACK_OF(X509)* untrusted = tls.store_ctx_get0_untrusted(store)) {
    const auto* chain = reinterpret_cast<const OPENSSL_STACK*>(untrusted);
    for (int i = 0; i < tls.stack_num(chain); ++i) {
      auto* certificate = static_cast<X509*>(tls.stack_value(chain, i));
      if (tls.x509_cmp(certificate, leaf) != 0) data.intermediates.push_back(DerOf(tls, certificate));
    }
  }
  data.host = context->host;
  try {
    return context->handler->ValidateCertificate(data) ? 1 : 0;
  } catch (...) {
    return 0;  // a handler that fails refuses
  }
}

// The TLS library is the one libcurl is built on, loaded with it; its verification hook is looked
// up by name among libcurl's libraries. Without it the connection is refused, never made unchecked.
using SetCertVerifyCallback = void (*)(void* sslContext, int (*callback)(X509_STORE_CTX*, void*),
                                       void* arg);

bool InstallHandler(void* sslContext, HandlerContext* context) {
  static const auto setCallback = reinterpret_cast<SetCertVerifyCallback>(
      lv::services::web::CurlLibrary::Shared().Symbol("SSL_CTX_set_cert_verify_callback"));
  if (setCallback == nullptr) return false;
  setCallback(sslContext, &VerifyWithHandler, context);
  return true;
}

std::string HostOf(const std::string& url) {
  std::string host;
  // Parsed as libcurl parses it for the exchange; without libcurl the exchange fails anyway.
  const auto& library = lv::services::web::CurlLibrary::Shared();
  if (!library.Loaded()) return host;
  const auto& api = library.Functions();
  if (CURLU* parsed = api.url()) {
    if (api.url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
      char* part = nullptr;
      if (api.url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part != nullptr) {
        host = part;
        api.free(part);
      }
    }
    api.url_cleanup(parsed);
  }
  // An IPv6 literal comes in brackets.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host;
}

bool IsKnownMethod(std::string_view method) {
  return method == "GET" || method == "POST" || method == "PUT" || method == "DELETE";
}

// ISO-8859-1 bytes of a UTF-8 text; a character beyond U+00FF becomes '?'.
std::string ToLatin1(std::string_view utf8) {
  std::string out;
  for (const char32_t c : lv::Utf8ToUtf32(utf8)) {
    out.push_back(c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?');
  }
  return out;
}

}  // namespace

// ---- the JSON REST helper ----

WebRequestSettings WebRequest::Settings() {
  std::lock_guard lock(Helper().mutex);
  return Helper().settings;
}

void WebRequest::SetSettings(WebRequestSettings settings) {
  std::lock_guard lock(Helper().mutex);
  Helper().settings = std::move(settings);
}

bool WebRequest::LoadFromEnvironment() {
  WebRequestSettings settings = Settings();
  bool read = false;
  if (const char* id = std::getenv(WebRequestSettings::kIdVariable)) {
    settings.id = id;
    read = true;
  }
  if (const char* password = std::getenv(WebRequestSettings::kPasswordVariable)) {
    settings.password = password;
    read = true;
  }
  if (const char* base = std::getenv(WebRequestSettings::kBaseUriVariable)) {
    settings.baseUri = base;
    read = true;
  }
  if (read) SetSettings(std::move(settings));
  return read;
}

void WebRequest::Init() {
  std::lock_guard lock(Helper().mutex);
  const WebRequestSettings& s = Helper().settings;
  Helper().authorizationHeaderValue = "Basic " + lv::Base64Encode(ToLatin1(s.id + ":" + s.password));
}

std::string WebRequest::AuthorizationHeaderValue() {
  std::lock_guard lock(Helper().mutex);
  return Helper().authorizationHeaderValue;
}

lv::engine::Task<std::optional<std::string>> WebRequest::GetRequest(
    std::string method, std::string api, std::optional<std::string> bodyJson) {
  if (!IsKnownMethod(method)) {
    throw std::invalid_argument("Unknown web request method \"" + method + "\"");
  }
  const std::string authorization = AuthorizationHeaderValue();
  if (authorization.empty()) throw std::logic_error("WebRequest.Init has not run");
  const std::string url = Settings().baseUri + "/" + api;
  std::string body = (method == "POST" || method == "PUT") ? bodyJson.value_or(std::string())
                                                            : std::string();
  std::shared_ptr<WebRequest> request = Create(method, url, std::move(body));
  request->SetRequestHeader(std::string(authorizationHeaderKey), authorization);
  request->SetRequestHeader(std::string(contentTypeHeaderKey),
                            std::string(contentTypeHeaderValue));
  auto answer = co_await SendRequest(request);
  co_return answer;
}

lv::engine::Task<std::optional<std::string>> WebRequest::SendRequest(
    std::shared_ptr<WebRequest> webRequest) {
  if (!webRequest) throw std::invalid_argument("SendRequest needs a request");
  webRequest->SendWebRequest();
  const WebRequest* request = webRequest.get();
  co_await lv::engine::WaitUntil([request] { return request->isDone(); });
  co_return SendRequestComplete(*webRequest);
}

std::optional<std::string> WebRequest::SendRequestComplete(const WebRequest& webRequest) {
  if (!webRequest.isDone()) return std::nullopt;
  const long code = webRequest.responseCode();
  if (code < minimumSuccessfulResponseCode || code > maximumSuccessfulResponseCode) {
    return std::nullopt;
  }
  return webRequest.text();
}

void WebRequest::SetCaBundleFile(std::string file) {
  std::lock_guard lock(CaBundleMutex());
  Defaults().caBundle = std::move(file);
}

std::string WebRequest::CaBundleFile() {
  std::lock_guard lock(CaBundleMutex());
  return Defaults().caBundle;
}

void WebRequest::SetInProcessHost(lv::services::web::InProcessHost* host) {
  std::lock_guard lock(CaBundleMutex());
  Defaults().inProcessHost = host;
}

lv::services::web::InProcessHost* WebRequest::InProcessHostInUse() {
  std::lock_guard lock(CaBundleMutex());
  return Defaults().inProcessHost;
}

// ---- WebForm ----

void WebForm::AddField(std::string fieldName, std::string value) {
  fields_.emplace_back(std::move(fieldName), std::move(value));
}

void WebForm::AddField(std::string fieldName, std::int32_t value) {
  fields_.emplace_back(std::move(fieldName), std::to_string(value));
}

std::string WebForm::EscapeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string WebForm::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    if (!out.empty()) out.push_back('&');
    out += EscapeComponent(name);
    out.push_back('=');
    out += EscapeComponent(value);
  }
  return out;
}

// ---- WebRequest ----

struct WebRequest::Shared {
  // Set before the thread starts; read-only afterwards.
  std::string method;
  std::string url;
  std::string body;
  std::vector<std::pair<std::string, std::string>> requestHeaders;
  std::shared_ptr<CertificateHandler> certificateHandler;
  std::string caBundle;
  lv::services::web::InProcessHost* inProcessHost = nullptr;
  long timeoutSeconds = 0;
  std::size_t maxResponseBytes = 0;

  lv::services::web::HttpTransfer transfer;
  std::atomic<bool> done{false};

  // Written by the transfer thread before `done` is set; read after.
  mutable std::mutex mutex;
  WebRequestResult result = WebRequestResult::InProgress;
  std::string error;
  long status = 0;
  std::string response;
  std::vector<std::pair<std::string, std::string>> headers;
};

WebRequest::WebRequest(std::string method, std::string url, std::string body)
    : method_(std::move(method)), url_(std::move(url)), body_(std::move(body)) {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::unique_ptr<WebRequest>(new WebRequest("GET", std::move(url), {}));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
  return std::unique_ptr<WebRequest>(new WebRequest("POST", std::move(url), form.Encode()));
}

std::unique_ptr<WebRequest> WebRequest::Create(std::string method, std::string url,
                                               std::string body) {
  if (!IsKnownMethod(method)) {
    throw std::invalid_argument("Unknown web request method \"" + method + "\"");
  }
  if (method == "GET" || method == "DELETE") body.clear();
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(method), std::move(url),
                                                    std::move(body)));
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (sent_) throw std::logic_error("Request headers are set before the request is sent");
  headers_.emplace_back(std::move(name), std::move(value));
}

WebRequest::~WebRequest() {
  Abort();
  if (thread_.joinable()) thread_.join();
}

void WebRequest::SendWebRequest() {
  if (sent_) return;
  sent_ = true;
  shared_ = std::make_shared<Shared>();
  shared_->method = method_;
  shared_->url = url_;
  shared_->body = body_;
  shared_->requestHeaders = headers_;
  shared_->certificateHandler = certificateHandler;
  shared_->caBundle = CaBundleFile();
  shared_->inProcessHost = InProcessHostInUse();
  shared_->timeoutSeconds = timeout > 0 ? timeout : 0;
  shared_->maxResponseBytes = maxResponseBytes;
  thread_ = std::thread(&WebRequest::Run, shared_);
}

void WebRequest::Abort() {
  if (!shared_) return;
  Shared& s = *shared_;
  s.transfer.Abort();
  std::lock_guard lock(s.mutex);
  if (!s.done.load(std::memory_order_relaxed)) {
    s.result = WebRequestResult::ConnectionError;
    s.error = "Request aborted";
    s.done.store(true, std::memory_order_release);
  }
}

bool WebRequest::isDone() const { return shared_ && shared_->done.load(std::memory_order_acquire); }

WebRequestResult WebRequest::result() const {
  if (!isDone()) return WebRequestResult::InProgress;
  std::lock_guard lock(shared_->mutex);
  return shared_->result;
}

std::string WebRequest::error() const {
  if (!isDone()) return {};
  std::lock_guard lock(shared_->mutex);
  return shared_->error;
}

long WebRequest::responseCode() const {
  if (!isDone()) return 0;
  std::lock_guard lock(shared_->mutex);
  return shared_->status;
}

float WebRequest::downloadProgress() const {
  if (!shared_) return 0;
  if (isDone()) return 1;
  const std::uint64_t expected = shared_->transfer.Expected();
  if (expected == 0) return 0;
  const double ratio = static_cast<double>(shared_->transfer.Received()) / static_cast<double>(expected);
  return static_cast<float>(ratio > 1 ? 1 : ratio);
}

std::uint64_t WebRequest::downloadedBytes() const {
  return shared_ ? shared_->transfer.Received() : 0;
}

std::string WebRequest::text() const {
  if (!isDone()) return {};
  std::lock_guard lock(shared_->mutex);
  return shared_->response;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  if (!isDone()) return std::nullopt;
  std::lock_guard lock(shared_->mutex);
  for (const auto& [key, value] : shared_->headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return std::nullopt;
}

void WebRequest::Run(std::shared_ptr<Shared> shared) {
  namespace web = lv::services::web;
  Shared& s = *shared;
  web::HttpRequest request;
  request.method = s.method;
  request.url = s.url;
  request.body = s.body;
  request.headers = s.requestHeaders;
  request.maxRedirects = 32;
  request.totalTimeoutSeconds = s.timeoutSeconds;
  request.maxBodyBytes = s.maxResponseBytes;
  request.acceptEncoding = true;
  request.noProxyForLoopback = true;
  request.noExpectContinue = true;
  request.caBundle = s.caBundle;
  request.inProcessHost = s.inProcessHost;
  HandlerContext handlerContext;
  if (s.certificateHandler) {
    handlerContext.handler = s.certificateHandler.get();
    handlerContext.host = HostOf(s.url);
    request.maxRedirects = 0;  // the handler is asked about this address's host only
    request.tlsContext = [&handlerContext](void* sslContext) {
      return InstallHandler(sslContext, &handlerContext);
    };
  }
  web::HttpOutcome outcome = s.transfer.Perform(request);

  WebRequestResult result = WebRequestResult::Success;
  std::string error;
  switch (outcome.failure) {
    case web::HttpFailure::None:
      if (outcome.status >= 400) {
        result = WebRequestResult::ProtocolError;
        error = outcome.statusLine.empty() ? "HTTP/1.1 " + std::to_string(outcome.status)
                                           : outcome.statusLine;
      }
      break;
    case web::HttpFailure::TooLarge:
      result = WebRequestResult::DataProcessingError;
      error = "The answer is larger than " + std::to_string(s.maxResponseBytes) + " bytes";
      break;
    case web::HttpFailure::Aborted:
      result = WebRequestResult::ConnectionError;
      error = "Request aborted";
      break;
    default:
      result = WebRequestResult::ConnectionError;
      error = outcome.reason.empty() ? std::string("Request failed") : outcome.reason;
      break;
  }

  std::lock_guard lock(s.mutex);
  if (s.done.load(std::memory_order_relaxed)) return;  // aborted from the main thread meanwhile
  s.result = result;
  s.error = std::move(error);
  s.status = outcome.status;
  s.response = std::move(outcome.body);
  s.headers = std::move(outcome.headers);
  s.done.store(true, std::memory_order_release);
}

}  // namespace Lumaville
