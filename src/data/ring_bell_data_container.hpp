#pragma once
// RingBellDataContainer: the fame reward tables of houses ("Static"/"RingABells"): a player's room,
// a club house and a marital house each have ranks from 0 upwards with their points and rewards.
// The ring-bell screens find a house's rank, its frame icon and the rewards of each rank here.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "core/any_case_json.hpp"
#include "core/segment_type.hpp"
#include "data/base_data_container.hpp"
#include "data/base_reward.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

// One fame rank of a house.
struct FameReward {
  std::int32_t Point = 0;
  std::vector<BaseReward> Rewards;
  std::string RewardId;
  std::string TrophyId;
  std::string Name;
};
LV_JSON_STRUCT(FameReward, (), (Point, Rewards, RewardId, TrophyId, Name))

// The value of "Static"/"RingABells": the ranks of each kind of house, in rank order. Both records
// read their members in any letter case ("PlayerFame" as the shipped data spells it, "playerFame"
// as the server may).
struct FameData {
  std::vector<FameReward> ClubFame;
  std::vector<FameReward> CoupleFame;
  std::vector<FameReward> PlayerFame;
};
LV_JSON_STRUCT(FameData, (), (ClubFame, CoupleFame, PlayerFame))

class RingBellDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kRingABells;
  // The rank of a house that has reached none.
  static constexpr std::int32_t NoRank = -1;

  // One request: "Static"/"RingABells" as FameData, received by ReadEventStorageDatas.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // The ranks of that kind of house (MyRoom: PlayerFame, MyClub: ClubFame, MaritalHouse:
  // CoupleFame), or null for System and any other value.
  const std::vector<FameReward>* GetFameRewards(SegmentType segmentType) const;
  // The entry of that rank, or null for a rank below 0 (-1: none reached), a kind of house without
  // table and a rank past the end of its table.
  const FameReward* GetFameReward(SegmentType segmentType, std::int32_t rank) const;

  // The document of the last load; none before.
  std::shared_ptr<const FameData> fameData() const;

 private:
  struct Tables {
    std::shared_ptr<const FameData> fameData;
    std::map<SegmentType, std::vector<FameReward>> fameRewards;
  };

  // Builds the tables anew from the document; a null value (no document) is refused and keeps the
  // previous tables. Worker thread.
  bool ReadEventStorageDatas(std::optional<FameData> storageObjects);
  std::shared_ptr<const Tables> tables() const;

  mutable std::mutex mutex_;
  std::shared_ptr<const Tables> tables_ = std::make_shared<Tables>();
};

}  // namespace Lumaville

LV_PLAYER_JSON_ANY_CASE(Lumaville::FameReward)
LV_PLAYER_JSON_ANY_CASE(Lumaville::FameData)
