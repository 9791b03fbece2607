// The title popups over the real local save store: the terms asked once per installation, the
// language choice with its callbacks, and the title settings' buttons, sign-out and cache clearing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/setting_manager.hpp"
#include "app/title_popups.hpp"
#include "core/localization_hooks.hpp"
#include "core/main_game_message.hpp"
#include "engine/application.hpp"
#include "player/local_save_manager.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::title_popups_test {
namespace {

using lv::engine::SystemLanguage;

// Drives the title popups by pressing their button members, then reads the panel flags, labels and
// side effects that follow. The popups work through process-wide state (save store, settings,
// localization, navigator, application), so the fixtures reset the parts a test touches, before it
// and again after it. Most tests run with the content catalog brought up. The last one uses a
// barer fixture, to reach the branch where clearing the cache cannot run.
class TitlePopupsTest : public lv::test::ContentPartsFixture {
 protected:
  TitlePopupsTest() {
    BringUpCatalog();
    saveStore.emplace(dataDir.Path());
    LocalizationHooks::ResetForTests();
    SettingManager::ResetForTests();
    // Installed after both resets, so that neither can undo the installation.
    SettingManager::InstallHooks();
    NavigatorState::ResetForTests();
    MainGameMessageState::ResetForTests();
    lv::engine::Application::ResetForTests();
  }
  ~TitlePopupsTest() override {
    NavigatorState::ResetForTests();
    SettingManager::ResetForTests();
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
    lv::engine::Application::ResetForTests();
    // Released last, so the store outlives the resets above. The data folder belongs to the base
    // fixture, which is destroyed only after this body.
    saveStore.reset();
  }
  // Optional so that the constructor can create it after the catalog is up; a plain member would
  // be built before the constructor body runs.
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

// Three popup objects stand for three starts of the client. They share one save store, so whatever
// carries over between them must have been stored there.
TEST_F(TitlePopupsTest, TheTermsShowUntilAcceptedAndClosingThemQuits) {
  {
    ServiceAgreementPopup popup;
    popup.SetButton();
    popup.TryShow();
    EXPECT_TRUE(popup.serviceAgreementPanel);
    EXPECT_TRUE(popup.tosButton1.Click());
    EXPECT_TRUE(popup.privacyButton1.Click());
    EXPECT_TRUE(popup.serviceAgreementPanel) << "the links leave the panel up";
    // Compares the whole list, so a swapped order or an extra opened page fails too.
    EXPECT_EQ(lv::engine::Application::OpenedUrls(),
              (std::vector<std::string>{TitlePages().termsUrl, TitlePages().privacyPolicyUrl}));
    EXPECT_TRUE(popup.closeServiceButton.Click());
    EXPECT_TRUE(lv::engine::Application::IsQuitRequested());
  }
  // Drops the quit request and the opened pages of the first start but leaves the save store
  // alone, so the next popup shows whether closing stored anything.
  lv::engine::Application::ResetForTests();
  ServiceAgreementPopup next;  // the next start
  next.SetButton();
  next.TryShow();
  ASSERT_TRUE(next.serviceAgreementPanel) << "closing stored nothing";
  EXPECT_TRUE(next.acceptServiceButton.Click());
  EXPECT_FALSE(next.serviceAgreementPanel);
  EXPECT_EQ(LocalSaveManager::Instance().Store()->GetInt(ServiceAgreementPopup::kAcceptKey), 1);
  // Its buttons are not set up because the test presses none of them.
  ServiceAgreementPopup later;
  later.TryShow();
  EXPECT_FALSE(later.serviceAgreementPanel) << "once accepted never again";
}

TEST_F(TitlePopupsTest, TheLanguageChoiceSwitchesOnlyADifferentLanguageAndAlwaysCloses) {
  // The label keys end in the language's number: 36 gives the Thai button its text. There is no
  // entry for 10, English, so that button shows the key in brackets.
  LocalizationSystem::SetTable(SystemLanguage::Thai, {{"language_setting", "ภาษา"}, {"language_label_36", "ไทย"}});
  TitleSceneLanguageSelectPopup popup;
  popup.Initialize(false);
  EXPECT_EQ(popup.titleLabel, "ภาษา");
  ASSERT_EQ(popup.languageButtonConfigs.size(), 2u);
  EXPECT_EQ(popup.languageButtonConfigs[0].button.label, "ไทย");
  EXPECT_EQ(popup.languageButtonConfigs[1].button.label, "[language_label_10]") << "a missing key shows as such";
  EXPECT_FALSE(popup.closeButton.visible);
  int runs = 0;
  // Two registrations raise the same counter, so one switch must bring it from 0 to exactly 2; a
  // result of 1 or 4 would mean a lost or repeated callback.
  popup.AddOnSwitchLanguage([&runs] { ++runs; });
  popup.AddOnSwitchLanguage([&runs] { ++runs; });

  popup.Open();
  EXPECT_TRUE(popup.languageButtonConfigs[0].button.Click());  // Thai, the current language
  EXPECT_FALSE(popup.IsActive());
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(SettingManager::Instance().GetLanguage(), SystemLanguage::Thai);

  popup.Open();
  EXPECT_TRUE(popup.languageButtonConfigs[1].button.Click());  // English
  EXPECT_FALSE(popup.IsActive());
  EXPECT_EQ(runs, 2) << "each registration runs once";
  EXPECT_EQ(SettingManager::Instance().GetLanguage(), SystemLanguage::English);
  EXPECT_EQ(LocalizationSystem::GetCurrentLanguage(), SystemLanguage::English);

  // Only a Thai table was set and the language is now English, so the title has to come from the
  // texts passed in. The first argument decides whether the close button shows: false hid it
  // above, true shows it here.
  LocalizationSystem::PreLoadTexts preLoad{{"language_setting", "Language"}};
  popup.Initialize(true, preLoad);
  EXPECT_EQ(popup.titleLabel, "Language");
  EXPECT_TRUE(popup.closeButton.visible);
  popup.Open();
  EXPECT_TRUE(popup.closeButton.Click());
  EXPECT_FALSE(popup.IsActive());
}

TEST_F(TitlePopupsTest, TheSettingsShowSignOutOnlyWhenSignedInAndRefreshOnClose) {
  TitleSettingPopup popup;
  int refreshes = 0;
  // The first callback is counted when the panel closes. The second stays empty, as the test never
  // signs out.
  popup.SetComponent([&refreshes] { ++refreshes; }, [] {});
  popup.SetupButton();
  popup.ShowAndSetSignOutButton(false);
  EXPECT_TRUE(popup.homeSettingPanel);
  EXPECT_FALSE(popup.signOutButton.visible);
  // A hidden button refuses the press and returns false, so hiding it is enough to block signing
  // out.
  EXPECT_FALSE(popup.signOutButton.Click());
  EXPECT_TRUE(popup.customerSupportButton.Click());
  EXPECT_EQ(lv::engine::Application::OpenedUrls(), std::vector<std::string>{TitlePages().customerSupportUrl});
  EXPECT_TRUE(popup.closeHomeSettingButton.Click());
  EXPECT_FALSE(popup.homeSettingPanel);
  EXPECT_EQ(refreshes, 1);
  // The same popup is opened again: each call sets the button's visibility anew, so the earlier
  // false does not stick.
  popup.ShowAndSetSignOutButton(true);
  EXPECT_TRUE(popup.signOutButton.visible);
}

TEST_F(TitlePopupsTest, ClearingTheCacheAsksFirstAndEndsAtAMessageWithoutButtons) {
  LocalizationSystem::SetTable(SystemLanguage::Thai, {{"clear_cache_confirm", "Clear?"},
                                                      {"clear_cache_confirm_desc", "All downloads go"},
                                                      {"clear_cache_confirm_done", "Cleared"},
                                                      {"ok", "OK"},
                                                      {"cancel", "Cancel"}});
  TitleSettingPopup popup;
  popup.OnClearCache();
  // This reference stays valid for the whole test, because the confirmation and the final message
  // appear in the same shared popup state.
  AlertPopupState& alert = NavigatorState::AlertPopup();
  ASSERT_TRUE(alert.IsShowing());
  EXPECT_EQ(alert.alertPopupData().title, "Clear?");
  EXPECT_EQ(alert.alertPopupData().message, "All downloads go");
  EXPECT_FALSE(alert.IsCloseVisible());
  EXPECT_TRUE(alert.PressCancel());
  EXPECT_FALSE(alert.IsShowing()) << "cancel hides the confirmation";

  popup.OnClearCache();
  EXPECT_TRUE(alert.PressConfirm());
  // The popup is showing both before and after the confirm, so only the message text below proves
  // that the question gave way to the result.
  ASSERT_TRUE(alert.IsShowing());
  EXPECT_EQ(alert.alertPopupData().message, "Cleared");
  EXPECT_FALSE(alert.IsConfirmVisible());
  EXPECT_FALSE(alert.IsCancelVisible());
  EXPECT_FALSE(alert.IsCloseVisible());
}

}  // namespace
}  // namespace Lumaville::title_popups_test

