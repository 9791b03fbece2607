#include "app/client_wiring.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/client_environment.hpp"
#include "app/client_player_load_steps.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/setting_manager.hpp"
#include "app/startup_sequence.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "content/addressable_helper.hpp"
#include "core/config.hpp"
#include "core/content_hooks.hpp"
#include "core/ui_framework_hooks.hpp"
#include "data/game_database.hpp"
#include "data/json_conventions.hpp"
#include "data/masterdata_checker.hpp"
#include "data/npc_data_container.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_mail_server.hpp"
#include "net/network_environment.hpp"
#include "net/network_request_execute.hpp"
#include "net/network_community_parts.hpp"
#include "net/network_player_server.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/network_service.hpp"
#include "net/social_server_installer.hpp"
#include "player/local_save_manager.hpp"
#include "player/mail.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/effects/vfx_templates.hpp"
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

// The display name stored with the NPC's current skin in the current language ("" for none).
std::string NpcSkinName(std::string_view npcId) {
  const NpcDataContainer& npcs = GameDatabase::Instance().NpcDataContainer();
  return npcs.GetNpcNameBySkin(npcs.GetcharacterSkinId(npcId));
}

}  // namespace

// Each line fills the slot named in its comment; docs/architecture.md keeps the same list.
void WireClient(const ClientEnvironment& env) {
  // The process-wide JSON rules, the texts, the navigator and content: everything after uses them.
  InitializeJsonConverter();                                                 // the JSON conventions
  SettingManager::InstallHooks();                                            // LocalizationHooks language
  LocalizationSystem::InstallHooks();                                        // LocalizationHooks text lookup
  SceneNavigator::InstallHooks();                                            // NavigationHooks
  SceneNavigator::SetGameRestarter(&GameDatabaseAppHooks::RestartAtSplash);  // SceneNavigator restarter
  ContentHooks::SetPrefabLoader(&LoadPrefabFromContent);                     // ContentHooks template loader
  ContentHooks::SetHandleReleaser([](std::string_view key) { AddressableHelper::Release(key); });  // releaser
  UiFrameworkHooks::SetParticleReturner(
      [](lv::engine::GameObject* particle, float delay) { ParticleFactory::ReturnParticle(particle, delay); });  // returner
  VfxTemplates::Register();  // the effect templates the content names
  Orvenic::Hollowmere::Avatar::MaskPartAvatar::RegisterBlitShader();  // Graphics avatar part blit shader

  // The platform services of the sign-in and the reports.
  FirebasePlatform platform;
  platform.identity = env.identity;
  platform.functions = env.functions;
  platform.crashReporter = env.crashReporter.get();
  platform.deviceInfo = env.deviceInfo;
  FirebasePlatform::Install(platform);                      // FirebasePlatform
  NetworkService::firebaseService().InitializeFirebaseService();
  NetworkEnvironment::SetReachability(env.reachability);    // NetworkEnvironment reachability
  NetworkEnvironment::SetCrashReporter(env.crashReporter);  // NetworkEnvironment crash reporter

  // The game server's client (its session holder reads the saved tokens from the local store).
  LocalSaveManager::Instance().Initialize();
  NakamaService& nakama = NetworkService::nakamaService();
  nakama.Init(kServerScheme, kServerHost, kServerPort, *env.gameServer);  // NakamaService client
  nakama.requestExecute().InitializeJsonConverter();
  NetworkService::InstallSessionRestore();  // NetworkService session restorer
  NetworkService::InstallStorageHooks();    // ConfigStorage reader

  // The master data: the content host's address, the published version, the database's load.
  ConfigSettings settings = Config::Settings();
  settings.commonFileStorageUrl = env.contentUrl;
  Config::SetSettings(settings);  // Config content storage address
  MasterdataChecker::SetVersionLookup(MasterdataChecker::RemoteConfigLookup(*env.remoteConfig));  // version lookup
  GameDatabaseStorage::InstallHooks();           // GameDatabaseHooks storage reader
  GameDatabaseAppHooks::Install(env.analytics);  // GameDatabaseHooks progress, restart, event
  LocalizationSystem::SetNpcSkinNameLookup(&NpcSkinName);  // LocalizationSystem NPC skin name

  // The player: its servers, its state as the data layer reads it, and its load.
  PlayerServer::Set(std::make_shared<NetworkPlayerServer>());          // PlayerServer
  SocialServerInstaller::Install();                                    // SocialServices::Server
  MailServer::Set(std::make_shared<NetworkMailServer>());              // MailServer
  PlayerData::InstallPlayerStateHooks();                               // PlayerStateHooks
  NetworkCommunityParts::Install();                                    // SocialServices::CommunityParts
  PlayerSocial::Install();                                             // the player's social components
  PlayerHub::SetLoadStep("SubscribeRestart", &ClientPlayerLoadSteps::SubscribeRestart);  // PlayerHub load step
  StartupSequence::SetPlayerLoader(&PlayerHub::Init);                  // StartupSequence player loader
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
