#include "core/periodic_stats.hpp"

#include "core/time_utils.hpp"

namespace Lumaville {

void ResetPeriodicStats(lv::OrderedMap<std::string, std::int32_t>* stats, const lv::DateTimeOffset& lastActivityAt) {
  // Without the server's clock there is no day to compare with: nothing is reset.
  if (stats == nullptr || !TimeUtils::IsServerTimeSynced() || !(lastActivityAt < TimeUtils::ResetTimeDaily())) return;
  const bool weekly = lastActivityAt < TimeUtils::ResetTimeWeekly();
  const bool monthly = lastActivityAt < TimeUtils::ResetTimeMonthly();
  for (auto& [key, value] : *stats) {
    if (key.find(TimeUtils::PeriodicDailyKey) != std::string::npos ||
        (weekly && key.find(TimeUtils::PeriodicWeeklyKey) != std::string::npos) ||
        (monthly && key.find(TimeUtils::PeriodicMonthlyKey) != std::string::npos)) {
      value = 0;
    }
  }
}

}  // namespace Lumaville
