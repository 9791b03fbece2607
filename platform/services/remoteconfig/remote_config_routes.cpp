#include "services/remoteconfig/remote_config_routes.hpp"

#include <boost/json.hpp>

#include "engine/tasks/awaiters.hpp"
#include "services/net/http_routes.hpp"

namespace lv::services::remoteconfig {

void AddRemoteConfigRoutes(net::HttpRoutes& routes, LocalRemoteConfig& config) {
  routes.Add("GET", std::string(kRemoteConfigDocumentPath), [&config](const net::HttpServerRequest& request) {
    if (request.path != kRemoteConfigDocumentPath) {
      return net::HttpServerReply{404, "application/json", R"({"message":"No such document."})", {}};
    }
    try {
      return net::HttpServerReply{200, "application/json", boost::json::serialize(config.ServeDocument()), {}};
    } catch (const RemoteConfigException& e) {
      boost::json::object body;
      body["message"] = e.what();
      return net::HttpServerReply{503, "application/json", boost::json::serialize(body), {}};
    }
  });
}

NetworkRemoteConfig::NetworkRemoteConfig(std::string baseUrl, web::JsonCallOptions options)
    : baseUrl_(std::move(baseUrl)), options_(options) {}

std::string NetworkRemoteConfig::Download() const {
  web::JsonCallRequest request;
  request.method = "GET";
  request.url = web::JoinUrl(baseUrl_, std::string(kRemoteConfigDocumentPath));
  const web::HttpOutcome outcome = web::JsonCall(request, options_);
  if (outcome.failure != web::HttpFailure::None) {
    throw RemoteConfigException("The remote configuration could not be fetched: the world cannot be reached (" +
                                outcome.Detail() + ").");
  }
  if (outcome.status == 200) return outcome.body;
  boost::system::error_code ec;
  const boost::json::value body = boost::json::parse(outcome.body, ec);
  const boost::json::object* object = ec ? nullptr : body.if_object();
  const boost::json::value* message = object == nullptr ? nullptr : object->if_contains("message");
  if (message != nullptr && message->is_string()) throw RemoteConfigException(std::string(message->as_string()));
  throw RemoteConfigException("The remote configuration could not be fetched: the world answered status " +
                              std::to_string(outcome.status) + ".");
}

namespace {

struct RemoteConfigDownloadJob {
  const NetworkRemoteConfig* config;
  std::string operator()() const { return config->Download(); }
};

engine::Task<void> NetworkRemoteConfigFetchTask(NetworkRemoteConfig* config, bool activate) {
  RemoteConfigDownloadJob job{config};
  std::string text = co_await engine::RunOnThreadPool(job);
  co_await config->Take(std::move(text));
  if (activate) config->Activate();
}

}  // namespace

engine::Task<void> NetworkRemoteConfig::Take(std::string text) {
  values_.SetDocumentText(std::move(text));
  return values_.FetchAsync();
}

engine::Task<DependencyStatus> NetworkRemoteConfig::CheckAndFixDependenciesAsync() {
  return values_.CheckAndFixDependenciesAsync();
}
engine::Task<void> NetworkRemoteConfig::FetchAsync() { return NetworkRemoteConfigFetchTask(this, false); }
bool NetworkRemoteConfig::Activate() { return values_.Activate(); }
engine::Task<void> NetworkRemoteConfig::FetchAndActivateAsync() { return NetworkRemoteConfigFetchTask(this, true); }
void NetworkRemoteConfig::SetDefaults(boost::json::object defaults) { values_.SetDefaults(std::move(defaults)); }
std::optional<boost::json::value> NetworkRemoteConfig::GetValue(std::string_view key) const {
  return values_.GetValue(key);
}
std::vector<std::string> NetworkRemoteConfig::Keys() const { return values_.Keys(); }
boost::json::object NetworkRemoteConfig::ActiveDocument() const { return values_.ActiveDocument(); }

}  // namespace lv::services::remoteconfig
