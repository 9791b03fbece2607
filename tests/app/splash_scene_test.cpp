// The splash scene against the embedded world in a temp data folder, wired as the application
// wires it: a first run chooses its language over the pre-load texts, passes the checks, confirms
// the download and reaches the start scene; a second run asks neither; each stopping alert of the
// checks and the refused bundles end the splash where the player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/client_wiring.hpp"
#include "app/remote_config_manager.hpp"
#include "app/setting_manager.hpp"
#include "app/splash_scene_manager.hpp"
#include "content/addressable_helper.hpp"
#include "core/config.hpp"
#include "core/localization_hooks.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "services/content/local_content_host.hpp"
#include "road_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "app/device_environment.hpp"

namespace Lumaville::splash_scene_test {
namespace {

using Language = lv::engine::SystemLanguage;
using eDownloadResult = AddressableUpdateDependencyCache::eDownloadResult;
namespace content = lv::services::content;

class SplashSceneTest : public test::RoadFixture {
 protected:
  // One start of the client's splash: the wiring, the content system over the world's host and
  // the splash created and started in its scene.
  void Start() {
    steps.clear();
    environment = EnvironmentOf(world->Services(), *device, &analytics);
    WireClient(environment);
    // Stand-ins for the client's scenes: the splash is made here, the title is only reached.
    Scenes().RegisterScene("Splash", [](lv::engine::Scene&) {});
    Scenes().RegisterScene("StartGame", [](lv::engine::Scene&) { lv::engine::GameObject::Create("Title"); });
    content::ContentSettings contentSettings;
    contentSettings.remoteUrl = environment.contentUrl + "/";
    contentSettings.cacheFolder = dataDir.Path() / "content-cache";
    contentSystem = std::make_unique<content::ContentSystem>(contentSettings, Loop());
    Scenes().LoadScene("Splash");
    ASSERT_TRUE(WaitFor([this] { return Scenes().GetActiveScene()->name() == "Splash"; }));
    auto* object = lv::engine::GameObject::Create("Splash");
    // Kept across the start scene's load, so the test reads what the splash ended with.
    lv::engine::Object::DontDestroyOnLoad(object);
    splash = object->AddComponent<SplashSceneManager>();
    splash->CreateSplash();
    run.emplace(splash->StartSplash(NetworkService::RemoteConfigUrl()));
  }
  // The client exits: the next start reads its save store and settings again.
  void Stop() override {
    if (!contentSystem) return;
    run.reset();
    if (splash != nullptr) lv::engine::Object::Destroy(splash->gameObject());
    splash = nullptr;
    Tick();
    contentSystem.reset();
    UnwireClient();
    LocalSaveManager::ResetForTests();
    SettingManager::ResetForTests();
    AddressableHelper::ResetForTests();
    AddressableUpdateDependencyCache::ResetForTests();
    RemoteConfigManager::Instance().Reset();
    SceneNavigator::ResetForTests();
    lv::engine::Application::ResetForTests();
    lv::engine::Application::SetVersion(kAppVersion);
  }

  // Each new step label the splash showed.
  void Observe() override {
    if (splash != nullptr && (steps.empty() || steps.back() != splash->stepLabel)) steps.push_back(splash->stepLabel);
  }
  bool WaitForPopup() {
    return WaitFor([this] { return splash->alertPopup.IsShowing(); });
  }
  bool WaitForStartScene() {
    return WaitFor([this] { return Scenes().GetActiveScene()->name() == "StartGame"; });
  }
  // The first run's language popup: chooses the language.
  void ChooseLanguage(Language language) {
    ASSERT_TRUE(WaitFor([this] { return splash->languagePopup.IsActive(); }));
    for (auto& config : splash->languagePopup.languageButtonConfigs) {
      if (config.language == language) {
        ASSERT_TRUE(config.button.Click());
      }
    }
  }
  bool Showed(const std::string& label) const {
    for (const auto& step : steps) {
      if (step == label) return true;
    }
    return false;
  }

