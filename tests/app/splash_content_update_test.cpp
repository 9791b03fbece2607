// The splash's content update: the size confirmation in its alert popup, the progress readouts,
// the start scene after an update, and the failure alert that cannot be closed.
#include <gtest/gtest.h>

#include "app/splash_scene_manager.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "support/game/content_parts_fixture.hpp"

namespace {

using Lumaville::SplashSceneManager;
using eDownloadResult = Lumaville::AddressableUpdateDependencyCache::eDownloadResult;
namespace content = lv::services::content;

// Runs the splash's content update against the fixture's host, without the checks that come before
// it in a full start. A test prepares the catalog and the bundles already downloaded, starts the
// update, answers the alert popup while the task is pending, and then reads the result from the
// splash. The popup, labels and updateResult are read directly from the component, which therefore
// has to outlive a scene change.
class SplashContentUpdateTest : public lv::test::ContentPartsFixture {
 protected:
  SplashContentUpdateTest() {
    Lumaville::SceneNavigator::ResetForTests();
    Scenes().RegisterScene("StartGame", [](lv::engine::Scene&) { lv::engine::GameObject::Create("Title"); });
    auto* object = lv::engine::GameObject::Create("Splash");
    // Kept across the start scene's load, so the test can read what the splash ended with.
    lv::engine::Object::DontDestroyOnLoad(object);
    splash = object->AddComponent<SplashSceneManager>();
    // The splash shows pre-load texts only: the tables arrive with the download.
    splash->preLocalizedDict = {
        {"ok", "OK"},
        {"cancel", "Cancel"},
        {"download_confirm_size", "Download {0} of new content?"},
        {"cannot_process_without_download_patch", "The game needs the new content."},
        {"addressable_initialization_failed", "The content could not be prepared."},
        {"addressable_failed_remote_path_mismatch", "The content is missing on the server."},
        {"addressable_failed_connection", "Check your connection."},
        {"downloaded_total_and_speed", "{0} {1} {2}"},
        {"g_Map", "Maps"},
    };
  }
  // Hands back the task instead of waiting for it, because the update stops at the size question
  // until the test presses a button.
  lv::engine::Task<void> Start() { return splash->PerformAllDownload(host->BaseUrl() + "bundle_sizes.json"); }
  bool WaitForPopup() {
    return Wait([this] { return splash->alertPopup.IsShowing(); });
  }

  // The navigator is reset on both sides of a test, so neither an earlier suite nor this one
  // leaves its state to the next.
  ~SplashContentUpdateTest() override { Lumaville::SceneNavigator::ResetForTests(); }

  SplashSceneManager* splash = nullptr;
};

TEST_F(SplashContentUpdateTest, AConfirmedDownloadGoesOnToTheStartScene) {
  BringUpCatalog();
  // Leaves g_Map as the one group still to fetch, so the size in the question is that group's
  // alone.
  DownloadAllBut({"g_Map"});
  auto task = Start();
  ASSERT_TRUE(WaitForPopup());
  const auto& popup = splash->alertPopup;
  EXPECT_EQ(popup.alertPopupData().message, "Download 4.0 KB of new content?");
  EXPECT_TRUE(popup.IsConfirmVisible());
  EXPECT_TRUE(popup.IsCancelVisible());
  EXPECT_FALSE(popup.IsCloseVisible()) << "the question cannot be closed away";
  EXPECT_EQ(popup.alertPopupData().confirm, "OK");
  EXPECT_TRUE(splash->loadingPanelVisible);
  EXPECT_TRUE(splash->progressVisible);
  EXPECT_EQ(splash->stepLabel, "[CheckingUpdate]") << "a step without a text shows its key";

  ASSERT_TRUE(splash->alertPopup.PressConfirm());
  EXPECT_FALSE(splash->alertPopup.IsShowing());
  ASSERT_TRUE(WaitTask(task));
  ASSERT_TRUE(splash->updateResult.has_value());
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::DownloadSuccess);
  EXPECT_EQ(splash->progressText, "100%");
  EXPECT_FLOAT_EQ(splash->progressSlide, 1.0f);
  // The scene is waited for separately: the finished task alone does not show that StartGame is
  // already active.
  ASSERT_TRUE(Wait([this] { return Scenes().GetActiveScene()->name() == "StartGame"; }));
}

TEST_F(SplashContentUpdateTest, NothingToDownloadAsksNothing) {
  BringUpCatalog();
  DownloadAllBut({});
  auto task = Start();
  ASSERT_TRUE(WaitTask(task));
  // Counts shows rather than asking IsShowing, so a popup that opened and closed again during the
  // update would be noticed too.
  EXPECT_EQ(splash->alertPopup.ShowCount(), 0);
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::NoUpdate);
  EXPECT_EQ(splash->stepLabel, "[Finishing]");
  ASSERT_TRUE(Wait([this] { return Scenes().GetActiveScene()->name() == "StartGame"; }));
}

