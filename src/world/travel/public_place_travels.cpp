// The channel, warp, wedding and rejoin travels: into the public world and back into the current
// place's match.
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_records.hpp"
#include "content/sprite_loader.hpp"
#include "engine/debug.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/level_room.hpp"
#include "world/travel/travel_kinds.hpp"
#include "town/world_doors.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {
std::string SystemOwner() { return std::string(AreaConfig::SystemOwnerId); }
}  // namespace

// ---- a channel of a location's map

SelectChannelTravel::~SelectChannelTravel() = default;

std::string SelectChannelTravel::MapId() const { return GetTravelData().MapId; }
std::int32_t SelectChannelTravel::Channel() const {
  return systemChannelInfo ? systemChannelInfo->ChannelNumber : AreaData::CurrentChannel;
}

Task<bool> SelectChannelTravel::Travel(TravelData travelData) {
  StoreTravelData(std::move(travelData));
  std::shared_ptr<SelectChannelTravel> self = std::static_pointer_cast<SelectChannelTravel>(shared_from_this());
  // The popup keeps the travel until the player chooses a channel or closes it.
  MainGameMatchManager::ChannelChosen chosen = [self](const SystemChannelInfo& channel, const std::string& mapId) {
    self->OnFinishSelectChannel(channel, mapId).Forget();
  };
  mainGameMatchManager->GetTravelSegmentMatch(GetTravelData().LocationId, std::move(chosen));
  co_return true;
}

Task<void> SelectChannelTravel::OnFinishSelectChannel(SystemChannelInfo chosen, std::string mapId) {
  std::shared_ptr<BaseTravel> self = shared_from_this();
  MutableTravelData().MapId = std::move(mapId);
  systemChannelInfo = std::make_unique<SystemChannelInfo>(std::move(chosen));
  if (Gone()) co_return;
  // From the player's choice on, the travel is under way.
  co_await levelController->TakeTravelTurn(self);
  if (Gone()) co_return;
  std::exception_ptr error;
  try {
    co_await RunChosenChannel();
  } catch (...) {
    error = std::current_exception();
  }
  if (Gone()) co_return;
  levelController->GiveTravelTurn();
  if (error) levelController->OnTravelFailed(error, nullptr);
}

Task<void> SelectChannelTravel::RunChosenChannel() {
  if (const TravelData::ZoneCheck& check = GetTravelData().CanChangeLocationByZoneId) {
    Task<bool> checking = check(systemChannelInfo->Area);
    const bool allowed = co_await std::move(checking);
    if (Gone()) co_return;
    if (!allowed) {
      // The popup covered the screen; the player stays where they were.
      if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->FadeOut();
      co_return;
    }
  }
  SetZoneId();
  co_await ChangeMainGameState();
  if (Gone()) co_return;
  const bool left = co_await LeaveMatch();
  if (!left || Gone()) co_return;
  InitLoadSegment();
  co_await LoadSegment();
}

Task<bool> SelectChannelTravel::TryInitMatch() {
  throw std::logic_error("A channel travel finds its match in the channel popup");
}

void SelectChannelTravel::SetZoneId() { SetZone(systemChannelInfo ? systemChannelInfo->Area : std::string()); }
void SelectChannelTravel::SetAreaId() { SetArea(std::string()); }

void SelectChannelTravel::SetMatchId() {
  mainGameMatchManager->SetTargetMatchId(systemChannelInfo ? systemChannelInfo->Id : std::string());
}

BaseTravel::SegmentLoad SelectChannelTravel::LoadOf() const {
  return SegmentLoad{ZoneId(), SystemOwner(), Channel(), std::string()};
}

BaseTravel::Arrival SelectChannelTravel::ArrivalOf() const { return Arrival{1, nullptr, false}; }

// ---- another zone of the current map: a warp, a wedding hall

std::string ZoneOfCurrentMapTravel::MapId() const { return AreaData::CurrentMapId; }
std::int32_t ZoneOfCurrentMapTravel::Channel() const { return AreaData::CurrentChannel; }
void ZoneOfCurrentMapTravel::SetZoneId() { SetZone(GetTravelData().ZoneId); }
void ZoneOfCurrentMapTravel::SetAreaId() { SetArea(std::string()); }

BaseTravel::SegmentLoad ZoneOfCurrentMapTravel::LoadOf() const {
  return SegmentLoad{ZoneId(), SystemOwner(), Channel(), std::string()};
}

