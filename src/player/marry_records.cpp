/*
 * Fills the local player's marriage data in two stages: the id is read from the hub's stored
 * record, and the couple record with its statistics is handed over later.
 */
#include "player/marry_records.hpp"

#include "player/player_data.hpp"

namespace Lumaville {

PlayerMarryInfo MarryData::Info() const { return PlayerData::PlayerInfo.Marry; }

lv::engine::Task<void> MarryData::Initialize() {
  Uid = Info().MarryUid;
  // Drops a couple record left by an earlier load, which could belong to another marriage id.
  SetCoupleRecord(nullptr, std::string());
  co_return;
}

void MarryData::SetCoupleRecord(std::shared_ptr<MarryProfileInfo> record, std::string coupleName) {
  Metadata = std::move(record);
  if (!Metadata) {
    CoupleName.clear();
    return;
  }
  AchievementStats = Metadata->Quest.achievementStats;
  if (Metadata->Owners.size() >= 2) CoupleName = std::move(coupleName);
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::PlayerMarryInfo, Lumaville::MarryProfile, Lumaville::MarryRewardCount,
                    Lumaville::MarryQuest, Lumaville::MarryProfileInfo)
