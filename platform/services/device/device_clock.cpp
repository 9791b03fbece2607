/*
 * Gives the time with the local UTC offset, from the system clock or from a value pinned in
 * fixed_. Once Set or Advance has pinned it, time stands still between calls until UseSystemClock
 * empties fixed_. The mutex guards fixed_ alone.
 */
#include "services/device/device_clock.hpp"

#include <chrono>
#include <ctime>

namespace lv::services::device {

DateTimeOffset LocalDeviceClock::Now() const {
  {
    std::lock_guard lock(mutex_);
    if (fixed_) return *fixed_;
  }
  const auto now = std::chrono::system_clock::now();
  const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Whole seconds serve only the offset lookup: 1500 ms asks for second 1, while the result is
  // still built from 1500.
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return DateTimeOffset::FromUnixTimeMilliseconds(ms).ToOffset(TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff)));
}

void LocalDeviceClock::Set(DateTimeOffset now) {
  std::lock_guard lock(mutex_);
  fixed_ = now;
}

void LocalDeviceClock::Advance(TimeSpan by) {
  std::lock_guard lock(mutex_);
  if (!fixed_) {
    // The first move fixes the clock at the system's now.
    const auto now = std::chrono::system_clock::now();
    const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    fixed_ = DateTimeOffset::FromUnixTimeMilliseconds(ms).ToOffset(TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff)));
  }
  // Moves add up, since a later Advance starts from the pinned value.
  fixed_ = *fixed_ + by;
}

void LocalDeviceClock::UseSystemClock() {
  std::lock_guard lock(mutex_);
  fixed_.reset();
}

}  // namespace lv::services::device
