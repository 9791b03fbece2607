#include "server/local_world.hpp"

#include <boost/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "server/board_media.hpp"
#include "server/masterdata_world.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"
#include "services/functions/functions_routes.hpp"
#include "services/identity/provider_tokens.hpp"
#include "services/remoteconfig/remote_config_routes.hpp"
#include "services/voice/local_voice_server.hpp"
#include "services/voice/voice_channels.hpp"
#include "services/voice/voice_routes.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

namespace {

// The cloud function the client's analytics calls at sign-in.
constexpr std::string_view kLogEventFunction = "onCall-logEvent";
// The content sub-folder the remote configuration names for the world's version.
constexpr const char* kAssetFolder = "1";

// Copies a published file unless an earlier start left the same one: the copy is of the same size
// and not older than the source.
// The port kept by an earlier start in that file, 0 when there is none or it does not read.
int ReadKeptPort(const std::filesystem::path& file) {
  std::ifstream in(file);
  int port = 0;
  if (!(in >> port) || port <= 0 || port >= 65536) return 0;
  return port;
}

// Keeps the port for the next start; written only when it changed.
void KeepPort(const std::filesystem::path& file, int port) {
  if (ReadKeptPort(file) == port) return;
  std::ofstream out(file, std::ios::trunc);
  out << port << '\n';
  if (!out) lv::engine::Debug::LogWarning("The world could not keep its content port in " + file.string());
}

void CopyWhenChanged(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(to, ec);
  if (!ec && size == std::filesystem::file_size(from) &&
      std::filesystem::last_write_time(to, ec) >= std::filesystem::last_write_time(from) && !ec) {
    return;
  }
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// The lock of a world's folder: an flock on its lock file, held while the file is open (the system
// lets it go when the process ends, killed too); the file names the holder's process.
class WorldFolderLock {
 public:
  explicit WorldFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / std::string(LocalWorld::kLockFileName);
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      throw std::system_error(errno, std::generic_category(), "the world's lock " + file.string() + " cannot be opened");
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      // The holder wrote its process into the file once it had the lock.
      char text[32] = {};
      const ssize_t read = ::pread(fd_, text, sizeof text - 1, 0);
      ::close(fd_);
      if (error != EWOULDBLOCK) {
        throw std::system_error(error, std::generic_category(), "the world's lock " + file.string() + " cannot be taken");
      }
      std::string holder = read > 0 ? std::string(text, static_cast<std::size_t>(read)) : std::string();
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
      const bool named = !holder.empty() && holder.find_first_not_of("0123456789") == std::string::npos;
      throw WorldFolderInUse("the world's folder " + folder.string() + " is in use by another world (" +
                             (named ? "process " + holder : std::string("a process that has not named itself yet")) +
                             ", its lock " + file.string() + "); one world runs on a folder at a time");
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
      lv::engine::Debug::LogWarning("World: the lock " + file.string() + " cannot name this process");
    }
  }
  ~WorldFolderLock() { ::close(fd_); }
  WorldFolderLock(const WorldFolderLock&) = delete;
  WorldFolderLock& operator=(const WorldFolderLock&) = delete;

 private:
  int fd_ = -1;
};

