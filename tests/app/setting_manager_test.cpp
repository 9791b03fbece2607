// The settings as the title scene applies them, over the real local save store and the world's
// audio content: first runs by device memory, stored records, the frame-rate types, the volumes in
// the mixer, an unreadable record; and the language, saved and followed by the clock and texts.
#include "app/setting_manager.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "engine/application.hpp"
#include "engine/quality_settings.hpp"
#include "engine/screen.hpp"
#include "player/local_save_manager.hpp"
#include "player/setting_store.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;

// The settings live in process-wide objects, so both ends of a test reset them. What a test checks
// comes from two sides: Stored reads the saved record, while the engine's quality, screen and
// mixer show what was applied.
class SettingManagerTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    Download("g_Prefabs");
    saveStore.emplace(dataDir.Path());
    LocalizationHooks::ResetForTests();
    TimeUtils::ResetForTests();
    SettingManager::ResetForTests();
    // Installed after the resets above, so that they do not undo it. The language test needs the
    // hooks to carry a change between the texts and the settings.
    SettingManager::InstallHooks();
    lv::engine::QualitySettings::ResetForTests();
    lv::engine::Screen::ResetForTests();
  }
  void TearDown() override {
    SettingManager::ResetForTests();
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
    TimeUtils::ResetForTests();
    lv::engine::QualitySettings::ResetForTests();
    lv::engine::Screen::ResetForTests();
    // An empty override ends the pretended memory size, which would otherwise reach later tests in
    // the process.
    lv::engine::Application::SetSystemMemorySizeOverride(std::nullopt);
    saveStore.reset();
    ContentPartsFixture::TearDown();
  }

  // Loads the record from the save store, not from the manager's memory, so a change that was
  // applied but not saved is caught. Empty when nothing is stored.
  static std::optional<SettingData> Stored() {
    return LocalSaveManager::Instance().LoadObject<SettingData>(SettingStore::SettingKey);
  }
  static float Mixer(std::string_view parameter) {
    // No expected level is near 1000, so a parameter the mixer lacks fails the comparison.
    return SoundManager::Instance()->mainMixer()->GetFloat(parameter).value_or(1000.f);
  }

  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

