// The settings panel's pages opened through the navigator from the world's content: each change of
// the display, sound, systems and notification pages against what is stored under "Setting" and what the device,
// the sound manager and the texts are given; the High-quality warning's answers.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/radio/radio_controller.hpp"
#include "app/setting_manager.hpp"
#include "app/settings/setting_account.hpp"
#include "app/settings/setting_display.hpp"
#include "app/settings/setting_menu_button.hpp"
#include "app/settings/setting_notification.hpp"
#include "app/settings/setting_panel.hpp"
#include "app/settings/setting_redeem_code.hpp"
#include "app/settings/setting_sfx.hpp"
#include "app/settings/setting_systems.hpp"
#include "core/localization_hooks.hpp"
#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/quality_settings.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "engine/audio.hpp"
#include "services/device/device_clock.hpp"
#include "services/push/local_push_services.hpp"
#include "services/radio/radio_player.hpp"
#include "player/player_data.hpp"
#include "mail/mobile_schedule_notification.hpp"
#include "player/local_save_manager.hpp"
#include "player/setting_data.hpp"
#include "player/setting_store.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "localization/localization_system.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/navigator_fixture.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;
using navigator_test::NavigatorFixture;

// A test usually saves a record with Store, shows the panel with Open, reaches a page with PageOf
// and taps its widgets; then it compares Stored with what the device, mixer or notification
// service holds. Store must come before Open, because the pages read the record as they start and
// because Store renews the singletons that Open connects.
class SettingPagesTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    Download("g_Prefabs");
    saveStore.emplace(dataDir.Path());
    SettingManager::ResetForTests();
    SettingManager::InstallHooks();
    // The navigator is cleared before the canvas, panel and pages are registered, so that their
    // registrations stay.
    NavigatorFixture::Reset();
    lv::engine::QualitySettings::ResetForTests();
    RegisterNavigatorCanvasTemplate();
    SettingPanel::RegisterTemplate();
    SettingPanel::ClearRegisteredPages();  // only this suite's pages, whatever ran before
    SettingPanel::RegisterPage(SettingPanelType::Display, &SettingPanel::BuildPage<SettingDisplay>);
    SettingPanel::RegisterPage(SettingPanelType::SFX, &SettingPanel::BuildPage<SettingSFX>);
    SettingPanel::RegisterPage(SettingPanelType::Systems, &SettingPanel::BuildPage<SettingSystems>);
    SettingPanel::RegisterPage(SettingPanelType::Notification, &SettingPanel::BuildPage<SettingNotification>);
    SettingPanel::RegisterPage(SettingPanelType::Account, &SettingPanel::BuildPage<SettingAccount>);
    SettingPanel::RegisterPage(SettingPanelType::RedeemCode, &SettingPanel::BuildPage<SettingRedeemCode>);
    // The scene needs no content: the navigator brings the canvas and the panel.
    Scenes().RegisterScene("MainGame", [](lv::engine::Scene&) {});
    // The service shares the clock that Open gives to the scheduler, so both agree on the time.
    // Its file is in the test's data folder, which keeps one test's notices from the next.
    notifications = std::make_shared<lv::services::push::LocalDeviceNotifications>(deviceClock, dataDir.Path() / "device_notifications.json");
    auto load = Scenes().LoadScene("MainGame");
    // A fatal failure here keeps the test's body from running without a scene.
    ASSERT_TRUE(TickUntil([&load] { return load->isDone(); }));
  }
  void TearDown() override {
    SettingPanel::ClearRegisteredPages();
    // The scheduler is one instance for the process, so it gives up this test's service and clock
    // here.
    MobileScheduleNotification::Instance().SetService(nullptr);
    MobileScheduleNotification::Instance().SetDeviceClock(nullptr);
    NavigatorFixture::Reset();
    SettingManager::ResetForTests();
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
    lv::engine::QualitySettings::ResetForTests();
    TimeUtils::ResetForTests();
    lv::engine::Application::SetSystemMemorySizeOverride(std::nullopt);
    // The save store closes after the settings are reset and before the base clears up its folder.
    saveStore.reset();
    ContentPartsFixture::TearDown();
  }

  // A record stored before the panel opens, read by the pages as they start.
  static void Store(const SettingData& data) {
    // Starts from a new manager, replaces its whole record and saves it. Members the test did not
    // set keep the defaults of SettingData.
    SettingManager::ResetForTests();
    SettingManager::Instance().SettingData() = data;
    SettingManager::Instance().Save();
  }
  // Reads the saved record anew at each call. If none is there the failure is recorded and a
  // default record is returned, so the test can go on to its other checks.
  static SettingData Stored() {
    std::optional<SettingData> data = LocalSaveManager::Instance().LoadObject<SettingData>(SettingStore::SettingKey);
    EXPECT_TRUE(data.has_value()) << "the record is stored";
    return data.value_or(SettingData{});
  }

  // Gives null if the navigator shows no settings panel or its opening animation does not finish,
  // so the tests assert on the result before they use it.
  SettingPanel* Open() {
    // After any Store: resetting the settings manager renews every plain singleton.
    MobileScheduleNotification::Instance().SetService(notifications);
    MobileScheduleNotification::Instance().SetDeviceClock(deviceClock);
    SceneNavigator& navigator = *SceneNavigator::Instance();
    navigator.GoTo(Node::Setting);
    auto* panel = dynamic_cast<SettingPanel*>(navigator.Record(Node::Setting).nodeObject);
    if (panel == nullptr) return nullptr;
    if (!TickUntil([panel] { return panel->uiAnimation->IsShown(); })) return nullptr;
    return panel;
  }
  // The page shown through its menu button, as the player reaches it, and its controller.
  template <class T>
  T* PageOf(SettingPanel* panel, SettingPanelType type) {
    // The menu's entry supplies the button, so the page is switched by the panel's own click
    // handler. Null means the type has no entry, or its controller is not a T.
    auto entry = panel->menuButtonDict.find(type);
    if (entry == panel->menuButtonDict.end()) return nullptr;
    panel->OnClickMenuSetting(entry->second.menuButton);
    Tick();  // the shown page's toggle groups start
    const SettingPanel::Page* page = panel->GetPage(type);
    return page ? dynamic_cast<T*>(page->controller.get()) : nullptr;
  }
  // A tap on toggle `index` of a group.
  static void Tap(ToggleSingleValue& group, int index) { group.toggles.at(static_cast<std::size_t>(index))->SetIsOn(true); }
  // One number per toggle in the group's order, so {0, 1, 0} means that just the middle choice is
  // on.
  static std::vector<int> IsOn(const ToggleSingleValue& group) {
    std::vector<int> on;
    for (const auto& toggle : group.toggles) on.push_back(toggle->isOn() ? 1 : 0);
    return on;
  }
  static float Mixer(std::string_view parameter) {
    // A missing parameter reads as 1000, far from any level these tests expect, and so fails the
    // check.
    return SoundManager::Instance()->mainMixer()->GetFloat(parameter).value_or(1000.f);
  }

  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  // A notice the device holds from an earlier run.
  struct PendingNotice {
    std::int32_t id = 0;
    std::string title;
  };
  // Plants a notice directly in the device's service, past the scheduler. Its channel is
  // registered first because the notice is sent to it by name, and it fires a day after the
  // device's present time, so it is still pending while the test runs.
  void SendPending(const PendingNotice& pending) {
    notifications->RegisterChannel({"LumavilleNotification", "", "", lv::services::push::Importance::Default});
    lv::services::push::LocalNotification notice;
    notice.title = pending.title;
    notice.fireTime = deviceClock->Now().AddDays(1);
    notifications->SendNotification(pending.id, "LumavilleNotification", notice);
  }

  // Made with the fixture, before SetUp hands it to the notification service. A test that moves it
  // moves the time for the service and the scheduler alike.
  std::shared_ptr<lv::services::device::LocalDeviceClock> deviceClock =
      std::make_shared<lv::services::device::LocalDeviceClock>();
  std::shared_ptr<lv::services::push::LocalDeviceNotifications> notifications;
};

