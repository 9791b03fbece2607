/*
 * Drives tweens and sequences by hand through the fixture's frame loop. A test builds a tween,
 * steps time with Tick or TickFor, then compares the animated value, the order of callbacks and
 * the tween's state with numbers worked out from its duration and ease. Many targets are local
 * floats reached through a captured pointer or reference, so they have to outlive the ticks that
 * move them. The Tweens functions are static, so tweens left over by a test are killed by the
 * fixture's destructor.
 */
#include "engine/tween.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rect_transform.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

using test::Lines;

// Widget-like targets the shortcuts animate through their accessors.
class FakeGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  // Counting the writes lets a test prove that the tween had reached the setter before its target
  // was destroyed.
  void SetAlpha(float v) {
    alpha_ = v;
    ++writes;
  }
  int writes = 0;

 private:
  float alpha_ = 1;
};

// Keeps the color and the fill apart, so a fade and a fill can run on one target at the same time
// without overwriting each other.
class FakeImage : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float fillAmount() const { return fill_; }
  void SetFillAmount(float v) { fill_ = v; }

 private:
  Color color_ = Color::white();
  float fill_ = 1;
};

class TweenTest : public test::SceneFixture {
 protected:
  // Runs before the base fixture's destructor, so the tweens go while the base's members are still
  // alive. Some tests leave tweens unfinished, such as the sequences that refuse their parts.
  ~TweenTest() override { Tweens::KillAll(); }

  // A float tween on a plain value, with a linear ease unless told.
  Tweens::Ptr<float> ValueTween(float* v, float end, float duration, Ease ease = Ease::Linear) {
    // Both lambdas hold the raw pointer, so the float must stay alive while the tween runs. The
    // getter is not a snapshot: the tween calls it when it starts, after any delay.
    auto t = Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, end, duration);
    t->SetEase(ease);
    return t;
  }
  void TickFor(double seconds, double step) {
    // The small margin absorbs rounding in the running sum. Ten steps of 0.1 add up to slightly
    // less than 1, so without it TickFor(1, 0.1) would run an eleventh frame. TickFor(1.5, 0.5)
    // runs at 0, 0.5 and 1.0, which makes three frames.
    for (double done = 0; done < seconds - 1e-9; done += step) Tick(step);
  }
};

TEST_F(TweenTest, TwoSecondTweenEndsExactlyWhenTwoSecondsHavePassed) {
  float v = 0;
  std::vector<std::string> events;
  auto t = ValueTween(&v, 10, 2);
  t->OnStart([&] { events.push_back("start"); })
      .OnComplete([&] { events.push_back("complete"); })
      .OnKill([&] { events.push_back("kill"); });
  // A quarter of the two seconds gives 10 * 0.25 = 2.5.
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 2.5f);
  Tick(0.5);
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 7.5f);
  EXPECT_TRUE(t->IsActive());
  EXPECT_EQ(events, (Lines{"start"}));
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 10.f);
  // Auto-kill is on by default, so the frame that completes the tween also kills it, with the
  // complete callback first.
  EXPECT_EQ(events, (Lines{"start", "complete", "kill"}));
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
  Tick(0.5);  // a killed tween stays where it ended
  EXPECT_FLOAT_EQ(v, 10.f);
}

TEST_F(TweenTest, DelayAndDefaultEase) {
  float v = 0;
  auto t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1);  // OutQuad by default
  t->SetDelay(0.5f);
  Tick(0.5);
  // The delay uses up this whole frame, so no time is left over to move the value.
  EXPECT_FLOAT_EQ(v, 0.f);
  EXPECT_FALSE(t->IsComplete());
  Tick(0.5);
  // 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5, so the value also shows which ease
  // is the default.
  EXPECT_FLOAT_EQ(v, 0.75f);  // OutQuad(0.5)
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 1.f);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
  float v = 0;
  ValueTween(&v, 10, 1)->SetDelay(1);
  Tick(0.5);
  v = 4;  // changed during the delay
  // This frame ends the delay and the tween reads 4 as its start. The next one gives 4 + (10 - 4)
  // * 0.5 = 7; a start value read at creation would have given 5.
  Tick(0.5);
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 7.f);  // half way from 4 to 10
}

