/*
 * Runs a countdown as one coroutine that rewrites the time text until the end time passes or its
 * token is cancelled. The token source in running_ doubles as the running flag, so starting,
 * stopping and finishing all go through it.
 */
#include "store/shop/shop_status.hpp"

#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {

void ShopStatus::SetAndStartTimeCounter(lv::DateTimeOffset endTime) {
  if (endTime == lv::DateTimeOffset()) {
    StopLoop();
    if (auto* text = timeText.Get()) text->SetText("");
    return;
  }
  endTime_ = endTime;
  // Stopping comes before the new source is stored, because StopLoop cancels whatever running_
  // holds.
  StopLoop();
  if (auto* shown = remainTimeObject.Get()) shown->SetActive(true);
  running_ = std::make_unique<lv::engine::CancellationTokenSource>();
  UpdateTimeRemain(this, AliveToken(), running_->Token()).Forget();
}

bool ShopStatus::IsTimeRemain(lv::TimeSpan& span) const {
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  // An end equal to now counts as passed, so a true result always comes with a span above zero.
  if (now >= endTime_) {
    span = lv::TimeSpan();
    return false;
  }
  span = endTime_ - now;
  return true;
}

void ShopStatus::ShowRemain() {
  lv::TimeSpan span;
  IsTimeRemain(span);
  if (auto* text = timeText.Get()) text->SetText(TimeUtils::GetDurationText(span, false));
}

lv::engine::Task<void> ShopStatus::UpdateTimeRemain(ShopStatus* self, lv::core::LifetimeToken alive,
                                                    lv::engine::CancellationToken token) {
  // A loop, not a chain of tasks: one task per countdown.
  while (alive) {
    lv::TimeSpan span;
    const bool left = self->IsTimeRemain(span);
    // The text is written before the check, so zero is shown too: from 2.5 s left, roughly 2.5,
    // 1.5, 0.5, then 0.
    if (auto* text = self->timeText.Get()) text->SetText(TimeUtils::GetDurationText(span, false));
    if (!left) {
      self->running_.reset();
      co_return;
    }
    try {
      co_await lv::engine::Delay(DelayLoop, true, token);
    } catch (const lv::engine::OperationCanceled&) {
      // A cancelled loop leaves running_ alone, since it may already hold the next countdown's
      // source.
      co_return;
    }
  }
}

void ShopStatus::StopLoop() {
  if (running_) running_->Cancel();
  running_.reset();
}

void ShopStatus::Hide() {
  StopLoop();
  if (auto* shown = remainTimeObject.Get()) shown->SetActive(false);
  if (auto* status = statusText.Get()) status->SetText("");
}

void ShopStatus::SetStatusText(const std::string& text) {
  if (auto* shown = remainTimeObject.Get()) shown->SetActive(true);
  if (auto* status = statusText.Get()) status->SetText(text);
}

}  // namespace Lumaville
