// The toasts over the canvas on the virtual clock: three at a time with the rest queued, the merge
// of a repeated text (stacked or not), a queued repeat shown on its own, and the reward toast.
#include "ui/popups/notification_popups.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pooling.hpp"
#include "data/sfx_data.hpp"
#include "engine/ui/graphic.hpp"
#include "popup_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/notification_queue.hpp"

namespace Lumaville {
namespace {

// Drives the toast queue in NavigatorState and the controller that draws it. ShowNotification and
// ShowNotificationReward put a toast in the queue, which shows it, merges it or keeps it waiting;
// the controller then has a node for each visible toast, found by the toast's id. Labels() follows
// that path from the queue to the node, and Seconds() moves the clock at 60 frames a second. The
// queue is shared by the whole process, so a loop over cases must let its toasts run out before
// the next case.
class NotificationToastsTest : public test::PopupFixture {
 protected:
  NotificationToastsTest() { controller = NotificationPopupController::Build(canvasRect); }

  // The labels of the visible toasts as the canvas shows them, oldest first.
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const NotificationToast& toast : NavigatorState::Notifications().Visible()) {
      const BaseNotificationPopup* node = controller->ToastOf(toast.id);
      // A toast that the queue counts as visible but that has no node, or no text on it, gives a
      // marker instead of being skipped, so the comparison fails where the queue and the canvas
      // disagree.
      labels.push_back(node && node->notificationText ? node->notificationText->text() : "<no toast>");
    }
    return labels;
  }
  void Seconds(double seconds) {
    // Half a frame is added before the cut to a whole number, so that 1.9 x 60 gives 114 frames
    // even if the product falls slightly below it.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    Ticks(frames);
  }

  NotificationPopupController* controller = nullptr;
};

TEST_F(NotificationToastsTest, ThreeShowAtATimeAndTheFourthWhenTheFirstEnds) {
  for (const char* text : {"one", "two", "three", "four"}) NavigatorState::ShowNotification(text);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(NavigatorState::Notifications().QueuedCount(), 1u);
  // A toast lasts two seconds: at 1.9 all three are still up, and at 2.1 they have gone and "four"
  // has taken a place. It started at about 2.0, so the further two seconds, up to 4.1, end it as
  // well.
  Seconds(1.9);
  EXPECT_EQ(Labels().size(), 3u);
  Seconds(0.2);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"four"})) << "the three shown together end together";
  Seconds(2.0);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(controller->currentNoti(), 0);
  // Four toasts were shown but only three nodes exist, since "four" took one that had been given
  // back. "five" then takes one of the three and leaves two idle.
  EXPECT_EQ(Pooling::Instance()->IdleCount("NotificationNode"), 3) << "the toasts went back to their pool";
  NavigatorState::ShowNotification("five");
  EXPECT_EQ(Pooling::Instance()->IdleCount("NotificationNode"), 2) << "a pooled toast is reused";
}

TEST_F(NotificationToastsTest, ARepeatedTextMergesWithTheVisibleToastAndRestartsItsTime) {
  struct Case {
    bool canStackRepeat;
    const char* label;
  };
  const Case cases[] = {{true, "Saved {0} x3"}, {false, "Saved {0}"}};
  // The calls come at 0, 1 and 2 seconds and each starts the two seconds anew, so the toast is
  // still up at 3.9 and gone at 4.1. Stacking changes the label alone, to "x3"; the time restarts
  // in both cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Braces in the text stay text: the label is filled in one pass.
    NavigatorState::ShowNotification("Saved {0}", false, c.canStackRepeat);
    Seconds(1.0);
    NavigatorState::ShowNotification("Saved {0}", false, c.canStackRepeat);
    Seconds(1.0);
    NavigatorState::ShowNotification("Saved {0}", false, c.canStackRepeat);
    EXPECT_EQ(Labels(), std::vector<std::string>{c.label});
    Seconds(1.9);
    EXPECT_EQ(Labels().size(), 1u) << "two seconds after the third call";
    Seconds(0.2);
    EXPECT_TRUE(Labels().empty());
  }
}

TEST_F(NotificationToastsTest, AQueuedRepeatOfAVisibleTextIsShownAsAToastOfItsOwn) {
  // The second "a" finds its text on screen and raises that count, although all three places are
  // taken.
  for (const char* text : {"a", "b", "c", "a"}) NavigatorState::ShowNotification(text, false, true);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a x2", "b", "c"})) << "the visible one counts up";
  // "d" has to wait, while the "a" after it still merges with the visible one and does not queue
  // behind "d".
  for (const char* text : {"d", "a"}) NavigatorState::ShowNotification(text, false, true);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a x3", "b", "c"}));
  // Index 1 is "b". Closing it frees a place at once, and "d" comes in at the end, after "c".
  NavigatorState::Notifications().Close(NavigatorState::Notifications().Visible()[1].id);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a x3", "c", "d"}));
}