TEST_F(TweenTest, TweenMadeDuringAFrameMovesFromTheNextFrame) {
  float v = 0;
  Tweens::Ptr<float> made;
  // The handler runs in the Update phase of every frame until it is disconnected, so the check on
  // the pointer keeps it to a single tween.
  auto handler = loop.AddPhaseHandler(LoopPhase::Update, [&] {
    if (!made) made = ValueTween(&v, 2, 2);
  });
  Tick(0.5);  // made in this frame: not moved yet
  EXPECT_FLOAT_EQ(v, 0.f);
  // Three frames bring the time since creation to 1.5 s of 2. Had the creating frame counted as
  // well, the tween would be complete here.
  TickFor(1.5, 0.5);
  EXPECT_FALSE(made->IsComplete());
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 2.f);
  EXPECT_FALSE(made->IsActive());
  handler.Disconnect();
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> expected;  // after each 0.5 s step of a 1 s tween 0 -> 10
  };
  // A step that lands on the end of a loop shows that loop's end value, not the start of the next:
  // Restart gives 10 after 1 s, not 0. Yoyo ends at 0 after an even number of loops and at 10
  // after an odd one. Incremental starts each loop where the last one ended, so three loops reach
  // 30.
  const std::vector<Case> cases = {
      {LoopType::Restart, 2, {5, 10, 5, 10}},
      {LoopType::Yoyo, 2, {5, 10, 5, 0}},
      {LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10}},
      {LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30}},
  };
  for (const Case& c : cases) {
    float v = 0;
    int steps = 0;
    bool completed = false;
    auto t = ValueTween(&v, 10, 1);
    t->SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { completed = true; });
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      Tick(0.5);
      EXPECT_NEAR(v, c.expected[i], 1e-4) << "loops " << c.loops << " type " << int(c.type) << " step " << i;
    }
    EXPECT_TRUE(completed);
    // The last loop raises its step callback too, besides the complete callback, so the count
    // equals the number of loops.
    EXPECT_EQ(steps, c.loops);
  }
}

