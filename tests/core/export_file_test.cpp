// Picture export: the file name from the device clock, the saved picture of a render camera, the
// permission, and what a save's end does to the navigation (node closed, success popup) through
// the scene navigator's popup records.
#include "core/export_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "core/localization_hooks.hpp"
#include "core/navigation_hooks.hpp"
#include "engine/gallery.hpp"
#include "engine/texture.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "support/game/navigation_probe.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

using lv::engine::GalleryPermission;
using lv::engine::NativeGallery;

constexpr std::int64_t kSaveTime = 1'700'000'000'000;  // 2023-11-14 22:13:20.000 UTC

// Puts the static state behind an export (gallery, render textures, navigator, texts and clock)
// into a known condition and opens PhotoMode above the Base node. A closed node therefore shows as
// CurrentNode going back to "Base".
class ExportFileTest : public lv::test::EngineFixture {
 protected:
  ExportFileTest() {
    NativeGallery::ResetForTests();
    lv::engine::RenderTexture::ResetForTests();
    SceneNavigator::ResetForTests();
    navigation.Install();
    LocalizationHooks::SetTextLookup([](std::string_view key) -> std::string {
      if (key == "popup_save_success") return "Saved to your gallery";
      if (key == "ok") return "OK";
      // A key without a text comes back in brackets, so an unexpected lookup is visible in a
      // failed comparison.
      return "[" + std::string(key) + "]";
    });
    ExportFile::SetClockForTests([] { return kSaveTime; });
    NavigationHooks::OpenNode("PhotoMode");
  }
  ~ExportFileTest() override {
    // The hooks are static and would outlive this fixture, so they are put back for the tests that
    // follow.
    ExportFile::SetClockForTests({});
    LocalizationHooks::ResetForTests();
    SceneNavigator::ResetForTests();
    NativeGallery::ResetForTests();
    lv::engine::RenderTexture::ResetForTests();
  }

  lv::test::NavigationProbe navigation;

  static std::filesystem::path Album() { return NativeGallery::GalleryFolder() / "Lumaville"; }
  static lv::Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return lv::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static lv::Bytes SmallPng() {
    lv::engine::Texture2D picture(2, 2);
    return picture.EncodeToPNG();
  }
};

TEST_F(ExportFileTest, TheFileIsNamedAfterTheAlbumAndTheDeviceClockInMilliseconds) {
  // Ties the constant to the calendar time it stands for.
  EXPECT_EQ(lv::DateTimeOffset::Parse("2023-11-14T22:13:20.000Z").ToUnixTimeMilliseconds(), kSaveTime);
  EXPECT_EQ(ExportFile::MakeFileName(kSaveTime), "Lumaville_1700000000000.png");
  EXPECT_EQ(ExportFile::MakeFileName(5), "Lumaville_5.png");

  int completions = 0;
  // The counter is checked right after the call, so this also shows that the export finishes and
  // calls back before it returns.
  ExportFile::ExportPngImage(SmallPng(), [&] { ++completions; });
  EXPECT_TRUE(std::filesystem::exists(Album() / "Lumaville_1700000000000.png"));
  EXPECT_EQ(completions, 1);
}

