/*
 * Stages cutscenes in a second segment with a room of its own. Init binds the room and finds or
 * makes the cutscene area; LoadCutsceneSegment then makes the segment once and builds zones into
 * it. Unloading clears the room but keeps the segment hidden for the next load.
 */
#include "world/level/cut_scene_level.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/level_room.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Task;

CutSceneLevel::CutSceneLevel(std::unique_ptr<LevelRoom> room) : timelineRoom(std::move(room)) {}

CutSceneLevel::~CutSceneLevel() = default;

RoomManager& CutSceneLevel::TimelineRoomManager() { return timelineRoom->Manager(); }

void CutSceneLevel::Init(LevelController* levelController, GameObject* area) {
  areaSpawner = AreaSpawner();
  timelineRoom->Initialize(levelController, true);
  // Without a level there is no transform, and InitCutSceneArea returns without making an area.
  levelControllerTransform = levelController != nullptr ? levelController->Transform() : nullptr;
  segmentArea = area;
  InitCutSceneArea();
}

void CutSceneLevel::InitCutSceneArea() {
  if (levelControllerTransform == nullptr) return;
  // An area already under the level is taken over, so a repeated Init does not add a second one.
  if (lv::engine::Transform* found = levelControllerTransform->Find(kCutsceneAreaName)) {
    cutsceneArea = found->gameObject();
    return;
  }
  cutsceneArea = GameObject::Create(std::string(kCutsceneAreaName), levelControllerTransform);
}

Task<void> CutSceneLevel::LoadCutsceneSegment(std::string zoneId) {
  if (timelineRoom->IsInZone(zoneId)) {
    lv::engine::Debug::LogWarning("LoadCutsceneSegment already loaded zone:" + zoneId);
    co_return;
  }
  // Later loads reuse this segment and replace its zone and room.
  if (timelineSegment == nullptr) {
    Segment* made = co_await areaSpawner.CreateDefaultSegment(segmentArea);
    timelineSegment = made;
  }
  if (timelineSegment == nullptr) co_return;
  // UnloadCutsceneSegment leaves the segment inactive, so a reused one has to be shown again.
  timelineSegment->gameObject()->SetActive(true);
  timelineSegment->SetSegmentOwnerId(std::string(AreaConfig::SystemOwnerId));
  timelineSegment->SetZoneId(zoneId);
  // The cutscene's room is built in its own segment, never in the level's current one.
  timelineRoom->SetOwnSegment(timelineSegment);
  co_await timelineRoom->LoadRoomCutscene(zoneId, std::string(AreaConfig::SystemOwnerId), AreaConfig::DefaultChannel,
                                          std::string());
  // Checked again because SetTimelineSegment can change the pointer while the room loads.
  if (timelineSegment != nullptr) timelineSegment->TakeRoom(*timelineRoom);
}

void CutSceneLevel::UnloadCutsceneSegment() {
  timelineRoom->ClearSegment(true);
  if (timelineSegment != nullptr) timelineSegment->gameObject()->SetActive(false);
}

}  // namespace Lumaville
