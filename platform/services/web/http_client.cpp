/*
 * Carries out one HTTP request on the calling thread, blocking until it ends, and gives the result
 * as an HttpOutcome. Perform offers the request to an in-process host first; without an answer
 * from it, it sets up a libcurl easy handle, which Run drives through a multi handle. The multi
 * handle is what lets Abort, called from another thread, interrupt the wait. libcurl's callbacks
 * reach the outcome and the byte counters through a Context on Perform's stack. Abort and Run
 * share the abort flag and multi_, the latter under mutex_.
 */
#include "services/web/http_client.hpp"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "base/text.hpp"
#include "services/web/curl_library.hpp"

namespace lv::services::web {

namespace {

// Loopback addresses never go through a proxy; the environment's own exceptions are kept.
std::string NoProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
      list = std::string(value) + "," + list;
      break;
    }
  }
  return list;
}

// CURLE_WRITE_ERROR has no case here, as the code alone does not tell its cause; Perform settles
// it with the Context.
HttpFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_OK: return HttpFailure::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpFailure::CannotResolve;
    case CURLE_COULDNT_CONNECT: return HttpFailure::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING: return HttpFailure::ConnectionLost;
    case CURLE_ABORTED_BY_CALLBACK: return HttpFailure::Aborted;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return HttpFailure::MalformedUrl;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM: return HttpFailure::Tls;
    default: return HttpFailure::Other;
  }
}

// libcurl calls this with its OpenSSL context before the TLS handshake. Exceptions stop here
// because they must not unwind through libcurl's C frames. A refusal ends the transfer with
// CURLE_SSL_CERTPROBLEM, which FailureOf reports as Tls.
CURLcode OnTlsContext(CURL*, void* sslContext, void* user) {
  const auto* request = static_cast<const HttpRequest*>(user);
  try {
    return request->tlsContext(sslContext) ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
  } catch (...) {
    return CURLE_SSL_CERTPROBLEM;  // a check that fails refuses
  }
}

}  // namespace

std::string HttpOutcome::Detail() const {
  return "curl " + std::to_string(code) + ": " + reason;
}

// What the callbacks get as their user pointer. It borrows everything it points to, which holds
// because Run returns before Perform's locals go away.
struct HttpTransfer::Context {
  HttpTransfer* transfer;
  const HttpRequest* request;
  HttpOutcome* outcome;
  bool tooLarge = false;
  bool stoppedByProgress = false;
};

// The flag is set before the lock is taken: if Run has not published multi_ yet, its loop still
// sees the flag on its first test, and otherwise the wakeup ends its sleep. Holding the mutex
// during the wakeup keeps Run from destroying the handle meanwhile. Perform does not clear the
// flag.
void HttpTransfer::Abort() {
  abort_.store(true);
  std::lock_guard lock(mutex_);
  // multi_ is set only while an exchange runs, so libcurl is loaded then.
  if (multi_ != nullptr) CurlLibrary::Shared().Functions().multi_wakeup(static_cast<CURLM*>(multi_));
}

// Applies the abort flag, the size limit and the progress callback to an answer that never went
// through libcurl, so callers see the same kinds of failure either way.
HttpOutcome HttpTransfer::AnswerInProcess(const HttpRequest& request, HttpOutcome answer) {
  received_.store(0);
  expected_.store(answer.body.size());
  if (abort_.load()) {
    answer.failure = HttpFailure::Aborted;
    answer.body.clear();
    return answer;
  }
  // With a limit of 10, a body of 12 bytes is cut to its first 10: received_ ends at 10 while
  // expected_ stays 12, and the progress callback is not asked. Within the limit it is called
  // once, with a total of 0 if the answer is already a failure.
  if (answer.body.size() > request.maxBodyBytes) {
    answer.failure = HttpFailure::TooLarge;
    answer.body.resize(static_cast<std::size_t>(request.maxBodyBytes));
  } else if (request.progress &&
             !request.progress(answer.body.size(), answer.failure == HttpFailure::None ? answer.body.size() : 0)) {
    answer.failure = HttpFailure::Aborted;
  }
  received_.store(answer.body.size());
  return answer;
}

