#pragma once
// LocalWorld: the embedded world the client starts against in process: the game server seeded
// from the master-data folder (its state kept in the data folder between runs) and playing the
// game's server side (Server::World: the procedures and the set-up of new accounts), the bundle
// published on a loopback content host beside the game's content catalog and bundles, the remote
// configuration that names its hash, the local identity and cloud-functions services, and the voice
// server. A client reaches them through Services(); what belongs to its own device (its facts,
// crash reports, reachability, sign-in providers and voice client) it builds itself
// (DeviceEnvironment).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/content/local_content_host.hpp"
#include "services/functions/local_functions.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/identity/identity_routes.hpp"
#include "services/identity/local_identity_service.hpp"
#include "services/net/http_routes.hpp"
#include "services/remoteconfig/local_remote_config.hpp"
#include "services/voice/voice_settings.hpp"
#include "services/world_services.hpp"

namespace lv::services::voice {
class LocalVoiceServer;
class VoiceChannelHub;
}  // namespace lv::services::voice

namespace Lumaville {

namespace Server {
class World;
}

struct LocalWorldSettings {
  // The master-data sources (<collection>/<key>.json); empty: the shipped folder of the tree.
  std::filesystem::path masterdataFolder;
  // Where the world keeps its server state and published content; empty: "world" below the
  // persistent data folder.
  std::filesystem::path folder;
  // The application version the bundle is published for; empty: the running application's.
  std::string appVersion;
  // The server name the bundle is published under (the client reads it as its server string).
  std::string server = "production";
  // The world's rules (Server::WorldRules); empty: the shipped file of the tree.
  std::filesystem::path rulesFile;
  // False: the server keeps its state in memory only.
  bool persist = true;
  // The store's commits are synced to the disk (they survive a power loss of the machine, for a
  // few milliseconds each), not to its log only (they survive a kill of the process).
  bool durable = false;
  // A store or state file that cannot be read is moved aside, with its side files, beside itself
  // ("<name>.damaged-<time>"), and the world starts afresh, logging where the old one went.
  // Without it such a file stops the world (a StateFileError naming the file and the fault).
  bool newWorld = false;
  // The world's store when it is not the SQLite file in its folder (the world process's
  // `--store postgresql://...`): opens it on the server, as LocalServer::OpenStore opens the file,
  // and says whether it held a world; empty: the file. The folder still holds the identity and the
  // published content.
  std::function<lv::services::gameserver::LocalServer::StoreStart(lv::services::gameserver::LocalServer&)> openStore;
  // Told, besides the log, what the operator has to see of the store at once (acknowledged
  // commits found missing at the start, a write refused because the disk is full); called on the
  // thread that met it (LocalServerSettings::storeNotice).
  std::function<void(const std::string&)> storeNotice;
  // The remote configuration's server status and the lowest client version it allows ("Android";
  // empty: the application version the bundle is published for).
  bool serverOpen = true;
  std::string minimumClientVersion;
  // The voice-chat service's four settings: the local voice server answers as the address, domain
  // and issuer they name and accepts tokens signed with their key (without a key, none).
  lv::services::voice::VoiceOptions voice;
  // The web client id the game is registered under for the device-account sign-in: the identity
  // service accepts only id tokens issued to it.
  std::string deviceAccountClientId = "lumaville-web-client.local";
  // The key the devices' sign-in providers sign their tokens with, which the identity service
  // checks (a secret); empty: a random key of this run (only a device in this process can sign in
  // with a provider).
  std::string providerKey;
  // The key the in-app store signs its receipts with, which "iap_purchase" checks (a secret);
  // empty: the store's default key (services/iap/iap_receipt.hpp).
  std::string iapReceiptKey;
  // A developer's switch: the two married sample players (Server::IsSamplePlayerId) sign in by
  // their custom ids alone, with no credential. Without it nobody signs in as them: every custom
  // sign-in needs the id token of the identity user the id names.
  bool sampleSignIn = false;
  // The world is one of several processes on one store, whose identity's users another process
  // keeps (the world process's `--nats`): an id token this world's key signed proves its user here
  // also when this identity does not know the user (one it knows must be enabled).
  bool identityElsewhere = false;
  // At most this many new guests (anonymous sign-ups) from one address in any hour over the
  // network (IdentityRouteSettings::signUpsPerHour; 0: no limit).
  int signUpsPerHour = lv::services::identity::IdentityRouteSettings{}.signUpsPerHour;
  // The content host's port; 0: the last start's while it is free, or a free one. A port that is
  // not free stops the start.
  int contentPort = 0;
  // The content's address as clients reach it (the discovery answer, the remote configuration,
  // the board and banner records): a balancer in front of the content hosts of several world
  // processes, so that a client whose process went down still downloads from the others; empty:
  // this world's own host.
  std::string contentUrl;
};

// The server status the remote-configuration document publishes.
struct WorldServerStatus {
  bool open = true;
  std::string messageEn = "Lumaville is closed for maintenance. Please come back a little later.";
  std::string messageTh = "ลูมาวิลล์ปิดปรับปรุงชั่วคราว กรุณากลับมาใหม่อีกสักครู่";
};

// Another world runs on the folder (it holds the folder's lock): the message names the folder and
// that world's process.
class WorldFolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WorldFolderLock;

class LocalWorld {
 public:
  // The state file of earlier versions, read once into the store and then kept aside as
  // "<name>.imported".
  static constexpr std::string_view kStateFileName = "server-state.json";
  // The server's store (SQLite, with its "-wal" and "-shm" side files).
  static constexpr std::string_view kStoreFileName = "server-state.db";
  static constexpr std::string_view kContentFolderName = "content";
  // The folder's lock, held (flock) while a world runs on it, and naming that world's process.
  static constexpr std::string_view kLockFileName = "world.lock";
  // Where the content host serves the remote-configuration document (below its root).
  static constexpr std::string_view kRemoteConfigPath = "v2/rpc/game_configs";
  // The folder (below the host's root) of the content as the client downloads it: the document's
  // asset path, then the platform's folder of the catalog and bundles and its size manifest.
  static constexpr std::string_view kClientAssetFolder = "Asset";
  static constexpr std::string_view kClientPlatform = "Android";

