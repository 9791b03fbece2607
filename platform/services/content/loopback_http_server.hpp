#pragma once
// LoopbackHttpServer: a small HTTP/1.1 server on 127.0.0.1 over plain sockets, for the content
// host. It answers GET and HEAD of a path through a handler (the path decoded, without query and
// fragment), keeps connections open between requests, serves several connections at once (a
// thread each) and can send a body slowly or cut it short, as the handler's reply asks.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lv::services::content {

struct LoopbackReply {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  // The Content-Length announced; the body's size when left at its default.
  std::size_t announced = static_cast<std::size_t>(-1);
  // The bytes of the body sent: below the announced length, the connection is closed after them.
  std::size_t sendLimit = static_cast<std::size_t>(-1);
  // The body in chunks of chunkBytes with a pause before each; 0: at once.
  std::size_t chunkBytes = 0;
  std::chrono::milliseconds pause{0};
};

class LoopbackHttpServer {
 public:
  // Called on the connection's thread for each GET or HEAD, with the path below "/".
  using Handler = std::function<LoopbackReply(const std::string& path)>;

  explicit LoopbackHttpServer(Handler handler);
  // Stops and joins.
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Binds 127.0.0.1 at preferredPort when it is given and free, else at a free port, and starts
  // accepting; false when no port can be bound. Address reuse only: a port another socket listens
  // on is never shared.
  bool Listen(int preferredPort);
  int Port() const;
  // Closes the listening socket (later connections are refused), ends every connection, even one
  // in the middle of a request or a slow body, and joins their threads. Idempotent.
  void Stop();
  bool IsRunning() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "%XX" decoded; a '%' not followed by two hex digits stays as it is.
std::string DecodePercent(std::string_view text);
// The reason phrase of a status ("Not Found"); "Internal Server Error" for one it does not know.
const char* HttpReasonPhrase(int status);

}  // namespace lv::services::content
