/*
 * Models the house behind a ring bell (a player's room, a club or a couple's house) and answers
 * whether the local player may ring, compliment or claim there. GetInfo picks the model for the
 * segment type, and RefreshAllData loads the house's activity and then its record. The record
 * supplies the visitor and compliment points, the activity the logs and personality scores. The
 * permission checks compare these with the local player's own reward counters.
 */
#include "social/community/base_ring_bell_info.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "data/game_database.hpp"
#include "data/ring_bell_data_container.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/club_records.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "social/community/community_town.hpp"
#include "town/house_doors.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "world/travel_controller.hpp"

LV_JSON_INSTANTIATE(Lumaville::BaseRingBellInfo::ZoneAreaActivity)

namespace Lumaville {

namespace {

// Picks one counter through the given function; with no reward counts loaded, the claimed rank is
// 0.
template <class Rank>
std::int32_t ClaimedRank(Rank rank) {
  const auto& counts = PlayerData::RewardCount();
  return counts ? rank(*counts) : 0;
}

// The local player's compliment counter of a kind of house is below 1.
template <class Count>
bool ComplimentOpen(Count count) {
  const auto& counts = PlayerData::RewardCount();
  // Missing counts leave the compliment open rather than blocked.
  return !counts || count(*counts) < 1;
}

// The houses of the club and the marriage; null before the client is wired.
HouseDoors* Houses() { return CommunityTown::Door<HouseDoors>(); }

// The segment the player stands in; null outside a level.
const Segment* CurrentSegment() {
  const LevelController* level = CommunityTown::Level();
  return level ? level->CurrentSegment() : nullptr;
}

// The reads of a house's data fault on a failed request; the house then counts as not found.
template <class T>
lv::engine::Task<T> Guarded(lv::engine::Task<T> read, std::string what) {
  std::exception_ptr failure;
  T value{};
  try {
    // On failure the value stays default-made, which the RefreshData methods take as not found.
    // Cancellation is passed on instead, so a stopped task is not mistaken for a missing house.
    value = co_await std::move(read);
  } catch (const lv::engine::OperationCanceled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning(what + " does not read: " + error.what());
    }
  }
  co_return value;
}

// Takes the shared pointer by value, which keeps the model alive across both waits. The activity's
// result is ignored: a house can be shown without it, while a missing record ends in the popup,
// whose callback closes the current node.
lv::engine::Task<bool> RefreshAllDataOf(std::shared_ptr<BaseRingBellInfo> info, bool isRefreshUIData) {
  (void)co_await info->TryLoadActivityDatasAsync();
  const bool found = co_await info->RefreshData(isRefreshUIData);
  if (found) co_return true;
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("request_failed"), [] { SceneNavigator::CloseCurrentNode(); });
  co_return false;
}

}  // namespace

// Callers must expect null, which System and unlisted types give. Without the house services a
// club model is still made, with an empty id that IsOwnRoom does not accept as the player's own.
std::shared_ptr<BaseRingBellInfo> BaseRingBellInfo::GetInfo(SegmentType segmentType) {
  switch (segmentType) {
    case SegmentType::MaritalHouse: return std::make_shared<RingBell::MaritalInfo>(AreaData::LastVisitedMaritalHouseId);
    case SegmentType::MyClub: {
      HouseDoors* houses = Houses();
      return std::make_shared<RingBell::ClubInfo>(houses != nullptr ? houses->VisitingClubId() : std::string());
    }
    case SegmentType::MyRoom: {
      const Segment* segment = CurrentSegment();
      // The segment's owner comes first; outside a level the travel controller's current owner
      // takes its place.
      std::string owner = segment ? segment->SegmentOwnerId() : TravelController::CurrentOwnerId();
      return std::make_shared<RingBell::RoomInfo>(std::move(owner));
    }
    case SegmentType::System: break;
  }
  return nullptr;
}

SegmentType BaseRingBellInfo::CurrentSegmentType() {
  const Segment* segment = CurrentSegment();
  return segment ? segment->Type() : SegmentType::System;
}

