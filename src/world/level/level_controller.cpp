/*
 * Runs travels one at a time and carries out the load and arrival steps they share. Travel either
 * starts a travel directly or passes it to RunTravel, which waits for a turn, runs it, gives the
 * turn back and sends a failure to the retry popup. LoadSegmentAsync builds the destination into
 * the current segment, and OnLoadSegmentComplete then joins the match and finishes the arrival.
 * The level can be destroyed during a co_await, so these steps hold a weak reference to life_ and
 * stop once it has expired.
 */
#include "world/level/level_controller.hpp"
#include "ui_state/navigator_state.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "world/match/main_game_match_manager.hpp"
#include "content/sprite_loader.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/memory_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/areas/party_game_area.hpp"
#include "world/level/cut_scene_level.hpp"
#include "world/level/level_room.hpp"
#include "world/travel/base_travel.hpp"
#include "world/travel_controller.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {
// Returned by reference so that the constructor and destructor can write the pointer as well as
// read it.
LevelController*& CurrentLevel() {
  static LevelController* current = nullptr;
  return current;
}

// The pointer must hold an exception, since rethrowing a null one is undefined.
std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}
}  // namespace

// ---- the travel turns

Task<void> TravelTurns::Take(std::shared_ptr<TravelTurns> self) {
  // A free queue is taken without waiting. The self parameter keeps the queue alive while a travel
  // waits, even if the level goes away.
  if (!self->underWay_) {
    self->underWay_ = true;
    co_return;
  }
  lv::engine::CompletionSource<void> turn;
  self->waiting_.push_back(turn);
  co_await turn;
}

// The flag stays true during a handover, so a newcomer cannot slip in ahead. With A under way and
// B and C waiting, the first Give wakes B, the second wakes C, and the third finds nobody and
// clears the flag.
void TravelTurns::Give() {
  if (waiting_.empty()) {
    underWay_ = false;
    return;
  }
  // The turn passes straight to the oldest waiting travel.
  lv::engine::CompletionSource<void> next = waiting_.front();
  // Removed before it is completed, so a waiter that resumes inside TrySetResult finds the queue
  // already without its own entry.
  waiting_.pop_front();
  next.TrySetResult();
}

// ---- the level

namespace {

std::unique_ptr<LevelRoom> MakeRoom(LevelController::RoomMaker makeRoom) {
  if (makeRoom == nullptr) throw std::logic_error("A level needs the maker of its room");
  return makeRoom();
}

}  // namespace

// The maker runs twice, giving the level and the cutscene separate rooms. room_ has to stay
// declared before the RoomManager reference, because members are initialised in declaration order
// and the reference is taken from it.
LevelController::LevelController(RoomMaker makeRoom)
    : room_(MakeRoom(makeRoom)), RoomManager(room_->Manager()), AreaCutScene(MakeRoom(makeRoom)) {
  CurrentLevel() = this;
}

LevelController::~LevelController() {
  // If a newer level has already replaced this one as current, its pointer is left alone.
  if (CurrentLevel() == this) CurrentLevel() = nullptr;
}

LevelController* LevelController::Current() { return CurrentLevel(); }

void LevelController::SetSceneAreas(lv::engine::GameObject* play, lv::engine::GameObject* segments) {
  playArea = play;
  segmentArea = segments;
}

// SetSceneAreas has to come first, because both areas are passed on here as plain pointers. The
// doors are stored before the cutscene is initialised, since that step calls Transform(), which
// reads them; the match module is stored before the party game area asks for it.
void LevelController::InitializeModule(LevelDoors doors, MainGameMatchManager* matchManager) {
  doors_ = std::move(doors);
  room_->Initialize(this, false);
  AreaCutScene.Initialize(this, segmentArea);
  mainGameMatchManager = matchManager;
  partyGameArea_ = std::make_unique<::Lumaville::PartyGameArea>(GetMainGameMatchManager(),
                                                                 segmentArea, playArea);
}

MainGameMatchManager* LevelController::GetMainGameMatchManager() const {
  return mainGameMatchManager != nullptr ? mainGameMatchManager : WorldTown::Match();
}

lv::engine::Transform* LevelController::Transform() const {
  return doors_.sceneRoot;
}

