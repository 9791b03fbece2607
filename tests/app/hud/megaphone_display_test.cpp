// The megaphone banner on the virtual clock: lines shown one after the other for ten seconds and a
// one-second fade in arrival order, the name prefix, a banner turned off that drops what arrives
// but keeps what waits and shows it once turned on again; the notification handler's reading.
#include "app/hud/megaphone_message_display.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/megaphone_handle.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

// Each test gets its own banner, built without a parent. `display` is a component of `object`, so
// it may be used only while `object` exists. MegaphoneHandle keeps static state, which is why it
// is reset both before the banner is built and after it is gone.
class MegaphoneDisplayTest : public lv::test::EngineFixture {
 protected:
  MegaphoneDisplayTest() {
    MegaphoneHandle::ResetForTests();
    object = MegaphoneMessageDisplay::Build(nullptr);
    display = object->GetComponent<MegaphoneMessageDisplay>();
  }
  void TearDown() override {
    // The handler test destroys the banner itself and sets `object` to null, so this check keeps
    // it from being destroyed twice.
    if (object != nullptr) lv::engine::Object::DestroyImmediate(object);
    MegaphoneHandle::ResetForTests();
    EngineFixture::TearDown();
  }
  // Advances in ticks of 0.1 s. The added half rounds to the nearest tick instead of truncating:
  // 8.8 becomes int(88.5) = 88 ticks.
  void Seconds(double seconds) { Ticks(static_cast<int>(seconds * 10 + 0.5), 0.1); }
  // Text only counts while the banner is visible and showing its queue, whatever the two text
  // widgets hold. A line in the middle of its fade still counts as shown.
  std::string Shown() const {
    if (display->canvasGroup->alpha() <= 0.0f || !display->IsShowQueue()) return "";
    return display->usernameText->text() + display->messageText->text();
  }
  // What the banner shows each half second for `seconds`, repeats merged.
  std::vector<std::string> Watch(double seconds) {
    std::vector<std::string> seen;
    // The sample is taken before the wait, so the first one is the state at the call: 12 seconds
    // give 24 samples, from 0 to 11.5 s. Only neighbouring repeats are merged, so a line that came
    // back after another would be listed twice.
    for (int i = 0; i < static_cast<int>(seconds * 2); ++i) {
      const std::string now = Shown();
      if (seen.empty() || seen.back() != now) seen.push_back(now);
      Seconds(0.5);
    }
    return seen;
  }

  lv::engine::GameObject* object = nullptr;
  MegaphoneMessageDisplay* display = nullptr;
};

TEST_F(MegaphoneDisplayTest, ALineRunsAcrossTheBannerOnAPlateInAReadableSize) {
  // On a full-screen parent, as the navigator canvas holds it.
  auto* screen = lv::engine::GameObject::Create("Screen");
  auto* rect = screen->AddComponent<lv::engine::RectTransform>();
  rect->SetSizeDelta({1920, 1080});
  object->transform()->SetParent(screen->transform(), false);
  display->OnReceiveMegaphone("", "The wedding of Albina and Bruno is announced!", true);
  EXPECT_EQ(display->messageText->lineCount(), 1) << "not a narrow column";
  EXPECT_GE(display->messageText->fontSize(), 24);
  auto* plate = object->GetComponent<lv::engine::ui::Image>();
  ASSERT_NE(plate, nullptr);
  EXPECT_GT(plate->color().a, 0.5f) << "the line reads on its own plate over the town";
  // Detached first so that the banner does not go down with its parent; TearDown still destroys it
  // through `object`.
  object->transform()->SetParent(nullptr, false);
  lv::engine::Object::DestroyImmediate(screen);
}