TEST_F(TweenTest, YoyoBackwardsMirrorsTheEase) {
  float v = 0;
  ValueTween(&v, 1, 1, Ease::InQuad)->SetLoops(2, LoopType::Yoyo);
  Tick(0.25);
  EXPECT_NEAR(v, 0.0625f, 1e-6);  // InQuad(0.25)
  // The way back retraces the curve: 0.75 * 0.75 = 0.5625. Easing the return afresh from 1 to 0
  // would give 1 - 0.0625 = 0.9375 instead.
  Tick(1.0);                      // 0.25 s into the way back: the value of 0.75 s forward
  EXPECT_NEAR(v, 0.5625f, 1e-6);
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteUntilCompleted) {
  float v = 0;
  int steps = 0;
  bool completed = false;
  auto t = ValueTween(&v, 10, 1);
  t->SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] { completed = true; });
  // 21 frames of 0.5 s finish ten loops and half of the next. Counted from 0, the even loops run
  // forward, so loop 10 is on its way up to 10.
  TickFor(10.5, 0.5);
  EXPECT_EQ(steps, 10);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(t->IsPlaying());
  EXPECT_NEAR(v, 5.f, 1e-4);  // loop 10 (forward), half way
  t->Complete();               // ends the current loop
  EXPECT_FLOAT_EQ(v, 10.f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, SequenceRunsItsPartsInTimelineOrder) {
  float a = 0, b = 0, c = 0;
  Lines order;
  auto seq = Tweens::CreateSequence();
  // The callback setters return a reference to the tween while Append takes a shared pointer,
  // hence shared_from_this. The pointer returned by ValueTween lives to the end of the full
  // expression, so the tween is still owned when it is handed over.
  seq->Append(ValueTween(&a, 1, 1)->OnComplete([&] { order.push_back("a done"); }).shared_from_this());
  seq->AppendInterval(0.5f);
  seq->AppendCallback([&] { order.push_back("callback at 1.5"); });
  seq->Append(ValueTween(&b, 1, 1)->OnStart([&] { order.push_back("b start"); }).shared_from_this());
  // Join places the tween beside the last appended one, so c runs from 1.5 to 2.0 while b runs
  // from 1.5 to 2.5. It ends before b and adds nothing to the sequence's length.
  seq->Join(ValueTween(&c, 2, 0.5f)->OnComplete([&] { order.push_back("c done"); }).shared_from_this());
  seq->InsertCallback(0, [&] { order.push_back("callback at 0"); });
  seq->OnComplete([&] { order.push_back("sequence done"); });
  // 1 for the first tween, 0.5 for the interval and 1 for b; callbacks take no time.
  EXPECT_FLOAT_EQ(seq->Duration(), 2.5f);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 1);  // the nested tweens left the loop's list

  Tick(0.5);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(order, (Lines{"callback at 0"}));
  // One step from 0.5 to 1.5 passes the end of a at 1.0 and lands exactly on the callback and the
  // start of b. Both belong to this frame, in the order they were appended, though b has had no
  // time to move.
  Tick(1.0);
  EXPECT_FLOAT_EQ(a, 1.f);
  EXPECT_EQ(b, 0.f);
  EXPECT_EQ(order, (Lines{"callback at 0", "a done", "callback at 1.5", "b start"}));
  Tick(0.5);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(c, 2.f);
  Tick(0.5);
  EXPECT_FLOAT_EQ(b, 1.f);
  EXPECT_EQ(order, (Lines{"callback at 0", "a done", "callback at 1.5", "b start", "c done", "sequence done"}));
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, SequenceTweensTakeTheirStartValuesWhenReached) {
  // A fade in, a pause and a fade out of the same value: the fade out starts from 1.
  float alpha = 0;
  auto seq = Tweens::CreateSequence();
  seq->Append(ValueTween(&alpha, 1, 0.5f));
  seq->AppendInterval(1);
  seq->Append(ValueTween(&alpha, 0, 0.5f));
  Tick(0.5);
  EXPECT_FLOAT_EQ(alpha, 1.f);
  // The time is now 1.75 and the fade out spans 1.5 to 2.0, so it is half way from 1 to 0. With a
  // start value read while building, it would run from 0 to 0 and the value would drop to 0.
  Tick(1.25);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  Tick(0.25);
  EXPECT_FLOAT_EQ(alpha, 0.f);
}

TEST_F(TweenTest, SequenceOneLongStepRunsEverythingInOrder) {
  float v = 0;
  Lines order;
  auto seq = Tweens::CreateSequence();
  seq->Append(ValueTween(&v, 5, 1)->OnComplete([&] { order.push_back("first " + std::to_string(int(v))); }).shared_from_this());
  seq->AppendCallback([&] { order.push_back("between " + std::to_string(int(v))); });
  seq->Append(ValueTween(&v, 8, 1)->OnStart([&] { order.push_back("second"); }).shared_from_this());
  // The step is far longer than the two-second timeline, yet each part is brought to its end
  // before the next begins. The callback between them therefore sees 5, and the second tween
  // starts from there.
  Tick(10);
  EXPECT_FLOAT_EQ(v, 8.f);
  EXPECT_EQ(order, (Lines{"first 5", "between 5", "second"}));
}

TEST_F(TweenTest, SequenceLoopsRestartAndYoyo) {
  float v = 0;
  int calls = 0;
  auto seq = Tweens::CreateSequence();
  seq->Append(ValueTween(&v, 10, 1));
  seq->AppendCallback([&] { ++calls; });
  seq->SetLoops(2, LoopType::Restart);
  // At 1.5 s the second loop is half way. The tween goes back to its first start value of 0;
  // reading it again would give 10 and no movement at all. The callback sits at the end of a loop,
  // so it has run only once so far.
  Tick(1.5);
  EXPECT_NEAR(v, 5, 1e-4);  // the second loop started from the start value again
  EXPECT_EQ(calls, 1);
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 10.f);
  EXPECT_EQ(calls, 2);

  float w = 0;
  auto yoyo = Tweens::CreateSequence();
  yoyo->Append(ValueTween(&w, 10, 1));
  // The second loop plays the timeline backwards: 10 at 1 s, 5 at 1.5 s and 0 at 2 s.
  yoyo->SetLoops(2, LoopType::Yoyo);
  Tick(1.5);
  EXPECT_NEAR(w, 5, 1e-4);
  Tick(0.5);
  EXPECT_FLOAT_EQ(w, 0.f);
}

