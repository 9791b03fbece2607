#pragma once
// A NATS server of the test's own, with JetStream (its store in a temporary folder): on a free
// loopback port, stopped and its folder removed when the object ends, and killed by the system
// when the test process dies first. Its program is LV_NATS_SERVER, or nats-server on the PATH or in
// /usr/sbin.
#include <string>

#include <sys/types.h>

namespace lv::test {

class NatsServer {
 public:
  // A started server; nullptr when the program is not on this machine (`whyNot` says what was
  // looked for). Fails the test when it is there and the server does not start.
  static NatsServer* Start(std::string& whyNot);
  ~NatsServer();
  NatsServer(const NatsServer&) = delete;
  NatsServer& operator=(const NatsServer&) = delete;

  // "nats://127.0.0.1:<port>".
  const std::string& Url() const { return url_; }

 private:
  NatsServer() = default;

  std::string folder_;
  std::string url_;
  pid_t pid_ = -1;
};

}  // namespace lv::test