LocalWorld::LocalWorld(LocalWorldSettings settings) {
  folder_ = settings.folder.empty() ? std::filesystem::path(lv::engine::PersistentDataPath()) / "world"
                                    : settings.folder;
  publicContentUrl_ = settings.contentUrl;
  appVersion_ = settings.appVersion.empty() ? lv::engine::Application::Version() : settings.appVersion;
  const std::filesystem::path masterdata =
      settings.masterdataFolder.empty() ? MasterdataBundle::SourceTreeFolder() : settings.masterdataFolder;
  std::filesystem::create_directories(folder_);
  // One world on a folder: a second would write over the first's store.
  if (settings.persist) folderLock_ = std::make_unique<WorldFolderLock>(folder_);

  Server::WorldRules rules =
      Server::WorldRules::Load(settings.rulesFile.empty() ? Server::WorldRules::SourceTreeFile() : settings.rulesFile);
  gs::LocalServerSettings serverSettings;
  serverSettings.durable = settings.durable;
  serverSettings.storeNotice = settings.storeNotice;
  // Another world process starting on the same database reads it after this start's master data
  // and sample players are written (StartWritten below), and writes none of them again.
  serverSettings.holdStoreStart = true;
  server_ = std::make_unique<gs::LocalServer>(serverSettings);
  // A store there before this start holds a world that has had players (and handed them tokens).
  bool storeBefore = settings.persist && std::filesystem::exists(folder_ / std::string(kStoreFileName));
  if (settings.persist && settings.openStore) {
    // A database's world is there before this start when the database holds one.
    loadedSavedState_ = settings.openStore(*server_) != gs::LocalServer::StoreStart::Created;
    storeBefore = loadedSavedState_;
  } else if (settings.persist) {
    OpenWorldStore(settings.newWorld);
  }
  OpenIdentity(settings, storeBefore && loadedSavedState_);
  // The shipped master data replaces what an earlier run kept of it; the players' own objects
  // stay. The master data is the world's: no client writes it.
  // The digest names the entries as they are when they are published: whatever changes them before
  // changes it with them (MasterdataWorld::EntriesDigestAfter), so the publication's record is
  // checked without hashing every entry again.
  std::string masterdataDigest;
  std::vector<SubStorageData> masterdataEntries =
      MasterdataWorld::ReadFolderKept(masterdata, folder_ / "masterdata-read", &masterdataDigest);
  // The content host serves the folder from here on (its files are written below); the host takes
  // the port of the last start on this folder while it is free, so the addresses the clients, the
  // board records and the banners hold stay good across restarts of the world.
  const std::filesystem::path content = folder_ / std::string(kContentFolderName);
  std::filesystem::create_directories(content);
  const std::filesystem::path portFile = folder_ / "content-port";
  contentHost_ = std::make_unique<lv::services::content::LocalContentHost>(
      content, settings.contentPort > 0 ? settings.contentPort : ReadKeptPort(portFile));
  if (settings.contentPort > 0 && contentHost_->Port() != settings.contentPort) {
    throw std::runtime_error("The content host's port " + std::to_string(settings.contentPort) + " is not free");
  }
  KeepPort(portFile, contentHost_->Port());
  // The banners' web pictures are named by their addresses on this host.
  masterdataDigest = MasterdataWorld::EntriesDigestAfter(
      masterdataDigest, masterdataEntries, Server::BannerMedia::AddressBanners(masterdataEntries, ContentUrl()));
  {
    gs::LocalServer::Transaction seeding(*server_);
    seededObjects_ = MasterdataWorld::SeedLocalServer(*server_, masterdataEntries);
    seeding.Commit();
  }
  for (const SubStorageData& entry : masterdataEntries) server_->RegisterServerCollection(entry.collection);
  game_ = std::make_unique<Server::World>(*server_, std::move(rules));
  if (!settings.iapReceiptKey.empty()) game_->SetIapReceiptKey(settings.iapReceiptKey);
  Server::AddFeatures(*game_);
  game_->Install();
  Server::SeedSampleWorld(*game_);
  server_->StartWritten();
  // From here on the clients sign in: the sample players are the world's own, made above.
  RequireIdProof(settings.sampleSignIn, settings.identityElsewhere);

  masterdataHash_ =
      MasterdataWorld::Publish(masterdataEntries, masterdataDigest, content, settings.server, appVersion_,
                               folder_ / "masterdata-published");
  // The game's content (its catalog and bundles) beside the master data, served by the same host;
  // a file copied by an earlier start is copied again only when the shipped one is newer.
  const std::filesystem::path assets = MasterdataBundle::SourceTreeFolder().parent_path() / "content";
  if (std::filesystem::exists(assets / "catalog.json")) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
      const std::filesystem::path to = content / entry.path().lexically_relative(assets);
      if (entry.is_directory()) {
        std::filesystem::create_directories(to);
      } else if (entry.is_regular_file()) {
        CopyWhenChanged(entry.path(), to);
      }
    }
  }
  PublishContentForClient(content, settings.server);
  Server::BoardMedia::Publish(Server::BoardMedia::SourceTreeFolder(), content);
  Server::BannerMedia::Publish(Server::BannerMedia::SourceTreeFolder(), content);
  // The board records name the media on this host.
  Server::BoardMedia::WriteBoardFile(Server::BoardMedia::SourceTreeFolder(), BoardDataFolder(), ContentUrl());

  // The remote-configuration document names the bundle's hash for this version.
  status_.open = settings.serverOpen;
  minimumClientVersion_ = settings.minimumClientVersion.empty() ? appVersion_ : settings.minimumClientVersion;
  PublishRemoteConfig();
  // The device services' check of the platform.
  remoteConfig_ = std::make_unique<lv::services::remoteconfig::LocalRemoteConfig>();

  functions_ = std::make_unique<lv::services::functions::LocalFunctionsService>(identity_.get());
  // The analytics function of the sign-in answers with nothing.
  functions_->RegisterHandler(std::string(kLogEventFunction),
                              [](const auto&, const auto&) { return boost::json::value(nullptr); });
  // The voice server starts with the world, as its settings name it.
  voiceSettings_ = std::move(settings.voice);
  voiceServer_ = std::make_unique<lv::services::voice::LocalVoiceServer>(voiceSettings_);
  voiceChannels_ = std::make_unique<lv::services::voice::VoiceChannelHub>(*voiceServer_);
}

