/*
 * Loads a zone's room, keeps its layout through an edit and sends it back on a save. LoadRoom
 * clears the old room, builds floor, spawn points and shell from the zone's layout record, reads
 * the stored layout, then hands it to the segment spawner. Three layouts carry the state:
 * currentRoomData_ is what storage or the server last gave, shownRoomData_ is what editing works
 * on, and previousRoomData_ is what ExitEditMode returns to. The segment type recorded by
 * StartEditMode decides which request a save makes, so it has to be set before
 * SaveCurrentRoomDataAsync runs.
 */
#include "protocol/storage_documents.hpp"
#include "room/room_manager.hpp"

#include <algorithm>
#include <utility>

#include "base/guid.hpp"
#include "core/main_game_message.hpp"
#include "engine/debug.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/network_service.hpp"
#include "net/response_error_type.hpp"
#include "player/club_records.hpp"
#include "room/room_town.hpp"
#include "world/camera_follow.hpp"
#include "player/player_data.hpp"
#include "room/layout/room_layout_records.hpp"
#include "room/function/room_editor_info.hpp"
#include "town/room_doors.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "room/buildmode/room_editor.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/layout/segment_spawner.hpp"
#include "world/level/walking_area.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"

namespace Lumaville {

namespace {

constexpr const char* kSystemAreasCollection = StorageDocuments::kConfigs;
constexpr const char* kSystemAreasKey = StorageDocuments::kSystemAreas;
constexpr const char* kMyRoomCollection = StorageDocuments::kMetadata;
constexpr const char* kMyRoomKey = StorageDocuments::kMyroomAreas;
constexpr const char* kClubCollection = StorageDocuments::kClubMetadata;
constexpr const char* kMarryCollection = StorageDocuments::kMarryMetadata;

// Where a segment's floors are stored (the owner "" for a system object).
struct RoomDocument {
  std::string collection;
  std::string key;
  std::string ownerId;
};

// Picks the document by segment type. The key counts for a club and a marital house only: with
// customAreaKey "" and a current area "a7", a club reads key "a7". An own room is told apart by
// its owner id instead, under a fixed key. System leaves the switch and takes the return below it.
RoomDocument DocumentOf(SegmentType type, const std::string& ownerId, const std::string& customAreaKey) {
  const std::string key = customAreaKey.empty() ? AreaData::CurrentAreaId : customAreaKey;
  switch (type) {
    case SegmentType::MyRoom: return {kMyRoomCollection, kMyRoomKey, ownerId};
    case SegmentType::MyClub: return {kClubCollection, key, std::string()};
    case SegmentType::MaritalHouse: return {kMarryCollection, key, std::string()};
    case SegmentType::System: break;
  }
  return {kSystemAreasCollection, kSystemAreasKey, std::string()};
}

// The protection and the timed services of a layout: what a save sends as last read.
void CopyProtection(const RoomData& from, RoomData& to) {
  // These fields are taken from the layout last read because the edited copy may carry older
  // values, and sending those would put an outdated end time into the request.
  to.IsProtected = from.IsProtected;
  to.ProtectedEndAt = from.ProtectedEndAt;
  to.WaterEndAt = from.WaterEndAt;
  to.HavestEndAt = from.HavestEndAt;
  to.PlantEndAt = from.PlantEndAt;
  to.ClearEndAt = from.ClearEndAt;
  to.RecordEndAt = from.RecordEndAt;
}

}  // namespace

// Defined here, where segment_spawner.hpp is included: the header only forward-declares
// SegmentSpawner, and a unique_ptr needs the complete type to destroy it.
RoomManager::RoomManager() = default;
RoomManager::~RoomManager() = default;

std::unique_ptr<LevelRoom> RoomManager::MakeLevelRoom() { return std::make_unique<RoomManager>(); }

std::vector<RoomSpawnPlace> RoomManager::SpawnPlaces() const {
  std::vector<RoomSpawnPlace> places;
  places.reserve(spawnPoints_.size());
  for (const ZoneSpawnPoint& point : spawnPoints_) places.push_back({point.id, point.Position()});
  return places;
}

lv::engine::Task<void> RoomManager::EndActionCurrentObjectAsync() {
  return FurnitureInteractionManager.EndActionCurrentObjectAsync();
}

void RoomManager::Initialize(LevelController* levelController, bool isCutscene) {
  levelController_ = levelController;
  isCutscene_ = isCutscene;
  // The type is written with its full namespace because the member of the same name hides it
  // inside the class. A second Initialize replaces both states.
  RoomPlantState = std::make_unique<::Lumaville::RoomPlantState>(this, levelController);
  RoomCraftState = std::make_unique<::Lumaville::RoomCraftState>(this);
}

// The strings come by value so that the coroutine owns them across its waits; a reference could
// outlive the caller's string.
lv::engine::Task<void> RoomManager::LoadRoom(std::string zoneId, std::string ownerId, std::int32_t channel,
                                             std::string customAreaKey) {
  // Clearing comes first because it also empties areaId_, ownerId_ and customAreaKey_, which are
  // set again just after.
  ClearSegment(false);
  ownerId_ = ownerId;
  customAreaKey_ = customAreaKey;
  Build(zoneId);
  // Build's count is kept because SetRoomData may replace floorCount_ with a count from storage or
  // the segment.
  const std::int32_t zoneFloors = floorCount_;
  std::weak_ptr<void> life = life_;
  co_await SetRoomData(std::move(ownerId), channel, zoneId, std::move(customAreaKey));
  // SetRoomData returns normally even when the manager died during its read, so the caller has to
  // check for itself before it touches a member.
  if (life.expired()) co_return;
  // Looked up after the wait, since the level's segment may have changed during it. Without one
  // there is nothing to build into: the floor count goes back to the zone's, and any layout that
  // was read is cloned as shown and last saved.
  Segment* segment = CurrentSegment();
  if (segment == nullptr) {
    floorCount_ = zoneFloors;
    if (currentRoomData_) {
      shownRoomData_ = currentRoomData_->Clone();
      previousRoomData_ = currentRoomData_->Clone(previousRoomData_);
    }
    co_return;
  }
  // A spawner is kept across loads while it is bound to the same segment; another segment gets a
  // new one, which destroys the old.
  if (!segmentSpawner_ || segmentSpawner_->BoundSegment() != segment) {
    segmentSpawner_ = std::make_unique<::Lumaville::SegmentSpawner>();
    segmentSpawner_->SetupComponent(this, segment);
  }
  if (!currentRoomData_) co_return;
  co_await segmentSpawner_->ApplyRoomData(currentRoomData_);
  if (life.expired()) co_return;
  // In a room (not a public map) a walking area with its floor mesh bakes the room's own surface
  // (the floor less the furniture), which takes the place of the zone's floor.
  WalkingArea* walking = segment->WakingArea();
  // The zone's floor stays in force until ApplyRoomData is done, and for good if one of these
  // conditions fails, so the room is not left without it. Only the navigation instance is removed
  // here; surface_ keeps its data until ClearSegment.
  if (!segment->IsSystemSegment() && walking != nullptr && walking->MeshFilter() != nullptr &&
      walking->MeshFilter()->sharedMesh) {
    inForce_.Remove();
  }
}

void RoomManager::SetSegmentSpawner(std::unique_ptr<::Lumaville::SegmentSpawner> spawner) {
  segmentSpawner_ = std::move(spawner);
}

void RoomManager::SetOwnSegment(Segment* segment) { ownSegment_ = segment; }

Segment* RoomManager::CurrentSegment() const {
  // An own segment goes before the level's, so each method here that asks for the current segment
  // works on the cutscene's one when it is set.
  if (ownSegment_) return ownSegment_.Get();
  return levelController_ != nullptr ? levelController_->CurrentSegment() : nullptr;
}

// A count of 0 (no match) and of 1 (the player alone) both give true; 2 gives false.
bool RoomManager::IsOnlySelfInMatch() { return Match::JoinedMatch::PlayerCount < 2; }

void RoomManager::SetDefaultRoomData(SegmentType type, const std::string& zoneId) {
  const bool isSystem = type == SegmentType::System;
  // The last argument is empty for a system area and a new GUID for any other kind, so two default
  // layouts of a room do not share it.
  currentRoomData_ = std::make_shared<RoomData>(zoneId, isSystem, isSystem ? std::string() : lv::NewGuidText());
}

lv::engine::Task<void> RoomManager::SetRoomData(std::string ownerId, std::int32_t channel, std::string zoneId,
                                                std::string customAreaKey) {
  (void)channel;
  // Emptied before the read, so that a read that throws cannot leave the former room's layout
  // standing as this one's.
  currentRoomData_.reset();
  Segment* segment = CurrentSegment();
  if (segment == nullptr) co_return;
  const SegmentType type = segment->Type();
  if (!NetworkService::CurrentSession()) {
    lv::engine::Debug::LogWarning("No game-server session: the room of " + zoneId + " shows its default layout");
    // A system area is left out here and keeps the count Build took from the zone's layout.
    if (type == SegmentType::MaritalHouse || type == SegmentType::MyRoom || type == SegmentType::MyClub) floorCount_ = 1;
    SetDefaultRoomData(type, zoneId);
    co_return;
  }
  const RoomDocument document = DocumentOf(type, ownerId, customAreaKey);
  std::weak_ptr<void> life = life_;
  std::optional<std::string> text =
      co_await NetworkService::ReadStorageObjectValueAsync(document.collection, document.key, document.ownerId);
  if (life.expired()) co_return;
  // Stays empty when there is no document, which then runs through the same steps as a document
  // without this zone.
  RoomAreaMap areas;
  if (text) areas = ParseRoomAreaMap(*text);
  switch (type) {
    case SegmentType::MyRoom:
    case SegmentType::MyClub:
      // One entry is stored per floor: three entries give 3 floors, and an empty map still gives
      // 1.
      floorCount_ = std::max<std::int32_t>(1, static_cast<std::int32_t>(areas.size()));
      break;
    case SegmentType::MaritalHouse: floorCount_ = 1; break;
    case SegmentType::System: floorCount_ = segment->FloorCount(); break;
  }
  // The entry is copied because Find points into areas, which ends with this coroutine.
  if (const RoomData* entry = areas.Find(zoneId)) {
    currentRoomData_ = std::make_shared<RoomData>(*entry);
    // A floor is always the zone it is stored under.
    currentRoomData_->AreaId = zoneId;
    co_return;
  }
  SetDefaultRoomData(type, zoneId);
}

void RoomManager::StartEditMode() {
  onStartEditRoom.Invoke();
  // Without a segment the type recorded earlier stays, and a later save would go by it.
  if (Segment* segment = CurrentSegment()) currentSegmentType_ = segment->Type();
  IsEditing = true;
  MainGameMessageState::SendMainGameMessage(MainGameMessage::RoomEditing);
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->GoTo(Node::RoomEditor);
}

void RoomManager::ExitEditMode() {
  onEndEditRoom.Invoke();
  IsEditing = false;
  // Drops unsaved changes from the shown layout. After a successful save the last saved layout is
  // the one just sent, so the same call keeps the edit.
  SyncOwnerEditMode();
  RoomDoors* doors = RoomTown::Door<RoomDoors>();
  if (doors != nullptr &&
      (currentSegmentType_ == SegmentType::MyClub || currentSegmentType_ == SegmentType::MaritalHouse)) {
    RoomEditorInfo* editor = doors->SharedHouseEditor(currentSegmentType_);
    // With others in the match the end of editing is sent to them; alone there is nobody to tell,
    // so the record is reset directly, if there is one.
    if (!IsOnlySelfInMatch()) {
      doors->SendEndEdit(currentSegmentType_);
    } else if (editor != nullptr) {
      editor->ResetInfo();
    }
  }
  // The camera follows the player again, at its normal size.
  if (MainSceneDoors* doors = RoomTown::MainScene()) {
    if (CameraFollow* camera = doors->FollowCamera()) camera->CameraZoomIn();
  }
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) {
    navigator->FadeOut();
    navigator->Back();
  }
}

