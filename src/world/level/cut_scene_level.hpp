#pragma once
// CutSceneLevel: a second segment, with its own room manager, in which timeline cutscenes are
// staged while the main segment, its room and its match stay loaded.
#include <memory>
#include <string>

#include "engine/tasks.hpp"
#include "world/level/area_spawner.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class LevelController;
class LevelRoom;
class RoomManager;
class Segment;

class CutSceneLevel {
 public:
  static constexpr std::string_view kCutsceneAreaName = "CutsceneArea";

  explicit CutSceneLevel(std::unique_ptr<LevelRoom> timelineRoom);
  ~CutSceneLevel();

  // Its own spawner; the cutscene room manager in cutscene mode; the main game's transform and the
  // segment area kept; then the cutscene area found or made.
  void Init(LevelController* levelController, lv::engine::GameObject* segmentArea);
  // The child "CutsceneArea" of the main game's transform, made there when it is missing.
  void InitCutSceneArea();
  // Builds the zone into the cutscene segment (made on the first load); a zone already held is
  // logged and left as it is.
  lv::engine::Task<void> LoadCutsceneSegment(std::string zoneId);
  // Clears the timeline room of its furniture, NPCs and spawn points and hides its segment.
  void UnloadCutsceneSegment();

  ::Lumaville::RoomManager& TimelineRoomManager();
  LevelRoom& TimelineRoom() { return *timelineRoom; }
  Segment* TimelineSegment() const { return timelineSegment; }
  void SetTimelineSegment(Segment* segment) { timelineSegment = segment; }
  lv::engine::GameObject* CutsceneArea() const { return cutsceneArea; }
  void SetCutsceneArea(lv::engine::GameObject* area) { cutsceneArea = area; }

 private:
  lv::engine::Transform* levelControllerTransform = nullptr;
  lv::engine::GameObject* segmentArea = nullptr;
  AreaSpawner areaSpawner;
  std::unique_ptr<LevelRoom> timelineRoom;
  Segment* timelineSegment = nullptr;
  lv::engine::GameObject* cutsceneArea = nullptr;
};

}  // namespace Lumaville