LocalWorld::~LocalWorld() {
  // The server outlives the identity its check asks.
  server_->SetIdCheck(nullptr);
  // The host first: its threads read the content folder.
  contentHost_.reset();
  game_.reset();
}

namespace {

// Removes what a write cut short left beside a file the world writes atomically (a temporary
// file ".<name>.tmp-<hex>").
void RemoveInterruptedWrites(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string prefix = "." + file.filename().string() + ".tmp-";
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
    std::filesystem::remove(entry.path(), ec);
    lv::engine::Debug::LogWarning("World: removed " + entry.path().string() + ", left by a write cut short");
  }
}

// "<file>.damaged-<UTC time>", unused.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::filesystem::path aside = file.string() + ".damaged-" + stamp;
  for (int n = 2; std::filesystem::exists(aside); ++n) aside = file.string() + ".damaged-" + stamp + "-" + std::to_string(n);
  return aside;
}

}  // namespace

void LocalWorld::OpenWorldStore(bool newWorld) {
  const std::filesystem::path stateFile = folder_ / std::string(kStateFileName);
  const std::filesystem::path storeFile = folder_ / std::string(kStoreFileName);
  RemoveInterruptedWrites(stateFile);
  RemoveInterruptedWrites(folder_ / "identity" / "users.json");
  // The identity's folder is made after the store's first world: with it there (and no state file
  // of earlier versions still to import), an empty store is a world lost, not a first start.
  std::vector<std::filesystem::path> worldSigns;
  if (!std::filesystem::exists(stateFile)) worldSigns.push_back(folder_ / "identity");
  gs::LocalServer::StoreStart start{};
  try {
    start = server_->OpenStore(storeFile, stateFile, worldSigns);
  } catch (const gs::StateFileError& damaged) {
    if (!newWorld) throw;
    // The file at fault goes aside (the store with its side files, which keep its name's
    // suffixes), and the world starts afresh.
    const bool storeDamaged = std::string_view(damaged.what()).find(storeFile.string()) != std::string_view::npos;
    if (storeDamaged) {
      const std::filesystem::path aside = AsideName(storeFile);
      const std::vector<std::filesystem::path> from = gs::LocalServer::StoreFiles(storeFile);
      const std::vector<std::filesystem::path> to = gs::LocalServer::StoreFiles(aside);
      for (std::size_t i = 0; i < from.size(); ++i) {
        if (!std::filesystem::exists(from[i])) continue;
        std::filesystem::rename(from[i], to[i]);
        if (i == 0) movedAside_.push_back(to[i]);
      }
    } else if (std::filesystem::exists(stateFile)) {
      const std::filesystem::path stateAside = AsideName(stateFile);
      std::filesystem::rename(stateFile, stateAside);
      movedAside_.push_back(stateAside);
    }
    std::string where;
    for (const auto& path : movedAside_) where += (where.empty() ? "" : ", ") + path.string();
    lv::engine::Debug::LogError(std::string("World: ") + damaged.what() + "; a new world starts, the old one is kept as " + where);
    start = server_->OpenStore(storeFile);
  }
  loadedSavedState_ = start != gs::LocalServer::StoreStart::Created;
  // The imported state file is kept beside the store, never read again. A start cut short after
  // its import finds it still there, with the store holding it.
  if (std::filesystem::exists(stateFile)) {
    std::filesystem::rename(stateFile, stateFile.string() + ".imported");
    if (start == gs::LocalServer::StoreStart::Imported) {
      lv::engine::Debug::Log("World: " + stateFile.string() + " read into " + storeFile.string() + ", kept as " +
                                 stateFile.string() + ".imported");
    }
  }
}