TEST_F(TweenTest, SequenceRefusesWhatItCannotHold) {
  test::LogCapture log;
  float v = 0;
  auto started = ValueTween(&v, 1, 1);
  // One frame is enough to count as started, and a started tween can no longer be nested.
  Tick(0.1);
  auto seq = Tweens::CreateSequence();
  seq->Append(started);
  EXPECT_TRUE(log.Contains("already started"));
  EXPECT_EQ(seq->nestedCount(), 0);

  auto outer = Tweens::CreateSequence();
  auto inner = Tweens::CreateSequence();
  outer->Append(inner);
  // The inner sequence is already part of the outer one, so this would close a cycle in which
  // neither has a finite length.
  inner->Append(outer);
  EXPECT_TRUE(log.Contains("cannot contain itself"));

  auto nested = ValueTween(&v, 1, 1);
  outer->Append(nested);
  // Once nested, a tween belongs to its sequence, so a kill from outside is logged and changes
  // nothing.
  nested->Kill();
  EXPECT_TRUE(nested->IsActive());  // only its sequence kills it
  EXPECT_TRUE(log.Contains("killed with its sequence"));
}

TEST_F(TweenTest, KillByTargetWithAndWithoutComplete) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  Lines events;
  Tweens::Scale(a->transform(), 2.f, 1)
      ->SetEase(Ease::Linear)
      .OnComplete([&] { events.push_back("a complete"); })
      .OnKill([&] { events.push_back("a kill"); });
  Tweens::LocalMoveX(a->transform(), 4, 1)->SetEase(Ease::Linear);
  Tweens::Scale(b->transform(), 3.f, 1)
      ->SetEase(Ease::Linear)
      .OnComplete([&] { events.push_back("b complete"); });
  Tick(0.5);
  EXPECT_TRUE(Tweens::IsTweening(a->transform()));
  // The result counts the killed tweens, here the scale and the move. Without the complete flag
  // they stop half way, at 1 + (2 - 1) * 0.5 = 1.5 and 4 * 0.5 = 2, and no complete callback runs.
  EXPECT_EQ(Tweens::Kill(a->transform()), 2);
  EXPECT_EQ(events, (Lines{"a kill"}));
  EXPECT_EQ(a->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));  // left where it was
  EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 2.f);
  EXPECT_FALSE(Tweens::IsTweening(a->transform()));

  // The complete flag first takes the tween to its end value and raises its complete callback.
  EXPECT_EQ(Tweens::Kill(b->transform(), true), 1);
  EXPECT_EQ(b->transform()->localScale(), Vector3(3, 3, 3));
  EXPECT_EQ(events, (Lines{"a kill", "b complete"}));
  EXPECT_EQ(Tweens::Kill(b->transform()), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweenWithoutTouchingIt) {
  auto* go = GameObject::Create("Doomed");
  auto* group = go->AddComponent<FakeGroup>();
  bool killed = false;
  bool completed = false;
  Tweens::Fade(group, 0, 1)->OnKill([&] { killed = true; }).OnComplete([&] { completed = true; });
  Tick(0.25);
  // Read before Destroy, since the group pointer must not be followed once the object is gone.
  const int writes = group->writes;
  EXPECT_GT(writes, 0);
  Object::Destroy(go);
  Tick(0.25);  // the setter still runs this frame: the object lives until the frame's end
  Tick(0.25);  // the object's memory is gone; the tween must not reach it
  // The kill callback still runs, as it touches only the test's own variables, but a tween that
  // lost its target does not count as completed.
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DestroyedTargetInsideASequenceIsSkipped) {
  auto* go = GameObject::Create("Doomed");
  float v = 0;
  auto seq = Tweens::CreateSequence();
  seq->Append(Tweens::LocalMoveX(go->transform(), 5, 1));
  seq->Append(ValueTween(&v, 1, 1));
  Tick(0.5);
  // The target goes while its tween is half way. That tween keeps its place on the timeline, so
  // the second one still spans 1 to 2 s and ends with the ticks below, 0.5 + 1.0 + 0.5.
  Object::DestroyImmediate(go);
  Tick(1.0);
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 1.f);  // the rest of the sequence went on
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, IgnoreTimeScale) {
  float scaled = 0, unscaled = 0;
  bool called = false;
  ValueTween(&scaled, 1, 1);
  ValueTween(&unscaled, 1, 1)->SetUpdate(true);
  Tweens::DelayedCall(1, [&] { called = true; });  // unscaled by default
  // At scale 0 game time stands still, so only the tween set to unscaled time and the delayed call
  // advance.
  Time::SetTimeScale(0);
  Tick(0.5);
  Tick(0.5);
  EXPECT_EQ(scaled, 0.f);
  EXPECT_FLOAT_EQ(unscaled, 1.f);
  EXPECT_TRUE(called);
  Time::SetTimeScale(2);
  // 0.25 s at scale 2 is 0.5 s of game time, the first this tween has received.
  Tick(0.25);
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  // The scale is static state, so it goes back to 1 for the code that runs afterwards.
  Time::SetTimeScale(1);
}

