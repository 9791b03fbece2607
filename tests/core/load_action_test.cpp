// LoadAction: one current run, the order of a cancel (callback, token, disposables), failures handed
// to the awaiting caller, and a replaced run that ends late.
#include "core/load_action.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::CancellationToken;
using lv::engine::CompletionSource;
using lv::engine::Task;
using Events = std::vector<std::string>;

using LoadActionTest = lv::test::TaskFixture;

// A disposable of the usual kind: an object with Dispose().
struct Release {
  // Not owned: the vector must still exist when Dispose() runs.
  Events* events;
  std::string name;
  void Dispose() { events->push_back("dispose " + name); }
};

// A load step that registers its picture, then waits for the delay (bound to its token).
Task<void> LoadsAPicture(Events* events, std::string name, LoadAction* action, CancellationToken token) {
  events->push_back("load " + name);
  // Registered before the wait, so a cancel during the delay already finds the picture to release.
  action->AppendDisposeSubject(Release{events, name});
  // A cancelled token makes this wait throw, so the "loaded" event is missing from a cancelled
  // run.
  co_await lv::engine::Delay(100, false, token);
  events->push_back("loaded " + name);
}

LoadAction::AsyncAction Picture(Events* events, std::string name) {
  return [events, name](LoadAction& action, CancellationToken token) {
    // The coroutine takes the name by value and keeps its own copy, so it does not depend on this
    // closure while it waits.
    return LoadsAPicture(events, name, &action, token);
  };
}

// A load step that ignores its token and ends when the gate opens.
Task<void> IgnoresItsToken(CompletionSource<void> gate, CancellationToken* seen, CancellationToken token) {
  *seen = token;
  // Cancelling has no effect on this wait. It ends when the test sets the gate's result, which
  // lets a test finish a step long after its run was cancelled or replaced.
  co_await gate.GetTask();
}

TEST_F(LoadActionTest, ARunCompletesAndLeavesTheLoadActionIdle) {
  Events events;
  int cancels = 0;
  LoadAction action([&cancels](LoadAction&) { ++cancels; });
  auto run = action.StartNew(Picture(&events, "a"));
  EXPECT_EQ(cancels, 1) << "every StartNew cancels first, also the first one";
  EXPECT_TRUE(action.HasCurrentRun());
  ASSERT_TRUE(RunUntilCompleted(run));
  EXPECT_NO_THROW(run.GetResult());
  EXPECT_FALSE(action.HasCurrentRun());
  EXPECT_EQ(events, Events({"load a", "loaded a"}));
  EXPECT_EQ(action.DisposeSubjectCount(), 1u) << "what the run registered waits for the next cancel";
  // Dispose() goes through the same steps as a cancel, so the callback count rises from 1 to 2
  // although no run is current.
  action.Dispose();
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(events.back(), "dispose a");
  EXPECT_EQ(action.DisposeSubjectCount(), 0u);
}

TEST_F(LoadActionTest, ASecondStartCancelsTheFirstRunAndReleasesWhatItRegistered) {
  Events events;
  LoadAction action;
  auto first = action.StartNew(Picture(&events, "a"));
  // One frame leaves the first step inside its delay, with its picture registered but not yet
  // loaded.
  Tick();
  auto second = action.StartNew(Picture(&events, "b"));
  // StartNew cancels before it calls the new step, so "dispose a" stands before "load b". Both are
  // there without another tick.
  EXPECT_EQ(events, Events({"load a", "dispose a", "load b"})) << "the second step is called at once";
  ASSERT_TRUE(RunUntilCompleted(first));
  EXPECT_TRUE(first.IsCanceled()) << "the first step saw its token cancelled";
  EXPECT_TRUE(action.HasCurrentRun()) << "the cancelled first run does not end the second";
  ASSERT_TRUE(RunUntilCompleted(second));
  EXPECT_FALSE(second.IsFaulted());
  EXPECT_FALSE(action.HasCurrentRun());
  EXPECT_EQ(events, Events({"load a", "dispose a", "load b", "loaded b"}));
}

TEST_F(LoadActionTest, CancelCallsTheCallbackThenCancelsThenDisposesInOrder) {
  Events events;
  CancellationToken token;
  CompletionSource<void> gate;
  LoadAction action([&events, &token](LoadAction&) {
    // The callback looks at the token at the moment it is called. Were the token cancelled first,
    // the other text would be recorded and the comparisons below would fail.
    events.push_back(token.IsCancellationRequested() ? "onCancel after the token" : "onCancel");
  });
  // Nothing running: the callback and the disposables still run.
  action.AppendDisposeSubject(Release{&events, "1"});
  action.Cancel();
  EXPECT_EQ(events, Events({"onCancel", "dispose 1"}));
  events.clear();

  auto run =
      action.StartNew([&gate, &token](LoadAction&, CancellationToken t) { return IgnoresItsToken(gate, &token, t); });
  // StartNew's own leading cancel has just recorded an "onCancel"; it is dropped so that the next
  // list shows the explicit cancel alone.
  events.clear();
  auto shared = std::make_shared<Release>(Release{&events, "2"});
  action.AppendDisposeSubject(shared);                                        // pointer-like
  action.AppendDisposeSubject([&events] { events.push_back("dispose 3"); });  // a callable
  // This one adds to the list while the list is being disposed. The addition must neither run in
  // the same pass nor get lost, hence a count of 1 after the cancel.
  action.AppendDisposeSubject([&events, &action] {
    events.push_back("dispose 4");
    action.AppendDisposeSubject(Release{&events, "5"});  // registered during the cancel: waits for the next
  });
  EXPECT_FALSE(token.IsCancellationRequested());
  action.Cancel();
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_FALSE(action.HasCurrentRun());
  EXPECT_EQ(events, Events({"onCancel", "dispose 2", "dispose 3", "dispose 4"}));
  EXPECT_EQ(action.DisposeSubjectCount(), 1u);
  events.clear();
  // The callback reads this variable, which still holds the cancelled token of the last run.
  // Without the reset it would record "onCancel after the token" during Dispose().
  token = CancellationToken();
  action.Dispose();
  EXPECT_EQ(events, Events({"onCancel", "dispose 5"}));

  (void)gate.TrySetResult();
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_FALSE(action.HasCurrentRun());
}

