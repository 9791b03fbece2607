#pragma once
// A PostgreSQL server of the test process's own: made by initdb in a temporary folder at its
// first use, listening on a Unix socket in that folder only (no TCP port), and stopped, its folder
// removed, when the process ends. Run as root (CI), the server's programs run as the user
// "nobody" in a folder it owns: initdb and the server refuse root. A process that ends without its
// destructors (a crash) leaves no server behind: a watcher stops it once the process is gone. Its programs are found in
// LV_POSTGRES_BIN, in what `pg_config --bindir` names, in the newest /usr/lib/postgresql/<N>/bin,
// or on the PATH.
#include <string>

namespace lv::test {

class PostgresServer {
 public:
  // The process's server, started at the first call; nullptr when the PostgreSQL programs are not
  // on this machine (`whyNot` says what was looked for). Fails the test when they are there and
  // the server does not start.
  static PostgresServer* Shared(std::string& whyNot);

  // A new empty database on the server; its address ("postgresql://lv@/<name>?host=<folder>").
  std::string NewDatabase();

  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

 private:
  PostgresServer() = default;
  bool Start(const std::string& bin, std::string& why);
  void Watch();

  std::string bin_;
  std::string folder_;
  bool started_ = false;
  int databases_ = 0;
  int watchPipe_ = -1;  // its end tells the watcher the process has ended
};

}  // namespace lv::test