TEST_F(SplashContentUpdateTest, ACancelledDownloadEndsInTheFailureAlert) {
  BringUpCatalog();
  DownloadAllBut({"g_Map"});
  auto task = Start();
  ASSERT_TRUE(WaitForPopup());
  ASSERT_TRUE(splash->alertPopup.PressCancel());
  // The same popup serves the question, this notice and the final failure, so the wait matches the
  // message as well; IsShowing alone could not tell them apart.
  ASSERT_TRUE(Wait([this] {
    return splash->alertPopup.IsShowing() &&
           splash->alertPopup.alertPopupData().message == "The game needs the new content.";
  }));
  EXPECT_FALSE(splash->alertPopup.IsConfirmVisible());
  EXPECT_FALSE(splash->alertPopup.IsCancelVisible());
  // The notice has no buttons to press, so the update has to move on to the failure alert without
  // input.
  ASSERT_TRUE(WaitTask(task));
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::RejectDownload);
  const auto& failure = splash->alertPopup.alertPopupData();
  EXPECT_EQ(failure.title, "The content could not be prepared.");
  EXPECT_EQ(failure.message, "The content could not be prepared.") << "a refusal carries no detail line";
  EXPECT_FALSE(splash->alertPopup.IsCloseVisible());
  EXPECT_FALSE(splash->alertPopup.IsConfirmVisible());
  // The press is refused as well as the button hidden, so the alert stays up.
  EXPECT_FALSE(splash->alertPopup.PressClose());
  EXPECT_NE(Scenes().GetActiveScene()->name(), "StartGame");
}

TEST_F(SplashContentUpdateTest, AFailureShowsItsCause) {
  BringUpCatalog();
  DownloadAllBut({"g_Map"});
  // Only the bundle answers 403. The catalog and the sizes still load, so the question appears
  // first and the failure comes after the confirmation.
  host->AddFault("bundles/map.bundle", {content::HostFault::Kind::Status, 403});
  auto task = Start();
  ASSERT_TRUE(WaitForPopup());
  ASSERT_TRUE(splash->alertPopup.PressConfirm());
  ASSERT_TRUE(WaitTask(task));
  // The 403 is reported as AssetNotExist, whose text follows the general failure line after a line
  // break.
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::AssetNotExist);
  EXPECT_EQ(splash->alertPopup.alertPopupData().message,
            "The content could not be prepared.\nThe content is missing on the server.");
  EXPECT_FALSE(splash->alertPopup.IsCloseVisible());
}

TEST_F(SplashContentUpdateTest, AHostThatIsDownIsAConnectionFailureNotAnUpdate) {
  // Stopped before the update starts, so the failure comes at the first requests and the task ends
  // without a confirmation to answer.
  host->Stop();
  auto task = Start();
  ASSERT_TRUE(WaitTask(task));
  EXPECT_EQ(splash->updateResult->result, eDownloadResult::InternetProblem);
  EXPECT_EQ(splash->alertPopup.alertPopupData().message, "The content could not be prepared.\nCheck your connection.");
}

TEST_F(SplashContentUpdateTest, ReadoutsFollowTheUpdate) {
  // The percentage is cut, not rounded: 0.999 gives 99.9 and shows 99%, so a nearly finished
  // download does not read as 100%.
  splash->UpdateProgressBar(0.999f);
  EXPECT_EQ(splash->progressText, "99%");
  // The arguments come as speed, group, count, but the text is filled as group, count, speed. The
  // group key g_Map is first looked up in the pre-load texts and becomes Maps.
  splash->UpdateDownloadSpeed("(1.5 MB/s)", "g_Map", "1/2");
  EXPECT_EQ(splash->downloadSpeedLabel, "Maps 1/2 (1.5 MB/s)");
  // The second argument fills {0} of the step's text.
  splash->UpdateProgressStepLabel("download_confirm_size", "3 MB");
  EXPECT_EQ(splash->stepLabel, "Download 3 MB of new content?");
  splash->UpdateProgressStepLabel("Downloading");
  EXPECT_EQ(splash->stepLabel, "[Downloading]") << "a text of the tables only is not a splash text";
  // The task is already complete when it returns, so the result can be read without running the
  // loop or pressing a button.
  auto empty = splash->AskConfirmDownloadPatch("");
  EXPECT_TRUE(empty.IsCompleted());
  EXPECT_TRUE(empty.GetResult()) << "nothing to confirm";
}

}  // namespace
