#include "social/community/house_log.hpp"

#include "core/time_utils.hpp"
#include "ui/localization/localization_system.hpp"

LV_JSON_INSTANTIATE(Lumaville::HouseLog::RingBellLog)

namespace Lumaville {

std::string HouseLog::GetLogText(const RingBellLog& data) {
  switch (data.Type) {
    case LogType::visit: return LocalizationSystem::GetTextFormat("log_ringbell", data.Username);
    case LogType::compliment:
      return LocalizationSystem::GetTextFormat("log_receivePoint", DefaultComplimentCount, data.Username);
    case LogType::unknown: break;
  }
  return {};
}

std::string HouseLog::GetRowText(const RingBellLog& data) {
  return TimeUtils::GetDateTimeTextFull(data.At, false, true, true, " ") + "<br>" + GetLogText(data);
}

std::vector<HouseLog::RingBellLog> HouseLog::ShownOrder(const std::vector<RingBellLog>& logs) {
  return std::vector<RingBellLog>(logs.rbegin(), logs.rend());
}

}  // namespace Lumaville
