#pragma once
// WorldGateway: serves a game server (GameServerApi and RealtimeServerApi, a LocalServer in the
// world process) over HTTP and WebSocket on a small pool of threads. Operations are
// POST /v2/api/<operation>, remote procedures POST /v2/rpc/<id>, the realtime socket GET /v2/ws;
// any other path goes to the extra routes. docs/server.md, "The world over the network", has the
// protocol. Tokens, keys and passwords are never logged.
#include <cstddef>
#include <memory>
#include <string>

#include "services/gameserver/realtime.hpp"
#include "services/gameserver/server_api.hpp"
#include "services/net/http_routes.hpp"

namespace lv::services::net {

struct GatewayOptions {
  std::string address = "127.0.0.1";  // loopback unless given
  int port = 0;                         // 0: a free port
  int threads = 4;
  std::size_t maxBodyBytes = 1 << 20;  // larger bodies: 413, nothing runs
  int maxConnectionsPerAddress = 64;
};

class WorldGateway {
 public:
  // The servers and the routes' handlers must outlive the gateway; they are called from the
  // gateway's threads, several at once.
  WorldGateway(GatewayOptions options, gameserver::GameServerApi& api,
               gameserver::RealtimeServerApi& realtime, HttpRoutes extra = {});
  ~WorldGateway();  // Stop()
  WorldGateway(const WorldGateway&) = delete;
  WorldGateway& operator=(const WorldGateway&) = delete;

  // Binds and serves; throws std::runtime_error naming the address when it cannot bind.
  void Start();
  // The bound port (after Start), and "http://ADDRESS:PORT".
  int Port() const;
  std::string Url() const;
  // Stops taking connections, finishes the requests in flight, closes the realtime sockets (their
  // clients see them closed) and ends the threads. Safe to call twice.
  void Stop();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace lv::services::net
