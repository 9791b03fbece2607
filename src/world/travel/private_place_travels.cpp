// The own-room, club-room and marital-house travels: the standard order, each naming its place by
// a zone (with the floor as at least two digits for rooms and club rooms), an owner and an area key.
#include <utility>

#include "base/format.hpp"
#include "player/club_records.hpp"
#include "protocol/storage_documents.hpp"
#include "world/level/area_spawner.hpp"
#include "world/travel/travel_kinds.hpp"
#include "town/world_doors.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {
std::string FloorZone(std::string_view prefix, std::int32_t floor) { return lv::Format("{0}{1:D2}", prefix, floor); }
}  // namespace

// ---- a player's room

std::string MyRoomTravel::MapId() const { return std::string(AreaConfig::MyRoomMapId); }
std::int32_t MyRoomTravel::Channel() const { return AreaConfig::DefaultChannel; }
Task<bool> MyRoomTravel::Travel(TravelData travelData) { return StandardTravel(std::move(travelData)); }
void MyRoomTravel::SetZoneId() { SetZone(FloorZone(AreaConfig::MyRoomZoneId, GetTravelData().Floor)); }
void MyRoomTravel::SetAreaId() { SetArea(std::string()); }

Task<bool> MyRoomTravel::TryInitMatch() {
  return GetAndCheckMatch(SegmentType::MyRoom, GetTravelData().UserId, std::string(), std::string(), -1);
}

BaseTravel::SegmentLoad MyRoomTravel::LoadOf() const {
  return SegmentLoad{ZoneId(), GetTravelData().UserId, AreaConfig::DefaultChannel, std::string()};
}

BaseTravel::Arrival MyRoomTravel::ArrivalOf() const {
  return Arrival{1, GetTravelData().OnFinish, GetTravelData().IsCheckWorking};
}

// ---- a club's room

std::string ClubTravel::MapId() const { return std::string(AreaConfig::MyClubMapId); }
std::int32_t ClubTravel::Channel() const { return AreaConfig::DefaultChannel; }
Task<bool> ClubTravel::Travel(TravelData travelData) { return StandardTravel(std::move(travelData)); }
void ClubTravel::SetZoneId() { SetZone(FloorZone(AreaConfig::MyClubZoneId, GetTravelData().Floor)); }
void ClubTravel::SetAreaId() { SetArea(GetTravelData().ClubId + std::string(StorageDocuments::kClubAreaTag)); }

Task<bool> ClubTravel::TryInitMatch() {
  return GetAndCheckMatch(SegmentType::MyClub, std::string(), GetTravelData().ClubId, std::string(), -1);
}

BaseTravel::SegmentLoad ClubTravel::LoadOf() const {
  return SegmentLoad{ZoneId(), std::string(AreaConfig::SystemOwnerId), AreaConfig::DefaultChannel, AreaId()};
}

// A club room's arrival passes no onFinish and never opens the work board.
BaseTravel::Arrival ClubTravel::ArrivalOf() const { return Arrival{1, nullptr, false}; }

void ClubTravel::RecordVisit() {
  const TravelData& data = GetTravelData();
  AreaData::LastVisitedClubId = data.ClubId;
  AreaData::LastVisitedClubName = data.ClubMetadata ? data.ClubMetadata->Name() : std::string();
  // The visit is kept across this travel's own leave, so leaving the previous place keeps it.
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->VisitClub(data.ClubId, data.ClubMetadata);
}

// ---- a couple's marital house

std::string MarriageRoomTravel::MapId() const { return std::string(AreaConfig::MyMaritalMapId); }
std::int32_t MarriageRoomTravel::Channel() const { return AreaConfig::DefaultChannel; }
Task<bool> MarriageRoomTravel::Travel(TravelData travelData) { return StandardTravel(std::move(travelData)); }
void MarriageRoomTravel::SetZoneId() { SetZone(std::string(AreaConfig::MarriageRoomZoneId)); }

void MarriageRoomTravel::SetAreaId() {
  SetArea(GetTravelData().MarriageUid + std::string(StorageDocuments::kMarryAreaTag));
}

Task<bool> MarriageRoomTravel::TryInitMatch() {
  return GetAndCheckMatch(SegmentType::MaritalHouse, std::string(), std::string(), GetTravelData().MarriageUid, -1);
}

BaseTravel::SegmentLoad MarriageRoomTravel::LoadOf() const {
  return SegmentLoad{ZoneId(), std::string(AreaConfig::SystemOwnerId), AreaConfig::DefaultChannel, AreaId()};
}

BaseTravel::Arrival MarriageRoomTravel::ArrivalOf() const {
  return Arrival{1, GetTravelData().OnFinish, GetTravelData().IsCheckWorking};
}

void MarriageRoomTravel::RecordVisit() { AreaData::LastVisitedMaritalHouseId = GetTravelData().MarriageUid; }

}  // namespace Lumaville