void RoomManager::SyncOwnerEditMode() {
  // A clone, so that later edits of the shown layout do not reach the undo point. Without a saved
  // layout the shown one stays as it is.
  if (previousRoomData_) shownRoomData_ = previousRoomData_->Clone();
}

void RoomManager::SetRoomDataFromShop(const RoomData& roomData) {
  currentRoomData_ = std::make_shared<RoomData>(roomData);
  previousRoomData_ = currentRoomData_->Clone(previousRoomData_);
}

RoomData RoomManager::LayoutToSend() const {
  if (!shownRoomData_) return RoomData();
  // Works on a copy, so the pieces added below do not pile up in the shown list: with 2 stored
  // pieces without an object and 3 tracked ones, each call sends 5.
  RoomData sent = *shownRoomData_;
  if (Segment* segment = CurrentSegment()) sent.AreaId = segment->ZoneId();
  // The pieces the room holds now, each as it was last committed, after those of the shown list
  // that have no object.
  if (segmentSpawner_) {
    for (BaseFurnitureObject* piece : segmentSpawner_->FurnitureManager().GetAllTrackedObjects()) {
      sent.Furnitures.push_back(std::make_shared<FurnitureInstanceData>(piece->ToFurnitureData()));
    }
  }
  if (currentRoomData_) CopyProtection(*currentRoomData_, sent);
  return sent;
}

