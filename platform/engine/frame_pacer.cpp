#include "engine/frame_pacer.hpp"

#include <thread>
#include <utility>

#include "engine/application.hpp"

namespace lv::engine {

FramePacer::FramePacer()
    : FramePacer([] { return std::chrono::steady_clock::now(); },
                 [](TimePoint until) { std::this_thread::sleep_until(until); }) {}

FramePacer::FramePacer(std::function<TimePoint()> now, std::function<void(TimePoint)> sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

std::chrono::steady_clock::duration FramePacer::PeriodOf(int frameRate) {
  if (frameRate <= 0) frameRate = kDefaultFrameRate;
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(1'000'000'000) /
                                                                         frameRate);
}

void FramePacer::WaitForNextFrame() { WaitForNextFrame(Application::TargetFrameRate()); }

void FramePacer::WaitForNextFrame(int frameRate) {
  const auto period = PeriodOf(frameRate);
  const TimePoint now = now_();
  // The first frame counts as due when it ended.
  const TimePoint due = (lastDue_ ? *lastDue_ : now) + period;
  if (now >= due) {
    // Late: the next frame runs now, and the one after it a whole period later.
    lastDue_ = now;
    return;
  }
  sleepUntil_(due);
  lastDue_ = due;
}

}  // namespace lv::engine
