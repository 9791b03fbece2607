/*
 * Supplies what a level needs around its segment: the remembered area ids, the choice of music,
 * the default segment, room loading and the switch to a cut scene. The ids are static state that
 * PlayBgmSound reads, so the zone and map must be set before it is called. RoomManager in
 * cut-scene mode and AreaCutScene both work on the cut-scene level's timeline segment, so a room
 * loaded there prepares the segment that SwitchSegment shows.
 */
#include "world/level/area_links.hpp"

#include <utility>

#include "content/addressable_helper.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/transform.hpp"
#include "services/content/content_system.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/level/cut_scene_level.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Task;

void AreaData::ResetForTests() {
  CurrentChannel = 1;
  CurrentMapId.clear();
  CurrentZoneId.clear();
  CurrentAreaId.clear();
  LastVisitedClubId.clear();
  LastVisitedClubName.clear();
  LastVisitedMaritalHouseId.clear();
  AreaConfig::IsOnsenMode = false;
}

void AreaBgm::PlayBgmSound() {
  SoundManager* sound = SoundManager::GetExitInstance();
  if (sound == nullptr) return;
  // Takes precedence over everything below, and returns before the one-time track is used up, so
  // that track remains for a later call.
  if (IsOverrideBgm) {
    sound->StopBGM();
    return;
  }
  if (!OverrideBgmOnLoadFinish.empty()) {
    // Emptied before the attempt, so a track that cannot play is not tried again next time. The
    // explicit clear is needed because a moved-from string has unspecified contents.
    std::string once = std::move(OverrideBgmOnLoadFinish);
    OverrideBgmOnLoadFinish.clear();
    if (sound->TryPlayBGM(std::move(once))) return;
  }
  // The zone's own track is preferred, and the map's track is the fallback when the zone has none
  // that can play.
  if (!sound->TryPlayBGM(AreaData::CurrentZoneId)) sound->PlayBGM(AreaData::CurrentMapId);
}

Task<Segment*> AreaSpawner::CreateDefaultSegment(GameObject* container) {
  lv::engine::Transform* parent = container != nullptr ? container->transform() : nullptr;
  // A registered template wins over the content system, which is asked only when it is running and
  // the key has no template.
  const bool fromContent = lv::services::content::ContentSystem::Current() != nullptr &&
                           !lv::engine::PrefabRegistry::Contains(kDefaultSegmentKey);
  GameObject* made = fromContent ? AddressableHelper::InstantiatePrefabSync(kDefaultSegmentKey, parent)
                                 : lv::engine::PrefabRegistry::Instantiate(kDefaultSegmentKey, parent);
  // Callers have to expect null, both here and when the created object carries no Segment.
  if (made == nullptr) co_return nullptr;
  made->SetActive(true);
  co_return made->GetComponent<Segment>();
}

void AreaSpawner::RegisterTemplate() {
  // Uses the key that CreateDefaultSegment looks up, so once this has run, segments are built here
  // and not from content.
  lv::engine::PrefabRegistry::Register(std::string(kDefaultSegmentKey), [] {
    GameObject* root = GameObject::Create("DefaultSegment");
    auto* segment = root->AddComponent<Segment>();
    segment->floorContainer = GameObject::Create("Floor", root->transform());
    segment->wallContainer = GameObject::Create("Wall", root->transform());
    segment->bgContainer = GameObject::Create("Background", root->transform());
    segment->furnitureContainer = GameObject::Create("Furniture", root->transform());
    segment->gridContainer = GameObject::Create("Grid", root->transform());
    return root;
  });
}

void AreaTutorial::CheckTutorial(const std::string& zoneId) { (void)zoneId; }
void AreaTutorial::TryShowTutorial() {}

Task<void> RoomManager::InteractionManager::EndActionCurrentObjectAsync() { co_return; }

void RoomManager::Initialize(LevelController* levelController, bool isCutscene) {
  levelController_ = levelController;
  isCutscene_ = isCutscene;
}

Segment* RoomManager::TargetSegment() const {
  if (levelController_ == nullptr) return nullptr;
  // Looked up on each call rather than stored, so a room operation follows the controller when its
  // current segment changes.
  return isCutscene_ ? levelController_->AreaCutScene.cutSceneLevel().TimelineSegment()
                     : levelController_->CurrentSegment();
}

Task<void> RoomManager::LoadRoom(std::string zoneId, std::string ownerId, std::int32_t channel,
                                 std::string customAreaKey) {
  (void)ownerId;
  (void)channel;
  (void)customAreaKey;
  // Comes before loadedZone_ is assigned, because ClearSegment empties that field and would wipe
  // the new zone.
  ClearSegment(false);
  if (Segment* segment = TargetSegment()) segment->SetFloorCount(1);
  loadedZone_ = std::move(zoneId);
  co_return;
}

Task<void> RoomManager::LoadRoomCutscene(std::string zoneId, std::string ownerId, std::int32_t channel,
                                         std::string customAreaKey) {
  // The segment affected depends on the isCutscene value given to Initialize, not on which of the
  // two load methods is called.
  co_await LoadRoom(std::move(zoneId), std::move(ownerId), channel, std::move(customAreaKey));
}

void RoomManager::ClearSegment(bool flag) {
  (void)flag;
  // Without a target segment only the remembered zone is cleared.
  if (Segment* segment = TargetSegment()) segment->SpawnPointList().clear();
  loadedZone_.clear();
}

AreaCutScene::AreaCutScene() : cutSceneLevel_(std::make_unique<CutSceneLevel>()) {}
// Defined here, where CutSceneLevel is a complete type, as deleting through a unique_ptr requires.
AreaCutScene::~AreaCutScene() = default;

void AreaCutScene::Initialize(LevelController* levelController, GameObject* segmentArea) {
  cutSceneLevel_->Init(levelController, segmentArea);
}

Task<void> AreaCutScene::LoadCutsceneSegment(std::string zoneId) {
  co_await cutSceneLevel_->LoadCutsceneSegment(std::move(zoneId));
}

void AreaCutScene::SwitchSegment(bool toCutscene, Segment* currentSegment, GameObject* playArea) {
  Segment* timeline = cutSceneLevel_->TimelineSegment();
  Segment* shown = toCutscene ? timeline : currentSegment;
  Segment* hidden = toCutscene ? currentSegment : timeline;
  // Showing comes before hiding, so the two segments are not both inactive in between. Either one
  // may be null and is then skipped.
  if (shown != nullptr) shown->gameObject()->SetActive(true);
  if (hidden != nullptr) hidden->gameObject()->SetActive(false);
  GameObject* cutsceneArea = cutSceneLevel_->CutsceneArea();
  GameObject* shownArea = toCutscene ? cutsceneArea : playArea;
  GameObject* hiddenArea = toCutscene ? playArea : cutsceneArea;
  if (shownArea != nullptr) shownArea->SetActive(true);
  if (hiddenArea != nullptr) hiddenArea->SetActive(false);
}

}  // namespace Lumaville
