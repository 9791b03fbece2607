#include "services/content/loopback_http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace lv::services::content {

namespace {

// The request line and the headers of one request, at most.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;
// A request body (GET and HEAD need none) is read and dropped up to this size.
constexpr std::size_t kMaxIgnoredBodyBytes = 1 << 20;
// A connection that waits this long for (the rest of) a request is closed.
constexpr int kIdleTimeoutMs = 5000;
// A client that takes nothing of an answer for this long is dropped.
constexpr int kWriteTimeoutMs = 30000;
// After a refusal, what the client still sends is read and dropped this long before the close, so
// that the refusal reaches it (a close with unread bytes would reset the connection).
constexpr int kLingerMs = 1000;

enum class Wait { Ready, TimedOut, Stopped, Failed };

// Waits until fd is ready for events (fd < 0: only the time passes), timeoutMs ends (-1: never)
// or the wake pipe is signalled.
Wait WaitFor(int fd, short events, int wakeFd, int timeoutMs) {
  pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    int left = -1;
    if (timeoutMs >= 0) {
      const auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      left = static_cast<int>(std::max<std::int64_t>(0, rest.count()));
    }
    const int n = ::poll(fds, 2, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Wait::Failed;
    }
    if (fds[1].revents != 0) return Wait::Stopped;
    if (n == 0) return Wait::TimedOut;
    if (fds[0].revents != 0) return Wait::Ready;  // an error or hang-up too: the next call tells
  }
}

bool IsTokenChar(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Where the request head in `in` ends (after its blank line), or nothing while it is incomplete.
// Lines end in CRLF or a bare LF.
std::optional<std::size_t> FindHeadEnd(std::string_view in) {
  std::size_t pos = 0;
  while (true) {
    const std::size_t nl = in.find('\n', pos);
    if (nl == std::string_view::npos) return std::nullopt;
    std::size_t length = nl - pos;
    if (length > 0 && in[nl - 1] == '\r') --length;
    if (length == 0 && pos > 0) return nl + 1;
    pos = nl + 1;
  }
}

struct Request {
  std::string method;
  std::string target;
  bool http11 = true;
  bool close = false;      // "Connection: close"
  bool keepAlive = false;  // "Connection: keep-alive" (what an HTTP/1.0 client asks for)
  std::size_t contentLength = 0;
};

// Reads the head (its blank line included) into request; the status to refuse it with, or 0.
int ParseHead(std::string_view head, Request& request) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < head.size()) {
    std::size_t nl = head.find('\n', pos);
    if (nl == std::string_view::npos) nl = head.size();
    std::string_view line = head.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = nl + 1;
  }
  if (lines.empty()) return 400;

  const std::string_view requestLine = lines.front();
  const std::size_t firstSpace = requestLine.find(' ');
  const std::size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : requestLine.find(' ', firstSpace + 1);
  if (secondSpace == std::string_view::npos) return 400;
  const std::string_view method = requestLine.substr(0, firstSpace);
  const std::string_view target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  const std::string_view version = requestLine.substr(secondSpace + 1);
  if (!IsToken(method) || target.empty()) return 400;
  if (std::any_of(target.begin(), target.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; })) {
    return 400;
  }
  if (version == "HTTP/1.1") {
    request.http11 = true;
  } else if (version == "HTTP/1.0") {
    request.http11 = false;
  } else if (version.size() == 8 && version.substr(0, 5) == "HTTP/" && version[6] == '.' &&
             std::isdigit(static_cast<unsigned char>(version[5])) && std::isdigit(static_cast<unsigned char>(version[7]))) {
    return 505;
  } else {
    return 400;
  }
  request.method = std::string(method);
  request.target = std::string(target);

  bool lengthSeen = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) break;  // the blank line that ends the head
    if (line.front() == ' ' || line.front() == '\t') return 400;  // folded lines are not taken
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return 400;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trim(line.substr(colon + 1));
    if (std::any_of(value.begin(), value.end(), [](char c) {
          return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
        })) {
      return 400;
    }
    if (EqualsIgnoringCase(name, "Connection")) {
      std::string_view rest = value;
      while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view option = Trim(rest.substr(0, comma));
        if (EqualsIgnoringCase(option, "close")) request.close = true;
        if (EqualsIgnoringCase(option, "keep-alive")) request.keepAlive = true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      }
    } else if (EqualsIgnoringCase(name, "Content-Length")) {
      if (value.empty() || value.size() > 18 ||
          !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 400;
      }
      const std::size_t length = std::stoull(std::string(value));
      if (lengthSeen && length != request.contentLength) return 400;
      lengthSeen = true;
      request.contentLength = length;
    } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
      return 501;  // a body in chunks, which no GET needs
    }
  }
  return 0;
}

