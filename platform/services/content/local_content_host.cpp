#include "services/content/local_content_host.hpp"

#include <sys/socket.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/bytes.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "services/content/catalog.hpp"

namespace lv::services::content {

struct LocalContentHost::State {
  std::filesystem::path folder;
  std::filesystem::path canonicalFolder;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<bool> stopping{false};

  mutable std::mutex mutex;
  std::vector<std::pair<std::string, HostFault>> faults;
  std::vector<std::string> requests;
  std::size_t chunkBytes = 0;
  std::chrono::milliseconds pause{0};

  std::optional<HostFault> TakeFault(const std::string& path) {
    std::lock_guard lock(mutex);
    for (auto it = faults.begin(); it != faults.end(); ++it) {
      if (it->first != "*" && it->first != path) continue;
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
    const std::filesystem::path file = std::filesystem::weakly_canonical(folder / path, ec);
    if (ec) return std::nullopt;
    const auto [rootEnd, fileIt] =
        std::mismatch(canonicalFolder.begin(), canonicalFolder.end(), file.begin(), file.end());
    if (rootEnd != canonicalFolder.end()) return std::nullopt;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
  }

  void Handle(const httplib::Request& request, httplib::Response& response) {
    std::string path = request.path;
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    {
      std::lock_guard lock(mutex);
      requests.push_back(path);
    }
    const std::optional<HostFault> fault = TakeFault(path);
    if (fault && fault->kind == HostFault::Kind::Status) {
      response.status = fault->status;
      response.set_content("fault " + std::to_string(fault->status), "text/plain");
      return;
    }
    const auto file = Resolve(path);
    if (!file) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    std::string body;
    try {
      body = lv::ToString(lv::engine::File::ReadAllBytes(*file));
    } catch (const std::exception&) {
      response.status = 500;
      response.set_content("unreadable", "text/plain");
      return;
    }
    std::size_t announced = body.size();
    std::size_t sendLimit = body.size();
    if (fault) {
      switch (fault->kind) {
        case HostFault::Kind::CutConnection:
          sendLimit = std::min(fault->cutAfterBytes, body.size());
          break;
        case HostFault::Kind::WrongSize:
          if (fault->sizeDelta < 0) {
            body.resize(body.size() - std::min<std::size_t>(body.size(), static_cast<std::size_t>(-fault->sizeDelta)));
          } else {
            body.append(static_cast<std::size_t>(fault->sizeDelta), '\0');
          }
          announced = sendLimit = body.size();
          break;
        case HostFault::Kind::Corrupt:
          if (!body.empty()) body[0] = static_cast<char>(body[0] ^ 0x5A);
          break;
        case HostFault::Kind::Status:
          break;
      }
    }
    std::size_t chunk;
    std::chrono::milliseconds wait;
    {
      std::lock_guard lock(mutex);
      chunk = chunkBytes;
      wait = pause;
    }
    auto shared = std::make_shared<std::string>(std::move(body));
    response.status = 200;
    response.set_content_provider(
        announced, "application/octet-stream",
        [this, shared, sendLimit, chunk, wait](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          if (offset >= sendLimit) return false;  // the cut: close with the body unfinished
          std::size_t n = std::min(length, sendLimit - offset);
          if (chunk > 0) {
            n = std::min(n, chunk);
            const auto until = std::chrono::steady_clock::now() + wait;
            while (!stopping && std::chrono::steady_clock::now() < until) {
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (stopping) return false;
          }
          return sink.write(shared->data() + offset, n);
        });
  }
};

LocalContentHost::LocalContentHost(std::filesystem::path folder, int preferredPort) : state_(std::make_shared<State>()) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    throw std::runtime_error("LocalContentHost: no content folder at " + folder.string());
  }
  state_->folder = std::filesystem::absolute(folder);
  state_->canonicalFolder = std::filesystem::canonical(state_->folder);
  State* s = state_.get();
  state_->server.Get(R"(/(.*))", [s](const httplib::Request& req, httplib::Response& res) { s->Handle(req, res); });
  // Address reuse only: with the library's default port sharing, a second host could bind the port
  // another host still serves and take half its requests.
  state_->server.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  state_->port = -1;
  if (preferredPort > 0 && preferredPort < 65536 && state_->server.bind_to_port("127.0.0.1", preferredPort)) {
    state_->port = preferredPort;
  }
  if (state_->port <= 0) state_->port = state_->server.bind_to_any_port("127.0.0.1");
  if (state_->port <= 0) throw std::runtime_error("LocalContentHost: no free port on 127.0.0.1");
  state_->thread = std::thread([s] { s->server.listen_after_bind(); });
  for (int i = 0; i < 2000 && !state_->server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LocalContentHost::~LocalContentHost() { Stop(); }

int LocalContentHost::Port() const { return state_->port; }
std::string LocalContentHost::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(state_->port) + "/"; }
const std::filesystem::path& LocalContentHost::Folder() const { return state_->folder; }

void LocalContentHost::Stop() {
  state_->stopping = true;
  state_->server.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

bool LocalContentHost::IsRunning() const { return state_->server.is_running(); }

void LocalContentHost::AddFault(std::string path, HostFault fault) {
  if (fault.times == 0) return;
  std::lock_guard lock(state_->mutex);
  state_->faults.emplace_back(std::move(path), fault);
}

void LocalContentHost::ClearFaults() {
  std::lock_guard lock(state_->mutex);
  state_->faults.clear();
}

void LocalContentHost::SetThrottle(std::size_t chunkBytes, std::chrono::milliseconds pause) {
  std::lock_guard lock(state_->mutex);
  state_->chunkBytes = chunkBytes;
  state_->pause = pause;
}

std::vector<std::string> LocalContentHost::Requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

int LocalContentHost::RequestCount(std::string_view path) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(std::count(state_->requests.begin(), state_->requests.end(), path));
}

void LocalContentHost::ClearRequests() {
  std::lock_guard lock(state_->mutex);
  state_->requests.clear();
}

std::filesystem::path LocalContentHost::DefaultFolder() { return "assets/world/content"; }

}  // namespace lv::services::content
