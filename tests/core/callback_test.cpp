/*
 * Checks when two Callback values count as equal and what happens when one is called. Calls are
 * observed through a Listener that records them by name, or through the counter that the two free
 * functions share. The last test has a target clear the field it was called from, which needs the
 * call itself to keep the target alive.
 */
#include "core/callback.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumaville {
namespace {

// Both functions add to this one counter and nothing resets it between tests, so a test that
// counts calls must zero it first.
int freeCalls = 0;
void FreeA() { ++freeCalls; }
void FreeB() { ++freeCalls; }

struct Listener {
  std::vector<std::string> calls;
  void OnEnter() { calls.push_back("enter"); }
  void OnLeave() { calls.push_back("leave"); }
  void OnValue(int v) { calls.push_back("value" + std::to_string(v)); }
};

TEST(Callback, IdentityEquality) {
  Listener one, two;
  auto lambda = [] {};
  const Callback<> fromLambda = lambda;
  const Callback<> copy = fromLambda;  // NOLINT: the copy is the point
  struct Case {
    const char* what;
    Callback<> a, b;
    bool equal;
  };
  // Each conversion from a lambda makes a separate target, so only copies of an existing Callback
  // stay equal. Function pointers and Bind results compare by what they refer to, so ones built
  // separately can be equal.
  const std::vector<Case> cases = {
      {"copies of one lambda callback", fromLambda, copy, true},
      {"two callbacks made from the same lambda", lambda, lambda, false},
      {"same free function", &FreeA, &FreeA, true},
      {"different free functions", &FreeA, &FreeB, false},
      {"same object and member", Callback<>::Bind(&one, &Listener::OnEnter), Callback<>::Bind(&one, &Listener::OnEnter), true},
      {"same object, other member", Callback<>::Bind(&one, &Listener::OnEnter), Callback<>::Bind(&one, &Listener::OnLeave), false},
      {"other object, same member", Callback<>::Bind(&one, &Listener::OnEnter), Callback<>::Bind(&two, &Listener::OnEnter), false},
      {"member vs free function", Callback<>::Bind(&one, &Listener::OnEnter), &FreeA, false},
      {"two empty callbacks", Callback<>(), nullptr, true},
      {"empty vs set", Callback<>(), &FreeA, false},
      {"null function pointer is empty", static_cast<void (*)()>(nullptr), Callback<>(), true},
      {"bind to a null object is empty", Callback<>::Bind(static_cast<Listener*>(nullptr), &Listener::OnEnter), nullptr, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    // The reverse comparison guards symmetry, which matters for mixed kinds such as a member
    // against a free function.
    EXPECT_EQ(c.b == c.a, c.equal) << c.what;
  }
}

TEST(Callback, InvokesTargetsWithArguments) {
  Listener l;
  Callback<int> member = Callback<int>::Bind(&l, &Listener::OnValue);
  member(3);
  member.Invoke(4);
  EXPECT_EQ(l.calls, (std::vector<std::string>{"value3", "value4"}));

  int counter = 0;
  Callback<> stateful = [counter]() mutable { ++counter; };
  EXPECT_TRUE(static_cast<bool>(stateful));
  Callback<> none;
  EXPECT_FALSE(static_cast<bool>(none));
  none();  // an empty callback does nothing
  freeCalls = 0;
  Callback<> free = &FreeA;
  free();
  EXPECT_EQ(freeCalls, 1);
}

TEST(Callback, TargetSurvivesClearingItsOwnFieldDuringTheCall) {
  struct Holder {
    Callback<> field;
    std::string seen;
  } holder;
  std::string text = "still alive";
  // The captured text lives inside the stored target, so reading it after the field is cleared
  // depends on the running call still holding that target.
  holder.field = [&holder, text] {
    holder.field = nullptr;  // drops the only stored copy while it runs
    holder.seen = text;      // the capture must still be valid
  };
  holder.field();
  EXPECT_EQ(holder.seen, "still alive");
  EXPECT_FALSE(static_cast<bool>(holder.field));
}

}  // namespace
}  // namespace Lumaville
