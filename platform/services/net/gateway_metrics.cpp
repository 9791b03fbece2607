/*
 * Counts answered requests by kind, status class and duration, and writes the totals as Prometheus
 * text. Answered only adds to atomic counters, so threads can report without a lock, and Text
 * reads the same counters whenever it is asked.
 */
#include "services/net/gateway_metrics.hpp"

#include <cstdio>

namespace lv::services::net {
namespace {

// Indexed by the numeric value of Kind, so the order must follow the enumerators.
constexpr const char* kKindNames[GatewayMetrics::kKinds] = {"api", "rpc", "route", "unknown"};

// Keeps six significant digits: 0.25 stays "0.25", while 1234567 becomes "1.23457e+06".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

// 204 gives index 1. A status outside 100 to 599, such as 0, is counted with the 5xx answers.
std::size_t GatewayMetrics::ClassOf(int status) {
  const int c = status / 100;
  return c < 1 || c > 5 ? 4 : static_cast<std::size_t>(c - 1);
}

void GatewayMetrics::Answered(Kind kind, int status, std::chrono::nanoseconds took) {
  requests_[static_cast<std::size_t>(kind) * kClasses + ClassOf(status)].fetch_add(1, std::memory_order_relaxed);
  const double seconds = std::chrono::duration<double>(took).count();
  // Finds the first bound that is not below the duration, so a time equal to a bound belongs to
  // its bucket. Past the last bound the index is kBuckets.size(), the slot for everything slower.
  std::size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
  buckets_[bucket].fetch_add(1, std::memory_order_relaxed);
  handledNanos_.fetch_add(took.count(), std::memory_order_relaxed);
  handled_.fetch_add(1, std::memory_order_relaxed);
}

// Takes the class, not the status: 4 reads the 4xx count at index 3.
std::int64_t GatewayMetrics::Requests(Kind kind, int statusClass) const {
  if (statusClass < 1 || statusClass > 5) return 0;
  return requests_[static_cast<std::size_t>(kind) * kClasses + static_cast<std::size_t>(statusClass - 1)].load(
      std::memory_order_relaxed);
}

// The counters are loaded one by one, so a request answered meanwhile may show in some lines and
// not yet in others.
std::string GatewayMetrics::Text(const std::vector<std::pair<std::string, double>>& gauges) const {
  std::string out;
  out += "# HELP lumaville_requests_total Requests answered, by what they asked for and the answer's status class.\n";
  out += "# TYPE lumaville_requests_total counter\n";
  for (std::size_t k = 0; k < kKinds; ++k) {
    for (std::size_t c = 0; c < kClasses; ++c) {
      const std::int64_t n = requests_[k * kClasses + c].load(std::memory_order_relaxed);
      // A combination that has not occurred gets no line.
      if (n == 0) continue;
      out += "lumaville_requests_total{kind=\"" + std::string(kKindNames[k]) + "\",status=\"" + std::to_string(c + 1) +
             "xx\"} " + std::to_string(n) + "\n";
    }
  }
  out += "# HELP lumaville_request_duration_seconds Time from a whole request read to its answer made.\n";
  out += "# TYPE lumaville_request_duration_seconds histogram\n";
  std::int64_t cumulative = 0;
  for (std::size_t b = 0; b <= kBuckets.size(); ++b) {
    // Each slot holds just its own requests, while the format wants running totals: slots of 3, 2
    // and 1 are written as 3, 5 and 6.
    cumulative += buckets_[b].load(std::memory_order_relaxed);
    const std::string le = b < kBuckets.size() ? Number(kBuckets[b]) : "+Inf";
    out += "lumaville_request_duration_seconds_bucket{le=\"" + le + "\"} " + std::to_string(cumulative) + "\n";
  }
  out += "lumaville_request_duration_seconds_sum " +
         Number(static_cast<double>(handledNanos_.load(std::memory_order_relaxed)) / 1e9) + "\n";
  out += "lumaville_request_duration_seconds_count " + std::to_string(handled_.load(std::memory_order_relaxed)) + "\n";
  out += "# HELP lumaville_connections Connections open, HTTP ones and realtime sockets.\n";
  out += "# TYPE lumaville_connections gauge\n";
  out += "lumaville_connections{kind=\"http\"} " + std::to_string(Connections()) + "\n";
  out += "lumaville_connections{kind=\"socket\"} " + std::to_string(Sockets()) + "\n";
  // Names go out as given, so the caller must pass valid metric names.
  for (const auto& [name, value] : gauges) {
    out += "# TYPE " + name + " gauge\n" + name + " " + Number(value) + "\n";
  }
  return out;
}

}  // namespace lv::services::net