HttpOutcome HttpTransfer::Perform(const HttpRequest& request) {
  // A host that gives no answer lets the request go on to the network; one that answers spares
  // loading libcurl.
  if (request.inProcessHost != nullptr) {
    if (std::optional<HttpOutcome> answer = request.inProcessHost->Answer(request)) {
      return AnswerInProcess(request, std::move(*answer));
    }
  }
  HttpOutcome outcome;
  const CurlLibrary& library = CurlLibrary::Shared();
  if (!library.Loaded()) {
    outcome.code = static_cast<int>(CURLE_FAILED_INIT);
    outcome.reason = library.Error();
    return outcome;
  }
  const CurlFunctions& api = library.Functions();
  Context context{this, &request, &outcome};
  received_.store(0);
  expected_.store(0);

  // The unary plus turns the captureless lambda into a plain function pointer, which the variadic
  // easy_setopt needs.
  const auto write = +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
    auto* c = static_cast<Context*>(user);
    const std::size_t n = size * count;
    // The limit is tested before appending, so the body never exceeds it: with a limit of 10 and 8
    // bytes held, a chunk of 4 is refused and the 8 stay. The bytes counted are those after any
    // content decoding.
    if (c->outcome->body.size() + n > c->request->maxBodyBytes) {
      c->tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    c->outcome->body.append(data, n);
    c->transfer->received_.store(c->outcome->body.size());
    return n;
  };
  const auto header = +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
    auto* c = static_cast<Context*>(user);
    const std::size_t n = size * count;
    // libcurl hands over one complete header line per call. The split is at the first colon, so a
    // value with colons of its own stays whole, and the blank line that ends the headers matches
    // neither branch.
    const std::string line = lv::Trim(std::string_view(data, n), "\r\n");
    if (line.rfind("HTTP/", 0) == 0) {
      // A new answer (after a redirect or an interim 1xx): its headers replace the earlier ones.
      c->outcome->statusLine = line;
      c->outcome->headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
      c->outcome->headers.emplace_back(lv::Trim(std::string_view(line).substr(0, colon)),
                                       lv::Trim(std::string_view(line).substr(colon + 1)));
    }
    return n;
  };
  const auto progress = +[](void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t,
                            curl_off_t) -> int {
    auto* c = static_cast<Context*>(user);
    // The total is 0 while the length is unknown, and expected_ then keeps its earlier value. A
    // non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK.
    if (dlTotal > 0) c->transfer->expected_.store(static_cast<std::uint64_t>(dlTotal));
    if (c->transfer->abort_.load()) return 1;
    if (c->request->progress && !c->request->progress(static_cast<std::uint64_t>(dlNow),
                                                      static_cast<std::uint64_t>(dlTotal))) {
      c->stoppedByProgress = true;
      return 1;
    }
    return 0;
  };

  char errorBuffer[CURL_ERROR_SIZE] = {};
  CURLcode code = CURLE_FAILED_INIT;
  CURL* curl = api.easy_init();
  if (curl == nullptr) {
    outcome.code = static_cast<int>(code);
    outcome.reason = "Unable to start a request";
    return outcome;
  }
  const std::string noProxy = NoProxyList();
  api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Both lists are needed: the first covers the request's own address, the second where a redirect
  // may lead.
  api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With no redirects allowed, a 3xx answer is itself the outcome.
  api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
  if (request.maxRedirects > 0) api.easy_setopt(curl, CURLOPT_MAXREDIRS, request.maxRedirects);
  // Keeps libcurl from using signals for its timeouts, which would disturb a process with several
  // threads.
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (request.noProxyForLoopback) api.easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
  if (request.acceptEncoding) api.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  if (request.connectTimeoutSeconds > 0) {
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
  }
  if (request.lowSpeedTimeSeconds > 0) {
    // Ends a transfer that stays below one byte per second for the given time, reported as
    // TimedOut. A slow but steady download passes; only the total timeout bounds that.
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.lowSpeedTimeSeconds);
  }
  if (request.totalTimeoutSeconds > 0) {
    api.easy_setopt(curl, CURLOPT_TIMEOUT, request.totalTimeoutSeconds);
  }
  api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
  api.easy_setopt(curl, CURLOPT_WRITEDATA, &context);
  api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, header);
  api.easy_setopt(curl, CURLOPT_HEADERDATA, &context);
  // Without this libcurl never calls the progress function.
  api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
  api.easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
  // The server's certificate chain and host name are always checked; nothing turns it off.
  api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caBundle.empty()) api.easy_setopt(curl, CURLOPT_CAINFO, request.caBundle.c_str());
  if (request.tlsContext) {
    api.easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &OnTlsContext);
    api.easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &request);
  }
  // A PUT is set up as a POST with its verb replaced, so both send the body alike. A DELETE goes
  // out without the body, and any other method is sent as a GET.
  if (request.method == "POST" || request.method == "PUT") {
    api.easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the body, so the request must stay unchanged
    // until Run returns. The explicit size lets a body contain zero bytes.
    api.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    if (request.method == "PUT") api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
  } else if (request.method == "DELETE") {
    api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
  } else {
    api.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  curl_slist* headerList = nullptr;
  // An empty "Expect:" keeps curl from waiting for a "100 Continue" before a body.
  if (request.noExpectContinue) headerList = api.slist_append(headerList, "Expect:");
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    // slist_append copies the text, so the temporary line may go.
    headerList = api.slist_append(headerList, line.c_str());
  }
  if (headerList != nullptr) api.easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

  code = static_cast<CURLcode>(Run(curl));

  // The easy handle only points to the list, so it can be freed no earlier than the end of the
  // transfer.
  api.slist_free_all(headerList);
  api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
  double connectTime = 0;
  // Stays 0 when no connection was made, which separates a server never reached from one that
  // failed later. It must be read before the cleanup.
  api.easy_getinfo(curl, CURLINFO_CONNECT_TIME, &connectTime);
  outcome.connected = connectTime > 0;
  api.easy_cleanup(curl);

  outcome.code = static_cast<int>(code);
  // The error buffer has the more specific text but may be empty; then the code's general
  // description serves.
  outcome.reason = errorBuffer[0] != '\0' ? lv::Trim(errorBuffer) : std::string(api.easy_strerror(code));
  if (code == CURLE_OK) outcome.reason.clear();
  // The write callback sets tooLarge when it refuses a chunk; a write error without it counts as
  // Aborted.
  if (code == CURLE_WRITE_ERROR) {
    outcome.failure = context.tooLarge ? HttpFailure::TooLarge : HttpFailure::Aborted;
  } else {
    outcome.failure = FailureOf(code);
  }
  return outcome;
}

