// The UI animation kit's element: show and hide with their start and complete events, driven by
// the frame loop's tweens; a turn in the middle; an instant effect.
#include "engine/ui_animation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "support/scene_fixture.hpp"

namespace lv::test {
namespace {

using engine::UIAnimation;

class UIAnimationTest : public SceneFixture {
 protected:
  // The object is made inactive last, after the components and handlers are in place, so each test
  // begins with a hidden panel and an empty event list.
  UIAnimationTest() {
    object = engine::GameObject::Create("Panel");
    group = object->AddComponent<engine::ui::CanvasGroup>();
    animation = object->AddComponent<UIAnimation>();
    animation->duration = 0.5f;
    animation->onShowStart.Add([this] { events.push_back("show start"); });
    animation->onShowComplete.Add([this] { events.push_back("show complete"); });
    animation->onHideStart.Add([this] { events.push_back("hide start"); });
    animation->onHideComplete.Add([this] { events.push_back("hide complete"); });
    object->SetActive(false);
  }
  // Turns seconds into whole frames at 60 a second, rounded to the nearest: 0.25 gives 15 frames
  // and 0.3 gives 18.
  void Seconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) Tick();
  }

  engine::GameObject* object = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  UIAnimation* animation = nullptr;
  std::vector<std::string> events;
};

TEST_F(UIAnimationTest, ShowAndHideRaiseTheirStartAndCompleteEventsAroundTheEffect) {
  animation->Show();
  EXPECT_TRUE(object->activeSelf()) << "shown objects are active from the start";
  // The start event is raised inside Show itself, before any frame has run.
  EXPECT_EQ(events, std::vector<std::string>{"show start"});
  EXPECT_EQ(animation->state(), UIAnimation::State::Showing);
  Seconds(0.25);
  EXPECT_GT(group->alpha(), 0.0f);
  EXPECT_LT(group->alpha(), 1.0f);
  // 0.25 + 0.3 = 0.55 s, a little more than the 0.5 s duration, so the end does not hang on a
  // single frame.
  Seconds(0.3);
  EXPECT_EQ(events, (std::vector<std::string>{"show start", "show complete"}));
  EXPECT_TRUE(animation->IsShown());
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1.0f);

  animation->Show();  // shown already: nothing
  animation->Hide();
  Seconds(0.6);
  EXPECT_EQ(events, (std::vector<std::string>{"show start", "show complete", "hide start", "hide complete"}));
  EXPECT_FALSE(object->activeSelf()) << "a hidden object is inactive";
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(object->transform()->localScale().x, animation->hiddenScale);
}

TEST_F(UIAnimationTest, AHideDuringTheShowTurnsWhereItIsWithoutTheShowsComplete) {
  animation->Show();
  Seconds(0.25);
  // Kept to show that Hide starts from the progress reached, not from fully shown.
  const float reached = animation->progress();
  ASSERT_GT(reached, 0.0f);
  animation->Hide();
  EXPECT_FLOAT_EQ(animation->progress(), reached) << "no jump";
  Seconds(0.6);
  EXPECT_EQ(events, (std::vector<std::string>{"show start", "hide start", "hide complete"}));
  EXPECT_EQ(animation->state(), UIAnimation::State::Hidden);
}

TEST_F(UIAnimationTest, AZeroDurationAndCompleteEndTheEffectAtOnce) {
  animation->duration = 0;
  animation->Show();
  EXPECT_EQ(events, (std::vector<std::string>{"show start", "show complete"}));
  // A duration above zero keeps the hide running, so it is Complete that ends it and not Hide.
  animation->duration = 1;
  animation->Hide();
  animation->Complete();
  EXPECT_EQ(events.back(), "hide complete");
  EXPECT_FALSE(object->activeSelf());
  // Longer than the hide would have taken, so a tween left running would raise a second complete
  // event here.
  Seconds(1.2);
  EXPECT_EQ(events.size(), 4u) << "the ended tween raises nothing more";
}

TEST_F(UIAnimationTest, ADestroyedElementStopsItsEffect) {
  animation->Show();
  Tick();
  engine::Object::Destroy(object);
  // The destruction takes effect by the end of this frame. From here on the object and component
  // pointers must not be used, so only the event list is checked.
  Tick();
  Seconds(1);
  EXPECT_EQ(events, std::vector<std::string>{"show start"});
}

}  // namespace
}  // namespace lv::test
