#include "app/client_wiring.hpp"

#include <memory>
#include <optional>
#include <string_view>

#include "app/client_environment.hpp"
#include "app/client_player_load_steps.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/setting_manager.hpp"
#include "app/startup_sequence.hpp"
#include "content/addressable_helper.hpp"
#include "core/config.hpp"
#include "core/content_hooks.hpp"
#include "core/network_ui_hooks.hpp"
#include "data/json_conventions.hpp"
#include "data/masterdata_checker.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/network_request_execute.hpp"
#include "net/player_server_installer.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/network_service.hpp"
#include "net/social_server_installer.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {

// The in-process server answers on this address; nothing listens there, the client calls the
// backend object directly.
constexpr const char* kServerScheme = "http";
constexpr const char* kServerHost = "127.0.0.1";
constexpr int kServerPort = 7350;

lv::engine::GameObject* LoadPrefabFromContent(std::string_view path, std::string_view key, bool keepHandle) {
  return AddressableHelper::LoadAssetSyncWithExtension<lv::engine::GameObject>(
      std::string(path), std::string(key), AddressableHelper::PrefabExtension, keepHandle);
}

}  // namespace

void WireClient(const ClientEnvironment& env) {
  // The process-wide JSON rules and the texts: everything after reads through them.
  InitializeJsonConverter();                  // JSON records' conventions      <- data
  SettingManager::InstallHooks();             // LocalizationHooks language     <- SettingManager
  LocalizationSystem::InstallHooks();         // LocalizationHooks text lookup  <- LocalizationSystem
  SceneNavigator::InstallHooks();             // NetworkUiHooks alert presenter, NavigationHooks node closer <- SceneNavigator
  NetworkUiHooks::SetGameRestarter(&GameDatabaseAppHooks::RestartAtSplash);  // the one restart path
  ContentHooks::SetPrefabLoader(&LoadPrefabFromContent);                     // <- AddressableHelper
  ContentHooks::SetHandleReleaser([](std::string_view key) { AddressableHelper::Release(key); });

  // The platform services of sign-in and reports.
  FirebasePlatform platform;
  platform.identity = env.identity;
  platform.functions = env.functions;
  platform.crashReporter = env.crashReporter.get();
  platform.deviceInfo = env.deviceInfo;
  FirebasePlatform::Install(platform);                             // FirebasePlatform <- the environment
  NetworkService::firebaseService().InitializeFirebaseService();
  NetworkEnvironment::SetReachability(env.reachability);           // <- the environment
  NetworkEnvironment::SetCrashReporter(env.crashReporter);         // <- the environment

  // The game server's client (its session holder reads the saved tokens from the local store).
  LocalSaveManager::Instance().Initialize();
  NakamaService& nakama = NetworkService::nakamaService();
  nakama.Init(kServerScheme, kServerHost, kServerPort, *env.gameServer);  // NakamaService client <- the backend
  nakama.requestExecute().InitializeJsonConverter();
  NetworkService::InstallSessionRestore();     // NetworkService session restorer <- RestoreSavedSession
  NetworkService::InstallStorageHooks();       // ConfigStorage reader <- NetworkService::ReadStorageObjectValueAsync

  // The master data: the content host's address, the published version, and the database's load.
  ConfigSettings settings = Config::Settings();
  settings.commonFileStorageUrl = env.contentUrl;
  Config::SetSettings(settings);                                                       // <- the environment
  MasterdataChecker::SetVersionLookup(MasterdataChecker::RemoteConfigLookup(*env.remoteConfig));
  GameDatabaseStorage::InstallHooks();         // GameDatabaseHooks storage reader <- GameDatabaseStorage
  GameDatabaseAppHooks::Install(env.analytics);  // GameDatabaseHooks progress, alert, restart, event <- app

  // The player: its server, its state as the data layer reads it, and its load.
  PlayerServerInstaller::Install();            // PlayerServer <- NetworkPlayerServer
  SocialServerInstaller::Install();            // SocialServices::Server <- NetworkSocialServer
  PlayerData::InstallPlayerStateHooks();       // PlayerStateHooks <- PlayerData
  PlayerSocial::Install();                     // the player's social components <- PlayerSocial
  PlayerHub::SetLoadSteps(std::make_shared<ClientPlayerLoadSteps>());  // PlayerHub load steps <- app
  StartupSequence::SetPlayerLoader(&PlayerHub::Init);                  // the start-up's player step <- PlayerHub
}

void UnwireClient() {
  NakamaService& nakama = NetworkService::nakamaService();
  nakama.ResetSession();
  NetworkService::SetSession(std::nullopt);
  NakamaService::Reset();
  NetworkEnvironment::SetReachability(nullptr);
  NetworkEnvironment::SetCrashReporter(nullptr);
  MasterdataChecker::SetVersionLookup(nullptr);
  FirebasePlatform::Install(FirebasePlatform());
}

}  // namespace Lumaville
