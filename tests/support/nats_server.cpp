/*
 * Start finds the program, picks a free port, forks and runs the server, then connects to the port
 * until it is accepted, the child ends or ten seconds pass. It returns a raw pointer that the
 * caller deletes; the destructor ends the process before it removes the folder.
 */
#include "support/nats_server.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace lv::test {

namespace {

// LV_NATS_SERVER is returned without a check, so a wrong path there shows as a failed start, not
// as a missing program. The fixed folders are tried before those of the PATH; an empty result
// means none was found.
std::string FindProgram() {
  if (const char* set = std::getenv("LV_NATS_SERVER"); set != nullptr && *set != '\0') return set;
  std::vector<std::string> places{"/usr/sbin", "/usr/bin", "/usr/local/bin"};
  if (const char* path = std::getenv("PATH"); path != nullptr) {
    std::string all = path;
    // Splits at colons and skips empty entries: "/a::/b" gives "/a" (0 to 2), nothing at 3, "/b"
    // (4 to 6), and ends with at = 7.
    for (std::size_t at = 0; at <= all.size();) {
      const std::size_t end = std::min(all.find(':', at), all.size());
      if (end > at) places.push_back(all.substr(at, end - at));
      at = end + 1;
    }
  }
  for (const std::string& place : places) {
    const std::filesystem::path program = std::filesystem::path(place) / "nats-server";
    if (::access(program.c_str(), X_OK) == 0) return program.string();
  }
  return {};
}

// A loopback port nothing listens on now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  int port = 0;
  // The port in the address is 0, so bind lets the system choose one and getsockname reads it
  // back. The result stays 0 if either call fails.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0) {
    port = ntohs(at.sin_port);
  }
  ::close(fd);
  return port;
}

bool Listens(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  at.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
  ::close(fd);
  return up;
}

}  // namespace

NatsServer* NatsServer::Start(std::string& whyNot) {
  const std::string program = FindProgram();
  if (program.empty()) {
    whyNot = "no nats-server (looked in LV_NATS_SERVER, /usr/sbin, /usr/bin, /usr/local/bin and the PATH)";
    return nullptr;
  }
  auto* server = new NatsServer();
  char folder[] = "/tmp/lv-nats-XXXXXX";
  if (::mkdtemp(folder) == nullptr) {
    ADD_FAILURE() << "no temporary folder for nats-server";
    delete server;
    return nullptr;
  }
  server->folder_ = folder;
  const int port = FreePort();
  server->url_ = "nats://127.0.0.1:" + std::to_string(port);
  const std::string portText = std::to_string(port);
  const pid_t parent = ::getpid();
  server->pid_ = ::fork();
  if (server->pid_ == 0) {
    // Killed by the system when the test process dies without its destructors.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that ends after prctl; if it ended earlier, the child
    // already has another parent and must leave by itself.
    if (::getppid() != parent) ::_exit(1);
    const std::string log = std::string(folder) + "/nats.log";
    ::execl(program.c_str(), program.c_str(), "-a", "127.0.0.1", "-p", portText.c_str(), "-js", "-sd", folder, "-l",
            log.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Listens(port)) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended, so a
    // failed exec (exit code 127) is noticed without waiting out the ten seconds.
    if (::waitpid(server->pid_, &status, WNOHANG) == server->pid_ || std::chrono::steady_clock::now() > until) {
      server->pid_ = -1;
      ADD_FAILURE() << program << " did not start on port " << port;
      delete server;
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return server;
}

NatsServer::~NatsServer() {
  // Still -1 when no child was made; kill with -1 would signal every process this user may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child and keeps the folder in place until the server has finished with it.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace lv::test