  // Builds the world: loads the saved server state (when persisting), seeds the master data,
  // publishes the bundle, starts the content host and installs the game's server side.
  // Bad master data or rules, an unreadable state file or a host that cannot start throw. A
  // persisting world locks its folder for its life ("world.lock", which names its process): a
  // folder another world holds throws WorldFolderInUse, before anything in it is read.
  explicit LocalWorld(LocalWorldSettings settings = {});
  ~LocalWorld();
  LocalWorld(const LocalWorld&) = delete;
  LocalWorld& operator=(const LocalWorld&) = delete;

  lv::services::gameserver::LocalServer& Server() { return *server_; }
  // The game's server side installed on Server().
  Lumaville::Server::World& Game() { return *game_; }
  lv::services::identity::LocalIdentityService& Identity() { return *identity_; }
  lv::services::functions::LocalFunctionsService& Functions() { return *functions_; }
  lv::services::remoteconfig::LocalRemoteConfig& RemoteConfig() { return *remoteConfig_; }
  lv::services::content::LocalContentHost& ContentHost() { return *contentHost_; }
  const std::string& DeviceAccountClientId() const { return deviceAccountClientId_; }
  // The voice server that starts with the world.
  lv::services::voice::LocalVoiceServer& VoiceServer() { return *voiceServer_; }
  const lv::services::voice::VoiceOptions& VoiceSettings() const { return voiceSettings_; }
  // The voice channels of the devices that reach the world over the network (its realtime socket's
  // voice operations, which Routes() carries).
  lv::services::voice::VoiceChannelHub& VoiceChannels() { return *voiceChannels_; }
  // The world's services as a client in this process reaches them.
  lv::services::WorldServices Services();
  // The world's plain HTTP endpoints for devices that reach it over the network: the identity's
  // sign-ins and token refresh, the cloud functions, the remote configuration, the voice log-in
  // and the realtime socket's voice channels, and the discovery of the content host and the voice service (kDiscoveryPath).
  lv::services::net::HttpRoutes Routes();
  static constexpr std::string_view kDiscoveryPath = "/world/v1/services";