Task<bool> LevelController::Travel(TravelType travelType, TravelData travelData) {
  std::shared_ptr<BaseTravel> travel =
      BaseTravel::GetTravel(travelType, GetMainGameMatchManager(), this);
  if (!travel) {
    Debug::LogError("No travel of the kind " + std::to_string(static_cast<int>(travelType)));
    return lv::engine::FromResult(false);
  }
  // Every travel asks the main scene's match module for its match; before the main scene holds one
  // (a travel asked for while the client starts again) there is nowhere to travel from.
  if (GetMainGameMatchManager() == nullptr) {
    Debug::LogError("A travel was asked for before the main scene's match module is there; it does not start.");
    return lv::engine::FromResult(false);
  }
  // Such a travel starts at once and takes its turn itself through TakeTravelTurn. It bypasses
  // RunTravel, so its exceptions are not caught here.
  if (!travel->HoldsTurnFromStart()) {
    lastTravel = travel;
    return travel->Travel(std::move(travelData));
  }
  return RunTravel(this, life_, std::move(travel), std::move(travelData));
}

// Static, with the level passed beside its life, so that self is used after a wait only once the
// life has been checked.
Task<bool> LevelController::RunTravel(LevelController* self, std::weak_ptr<void> life,
                                      std::shared_ptr<BaseTravel> travel, TravelData travelData) {
  co_await self->TakeTravelTurn(travel);
  if (life.expired()) co_return false;
  // Copied before travelData is moved into the travel, because the failure path still needs it.
  TravelData::Action onFinish = travelData.OnFinish;
  bool result = false;
  std::exception_ptr error;
  try {
    result = co_await travel->Travel(std::move(travelData));
  } catch (...) {
    // Kept for later, so that success and failure both pass through the life check and give the
    // turn back.
    error = std::current_exception();
  }
  if (life.expired()) co_return false;
  self->GiveTravelTurn();
  if (error) {
    self->OnTravelFailed(error, std::move(onFinish));
    co_return false;
  }
  co_return result;
}

Task<void> LevelController::TakeTravelTurn(std::shared_ptr<BaseTravel> travel) {
  // Both are copied to locals because the members may be gone when the wait ends.
  std::weak_ptr<void> life = life_;
  std::shared_ptr<TravelTurns> turns = turns_;
  co_await turns->Take(turns);
  if (life.expired()) co_return;
  // Set when the turn arrives, so a travel still waiting does not replace the one under way in
  // LastTravel().
  lastTravel = std::move(travel);
}

void LevelController::GiveTravelTurn() { turns_->Give(); }

void LevelController::OnTravelFailed(std::exception_ptr error, Action onFinish) {
  Debug::LogError("A travel failed: " + ErrorText(error));
  // Never a screen covered for good: the cover and the loading screen go, then the way home.
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) {
    navigator->HideLoading();
    navigator->FadeOut();
  }
  // Playing is also the message on which OnMessageReceived shows the play area again.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  ShowPopupRetryTravel(std::move(onFinish));
}

Task<void> LevelController::LoadSegmentAsync(std::string zoneId, std::string ownerId, std::int32_t channel,
                                             std::string customAreaKey) {
  std::weak_ptr<void> life = life_;
  if (CurrentSegment() == nullptr) {
    Segment* made = co_await areaSpawner.CreateDefaultSegment(segmentArea);
    if (life.expired()) co_return;
    // Thrown rather than returned, so the caller cannot go on to an arrival without a segment.
    if (made == nullptr) throw std::runtime_error("The default segment could not be made");
    currentSegment_ = made;
  }
  Segment* segment = CurrentSegment();
  segment->SetSegmentOwnerId(ownerId);
  segment->SetZoneId(zoneId);
  // An override set before this point is lost. One meant for this arrival has to be set after the
  // load and before OnLoadSegmentComplete plays the music.
  AreaBgm.IsOverrideBgm = false;
  AreaBgm.OverrideBgmOnLoadFinish.clear();
  co_await room_->LoadRoom(zoneId, std::move(ownerId), channel, std::move(customAreaKey));
  // The segment is read again instead of using the local pointer, which may be stale after the
  // wait.
  if (life.expired() || CurrentSegment() == nullptr) co_return;
  CurrentSegment()->TakeRoom(*room_);
  // Points into the segment's own list rather than copying it, so it is set anew with each
  // completed load.
  LevelSpawnPoint.SpawnPointList = &CurrentSegment()->SpawnPointList();
  AreaConfig::SetOnsenMode(zoneId);
  AreaTutorial::TryShowTutorial();
}

