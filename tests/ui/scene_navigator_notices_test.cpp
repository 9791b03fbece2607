// The navigator's notices: text and reward notices kept in order with their flags, the oldest
// dropped past the history, and all of them forgotten by a reset.
#include <gtest/gtest.h>

#include <string>

#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// Sends notices through NavigatorState and reads them back from its history, which runs from
// oldest to newest and is cut at kNoticeHistory entries. The history is static state, so it is
// reset on both sides of each test; otherwise the exact sizes and indices checked here would
// depend on the tests run before.
class SceneNavigatorNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override { SceneNavigator::ResetForTests(); }
  void TearDown() override { SceneNavigator::ResetForTests(); }
};

TEST_F(SceneNavigatorNoticesTest, NoticesKeepTheirOrderAndFlags) {
  NavigatorState::ShowNotification("saved");
  NavigatorState::ShowNotification("got a skill", true, true);
  // A null sprite is accepted and kept as null; the reward flag comes from the call used, not from
  // the sprite.
  NavigatorState::ShowNotificationReward("hat x 1", nullptr);
  const auto& notices = NavigatorState::Notices();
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
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "a notice is not a popup";

  SceneNavigator::ResetForTests();
  EXPECT_TRUE(NavigatorState::Notices().empty());
}

TEST_F(SceneNavigatorNoticesTest, TheOldestNoticesGoPastTheHistory) {
  // Five more than fit: the numbers run from 0 to kNoticeHistory + 4, so 0 to 4 fall out and
  // "notice 5" becomes the oldest.
  for (std::size_t i = 0; i < NavigatorState::kNoticeHistory + 5; ++i) {
    NavigatorState::ShowNotification("notice " + std::to_string(i));
  }
  ASSERT_EQ(NavigatorState::Notices().size(), NavigatorState::kNoticeHistory);
  EXPECT_EQ(NavigatorState::Notices().front().text, "notice 5");
  EXPECT_EQ(NavigatorState::Notices().back().text, "notice " + std::to_string(NavigatorState::kNoticeHistory + 4));
}

}  // namespace
}  // namespace Lumaville
