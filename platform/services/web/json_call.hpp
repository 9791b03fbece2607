#pragma once
// JsonCall: one JSON request to a world process's plain HTTP endpoints (identity, cloud functions,
// remote configuration, the voice log-in), over HttpTransfer on the calling thread. The answer's
// status and body come back as they arrived; a transfer that gave no answer is its failure.
#include <chrono>
#include <string>

#include "services/web/http_client.hpp"

namespace lv::services::web {

struct JsonCallOptions {
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds requestTimeout{30000};
};

struct JsonCallRequest {
  std::string method = "POST";
  std::string url;
  std::string body;         // JSON text; empty sends none
  std::string bearerToken;  // a secret: sent as "Authorization: Bearer ...", never logged
};

// Blocks until the answer or the failure. Loopback addresses never go through a proxy.
HttpOutcome JsonCall(const JsonCallRequest& request, const JsonCallOptions& options = {});

// "http://host:port" of an address with or without a closing "/" or a path.
std::string JoinUrl(const std::string& base, const std::string& path);

}  // namespace lv::services::web