TEST_F(SettingManagerTest, TheTitleSceneAppliesTheStoredOrNewRecordToTheDevice) {
  struct Case {
    const char* name;
    int memoryMb;
    std::optional<std::string> stored;  // the text under "Setting" before the run
    int refreshRate;
    bool firstRun;
    // The level in use can be lower than the stored one: with 4096 MB a stored 2 is applied as 1
    // and stays 2 in the store.
    int appliedQuality;
    int storedQuality;  // in the store after the title scene
    int frameRate;
    float bgmDb;
    float sfxDb;
  };
  // Volumes are 20 * log10(volume / 10000): 1000 gives -20 dB and 1 gives -80 dB, the value
  // expected for 0 as well. The -6.0206 of the other rows is a ratio of one half. The "volumes"
  // row stores a maxValue of 20000, yet 10000 still gives 0 dB, so the stored maximum does not
  // count. For memory, 6114 MB is the last size that gets level 1, and 6115 the first that gets 2.
  const Case cases[] = {
      {"first run, small device", 6114, std::nullopt, 60, true, 1, 1, 60, -6.0206f, -6.0206f},
      {"first run, large device", 6115, std::nullopt, 60, true, 2, 2, 60, -6.0206f, -6.0206f},
      {"High on a small device", 4096, R"({"qualityLevel": 2})", 60, false, 1, 2, 60, -6.0206f, -6.0206f},
      {"High on a large device", 8192, R"({"qualityLevel": 2})", 60, false, 2, 2, 60, -6.0206f, -6.0206f},
      {"Low is never raised", 8192, R"({"qualityLevel": 0})", 60, false, 0, 0, 60, -6.0206f, -6.0206f},
      {"thirty", 8192, R"({"qualityLevel": 2, "targetFramerateSettingType": 0})", 60, false, 2, 2, 30, -6.0206f,
       -6.0206f},
      {"unlimited on a 90 Hz panel", 8192, R"({"qualityLevel": 2, "targetFramerateSettingType": 2})", 90, false, 2,
       2, 90, -6.0206f, -6.0206f},
      {"volumes", 8192, R"({"qualityLevel": 2, "bgmVol": 10000, "sfxVol": 1000, "maxValue": 20000})", 60, false, 2,
       2, 60, 0.f, -20.f},
      {"silence is the mixer's floor", 8192, R"({"qualityLevel": 2, "bgmVol": 0, "sfxVol": 1})", 60, false, 2, 2, 60,
       -80.f, -80.f},
      {"unreadable record", 6114, R"({"qualityLevel": "best")", 60, true, 1, 1, 60, -6.0206f, -6.0206f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the record of the round before; a first-run row would otherwise find it.
    LocalSaveManager::Instance().DeleteKey(SettingStore::SettingKey);
    if (c.stored) LocalSaveManager::Instance().Save(SettingStore::SettingKey, *c.stored);
    // Comes after the store is prepared, so that the new instance reads this row's text.
    SettingManager::ResetForTests();
    lv::engine::Application::SetSystemMemorySizeOverride(c.memoryMb);
    lv::engine::Screen::SetRefreshRate(c.refreshRate);
    // Put back in each round, so that NeverSleep below is this round's work.
    lv::engine::Screen::SetSleepTimeout(lv::engine::SleepTimeout::SystemSetting);
    lv::test::LogCapture log;

    SettingManager& settings = SettingManager::Instance();
    // An unreadable record counts as a first run: it is replaced by a new one at the level the
    // memory allows.
    EXPECT_EQ(settings.PreInitialize(), c.firstRun);
    settings.Initialize();

    EXPECT_EQ(lv::engine::QualitySettings::GetQualityLevel(), c.appliedQuality);
    EXPECT_EQ(static_cast<int>(settings.SettingData().qualityLevel), c.appliedQuality);
    EXPECT_EQ(lv::engine::Application::TargetFrameRate(), c.frameRate);
    EXPECT_EQ(lv::engine::Screen::sleepTimeout(), lv::engine::SleepTimeout::NeverSleep);
    EXPECT_NEAR(Mixer("bgmVol"), c.bgmDb, 1e-3f);
    EXPECT_NEAR(Mixer("sfxVol"), c.sfxDb, 1e-3f);
    const std::optional<SettingData> stored = Stored();
    ASSERT_TRUE(stored.has_value()) << "a new record is saved at its first read";
    EXPECT_EQ(static_cast<int>(stored->qualityLevel), c.storedQuality);
    // A missing record is normal and logs nothing; the message belongs to the unreadable row.
    EXPECT_EQ(log.Contains("The stored settings do not read"), std::string(c.name) == "unreadable record");
  }
}

TEST_F(SettingManagerTest, TheLanguageIsSavedAndTheClockAndTextsFollowIt) {
  SettingManager& settings = SettingManager::Instance();
  EXPECT_EQ(settings.GetLanguage(), SystemLanguage::Thai);  // the settings' default
  EXPECT_EQ(LocalizationHooks::GetLanguage(), SystemLanguage::Thai);
  EXPECT_FALSE(TimeUtils::IsThai());  // not applied yet

  LocalizationSystem::SetTable(SystemLanguage::English, {{"time", "at"}});
  LocalizationSystem::SetTable(SystemLanguage::Thai, {{"time", "เวลา"}});
  const lv::DateTimeOffset t(2024, 3, 10, 23, 59, 30, lv::TimeSpan::FromHours(7));

  // The change enters through the text system here and reaches the settings; further down it
  // enters through the settings and reaches the clock and texts.
  LocalizationSystem::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(settings.GetLanguage(), SystemLanguage::English);
  EXPECT_EQ(Stored()->currentLanguage, SystemLanguage::English) << "saved at once";
  EXPECT_NE(LocalSaveManager::Instance().LoadString(SettingStore::SettingKey)->find("\"currentLanguage\":10"),
            std::string::npos)
      << "stored as the engine's number";
  EXPECT_FALSE(TimeUtils::IsThai());
  EXPECT_EQ(LocalizationSystem::GetCurrentLanguage(), SystemLanguage::English);
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t, false, true, true), "10/03/24 at 23:59 PM");

  settings.SetLanguage(SystemLanguage::Thai);
  EXPECT_TRUE(TimeUtils::IsThai());
  // Thai dates use the Buddhist year, 543 ahead: 2024 becomes 2567, shown as 67.
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t, false, true, true), "10/03/67 เวลา 23:59 น.");

  // A new run reads the language back from the store.
  SettingManager::ResetForTests();
  // False because the record saved above is found, so this is no first run.
  EXPECT_FALSE(SettingManager::Instance().PreInitialize());
  EXPECT_EQ(SettingManager::Instance().GetLanguage(), SystemLanguage::Thai);
}

}  // namespace
}  // namespace Lumaville
