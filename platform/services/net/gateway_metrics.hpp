#pragma once
// GatewayMetrics: what a world process's gateway counts for its operator: the requests answered by
// kind and status class, their handling times in buckets, and the connections and realtime sockets
// open. Counted on the gateway's threads without a lock; read as Prometheus's text format
// (/metrics, services/net/status_routes.hpp).
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lv::services::net {

class GatewayMetrics {
 public:
  // What a request asked for: an operation (/v2/api/), a remote procedure (/v2/rpc/), another
  // route of the world (identity, functions, ...), or nothing the world serves.
  enum class Kind : std::size_t { Api, Rpc, Route, Unknown };
  static constexpr std::size_t kKinds = 4;
  // The buckets' upper bounds in seconds, as Prometheus reads them ("le").
  static constexpr std::array<double, 10> kBuckets = {0.0001, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0};

  // A request answered with `status` after `took` of handling (from the whole request read to its
  // answer made); one refused before it was handled (too large, too many connections) is Unknown.
  void Answered(Kind kind, int status, std::chrono::nanoseconds took);
  void ConnectionOpened() { connections_.fetch_add(1, std::memory_order_relaxed); }
  void ConnectionClosed() { connections_.fetch_sub(1, std::memory_order_relaxed); }
  void SocketOpened() { sockets_.fetch_add(1, std::memory_order_relaxed); }
  void SocketClosed() { sockets_.fetch_sub(1, std::memory_order_relaxed); }

  std::int64_t Requests(Kind kind, int statusClass) const;  // statusClass 2 for 2xx, ...
  std::int64_t Connections() const { return connections_.load(std::memory_order_relaxed); }
  std::int64_t Sockets() const { return sockets_.load(std::memory_order_relaxed); }

  // The counters in Prometheus's text format, with the world's own gauges (name and value) after.
  std::string Text(const std::vector<std::pair<std::string, double>>& gauges = {}) const;

 private:
  static constexpr std::size_t kClasses = 5;  // 1xx .. 5xx
  static std::size_t ClassOf(int status);

  std::array<std::atomic<std::int64_t>, kKinds * kClasses> requests_{};
  std::array<std::atomic<std::int64_t>, kBuckets.size() + 1> buckets_{};  // the last: above all
  std::atomic<std::int64_t> handledNanos_{0};
  std::atomic<std::int64_t> handled_{0};
  std::atomic<std::int64_t> connections_{0};
  std::atomic<std::int64_t> sockets_{0};
};

}  // namespace lv::services::net