namespace {

// Moves a file and its side files (`from`, the file first) aside as "<file>.damaged-<UTC time>"
// with the same suffixes; where the file went.
std::filesystem::path MoveAside(const std::vector<std::filesystem::path>& from) {
  std::filesystem::path aside = AsideName(from.front());
  const std::string base = from.front().string();
  for (const std::filesystem::path& file : from) {
    if (!std::filesystem::exists(file)) continue;
    std::filesystem::rename(file, aside.string() + file.string().substr(base.size()));
  }
  return aside;
}

}  // namespace

void LocalWorld::OpenIdentity(const LocalWorldSettings& settings, bool worldBefore) {
  namespace id = lv::services::identity;
  const std::filesystem::path folder = folder_ / "identity";
  const std::filesystem::path storeFile = folder / "users.db";
  const std::filesystem::path keyFile = folder / "token-key";
  id::LocalIdentitySettings identitySettings;
  identitySettings.persist = settings.persist;
  if (settings.persist) identitySettings.storeFile = storeFile;
  deviceAccountClientId_ = settings.deviceAccountClientId;
  identitySettings.deviceAccountClientId = deviceAccountClientId_;
  identitySettings.durable = settings.durable;
  if (!settings.providerKey.empty()) {
    identitySettings.tokenIssuer = std::make_shared<id::ProviderTokenIssuer>(settings.providerKey);
  }
  // The key of the tokens the devices hold (kept beside the users): a world that has handed out
  // tokens needs the one it signed them with, else every guest would be a stranger to it. It has
  // when its store was there before this start or its identity has a store of this version (the key
  // is made with either); a world read from the state file of earlier versions had no key yet.
  std::string key;
  if (settings.persist) {
    const bool hasPlayers = worldBefore || std::filesystem::exists(storeFile);
    try {
      key = id::IdentityRoutes::LoadOrMakeKey(keyFile, !hasPlayers);
    } catch (const id::IdentityStoreError& lost) {
      if (!settings.newWorld) throw gs::StateFileError(lost.what());
      if (std::filesystem::exists(keyFile)) movedAside_.push_back(MoveAside({keyFile}));
      lv::engine::Debug::LogError(std::string("World: ") + lost.what() + "; a new key replaces it (--new-world)");
      key = id::IdentityRoutes::LoadOrMakeKey(keyFile, true);
    }
  }
  identitySettings.idTokenIssuer = std::make_shared<id::ProviderTokenIssuer>(key);
  try {
    identity_ = std::make_unique<id::LocalIdentityService>(identitySettings);
  } catch (const id::IdentityStoreError& damaged) {
    if (!settings.newWorld || damaged.File().empty()) throw gs::StateFileError(damaged.what());
    const bool store = damaged.File() == storeFile;
    const std::filesystem::path aside =
        MoveAside(store ? id::LocalIdentityService::StoreFiles(storeFile) : std::vector{damaged.File()});
    movedAside_.push_back(aside);
    lv::engine::Debug::LogError(std::string("World: ") + damaged.what() + "; the identity starts afresh, the old " +
                                "store is kept as " + aside.string());
    identity_ = std::make_unique<id::LocalIdentityService>(identitySettings);
  }
  id::IdentityRouteSettings routeSettings;
  routeSettings.signUpsPerHour = settings.signUpsPerHour;
  identityRoutes_ = std::make_unique<id::IdentityRoutes>(*identity_, key, routeSettings);
}

