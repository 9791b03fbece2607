/*
 * Checks how routines, coroutines owned by a behaviour, are started, advanced by frames and ended.
 * A routine runs inside Start up to its first wait, and each Tick then resumes the ones that are
 * due. The behaviours here count their steps, so a test can tell from the count whether a routine
 * was resumed after it was stopped, and the Routine handle still answers once the behaviour is
 * gone.
 */
#include "engine/routine.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/tasks.hpp"
#include "support/engine_fixture.hpp"

namespace lv::engine {
namespace {

class Walker : public Behaviour {
 public:
  int steps = 0;
  bool finished = false;
  // Counts a step before each wait, so a walk of n steps needs n frames after its start: the last
  // wait must pass before finished is set.
  Task<void> Walk(CancellationToken token, int count) {
    for (int i = 0; i < count; ++i) {
      ++steps;
      co_await Routines::NextFrame(token);
    }
    finished = true;
  }
};

class RoutineTest : public test::EngineFixture {
 protected:
  Walker* MakeWalker() {
    auto* go = GameObject::Create("Walker");
    return go->AddComponent<Walker>();
  }
  static Routine Start(Walker* w, int count) {
    // This lambda is not a coroutine itself. It only calls Walk, whose frame holds its own copies
    // of the pointer, the token and the count, so the captures need not outlive the call.
    return Routines::Start(*w, [w, count](CancellationToken t) { return w->Walk(t, count); });
  }
};

TEST_F(RoutineTest, RunsToItsEndOneStepPerFrame) {
  Walker* w = MakeWalker();
  Routine r = Start(w, 3);
  EXPECT_EQ(w->steps, 1);  // runs at once up to its first wait
  EXPECT_TRUE(r.IsRunning());
  Ticks(2);
  EXPECT_EQ(w->steps, 3);
  // The third step was taken on the second tick; this one only passes the last wait.
  Tick();
  EXPECT_TRUE(w->finished);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_EQ(Routines::RunningCount(*w), 0);
}

// Every way a routine is stopped ends it at its next wait, before it takes another step.
TEST_F(RoutineTest, StopsWhenAskedDeactivatedOrDestroyed) {
  enum class How { Stop, StopAll, Deactivate, DestroyObject, DestroyBehaviour };
  for (How how : {How::Stop, How::StopAll, How::Deactivate, How::DestroyObject, How::DestroyBehaviour}) {
    SCOPED_TRACE(static_cast<int>(how));
    Walker* w = MakeWalker();
    GameObject* go = w->gameObject();
    int stepsSeen = 0;
    Routine r = Start(w, 100);
    Tick();
    EXPECT_EQ(Routines::RunningCount(*w), 1);
    switch (how) {
      case How::Stop: r.Stop(); break;
      case How::StopAll: Routines::StopAll(*w); break;
      case How::Deactivate: go->SetActive(false); break;
      case How::DestroyObject: Object::Destroy(go); break;
      case How::DestroyBehaviour: Object::Destroy(w); break;
    }
    // A destroyed behaviour must not be read, so its steps are compared only in the cases where it
    // survives.
    const bool alive = how != How::DestroyObject && how != How::DestroyBehaviour;
    if (alive) stepsSeen = w->steps;
    Ticks(3);
    EXPECT_FALSE(r.IsRunning());
    if (alive) {
      EXPECT_EQ(w->steps, stepsSeen);
      Object::Destroy(go);
    }
    Tick();
  }
}

TEST_F(RoutineTest, StopAllLeavesOtherBehavioursRoutinesRunning) {
  Walker* a = MakeWalker();
  Walker* b = a->gameObject()->AddComponent<Walker>();
  Routine ra = Start(a, 100);
  Routine rb = Start(b, 100);
  Routines::StopAll(*a);
  Ticks(2);
  EXPECT_FALSE(ra.IsRunning());
  EXPECT_TRUE(rb.IsRunning());
  // One step at the start and one for each of the two ticks.
  EXPECT_EQ(b->steps, 3);
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
  Walker* w = MakeWalker();
  w->gameObject()->SetActive(false);
  Routine r = Start(w, 3);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_EQ(w->steps, 0);
}

TEST_F(RoutineTest, LoopCallsItsStepOncePerFrameUntilItSaysStop) {
  Walker* w = MakeWalker();
  int calls = 0;
  // The first call comes inside StartLoop. Calls 1 to 3 return true and the fourth returns false,
  // so the remaining ticks add none.
  Routine r = Routines::StartLoop(*w, [&calls] { return ++calls < 4; });
  EXPECT_EQ(calls, 1);
  Tick();
  EXPECT_EQ(calls, 2);
  Ticks(5);
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(r.IsRunning());
}

TEST_F(RoutineTest, ABodyThatThrowsEndsItsRoutine) {
  Walker* w = MakeWalker();
  // With no co_await or co_return in it this is a plain function, so the exception leaves the call
  // itself, before there is a Task. Start has to catch that as well.
  Routine r = Routines::Start(*w, [](CancellationToken) -> Task<void> {
    throw std::runtime_error("broken walk");
  });
  Tick();
  EXPECT_FALSE(r.IsRunning());
}

}  // namespace
}  // namespace lv::engine

namespace lv::engine {
namespace {

class Sleeper : public Behaviour {
 public:
  int wakes = 0;
  Task<void> Sleep(CancellationToken token) {
    // The loop has no exit of its own; only a cancelled wait ends it.
    for (;;) {
      co_await Routines::Delay(0.5, token);
      ++wakes;
    }
  }
};

// A behaviour destroyed while its routine sleeps is never woken again (its object lives on).
TEST_F(RoutineTest, ADelayedRoutineOfADestroyedBehaviourNeverWakes) {
  auto* go = GameObject::Create("Sleeper");
  auto* s = go->AddComponent<Sleeper>();
  Routine r = Routines::Start(*s, [s](CancellationToken t) { return s->Sleep(t); });
  Ticks(40);  // 0.66 s
  // One wait of 0.5 s has passed and the next would end at 1.0 s, so the behaviour is destroyed in
  // mid-sleep. After that only the handle may be asked.
  EXPECT_EQ(s->wakes, 1);
  Object::Destroy(s);
  Ticks(60);
  EXPECT_FALSE(r.IsRunning());
}

}  // namespace
}  // namespace lv::engine
