// The navigator's notices: text and reward notices kept in order with their flags, the oldest
// dropped past the history, and all of them forgotten by a reset.
#include <gtest/gtest.h>

#include <string>

#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {
namespace {

class SceneNavigatorNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override { SceneNavigator::ResetForTests(); }
  void TearDown() override { SceneNavigator::ResetForTests(); }
};

TEST_F(SceneNavigatorNoticesTest, NoticesKeepTheirOrderAndFlags) {
  SceneNavigator::ShowNotification("saved");
  SceneNavigator::ShowNotification("got a skill", true, true);
  SceneNavigator::ShowNotificationReward("hat x 1", nullptr);
  const auto& notices = SceneNavigator::Notices();
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].text, "saved");
  EXPECT_FALSE(notices[0].isReward);
  EXPECT_FALSE(notices[0].sendChatSystem);
  EXPECT_FALSE(notices[0].canStackRepeat);
  EXPECT_TRUE(notices[1].sendChatSystem);
  EXPECT_TRUE(notices[1].canStackRepeat);
  EXPECT_EQ(notices[2].text, "hat x 1");
  EXPECT_TRUE(notices[2].isReward);
  EXPECT_EQ(notices[2].sprite, nullptr);
  EXPECT_FALSE(SceneNavigator::IsPopupShowing()) << "a notice is not a popup";

  SceneNavigator::ResetForTests();
  EXPECT_TRUE(SceneNavigator::Notices().empty());
}

TEST_F(SceneNavigatorNoticesTest, TheOldestNoticesGoPastTheHistory) {
  for (std::size_t i = 0; i < SceneNavigator::kNoticeHistory + 5; ++i) {
    SceneNavigator::ShowNotification("notice " + std::to_string(i));
  }
  ASSERT_EQ(SceneNavigator::Notices().size(), SceneNavigator::kNoticeHistory);
  EXPECT_EQ(SceneNavigator::Notices().front().text, "notice 5");
  EXPECT_EQ(SceneNavigator::Notices().back().text, "notice " + std::to_string(SceneNavigator::kNoticeHistory + 4));
}

}  // namespace
}  // namespace Lumaville
