#include "engine/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/application.hpp"

namespace lv::engine {
namespace {

using std::chrono::milliseconds;
using TimePoint = FramePacer::TimePoint;

// A pacer on a hand-moved clock: a sleep moves the clock to its end and is recorded.
struct FramePacerFixture {
  TimePoint now{};
  std::vector<TimePoint> sleeps;
  FramePacer pacer{[this] { return now; },
                   [this](TimePoint until) {
                     sleeps.push_back(until);
                     if (until > now) now = until;
                   }};
  // A frame of `work` followed by the wait; the sleep it took (zero for none).
  TimePoint::duration Frame(TimePoint::duration work, int rate) {
    now += work;
    const TimePoint before = now;
    pacer.WaitForNextFrame(rate);
    return now - before;
  }
};

TEST(FramePacer, FramesAreDueOnePeriodApartWhateverTheyCost) {
  FramePacerFixture f;
  const TimePoint start = f.now;
  f.Frame(milliseconds(2), 50);   // due 20 ms after the first frame ended
  f.Frame(milliseconds(5), 50);   // each further one 20 ms after the previous one was due
  f.Frame(milliseconds(19), 50);
  ASSERT_EQ(f.sleeps.size(), 3u);
  EXPECT_EQ(f.sleeps[0], start + milliseconds(22));
  EXPECT_EQ(f.sleeps[1], start + milliseconds(42));
  EXPECT_EQ(f.sleeps[2], start + milliseconds(62));
}

TEST(FramePacer, ALateFrameIsFollowedAtOnceWithoutCatchingUp) {
  FramePacerFixture f;
  const TimePoint start = f.now;
  f.Frame(milliseconds(1), 50);                                  // due at 21
  EXPECT_EQ(f.Frame(milliseconds(70), 50), TimePoint::duration::zero());  // ends at 91: late, no sleep
  ASSERT_EQ(f.pacer.LastDue(), start + milliseconds(91));
  // The frames after it keep the period from where the late one ended: one sleep each, no burst.
  EXPECT_EQ(f.Frame(milliseconds(1), 50), milliseconds(19));
  EXPECT_EQ(f.Frame(milliseconds(1), 50), milliseconds(19));
  EXPECT_EQ(f.now, start + milliseconds(131));
  EXPECT_EQ(f.sleeps.size(), 3u);
}

TEST(FramePacer, TheRateIsReadEveryFrame) {
  struct Case {
    int rate;
    TimePoint::duration period;
  };
  const Case cases[] = {{30, std::chrono::nanoseconds(33'333'333)},
                        {60, std::chrono::nanoseconds(16'666'666)},
                        {360, std::chrono::nanoseconds(2'777'777)},
                        {-1, std::chrono::nanoseconds(33'333'333)},  // the platform's own
                        {0, std::chrono::nanoseconds(33'333'333)}};
  FramePacerFixture f;
  f.pacer.WaitForNextFrame(60);
  for (const Case& c : cases) {
    EXPECT_EQ(FramePacer::PeriodOf(c.rate), c.period) << c.rate;
    const TimePoint due = *f.pacer.LastDue();
    f.pacer.WaitForNextFrame(c.rate);
    EXPECT_EQ(*f.pacer.LastDue() - due, c.period) << c.rate;
  }
}

TEST(FramePacer, FollowsTheApplicationsTargetFrameRate) {
  Application::ResetForTests();
  FramePacerFixture f;
  f.pacer.WaitForNextFrame();  // -1: the platform's own rate
  TimePoint due = *f.pacer.LastDue();
  f.pacer.WaitForNextFrame();
  EXPECT_EQ(*f.pacer.LastDue() - due, FramePacer::PeriodOf(FramePacer::kDefaultFrameRate));
  Application::SetTargetFrameRate(30);
  due = *f.pacer.LastDue();
  f.pacer.WaitForNextFrame();
  EXPECT_EQ(*f.pacer.LastDue() - due, FramePacer::PeriodOf(30));
  Application::ResetForTests();
}

}  // namespace
}  // namespace lv::engine