TEST_F(SettingPagesTest, TheRegisteredPagesAreListedInTheMenusOrder) {
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  std::vector<SettingPanelType> listed;
  // The walk follows the dictionary's own order, so the comparison checks the order as well as the
  // set of pages.
  for (const auto& [type, entry] : panel->menuButtonDict) listed.push_back(type);
  EXPECT_EQ(listed, (std::vector<SettingPanelType>{SettingPanelType::Display, SettingPanelType::SFX,
                                                   SettingPanelType::Systems, SettingPanelType::Notification,
                                                   SettingPanelType::Account, SettingPanelType::RedeemCode}));
  EXPECT_EQ(panel->currentSettingPanelType(), SettingPanelType::Display) << "the first page of the menu shows";
}

// Every choice of a page reads its key's text, the choices of one setting side by side in its row
// beside the setting's caption, the chosen one showing its highlight.
TEST_F(SettingPagesTest, EachChoiceReadsItsLabelInItsRowAndTheChosenOneShowsIt) {
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // A widget without a label gives an empty key, which fails the comparison instead of reading
  // through null.
  const auto keyOf = [](const lv::engine::Component* widget) {
    const auto* label = widget->gameObject()->GetComponentInChildren<LocalizedTextUI>(true);
    return label != nullptr ? label->key : std::string();
  };
  // Checks one group: its number of toggles, their label keys, their places from left to right and
  // their highlights. An ASSERT in a lambda leaves just the lambda, so a bad group does not stop
  // the checks of the groups after it.
  const auto check = [&](const ToggleSingleValue& group, const std::vector<std::string>& keys, const char* name) {
    ASSERT_EQ(group.toggles.size(), keys.size()) << name;
    // The right edge of the toggle before, starting far to the left so that the first one passes.
    // A toggle at x 100 with width 80 sets it to 180, and the next must start at 180 or later.
    float right = -1e9f;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const lv::engine::ui::Toggle* toggle = group.toggles[i].Get();
      EXPECT_EQ(keyOf(toggle), keys[i]) << name << " " << i;
      const lv::engine::RectTransform* rect = toggle->rectTransform();
      EXPECT_GE(rect->anchoredPosition().x, right) << name << " " << i << " stands after the one before";
      right = rect->anchoredPosition().x + rect->sizeDelta().x;
      ASSERT_NE(toggle->graphic(), nullptr) << name << " " << i;
      // The highlight is the toggle's graphic: its alpha has to be above one half exactly when the
      // toggle is on.
      EXPECT_EQ(toggle->graphic()->canvasRendererAlpha() > 0.5f, toggle->isOn()) << name << " " << i;
    }
  };
  auto* display = PageOf<SettingDisplay>(panel, SettingPanelType::Display);
  ASSERT_NE(display, nullptr);
  check(display->textureToggles, {"setting_quality_low", "setting_quality_medium", "setting_quality_high"}, "quality");
  check(display->limitFramerateToggle, {"setting_fps_30", "setting_fps_60", "setting_fps_unlimited"}, "frame rate");
  check(display->fpsOnOffToggle, {"setting_on", "setting_off"}, "fps");
  auto* systems = PageOf<SettingSystems>(panel, SettingPanelType::Systems);
  ASSERT_NE(systems, nullptr);
  // The keys end in the engine's language numbers; Thai is the first choice and English, number
  // 10, the second.
  check(systems->languageToggles, {"language_label_36", "language_label_10"}, "language");
  EXPECT_EQ(keyOf(systems->guideBookButton.Get()), "setting_open_guide_book");
  auto* notices = PageOf<SettingNotification>(panel, SettingPanelType::Notification);
  ASSERT_NE(notices, nullptr);
  check(notices->onOffToggleStaminaFull, {"setting_on", "setting_off"}, "stamina");
  check(notices->onOffToggleAnnouncementNotices, {"setting_on", "setting_off"}, "announcements");
}