lv::engine::Task<std::pair<bool, ResponseErrorType>> RoomManager::SaveCurrentRoomDataAsync() {
  using Result = std::pair<bool, ResponseErrorType>;
  Segment* segment = CurrentSegment();
  if (segment == nullptr || !shownRoomData_) co_return Result(false, ResponseErrorType::None);
  shownRoomData_->AreaId = segment->ZoneId();
  // Taken once before the request, so changes made while waiting are neither sent nor counted as
  // saved.
  RoomData sent = LayoutToSend();
  const std::string ownerId = segment->SegmentOwnerId();
  std::weak_ptr<void> life = life_;
  // Goes by the type recorded for editing, not by the segment's present type. It is System until
  // StartEditMode or SetEditSegmentType sets it.
  switch (currentSegmentType_) {
    case SegmentType::System: {
      RoomDataPayload payload;
      payload.areaInfo = sent;
      RpcOutcome<RoomData> outcome =
          co_await NetworkService::_SendRpcAsyncCommon<RoomData, RoomDataPayload>(eNetworkApi::RpcSetSystemArea, payload, true);
      if (life.expired()) co_return Result(false, ResponseErrorType::None);
      if (!outcome.success) co_return Result(false, ResponseErrorType::None);
      currentRoomData_ = std::make_shared<RoomData>(std::move(outcome.result));
      break;
    }
    case SegmentType::MyRoom: {
      RoomDataPayload payload;
      payload.areaInfo = sent;
      payload.roomId = ownerId;
      RpcOutcome<SetMyRoomResponse> outcome =
          co_await NetworkService::_SendRpcAsyncCommon<SetMyRoomResponse, RoomDataPayload>(eNetworkApi::RpcSetMyRoomArea,
                                                                                           payload, true);
      if (life.expired()) co_return Result(false, ResponseErrorType::None);
      if (!outcome.success) co_return Result(false, ResponseErrorType::None);
      currentRoomData_ = std::make_shared<RoomData>(std::move(outcome.result.areaInfo));
      // The player's record is merged unless both parts hold: a game master saving their own room
      // still merges, and one saving another owner's room does not.
      if (!(PlayerData::IsGameMaster() && ownerId != PlayerData::UserId)) {
        PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), outcome.result.rewardSet);
      }
      break;
    }
    case SegmentType::MyClub: {
      ClubRoomDataPayload payload;
      payload.areaInfo = sent;
      payload.groupId = AreaData::LastVisitedClubId;
      RpcOutcome<SetMyClubResponse> outcome =
          co_await NetworkService::_SendRpcAsyncCommon<SetMyClubResponse, ClubRoomDataPayload>(
              eNetworkApi::RpcSetMyClubArea, payload, true);
      if (life.expired()) co_return Result(false, ResponseErrorType::None);
      // The one branch that passes the request's error on; the others report None, so their
      // callers learn only that the save failed.
      if (!outcome.success) co_return Result(false, outcome.error);
      RoomDoors* doors = RoomTown::Door<RoomDoors>();
      if (doors != nullptr) doors->PostClubActivity(ClubActivityAction::update_area, {PlayerData::Name});
      // Moves areaInfo alone out of the answer; clubInfo and clubRewardSet are still whole for the
      // call below.
      currentRoomData_ = std::make_shared<RoomData>(std::move(outcome.result.areaInfo));
      if (doors != nullptr) doors->UpdateClub(outcome.result.clubInfo, outcome.result.clubRewardSet);
      break;
    }
    case SegmentType::MaritalHouse: {
      MarryRoomDataPayload payload;
      payload.areaInfo = sent;
      payload.groupId = PlayerData::Marry.Info().MarryUid;
      RpcOutcome<SetMyRoomResponse> outcome =
          co_await NetworkService::_SendRpcAsyncCommon<SetMyRoomResponse, MarryRoomDataPayload>(
              eNetworkApi::RpcSetMarryArea, payload, true);
      if (life.expired()) co_return Result(false, ResponseErrorType::None);
      if (!outcome.success) co_return Result(false, ResponseErrorType::None);
      currentRoomData_ = std::make_shared<RoomData>(std::move(outcome.result.areaInfo));
      const RoomDoors* doors = RoomTown::Door<RoomDoors>();
      if (doors != nullptr && doors->MayArrangeMaritalHouse(AreaData::CurrentAreaId)) {
        PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), outcome.result.rewardSet);
      }
      break;
    }
    default:
      co_return Result(false, ResponseErrorType::None);
  }
  // Reached only after a successful answer, since each failure returns earlier and leaves the undo
  // point alone. It is made from the layout sent, while currentRoomData_ holds the server's
  // answer.
  previousRoomData_ = sent.Clone(previousRoomData_);
  co_return Result(true, ResponseErrorType::None);
}

