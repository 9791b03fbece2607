#pragma once
// LeaderboardDataContainer: the leaderboard prototypes ("Static"/"LeaderboardPrototypes"): every
// board's id, group, value unit and, for boards that run for a period, the period. It builds the
// master records the leaderboard screens list, marks the ranking boards (ids beginning "rank") and
// writes the "duration" line shown under a periodic board.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/records/leaderboard_records.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class LeaderboardDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kLeaderboardPrototypes;
  static constexpr std::string_view RankingPrefix = "rank";
  using RawLeaderboardMap = lv::OrderedMap<std::string, RawLeaderboardData>;

  // One request: "Static"/"LeaderboardPrototypes" as a map key -> RawLeaderboardData, received by
  // ReadStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Rebuilds LeaderboardMasterDatas from the last document, one record per prototype in document
  // order; a document never handed over gives an empty list. Main thread.
  lv::engine::Task<bool> InitAsync() override;

  // The "duration" line of a periodic board: "<unit_title_duration>: <start> - <end> (GMT +7)";
  // the empty text for an unknown board, a ranking board, or a board without both dates.
  std::string GetDateRangeText(std::string_view boardId) const;

  // The master records of the last InitAsync; none before.
  std::optional<std::vector<LeaderboardMasterData>> LeaderboardMasterDatas;

  std::shared_ptr<const RawLeaderboardMap> rawLeaderboardDict() const;

 private:
  // Stores the document; an absent one is refused (false) and keeps the previous. Worker thread.
  bool ReadStorageData(std::optional<RawLeaderboardMap> storageData);

  mutable std::mutex mutex_;
  std::shared_ptr<const RawLeaderboardMap> rawLeaderboardDict_;
};

}  // namespace Lumaville