TEST_F(SettingPagesTest, TheDisplayPageStartsFromTheRecordWithoutCountingAsAChange) {
  SettingData data;
  // The values differ from the first choices where they can, so a page that ignored the record and
  // showed its first toggle would be noticed.
  data.qualityLevel = TextureQualityLevel::Medium;
  data.targetFramerateSettingType = TargetFramerateSettingType::Thirty;
  data.showFps = true;
  Store(data);
  lv::engine::QualitySettings::ResetForTests();
  // Taken after the reset and before the panel opens, so a level applied while the page sets its
  // toggles would raise the count.
  const int qualityChanges = lv::engine::QualitySettings::ExpensiveChangeCount();
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto* display = PageOf<SettingDisplay>(panel, SettingPanelType::Display);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(IsOn(display->textureToggles), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(IsOn(display->limitFramerateToggle), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(IsOn(display->fpsOnOffToggle), (std::vector<int>{1, 0})) << "index 0 is on";
  EXPECT_EQ(display->currentLavel, 1);
  EXPECT_EQ(lv::engine::QualitySettings::ExpensiveChangeCount(), qualityChanges) << "showing applies nothing";
}

TEST_F(SettingPagesTest, EachDisplayChangeIsStoredAndApplied) {
  // 8192 MB is enough for High, so the tap on it further down is applied without a question.
  lv::engine::Application::SetSystemMemorySizeOverride(8192);
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto* display = PageOf<SettingDisplay>(panel, SettingPanelType::Display);
  ASSERT_NE(display, nullptr);
  NavigatorCanvas* canvas = SceneNavigator::Instance()->GetNavigatorCanvas();
  ASSERT_NE(canvas, nullptr);
  // The counter belongs to the navigator's canvas, not to the page, so the switch has to act
  // outside the panel.
  lv::engine::GameObject* counter = canvas->fpsCounter->gameObject();

  struct Case {
    const char* name;
    int frameRateIndex;
    int expectedRate;
  };
  // The index is also the number stored: 2 is saved as 2 and gives 360. Sixty comes last because
  // it is the default, and a tap on the toggle that is already on would change nothing.
  for (const Case& c : {Case{"thirty", 0, 30}, Case{"unlimited is 360 here", 2, 360}, Case{"sixty", 1, 60}}) {
    SCOPED_TRACE(c.name);
    Tap(display->limitFramerateToggle, c.frameRateIndex);
    EXPECT_EQ(lv::engine::Application::TargetFrameRate(), c.expectedRate);
    EXPECT_EQ(static_cast<int>(Stored().targetFramerateSettingType), c.frameRateIndex);
  }

  // In the on and off pairs index 0 is on, so this tap shows the counter and the next one, index
  // 1, hides it.
  Tap(display->fpsOnOffToggle, 0);
  EXPECT_TRUE(Stored().showFps);
  EXPECT_TRUE(counter->activeSelf());
  Tap(display->fpsOnOffToggle, 1);
  EXPECT_FALSE(Stored().showFps);
  EXPECT_FALSE(counter->activeSelf());

  // Enough memory: High at once, without asking.
  Tap(display->textureToggles, 2);
  EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing());
  EXPECT_EQ(Stored().qualityLevel, TextureQualityLevel::High);
  EXPECT_EQ(lv::engine::QualitySettings::GetQualityLevel(), 2);
  // Going down needs no question either, and takes effect in the same call.
  Tap(display->textureToggles, 0);
  EXPECT_EQ(Stored().qualityLevel, TextureQualityLevel::Low);
  EXPECT_EQ(lv::engine::QualitySettings::GetQualityLevel(), 0);
}

TEST_F(SettingPagesTest, HighQualityOnASmallDeviceAsksAndOnlyTheSecondButtonApplies) {
  // The texts are set for both languages, so the alert reads the same whichever is current.
  for (SystemLanguage language : {SystemLanguage::Thai, SystemLanguage::English}) {
    LocalizationSystem::SetTable(
        language,
        {{"warning_title", "Warning"}, {"quality_to_hight_msg", "Too high"}, {"ok", "OK"}, {"cancel", "Cancel"}});
  }
  // Too little memory for High, which is what makes the page ask.
  lv::engine::Application::SetSystemMemorySizeOverride(4096);
  SettingData data;
  // Medium leaves room on both sides: High is a real change, and a return to the old level cannot
  // be mistaken for the lowest one.
  data.qualityLevel = TextureQualityLevel::Medium;
  Store(data);
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto* display = PageOf<SettingDisplay>(panel, SettingPanelType::Display);
  ASSERT_NE(display, nullptr);
  AlertPopupState& alert = NavigatorState::AlertPopup();

  enum class Answer { Confirm, Close, Cancel };
  struct Case {
    const char* name;
    Answer answer;
    TextureQualityLevel stored;
    // The quality toggles after the answer, one number each, from low to high.
    std::vector<int> selected;
  };
  // The answer that applies High has to come last. The first two leave Medium in place, so the
  // next tap on High is a change again and asks again.
  const Case cases[] = {
      {"the primary button keeps the old level", Answer::Confirm, TextureQualityLevel::Medium, {0, 1, 0}},
      {"closing keeps the old level", Answer::Close, TextureQualityLevel::Medium, {0, 1, 0}},
      {"the secondary button applies High", Answer::Cancel, TextureQualityLevel::High, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tap(display->textureToggles, 2);
    ASSERT_TRUE(alert.IsShowing());
    EXPECT_EQ(alert.alertPopupData().title, "Warning");
    EXPECT_EQ(alert.alertPopupData().message, "Too high");
    // The labels stand crosswise to the slots: the confirm slot reads Cancel and the cancel slot
    // reads OK. That is why PressCancel is the answer that applies High, and PressConfirm the one
    // that keeps the old level.
    EXPECT_EQ(alert.alertPopupData().confirm, "Cancel");
    EXPECT_EQ(alert.alertPopupData().cancel, "OK");
    EXPECT_EQ(Stored().qualityLevel, TextureQualityLevel::Medium) << "nothing changes while it asks";
    switch (c.answer) {
      case Answer::Confirm: EXPECT_TRUE(alert.PressConfirm()); break;
      case Answer::Close: EXPECT_TRUE(alert.PressClose()); break;
      case Answer::Cancel: EXPECT_TRUE(alert.PressCancel()); break;
    }
    // Gives the page a frame to act on the answer before the results are read.
    Tick();
    EXPECT_EQ(Stored().qualityLevel, c.stored);
    EXPECT_EQ(lv::engine::QualitySettings::GetQualityLevel(), static_cast<int>(c.stored));
    // The tap had already moved the toggle to High, so after a refusal the page must move it back
    // to the level in use.
    EXPECT_EQ(IsOn(display->textureToggles), c.selected);
    EXPECT_EQ(display->currentLavel, static_cast<int>(c.stored));
  }
}

TEST_F(SettingPagesTest, TheSoundSlidersStoreTheirValuesAndTheSoundManagerGetsTheRatio) {
  SettingData data;
  // Three different values, so that sliders bound to each other's fields would show.
  data.bgmVol = 2500;
  data.sfxVol = 7500;
  data.voiceChatVol = -20;
  Store(data);
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto* sfx = PageOf<SettingSFX>(panel, SettingPanelType::SFX);
  ASSERT_NE(sfx, nullptr);
  ASSERT_NE(SoundManager::Instance()->mainMixer(), nullptr);
  EXPECT_EQ(sfx->bgmSlider->value(), 2500);
  EXPECT_EQ(sfx->sfxSlider->value(), 7500);
  EXPECT_EQ(sfx->voiceChatSlider->value(), -20);
  // The music slider begins at 1, not 0, which is why the player cannot reach a stored 0 through
  // this page.
  EXPECT_EQ(sfx->bgmSlider->minValue(), 1);
  EXPECT_EQ(sfx->voiceChatSlider->maxValue(), 50);

  struct Case {
    const char* name;
    float bgm, sfx, voice;
    float storedBgm, storedSfx, storedVoice;
  };
  // The voice value loses its fraction towards zero: 12.7 is stored as 12, and -3.5 as -3, not -4.
  // The sliders clamp first: music at 0 becomes 1 and at 20000 becomes 10000, voice at 80 becomes
  // 50.
  const Case cases[] = {
      {"middle values", 5000, 10000, 12.7f, 5000, 10000, 12},
      {"a quarter of the music", 2500, 10000, 0, 2500, 10000, 0},
      {"a slider never reaches silence", 0, 1, -3.5f, 1, 1, -3},
      {"out of range is clamped", 20000, 5000, 80, 10000, 5000, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each slider stores its value as it is set, so the record read after the three calls already
    // holds them.
    sfx->bgmSlider->SetValue(c.bgm);
    sfx->sfxSlider->SetValue(c.sfx);
    sfx->voiceChatSlider->SetValue(c.voice);
    const SettingData stored = Stored();
    EXPECT_EQ(stored.bgmVol, c.storedBgm);
    EXPECT_EQ(stored.sfxVol, c.storedSfx);
    EXPECT_EQ(stored.voiceChatVol, c.storedVoice);
    // The mixer gets decibels of the ratio to 10000: 5000 gives about -6.02, 2500 about -12.04 and
    // 1 gives -80.
    EXPECT_NEAR(Mixer("bgmVol"), 20 * std::log10(c.storedBgm / 10000), 1e-3f);
    EXPECT_NEAR(Mixer("sfxVol"), 20 * std::log10(c.storedSfx / 10000), 1e-3f);
    // The radio follows the music: bgmVol / maxValue.
    EXPECT_FLOAT_EQ(RadioController::Instance().player()->Source()->volume(), c.storedBgm / 10000);
  }
}

TEST_F(SettingPagesTest, TheLanguageToggleStartsFromTheRecordAndSwitchesTheTexts) {
  LocalizationSystem::SetTable(SystemLanguage::Thai, {{"probe", "Thai text"}});
  LocalizationSystem::SetTable(SystemLanguage::English, {{"probe", "English text"}});
  SettingData data;
  data.currentLanguage = SystemLanguage::English;
  Store(data);
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);  // as the start-up applies it
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto* systems = PageOf<SettingSystems>(panel, SettingPanelType::Systems);
  ASSERT_NE(systems, nullptr);
  // Thai is index 0 and English index 1, so the stored English shows as {0, 1}.
  EXPECT_EQ(IsOn(systems->languageToggles), (std::vector<int>{0, 1}));

  // One tap must do two things: save the language in the record and switch the table that GetText
  // reads.
  Tap(systems->languageToggles, 0);
  EXPECT_EQ(Stored().currentLanguage, SystemLanguage::Thai);
  EXPECT_EQ(LocalizationSystem::GetCurrentLanguage(), SystemLanguage::Thai);
  EXPECT_EQ(LocalizationSystem::GetText("probe"), "Thai text");
  Tap(systems->languageToggles, 1);
  EXPECT_EQ(Stored().currentLanguage, SystemLanguage::English);
  EXPECT_EQ(LocalizationSystem::GetCurrentLanguage(), SystemLanguage::English);
  EXPECT_EQ(LocalizationSystem::GetText("probe"), "English text");
}

TEST_F(SettingPagesTest, EachNotificationSwitchIsStoredAndTheRemindersFollow) {
  // A late evening in Thai time, so the next midnight falls on the following date.
  deviceClock->Set(lv::DateTimeOffset(2026, 12, 27, 22, 30, 0, TimeUtils::ThTimeOffset));
  SettingData data;
  // Off in the record, so that the "event on" case is a real change; the other switches start on.
  data.eventNotices = false;
  Store(data);
  PendingNotice pending;
  pending.id = MobileScheduleNotification::StaminaNotificationId;
  // Both notices are planted before the panel opens, as if left by an earlier run. That they are
  // gone after the cases shows that the switches cancel them.
  SendPending(pending);
  pending.id = MobileScheduleNotification::WorkingNotificationId;
  SendPending(pending);
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto* page = PageOf<SettingNotification>(panel, SettingPanelType::Notification);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(IsOn(page->onOffToggleEventNotices), (std::vector<int>{0, 1})) << "off from the record";
  EXPECT_EQ(IsOn(page->onOffToggleStaminaFull), (std::vector<int>{1, 0}));
  EXPECT_EQ(notifications->Find(MobileScheduleNotification::DailyNotificationAndroidId), nullptr)
      << "showing the page schedules nothing";

  using Field = bool SettingData::*;
  struct Case {
    const char* name;
    // Pointers to members name the toggle group and the record's field, so one loop can serve the
    // different switches.
    ToggleSingleValue SettingNotification::*group;
    Field field;
    int index;
  };
  // The daily switch goes off and later on again. It starts on, so a tap on index 0 alone would
  // change nothing and schedule nothing.
  const Case cases[] = {
      {"stamina off", &SettingNotification::onOffToggleStaminaFull, &SettingData::staminaFull, 1},
      {"work off", &SettingNotification::onOffToggleWorkingFinish, &SettingData::workingFinish, 1},
      {"event on", &SettingNotification::onOffToggleEventNotices, &SettingData::eventNotices, 0},
      {"daily off", &SettingNotification::onOffToggleDailyNotices, &SettingData::dailyNotices, 1},
      {"announcements off", &SettingNotification::onOffToggleAnnouncementNotices, &SettingData::announcementNotices, 1},
      {"daily on", &SettingNotification::onOffToggleDailyNotices, &SettingData::dailyNotices, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tap(page->*c.group, c.index);
    // Index 0 is on, so the stored flag has to be true for 0 and false for 1.
    EXPECT_EQ(Stored().*c.field, c.index == 0);
  }
  EXPECT_EQ(notifications->Find(MobileScheduleNotification::StaminaNotificationId), nullptr) << "cancelled";
  EXPECT_EQ(notifications->Find(MobileScheduleNotification::WorkingNotificationId), nullptr) << "cancelled";
  const auto* daily = notifications->Find(MobileScheduleNotification::DailyNotificationAndroidId);
  ASSERT_NE(daily, nullptr) << "the daily switch turned on again schedules the reminder";
  // The reminder repeats each 86400 seconds, that is once a day.
  EXPECT_EQ(daily->notification.repeatSeconds, 24 * 60 * 60);
  // Unix seconds compare the moment itself: midnight of the 28th at +7 is 17:00 UTC on the 27th.
  EXPECT_EQ(daily->notification.fireTime.ToUnixTimeSeconds(),
            lv::DateTimeOffset(2026, 12, 28, 0, 0, 0, TimeUtils::ThTimeOffset).ToUnixTimeSeconds())
      << "the next midnight";

  // Turning stamina on cancels a pending notice too.
  pending.id = MobileScheduleNotification::StaminaNotificationId;
  // The first notice was cancelled in the loop, so a new one is planted for the opposite tap to
  // remove.
  SendPending(pending);
  Tap(page->onOffToggleStaminaFull, 0);
  EXPECT_TRUE(Stored().staminaFull);
  EXPECT_EQ(notifications->Find(MobileScheduleNotification::StaminaNotificationId), nullptr);
  // Off cancels the daily reminder.
  Tap(page->onOffToggleDailyNotices, 1);
  // The reminder was scheduled by the last case of the loop, so there was one to cancel.
  EXPECT_EQ(notifications->Find(MobileScheduleNotification::DailyNotificationAndroidId), nullptr);
}

TEST_F(SettingPagesTest, TheDailySwitchKeepsAPendingReminderAndFollowsTheDeviceClock) {
  SettingData data;
  // Stored as off, so the first tap on the switch counts as a change.
  data.dailyNotices = false;
  Store(data);
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto* page = PageOf<SettingNotification>(panel, SettingPanelType::Notification);
  ASSERT_NE(page, nullptr);

  // The reminder follows the device's clock and zone, known before the server's clock is.
  deviceClock->Set(lv::DateTimeOffset(2026, 12, 27, 23, 59, 0, lv::TimeSpan::FromHours(-5)));
  Tap(page->onOffToggleDailyNotices, 0);
  EXPECT_TRUE(Stored().dailyNotices);
  const auto* first = notifications->Find(MobileScheduleNotification::DailyNotificationAndroidId);
  ASSERT_NE(first, nullptr);
  // One minute after the device's 23:59, at 05:00 UTC. A midnight taken in Thai time would be
  // 17:00 UTC, twelve hours later, so the check tells the two zones apart.
  EXPECT_EQ(first->notification.fireTime.ToUnixTimeSeconds(),
            lv::DateTimeOffset(2026, 12, 28, 0, 0, 0, lv::TimeSpan::FromHours(-5)).ToUnixTimeSeconds());

  // A reminder already pending stays as it is.
  PendingNotice pending;
  pending.id = MobileScheduleNotification::DailyNotificationAndroidId;
  // The title marks the planted notice, which uses the daily reminder's own id, so it can be told
  // from one that the switch schedules.
  pending.title = "pending";
  SendPending(pending);
  // Turning the switch off removes whatever is pending under the daily id, so the notice has to be
  // planted again before the switch goes on.
  Tap(page->onOffToggleDailyNotices, 1);
  EXPECT_EQ(notifications->Find(MobileScheduleNotification::DailyNotificationAndroidId), nullptr);
  SendPending(pending);
  Tap(page->onOffToggleDailyNotices, 0);
  const auto* daily = notifications->Find(MobileScheduleNotification::DailyNotificationAndroidId);
  ASSERT_NE(daily, nullptr);
  // Had the switch scheduled a new reminder over the pending one, this title would be gone.
  EXPECT_EQ(daily->notification.title, "pending") << "not replaced";
}

TEST_F(SettingPagesTest, TheAccountPageShowsTheIdsCopiesTheIdAndAsksBeforeTheTitle) {
  for (SystemLanguage language : {SystemLanguage::Thai, SystemLanguage::English}) {
    LocalizationSystem::SetTable(language, {{"copy_id", "Copied {0}"},
                                            {"game_setting_return_to_title", "Back to the title?"},
                                            {"game_setting_return_to_title_desc", "The game restarts"},
                                            {"ok", "OK"},
                                            {"cancel", "Cancel"}});
  }
  // Set before the panel opens, because the page shows it and copies it. It is a static member, so
  // the end of the test clears it for the tests that follow.
  PlayerData::UserId = "user-0042";
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto* account = PageOf<SettingAccount>(panel, SettingPanelType::Account);
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->gameVersionText->text(), Config::ApplicationVersion());
  EXPECT_EQ(account->gameIDText->text(), "user-0042");
  EXPECT_TRUE(account->signInButtonDict.empty()) << "no identity user: the link buttons stay as made";
  EXPECT_EQ(account->signInUIDict.size(), 3u) << "Facebook, Google and Apple";

  AlertPopupState& alert = NavigatorState::AlertPopup();
  account->copyIdButton->onClick.Invoke();
  EXPECT_EQ(lv::engine::Application::ClipboardText(), "user-0042");
  ASSERT_TRUE(alert.IsShowing());
  // The {0} in the text is replaced by the copied id.
  EXPECT_EQ(alert.alertPopupData().message, "Copied user-0042");
  // Closes the alert by whichever button it accepts: PressClose is tried when PressConfirm gives
  // false. The alert has to be gone before the next button opens its own.
  EXPECT_TRUE(alert.PressConfirm() || alert.PressClose());
  Tick();

  account->returnToTitleButton->onClick.Invoke();
  ASSERT_TRUE(alert.IsShowing());
  EXPECT_EQ(alert.alertPopupData().title, "Back to the title?");
  EXPECT_EQ(alert.alertPopupData().message, "The game restarts");
  EXPECT_TRUE(alert.PressCancel());
  // A few frames in which a wrongly started return to the title could show itself before the panel
  // is checked.
  Ticks(3);
  EXPECT_FALSE(alert.IsShowing());
  // The navigator must still hold the very same object, so a panel that was closed and opened
  // again would not pass.
  EXPECT_EQ(SceneNavigator::Instance()->Record(Node::Setting).nodeObject, panel) << "cancel leaves all as it was";
  PlayerData::UserId.clear();
}

TEST_F(SettingPagesTest, ALinkResultSettlesTheProvidersButton) {
  for (SystemLanguage language : {SystemLanguage::Thai, SystemLanguage::English}) {
    LocalizationSystem::SetTable(language, {{"popup_link", "Linked with {0}"}, {"menu_confirm", "OK"}});
  }
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto* account = PageOf<SettingAccount>(panel, SettingPanelType::Account);
  ASSERT_NE(account, nullptr);
  // A user without Google, as the identity service would list it.
  account->SetUnlinkLoginButton(SignInMethod::Google);
  EXPECT_TRUE(account->linkGoogleBtn->interactable());
  EXPECT_FALSE(account->unlinkGoogle->gameObject()->activeSelf());
  EXPECT_EQ(account->linkGoogleText->key, "game_setting_login");
  // Each entry is a pair: the provider's id first, then whether the account is linked.
  EXPECT_EQ(account->signInButtonDict.at(SignInMethod::Google).second, false);

  AlertPopupState& alert = NavigatorState::AlertPopup();
  account->OnLinkFinishedBySignInMethod(false, SignInMethod::Google);
  EXPECT_FALSE(alert.IsShowing()) << "a failed or cancelled link shows nothing";
  // A link that failed leaves the button usable, so the player can try again.
  EXPECT_TRUE(account->linkGoogleBtn->interactable());

  // Success changes three things together: the alert names the provider, the button can no longer
  // be pressed and its text key becomes the linked one.
  account->OnLinkFinishedBySignInMethod(true, SignInMethod::Google);
  ASSERT_TRUE(alert.IsShowing());
  EXPECT_EQ(alert.alertPopupData().message, "Linked with Google");
  EXPECT_FALSE(account->linkGoogleBtn->interactable());
  EXPECT_EQ(account->linkGoogleText->key, "game_setting_linked");
  EXPECT_EQ(account->signInButtonDict.at(SignInMethod::Google).second, true);
  // The provider's id stays in the entry when its flag turns true.
  EXPECT_EQ(account->signInButtonDict.at(SignInMethod::Google).first, AuthProvider::GoogleProviderId);
}

}  // namespace
}  // namespace Lumaville
