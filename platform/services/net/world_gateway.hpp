#pragma once
// WorldGateway: serves a game server (GameServerApi and RealtimeServerApi, a LocalServer in the
// world process) over HTTP and WebSocket on a small pool of threads, the requests' work on a pool
// of workers. Operations are
// POST /v2/api/<operation>, remote procedures POST /v2/rpc/<id>, the realtime socket GET /v2/ws;
// any other path goes to the extra routes. docs/server.md, "The world over the network", has the
// protocol. Tokens, keys and passwords are never logged.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "services/gameserver/realtime.hpp"
#include "services/gameserver/server_api.hpp"
#include "services/net/gateway_metrics.hpp"
#include "services/net/http_routes.hpp"

namespace lv::services::net {

struct GatewayOptions {
  std::string address = "127.0.0.1";  // loopback unless given
  int port = 0;                         // 0: a free port
  int threads = 4;                      // the connections' reads and writes
  // The requests at work at once: each calls the server on a worker of its own, so this many
  // requests wait for their commits together (and are written in one), at the cost of a hand-off
  // to the worker and back. 0: the work runs on the connections' threads, and a request at work
  // holds back the other connections of its thread.
  int workers = 0;
  std::size_t maxBodyBytes = 1 << 20;  // larger bodies: 413, nothing runs
  // Connections of one address at work (a whole request read and not yet answered); the request
  // that would pass it is answered 429.
  int maxConnectionsPerAddress = 64;
  // Realtime sockets of one address: a client holds one (beside its HTTP connection, counted above
  // only while a request of it is at work), so this many clients fit behind one address; the
  // upgrade that would pass it is answered 429.
  int maxSocketsPerAddress = 64;
  // Connections of one address waiting for a request (new or kept alive); they do not count above,
  // and past this many the oldest of them is closed.
  int maxWaitingPerAddress = 128;
  // A new connection's first request head arrives within headTimeout; a kept-alive connection
  // waits idleTimeout for its next request; a request's body, and then its answer's taking by the
  // client, are each given transferTimeout. A connection past one is closed.
  std::chrono::milliseconds headTimeout{5'000};
  std::chrono::milliseconds idleTimeout{120'000};
  std::chrono::milliseconds transferTimeout{30'000};
  // A realtime socket is pinged once half of this passed with nothing from its client, and closed
  // when the whole passed (live clients answer the ping, however long they stay).
  std::chrono::milliseconds socketIdleTimeout{60'000};
  // Bytes queued to the clients and not yet sent: a realtime socket whose unsent bytes pass
  // maxQueuedBytesPerSocket is closed, and so is one past its even part of maxQueuedBytes while
  // the world's total (answers and pushes of every connection) is over it.
  std::size_t maxQueuedBytes = std::size_t{256} << 20;
  std::size_t maxQueuedBytesPerSocket = std::size_t{4} << 20;
  // The addresses of balancers in front of the world (HAProxy with "option forwardfor"): a request
  // from one is its client's, named last in its X-Forwarded-For header, for the limits above and
  // the routes' remote address (the sign-ups an address may make). From any other peer the header
  // is not read.
  std::set<std::string> trustedProxies;
  // Match opcodes whose messages count only by their newest (a character's movement): a socket's
  // queue keeps one unsent message of each of them a sender in a match, the newer taking the older's
  // place, so a receiver slower than its senders gets the present state without a growing delay.
  std::set<std::int64_t> lastWinsOpCodes;
  // Where the gateway counts its requests and connections (a new one when unset): the world's
  // /metrics reads it.
  std::shared_ptr<GatewayMetrics> metrics;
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
  // The bytes of answers and pushes queued to the clients and not yet sent, all connections.
  std::size_t QueuedBytes() const;
  // The requests answered and the connections open (options.metrics when it was given).
  const std::shared_ptr<GatewayMetrics>& Metrics() const;
  // Stops taking connections, finishes the requests in flight, closes the realtime sockets (their
  // clients see them closed) and ends the threads. Safe to call twice.
  void Stop();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace lv::services::net
