#pragma once
// AreaSpawner, which makes a segment from the default segment template, and AreaCutScene, the
// level's entry to the cutscene segment (its load, and the switch between the play segment and the
// cutscene segment). With them, the area services the level and the travels stand on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"
#include "world/areas/area_bgm.hpp"
#include "world/areas/area_data.hpp"
#include "world/areas/area_tutorial.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class CutSceneLevel;
class LevelController;
class LevelRoom;
class Segment;

class AreaSpawner {
 public:
  static constexpr std::string_view kDefaultSegmentKey = "DefaultSegment";
  // A new segment from the default template under the container; none when it cannot be made.
  lv::engine::Task<Segment*> CreateDefaultSegment(lv::engine::GameObject* container);
  // The default template: an empty segment with its containers (composition root).
  static void RegisterTemplate();
};

class AreaCutScene {
 public:
  // The cutscene level with its own room.
  explicit AreaCutScene(std::unique_ptr<LevelRoom> timelineRoom);
  ~AreaCutScene();
  void Initialize(LevelController* levelController, lv::engine::GameObject* segmentArea);
  lv::engine::Task<void> LoadCutsceneSegment(std::string zoneId);
  void SwitchSegment(bool toCutscene, Segment* currentSegment, lv::engine::GameObject* playArea);
  CutSceneLevel& cutSceneLevel() { return *cutSceneLevel_; }

 private:
  std::unique_ptr<CutSceneLevel> cutSceneLevel_;
};

}  // namespace Lumaville