// Not a coroutine itself, so the exception for a model without a shared owner is thrown at the
// call and not at the await.
lv::engine::Task<bool> BaseRingBellInfo::RefreshAllData(bool isRefreshUIData) {
  std::shared_ptr<BaseRingBellInfo> self = weak_from_this().lock();
  if (!self) throw std::logic_error("A house's model is refreshed only while a shared pointer holds it");
  return RefreshAllDataOf(std::move(self), isRefreshUIData);
}

// The output is overwritten in both cases; false means it is now empty.
bool BaseRingBellInfo::TryGetRequestTargetId(std::string& targetId) const {
  targetId = GetRequestTargetId();
  return !targetId.empty();
}

// The bell is open while the target is not among the ids in LastVisitUids. With no counts or no
// list there is nothing to hold against the player, so it passes.
bool BaseRingBellInfo::IsPassRingBellCondition() const {
  const auto& counts = PlayerData::RewardCount();
  if (!counts || !counts->LastVisitUids) return true;
  const std::string target = GetRequestTargetId();
  const std::vector<std::string>& visited = *counts->LastVisitUids;
  return std::find(visited.begin(), visited.end(), target) == visited.end();
}

// One open action is enough, but the player's own house allows neither.
bool BaseRingBellInfo::CanGiveRingOrCompliment() const {
  if (IsOwnRoom()) return false;
  return IsPassRingBellCondition() || IsPassComplimentCondition();
}

bool BaseRingBellInfo::HasUnClaimReward() const { return IsOwnRoom() && GetCurrentRank() > GetClaimedComplimentRank(); }

// Counts the steps reached, starting from NoRank. The steps must be sorted by rising Point, since
// the loop stops at the first one out of reach. With steps 10, 50 and 100 and 60 points, the rank
// rises twice; exactly 50 points would reach the second step too.
std::int32_t BaseRingBellInfo::GetCurrentRank() const {
  const std::vector<FameReward>* steps =
      CommunityTown::Database().RingBellDataContainer().GetFameRewards(GetSegmentType());
  std::int32_t rank = RingBellDataContainer::NoRank;
  if (!steps) return rank;
  for (const FameReward& step : *steps) {
    if (static_cast<float>(step.Point) > complimentPoint) break;
    ++rank;
  }
  return rank;
}

void BaseRingBellInfo::SetActivity(ZoneAreaActivity activity) {
  // Read before the move below empties the argument. An activity with neither part counts as not
  // loaded.
  isInitZoneActivity = activity.PersonalityData.has_value() || activity.RingLogs.has_value();
  zoneAreaActivity = std::move(activity);
  if (zoneAreaActivity.PersonalityData && !zoneAreaActivity.PersonalityData->isProcessed()) {
    zoneAreaActivity.PersonalityData->Process();
  }
}

// True means the read worked, even if nothing was stored for the house. An empty target id or a
// failed read gives false and keeps the earlier activity.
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
  // A house with no stored object gets an empty activity, which clears what was held before and
  // sets isInitZoneActivity to false.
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

// Scales the six scores by the largest. No value means no activity is loaded, while six zeros mean
// it has no scores. Scores of 2, 4, 0, 1, 0, 0 give 0.5, 1, 0, 0.25, 0, 0.
std::optional<std::vector<float>> BaseRingBellInfo::GetChartValues() const {
  if (!isInitZoneActivity) return std::nullopt;
  std::vector<float> values(6, 0.0f);
  if (!zoneAreaActivity.PersonalityData || !zoneAreaActivity.PersonalityData->rawValue()) return values;
  const std::array<std::int32_t, 6>& scores = *zoneAreaActivity.PersonalityData->rawValue();
  // The floor of 0 sends an all-negative set to the zero result below instead of dividing by a
  // negative number.
  const std::int32_t largest = std::max(0, *std::max_element(scores.begin(), scores.end()));
  // Six zero scores give six zero values (no division by 0).
  if (largest == 0) return values;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    values[i] = static_cast<float>(scores[i]) / static_cast<float>(largest);
  }
  return values;
}

