/*
 * Ties the overlay helpers to NavigatorState and builds the result-less forms on the shared Run
 * coroutine. The awaitable forms return its task to the caller; the Void forms call Forget on it,
 * so no caller waits for the outcome.
 */
#include "ui/navigation/overlay_ui_task_execute.hpp"

#include "ui_state/navigator_state.hpp"

namespace Lumaville {

void OverlayUITaskExecute::ShowClear() { NavigatorState::ShowClearOverlay(); }
void OverlayUITaskExecute::HideClear() { NavigatorState::HideClearOverlay(); }
void OverlayUITaskExecute::ShowAlpha() { NavigatorState::ShowAlphaOverlay(); }
void OverlayUITaskExecute::HideAlpha() { NavigatorState::HideAlphaOverlay(); }
bool OverlayUITaskExecute::IsClearOverlayShown() const { return NavigatorState::IsClearOverlayShown(); }

lv::engine::Task<void> OverlayUITaskExecute::ExecuteWithOverlay(TaskFunction<void> taskFunction, Action showOverlay,
                                                                Action hideOverlay) {
  return Run<void>(std::move(taskFunction), std::move(showOverlay), std::move(hideOverlay));
}

lv::engine::Task<void> OverlayUITaskExecute::ExecuteWithClearOverlay(TaskFunction<void> taskFunction) {
  // ShowClear and HideClear are static, so the pair stays callable without a live
  // OverlayUITaskExecute while the job is pending.
  return Run<void>(std::move(taskFunction), &ShowClear, &HideClear);
}

lv::engine::Task<void> OverlayUITaskExecute::ExecuteWithAlphaOverlay(TaskFunction<void> taskFunction) {
  return Run<void>(std::move(taskFunction), &ShowAlpha, &HideAlpha);
}

void OverlayUITaskExecute::ExecuteWithOverlayVoid(TaskFunction<void> taskFunction, Action showOverlay,
                                                  Action hideOverlay) {
  // Run skips an empty showOverlay or hideOverlay; an empty taskFunction throws inside its try
  // block, so an overlay that went up still comes down.
  Run<void>(std::move(taskFunction), std::move(showOverlay), std::move(hideOverlay)).Forget();
}

void OverlayUITaskExecute::ExecuteWithClearOverlayVoid(TaskFunction<void> taskFunction) {
  Run<void>(std::move(taskFunction), &ShowClear, &HideClear).Forget();
}

void OverlayUITaskExecute::ExecuteWithAlphaOverlayVoid(TaskFunction<void> taskFunction) {
  Run<void>(std::move(taskFunction), &ShowAlpha, &HideAlpha).Forget();
}

}  // namespace Lumaville
