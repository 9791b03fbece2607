#include "app/setting_manager.hpp"

#include <gtest/gtest.h>

#include "base/date_time.hpp"
#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "ui/localization/localization_system.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;

class SettingManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalizationHooks::ResetForTests();
    TimeUtils::ResetForTests();
    SettingManager::ResetForTests();
    SettingManager::InstallHooks();
  }
  void TearDown() override {
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
    TimeUtils::ResetForTests();
  }
};

TEST_F(SettingManagerTest, LanguageDrivesTheClockAndTheTexts) {
  SettingManager& settings = SettingManager::Instance();
  EXPECT_EQ(settings.GetLanguage(), SystemLanguage::Thai);  // the settings' default
  EXPECT_EQ(LocalizationHooks::GetLanguage(), SystemLanguage::Thai);
  EXPECT_FALSE(TimeUtils::IsThai());  // not applied yet

  LocalizationSystem::SetTable(SystemLanguage::English, {{"time", "at"}});
  LocalizationSystem::SetTable(SystemLanguage::Thai, {{"time", "เวลา"}});
  const lv::DateTimeOffset t(2024, 3, 10, 23, 59, 30, lv::TimeSpan::FromHours(7));

  settings.SetLanguage(SystemLanguage::English);
  EXPECT_EQ(settings.GetLanguage(), SystemLanguage::English);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Thai), 36);
  EXPECT_FALSE(TimeUtils::IsThai());
  EXPECT_EQ(LocalizationSystem::GetCurrentLanguage(), SystemLanguage::English);
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t, false, true, true), "10/03/24 at 23:59 PM");

  settings.SetLanguage(SystemLanguage::Thai);
  EXPECT_TRUE(TimeUtils::IsThai());
  EXPECT_EQ(TimeUtils::GetDateTimeTextFull(t, false, true, true), "10/03/67 เวลา 23:59 น.");
}

}  // namespace
}  // namespace Lumaville
