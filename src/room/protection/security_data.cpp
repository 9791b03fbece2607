/*
 * Loads the protection end of each stored floor into SecurityTimes and answers the questions the
 * panel and its buttons ask about them. InitializeAsync empties the map and reads the two segments
 * one after the other; each read passes through ReadFloors and AddSecurityTimesByRoomDatas.
 * UpdateTime later changes a single floor without another read. The static methods do not use
 * SecurityTimes: they work from the player's data, the clock or their arguments.
 */
#include "protocol/storage_documents.hpp"
#include "room/protection/security_data.hpp"

#include <cstdio>
#include <exception>
#include <utility>

#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::TarnSecurity {

namespace {

constexpr const char* kMyRoomCollection = StorageDocuments::kMetadata;
constexpr const char* kMyRoomKey = StorageDocuments::kMyroomAreas;
constexpr const char* kMarryCollection = StorageDocuments::kMarryMetadata;
// Not a whole key: the marital house's key is the marriage uid followed by this tag.
constexpr const char* kMarryAreaTag = StorageDocuments::kMarryAreaTag;

// Marry.Uid wins over the uid in Info(). The result can be empty, which LoadCoupleRoomDatasAsync
// takes as no marriage.
std::string MarriageUid() {
  if (!PlayerData::Marry.Uid.empty()) return PlayerData::Marry.Uid;
  return PlayerData::Marry.Info().MarryUid;
}

// The floors of one storage document; none when there is none or the read fails (logged).
lv::engine::Task<std::optional<RoomAreaMap>> ReadFloors(std::string collection, std::string key, std::string ownerId) {
  std::optional<RoomAreaMap> floors;
  try {
    std::optional<std::string> text = co_await NetworkService::ReadStorageObjectValueAsync(collection, key, ownerId);
    // Parsed inside the try, so a document whose parsing throws is logged and treated like a
    // failed read. The caller gets nullopt for a missing document as well.
    if (text) floors = ParseRoomAreaMap(*text);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError("[SecurityData] The floors of " + collection + "/" + key + " do not read: " + error.what());
    floors.reset();
  }
  co_return floors;
}

}  // namespace

std::string_view SecurityTypeName(SecurityType type) {
  switch (type) {
    case SecurityType::map_myroom: return "map_myroom";
    case SecurityType::map_coupleroom: return "map_coupleroom";
    case SecurityType::unknown: break;
  }
  return "unknown";
}

lv::engine::Task<void> SecurityData::InitializeAsync() {
  // Cleared before the reads, so a segment whose read fails ends without an entry instead of
  // keeping old ends.
  SecurityTimes.clear();
  co_await LoadMyRoomDatasAsync();
  co_await LoadCoupleRoomDatasAsync();
}

lv::engine::Task<void> SecurityData::LoadMyRoomDatasAsync() {
  std::optional<RoomAreaMap> floors = co_await ReadFloors(kMyRoomCollection, kMyRoomKey, PlayerData::UserId);
  AddSecurityTimesByRoomDatas(floors ? &*floors : nullptr, SecurityType::map_myroom);
}

lv::engine::Task<void> SecurityData::LoadCoupleRoomDatasAsync() {
  const std::string uid = MarriageUid();
  if (uid.empty()) co_return;
  // The marital house is the system's object, as the room reads it.
  std::optional<RoomAreaMap> floors = co_await ReadFloors(kMarryCollection, uid + kMarryAreaTag, std::string());
  AddSecurityTimesByRoomDatas(floors ? &*floors : nullptr, SecurityType::map_coupleroom);
}

void SecurityData::AddSecurityTimesByRoomDatas(const RoomAreaMap* roomDatas, SecurityType type) {
  // Leaves an entry that is already there untouched; it does not empty it.
  if (roomDatas == nullptr || roomDatas->empty()) return;
  SecurityTimeMap times;
  for (const auto& [zoneId, room] : *roomDatas) {
    // A floor under key "z1" is stored as "a7" when its AreaId is "a7", and as "z1" when its
    // AreaId is missing or empty.
    const std::string areaId = room.AreaId && !room.AreaId->empty() ? *room.AreaId : zoneId;
    times.Set(areaId, room.ProtectedEndAt);
  }
  // Replaces the type's whole entry, so floors of an earlier load do not linger.
  SecurityTimes[type] = std::move(times);
}

// The pointer leads into SecurityTimes and must not be kept past a clear of the map. Null means
// the segment has no entry.
const SecurityTimeMap* SecurityData::TryGetSecurityTimes(SecurityType type) const {
  const auto found = SecurityTimes.find(type);
  return found == SecurityTimes.end() ? nullptr : &found->second;
}

void SecurityData::UpdateTime(const RoomData& roomData, SecurityType type, const std::string& areaId) {
  // operator[] creates the type's entry if it has none yet.
  SecurityTimes[type].Set(areaId, roomData.ProtectedEndAt);
}

bool SecurityData::IsPassedCondition() { return PlayerData::Inventory.GetItemAmount(ConditionItemId) >= 1; }

std::string SecurityData::GetRoomId(SecurityType type) {
  switch (type) {
    case SecurityType::map_myroom: return PlayerData::UserId;
    case SecurityType::map_coupleroom: return MarriageUid();
    case SecurityType::unknown: break;
  }
  // An unknown type has no owner and gives an empty id, as does the couple room without a marriage
  // uid.
  return std::string();
}

bool SecurityData::IsActive(const lv::DateTimeOffset& endAt) { return endAt > TimeUtils::Now(); }

std::string SecurityData::RemainingText(lv::TimeSpan remaining) {
  // A countdown can be asked for just after its end; without the clamp the fields would be
  // negative.
  if (remaining.Ticks() < 0) remaining = lv::TimeSpan::Zero();
  // 23 h 59 min 59 s shows as "23:59:59", while 36 hours show as 1 and the day text, the remaining
  // 12 hours being dropped.
  if (remaining.Days() < 1) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", remaining.Hours(), remaining.Minutes(), remaining.Seconds());
    return text;
  }
  return std::to_string(remaining.Days()) + " " + LocalizationSystem::GetText("timeUnit_day");
}

}  // namespace Lumaville::TarnSecurity
