/*
 * Turns a JSON call into one HttpTransfer exchange and joins addresses. The transfer is local to
 * the call, so no other thread can abort it.
 */
#include "services/web/json_call.hpp"

#include <algorithm>

namespace lv::services::web {

HttpOutcome JsonCall(const JsonCallRequest& call, const JsonCallOptions& options) {
  HttpRequest request;
  request.method = call.method;
  request.url = call.url;
  request.body = call.body;
  request.maxRedirects = 0;
  request.noProxyForLoopback = true;
  request.noExpectContinue = true;
  // Rounded up to whole seconds, at least 1, because 0 would mean libcurl's own limit here and no
  // limit below: 1500 ms gives 2, 0 ms gives 1.
  request.connectTimeoutSeconds = std::max<long>(1, static_cast<long>((options.connectTimeout.count() + 999) / 1000));
  request.totalTimeoutSeconds = std::max<long>(1, static_cast<long>((options.requestTimeout.count() + 999) / 1000));
  request.maxBodyBytes = std::uint64_t{16} * 1024 * 1024;
  if (!call.body.empty()) request.headers.emplace_back("Content-Type", "application/json");
  if (!call.bearerToken.empty()) request.headers.emplace_back("Authorization", "Bearer " + call.bearerToken);
  HttpTransfer transfer;
  return transfer.Perform(request);
}

std::string JoinUrl(const std::string& base, const std::string& path) {
  std::string url = base;
  while (!url.empty() && url.back() == '/') url.pop_back();
  // An empty path still gains the slash: "host//" and "" give "host/".
  if (path.empty() || path.front() != '/') url += '/';
  return url + path;
}

}  // namespace lv::services::web