TEST_F(ExportFileTest, ASuccessfulSaveClosesTheNodeThenShowsTheSuccessPopup) {
  std::vector<std::string> order;
  ExportFile::ExportPngImage(SmallPng(), [&] {
    // Records what is visible at the moment of the callback. Had it run before the close the entry
    // would start with "PhotoMode", and before the popup it would lack " + popup".
    order.push_back(navigation.CurrentNode() + (NavigatorState::IsPopupShowing() ? " + popup" : ""));
  });
  EXPECT_EQ(order, (std::vector<std::string>{"Base + popup"})) << "the completion runs after both";
  ASSERT_EQ(NavigatorState::AlertPopup().ShowCount(), 1u);
  const UIAlertPopupData& popup = NavigatorState::AlertPopup().alertPopupData();
  EXPECT_EQ(popup.message, "Saved to your gallery");
  EXPECT_EQ(popup.confirm, "OK");
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

TEST_F(ExportFileTest, AFailedSaveOnlyClosesTheNode) {
  // A refused permission is the way to make the save fail. The completion still runs once and the
  // node still closes, but no popup appears and not even the album folder is created.
  NativeGallery::SetPermissionAnswer(GalleryPermission::Denied);
  int completions = 0;
  ExportFile::ExportPngImage(SmallPng(), [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(navigation.CurrentNode(), "Base");
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(Album()));
}

TEST_F(ExportFileTest, ANodeUnderAShowingPopupStaysOpenAndTheSuccessPopupReplacesIt) {
  UIAlertPopupData earlier;
  earlier.message = "Sticker applied";
  // A popup that is already showing keeps the node from being closed by the export. The success
  // alert then takes the place of the earlier one instead of queuing behind it: two were shown,
  // yet one confirmation leaves none.
  NavigatorState::ShowAlertPopup(earlier);
  ExportFile::ExportPngImage(SmallPng());
  EXPECT_EQ(navigation.CurrentNode(), "PhotoMode");
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 2u);
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Saved to your gallery");
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "nothing waits behind the answered alert";
  // With the alert answered, the same node can be closed normally.
  NavigationHooks::CloseCurrentNode();
  EXPECT_EQ(navigation.CurrentNode(), "Base");
}

TEST_F(ExportFileTest, AFailingNavigatorIsLoggedAndTheCompletionStillRuns) {
  int completions = 0;
  // The throwing closer fails the first step after the save. The error is logged, the popup that
  // would follow is skipped, and the completion runs all the same.
  NavigationHooks::SetNodeCloser([] { throw std::runtime_error("navigator is gone"); });
  lv::test::LogCapture log;
  ExportFile::ExportImage(SmallPng(), "Lumaville", "x.png", [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.Contains("navigator is gone"));
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
}

TEST_F(ExportFileTest, WithoutANavigatorTheSuccessPopupIsReportedInTheLog) {
  // Takes away the navigator installed by the fixture, so the message has nowhere to go but the
  // log.
  NavigationHooks::ResetForTests();
  lv::test::LogCapture log;
  ExportFile::OnSaveImageSucess(true);
  EXPECT_TRUE(log.Contains("No navigator to show the popup: Saved to your gallery"));
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

TEST_F(ExportFileTest, TheRenderedPictureHasTheRequestedSizeAndAlphaAndTheCameraIsLeftAsBefore) {
  auto* camera = lv::engine::GameObject::Create("PhotoCamera")->AddComponent<lv::engine::Camera>();
  camera->SetClearFlags(lv::engine::CameraClearFlags::SolidColor);
  // Half transparent on purpose: a picture saved without its alpha channel would read back as 255.
  camera->SetBackgroundColor(lv::engine::Color(1, 0, 0, 0.5f));
  ExportFile::SaveImageFromRenderCamera(camera, 64, 48);

  // The export borrows a temporary render target. Afterwards the camera's target and the active
  // texture must be null again, the temporary one given back, and the camera rendered exactly
  // once.
  EXPECT_EQ(camera->targetTexture(), nullptr);
  EXPECT_EQ(lv::engine::RenderTexture::active(), nullptr);
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 0);
  EXPECT_EQ(camera->renderCount(), 1);

  const lv::Bytes file = ReadFile(Album() / "Lumaville_1700000000000.png");
  ASSERT_FALSE(file.empty());
  // Starts at 1 by 1, so the 64 by 48 checked below can only come from the loaded file.
  lv::engine::Texture2D saved(1, 1);
  ASSERT_TRUE(saved.LoadImage(file));
  EXPECT_EQ(saved.width(), 64);
  EXPECT_EQ(saved.height(), 48);
  const lv::engine::Color32 pixel = saved.GetPixels32()[0];
  EXPECT_EQ(pixel.r, 255);
  // The expected alpha goes through the same colour conversion, so the test does not depend on how
  // 0.5 is rounded to a byte.
  EXPECT_EQ(pixel.a, lv::engine::Color32(lv::engine::Color(1, 0, 0, 0.5f)).a) << "the alpha channel is kept";
  EXPECT_LT(pixel.a, 255);
  // A PNG has an 8-byte signature, 4 bytes of chunk length, 4 of chunk type, 4 of width, 4 of
  // height and 1 of bit depth, which puts the colour type at index 25.
  EXPECT_EQ(file[25], 6) << "colour type RGBA";
}

TEST_F(ExportFileTest, ARenderWithoutCameraOrWithARefusedSizeSavesNothing) {
  lv::test::LogCapture log;
  ExportFile::SaveImageFromRenderCamera(nullptr, 64, 48);
  auto* camera = lv::engine::GameObject::Create("PhotoCamera")->AddComponent<lv::engine::Camera>();
  ExportFile::SaveImageFromRenderCamera(camera, 0, 48);
  // One error for the null camera and one for the zero width. Neither call may leave a file, a
  // changed camera or a borrowed texture behind.
  EXPECT_EQ(log.CountOf(lv::engine::LogType::Error), 2);
  EXPECT_FALSE(std::filesystem::exists(Album()));
  EXPECT_EQ(camera->targetTexture(), nullptr);
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 0);
}

TEST_F(ExportFileTest, ThePermissionIsTrueOnlyWhenGranted) {
  // No answer has been set here, so this relies on a freshly reset gallery granting the
  // permission.
  auto granted = ExportFile::CheckPermission();
  ASSERT_TRUE(RunUntilCompleted(granted));
  EXPECT_TRUE(granted.GetResult());

  // Resets first, so the earlier grant cannot influence the refused case.
  NativeGallery::ResetForTests();
  NativeGallery::SetPermissionAnswer(GalleryPermission::Denied);
  auto denied = ExportFile::CheckPermission();
  ASSERT_TRUE(RunUntilCompleted(denied));
  EXPECT_FALSE(denied.GetResult());
}

}  // namespace
}  // namespace Lumaville