BaseTravel::Arrival ZoneOfCurrentMapTravel::ArrivalOf() const {
  return Arrival{GetTravelData().SpawnPointId, GetTravelData().OnFinish, false};
}

Task<bool> WarpTravel::Travel(TravelData travelData) { return StandardTravel(std::move(travelData)); }

Task<bool> WarpTravel::TryInitMatch() {
  return GetAndCheckMatch(SegmentType::System, std::string(), std::string(), std::string(), Channel());
}

Task<bool> WeddingTravel::Travel(TravelData travelData) {
  StoreTravelData(std::move(travelData));
  SetZoneId();
  co_await ChangeMainGameState();
  if (Gone()) co_return false;
  const bool left = co_await LeaveMatch();
  if (!left || Gone()) co_return false;
  InitLoadSegment();
  co_await LoadSegment();
  co_return true;
}

Task<bool> WeddingTravel::TryInitMatch() {
  throw std::logic_error("A wedding travel joins the match its wedding chose");
}

void WeddingTravel::InitLoadSegment() {
  CacheSpriteFromAtlas::ReleaseAllOperation();
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->ShowLoading();
  SetAreaId();
}

// ---- back into the current place's match

std::string RejoinTravel::MapId() const { return AreaData::CurrentMapId; }
std::int32_t RejoinTravel::Channel() const { return AreaData::CurrentChannel; }

Task<bool> RejoinTravel::Travel(TravelData travelData) {
  if (levelController->CurrentSegment() == nullptr) co_return false;
  co_await levelController->Room().EndActionCurrentObjectAsync();
  if (Gone()) co_return false;
  StoreTravelData(std::move(travelData));
  SetZoneId();
  const bool found = co_await TryInitMatch();
  if (Gone()) co_return false;
  if (!found) {
    // The old match is not left: the retry popup sends the player home.
    levelController->ShowPopupRetryTravel(GetTravelData().OnFinish);
    co_return false;
  }
  SetMatchId();
  co_await ChangeMainGameState();
  if (Gone()) co_return false;
  // Leaving parks the local character far from every room; a rejoin that keeps its place puts it
  // back where it stood before the character is set up again.
  const bool resetPosition = GetTravelData().IsResetPosition || AreaConfig::IsOnsenMode;
  std::optional<lv::engine::Vector3> stood;
  MainGameCharacterManager* characters = WorldTown::Characters();
  if (!resetPosition && characters != nullptr && characters->GetMainCharacter()) {
    stood = characters->GetMainCharacter()->Position();
  }
  co_await mainGameMatchManager->OnLeaveMatch();
  if (Gone()) co_return false;
  characters = WorldTown::Characters();
  if (stood && characters != nullptr) characters->SetLocalCharacterPositionByPostion(*stood);
  if (levelController->CurrentSegment()->Type() == SegmentType::MyClub) {
    // The leave just raised has ended the visit: the club room is visited again.
    if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->VisitClub(AreaData::LastVisitedClubId, nullptr);
  }
  // Outside the onsen a rejoin may keep the character where it stood.
  MainGameCharacterManager::IsResetPosition = resetPosition;
  co_await OnLoadSegmentComplete();
  co_return true;
}

Task<bool> RejoinTravel::TryInitMatch() {
  const Segment& segment = *levelController->CurrentSegment();
  return GetAndCheckMatch(segment.Type(), segment.SegmentOwnerId(), AreaData::LastVisitedClubId,
                          AreaData::LastVisitedMaritalHouseId, Channel());
}

Task<void> RejoinTravel::ChangeMainGameState() {
  MainGameMessageState::SendMainGameMessage(MainGameMessage::LoadingSegment);
  return lv::engine::CompletedTask();
}

void RejoinTravel::SetZoneId() { SetZone(AreaData::CurrentZoneId); }
void RejoinTravel::SetAreaId() { SetArea(AreaData::CurrentAreaId); }

BaseTravel::SegmentLoad RejoinTravel::LoadOf() const {
  return SegmentLoad{ZoneId(), levelController->CurrentSegment()->SegmentOwnerId(), Channel(), AreaId()};
}

BaseTravel::Arrival RejoinTravel::ArrivalOf() const { return Arrival{1, GetTravelData().OnFinish, false}; }

}  // namespace Lumaville
