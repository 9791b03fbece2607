#pragma once
// The source of real time for the frame loop. The client runs on RealClock; tests install a
// VirtualClock that the frame loop advances by each tick's delta, so seconds of game time pass in
// microseconds of real time.
#include <chrono>

namespace lv::engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds since the clock was made.
  virtual double Seconds() const = 0;
  // Called by the frame loop at the start of every tick with the tick's unscaled delta.
  virtual void OnFrame(double unscaledDelta) { (void)unscaledDelta; }
};

class RealClock final : public Clock {
 public:
  double Seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
 public:
  double Seconds() const override { return now_; }
  void OnFrame(double unscaledDelta) override { now_ += unscaledDelta; }
  // Moves real time on without a frame (time that passes between frames).
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace lv::engine
