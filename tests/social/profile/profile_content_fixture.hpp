#pragma once
// The profile against the embedded world with the world's content as well: a content host over the
// world's content folder, a content system caching into the test's folder with the profile's
// bundles (its atlas, its templates) brought in, the profile's templates registered and a local
// save store; on request the game database loaded from the world's master data.
#include <optional>
#include <string>

#include "content/sprite_loader.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "engine/prefab_registry.hpp"
#include "profile_fixture.hpp"
#include "server/masterdata_world.hpp"
#include "services/content/content_system.hpp"
#include "services/content/local_content_host.hpp"
#include "social/profile/base_profile_component.hpp"
#include "social/profile/selection_popup.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "engine/scene.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::profile_test {

class ProfileContentFixture : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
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
    for (const char* tag : {"g_Profile", "g_Prefabs"}) {
      auto download = system->DownloadDependencies(tag);
      ASSERT_TRUE(Done(download));
      ASSERT_TRUE(download.Succeeded()) << download.ErrorText();
      download.Release();
    }
    lv::engine::PrefabRegistry::ClearForTests();
    Profile::SelectionPopup::RegisterTemplates();
    saveStore.emplace(cacheDir.Path());  // a tap's sound reads the sound settings
  }
  void TearDown() override {
    if (databaseLoaded) {
      GameDatabase::ResetForTests();
      GameDatabaseHooks::ResetForTests();
    }
    lv::engine::PrefabRegistry::ClearForTests();
    SpriteLoader::ResetForTests();
    saveStore.reset();
    ProfileFixture::TearDown();
    system.reset();
    host.reset();
  }

  // The world's master data and the client's game database loaded from it (with the data files).
  void LoadGameDatabase() {
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    auto download = system->DownloadDependencies("g_Data");
    ASSERT_TRUE(Done(download));
    download.Release();
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    databaseLoaded = true;
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
  }

  // The account shown as the profile on screen (the own data read as the player state holds it).
  void ShowProfile(const std::string& userId) {
    std::optional<AccountBulk> account = Await(NetworkService::GetAccount(userId));
    ASSERT_TRUE(account);
    account->Initialize();
    TargetProfileData::SetData(std::move(*account), nullptr);
    TargetProfileData::Initialize();
    if (TargetProfileData::IsSelf()) TargetProfileData::InitSelfData();
  }
  // The scene "UserProfile" (registered on the test's scenes) loaded beside the test's one and filled
  // for the account; null when it did not load.
  Profile::UserProfileScene* OpenProfileScreen(const std::string& userId) {
    std::optional<AccountBulk> account = Await(NetworkService::GetAccount(userId));
    EXPECT_TRUE(account);
    if (!account) return nullptr;
    account->Initialize();
    TargetProfileData::SetData(std::move(*account), nullptr);
    auto load = scenes->LoadScene("UserProfile", lv::engine::LoadSceneMode::Additive);
    EXPECT_TRUE(TickUntilReal([&load] { return load->isDone(); }));
    lv::engine::Scene* scene = scenes->GetSceneByName("UserProfile");
    EXPECT_NE(scene, nullptr);
    if (scene == nullptr) return nullptr;
    auto* profile = scene->GetRootGameObjects().front()->GetComponent<Profile::UserProfileScene>();
    profile->PreInitailize();
    EXPECT_TRUE(TickUntilReal([profile] { return profile->IsInitialized(); }));
    return profile;
  }
  // The component initialised and filled, as the profile scene does.
  void Fill(Profile::BaseProfileComponent* component) {
    auto init = component->InitializeAsync();
    ASSERT_TRUE(Completed(init));
    init.GetResult();
    auto set = component->SetValueAsync();
    ASSERT_TRUE(Completed(set));
    set.GetResult();
  }
  // The profile the world holds for the account.
  boost::json::object StoredProfile(const std::string& userId) {
    const boost::json::object metadata = boost::json::parse(server.AdminGetAccount(userId)->User.Metadata).as_object();
    const boost::json::value* profile = metadata.if_contains("profile");
    return profile && profile->is_object() ? profile->as_object() : boost::json::object();
  }

  template <class Handle>
  bool Done(const Handle& handle) {
    return TickUntilReal([&handle] { return handle.IsDone(); });
  }
  template <class T>
  bool Completed(const lv::engine::Task<T>& task) {
    return TickUntilReal([&task] { return task.IsCompleted(); });
  }

  lv::test::TempDataDir cacheDir;
  std::optional<lv::services::content::LocalContentHost> host;
  std::optional<lv::services::content::ContentSystem> system;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  bool databaseLoaded = false;
};

}  // namespace Lumaville::profile_test
