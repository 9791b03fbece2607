/*
 * Counts a remaining time down by the deltas given to Update and reports through callbacks. The
 * remaining time and isProcessing are changed together, and the methods that adjust a running
 * countdown test that flag first.
 */
#include "core/count_down.hpp"

namespace Lumaville {

void CountDown::Start(float countDownTime) {
  // Runs before the state is set, so a Cancel made inside onStart is overwritten when the time is
  // non-zero.
  onStart(countDownTime);
  if (countDownTime != 0.0f) {
    isProcessing = true;
    _countDownStep = countDownTime;
  } else {
    onComplete();
  }
}

void CountDown::Update(float deltaTime) {
  if (_countDownStep == 0.0f) return;
  _countDownStep -= deltaTime;
  onUpdate(_countDownStep);
  // The callback may have changed this countdown (Set, Add, Cancel, a new Start): read it again.
  if (_countDownStep > 0.0f) return;
  // With 0.5 left and a delta of 0.75, onUpdate receives -0.25 first, then 0 from Complete, and
  // onComplete follows.
  Complete();
}

void CountDown::Complete() {
  // The state is cleared before the callbacks run, so a Start made inside onComplete is not wiped
  // out afterwards.
  _countDownStep = 0.0f;
  isProcessing = false;
  onUpdate(0.0f);
  onComplete();
}

void CountDown::ForceComplete() {
  if (isProcessing) Complete();
}

void CountDown::Cancel() {
  _countDownStep = 0.0f;
  isProcessing = false;
}

void CountDown::Clear() {
  onComplete = nullptr;
  Cancel();
}

void CountDown::Add(float countDownTime) {
  if (isProcessing) _countDownStep += countDownTime;
}

void CountDown::Set(float countDownTime) {
  if (isProcessing) _countDownStep = countDownTime;
}

}  // namespace Lumaville
