/*
 * Answers requests for a folder's files from one shared State, over a loopback server or directly
 * in process. Both routes go through State::Prepare, which records the path, takes a pending
 * fault, finds and reads the file, and then bends the reply as the fault asks. Serve turns that
 * reply into what the server sends, while Answer turns it into the outcome an HTTP client would
 * have reported. Connection threads and callers meet in State, whose mutex guards the faults, the
 * record and the throttle.
 */
#include "services/content/local_content_host.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/bytes.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "services/content/catalog.hpp"
#include "services/content/loopback_http_server.hpp"

namespace lv::services::content {

// folder, canonicalFolder and port are written in the constructor only and read without the lock;
// the members below the mutex need it.
struct LocalContentHost::State {
  std::filesystem::path folder;
  std::filesystem::path canonicalFolder;
  int port = 0;
  std::atomic<bool> stopping{false};

  mutable std::mutex mutex;
  std::vector<std::pair<std::string, HostFault>> faults;
  std::vector<std::string> requests;
  std::size_t chunkBytes = 0;
  std::chrono::milliseconds pause{0};

  std::optional<HostFault> TakeFault(const std::string& path) {
    std::lock_guard lock(mutex);
    // The first match in the order of adding wins, so a fault for one path waits behind an earlier
    // "*" until that one is used up.
    for (auto it = faults.begin(); it != faults.end(); ++it) {
      if (it->first != "*" && it->first != path) continue;
      // Copied before the count goes down, because erase destroys the entry. With times 2, the
      // first request leaves 1 and the second reaches 0 and removes it; a negative count never
      // changes.
      HostFault fault = it->second;
      if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
      return fault;
    }
    return std::nullopt;
  }

  // The file for a request path, or nothing when the path is not a regular file below the folder.
  std::optional<std::filesystem::path> Resolve(const std::string& path) const {
    if (!IsSafeRelativePath(path)) return std::nullopt;
    std::error_code ec;
    // Symbolic links and ".." are resolved here, so the comparison below sees where the file
    // really lies. A missing file is no error at this step; is_regular_file turns it down.
    const std::filesystem::path file = std::filesystem::weakly_canonical(folder / path, ec);
    if (ec) return std::nullopt;
    // Compares whole path components, not characters: "/srv/content2/a" is not below
    // "/srv/content", though the text begins alike.
    const auto [rootEnd, fileIt] =
        std::mismatch(canonicalFolder.begin(), canonicalFolder.end(), file.begin(), file.end());
    if (rootEnd != canonicalFolder.end()) return std::nullopt;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
  }

  // What the host answers for a path (relative to the folder, decoded), whichever way it is asked.
  struct Reply {
    int status = 200;
    std::string body;
    bool file = false;              // the body is a file's (application/octet-stream), else a short text
    std::size_t announced = 0;      // the length the answer announces
    std::size_t sendLimit = 0;      // the bytes sent before the connection is cut
  };