TEST_F(TweenTest, DelayedCallOnGameTime) {
  int calls = 0;
  Tweens::DelayedCall(2, [&] { ++calls; }, false);
  Time::SetTimeScale(0.5f);
  // 3.5 s at half speed is 1.75 s of game time, short of the 2 s delay; the next frame brings it
  // to exactly 2.
  TickFor(3.5, 0.5);
  EXPECT_EQ(calls, 0);
  Tick(0.5);
  EXPECT_EQ(calls, 1);
  Time::SetTimeScale(1);
}

TEST_F(TweenTest, PausePlayRestartAndAutoKill) {
  float v = 0;
  int completes = 0;
  auto t = ValueTween(&v, 10, 1);
  // Without auto-kill the tween outlives its completion, which is what allows Restart and Goto
  // further down.
  t->SetAutoKill(false).OnComplete([&] { ++completes; });
  Tick(0.5);
  t->Pause();
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 5.f);
  EXPECT_FALSE(t->IsPlaying());
  t->Play();
  Tick(0.5);
  EXPECT_FLOAT_EQ(v, 10.f);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_TRUE(t->IsActive());  // kept without auto-kill
  // Writes the start value at once, without waiting for a frame, and plays again.
  t->Restart();
  EXPECT_FLOAT_EQ(v, 0.f);
  Tick(1);
  EXPECT_EQ(completes, 2);
  // Goto sets the value for 0.25 s directly, 10 * 0.25 = 2.5, and raises no further complete
  // callback.
  t->Goto(0.25f);
  EXPECT_FLOAT_EQ(v, 2.5f);
  EXPECT_EQ(completes, 2);
  t->Kill();
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOnlyItsTweenEnds) {
  test::LogCapture log;
  float a = 0, b = 0;
  bool killed = false;
  auto bad = ValueTween(&a, 1, 1);
  bad->OnUpdate([] { throw std::runtime_error("tween callback failed"); }).OnKill([&] { killed = true; });
  auto good = ValueTween(&b, 1, 1);
  // The first update throws and ends the bad tween. The good one, made after it, must still get
  // this frame's time, or it would not reach 1 in the second frame.
  Tick(0.5);
  Tick(0.5);
  EXPECT_TRUE(log.Contains("tween callback failed"));
  EXPECT_FALSE(bad->IsActive());
  EXPECT_FALSE(killed);  // killed without further callbacks
  EXPECT_FLOAT_EQ(b, 1.f);
}

