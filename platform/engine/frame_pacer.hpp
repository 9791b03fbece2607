#pragma once
// The pace of the frame loop in real time. After each frame the host calls WaitForNextFrame, which
// sleeps until the next frame is due at the application's target frame rate
// (Application::TargetFrameRate; the platform's own rate, kDefaultFrameRate, while it is -1 or 0).
// Frames are due one period apart. A frame that ends after the next one was due is followed by the
// next frame at once, and the period counts again from there: a late frame never brings a burst of
// catch-up frames (the fixed step keeps its own rule, see PlayerLoop). Tests tick their virtual
// clock by hand and need no pacer; the clock and the sleep are parameters for the pacer's own tests.
#include <chrono>
#include <functional>
#include <optional>

namespace lv::engine {

class FramePacer {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // The rate while the game asks for none (-1, until the settings set theirs at the title): a
  // phone's engine runs at 30 frames a second by default, to spare the battery.
  static constexpr int kDefaultFrameRate = 30;

  FramePacer();
  FramePacer(std::function<TimePoint()> now, std::function<void(TimePoint)> sleepUntil);

  // Sleeps until the next frame is due at the application's target frame rate.
  void WaitForNextFrame();
  // The same at a rate of frames a second (<= 0: kDefaultFrameRate).
  void WaitForNextFrame(int frameRate);

  // The time between two frames at a rate (<= 0: kDefaultFrameRate).
  static std::chrono::steady_clock::duration PeriodOf(int frameRate);
  // When the frame after the last wait is due (nothing before the first wait).
  std::optional<TimePoint> LastDue() const { return lastDue_; }

 private:
  std::function<TimePoint()> now_;
  std::function<void(TimePoint)> sleepUntil_;
  std::optional<TimePoint> lastDue_;
};

}  // namespace lv::engine
