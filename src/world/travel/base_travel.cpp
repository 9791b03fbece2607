/*
 * Runs a travel as a chain of awaited steps whose details the derived kinds fill in through
 * virtual calls. In StandardTravel the stored data yields a zone id and the zone id a match; only
 * then is the screen covered, the old match left and the new place loaded. The resulting ids go
 * into the static AreaData, which later travels read back as the current place. The match manager
 * and the level are plain pointers this object does not own, so StandardTravel asks Gone() after a
 * wait before it goes on to use them.
 */
#include "world/travel/base_travel.hpp"

#include <utility>

#include "world/match/main_game_match_manager.hpp"
#include "content/sprite_loader.hpp"
#include "core/main_game_message.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/camera_follow.hpp"
#include "world/level/level_controller.hpp"
#include "world/travel/travel_kinds.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Task;

// The weak handle lets Gone() notice that the level ended. With a null level it stays empty, and
// an empty weak_ptr counts as expired, so such a travel is gone from the start.
BaseTravel::BaseTravel(TravelType travelType, MainGameMatchManager* mainGameMatchManager,
                       LevelController* levelController)
    : mainGameMatchManager(mainGameMatchManager),
      levelController(levelController),
      travelType_(travelType),
      levelLife_(levelController != nullptr ? levelController->Life() : std::weak_ptr<void>()) {}

// The object has to be held by a shared_ptr: SelectChannelTravel calls shared_from_this(), which
// throws when no shared_ptr owns the object.
std::shared_ptr<BaseTravel> BaseTravel::GetTravel(TravelType travelType, MainGameMatchManager* mainGameMatchManager,
                                                  LevelController* levelController) {
  switch (travelType) {
    case TravelType::MyRoom:
      return std::make_shared<MyRoomTravel>(travelType, mainGameMatchManager, levelController);
    case TravelType::MyClub:
      return std::make_shared<ClubTravel>(travelType, mainGameMatchManager, levelController);
    case TravelType::MarriageRoom:
      return std::make_shared<MarriageRoomTravel>(travelType, mainGameMatchManager, levelController);
    case TravelType::Warp:
      return std::make_shared<WarpTravel>(travelType, mainGameMatchManager, levelController);
    case TravelType::WarpWedding:
      return std::make_shared<WeddingTravel>(travelType, mainGameMatchManager, levelController);
    case TravelType::SelectChannel:
      return std::make_shared<SelectChannelTravel>(travelType, mainGameMatchManager, levelController);
    case TravelType::Rejoin:
      return std::make_shared<RejoinTravel>(travelType, mainGameMatchManager, levelController);
    case TravelType::Unknown:
      break;
  }
  return nullptr;
}

void BaseTravel::ReTravel() {
  if (levelController == nullptr) return;
  levelController->Travel(travelType_, travelData_).Forget();
}

// The manager is compared by address and not dereferenced, so the test does not depend on the old
// manager still existing. A different current manager counts as gone too.
bool BaseTravel::Gone() const {
  return levelLife_.expired() || mainGameMatchManager == nullptr || WorldTown::Match() != mainGameMatchManager;
}

Task<void> BaseTravel::ChangeMainGameState() {
  // Sent before the navigator is looked up, so the state changes even when there is no screen to
  // cover.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::LoadingSegment);
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) co_return;
  co_await navigator->FadeInAsync();
}

Task<bool> BaseTravel::LeaveMatch() {
  // A travel that does not ask to leave reports true, because callers take false as the order to
  // stop.
  if (!travelData_.IsLeaveMatch) co_return true;
  // With no current match there is nothing to leave.
  if (mainGameMatchManager->currentMatchId.empty()) co_return true;
  const bool left = co_await mainGameMatchManager->LeaveMatch();
  if (left) co_return true;
  // Still in the old match: the travel stops with the play state back and the screen clear.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator != nullptr) co_await navigator->FadeOutAsync();
  co_return false;
}

void BaseTravel::SetMatchId() { mainGameMatchManager->NakamaMatchConnect().SetTmpToTargetMatchId(); }

void BaseTravel::InitLoadSegment() {
  SetMatchId();
  CacheSpriteFromAtlas::ReleaseAllOperation();
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->ShowLoading();
  // The camera leaves the old place centred at the normal size; it is bound anew when the
  // character is placed at the destination.
  if (MainSceneDoors* doors = WorldTown::MainScene()) {
    if (CameraFollow* follow = doors->FollowCamera()) follow->ResetCamera();
  }
  // Has to run before SetCurrentIds, which publishes areaId_; the zone id was already set before
  // the match was sought.
  SetAreaId();
  SetCurrentIds();
}

void BaseTravel::SetCurrentIds() {
  // A warp's MapId() and Channel() return these same AreaData values, so a warp made on channel 3
  // stays on channel 3 and only the zone and area change.
  AreaData::CurrentMapId = MapId();
  AreaData::CurrentZoneId = zoneId_;
  AreaData::CurrentAreaId = areaId_;
  AreaData::CurrentChannel = Channel();
}

Task<void> BaseTravel::LoadSegment() {
  SegmentLoad load = LoadOf();
  co_await levelController->LoadSegmentAsync(std::move(load.zoneId), std::move(load.ownerId), load.channel,
                                             std::move(load.customAreaKey));
  if (Gone()) co_return;
  co_await OnLoadSegmentComplete();
}

Task<void> BaseTravel::OnLoadSegmentComplete() {
  Arrival arrival = ArrivalOf();
  co_await levelController->OnLoadSegmentComplete(arrival.spawnPointId, std::move(arrival.onFinish),
                                                  arrival.isCheckWorkingState);
}

Task<bool> BaseTravel::GetAndCheckMatch(SegmentType segmentType, std::string targetUserId, std::string clubId,
                                        std::string groupUId, std::int32_t currentChannel) {
  // zoneId_ is read here, so SetZoneId must have run first.
  const bool found = co_await mainGameMatchManager->GetAndCheckMatch(segmentType, zoneId_, currentChannel,
                                                                     std::move(targetUserId), std::move(clubId),
                                                                     std::move(groupUId));
  co_return found;
}

Task<bool> BaseTravel::StandardTravel(TravelData travelData) {
  StoreTravelData(std::move(travelData));
  SetZoneId();
  // Sought before anything visible changes: when no match is found, the player is still in the old
  // one with the screen uncovered.
  const bool found = co_await TryInitMatch();
  if (!found || Gone()) co_return false;
  co_await ChangeMainGameState();
  if (Gone()) co_return false;
  const bool left = co_await LeaveMatch();
  if (!left || Gone()) co_return false;
  RecordVisit();
  InitLoadSegment();
  co_await LoadSegment();
  co_return true;
}

}  // namespace Lumaville
