#pragma once
// HouseLog: the activity log of a room, club house or marital house (its bells and compliments),
// the entry record the house's activity object and the server's house notices carry, and the
// texts of an entry, which the house notices and the club chat also show.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "base/date_time.hpp"

namespace Lumaville {

class HouseLog {
 public:
  enum class LogType : std::int32_t { unknown = 0, visit = 1, compliment = 2 };
  LV_JSON_NESTED_ENUM(LogType, unknown, visit, compliment)

  // One entry of a house's log.
  struct RingBellLog {
    LogType Type = LogType::unknown;
    std::string UserId;
    std::string Username;
    lv::DateTimeOffset At;
  };

  // The rows of the log list.
  static constexpr float GridHeight = 90.0f;
  static constexpr float WidthPaddingSize = 30.0f;
  // The points one compliment gives (shown in its text).
  static constexpr std::int32_t DefaultComplimentCount = 1;

  // "log_ringbell" with the visitor's name for a bell, "log_receivePoint" with the points and the
  // name for a compliment, the empty text for any other entry.
  static std::string GetLogText(const RingBellLog& data);
  // A row's text: the entry's date and time (with the year, without seconds, with the time word),
  // a line break and its log text.
  static std::string GetRowText(const RingBellLog& data);
  // The entries in the list's order, the last stored first.
  static std::vector<RingBellLog> ShownOrder(const std::vector<RingBellLog>& logs);
};
LV_JSON_STRUCT(HouseLog::RingBellLog, (), (Type, UserId, Username, At))
LV_JSON_RENAME(HouseLog::RingBellLog, {"Type", "type"}, {"UserId", "userId"}, {"Username", "username"}, {"At", "at"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::HouseLog::RingBellLog)
