#include "base/event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Event, RaisesHandlersInOrderAndConnectionRemoves) {
  lv::Event<int> e;
  std::vector<std::string> calls;
  auto a = e.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  e += [&](int v) { calls.push_back("b" + std::to_string(v)); };
  e.Invoke(1);
  a.Disconnect();
  a.Disconnect();  // idempotent
  e(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, HandlerRemovingItselfAndAddingOthersDuringRaise) {
  lv::Event<> e;
  int first = 0, second = 0, late = 0;
  lv::Connection self;
  self = e.Add([&] {
    ++first;
    self.Disconnect();
    e.Add([&] { ++late; });
  });
  e.Add([&] { ++second; });
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);  // removal of an earlier handler does not skip the next one
  EXPECT_EQ(late, 0);    // added during the raise: called from the next raise on
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(late, 1);
}

TEST(Event, ScopedConnectionAndDeadEvent) {
  int n = 0;
  lv::Connection survivor;
  {
    lv::Event<> e;
    {
      lv::ScopedConnection scoped = e.Add([&] { ++n; });
      e.Invoke();
    }
    e.Invoke();
    survivor = e.Add([&] { ++n; });
  }
  survivor.Disconnect();  // the event is gone: nothing happens
  EXPECT_EQ(n, 1);
}

TEST(Event, ClearDuringRaiseStopsLaterHandlers) {
  lv::Event<> e;
  int later = 0;
  e.Add([&] { e.Clear(); });
  e.Add([&] { ++later; });
  e.Invoke();
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(e.Empty());
}

}  // namespace