namespace Lumaville::title_popups_test {
namespace {

// Derives from the plain engine fixture and never brings up a catalog, which is what makes the
// clearing impossible here.
class TitlePopupsWithoutContentTest : public lv::test::EngineFixture {
 protected:
  TitlePopupsWithoutContentTest() {
    NavigatorState::ResetForTests();
    MainGameMessageState::ResetForTests();
  }
  ~TitlePopupsWithoutContentTest() override { NavigatorState::ResetForTests(); }
};

TEST_F(TitlePopupsWithoutContentTest, AClearingThatCannotRunDoesNotReportItselfDone) {
  TitleSettingPopup popup;
  popup.OnClearCache();
  AlertPopupState& alert = NavigatorState::AlertPopup();
  ASSERT_TRUE(alert.IsShowing());
  // Capturing starts once the question is already up, so the line found below comes from the
  // confirm itself.
  lv::test::LogCapture log;
  EXPECT_TRUE(alert.PressConfirm());
  // With content the popup stays up after the confirm and carries the done message; here it must
  // go away instead.
  EXPECT_FALSE(alert.IsShowing()) << "no content system: nothing cleared, no done message";
  EXPECT_TRUE(log.Contains("The downloaded content was not cleared"));
}

}  // namespace
}  // namespace Lumaville::title_popups_test