TEST_F(TweenTest, WidgetShortcuts) {
  auto* go = GameObject::Create("Widget");
  auto* group = go->AddComponent<FakeGroup>();
  auto* image = go->AddComponent<FakeImage>();
  Tweens::Fade(group, 0.f, 1)->SetEase(Ease::Linear);
  Tweens::Fade(image, 0.5f, 1)->SetEase(Ease::Linear);
  Tweens::Fill(image, 0.f, 1)->SetEase(Ease::Linear);
  Tick(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  // The fade changes alpha only, 1 + (0.5 - 1) * 0.5 = 0.75, and leaves the other channels as they
  // were.
  EXPECT_FLOAT_EQ(image->color().a, 0.75f);
  EXPECT_FLOAT_EQ(image->color().r, 1.f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
  // The fade has half a second left and writes the same color, so it is killed before the color
  // tween starts. The group is another target and its fade runs on to its end.
  Tweens::Kill(image);
  Tweens::ColorTo(image, Color::black(), 1)->SetEase(Ease::Linear);
  Tick(1);
  EXPECT_EQ(image->color(), Color::black());
  EXPECT_EQ(Tweens::TweensOf(group).size(), 0u);  // completed and killed
}

TEST_F(TweenTest, PositionRotationAndRectangleShortcuts) {
  auto* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  auto* child = GameObject::Create("Child", parent->transform());
  // Move works in world space. The child starts at its parent's place, (10, 0, 0), so half way is
  // (15, 2, 0) in the world and (5, 2, 0) locally.
  Tweens::Move(child->transform(), {20, 4, 0}, 1)->SetEase(Ease::Linear);
  child->transform()->SetLocalEulerAngles({0, 0, 350});
  // From 350 to 10 the short way is 20 degrees, so half of it lands on 0; blending the plain
  // numbers would pass through 180.
  Tweens::LocalRotate(child->transform(), {0, 0, 10}, 1)->SetEase(Ease::Linear);
  auto* panel = GameObject::Create("Panel");
  auto* rect = panel->AddComponent<RectTransform>();
  Tweens::AnchorPos(rect, {100, -50}, 1)->SetEase(Ease::Linear);
  Tweens::SizeDelta(rect, {300, 100}, 1)->SetEase(Ease::Linear);
  Tick(0.5);
  EXPECT_EQ(child->transform()->position(), Vector3(15, 2, 0));
  EXPECT_EQ(child->transform()->localPosition(), Vector3(5, 2, 0));
  EXPECT_NEAR(child->transform()->localEulerAngles().z, 0, 1e-3);  // through 0, not 180
  EXPECT_EQ(rect->anchoredPosition(), Vector2(50, -25));
  EXPECT_EQ(rect->sizeDelta(), Vector2(200, 100));
  Tick(0.5);
  EXPECT_EQ(child->transform()->position(), Vector3(20, 4, 0));
  EXPECT_NEAR(child->transform()->localEulerAngles().z, 10, 1e-3);
}

TEST_F(TweenTest, RelativeAndFrom) {
  auto* go = GameObject::Create("Mover");
  go->transform()->SetLocalPosition({1, 0, 0});
  // Relative makes 2 an offset from the start value, so x ends at 1 + 2 = 3.
  Tweens::LocalMoveX(go->transform(), 2, 1)->SetEase(Ease::Linear).SetRelative();
  Tick(1);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 3.f);

  auto* mark = GameObject::Create("Mark");
  // From swaps the ends: the given value becomes the start and the current scale the target. The
  // start is written at once, so no frame shows the old scale.
  Tweens::Scale(mark->transform(), 0.f, 0.3f)->From();  // scales up from 0 to its scale of 1
  EXPECT_EQ(mark->transform()->localScale(), Vector3::zero());
  Tick(0.3);
  EXPECT_EQ(mark->transform()->localScale(), Vector3::one());
}

TEST_F(TweenTest, ValueTweenReportsEveryStep) {
  std::vector<float> seen;
  Tweens::Value(0, 4.5f, 1, [&](float v) { seen.push_back(v); })->SetEase(Ease::Linear);
  Tick(0.5);
  Tick(0.5);
  // Two frames give two reports; creating the tween reports nothing.
  EXPECT_EQ(seen, (std::vector<float>{2.25f, 4.5f}));
}

TEST_F(TweenTest, TweensOfAnEndedLoopAreDropped) {
  float v = 0;
  {
    auto clock2 = std::make_shared<VirtualClock>();
    // While this loop lives, new tweens attach to it, and its own Tick moves them. It goes at the
    // end of the block with the tween only half done.
    PlayerLoop inner(clock2);
    ValueTween(&v, 1, 1);
    inner.Tick(0.5);
    EXPECT_FLOAT_EQ(v, 0.5f);
  }
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);  // rebinds to the fixture's loop, dropping the old
  ValueTween(&v, 0, 1);
  Tick(1);
  EXPECT_FLOAT_EQ(v, 0.f);
}

