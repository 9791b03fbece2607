/*
 * Travel requests become a TravelData here and go through Start to the level of the running scene,
 * which carries them out; the class keeps no travel state of its own. Fields an entry point leaves
 * alone keep their defaults from TravelData, so the match is left first unless a caller says
 * otherwise. Some entry points return or await the level's task, the others call Forget and their
 * callers learn the end through onFinish at most. The getters read the level's current segment
 * afresh at each call and fall back to an empty string or floor 1.
 */
#include "world/travel_controller.hpp"

#include <utility>

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "world/level/level_controller.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {
// The getters below return references, so the empty fallback has to outlive the call; a local
// string would leave the caller with a dangling reference.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}

const Segment* CurrentSegment() {
  LevelController* level = WorldTown::Level();
  return level != nullptr ? level->CurrentSegment() : nullptr;
}
}  // namespace

LevelController* TravelController::GetLevelController() { return WorldTown::Level(); }

Task<bool> TravelController::Start(TravelType travelType, TravelData travelData) {
  LevelController* level = GetLevelController();
  if (level == nullptr) {
    // Without a level the task is already finished with false, so awaiting callers go on at once
    // and onFinish is not run from here.
    lv::engine::Debug::LogError("A travel needs the main scene's level");
    return lv::engine::FromResult(false);
  }
  return level->Travel(travelType, std::move(travelData));
}

std::string TravelController::MyRoomZoneId(std::int32_t floor) {
  // CurrentFloor reads this form back: floor 3 gives "zone_myroom03", floor 12 "zone_myroom12".
  return lv::Format("{0}{1:D2}", kMyRoomZonePrefix, floor);
}

const std::string& TravelController::CurrentZoneId() {
  const Segment* segment = CurrentSegment();
  return segment != nullptr ? segment->ZoneId() : Empty();
}

const std::string& TravelController::CurrentOwnerId() {
  const Segment* segment = CurrentSegment();
  return segment != nullptr ? segment->SegmentOwnerId() : Empty();
}

void TravelController::GoToMyRoom(std::string targetUserId, std::int32_t floor, bool leaveMatch, Action onFinish,
                                  bool isCheckWorking) {
  TravelToMyRoom(std::move(targetUserId), floor, leaveMatch, std::move(onFinish), isCheckWorking).Forget();
}

Task<bool> TravelController::TravelToMyRoom(std::string targetUserId, std::int32_t floor, bool leaveMatch,
                                            Action onFinish, bool isCheckWorking) {
  TravelData data;
  data.UserId = std::move(targetUserId);
  data.OnFinish = std::move(onFinish);
  data.Floor = floor;
  data.IsCheckWorking = isCheckWorking;
  data.IsLeaveMatch = leaveMatch;
  return Start(TravelType::MyRoom, std::move(data));
}

Task<bool> TravelController::GoToMyClub(std::string clubId, std::int32_t floor,
                                        std::shared_ptr<const ClubMetadata> clubMeta) {
  TravelData data;
  data.ClubId = std::move(clubId);
  data.Floor = floor;
  data.ClubMetadata = std::move(clubMeta);
  return Start(TravelType::MyClub, std::move(data));
}

void TravelController::GoToMarriageRoom(std::string marriageUid) {
  TravelData data;
  data.MarriageUid = std::move(marriageUid);
  Start(TravelType::MarriageRoom, std::move(data)).Forget();
}

void TravelController::WarpToSegment(std::string zoneId, std::int32_t spawnPointId, Action onFinish) {
  TravelData data;
  data.ZoneId = std::move(zoneId);
  data.OnFinish = std::move(onFinish);
  data.SpawnPointId = spawnPointId;
  Start(TravelType::Warp, std::move(data)).Forget();
}

Task<void> TravelController::WarpToWedding(std::string zoneId, std::int32_t spawnPointId, Action onFinish) {
  TravelData data;
  data.ZoneId = std::move(zoneId);
  data.SpawnPointId = spawnPointId;
  data.OnFinish = std::move(onFinish);
  // The bool is dropped: completion tells the caller that the travel is over, not that it
  // succeeded.
  co_await Start(TravelType::WarpWedding, std::move(data));
}

void TravelController::GoToSegmentByLocationId(std::string mapId, TravelData::ZoneCheck canChangeLocationByZoneId) {
  TravelData data;
  // Despite its name, the mapId parameter fills LocationId; MapId stays empty.
  data.LocationId = std::move(mapId);
  data.CanChangeLocationByZoneId = std::move(canChangeLocationByZoneId);
  Start(TravelType::SelectChannel, std::move(data)).Forget();
}

Task<void> TravelController::RejoinCurrentMap(bool resetPos, Action onFinish) {
  TravelData data;
  data.OnFinish = std::move(onFinish);
  data.IsResetPosition = resetPos;
  co_await Start(TravelType::Rejoin, std::move(data));
}

void TravelController::WarpToFloor(std::string ownerId, std::int32_t floor) {
  GoToMyRoom(std::move(ownerId), floor, true, nullptr, false);
}

std::int32_t TravelController::CurrentFloor() {
  const std::string& zone = CurrentZoneId();
  if (!zone.starts_with(kMyRoomZonePrefix)) return 1;
  std::int32_t floor = 0;
  for (char c : zone.substr(kMyRoomZonePrefix.size())) {
    // The bound is tested before the next digit is added, so floor never exceeds 1000 * 10 + 9 and
    // cannot overflow. "zone_myroom12345" reaches 1234 and then yields 1, as does a suffix with a
    // character that is no digit.
    if (c < '0' || c > '9' || floor > 1000) return 1;
    floor = floor * 10 + (c - '0');
  }
  // A bare prefix or "00" leaves 0, which counts as floor 1.
  return floor > 0 ? floor : 1;
}

void TravelController::ShowPopupRetryTravel(Action onFinish) {
  // With no level there is no popup, and onFinish is dropped without being run.
  if (LevelController* level = GetLevelController()) level->ShowPopupRetryTravel(std::move(onFinish));
}

void TravelController::ResetForTests() { AreaData::ResetForTests(); }

}  // namespace Lumaville
