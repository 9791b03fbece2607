#pragma once
// HttpRoutes: the plain HTTP endpoints a world process serves beside the game server (identity,
// cloud functions, remote configuration, the voice server's log-in), as handlers by method and
// path prefix. The world's gateway answers from it; tests call a handler directly.
#include <functional>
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

 private:
  struct Route {
    std::string method;
    std::string prefix;
    HttpRouteHandler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace lv::services::net