TEST_F(LoadActionTest, ADisposableThatThrowsIsLoggedAndTheRestAreStillDisposed) {
  Events events;
  lv::test::LogCapture log;
  LoadAction action;
  // The throwing disposable comes first, so a loop that stopped at the exception would never reach
  // "next".
  action.AppendDisposeSubject([] { throw std::runtime_error("release failed"); });
  action.AppendDisposeSubject(Release{&events, "next"});
  action.Cancel();
  EXPECT_EQ(events, Events({"dispose next"}));
  EXPECT_TRUE(log.Contains("release failed"));
  events.clear();
  // The second cancel finds an empty list: the entry that threw was removed along with the one
  // that succeeded.
  action.Cancel();
  EXPECT_TRUE(events.empty()) << "nothing is disposed twice";
}

// Fails only after it has been suspended, so the exception travels through the returned task
// instead of leaving the call to the step.
Task<void> FailsAfterAFrame(CancellationToken) {
  co_await lv::engine::NextFrame();
  throw std::runtime_error("load failed");
}

TEST_F(LoadActionTest, TheStepsFailureOrCancellationGoesToTheCallerAndKeepsTheRun) {
  // The canceled field tells the two outcomes apart: OperationCanceled must end the run as
  // cancelled, any other exception as faulted.
  struct Case {
    const char* what;
    LoadAction::AsyncAction step;
    bool canceled;
  };
  const std::vector<Case> cases = {
      {"fails after a frame", [](LoadAction&, CancellationToken t) { return FailsAfterAFrame(t); }, false},
      {"throws before returning a task",
       [](LoadAction&, CancellationToken) -> Task<void> { throw std::runtime_error("load failed"); }, false},
      {"no step at all", nullptr, false},
      {"cancelled", [](LoadAction&, CancellationToken) -> Task<void> { throw lv::engine::OperationCanceled(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadAction action;
    // Two of the steps throw while they are being called and one is empty, yet StartNew must not
    // throw here; the failure shows up in the task it returns.
    auto run = action.StartNew(c.step);
    ASSERT_TRUE(RunUntilCompleted(run));
    EXPECT_EQ(run.IsCanceled(), c.canceled);
    EXPECT_EQ(run.IsFaulted(), !c.canceled);
    EXPECT_ANY_THROW(run.GetResult());
    // Unlike a run that completes normally, a failed or cancelled one still counts as current. A
    // caller that uses HasCurrentRun() as a busy check has to call Cancel() after a failure.
    EXPECT_TRUE(action.HasCurrentRun()) << "a failed run leaves its source in place";
    action.Cancel();
    EXPECT_FALSE(action.HasCurrentRun());
  }
}

TEST_F(LoadActionTest, AReplacedRunThatEndsLateLeavesTheCurrentRunAlone) {
  CompletionSource<void> firstGate, secondGate;
  CancellationToken firstToken, secondToken;
  LoadAction action;
  auto first =
      action.StartNew([&](LoadAction&, CancellationToken t) { return IgnoresItsToken(firstGate, &firstToken, t); });
  auto second =
      action.StartNew([&](LoadAction&, CancellationToken t) { return IgnoresItsToken(secondGate, &secondToken, t); });
  EXPECT_TRUE(firstToken.IsCancellationRequested());
  (void)firstGate.TrySetResult();  // the first step ignored its token and completes
  // The end of the first run must compare itself with the current one before clearing anything.
  // Otherwise the second run would be forgotten and the Cancel() below could not reach its token.
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_TRUE(action.HasCurrentRun()) << "the second run is still the current one";
  action.Cancel();
  EXPECT_TRUE(secondToken.IsCancellationRequested()) << "so a cancel still reaches it";
  (void)secondGate.TrySetResult();
  EXPECT_TRUE(second.IsCompleted());
}

TEST_F(LoadActionTest, ARunThatEndsAfterItsLoadActionIsGoneTouchesNothing) {
  CompletionSource<void> gate;
  CancellationToken token;
  // Declared outside the block so that the task outlives the LoadAction that started it.
  Task<void> run;
  {
    LoadAction action;
    run = action.StartNew([&](LoadAction&, CancellationToken t) { return IgnoresItsToken(gate, &token, t); });
    action.Dispose();
  }
  (void)gate.TrySetResult();
  // The step resumes after the LoadAction's destruction and ends normally, since it ignored its
  // token; the code that runs after it must not reach back into the destroyed object.
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_NO_THROW(run.GetResult());
}

}  // namespace
}  // namespace Lumaville