// The spline runs through every given point at its share of the progress, stays on the straight
// line a row of points lies on, and is exactly on its ends.
TEST_F(TweenTest, PointOnPathPassesThroughEveryPoint) {
  const std::vector<Vector3> points{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, -2}};
  struct Case {
    float t;
    Vector3 expected;
  };
  // With four points each of the three spans takes a third of the progress, so point i lies at i /
  // 3. Progress outside 0 to 1 is held at the nearer end.
  for (const Case& c : {Case{0.f, points[0]}, Case{1.f / 3, points[1]}, Case{2.f / 3, points[2]}, Case{1.f, points[3]},
                        Case{-0.5f, points[0]}, Case{1.5f, points[3]}}) {
    SCOPED_TRACE(c.t);
    const Vector3 at = PointOnPath(points, c.t);
    EXPECT_NEAR(at.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-5f);
  }
  EXPECT_EQ(PointOnPath(points, 1.f), points.back()) << "exactly the last point";
  const std::vector<Vector3> row{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  for (float t : {0.1f, 0.25f, 0.4f, 0.75f, 0.9f}) {
    const Vector3 at = PointOnPath(row, t);
    EXPECT_NEAR(at.y, 0.f, 1e-6f);
    EXPECT_GT(at.x, 0.f);
    EXPECT_LT(at.x, 2.f);
  }
  // No points give a zero vector, and a single point is returned as it is.
  EXPECT_EQ(PointOnPath({}, 0.5f), Vector3{});
  EXPECT_EQ(PointOnPath({Vector3{5, 5, 5}}, 0.5f), Vector3(5, 5, 5));
}

// The path tween starts where the target stands, follows the curve by the eased progress on game
// time and ends exactly on the last point; a tween without points leaves the target alone.
TEST_F(TweenTest, PathTweenMovesAlongTheCurveAndEndsOnTheLastPoint) {
  auto* mover = GameObject::Create("Mover");
  mover->transform()->SetPosition(Vector3(0, 0, 0));
  // The start is not listed: the tween puts the target's own position in front. That makes three
  // points, so the first one listed is reached at half the time.
  const std::vector<Vector3> via{{2, 1, 0}, {4, 0, 0}};
  bool completed = false;
  Tweens::Path(mover->transform(), via, 2)->SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Tick(1);
  const Vector3 half = mover->transform()->position();
  EXPECT_NEAR(half.x, 2.f, 1e-4f) << "half the time, the middle point";
  EXPECT_NEAR(half.y, 1.f, 1e-4f);
  Tick(0.5);
  const Vector3 later = mover->transform()->position();
  // 1.5 of 2 s is a progress of 0.75 on the same curve, with the start point written out.
  EXPECT_EQ(later, PointOnPath({Vector3{}, via[0], via[1]}, 0.75f));
  Tick(0.5);
  EXPECT_TRUE(completed);
  EXPECT_EQ(mover->transform()->position(), via.back());

  mover->transform()->SetPosition(Vector3(7, 7, 7));
  Tweens::Path(mover->transform(), {}, 1);
  // Runs past the 1 s duration, so completing an empty path must leave the target alone as well.
  TickFor(1.5, 0.5);
  EXPECT_EQ(mover->transform()->position(), Vector3(7, 7, 7));
}

}  // namespace
}  // namespace lv::engine
