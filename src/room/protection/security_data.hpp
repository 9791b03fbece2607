#pragma once
// The house protection service's data: the protectable segments (SecurityType), the protection end
// of every stored floor of the player's own room and marital house (SecurityData), the licence a
// buyer must hold, and the texts a floor shows (its rental period, its countdown).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "base/json/ordered_map.hpp"
#include "base/time_span.hpp"
#include "engine/tasks.hpp"
#include "room/layout/room_layout_records.hpp"

namespace Lumaville::TarnSecurity {

// The member's name is the localisation key of the segment's name and part of its icon's name.
enum class SecurityType : int { unknown = 0, map_myroom = 1, map_coupleroom = 2 };
std::string_view SecurityTypeName(SecurityType type);

// Area id -> protection end, in the stored order of the segment's floors.
using SecurityTimeMap = lv::OrderedMap<std::string, lv::DateTimeOffset>;

class SecurityData {
 public:
  static constexpr std::string_view ConditionItemId = "eis00096__";
  static constexpr std::int64_t kRentSeconds = 604'800;  // 7 days

  // Type -> its floors; a segment without stored floors has no entry.
  std::map<SecurityType, SecurityTimeMap> SecurityTimes;

  // Empty times, then the own room's floors and, for a married player, the marital house's. A read
  // that fails is logged and leaves its segment without floors.
  lv::engine::Task<void> InitializeAsync();
  lv::engine::Task<void> LoadMyRoomDatasAsync();
  lv::engine::Task<void> LoadCoupleRoomDatasAsync();
  // A missing or empty map adds nothing; otherwise the type's entry becomes each floor's area id
  // (its key where the floor names none) -> its ProtectedEndAt.
  void AddSecurityTimesByRoomDatas(const RoomAreaMap* roomDatas, SecurityType type);
  const SecurityTimeMap* TryGetSecurityTimes(SecurityType type) const;
  void UpdateTime(const RoomData& roomData, SecurityType type, const std::string& areaId);

  // The player's inventory holds the licence.
  static bool IsPassedCondition();
  // The owner of the segment's rooms: the player for the own room, the marriage for the house.
  static std::string GetRoomId(SecurityType type);
  // Protected: the end is later than the server clock (an end equal to now is not protected).
  static bool IsActive(const lv::DateTimeOffset& endAt);
  // The countdown: under one whole day "HH:mm:ss", else the whole days, a space and the day text.
  static std::string RemainingText(lv::TimeSpan remaining);
};

}  // namespace Lumaville::TarnSecurity
