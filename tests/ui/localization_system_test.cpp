#include "ui/localization/localization_system.hpp"

#include <gtest/gtest.h>

#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;

class LocalizationSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
    LocalizationHooks::SetLanguageGetter([this] { return language_; });
    LocalizationSystem::SetTable(SystemLanguage::English,
                                 {{"ok", "OK"}, {"greet", "Hello {0}, you have {1:N0} coins"}, {"bad", "{0"},
                                  {"empty", ""}, {"timeUnit_hour", "hr"}});
    LocalizationSystem::SetTable(SystemLanguage::Thai, {{"ok", "ตกลง"}, {"timeUnit_hour", "ชม."}});
  }
  void TearDown() override {
    LocalizationSystem::ResetForTests();
    LocalizationHooks::ResetForTests();
  }
  SystemLanguage language_ = SystemLanguage::English;
};

TEST_F(LocalizationSystemTest, TextsOfTheCurrentLanguage) {
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "OK");
  EXPECT_EQ(LocalizationSystem::GetText(""), "");
  EXPECT_EQ(LocalizationSystem::GetText("missing"), "[missing]");
  EXPECT_EQ(LocalizationSystem::GetText("missing", false), "missing");
  language_ = SystemLanguage::Thai;
  EXPECT_EQ(LocalizationSystem::GetCurrentLanguage(), SystemLanguage::Thai);
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "ตกลง");
  EXPECT_EQ(LocalizationSystem::GetText("greet"), "[greet]");  // not in the Thai table
  language_ = SystemLanguage::French;                          // no table at all
  EXPECT_EQ(LocalizationSystem::GetText("ok"), "[ok]");
}

TEST_F(LocalizationSystemTest, FormattedTexts) {
  EXPECT_EQ(LocalizationSystem::GetTextFormat("greet", "Noi", 12500), "Hello Noi, you have 12,500 coins");
  EXPECT_EQ(LocalizationSystem::GetTextFormat("empty", 1), "");
  EXPECT_EQ(LocalizationSystem::GetTextFormat("missing", 1), "[missing]");
  lv::test::LogCapture log;
  EXPECT_EQ(LocalizationSystem::GetTextFormat("bad", 1), "{0");  // a broken translation does not throw
  EXPECT_TRUE(log.Contains("\"bad\""));
}

TEST_F(LocalizationSystemTest, CoreReadsTheTablesThroughItsHook) {
  EXPECT_EQ(TimeUtils::HourText(), "hr");
  language_ = SystemLanguage::Thai;
  EXPECT_EQ(TimeUtils::HourText(), "ชม.");
  EXPECT_EQ(TimeUtils::MinuteText(), "[timeUnit_minute]");
}

}  // namespace
}  // namespace Lumaville