TEST_F(NotificationToastsTest, ARewardToastWithoutASpriteHidesItsIconAndPlaysTheRewardSound) {
  NavigatorState::ShowNotificationReward("Hat x 1", nullptr);
  const NotificationToast& toast = NavigatorState::Notifications().Visible().front();
  ASSERT_TRUE(toast.isReward);
  // The cast gives null for any other kind of node, so this also checks that a reward toast gets
  // the reward node and not the plain text one.
  auto* node = dynamic_cast<NotificationPopupReward*>(controller->ToastOf(toast.id));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->notificationText->text(), "Hat x 1");
  EXPECT_FALSE(node->iconImage->gameObject()->activeSelf());
  EXPECT_EQ(node->playingAnimation(), "reward");
  EXPECT_EQ(PlayedSounds(), std::vector<std::string>{SfxData::GetSfxName(SfxEnum::reward)});
  NavigatorState::ShowNotificationReward("Hat x 1", nullptr);
  EXPECT_EQ(NavigatorState::Notifications().currentNoti(), 2) << "reward toasts never merge";
}

// A toast is read, never pressed: nothing of a text or a reward toast takes a tap from the HUD's
// buttons or the world under it.
TEST_F(NotificationToastsTest, NoPartOfAToastTakesATap) {
  NavigatorState::ShowNotification("Saved");
  NavigatorState::ShowNotificationReward("Hat x 1", nullptr);
  ASSERT_EQ(NavigatorState::Notifications().Visible().size(), 2u);
  for (const NotificationToast& toast : NavigatorState::Notifications().Visible()) {
    SCOPED_TRACE(toast.isReward ? "reward" : "text");
    const BaseNotificationPopup* node = controller->ToastOf(toast.id);
    ASSERT_NE(node, nullptr);
    // The argument includes inactive children, so the icon that a reward without a sprite hides is
    // checked too.
    const auto graphics = node->GetComponentsInChildren<lv::engine::ui::Graphic>(true);
    // Without this, a toast with no graphics at all would pass the loop below unchecked.
    EXPECT_FALSE(graphics.empty());
    for (const lv::engine::ui::Graphic* graphic : graphics) {
      EXPECT_FALSE(graphic->raycastTarget()) << graphic->gameObject()->name();
    }
  }
}

// The system-chat lines of the toasts: a text toast writes its line when it shows, a queued one
// when its turn comes, a merged or stacked repeat writes none, a reward toast always writes the
// received text after its lead.
TEST_F(NotificationToastsTest, AToastWritesItsSystemChatLineWhenItShows) {
  // The lead of a reward line is a localized text, so the language is fixed before it is looked
  // up. An empty lead would make a reward line look the same as a plain one.
  UseLanguage(lv::engine::SystemLanguage::English);
  const std::string reward = LocalizationSystem::GetText("noti_get_reward");
  ASSERT_FALSE(reward.empty());
  struct Raise {
    const char* text;
    bool chat = true;
    bool stack = false;
    bool isReward = false;
  };
  struct Case {
    const char* name;
    std::vector<Raise> raised;
    std::vector<std::string> linesAtOnce;
    // The lines pile up during a case, so this list repeats the earlier ones: for the queued
    // toast, "four" is added to the three that were written at once.
    std::vector<std::string> linesAfterTheFirstEnds;
  };
  const Case cases[] = {
      {"a merged repeat", {{"Saved"}, {"Saved"}}, {"Saved"}, {"Saved"}},
      {"a stacked repeat", {{"Saved", true, true}, {"Saved", true, true}, {"Saved", true, true}}, {"Saved"}, {"Saved"}},
      {"no chat asked", {{"Quiet", false}}, {}, {}},
      {"a queued toast", {{"one"}, {"two"}, {"three"}, {"four"}}, {"one", "two", "three"}, {"one", "two", "three", "four"}},
      {"a queued reward", {{"one"}, {"two"}, {"three"}, {"Hat x 1", false, false, true}},
       {"one", "two", "three"}, {"one", "two", "three", reward + "Hat x 1"}},
      {"a reward toast", {{"Hat x 1", false, false, true}, {"Hat x 1", false, false, true}},
       {reward + "Hat x 1", reward + "Hat x 1"}, {reward + "Hat x 1", reward + "Hat x 1"}},
  };
  std::vector<std::string> lines;
  // The sink is process-wide and holds a reference to the local list, so it must be taken off
  // before the test returns. The loop uses EXPECT throughout; an ASSERT there could return early
  // and leave the sink pointing at a dead list.
  NotificationQueue::SetSystemChatSink([&lines](const std::string& text) { lines.push_back(text); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    for (const Raise& r : c.raised) {
      if (r.isReward) {
        NavigatorState::ShowNotificationReward(r.text, nullptr);
      } else {
        NavigatorState::ShowNotification(r.text, r.chat, r.stack);
      }
    }
    EXPECT_EQ(lines, c.linesAtOnce);
    // 2.1 seconds ends the first toasts and lets a queued one show and write its line. The second
    // wait ends that one too, so the next case starts with an empty queue.
    Seconds(2.1);
    EXPECT_EQ(lines, c.linesAfterTheFirstEnds);
    Seconds(2.1);
    EXPECT_TRUE(Labels().empty());
  }
  NotificationQueue::SetSystemChatSink(nullptr);
}

}  // namespace
}  // namespace Lumaville