lv::engine::Task<void> RoomManager::LoadRoomCutscene(std::string zoneId, std::string ownerId, std::int32_t channel,
                                                     std::string customAreaKey) {
  co_await LoadRoom(std::move(zoneId), std::move(ownerId), channel, std::move(customAreaKey));
}

void RoomManager::Build(const std::string& zoneId) {
  areaId_ = zoneId;
  // Set before the lookup, so a zone without a layout record still counts one floor.
  floorCount_ = 1;
  const std::optional<ZoneLayout> layout = ZoneLayouts::Find(zoneId);
  if (!layout) {
    lv::engine::Debug::LogWarning("No room layout for the zone " + zoneId + "; the room stays empty");
    return;
  }
  // A stored count of 0 or less becomes 1.
  floorCount_ = layout->floorCount < 1 ? 1 : layout->floorCount;
  spawnPoints_ = layout->spawnPoints;
  surface_ = layout->BuildSurface();
  // Expects the former surface to be out of force already, which LoadRoom ensures by calling
  // ClearSegment first.
  inForce_ = lv::engine::NavMesh::AddNavMeshData(surface_);
  Segment* segment = CurrentSegment();
  const auto containerOf = [](lv::engine::GameObject* container) {
    return container != nullptr ? container->transform() : nullptr;
  };
  if (segment != nullptr) zoneShell_.Build(*layout, containerOf(segment->FloorContainer()), containerOf(segment->WallContainer()));
}

