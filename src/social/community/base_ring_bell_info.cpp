#include "social/community/base_ring_bell_info.hpp"

#include <algorithm>
#include <exception>

#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "data/ring_bell_data_container.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"

LV_JSON_INSTANTIATE(Lumaville::BaseRingBellInfo::ZoneAreaActivity)

namespace Lumaville {

namespace {

template <class Rank>
std::int32_t ClaimedRank(Rank rank) {
  const auto& counts = PlayerData::RewardCount();
  return counts ? rank(*counts) : 0;
}

// The local player's compliment counter of a kind of house is below 1.
template <class Count>
bool ComplimentOpen(Count count) {
  const auto& counts = PlayerData::RewardCount();
  return !counts || count(*counts) < 1;
}

}  // namespace

bool BaseRingBellInfo::TryGetRequestTargetId(std::string& targetId) const {
  targetId = GetRequestTargetId();
  return !targetId.empty();
}

bool BaseRingBellInfo::IsPassRingBellCondition() const {
  const auto& counts = PlayerData::RewardCount();
  if (!counts || !counts->LastVisitUids) return true;
  const std::string target = GetRequestTargetId();
  const std::vector<std::string>& visited = *counts->LastVisitUids;
  return std::find(visited.begin(), visited.end(), target) == visited.end();
}

bool BaseRingBellInfo::CanGiveRingOrCompliment() const {
  if (IsOwnRoom()) return false;
  return IsPassRingBellCondition() || IsPassComplimentCondition();
}

bool BaseRingBellInfo::HasUnClaimReward() const { return IsOwnRoom() && GetCurrentRank() > GetClaimedComplimentRank(); }

std::int32_t BaseRingBellInfo::GetCurrentRank() const {
  const std::vector<FameReward>* steps = GameDatabase::Instance().RingBellDataContainer().GetFameRewards(GetSegmentType());
  std::int32_t rank = RingBellDataContainer::NoRank;
  if (!steps) return rank;
  for (const FameReward& step : *steps) {
    if (static_cast<float>(step.Point) > complimentPoint) break;
    ++rank;
  }
  return rank;
}

void BaseRingBellInfo::SetActivity(ZoneAreaActivity activity) {
  isInitZoneActivity = activity.PersonalityData.has_value() || activity.RingLogs.has_value();
  zoneAreaActivity = std::move(activity);
  if (zoneAreaActivity.PersonalityData && !zoneAreaActivity.PersonalityData->isProcessed()) {
    zoneAreaActivity.PersonalityData->Process();
  }
}

lv::engine::Task<bool> BaseRingBellInfo::TryLoadActivityDatasAsync() {
  std::string targetId;
  if (!TryGetRequestTargetId(targetId)) co_return false;
  std::optional<ZoneAreaActivity> activity;
  try {
    activity = co_await NetworkService::ReadStorageObjectAsync<ZoneAreaActivity>(std::string(DataCollection), targetId,
                                                                               std::string());
  } catch (const lv::engine::OperationCanceled&) {
    throw;
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning("The activity of house " + targetId + " does not read (" + error.what() +
                                  "); it is left as it was");
    co_return false;
  }
  SetActivity(activity.value_or(ZoneAreaActivity{}));
  co_return true;
}

std::vector<HouseLog::RingBellLog> BaseRingBellInfo::Logs() const {
  return zoneAreaActivity.RingLogs.value_or(std::vector<HouseLog::RingBellLog>());
}

std::int32_t BaseRingBellInfo::GetPersonalityPoint() const {
  if (!isInitZoneActivity || !zoneAreaActivity.PersonalityData) return 0;
  return zoneAreaActivity.PersonalityData->summary();
}

std::optional<std::vector<float>> BaseRingBellInfo::GetChartValues() const {
  if (!isInitZoneActivity) return std::nullopt;
  std::vector<float> values(6, 0.0f);
  if (!zoneAreaActivity.PersonalityData || !zoneAreaActivity.PersonalityData->rawValue()) return values;
  const std::array<std::int32_t, 6>& scores = *zoneAreaActivity.PersonalityData->rawValue();
  const std::int32_t largest = std::max(0, *std::max_element(scores.begin(), scores.end()));
  // Six zero scores give six zero values (no division by 0).
  if (largest == 0) return values;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    values[i] = static_cast<float>(scores[i]) / static_cast<float>(largest);
  }
  return values;
}

namespace Community {

bool RoomInfo::IsPassComplimentCondition() const {
  return ComplimentOpen([](const PlayerRewardCount& c) { return c.ComplimentPlayer; });
}

bool ClubInfo::IsPassComplimentCondition() const {
  return ComplimentOpen([](const PlayerRewardCount& c) { return c.ComplimentClub; });
}

bool MaritalInfo::IsPassComplimentCondition() const {
  return ComplimentOpen([](const PlayerRewardCount& c) { return c.ComplimentMarry; });
}


bool RoomInfo::IsOwnRoom() const { return !ownerId_.empty() && ownerId_ == PlayerData::UserId; }

std::int32_t RoomInfo::GetClaimedComplimentRank() const {
  return ClaimedRank([](const PlayerRewardCount& c) { return c.ComplimentPlayerRank; });
}

bool ClubInfo::IsOwnRoom() const {
  const auto& club = PlayerData::ClubInfo();
  return !clubId_.empty() && club != nullptr && club->ClubUid == clubId_;
}

std::int32_t ClubInfo::GetClaimedComplimentRank() const {
  return ClaimedRank([](const PlayerRewardCount& c) { return c.ComplimentClubRank; });
}

bool MaritalInfo::IsOwnRoom() const {
  return !marryId_.empty() && PlayerData::PlayerInfo.Marry.MarryUid == marryId_;
}

std::int32_t MaritalInfo::GetClaimedComplimentRank() const {
  return ClaimedRank([](const PlayerRewardCount& c) { return c.ComplimentMarryRank; });
}

}  // namespace Community
}  // namespace Lumaville
