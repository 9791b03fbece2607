/*
 * Checks a countdown that has no clock of its own: its owner calls Update with the elapsed time,
 * and callbacks report start, remaining time and completion. The remaining time and isProcessing
 * are separate pieces of state, and several tests pin down what happens when they disagree. Most
 * cases compare the recorded callback texts, so both the order and the number of calls matter. The
 * later tests let callbacks change the countdown that is calling them, and the last one drives it
 * from the frame loop.
 */
#include "core/count_down.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/player_loop.hpp"

namespace Lumaville {
namespace {

using Calls = std::vector<std::string>;

// A countdown whose callbacks write "start:x", "update:x" and "complete" into calls.
struct Owner {
  CountDown countDown;
  Calls calls;
  Owner() { Hook(countDown); }
  // The callbacks capture this, so an Owner must stay where it was built. Copying only its
  // countDown is fine, but the copy's callbacks go on writing into this Owner's calls.
  void Hook(CountDown& cd) {
    cd.onStart = [this](float t) { calls.push_back(fmt::format("start:{}", t)); };
    cd.onUpdate = [this](float t) { calls.push_back(fmt::format("update:{}", t)); };
    cd.onComplete = [this] { calls.push_back("complete"); };
  }
};

TEST(CountDown, TicksAndCompletion) {
  struct Case {
    const char* what;
    float start;
    std::vector<float> ticks;
    Calls expected;
  };
  // Completion makes its own onUpdate call with 0 after the tick's report. Starting at 3 with
  // ticks of 1 gives 2, 1, 0, then 0 again and complete; the fourth tick finds nothing to do. The
  // fractions are exact in binary, so the printed texts are exact too.
  const std::vector<Case> cases = {
      {"whole seconds: the last tick reports 0 and completion reports 0 again",
       3, {1, 1, 1, 1}, {"start:3", "update:2", "update:1", "update:0", "update:0", "complete"}},
      {"overshoot reports the negative remainder, then 0", 1, {1.5f}, {"start:1", "update:-0.5", "update:0", "complete"}},
      {"zero completes at once and never ticks", 0, {1, 1}, {"start:0", "complete"}},
      {"a negative time completes on the next tick", -1, {0.25f, 1}, {"start:-1", "update:-1.25", "update:0", "complete"}},
      {"fractions", 1, {0.25f, 0.25f, 0.5f}, {"start:1", "update:0.75", "update:0.5", "update:0", "update:0", "complete"}},
      {"no tick, no update", 2, {}, {"start:2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Owner o;
    o.countDown.Start(c.start);
    for (float dt : c.ticks) o.countDown.Update(dt);
    EXPECT_EQ(o.calls, c.expected);
  }
}

TEST(CountDown, StateAfterStartAndCompletion) {
  Owner o;
  EXPECT_FALSE(o.countDown.isProcessing);
  EXPECT_EQ(o.countDown.currentDuration(), 0.0f);
  o.countDown.Start(2);
  EXPECT_TRUE(o.countDown.isProcessing);
  EXPECT_EQ(o.countDown.currentDuration(), 2.0f);
  o.countDown.Update(0.5f);
  EXPECT_EQ(o.countDown.currentDuration(), 1.5f);
  o.countDown.Start(4);  // a restart replaces the remaining time
  EXPECT_EQ(o.countDown.currentDuration(), 4.0f);
  o.countDown.Update(4);
  EXPECT_FALSE(o.countDown.isProcessing);
  EXPECT_EQ(o.countDown.currentDuration(), 0.0f);
}

TEST(CountDown, StartZeroWhileRunningKeepsRunning) {
  Owner o;
  o.countDown.Start(5);
  o.calls.clear();
  // A zero start reports start and completion but leaves the running state alone: the earlier 5
  // seconds are still there and still counting.
  o.countDown.Start(0);
  EXPECT_EQ(o.calls, (Calls{"start:0", "complete"}));
  EXPECT_TRUE(o.countDown.isProcessing);
  EXPECT_EQ(o.countDown.currentDuration(), 5.0f);
}

TEST(CountDown, AddAndSet) {
  Owner o;
  // Neither call can set an idle countdown going; only Start does that.
  o.countDown.Add(3);
  o.countDown.Set(3);
  EXPECT_EQ(o.countDown.currentDuration(), 0.0f);  // idle: nothing
  EXPECT_FALSE(o.countDown.isProcessing);

  o.countDown.Start(2);
  o.countDown.Add(1.5f);
  EXPECT_EQ(o.countDown.currentDuration(), 3.5f);
  o.countDown.Set(1);
  EXPECT_EQ(o.countDown.currentDuration(), 1.0f);
}

TEST(CountDown, SetZeroLeavesARunningCountdownStuckUntilForced) {
  Owner o;
  o.countDown.Start(2);
  // Takes the remaining time to 0 without completing, so isProcessing stays true while Update sees
  // nothing left to count.
  o.countDown.Set(0);
  o.calls.clear();
  for (int i = 0; i < 3; ++i) o.countDown.Update(1);
  EXPECT_TRUE(o.calls.empty());  // idle test is the remaining time, not isProcessing
  EXPECT_TRUE(o.countDown.isProcessing);
  // ForceComplete goes by isProcessing, which is still true here; on the idle countdown in the
  // next test it does nothing.
  o.countDown.ForceComplete();
  EXPECT_EQ(o.calls, (Calls{"update:0", "complete"}));
  EXPECT_FALSE(o.countDown.isProcessing);
}

TEST(CountDown, StoppingWithAndWithoutCallbacks) {
  Owner o;
  o.countDown.ForceComplete();  // idle: nothing
  o.countDown.Start(3);
  // Cancel stops without any callback, so the following tick adds nothing to start:3.
  o.countDown.Cancel();
  o.countDown.Update(1);
  EXPECT_EQ(o.calls, (Calls{"start:3"}));
  EXPECT_FALSE(o.countDown.isProcessing);
  EXPECT_EQ(o.countDown.currentDuration(), 0.0f);

  o.calls.clear();
  o.countDown.Start(3);
  o.countDown.Complete();
  EXPECT_EQ(o.calls, (Calls{"start:3", "update:0", "complete"}));

  // Clear drops only the completion callback, until a new one is set.
  o.calls.clear();
  o.countDown.Start(1);
  o.countDown.Clear();
  EXPECT_FALSE(o.countDown.isProcessing);
  o.countDown.Start(1);
  o.countDown.Update(1);
  // The first start was stopped by Clear. The second reports 0 twice, once from the tick and once
  // from completion, and no "complete" follows because that callback is gone.
  EXPECT_EQ(o.calls, (Calls{"start:1", "start:1", "update:0", "update:0"}));
  o.countDown.onComplete = [&] { o.calls.push_back("new complete"); };
  o.countDown.Start(0);
  EXPECT_EQ(o.calls.back(), "new complete");
}

TEST(CountDown, CopiesRunIndependently) {
  Owner o;
  o.countDown.Start(3);
  // The copy takes the remaining time, the running state and the callbacks with it, but from then
  // on its ticks no longer affect the original.
  CountDown copy = o.countDown;
  copy.Update(1);
  copy.Update(1);
  EXPECT_EQ(copy.currentDuration(), 1.0f);
  EXPECT_EQ(o.countDown.currentDuration(), 3.0f);
  EXPECT_TRUE(o.countDown.isProcessing);
  copy.Update(1);
  EXPECT_FALSE(copy.isProcessing);
  EXPECT_TRUE(o.countDown.isProcessing);
}

TEST(CountDown, CallbacksActingOnTheOwnersField) {
  // The last tick's onUpdate adds time: the countdown goes on instead of completing.
  {
    Owner o;
    bool extended = false;
    o.countDown.onUpdate = [&](float remaining) {
      o.calls.push_back(fmt::format("update:{}", remaining));
      // The exchange returns false only the first time, so the time is added once; otherwise each
      // report of 0 would extend the countdown again. Add still works at 0 remaining because
      // isProcessing is true until completion.
      if (remaining <= 0 && !std::exchange(extended, true)) o.countDown.Add(1);
    };
    o.countDown.Start(1);
    o.countDown.Update(1);
    EXPECT_TRUE(o.countDown.isProcessing);
    EXPECT_EQ(o.countDown.currentDuration(), 1.0f);
    o.countDown.Update(1);
    // One 0 from the extended tick, one from the second tick and one from completion.
    EXPECT_EQ(o.calls, (Calls{"start:1", "update:0", "update:0", "update:0", "complete"}));
  }
  // onUpdate cancels during a tick: the tick then finds no time left and completes the countdown.
  {
    Owner o;
    o.countDown.onUpdate = [&](float remaining) {
      o.calls.push_back(fmt::format("update:{}", remaining));
      // Cancelling inside onUpdate does not suppress onComplete, since the tick looks at the
      // remaining time again after the callback returns and finds 0.
      if (remaining > 0) o.countDown.Cancel();
    };
    o.countDown.Start(2);
    o.countDown.Update(1);
    EXPECT_EQ(o.calls, (Calls{"start:2", "update:1", "update:0", "complete"}));
  }
  // onComplete restarts the countdown: a repeating timer.
  {
    Owner o;
    int rounds = 0;
    // The running state has to be cleared before onComplete is called, or the clearing would wipe
    // out the restart. With ticks of 1 the rounds end on ticks 1, 2 and 3; the last two ticks find
    // it idle.
    o.countDown.onComplete = [&] {
      if (++rounds < 3) o.countDown.Start(1);
    };
    o.countDown.Start(1);
    for (int i = 0; i < 5; ++i) o.countDown.Update(1);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(o.countDown.isProcessing);
  }
  // onComplete clears the countdown, dropping itself while it runs.
  {
    Owner o;
    auto token = std::make_shared<int>(42);
    int seen = 0;
    o.countDown.onComplete = [&o, token, &seen] {
      o.countDown.Clear();
      seen = *token;  // its captures are still alive
    };
    // Leaves the callback's capture as the only owner of the 42. If Clear destroyed the callback
    // while it was running, the read of token after it would touch freed memory.
    token.reset();
    o.countDown.Start(1);
    o.countDown.Update(1);
    EXPECT_EQ(seen, 42);
    // Completion must not put the callback back after Clear has dropped it.
    EXPECT_FALSE(static_cast<bool>(o.countDown.onComplete));
  }
}

TEST(CountDown, DrivenByTheFrameLoop) {
  // A 30-second lobby countdown ticked by its owner from the Update phase.
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  CountDown lobby;
  int completions = 0;
  lobby.onComplete = [&] { ++completions; };
  // Declared after lobby, so it is destroyed first and the handler is disconnected before the
  // countdown it refers to is gone.
  lv::ScopedConnection tick = loop.AddPhaseHandler(lv::engine::LoopPhase::Update,
                                                   [&] { lobby.Update(lv::engine::Time::DeltaTime()); });
  lobby.Start(30);
  for (int frame = 0; frame < 29; ++frame) loop.Tick(1.0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(lobby.currentDuration(), 1.0f);
  // The thirtieth second completes the countdown; the extra frame after it shows that completion
  // is reported only once.
  loop.Tick(1.0);
  loop.Tick(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(lobby.isProcessing);
}

}  // namespace
}  // namespace Lumaville