void RoomManager::ClearSegment(bool flag) {
  (void)flag;
  // The shown and last saved layouts are not touched here; they stay until something sets them
  // again.
  currentRoomData_.reset();
  inForce_.Remove();
  if (segmentSpawner_) segmentSpawner_->FurnitureManager().DiscardAllObjects(true);
  if (Segment* segment = CurrentSegment(); segment != nullptr && segment->WakingArea() != nullptr) {
    // The segment's own baked surface is separate from inForce_ and has to go too, or the old
    // room's floor would still be walkable in the next one.
    if (lv::engine::NavMeshSurface* surface = segment->WakingArea()->Surface()) surface->RemoveData();
  }
  surface_.reset();
  zoneShell_.Clear();
  spawnPoints_.clear();
  NpcList.clear();
  areaId_.clear();
  ownerId_.clear();
  customAreaKey_.clear();
  floorCount_ = 0;
}

void RoomManager::OnSelectFurnitureInEditMode(BaseFurnitureObject* furniture) {
  BaseFurnitureObject* previous = CurrentObject.Get();
  // Selecting the same piece again does not end its editing. A null piece ends the previous one's
  // editing and leaves CurrentObject empty.
  if (previous != nullptr && previous != furniture) previous->EndEditFuriniture();
  CurrentObject = furniture;
  if (RoomEditor* editor = RoomEditor::Current.Get()) editor->OnSelectFurniture(furniture, true);
}

void RoomManager::EndActionCurrentObject() { FurnitureInteractionManager.EndActionCurrentObject(); }

std::optional<lv::engine::Vector3> RoomManager::SpawnPointPosition(std::int32_t pointId) const {
  for (const ZoneSpawnPoint& point : spawnPoints_) {
    // If two points share an id, the first in the layout's order is returned.
    if (point.id == pointId) return point.Position();
  }
  return std::nullopt;
}

}  // namespace Lumaville