Task<void> LevelController::OnLoadSegmentComplete(std::int32_t spawnPointId, Action onFinish,
                                                  bool isCheckWorkingState) {
  std::weak_ptr<void> life = life_;
  MainGameMessageState::SendMainGameMessage(MainGameMessage::FinishLoadingSegment);
  LevelSpawnPoint.SpawnId = spawnPointId;
  MainGameMatchManager* matches = GetMainGameMatchManager();
  if (matches == nullptr) throw std::runtime_error("An arrival needs the main scene's match module");
  const bool joined = co_await matches->JoinMatchAsync();
  if (life.expired()) co_return;
  if (!joined) {
    // onFinish is not called on a failed join; it goes with the popup to the travel home.
    ShowPopupRetryTravel(std::move(onFinish));
    co_return;
  }
  co_await matches->OnMatchJoinedSuccess();
  if (life.expired()) co_return;
  SpriteLoader::Release();
  co_await MemoryUtils::ReleaseAssetsStep();
  if (life.expired()) co_return;
  if (onFinish) onFinish();
  AreaBgm.PlayBgmSound();
  AreaTutorial::CheckTutorial(AreaData::CurrentZoneId);
  // The work board opens if the caller asked for the check and the player is working.
  if (isCheckWorkingState && PlayerActivityInfo::IsWorking()) {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->GoTo(Node::WorkBoard);
  }
  if (lastTravel && lastTravel->GetTravelType() != TravelType::Unknown) {
    FirebaseAnalyticsManager::LogEventTravel(lastTravel->Channel(), lastTravel->MapId(), lastTravel->ZoneId());
  }
}

Task<void> LevelController::LoadCurrentRoomSegment() {
  // Clears the one-shot clip but leaves IsOverrideBgm as it is, unlike a full segment load.
  AreaBgm.OverrideBgmOnLoadFinish.clear();
  Segment* segment = CurrentSegment();
  if (segment == nullptr) co_return;
  std::weak_ptr<void> life = life_;
  co_await room_->LoadRoom(segment->ZoneId(), segment->SegmentOwnerId(), AreaConfig::DefaultChannel, std::string());
  if (life.expired() || CurrentSegment() == nullptr) co_return;
  CurrentSegment()->TakeRoom(*room_);
}

void LevelController::ShowPopupRetryTravel(Action onFinish) {
  // Returning here also drops onFinish, as no popup is left to carry it.
  if (doors_.pausing && doors_.pausing()) return;
  UIAlertPopupData record;
  record.message = LocalizationSystem::GetText(kRejoinErrorKey);
  record.confirm = LocalizationSystem::GetText("ok");
  record.canClose = false;
  // The user id is read when the player confirms, not when the popup is made. onFinish is captured
  // by value because it must outlive this call.
  record.OnConfirm = [onFinish] { TravelController::GoToMyRoom(PlayerData::UserId, 1, false, onFinish, false); };
  NavigatorState::ShowAlertPopup(std::move(record));
}

// Room editing hides the play area and Playing brings it back; other messages change nothing.
void LevelController::OnMessageReceived(MainGameMessage message) {
  if (message == MainGameMessage::Playing) ActivePlayArea(true);
  if (message == MainGameMessage::RoomEditing) ActivePlayArea(false);
}

void LevelController::ActivePlayArea(bool active) {
  if (playArea != nullptr) playArea->SetActive(active);
}

void LevelController::ActiveSegmentArea(bool active) {
  if (segmentArea != nullptr) segmentArea->SetActive(active);
}

void LevelController::SwitchToCutsecneSegment() { AreaCutScene.SwitchSegment(true, CurrentSegment(), playArea); }

void LevelController::SwitchToMainSegment() { AreaCutScene.SwitchSegment(false, CurrentSegment(), playArea); }

std::string LevelController::GetOwnerSegmentId() {
  LevelController* level = WorldTown::Level();
  if (level == nullptr || level->CurrentSegment() == nullptr) return std::string();
  // A marital house answers with the remembered house id, not with the owner id stored on the
  // segment.
  if (level->CurrentSegment()->Type() == SegmentType::MaritalHouse) return AreaData::LastVisitedMaritalHouseId;
  return level->CurrentSegment()->SegmentOwnerId();
}

}  // namespace Lumaville
