#pragma once
// The world process's status for its operator and its load balancer: GET /healthz answers 200
// "ok" once the world is ready (its store opened) and 503 while it is not or is stopping; GET
// /metrics answers the gateway's counters and the world's gauges in Prometheus's text format.
// Both are answered to loopback peers only unless the world opens them to every address.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lv::services::net {

class GatewayMetrics;
class HttpRoutes;

inline constexpr std::string_view kHealthPath = "/healthz";
inline constexpr std::string_view kMetricsPath = "/metrics";

struct StatusSources {
  std::function<bool()> ready;  // the world serves
  std::shared_ptr<const GatewayMetrics> metrics;
  // The world's own gauges (name, value), read at each scrape.
  std::function<std::vector<std::pair<std::string, double>>()> gauges;
  bool anyAddress = false;  // answered to every peer, not only loopback ones
};

void AddStatusRoutes(HttpRoutes& routes, StatusSources sources);

// True for an IPv4 loopback address (127.0.0.0/8, also IPv4-mapped) and ::1.
bool IsLoopbackAddress(std::string_view address);

}  // namespace lv::services::net
