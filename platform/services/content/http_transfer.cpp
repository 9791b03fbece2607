/*
 * Runs one blocking GET through web::HttpTransfer and folds its outcome into an HttpResponse,
 * where ok is set for a 2xx status alone and the failures become error texts. The coroutine forms
 * run that same blocking call on a worker thread, so every request takes one path whichever way it
 * is started.
 */
#include "services/content/http_transfer.hpp"

#include <utility>

#include "services/content/content_errors.hpp"
#include "services/web/http_client.hpp"

namespace lv::services::content {

std::string RedactUrl(std::string_view url) {
  // The query and fragment go first, so an '@' or '/' inside them can't be mistaken for part of
  // the host below.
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
  web::HttpRequest request;
  request.url = url;
  request.maxRedirects = 5;
  request.connectTimeoutSeconds = options.connectTimeoutSeconds;
  request.lowSpeedTimeSeconds = options.lowSpeedTimeSeconds;
  request.totalTimeoutSeconds = options.totalTimeoutSeconds;
  // A negative limit would turn into a huge unsigned number in the cast, so zero and below are
  // passed on as 0.
  request.maxBodyBytes = options.maxBodyBytes > 0 ? static_cast<std::uint64_t>(options.maxBodyBytes) : 0;
  request.inProcessHost = options.inProcessHost;
  if (options.progress) {
    // Capturing options by reference holds because Perform returns its outcome before this
    // function ends.
    request.progress = [&options](std::uint64_t received, std::uint64_t total) {
      return options.progress(static_cast<std::int64_t>(received), static_cast<std::int64_t>(total));
    };
  }
  web::HttpTransfer transfer;
  web::HttpOutcome outcome = transfer.Perform(request);

  HttpResponse response;
  response.status = outcome.status;
  response.body = std::move(outcome.body);
  // Counted from response.body, since outcome.body has been moved from by now.
  const std::string received = std::to_string(response.body.size()) + " bytes received";
  const std::string detail = " (" + outcome.Detail() + ")";
  switch (outcome.failure) {
    case web::HttpFailure::None:
      // A completed transfer is not yet a success: a 404 ends here with ok false and its body
      // kept.
      if (response.status >= 200 && response.status < 300) {
        response.ok = true;
      } else {
        response.error = error_text::ProtocolError(response.status);
      }
      break;
    case web::HttpFailure::CannotResolve:
      response.error = std::string(error_text::CannotResolve) + detail;
      break;
    case web::HttpFailure::CannotConnect:
      response.error = std::string(error_text::CannotConnect) + detail;
      break;
    case web::HttpFailure::TimedOut:
      // A timeout before the connection stood is reported as a failed connect, so callers see the
      // same text as for an unreachable host.
      response.error = outcome.connected ? "Request timeout, " + received + detail
                                         : std::string(error_text::CannotConnect) + detail;
      break;
    case web::HttpFailure::ConnectionLost:
      response.error = std::string(error_text::ConnectionLost) + ", " + received + detail;
      break;
    case web::HttpFailure::TooLarge:
      response.error = "Response larger than " + std::to_string(options.maxBodyBytes) + " bytes";
      break;
    case web::HttpFailure::Aborted:
      response.error = "Request aborted";
      break;
    case web::HttpFailure::MalformedUrl:
      response.error = "Malformed URL " + RedactUrl(url) + detail;
      break;
    case web::HttpFailure::Tls:
      response.error = "Unable to complete SSL connection" + detail;
      break;
    case web::HttpFailure::Other:
      response.error = "Unknown Error" + detail;
      break;
  }
  return response;
}

namespace {
HttpResponse RunGet(std::string url, HttpRequestOptions options) { return HttpGet(url, options); }
}  // namespace

lv::engine::Task<HttpResponse> HttpGetAsync(std::string url, HttpRequestOptions options) {
  // The job owns its url and options, so the worker thread doesn't depend on the caller's strings.
  // inProcessHost is still a bare pointer, and the host must outlive the request.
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