  Reply Prepare(const std::string& path) {
    {
      // The lock ends with this block because TakeFault takes the same mutex, which is not
      // recursive. Recording comes first, so paths that end in a 404 or a fault are listed too.
      std::lock_guard lock(mutex);
      requests.push_back(path);
    }
    Reply reply;
    // Taken before the file is looked up: a Status fault needs no file, and any counted fault is
    // used up even when the path turns out to be missing.
    const std::optional<HostFault> fault = TakeFault(path);
    if (fault && fault->kind == HostFault::Kind::Status) {
      reply.status = fault->status;
      reply.body = "fault " + std::to_string(fault->status);
      return reply;
    }
    const auto file = Resolve(path);
    if (!file) {
      reply.status = 404;
      reply.body = "not found";
      return reply;
    }
    try {
      reply.body = lv::ToString(lv::engine::File::ReadAllBytes(*file));
    } catch (const std::exception&) {
      reply.status = 500;
      reply.body = "unreadable";
      return reply;
    }
    reply.file = true;
    reply.announced = reply.sendLimit = reply.body.size();
    if (fault) {
      switch (fault->kind) {
        case HostFault::Kind::CutConnection:
          // Only sendLimit shrinks; announced keeps the full length, which is what makes the cut
          // visible. A 100-byte file cut after 40 announces 100 and sends 40. A cut at or past the
          // end sends the whole file.
          reply.sendLimit = std::min(fault->cutAfterBytes, reply.body.size());
          break;
        case HostFault::Kind::WrongSize:
          // The removal is capped at the body's size so the subtraction can't wrap: 10 bytes with
          // a delta of -3 leave 7, with -20 none. The announced length follows the new size, so
          // the transfer itself completes normally.
          if (fault->sizeDelta < 0) {
            reply.body.resize(reply.body.size() -
                              std::min<std::size_t>(reply.body.size(), static_cast<std::size_t>(-fault->sizeDelta)));
          } else {
            reply.body.append(static_cast<std::size_t>(fault->sizeDelta), '\0');
          }
          reply.announced = reply.sendLimit = reply.body.size();
          break;
        case HostFault::Kind::Corrupt:
          // XOR with a nonzero value changes the byte whatever it was; an empty file has no byte
          // to change and goes out as it is.
          if (!reply.body.empty()) reply.body[0] = static_cast<char>(reply.body[0] ^ 0x5A);
          break;
        case HostFault::Kind::Status:
          break;
      }
    }
    return reply;
  }

  // The network form's answer: the reply, with the throttle as it stands.
  LoopbackReply Serve(const std::string& path) {
    Reply reply = Prepare(path);
    LoopbackReply out;
    out.status = reply.status;
    // The lengths are copied for files only. In a short text reply they are still 0, and passing
    // them on would make the server send no body.
    if (reply.file) {
      out.contentType = "application/octet-stream";
      out.announced = reply.announced;
      out.sendLimit = reply.sendLimit;
      // Read anew for each reply, so a changed throttle applies from the next file on.
      std::lock_guard lock(mutex);
      out.chunkBytes = chunkBytes;
      out.pause = pause;
    }
    out.body = std::move(reply.body);
    return out;
  }

  // Declared last: stopped and destroyed before what its connections' threads read.
  LoopbackHttpServer server{[this](const std::string& path) { return Serve(path); }};
};

LocalContentHost::LocalContentHost(std::filesystem::path folder, int preferredPort) : state_(std::make_shared<State>()) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    throw std::runtime_error("LocalContentHost: no content folder at " + folder.string());
  }
  // Made absolute so that a later change of the working directory doesn't move the served folder.
  state_->folder = std::filesystem::absolute(folder);
  state_->canonicalFolder = std::filesystem::canonical(state_->folder);
  // Both folder paths must be set before this call, since connection threads may start resolving
  // requests as soon as it listens.
  if (!state_->server.Listen(preferredPort)) {
    throw std::runtime_error("LocalContentHost: no free port on 127.0.0.1");
  }
  // Asked from the server because Listen falls back to a free port when the preferred one can't be
  // bound.
  state_->port = state_->server.Port();
}

LocalContentHost::~LocalContentHost() { Stop(); }

int LocalContentHost::Port() const { return state_->port; }
std::string LocalContentHost::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(state_->port) + "/"; }
const std::filesystem::path& LocalContentHost::Folder() const { return state_->folder; }

void LocalContentHost::Stop() {
  // Set before the server is stopped, which blocks until its threads are joined; meanwhile Answer
  // already declines.
  state_->stopping = true;
  state_->server.Stop();
}

bool LocalContentHost::IsRunning() const { return state_->server.IsRunning(); }

