/*
 * Drives a looping text scroll with one routine per enabled period. Enabling rewinds the view and
 * starts the routine; disabling or destroying cancels it through the shared source.
 */
#include "ui/panels/running_text_scroll.hpp"

#include <chrono>

#include "core/scroll_rect_extension.hpp"
#include "engine/game_object.hpp"

namespace Lumaville {

void RunningTextScroll::OnEnable() {
  if (lv::engine::ui::ScrollRect* view = textScrollRect.Get()) view->SetHorizontalNormalizedPosition(0);
  // Stops any earlier routine, so two never move the same view.
  Stop();
  textScrollRoutine_ = std::make_unique<lv::engine::CancellationTokenSource>();
  Routine(textScrollRoutine_->Token()).Forget();
}

void RunningTextScroll::Stop() {
  if (!textScrollRoutine_) return;
  textScrollRoutine_->Cancel();
  textScrollRoutine_.reset();
}

// Cancelled when the component is disabled or destroyed; `this` is touched only after waits that
// ended normally and after a token check.
lv::engine::Task<void> RunningTextScroll::Routine(lv::engine::CancellationToken token) {
  while (true) {
    // Read anew each round, so a changed delay counts from the next one.
    const std::chrono::duration<double> rest(delay);
    co_await lv::engine::Delay(rest, false, token);
    if (lv::engine::ui::ScrollRect* view = textScrollRect.Get()) view->SetHorizontalNormalizedPosition(0);
    co_await lv::engine::Delay(rest, false, token);
    lv::engine::RectTransform* box = content.Get();
    if (box && box->childCount() > 0) {
      if (auto* text = dynamic_cast<lv::engine::RectTransform*>(box->GetChild(0))) {
        // Measured each round, so a new text is picked up: a width of 300 gives a content of 320.
        box->SetSizeWithCurrentAnchors(lv::engine::RectTransform::Axis::Horizontal, text->rect().width + 20);
      }
    }
    while (ScrollRectExtension::TryScrollLeftScrollRect(textScrollRect.Get(), speed)) {
      co_await lv::engine::NextFrame();
      // NextFrame takes no token, so cancellation is checked by hand before the fields are read
      // again.
      if (token.IsCancellationRequested()) co_return;
    }
    if (!textScrollRect) co_return;
  }
}

}  // namespace Lumaville
