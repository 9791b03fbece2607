#pragma once
// HTTP GET through libcurl into a memory buffer, with progress and abort, for the content
// service's catalogs, bundles and the bundle-size manifest. Only http and https are followed;
// https certificates and host names are verified. Failures come back as texts of
// content_errors.hpp (never thrown), with the URL's query and user info left out.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"

namespace lv::services::web {
class InProcessHost;
}  // namespace lv::services::web

namespace lv::services::content {

struct HttpRequestOptions {
  long connectTimeoutSeconds = 10;
  // The transfer is abandoned when it stays below one byte per second for this long.
  long lowSpeedTimeSeconds = 30;
  // The whole request; 0 means no limit beyond the low-speed rule.
  long totalTimeoutSeconds = 0;
  // A body larger than this fails the request (a misbehaving host cannot exhaust memory).
  std::int64_t maxBodyBytes = std::int64_t{512} * 1024 * 1024;
  // Called from the transfer's thread with the bytes received so far and the announced total (0
  // when unknown); returning false aborts the transfer.
  std::function<bool(std::int64_t received, std::int64_t total)> progress;
  // The host in this process that answers for its own addresses (web::HttpRequest::inProcessHost);
  // null: every address goes over the network.
  web::InProcessHost* inProcessHost = nullptr;
};

struct HttpResponse {
  bool ok = false;   // the body arrived whole with a 2xx status
  long status = 0;   // the HTTP status, 0 when none was received
  std::string body;  // what arrived (partial on a failure)
  // The failure: error_text::CannotConnect, CannotResolve, ProtocolError(status), ConnectionLost
  // (with the bytes received), "Request aborted", ...; "" when ok.
  std::string error;
};

// Blocking; any thread.
HttpResponse HttpGet(const std::string& url, const HttpRequestOptions& options = {});

// HttpGet on the engine's worker pool, continuing on the main thread.
lv::engine::Task<HttpResponse> HttpGetAsync(std::string url, HttpRequestOptions options);
lv::engine::Task<HttpResponse> HttpGetAsync(std::string url);

// The URL without user info, query and fragment, for log lines and error texts.
std::string RedactUrl(std::string_view url);

}  // namespace lv::services::content