// One client's connection: its requests one after the other until either side ends it.
class Connection {
 public:
  Connection(int fd, int wakeFd, const LoopbackHttpServer::Handler& handler, const std::atomic<bool>& stopping)
      : fd_(fd), wakeFd_(wakeFd), handler_(handler), stopping_(stopping) {}

  void Serve() {
    while (!stopping_) {
      std::optional<std::size_t> headEnd;
      while (true) {
        // Blank lines before a request line are passed over.
        const std::size_t start = in_.find_first_not_of("\r\n");
        in_.erase(0, start == std::string::npos ? in_.size() : start);
        headEnd = FindHeadEnd(in_);
        if (headEnd || in_.size() > kMaxHeadBytes) break;
        if (!ReadMore(kIdleTimeoutMs)) return;
      }
      if (!headEnd || *headEnd > kMaxHeadBytes) return Refuse(400, "request head too large");
      Request request;
      const int refusal = ParseHead(std::string_view(in_).substr(0, *headEnd), request);
      in_.erase(0, *headEnd);
      if (refusal != 0) return Refuse(refusal, "malformed request");
      if (request.contentLength > kMaxIgnoredBodyBytes) return Refuse(413, "request body too large");
      if (!SkipBody(request.contentLength)) return;
      if (!Respond(request)) return;
    }
  }

 private:
  // Reads what has arrived into in_; false when the client closed, went silent or the server stops.
  bool ReadMore(int timeoutMs) {
    char buffer[4096];
    while (true) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) {
        in_.append(buffer, static_cast<std::size_t>(n));
        return true;
      }
      if (n == 0) return false;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      if (WaitFor(fd_, POLLIN, wakeFd_, timeoutMs) != Wait::Ready) return false;
    }
  }

  bool SkipBody(std::size_t length) {
    while (length > 0) {
      if (in_.empty() && !ReadMore(kIdleTimeoutMs)) return false;
      const std::size_t taken = std::min(length, in_.size());
      in_.erase(0, taken);
      length -= taken;
    }
    return true;
  }

  bool Send(std::string_view data) {
    while (!data.empty()) {
      const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n > 0) {
        data.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (WaitFor(fd_, POLLOUT, wakeFd_, kWriteTimeoutMs) != Wait::Ready) return false;
        continue;
      }
      return false;
    }
    return true;
  }

  static std::string Head(int status, std::string_view contentType, std::size_t length, bool keep,
                          std::string_view extra = {}) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + HttpReasonPhrase(status) + "\r\n";
    head += "Content-Type: ";
    head += contentType;
    head += "\r\nContent-Length: " + std::to_string(length) + "\r\n";
    head += extra;
    head += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head;
  }

  // Answers status and closes; what the client still sends meanwhile is dropped.
  void Refuse(int status, std::string_view text) {
    std::string answer = Head(status, "text/plain", text.size(), false);
    answer += text;
    if (!Send(answer)) return;
    ::shutdown(fd_, SHUT_WR);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLingerMs);
    std::size_t dropped = 0;
    while (dropped < kMaxIgnoredBodyBytes) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      in_.clear();
      if (!ReadMore(static_cast<int>(left.count()))) return;
      dropped += in_.size();
    }
  }

  // Answers one request; false when the connection is to be closed after it.
  bool Respond(const Request& request) {
    const bool keep = request.http11 ? !request.close : request.keepAlive && !request.close;
    const bool head = request.method == "HEAD";
    if (request.method != "GET" && !head) {
      constexpr std::string_view text = "method not allowed";
      std::string answer = Head(405, "text/plain", text.size(), keep, "Allow: GET, HEAD\r\n");
      answer += text;
      return Send(answer) && keep;
    }
    if (request.target.front() != '/') {
      Refuse(400, "malformed request");
      return false;
    }
    const std::string_view target(request.target);
    LoopbackReply reply;
    try {
      reply = handler_(DecodePercent(target.substr(1, target.find_first_of("?#") - 1)));
    } catch (const std::exception&) {
      reply = LoopbackReply{};
      reply.status = 500;
      reply.body = "unreadable";
    }
    const std::size_t announced = reply.announced == static_cast<std::size_t>(-1) ? reply.body.size() : reply.announced;
    const std::size_t sendLimit = std::min({reply.sendLimit, reply.body.size(), announced});
    if (!Send(Head(reply.status, reply.contentType, announced, keep))) return false;
    if (head) return keep;
    const std::string_view body = std::string_view(reply.body).substr(0, sendLimit);
    if (reply.chunkBytes == 0) {
      if (!Send(body)) return false;
    } else {
      for (std::size_t offset = 0; offset < body.size(); offset += reply.chunkBytes) {
        if (WaitFor(-1, 0, wakeFd_, static_cast<int>(reply.pause.count())) == Wait::Stopped) return false;
        if (!Send(body.substr(offset, reply.chunkBytes))) return false;
      }
    }
    // A body cut short ends the connection: the client sees it closed before the announced length.
    return sendLimit == announced && keep;
  }

  int fd_;
  int wakeFd_;
  const LoopbackHttpServer::Handler& handler_;
  const std::atomic<bool>& stopping_;
  std::string in_;
};

