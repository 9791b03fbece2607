#include "support/postgres_server.hpp"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace lv::test {

namespace {

constexpr const char* kPrograms[] = {"initdb", "pg_ctl", "createdb"};
// The socket's name only: the server listens on no TCP port.
constexpr const char* kPort = "5432";

bool HoldsPrograms(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  for (const char* program : kPrograms) {
    if (::access((folder / program).c_str(), X_OK) != 0) return false;
  }
  return true;
}

// What a command prints on its output, its last line break taken off.
std::string OutputOf(const char* command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command, "r"), ::pclose);
  if (!pipe) return {};
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The folder of the server's programs; empty when none is found.
std::filesystem::path FindPrograms() {
  if (const char* named = std::getenv("LV_POSTGRES_BIN"); named && *named) return HoldsPrograms(named) ? named : "";
  if (const std::filesystem::path configured = OutputOf("pg_config --bindir 2>/dev/null"); HoldsPrograms(configured)) {
    return configured;
  }
  // Debian's: one folder a major version, the newest first.
  std::error_code ec;
  std::filesystem::path newest;
  long newestVersion = -1;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    char* end = nullptr;
    const std::string name = entry.path().filename().string();
    const long version = std::strtol(name.c_str(), &end, 10);
    if (end == name.c_str() || *end != '\0' || version <= newestVersion || !HoldsPrograms(entry.path() / "bin"))
      continue;
    newest = entry.path() / "bin";
    newestVersion = version;
  }
  if (!newest.empty()) return newest;
  if (const char* path = std::getenv("PATH")) {
    std::string folders = path;
    for (std::size_t at = 0; at <= folders.size();) {
      const std::size_t end = std::min(folders.find(':', at), folders.size());
      if (const std::filesystem::path folder = folders.substr(at, end - at); HoldsPrograms(folder)) return folder;
      at = end + 1;
    }
  }
  return {};
}

// The user the server's programs run as when the tests run as root; nullptr otherwise.
const passwd* ServerUser() {
  if (::geteuid() != 0) return nullptr;
  return ::getpwnam("nobody");
}

// Runs the program with its arguments (no shell), its output into `log`, as the server's user;
// true when it ends with 0.
bool Run(const std::vector<std::string>& args, const std::string& log) {
  const passwd* user = ServerUser();
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0)) {
      ::_exit(126);
    }
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (in >= 0) ::dup2(in, 0);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  pid_t ended = -1;
  do {
    ended = ::waitpid(child, &status, 0);
  } while (ended < 0 && errno == EINTR);
  return ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The process that started the server stops it (not a child forked by a test that ends).
pid_t owner = 0;

}  // namespace

PostgresServer* PostgresServer::Shared(std::string& whyNot) {
  static std::unique_ptr<PostgresServer> server;
  static std::string why;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const std::filesystem::path bin = FindPrograms();
    if (bin.empty()) {
      why =
          "the PostgreSQL server's programs (initdb, pg_ctl, createdb) are not on this machine: looked in "
          "LV_POSTGRES_BIN, pg_config --bindir, /usr/lib/postgresql/<version>/bin and the PATH";
    } else {
      std::unique_ptr<PostgresServer> made(new PostgresServer());
      if (made->Start(bin.string(), why)) {
        server = std::move(made);
      } else {
        ADD_FAILURE() << "the test's PostgreSQL server did not start: " << why;
        why = "the test's PostgreSQL server did not start: " + why;
      }
    }
  }
  whyNot = why;
  return server.get();
}

bool PostgresServer::Start(const std::string& bin, std::string& why) {
  bin_ = bin;
  // The socket's path is bounded (about a hundred bytes): a short folder of its own in /tmp.
  std::string pattern = "/tmp/lv_pg_XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    why = "no temporary folder";
    return false;
  }
  folder_ = pattern;
  owner = ::getpid();
  if (::geteuid() == 0) {
    const passwd* user = ServerUser();
    if (!user) {
      why = "no user nobody to run the server as (initdb refuses root)";
      return false;
    }
    if (::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
      why = "the folder " + folder_ + " cannot be given to nobody";
      return false;
    }
  }
  const std::string data = folder_ + "/data";
  const std::string log = folder_ + "/programs.log";
  if (!Run({bin_ + "/initdb", "-D", data, "-A", "trust", "-U", "lv", "-E", "UTF8", "--locale=C", "--no-sync"}, log)) {
    why = "initdb failed: " + FileText(log);
    return false;
  }
  {
    // Only the socket in the folder; nothing the tests write needs to survive the machine.
    std::ofstream conf(data + "/postgresql.conf", std::ios::app);
    conf << "\nlisten_addresses = ''\nunix_socket_directories = '" << folder_ << "'\nport = " << kPort
         << "\nfsync = off\nfull_page_writes = off\nmax_connections = 40\n";
  }
  if (!Run({bin_ + "/pg_ctl", "-D", data, "-l", folder_ + "/server.log", "-w", "-t", "60", "start"}, log)) {
    why = "pg_ctl start failed: " + FileText(log) + FileText(folder_ + "/server.log");
    return false;
  }
  started_ = true;
  Watch();
  return true;
}

void PostgresServer::Watch() {
  // A process that ends without its static destructors (a sanitizer's abort, a crash) would leave
  // the server running: a watcher, holding the read end of a pipe whose write end only this
  // process holds, stops the server and removes its folder once the pipe ends.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  const passwd* user = ServerUser();
  std::fflush(nullptr);
  const pid_t watcher = ::fork();
  if (watcher == 0) {
    ::close(fds[1]);
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0)) {
      ::_exit(126);
    }
    ::dup2(fds[0], 0);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
    }
    // Its own session: the test's process group may be signalled whole when it ends.
    ::setsid();
    ::execl("/bin/sh", "sh", "-c",
            "while read -r _; do :; done; \"$1/pg_ctl\" -D \"$2/data\" -m immediate -w stop; rm -rf \"$2\"", "sh",
            bin_.c_str(), folder_.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  if (watcher > 0)
    watchPipe_ = fds[1];
  else
    ::close(fds[1]);
}

std::string PostgresServer::NewDatabase() {
  const std::string name = "lv_" + std::to_string(::getpid()) + "_" + std::to_string(++databases_);
  const std::string log = folder_ + "/programs.log";
  if (!Run({bin_ + "/createdb", "-h", folder_, "-p", kPort, "-U", "lv", name}, log)) {
    ADD_FAILURE() << "createdb " << name << " failed: " << FileText(log);
  }
  return "postgresql://lv@/" + name + "?host=" + folder_ + "&port=" + kPort;
}

PostgresServer::~PostgresServer() {
  if (::getpid() != owner) return;
  if (started_) Run({bin_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"}, "/dev/null");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace lv::test