  std::unique_ptr<content::ContentSystem> contentSystem;
  SplashSceneManager* splash = nullptr;
  std::optional<lv::engine::Task<void>> run;
  std::vector<std::string> steps;
};

TEST_F(SplashSceneTest, AFirstRunChoosesItsLanguageConfirmsTheDownloadAndReachesTheStartScene) {
  Start();
  EXPECT_TRUE(splash->isFirstTimeInstall);
  ChooseLanguage(Language::English);
  EXPECT_FALSE(splash->languagePopup.closeButton.visible) << "the first choice cannot be closed away";
  EXPECT_EQ(splash->versionText, "Build Version : 0.1.0");
  ASSERT_TRUE(WaitForPopup());
  // The texts reloaded in the chosen language; the world's catalog needs a download.
  const auto& question = splash->alertPopup.alertPopupData();
  EXPECT_EQ(question.message.rfind("New content is ready to download (", 0), 0u) << question.message;
  EXPECT_EQ(question.confirm, "OK");
  EXPECT_EQ(question.cancel, "Cancel");
  EXPECT_FALSE(splash->alertPopup.IsCloseVisible());
  for (const char* step : {"Checking the device services...", "Reading the game configuration...",
                           "Checking the server...", "Checking the game version...", "Checking for new content..."}) {
    EXPECT_TRUE(Showed(step)) << step;
  }
  ASSERT_TRUE(splash->alertPopup.PressConfirm());
  ASSERT_TRUE(WaitForStartScene());
  ASSERT_TRUE(splash->updateResult.has_value());
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::DownloadSuccess);
  EXPECT_EQ(splash->progressText, "100%");
  EXPECT_TRUE(splash->preLocalizedDict.empty()) << "the start scene drops the pre-load texts";
  EXPECT_EQ(InitializeValues(), (std::vector<std::string>{"SplashScene", "DownloadSuccess"}));
  EXPECT_EQ(SettingManager::Instance().GetLanguage(), Language::English) << "the choice is stored";

  // The next start: no language choice and nothing more to download.
  Stop();
  Start();
  EXPECT_FALSE(splash->isFirstTimeInstall);
  ASSERT_TRUE(WaitForStartScene());
  EXPECT_FALSE(splash->languagePopup.IsActive());
  EXPECT_EQ(splash->alertPopup.ShowCount(), 0) << "nothing to confirm";
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::NoUpdate);
  EXPECT_TRUE(Showed("Checking for new content...")) << "the texts are English from the stored settings: " << ::testing::PrintToString(steps);
}

TEST_F(SplashSceneTest, TheStoppingAlertsOfTheChecksEndTheSplash) {
  struct Case {
    const char* name;
    std::function<void(LocalWorld&)> fault;
    std::string title;
    std::string message;
    std::string confirm;
    bool quits;
    bool opensStore;
  };
  const Case cases[] = {
      {"server closed", [](LocalWorld& w) { w.SetServerStatus(WorldServerStatus{false, "Closed for a while.", "ปิด"}); },
       "", "Closed for a while.", "OK", true, false},
      {"client too old", [](LocalWorld& w) { w.SetMinimumClientVersion("9.0.0"); }, "Update available",
       "A new version of Lumaville is out. Please update to keep playing.", "Update", true, true},
      {"configuration unreachable", [](LocalWorld& w) { w.SetRemoteConfigUnreachable(true); }, "",
       "Could not reach the game server. Please check your connection and open the game again.\n(02:FetchDataFailed)",
       "", false, false},
  };
  int worlds = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.fault(*world);
    Start();
    // The first case chooses English; the later ones start with the stored choice.
    if (splash->isFirstTimeInstall) ChooseLanguage(Language::English);
    ASSERT_TRUE(WaitForPopup());
    const auto& alert = splash->alertPopup.alertPopupData();
    EXPECT_EQ(alert.title, c.title);
    EXPECT_EQ(alert.message, c.message);
    EXPECT_EQ(alert.confirm, c.confirm);
    EXPECT_FALSE(splash->alertPopup.IsCloseVisible());
    EXPECT_FALSE(splash->alertPopup.IsCancelVisible());
    EXPECT_FALSE(splash->loadingPanelVisible) << "no content update after a stop";
    if (!c.confirm.empty()) {
      ASSERT_TRUE(splash->alertPopup.PressConfirm());
      EXPECT_TRUE(WaitFor([] { return lv::engine::Application::IsQuitRequested(); }));
    } else {
      Ticks(120);
      EXPECT_FALSE(lv::engine::Application::IsQuitRequested()) << "the alert stays";
      EXPECT_TRUE(splash->alertPopup.IsShowing());
      EXPECT_FALSE(splash->RetryingChecks()) << "a host that answers with a refusal is not asked again";
    }
    EXPECT_EQ(lv::engine::Application::IsQuitRequested(), c.quits);
    EXPECT_EQ(lv::engine::Application::OpenedUrls().size(), c.opensStore ? 1u : 0u);
    if (c.opensStore) {
      EXPECT_EQ(lv::engine::Application::OpenedUrls().front(), Config::StoreUrl());
    }
    EXPECT_NE(Scenes().GetActiveScene()->name(), "StartGame");
    Stop();
    // Every case starts against a world without faults.
    MakeWorld("world-" + std::to_string(++worlds));
  }
}

