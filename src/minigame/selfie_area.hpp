#pragma once
// SelfieArea: the selfie spots of the world active this clock hour. The furniture ids come from the
// server ("get_latest_selfie_point") at most once an hour while it answers with some, and from the
// notification of each hour's new set. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

struct AreaSelfiePoint;  // protocol/selfie_records.hpp

class SelfieArea {
 public:
  SelfieArea() = delete;

  // The server's answer and the notification's content: {"furnituresUid": [...]}.
  using AreaSelfiePoint = ::Lumaville::AreaSelfiePoint;

  // The active ids, asked for again first when the hour (UTC+7) is not the last refresh's.
  static lv::engine::Task<std::vector<std::string>> GetActiveSelfieFurnitureIds();
  // Asks "get_latest_selfie_point" (an empty payload); a non-empty list becomes the active ids and
  // stamps the hour. No answer, or an empty one, keeps the ids and the hour (the next call asks again).
  static lv::engine::Task<void> RefreshSelfieArea();
  static lv::engine::Task<std::optional<AreaSelfiePoint>> GetSelfieAreasAsync();
  // True when, after GetActiveSelfieFurnitureIds, some spot is active.
  static lv::engine::Task<bool> IsActiveAreasInit();
  // The id is among the active ones (exact comparison).
  static bool IsAreaActive(std::string_view furnitureId);
  // The content of the notification of an hour's set: when it reads, its ids (also none) become
  // the active ones and the hour is stamped; an empty or unreadable text changes nothing.
  static void UpdateActivePointsFromNotification(const std::string& notificationValueJson);
  // The handler of the notification SelfiePointUpdate, handed to the mail at registration
  // (`MailTown::Own().notifications`): its content as above.
  static lv::engine::Task<void> HandleNotification(std::int32_t code, std::string senderId, std::string content);
  // False for an empty text or one that is not such a record (logged).
  static bool TryParseAreaSelfieFromJson(const std::string& json, AreaSelfiePoint& point);
  // The ids, and the hour stamped.
  static void UpdateSelfieFurnitureIds(std::vector<std::string> ids);
  static void UpdateLastUpdateHour();
  // The ids without stamping the hour.
  static void SetActiveSelfieFurnitureIds(std::vector<std::string> ids);

  // The active ids as they are now (no request).
  static const std::vector<std::string>& ActiveSelfieFurnitureIds();
  // The hour of the day (0 to 23) of the last refresh; -1 before one.
  static std::int32_t LastHourUpdateSelfieAreas();

  static void ResetForTests();
};

}  // namespace Lumaville
