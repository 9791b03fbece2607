#pragma once
// The area services the level and the travels stand on: where the player is (AreaData), the fixed
// ids of the private places (AreaConfig), the area music (AreaBgm), the segment template's spawner,
// the zone guides, the cutscene's entry and the room manager that builds a zone into a segment.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class CutSceneLevel;
class LevelController;
class Segment;

class AreaData {
 public:
  static inline std::int32_t CurrentChannel = 1;
  static inline std::string CurrentMapId;
  static inline std::string CurrentZoneId;
  static inline std::string CurrentAreaId;
  static inline std::string LastVisitedClubId;
  static inline std::string LastVisitedClubName;
  static inline std::string LastVisitedMaritalHouseId;
  static void ResetForTests();
};

class AreaConfig {
 public:
  static constexpr std::string_view SystemOwnerId = "00000000-0000-0000-0000-000000000000";
  static constexpr std::int32_t DefaultChannel = 1;
  static constexpr std::string_view MyRoomMapId = "map_myroom";
  static constexpr std::string_view MyRoomZoneId = "zone_myroom";
  static constexpr std::string_view MyClubMapId = "map_myclub";
  static constexpr std::string_view MyClubZoneId = "zone_myclub";
  static constexpr std::string_view MyMaritalMapId = "map_coupleroom";
  static constexpr std::string_view MarriageRoomZoneId = "zone_coupleroom01";
  static constexpr std::string_view OnsenZoneId = "zone_onsen01";
  static inline bool IsOnsenMode = false;
  static void SetOnsenMode(const std::string& zoneId) { IsOnsenMode = zoneId == OnsenZoneId; }
};

class AreaBgm {
 public:
  std::string OverrideBgmOnLoadFinish;
  bool IsOverrideBgm = false;
  // The music of the area just loaded: none while overridden, the one-shot override, else the
  // zone's clip or the map's.
  void PlayBgmSound();
};

class AreaSpawner {
 public:
  static constexpr std::string_view kDefaultSegmentKey = "DefaultSegment";
  // A new segment from the default template under the container; none when it cannot be made.
  lv::engine::Task<Segment*> CreateDefaultSegment(lv::engine::GameObject* container);
  // The default template: an empty segment with its containers (composition root).
  static void RegisterTemplate();
};

class AreaTutorial {
 public:
  static void CheckTutorial(const std::string& zoneId);
  static void TryShowTutorial();
};

class RoomManager {
 public:
  struct InteractionManager {
    lv::engine::Task<void> EndActionCurrentObjectAsync();
  };

  void Initialize(LevelController* levelController, bool isCutscene);
  // Clears the segment (its spawn points) and builds the zone's room into it.
  lv::engine::Task<void> LoadRoom(std::string zoneId, std::string ownerId, std::int32_t channel,
                                  std::string customAreaKey);
  lv::engine::Task<void> LoadRoomCutscene(std::string zoneId, std::string ownerId, std::int32_t channel,
                                          std::string customAreaKey);
  void ClearSegment(bool flag);
  bool IsInZone(const std::string& zoneId) const { return !loadedZone_.empty() && loadedZone_ == zoneId; }

  InteractionManager FurnitureInteractionManager;

 private:
  Segment* TargetSegment() const;

  LevelController* levelController_ = nullptr;
  bool isCutscene_ = false;
  std::string loadedZone_;
};

class AreaCutScene {
 public:
  AreaCutScene();
  ~AreaCutScene();
  void Initialize(LevelController* levelController, lv::engine::GameObject* segmentArea);
  lv::engine::Task<void> LoadCutsceneSegment(std::string zoneId);
  void SwitchSegment(bool toCutscene, Segment* currentSegment, lv::engine::GameObject* playArea);
  CutSceneLevel& cutSceneLevel() { return *cutSceneLevel_; }

 private:
  std::unique_ptr<CutSceneLevel> cutSceneLevel_;
};

}  // namespace Lumaville
