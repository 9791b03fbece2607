#pragma once
// The client's request road against the embedded world: the world's features on a server seeded
// with the shipped master data, the signed-in player set up, the server's clock, the local save
// store and a frame loop's scenes with the main scene loaded (the navigator's panels open over it).
// IdentityWorldFixture adds the device's identity service with a guest signed in, and the player
// adapter of the player hub.
#include <memory>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "engine/scene_manager.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/network_player_server.hpp"
#include "net/realtime/network_service.hpp"
#include "net/request_road_fixture.hpp"
#include "player/player_data.hpp"
#include "player/player_server.hpp"
#include "server/masterdata_world.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"
#include "services/functions/local_functions.hpp"
#include "services/identity/local_identity_service.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::test {

class ClientWorldFixture : public lv::test::RequestRoadFixture {
 protected:
  ClientWorldFixture() {
    NetworkService::ResetFacadeForTests();
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    world = std::make_unique<Server::World>(server, Server::WorldRules::Load(Server::WorldRules::SourceTreeFile()));
    Server::AddFeatures(*world);
    world->Install();
    world->SetUpAccount(session.UserId);
    NetworkService::nakamaService().SetSocketLogout(nullptr);
    saveStore.emplace(dataDir.Path());
    PlayerData::UserId = session.UserId;
    Await(NetworkService::SyncServerTime());  // the player record's times are read on the server's clock
    scenes.emplace(loop_);
    scenes->RegisterScene("MainGame", [](lv::engine::Scene&) {});
    scenes->RegisterScene("Splash", [](lv::engine::Scene&) {});
    auto load = scenes->LoadScene("MainGame");
    EXPECT_TRUE(TickUntilReal([&load] { return load->isDone(); }));
  }
  void TearDown() override {
    NetworkService::ResetFacadeForTests();
    NetworkService::nakamaService().SetAccount(std::nullopt);
    PlayerData::ResetForTests();
    LocalizationSystem::ResetForTests();
    world.reset();
    scenes.reset();
    saveStore.reset();
    RequestRoadFixture::TearDown();
  }
  // The same texts in both languages.
  static void Texts(const LocalizationSystem::Table& texts) {
    for (auto language : {lv::engine::SystemLanguage::Thai, lv::engine::SystemLanguage::English}) {
      LocalizationSystem::SetTable(language, texts);
    }
  }

  std::unique_ptr<Server::World> world;
  lv::test::TempDataDir dataDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  std::optional<lv::engine::SceneManager> scenes;
};

class IdentityWorldFixture : public ClientWorldFixture {
 protected:
  static lv::services::identity::LocalIdentitySettings MemoryOnly() {
    lv::services::identity::LocalIdentitySettings settings;
    settings.persist = false;
    return settings;
  }

  IdentityWorldFixture() : ids(MemoryOnly()), cloud(&ids) {
    cloud.RegisterHandler("onCall-logEvent", [](const auto&, const auto&) { return boost::json::value(nullptr); });
    FirebasePlatform platform;
    platform.identity = &ids;
    platform.functions = &cloud;
    FirebasePlatform::Install(platform);
    NetworkService::firebaseService().InitializeFirebaseService();
    EXPECT_TRUE(Await(ids.SignInAnonymouslyAsync()).User != nullptr) << "a guest";
    PlayerServer::Set(std::make_shared<NetworkPlayerServer>());
  }
  void TearDown() override {
    PlayerServer::ResetForTests();
    FirebasePlatform::ResetForTests();
    ClientWorldFixture::TearDown();
  }

  lv::services::identity::LocalIdentityService ids;
  lv::services::functions::LocalFunctionsService cloud;
};

}  // namespace Lumaville::test
