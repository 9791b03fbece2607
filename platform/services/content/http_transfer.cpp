#include "services/content/http_transfer.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "services/content/content_errors.hpp"

namespace lv::services::content {

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  const HttpRequestOptions* options = nullptr;
  std::string body;
  bool tooLarge = false;
  bool abortedByCaller = false;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (static_cast<std::int64_t>(t->body.size() + n) > t->options->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // makes curl fail the transfer
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->options->progress &&
      !t->options->progress(static_cast<std::int64_t>(dlNow), static_cast<std::int64_t>(dlTotal))) {
    t->abortedByCaller = true;
    return 1;
  }
  return 0;
}

std::string CurlDetail(CURLcode code, const char* buffer) {
  std::string detail = "curl " + std::to_string(static_cast<int>(code)) + ": ";
  detail += (buffer != nullptr && buffer[0] != '\0') ? buffer : curl_easy_strerror(code);
  return detail;
}

}  // namespace

std::string RedactUrl(std::string_view url) {
  std::string out(url.substr(0, url.find_first_of("?#")));
  const std::size_t scheme = out.find("://");
  if (scheme != std::string::npos) {
    const std::size_t hostStart = scheme + 3;
    const std::size_t pathStart = out.find('/', hostStart);
    const std::size_t at = out.find('@', hostStart);
    if (at != std::string::npos && (pathStart == std::string::npos || at < pathStart)) {
      out.erase(hostStart, at + 1 - hostStart);
    }
  }
  return out;
}

HttpResponse HttpGet(const std::string& url, const HttpRequestOptions& options) {
  GlobalInit();
  HttpResponse response;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    response.error = "Unable to start a request";
    return response;
  }
  Transfer transfer;
  transfer.options = &options;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.lowSpeedTimeSeconds);
  if (options.totalTimeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnWrite);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

  const CURLcode code = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(transfer.body);
  const std::string received = std::to_string(response.body.size()) + " bytes received";

  switch (code) {
    case CURLE_OK:
      if (response.status >= 200 && response.status < 300) {
        response.ok = true;
      } else {
        response.error = error_text::ProtocolError(response.status);
      }
      return response;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      response.error = std::string(error_text::CannotResolve) + " (" + CurlDetail(code, errorBuffer) + ")";
      return response;
    case CURLE_COULDNT_CONNECT:
      response.error = std::string(error_text::CannotConnect) + " (" + CurlDetail(code, errorBuffer) + ")";
      return response;
    case CURLE_OPERATION_TIMEDOUT: {
      double connectTime = 0;
      curl_easy_getinfo(h, CURLINFO_CONNECT_TIME, &connectTime);
      if (connectTime <= 0) {
        response.error = std::string(error_text::CannotConnect) + " (" + CurlDetail(code, errorBuffer) + ")";
      } else {
        response.error = "Request timeout, " + received + " (" + CurlDetail(code, errorBuffer) + ")";
      }
      return response;
    }
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      response.error =
          std::string(error_text::ConnectionLost) + ", " + received + " (" + CurlDetail(code, errorBuffer) + ")";
      return response;
    case CURLE_WRITE_ERROR:
      response.error = transfer.tooLarge ? "Response larger than " + std::to_string(options.maxBodyBytes) + " bytes"
                                         : "Request aborted (" + CurlDetail(code, errorBuffer) + ")";
      return response;
    case CURLE_ABORTED_BY_CALLBACK:
      response.error = "Request aborted";
      return response;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      response.error = "Malformed URL " + RedactUrl(url) + " (" + CurlDetail(code, errorBuffer) + ")";
      return response;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      response.error = "Unable to complete SSL connection (" + CurlDetail(code, errorBuffer) + ")";
      return response;
    default:
      response.error = "Unknown Error (" + CurlDetail(code, errorBuffer) + ")";
      return response;
  }
}

namespace {
HttpResponse RunGet(std::string url, HttpRequestOptions options) { return HttpGet(url, options); }
}  // namespace

lv::engine::Task<HttpResponse> HttpGetAsync(std::string url, HttpRequestOptions options) {
  struct Job {
    std::string url;
    HttpRequestOptions options;
    HttpResponse operator()() const { return RunGet(url, options); }
  };
  Job job{std::move(url), std::move(options)};
  HttpResponse response = co_await lv::engine::RunOnThreadPool(std::move(job));
  co_return response;
}

lv::engine::Task<HttpResponse> HttpGetAsync(std::string url) {
  HttpRequestOptions options;
  HttpResponse response = co_await HttpGetAsync(std::move(url), std::move(options));
  co_return response;
}

}  // namespace lv::services::content