int HttpTransfer::Run(void* easy) {
  const CurlFunctions& api = CurlLibrary::Shared().Functions();
  CURL* curl = static_cast<CURL*>(easy);
  CURLM* multi = api.multi_init();
  if (multi == nullptr) return static_cast<int>(CURLE_FAILED_INIT);
  api.multi_add_handle(multi, curl);
  {
    std::lock_guard lock(mutex_);
    multi_ = multi;
  }
  // The result if the loop ends on the abort flag, even before the first step; FailureOf turns it
  // into Aborted.
  CURLcode code = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (!abort_.load()) {
    // Does what can be done without blocking; running drops to 0 once the transfer has finished,
    // whether well or badly.
    if (api.multi_perform(multi, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int queued = 0;
      // Stands as a failure unless the handle's own completion message supplies the real result.
      code = CURLE_FAILED_INIT;
      while (CURLMsg* message = api.multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) code = message->data.result;
      }
      break;
    }
    // Sleeps until the socket is ready, a second passes, or Abort wakes it.
    if (api.multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
  }
  {
    // Withdrawn under the lock before the cleanup, so that Abort cannot wake a handle that is
    // being destroyed.
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }
  // The easy handle has to leave the multi handle before either is cleaned up; Perform still reads
  // from it and frees it.
  api.multi_remove_handle(multi, curl);
  api.multi_cleanup(multi);
  return static_cast<int>(code);
}

}  // namespace lv::services::web
