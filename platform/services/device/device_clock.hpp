#pragma once
// DeviceClock: the device's own wall time in the device's time zone (its UTC offset), as the
// phone's reminders and the dates a player sees use it; apart from the game's server clock.
// LocalDeviceClock reads the system clock and zone; tests fix the time and offset and move them.
#include <mutex>
#include <optional>

#include "base/date_time.hpp"
#include "base/time_span.hpp"

namespace lv::services::device {

class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  // Now, written in the device's offset.
  virtual DateTimeOffset Now() const = 0;
  TimeSpan UtcOffset() const { return Now().Offset(); }
};

// Safe from any thread.
class LocalDeviceClock final : public DeviceClock {
 public:
  DateTimeOffset Now() const override;
  // From now on the clock shows this time (in its offset) and moves only by Advance.
  void Set(DateTimeOffset now);
  void Advance(TimeSpan by);
  // Back to the system clock and zone.
  void UseSystemClock();

 private:
  mutable std::mutex mutex_;
  std::optional<DateTimeOffset> fixed_;
};

}  // namespace lv::services::device
