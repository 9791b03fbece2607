#pragma once
// HttpRoutes: the plain HTTP endpoints a world process serves beside the game server (identity,
// cloud functions, remote configuration, the voice server's log-in), as handlers by method and
// path prefix. The world's gateway answers from it; tests call a handler directly.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lv::services::net {

struct HttpServerRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // without the query
  std::string query;   // after "?", undecoded; empty when none
  // Header names in lower case. The Authorization header is a secret: never log it.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;

  // The first header of that (lower-case) name, or empty.
  std::string_view Header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers)
      if (name == lowerName) return value;
    return {};
  }
};

struct HttpServerReply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Called on one of the gateway's threads; must be safe to call from several at once.
using HttpRouteHandler = std::function<HttpServerReply(const HttpServerRequest&)>;

// Operations of the realtime socket served beside the game server's (the voice channels). The
// gateway calls them on its threads, several at once; an operation's failure is thrown.
class SocketExtension {
 public:
  virtual ~SocketExtension() = default;
  // Sends a push frame (a JSON object's text) to the connection; any thread.
  using Push = std::function<void(std::string frame)>;
  // A connection of the user opened; its push goes nowhere once it has closed.
  virtual void Opened(const std::string& sessionId, const std::string& userId, Push push) = 0;
  // True for the frame kinds ("op") the extension serves.
  virtual bool Serves(std::string_view op) const = 0;
  // The answer's result as JSON text, for the arguments' JSON text.
  virtual std::string Call(const std::string& sessionId, std::string_view op, std::string_view args) = 0;
  virtual void Closed(const std::string& sessionId) = 0;
};

class HttpRoutes {
 public:
  // A request whose method is the same and whose path starts with the prefix goes to the handler;
  // the longest matching prefix wins.
  void Add(std::string method, std::string pathPrefix, HttpRouteHandler handler) {
    routes_.push_back({std::move(method), std::move(pathPrefix), std::move(handler)});
  }
  // The handler for the request, or null.
  const HttpRouteHandler* Find(std::string_view method, std::string_view path) const {
    const Route* best = nullptr;
    for (const Route& route : routes_) {
      if (route.method != method || path.substr(0, route.prefix.size()) != route.prefix) continue;
      if (best == nullptr || route.prefix.size() > best->prefix.size()) best = &route;
    }
    return best == nullptr ? nullptr : &best->handler;
  }
  bool Empty() const { return routes_.empty(); }
  // The realtime socket's further operations (none when unset).
  void SetSocketExtension(std::shared_ptr<SocketExtension> extension) { socket_ = std::move(extension); }
  const std::shared_ptr<SocketExtension>& Socket() const { return socket_; }

 private:
  struct Route {
    std::string method;
    std::string prefix;
    HttpRouteHandler handler;
  };
  std::vector<Route> routes_;
  std::shared_ptr<SocketExtension> socket_;
};

}  // namespace lv::services::net
