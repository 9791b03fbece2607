#pragma once
// LocalContentHost: serves a content folder over HTTP on the loopback interface (an ephemeral
// port), so the content service downloads for real in tests and in the embedded world. It serves
// regular files below its folder only, records the paths asked for, and breaks transfers on
// demand: an HTTP status, a connection cut after some bytes, a body of the wrong size, a corrupted
// body, or slow chunks. It also answers in process (web::InProcessHost): a request of its address
// made with it as the request's in-process host is served by the same rules, faults and record of
// paths, without a socket or libcurl (the throttle is the network form's only).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/web/http_client.hpp"

namespace lv::services::content {

struct HostFault {
  enum class Kind {
    Status,         // answers `status` with a short text body
    CutConnection,  // announces the whole length, sends cutAfterBytes, then closes the connection
    WrongSize,      // sends the file with sizeDelta bytes removed (< 0) or zero bytes added (> 0)
    Corrupt,        // sends the file with its first byte changed (same size, other hash)
  };
  Kind kind = Kind::Status;
  int status = 500;
  std::size_t cutAfterBytes = 0;
  std::int64_t sizeDelta = -1;
  // How many requests of the path fail; below 0: every one until the faults are cleared.
  int times = 1;
};

class LocalContentHost : public web::InProcessHost {
 public:
  // Starts serving the folder on 127.0.0.1 at preferredPort when it is given and free, else at a
  // free port; throws std::runtime_error when the folder does not exist or no port can be bound.
  explicit LocalContentHost(std::filesystem::path folder, int preferredPort = 0);
  // Stops and joins the server.
  ~LocalContentHost() override;
  LocalContentHost(const LocalContentHost&) = delete;
  LocalContentHost& operator=(const LocalContentHost&) = delete;

  int Port() const;
  // "http://127.0.0.1:<port>/"
  std::string BaseUrl() const;
  const std::filesystem::path& Folder() const;

  // Closes the listening socket: later requests are refused (a host that is down).
  void Stop();
  bool IsRunning() const;

  // path: relative to the folder ("catalog.json", "bundles/data.bundle"); "*" is every path.
  void AddFault(std::string path, HostFault fault);
  void ClearFaults();
  // Sends every body in chunks of chunkBytes with a pause before each; {0, 0} turns it off.
  void SetThrottle(std::size_t chunkBytes, std::chrono::milliseconds pause);

  // A GET of an address below BaseUrl(), answered here; nothing for any other request, and for
  // every request once the host was stopped (its port is then the network's again).
  std::optional<web::HttpOutcome> Answer(const web::HttpRequest& request) override;

  // The paths requested, in order ("catalog.hash", "bundles/data.bundle", ...).
  std::vector<std::string> Requests() const;
  int RequestCount(std::string_view path) const;
  void ClearRequests();

  // The content folder shipped with the embedded world, relative to the source tree (tests run
  // there): "assets/world/content".
  static std::filesystem::path DefaultFolder();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace lv::services::content