  // The content host's root address without the closing "/" (the client's content storage URL).
  std::string ContentUrl() const;
  // The folder of the client's local data files the world writes: "Data/GraphicBoardData.json",
  // the board records whose addresses name the board media on the content host (below "boards/").
  std::filesystem::path BoardDataFolder() const;
  // The remote-configuration document's address on the loopback host.
  std::string RemoteConfigUrl() const;
  // Publish a new document: the server status, the lowest client version ("Android").
  void SetServerStatus(WorldServerStatus status);
  void SetMinimumClientVersion(std::string version);
  // The document cannot be fetched (the host answers 503) until cleared.
  void SetRemoteConfigUnreachable(bool unreachable);
  // Every bundle of the game's content is refused (the host answers 403) until cleared.
  void SetContentDownloadFailing(bool failing);

  // The published bundle's hash (what the remote configuration names for AppVersion()).
  const std::string& MasterdataHash() const { return masterdataHash_; }
  const std::string& AppVersion() const { return appVersion_; }
  // The number of master-data objects written to the server.
  std::size_t SeededObjects() const { return seededObjects_; }
  // True when the server's state came from the store or the state file of an earlier run.
  bool LoadedSavedState() const { return loadedSavedState_; }
  // Where the damaged store or state file (or the identity's store or token key) went when
  // `newWorld` moved it aside (else empty).
  const std::vector<std::filesystem::path>& MovedAside() const { return movedAside_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  // Opens the server's store in the folder, importing the state file of earlier versions.
  void OpenWorldStore(bool newWorld);
  // Opens the identity: its store, the key of its tokens and its routes. worldBefore: the world's
  // store held a world before this start.
  void OpenIdentity(const LocalWorldSettings& settings, bool worldBefore);
  // Makes the server take a custom id only with the id token of the identity user it names (the
  // sample pair with none when `sampleSignIn`), and no device id.
  void RequireIdProof(bool sampleSignIn, bool identityElsewhere);
  // Writes the remote-configuration document the host serves.
  void PublishRemoteConfig();
  // The asset path the document names for the world's version ("<server>/<version>/<sub-folder>").
  std::string AssetPath(const std::string& server) const;
  // Copies the content's catalog, bundles and size manifest below kClientAssetFolder.
  void PublishContentForClient(const std::filesystem::path& content, const std::string& server);

  // First: it is let go last, once everything the world wrote in the folder is closed.
  std::unique_ptr<WorldFolderLock> folderLock_;
  std::filesystem::path folder_;
  // LocalWorldSettings::contentUrl.
  std::string publicContentUrl_;
  std::string appVersion_;
  std::string masterdataHash_;
  WorldServerStatus status_;
  std::string minimumClientVersion_;
  std::size_t seededObjects_ = 0;
  bool loadedSavedState_ = false;
  std::vector<std::filesystem::path> movedAside_;
  std::unique_ptr<lv::services::gameserver::LocalServer> server_;
  std::unique_ptr<Lumaville::Server::World> game_;  // after server_: it leaves the server first
  std::unique_ptr<lv::services::identity::LocalIdentityService> identity_;
  std::unique_ptr<lv::services::identity::IdentityRoutes> identityRoutes_;
  std::unique_ptr<lv::services::functions::LocalFunctionsService> functions_;
  std::unique_ptr<lv::services::remoteconfig::LocalRemoteConfig> remoteConfig_;
  std::unique_ptr<lv::services::content::LocalContentHost> contentHost_;
  std::string deviceAccountClientId_;
  lv::services::voice::VoiceOptions voiceSettings_;
  std::unique_ptr<lv::services::voice::LocalVoiceServer> voiceServer_;
  std::unique_ptr<lv::services::voice::VoiceChannelHub> voiceChannels_;  // after voiceServer_: it checks with it
};

}  // namespace Lumaville