namespace RingBell {

lv::engine::Task<bool> RoomInfo::RefreshData(bool isRefreshUIData) {
  (void)isRefreshUIData;
  // The player's own account is already at hand, so no request is made for it.
  if (IsOwnRoom()) {
    account_ = AccountBulk::GetSelfAccount();
  } else {
    std::optional<AccountBulk> read = co_await Guarded(NetworkService::GetAccount(ownerId_), "The room owner's account");
    if (read) {
      try {
        // Has to run before the profile points are read from the metadata. If it fails, the
        // account is dropped and the room counts as not found.
        read->User.InitializeMetadata();
      } catch (const std::exception& error) {
        lv::engine::Debug::LogWarning(std::string("The room owner's metadata does not read: ") + error.what());
        read.reset();
      }
    }
    account_ = std::move(read);
  }
  if (!account_) co_return false;
  visitorPoint = account_->User.Metadata.Profile.VisitPoint;
  complimentPoint = account_->User.Metadata.Profile.ComplimentPoint;
  co_return true;
}

std::string RoomInfo::GetNameText() const { return account_ ? account_->User.Username : std::string(); }

lv::engine::Task<bool> ClubInfo::RefreshData(bool isRefreshUIData) {
  (void)isRefreshUIData;
  HouseDoors* houses = Houses();
  if (houses == nullptr) co_return false;
  clubInfo_ = co_await Guarded(houses->ClubRecord(clubId_), "The club's record");
  if (!clubInfo_) co_return false;
  visitorPoint = clubInfo_->profile.visitPoint;
  complimentPoint = clubInfo_->profile.complimentPoint;
  co_return true;
}

// The name of the club being visited wins; the loaded record's name is used when that is empty.
// With neither, the text is empty.
std::string ClubInfo::GetNameText() const {
  const HouseDoors* houses = Houses();
  const std::string visiting = houses != nullptr ? houses->VisitingClubName() : std::string();
  if (!visiting.empty() || !clubInfo_) return visiting;
  return clubInfo_->Name();
}

lv::engine::Task<bool> MaritalInfo::RefreshData(bool isRefreshUIData) {
  HouseDoors* houses = Houses();
  if (houses == nullptr) co_return false;
  marryProfileInfo_ = co_await Guarded(houses->CoupleRecord(marryId_), "The couple's record");
  if (!marryProfileInfo_) co_return false;
  visitorPoint = marryProfileInfo_->Profile.VisitPoint;
  complimentPoint = marryProfileInfo_->Profile.ComplimentPoint;
  const std::vector<std::string>& owners = marryProfileInfo_->Owners;
  // The couple's name takes a further wait, so it is fetched on request alone, and when both
  // owners are listed.
  if (isRefreshUIData && owners.size() >= 2) {
    nameText_ = co_await houses->CoupleName(owners[0], owners[1]);
  }
  co_return true;
}

// The three kinds of house each have their own compliment counter, so a compliment to a room does
// not use up the one for a club or a couple.
bool RoomInfo::IsPassComplimentCondition() const {
  return ComplimentOpen([](const PlayerRewardCount& c) { return c.ComplimentPlayer; });
}

bool ClubInfo::IsPassComplimentCondition() const {
  return ComplimentOpen([](const PlayerRewardCount& c) { return c.ComplimentClub; });
}

bool MaritalInfo::IsPassComplimentCondition() const {
  return ComplimentOpen([](const PlayerRewardCount& c) { return c.ComplimentMarry; });
}


// The test for an empty id keeps an unknown owner from matching a player whose own id is not set
// yet.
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

// Without the empty test, a house with no id would match a player whose MarryUid is empty.
bool MaritalInfo::IsOwnRoom() const {
  return !marryId_.empty() && PlayerData::PlayerInfo.Marry.MarryUid == marryId_;
}

std::int32_t MaritalInfo::GetClaimedComplimentRank() const {
  return ClaimedRank([](const PlayerRewardCount& c) { return c.ComplimentMarryRank; });
}

}  // namespace RingBell
}  // namespace Lumaville
