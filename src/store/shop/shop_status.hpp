#pragma once
// ShopStatus: the sale countdown of the item shop: the time left to a row's end (or an auction's),
// refreshed once a second until it passes, and a status line beside it (the auction's limit).
// At most one countdown runs; starting one stops the previous one. Main thread.
#include <memory>
#include <string>

#include "base/date_time.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class ShopStatus : public lv::core::WithLifetime {
 public:
  static constexpr int DelayLoop = 1000;

  lv::engine::Ref<lv::engine::ui::Text> timeText;
  lv::engine::Ref<lv::engine::GameObject> remainTimeObject;
  lv::engine::Ref<lv::engine::ui::Text> statusText;  // a line beside the countdown (the auction's limit)

  ~ShopStatus() { StopLoop(); }
  // An unset end stops the countdown and empties the text; otherwise the countdown starts afresh.
  void SetAndStartTimeCounter(lv::DateTimeOffset endTime);
  // The time left (0 once passed) and whether any is.
  bool IsTimeRemain(lv::TimeSpan& span) const;
  void StopLoop();
  void Hide();
  void SetStatusText(const std::string& text);
  bool Running() const { return running_ != nullptr; }
  const lv::DateTimeOffset& EndTime() const { return endTime_; }

 private:
  static lv::engine::Task<void> UpdateTimeRemain(ShopStatus* self, lv::core::LifetimeToken alive,
                                                 lv::engine::CancellationToken token);
  void ShowRemain();

  lv::DateTimeOffset endTime_;
  std::unique_ptr<lv::engine::CancellationTokenSource> running_;
};

}  // namespace Lumaville