void LocalWorld::RequireIdProof(bool sampleSignIn, bool identityElsewhere) {
  // A custom id signs in, or is linked, only with the id token of the identity user it names (the
  // sample pair with none, on a developer's world); nothing the world issues proves a device id.
  lv::services::identity::LocalIdentityService* identity = identity_.get();
  server_->SetIdCheck([identity, sampleSignIn, identityElsewhere](bool device, const std::string& userId,
                                                                  const std::string& credential) {
    if (device) return false;
    if (sampleSignIn && Server::IsSamplePlayerId(userId)) return true;
    const std::optional<std::string> proven = identity->UserOfIdToken(credential, identityElsewhere);
    return proven && *proven == userId;
  });
}

lv::services::WorldServices LocalWorld::Services() {
  lv::services::WorldServices services;
  services.gameServer = server_.get();
  services.identity = identity_.get();
  services.functions = functions_.get();
  services.remoteConfig = remoteConfig_.get();
  services.providerTokens = identity_->TokenIssuer();
  services.deviceAccountClientId = deviceAccountClientId_;
  services.voiceServer = voiceServer_.get();
  services.voiceSettings = voiceSettings_;
  services.contentUrl = ContentUrl();
  services.contentHost = contentHost_.get();
  services.localDataOverlay = BoardDataFolder().string();
  return services;
}

lv::services::net::HttpRoutes LocalWorld::Routes() {
  lv::services::net::HttpRoutes routes;
  identityRoutes_->AddTo(routes);
  lv::services::identity::IdentityRoutes* identity = identityRoutes_.get();
  lv::services::functions::AddFunctionsRoutes(
      routes, *functions_, [identity](std::string_view token) { return identity->UserOfIdToken(token); });
  lv::services::remoteconfig::AddRemoteConfigRoutes(routes, *remoteConfig_);
  lv::services::voice::AddVoiceRoutes(routes, *voiceServer_);
  routes.SetSocketExtension(lv::services::voice::VoiceSocketExtension(*voiceChannels_));
  // What a device needs to know besides the game server: the content host, the device account's
  // client id and the voice service's address (never its key).
  routes.Add("GET", std::string(kDiscoveryPath), [this](const lv::services::net::HttpServerRequest&) {
    boost::json::object voice;
    voice["server"] = voiceSettings_.server;
    voice["domain"] = voiceSettings_.domain;
    voice["issuer"] = voiceSettings_.issuer;
    boost::json::object body;
    body["contentUrl"] = ContentUrl();
    body["deviceAccountClientId"] = deviceAccountClientId_;
    body["voice"] = voice;
    return lv::services::net::HttpServerReply{200, "application/json", boost::json::serialize(body), {}};
  });
  return routes;
}

std::string LocalWorld::AssetPath(const std::string& server) const {
  return server + "/" + appVersion_ + "/" + kAssetFolder;
}

