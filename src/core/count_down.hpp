#pragma once
// CountDown: a countdown timer without a clock of its own. Its owner keeps it as a field, sets the
// callbacks, starts it and passes it the elapsed seconds of every frame. A value type: copies run
// independently (their callbacks share their targets).
#include "core/callback.hpp"

namespace Lumaville {

class CountDown {
 public:
  // Calls onStart(countDownTime); a non-zero time starts (or restarts) the countdown, a zero time
  // calls onComplete at once and changes nothing else.
  void Start(float countDownTime);
  // One tick. Idle only while the remaining time is exactly 0. After onUpdate(remaining), a
  // remaining time of 0 or less completes the countdown.
  void Update(float deltaTime);
  // Remaining time 0, not processing, then onUpdate(0) and onComplete.
  void Complete();
  // Complete while processing; nothing otherwise.
  void ForceComplete();
  // Remaining time 0, not processing; no callback.
  void Cancel();
  // Drops onComplete and cancels; onStart and onUpdate stay.
  void Clear();
  // While processing: adds to / replaces the remaining time.
  void Add(float countDownTime);
  void Set(float countDownTime);

  // The remaining seconds; 0 when not running.
  float currentDuration() const { return _countDownStep; }

 private:
  float _countDownStep = 0.0f;

 public:
  bool isProcessing = false;
  Callback<float> onStart;     // the started duration
  Callback<float> onUpdate;    // the remaining seconds after a tick
  Callback<> onComplete;
};

}  // namespace Lumaville
