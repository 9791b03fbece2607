#pragma once
// The remote configuration over HTTP: the world's handler (GET /remoteconfig/v1/document answers
// the document; a failed fetch is 503 with {"message": "..."}) and the client's network form of
// RemoteConfigService, which checks this device's services itself and keeps the fetched document
// as the local form does.
#include <memory>
#include <string>
#include <string_view>

#include "services/remoteconfig/local_remote_config.hpp"
#include "services/web/json_call.hpp"

namespace lv::services::net {
class HttpRoutes;
}

namespace lv::services::remoteconfig {

inline constexpr std::string_view kRemoteConfigDocumentPath = "/remoteconfig/v1/document";

void AddRemoteConfigRoutes(net::HttpRoutes& routes, LocalRemoteConfig& config);

class NetworkRemoteConfig final : public RemoteConfigService {
 public:
  explicit NetworkRemoteConfig(std::string baseUrl, web::JsonCallOptions options = {});

  engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
  // Fails with RemoteConfigException: the world's message, or that it cannot be reached.
  engine::Task<void> FetchAsync() override;
  bool Activate() override;
  engine::Task<void> FetchAndActivateAsync() override;
  void SetDefaults(boost::json::object defaults) override;
  std::optional<boost::json::value> GetValue(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  boost::json::object ActiveDocument() const override;

  // The document's text from the world, on this thread; throws RemoteConfigException.
  std::string Download() const;
  // The fetched text becomes the waiting document (main thread).
  engine::Task<void> Take(std::string text);

 private:
  std::string baseUrl_;
  web::JsonCallOptions options_;
  // The device's check and the fetched, active and default values.
  LocalRemoteConfig values_;
};

}  // namespace lv::services::remoteconfig