void LocalWorld::PublishContentForClient(const std::filesystem::path& content, const std::string& server) {
  if (!std::filesystem::exists(content / "catalog.json")) return;
  // The client asks for every file below "/Asset/" + the document's asset path + "/" + its platform,
  // by the file's own name, and for the size manifest beside that folder.
  const std::filesystem::path root = content / std::string(kClientAssetFolder) / AssetPath(server);
  const std::filesystem::path platform = root / std::string(kClientPlatform);
  std::filesystem::create_directories(platform);
  CopyWhenChanged(content / "catalog.json", platform / "catalog.json");
  if (std::filesystem::exists(content / "catalog.hash")) CopyWhenChanged(content / "catalog.hash", platform / "catalog.hash");
  if (std::filesystem::exists(content / "bundle_sizes.json")) {
    CopyWhenChanged(content / "bundle_sizes.json", root / (std::string(kClientPlatform) + "_BundleSize.json"));
  }
  if (!std::filesystem::is_directory(content / "bundles")) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "bundles")) {
    if (entry.is_regular_file()) CopyWhenChanged(entry.path(), platform / entry.path().filename());
  }
}

void LocalWorld::PublishRemoteConfig() {
  boost::json::object status;
  status["open"] = status_.open;
  status["message_en"] = status_.messageEn;
  status["message_th"] = status_.messageTh;
  boost::json::object production;
  production["asset"] = boost::json::object{{appVersion_, kAssetFolder}};
  production["status"] = status;
  production["version"] = boost::json::object{{"Android", minimumClientVersion_}};
  production["masterdata"] = boost::json::object{{appVersion_, masterdataHash_}};
  // The test environment is never read by the client: it names nothing that works.
  boost::json::object test = production;
  test["status"] = boost::json::object{{"open", false}};
  test["masterdata"] = boost::json::object{};
  boost::json::object data;
  data["production"] = production;
  data["test"] = test;
  boost::json::object document;
  document["Success"] = true;
  document["Code"] = 0;
  document["Data"] = data;
  const std::filesystem::path file = folder_ / std::string(kContentFolderName) / std::string(kRemoteConfigPath);
  std::filesystem::create_directories(file.parent_path());
  lv::engine::File::WriteAllTextIfChanged(file, boost::json::serialize(document));
}

std::string LocalWorld::RemoteConfigUrl() const { return ContentUrl() + "/" + std::string(kRemoteConfigPath); }

void LocalWorld::SetServerStatus(WorldServerStatus status) {
  status_ = std::move(status);
  PublishRemoteConfig();
}

void LocalWorld::SetMinimumClientVersion(std::string version) {
  minimumClientVersion_ = std::move(version);
  PublishRemoteConfig();
}

void LocalWorld::SetRemoteConfigUnreachable(bool unreachable) {
  if (!unreachable) {
    contentHost_->ClearFaults();
    return;
  }
  lv::services::content::HostFault fault;
  fault.kind = lv::services::content::HostFault::Kind::Status;
  fault.status = 503;
  fault.times = -1;
  contentHost_->AddFault(std::string(kRemoteConfigPath), fault);
}

void LocalWorld::SetContentDownloadFailing(bool failing) {
  if (!failing) {
    contentHost_->ClearFaults();
    return;
  }
  // Every bundle, where the content's own layout keeps it and where the client asks for it.
  const std::filesystem::path content = folder_ / std::string(kContentFolderName);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".bundle") continue;
    lv::services::content::HostFault refused;
    refused.kind = lv::services::content::HostFault::Kind::Status;
    refused.status = 403;
    refused.times = -1;
    contentHost_->AddFault(std::filesystem::relative(entry.path(), content).generic_string(), refused);
  }
}

std::filesystem::path LocalWorld::BoardDataFolder() const { return folder_ / "resources"; }

std::string LocalWorld::ContentUrl() const {
  std::string url = publicContentUrl_.empty() ? contentHost_->BaseUrl() : publicContentUrl_;
  if (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace Lumaville
