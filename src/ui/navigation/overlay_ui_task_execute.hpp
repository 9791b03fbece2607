#pragma once
// OverlayUITaskExecute: the features' one door to the navigator's input-blocking overlays (the
// clear one and the alpha one), handed to them through their town. It raises and lowers an overlay
// (NavigatorState presents it), and runs an awaitable job while one is shown: the overlay goes up
// during the call, the job is awaited, the overlay comes down whether the job completed, failed or
// was cancelled, and the job's result or failure passes to the caller unchanged. A job that is
// complete when it returns runs all of it within the call. Main thread only.
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "core/singleton.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class OverlayUITaskExecute : public Singleton<OverlayUITaskExecute> {
 public:
  template <class T>
  using TaskFunction = std::function<lv::engine::Task<T>()>;
  using Action = std::function<void()>;

  OverlayUITaskExecute() = default;

  // The overlays themselves, shown until hidden.
  void ShowClearOverlay() { ShowClear(); }
  void HideClearOverlay() { HideClear(); }
  bool IsClearOverlayShown() const;
  void ShowAlphaOverlay() { ShowAlpha(); }
  void HideAlphaOverlay() { HideAlpha(); }

  template <class T>
  lv::engine::Task<T> ExecuteWithOverlay(TaskFunction<T> taskFunction, Action showOverlay, Action hideOverlay) {
    return Run<T>(std::move(taskFunction), std::move(showOverlay), std::move(hideOverlay));
  }
  template <class T>
  lv::engine::Task<T> ExecuteWithClearOverlay(TaskFunction<T> taskFunction) {
    return Run<T>(std::move(taskFunction), &ShowClear, &HideClear);
  }
  template <class T>
  lv::engine::Task<T> ExecuteWithAlphaOverlay(TaskFunction<T> taskFunction) {
    return Run<T>(std::move(taskFunction), &ShowAlpha, &HideAlpha);
  }

  // The forms without a result.
  lv::engine::Task<void> ExecuteWithOverlay(TaskFunction<void> taskFunction, Action showOverlay, Action hideOverlay);
  lv::engine::Task<void> ExecuteWithClearOverlay(TaskFunction<void> taskFunction);
  lv::engine::Task<void> ExecuteWithAlphaOverlay(TaskFunction<void> taskFunction);
  // Started without waiting: a failure is logged as an unobserved task failure.
  void ExecuteWithOverlayVoid(TaskFunction<void> taskFunction, Action showOverlay, Action hideOverlay);
  void ExecuteWithClearOverlayVoid(TaskFunction<void> taskFunction);
  void ExecuteWithAlphaOverlayVoid(TaskFunction<void> taskFunction);

 private:
  static void ShowClear();
  static void HideClear();
  static void ShowAlpha();
  static void HideAlpha();

  template <class T>
  static lv::engine::Task<T> Run(TaskFunction<T> taskFunction, Action showOverlay, Action hideOverlay) {
    if (showOverlay) showOverlay();
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
      try {
        lv::engine::Task<void> job = taskFunction();
        co_await std::move(job);
      } catch (...) {
        error = std::current_exception();
      }
      if (hideOverlay) hideOverlay();
      if (error) std::rethrow_exception(error);
    } else {
      std::optional<T> result;
      try {
        lv::engine::Task<T> job = taskFunction();
        T value = co_await std::move(job);
        result.emplace(std::move(value));
      } catch (...) {
        error = std::current_exception();
      }
      if (hideOverlay) hideOverlay();
      if (error) std::rethrow_exception(error);
      co_return std::move(*result);
    }
  }
};

}  // namespace Lumaville
