#pragma once
// HttpTransfer: one HTTP(S) exchange through libcurl, blocking on the calling thread and stoppable
// from any other, with the rules every user shares: only http and https are fetched (also when
// redirected), the server's certificate and host name are always verified, the body is kept in
// memory up to a limit. The content service's downloads and the game's web requests both stand on
// it; each turns the outcome into its own results and texts.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lv::services::web {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class InProcessHost;

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT or DELETE; POST and PUT send the body
  std::string url;
  std::string body;
  HttpHeaders headers;  // never logged

  long maxRedirects = 5;             // redirects followed; 0 follows none
  long connectTimeoutSeconds = 0;    // 0: libcurl's own
  long lowSpeedTimeSeconds = 0;      // abandoned below one byte per second this long; 0: never
  long totalTimeoutSeconds = 0;      // the whole exchange; 0: no limit
  std::uint64_t maxBodyBytes = std::uint64_t{256} * 1024 * 1024;  // a larger body fails
  bool acceptEncoding = false;       // ask for any encoding libcurl can decode
  bool noProxyForLoopback = false;   // loopback addresses never go through a proxy
  bool noExpectContinue = false;     // send a body without waiting for "100 Continue"
  std::string caBundle;              // a PEM file of the roots trusted instead of the system's
  // A host in this process that answers for its own addresses without a connection (and without
  // libcurl); an address it does not serve goes over the network. Null: every one does.
  InProcessHost* inProcessHost = nullptr;

  // Called from the transferring thread with the bytes received and the announced total (0 when
  // unknown); returning false stops the exchange (HttpFailure::Aborted).
  std::function<bool(std::uint64_t received, std::uint64_t total)> progress;
  // Called with the TLS library's context before the secure connection is made, to add a check of
  // the server's certificate after the standard one; false refuses the connection.
  std::function<bool(void* sslContext)> tlsContext;
};

enum class HttpFailure {
  None,            // an answer arrived whole (of any status)
  CannotResolve,   // the host (or the proxy) has no address
  CannotConnect,   // refused or unreachable
  TimedOut,        // a time limit passed (see HttpOutcome::connected)
  ConnectionLost,  // the connection broke during the exchange
  TooLarge,        // the body is larger than maxBodyBytes
  Aborted,         // Abort, or the progress callback said stop
  MalformedUrl,    // not an http or https address, or not an address
  Tls,             // the secure connection failed (the certificate refused, ...)
  Other,
};

struct HttpOutcome {
  HttpFailure failure = HttpFailure::Other;
  long status = 0;          // the final answer's status; 0 when none was received
  std::string statusLine;   // "HTTP/1.1 404 Not Found" of the final answer
  HttpHeaders headers;      // the final answer's headers
  std::string body;         // what arrived (partial on a failure)
  bool connected = false;   // a connection was made
  int code = 0;             // libcurl's result code
  std::string reason;       // libcurl's reason ("" when none)
  // "curl <code>: <reason>", for error texts.
  std::string Detail() const;
};

// A host in this process (the embedded world's content host) that answers the requests of its own
// addresses as its network form would, with no socket and no libcurl. Called on the transferring
// thread: any thread.
class InProcessHost {
 public:
  virtual ~InProcessHost() = default;
  // The answer to a request of one of this host's addresses (a failure like CannotConnect when
  // the host is down); nothing for an address it does not serve.
  virtual std::optional<HttpOutcome> Answer(const HttpRequest& request) = 0;
};

class HttpTransfer {
 public:
  HttpTransfer() = default;
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Runs the exchange to its end on this thread.
  HttpOutcome Perform(const HttpRequest& request);
  // Stops a running (or the next) Perform at once: it ends as HttpFailure::Aborted. Any thread.
  void Abort();
  bool Aborted() const { return abort_.load(); }
  // Bytes of the body received so far, and the announced length (0 while unknown). Any thread.
  std::uint64_t Received() const { return received_.load(); }
  std::uint64_t Expected() const { return expected_.load(); }

 private:
  struct Context;
  int Run(void* easy);
  // The limits, progress and abort of the request applied to an in-process host's answer.
  HttpOutcome AnswerInProcess(const HttpRequest& request, HttpOutcome answer);

  std::atomic<bool> abort_{false};
  std::atomic<std::uint64_t> received_{0};
  std::atomic<std::uint64_t> expected_{0};
  std::mutex mutex_;
  void* multi_ = nullptr;  // while an exchange runs (guarded by mutex_): Abort wakes it
};

}  // namespace lv::services::web
