/*
 * Takes the leaderboard prototypes from storage and turns them into the master records the screens
 * use. ReadStorageData swaps in a whole new immutable map under the mutex, InitAsync takes a
 * snapshot of that pointer and builds the records from it, and GetDateRangeText reads only those
 * records. A document received after InitAsync therefore shows once InitAsync runs again.
 */
#include "data/leaderboard_data_container.hpp"

#include <utility>

#include "core/time_utils.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

void LeaderboardDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<RawLeaderboardMap>>(
      std::string(StorageKey),
      [this](std::optional<RawLeaderboardMap> document) { return ReadStorageData(std::move(document)); }));
}

bool LeaderboardDataContainer::ReadStorageData(std::optional<RawLeaderboardMap> storageData) {
  if (!storageData) return false;
  // Built before the lock is taken, so the mutex covers just the pointer swap; a reader holding
  // the old pointer keeps a valid map.
  auto document = std::make_shared<const RawLeaderboardMap>(std::move(*storageData));
  std::lock_guard lock(mutex_);
  rawLeaderboardDict_ = std::move(document);
  return true;
}

std::shared_ptr<const LeaderboardDataContainer::RawLeaderboardMap> LeaderboardDataContainer::rawLeaderboardDict()
    const {
  std::lock_guard lock(mutex_);
  return rawLeaderboardDict_;
}

lv::engine::Task<bool> LeaderboardDataContainer::InitAsync() {
  const std::shared_ptr<const RawLeaderboardMap> document = rawLeaderboardDict();
  std::vector<LeaderboardMasterData> masters;
  if (document) {
    masters.reserve(document->size());
    for (const auto& [key, raw] : *document) masters.emplace_back(raw.leaderboardId);
    for (auto& master : masters) {
      if (master.id.empty()) continue;
      // Looked up by the record's own id, not by the key it was listed under: when that id is not
      // a key, the record stays in the list without dates, group or unit.
      const RawLeaderboardData* raw = document->Find(master.id);
      if (raw == nullptr) continue;
      master.startAt = raw->startAt;
      master.endAt = raw->endAt;
      master.isLeaderboard = master.id.starts_with(RankingPrefix);
      master.group = raw->group;
      master.unit = raw->valueUnit;
    }
  }
  LeaderboardMasterDatas = std::move(masters);
  co_return true;
}

std::string LeaderboardDataContainer::GetDateRangeText(std::string_view boardId) const {
  if (!LeaderboardMasterDatas) return {};
  for (const auto& master : *LeaderboardMasterDatas) {
    if (master.id != boardId) continue;
    // A default-constructed date counts as not set, and one unset end is enough to give no line.
    const lv::DateTimeOffset empty;
    if (master.isLeaderboard || master.startAt == empty || master.endAt == empty) return {};
    return LocalizationSystem::GetText("unit_title_duration") + ": " +
           TimeUtils::GetDateTimeTextFull(master.startAt, false, true, false, " ") + " - " +
           TimeUtils::GetDateTimeTextFull(master.endAt, false, true, false, " ") + " (GMT +7)";
  }
  return {};
}

}  // namespace Lumaville
