#pragma once
// The client against the embedded world with the world's content running (the screens load their
// sprites from it) and, on request, the game database loaded from the world's master data.
#include <optional>

#include "app/settings/client_world_fixture.hpp"
#include "content/sprite_loader.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "services/content/content_system.hpp"
#include "services/content/local_content_host.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville::test {

class EventWorldFixture : public ClientWorldFixture {
 protected:
  void SetUp() override {
    ClientWorldFixture::SetUp();
    namespace content = lv::services::content;
    host.emplace(content::LocalContentHost::DefaultFolder());
    content::ContentSettings settings;
    settings.remoteUrl = host->BaseUrl();
    settings.cacheFolder = cacheDir.Path() / "content";
    system.emplace(settings, loop_);
    ASSERT_TRUE(Done(system->Initialize()));
    auto update = system->UpdateCatalogs();
    ASSERT_TRUE(Done(update));
    ASSERT_TRUE(update.Succeeded()) << update.ErrorText();
    update.Release();
  }
  void TearDown() override {
    if (databaseLoaded) {
      GameDatabase::ResetForTests();
      GameDatabaseHooks::ResetForTests();
    }
    SpriteLoader::ResetForTests();
    ClientWorldFixture::TearDown();
    system.reset();
    host.reset();
  }

  // The client's game database loaded from the world's master data.
  void LoadGameDatabase() {
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    databaseLoaded = true;
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
  }

  template <class Handle>
  bool Done(const Handle& handle) {
    return TickUntilReal([&handle] { return handle.IsDone(); });
  }

  lv::test::TempDataDir cacheDir;
  std::optional<lv::services::content::LocalContentHost> host;
  std::optional<lv::services::content::ContentSystem> system;
  bool databaseLoaded = false;
};

}  // namespace Lumaville::test