namespace {

// The path of an address below the host's root as the network form reads it: without the query
// and fragment, "%XX" decoded; nothing when the address is not below the root.
std::optional<std::string> PathBelow(std::string_view url, std::string_view root) {
  // The root ends in "/" after the port, so a host on port 80 doesn't claim an address on port
  // 8080.
  if (url.substr(0, root.size()) != root) return std::nullopt;
  std::string_view rest = url.substr(root.size());
  // Cut before decoding, so an encoded "%3F" stays part of the name: "a%3Fb?c" gives "a?b".
  return DecodePercent(rest.substr(0, rest.find_first_of("?#")));
}

}  // namespace

std::optional<web::HttpOutcome> LocalContentHost::Answer(const web::HttpRequest& request) {
  // The checks that decline a request come before Prepare, so a declined one leaves no record and
  // uses up no fault.
  if (request.method != "GET") return std::nullopt;
  const std::string root = BaseUrl();
  std::optional<std::string> path = PathBelow(request.url, root);
  if (!path) return std::nullopt;
  // A stopped host no longer holds its port: whatever listens there now (or nothing) answers.
  if (state_->stopping || !IsRunning()) return std::nullopt;
  web::HttpOutcome outcome;
  State::Reply reply = state_->Prepare(*path);
  outcome.failure = web::HttpFailure::None;
  outcome.connected = true;
  outcome.status = reply.status;
  outcome.statusLine = "HTTP/1.1 " + std::to_string(reply.status) + " " + HttpReasonPhrase(reply.status);
  outcome.headers.emplace_back("Content-Type", reply.file ? "application/octet-stream" : "text/plain");
  outcome.headers.emplace_back("Content-Length", std::to_string(reply.file ? reply.announced : reply.body.size()));
  // Only a CutConnection fault gets here. For 100 bytes cut after 40 the status stays 200, the
  // reason tells of 60 bytes remaining and the body keeps the first 40.
  if (reply.file && reply.sendLimit < reply.body.size()) {
    // The connection cut short: what arrived, and libcurl's word for it.
    outcome.failure = web::HttpFailure::ConnectionLost;
    outcome.code = 18;
    outcome.reason = "transfer closed with " + std::to_string(reply.announced - reply.sendLimit) +
                     " bytes remaining to read";
    reply.body.resize(reply.sendLimit);
  }
  outcome.body = std::move(reply.body);
  return outcome;
}

void LocalContentHost::AddFault(std::string path, HostFault fault) {
  // A stored count of 0 would never be counted down in TakeFault and so would hit every matching
  // request.
  if (fault.times == 0) return;
  std::lock_guard lock(state_->mutex);
  // Paths are compared with the decoded request path, so a name with a space is given with the
  // space, not "%20".
  state_->faults.emplace_back(std::move(path), fault);
}

void LocalContentHost::ClearFaults() {
  std::lock_guard lock(state_->mutex);
  state_->faults.clear();
}

// The pause comes before the first chunk too: a 10-byte body in chunks of 4 takes three chunks and
// three pauses. With chunkBytes 0 the body goes out in one piece and the pause is ignored.
void LocalContentHost::SetThrottle(std::size_t chunkBytes, std::chrono::milliseconds pause) {
  std::lock_guard lock(state_->mutex);
  state_->chunkBytes = chunkBytes;
  state_->pause = pause;
}

std::vector<std::string> LocalContentHost::Requests() const {
  std::lock_guard lock(state_->mutex);
  // A copy, since connection threads may go on appending once the lock is released.
  return state_->requests;
}

int LocalContentHost::RequestCount(std::string_view path) const {
  std::lock_guard lock(state_->mutex);
  // Counts exact matches, repeats included; "*" has no special meaning here.
  return static_cast<int>(std::count(state_->requests.begin(), state_->requests.end(), path));
}

void LocalContentHost::ClearRequests() {
  std::lock_guard lock(state_->mutex);
  state_->requests.clear();
}

std::filesystem::path LocalContentHost::DefaultFolder() { return "assets/world/content"; }

}  // namespace lv::services::content
