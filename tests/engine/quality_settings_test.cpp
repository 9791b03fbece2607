/*
 * Tests the static quality level: its presets, the clamping of indices outside them, and the
 * separate counts of cheap and expensive changes. The state is global, so the fixture resets it
 * around each test.
 */
#include "engine/quality_settings.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"

namespace lv::engine {
namespace {

class QualitySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { QualitySettings::ResetForTests(); }
  void TearDown() override { QualitySettings::ResetForTests(); }
};

TEST_F(QualitySettingsTest, LevelsAreThePresetsAndOutsideIndicesAreClamped) {
  EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2) << "a device starts on its best preset";

  struct Case {
    int index;
    int level;
    bool warns;
  };
  const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 2, true}, {-1, 0, true}, {99, 2, true}};
  for (const Case& c : cases) {
    // A new capture for each case, so that an earlier warning cannot count for a later index.
    lv::test::LogCapture log;
    QualitySettings::SetQualityLevel(c.index);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.index;
    EXPECT_EQ(log.Contains("there is no quality level " + std::to_string(c.index)), c.warns) << c.index;
  }
}

TEST_F(QualitySettingsTest, ExpensiveChangesAreCountedApart) {
  QualitySettings::SetQualityLevel(1, true);
  QualitySettings::SetQualityLevel(0, false);
  // Sets the level that is already active and still counts, as expensive by default. With the
  // first call that makes two expensive changes and one cheap one.
  QualitySettings::SetQualityLevel(0);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(QualitySettings::ExpensiveChangeCount(), 2) << "applying the expensive part is the default";
  EXPECT_EQ(QualitySettings::CheapChangeCount(), 1);
  QualitySettings::ResetForTests();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(QualitySettings::ExpensiveChangeCount(), 0);
}

}  // namespace
}  // namespace lv::engine
