#pragma once
// RewardDataContainer: the login-reward boards ("Static"/"DailyRewards"), each a list of entries tied
// to a day number or to played time, and the boards and claim requests of the section events.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/base_reward.hpp"
#include "protocol/item_enums.hpp"
#include "protocol/section_event_type.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

// The request enumeration of the network layer (net/network_api.hpp), declared here without its
// members so that master data does not depend on the layer above it.
enum class eNetworkApi : std::int32_t;

class RewardDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kDailyRewards;

  static constexpr std::string_view BoardIdDaily = "rwd00001";
  static constexpr std::string_view BoardIdWeekly = "rwd00002";
  static constexpr std::string_view BoardIdMonthly = "rwd00003";
  static constexpr std::string_view BoardIdOnline = "rwd00004";
  static constexpr std::string_view BoardIdVip1 = "rwd00005";  // the event refill store's board
  // Every event board id begins with it (ordinal comparison).
  static constexpr std::string_view EventBoardIdPrefix = "rwe";

  struct RewardEntry {
    std::vector<BaseReward> rewards;
    std::string rewardId;
    // On a day board the entry's day number, from 1; on the online board the played seconds at
    // which the entry becomes claimable.
    std::int32_t time = 0;
  };

  struct RewardSheet {
    std::string id;
    Gender gender = Gender::all;
    std::int32_t claimPerDay = 0;
    std::vector<RewardEntry> entries;
    std::string RpcFeature;  // which claim request the board uses
  };

  struct RewardStorage {
    lv::OrderedMap<std::string, RewardSheet> rewards;  // board id -> sheet
  };

  // One request: "Static"/"DailyRewards" as a RewardStorage, to ReadStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Keeps the storage record (none too); false for none. Worker thread.
  bool ReadStorageData(std::optional<RewardStorage> storage);

  // The sheet stored under the board id; otherwise a fresh empty sheet (no entries, gender all)
  // that is not kept.
  RewardSheet GetRewardSheet(std::string_view boardId) const;
  // The monthly board's entries whose day index (time - 1) lies in [minRewardIndex, maxRewardIndex],
  // in entry order; empty when there is no monthly board.
  std::vector<RewardEntry> GetMonthlyReward(std::int32_t minRewardIndex, std::int32_t maxRewardIndex) const;
  // The board of a section event; sectionevent00015 reads the local player's gender at every call.
  // Null when the event has no board or the board is not in the document.
  const RewardSheet* GetEventRewardSheet(SectionEventType eventId) const;
  // The board id GetEventRewardSheet looks up; empty for an event without a board.
  static std::string EventBoardId(SectionEventType eventId);
  // The entries of the event's board; empty when there is none.
  std::vector<RewardEntry> GetEventReward(SectionEventType sectionEventId) const;
  // The greatest time of the online board's entries; 0 when the board is missing or empty.
  std::int32_t GetMaxOnlineRewardDurationInSecond() const;
  // The claim request named by the event board's RpcFeature (exact text): "daily" RpcDailyLogin
  // (1056), "weekly" 1057, "monthly" 1058, "online" 1059, "vip" 1060, "event_1year" 1061. Any other
  // text, and an event without a board, logs "There's no rpc define for reward feature: " + the
  // text and gives RpcMonthlyLogin (1058).
  eNetworkApi GetClaimingRewardRpc(SectionEventType eventId) const;

  // The storage record of the last load; none before.
  const std::optional<RewardStorage>& rewardStorage() const { return rewardStorage_; }

 private:
  const RewardSheet* FindSheet(std::string_view boardId) const;

  std::optional<RewardStorage> rewardStorage_;
};

LV_JSON_STRUCT(RewardDataContainer::RewardEntry, (), (rewards, rewardId, time))
LV_JSON_STRUCT(RewardDataContainer::RewardSheet, (), (id, gender, claimPerDay, entries, RpcFeature))
LV_JSON_RENAME(RewardDataContainer::RewardSheet, {"RpcFeature", "rewardFeature"})
LV_JSON_STRUCT(RewardDataContainer::RewardStorage, (), (rewards))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RewardDataContainer::RewardEntry, Lumaville::RewardDataContainer::RewardSheet,
               Lumaville::RewardDataContainer::RewardStorage)