// A socket listening on 127.0.0.1:port (0: a free one), or -1.
int ListenOn(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Address reuse only (a port left in TIME_WAIT by an earlier host is taken again); never port
  // sharing, with which a second host could bind the port another one serves.
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

struct LoopbackHttpServer::Impl {
  struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  Handler handler;
  int listenFd = -1;
  int wakeRead = -1;
  int wakeWrite = -1;
  int port = 0;
  std::atomic<bool> running{false};
  std::atomic<bool> stopping{false};
  std::thread acceptThread;
  std::list<Worker> workers;  // the accept thread's until it is joined
  std::mutex stopMutex;

  void Accept() {
    while (!stopping) {
      const Wait wait = WaitFor(listenFd, POLLIN, wakeRead, -1);
      if (wait == Wait::Stopped) return;
      if (wait == Wait::Failed && WaitFor(-1, 0, wakeRead, 10) == Wait::Stopped) return;
      const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        // Out of descriptors or memory: wait a little rather than spin on the pending connection.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          if (WaitFor(-1, 0, wakeRead, 50) == Wait::Stopped) return;
        }
        continue;
      }
      const int yes = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      JoinFinished();
      Worker& worker = workers.emplace_back();
      try {
        worker.thread = std::thread([this, fd, &worker] {
          Connection(fd, wakeRead, handler, stopping).Serve();
          ::close(fd);
          worker.done = true;
        });
      } catch (const std::system_error&) {
        ::close(fd);
        workers.pop_back();
      }
    }
  }

  void JoinFinished() {
    for (auto it = workers.begin(); it != workers.end();) {
      if (it->done) {
        it->thread.join();
        it = workers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

bool LoopbackHttpServer::Listen(int preferredPort) {
  Impl& s = *impl_;
  std::lock_guard lock(s.stopMutex);
  if (s.listenFd >= 0 || s.stopping) return false;
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  int fd = preferredPort > 0 && preferredPort < 65536 ? ListenOn(preferredPort) : -1;
  if (fd < 0) fd = ListenOn(0);
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  if (fd >= 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    ::close(wake[0]);
    ::close(wake[1]);
    return false;
  }
  s.listenFd = fd;
  s.wakeRead = wake[0];
  s.wakeWrite = wake[1];
  s.port = ntohs(bound.sin_port);
  s.acceptThread = std::thread([&s] { s.Accept(); });
  s.running = true;
  return true;
}

int LoopbackHttpServer::Port() const { return impl_->port; }

void LoopbackHttpServer::Stop() {
  Impl& s = *impl_;
  std::lock_guard lock(s.stopMutex);
  s.stopping = true;
  s.running = false;
  // Closing the pipe's writing end wakes every wait on its reading end at once.
  if (s.wakeWrite >= 0) {
    ::close(s.wakeWrite);
    s.wakeWrite = -1;
  }
  if (s.acceptThread.joinable()) s.acceptThread.join();
  if (s.listenFd >= 0) {
    ::close(s.listenFd);
    s.listenFd = -1;
  }
  for (Impl::Worker& worker : s.workers) {
    if (worker.thread.joinable()) worker.thread.join();
  }
  s.workers.clear();
  if (s.wakeRead >= 0) {
    ::close(s.wakeRead);
    s.wakeRead = -1;
  }
}

bool LoopbackHttpServer::IsRunning() const { return impl_->running; }

std::string DecodePercent(std::string_view text) {
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

const char* HttpReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "Internal Server Error";
  }
}

}  // namespace lv::services::content
