/*
 * Registers two GET handlers that report the process's state from one shared copy of the sources.
 * Both handlers hold the same shared_ptr, so the sources live as long as either route does. A
 * refused peer gets the same 404 as a wrong path, so the answer does not tell the two apart.
 */
#include "services/net/status_routes.hpp"

#include "services/net/gateway_metrics.hpp"
#include "services/net/http_routes.hpp"

namespace lv::services::net {
namespace {

HttpServerReply Plain(int status, std::string body) {
  return HttpServerReply{status, "text/plain; charset=utf-8", std::move(body), {}};
}

}  // namespace

bool IsLoopbackAddress(std::string_view address) {
  if (address == "::1") return true;
  constexpr std::string_view kMapped = "::ffff:";
  if (address.substr(0, kMapped.size()) == kMapped) address.remove_prefix(kMapped.size());
  return address.substr(0, 4) == "127.";
}

void AddStatusRoutes(HttpRoutes& routes, StatusSources sources) {
  auto shared = std::make_shared<StatusSources>(std::move(sources));
  const auto allowed = [shared](const HttpServerRequest& request) {
    return shared->anyAddress || IsLoopbackAddress(request.remoteAddress);
  };
  routes.Add("GET", std::string(kHealthPath), [shared, allowed](const HttpServerRequest& request) {
    if (!allowed(request) || request.path != kHealthPath) return Plain(404, "Not found\n");
    // An unset ready function counts as ready.
    if (shared->ready && !shared->ready()) return Plain(503, "not ready\n");
    return Plain(200, "ok\n");
  });
  routes.Add("GET", std::string(kMetricsPath), [shared, allowed](const HttpServerRequest& request) {
    if (!allowed(request) || request.path != kMetricsPath) return Plain(404, "Not found\n");
    std::vector<std::pair<std::string, double>> gauges;
    if (shared->gauges) gauges = shared->gauges();
    // Without a metrics source the body is empty, even when gauges were read.
    HttpServerReply reply = Plain(200, shared->metrics ? shared->metrics->Text(gauges) : std::string());
    reply.contentType = "text/plain; version=0.0.4; charset=utf-8";
    return reply;
  });
}

}  // namespace lv::services::net
