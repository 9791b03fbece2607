#include "server/local_world.hpp"

#include <boost/json.hpp>

#include "engine/application.hpp"
#include "data/masterdata_bundle.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/paths.hpp"
#include "server/masterdata_world.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

namespace {

// The cloud function the client's analytics calls at sign-in.
constexpr std::string_view kLogEventFunction = "onCall-logEvent";

}  // namespace

LocalWorld::LocalWorld(LocalWorldSettings settings) {
  folder_ = settings.folder.empty() ? std::filesystem::path(lv::engine::PersistentDataPath()) / "world"
                                    : settings.folder;
  appVersion_ = settings.appVersion.empty() ? lv::engine::Application::Version() : settings.appVersion;
  const std::filesystem::path masterdata =
      settings.masterdataFolder.empty() ? MasterdataBundle::SourceTreeFolder() : settings.masterdataFolder;
  std::filesystem::create_directories(folder_);

  Server::WorldRules rules =
      Server::WorldRules::Load(settings.rulesFile.empty() ? Server::WorldRules::SourceTreeFile() : settings.rulesFile);
  server_ = std::make_unique<gs::LocalServer>();
  const std::filesystem::path stateFile = folder_ / std::string(kStateFileName);
  if (settings.persist) loadedSavedState_ = server_->LoadFromFile(stateFile);
  // The shipped master data replaces what an earlier run kept of it; the players' own objects stay.
  seededObjects_ = MasterdataWorld::SeedLocalServer(*server_, masterdata);
  if (settings.persist) {
    server_->SaveToFile(stateFile);
    server_->SetAutoSave(stateFile);
  }
  game_ = std::make_unique<Server::World>(*server_, std::move(rules));
  Server::AddFeatures(*game_);
  game_->Install();
  Server::SeedSampleWorld(*game_);

  const std::filesystem::path content = folder_ / std::string(kContentFolderName);
  std::filesystem::create_directories(content);
  masterdataHash_ = MasterdataWorld::Publish(masterdata, content, settings.server, appVersion_);
  // The game's content (its catalog and bundles) beside the master data, served by the same host.
  const std::filesystem::path assets = MasterdataBundle::SourceTreeFolder().parent_path() / "content";
  if (std::filesystem::exists(assets / "catalog.json")) {
    std::filesystem::copy(assets, content,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  contentHost_ = std::make_unique<lv::services::content::LocalContentHost>(content);

  // The remote configuration publishes the bundle's hash for this version.
  boost::json::object versions;
  versions[appVersion_] = masterdataHash_;
  boost::json::object document;
  document[std::string(MasterdataChecker::kRemoteConfigKey)] = versions;
  remoteConfig_ = std::make_unique<lv::services::remoteconfig::LocalRemoteConfig>();
  remoteConfig_->SetDocumentText(boost::json::serialize(document));

  lv::services::identity::LocalIdentitySettings identitySettings;
  identitySettings.persist = settings.persist;
  if (settings.persist) identitySettings.stateFile = folder_ / "identity" / "users.json";
  identity_ = std::make_unique<lv::services::identity::LocalIdentityService>(identitySettings);
  functions_ = std::make_unique<lv::services::functions::LocalFunctionsService>(identity_.get());
  // The analytics function of the sign-in answers with nothing.
  functions_->RegisterHandler(std::string(kLogEventFunction),
                              [](const auto&, const auto&) { return boost::json::value(nullptr); });
  deviceInfo_ = std::make_unique<lv::services::device::LocalDeviceInfo>();
  crashReporter_ = std::make_shared<lv::services::crash::LocalCrashReporter>();
  reachability_ = std::make_shared<lv::services::device::LocalReachability>();
}

LocalWorld::~LocalWorld() {
  // The host first: its threads read the content folder.
  contentHost_.reset();
  game_.reset();
  if (server_) server_->SetAutoSave(std::nullopt);
}

std::string LocalWorld::ContentUrl() const {
  std::string url = contentHost_->BaseUrl();
  if (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace Lumaville