// The world's host goes down and comes back (a world process killed and started again): the
// splash says the game server cannot be reached, checks again with its alert up, and goes on by
// itself once the host answers.
TEST_F(SplashSceneTest, WhileTheHostGivesNoAnswerTheChecksRunAgainAndTheSplashGoesOnOnceItAnswers) {
  const int port = world->ContentHost().Port();
  const std::filesystem::path folder = world->ContentHost().Folder();
  world->ContentHost().Stop();
  Start();
  ChooseLanguage(Language::English);
  ASSERT_TRUE(WaitForPopup());
  EXPECT_EQ(splash->alertPopup.alertPopupData().message,
            "Could not reach the game server. Please check your connection and open the game again.\n(02:FetchDataFailed)");
  EXPECT_TRUE(splash->RetryingChecks());
  const int shows = splash->alertPopup.ShowCount();
  // Two more checks fail as the first did: the alert stays as it is, shown once.
  const auto checks = [this] {
    return std::count(steps.begin(), steps.end(), std::string("Reading the game configuration..."));
  };
  ASSERT_TRUE(WaitFor([&checks] { return checks() >= 3; })) << ::testing::PrintToString(steps);
  EXPECT_EQ(splash->alertPopup.ShowCount(), shows);
  EXPECT_TRUE(splash->alertPopup.IsShowing());

  content::LocalContentHost again(folder, port);
  ASSERT_TRUE(WaitFor([this] {
    return splash->alertPopup.IsShowing() &&
           splash->alertPopup.alertPopupData().message.rfind("New content is ready to download (", 0) == 0;
  }));
  EXPECT_FALSE(splash->RetryingChecks());
  ASSERT_TRUE(splash->alertPopup.PressConfirm());
  ASSERT_TRUE(WaitForStartScene());
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::DownloadSuccess);
  Stop();
}

TEST_F(SplashSceneTest, RefusedBundlesEndInTheContentFailureWithItsCause) {
  world->SetContentDownloadFailing(true);
  Start();
  ChooseLanguage(Language::English);
  ASSERT_TRUE(WaitForPopup());
  ASSERT_TRUE(splash->alertPopup.PressConfirm());
  ASSERT_TRUE(WaitFor([this] { return splash->updateResult.has_value() && splash->alertPopup.IsShowing(); }));
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::AssetNotExist);
  const auto& failure = splash->alertPopup.alertPopupData();
  EXPECT_EQ(failure.title, "Could not prepare the game content.");
  EXPECT_EQ(failure.message, "Could not prepare the game content.\nThe content could not be found on the server.");
  EXPECT_FALSE(splash->alertPopup.IsConfirmVisible());
  EXPECT_FALSE(splash->alertPopup.IsCloseVisible());
  EXPECT_EQ(InitializeValues().back(), "AssetNotExist");
  Ticks(60);
  EXPECT_NE(Scenes().GetActiveScene()->name(), "StartGame");
}

TEST_F(SplashSceneTest, AFirstRunKeepingTheCurrentLanguageShowsThaiTexts) {
  Start();
  ChooseLanguage(Language::Thai);
  ASSERT_TRUE(WaitForPopup());
  EXPECT_EQ(splash->alertPopup.alertPopupData().confirm, "ตกลง");
  EXPECT_EQ(SettingManager::Instance().GetLanguage(), Language::Thai);
  // Refused, the download ends the splash in the content failure.
  ASSERT_TRUE(splash->alertPopup.PressCancel());
  ASSERT_TRUE(WaitFor([this] { return splash->updateResult.has_value(); }));
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::RejectDownload);
  EXPECT_EQ(splash->alertPopup.alertPopupData().title, "ไม่สามารถเตรียมข้อมูลเกมได้");
}

}  // namespace
}  // namespace Lumaville::splash_scene_test