TEST_F(MegaphoneDisplayTest, LinesShowOneAfterTheOtherInArrivalOrder) {
  display->OnReceiveMegaphone("Malee", "one", false);
  Seconds(1);
  display->OnReceiveMegaphone("Somchai", "two", false);
  display->OnReceiveMegaphone("", "three", true);
  // Three lines have arrived, but the one on screen no longer counts as queued.
  EXPECT_EQ(display->QueuedCount(), 2u);
  EXPECT_EQ(Shown(), "Malee : one");

  Seconds(8.8);  // 9.8 s after the first line
  EXPECT_EQ(Shown(), "Malee : one");
  EXPECT_FLOAT_EQ(display->canvasGroup->alpha(), 1.0f);
  Seconds(0.7);  // in its fade
  EXPECT_LT(display->canvasGroup->alpha(), 1.0f);
  Seconds(0.6);  // 11.1 s: the second line
  EXPECT_EQ(Shown(), "Somchai : two");
  // Each line takes 10 s plus a 1 s fade, so the clock is now at 22.1 s, just past the second
  // line's end at 22 s. The next wait passes the third line's end at 33 s in the same way.
  Seconds(11);
  EXPECT_EQ(Shown(), "three") << "an empty sender shows the line without the prefix";
  EXPECT_TRUE(display->messageText->richText());
  Seconds(11);
  EXPECT_FALSE(display->IsShowQueue());
  EXPECT_EQ(display->QueuedCount(), 0u);
}

TEST_F(MegaphoneDisplayTest, ABannerTurnedOffDropsNewLinesButKeepsTheWaitingOnesForLater) {
  display->DisableDisplay();
  display->OnReceiveMegaphone("Malee", "dropped", false);
  EXPECT_FALSE(display->IsShowQueue());
  // Twelve seconds are longer than one line's 11, so a line that was merely delayed would turn up
  // in the samples.
  EXPECT_EQ(Watch(12), std::vector<std::string>{""}) << "nothing on screen: the line is never shown";

  display->EnableDisplay();
  display->OnReceiveMegaphone("A", "1", false);
  display->OnReceiveMegaphone("B", "2", false);
  display->OnReceiveMegaphone("C", "3", false);
  Seconds(2);
  display->DisableDisplay();  // while two lines wait
  // "A : 1" had run for 2 s when the banner was turned off, and it still finishes its own time. "B
  // : 2" would have followed about 9 s into this watch.
  std::vector<std::string> seen = Watch(30);
  EXPECT_EQ(seen, (std::vector<std::string>{"A : 1", ""})) << "the banner shows nothing while off";
  EXPECT_EQ(display->QueuedCount(), 2u) << "the waiting lines are kept";

  display->EnableDisplay();
  // Two lines need 22 s, so 24 s also catch the empty banner after them.
  seen = Watch(24);
  EXPECT_EQ(seen, (std::vector<std::string>{"B : 2", "C : 3", ""})) << "and shown once it is on again";
}

TEST_F(MegaphoneDisplayTest, TheHandlerReadsTheNotificationAndDropsWhatDoesNotRead) {
  EXPECT_TRUE(MegaphoneHandle::HasReceiver()) << "the banner is the receiver while it exists";
  // The return value says that the code was the megaphone's, not that a line was shown: unreadable
  // content further down returns true as well.
  EXPECT_TRUE(MegaphoneHandle::HandleNotification(
      1005, R"({"SenderUsername":"malee","SenderUserId":"u-1","Message":"Hi {0} <b>all</b>"})"));
  EXPECT_EQ(Shown(), "malee : Hi {0} <b>all</b>");
  EXPECT_FALSE(display->messageText->richText()) << "a megaphone line is never rich text";

  EXPECT_TRUE(MegaphoneHandle::HandleNotification(1005, "not json"));
  EXPECT_TRUE(MegaphoneHandle::HandleNotification(1005, R"({"Message": 5})"));
  // The first line is still on screen, so an accepted line would have to wait and would raise this
  // count.
  EXPECT_EQ(display->QueuedCount(), 0u) << "content that does not read is dropped";
  EXPECT_FALSE(MegaphoneHandle::HandleNotification(1004, R"({"Message":"x"})")) << "not the megaphone's code";
  EXPECT_EQ(display->QueuedCount(), 0u);

  lv::engine::Object::DestroyImmediate(object);
  object = nullptr;
  EXPECT_FALSE(MegaphoneHandle::HasReceiver()) << "a banner that is gone receives nothing";
  // Even with no receiver left the notification counts as handled.
  EXPECT_TRUE(MegaphoneHandle::HandleNotification(1005, R"({"Message":"x"})"));
}

}  // namespace
}  // namespace Lumaville
